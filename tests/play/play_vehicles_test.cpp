// Getting into a parked car, driving it round and getting out again, in the real game scene and by input only.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>

#include "camera_input/collision/camera_collision.h"
#include "app/game_driver.h"
#include "app/player_hands.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/controls/control_panel.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/render/particle_system.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/ragdoll/game_stat.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "economy/loadout/stuff_helper.h"
#include "play/play_support.h"
#include "play/city_spots.h"
#include "play/drive_support.h"
#include "play/vehicle_probe.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/boat/boat.h"
#include "vehicles/train/train_manager.h"
#include "vehicles/garage/garage_manager.h"
#include "content/city/city_plan.h"
#include "content/missions/island_missions.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/system/spline_follower.h"
#include "platform/audio/audio_source.h"
#include "runtime/hub/game_manager.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "combat/effects/laser_tracer.h"
#include "combat/projectiles/projectile.h"
#include "platform/render/line_renderer.h"
#include "platform/render/mesh_renderer.h"
#include "services/ads/in_game_ad.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/mech/drivable_mech.h"
#include "vehicles/transformer/transformer.h"
#include "vehicles/air/helicopter_controller.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/tank/tank_controller.h"
#include "combat/weapons/range_weapon_projectile.h"
#include "player/aiming/target_manager.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/shop/shop_manager.h"
#include "player/managers/player_manager.h"
#include "content/shop/shop_catalogue.h"
#include "content/scenes/city_scene.h"
#include "population/npc/base_npc.h"
#include "vehicles/driver/dummy_driver.h"
#include "hud/values/danger_indicator.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "population/factions/factions_manager.h"
#include "population/traffic_probe.h"
#include "vehicles/police/police_siren.h"
#include "platform/ui/text.h"
#include "vehicles/car/car_controller.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/mech/mech_gun_controller.h"
#include "combat/weapons/ranged_weapon.h"
#include "camera_input/controls/controls.h"
#include "platform/animation/animator.h"
#include "platform/animation/skeleton.h"
#include "player/motor/animation_controller.h"
#include "platform/physics/collider.h"
#include "platform/ui/image.h"

namespace bay {
namespace {

bool Shows(std::string_view name) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(name) : std::nullopt;
  return w && w->reachable;
}

/// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
void Shot(GameDriver& driver, const char* name) {
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver.Shot(std::string(dir) + "/" + name + ".png");
}

class PlayVehicles : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterScenes();
    ASSERT_TRUE(driver.Boot());
    driver.Wait(1);
    interactions = PlayerInteractionsManager::Instance();
    ASSERT_NE(interactions, nullptr);
    hero = interactions->CurrentPlayer();
    ASSERT_NE(hero, nullptr);
    // The parked car nearest the spawn.
    car = NearestCar(hero->GetTransform().Position());
    ASSERT_NE(car, nullptr);
  }
  void TearDown() override { EXPECT_EQ(driver.Errors(), 0) << driver.LastError(); }

  void Press(Key key) {
    driver.SetKey(key, true);
    driver.Step();
    driver.SetKey(key, false);
    driver.Step();
  }
  void Hold(Key key, float seconds) {
    driver.SetKey(key, true);
    driver.Wait(seconds);
    driver.SetKey(key, false);
  }
  float Speed() { return BodySpeed(*car); }
  Modes::Type CameraMode() { return CameraManager::Instance()->GetCurrentCameraMode()->Type(); }
  ControlsType Panel() { return ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(); }
  /// Walks to the driver's door of `car` and gets in by the button.
  void GetIn() {
    Transform& c = car->transform;
    hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
    Press(Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "walked to the door and sat";
  }
  Transform& c() { return car->transform; }
  /// The first job's pickup put on the open stretch of the spawn's street, facing east, `fromKerb` metres out from the
  /// far kerb, and stopped there.
  void PutThePickupOut(float fromKerb) {
    const Vec3 start = play::DownTheSpawnStreet(186, fromKerb) + Vec3(0, 0.8f, 0);
    const Quat east = LookRotation(Vec3(1, 0, 0));
    c().SetPositionAndRotation(start, east);
    car->Get<Rigidbody>()->Teleport(start, east, true);
  }
  /// The hero at the wheel of the first job's pickup, put out on the open street as above.
  void TakeThePickupOut(float fromKerb) {
    car = nullptr;
    for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
      if (spot->QwestName == missions::kFirstWheels) car = spot->Vehicle();
    ASSERT_NE(car, nullptr) << "the job's pickup waits at the kerb";
    ASSERT_NE(car->Get<Rigidbody>(), nullptr);
    PutThePickupOut(fromKerb);
    driver.Wait(1);
    GetIn();
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  }
  SceneObject* NearestScooter() {
    SceneObject* boat = NearestOfKind(hero->GetTransform().Position(), VehicleType::Motorbike);
    return boat && boat->Get<Boat>() && Distance(boat->transform.Position(), hero->GetTransform().Position()) < 10
               ? boat
               : nullptr;
  }
  /// The vehicle of that kind parked at the named spot: the hero goes near, and it comes out with the sector.
  SceneObject* KindAtSpot(const char* spot, VehicleType kind) {
    SceneObject* at = SceneObject::Find(spot, true);
    if (!at) return nullptr;
    Vec3 p = at->transform.Position();
    // The game's own teleport: a bare jump of the body is a blow that knocks him down, and the view then stays
    // with the body he left behind.
    interactions->TeleportPlayerToPosition(p + Vec3(-7, 0.3f, 0), hero->GetTransform().Rotation());
    auto parked = [&]() -> SceneObject* {
      SceneObject* v = NearestOfKind(p, kind);
      return v && Distance(v->transform.Position(), p) < 3 ? v : nullptr;
    };
    driver.WaitUntil([&] { return parked() != nullptr; }, 5);
    return parked();
  }
  /// The next parked car ahead of the one nearest the spawn.
  SceneObject* CarAhead() {
    SceneObject* ahead = NearestCar(c().Position() + c().Forward() * 13.0f);
    return ahead == car ? nullptr : ahead;
  }

  GameDriver driver{{.scene = "Game"}};
  PlayerInteractionsManager* interactions = nullptr;
  Player* hero = nullptr;
  SceneObject* car = nullptr;
};

TEST_F(PlayVehicles, WalksUpGetsInDrivesRoundAndGetsOutBesideTheCar) {
  // The front car of the row has the open street before it.
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  Shot(driver, "drive_offer");

  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "walked to the door and got in";
  EXPECT_EQ(hero->GetTransform().Parent(), &c);
  // The driver's door swings out on its hinge and shut behind him.
  Transform* door = c.FindDeep("DoorL");
  ASSERT_NE(door, nullptr) << "the car shows its doors while driven";
  // The panel hangs back from the hinge: open, its rear edge stands out to the left.
  auto doorOpen = [&] { return Dot(-door->Forward(), -c.Right()) > 0.5f; };
  EXPECT_TRUE(driver.WaitUntil(doorOpen, 1)) << "the door opens";
  Shot(driver, "drive_door_open");
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 4));
  driver.Wait(1.5f);
  EXPECT_GT(Dot(door->Forward(), c.Forward()), 0.99f) << "and closes";
  Shot(driver, "drive_seated");
  Transform& rig = *hero->rootModel->transform.Find("metarig");
  EXPECT_EQ(GameStat::FindHipsChild(rig), nullptr) << "the hips ride the seat skeleton now";
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPersonVehicle);
  EXPECT_EQ(Panel(), ControlsType::Car);
  EXPECT_TRUE(Shows("Steering"));
  EXPECT_FALSE(Shows("GetInVehicle"));

  // Pull away, round the corner, then the brake to a stop and on into reverse.
  Vec3 start = c.Position();
  Vec3 heading = c.Forward();
  Hold(Key::W, 2.5f);
  EXPECT_GT(Speed(), 8) << "brisk pull-away";
  EXPECT_GT(Dot(c.Position() - start, heading), 8) << "along its nose";
  driver.SetKey(Key::W, true);
  Hold(Key::D, 1.2f);
  driver.SetKey(Key::W, false);
  Shot(driver, "drive_turn");
  EXPECT_LT(Dot(c.Forward(), heading), 0.9f) << "turned right";
  EXPECT_GT(Dot(Cross(heading, c.Forward()), Vec3(0, 1, 0)), 0) << "to the right";
  EXPECT_GT(c.Up().y, 0.95f) << "on its wheels";
  ASSERT_GT(ForwardSpeed(*car), 4);
  driver.SetKey(Key::S, true);
  EXPECT_TRUE(driver.WaitUntil([&] { return ForwardSpeed(*car) < 0.3f; }, 2.5f)) << "stops on S";
  driver.Wait(1.5f);
  driver.SetKey(Key::S, false);
  EXPECT_LT(ForwardSpeed(*car), -2) << "then reverses";
  driver.Wait(3);  // coasting; the get-out below stops the car at once

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6)) << "get-out shows 5 s after entry";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4));
  driver.Wait(1);
  Shot(driver, "drive_out");
  EXPECT_LT(Distance(hero->GetTransform().Position(), c.Position()), 3.5f) << "beside the car";
  EXPECT_NE(GameStat::FindHipsChild(rig), nullptr) << "the skeleton is the hero's again";
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPerson);
  EXPECT_EQ(Panel(), ControlsType::Character);
  EXPECT_TRUE(hero->IsActiveAndEnabled());
  // On foot again: the stick walks him.
  Vec3 before = hero->GetTransform().Position();
  Hold(Key::W, 1);
  EXPECT_GT(Distance(hero->GetTransform().Position(), before), 1);
}


// A jump on the way to the door: he reaches it in the air, before he lands. He still sits down in the seat, and
// once out again he is on his feet and in his own body, not posed back into the seat he left.
TEST_F(PlayVehicles, AJumpOnTheWayToTheDoorStillSeatsHimAndGettingOutLeavesHimOnFoot) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  Press(Key::F);
  Press(Key::Space);
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->animController->AnimOnGround; }, 1)) << "off the ground";
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 3)) << "reached the door in the air";
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 4)) << "and sat down";
  Transform& rig = *hero->rootModel->transform.Find("metarig");
  EXPECT_EQ(GameStat::FindHipsChild(rig), nullptr) << "the hips ride the seat skeleton";

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4));
  Animator& animator = *hero->animController->MainAnimator;
  bool stayedOut = true;
  for (int i = 0; i < 3 * 60 && stayedOut; ++i) {
    driver.Step();
    stayedOut = GameStat::FindHipsChild(rig) != nullptr && animator.Enabled();
  }
  EXPECT_TRUE(stayedOut) << "his skeleton and his animation stay his after the get-out";
  Vec3 before = hero->GetTransform().Position();
  Hold(Key::W, 1);
  EXPECT_GT(Distance(hero->GetTransform().Position(), before), 1) << "the stick walks him";
}

// The motorbike in the park: get on, ride away, lean into a right turn, stop and get off.
TEST_F(PlayVehicles, RidesTheMotorbikeLeaningIntoTheTurn) {
  SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
  ASSERT_NE(bike, nullptr) << "a motorbike stands in the city";
  Transform& b = bike->transform;
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);  // the offer moves on from the bicycle beside it
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "got on";
  ASSERT_EQ(hero->GetTransform().Parent(), &b) << (hero->GetTransform().Parent() ? hero->GetTransform().Parent()->Owner().Name() : "none");
  driver.Wait(0.5f);
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPersonVehicle);
  EXPECT_EQ(Panel(), ControlsType::Moto);
  EXPECT_TRUE(Shows("Lean"));
  Shot(driver, "moto_seated");

  // Pull away, then swing right; the lean grows with the speed.
  Vec3 start = b.Position();
  Vec3 heading = b.Forward();
  Hold(Key::W, 2.8f);
  EXPECT_GT(BodySpeed(*bike), 6) << "pulls away";
  StuffHelper* body = hero->Owner().Get<StuffHelper>();
  ASSERT_TRUE(body && body->LeftUpperArm);
  Transform& chest = *body->LeftUpperArm->transform.Parent()->Parent();
  const Quat upright = chest.LocalRotation();
  EXPECT_GT(Dot(b.Position() - start, heading), 8) << "along its nose";
  EXPECT_GT(b.Up().y, 0.95f) << "upright on the straight";
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::D, true);
  driver.Wait(0.7f);
  EXPECT_LT(b.Right().y, -0.05f) << "leans into the right turn";
  EXPECT_LT(std::fabs(glm::dot(chest.LocalRotation(), upright)), 0.9999f) << "the rider bends with the bar";
  Shot(driver, "moto_lean");
  driver.SetKey(Key::D, false);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Dot(Cross(heading, b.Forward()), Vec3(0, 1, 0)), 0.05f) << "turned right";
  driver.SetKey(Key::S, true);
  EXPECT_TRUE(driver.WaitUntil([&] { return BodySpeed(*bike) < 0.5f; }, 4)) << "the brakes stop it";
  driver.SetKey(Key::S, false);
  EXPECT_TRUE(interactions->inVehicle) << "still riding";
  play::TurnViewTowards(driver, b.Right());
  Shot(driver, "moto_rider_side");
  // Both hands hold the grips at the bar ends, which turn with the bar.
  StuffHelper* look = hero->Owner().Get<StuffHelper>();
  ASSERT_NE(look, nullptr);
  for (auto [hand, grip] : {std::pair{look->LeftHand.Get(), "GripL"}, std::pair{look->RightHand.Get(), "GripR"}}) {
    Transform* held = b.FindDeep(grip);
    ASSERT_TRUE(hand && held) << grip;
    EXPECT_LT(Distance(hand->transform.Position(), held->Position()), 0.05f) << grip;
  }

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4));
  driver.Wait(1);
  EXPECT_LT(Distance(hero->GetTransform().Position(), b.Position()), 3) << "beside the bike";
  EXPECT_EQ(Panel(), ControlsType::Character);
  EXPECT_GT(b.Up().y, 0.9f) << "the left bike stands";
}

