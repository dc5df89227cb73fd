/*
 * Takes snapshots of live traffic for tests. The probes that return lists walk the traffic
 * manager's vehicles or NPCs, skip entries that no longer resolve, and copy values out, so a
 * result describes the moment of the call and does not follow a car afterwards. With no traffic
 * manager they come back empty, which a caller cannot tell from an empty street. The probes that
 * take a vehicle reference work without the manager.
 */
#include "population/traffic_probe.h"

#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "population/npc/base_npc.h"
#include "population/npc/driver_status.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {

std::vector<CarProbe> ProbeTraffic() {
  std::vector<CarProbe> out;
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic) return out;
  for (const auto& v : traffic->spawnedVehicle) {
    DrivableVehicle* vehicle = v.Get();
    if (!vehicle) continue;
    CarProbe p;
    p.id = vehicle;
    p.position = vehicle->MainRigidbodyPosition();
    // The vertical part of the up vector: 1 when upright, 0 on its side, -1 on its roof.
    p.upY = vehicle->GetTransform().Up().y;
    auto* seat = vehicle->Owner().GetInChildren<DummyDriver>();
    p.seated = seat && seat->HaveDriver();
    // The current driver must be set before the comparison, otherwise two null pointers would
    // count as a match.
    p.hasProxy = seat && vehicle->CurrentDriver && vehicle->CurrentDriver.Get() == seat->Status();
    if (auto* t = vehicle->Owner().GetInChildren<TrafficDriver>()) {
      p.driven = true;
      Vec3 lane = t->target - t->startLine;
      float length = Length(lane);
      // Cross product over lane length gives the perpendicular distance to the endless line
      // through both points, so being past either end adds nothing. With lane (0,0,10) and target
      // minus position (3,0,4), the cross product has length 30 and the result is 3. A lane
      // shorter than 1e-3 reports 0 to avoid dividing by almost nothing.
      p.offLane = length < 1e-3f ? 0 : Length(Cross(lane, t->target - p.position)) / length;
    }
    p.police = vehicle->Owner().GetInChildren<Autopilot>() != nullptr;
    out.push_back(p);
  }
  return out;
}

}  // namespace bay

namespace bay {
std::vector<PoliceProbe> ProbePolice() {
  std::vector<PoliceProbe> out;
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic) return out;
  for (const auto& v : traffic->spawnedVehicle) {
    DrivableVehicle* vehicle = v.Get();
    Autopilot* autopilot = vehicle ? vehicle->Owner().GetInChildren<Autopilot>() : nullptr;
    if (!autopilot) continue;
    // Filled by position, so the order must match the fields of PoliceProbe; its last two are both
    // bool and would swap unnoticed.
    out.push_back({vehicle, vehicle->MainRigidbodyPosition(), autopilot->DriverExit, autopilot->isWorking});
  }
  return out;
}

std::vector<Vec3> PoliceOnFootPositions() {
  std::vector<Vec3> out;
  if (TrafficManager* traffic = TrafficManager::TryInstance())
    for (const auto& npc : traffic->spawnedNpcs)
      if (npc && npc->StatusNpc && npc->StatusNpc->faction == Faction::Police && npc->Owner().ActiveInHierarchy())
        out.push_back(npc->Owner().transform.Position());
  return out;
}

int PoliceOnFoot() { return static_cast<int>(PoliceOnFootPositions().size()); }
}  // namespace bay

namespace bay {
DummyDriver* FirstSeatedDriver(DrivableVehicle** out) {
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic) return nullptr;
  for (const auto& v : traffic->spawnedVehicle) {
    DrivableVehicle* vehicle = v.Get();
    auto* seat = vehicle ? vehicle->Owner().GetInChildren<DummyDriver>() : nullptr;
    if (!seat || !seat->HaveDriver() || !vehicle->Owner().GetInChildren<TrafficDriver>()) continue;
    // Written only on success, so a caller's pointer keeps its old value when nullptr is returned.
    if (out) *out = vehicle;
    return seat;
  }
  return nullptr;
}
}  // namespace bay

namespace bay {
VehicleProbe ProbeVehicle(DrivableVehicle& vehicle) {
  VehicleProbe p;
  // Slots keep their index: a missing or unresolved entry leaves its exitPoint at the default
  // instead of shifting later ones down.
  for (size_t i = 0; i < 5 && i < vehicle.VehiclePoints.EnterFromPositions.size(); ++i)
    if (auto* o = vehicle.VehiclePoints.EnterFromPositions[i].Get()) p.exitPoint[i] = o->transform.Position();
  std::vector<WheelCollider*> wheels;
  vehicle.CollectWheels(wheels);
  // Starts high so the first wheel replaces it; a vehicle without wheels reports 1e9. Brakes of 0
  // and 50 give 0, so a positive result means every wheel is braked.
  p.brakeTorque = 1e9f;
  for (WheelCollider* w : wheels) {
    p.motorTorque += w->motorTorque;
    p.brakeTorque = std::min(p.brakeTorque, w->brakeTorque);
  }
  p.trafficDriven = vehicle.Owner().GetInChildren<TrafficDriver>() != nullptr;
  p.hasDummyDriver = vehicle.Owner().GetInChildren<DummyDriver>() != nullptr;
  p.currentDriver = vehicle.CurrentDriver.Get();
  return p;
}
}  // namespace bay

namespace bay {
CarPose PoseOf(DrivableVehicle& vehicle) {
  Transform& t = vehicle.GetTransform();
  Rigidbody* body = vehicle.MainRigidbody();
  return {t.Position(), t.Forward(), t.Right(), body ? Length(body->Velocity()) : 0};
}
}  // namespace bay
