#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "content/population/city_population.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_npc.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

// The hero drives a parked car into a man standing in the street at about 30 km/h: he is thrown down, lies as a
// living ragdoll, comes to rest and gets up again.
TEST(PlayPopulation, APedestrianRunDownAtThirtyFallsRestsAndGetsUp) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions->CurrentPlayer();
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 1.8f + Vec3(0, 0.2f, 0));
  driver.Wait(1);
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 3));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle && interactions->sitInVehicle; }, 8));
  driver.Wait(1);

  // A passer-by steps into the street ahead of the bonnet.
  const Vec3 ahead = c.Position() + c.Forward() * 20.0f;
  SceneObject* man = PoolManager::Instance().GetFromPool(*population::CivilianTemplates()[0],
                                                         Vec3(ahead.x, c.Position().y, ahead.z), kQuatIdentity);
  ASSERT_NE(man, nullptr);
  HumanoidStatusNPC& status = *man->Get<HumanoidStatusNPC>();
  Rigidbody& body = *car->Get<Rigidbody>();
  // The throttle feathered round 30 km/h, as a driver holds a town speed.
  float impact = 0;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        const float kmh = Dot(body.Velocity(), c.Forward()) * 3.6f;
        driver.SetKey(Key::W, kmh < 30);
        impact = kmh;
        return status.CurrentRagdoll() != nullptr;
      },
      8))
      << "never hit him";
  driver.SetKey(Key::W, false);
  EXPECT_NEAR(impact, 30, 6);
  SceneObject* lying = status.CurrentRagdoll();
  driver.SetKey(Key::S, true);
  driver.Wait(1);
  driver.SetKey(Key::S, false);
  play::ShotIfAsked(driver, "knocked_down");
  EXPECT_TRUE(lying->Get<RagdollStatus>()->IsLiving()) << "thrown down, not killed";
  // He stands up once every main bone has come to rest, which a body thrown across the kerb can take 15 s to do.
  ASSERT_TRUE(driver.WaitUntil([&] { return man->ActiveSelf() && !status.Dead; }, 20)) << "never got up";
  EXPECT_GT(status.Health.Current, 0);
  play::ShotIfAsked(driver, "got_up");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
