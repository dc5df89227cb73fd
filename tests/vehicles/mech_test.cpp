// The mechs' rules: where the lasers may fire, the one-per-press turns, and the Bigfoot's turn sound.

#include <gtest/gtest.h>

#include <cmath>

#include "../platform/physics/physics_fixture.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "vehicles/mech/drivable_mech.h"
#include "vehicles/mech/mech_controller.h"
#include "vehicles/mech/mech_gun_controller.h"

namespace bay {
namespace {

class MechTest : public PhysicsFixture {
 protected:
  // Each call makes a fresh mech at the default pose, so the mech's facing is also the world's −z
  // and test directions can be given in world axes.
  DrivableMech& Mech() {
    SceneObject& o = SceneObject::Create("Mech");
    return o.Add<DrivableMech>();
  }
  /// Directions in the horizontal plane, `degrees` from the mech's facing (its −z), + to the right.
  static Vec3 FromFacing(float degrees) {
    // Zero degrees gives (0, 0, −1) and 90 gives (1, 0, 0), so a positive angle swings towards +x.
    const float r = degrees * kDeg2Rad;
    return Vec3(std::sin(r), 0, -std::cos(r));
  }
};

TEST_F(MechTest, LasersFireOnlyAgainstTheForwardAxisWithinTheirAngle) {
  DrivableMech& mech = Mech();
  SceneObject& o = SceneObject::Create("Guns");
  auto& guns = o.Add<MechGunController>();
  guns.currentMech = mech;
  guns.LimitedShotDirections = true;
  // The rows bracket the limit: 20 and −24 degrees pass, 30 fails. The row five times as long
  // catches a check that forgets to normalise, and the zero vector, which has no angle at all,
  // must be refused.
  struct Case {
    Vec3 direction;
    bool permitted;
  } cases[] = {
      {Vec3(0, 0, 1), false},         // along the forward axis: behind the model
      {FromFacing(0), true},          // the way the model faces
      {FromFacing(20), true},         // within 25 degrees either side
      {FromFacing(-24), true},
      {FromFacing(30), false},        // beyond them
      {FromFacing(90), false},        // square to the side
      {FromFacing(0) * 5.0f, true},   // length plays no part
      {Vec3(0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.direction.x << "," << c.direction.z);
    EXPECT_EQ(guns.DirectionPermittedForShooting(c.direction), c.permitted);
  }
  // This direction is the one the first row refuses, so the switch alone changes the answer.
  guns.LimitedShotDirections = false;
  EXPECT_TRUE(guns.DirectionPermittedForShooting(Vec3(0, 0, 1))) << "no limit, no test";
}

TEST_F(MechTest, TurnsComeOncePerPressAndAgainOnlyAfterRelease) {
  SceneObject& o = SceneObject::Create("Legs");
  auto controller = std::make_shared<AnimatorController>();
  controller->Float("Forward").Float("Turn").Trigger("Right90").Trigger("Left90").Trigger("Turn180").Bool("MakeShoot");
  controller->Layer("Base").State("Idle", nullptr);
  auto& animator = o.Add<Animator>();
  animator.SetController(controller);
  auto& legs = o.Add<MechAnimationController>();
  legs.animator = animator;
  // Reads a trigger and clears it in one go, so each check sees just what Move has set since that
  // trigger was last checked. The test runs no steps, so the animator gets no update in which it
  // could use up a trigger first.
  auto fired = [&](const char* trigger) {
    bool set = animator.GetBool(trigger);
    animator.ResetTrigger(trigger);
    return set;
  };
  MechInputs in;
  in.move = Vec2(0, -0.95f);
  legs.Move(in);
  EXPECT_TRUE(fired("Turn180")) << "the stick pulled right back turns it round";
  legs.Move(in);
  EXPECT_FALSE(fired("Turn180")) << "held back, not again";
  // The stick is still pulled back here, but above −0.9 that counts as a release; it need not
  // return to the centre.
  in.move = Vec2(0, -0.85f);
  legs.Move(in);
  EXPECT_TRUE(legs.buttonsAvailableForUse) << "above -0.9 with both buttons up: free again";
  in.move = Vec2(0, -0.95f);
  legs.Move(in);
  EXPECT_TRUE(fired("Turn180"));

  in = {};
  // An empty input comes first because the last pull back still holds the latch that stick and
  // buttons share; without this release the right press below would be ignored.
  legs.Move(in);
  in.right90 = true;
  legs.Move(in);
  EXPECT_TRUE(fired("Right90"));
  legs.Move(in);
  EXPECT_FALSE(fired("Right90")) << "a held button turns once";
  in.right90 = false;
  legs.Move(in);
  in.left90 = true;
  legs.Move(in);
  EXPECT_TRUE(fired("Left90"));
  EXPECT_FLOAT_EQ(animator.GetFloat("Forward"), 0);
  EXPECT_FALSE(animator.GetBool("MakeShoot")) << "no guns, no shooting pose";
}

TEST_F(MechTest, TheBigfootPlaysItsTurnSoundOncePerClipLength) {
  SceneObject& o = SceneObject::Create("Pilot");
  auto& pilot = o.Add<MechBigfootController>();
  pilot.EngineAudioSource = o.Add<AudioSource>();
  AudioClipData data;
  data.sampleRate = 8000;
  data.samples.assign(8000, 0.0f);  // one second
  pilot.toSideRotation = AudioClip::Create(data);
  pilot.inputs.right90 = true;
  int plays = 0;
  // A play is seen as a rise of the timer: starting the sound sets it up, and between plays it
  // must not climb. Starting from 0 makes the first play count too.
  float last = 0;
  for (int i = 0; i < 125; ++i) {  // 2.5 s of steps
    Steps(1);
    pilot.Footsteps();
    if (pilot.timerForSpecialSound > last) ++plays;
    last = pilot.timerForSpecialSound;
  }
  EXPECT_EQ(plays, 3) << "at 0, 1 and 2 s, not on every step";
}


TEST_F(MechTest, TheSpiderLeansOntoTheSurfaceUnderItAndUprightsInTheAir) {
  SceneObject& slope = StaticBox("Slope", Vec3(0, -0.5f, 0), Vec3(20, 1, 20), QuatFromEuler(Vec3(20, 0, 0)));
  slope.layer = 3;
  SceneObject& o = SceneObject::Create("Spider");
  o.transform.SetPositionAndRotation(Vec3(0, 1, 0), QuatFromEuler(Vec3(0, 40, 0)));
  auto& body = o.Add<Rigidbody>(100.0f);
  // Without gravity the body stays at the height it was placed at while the steps run, so the
  // distance to the surface is the test's own choice.
  body.SetUseGravity(false);
  SceneObject& c = SceneObject::Create("Pilot", &o);
  auto& pilot = c.Add<MechSpiderController>();
  pilot.MainRigidbody = body;
  pilot.GroundMask = int32_t(LayerMask::Of(3));
  Steps(1);
  pilot.DetermineTargetRotation();
  const Vec3 normal = slope.transform.Up();
  EXPECT_GT(Dot(pilot.targetRotation * kVec3Up, normal), 0.999f) << "its up axis onto the slope's normal";
  // Leaning tilts the forward axis too, so both headings are flattened to the horizontal before
  // they are compared. The bound of 0.99 allows about 8 degrees.
  Vec3 heading = pilot.targetRotation * kVec3Forward;
  EXPECT_GT(Dot(Normalize(Vec3(heading.x, 0, heading.z)), Normalize(Vec3(o.transform.Forward().x, 0,
                                                                              o.transform.Forward().z))),
            0.99f)
      << "keeping its heading";
  o.transform.SetPosition(Vec3(0, 8, 0));
  Steps(1);
  pilot.DetermineTargetRotation();
  // In the air the target faces plain +z, although the spider was placed with a yaw of 40 degrees;
  // a target that kept that yaw would give cos 40 = 0.77 here.
  EXPECT_GT(Dot(pilot.targetRotation * kVec3Forward, kVec3Forward), 0.999f) << "nothing within 2 m: upright";
  EXPECT_GT(Dot(pilot.targetRotation * kVec3Up, kVec3Up), 0.999f);
}

}  // namespace
}  // namespace bay