// Left at speed, the motorbike is jumped off: the hero lands on his feet (no ragdoll below 20 m/s) and the bike,
// its lean lock gone, rolls on without him.
TEST_F(PlayVehicles, JumpsOffAMotorbikeRiddenFastAndLandsOnHisFeet) {
  SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  ASSERT_TRUE(interactions->GetInButtonImage);
  EXPECT_EQ(interactions->GetInButtonImage->sprite, interactions->GetInSprites.Motorbike) << "the button shows a bike";
  EXPECT_NE(interactions->GetInSprites.Motorbike, interactions->GetInSprites.Car);
  Shot(driver, "moto_offered");
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "got on";
  Rigidbody* body = bike->Get<Rigidbody>();
  ASSERT_TRUE(body);
  EXPECT_TRUE(body->Locks() & kLockRotationZ) << "held upright while ridden";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*bike) >= 9; }, 6)) << "up to speed";
  Press(Key::F);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; }, 2))
      << "jumped off";
  driver.Wait(0.3f);
  Shot(driver, "moto_jump_off");
  EXPECT_FALSE(body->Locks() & kLockRotationZ) << "the bike is let go";
  EXPECT_FALSE(hero->CurrentRagdoll()) << "below 20 m/s he stays on his feet";
  driver.Wait(2);
  EXPECT_FALSE(hero->CurrentRagdoll());
  EXPECT_TRUE(hero->Owner().ActiveInHierarchy());
  EXPECT_GT(Distance(hero->GetTransform().Position(), b.Position()), 2) << "the bike rolled on without him";
  Shot(driver, "moto_jumped_off");
  EXPECT_EQ(Panel(), ControlsType::Character);
}

// Full throttle east across the park from 25 m behind the bike's spot, so it is past the drop speed when it meets
// the first building: that throws the rider off as a ragdoll, and the bike is left behind.
// Ridden out onto the lawn and round a full circle to the right, pulled up, and round to the left, the motorbike
// leans into the turn whichever way its nose points, and stands up again between: its roll is held about its own long
// axis, not the world's.
TEST_F(PlayVehicles, TheMotorbikeLeansIntoItsTurnAtEveryHeadingBothWays) {
  SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "got on";
  driver.Wait(0.5f);
  Hold(Key::W, 6);  // out past the trees by the bikes onto the open lawn
  for (Key turn : {Key::D, Key::A}) {
    SCOPED_TRACE(turn == Key::D ? "right" : "left");
    const float side = turn == Key::D ? 1.0f : -1.0f;
    driver.SetKey(Key::W, true);
    driver.SetKey(turn, true);
    driver.Wait(0.6f);  // into the lean
    bool leanedAt[4] = {};  // heading quarters in which it was seen leaning into the turn
    float turned = 0, lowest = 1, last = b.EulerAngles().y;
    for (int frame = 0; frame < 60 * 12 && turned < 360; ++frame) {
      driver.Step();
      const float now = b.EulerAngles().y;
      turned += side * DeltaAngle(last, now);
      last = now;
      if (-side * b.Right().y > 0.15f) leanedAt[int(std::fmod(now + 360.0f, 360.0f) / 90.0f) % 4] = true;
      EXPECT_LT(side * b.Right().y, 0.02f) << "never leaning out of the turn";
      lowest = std::min(lowest, b.Up().y);
    }
    driver.SetKey(turn, false);
    driver.SetKey(Key::W, false);
    EXPECT_GE(turned, 360) << "a full circle";
    for (int q = 0; q < 4; ++q) EXPECT_TRUE(leanedAt[q]) << "leaning into the turn heading " << q * 90 << " to " << q * 90 + 90;
    EXPECT_GT(lowest, 0.7f) << "never down on its side";
    driver.SetKey(Key::S, true);
    driver.WaitUntil([&] { return BodySpeed(*bike) < 0.5f; }, 4);
    driver.SetKey(Key::S, false);
    driver.Wait(0.5f);
    Shot(driver, turn == Key::D ? "moto_circled_right" : "moto_circled_left");
    EXPECT_LT(std::fabs(b.Right().y), 0.05f) << "upright again once pulled up";
  }
  EXPECT_TRUE(interactions->inVehicle) << "still riding";
}

TEST_F(PlayVehicles, AMotorbikeRiddenHardIntoSomethingThrowsItsRider) {
  SceneObject* bike = KindAtSpot("MotorbikeSpot", VehicleType::Motorbike);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  b.SetPosition(b.Position() - b.Forward() * 25.0f);  // a longer run-up than the spot gives
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8));
  driver.Wait(0.5f);
  float fastest = 0;
  driver.SetKey(Key::W, true);
  const bool thrown = driver.WaitUntil(
      [&] {
        fastest = std::max(fastest, BodySpeed(*bike));
        return !interactions->inVehicle;
      },
      25);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(thrown) << "the ride ends against something";
  EXPECT_GT(fastest, 15) << "at speed";
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 1)) << "thrown off as a ragdoll";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  EXPECT_FALSE(bike->Get<DrivableVehicle>()->controller) << "the bike is left riderless";
  Shot(driver, "moto_thrown");
}

/// Rockets and shells on their way.
int RocketsInFlight() { return static_cast<int>(SceneObject::FindAllOfType<Projectile>().size()); }

// The helicopter on its pad in the park: board it, wait for the rotor, climb, tilt forward and fly off.
TEST_F(PlayVehicles, FliesTheHelicopterOnceTheRotorIsUp) {
  SceneObject* heli = KindAtSpot("HelicopterSpot", VehicleType::Copter);
  ASSERT_NE(heli, nullptr) << "a helicopter stands in the city";
  Transform& h = heli->transform;
  hero->GetTransform().SetPosition(h.Position() - h.Right() * 2.4f + h.Forward() * 0.6f + Vec3(0, 0.1f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3)) << "the get-in button is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "boarded";
  // The cabin door swings out on its front hinge as he climbs in, and shut behind him.
  Transform* door = h.FindDeep("CabinDoor");
  ASSERT_NE(door, nullptr) << "the cabin shows its door while flown";
  auto doorOpen = [&] { return Dot(-door->Forward(), -h.Right()) > 0.5f; };
  EXPECT_TRUE(driver.WaitUntil(doorOpen, 1)) << "the door opens";
  Shot(driver, "heli_door_open");
  EXPECT_TRUE(driver.WaitUntil([&] { return Dot(door->Forward(), h.Forward()) > 0.99f; }, 2)) << "and shuts";
  EXPECT_EQ(Panel(), ControlsType::Copter);
  EXPECT_TRUE(Shows("Altitude"));
  Shot(driver, "heli_boarded");

  float ground = h.Position().y;
  driver.SetKey(Key::Space, true);
  // The rockets stay in their pods on the ground.
  driver.SetKey(Key::Z, true);
  driver.Wait(1.5f);
  EXPECT_EQ(RocketsInFlight(), 0) << "no shot from the ground";
  driver.SetKey(Key::Z, false);
  driver.Wait(5.5f);
  EXPECT_LT(h.Position().y, ground + 0.5f) << "the rotor is not up to speed yet";
  ASSERT_TRUE(driver.WaitUntil([&] { return h.Position().y > ground + 8; }, 8)) << "lifts off once it is";
  driver.SetKey(Key::Space, false);
  Shot(driver, "heli_climb");
  driver.SetKey(Key::Z, true);
  EXPECT_TRUE(driver.WaitUntil([] { return RocketsInFlight() > 0; }, 1.5f)) << "airborne, the pods fire";
  driver.SetKey(Key::Z, false);
  driver.Wait(1);
  Vec3 from = h.Position();
  Vec3 nose = Normalize(Vec3(h.Forward().x, 0, h.Forward().z));
  driver.SetKey(Key::W, true);
  float steepest = 0;
  driver.WaitUntil([&] {
    steepest = std::max(steepest, -h.Forward().y);
    return false;
  }, 3.5f);
  driver.SetKey(Key::W, false);
  Shot(driver, "heli_forward");
  EXPECT_GT(steepest, 0.2f) << "the nose tilts down";
  EXPECT_LT(steepest, std::sin(glm::radians(31.0f))) << "by 30 degrees at most";
  EXPECT_GT(Dot(h.Position() - from, nose), 10) << "and it flies forward";
  EXPECT_GT(h.Position().y, ground + 5) << "still airborne";

  // The nose follows the view round.
  driver.Wait(1.5f);
  nose = Normalize(Vec3(h.Forward().x, 0, h.Forward().z));
  play::TurnViewTowards(driver, Normalize(Cross(Vec3(0, 1, 0), nose)));
  driver.Wait(2.5f);
  Vec3 turned = Normalize(Vec3(h.Forward().x, 0, h.Forward().z));
  EXPECT_LT(Dot(turned, nose), 0.8f) << "the helicopter turned with the view";
  EXPECT_GT(Dot(Cross(nose, turned), Vec3(0, 1, 0)), 0) << "to the right, where the view went";

  // It climbs no higher than 200 m.
  auto* pilot = dynamic_cast<HelicopterController*>(heli->Get<DrivableVehicle>()->controller.Get());
  ASSERT_NE(pilot, nullptr);
  const float ceiling = pilot->MaximumHelicopterY;
  EXPECT_EQ(ceiling, 200);
  driver.SetKey(Key::Space, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return h.Position().y >= ceiling; }, 40))
      << "climbs to the ceiling";
  float highest = 0;
  driver.WaitUntil([&] {
    highest = std::max(highest, h.Position().y);
    return false;
  }, 3);
  driver.SetKey(Key::Space, false);
  EXPECT_LT(highest, ceiling + 15) << "pushed back down at the ceiling";

  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4)) << "jumped out";
  EXPECT_TRUE(driver.WaitUntil(doorOpen, 1)) << "through the door";
  float left = h.Position().y;
  driver.Wait(5);
  EXPECT_LT(h.Position().y, left - 3) << "the empty helicopter falls";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  EXPECT_LT(hero->GetTransform().Position().y, left - 3) << "and so does he, who jumped from it in the air";
}

// The bicycle in the park: pedal off once seated, and a jump costs stamina; a rider worn down to 10 stamina can
// pedal no more.
TEST_F(PlayVehicles, PedalsTheBicycleAndJumps) {
  SceneObject* bike = KindAtSpot("BicycleSpot", VehicleType::Bicycle);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.4f - Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8));
  EXPECT_EQ(Panel(), ControlsType::Bike);
  driver.Wait(1.5f);  // seated
  Vec3 start = b.Position();
  Hold(Key::W, 2.5f);
  Shot(driver, "bicycle_ride");
  EXPECT_GT(Dot(b.Position() - start, b.Forward()), 3) << "pedals forward";
  EXPECT_GT(b.Up().y, 0.95f) << "upright while a wheel is down";
  float stamina = hero->Stamina.Current;
  Press(Key::Space);
  EXPECT_NEAR(hero->Stamina.Current, stamina - 3, 0.2f) << "the jump costs 3 stamina";
  driver.Wait(1);

  // Pedalling costs a unit a second: held on, he runs down to 10 and the bicycle rolls to a stop. A long ride has
  // left him with 14.
  hero->Stamina.Set(14);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Stamina.Current <= 10; }, hero->Stamina.Current + 5))
      << "pedalling wears him out";
  driver.Wait(4);
  EXPECT_LT(BodySpeed(*bike), 1.5f) << "too tired to pedal";
  Shot(driver, "bicycle_tired");
  driver.SetKey(Key::W, false);
  const float tired = hero->Stamina.Current;
  driver.Wait(3);
  EXPECT_GT(hero->Stamina.Current, tired) << "let go, he gets his breath back";
}

// The tank in the park: turn on the spot with the steering alone, then fire the cannon.
TEST_F(PlayVehicles, TurnsTheTankOnTheSpotAndFires) {
  SceneObject* tank = KindAtSpot("TankSpot", VehicleType::Tank);
  ASSERT_NE(tank, nullptr);
  Transform& t = tank->transform;
  hero->GetTransform().SetPosition(t.Position() - t.Right() * 2.8f - Vec3(0, 0.4f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8));
  EXPECT_EQ(Panel(), ControlsType::Tank);
  driver.Wait(0.5f);
  EXPECT_GT(t.Up().y, 0.95f) << "stands on its tracks";
  Vec3 start = t.Position();
  Vec3 heading = t.Forward();
  Hold(Key::D, 2.5f);
  Shot(driver, "tank_turn");
  EXPECT_LT(Dot(t.Forward(), heading), 0.95f) << "turned";
  EXPECT_GT(Dot(Cross(heading, t.Forward()), Vec3(0, 1, 0)), 0) << "to the right";
  EXPECT_LT(Distance(t.Position(), start), 3) << "on the spot";
  // The chase view looks down from behind, clear of the hull and turret.
  Vec3 eye = CameraManager::Instance()->Camera().transform.Position();
  EXPECT_GT(Distance(eye, t.Position()), 5) << "behind the tank";
  EXPECT_GT(eye.y, t.Position().y + 2.5f) << "above the turret";
  // The engine breathes from its exhaust for the whole ride.
  auto smoke = [&] {
    int puffs = 0;
    for (Transform* effect : t.FindDeep("Exhaust")->Children())
      if (effect->Owner().ActiveInHierarchy()) {
        std::vector<ParticleSystem*> emitters;
        effect->Owner().GetAllInChildren<ParticleSystem>(emitters);
        for (ParticleSystem* ps : emitters) puffs += ps->ParticleCount();
      }
    return puffs;
  };
  EXPECT_GT(smoke(), 5) << "the exhaust smokes";
  // The turret swings after the crosshair while the hull stands; right behind, it stops at its limit.
  auto* drivable = tank->Get<DrivableTank>();
  ASSERT_TRUE(drivable && drivable->Tower);
  Transform& tower = drivable->Tower->transform;
  auto flat = [](const Vec3& v) { return Normalize(Vec3(v.x, 0, v.z)); };
  const Vec3 hull = flat(t.Forward());
  const Vec3 right = Normalize(Cross(Vec3(0, 1, 0), hull));
  // Degrees round from the hull's nose, + to the right.
  auto yaw = [&](const Vec3& v) { return glm::degrees(std::atan2(Dot(v, t.Right()), Dot(v, t.Forward()))); };
  play::TurnViewTowards(driver, right);
  driver.Wait(5);  // the long way round if it stood to the left
  EXPECT_GT(Dot(flat(tower.Forward()), right), 0.9f) << "the turret turned to the right with the view";
  EXPECT_GT(Dot(flat(t.Forward()), hull), 0.98f) << "the hull did not";
  Shot(driver, "tank_turret_right");
  play::TurnViewTowards(driver, -flat(t.Forward()));
  driver.Wait(3);
  EXPECT_GT(std::fabs(yaw(tower.Forward())), 120) << "round towards the rear";
  EXPECT_LT(std::fabs(yaw(tower.Forward())), 163) << "but no further than 160 degrees";
  play::TurnViewTowards(driver, hull);
  driver.Wait(3);
  Press(Key::X);
  driver.Wait(0.2f);
  Shot(driver, "tank_fire");
  Image* reload = TankControlPanel::Instance()->ReloadIndicator.Get();
  ASSERT_NE(reload, nullptr);
  EXPECT_LT(reload->FillAmount(), 0.3f) << "the shot empties the reload ring";
  EXPECT_TRUE(driver.WaitUntil([&] { return reload->FillAmount() >= 1; }, 4)) << "and it fills again";
  // The barrel follows the crosshair up to 25 degrees and down to 10, no further.
  TankGunController* gun = tank->GetInChildren<TankGunController>();
  ASSERT_TRUE(gun && gun->MainGun);
  auto elevation = [&] {  // degrees, + up
    const float e = gun->MainGun->transform.LocalEulerAngles().x;
    return e > 180 ? 360 - e : -e;
  };
  play::AimAt(driver, t.Position() + hull * 12.0f + Vec3(0, 30, 0));
  driver.Wait(1.5f);
  EXPECT_NEAR(elevation(), 25, 1.5f) << "raised to its top stop";
  play::AimAt(driver, t.Position() + hull * 6.0f - Vec3(0, 4, 0));
  driver.Wait(1.5f);
  EXPECT_NEAR(elevation(), -10, 1.5f) << "lowered to its bottom stop";

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 4));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 4)) << "out of the tank";
  driver.Wait(0.5f);
  EXPECT_EQ(smoke(), 0) << "the parked tank's exhaust is gone";
}

