// Wall climbing, the rope and super flight, with the hero driven only by the input layer.

#include "platform/render/camera.h"
#include "platform/render/line_renderer.h"
#include "player/player_fixture.h"
#include "player/rope/rope.h"
#include "player/sensors/climbing_sensors.h"

namespace bay {

namespace {
using AnimState = AnimationController::AnimState;

/// Presses a button from inside a physics step, before the player reads it, as a touch in that frame would.
class ButtonTap : public Component {
 public:
  static constexpr int kExecutionOrder = -100;
  std::string button;
  int steps = 0;
  void OnPhysicsStep() {
    if (steps == 0) VirtualInput::PressButton(button);
    if (++steps == 2) {
      VirtualInput::ReleaseButton(button);
      SceneObject::Destroy(Owner());
    }
  }
};

class PlayPlayerPowers : public PlayerScene {
 protected:
  /// A building 12 m high whose face stands `distance` ahead of the origin along +z.
  SceneObject& Building(float distance, float height = 12) {
    return StaticBox("Building", Vec3(0, height * 0.5f, distance + 5), Vec3(20, height, 10),
                     layers::kSimpleStaticObject);
  }
  /// The view behind the hero looking at `at`; the rope aims along it and flight follows it.
  SceneObject& View(const Vec3& from, const Vec3& at) {
    SceneObject& o = SceneObject::Create("Camera");
    o.tag = "MainCamera";
    o.Add<Camera>();
    o.transform.SetPosition(from);
    o.transform.SetRotation(LookRotation(Normalize(at - from)));
    return o;
  }
  void Tap(const char* button) {
    SceneObject::Create("Tap").Add<ButtonTap>().button = button;
    Run(0.06f);
  }
  /// With flight worn, the spawned hero takes off and is put `height` m over the origin, where he hovers.
  void TakeOffTo(float height) {
    motor->UseSuperFly = true;
    Run(1);
    Tap("Fly");
    Run(0.1f);
    ASSERT_TRUE(motor->IsSuperFlying);
    player->Owner().transform.SetPosition(Vec3(0, height, 0));
  }
  /// With wall climbing worn, the hero stands a moment, then jumps at the wall ahead with the stick pushed on; true
  /// once he clings to it.
  bool JumpOntoTheWall() {
    motor->EnableClimbWalls = true;
    Run(0.5f);
    VirtualInput::SetAxis("Vertical", 1);
    VirtualInput::PressButton("Jump");
    Run(0.1f);
    VirtualInput::ReleaseButton("Jump");
    return RunUntil(2, [&] { return motor->CurAnimState() == AnimState::WallClimb; });
  }
};

TEST_F(PlayPlayerPowers, ClimbsAWallFromAJumpAndPullsOverTheTop) {
  Building(1.2f, 6);
  SpawnHero();
  ASSERT_TRUE(JumpOntoTheWall()) << "clings in the air";
  EXPECT_FALSE(body->UseGravity());
  float start = Pos().y;
  Run(1);
  EXPECT_GT(Pos().y - start, 0.6f) << "the stick climbs up by the clip's root motion";
  EXPECT_NEAR(Pos().z, 1.2f - 0.3f, 0.15f) << "pressed against the face";
  EXPECT_NEAR(player->Owner().transform.Forward().z, 1, 0.05f) << "facing the wall";
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "WallClimb");
  ASSERT_TRUE(RunUntil(8, [&] { return motor->AnimOnGround && Pos().y > 5.5f; })) << "over the top onto the roof";
  EXPECT_GT(Pos().z, 1.4f);
  EXPECT_NE(motor->CurAnimState(), AnimState::WallClimb);
  VirtualInput::SetAxis("Vertical", 0);
  Run(1);
  EXPECT_NEAR(Pos().y, 6, 0.1f) << "stands on the roof";
}

TEST_F(PlayPlayerPowers, JumpsOffTheWallAndDoesNotClingAgainAtOnce) {
  Building(1.2f);
  SpawnHero();
  ASSERT_TRUE(JumpOntoTheWall());
  Run(0.5f);
  VirtualInput::SetAxis("Vertical", 0);
  VirtualInput::PressButton("Jump");
  Run(0.04f);
  VirtualInput::ReleaseButton("Jump");
  EXPECT_NE(motor->CurAnimState(), AnimState::WallClimb);
  Run(0.2f);
  EXPECT_LT(body->Velocity().z, -1) << "pushed away from the wall";
  ClimbingSensors* sensors = player->Owner().GetInChildren<ClimbingSensors>();
  ASSERT_NE(sensors, nullptr);
  EXPECT_TRUE(sensors->disabled) << "blind for a second";
  ASSERT_TRUE(RunUntil(4, [&] { return motor->AnimOnGround; }));
  EXPECT_FALSE(motor->hasWall());
}

TEST_F(PlayPlayerPowers, WalksUpAKerbWithoutAHopAndPlantsTheFeetOnIt) {
  StaticBox("Kerb", Vec3(0, 0.075f, 6), Vec3(10, 0.15f, 6), layers::kTerrain);
  SpawnHero();
  Run(0.5f);
  VirtualInput::SetAxis("Vertical", 1);
  float peak = 0;
  ASSERT_TRUE(RunUntil(4, [&] {
    peak = std::max(peak, Pos().y);
    return Pos().z > 5;
  }));
  Run(0.5f);
  EXPECT_NEAR(Pos().y, 0.15f, 0.03f) << "on the kerb";
  EXPECT_LT(peak, 0.15f + 0.03f) << "no hop over it";
  EXPECT_TRUE(motor->AnimOnGround);
  VirtualInput::SetAxis("Vertical", 0);
  ASSERT_TRUE(RunUntil(3, [&] { return Pos().z > 0; }));
  // Standing astride the kerb's edge: the foot over the road stands lower than the one on the kerb.
  player->Owner().transform.SetPosition(Vec3(0, 0.15f, 3.05f));
  player->Owner().transform.SetRotation(QuatFromEuler(Vec3(0, 90, 0)));
  Run(1);
  Transform* left = animator->GetBoneTransform(HumanBone::LeftFoot);
  Transform* right = animator->GetBoneTransform(HumanBone::RightFoot);
  ASSERT_TRUE(left && right);
  EXPECT_GT(std::fabs(left->Position().y - right->Position().y), 0.08f) << "each foot on its own ground";
}

// Space while the stick still climbs: he leaves the wall all the same, rather than being steered straight back
// onto it to cling again lower down once the sensors wake.
TEST_F(PlayPlayerPowers, AJumpOffTheWallWithTheStickStillHeldLeavesIt) {
  Building(1.2f, 30);
  SpawnHero();
  ASSERT_TRUE(JumpOntoTheWall());
  Run(3);
  VirtualInput::PressButton("Jump");
  Run(0.04f);
  VirtualInput::ReleaseButton("Jump");
  ASSERT_NE(motor->CurAnimState(), AnimState::WallClimb);
  const float wallZ = 1.2f;
  float farthest = 0;
  bool clungAgain = false;
  RunUntil(4, [&] {
    farthest = std::max(farthest, wallZ - Pos().z);
    clungAgain = clungAgain || motor->CurAnimState() == AnimState::WallClimb;
    return motor->AnimOnGround || clungAgain;
  });
  EXPECT_FALSE(clungAgain) << "back on the wall he jumped off";
  EXPECT_GT(farthest, 1.5f) << "clear of the wall";
}

TEST_F(PlayPlayerPowers, RopeShotAtAFacadeFliesTheHeroToTheWallWhereHeClings) {
  Building(15);
  View(Vec3(0, 2.2f, -3), Vec3(0, 5, 15));
  SpawnHero();
  motor->EnableClimbWalls = motor->useRope = true;
  Run(1);
  float stamina = player->Stamina.Current;
  auto* rope = player->Owner().GetInChildren<RopeNamespace::Rope>();
  ASSERT_NE(rope, nullptr);
  Tap("ShootRope");
  EXPECT_EQ(motor->RopeState(), AnimationController::RopeShootState::FlyStarting);
  EXPECT_TRUE(rope->RopeEnabled()) << "the line spirals out";
  EXPECT_NEAR(player->Stamina.Current, stamina - motor->StaminaCost - player->StaminaPerJump, 0.5f) << "shot and hop";
  EXPECT_GT(body->Velocity().y, 5) << "a hop off the ground";
  Tap("ShootRope");
  EXPECT_EQ(motor->RopeState(), AnimationController::RopeShootState::FlyStarting) << "one shot at a time";
  ASSERT_TRUE(RunUntil(0.6f, [&] { return motor->RopeState() == AnimationController::RopeShootState::Flying; }));
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "RopeFly");
  ASSERT_TRUE(RunUntil(4, [&] { return motor->CurAnimState() == AnimState::WallClimb; })) << "lands on the wall";
  EXPECT_FALSE(motor->IsRopeFlying());
  EXPECT_NEAR(Pos().z, 15 - 0.3f, 0.3f);
  EXPECT_GT(Pos().y, 2);
  Run(0.2f);
  EXPECT_FALSE(rope->RopeEnabled());
  VirtualInput::SetAxis("Vertical", 1);
  float y = Pos().y;
  Run(1);
  EXPECT_GT(Pos().y, y + 1) << "climbs on from there";
}

