#pragma once

#include <cstdint>

#include "platform/math/math.h"
#include "platform/physics/physics.h"

namespace bay {

/// Where a road vehicle called up by phone is put down: in the kerb lane of the road nearest the point ahead of the
/// hero, facing along the lane, on a stretch where its body meets no prop, wall, person or other vehicle.
class DeliverySpot {
 public:
  static constexpr float kRoadReach = 25;     ///< Farthest kerb lane from the point ahead that is used (m).
  static constexpr float kSearchStep = 1.5f;  ///< Along the lane between two tries (m).
  static constexpr float kSearchReach = 20;   ///< Farthest try from the first along one lane, each way (m).
  static constexpr float kClearance = 0.3f;   ///< Room kept round the body (m).
  static constexpr float kJunctionGap = 1;    ///< Kept from a lane's ends, where it meets a crossing (m).
  static constexpr float kGroundProbe = 4;    ///< Height above the lane from which the road is looked for (m).
  static constexpr float kLaneLift = 0.5f;    ///< Lanes of the road map run this far above the road (m).

  int32_t BlockingLayers = 0;  ///< What the body may not meet: props, walls, people, vehicles.
  int32_t GroundLayers = 0;    ///< What the body stands on.

  /// The pose on the road for a vehicle of `size` (width, height, length; m) near `ahead`. False when no kerb lane
  /// lies within reach or none has a clear stretch; the caller then keeps its own point.
  bool Find(const Vec3& ahead, const Vec3& size, Pose* pose) const;

 private:
  /// The body of `size` standing at `foot` with `rotation` meets nothing it may not.
  bool IsClear(const Vec3& foot, const Quat& rotation, const Vec3& size) const;
  /// The road's height under `point`, or the point's own height when nothing is found.
  float GroundUnder(const Vec3& point) const;
};

}  // namespace bay