// The water scooter at the harbour slipway: walk down the slope to it, get on, sail out over the bay and get off
// into the water.
TEST_F(PlayVehicles, SailsTheWaterScooterOutFromTheSlipway) {
  SceneObject* berth = SceneObject::Find("ScooterBerth", true);
  SceneObject* slip = SceneObject::Find("Slipway", true);
  ASSERT_NE(berth, nullptr);
  ASSERT_NE(slip, nullptr);
  Transform& s = slip->transform;
  EXPECT_GT(s.Forward().y, 0.1f) << "the slipway climbs north to the quay";
  // On the dry upper part of the slope, level with the scooter's spot; the scooter comes alive with its sector.
  Vec3 onSlope = s.Position() + s.Forward() * 3.0f + s.Up() * 0.4f;
  onSlope.x = berth->transform.Position().x - 4.5f;
  hero->GetTransform().SetPosition(onSlope + Vec3(0, 0.6f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return NearestScooter() != nullptr; }, 6)) << "the scooter is moored there";
  SceneObject* boat = NearestScooter();
  Transform& b = boat->transform;
  driver.Wait(0.5f);
  EXPECT_GT(hero->GetTransform().Position().y, CityPlan::kSeaLevel) << "stands on the slope above the water";
  EXPECT_NEAR(b.Position().y, CityPlan::kSeaLevel + 0.3f, 0.35f) << "afloat on the surface";
  Shot(driver, "boat_berth");

  ASSERT_TRUE(bay::WalkTo(
      driver, hero->Owner(), [&] { return b.Position(); }, [] { return Shows("GetInVehicle"); }, 10))
      << "walked down the slipway until the get-in button is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 2)) << "seated at once";
  driver.Wait(0.5f);
  EXPECT_EQ(hero->GetTransform().Parent(), &b) << "rides on the scooter";
  EXPECT_EQ(CameraMode(), Modes::Type::ThirdPersonVehicle);
  EXPECT_EQ(Panel(), ControlsType::Moto);
  Shot(driver, "boat_seated");

  Vec3 start = b.Position();
  Vec3 heading = b.Forward();
  Hold(Key::W, 3);
  Shot(driver, "boat_sail");
  EXPECT_GT(Dot(b.Position() - start, heading), 10) << "sails out along its bow";
  ASSERT_TRUE(GameManager::Instance()->surfaceSensor);
  EXPECT_FALSE(GameManager::Instance()->surfaceSensor->ActiveInHierarchy())
      << "afloat in a boat, the rider's own water sensor rests: he does not drown";
  EXPECT_GT(b.Position().y, CityPlan::kSeaLevel) << "on the water, not in it";
  EXPECT_TRUE(GameManager::playerIsDrivingBoat);
  EXPECT_FALSE(b.Owner().Get<Rigidbody>()->IsKinematic()) << "free while afloat";
  driver.SetKey(Key::W, true);
  Hold(Key::A, 1.2f);
  driver.SetKey(Key::W, false);
  EXPECT_LT(Dot(Cross(heading, b.Forward()), Vec3(0, 1, 0)), -0.05f) << "turned left";
  Shot(driver, "boat_turn");

  driver.SetKey(Key::S, true);
  EXPECT_TRUE(driver.WaitUntil([&] { return BodySpeed(*boat) < 1; }, 6)) << "slows to a stop";
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4))
      << "got off";
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 4)) << "swims beside the scooter";
  EXPECT_LT(Distance(hero->GetTransform().Position(), b.Position()), 4);
  EXPECT_TRUE(b.Owner().Get<Rigidbody>()->IsKinematic()) << "the left scooter is held where it floats";
  Shot(driver, "boat_swim");
}

// The scooter steered up the slipway out of the sea: three seconds after it leaves the water it is held fast on the
// land, and the hero is no longer boating.
TEST_F(PlayVehicles, AScooterDrivenUpTheSlipwayIsHeldFastThreeSecondsAshore) {
  SceneObject* berth = SceneObject::Find("ScooterBerth", true);
  SceneObject* slip = SceneObject::Find("Slipway", true);
  ASSERT_TRUE(berth && slip);
  Transform& s = slip->transform;
  hero->GetTransform().SetPosition(berth->transform.Position() + Vec3(-4.5f, 1.5f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return NearestScooter() != nullptr; }, 6)) << "the scooter is moored there";
  SceneObject* boat = NearestScooter();
  Transform& b = boat->transform;
  BoatWaterSensor* sensor = boat->Get<Boat>()->waterSensor.Get();
  ASSERT_NE(sensor, nullptr);
  // On the water 6 m below where the slipway comes out of it, bow up the slope.
  const Vec3 up = s.Forward();
  const Vec3 face = s.Position() + s.Up() * (slip->Get<BoxCollider>()->Size().y * 0.5f);
  const float shore = (CityPlan::kSeaLevel - face.y) / up.y;
  const Vec3 heading = Normalize(Vec3(up.x, 0, up.z));
  Vec3 start = face + up * (shore - 6);
  start.y = CityPlan::kSeaLevel + 0.4f;
  b.SetPositionAndRotation(start, LookRotation(heading));
  if (Rigidbody* body = boat->Get<Rigidbody>()) body->Teleport(start, LookRotation(heading), true);
  // He waits on the dry end of the slope and walks down to it.
  hero->GetTransform().SetPosition(face + up * (shore + 1.5f) + s.Up() * 0.5f + s.Right() * 1.5f);
  ASSERT_TRUE(bay::WalkTo(
      driver, hero->Owner(), [&] { return b.Position(); }, [] { return Shows("GetInVehicle"); }, 10))
      << "walked down the slipway until the get-in button is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 2));
  ASSERT_TRUE(driver.WaitUntil([&] { return sensor->InWater && GameManager::playerIsDrivingBoat; }, 2)) << "afloat";

  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return !sensor->InWater; }, 8)) << "up out of the water";
  const double out = Time::Now();
  driver.Wait(1);
  driver.SetKey(Key::W, false);
  EXPECT_GT(b.Position().y, CityPlan::kSeaLevel) << "on the slipway";
  ASSERT_TRUE(driver.WaitUntil([&] { return boat->Get<Rigidbody>()->IsKinematic(); }, 4)) << "held fast";
  EXPECT_NEAR(Time::Now() - out, BoatWaterSensor::kLeftWaterDelay, 0.25);
  EXPECT_FALSE(GameManager::playerIsDrivingBoat);
  const Vec3 held = b.Position();
  Hold(Key::W, 1.5f);
  EXPECT_LT(Distance(b.Position(), held), 0.05f) << "the accelerator cannot drive it over land";
  Shot(driver, "boat_ashore");
}

// The rail train: board it by its button, drive it from its panel, and step off beside the track.
TEST_F(PlayVehicles, RidesTheRailTrainFromItsPanelAndStepsOffBesideTheTrack) {
  SceneObject* train = SceneObject::Find("RailTrain", true);
  GameManager* hub = GameManager::Instance();
  ASSERT_NE(train, nullptr);
  ASSERT_NE(hub, nullptr);
  SplineFollower& track = *train->Get<SplineFollower>();
  Transform& t = train->transform;
  hero->GetTransform().SetPosition(t.Position() - t.Right() * 3.4f - t.Forward() * 4.7f + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("TrainButton"); }, 3)) << "the train offers its button";
  {
    // Clear of the radio, which a driver who comes by in a vehicle has at the foot of the screen: it is laid out
    // on show for the measure and put away again.
    SceneObject* radio = SceneObject::Find("RadioPanel", true);
    ASSERT_NE(radio, nullptr);
    const bool shown = radio->ActiveSelf();
    radio->SetActive(true);
    Ui::Current()->UpdateLayout();
    Rect a = SceneObject::Find("TrainButton")->Get<RectTransform>()->ScreenRect();
    Rect b = radio->Get<RectTransform>()->ScreenRect();
    radio->SetActive(shown);
    EXPECT_FALSE(a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height)
        << "the train button lies under the radio";
  }
  Shot(driver, "train_offer");
  Press(Key::F);
  EXPECT_TRUE(hub->getInTrain);
  EXPECT_EQ(hero->GetTransform().Parent(), &hub->trainSpecific->driver->transform) << "seated in the cab";
  EXPECT_FALSE(Shows("TrainButton")) << "hidden while the hero settles";
  EXPECT_TRUE(Shows("TrainAccelerator")) << "the driver's panel";
  EXPECT_FALSE(ControlsPanelManager::Instance()->GetControlPanel(ControlsType::Character)->ActiveInHierarchy());
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("TrainButton"); }, 2.5f)) << "the button is back after 1.5 s";

  float start = track.Distance();
  Press(Key::W);
  driver.Wait(10);
  EXPECT_NEAR(track.speed, 19, 1.5f) << "ten seconds of accelerator give about 19 of 30";
  EXPECT_GT(track.Distance() - start, 60);
  EXPECT_LT(Distance(hero->GetTransform().Position(), t.Position()), 8) << "rides along";
  Press(Key::H);
  EXPECT_TRUE(hub->trainSpecific->audioSource->IsPlaying()) << "the horn";
  Shot(driver, "train_ride");
  Press(Key::S);
  driver.Wait(2);
  EXPECT_LT(track.speed, 12) << "brakes";

  Press(Key::F);
  EXPECT_FALSE(hub->getInTrain);
  EXPECT_EQ(track.speed, 0) << "stops dead";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  float stopped = track.Distance();
  driver.Wait(2);
  EXPECT_NEAR(track.Distance(), stopped, 0.01f);
  EXPECT_TRUE(ControlsPanelManager::Instance()->GetControlPanel(ControlsType::Character)->ActiveInHierarchy());
  EXPECT_FALSE(Shows("TrainAccelerator"));
  Vec3 off = hero->GetTransform().Position();
  EXPECT_GT(Distance(off, t.Position()), 1.5f) << "beside the track, not in the cab";
  Hold(Key::W, 1.5f);
  EXPECT_GT(Distance(hero->GetTransform().Position(), off), 1.5f) << "walks again";
  Shot(driver, "train_left");
}

TEST_F(PlayVehicles, RammingAParkedCarDentsBothAndBlowsItUpIntoAWreck) {
  SceneObject* target = CarAhead();
  ASSERT_NE(target, nullptr);
  // An earlier fight has left the parked car burning.
  WearDown(*target, 0.07f);
  EXPECT_EQ(SmokeStep(*target), 3) << "critical";
  EXPECT_TRUE(Burning(*target));
  driver.Wait(1);
  Shot(driver, "crash_smoking");
  GetIn();
  driver.Wait(1);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return DentHits(*target) > 0; }, 6)) << "drove into the car ahead";
  driver.SetKey(Key::W, false);
  driver.Wait(0.5f);
  Shot(driver, "crash_dent");
  EXPECT_GT(DentDepth(*car), 0.03f) << "the rammer's nose is dented";
  EXPECT_GT(DentDepth(*target), 0.03f) << "so is the rammed car's tail";
  EXPECT_TRUE(Burning(*target));
  // Watch it burn down from the driver's seat.
  driver.Wait(1);
  Shot(driver, "crash_burning");
  ASSERT_TRUE(driver.WaitUntil([&] { return ActiveWreck() != nullptr; }, 20)) << "the fire ends in a blast";
  SceneObject* wreck = ActiveWreck();
  EXPECT_FALSE(target->ActiveInHierarchy()) << "the car left for its wreck";
  driver.Wait(0.6f);
  Shot(driver, "crash_wreck");
  EXPECT_GT(WheelSpread(*wreck), 2.5f) << "the wheels flew off";
  EXPECT_TRUE(interactions->inVehicle) << "the hero sat the blast out in his own car";
  ASSERT_TRUE(driver.WaitUntil([&] { return ActiveWreck() == nullptr; }, 6)) << "the wreck is cleared";
}

TEST_F(PlayVehicles, DrivingHardIntoAPoliceCarLeavesTheCarOnTheStreet) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  TrafficManager& traffic = TrafficManager::Instance();
  ASSERT_FALSE(traffic.CopVehiclesPrefab.empty());
  // A police car stands across the street a little way ahead of the car.
  const Vec3 start = c().Position();
  SceneObject* police = PoolManager::Instance().GetFromPool(
      *traffic.CopVehiclesPrefab.front(), start + c().Forward() * 22.0f + Vec3(0, 0.3f, 0),
      LookRotation(c().Right()));
  ASSERT_NE(police, nullptr);
  GetIn();
  driver.Wait(1);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return DentHits(*police) > 0; }, 8)) << "drove into the police car";
  EXPECT_GT(Speed(), 3) << "at speed";
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  float highest = 0, farthest = 0;
  for (int i = 0; i < 4 * 60; ++i) {
    driver.Step();
    highest = std::max(highest, c().Position().y - start.y);
    farthest = std::max(farthest, Distance(c().Position(), start));
  }
  driver.SetKey(Key::S, false);
  Shot(driver, "police_ram");
  EXPECT_LT(highest, 1.5f) << "the car is not thrown up";
  EXPECT_LT(farthest, 40) << "nor flung away";
  EXPECT_GT(c().Up().y, 0.8f) << "and stays on its wheels";
}

