/*
 * Decides from trigger contacts with water when a boat's body is free to move and when it is
 * frozen. A water contact updates the sensor at once, while leaving water or first touching land
 * only schedules `WaterExit`, which a new water contact cancels if it comes in time. The static
 * `GameManager::playerIsDrivingBoat` is written by the sensor and read by the handler, which keeps
 * two flags of its own.
 */
#include "vehicles/boat/boat.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {

constexpr int kWaterLayer = 4;
constexpr const char* kWaterExitCall = "WaterExit";

bool IsWater(const Collider& c) { return c.Owner().layer == kWaterLayer; }

bool PlayersLastVehicleIs(const Component& part) {
  PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance();
  DrivableVehicle* last = pim ? pim->LastDrivableVehicle.Get() : nullptr;
  return last && last == part.GetInParent<DrivableVehicle>();
}

}  // namespace

void Boat::ResetData() {
  Log::Info("Reset");
  BoatWaterSensor* sensor = waterSensor.Get();
  if (!sensor) return;
  Collider* trigger = sensor->Owner().Get<Collider>();
  // The flag is cleared while the trigger is off, so a water contact reported after it is switched
  // on again has the last word.
  if (trigger) trigger->SetEnabled(false);
  sensor->InWater = false;
  if (trigger) trigger->SetEnabled(true);
  if (Rigidbody* body = sensor->rb.Get()) body->SetKinematic(false);
}

void BoatWaterSensor::OnEnable() {
  if (!InWater) return;
  if (Rigidbody* body = rb.Get()) body->SetKinematic(false);
}

void BoatWaterSensor::OnTriggerEnter(Collider& other) {
  bool water = IsWater(other);
  if (water) {
    CancelInvoke(kWaterExitCall);
    InWater = true;
    WaterHeight = other.Owner().transform.Position().y;
  }
  // Later contacts stop here: water has already updated the state and cancelled a pending freeze
  // above, and only the first contact goes on to the body and the driving flag.
  if (temp) return;
  temp = true;
  if (water) {
    Log::Info("in water");
    GameManager::playerIsDrivingBoat = true;
    if (Rigidbody* body = rb.Get()) body->SetKinematic(false);
  } else {
    Invoke(kWaterExitCall, kFirstLandDelay, [this] { WaterExit(); });
    Log::Info("Out of water");
  }
}

void BoatWaterSensor::OnTriggerExit(Collider& other) {
  if (!IsWater(other)) return;
  InWater = false;
  Invoke(kWaterExitCall, kLeftWaterDelay, [this] { WaterExit(); });
}

void BoatWaterSensor::WaterExit() {
  // Any vehicle kind may carry the sensor: a water scooter is a motorbike kind.
  DrivableVehicle* vehicle = GetInParent<DrivableVehicle>();
  Log::Info("{}", vehicle ? vehicle->Owner().Name() : std::string("no vehicle"));
  // A boat still off the ground at this moment stays free, and no further call is scheduled from
  // here.
  if (!vehicle || !vehicle->OnGround) return;
  Log::Info("water exit");
  GameManager::playerIsDrivingBoat = false;
  if (Rigidbody* body = rb.Get()) body->SetKinematic(true);
}

void BoatWaterHandler::OnTriggerStay(Collider& other) {
  bool mine = PlayersLastVehicleIs(*this);
  if (IsWater(other)) {
    Log::Debug("boat is in water");
    boatInWater = true;
    if (mine && GameManager::playerIsDrivingBoat) {
      Log::Debug("Player is on the boat and boat is in the water");
      boatRideInWater = true;
    }
    return;
  }
  Log::Debug("boat is notin water");
  boatInWater = false;
  if (!mine) return;
  if (GameManager::playerIsDrivingBoat)
    Log::Debug("Player is on the boat and boat is not in the water");
  else
    Log::Debug("Player is not on the boat and boat is in the water");
  boatRideInWater = false;
}

void WheelWaterDetection::OnFrame() {
  WheelCollider* wheel = wheelCollider.Get();
  if (!wheel) return;
  Vec3 position;
  Quat rotation;
  wheel->WorldPose(&position, &rotation);
  // The ray starts at the lowest point of an upright wheel: with the centre at 1 m, a radius of
  // 0.4 m and the default length, it covers heights from 0.6 m down to 0.1 m.
  Vec3 from = position - Vec3(0, wheel->radius, 0);
  if (Physics::Raycast(from, Vec3(0, -1, 0), nullptr, fixedRayLength, waterLayer))
    Log::Debug("Wheel is in water!");
  else
    Log::Debug("Wheel is not in water.");
}

}  // namespace bay