// Shot with the view level from the pavement, the rope strikes a facade low down: the flight still carries him to
// the wall, where he clings clear of the ground, instead of coming down on the pavement short of it.
TEST_F(PlayPlayerPowers, ARopeShotLowOnAFacadeStillFliesHimToTheWall) {
  Building(9);
  View(Vec3(0, 1.8f, -3), Vec3(0, 0.5f, 9));
  SpawnHero();
  motor->EnableClimbWalls = motor->useRope = true;
  Run(1);
  Tap("ShootRope");
  ASSERT_EQ(motor->RopeState(), AnimationController::RopeShootState::FlyStarting);
  bool landed = false;
  ASSERT_TRUE(RunUntil(3, [&] {
    landed = landed || (motor->AnimOnGround && !motor->IsRopeFlying());
    return landed || motor->CurAnimState() == AnimState::WallClimb;
  }));
  EXPECT_FALSE(landed) << "down on the pavement short of the wall";
  EXPECT_NEAR(Pos().z, 9 - 0.5f, 0.3f) << "at the wall";
  EXPECT_GT(Pos().y, 0.5f) << "clinging clear of the ground, not sunk into it";
}

TEST_F(PlayPlayerPowers, RopeShotAtAPropPullsItInAndAMissPlaysTheFailedShot) {
  View(Vec3(0, 2.2f, -3), Vec3(0, 0.5f, 12));
  SceneObject& crate = SceneObject::Create("Crate");
  crate.layer = layers::kSmallDynamic;
  crate.transform.SetPosition(Vec3(0, 0.5f, 12));
  crate.Add<Rigidbody>(20.0f);
  crate.Add<BoxCollider>(Vec3(1));
  SpawnHero();
  motor->useRope = true;
  Run(1);
  Tap("ShootRope");
  EXPECT_EQ(motor->RopeState(), AnimationController::RopeShootState::DragStarting);
  Run(0.6f);
  EXPECT_FALSE(motor->IsRopeFlying());
  Vec3 v = crate.Get<Rigidbody>()->Velocity();
  EXPECT_LT(v.z, -5) << "drawn towards the hero";
  EXPECT_GT(v.y, 0) << "and lifted";

  Run(1.5f);
  float stamina = player->Stamina.Current;
  SceneObject* camera = SceneObject::FindWithTag("MainCamera");
  camera->transform.SetRotation(LookRotation(Vec3(0, 0.5f, -1)));  // at the empty sky behind
  Tap("ShootRope");
  EXPECT_FALSE(motor->IsRopeFlying()) << "a miss ends at once";
  EXPECT_NEAR(player->Stamina.Current, stamina, 0.5f) << "a miss costs nothing";
  auto* rope = player->Owner().GetInChildren<RopeNamespace::Rope>();
  EXPECT_TRUE(rope->failShoot);
}

