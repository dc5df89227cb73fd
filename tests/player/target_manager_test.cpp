/*
 * Checks how TargetManager resolves a shot and how it drives the crosshair, in small scenes built
 * by hand. HitScan supplies a physics world, a shooter and plain boxes; its tests fire single rays
 * along z and compare the returned CastResult with distances worked out from the boxes' faces.
 * Crosshair adds a camera and screen objects and steps the engine, because the crosshair slides
 * and changes colour over several frames. CrosshairInPlay uses the full hero scene to check when
 * the crosshair shows, depending on weapon slot, rope, seat and bodily state.
 */
#include "player/aiming/target_manager.h"

#include <gtest/gtest.h>

#include <optional>

#include "../runtime/test_preferences.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/layers.h"
#include "content/player/hero_template.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/player_fixture.h"
#include "population/factions/factions_manager.h"
#include "runtime/profile/base_profile.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

class HitScan : public ::testing::Test {
 protected:
  // The collision table is reached through static calls and so outlives a fixture; resetting it
  // before the content layers are applied keeps one test's settings out of the next. The scene's
  // builder is empty, so a test holds only what is created here and in its own body. Shots may
  // strike any layer, while aiming is limited to characters.
  void SetUp() override {
    Physics::ResetLayerCollisions();
    ApplyContentLayers();
    engine.AddModule(&world);
    SceneManager::Register("HitScan", [](Scene&) {});
    engine.LoadSceneNow("HitScan", false);
    SceneObject::Create("Factions").Add<FactionsManager>();
    targets = &SceneObject::Create("TargetManager").Add<TargetManager>();
    targets->ShootingLayerMask = LayerMask::kAll;
    targets->AimingLayerMask = LayerMask::Of(layers::kCharacter);
    shooter = &Body("Shooter", Vec3(0, 1, 0), Faction::Gang);
  }
  // Members are destroyed in reverse order, so the world goes before the engine that was handed a
  // pointer to it. Shutting down here happens while both are still alive.
  void TearDown() override { engine.Shutdown(); }

  // Makes a box 1 m wide, 2 m high and 1 m deep, centred on `at`. A body at z 10 therefore shows
  // its near face at z 9.5, and the distances expected below rest on that half metre. Entity lets
  // a test place a VehicleStatus where a plain HitEntity is the default.
  template <class Entity = HitEntity>
  Entity& Body(const char* name, const Vec3& at, Faction faction, int layer = layers::kCharacter) {
    SceneObject& o = SceneObject::Create(name);
    o.layer = layer;
    o.transform.SetPosition(at);
    o.Add<BoxCollider>(Vec3(1, 2, 1));
    Entity& e = o.Add<Entity>();
    e.faction = faction;
    e.Initialization(true);
    return e;
  }

  TestPreferences prefs;
  Engine engine;
  PhysicsWorld world;
  TargetManager* targets = nullptr;
  HitEntity* shooter = nullptr;
};

// Each object has a lane of its own, 5 m from the next in x, so a ray can meet only the one its
// case names. Only a living entity of another faction comes back as Enemy here. A friend and a
// dead body are Default like the wall, yet they are still reported as HitEntity.
TEST_F(HitScan, ClassifiesWhatTheRayStrikes) {
  HitEntity& neutral = Body("Neutral", Vec3(0, 1, 10), Faction::Civilian);
  HitEntity& friendly = Body("Friend", Vec3(5, 1, 10), Faction::Gang);
  HitEntity& dead = Body("Dead", Vec3(-5, 1, 10), Faction::Civilian);
  dead.Dead = true;
  SceneObject& wall = SceneObject::Create("Wall");
  wall.transform.SetPosition(Vec3(10, 1, 10));
  wall.Add<BoxCollider>(Vec3(1, 2, 1));

  struct Case {
    const char* what;
    float x;
    TargetType type;
    const HitEntity* entity;
    bool object;
  } cases[] = {
      {"nothing", 20, TargetType::None, nullptr, false}, {"wall", 10, TargetType::Default, nullptr, true},
      {"neutral", 0, TargetType::Enemy, &neutral, true}, {"friend", 5, TargetType::Default, &friendly, true},
      {"dead", -5, TargetType::Default, &dead, true},
  };
  for (const Case& c : cases) {
    Vec3 from(c.x, 1, 3);
    // The direction has length 2, so HitVector equals (0, 0, 1) only if it is normalised. Used as
    // it stands, it would also put the end of a 50 m miss at z 103 instead of z 53.
    const CastResult& r = targets->ShootFromAt(shooter, from, Vec3(0, 0, 2), 50);
    EXPECT_EQ(r.TargetType, c.type) << c.what;
    EXPECT_EQ(r.HitEntity.Get(), c.entity) << c.what;
    EXPECT_EQ(bool(r.TargetObject), c.object) << c.what;
    EXPECT_EQ(r.HitVector, Vec3(0, 0, 1)) << c.what;
    if (c.object) {
      EXPECT_NEAR(r.RayLength, 6.5f, 1e-3f) << c.what;  // the box's near face at z 9.5
      EXPECT_NEAR(r.HitPosition.z, 9.5f, 1e-3f) << c.what;
    } else {
      // A miss is no empty result: it reports the full range and the point where the ray ends.
      EXPECT_FLOAT_EQ(r.RayLength, 50) << c.what;
      EXPECT_EQ(r.HitPosition, from + Vec3(0, 0, 50)) << c.what;
    }
  }
}

