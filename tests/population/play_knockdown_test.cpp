#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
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
  driver.Step();  // the first frame wakes the stash sets about the spawn, and its parked cars with them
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
  SceneObject* man = PoolManager::Instance().GetFromPool(*play::CityMixTemplate("Civilian"),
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

// A passer-by knocked down on the pavement does not blink back onto his feet: once he lies still his bones blend
// into the get-up, which plays on his ragdoll; a hit while it plays throws him down again; and when it is over he
// stands where the ragdoll stood up, on the pavement and upright.
TEST(PlayPopulation, AKnockedDownPasserByGetsUpThroughTheGetUpAndAHitThrowsHimBackDown) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  const Transform& h = hero->GetTransform();
  const Vec3 spot = h.Position() + h.Forward() * 6.0f - h.Right() * 2.2f;
  SceneObject* man = PoolManager::Instance().GetFromPool(*play::CityMixTemplate("Civilian"), spot, h.Rotation());
  ASSERT_NE(man, nullptr);
  HumanoidStatusNPC& status = *man->Get<HumanoidStatusNPC>();
  driver.Wait(0.5f);
  SceneObject* lying = status.ReplaceOnRagdoll(true, h.Forward() * 20.0f);
  ASSERT_NE(lying, nullptr);
  RagdollWakeUper* wake = lying->Get<RagdollWakeUper>();
  ASSERT_NE(wake, nullptr) << "the ragdoll carries a get-up";
  ASSERT_TRUE(driver.WaitUntil([&] { return wake->CurrentState != RagdollState::Ragdolled; }, 15)) << "never came to rest";
  EXPECT_FALSE(man->ActiveSelf()) << "he gets up on the ragdoll, not in a blink";
  ASSERT_TRUE(driver.WaitUntil([&] { return wake->CurrentState == RagdollState::Animated; }, 1)) << "the blend ends";
  play::ShotIfAsked(driver, "getting_up_0");
  driver.Wait(0.3f);
  play::ShotIfAsked(driver, "getting_up_1");
  EXPECT_FALSE(man->ActiveSelf());
  const float before = lying->Get<RagdollStatus>()->Health.Current;
  lying->Get<RagdollStatus>()->OnHit(DamageType::Bullet, nullptr, 5, spot, h.Forward(), 0);
  EXPECT_EQ(wake->CurrentState, RagdollState::Ragdolled) << "a hit while the get-up plays throws him down again";
  EXPECT_TRUE(lying->Get<RagdollStatus>()->IsLiving());
  ASSERT_TRUE(driver.WaitUntil([&] { return wake->CurrentState == RagdollState::Animated; }, 25)) << "rests again";
  // The second get-up plays from its start, not on from where the first was cut short.
  Animator* getUp = lying->Get<Animator>();
  ASSERT_NE(getUp, nullptr);
  const AnimatorStateInfo playing = getUp->GetCurrentStateInfo(0);
  EXPECT_TRUE(playing.IsName("GetUpFromBack") || playing.IsName("GetUpFromChest")) << playing.name;
  EXPECT_LT(playing.normalizedTime, 0.5f);
  ASSERT_TRUE(driver.WaitUntil([&] { return man->ActiveSelf(); }, 5)) << "and gets up";
  EXPECT_NEAR(status.Health.Current, before - 5, 1e-3f);
  const Vec3 up = man->transform.Rotation() * kVec3Up;
  EXPECT_GT(up.y, 0.999f) << "upright";
  EXPECT_NEAR(man->transform.Position().y, spot.y, 0.15f) << "his feet on the pavement";
  EXPECT_LT(Distance(man->transform.Position(), spot), 6.0f);
  driver.Wait(1);
  play::ShotIfAsked(driver, "got_up_again");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