TEST_F(PlayPlayerPowers, FlightCruisesSprintsHurtsAboveTheLimitAndEndsOnTheToggle) {
  SceneObject& camera = View(Vec3(0, 3, -4), Vec3(0, 3, 10));
  SpawnHero();
  motor->UseSuperFly = true;
  Run(1);
  Tap("Fly");
  Run(0.1f);
  ASSERT_TRUE(player->IsFlying());
  EXPECT_TRUE(motor->IsSuperFlying);
  EXPECT_EQ(motor->CurAnimState(), AnimState::Fly);
  VirtualInput::SetAxis("Vertical", 1);
  Run(2);
  EXPECT_NEAR(body->Velocity().z, motor->SuperFlySpeed * 0.8f, 0.5f) << "cruise along the view";
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Flight");
  VirtualInput::PressButton("Sprint");
  Run(1);
  EXPECT_NEAR(Length(body->Velocity()), motor->SuperFlySprintSpeed, 1) << "sprint";
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "FlySprint");
  VirtualInput::ReleaseButton("Sprint");
  VirtualInput::SetAxis("Vertical", 0);
  Run(1);

  // Up above the height limit: the view tilts up and the hero follows it.
  camera.transform.SetRotation(LookRotation(Normalize(Vec3(0, 1, 0.2f))));
  VirtualInput::SetAxis("Vertical", 1);
  ASSERT_TRUE(RunUntil(30, [&] { return Pos().y > motor->MaxHigh + 1; }));
  VirtualInput::SetAxis("Vertical", 0);
  float health = player->Health.Current;
  Run(1);
  EXPECT_NEAR(health - player->Health.Current, motor->OverHighDamagePerTic, 2) << "25 per second up there";

  Run(1.2f);  // the toggle's cool-down
  Tap("Fly");
  Run(0.1f);
  EXPECT_FALSE(player->IsFlying());
  EXPECT_FALSE(motor->IsSuperFlying);
  Run(0.5f);
  EXPECT_LT(body->Velocity().y, -2) << "falls";
}

