// The motor's rules on the set-up hero, by direct input records.

#include "economy/items/game_item_ability.h"
#include "platform/render/particle_system.h"
#include "player/player_fixture.h"

namespace bay {

using Motor = PlayerScene;
using AnimState = AnimationController::AnimState;

TEST_F(Motor, WithoutSprintTheMoveCountsFourFifths) {
  SpawnHero();
  Remote();
  Run(0.2f);
  AnimationController::Input in;
  in.camMove = kVec3Forward;
  in.inputMove = Vec3(0, 1, 0);
  in.lookPos = Vec3(0, 0, 100);
  motor->Move(in);
  EXPECT_NEAR(motor->forwardAmount, 0.8f, 1e-5f);
  in.sprint = true;
  motor->Move(in);
  EXPECT_NEAR(motor->forwardAmount, 1.0f, 1e-5f);
  in.camMove = kVec3Right * 0.5f;
  motor->Move(in);
  EXPECT_NEAR(motor->strafeAmount, 0.5f, 1e-5f);
  EXPECT_NEAR(motor->turnAmount, kPi / 2, 1e-5f);
}

TEST_F(Motor, StandingStillTurnsToTheLookPointOnlyBeyondTheThreshold) {
  struct Case {
    float degrees, turn;
  };
  for (const Case c : {Case{90, 0}, Case{120, 0.24f}, Case{-120, -0.24f}}) {
    SCOPED_TRACE(c.degrees);
    TearDown();
    SetUp();
    SpawnHero();
    Remote();
    Run(0.2f);
    AnimationController::Input in;
    in.lookPos = QuatFromEuler(Vec3(0, c.degrees, 0)) * Vec3(0, 0, 100);
    motor->Move(in);
    EXPECT_NEAR(motor->turnAmount, c.turn, 1e-4f);
  }
}

TEST_F(Motor, DeathIgnoresCrouchAndAimAndOnlyResetLeavesIt) {
  SpawnHero();
  Remote();
  Run(0.2f);
  AnimationController::Input in;
  in.reset = in.die = true;
  motor->Move(in);
  EXPECT_EQ(motor->CurAnimState(), AnimState::Death);
  EXPECT_TRUE(animator->GetBool("Die")) << "die wins a step with both";
  EXPECT_FALSE(animator->GetBool("Reset"));
  in = {};
  in.crouch = true;
  in.attackState.Aim = true;
  motor->Move(in);
  EXPECT_EQ(motor->CurAnimState(), AnimState::Death);
  Run(0.3f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Death");
  in = {};
  in.reset = true;
  motor->Move(in);
  EXPECT_EQ(motor->CurAnimState(), AnimState::Move);
  Run(0.5f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Grounded");
}

TEST_F(Motor, SetUpTwiceStillCostsOneJumpsWorth) {
  // Every player reset runs the set-up again; the jump cost must not pile up.
  SpawnHero();
  player->Initialization(true);
  player->Initialization(true);
  Run(1);
  float before = player->Stamina.Current;
  VirtualInput::PressButton("Jump");
  ASSERT_TRUE(RunUntil(1, [&] { return !motor->AnimOnGround; }));
  VirtualInput::ReleaseButton("Jump");
  EXPECT_NEAR(before - player->Stamina.Current, player->StaminaPerJump, 0.01f);
}

TEST_F(Motor, ResetDuringAVaultGivesTheCapsuleAndGravityBack) {
  StaticBox("Ledge", Vec3(0, 0.4f, 2.7f), Vec3(4, 0.8f, 3), layers::kSimpleStaticObject);
  SpawnHero();
  Run(0.5f);
  VirtualInput::PressButton("Jump");
  ASSERT_TRUE(RunUntil(1, [&] { return !motor->Capsule()->Enabled(); })) << "the vault's ClimbStart event ran";
  VirtualInput::ReleaseButton("Jump");
  motor->Reset();
  EXPECT_TRUE(motor->Capsule()->Enabled());
  EXPECT_NE(motor->CurAnimState(), AnimState::Obstacle);
  Run(1);
  EXPECT_TRUE(motor->AnimOnGround);
}

TEST_F(Motor, SprintNeedsStaminaAndSpendsItBySecond) {
  SpawnHero();
  Run(0.5f);
  VirtualInput::SetAxis("Vertical", 1);
  VirtualInput::PressButton("Sprint");
  Run(1);
  float a = player->Stamina.Current;
  Run(2);
  EXPECT_NEAR(a - player->Stamina.Current, 2 * player->StaminaPerSprint, 0.02f);
  EXPECT_EQ(player->CurrentMoveState(), Player::MoveState::Sprint);
  // Below one second's cost the sprint is refused, and the bar is shown what it would have cost.
  struct Told : CharacterStatDisplay {
    std::vector<float> amounts;
    void UpdateDisplayValue() override {}
    void OnChanged(float amount) override { amounts.push_back(amount); }
  };
  Told& bar = SceneObject::Create("StaminaBar").Add<Told>();
  player->Stamina.StatDisplay = &bar;
  player->Stamina.Set(0.3f);
  Run(0.1f);
  EXPECT_FALSE(player->CurrentInputs().sprint);
  EXPECT_EQ(player->CurrentMoveState(), Player::MoveState::Default);
  ASSERT_FALSE(bar.amounts.empty());
  EXPECT_FLOAT_EQ(bar.amounts.back(), player->StaminaPerSprint);
}

// A bought level of flight or melee speed counts at once: the flight speeds follow it, and so does the pace at which
// the swing plays, which the fists' shortened cool-down expects.
TEST_F(Motor, RefreshedStatsSetTheFlightSpeedsAndThePaceOfTheSwing) {
  struct Case {
    int level;
    float flightMult, swingSpeed;
  };
  for (const Case c : {Case{0, 1, 1}, Case{5, 1.5f, 1.25f}}) {
    SCOPED_TRACE(c.level);
    TearDown();
    SetUp();
    SpawnHero();
    Remote();
    Run(0.2f);
    for (StatsMas& m : player->stats.upgradeValues)
      if (m.stat == StatsList::SuperFlySpeedMult || m.stat == StatsList::MeleeWeaponAttackSpeed) m.SpentPoints = c.level;
    player->UpdateStats();
    EXPECT_FLOAT_EQ(motor->SuperFlySpeed, motor->SuperFlyDefaultSpeed * c.flightMult);
    EXPECT_FLOAT_EQ(motor->SuperFlyBackwardsSpeed, motor->SuperFlySpeed / 2);
    EXPECT_FLOAT_EQ(motor->SuperFlyStrafeSpeed, motor->SuperFlySpeed / 2);
    EXPECT_FLOAT_EQ(motor->SuperFlySprintSpeed, motor->SuperFlyDefaultSprintSpeed * c.flightMult);
    AnimationController::Input in;
    in.lookPos = Vec3(0, 0, 100);
    in.attackState.meleeAttackState = MeleeAttackState::PunchLeft1;
    motor->Move(in);
    Run(0.15f);
    AnimatorStateInfo swing = animator->GetCurrentStateInfo(1);
    EXPECT_EQ(swing.tag, "Melee") << swing.name;
    EXPECT_FLOAT_EQ(swing.speed, c.swingSpeed);
  }
}

TEST_F(Motor, KnockDownImmunityIsCounted) {
  SpawnHero();
  player->SetRDCollInvul(true);
  player->SetRDCollInvul(true);
  player->SetRDCollInvul(false);
  EXPECT_TRUE(player->RDCollInvul());
  player->SetRDCollInvul(false);
  EXPECT_FALSE(player->RDCollInvul());
  player->SetRDCollInvul(false);
  player->SetRDCollInvul(true);
  EXPECT_TRUE(player->RDCollInvul()) << "extra releases never drive the count below zero";
}

/// The hero with the flight power, flying at a sprint over open ground: his capsule lies along the flight.
class MotorSprintFlight : public PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    SpawnHero(Vec3(0, 20, 0));
    ownDrag = body->Drag();
    flight = &SceneObject::Create("FlightPower").Add<GameItemFly>();
    flight->Enable();
    Run(0.2f);
    VirtualInput::PressButton("Fly");
    Run(0.1f);
    VirtualInput::ReleaseButton("Fly");
    VirtualInput::PressButton("Sprint");
    VirtualInput::SetAxis("Vertical", 1);
    ASSERT_TRUE(RunUntil(1, [&] { return motor->IsSuperFlying && motor->Capsule()->Direction() == 2; }))
        << "sprinting, he lies along his flight";
    ASSERT_NE(body->Drag(), ownDrag);
  }

  GameItemFly* flight = nullptr;
  float ownDrag = 0;
};

// The flight power taken away in the middle of a sprinting flight (the motor resets, no stop sequence runs) leaves
// him his own drag, an upright capsule and no trail: with the fly drag his falls would drift down too slowly to
// glide or to hurt, the lying capsule would hold him a metre off every wall, at chest height, and the stream of
// light would follow him on foot, until he flew again.
TEST_F(MotorSprintFlight, TheFlightTakenAwayLeavesHimHisOwnDragUprightAndWithoutTheTrail) {
  SceneObject* trailObject = player->Owner().FindChild("FlightTrail");
  ParticleSystem* trail = trailObject ? trailObject->Get<ParticleSystem>() : nullptr;
  ASSERT_TRUE(trail && trail->IsPlaying());
  flight->Disable();
  EXPECT_FALSE(motor->IsSuperFlying);
  EXPECT_FLOAT_EQ(body->Drag(), ownDrag) << "his own drag";
  EXPECT_EQ(motor->Capsule()->Direction(), 1) << "upright";
  EXPECT_FALSE(trail->IsPlaying()) << "no trail";
}

// A sprinting flier who leaves the scene for a moment (a ragdoll, a vehicle's seat) comes back into it upright.
TEST_F(MotorSprintFlight, EnabledAgainHeStandsUpright) {
  player->Owner().SetActive(false);
  player->Owner().SetActive(true);
  EXPECT_EQ(motor->Capsule()->Direction(), 1);
}

}  // namespace bay
