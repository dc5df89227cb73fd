#include "content/scenes/road_crossings.h"

#include <cmath>

#include "content/scenes/city_scene.h"

namespace bay::roads {

namespace {
constexpr size_t kCrossingMinLinks = 3;  ///< Fewer links make a joint along one road, or its end.
constexpr float kSameStreet = 10;        ///< How far north or south of the point a crossing of its street lies (m).
}  // namespace

Vec2 NearestCrossing(Vec2 p) {
  Vec2 best = p;
  float bestDistance = 1e30f;
  for (const RoadNode& n : SharedCityPlan().nodes)
    if (float d = glm::distance(n.position, p); n.links.size() >= kCrossingMinLinks && d < bestDistance)
      bestDistance = d, best = n.position;
  return best;
}

Vec2 NextCrossingEast(Vec2 p) {
  Vec2 best = p;
  float bestDistance = 1e30f;
  for (const RoadNode& n : SharedCityPlan().nodes)
    if (float d = n.position.x - p.x; n.links.size() >= kCrossingMinLinks &&
                                      std::fabs(n.position.y - p.y) < kSameStreet && d > 0 && d < bestDistance)
      bestDistance = d, best = n.position;
  return best;
}

}  // namespace bay::roads