// With the view turned right round behind a hovering flier, the stick forward flies him the way it looks, and he
// turns to face that way rather than flying on backwards, facing the view.
TEST_F(PlayPlayerPowers, AFlierWhoseViewLooksBehindHimTurnsToTheWayHeFlies) {
  View(Vec3(0, 3, -4), Vec3(0, 3, 10));
  SpawnHero(Vec3(0), 180);
  motor->UseSuperFly = true;
  Run(1);
  Tap("Fly");
  Run(0.5f);
  VirtualInput::SetAxis("Vertical", 1);
  Run(0.5f);
  EXPECT_GT(body->Velocity().z, 5) << "along the view";
  EXPECT_GT(player->Owner().transform.Forward().z, 0.9f) << "facing the way he flies";
}

// At a sprint the flier turns the way the view looks, as at the cruise: with the view turned off his heading, he comes
// round to it within a second and flies on that way. (The turn each step was undone by the rotation the step before
// had left queued for the body, and he flew on straight whatever the view did.)
TEST_F(PlayPlayerPowers, ASprintingFlierTurnsTheWayTheViewLooks) {
  View(Vec3(0, 6, -4), Vec3(30, 6, 40));  // 34 degrees right of his heading
  SpawnHero();
  ASSERT_NO_FATAL_FAILURE(TakeOffTo(6));
  VirtualInput::SetAxis("Vertical", 1);
  VirtualInput::PressButton("Sprint");
  Run(1);
  Vec3 facing = player->Owner().transform.Forward();
  facing.y = 0;
  EXPECT_GT(Dot(Normalize(facing), Normalize(Vec3(30, 0, 44))), std::cos(5 * kDeg2Rad)) << "faces the way it looks";
  EXPECT_GT(body->Velocity().x, 12) << "and flies that way at a sprint";
  VirtualInput::ReleaseButton("Sprint");
  VirtualInput::SetAxis("Vertical", 0);
}

