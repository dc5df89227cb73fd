#pragma once
/// The city's car traffic: the car line-up as templates, the drivers that sit at their wheels, the traffic and
/// police drivers, the traffic lights and the navigation mesh over the roads that police cars find their way by.

#include <vector>

namespace bay {

class SceneObject;
class TrafficManager;
struct CityPlan;

namespace population {

inline constexpr float kTrafficBoxWidth = 1.6f;   ///< The traffic driver's box ahead: narrower than a lane (m).
inline constexpr float kTrafficBoxHeight = 1.0f;  ///< m.
inline constexpr float kSensorHeight = 1.2f;      ///< The police car's sensor boxes before sizing (m).
inline constexpr float kBlockingSensorWidth = 1.0f;

/// The city's car templates, made once and kept while the engine keeps its templates.
const std::vector<SceneObject*>& CityCarTemplates();
/// Gives the manager its car templates, drivers, caps, lights and the roads' navigation mesh.
void AddCityTraffic(TrafficManager& traffic, const CityPlan& plan, int vehicleCap);
/// Bakes the navigation mesh over the plan's roads and junctions; false without a navigation module.
bool BakeRoadNavigation(const CityPlan& plan);

}  // namespace population
}  // namespace bay