// The shooter's box spans z -0.5 to 0.5. The second shot starts at z -0.55, just outside the back
// face, so it has to cross the whole box before it reaches the victim's face at z 5.5.
TEST_F(HitScan, ShooterIsNeverItsOwnTargetNorHisOwnCover) {
  // From inside its own box the ray passes out of it and strikes what lies beyond.
  HitEntity& victim = Body("Victim", Vec3(0, 1, 6), Faction::Civilian);
  const CastResult& r = targets->ShootAt(shooter, Vec3(0, 0, 1), 30);
  EXPECT_EQ(r.HitEntity.Get(), &victim);
  // From a muzzle held against his side, with his man beyond him, the round passes through his own body too.
  const CastResult& across = targets->ShootFromAt(shooter, Vec3(0, 1, -0.55f), Vec3(0, 0, 1), 30);
  EXPECT_EQ(across.HitEntity.Get(), &victim);
  EXPECT_EQ(across.TargetType, TargetType::Enemy);
}

// An armoured hull stops the shot: it strikes the vehicle, whose driver cannot be hurt through it.
TEST_F(HitScan, ShotsReachADriverBehindTheVehicleWithinFourMetresUnlessItIsArmoured) {
  // The drivers are put on layers::kCharacter, so the cases mean something only if the manager
  // uses the same number for characters.
  ASSERT_EQ(TargetManager::CharacterLayerNumber(), layers::kCharacter);
  auto& car = Body<VehicleStatus>("Car", Vec3(0, 1, 10), Faction::Civilian, layers::kBigDynamic);
  // The car's near face is at z 9.5. A driver centred at z 12 has his face at 11.5, 2 m further
  // on, and is reached; one at 14.5 has it at 14, which is 4.5 m on, and the car takes the hit.
  struct Case {
    float driverZ;
    bool armoured;
    bool reached;
  } cases[] = {{12, false, true}, {14.5f, false, false}, {12, true, false}};
  for (const Case& c : cases) {
    car.IsArmored = c.armoured;
    HitEntity& driver = Body("Driver", Vec3(0, 1, c.driverZ), Faction::Civilian);
    const CastResult& r = targets->ShootFromAt(shooter, Vec3(0, 1, 2), Vec3(0, 0, 1), 100);
    // The type, the object and the ray length describe the car even when its driver is reached:
    // 7.5 m is the way from z 2 to the car's face. Only HitEntity and HitPosition move on to the
    // driver.
    EXPECT_EQ(r.TargetType, TargetType::Enemy);
    EXPECT_EQ(r.TargetObject.Get(), &car.Owner());
    EXPECT_NEAR(r.RayLength, 7.5f, 1e-3f);
    EXPECT_EQ(r.HitEntity.Get(), c.reached ? &driver : &car) << c.driverZ;
    EXPECT_NEAR(r.HitPosition.z, c.reached ? c.driverZ - 0.5f : 9.5f, 1e-3f) << c.driverZ;
    // No frame runs between cases, so the driver has to go at once; left at z 12, he would be
    // struck in the next case, which expects the car.
    SceneObject::DestroyImmediate(driver.Owner());
  }
}

