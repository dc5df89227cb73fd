#pragma once
// Spots in the real city that play tests stand the hero at.

#include <algorithm>
#include <cmath>

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "platform/physics/physics.h"

namespace bay::play {

/// A point in the far kerb lane of the spawn's street, `east` metres along from the spawn and `fromKerb` metres out
/// from its kerb: open road with the cars parked by the spawn still about.
inline Vec3 DownTheSpawnStreet(float east, float fromKerb = 1.3f) {
  const CityPlan& plan = SharedCityPlan();
  const Vec2 spawn = plan.FindLandmark("PlayerSpawn")->position;
  Vec2 centre = spawn;
  float nearest = 1e30f;
  for (const RoadNode& n : plan.nodes)
    if (float d = glm::distance(n.position, spawn); d < nearest) nearest = d, centre = n.position;
  const float farKerb = 2 * centre.y - (spawn.y - CityPlan::kSidewalkWidth * 0.5f);
  return Vec3(spawn.x + east, CityPlan::kGroundHeight, farKerb + (centre.y > farKerb ? fromKerb : -fromKerb));
}

/// How far a point lies outside the nearest road of the plan: 0 on the carriageway, else metres beyond its edge.
inline float BeyondTheRoad(Vec3 at) { return SharedCityPlan().BeyondTheRoads(Vec2(at.x, at.z)); }

/// Open sea off a landmark: the first point south of it, from 8 m out in steps of 4 m, under which no ground rises
/// above the water's depth, on the sea's surface.
inline bool OpenSeaOff(const Landmark& l, Vec3* at) {
  for (float off = 8; off < 80; off += 4) {
    const Vec3 p(l.position.x, 5, l.position.y - off);
    RaycastHit hit;
    const bool ground =
        Physics::Raycast(p, kVec3Down, &hit, 20, static_cast<int32_t>(layers::kGroundMask), TriggerQuery::Ignore);
    if (!ground || hit.point.y < CityPlan::kSeaLevel - 2.5f) {
      *at = Vec3(p.x, CityPlan::kSeaLevel, p.z);
      return true;
    }
  }
  return false;
}

/// The street face of the nearest building of 6 to 25 m: a point on it at chest height and its outward normal, and
/// the height of the roof just inside it, which is to be at least `lowestRoof` (a house's eaves come well below its
/// ridge).
inline bool NearestFacade(const Vec3& from, Vec3* point, Vec3* normal, float* roof, float lowestRoof = 0) {
  float best = 300;
  bool found = false;
  for (const Lot& lot : SharedCityPlan().lots) {
    if (lot.height < 6 || lot.height > 25 || lot.shopFront) continue;
    const GroundRect walls = lot.Footprint();
    const Vec2 c = walls.Center();
    const Vec3 outside(c.x, CityPlan::kGroundHeight + 1.5f, walls.min.y - 4);
    const float d = Distance(Vec3(from.x, 0, from.z), Vec3(outside.x, 0, outside.z));
    if (d >= best) continue;
    RaycastHit hit;
    if (!Physics::Raycast(outside, Vec3(0, 0, 1), &hit, walls.Size().y,
                          static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject})), TriggerQuery::Ignore) ||
        std::fabs(hit.normal.y) > 0.2f || hit.distance < 2.5f || hit.distance > 5)
      continue;
    RaycastHit top;
    if (!Physics::Raycast(hit.point + Vec3(0, 0, 1) + Vec3(0, 150, 0), kVec3Down, &top, 200,
                          static_cast<int32_t>(layers::kGroundMask), TriggerQuery::Ignore) ||
        top.point.y < lowestRoof)
      continue;
    best = d;
    *point = hit.point;
    *normal = Normalize(Vec3(hit.normal.x, 0, hit.normal.z));
    *roof = top.point.y;
    found = true;
  }
  return found;
}

}  // namespace bay::play