TEST_F(PlayVehicles, TheHeroCarStandsInHisGarageReadyToDrive) {
  GarageManager* garage = GarageManager::Instance();
  ASSERT_NE(garage, nullptr);
  ASSERT_TRUE(garage->MainRespawner);
  SceneObject* homeCar = garage->MainRespawner->GetControlledObject();
  ASSERT_NE(homeCar, nullptr) << "the garage has put his car out";
  ASSERT_TRUE(homeCar->ActiveInHierarchy());
  EXPECT_LT(Distance(homeCar->transform.Position(), garage->MainRespawner->GetTransform().Position()), 1.0f);
  car = homeCar;
  GetIn();
  driver.Wait(1);
  Shot(driver, "garage_home_car");
  // Swing the view round to the driver's side to see him at the wheel.
  Vec2 from(900, 500);
  driver.Touch(1, InputEvent::Kind::FingerDown, from);
  driver.Step();
  for (int i = 1; i <= 10; ++i) {
    driver.Touch(1, InputEvent::Kind::FingerMove, from + Vec2(-26.0f * float(i), 0));
    driver.Step();
  }
  driver.Touch(1, InputEvent::Kind::FingerUp, from + Vec2(-260, 0));
  driver.Wait(0.3f);
  Shot(driver, "garage_driver_side");
  Hold(Key::W, 2);
  EXPECT_GT(Speed(), 5) << "and drives off";
}


// A pickup bought and equipped in the shop takes the saloon's place in the garage, ready to drive.
TEST_F(PlayVehicles, AnEquippedBoughtCarTakesItsPlaceInTheGarage) {
  GarageManager* garage = GarageManager::Instance();
  ASSERT_TRUE(garage && garage->MainRespawner);
  GameItemVehicle* pickup = nullptr;
  for (GameItemVehicle* item : SceneObject::FindAllOfType<GameItemVehicle>(true))
    if (item->ID == content::item_ids::kPickup) pickup = item;
  ASSERT_TRUE(pickup && pickup->VehiclePrefab) << "the shop sells the pickup";
  SceneObject* saloon = garage->MainRespawner->GetControlledObject();
  ASSERT_NE(saloon, nullptr);
  ASSERT_NE(PoolManager::Instance().PrefabOf(saloon), pickup->VehiclePrefab.Get()) << "the saloon stands there first";
  ShopManager::Give(pickup, true);
  ShopManager::Equip(pickup, false);
  auto parked = [&]() -> SceneObject* {
    SceneObject* v = garage->MainRespawner->GetControlledObject();
    return v && v->ActiveInHierarchy() && PoolManager::Instance().PrefabOf(v) == pickup->VehiclePrefab.Get() ? v
                                                                                                            : nullptr;
  };
  // He comes home to look: the garage wakes with its sector.
  const Transform& bay = garage->MainRespawner->GetTransform();
  hero->GetTransform().SetPosition(bay.Position() - bay.Right() * 4.0f + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return parked() != nullptr; }, 12)) << "the pickup stands in the garage";
  car = parked();
  EXPECT_LT(Distance(c().Position(), garage->MainRespawner->GetTransform().Position()), 1.0f);
  EXPECT_FALSE(saloon->ActiveInHierarchy() && Distance(saloon->transform.Position(), c().Position()) < 3)
      << "the saloon is gone from its place";
  GetIn();
  driver.Wait(1);
  Shot(driver, "garage_pickup");
  Hold(Key::W, 2);
  EXPECT_GT(Speed(), 5) << "and drives off";
}

/// The mech of that name standing in the city, or nullptr.
SceneObject* MechNamed(std::string_view name) {
  for (DrivableMech* m : SceneObject::FindAllOfType<DrivableMech>())
    if (m->carName == name && m->Owner().ActiveInHierarchy()) return &m->Owner();
  return nullptr;
}

/// Puts the hero on the mech yard beside the spot of that mech and waits for it to come out with its
/// sector.
SceneObject* MechOnTheYard(GameDriver& driver, Player& hero, const std::string& name) {
  SceneObject* spot = SceneObject::Find(name + "Spot", true);
  if (!spot) return nullptr;
  hero.GetTransform().SetPosition(spot->transform.Position() + Vec3(-9, 0.3f, 0));
  driver.WaitUntil([&] { return MechNamed(name) != nullptr; }, 5);
  return MechNamed(name);
}

bool LaserBeamShows() {
  for (LaserTracer* t : SceneObject::FindAllOfType<LaserTracer>())
    if (LineRenderer* l = t->CurrentLaser(); l && !l->positions.empty()) return true;
  return false;
}

bool MissileFlies() {
  for (HomingProjectile* p : SceneObject::FindAllOfType<HomingProjectile>())
    if (p->Owner().ActiveInHierarchy() && (p->homingToFirstPos || p->homingToTarget)) return true;
  return false;
}

// The Bigfoot in the park: board it, walk on, make a quarter turn by its button, fire the lasers and a missile
// while it stands, and climb down again. Mechs face their -z.
TEST_F(PlayVehicles, WalksTheBigfootTurnsItAQuarterAndFiresBothWeapons) {
  SceneObject* mech = MechOnTheYard(driver, *hero, "MechBigfoot");
  ASSERT_NE(mech, nullptr) << "a Bigfoot stands on the yard";
  Transform& m = mech->transform;
  auto facing = [&] { return Normalize(Vec3(-m.Forward().x, 0, -m.Forward().z)); };
  // Behind it, so the view looks the way it faces.
  hero->GetTransform().SetPosition(m.Position() - facing() * 3.2f + m.Right() * 2.0f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return Shows("GetInVehicle") && OfferedVehicle() == mech; }, 3))
      << "the get-in button offers the Bigfoot";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 4)) << "boarded";
  EXPECT_EQ(Panel(), ControlsType::Mech);
  EXPECT_TRUE(Shows("TurnRight")) << "the Bigfoot offers its quarter turns";
  float crouched = FindBone(m, "Root")->Position().y - m.Position().y;
  driver.Wait(2);
  EXPECT_GT(FindBone(m, "Root")->Position().y - m.Position().y, crouched + 0.3f) << "stood up";
  Shot(driver, "mech_boarded");

  Vec3 start = m.Position();
  Vec3 ahead = facing();
  Hold(Key::W, 3);
  Shot(driver, "mech_walk");
  EXPECT_GT(Dot(m.Position() - start, ahead), 2.5f) << "walks the way it faces";
  EXPECT_GT(Dot(facing(), ahead), 0.99f) << "straight on";
  EXPECT_GT(m.Up().y, 0.98f) << "upright";
  driver.Wait(0.8f);

  const float mechHealth = HealthFraction(*mech), pilotHealth = hero->Health.Current;
  driver.SetKey(Key::X, true);
  EXPECT_TRUE(driver.WaitUntil(LaserBeamShows, 2)) << "the lasers fire";
  Shot(driver, "mech_lasers");
  driver.SetKey(Key::X, false);
  driver.Wait(0.5f);
  driver.SetKey(Key::Z, true);
  EXPECT_TRUE(driver.WaitUntil(MissileFlies, 2)) << "a missile leaves the pod";
  driver.SetKey(Key::Z, false);
  driver.Wait(0.3f);
  Shot(driver, "mech_missile");
  // Fired with the view looking past the mech's back, it flies off ahead rather than into the mech itself.
  float farthest = 0;
  for (int i = 0; i < 60; ++i) {
    for (HomingProjectile* p : SceneObject::FindAllOfType<HomingProjectile>())
      if (p->Owner().ActiveInHierarchy()) farthest = std::max(farthest, Distance(p->GetTransform().Position(), m.Position()));
    driver.Step();
  }
  EXPECT_GT(farthest, 15) << "the missile flies away from the mech";
  EXPECT_FLOAT_EQ(HealthFraction(*mech), mechHealth) << "its own lasers and missile do not hurt the mech";
  EXPECT_FLOAT_EQ(hero->Health.Current, pilotHealth) << "nor its pilot";

  ahead = facing();
  Hold(Key::E, 0.3f);
  driver.Wait(2);
  EXPECT_NEAR(Dot(Cross(ahead, facing()), Vec3(0, 1, 0)), 1, 0.15f) << "a quarter turn to the right";
  Shot(driver, "mech_turned");

  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4))
      << "climbed down";
  EXPECT_GT(Distance(hero->GetTransform().Position(), m.Position()), 1.5f) << "beside it, not inside";
  driver.Wait(3);
  EXPECT_LT(FindBone(m, "Root")->Position().y - m.Position().y, crouched + 0.1f) << "the empty mech crouches";
}


// A car driven down the harbour slipway into the sea: the warning comes up and the engine dies.
TEST_F(PlayVehicles, DrivingACarIntoTheSeaDrownsItsEngine) {
  SceneObject* slip = SceneObject::Find("Slipway", true);
  ASSERT_NE(slip, nullptr);
  Transform& s = slip->transform;
  Vec3 down = Normalize(Vec3(-s.Forward().x, 0, -s.Forward().z));
  // The parked car waits at the head of the slipway, facing the water.
  Vec3 head = s.Position() + s.Forward() * 5.0f + s.Up() * 1.0f;
  car->transform.SetPositionAndRotation(head, LookRotation(down));
  if (Rigidbody* body = car->Get<Rigidbody>()) body->Teleport(head, LookRotation(down), true);
  hero->GetTransform().SetPosition(head - c().Right() * 2.6f + c().Forward() * 1.5f);
  driver.Wait(1);
  GetIn();
  DrivableVehicle& vehicle = *car->Get<DrivableVehicle>();
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return vehicle.DeepInWater; }, 12)) << "drove into the sea";
  driver.SetKey(Key::W, false);
  driver.Wait(0.5f);
  DangerIndicator* danger = DangerIndicator::Instance();
  ASSERT_NE(danger, nullptr);
  EXPECT_TRUE(danger->IsActive());
  EXPECT_EQ(danger->Text->text, "You are drowning.");
  ASSERT_TRUE(vehicle.controller);
  EXPECT_FALSE(vehicle.controller->engineEnabled) << "the engine is off";
  Shot(driver, "car_drowning");
  Hold(Key::W, 1);
  EXPECT_FALSE(vehicle.controller->engineEnabled) << "and stays off under the accelerator";
}


// Flat out off the east coast, beyond the end of the spawn's street: the water takes a car's speed, so it comes to
// rest a few lengths out instead of running on under the surface towards the horizon. The seafront's bollards stop
// a car on the street, so this one stands on the sand past them and sets off with the speed of a run-up.
TEST_F(PlayVehicles, ACarDrivenOffTheCoastAtSpeedStopsInTheWaterNearWhereItWentIn) {
  const float seafront = 260 + CityPlan::RoadHalfWidth(2) + CityPlan::kBollardSetBack;
  Vec3 start(seafront + 3, 0.3f, missions::FirstWheelsCarSpot().z);
  Quat east = LookRotation(Vec3(1, 0, 0));
  car->transform.SetPositionAndRotation(start, east);
  if (Rigidbody* body = car->Get<Rigidbody>()) body->Teleport(start, east, true);
  hero->GetTransform().SetPosition(start - c().Right() * 2.6f + c().Forward() * 1.5f);
  driver.Wait(1);
  GetIn();
  DrivableVehicle& vehicle = *car->Get<DrivableVehicle>();
  constexpr float kRunUp = 25;  ///< What a pickup makes flat out down the street (m/s).
  car->Get<Rigidbody>()->SetVelocity(c().Forward() * kRunUp);
  driver.SetKey(Key::W, true);
  float fastest = 0;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        fastest = std::max(fastest, ForwardSpeed(*car));
        return vehicle.DeepInWater;
      },
      20))
      << "drove into the sea";
  driver.SetKey(Key::W, false);
  EXPECT_GT(fastest, 20) << "at speed";
  const Vec3 wentIn = c().Position();
  driver.Wait(4);
  const float out = Distance(c().Position() * Vec3(1, 0, 1), wentIn * Vec3(1, 0, 1));
  EXPECT_LT(out, 20) << "the water stopped it";
  EXPECT_LT(BodySpeed(*car), 5) << "it sinks slowly";
}

// He presses F behind a parked car, here the first job's pickup, and walks round it to the driver's door. Brushing
// its tail and side on the way does not shove it along ahead of him (his walk sets his body's speed every step): it
// stands where it was parked, and he sits in it within a couple of seconds.
TEST_F(PlayVehicles, WalkingRoundAParkedCarToItsDoorLeavesItWhereItStands) {
  car = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) car = spot->Vehicle();
  ASSERT_NE(car, nullptr) << "the job's pickup waits at the kerb";
  const Vec3 parked = c().Position();
  hero->GetTransform().SetPosition(parked - c().Forward() * 4.0f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered behind it";
  Press(Key::F);
  float fastest = 0;
  EXPECT_TRUE(driver.WaitUntil(
      [&] {
        fastest = std::max(fastest, BodySpeed(*car));
        return interactions->sitInVehicle;
      },
      4))
      << "round to the door and in";
  EXPECT_LT(fastest, 0.3f) << "the car never rolled off ahead of him";
  EXPECT_LT(Distance(c().Position(), parked), 0.3f);
}

// A parked car stands where it is when the hero runs into its side and leans on it; driven into, it moves.
TEST_F(PlayVehicles, AParkedCarRunIntoOnFootStaysPutButACarDrivenIntoItShovesIt) {
  SceneObject* parked = CarAhead();
  ASSERT_NE(parked, nullptr);
  Transform& p = parked->transform;
  const Vec3 stood = p.Position();
  const Quat facing = p.Rotation();
  hero->GetTransform().SetPosition(stood - p.Right() * 5.0f - Vec3(0, 0.3f, 0));
  driver.Wait(0.5f);
  play::TurnViewTowards(driver, p.Right());
  // Straight at its side, sprinting, and on into it for a while.
  driver.SetKey(Key::LeftShift, true);
  driver.SetKey(Key::W, true);
  float nearest = 5, slid = 0;
  for (int frame = 0; frame < 180; ++frame) {
    driver.Step();
    nearest = std::min(nearest, std::fabs(Dot(hero->GetTransform().Position() - p.Position(), p.Right())));
    slid = std::max(slid, Distance(p.Position(), stood));
  }
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::LeftShift, false);
  EXPECT_LT(nearest, 1.6f) << "he ran up against its side";
  EXPECT_LT(slid, 0.1f) << "it did not slide off ahead of him";
  EXPECT_GT(std::fabs(glm::dot(p.Rotation(), facing)), std::cos(2 * kDeg2Rad / 2)) << "nor turn";

  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  driver.SetKey(Key::W, true);
  driver.WaitUntil([&] { return Distance(p.Position(), stood) > 0.5f; }, 6);
  driver.SetKey(Key::W, false);
  EXPECT_GT(Distance(p.Position(), stood), 0.5f) << "a car driven into it pushes it along";
}