// Cruising high into a building's face with the view a little down, as the view behind a flier looks, the face takes
// only the push into it: he hangs there sinking as slowly as that view sinks him in the open, and an oblique course
// slides him along the face at the share of his pace that runs along it. (All the pace went into the small rest along
// the face: straight in, he dropped down it at full cruise speed to the ground.)
TEST_F(PlayPlayerPowers, CruisingIntoAFaceTheFlierKeepsOnlyThePartOfHisCourseAlongIt) {
  struct Case {
    const char* name;
    float across;                     ///< Sideways run of the view per metre ahead.
    float slideAtLeast, slideAtMost;  ///< Sideways speed at the face (m/s).
  };
  for (const Case& c : {Case{"straight in", 0, -0.5f, 0.5f}, Case{"at 45 degrees", 1, 4.5f, 7.5f}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    StaticBox("Building", Vec3(0, 15, 25), Vec3(120, 30, 10), layers::kSimpleStaticObject);  // its face at z = 20
    View(Vec3(0, 7, -4), Vec3(c.across * 44, 4, 40));                                        // 4 degrees down
    SpawnHero();
    ASSERT_NO_FATAL_FAILURE(TakeOffTo(8));
    Run(0.2f);
    VirtualInput::SetAxis("Vertical", 1);
    ASSERT_TRUE(RunUntil(6, [&] { return motor->FlyNearWalls(); })) << "reaches the face";
    Run(0.2f);
    const float height = Pos().y;
    Run(1);
    VirtualInput::SetAxis("Vertical", 0);
    EXPECT_GT(Pos().z, 18.5f) << "at the face";
    EXPECT_LT(height - Pos().y, 1) << "sinks as the view does in the open (0.6 m/s), from " << height;
    EXPECT_GT(body->Velocity().x, c.slideAtLeast);
    EXPECT_LT(body->Velocity().x, c.slideAtMost);
  }
}

// Flying at a sprint into a building knocks the hero down unless his flight is crash-proof; coming in at the
// cruise speed does not, either way.
TEST_F(PlayPlayerPowers, ASprintIntoABuildingKnocksTheFlierDownUnlessHisFlightIsCrashProof) {
  struct Case {
    const char* name;
    bool crashProof, sprint;
    int knockDowns;
  };
  for (const Case& c : {Case{"plain sprint", false, true, 1}, Case{"crash-proof sprint", true, true, 0},
                        Case{"plain cruise", false, false, 0}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Building(40, 30);
    View(Vec3(0, 6, -4), Vec3(0, 6, 40));
    SpawnHero();
    motor->UseSuperFly = true;
    motor->SetCollisionInvulStatus(c.crashProof);
    Run(1);
    Tap("Fly");
    Run(0.1f);
    ASSERT_TRUE(motor->IsSuperFlying);
    VirtualInput::SetAxis("Vertical", 1);
    if (c.sprint) VirtualInput::PressButton("Sprint");
    RunUntil(8, [&] { return player->KnockDowns() > 0 || Pos().z > 39; });
    EXPECT_GT(Pos().z, 35) << "at the building's face";
    Run(1);
    VirtualInput::ReleaseButton("Sprint");
    VirtualInput::SetAxis("Vertical", 0);
    EXPECT_EQ(player->KnockDowns(), c.knockDowns);
  }
}

// A crash-proof sprint into a building's face holds him there, lying as he flew and facing it: the contact does not
// spin him round to lie along the face, which it did within a fifth of a second, with no input asking for it. The
// view turned along the face then takes him off along it.
TEST_F(PlayPlayerPowers, ACrashProofSprintIntoAFaceHoldsHimFacingIt) {
  Building(40, 30);
  SceneObject& camera = View(Vec3(0, 6, -4), Vec3(0, 6, 40));
  SpawnHero();
  motor->SetCollisionInvulStatus(true);
  ASSERT_NO_FATAL_FAILURE(TakeOffTo(6));
  VirtualInput::SetAxis("Vertical", 1);
  VirtualInput::PressButton("Sprint");
  ASSERT_TRUE(RunUntil(3, [&] { return motor->FlyNearWalls(); })) << "reaches the face";
  Run(1.5f);
  EXPECT_GT(player->Owner().transform.Forward().z, 0.99f) << "still facing the face";
  EXPECT_NEAR(Pos().x, 0, 0.1f) << "where he met it";
  EXPECT_GT(Pos().z, 38) << "at it";
  EXPECT_EQ(player->KnockDowns(), 0);
  // The view turned along the face turns him that way, and he sprints on along it.
  camera.transform.SetRotation(LookRotation(Vec3(1, 0, 0)));
  Run(1);
  EXPECT_GT(Pos().x, 10) << "off along the face";
  VirtualInput::ReleaseButton("Sprint");
  VirtualInput::SetAxis("Vertical", 0);
}

// Knocked down by a sprint into a wall, the flier gets up still flying, and away from the wall he flies freely: the
// wall he met before the fall no longer holds his stick or his view.
TEST_F(PlayPlayerPowers, AFlierKnockedDownAtAWallFliesFreelyOnceHeIsUpAgain) {
  Building(40, 30);
  View(Vec3(0, 6, -4), Vec3(0, 6, 40));
  SpawnHero();
  motor->UseSuperFly = true;
  Run(1);
  Tap("Fly");
  Run(0.1f);
  VirtualInput::SetAxis("Vertical", 1);
  VirtualInput::PressButton("Sprint");
  ASSERT_TRUE(RunUntil(8, [&] { return player->KnockDowns() > 0; })) << "flies into the building";
  VirtualInput::ReleaseButton("Sprint");
  VirtualInput::SetAxis("Vertical", 0);
  ASSERT_TRUE(RunUntil(15, [&] { return player->Owner().ActiveSelf(); })) << "gets up";
  ASSERT_TRUE(player->IsFlying()) << "the motor keeps him flying";
  player->Owner().transform.SetPosition(Vec3(0, 6, 0));
  Run(0.5f);
  EXPECT_TRUE(motor->IsSuperFlying);
  EXPECT_FALSE(motor->FlyNearWalls()) << "30 m from the nearest wall";
}

// A knock-down in the air ends the flight unless the motor is set to keep flying after it.
TEST_F(PlayPlayerPowers, AKnockDownEndsTheFlightUnlessTheMotorKeepsFlying) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep ? "keeps flying" : "falls out of flight");
    TearDown();
    SetUp();
    View(Vec3(0, 3, -4), Vec3(0, 3, 10));
    SpawnHero();
    motor->UseSuperFly = true;
    motor->KeepFlyingAfterRagdoll = keep;
    Run(1);
    Tap("Fly");
    Run(0.1f);
    ASSERT_TRUE(player->IsFlying());
    ASSERT_NE(player->ReplaceOnRagdoll(true, false), nullptr);
    EXPECT_EQ(player->IsFlying(), keep);
  }
}

}  // namespace
}  // namespace bay
