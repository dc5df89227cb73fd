#pragma once
// What playthroughs read of the live traffic, kept apart from the input headers.

#include <vector>

#include "platform/math/math.h"

namespace bay {

struct CarProbe {
  const void* id = nullptr;
  Vec3 position{0};
  float upY = 1;
  bool seated = false;    ///< A posed driver sits at the wheel.
  bool hasProxy = false;  ///< The vehicle's current driver is the seated driver's hit proxy.
  bool driven = false;    ///< A traffic driver steers it.
  float offLane = 0;      ///< Distance from the driver's lane segment (m).
  bool police = false;    ///< A chase autopilot drives it.
};

std::vector<CarProbe> ProbeTraffic();

}  // namespace bay

namespace bay {
/// The chase autopilots of the live police cars: whether each has let its crew out.
struct PoliceProbe {
  const void* id = nullptr;
  Vec3 position{0};
  bool crewOut = false;
  bool working = false;
};
std::vector<PoliceProbe> ProbePolice();
/// Where the police NPCs out of their cars and on foot stand.
std::vector<Vec3> PoliceOnFootPositions();
/// How many police NPCs are out of their cars and on foot.
int PoliceOnFoot();
}  // namespace bay

namespace bay {
class DummyDriver;
class DrivableVehicle;
/// The first live traffic car with a seated driver, or none.
DummyDriver* FirstSeatedDriver(DrivableVehicle** vehicle = nullptr);
}  // namespace bay

namespace bay {
class HitEntity;
struct VehicleProbe {
  Vec3 exitPoint[5]{};
  float motorTorque = 0;  ///< Summed over the wheels.
  float brakeTorque = 0;  ///< Smallest over the wheels.
  bool trafficDriven = false;
  bool hasDummyDriver = false;
  const HitEntity* currentDriver = nullptr;
};
VehicleProbe ProbeVehicle(DrivableVehicle& vehicle);
}  // namespace bay

namespace bay {
struct CarPose {
  Vec3 position{0}, forward{0}, right{0};
  float speed = 0;
};
CarPose PoseOf(DrivableVehicle& vehicle);
}  // namespace bay
