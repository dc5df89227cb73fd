#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <cmath>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/sharks/shark_attack_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {
namespace {

void Shot(GameDriver& driver, const char* name) {
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver.Shot(std::string(dir) + "/" + name + ".png");
}

SharkAttackManager* LiveShark() {
  for (SharkAttackManager* s : SceneObject::FindAllOfType<SharkAttackManager>())
    if (s->Owner().ActiveInHierarchy()) return s;
  return nullptr;
}

// The hero walks up to the shark by the beach: it hunts him, bites him for 50 and dies 5 s after its first bite,
// leaving its carcass.
TEST(PlayPopulation, TheBeachSharkHuntsBitesAndDiesAfterItsFirstAttack) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  SceneObject* spot = SceneObject::Find("BeachSharkSpot");
  ASSERT_NE(spot, nullptr);
  const Vec3 at = spot->transform.Position();
  // Out of its reach first: it lies waiting.
  hero->GetTransform().SetPosition(at + Vec3(30, 0.5f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return LiveShark() != nullptr; }, 10)) << "no shark by the beach";
  SharkAttackManager* shark = LiveShark();
  driver.Wait(2);
  EXPECT_FALSE(shark->followPlayer);
  Shot(driver, "shark_waiting");

  const float health = hero->Health.Current;
  // Beside the line of view, so the pictures show it from the side as it comes.
  const Vec3 view = ViewForward();
  const Vec3 side = Normalize(Vec3(view.z, 0, -view.x));
  hero->GetTransform().SetPosition(shark->GetTransform().Position() - side * 9.0f + Vec3(0, 0.5f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return shark->followPlayer; }, 3)) << "the shark never noticed the hero";
  ASSERT_TRUE(driver.WaitUntil([&] { return shark->isDead; }, 10)) << "the shark never bit";
  const double firstBite = Time::Now();
  Shot(driver, "shark_bite");
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Health.Current < health; }, 3)) << "the bite did no harm";
  EXPECT_FLOAT_EQ(health - hero->Health.Current, 50.0f);
  ASSERT_TRUE(driver.WaitUntil([&] { return !shark->Owner().ActiveInHierarchy(); }, 8)) << "the shark lived on";
  EXPECT_NEAR(Time::Now() - firstBite, SharkAttackManager::kDeathDelay, 0.5);
  bool carcass = false;
  for (Rigidbody* body : SceneObject::FindAllOfType<Rigidbody>())
    carcass = carcass || body->Owner().name.starts_with("SharkCarcass");
  EXPECT_TRUE(carcass) << "no carcass where it died";
  driver.Wait(0.5f);
  Shot(driver, "shark_dead");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
