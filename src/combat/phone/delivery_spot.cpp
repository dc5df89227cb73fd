#include "combat/phone/delivery_spot.h"

#include <algorithm>
#include <vector>

#include "platform/physics/collider.h"
#include "population/roads/road_point.h"
#include "population/traffic/traffic_manager.h"

namespace bay {

namespace {
/// A kerb lane of the vehicle map, and where along it the point ahead lies.
struct Lane {
  Vec3 start{0}, end{0};
  float along = 0;     ///< Distance from the start to the point ahead's foot (m).
  float distance = 0;  ///< Across the ground from the point ahead to the lane (m).
};

Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }

/// Every kerb lane within reach of `ahead`, nearest first.
std::vector<Lane> KerbLanesNear(const TrafficManager& traffic, const Vec3& ahead, float reach) {
  std::vector<Lane> lanes;
  for (const RoadPoint* from : traffic.listRoadPoints)
    for (const RoadLink& link : from->RoadLinks) {
      if (!link.Link) continue;
      const int kerb = std::min(from->LineCount, link.Link->LineCount);
      if (kerb < 1) continue;
      Lane lane;
      traffic.CalcTargetPoint(*from, *link.Link, kerb, lane.start, lane.end);
      const Vec3 way = Flat(lane.end - lane.start);
      const float length = Length(way);
      if (length < 1e-3f) continue;
      lane.along = std::clamp(Dot(Flat(ahead - lane.start), way / length), 0.f, length);
      lane.distance = Length(Flat(lane.start + way / length * lane.along - ahead));
      if (lane.distance <= reach) lanes.push_back(lane);
    }
  std::stable_sort(lanes.begin(), lanes.end(), [](const Lane& a, const Lane& b) { return a.distance < b.distance; });
  return lanes;
}
}  // namespace

bool DeliverySpot::Find(const Vec3& ahead, const Vec3& size, Pose* pose) const {
  const TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic || !pose) return false;
  const float halfLength = size.z * 0.5f + kClearance + kJunctionGap;
  for (const Lane& lane : KerbLanesNear(*traffic, ahead, kRoadReach)) {
    const Vec3 way = Flat(lane.end - lane.start);
    const float length = Length(way);
    if (length < halfLength * 2) continue;
    const Vec3 dir = way / length;
    const Quat rotation = LookRotation(dir, kVec3Up);
    const float first = std::clamp(lane.along, halfLength, length - halfLength);
    // Outward from the nearest place, one step each way in turn.
    for (float offset = 0; offset <= kSearchReach; offset += kSearchStep)
      for (float sign : {1.f, -1.f}) {
        if (offset == 0 && sign < 0) continue;
        const float at = first + sign * offset;
        if (at < halfLength || at > length - halfLength) continue;
        Vec3 foot = lane.start + dir * at;
        foot.y = GroundUnder(foot);
        if (!IsClear(foot, rotation, size)) continue;
        *pose = {foot, rotation};
        return true;
      }
  }
  return false;
}

bool DeliverySpot::IsClear(const Vec3& foot, const Quat& rotation, const Vec3& size) const {
  // The box starts a little over the road, so the road and the kerb beside the lane are no obstacle.
  const Vec3 half(size.x * 0.5f + kClearance, size.y * 0.5f, size.z * 0.5f + kClearance);
  const Vec3 centre = foot + kVec3Up * (half.y + kClearance);
  for (Collider* c : Physics::OverlapBox(centre, half, rotation, BlockingLayers, TriggerQuery::Ignore))
    if (!c->IsTrigger()) return false;
  return true;
}

float DeliverySpot::GroundUnder(const Vec3& point) const {
  RaycastHit hit;
  if (Physics::Raycast(point + kVec3Up * kGroundProbe, -kVec3Up, &hit, kGroundProbe * 2, GroundLayers,
                       TriggerQuery::Ignore))
    return hit.point.y;
  return point.y - kLaneLift;
}

}  // namespace bay
