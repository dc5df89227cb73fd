#pragma once
/// The vehicle playthroughs' fixture: the gameplay scene booted with the hero beside a parked car, the keys a player
/// presses and holds, and the steps that take a car or a kind out to where a test drives it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <functional>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "camera_input/collision/camera_collision.h"
#include "camera_input/controls/control_panel.h"
#include "camera_input/controls/controls.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "combat/effects/laser_tracer.h"
#include "combat/projectiles/projectile.h"
#include "combat/weapons/range_weapon_projectile.h"
#include "combat/weapons/ranged_weapon.h"
#include "content/missions/island_missions.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "content/shop/shop_catalogue.h"
#include "economy/shop/shop_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "hud/values/danger_indicator.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "platform/animation/skeleton.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/system/spline_follower.h"
#include "platform/ui/ui.h"
#include "play/city_spots.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/aiming/target_manager.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"
#include "player/ragdoll/game_stat.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/sectors/sector_manager.h"
#include "services/ads/in_game_ad.h"
#include "vehicles/air/helicopter_controller.h"
#include "vehicles/boat/boat.h"
#include "vehicles/car/car_controller.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/garage/garage_manager.h"
#include "vehicles/train/train_manager.h"
#include "vehicles/transformer/transformer.h"

namespace bay {

/// Boots the gameplay scene with the hero beside the parked car nearest the spawn; from then on only keys act.
class PlayVehicles : public play::HeroInTheCity {
 public:
  /// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
  static void Shot(GameDriver& driver, const char* name) {
    play::ShotIfAsked(driver, name);
  }

 protected:
  void SetUp() override {
    play::HeroInTheCity::SetUp();
    if (HasFatalFailure()) return;
    // The parked car nearest the spawn.
    car = NearestCar(hero->GetTransform().Position());
    ASSERT_NE(car, nullptr);
  }

  void Press(Key key) { bay::Press(driver, key); }
  void Hold(Key key, float seconds) { bay::Hold(driver, key, seconds); }
  float Speed() { return BodySpeed(*car); }
  Modes::Type CameraMode() { return CameraManager::Instance()->GetCurrentCameraMode()->Type(); }
  ControlsType Panel() { return ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(); }
  /// Walks to the driver's door of `car` and gets in by the button.
  void GetIn() {
    Transform& c = car->transform;
    hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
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
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
  }
  SceneObject* NearestScooter() {
    SceneObject* boat = NearestOfKind(hero->GetTransform().Position(), VehicleType::Motorbike);
    return boat && boat->Get<Boat>() && Distance(boat->transform.Position(), hero->GetTransform().Position()) < 10
               ? boat
               : nullptr;
  }
  /// The hero walks down to the scooter moored by the harbour's slipway and gets on: the scooter, or nullptr when it
  /// is not there or he did not get on.
  SceneObject* BoardTheMooredScooter() {
    SceneObject* berth = SceneObject::Find("ScooterBerth", true);
    if (!berth) return nullptr;
    hero->GetTransform().SetPosition(berth->transform.Position() + Vec3(-4.5f, 1.5f, 0));
    if (!driver.WaitUntil([&] { return NearestScooter() != nullptr; }, 6)) return nullptr;
    SceneObject* boat = NearestScooter();
    if (!bay::WalkTo(
            driver, hero->Owner(), [&] { return boat->transform.Position(); }, [] { return play::Shows("GetInVehicle"); },
            10))
      return nullptr;
    Press(Key::F);
    return driver.WaitUntil([&] { return interactions->inVehicle; }, 2) ? boat : nullptr;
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
  /// The tank at its spot with the hero boarded; nullptr when it is not there or he did not get in.
  SceneObject* BoardTheTank() {
    SceneObject* tank = KindAtSpot("TankSpot", VehicleType::Tank);
    if (!tank) return nullptr;
    Transform& t = tank->transform;
    hero->GetTransform().SetPosition(t.Position() - t.Right() * 2.8f - Vec3(0, 0.4f, 0));
    if (!driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 3)) return nullptr;
    Press(Key::F);
    return driver.WaitUntil([&] { return interactions->inVehicle; }, 8) ? tank : nullptr;
  }
  /// Kills the hero with the debug kill key, as anything does that takes his last health, and waits for the revive
  /// offer, where time stands still; its "no" makes the death final.
  void KillToTheReviveOffer() {
    driver.SetKey(Key::KeypadMinus, true);
    driver.Step();
    driver.SetKey(Key::KeypadMinus, false);
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("NoReviveButton"); }, 3)) << "the revive offer";
  }
  /// Kills the hero and declines the revive offer: the hips of the body he falls as at once, or none.
  Transform* DieToTheBody() {
    KillToTheReviveOffer();
    if (HasFatalFailure() || !driver.Tap("NoReviveButton") ||
        !driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 0.1f))
      return nullptr;
    return GameStat::FindHips(hero->CurrentRagdoll()->transform);
  }
  /// The next parked car ahead of the one nearest the spawn.
  SceneObject* CarAhead() {
    SceneObject* ahead = NearestCar(c().Position() + c().Forward() * 13.0f);
    return ahead == car ? nullptr : ahead;
  }

  SceneObject* car = nullptr;
};

}  // namespace bay
