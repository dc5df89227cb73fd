/*
 * These tests connect bodies with hinge, character and fixed joints, step the world and check
 * where the joint lets them go. Joint fields are plain values filled in after the component is
 * added, then the bodies are driven by motors, springs, torque or gravity. Angles are in degrees
 * and a step is 0.02 s, so the expected values follow from step counts.
 */
#include "physics_fixture.h"

namespace bay {
namespace {

using JointTest = PhysicsFixture;

// Gravity stays on here, so a test that wants only the joint's effect must switch it off. The box
// is 1 m wide, which puts its side edges at local x ±0.5.
Rigidbody& Block(const char* name, const Vec3& at, float mass) {
  SceneObject& o = SceneObject::Create(name);
  o.transform.SetPosition(at);
  o.Add<BoxCollider>(Vec3(1, 2, 0.1f));
  return o.Add<Rigidbody>(mass);
}

TEST_F(JointTest, HingeMotorTurnsTheDoorUpToItsLimit) {
  auto& door = Block("door", Vec3(0.5f, 1, 0), 20);
  door.SetUseGravity(false);
  auto& hinge = door.Owner().Add<HingeJoint>();
  // The anchor is in the door's own space: centre x 0.5 minus 0.5 puts the hinge line at world x
  // 0.
  hinge.anchor = Vec3(-0.5f, 0, 0);
  hinge.axis = kVec3Up;
  hinge.useLimits = true;
  hinge.limits = {-10, 60};
  hinge.useMotor = true;
  hinge.motor = {90, 500};
  hinge.Apply();
  Steps(25);
  EXPECT_NEAR(hinge.Angle(), 45.0f, 6.0f);  // half a second at 90°/s
  // Two more seconds at 90°/s would add 180°, so only the limit can hold it at 60.
  Steps(100);
  EXPECT_NEAR(hinge.Angle(), 60.0f, 2.0f);
  // Positive angles and motor speeds turn the body about its axis as AngleAxis does.
  EXPECT_NEAR(SignedAngle(kVec3Right, door.GetTransform().Right(), kVec3Up), 60.0f, 2.0f);
  Vec3 hingePoint = door.GetTransform().TransformPoint(Vec3(-0.5f, 0, 0));
  EXPECT_LT(Distance(hingePoint, Vec3(0, 1, 0)), 0.01f);  // turned about its edge
  EXPECT_NEAR(door.Position().y, 1.0f, 0.01f);

  auto& flap = Block("flap", Vec3(5.5f, 1, 0), 20);
  flap.SetUseGravity(false);
  auto& sprung = flap.Owner().Add<HingeJoint>();
  sprung.anchor = Vec3(-0.5f, 0, 0);
  sprung.axis = kVec3Up;
  sprung.useSpring = true;
  // The last number is the angle the spring rests at, 30°.
  sprung.spring = {200, 20, 30};
  sprung.Apply();
  Steps(300);
  EXPECT_NEAR(sprung.Angle(), 30.0f, 2.0f);
  // Near-zero spin shows the flap has settled and is not just swinging through 30°.
  EXPECT_LT(Length(flap.AngularVelocity()), 0.05f);
}

TEST_F(JointTest, RagdollJointTwistsBetweenUnevenLimits) {
  auto twistTo = [&](float torque) {
    SceneObject& base = SceneObject::Create("base");
    base.transform.SetPosition(Vec3(0, 5, 0));
    base.Add<BoxCollider>(Vec3(0.5f));
    auto& anchor = base.Add<Rigidbody>(1.0f);
    anchor.SetKinematic(true);
    auto& arm = Block("arm", Vec3(0, 5, 1), 2);
    arm.SetUseGravity(false);
    auto& j = arm.Owner().Add<CharacterJoint>();
    j.connectedBody = &anchor;
    j.anchor = Vec3(0, 0, -0.5f);
    j.axis = kVec3Forward;
    j.lowTwistLimit = -10;
    j.highTwistLimit = 50;
    Steps(1);
    for (int i = 0; i < 100; ++i) {
      // A plain torque lasts one step, so it is queued again each time to keep the arm pressed
      // against its limit.
      arm.AddTorque(Vec3(0, 0, torque));
      Steps(1);
    }
    float angle = SignedAngle(kVec3Up, arm.GetTransform().Up(), kVec3Forward);
    // Both objects go at once because the next call builds its pair in the same place.
    SceneObject::DestroyImmediate(arm.Owner());
    SceneObject::DestroyImmediate(base);
    return angle;
  };
  float one = twistTo(30), other = twistTo(-30);
  // Taking the larger and smaller result checks both ends of the range without tying either to a
  // torque's sign.
  EXPECT_NEAR(std::max(one, other), 50.0f, 4.0f);
  EXPECT_NEAR(std::min(one, other), -10.0f, 4.0f);
}

TEST_F(JointTest, FixedJointHoldsUntilItsBreakForceIsPassed) {
  auto& strong = Block("strong", Vec3(-3, 5, 0), 10);
  strong.Owner().Add<FixedJoint>().breakForce = 1000;
  auto& weak = Block("weak", Vec3(3, 5, 0), 10);
  auto& weakJoint = weak.Owner().Add<FixedJoint>();
  // The weight is about 10 × 9.81 = 98 N, over this limit and far under the other joint's 1000.
  weakJoint.breakForce = 50;  // less than its weight
  Steps(50);
  EXPECT_NEAR(strong.Position().y, 5.0f, 0.01f);
  // One second of free fall covers nearly 5 m, so 4 is passed with ample room.
  EXPECT_LT(weak.Position().y, 4.0f);
  EXPECT_EQ(weak.Owner().Get<FixedJoint>(), nullptr);  // a broken joint goes away
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(JointTest, NestedBodyOnAHingeStaysWhereItsSimulationPutsIt) {
  SceneObject& hull = SceneObject::Create("hull");
  hull.transform.SetPosition(Vec3(0, 5, 0));
  SceneObject& turret = SceneObject::Create("turret", &hull);
  turret.transform.SetLocalPosition(Vec3(0, 1, 0));
  turret.Add<BoxCollider>(Vec3(1, 0.5f, 1));
  auto& top = turret.Add<Rigidbody>(50.0f);  // registered before the body it sits on
  top.SetUseGravity(false);
  hull.Add<BoxCollider>(Vec3(3, 1, 5));
  auto& base = hull.Add<Rigidbody>(1000.0f);
  base.SetUseGravity(false);
  auto& hinge = turret.Add<HingeJoint>();
  hinge.connectedBody = &base;
  hinge.axis = kVec3Up;
  Steps(1);
  base.SetVelocity(Vec3(0, 0, 5));
  top.SetAngularVelocity(Vec3(0, 1, 0));
  Steps(20);
  // The turret's transform is a child of the hull's, so moving the hull also carries it. Counting
  // that motion twice would part the transform from the simulated body.
  EXPECT_NEAR(Distance(turret.transform.Position(), top.Position()), 0.0f, 1e-4f);
  EXPECT_NEAR(Distance(turret.transform.Position(), hull.transform.TransformPoint(Vec3(0, 1, 0))), 0.0f, 0.01f);
  // The hull's momentum of 5000 is shared by 1050 kg, giving 4.76 m/s and about 1.9 m in 0.4 s.
  EXPECT_NEAR(hull.transform.Position().z, 0.4f * 5.0f * 1000.0f / 1050.0f, 0.02f);  // it carries the turret
  EXPECT_GT(std::abs(hinge.Angle()), 5.0f);                                          // it turned on its hinge
}

}  // namespace
}  // namespace bay
