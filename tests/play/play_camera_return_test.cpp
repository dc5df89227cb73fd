// The on-foot view when the hero comes back on foot: out of a car, put somewhere else, or respawned. The view must
// stand behind and above him from the first frame, not slide or blend across the city to get there.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "camera_input/collision/view_probes.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/utils/camera_math.h"
#include "platform/physics/collider.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/ragdoll/game_stat.h"

namespace bay::play {
namespace {

class PlayCameraReturn : public HeroInTheCity {
 protected:
  CameraManager& Rig() { return *CameraManager::Instance(); }
  SceneObject& Body() { return hero->Owner(); }
  /// Where the view stands from the hero's feet: to his right, up, and along his facing (negative is behind).
  Vec3 ViewFromFeet() {
    Transform& h = Body().transform;
    Vec3 rel = Rig().Camera().transform.Position() - h.Position();
    return {Dot(rel, h.Right()), rel.y, Dot(rel, h.Forward())};
  }
  /// Steps `frames` frames, checking every one that the view is near the hero, behind him and over his head.
  void ExpectBehindEveryFrame(int frames, const std::string& shots) {
    for (int i = 0; i < frames; ++i) {
      driver.Step();
      if (i == 1 || i == 30) play::ShotIfAsked(driver, shots + "_" + std::to_string(i));
      Vec3 v = ViewFromFeet();
      ASSERT_LT(Length(v), 9) << "frame " << i << ": the view is far from the hero";
      ASSERT_LT(v.z, -1) << "frame " << i << ": not behind him";
      ASSERT_GT(v.y, 1.2f) << "frame " << i << ": not over his shoulders";
    }
  }
  /// Walks him to the driver's side of the nearest car and gets him in with F; the car, or none when no car is near,
  /// no get-in is offered or he is not seated within ten seconds.
  SceneObject* BoardTheNearestCar() {
    SceneObject* car = NearestCar(Body().transform.Position());
    if (!car) return nullptr;
    Transform& c = car->transform;
    Body().transform.SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    if (!driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) return nullptr;
    PressF();
    return driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10) ? car : nullptr;
  }
  void PressF() {
    driver.SetKey(Key::F, true);
    driver.Step();
    driver.SetKey(Key::F, false);
  }
};

TEST_F(PlayCameraReturn, GettingOutOfACarPutsTheViewBehindTheHeroAndTakesTheGetOutButtonAway) {
  SceneObject* car = BoardTheNearestCar();
  ASSERT_NE(car, nullptr);
  driver.SetKey(Key::W, true);
  driver.Wait(2);
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return BodySpeed(*car) < 1; }, 4);
  driver.SetKey(Key::S, false);

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  PressF();
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4));
  ExpectBehindEveryFrame(120, "camera_return_car_exit");
  // No way out of a car he is no longer in: the button goes with the exit and no late show brings it back.
  for (int frame = 0; frame < 6 * 60; ++frame) {
    ASSERT_FALSE(Shows("GetOutVehicle")) << "the get-out button shows on foot, " << frame << " frames after 2 s";
    driver.Step();
  }
  EXPECT_TRUE(Shows("GetInVehicle")) << "the car beside him can be taken again";
}

// The keys steer him by the view, and for a moment after he is back on foot the view sits behind him: walking off
// across it at once, the view must not chase his heading while his heading chases the view, which flicked the
// picture from side to side every frame.
TEST_F(PlayCameraReturn, WalkingOffSidewaysAsHeGetsOutOfACarTheViewHoldsSteady) {
  constexpr float kMostPerFrame = 5 * kDeg2Rad;  // the follow of a sideways walk turns it about a degree a frame
  ASSERT_NE(BoardTheNearestCar(), nullptr);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  PressF();
  ASSERT_TRUE(driver.WaitUntil([&] { return Rig().GetCurrentCameraMode()->Type() == Modes::Type::ThirdPerson; }, 4));
  auto yaw = [&] {
    const Vec3 f = Rig().Camera().transform.Forward();
    return std::atan2(f.x, f.z);
  };
  driver.SetKey(Key::D, true);
  // From the end of the blend from the car's view, while the view still sits behind him.
  float most = 0, last = yaw();
  bool blended = Rig().InTransition();
  for (int frame = 0; frame < 60; ++frame) {
    driver.Step();
    if (!blended) most = std::max(most, std::fabs(Math::WrapPi(yaw() - last)));
    blended = Rig().InTransition();
    last = yaw();
  }
  driver.SetKey(Key::D, false);
  EXPECT_LT(most, kMostPerFrame) << "the view turned " << most * kRad2Deg << " degrees in a frame";
}

TEST_F(PlayCameraReturn, PuttingTheHeroElsewhereCutsTheViewToHimAtOnce) {
  Vec3 to = Body().transform.Position() + Body().transform.Right() * 60.0f;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(to, Body().transform.Rotation());
  driver.Step();
  ExpectBehindEveryFrame(90, "camera_return_teleport");
  EXPECT_LT(Length(Body().transform.Position() - to), 1) << "he was put there";
}

TEST_F(PlayCameraReturn, TheRespawnAfterDecliningTheReviveCutsTheViewToTheHeroAtOnce) {
  driver.SetKey(Key::KeypadMinus, true);  // the debug kill key
  driver.Step();
  driver.SetKey(Key::KeypadMinus, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("NoReviveButton"); }, 3));
  ASSERT_TRUE(driver.Tap("NoReviveButton"));
  ASSERT_TRUE(driver.WaitUntil([&] { return Rig().GetCurrentCameraMode()->Type() == Modes::Type::Dead; }, 3));
  Vec3 died = Body().transform.Position();
  ASSERT_TRUE(driver.WaitUntil([&] { return Rig().GetCurrentCameraMode()->Type() == Modes::Type::ThirdPerson; }, 20));
  hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_GT(Length(Body().transform.Position() - died), CameraTransform::kCutDistance) << "respawned far away";
  ExpectBehindEveryFrame(90, "camera_return_respawn");
}

