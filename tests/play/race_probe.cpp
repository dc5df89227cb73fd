#include "play/race_probe.h"

#include <algorithm>
#include <limits>

#include "missions/races/race_standings.h"
#include "platform/core/scene_object.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

int VehiclesTagged(const std::string& tag) {
  int n = 0;
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
    if (v->Owner().ActiveInHierarchy() && v->Owner().CompareTag(tag)) ++n;
  return n;
}

Vec3 PlayerRaceCarPosition() {
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
    if (v->Owner().CompareTag("PlayerRacer")) return v->MainRigidbodyPosition();
  return Vec3(0);
}

float StandingsMinX() {
  float x = std::numeric_limits<float>::infinity();
  if (RacePositionController* standings = RacePositionController::Instance())
    for (Racer* r : standings->GetRaceTable())
      if (DrivableVehicle* v = r->GetDrivableVehicle()) x = std::min(x, v->MainRigidbodyPosition().x);
  return x;
}

}  // namespace bay
