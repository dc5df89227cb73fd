// The hero on a ground box, driven only by the input layer.

#include "player/player_fixture.h"

namespace bay {

using PlayPlayer = PlayerScene;

TEST_F(PlayPlayer, StandsStillOnTheGround) {
  SpawnHero(Vec3(0, 0.02f, 0));
  Run(2);
  EXPECT_TRUE(motor->AnimOnGround);
  EXPECT_NEAR(Pos().y, 0, 0.05f);
  EXPECT_LT(Length(Vec3(Pos().x, 0, Pos().z)), 0.05f);
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Grounded");
}

TEST_F(PlayPlayer, WalkRunAndSprintSpeedsFollowTheStick) {
  struct Case {
    const char* name;
    bool walk, sprint;
    float forward, speed;
  };
  // Root motion carries the speed: walk, run and sprint clips travel at 1.5, 4.5 and 7 m/s.
  const Case cases[] = {
      {"walk", true, false, 0.4f, 1.5f}, {"run", false, false, 0.8f, 4.5f}, {"sprint", false, true, 1.0f, 7.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    SpawnHero();
    Run(0.5f);
    VirtualInput::SetAxis("Vertical", 1);
    if (c.walk) VirtualInput::PressButton("Walk");
    if (c.sprint) VirtualInput::PressButton("Sprint");
    Vec3 start = Pos();
    Run(3);
    start = Pos();
    Run(2);
    float speed = Distance(Pos(), start) / 2;
    EXPECT_NEAR(motor->forwardAmount, c.forward, 0.02f);
    EXPECT_NEAR(speed, c.speed, c.speed * 0.15f);
    EXPECT_GT(Pos().z - start.z, 0) << "walks forward, along +z";
    EXPECT_NEAR(Pos().y, 0, 0.1f);
    EXPECT_TRUE(motor->AnimOnGround);
  }
}

TEST_F(PlayPlayer, StickToTheRightTurnsTheHeroAndWalksThatWay) {
  SpawnHero();
  Run(0.5f);
  VirtualInput::SetAxis("Horizontal", 1);
  Run(3);
  Vec3 f = player->Owner().transform.Forward();
  EXPECT_GT(f.x, 0.95f);
  Vec3 start = Pos();
  Run(1);
  EXPECT_GT(Pos().x - start.x, 3);
}

TEST_F(PlayPlayer, JumpOnTheFlatCostsStaminaAndNoHealth) {
  SpawnHero();
  Run(1);
  float health = player->Health.Current, stamina = player->Stamina.Current;
  VirtualInput::PressButton("Jump");
  float peak = 0;
  bool left = RunUntil(1, [&] { return !motor->AnimOnGround; });
  VirtualInput::ReleaseButton("Jump");
  ASSERT_TRUE(left);
  EXPECT_EQ(motor->CurAnimState(), AnimationController::AnimState::Jump);
  bool landed = RunUntil(3, [&] {
    peak = std::max(peak, Pos().y);
    return motor->AnimOnGround;
  });
  ASSERT_TRUE(landed);
  // A launch at 7 m/s rises v²/2g, about 2.5 m.
  EXPECT_NEAR(peak, 7.0f * 7.0f / (2 * 9.81f), 0.4f);
  EXPECT_FLOAT_EQ(player->Health.Current, health);
  EXPECT_NEAR(player->Stamina.Current, stamina - player->StaminaPerJump, 0.01f);
  Run(1);
  EXPECT_NEAR(Pos().y, 0, 0.1f);
  EXPECT_EQ(player->KnockDowns(), 0);
}

TEST_F(PlayPlayer, HeldJumpJumpsAgainOnlyAfterTheRepeatDelay) {
  SpawnHero();
  Run(1);
  int jumps = 0;
  motor->JumpEvent.Add(&player->Owner(), 1, [&] { ++jumps; });
  VirtualInput::PressButton("Jump");
  Run(4);
  // Each jump lasts about 1.4 s in the air; a held button relaunches after each landing.
  EXPECT_GE(jumps, 2);
  EXPECT_LE(jumps, 3);
}

TEST_F(PlayPlayer, HardLandingHurtsRagdollsGetsUpAndWalksOn) {
  // A 7.5 m drop reaches about 12 m/s; the hurt is (v - 10)² at 75 kg, then a wakeable knock-down.
  SpawnHero(Vec3(0, 7.5f, 0));
  float before = player->Health.Current;
  Vec3 impact{0};
  auto landing = motor->OnFallImpactCallback;
  motor->OnFallImpactCallback = [&](const Vec3& v) {
    impact = v;
    landing(v);
  };
  ASSERT_TRUE(RunUntil(3, [&] { return player->CurrentRagdoll() != nullptr; }));
  float vy = std::fabs(impact.y);
  EXPECT_GT(vy, 10);
  EXPECT_NEAR(before - player->Health.Current, (vy - 10) * (vy - 10), 0.01f);
  EXPECT_FALSE(player->Owner().ActiveSelf()) << "the ragdoll stands in for the body";
  SceneObject* ragdoll = player->CurrentRagdoll();
  EXPECT_TRUE(ragdoll->ActiveSelf());
  // It lies still, blends into a get-up clip and hands control back.
  ASSERT_TRUE(RunUntil(8, [&] { return player->Owner().ActiveSelf(); }));
  EXPECT_EQ(player->CurrentRagdoll(), nullptr);
  EXPECT_FALSE(ragdoll->ActiveSelf());
  EXPECT_NEAR(Pos().y, 0, 0.2f);
  EXPECT_TRUE(player->Enabled());
  Run(0.5f);
  VirtualInput::SetAxis("Vertical", 1);
  Vec3 start = Pos();
  Run(2);
  EXPECT_GT(Distance(Pos(), start), 5) << "runs on after getting up";
  EXPECT_TRUE(motor->AnimOnGround);
}

TEST_F(PlayPlayer, FallFromAGreatHeightGlides) {
  StaticBox("Roof", Vec3(0, 29.5f, 0), Vec3(4, 1, 4));
  SpawnHero(Vec3(0, 30.05f, 0));
  Run(0.5f);
  VirtualInput::SetAxis("Vertical", 1);
  ASSERT_TRUE(RunUntil(4, [&] { return motor->IsGliding(); }));
  Run(0.5f);
  EXPECT_TRUE(motor->IsGliding());
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Gliding");
  ASSERT_TRUE(RunUntil(10, [&] { return motor->AnimOnGround && Pos().y < 0.5f; }));
  EXPECT_FALSE(motor->IsGliding());
  EXPECT_LT(player->Health.Current, player->Health.Max);
}

TEST_F(PlayPlayer, CrouchShrinksTheCapsuleOnTheGround) {
  SpawnHero();
  Run(0.5f);
  VirtualInput::PressButton("Crouch");
  Run(1);
  EXPECT_EQ(motor->CurAnimState(), AnimationController::AnimState::Crouch);
  EXPECT_NEAR(motor->Capsule()->Height(), 1.2f, 0.01f);
  VirtualInput::ReleaseButton("Crouch");
  Run(1);
  EXPECT_NEAR(motor->Capsule()->Height(), 2.0f, 0.01f);
}

}  // namespace bay

namespace bay {

TEST_F(PlayPlayer, JumpAtALedgeVaultsLowAndMediumButJumpsAtAHighOne) {
  struct Case {
    float height;
    bool vaulted;
  };
  for (const Case c : {Case{0.8f, true}, Case{1.2f, true}, Case{2.0f, false}}) {
    SCOPED_TRACE(c.height);
    TearDown();
    SetUp();
    // A ledge whose face is 1.2 m ahead and whose top runs 3 m deep.
    StaticBox("Ledge", Vec3(0, c.height * 0.5f, 2.7f), Vec3(4, c.height, 3), layers::kSimpleStaticObject);
    SpawnHero();
    Run(0.5f);
    VirtualInput::PressButton("Jump");
    Run(0.1f);
    VirtualInput::ReleaseButton("Jump");
    EXPECT_EQ(motor->CurAnimState(),
              c.vaulted ? AnimationController::AnimState::Obstacle : AnimationController::AnimState::Jump);
    Run(2);
    if (c.vaulted) {
      EXPECT_NEAR(Pos().y, c.height, 0.15f) << "stands on the ledge";
      EXPECT_GT(Pos().z, 1.2f);
      EXPECT_TRUE(motor->Capsule()->Enabled()) << "the vault's end turns the capsule back on";
      EXPECT_EQ(motor->CurAnimState(), AnimationController::AnimState::Move);
    }
  }
}

}  // namespace bay

namespace bay {

TEST_F(PlayPlayer, DeepWaterFloatsTheHeroAtTheSurfaceAndSwimmingCostsStamina) {
  DeepSea();
  SpawnHero(Vec3(150, -2.2f, 0));
  bool swam = RunUntil(2, [&] { return player->IsSwiming; });
  auto* sensor = player->Sensor();
  ASSERT_TRUE(swam) << "in water " << sensor->InWater() << " count " << sensor->WaterTriggersCount() << " y "
                    << Pos().y;
  Run(2);
  EXPECT_TRUE(player->IsSwiming);
  EXPECT_NEAR(Pos().y, player->SwimOffset, 0.2f) << "floats 1.6 m below the surface";
  EXPECT_EQ(animator->GetCurrentStateInfo(0).name, "Swimming");
  float stamina = player->Stamina.Current;
  Run(2);
  EXPECT_NEAR(stamina - player->Stamina.Current, 2 * player->StaminaPerSwim, 0.05f);
  EXPECT_FLOAT_EQ(player->Health.Current, player->Health.Max);
  player->Stamina.Set(0);
  float health = player->Health.Current;
  Run(1);
  EXPECT_TRUE(player->IsDrowning);
  EXPECT_NEAR(health - player->Health.Current, player->DamagePerDrow, 0.5f) << "no stamina: drowning 10 per second";
}

}  // namespace bay

namespace bay {

// A swimmer who bumps into a harbour wall is not airborne: he does not cling to it, and swims off again.
TEST_F(PlayPlayer, ASwimmerAtABuildingsWallSwimsOffAgain) {
  DeepSea();
  StaticBox("Quay", Vec3(150, 2, 8), Vec3(20, 12, 10), layers::kSimpleStaticObject);
  SpawnHero(Vec3(150, -1.6f, 0));
  motor->EnableClimbWalls = true;
  ASSERT_TRUE(RunUntil(2, [&] { return player->IsSwiming; }));
  VirtualInput::SetAxis("Vertical", 1);
  ASSERT_TRUE(RunUntil(6, [&] { return Pos().z > 2.3f; })) << "swims up to the wall, z " << Pos().z;
  Run(1);
  EXPECT_NE(motor->CurAnimState(), AnimationController::AnimState::WallClimb);
  EXPECT_TRUE(player->IsSwiming);
  VirtualInput::SetAxis("Vertical", -1);
  EXPECT_TRUE(RunUntil(4, [&] { return Pos().z < 1; })) << "swims away from it, z " << Pos().z;
}

}  // namespace bay

namespace bay {

// The robot never swims: in water he wades along the bottom at half the pace he walks on land.
TEST_F(PlayPlayer, TheRobotWadesThroughWaterAtHalfHisPaceOnLand) {
  Sea(Vec3(0, 1.2f, 40), Vec3(30, 5, 30));
  SceneObject& robot = Instantiate(RobotHeroTemplate(), Vec3(0), kQuatIdentity);
  SceneObject::Create("PlayerManager").Add<PlayerManager>();
  player = robot.Get<Player>();
  motor = robot.Get<AnimationController>();
  ASSERT_TRUE(player->IsTransformer);
  Run(0.5f);
  VirtualInput::SetAxis("Vertical", 1);
  auto pace = [&](float fromZ) {
    EXPECT_TRUE(RunUntil(20, [&] { return Pos().z > fromZ; })) << "walks on to z " << fromZ;
    Vec3 start = Pos();
    Run(1.5f);
    return Distance(Pos(), start) / 1.5f;
  };
  float land = pace(5);
  float water = pace(30);
  EXPECT_TRUE(player->IsDrowning);
  EXPECT_FALSE(player->IsSwiming);
  EXPECT_NEAR(water / land, motor->advancedSettings.UnderWaterSpeedMult, 0.1f) << "land " << land << " water " << water;
}

}  // namespace bay

#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "player/ragdoll/game_stat.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/hub/game_manager.h"

namespace bay {

// In the sea the hero swims with bare hands, and if he drowns there his body floats at the surface instead of
// sinking to the bottom while the death screen fades in.
TEST_F(PlayPlayer, ASwimmerHoldsOnlyHisFistsAndADrownedBodyFloats) {
  DeepSea();
  SpawnHero(Vec3(150, -2.2f, 0));
  Run(0.1f);
  WeaponController* weapons = player->Owner().Get<WeaponController>();
  ASSERT_NE(weapons, nullptr);
  RangedWeapon& gun = SceneObject::Create("Gun").Add<RangedWeapon>();
  gun.Name = "Pistol";
  gun.Muzzle = &SceneObject::Create("Muzzle");
  weapons->WeaponSet.Slots[3].WeaponInstance = &gun;
  weapons->ChooseSlot(3);
  ASSERT_EQ(weapons->CurrentWeapon(), &gun);
  ASSERT_TRUE(RunUntil(2, [&] { return player->IsSwiming; }));
  Run(0.1f);
  ASSERT_NE(weapons->CurrentWeapon(), nullptr);
  EXPECT_EQ(weapons->CurrentWeapon()->Name, Human::kSwimWeaponName);

  GameManager::ResetScene();
  player->OnHit(DamageType::Water, nullptr, 10000, Vec3(0), Vec3(0), 0);
  GameManager::ShowPlayerHealthInterstatialVideo();
  ASSERT_TRUE(player->Dead);
  SceneObject* ragdoll = player->CurrentRagdoll();
  ASSERT_NE(ragdoll, nullptr);
  Transform* hips = GameStat::FindHips(ragdoll->transform);
  ASSERT_NE(hips, nullptr);
  Run(4);
  EXPECT_GT(hips->Position().y, -1) << "held up at the surface, not lying on the floor 3 m down";
  player->Resurrect();
  Run(0.1f);
  EXPECT_EQ(ragdoll->Get<RagdollDrowning>(), nullptr) << "the float goes with the ragdoll it held";
}

}  // namespace bay

#include "platform/audio/audio_source.h"
#include "runtime/sound/sound_manager.h"
#include "camera_input/effects/camera_effects.h"
#include "vehicles/transformer/transformer.h"

namespace bay {

// The view sways while the robot sprints; folding into the car mid-sprint ends the sway with the sprint, since the
// robot's move state, which would have stopped it, rests while he drives.
TEST_F(PlayPlayer, FoldingIntoTheCarMidSprintEndsTheSprintSway) {
  SceneObject& camera = SceneObject::Create("Camera");
  EffectManager::SetViewCamera(&camera);
  SceneObject::Create("Effects").Add<EffectManager>();
  SceneObject& robot = Instantiate(RobotHeroTemplate(), Vec3(0), kQuatIdentity);
  SceneObject::Create("PlayerManager").Add<PlayerManager>();
  player = robot.Get<Player>();
  Transformer* form = robot.Get<Transformer>();
  ASSERT_NE(form, nullptr);
  Run(0.5f);
  SprintShake& shake = EffectManager::Instance()->Create<SprintShake>();
  VirtualInput::SetAxis("Vertical", 1);
  VirtualInput::PressButton("Sprint");
  ASSERT_TRUE(RunUntil(2, [&] { return shake.Playing(); })) << "the sprint sways the view";
  Remote();  // his move state rests from here on, as it does while he is a car
  form->Transform();
  Run(0.1f);
  EXPECT_TRUE(form->transformating) << "the fold has begun";
  EXPECT_FALSE(shake.Playing());
  VirtualInput::ReleaseButton("Sprint");
  EffectManager::SetViewCamera(nullptr);
}

// Thrown down alive over the open sea (off a water scooter, say), the body does not sink to the floor and lie
// there: like anyone's lying body it drowns once it is deep under, and then floats at the surface.
TEST_F(PlayPlayer, AHeroThrownDownOverDeepWaterDrownsAndHisBodyFloats) {
  DeepSea();
  GameManager::ResetScene();
  SpawnHero(Vec3(150, 2, 0));
  Run(0.1f);
  SceneObject* ragdoll = player->ReplaceOnRagdoll(true, false);
  ASSERT_NE(ragdoll, nullptr);
  Transform* hips = GameStat::FindHips(ragdoll->transform);
  ASSERT_NE(hips, nullptr);
  float lowest = hips->Position().y;
  ASSERT_TRUE(RunUntil(4, [&] {
    lowest = std::min(lowest, hips->Position().y);
    return player->Health.Current <= 0;
  })) << "drowned, not left lying on the floor; his hips went down to " << lowest;
  GameManager::ShowPlayerHealthInterstatialVideo();  // the offer to get up on the spot declined
  ASSERT_TRUE(player->Dead);
  Run(4);
  EXPECT_NEAR(hips->Position().y, 0, 0.5f) << "afloat at the surface";
}

}  // namespace bay

namespace bay {

// A long gun (minigun, launcher, rifle, shotgun) in hand and not aimed is carried with its barrel ahead, not hung
// straight down from the hand; seated in a vehicle, with the motor at rest, the arms leave the carry to the seat's
// clip.
TEST_F(PlayPlayer, ALongGunIsCarriedAheadAndPutDownInAVehicle) {
  SpawnHero(Vec3(0, 0.05f, 0));
  Run(0.3f);
  WeaponController* weapons = player->Owner().Get<WeaponController>();
  ASSERT_NE(weapons, nullptr);
  SceneObject* holder = weapons->weaponHolder.Get();
  ASSERT_NE(holder, nullptr);
  SceneObject& gunObject = SceneObject::Create("HeavyGun", holder);
  RangedWeapon& gun = gunObject.Add<RangedWeapon>();
  gun.Muzzle = &SceneObject::Create("Muzzle", &gunObject);
  weapons->WeaponSet.Slots[4].WeaponInstance = &gun;
  weapons->ChooseSlot(4);
  ASSERT_EQ(weapons->CurrentWeapon(), &gun);
  for (RangedWeaponType kind : {RangedWeaponType::Minigun, RangedWeaponType::RocketLauncher,
                                RangedWeaponType::AssaultRifle, RangedWeaponType::Shotgun}) {
    SCOPED_TRACE(static_cast<int>(kind));
    gun.RangedWeaponType = kind;
    Run(1);
    const Vec3 barrel = gunObject.transform.Forward();
    const Vec3 facing = player->Owner().transform.Forward();
    EXPECT_GT(barrel.y, -0.7f) << "not hanging down from the hand";
    EXPECT_GT(Dot(Normalize(Vec3(barrel.x, 0, barrel.z)), facing), 0.5f) << "pointing ahead";
  }
  // As seating him does.
  motor->SetEnabled(false);
  player->SetEnabled(false);
  Run(0.5f);
  EXPECT_TRUE(animator->GetCurrentStateInfo(1).IsName("Empty")) << animator->GetCurrentStateInfo(1).name;
}

// The hero's shots, reloads and swings play on his own source: it follows the sound volume and falls silent while
// he lies dead, as the world's other sounds do.
TEST_F(PlayPlayer, TheHerosWeaponSoundsFollowTheSoundVolumeAndFallSilentWhileHeLiesDead) {
  SoundManager::Reset();
  SpawnHero(Vec3(0, 0.05f, 0));
  Run(0.2f);
  WeaponController* weapons = player->Owner().Get<WeaponController>();
  ASSERT_NE(weapons, nullptr);
  AudioSource* source = weapons->AudioSource.Get();
  ASSERT_NE(source, nullptr);
  SoundManager& sound = SoundManager::Instance();
  sound.SetSoundValue(0.3f);
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
  sound.SetGameSoundMute(true);
  EXPECT_EQ(source->volume, 0) << "silent while he lies dead";
  sound.SetGameSoundMute(false);
  EXPECT_FLOAT_EQ(source->volume, 0.3f);
  SoundManager::Reset();
}

}  // namespace bay

#include "economy/outfits/outfits.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "runtime/test_preferences.h"

namespace bay {

// Swimming, the hero's bag goes out of sight instead of riding on the water above his back, and comes back when he
// stands on the shore again.
TEST_F(PlayPlayer, TheBagIsOutOfSightWhileTheHeroSwims) {
  TestPreferences prefs;
  Preferences::SetInt("Bag", 1);
  DeepSea();
  SpawnHero(Vec3(0, 0.05f, 0));
  Run(0.3f);
  PlayerDressManager* dress = player->Owner().Get<PlayerDressManager>();
  ASSERT_NE(dress, nullptr);
  ASSERT_GT(dress->bags.size(), 1u);
  SceneObject* bag = dress->bags[1].Get();
  ASSERT_TRUE(bag && bag->ActiveSelf()) << "the stored bag is worn";
  SkinnedMeshRenderer* drawn = bag->Get<SkinnedMeshRenderer>();
  ASSERT_NE(drawn, nullptr);
  EXPECT_TRUE(drawn->IsActiveAndEnabled()) << "on land";

  player->Owner().transform.SetPosition(Vec3(150, -2.2f, 0));
  ASSERT_TRUE(RunUntil(2, [&] { return player->IsSwiming; }));
  Run(0.1f);
  EXPECT_FALSE(drawn->IsActiveAndEnabled()) << "swimming";
  EXPECT_TRUE(bag->ActiveSelf()) << "still the chosen bag";

  player->Owner().transform.SetPosition(Vec3(0, 0.05f, 0));
  ASSERT_TRUE(RunUntil(2, [&] { return !player->IsSwiming; }));
  Run(0.1f);
  EXPECT_TRUE(drawn->IsActiveAndEnabled()) << "back on land";
}

}  // namespace bay