// A traffic car stops for the hero standing in its lane; he takes the wheel, and its driver, pulled out, turns on him.
TEST_F(PlayVehicles, ATrafficCarStoppedForTheHeroIsTakenAndItsPulledOutDriverTurnsOnHim) {
  DrivableVehicle* taken = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] { return FirstSeatedDriver(&taken) != nullptr; }, 15)) << "traffic comes by";
  CarPose pose = PoseOf(*taken);
  hero->GetTransform().SetPosition(pose.position + pose.forward * 12.f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return PoseOf(*taken).speed < 0.3f; }, 6)) << "the car stops for him";
  driver.Wait(3);  // it creeps up until its short box at rest just reaches him
  std::vector<const BaseNPC*> walkers;
  for (const auto& npc : TrafficManager::Instance().spawnedNpcs)
    if (npc) walkers.push_back(npc.Get());
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "he takes the wheel";
  ASSERT_TRUE(driver.WaitUntil([&] { return !ProbeVehicle(*taken).hasDummyDriver; }, 4)) << "the driver is out";
  auto pulledOut = [&]() -> const BaseNPC* {
    for (const auto& npc : TrafficManager::Instance().spawnedNpcs)
      if (npc && std::find(walkers.begin(), walkers.end(), npc.Get()) == walkers.end() &&
          Distance(npc->GetTransform().Position(), PoseOf(*taken).position) < 8)
        return npc.Get();
    return nullptr;
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return pulledOut() != nullptr; }, 2)) << "on his feet beside the car";
  EXPECT_TRUE(driver.WaitUntil([&] { return pulledOut()->CurrentControllerType() == NPCControllerType::Smart; }, 3))
      << "and he fights";
  Shot(driver, "traffic_driver_turns");
}

// Down the open street the accelerator pulls the car well past what the reverse gives and never past its top speed;
// the reverse pull, from a stop, ends at half the top speed and holds there.
TEST_F(PlayVehicles, TheAcceleratorPullsUnderTheTopSpeedAndTheReverseEndsAtHalfOfIt) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  const float top = car->Get<DrivableVehicle>()->MaxSpeed / 3.6f;  // the driving stat is 1 on a new profile
  float fastest = 0;
  driver.SetKey(Key::W, true);
  for (int i = 0; i < 60 * 9; ++i) {
    driver.Step();
    fastest = std::max(fastest, ForwardSpeed(*car));
  }
  driver.SetKey(Key::W, false);
  Shot(driver, "drive_fast");
  EXPECT_GT(fastest, top * 0.5f * 1.1f) << "forwards it pulls past the reverse limit";
  EXPECT_LT(fastest, top * 1.03f) << "and never past the top speed";
  driver.SetKey(Key::S, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return ForwardSpeed(*car) < 0; }, 10)) << "braked to a stop and reversing";
  float backwards = 0, slowest = top;
  for (int i = 0; i < 60 * 5; ++i) {
    driver.Step();
    backwards = std::max(backwards, -ForwardSpeed(*car));
    if (i >= 60 * 3) slowest = std::min(slowest, -ForwardSpeed(*car));
  }
  driver.SetKey(Key::S, false);
  EXPECT_LT(backwards, top * 0.5f * 1.03f) << "the reverse pull ends at half the top speed";
  EXPECT_GT(slowest, top * 0.5f * 0.95f) << "and holds there";
}

// Under way the tail lights up while the brake is held; left at 15 m/s or more the hero dives out, and the empty car
// comes to a stop on its own.
TEST_F(PlayVehicles, BrakingLightsTheTailAndLeftAtSpeedTheHeroDivesOutAndTheCarStops) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Transform* tail = c().FindDeep("BrakeLights");
  ASSERT_NE(tail, nullptr) << "the car shows its tail lights while driven";
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return ForwardSpeed(*car) > 10; }, 6)) << "under way";
  EXPECT_FALSE(tail->Owner().ActiveSelf()) << "dark on the accelerator";
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  EXPECT_TRUE(driver.WaitUntil([&] { return tail->Owner().ActiveSelf(); }, 0.5f)) << "lit by the brake";
  Shot(driver, "drive_brake_lights");
  driver.Wait(0.3f);
  driver.SetKey(Key::S, false);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return BodySpeed(*car) >= 16; }, 8)) << "fast";
  EXPECT_FALSE(tail->Owner().ActiveSelf()) << "dark again once the brake is let go";
  Press(Key::F);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; }, 2))
      << "dived out";
  driver.Wait(0.4f);
  Shot(driver, "drive_dive_out");
  EXPECT_FALSE(car->Get<DrivableVehicle>()->controller) << "nobody drives it";
  EXPECT_TRUE(driver.WaitUntil([&] { return BodySpeed(*car) < 0.5f; }, 8)) << "the empty car stops";
  const Vec3 stopped = c().Position();
  driver.Wait(2);
  EXPECT_LT(Distance(c().Position(), stopped), 0.3f) << "and stays stopped";
  EXPECT_GT(Distance(hero->GetTransform().Position(), stopped), 3) << "well away from where he jumped";
}

// Taps the offer's answer, and sits through a video if one comes up until it closes by itself.
::testing::AssertionResult Answer(GameDriver& driver, bool yes) {
  std::string why;
  if (!driver.Tap(yes ? "YesButton" : "NoButton", &why)) return ::testing::AssertionFailure() << why;
  driver.Step(3);
  if (!driver.WaitUntil([] { return !Shows("FullScreenAd"); }, 15))
    return ::testing::AssertionFailure() << "the video does not end";
  return ::testing::AssertionSuccess();
}

// The hero's own car, knocked about until it would burn: he is offered a repair by a video. Yes mends half of it and
// puts the fire out; offered again, No lets it die under him, and the game stops at the revive offer.
TEST_F(PlayVehicles, HisOwnWreckedCarOffersARepairYesMendsHalfAndNoDownsHimAtTheReviveOffer) {
  car = CarAhead();
  ASSERT_NE(car, nullptr);
  GetIn();
  driver.Wait(1);
  WearDown(*car, 0.4f);
  driver.Wait(0.5f);
  EXPECT_EQ(SmokeStep(*car), 2) << "it smokes";
  EXPECT_FALSE(Shows("YesButton")) << "nothing asked yet";

  const float before = HealthFraction(*car);
  WearDown(*car, 0.1f);  // a blow that would leave it burning
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("YesButton"); }, 2)) << "the repair is offered";
  ASSERT_NE(UniversalYesNoPanel::Instance(), nullptr);
  EXPECT_EQ(UniversalYesNoPanel::Instance()->Message(), "Watch a video to repair your vehicle?");
  Shot(driver, "own_car_repair_offer");
  ASSERT_TRUE(Answer(driver, true));
  driver.Step(2);
  EXPECT_NEAR(HealthFraction(*car), before + 0.5f, 0.06f) << "half its health back";
  EXPECT_FALSE(Burning(*car));
  EXPECT_TRUE(interactions->inVehicle) << "and he drives on";
  EXPECT_GT(Time::Scale(), 0);

  WearDown(*car, 0.1f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("NoButton"); }, 2)) << "offered again";
  ASSERT_TRUE(Answer(driver, false));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("ReviveButton"); }, 2)) << "the car dies under him: revive?";
  EXPECT_EQ(Time::Scale(), 0) << "the game stands still at the offer";
  Shot(driver, "own_car_revive_offer");
}


// Wanted with one star, the hero stands still: a police car comes with its siren on and its roof lights swapping
// every half second, pulls up near him and stays; its officer gets out, and the siren and lights go off.
TEST_F(PlayVehicles, AWantedHeroStandingStillDrawsAPoliceCarWhoseSirenEndsWhenTheOfficerGetsOut) {
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -2.0f);
  const Vec3 spot = hero->GetTransform().Position();
  auto siren = []() -> PoliceSiren* {
    for (PoliceSiren* s : SceneObject::FindAllOfType<PoliceSiren>())
      if (s->working) return s;
    return nullptr;
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return siren() != nullptr; }, 10)) << "a police car sets off with its siren";
  PoliceSiren* car = siren();
  ASSERT_TRUE(car->SirenAudioSource && car->RedLight && car->BlueLight);
  EXPECT_TRUE(car->SirenAudioSource->IsPlaying());
  driver.Wait(0.1f);
  int swaps = 0;
  bool red = car->RedLight->ActiveSelf();
  driver.WaitUntil([&] {
    if (car->RedLight->ActiveSelf() != red) ++swaps, red = !red;
    EXPECT_NE(car->RedLight->ActiveSelf(), car->BlueLight->ActiveSelf()) << "one colour at a time";
    return false;
  }, 2.1f);
  EXPECT_NEAR(swaps, 4, 1) << "the lights swap every half second";
  ASSERT_TRUE(driver.WaitUntil([] { return PoliceOnFoot() > 0; }, 30)) << "the officer gets out";
  Shot(driver, "police_arrives");
  const Vec3 parked = car->GetTransform().Position();
  EXPECT_LT(Distance(parked, spot), 22) << "it stopped near him";
  EXPECT_TRUE(driver.WaitUntil([&] { return !car->working; }, 1)) << "the siren ends with the officer out";
  EXPECT_FALSE(car->SirenAudioSource->IsPlaying());
  EXPECT_FALSE(car->RedLight->ActiveSelf() || car->BlueLight->ActiveSelf()) << "and the lights go dark";
  driver.Wait(1);
  EXPECT_LT(Distance(car->GetTransform().Position(), parked), 0.5f) << "the car stays where it stopped";
}

Transformer* RobotOutOfItsCar() {
  for (Transformer* t : SceneObject::FindAllOfType<Transformer>())
    if (t->Owner().ActiveInHierarchy() && !t->isPlayer) return t;
  return nullptr;
}

SceneObject* RobotCarOnTheRoad() {
  for (CarTransformer* c : SceneObject::FindAllOfType<CarTransformer>())
    if (c->Owner().ActiveInHierarchy()) return &c->Owner();
  return nullptr;
}

/// How far a point lies outside the nearest road of the plan: 0 on the carriageway, else metres beyond its edge.
float BeyondTheRoad(Vec3 at) {
  const CityPlan& plan = SharedCityPlan();
  const Vec2 p(at.x, at.z);
  float best = 1e9f;
  for (const RoadEdge& e : plan.edges) {
    const Vec2 a = plan.nodes[e.a].position, b = plan.nodes[e.b].position, ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    best = std::min(best, glm::length(p - (a + ab * t)) - CityPlan::RoadHalfWidth(e.lineCount));
  }
  return std::max(best, 0.0f);
}

// On the mech yard the robot cars come at once: one hunts the hero down, stops beside him and stands up out of
// its car as a robot that fights him. Calm again, it walks off the road rather than stand in a lane for good.
TEST_F(PlayVehicles, ARobotCarHuntsTheHeroOnTheMechYardAndStandsUpToFightAndCalmWalksOffTheRoad) {
  SceneObject* yard = SceneObject::Find("RobotFastSpawnArea", true);
  ASSERT_NE(yard, nullptr);
  // On the street beside the yard, where a car can come.
  // At the crossing nearest the yard, where a car can come.
  Vec3 centre = yard->transform.Position(), street = centre;
  float nearest = 1e9f;
  for (const auto& node : SharedCityPlan().nodes) {
    float d = glm::length(node.position - Vec2(centre.x, centre.z));
    if (d < nearest) {
      nearest = d;
      street = Vec3(node.position.x, CityPlan::kGroundHeight, node.position.y);
    }
  }
  hero->GetTransform().SetPosition(street + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return RobotCarOnTheRoad() != nullptr; }, 30)) << "a robot car comes";
  SceneObject* robotCar = RobotCarOnTheRoad();
  EXPECT_FALSE(robotCar->Get<DrivableVehicle>()->DummyDriver) << "nobody at its wheel";
  EXPECT_EQ(robotCar->Get<DrivableVehicle>()->GetVehicleStatus()->faction, Faction::Transformer);
  ASSERT_TRUE(driver.WaitUntil([] { return RobotOutOfItsCar() != nullptr; }, 90)) << "it catches up and transforms";
  Transformer* robot = RobotOutOfItsCar();
  EXPECT_TRUE(robot->transformating);
  EXPECT_LT(Distance(robot->GetTransform().Position(), hero->GetTransform().Position()), 30) << "near the hero";
  bay::WalkTo(
      driver, hero->Owner(), [&] { return robot->GetTransform().Position(); },
      [&] { return Distance(robot->GetTransform().Position(), hero->GetTransform().Position()) < 9; }, 1.8f);
  Shot(driver, "robot_transforming");
  ASSERT_TRUE(driver.WaitUntil([&] { return !robot->transformating; }, 3)) << "the fold plays out";
  EXPECT_EQ(robot->currentForm, TransformerForm::Robot);
  EXPECT_TRUE(robot->robotModel->ActiveSelf()) << "the robot stands";
  EXPECT_FALSE(robot->transformationModel->ActiveSelf());
  BaseNPC* npc = robot->Owner().Get<BaseNPC>();
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(npc->CurrentControllerType(), NPCControllerType::Smart) << "and fights";
  bay::WalkTo(
      driver, hero->Owner(), [&] { return robot->GetTransform().Position(); },
      [&] { return Distance(robot->GetTransform().Position(), hero->GetTransform().Position()) < 11; }, 4);
  Shot(driver, "robot_fights");

  // Its search for a lost target ends as every fighter's does: back to its quiet brain, wherever it stands. The
  // hero has stepped off the road, out of its way: standing in the lane it walks along, he would turn it back.
  driver.SetKey(Key::W, false);
  {
    const Vec3 at = hero->GetTransform().Position();
    Vec3 aside = at;
    for (float step = 1; step < 20 && aside == at; ++step)
      for (Vec3 d : {Vec3(1, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 0, -1)})
        if (aside == at && BeyondTheRoad(at + d * step) > 1.5f) aside = at + d * step;
    bay::WalkTo(
        driver, hero->Owner(), [&] { return aside; },
        [&] { return BeyondTheRoad(hero->GetTransform().Position()) > 1; }, 6);
  }
  const Vec3 calmAt = robot->GetTransform().Position();
  npc->ChangeController(npc->QuietControllerType);
  EXPECT_TRUE(driver.WaitUntil([&] { return BeyondTheRoad(robot->GetTransform().Position()) > 0.5f; }, 30))
      << "it stands " << Distance(robot->GetTransform().Position(), calmAt) << " m from where it calmed, at ("
      << robot->GetTransform().Position().x << ", " << robot->GetTransform().Position().z << "), still on the road";
}


