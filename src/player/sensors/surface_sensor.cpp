/*
 * Probes straight down from the sensor and sorts the hits into ground and water, on top of the
 * trigger count kept by the base class. CheckSurface works out all three flags anew, but a height
 * changes only when a hit supplies one, so a reader needs the flag to know whether the height is
 * current.
 */
#include "player/sensors/surface_sensor.h"

#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"

namespace bay {

void SurfaceSensor::OnCreate() {
  WaterSensor::OnCreate();
  surfaceRaycastHits.reserve(kHitBufferSize);
}

void SurfaceSensor::Reset() {
  WaterSensor::Reset();
  groundHeight = defaultSurfaceHeight;
}

void SurfaceSensor::CheckSurface() {
  currSurfaceStatePack.InWater = waterTriggersCount > 0;
  surfaceRaycastHits.clear();
  Vec3 origin = Owner().transform.Position() + TransformPositionOffset;
  int n = Physics::RaycastNonAlloc(origin, kVec3Down, currentHits, CheckingRayLenght, SurfaceLayerMask,
                                   TriggerQuery::Collide);
  surfaceRaycastHits.assign(currentHits.begin(), currentHits.begin() + n);
  currSurfaceStatePack.AboveGround = false;
  currSurfaceStatePack.AboveWater = false;
  bool firstWater = true, firstGround = true;
  for (const RaycastHit& hit : surfaceRaycastHits) {
    // The sensor's own colliders (the character's capsule) are not the ground below it.
    if (hit.object && (hit.object == &Owner() || hit.object->transform.IsChildOf(Owner().transform))) continue;
    int layer = hit.object ? hit.object->layer : -1;
    if (WaterLayerNumber >= 0 && layer == WaterLayerNumber) {
      currSurfaceStatePack.AboveWater = true;
      // Inside a volume the height taken on entering it stands; the ray supplies the height only
      // from outside.
      if (!currSurfaceStatePack.InWater) {
        waterHeight = firstWater ? hit.point.y : std::max(waterHeight, hit.point.y);
        firstWater = false;
      }
    } else if (!hit.isTrigger) {
      currSurfaceStatePack.AboveGround = true;
      // The highest hit wins whatever order the hits come in: ground at 1.0 and 2.5 gives 2.5.
      groundHeight = firstGround ? hit.point.y : std::max(groundHeight, hit.point.y);
      firstGround = false;
    }
  }
  // The flags exclude each other for water: being inside overrides a surface found by the ray.
  if (currSurfaceStatePack.InWater) currSurfaceStatePack.AboveWater = false;
}

}  // namespace bay
