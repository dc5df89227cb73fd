// The rider's pose from the handlebar: the turn read off the bar, the authored poses and the blend between them.

#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "platform/core/scene_object.h"
#include "vehicles/two_wheel/motorcycle_hands.h"

namespace bay {
namespace {

using MotorcycleHands = PhysicsFixture;

float AngleBetween(const Quat& a, const Quat& b) {
  return 2 * std::acos(std::min(1.0f, std::fabs(glm::dot(a, b)))) * kRad2Deg;
}

TEST_F(MotorcycleHands, ArmsAndSpineBlendTowardsTheTurnPoseByHowFarTheBarTurns) {
  SceneObject& rider = SceneObject::Create("Rider");
  SceneObject& spine = SceneObject::Create("spine", &rider);
  SceneObject& chest = SceneObject::Create("chest", &spine);
  SceneObject* arms[4];
  for (int i = 0; i < 4; ++i) arms[i] = &SceneObject::Create("arm", &chest);
  SceneObject& bar = SceneObject::Create("Bar");
  auto& hands = rider.Add<MotorcicleHandsPositionController>();
  hands.SteeringWheel = bar;
  hands.MaxSteeringAngle = 30;
  hands.spine.spineTransform = spine;
  hands.spine.chestTransform = chest;
  hands.SetArms(arms[0], arms[1], arms[2], arms[3]);

  // Author the three poses by hand: straight, then each arm raised to its side of the turn.
  auto pose = [&](float arm, float bend) {
    for (SceneObject* a : arms) a->transform.SetLocalEulerAngles(Vec3(arm, 0, 0));
    spine.transform.SetLocalEulerAngles(Vec3(5 + bend, 0, 0));
    chest.transform.SetLocalEulerAngles(Vec3(3 + bend, 0, 0));
  };
  pose(10, 0);
  hands.SetMiddlePosition();
  pose(50, 20);
  hands.SetRightPosition();
  pose(-30, 20);
  hands.SetLeftPosition();
  hands.SetCharacterMiddlePosition();
  EXPECT_NEAR(hands.Turn(), 0, 1e-4f) << "the authoring puts the bar straight";
  EXPECT_NEAR(arms[0]->transform.LocalEulerAngles().x, 10, 0.01f);

  struct Case {
    float bar;    ///< Roll of the handlebar (degrees).
    float turn;   ///< What the pose reads off it.
    float arm;    ///< Where the arms end up.
    float spine;  ///< How far the spine has bent from upright.
  } cases[] = {
      {0, 0, 10, 0},     {15, 0.5f, 30, 10},   {30, 1, 50, 20},     {45, 1, 50, 20},
      {-10, -1.0f / 3, -3.333f, 6.667f},  // read as 350 from the bar, still a small left turn
      {-30, -1, -30, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bar);
    bar.transform.SetLocalEulerAngles(Vec3(0, 0, c.bar));
    EXPECT_NEAR(hands.Turn(), c.turn, 1e-3f);
    Steps(1);
    EXPECT_NEAR(AngleBetween(arms[2]->transform.LocalRotation(), QuatFromEuler(Vec3(c.arm, 0, 0))), 0, 1.5f);
    EXPECT_NEAR(AngleBetween(spine.transform.LocalRotation(), QuatFromEuler(Vec3(5, 0, 0))), c.spine, 1);
  }
  hands.SetCharacterLeftPosition();
  EXPECT_NEAR(hands.Turn(), -1, 1e-3f);
  EXPECT_NEAR(AngleBetween(chest.transform.LocalRotation(), QuatFromEuler(Vec3(23, 0, 0))), 0, 0.1f);
}

}  // namespace
}  // namespace bay
