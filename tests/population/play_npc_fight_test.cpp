#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "combat/weapons/weapon.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/traffic_probe.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/respawn/object_respawner.h"

namespace bay {
namespace {

void Shot(GameDriver& driver, const char* name) {
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver.Shot(std::string(dir) + "/" + name + ".png");
}

/// The first police NPC on foot whose combat brain runs.
SmartHumanoidController* OfficerBrain() {
  for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>()) {
    if (!npc->StatusNpc || npc->StatusNpc->faction != Faction::Police) continue;
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController())) return smart;
  }
  return nullptr;
}

// A wanted hero standing still: the police car drops its officer, who draws his pistol, picks the hero as his
// target and goes for him. The car may knock the hero down as it pulls up; the officer keeps him in mind while he
// lies there and takes him on once he is up.
TEST(PlayPopulation, AnOfficerOutOfHisCarGoesForTheWantedHero) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  // Two wanted stars: the standing warms back by half a point a tick, so one star alone would be gone at once.
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -4.0f);
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(driver.WaitUntil([] { return PoliceOnFoot() > 0; }, 30)) << "no officer got out";
  ASSERT_TRUE(driver.WaitUntil([] { return OfficerBrain() != nullptr; }, 3));
  SmartHumanoidController* officer = OfficerBrain();
  ASSERT_NE(officer->WeaponController.Get(), nullptr);
  ASSERT_NE(officer->WeaponController->CurrentWeapon(), nullptr);
  EXPECT_TRUE(officer->WeaponController->HoldsRanged()) << "an officer draws his pistol first";
  ASSERT_TRUE(driver.WaitUntil([&] { return OfficerBrain() && OfficerBrain()->enemyTarget.Get() == hero; }, 8));
  // He goes for the hero: engaged, and on the move towards him or, within pistol range, shooting.
  ASSERT_TRUE(driver.WaitUntil([&] {
    SmartHumanoidController* o = OfficerBrain();
    return o && o->currentActionState == ActionState::Enemy && (o->moveToDestination || o->attackEnemy);
  }, 3));
  driver.Wait(1);
  Shot(driver, "police_engages");
  // The hero walks right up to him: within reach the officer puts the pistol away and fights with his fists.
  Ref<SceneObject> body(&OfficerBrain()->CurrentControlledNpc->Owner());
  auto gap = [&] { return body ? Distance(body->transform.Position(), hero->GetTransform().Position()) : 1e9f; };
  ASSERT_TRUE(WalkTo(driver, hero->Owner(), [&] { return body ? body->transform.Position() : Vec3(0); },
                     [&] { return gap() < 1.3f; }, 10))
      << "never reached him";
  EXPECT_TRUE(driver.WaitUntil([&] { return OfficerBrain() && OfficerBrain()->WeaponController->HoldsMelee(); }, 3))
      << "up close he never drew his fists";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

// The gang's yard: a guard at his post attacks whoever is not his friend. From within pistol range he opens fire
// on the hero, and once the hero is right up against him he puts the gun away for his fists.
TEST(PlayPopulation, AYardGuardShootsAtRangeAndFightsWithHisFistsUpClose) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  SceneObject* postObject = SceneObject::Find("GuardPost1", true);
  ASSERT_NE(postObject, nullptr);
  ObjectRespawner* post = postObject->Get<ObjectRespawner>();
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_TRUE(post && hero);
  const Vec3 spot = postObject->transform.Position();
  // Put down 12 m from the post, on its landward side (the other side is the harbour).
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(spot + Vec3(0, 0.2f, -12), kQuatIdentity);
  ASSERT_TRUE(driver.WaitUntil([&] { return post->ControlledObject() && post->ControlledObject()->ActiveInHierarchy(); },
                               8))
      << "the guard comes out";
  Ref<SceneObject> guard(post->ControlledObject());
  auto brain = [&]() -> SmartHumanoidController* {
    BaseNPC* npc = guard ? guard->Get<BaseNPC>() : nullptr;
    return npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
  };
  const float before = hero->Health.Current;
  bool shooting = false;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        SmartHumanoidController* b = brain();
        shooting = shooting || (b && b->enemyTarget.Get() == hero && b->WeaponController &&
                                b->WeaponController->HoldsRanged() && hero->Health.Current < before);
        return shooting;
      },
      15))
      << "no shot hit him from the post";
  EXPECT_LT(Distance(guard->transform.Position(), hero->GetTransform().Position()), 16) << "shot from afar";
  ASSERT_TRUE(WalkTo(driver, hero->Owner(), [&] { return guard ? guard->transform.Position() : Vec3(0); },
                     [&] { return guard && Distance(guard->transform.Position(), hero->GetTransform().Position()) < 1.3f; },
                     10))
      << "never reached him";
  EXPECT_TRUE(driver.WaitUntil([&] { return brain() && brain()->WeaponController->HoldsMelee(); }, 3))
      << "up close he never took to his fists";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