// A trigger with no damage entity (a vehicle's marker box, a sight sensor) lets the shot through to what lies
// behind it; a trigger that carries one (a body part) is struck.
TEST_F(HitScan, ShotsPassThroughSensorsButStrikeDamageTriggers) {
  HitEntity& victim = Body("Victim", Vec3(0, 1, 10), Faction::Civilian);
  SceneObject& sensor = SceneObject::Create("Sensor");
  sensor.transform.SetPosition(Vec3(0, 1, 10));
  sensor.Add<BoxCollider>(Vec3(4, 4, 6)).SetTrigger(true);  // encloses the victim, as a car's marker box does
  // The sensor spans z 7 to 13, so this ray enters it 2.5 m before it gets to the victim.
  const CastResult& through = targets->ShootFromAt(shooter, Vec3(0, 1, 2), Vec3(0, 0, 1), 50);
  EXPECT_EQ(through.HitEntity.Get(), &victim);
  EXPECT_EQ(through.TargetType, TargetType::Enemy);
  EXPECT_NEAR(through.HitPosition.z, 9.5f, 1e-3f) << "at the victim's face, not the sensor's";

  // The collider stays a trigger and the victim stays where he is; adding an entity is the only
  // change, and it moves the hit from z 9.5 to the sensor's own face at z 7.
  HitEntity& part = sensor.Add<HitEntity>();
  part.faction = Faction::Civilian;
  part.Initialization(true);
  const CastResult& struck = targets->ShootFromAt(shooter, Vec3(0, 1, 2), Vec3(0, 0, 1), 50);
  EXPECT_EQ(struck.HitEntity.Get(), &part);
  EXPECT_NEAR(struck.HitPosition.z, 7, 1e-3f);
}

// Puts the camera 3 m behind the origin at a height of 1.5 m. On a 1280 by 720 screen the centre
// is (640, 360), where both the crosshair's home and its image are placed.
class Crosshair : public HitScan {
 protected:
  void SetUp() override {
    HitScan::SetUp();
    Camera::SetScreenSize(IVec2(1280, 720));
    SceneObject& cam = SceneObject::Create("Camera");
    cam.transform.SetPosition(Vec3(0, 1.5f, -3));
    camera = &cam.Add<Camera>();
    SceneObject& home = SceneObject::Create("CrosshairStart");
    home.transform.SetPosition(Vec3(640, 360, 0));
    SceneObject& image = SceneObject::Create("Crosshair");
    image.transform.SetPosition(Vec3(640, 360, 0));
    targets->Camera = camera;
    targets->CrosshairStart = &home.Add<RectTransform>();
    targets->CrosshairImage = &image.Add<Image>();
    targets->autoAimPositioningSpeed = 10;
    shooter->Owner().transform.SetPosition(Vec3(5, 1, 0));  // out of the camera's line
  }
  Vec3 CrosshairPos() { return targets->CurrCrosshairPosition(); }
  Camera* camera = nullptr;
};

// Runs in three phases: one frame, in which the crosshair is still close to home; 0.8 s, in which
// it settles on the target and turns red; and, after the target's death, 1.2 s to come back and
// regain its own colour.
TEST_F(Crosshair, SlidesOntoAnAimedTargetTurnsRedAndReturnsHome) {
  HitEntity& npc = Body("Npc", Vec3(0, 1.5f, 10), Faction::Civilian);
  npc.NpcShootVectorOffset = Vec3(0, 0.5f, 0);
  npc.Owner().transform.SetRotation(QuatFromEuler(Vec3(0, 0, 90)));  // rolled: the offset points along -x
  engine.Frame(0.02f);
  EXPECT_TRUE(targets->UseAutoAim);
  // It starts at home, not at a screen corner.
  EXPECT_LT(Length(CrosshairPos() - Vec3(640, 360, 0)), 1.0f);
  for (int i = 0; i < 40; ++i) engine.Frame(0.02f);
  ASSERT_EQ(targets->AutoAimTarget.Get(), &npc.Owner());
  EXPECT_EQ(targets->CrosshairImage->color, TargetManager::kTargetColor);
  // The local offset is turned once by the target's rotation: rolled 90°, its "up" is world -x.
  EXPECT_NEAR(targets->TargetLocalOffset().x, -0.5f, 1e-4f);
  // The aim point is the target's position (0, 1.5, 10) plus the turned offset (-0.5, 0, 0). Left
  // unturned, the offset would give (0, 2, 10), a different place on the screen in both axes.
  Vec3 expected = camera->WorldToScreenPoint(Vec3(-0.5f, 1.5f, 10));
  EXPECT_NEAR(CrosshairPos().x, expected.x, 2.0f);
  EXPECT_NEAR(CrosshairPos().y, expected.y, 2.0f);

  // Only the flag changes. The object and its collider stay in front of the camera, so it is the
  // death itself that has to release the target.
  npc.Dead = true;
  for (int i = 0; i < 60; ++i) engine.Frame(0.02f);
  EXPECT_FALSE(targets->AutoAimTarget);
  EXPECT_EQ(targets->CrosshairImage->color, targets->CrosshairColor);
  EXPECT_LT(Length(CrosshairPos() - Vec3(640, 360, 0)), 2.0f);
}

