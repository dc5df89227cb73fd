/*
 * Casts a ray forward for the nearest steep face, then one down just past it for the top, whose
 * height over the feet picks the type; a miss by either gives a default `Obstacle`.
 */
#include "player/motor/obstacle_helper.h"

namespace bay {

Obstacle ObstacleHelper::FindObstacle(const Vec3& pos, const Vec3& dir, float maxDistance, float maxHeight,
                                      int32_t layerMask) {
  Vec3 direction = Length(dir) > 1e-5f ? Normalize(dir) : Vec3(0);
  Vec3 origin = pos + kVec3Up * kProbeRise;
  const RaycastHit* wall = nullptr;
  auto hits = Physics::RaycastAll(origin, direction, maxDistance, layerMask, TriggerQuery::Collide);
  for (const RaycastHit& h : hits) {
    if (h.isTrigger || Dot(h.normal, kVec3Up) >= kWallUpLimit) continue;
    if (!wall || h.distance < wall->distance) wall = &h;
  }
  if (!wall) return {};
  Vec3 topOrigin = wall->point + dir * kTopProbeStep + kVec3Up * maxHeight;
  const RaycastHit* top = nullptr;
  auto tops = Physics::RaycastAll(topOrigin, kVec3Down, maxHeight, LayerMask::kAll, TriggerQuery::Collide);
  for (const RaycastHit& h : tops) {
    if (h.isTrigger) continue;
    if (!top || h.distance < top->distance) top = &h;
  }
  if (!top) return {};
  Obstacle o;
  o.Type = GetType(pos, top->point);
  o.WallPoint = top->point;
  o.WallNormal = wall->normal;
  // Measured down from the probe, not up from the feet: with `maxHeight` 3, a level ray that hits
  // 0.5 m up and a top at 1.2 m, this is 3.5 - 1.2 = 2.3.
  o.Height = top->distance;
  o.Distance = wall->distance;
  return o;
}

ObstacleType ObstacleHelper::GetType(const Vec3& ground, const Vec3& wall) {
  RaycastHit hit;
  if (Physics::Raycast(wall, kVec3Up, &hit, Physics::kInfinity, LayerMask::kDefaultRaycast, TriggerQuery::Ignore) &&
      hit.distance < HeightCharacter)
    return ObstacleType::None;
  // Each limit belongs to the class above it: 1.2 m is medium, exactly 1.5 m is high and 3 m is
  // none.
  float h = wall.y - ground.y;
  if (h < HeightObstacleLow) return ObstacleType::ObstacleLow;
  if (h < HeightObstacleMid) return ObstacleType::ObstacleMedium;
  if (h < HeightObstacleHigh) return ObstacleType::ObstacleHigh;
  return ObstacleType::None;
}

}  // namespace bay
