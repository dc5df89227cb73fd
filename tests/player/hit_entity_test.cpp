/*
 * Drives a HitEntity through hits, deaths and revivals, and checks the Defence fractions that cut
 * its damage. The fixture gives each of its tests a fresh engine and scene with one initialised
 * target. A kill counter sits in the scene's GameEventManager, so a death shows up both in the
 * entity's own events and in the achievement path. The Defence test at the end works on plain
 * values and needs no scene.
 */
#include <gtest/gtest.h>

#include "combat/entities/entity_manager.h"
#include "missions/achievements/achievement.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "player/damage/hit_entity.h"

namespace bay {
namespace {

struct KillCounter : Achievement {
  int kills = 0;
  void NpcKilledEvent(const Vec3&, Faction, HitEntity*, HitEntity*) override { ++kills; }
};

class DamageEntity : public ::testing::Test {
 protected:
  void SetUp() override {
    // The manager is created by the scene's builder, so the scene must be loaded before Instance()
    // is used to register the counter.
    SceneManager::Register("DamageScene", [](Scene&) { SceneObject::Create("bus").Add<GameEventManager>(); });
    engine.LoadSceneNow("DamageScene", false);
    GameEventManager::Instance().activeAchievements.push_back(&counter);
    entity = &SceneObject::Create("target").Add<HitEntity>();
    entity->Initialization(true);
  }
  void TearDown() override { engine.Shutdown(); }
  Engine engine;
  KillCounter counter;
  HitEntity* entity = nullptr;
};

TEST_F(DamageEntity, DefenceLessReductionScalesTheDamage) {
  struct Case {
    float defence, reduction, damage, expectedLoss;
  } cases[] = {
      {0.0f, 0.0f, 30, 30},   // no entry: full damage
      {0.5f, 0.2f, 100, 70},  // fraction 0.3 absorbed
      {0.5f, 0.5f, 40, 40},   // reduction at the defence: full damage
      {0.5f, 0.9f, 40, 40},   // above it: still full
  };
  for (auto& c : cases) {
    // One entity serves all the cases, so health and defence are both reset, or an earlier loss or
    // entry would leak into the next row.
    entity->Health.Setup(100, 100);
    entity->defence = Defence{};
    if (c.defence > 0) entity->defence.SetValue(DamageType::Bullet, c.defence);
    entity->OnHit(DamageType::Bullet, nullptr, c.damage, kVec3Zero, kVec3Forward, c.reduction);
    EXPECT_FLOAT_EQ(100 - entity->Health.Current, c.expectedLoss) << c.defence << " " << c.reduction;
  }
}

TEST_F(DamageEntity, KillingHitReportsDeathBeforeDamageAndDeadEntitiesIgnoreHits) {
  std::vector<std::string> order;
  entity->DiedEvent.Add(nullptr, 1, [&] { order.push_back("died"); });
  entity->DamageEvent.Add(nullptr, 1, [&](float, HitEntity*) { order.push_back("damage"); });
  auto& attacker = SceneObject::Create("attacker").Add<HitEntity>();
  // The damage equals the full health of 100, so reaching exactly zero already counts as death.
  entity->OnHit(DamageType::MeleeHit, &attacker, 100, kVec3Zero, kVec3Forward, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"died", "damage"}));
  EXPECT_TRUE(entity->IsDead());
  EXPECT_EQ(counter.kills, 1);
  EXPECT_TRUE(EntityManager::Instance().EntityWasKilled(entity));
  // This hit has no owner, so if it were recorded, the killer kept in LastHitOwner would be
  // replaced by null.
  entity->OnHit(DamageType::MeleeHit, nullptr, 10, kVec3Zero, kVec3Forward, 0);
  EXPECT_EQ(entity->LastHitOwner.Get(), &attacker);  // a dead entity keeps the record of its killer
  EXPECT_EQ(counter.kills, 1);
}

TEST_F(DamageEntity, ImmortalKeepsHealthButRecordsTheHitAndInstantDefenceSurvivesDie) {
  entity->Immortal = true;
  int hits = 0;
  entity->OnHitEvent.Add(nullptr, 1, [&](HitEntity*) { ++hits; });
  // Immortality stops the health loss and OnHitEvent, yet the record keeps the raw 500, not the 0
  // actually lost.
  entity->OnHit(DamageType::Explosion, nullptr, 500, kVec3Zero, kVec3Up, 0);
  EXPECT_FLOAT_EQ(entity->Health.Current, 100);
  EXPECT_FLOAT_EQ(entity->LastDamage, 500);
  EXPECT_EQ(entity->LastDamageType, DamageType::Explosion);
  EXPECT_EQ(hits, 0);
  entity->Immortal = false;
  entity->defence.SetValue(DamageType::Instant, 0.6f);
  // Die deals its damage as an Instant hit, so defence applies: 200 * 0.4 = 80 is lost. A fraction
  // of 0.5 would let through 100 and kill.
  entity->Die();
  EXPECT_FALSE(entity->IsDead());
  EXPECT_NEAR(entity->Health.Current, 20, 1e-3);  // 200 less 60%: a fifth of 100 left
}

TEST_F(DamageEntity, InitializationDropsDiedListenersAndResurrectOnlyRevivesTheDead) {
  int died = 0, revived = 0;
  entity->DiedEvent.Add(nullptr, 1, [&] { ++died; });
  entity->ResurrectedEvent.Add(nullptr, 1, [&] { ++revived; });
  entity->Resurrect();
  EXPECT_EQ(revived, 0);
  // Only the DiedEvent listener is dropped here; the one on ResurrectedEvent stays and counts the
  // revival below.
  entity->Initialization(true);
  entity->Die();
  EXPECT_EQ(died, 0);
  entity->Resurrect();
  EXPECT_EQ(revived, 1);
  EXPECT_FLOAT_EQ(entity->Health.Current, 100);
  EXPECT_FALSE(EntityManager::Instance().EntityWasKilled(entity));
}

TEST(DefenceTest, LastEntryWinsOnReadFirstOnWriteAndWritesClamp) {
  Defence d;
  // Duplicate entries of a type are allowed, and reading and writing settle them from opposite
  // ends.
  d.defencePrimitives = {{DamageType::Bullet, 0.2f}, {DamageType::Bullet, 0.4f}};
  EXPECT_FLOAT_EQ(d.GetValue(DamageType::Bullet), 0.4f);
  d.SetValue(DamageType::Bullet, 0.9f);
  EXPECT_FLOAT_EQ(d.defencePrimitives[0].DefenceMultiplier, 0.9f);
  d.SetValue(DamageType::Explosion, 1.5f);
  EXPECT_FLOAT_EQ(d.GetValue(DamageType::Explosion), 1.0f);
  Defence bonus;
  bonus.MaxLimit = 1;
  bonus.SetValue(DamageType::Explosion, 0.5f);
  Defence sum = d + bonus;  // limits add up to 2, so the sum is not cut at 1
  EXPECT_FLOAT_EQ(sum.GetValue(DamageType::Explosion), 1.5f);
  EXPECT_FLOAT_EQ((bonus * 0.5f).GetValue(DamageType::Explosion), 0.25f);
}

}  // namespace
}  // namespace bay
