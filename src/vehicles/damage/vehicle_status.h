#pragma once

#include <vector>

#include "player/damage/hit_entity.h"

namespace bay {

/// The damage entity of a vehicle, on the child that holds the body collider. Only health and the damage steps
/// by health fraction exist so far.
class VehicleStatus : public HitEntity {
 public:
  enum class SmokeState { None = 0, Low = 1, Medium = 2, Critical = 3 };
  static constexpr float kLowSmokeFraction = 0.7f;
  static constexpr float kMediumSmokeFraction = 0.5f;
  static constexpr float kCriticalSmokeFraction = 0.2f;

  bool IsArmored = false;  ///< The driver cannot be hurt through the vehicle.
  std::vector<Ref<Collider>> AdditionalColliders;  ///< Further colliders the camera ignores while the player drives.

  /// The chase camera passes through the vehicle while the player drives it.
  void SetCameraIgnoreCollision();
  void RemoveCameraIgnoreCollision();

  /// The damage step for the current health fraction.
  SmokeState GetSmokeState() const;

 private:
  std::vector<Ref<Component>> ignoreCollisionsInstance;
};

}  // namespace bay
