#pragma once
/// Traffic lights at the city's four-way crossings: per crossing one light for the north-south approaches and one,
/// in the opposite phase, for the east-west ones, each with stop boxes over its incoming lanes and the lamps of its
/// colours on the signal poles of the plan that face those lanes.

#include "content/city/city_plan.h"

namespace bay {

class SceneObject;

struct CityTrafficLightSettings {
  static constexpr float kRedTime = 10;       ///< s; equal to green, so both directions get the same share.
  static constexpr float kYellowTime = 2;     ///< s; both directions stop meanwhile.
  static constexpr float kGreenTime = 10;     ///< s.
  static constexpr float kStopBoxLength = 2;  ///< Along the approach (m).
  static constexpr float kStopBoxHeight = 2;  ///< m; stands on the road.
  static constexpr float kStopLineGap = 1;    ///< Between the crossing road's paving and the box (m).
};

/// Builds the lights under one parent object and returns it.
SceneObject& BuildCityTrafficLights(const CityPlan& plan, SceneObject* parent = nullptr);

}  // namespace bay
