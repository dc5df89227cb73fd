// The scene's arm solver and the small physics helpers, on bare bones and bodies.

#include "player/ik/limb_reach.h"
#include "player/player_fixture.h"
#include "player/props/small_physics.h"

namespace bay {
namespace {

using LimbReach = PlayerScene;

/// A straight arm along +x from the origin: upper arm 0.3, forearm 0.25.
struct Arm {
  // Plain pointers to objects that belong to the scene; they are of no use once it is reloaded.
  SceneObject *upper, *fore, *hand, *target, *elbow;
  MyCustomIK* ik;
};
Arm MakeArm(const Vec3& targetAt) {
  Arm a;
  SceneObject& rig = SceneObject::Create("Rig");
  a.upper = &SceneObject::Create("upper", &rig);
  a.fore = &SceneObject::Create("fore", a.upper);
  a.fore->transform.SetLocalPosition({0.3f, 0, 0});
  a.hand = &SceneObject::Create("hand", a.fore);
  a.hand->transform.SetLocalPosition({0.25f, 0, 0});
  a.target = &SceneObject::Create("target");
  a.target->transform.SetPosition(targetAt);
  a.elbow = &SceneObject::Create("elbow");
  a.elbow->transform.SetPosition({0.3f, -0.5f, 0});
  a.ik = &rig.Add<MyCustomIK>();
  MyCustomIK::Limb limb;
  limb.LimbName = "Arm";
  limb.upperArm = a.upper, limb.forearm = a.fore, limb.hand = a.hand, limb.target = a.target;
  limb.elbowTarget = a.elbow;
  a.ik->Limbs.push_back(limb);
  return a;
}

TEST_F(LimbReach, AnArmReachesAsFarAsItCanAndSolvesOnlyWhenATargetMoves) {
  struct Case {
    const char* name;
    Vec3 target;
  };
  // Beyond reach the arm lies straight towards the target; nearer than the bones allow nothing turns to garbage.
  for (const Case& c : {Case{"far", {0, 0, 2}}, Case{"on the shoulder", {0, 0, 0}}, Case{"near", {0.01f, 0, 0.01f}}}) {
    SCOPED_TRACE(c.name);
    // The bones can fold no nearer than 0.3 - 0.25 = 0.05 from the shoulder. The near target is
    // about 0.014 away and the one on the shoulder gives no direction at all, so both test the
    // solver's degenerate input.
    Arm a = MakeArm(c.target);
    Run(0.05f);
    for (SceneObject* bone : {a.upper, a.fore, a.hand}) {
      Vec3 p = bone->transform.Position();
      Quat q = bone->transform.Rotation();
      // One NaN or infinite component spoils the whole sum, so a single check covers all seven.
      EXPECT_TRUE(std::isfinite(p.x + p.y + p.z + q.x + q.y + q.z + q.w));
    }
    if (std::string(c.name) == "far") {
      Vec3 reach = a.hand->transform.Position();
      EXPECT_NEAR(Length(reach), 0.55f, 0.01f) << "stretched to its length";
      EXPECT_GT(Dot(Normalize(reach), Vec3(0, 0, 1)), 0.99f) << "pointing at the target";
    }
    engine.LoadSceneNow("PlayerTest", false);
  }
  // About 0.415 from the shoulder, between the shortest and the longest reach, so the hand can
  // meet it.
  Arm a = MakeArm({0.2f, 0.1f, 0.35f});
  Run(0.05f);
  EXPECT_NEAR(Distance(a.hand->transform.Position(), a.target->transform.Position()), 0, 0.02f) << "within reach";
  // An arm at rest is left alone; moving only the elbow target solves again.
  a.upper->transform.SetRotation(kQuatIdentity);
  // Neither target has moved since the last solve, so the rotation set by hand must survive,
  // exactly.
  Run(0.05f);
  EXPECT_EQ(a.upper->transform.Rotation(), kQuatIdentity);
  // Moves the elbow target from below the arm to above it, which calls for another bend although
  // the hand's target stays put.
  a.elbow->transform.SetPosition({0.3f, 0.5f, 0});
  Run(0.05f);
  EXPECT_NE(a.upper->transform.Rotation(), kQuatIdentity);
}

TEST_F(LimbReach, ALoosePartSnapsBackAndMoonGravityGrowsWithDistance) {
  SceneObject& main = SceneObject::Create("Main");
  main.transform.SetPosition({0, 50, 0});
  main.Add<Rigidbody>(10.0f).SetUseGravity(false);
  SceneObject& part = SceneObject::Create("Part", &main);
  part.transform.SetLocalPosition({0, 0, 1});
  part.Add<RigidBodySlowDown>();
  // The part has to run at its starting place first, so that a distance of 1 is what it returns to
  // after being pulled out to 2.
  Run(0.04f);
  part.transform.SetLocalPosition({0, 0, 2});
  Run(0.02f);
  EXPECT_NEAR(Length(part.transform.LocalPosition() - Vec3(0, 0, 1)), 0, 1e-3f) << "back at its start distance";

  struct Case {
    Vec3 at;
    float expectedAcceleration;  ///< 1.62 × the height, per kg.
  };
  for (const Case& c : {Case{{0, 0, 0}, 0}, Case{{0, 10, 0}, 16.2f}}) {
    SceneObject& o = SceneObject::Create("Moon");
    o.transform.SetPosition(c.at);
    Rigidbody& rb = o.Add<Rigidbody>(1.0f);
    rb.SetUseGravity(false);
    MoonGravity& moon = o.Add<MoonGravity>();
    moon.rb = &rb;
    // The body is assigned before the switch is thrown. The pull is upwards and grows with height:
    // 1.62 * 10 = 16.2 at 10 m, and nothing at 0.
    moon.ToggleMoonGravity();
    // A single physics step from rest, so the speed gained is just acceleration times the step; a
    // step of 0.02 s would give 0.324.
    Run(Time::FixedDelta());
    EXPECT_NEAR(rb.Velocity().y, c.expectedAcceleration * Time::FixedDelta(), 1e-3f);
    SceneObject::Destroy(o);
  }
}

TEST_F(LimbReach, ABuildingVolumePutsOnlyThePlayerOutOnOpenGround) {
  SceneObject& inside = SceneObject::Create("Inside");
  inside.transform.SetPosition({0, 1, 0});
  // A trigger does not block, so whatever puts a walker out is the component's work and not a
  // collision.
  inside.Add<BoxCollider>(Vec3(2, 2, 2)).SetTrigger(true);
  inside.Add<DontGoTrowBuilding>();
  for (const char* tag : {"Untagged", "Player"}) {
    SCOPED_TRACE(tag);
    SceneObject& walker = SceneObject::Create("Walker");
    walker.tag = tag;
    walker.transform.SetPosition({0, 0.6f, -4});
    walker.Add<SphereCollider>(0.4f);
    Rigidbody& rb = walker.Add<Rigidbody>(70.0f);
    rb.SetUseGravity(false);
    // At 8 m/s for 0.5 s the walker covers the 4 m to the middle of the volume. Without gravity it
    // keeps its height, so the untagged one ends near the centre.
    rb.SetVelocity({0, 0, 8});
    Run(0.5f);
    Vec3 p = walker.transform.Position();
    if (std::string(tag) == "Player") {
      EXPECT_NEAR(p.y, 1.0f, 0.2f) << "a metre above the ground it was put on";
      EXPECT_GT(Length(Vec3(p.x, 0, p.z)), 3) << "out of the building";
    } else {
      EXPECT_LT(Length(Vec3(p.x, 0, p.z)), 2) << "walked on into the volume";
    }
    SceneObject::Destroy(walker);
    // Lets the destruction take effect before the next walker starts from the same spot.
    Run(0.05f);
  }
}

}  // namespace
}  // namespace bay
