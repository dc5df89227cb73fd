// Vaulting street furniture in the city, by input only: the hero is put in front of a bench, then jumps.

#include <gtest/gtest.h>

#include <cmath>

#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "platform/physics/collider.h"
#include "play/play_support.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using PlayPlayerVault = play::HeroInTheCity;

// A bench (0.9 m, a low ledge) 1.45 m ahead: the jump becomes a vault that carries him up over it and down on the
// far side, where he walks on with his capsule back.
TEST_F(PlayPlayerVault, AJumpAtABenchVaultsOverItAndHeWalksOnFromTheFarSide) {
  const Vec3 spawn = hero->GetTransform().Position();
  const Prop* bench = nullptr;
  float best = 1e9f;
  for (const Prop& p : SharedCityPlan().props)
    if (p.kind == PropKind::Bench) {
      const float d = Distance(Vec3(p.position.x, 0, p.position.y), spawn);
      if (d < best) best = d, bench = &p;
    }
  ASSERT_TRUE(bench) << "the streets have benches";
  const float yaw = bench->yaw * kDeg2Rad;
  const Vec3 front(std::sin(yaw), 0, std::cos(yaw));  // the way the bench faces
  const Vec3 seat(bench->position.x, 0, bench->position.y);
  interactions->TeleportPlayerToPosition(seat + front * 1.45f, LookRotation(-front));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->animController->AnimOnGround; }, 2));
  driver.Wait(0.5f);
  const float ground = hero->GetTransform().Position().y;
  driver.SetKey(Key::Space, true);
  driver.Step(6);
  driver.SetKey(Key::Space, false);
  EXPECT_EQ(hero->animController->CurAnimState(), AnimationController::AnimState::Obstacle) << "a vault, not a jump";
  float highest = ground;
  ASSERT_TRUE(driver.WaitUntil([&] {
    highest = std::max(highest, hero->GetTransform().Position().y);
    return hero->animController->CurAnimState() == AnimationController::AnimState::Move;
  }, 3)) << "the vault ends";
  EXPECT_GT(highest, ground + 0.85f) << "up over the seat's back";
  driver.Wait(1);
  const Vec3 p = hero->GetTransform().Position();
  EXPECT_LT(Dot(p - seat, front), -0.5f) << "down on the far side";
  EXPECT_NEAR(p.y, ground, 0.25f) << "on the ground again";
  EXPECT_TRUE(hero->animController->Capsule()->Enabled());
  const Vec3 before = p;
  Hold(driver, Key::W, 0.8f);
  EXPECT_GT(Distance(hero->GetTransform().Position(), before), 0.8f) << "walks on";
}

}  // namespace
}  // namespace bay
