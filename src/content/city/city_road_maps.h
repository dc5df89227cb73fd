#pragma once
/// The city's two road maps, baked from the island plan: vehicle lanes on the road centre lines and walking lines
/// round every block, joined by crossings at the corners.

#include <string>

#include "content/city/city_plan.h"

namespace bay {

struct CityRoadMapTexts {
  std::string vehicles;   ///< Map text of the vehicle lanes.
  std::string sidewalks;  ///< Map text of the sidewalks.
};

struct CityRoadMapSettings {
  static constexpr float kJunctionSpeedLimit = 20;   ///< km/h at crossings and bends, where cars turn.
  static constexpr float kSidewalkSpacer = 0.5f;     ///< Keeps opposing walkers apart (m).
  static constexpr float kWalkLineFromBlock = 1.5f;  ///< Walking line's distance outside the block edge (m).
  static constexpr int kSidewalkLineCount = 1;
};

class TrafficManager;

/// Bakes both maps from the plan; the same plan always gives the same texts.
CityRoadMapTexts BakeCityRoadMaps(const CityPlan& plan);
/// Gives the manager both baked maps and the plan's lane width.
void AssignCityRoadMaps(TrafficManager& manager, const CityPlan& plan);

}  // namespace bay