// The spider: it walks on, stays flat on the ground, and its turret turns with the view while the hull keeps its
// heading.
TEST_F(PlayVehicles, TheSpiderWalksFlatAndTurnsItsTurretWithTheView) {
  SceneObject* spider = MechOnTheYard(driver, *hero, "MechSpider");
  ASSERT_NE(spider, nullptr);
  Transform& m = spider->transform;
  auto facing = [&] { return Normalize(Vec3(-m.Forward().x, 0, -m.Forward().z)); };
  hero->GetTransform().SetPosition(m.Position() - facing() * 3.5f + m.Right() * 2.6f - Vec3(0, 0.7f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return Shows("GetInVehicle") && OfferedVehicle() == spider; }, 3))
      << "the get-in button offers the spider";
  driver.Wait(0.6f);  // landed
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 4)) << "boarded";
  EXPECT_FALSE(Shows("TurnRight")) << "no quarter turns on a spider";
  driver.Wait(2);
  Vec3 start = m.Position();
  Vec3 ahead = facing();
  Hold(Key::W, 2.5f);
  EXPECT_GT(Dot(m.Position() - start, ahead), 3) << "walks the way it faces";
  EXPECT_GT(m.Up().y, 0.97f) << "flat on the ground";
  Shot(driver, "spider_walk");

  // A finger on the look pad swings the view a quarter round; the turret follows, the hull does not.
  Vec3 heading = facing();
  Vec2 from(900, 420);
  driver.Touch(1, InputEvent::Kind::FingerDown, from);
  driver.Step();
  for (int i = 1; i <= 10; ++i) {
    driver.Touch(1, InputEvent::Kind::FingerMove, from + Vec2(-26.0f * float(i), 0));
    driver.Step();
  }
  driver.Touch(1, InputEvent::Kind::FingerUp, from + Vec2(-260, 0));
  driver.Wait(0.5f);
  Transform& turret = *m.FindDeep("Turret");
  Vec3 view = CameraManager::Instance()->Camera().transform.Forward();
  view = Normalize(Vec3(view.x, 0, view.z));
  Vec3 guns = Normalize(Vec3(-turret.Forward().x, 0, -turret.Forward().z));
  EXPECT_LT(Dot(view, heading), 0.9f) << "the view turned";
  EXPECT_GT(Dot(guns, view), 0.97f) << "the guns look where the view looks";
  EXPECT_GT(Dot(facing(), heading), 0.98f) << "the hull keeps its heading";
  Shot(driver, "spider_turret");
}


// In the robot suit the hero is the robot: TRANSFORM folds him into a car he drives off in, and again stands him up,
// with the damage the car took.
TEST_F(PlayVehicles, TheRobotSuitFoldsTheHeroIntoACarAndBackKeepingTheDamage) {
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr) << "the shop sells the robot suit";
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr) << "the hero is the robot now";
  EXPECT_TRUE(Shows("Action")) << "with its TRANSFORM button";
  ASSERT_NE(CameraCollision::Instance(), nullptr);
  EXPECT_EQ(CameraCollision::Instance()->GetConfig()->GetCurrentMode(), "Transformer") << "and its camera collision";
  Shot(driver, "robot_suit");

  const float start = float(Time::Now());
  Press(Key::T);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 6)) << "folded into a car";
  EXPECT_NEAR(float(Time::Now()) - start, transformer->timeToTPose + transformer->timeToTransformation, 0.3f);
  EXPECT_EQ(Panel(), ControlsType::Car);
  EXPECT_TRUE(Shows("Action")) << "TRANSFORM is there in car form too";
  SceneObject* carForm = transformer->car.Get();
  ASSERT_NE(carForm, nullptr);
  Shot(driver, "robot_car");
  Vec3 from = carForm->transform.Position();
  Hold(Key::W, 2.5f);
  EXPECT_GT(Distance(carForm->transform.Position(), from), 4) << "and drives";
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return BodySpeed(*carForm) < 1; }, 5);
  driver.SetKey(Key::S, false);
  WearDown(*carForm, 0.6f);

  driver.Wait(1.2f);
  const float back = float(Time::Now());
  Press(Key::T);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 1)) << "out of the car at once";
  ASSERT_TRUE(driver.WaitUntil([&] { return !transformer->transformating; }, 5)) << "and standing again";
  EXPECT_NEAR(float(Time::Now()) - back, transformer->timeToTransformation, 0.3f);
  EXPECT_EQ(transformer->currentForm, TransformerForm::Robot);
  EXPECT_EQ(robot->GetTransform().Parent(), nullptr);
  EXPECT_NEAR(robot->Health.Current / robot->Health.Max, 0.6f, 0.05f) << "the car's damage stays with the robot";
  Hold(Key::W, 1);
  Shot(driver, "robot_stands");
}


// The folding blocks start from the robot as it stands and end in it again: the same height as the robot's own body,
// never both at once, and the view stays outside the blocks while they fold.
TEST_F(PlayVehicles, TheRobotFoldsFromItsOwnStatureAndIsNeverSeenTwice) {
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr) << "the shop sells the robot suit";
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr);
  SceneObject* body = transformer->robotModel.Get();
  SceneObject* blocks = transformer->transformationModel.Get();
  auto* capsule = robot->Owner().Get<CapsuleCollider>();
  ASSERT_TRUE(body && blocks && capsule);
  const float stature = capsule->Height();
  // Top of the blocks above the robot's feet, and whether the camera is inside any of them.
  auto pieces = [&] {
    std::vector<MeshRenderer*> all;
    blocks->GetAllInChildren(all);
    return all;
  };
  auto blocksTop = [&] {
    float top = -1e9f;
    for (MeshRenderer* r : pieces()) top = std::max(top, r->WorldBounds().max.y);
    return top - robot->GetTransform().Position().y;
  };
  // Each block is a unit cube that its transform moves, turns and stretches.
  auto viewInsideBlocks = [&] {
    const Vec3 eye = SceneObject::FindWithTag("MainCamera")->transform.Position();
    for (MeshRenderer* r : pieces()) {
      const Vec3 local = r->Owner().transform.InverseTransformPoint(eye);
      if (std::fabs(local.x) < 0.5f && std::fabs(local.y) < 0.5f && std::fabs(local.z) < 0.5f) return true;
    }
    return false;
  };
  struct Seen {
    float firstTop = 0, lastTop = 0;
    bool both = false, inside = false;
  };
  auto watch = [&](const std::function<bool()>& done, float within) {
    Seen seen;
    driver.WaitUntil([&] {
      if (blocks->ActiveInHierarchy()) {
        if (seen.firstTop == 0) seen.firstTop = blocksTop();
        seen.lastTop = blocksTop();
        seen.both = seen.both || body->ActiveInHierarchy();
        seen.inside = seen.inside || viewInsideBlocks();
      }
      return done();
    }, within);
    return seen;
  };

  Press(Key::T);
  Seen fold = watch([&] { return interactions->inVehicle && !transformer->transformating; }, 6);
  ASSERT_TRUE(interactions->inVehicle) << "folded into the car";
  EXPECT_NEAR(fold.firstTop, stature, 0.35f) << "the fold starts at the robot's height";
  EXPECT_FALSE(fold.both) << "the robot's body is put away while the blocks fold";
  EXPECT_FALSE(fold.inside) << "the view stays outside the folding blocks";

  driver.Wait(1.5f);
  Press(Key::T);
  Seen unfold = watch([&] { return !interactions->inVehicle && !transformer->transformating; }, 6);
  ASSERT_EQ(transformer->currentForm, TransformerForm::Robot);
  EXPECT_NEAR(unfold.lastTop, stature, 0.35f) << "the blocks stand up as tall as the robot they turn into";
  EXPECT_FALSE(unfold.both);
  EXPECT_FALSE(unfold.inside);
  EXPECT_TRUE(body->ActiveInHierarchy());
  EXPECT_FALSE(blocks->ActiveInHierarchy());
}


// The robot folds only where its car has room. No roof in the city is low enough to keep a car from standing up,
// but a wall is near enough to keep the robot from folding: walked up to a building's face it stays a robot, and
// turned to walk along the wall, where the car fits beside it, it folds.
TEST_F(PlayVehicles, TheRobotWillNotFoldWithItsNoseToAWallButFoldsAlongIt) {
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr) << "the shop sells the robot suit";
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr);
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(play::NearestFacade(robot->GetTransform().Position(), &wall, &normal, &roof)) << "a building on a street";
  interactions->TeleportPlayerToPosition(Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 1.6f,
                                         LookRotation(-normal));
  driver.Wait(1);
  play::TurnViewTowards(driver, -normal);
  Hold(Key::W, 0.6f);  // up to the wall, facing it
  driver.Wait(0.5f);
  ASSERT_LT(Dot(robot->GetTransform().Position() - wall, normal), 1.2f) << "at the wall";

  Press(Key::T);
  driver.Wait(transformer->timeToTPose + 0.5f);
  EXPECT_FALSE(transformer->transformating) << "no room for the car against the wall";
  EXPECT_EQ(transformer->currentForm, TransformerForm::Robot);
  EXPECT_FALSE(interactions->inVehicle);

  // A step back from the face leaves the car's width beside it.
  Hold(Key::S, 0.7f);
  driver.Wait(0.3f);
  const Vec3 along = Normalize(Cross(normal, kVec3Up));
  play::TurnViewTowards(driver, along);
  Hold(Key::W, 0.6f);
  driver.Wait(1.0f);  // and past the second between tries
  ASSERT_LT(Dot(robot->GetTransform().Position() - wall, normal), 2.5f) << "still beside the wall";
  Press(Key::T);
  EXPECT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle && !transformer->transformating; }, 6))
      << "along the wall the car fits, and the robot folds";
}


// Folded into its car on the pavement beside the bus shelter, the robot is driven in under the shelter's roof:
// there it will not stand up, as a robot needs four metres overhead; driven on out from under it, it does.
TEST_F(PlayVehicles, TheRobotCarWillNotStandUpUnderTheBusShelterButDoesPastIt) {
  SceneObject* shelter = SceneObject::Find("BusShelter");
  ASSERT_NE(shelter, nullptr) << "a bus shelter on its pavement";
  const Vec3 roof = shelter->transform.Position();
  Player* robot = play::WearTheRobotSuit(driver);
  ASSERT_NE(robot, nullptr) << "the shop sells the robot suit";
  Transformer* transformer = robot->Owner().Get<Transformer>();
  ASSERT_NE(transformer, nullptr);
  // On the pavement south of it, facing up the pavement towards it.
  const Vec3 north(0, 0, 1);
  interactions->TeleportPlayerToPosition(roof + Vec3(0.3f, 0, -10), LookRotation(north));
  driver.Wait(1);
  play::TurnViewTowards(driver, north);
  Press(Key::T);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle && !transformer->transformating; }, 8))
      << "folds on the open pavement";
  ASSERT_TRUE(transformer->car);
  Transform& car = transformer->car->transform;
  Rigidbody* body = transformer->car->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  // Crawls up under the roof on the accelerator, and stops there on the brake.
  auto rollTo = [&](float z) {
    for (int frame = 0; frame < 60 * 10 && car.Position().z < z; ++frame) {
      driver.SetKey(Key::W, Length(body->Velocity()) < 3);
      driver.Step();
    }
    driver.SetKey(Key::W, false);
    driver.SetKey(Key::S, true);
    driver.WaitUntil([&] { return Length(body->Velocity()) < 0.3f; }, 4);
    driver.SetKey(Key::S, false);
    driver.Wait(0.5f);
  };
  rollTo(roof.z - 1.2f);
  ASSERT_LT(std::abs(car.Position().z - roof.z), 2.0f) << "stands under the roof";
  ASSERT_LT(std::abs(car.Position().x - roof.x), 1.4f) << "stands under the roof";
  Shot(driver, "robot_car_under_shelter");
  Press(Key::T);
  driver.Wait(transformer->timeToTransformation + 0.5f);
  EXPECT_EQ(transformer->currentForm, TransformerForm::Car) << "no room to stand up under the roof";
  EXPECT_FALSE(transformer->transformating);
  EXPECT_TRUE(interactions->inVehicle);
  // On out past its end, under the open sky, the robot stands up.
  rollTo(roof.z + 6.5f);
  Press(Key::T);
  EXPECT_TRUE(driver.WaitUntil([&] { return transformer->currentForm == TransformerForm::Robot && !transformer->transformating; }, 8))
      << "stands up in the open";
}


// A mech walked down the harbour slipway into the sea throws its pilot out once the water is deep.
TEST_F(PlayVehicles, AMechWalkedIntoDeepWaterThrowsItsPilotOut) {
  SceneObject* slip = SceneObject::Find("Slipway", true);
  SceneObject* mech = MechOnTheYard(driver, *hero, "MechWalker");
  ASSERT_NE(slip, nullptr);
  ASSERT_NE(mech, nullptr);
  Transform& s = slip->transform;
  Vec3 down = Normalize(Vec3(-s.Forward().x, 0, -s.Forward().z));
  // The walker waits at the head of the slipway, facing the water (mechs face their -z).
  Vec3 head = s.Position() + s.Forward() * 6.0f + s.Up() * 0.3f;
  Quat facing = LookRotation(-down);
  mech->transform.SetPositionAndRotation(head, facing);
  if (Rigidbody* body = mech->Get<Rigidbody>()) body->Teleport(head, facing, true);
  Transform& m = mech->transform;
  hero->GetTransform().SetPosition(head - down * 3.4f + m.Right() * 2.2f);
  ASSERT_TRUE(driver.WaitUntil([&] { return Shows("GetInVehicle") && OfferedVehicle() == mech; }, 3))
      << "the get-in button offers the walker";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 4)) << "boarded";
  driver.Wait(2);
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 20)) << "thrown out in the deep water";
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(mech->Get<DrivableMech>()->DeepInWater);
  EXPECT_LT(m.Position().y, CityPlan::kSeaLevel) << "the mech stands in the sea";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr);
  EXPECT_TRUE(driver.WaitUntil([] { return !Shows("GetOutVehicle"); }, 6)) << "the on-foot controls again";
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 4)) << "and swims";
  Shot(driver, "mech_in_water");
}


