// Jumps at the city's loading docks and containers, and a walk off a roof, by input only: the hero is put at
// each place by the game's teleport, then plays.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "platform/physics/collider.h"
#include "play/play_support.h"
#include "platform/animation/animator.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using PlayPlayerLedges = play::HeroInTheCity;
using State = AnimationController::AnimState;

Vec3 Flat(Vec2 p) { return Vec3(p.x, 0, p.y); }

// Before the nearest loading dock (1.2 m), facing it: a jump climbs onto it and he stands on top, capsule on.
TEST_F(PlayPlayerLedges, AJumpAtALoadingDockClimbsOntoIt) {
  const Vec3 spawn = hero->GetTransform().Position();
  const GroundRect* dock = nullptr;
  for (const GroundRect& d : SharedCityPlan().loadingDocks)
    if (!dock || Distance(Flat(d.Center()), spawn) < Distance(Flat(dock->Center()), spawn)) dock = &d;
  ASSERT_TRUE(dock) << "the warehouses have loading docks";
  const Vec3 front(dock->Center().x, CityPlan::kKerbHeight, dock->min.y - 1.45f);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(front, LookRotation(Vec3(0, 0, 1)));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->animController->AnimOnGround; }, 2));
  driver.Wait(0.5f);
  const float ground = hero->GetTransform().Position().y;
  Press(driver, Key::Space);
  EXPECT_EQ(hero->animController->CurAnimState(), State::Obstacle) << "a climb, not a jump";
  EXPECT_EQ(hero->animController->LastObstacle().Type, ObstacleType::ObstacleMedium);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->animController->CurAnimState() == State::Move; }, 3))
      << "the climb ends";
  driver.Wait(1);
  const Vec3 p = hero->GetTransform().Position();
  EXPECT_NEAR(p.y, ground + CityPlan::kLoadingDockHeight, 0.15f) << "stands on the dock";
  EXPECT_GT(p.z, dock->min.y + 0.2f) << "over its edge";
  EXPECT_TRUE(hero->animController->Capsule()->Enabled());
  EXPECT_TRUE(hero->animController->AnimOnGround);
}

// Before a container's long side (2.6 m): too high to vault, the jump is a plain one and he comes down in front.
TEST_F(PlayPlayerLedges, AJumpAtAContainerIsAPlainJumpThatLandsInFrontOfIt) {
  const Vec3 spawn = hero->GetTransform().Position();
  const Prop* box = nullptr;
  for (const Prop& p : SharedCityPlan().props)
    if (p.kind == PropKind::Container &&
        (!box || Distance(Flat(p.position), spawn) < Distance(Flat(box->position), spawn)))
      box = &p;
  ASSERT_TRUE(box) << "the docks have containers";
  const float yaw = box->yaw * kDeg2Rad;
  const Vec3 side(std::cos(yaw), 0, -std::sin(yaw));  // out of the long side
  const Vec3 centre = Flat(box->position);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      centre + side * 2.4f + Vec3(0, CityPlan::kKerbHeight, 0), LookRotation(-side));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->animController->AnimOnGround; }, 2));
  driver.Wait(0.5f);
  const float ground = hero->GetTransform().Position().y;
  Press(driver, Key::Space);
  EXPECT_EQ(hero->animController->CurAnimState(), State::Jump) << "no vault at this height";
  float highest = ground;
  ASSERT_TRUE(driver.WaitUntil([&] {
    highest = std::max(highest, hero->GetTransform().Position().y);
    return highest > ground + 0.5f && hero->animController->AnimOnGround;
  }, 3)) << "up and down again";
  driver.Wait(0.5f);
  const Vec3 p = hero->GetTransform().Position();
  EXPECT_LT(highest, ground + 2.6f) << "not onto its top";
  EXPECT_NEAR(p.y, ground, 0.2f) << "back on the yard";
  EXPECT_GT(Dot(p - centre, side), 1.2f) << "in front of it";
  EXPECT_EQ(hero->animController->CurAnimState(), State::Move);
}

// Walked off the back edge of the highest warehouse or hangar roof (about 11 m): once falling fast with open air
// below he glides (the glide clip), lands hard and loses (v - 10)² of health, lies as a ragdoll, gets up and runs on.
TEST_F(PlayPlayerLedges, OffARoofEdgeHeGlidesLandsHardRagdollsGetsUpAndRunsOn) {
  const Lot* shed = nullptr;
  for (const Lot& lot : SharedCityPlan().lots)
    if ((lot.district == District::Docks || lot.district == District::GangYard || lot.district == District::Military) &&
        (!shed || lot.height > shed->height))
      shed = &lot;
  ASSERT_TRUE(shed);
  ASSERT_GT(shed->height, 10) << "a roof high enough to glide from";
  const float roof = CityPlan::kKerbHeight + shed->height;
  // On the flat of the roof by its north edge, facing out over the yard.
  const Vec3 out(0, 0, 1);
  const Vec3 onRoof(shed->area.Center().x, roof, shed->area.max.y - 1);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(onRoof, LookRotation(out));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->animController->AnimOnGround; }, 2));
  driver.Wait(0.5f);
  ASSERT_NEAR(hero->GetTransform().Position().y, roof, 0.2f) << "stands on the roof";
  play::TurnViewTowards(driver, out);

  AnimationController& motor = *hero->animController;
  Vec3 impact{0};
  auto landing = motor.OnFallImpactCallback;
  motor.OnFallImpactCallback = [&](const Vec3& v) {
    impact = v;
    landing(v);
  };
  const float before = hero->Health.Current;
  bool glided = false, glideClip = false;
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] {
    if (motor.IsGliding()) {
      glided = true;
      if (Animator* a = motor.MainAnimator.Get()) glideClip = glideClip || a->GetCurrentStateInfo(0).name == "Gliding";
    }
    return hero->CurrentRagdoll() != nullptr;
  }, 8)) << "lands hard enough to fall";
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(glided) << "glides on the way down";
  EXPECT_TRUE(glideClip) << "in the glide clip";
  const float vy = std::fabs(impact.y);
  EXPECT_GT(vy, 13) << "a fall of " << shed->height << " m";
  EXPECT_NEAR(before - hero->Health.Current, (vy - 10) * (vy - 10), 0.5f);
  EXPECT_GT(hero->Health.Current, 0) << "hurt, not killed";

  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Owner().ActiveSelf() && !hero->CurrentRagdoll(); }, 10))
      << "gets up";
  driver.Wait(0.5f);
  EXPECT_NEAR(hero->GetTransform().Position().y, CityPlan::kKerbHeight, 0.25f) << "on the street, not under it";
  const Vec3 up = hero->GetTransform().Position();
  Hold(driver, Key::W, 1.5f);
  EXPECT_GT(Distance(hero->GetTransform().Position(), up), 2) << "runs on";
  EXPECT_TRUE(motor.AnimOnGround);
  EXPECT_TRUE(motor.Capsule()->Enabled());
}

}  // namespace
}  // namespace bay