// Switching auto aim off stops the slide and the colour, but not the search: AutoAimTarget is
// still filled. ChangeAutoAim also saves the choice, and both reads pass the opposite of the
// expected value as fallback, so a key that was never written cannot pass.
TEST_F(Crosshair, WithAutoAimOffTheCrosshairStaysAndNeverTurnsRed) {
  Body("Npc", Vec3(0, 1.5f, 10), Faction::Civilian);
  engine.Frame(0.02f);
  targets->ChangeAutoAim();
  EXPECT_FALSE(targets->UseAutoAim);
  EXPECT_FALSE(BaseProfile::ResolveValue<bool>(TargetManager::AutoAimKey, true));
  // Moved away from home, because at the centre a crosshair that stays put would look the same as
  // one that returns.
  targets->CrosshairImage->Owner().transform.SetPosition(Vec3(100, 100, 0));
  for (int i = 0; i < 40; ++i) engine.Frame(0.02f);
  EXPECT_TRUE(targets->AutoAimTarget);
  EXPECT_EQ(CrosshairPos(), Vec3(100, 100, 0));
  EXPECT_EQ(targets->CrosshairImage->color, targets->CrosshairColor);
  targets->ChangeAutoAim();
  EXPECT_TRUE(BaseProfile::ResolveValue<bool>(TargetManager::AutoAimKey, false));
}

TEST_F(Crosshair, CameraShotBehindTheMuzzleFiresAlongTheCameraUnlessIgnored) {
  // The crosshair's aim point lies between the camera and the muzzle, so the muzzle would shoot backwards.
  SceneObject& blocker = SceneObject::Create("Blocker");
  blocker.transform.SetPosition(Vec3(0, 1.5f, -1));
  blocker.Add<BoxCollider>(Vec3(0.5f, 0.5f, 0.2f));
  SceneObject& gunObject = SceneObject::Create("Gun");
  RangedWeapon* gun = &gunObject.Add<RangedWeapon>();
  SceneObject& muzzle = SceneObject::Create("Muzzle");
  muzzle.transform.SetPosition(Vec3(0, 1.5f, 1));
  gun->Muzzle = &muzzle;
  engine.Frame(0.02f);
  // Whatever the frame did to the image, it is put back at the centre, so that the aim ray runs
  // straight ahead of the camera into the blocker.
  targets->CrosshairImage->Owner().transform.SetPosition(Vec3(640, 360, 0));
  Vec3 forward = camera->Owner().transform.Forward();
  // The camera is at z -3, the blocker's near face at z -1.1 and the muzzle at z 1. From the
  // muzzle the aim point lies 2.1 m straight back, which gives z -1; that direction is kept only
  // when IgnoreMuzzleDirection is set, otherwise the camera's forward replaces it.
  struct Case {
    bool ignore;
    float expectedZ;
  } cases[] = {{false, forward.z}, {true, -1}};
  for (const Case& c : cases) {
    Vec3 dir;
    gun->IgnoreMuzzleDirection = c.ignore;
    // The cast's result is dropped, as the test is about the direction written through the
    // pointer.
    targets->ShootFromCamera(shooter, Vec3(0), &dir, 50, gun, false);
    EXPECT_NEAR(dir.z, c.expectedZ, 1e-3f) << c.ignore;
  }
}