// The park's and the yard's vehicles stand at their spots however long the hero stays away: nothing sends them
// home while their sector sleeps.
TEST_F(PlayVehicles, ParkedKindsWaitAtTheirSpotsWhileTheHeroIsAway) {
  driver.Wait(25);
  struct Case {
    const char* spot;
    VehicleType kind;
  } cases[] = {{"TankSpot", VehicleType::Tank},         {"HelicopterSpot", VehicleType::Copter},
               {"MotorbikeSpot", VehicleType::Motorbike}, {"BicycleSpot", VehicleType::Bicycle},
               {"MechBigfootSpot", VehicleType::Mech}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.spot);
    EXPECT_NE(KindAtSpot(c.spot, c.kind), nullptr);
  }
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

// Once per case the timed ad break freezes the game: while the hero sits in the car, or a moment into the door's
// swing as he gets in or out. Answered, the door swings on and shuts; it never stays open.
struct BreakMoment {
  enum Phase { Seated, GettingIn, GettingOut } phase;
  float secondsIntoTheSwing;
};
class PlayVehiclesDoorAndAdBreak : public PlayVehicles, public ::testing::WithParamInterface<BreakMoment> {
 protected:
  /// The widest a front door of `car` stands open (degrees); 0 when both are shut or not shown.
  float DoorOpening() {
    float widest = 0;
    std::vector<Transform*> open{&car->transform};
    while (!open.empty()) {
      Transform* t = open.back();
      open.pop_back();
      const std::string& name = t->Owner().Name();
      if ((name == "DoorL" || name == "DoorR") && t->Owner().ActiveInHierarchy())
        widest = std::max(widest, glm::degrees(2.0f * std::acos(std::min(1.0f, std::fabs(t->LocalRotation().w)))));
      for (Transform* c : t->Children()) open.push_back(c);
    }
    return widest;
  }
  void AdBreakAnswered() {
    InGameAd* ad = InGameAd::Instance();
    ASSERT_NE(ad, nullptr);
    ad->ActiveAdBreakPanel();
    driver.Wait(1.5f);
    ASSERT_TRUE(driver.Tap("ContinueButton")) << "the break's card";
    driver.Wait(2.5f);  // its notice, then the advertisement
    play::TapAwayWhatHoldsTheGame(driver);
  }
};

TEST_P(PlayVehiclesDoorAndAdBreak, TheDoorShutsOnceTheBreakIsAnswered) {
  const BreakMoment moment = GetParam();
  if (moment.phase == BreakMoment::GettingIn) {
    Transform& c = car->transform;
    hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2));
    Press(Key::F);
  } else {
    GetIn();
    if (moment.phase == BreakMoment::GettingOut) {
      ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
      Press(Key::F);
    }
  }
  if (moment.phase != BreakMoment::Seated) {
    ASSERT_TRUE(driver.WaitUntil([&] { return DoorOpening() > 5; }, 5)) << "the door swings";
    driver.Wait(moment.secondsIntoTheSwing);
  }
  AdBreakAnswered();
  driver.Wait(2);
  EXPECT_LT(DoorOpening(), 2) << "shut again after the break";
  EXPECT_EQ(interactions->sitInVehicle, moment.phase != BreakMoment::GettingOut);
}

INSTANTIATE_TEST_SUITE_P(Moments, PlayVehiclesDoorAndAdBreak,
                         ::testing::Values(BreakMoment{BreakMoment::Seated, 0}, BreakMoment{BreakMoment::GettingIn, 0.3f},
                                           BreakMoment{BreakMoment::GettingOut, 0.2f},
                                           BreakMoment{BreakMoment::GettingOut, 0.6f}));

// The horse gallops at its top speed, no faster; ridden round a sharp turn and pulled up, it has the view behind it
// again: the chase view follows it through the turn, rather than leaving the rider seen side-on once it stands.
TEST_F(PlayVehicles, TheHorseGallopsAtItsTopSpeedAndTheViewIsBehindItWhenItPullsUp) {
  SceneObject* stall = SceneObject::Find("HorseSpot", true);
  ASSERT_NE(stall, nullptr);
  hero->GetTransform().SetPosition(stall->transform.Position() + Vec3(-8, 0.3f, 0));
  auto horseOut = [] {
    for (DrivableAnimal* a : SceneObject::FindAllOfType<DrivableAnimal>())
      if (a->Owner().ActiveInHierarchy()) return a;
    return static_cast<DrivableAnimal*>(nullptr);
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return horseOut() != nullptr; }, 3)) << "no horse in the park";
  Transform& h = horseOut()->GetTransform();
  hero->GetTransform().SetPosition(h.Position() - h.Right() * 1.6f + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 4)) << "the ride is not offered";
  driver.Wait(1);
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "never got on";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("AnimalRideButton"); }, 4));
  auto offBehind = [&] {
    Vec3 view = ViewForward(), nose = h.Forward();
    view.y = nose.y = 0;
    return glm::degrees(std::acos(std::clamp(Dot(Normalize(view), Normalize(nose)), -1.0f, 1.0f)));
  };
  // Held on, the gallop rises to the horse's top speed and stays there.
  const float top = horseOut()->MaxSpeed;
  float fastest = 0;
  driver.SetKey(Key::W, true);
  for (int frame = 0; frame < 60 * 4; ++frame) {
    driver.Step();
    fastest = std::max(fastest, Length(horseOut()->MainRigidbody()->Velocity()) * 3.6f);
  }
  driver.SetKey(Key::W, false);
  EXPECT_GT(fastest, top * 0.9f) << "km/h: gallops up to its top speed";
  EXPECT_LT(fastest, top * 1.05f) << "km/h: and no faster";
  const float heading = h.EulerAngles().y;
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::D, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return std::abs(DeltaAngle(heading, h.EulerAngles().y)) > 90; }, 4))
      << "wheels round";
  driver.SetKey(Key::D, false);
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return Length(horseOut()->MainRigidbody()->Velocity()) < 0.5f; }, 4);
  driver.SetKey(Key::S, false);
  driver.Wait(1);
  Shot(driver, "horse_pulled_up");
  EXPECT_LT(offBehind(), 30) << "degrees between the view and the horse's head once it stands";
  // Held on the brake once it stands, it backs up at a walk, not at a car's half of its gallop; so slow, the view
  // stays behind it rather than swinging round to its face.
  auto* rider = dynamic_cast<CarController*>(horseOut()->controller.Get());
  ASSERT_NE(rider, nullptr);
  const float backLimit = top * rider->ReverseSpeedShare;
  float backing = 0, worstView = 0;
  driver.SetKey(Key::S, true);
  for (int frame = 0; frame < 60 * 4; ++frame) {
    driver.Step();
    backing = std::max(backing, -Dot(horseOut()->MainRigidbody()->Velocity(), h.Forward()) * 3.6f);
    if (frame > 30) worstView = std::max(worstView, offBehind());
  }
  driver.SetKey(Key::S, false);
  EXPECT_GT(backing, backLimit * 0.6f) << "km/h: it does back up";
  EXPECT_LT(backing, std::min(backLimit * 1.2f, 8.0f)) << "km/h: at a walk";
  EXPECT_LT(worstView, 45) << "degrees between the view and the horse's head while it backs";
}

// The bus is called up by phone on an avenue running north, where it stands along the road ahead of him. He
// boards it at its front door; the view rides behind and over it, never inside; it pulls away as a heavy bus does,
// up to its own top speed and no further, turns, brakes to a stop and lets him out beside it.
TEST_F(PlayVehicles, ABusCalledByPhoneIsBoardedDrivenRoundAndLeft) {
  GameManager& hub = *GameManager::Instance();
  const auto& row = hub.cheatManager[static_cast<size_t>(PhoneCallCheatsManager::SpawnVehicleType::Bus)];
  ASSERT_FALSE(row.vehicleCode.empty()) << "the bus has a number";
  const Vec3 street(52 + 3, hero->GetTransform().Position().y, -30);
  interactions->TeleportPlayerToPosition(street, LookRotation(Vec3(0, 0, 1)));
  driver.Wait(1);
  auto tap = [&](const std::string& what) {
    std::string why;
    ASSERT_TRUE(driver.Tap(what, &why)) << what << ": " << why;
    driver.Step(2);
  };
  tap("PhoneButton");
  tap("KeypadApp");
  for (char d : row.vehicleCode) tap(std::string("Key") + d);
  tap("CallButton");
  auto busOut = []() -> DrivableCar* {
    for (DrivableCar* v : SceneObject::FindAllOfType<DrivableCar>())
      if (v->Owner().ActiveInHierarchy() && v->Owner().name.starts_with("Bus")) return v;
    return nullptr;
  };
  ASSERT_TRUE(driver.WaitUntil([&] { return busOut() != nullptr; }, 6)) << "the bus comes";
  driver.WaitUntil([&] { return !hub.phoneCallState; }, 3);
  DrivableCar& bus = *busOut();
  Transform& b = bus.GetTransform();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 4)) << "the ride is offered";
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 12)) << "walked to its door and sat";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  const float halfLength = 4.6f;
  auto viewOutside = [&] {
    SceneObject* eye = SceneObject::FindWithTag("MainCamera");
    const Vec3 d = eye->transform.Position() - b.Position();
    return Dot(d, b.Forward()) < -halfLength || d.y > 3.0f;
  };
  driver.Wait(1);
  EXPECT_TRUE(viewOutside()) << "the view stands behind or over the bus";
  // Held on, it pulls away slower than a car and tops out at its own speed.
  float fastest = 0, after3 = 0;
  bool alwaysOutside = true;
  driver.SetKey(Key::W, true);
  for (int frame = 0; frame < 60 * 8; ++frame) {
    driver.Step();
    const float kmh = ForwardSpeed(bus.Owner()) * 3.6f;
    fastest = std::max(fastest, kmh);
    if (frame == 60 * 3) after3 = kmh;
    alwaysOutside = alwaysOutside && viewOutside();
  }
  Shot(driver, "bus_driven");
  driver.SetKey(Key::W, false);
  EXPECT_GT(after3, 15) << "km/h after 3 s: it does pull away";
  EXPECT_LT(after3, 50) << "km/h after 3 s: no sports car";
  EXPECT_GT(fastest, 40) << "km/h";
  EXPECT_LT(fastest, bus.MaxSpeed * 1.05f) << "km/h: not past its top speed";
  EXPECT_TRUE(alwaysOutside) << "the view never inside the bus";
  driver.SetKey(Key::S, true);
  const bool stopped = driver.WaitUntil([&] { return BodySpeed(bus.Owner()) < 0.5f; }, 8);
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(stopped) << "brakes to a stop";
  // Pulled away on full lock, it comes round across the avenue and stays on its wheels.
  const float heading = b.EulerAngles().y;
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::A, true);
  const bool turned = driver.WaitUntil([&] { return DeltaAngle(heading, b.EulerAngles().y) < -45; }, 6);
  driver.SetKey(Key::A, false);
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(turned) << "turns left";
  EXPECT_GT(b.Up().y, 0.9f) << "upright";
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return BodySpeed(bus.Owner()) < 0.5f; }, 6);
  driver.SetKey(Key::S, false);
  Press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; }, 6))
      << "gets out";
  driver.Wait(1);
  EXPECT_LT(Distance(hero->GetTransform().Position(), b.Position()), 6) << "beside the bus";
  EXPECT_GT(b.Up().y, 0.9f);
}

// He leaves a car at speed, so he jumps out; before the jump has let go of his body (still, unsolid to the
// world's pushes), another car comes at him from the side and knocks him down. When he gets up he must be his own
// man again: a body that moves, on foot under the keys.
TEST_F(PlayVehicles, KnockedDownWhileJumpingOutOfACarHeGetsUpAndWalksOn) {
  SceneObject* other = CarAhead();
  ASSERT_NE(other, nullptr);
  const Vec3 start = play::DownTheSpawnStreet(46) + Vec3(0, 0.8f, 0);
  const Quat east = LookRotation(Vec3(1, 0, 0));
  car->transform.SetPositionAndRotation(start, east);
  if (Rigidbody* body = car->Get<Rigidbody>()) body->Teleport(start, east, true);
  hero->GetTransform().SetPosition(start - c().Right() * 2.6f + c().Forward() * 1.5f);
  driver.Wait(1);
  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return ForwardSpeed(*car) >= PlayerInteractionsManager::DropFromSpeedCar + 1; }, 20))
      << "up to jumping speed";
  Press(Key::F);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; }, 2))
      << "off the car";
  Rigidbody* body = hero->Owner().Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->IsKinematic()) << "the jump still holds him";
  ASSERT_FALSE(hero->CurrentRagdoll());
  // The other car, fast from behind him along the street.
  const Vec3 from = hero->GetTransform().Position() - east * Vec3(0, 0, 4) + Vec3(0, 0.3f, 0);
  other->transform.SetPositionAndRotation(from, east);
  Rigidbody* otherBody = other->Get<Rigidbody>();
  ASSERT_NE(otherBody, nullptr);
  otherBody->Teleport(from, east, true);
  otherBody->SetVelocity(east * Vec3(0, 0, 14));
  // Sooner than the jump's own fall at its end.
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 0.2f)) << "knocked down";
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->CurrentRagdoll() && hero->Owner().ActiveInHierarchy(); }, 10))
      << "got up";
  driver.Wait(0.5f);
  EXPECT_FALSE(body->IsKinematic()) << "his body is moved by the world again";
  const Vec3 stood = hero->GetTransform().Position();
  Hold(Key::W, 2);
  EXPECT_GT(Distance(hero->GetTransform().Position() * Vec3(1, 0, 1), stood * Vec3(1, 0, 1)), 2) << "walks on";
}

