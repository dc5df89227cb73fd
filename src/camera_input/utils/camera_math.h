#pragma once
/// Angle and direction helpers of the camera code. Orbit angles are radians: heading from +z toward +x, elevation
/// positive upward.

#include <limits>

#include "platform/math/math.h"

namespace bay {

/// The smallest positive float: an input or length at or below it counts as none.
inline constexpr float kSmallest = std::numeric_limits<float>::denorm_min();
/// A look direction whose squared length is at or below this is too short to turn the view toward.
inline constexpr float kTinyLook = 1e-5f;

class Math {
 public:
  static void ToSpherical(const Vec3& dir, float& rotX, float& rotZ);
  static void ToCartesian(float rotX, float rotZ, Vec3& dir);
  /// The unit horizontal part of v; zero when that part is 1e-5 long or less.
  static Vec3 VectorXZ(const Vec3& v);
  /// Keeps the forward direction and removes roll.
  static void CorrectRotationUp(Quat& rot);
  /// Wraps once each way into [−π, π]; angles beyond ±3π stay outside.
  static void ToPIRange(float& angle);
  /// Wraps any angle into (−π, π].
  static float WrapPi(float angle);
  static float NormalizeValueInRange(float a, float min, float max);
  static float ConvergeToValue(float target, float val, float timeRel, float speedPerSec);
};

}  // namespace bay