/// The hero in a scene with the crosshair: fists in slot 0, a gun in slot 1, on foot and out of every vehicle.
class CrosshairInPlay : public PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    interactions = &SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
    SpawnHero();
    interactions->Player = player;
    targets = &SceneObject::Create("TargetManager").Add<TargetManager>();
    SceneObject& home = SceneObject::Create("CrosshairStart");
    targets->CrosshairStart = &home.Add<RectTransform>();
    targets->CrosshairImage = &SceneObject::Create("Crosshair").Add<Image>();
    weapons = player->Owner().Get<WeaponController>();
    // A hero who already has a controller keeps it; a second one would leave two on the same
    // object.
    if (!weapons) weapons = &player->Owner().Add<WeaponController>();
    Weapon& fists = SceneObject::Create("Fists").Add<MeleeWeapon>();
    RangedWeapon& gun = SceneObject::Create("Gun").Add<RangedWeapon>();
    gun.Muzzle = &SceneObject::Create("Muzzle");
    weapons->WeaponSet.Slots = {{.WeaponSlotType = WeaponSlotTypes::None, .WeaponInstance = &fists},
                                {.WeaponSlotType = WeaponSlotTypes::Main, .WeaponInstance = &gun}};
    Run(0.1f);
  }
  /// Seated in a vehicle of that kind (none: on foot).
  void Seat(std::optional<VehicleType> kind) {
    // The last vehicle is cleared before the early return, so a hero put back on foot keeps no
    // ride from the case before.
    interactions->inVehicle = interactions->sitInVehicle = kind.has_value();
    interactions->LastDrivableVehicle = nullptr;
    if (!kind) return;
    DrivableVehicle& ride = SceneObject::Create("Ride").Add<DrivableVehicle>();
    ride.Kind = *kind;
    interactions->LastDrivableVehicle = ride;
  }
  // Reads the image itself, so frames have to run after a change before the answer counts.
  // AimInUse is asked directly further down, with no frame in between.
  bool Shows() const { return targets->CrosshairImage->Enabled(); }

  PlayerInteractionsManager* interactions = nullptr;
  TargetManager* targets = nullptr;
  WeaponController* weapons = nullptr;
};

// On foot, a gun or the rope brings the crosshair up and fists alone do not. In a car, on a
// motorbike or in a boat it stays hidden even with the gun, while tank, helicopter and mech show
// it even with fists.
TEST_F(CrosshairInPlay, ShowsOnlyWhereTheHeroAimsWithIt) {
  struct Case {
    const char* what;
    int slot;
    bool rope;
    std::optional<VehicleType> seat;
    bool shows;
  } cases[] = {
      {"fists on foot", 0, false, {}, false},
      {"gun on foot", 1, false, {}, true},
      {"fists and the rope", 0, true, {}, true},
      {"gun in a car", 1, false, VehicleType::Car, false},
      {"gun on a motorbike or a horse", 1, true, VehicleType::Motorbike, false},
      {"gun in a boat", 1, false, VehicleType::Boat, false},
      {"fists in the tank", 0, false, VehicleType::Tank, true},
      {"fists in the helicopter", 0, false, VehicleType::Copter, true},
      {"fists in a mech", 0, false, VehicleType::Mech, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    weapons->ChooseSlot(c.slot);
    // A slot change that did not take effect at once would judge the case by the wrong weapon.
    ASSERT_EQ(weapons->CurrentWeapon(), weapons->WeaponSet.Slots[c.slot].WeaponInstance.Get());
    motor->useRope = c.rope;
    Seat(c.seat);
    Run(0.06f);
    EXPECT_EQ(Shows(), c.shows);
  }
  // Sliding into the tank's seat he does not aim yet.
  Seat(VehicleType::Tank);
  // Fists in the tank showed the crosshair above, so the refusal here can come only from this
  // flag.
  interactions->MovePlayerToVehicle = true;
  EXPECT_FALSE(targets->AimInUse());
  interactions->MovePlayerToVehicle = false;

  Seat({});
  weapons->ChooseSlot(1);
  player->IsSwiming = true;
  EXPECT_FALSE(targets->AimInUse()) << "swimming with a gun";
  motor->useRope = true;
  EXPECT_TRUE(targets->AimInUse()) << "swimming with the rope";
  motor->useRope = false;
  player->IsSwiming = false;
  player->Dead = true;
  EXPECT_FALSE(targets->AimInUse()) << "dead";
  player->Dead = false;
  // The other flags have been put back by now. A living hero on foot with the gun is a case that
  // shows the crosshair, so only the knock-down is left to hide it.
  ASSERT_TRUE(player->ReplaceOnRagdoll(true, false));
  Run(0.06f);
  EXPECT_FALSE(Shows()) << "knocked down";
}

}  // namespace
}  // namespace bay
