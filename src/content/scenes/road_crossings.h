#pragma once
/// Crossings of the island's roads and the middle of a road's first lane, for whoever plans a drive along the
/// streets by their nodes (a scripted player, the picture tour, the first job's route).

#include "content/city/city_plan.h"

namespace bay::roads {

/// From a road's centre line to the middle of its first lane (m).
inline constexpr float kFirstLane = CityPlan::kLaneSpacer + CityPlan::kLaneWidth * 0.5f;

/// The road crossing nearest to a point: a node where more than two roads meet, not a joint along a straight road.
Vec2 NearestCrossing(Vec2 p);
/// The first crossing east of a point on a street: the next avenue a driver heading east comes to; the point
/// itself when there is none.
Vec2 NextCrossingEast(Vec2 p);

}  // namespace bay::roads