TEST_F(PlayCameraReturn, AfterBeingThrownOffAMotorbikeAndGettingUpTheViewFollowsTheHeroFromBehind) {
  SceneObject* spot = SceneObject::Find("MotorbikeSpot", true);
  ASSERT_NE(spot, nullptr);
  Vec3 p = spot->transform.Position();
  Body().transform.SetPosition(p + Vec3(-7, 0.3f, 0));
  SceneObject* bike = nullptr;
  ASSERT_TRUE(driver.WaitUntil(
      [&] { return (bike = NearestOfKind(p, VehicleType::Motorbike)) && Distance(bike->transform.Position(), p) < 3; }, 5));
  Transform& b = bike->transform;
  BackUpForARunUp(*bike, 25);  // a run-up long enough to be thrown at the end of it, clear of trees
  Body().transform.SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  PressF();
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8));
  driver.Wait(0.5f);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 25)) << "the ride ends against something";
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 1)) << "thrown off";
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() == nullptr; }, 15)) << "he gets up";
  EXPECT_EQ(Rig().CameraTarget.Get(), &Body()) << "the view follows him, not the body he got up from";
  driver.Wait(0.5f);
  play::ShotIfAsked(driver, "camera_return_thrown_up");
  Vec3 v = ViewFromFeet();
  EXPECT_LT(Length(v), 9);
  EXPECT_LT(v.z, -0.3f) << "behind him";
  EXPECT_LT(std::fabs(v.x), 1) << "over his shoulders";
}

TEST_F(PlayCameraReturn, AKnockDownOnFootFollowsTheTumblingBodyUntilHeGetsUpAndThenStandsBehindHim) {
  driver.Wait(1);
  // Over the street at a height that leaves no room to glide: he lands too fast and goes down.
  Body().transform.SetPosition(Body().transform.Position() + Vec3(0, 7, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 4)) << "knocked down by the landing";
  Transform* hips = GameStat::FindHips(hero->CurrentRagdoll()->transform);
  ASSERT_NE(hips, nullptr);
  EXPECT_EQ(Rig().CameraTarget.Get(), &hips->Owner()) << "the view follows the body, not the hidden hero";
  std::vector<Collider*> limbs;
  hero->CurrentRagdoll()->GetAllInChildren<Collider>(limbs);
  EXPECT_FALSE(limbs.empty());
  // His limbs are ignored; the water sensor riding on him is a trigger, which the view passes anyway.
  for (Collider* limb : limbs)
    EXPECT_EQ(ViewCollision::GetCollisionClass(*limb, "Player", "CameraTransparent"),
              limb->IsTrigger() ? CollisionClass::Trigger : CollisionClass::Ignore)
        << limb->Owner().name << ": the view passes through his own limbs";
  int frames = 0;
  for (; hero->CurrentRagdoll() && frames < 15 * 60; ++frames) {
    driver.Step();
    if (frames == 30) play::ShotIfAsked(driver, "camera_return_knocked_down");
    if (!hero->CurrentRagdoll()) break;
    Vec3 rel = Rig().Camera().transform.Position() - hips->Position();
    ASSERT_LT(Length(rel), 6) << "frame " << frames << ": the view strayed from the tumbling body";
    if (frames >= 20) {
      ASSERT_GT(rel.y, 0.8f) << "frame " << frames << ": not above him";
    }
    ASSERT_TRUE(IsFinite(Rig().Camera().transform.Position()));
  }
  ASSERT_EQ(hero->CurrentRagdoll(), nullptr) << "he gets up";
  EXPECT_EQ(Rig().CameraTarget.Get(), &Body()) << "the view goes back to him as he stands";
  driver.Wait(0.5f);
  Vec3 v = ViewFromFeet();
  EXPECT_LT(Length(v), 9);
  EXPECT_LT(v.z, -0.3f) << "behind him";
}

TEST_F(PlayCameraReturn, DyingWhileKnockedDownCirclesTheBodyAndTheRespawnPutsTheViewBehindTheHero) {
  driver.Wait(1);
  Body().transform.SetPosition(Body().transform.Position() + Vec3(0, 7, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 4)) << "knocked down by the landing";
  Transform* hips = GameStat::FindHips(hero->CurrentRagdoll()->transform);
  ASSERT_NE(hips, nullptr);
  driver.Wait(0.3f);
  driver.SetKey(Key::KeypadMinus, true);  // the debug kill key, while he lies there
  driver.Step();
  driver.SetKey(Key::KeypadMinus, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("NoReviveButton"); }, 3));
  EXPECT_LT(Distance(Rig().Camera().transform.Position(), hips->Position()), 9) << "the view stays with the body";
  ASSERT_TRUE(driver.Tap("NoReviveButton"));
  ASSERT_TRUE(driver.WaitUntil([&] { return Rig().GetCurrentCameraMode()->Type() == Modes::Type::Dead; }, 3))
      << "the death view, as after any death";
  EXPECT_EQ(Rig().CameraTarget.Get(), &hips->Owner()) << "circling the body";
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->Dead && Body().ActiveInHierarchy(); }, 20)) << "respawned";
  driver.Step();
  EXPECT_EQ(Rig().GetCurrentCameraMode()->Type(), Modes::Type::ThirdPerson);
  EXPECT_EQ(Rig().CameraTarget.Get(), &Body()) << "the respawned hero is followed, not the body he left";
  ExpectBehindEveryFrame(60, "camera_return_respawn_after_knock_down");
}

}  // namespace
}  // namespace bay::play