namespace {

/// What a driver sees of the lane he follows: the point `ahead` metres on along `line` from where he is on it,
/// how far off the next bend of the line is and how sharp it is (degrees, 0 on the last leg). `leg` is the piece
/// of the line he is on; it moves on as he passes the end of it.
struct LaneView {
  Vec3 target{0};
  float toCorner = 1e9f;
  float cornerTurn = 0;
};

LaneView LookDownTheLane(const std::vector<Vec3>& line, size_t& leg, const Vec3& at, float ahead) {
  auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
  Vec3 p = flat(at);
  // Move on to the next leg once past the end of this one.
  while (leg + 2 < line.size()) {
    Vec3 a = flat(line[leg]), b = flat(line[leg + 1]);
    if (Dot(p - a, Normalize(b - a)) < Length(b - a) - 0.5f) break;
    ++leg;
  }
  Vec3 a = flat(line[leg]), b = flat(line[leg + 1]);
  float len = Length(b - a);
  Vec3 dir = (b - a) / len;
  float along = Clamp(Dot(p - a, dir), 0.0f, len);
  LaneView view;
  view.toCorner = len - along;
  if (leg + 2 < line.size()) {
    Vec3 next = Normalize(flat(line[leg + 2]) - b);
    view.cornerTurn = std::acos(Clamp(Dot(dir, next), -1.0f, 1.0f)) * kRad2Deg;
  }
  float left = ahead;
  size_t i = leg;
  Vec3 from = a + dir * along;
  while (true) {
    Vec3 to = flat(line[i + 1]);
    float d = Length(to - from);
    if (left <= d || i + 2 >= line.size()) {
      view.target = d > 1e-4f ? from + (to - from) * (std::min(left, d) / d) : to;
      break;
    }
    left -= d;
    from = to;
    ++i;
  }
  return view;
}

/// The line a driver means to take through `corners`: each inner corner rounded by an arc of `radius` (m).
std::vector<Vec3> RoundedCorners(const std::vector<Vec3>& corners, float radius) {
  std::vector<Vec3> line = {corners.front()};
  for (size_t i = 1; i + 1 < corners.size(); ++i) {
    const Vec3 in = Normalize(corners[i] - corners[i - 1]), out = Normalize(corners[i + 1] - corners[i]);
    const Vec3 from = corners[i] - in * radius, to = corners[i] + out * radius;
    // A quarter turn's arc, near enough, as a quadratic curve through the corner's tangent points.
    for (int k = 0; k <= 8; ++k) {
      const float t = float(k) / 8;
      line.push_back(from * (1 - t) * (1 - t) + corners[i] * 2.0f * t * (1 - t) + to * t * t);
    }
  }
  line.push_back(corners.back());
  return line;
}

}  // namespace

// The first job's drive by the keys as a player steers: he looks down his lane, holds A or D while the road
// bends away from his nose, with a reaction time, and lets go once lined up; he eases off for the corners. Round
// both corners to the hospital no wheel climbs a kerb.
TEST_F(PlayVehicles, TheJobsPickupDrivenByTheKeysTakesBothCornersWithoutTouchingAKerb) {
  car = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) car = spot->Vehicle();
  ASSERT_NE(car, nullptr) << "the job's pickup waits at the kerb";
  GetIn();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  // His lane: on to the next avenue, left into its north-going lane, left at the next crossing into the west-going
  // lane of the hospital's street, to its door.
  const Vec3 spot = missions::FirstWheelsCarSpot(), goal = missions::FirstWheelsGoal();
  const Vec2 turnUp = play::NextCrossingEast({spot.x, spot.z});
  // The avenue has one lane each way: he keeps to the inner side of his, clear of the kerb.
  constexpr float kInsideTheLane = 0.5f;
  const float north = turnUp.x + play::kFirstLane - kInsideTheLane;
  const std::vector<Vec3> lane = RoundedCorners(
      {c().Position(), {north, 0, spot.z}, {north, 0, goal.z}, {goal.x, 0, goal.z}}, 7);
  std::vector<WheelCollider*> wheels;
  car->GetAllInChildren<WheelCollider>(wheels, true);
  ASSERT_EQ(wheels.size(), 4u);
  // Coming up to a crossing, he waits at its mouth while a car moves in it or close by.
  const Vec2 crossings[] = {turnUp, play::NearestCrossing({turnUp.x, goal.z})};
  constexpr float kMouthNear = 9, kMouthFar = 18, kBusy = 22;  // m from the crossing's middle
  auto CrossTraffic = [&] {
    const Vec3 at = c().Position() * Vec3(1, 0, 1);
    for (Vec2 x : crossings) {
      const Vec3 middle(x.x, 0, x.y);
      const float d = Distance(at, middle);
      if (d < kMouthNear || d > kMouthFar || Dot(middle - at, c().Forward()) <= 0) continue;
      SceneObject* other = NearestCar(middle);
      if (other && other != car && BodySpeed(*other) > 1 &&
          Distance(other->transform.Position() * Vec3(1, 0, 1), middle) < kBusy)
        return true;
    }
    return false;
  };

  constexpr int kReaction = 12, kTap = 8;  // frames from seeing to pressing (0.2 s), and of the shortest press
  constexpr float kLead = 0.1f;            // seconds of the nose's swing he allows for
  constexpr float kDeadBand = 3, kCruise = 12, kCorner = 9, kArrival = 4;  // degrees; m/s
  std::vector<int> decisions(kReaction, 0);  // -1 left, 0 none, +1 right: what he chose, in order
  Key steerHeld = Key::None, pedalHeld = Key::None;
  auto hold = [&](Key& slot, Key want) {
    if (want == slot) return;
    if (slot != Key::None) driver.SetKey(slot, false);
    if (want != Key::None) driver.SetKey(want, true);
    slot = want;
  };
  size_t leg = 0;
  int kerbFrames = 0, pressed = 0, pressedFor = 0;
  Vec3 firstKerb{0};
  bool arrived = false;
  for (int frame = 0; frame < 60 * 60 && !arrived; ++frame) {
    const float speed = BodySpeed(*car);
    const LaneView view = LookDownTheLane(lane, leg, c().Position(), 4 + 0.4f * speed);
    Vec3 to = view.target - c().Position();
    to.y = 0;
    Vec3 nose = c().Forward();
    nose.y = 0;
    Vec3 right = c().Right();
    right.y = 0;
    const float error = std::atan2(Dot(to, right), Dot(to, nose)) * kRad2Deg;  // positive: the lane lies to the right
    // He sees the nose swing and lets go before it points where he wants.
    const float swing = car->Get<Rigidbody>()->AngularVelocity().y * kRad2Deg * kLead;
    const float meant = error - swing;
    decisions.push_back(meant > kDeadBand ? 1 : meant < -kDeadBand ? -1 : 0);
    int now = decisions[decisions.size() - 1 - kReaction];
    // A press lasts a tap at least.
    if (now != pressed && pressedFor < kTap && pressed != 0) now = pressed;
    pressedFor = now == pressed ? pressedFor + 1 : 0;
    pressed = now;
    hold(steerHeld, now < 0 ? Key::A : now > 0 ? Key::D : Key::None);
    const bool last = leg + 2 >= lane.size();
    float wanted = kCruise;
    if ((!last && view.toCorner < 30 && view.cornerTurn > 3) || std::fabs(error) > 20) wanted = kCorner;
    if (last && view.toCorner < 20) wanted = kArrival;
    if (CrossTraffic()) hold(pedalHeld, speed > 0.3f ? Key::S : Key::None);
    else hold(pedalHeld, speed < wanted - 0.5f ? Key::W : speed > wanted + 1.5f ? Key::S : Key::None);
    driver.Step();
    for (WheelCollider* wheel : wheels) {
      WheelHit hit;
      if (wheel->GetGroundHit(&hit) && hit.point.y > CityPlan::kGroundHeight + CityPlan::kKerbHeight * 0.5f) {
        if (kerbFrames++ == 0) firstKerb = hit.point;
      }
    }
    arrived = last && view.toCorner < 4;
  }
  hold(steerHeld, Key::None);
  hold(pedalHeld, Key::None);
  EXPECT_TRUE(arrived) << "stopped at " << c().Position().x << ", " << c().Position().z;
  EXPECT_EQ(kerbFrames, 0) << "a wheel first climbed a kerb at " << firstKerb.x << ", " << firstKerb.z;
}


// At town speed a short press of a steering key turns the job's pickup by something between a lane change and a
// street corner, not round in a circle, and once the key is let go the car stops turning within a moment: so a
// player holds a lane and takes a corner by pressing and letting go.
TEST_F(PlayVehicles, AShortSteeringKeyPressAtTownSpeedTurnsThePickupSomeDegreesAndItStopsTurningOnceLetGo) {
  // Out where the street runs straight and open for a long way, in the kerb lane.
  constexpr float kInTheKerbLane = 1.3f;  // m out from the far kerb
  TakeThePickupOut(kInTheKerbLane);
  if (HasFatalFailure()) return;
  Rigidbody* body = car->Get<Rigidbody>();
  auto place = [&] { PutThePickupOut(kInTheKerbLane); };

  constexpr int kPress = 30, kAfter = 30;  // frames: the press (0.5 s), and from letting go to the reading (0.5 s)
  constexpr float kLeast = 20, kMost = 45, kSettled = 8;  // degrees turned; degrees per second still turning
  struct Case {
    Key key;
    float kmh;
  };
  for (const Case& k : {Case{Key::D, 20}, Case{Key::A, 20}, Case{Key::D, 30}, Case{Key::A, 30}}) {
    SCOPED_TRACE(std::string(k.key == Key::D ? "D" : "A") + " at " + std::to_string(int(k.kmh)) + " km/h");
    place();
    driver.Wait(0.5f);
    // The throttle feathered round the speed, as a player keeps his pace through a bend.
    auto pace = [&] { driver.SetKey(Key::W, ForwardSpeed(*car) * 3.6f < k.kmh); };
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
          pace();
          return ForwardSpeed(*car) * 3.6f >= k.kmh;
        },
        10))
        << "up to speed";
    for (int frame = 0; frame < 30; ++frame) pace(), driver.Step();
    auto flat = [](Vec3 v) { return Normalize(Vec3(v.x, 0, v.z)); };
    const Vec3 nose = flat(c().Forward()), right = flat(c().Right());
    driver.SetKey(k.key, true);
    for (int frame = 0; frame < kPress; ++frame) pace(), driver.Step();
    driver.SetKey(k.key, false);
    for (int frame = 0; frame < kAfter; ++frame) pace(), driver.Step();
    driver.SetKey(Key::W, false);
    const Vec3 now = flat(c().Forward());
    const float turned = std::atan2(Dot(now, right), Dot(now, nose)) * kRad2Deg * (k.key == Key::D ? 1 : -1);
    const float turning = std::fabs(body->AngularVelocity().y) * kRad2Deg;
    EXPECT_GT(turned, kLeast) << "the press turns the car";
    EXPECT_LT(turned, kMost) << "a short press is no full turn";
    EXPECT_LT(turning, kSettled) << "let go, the car runs straight again";
    std::printf("%s at %.0f km/h: turned %.1f degrees, still %.1f deg/s\n", k.key == Key::D ? "D" : "A", k.kmh,
                turned, turning);
  }
}

// The same presses of a steering key turn the pickup alike whatever the frame rate: a slow machine draws fewer
// frames over the same seconds, and its player expects the turn, and the car running straight again once he lets
// go, that he gets on a fast one. Each press lasts a whole number of frames at every rate.
TEST_F(PlayVehicles, ASteeringKeyPressTurnsThePickupAlikeAtEveryFrameRate) {
  car = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) car = spot->Vehicle();
  ASSERT_NE(car, nullptr) << "the job's pickup waits at the kerb";
  // Out on the open street, clear of the kerb: a right turn started in the kerb lane puts a wheel against it, and
  // then the kerb, not the steering, decides how far the car turns.
  constexpr float kClearOfTheKerb = 3.8f;  // m out from the far kerb
  TakeThePickupOut(kClearOfTheKerb);
  if (HasFatalFailure()) return;
  Rigidbody* body = car->Get<Rigidbody>();
  auto place = [&] { PutThePickupOut(kClearOfTheKerb); };

  constexpr float kKmh = 25, kAfter = 0.5f;  // town speed; seconds from letting go to the reading
  constexpr float kAlike = 1, kSettled = 8;  // degrees apart at most; degrees per second still turning
  // Frame lengths (s), repeated in turn: steady rates, and an uneven one as a loaded machine draws, whose frames
  // add up to a tenth of a second.
  struct Rate {
    const char* name;
    std::vector<float> frames;
  };
  const Rate rates[] = {{"60 a second", {1.0f / 60}},
                        {"30 a second", {1.0f / 30}},
                        {"20 a second", {1.0f / 20}},
                        {"10 a second", {1.0f / 10}},
                        {"uneven", {0.025f, 0.04f, 0.035f}}};
  bool held = false;  // something came up over the game and held the keys back
  auto seconds = [&](float length, const std::vector<float>& frames, const std::function<void()>& each) {
    float cycle = 0;
    for (float f : frames) cycle += f;
    for (int n = static_cast<int>(length / cycle + 0.5f); n > 0; --n)
      for (float f : frames) {
        each();
        WallClock::Advance(static_cast<int64_t>(f * 1000.0f));
        driver.App().Frame(f);
        held = held || Input::Current()->GameKeysHeld();
      }
  };
  struct Reading {
    float turned, turning;
  };
  auto drive = [&](float press, const std::vector<float>& frames) {
    for (int attempt = 0; attempt < 3; ++attempt) {
      place();
      driver.Wait(0.5f);
      play::TapAwayWhatHoldsTheGame(driver);
      held = false;
      // The throttle feathered round the speed, as a player keeps his pace through a bend.
      auto pace = [&] { driver.SetKey(Key::W, ForwardSpeed(*car) * 3.6f < kKmh); };
      for (int n = 0; n < 100 && ForwardSpeed(*car) * 3.6f < kKmh; ++n) seconds(0.1f, frames, pace);
      seconds(0.5f, frames, pace);
      auto flat = [](Vec3 v) { return Normalize(Vec3(v.x, 0, v.z)); };
      const Vec3 nose = flat(c().Forward()), right = flat(c().Right());
      driver.SetKey(Key::D, true);
      seconds(press, frames, pace);
      driver.SetKey(Key::D, false);
      seconds(kAfter, frames, pace);
      driver.SetKey(Key::W, false);
      const Vec3 now = flat(c().Forward());
      if (!held)
        return Reading{std::atan2(Dot(now, right), Dot(now, nose)) * kRad2Deg,
                       std::fabs(body->AngularVelocity().y) * kRad2Deg};
    }
    ADD_FAILURE() << "something over the game kept holding the keys back";
    return Reading{0, 0};
  };
  for (float press : {0.5f, 0.1f}) {
    const Reading fast = drive(press, rates[0].frames);
    EXPECT_LT(fast.turning, kSettled) << "let go, the car runs straight again";
    for (const Rate& rate : rates) {
      if (&rate == &rates[0]) continue;
      SCOPED_TRACE(std::to_string(press) + " s press, frames " + rate.name);
      const Reading r = drive(press, rate.frames);
      EXPECT_NEAR(r.turned, fast.turned, kAlike) << "turned as far as at 60 frames a second";
      EXPECT_LT(r.turning, kSettled) << "let go, the car runs straight again";
      std::printf("%.1f s press, frames %s: turned %.1f degrees (%.1f at 60), still %.1f deg/s\n", press, rate.name,
                  r.turned, fast.turned, r.turning);
    }
  }
}

}  // namespace
}  // namespace bay
