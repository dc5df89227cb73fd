/*
 * Converts directions to heading and elevation angles and back, with the wrapping, range and
 * stepping arithmetic around them; no state is kept, and several functions write their result into
 * an argument.
 */
#include "camera_input/utils/camera_math.h"

#include <cmath>

namespace bay {

namespace {
constexpr float kHorizontalEpsilon = 1e-5f;
}

void Math::ToSpherical(const Vec3& dir, float& rotX, float& rotZ) {
  rotX = std::atan2(dir.x, dir.z);
  rotZ = std::atan2(dir.y, std::sqrt(dir.x * dir.x + dir.z * dir.z));
}

void Math::ToCartesian(float rotX, float rotZ, Vec3& dir) {
  dir = Vec3(std::sin(rotX) * std::cos(rotZ), std::sin(rotZ), std::cos(rotX) * std::cos(rotZ));
}

Vec3 Math::VectorXZ(const Vec3& v) {
  Vec3 h(v.x, 0, v.z);
  float len = std::sqrt(h.x * h.x + h.z * h.z);
  return len > kHorizontalEpsilon ? h / len : kVec3Zero;
}

void Math::CorrectRotationUp(Quat& rot) { rot = LookRotation(rot * kVec3Forward, kVec3Up); }

void Math::ToPIRange(float& angle) {
  if (angle < -kPi) angle += 2 * kPi;
  if (angle > kPi) angle -= 2 * kPi;
}

float Math::WrapPi(float angle) {
  if (!std::isfinite(angle)) return 0;
  // fmod keeps the sign of its input, so zero and below are moved up a full turn next: −π gives 0,
  // then 2π, and comes back as π.
  float a = std::fmod(angle + kPi, 2 * kPi);
  if (a <= 0) a += 2 * kPi;
  return a - kPi;
}

float Math::NormalizeValueInRange(float a, float min, float max) {
  if (max <= min) return 1;
  return (Clamp(a, min, max) - min) / (max - min);
}

// The step stops at the target: from 0 toward 1, 0.5 × 4 would reach 2, so 1 is returned.
float Math::ConvergeToValue(float target, float val, float timeRel, float speedPerSec) {
  float step = timeRel * speedPerSec;
  if (val < target) return val + step > target ? target : val + step;
  return val - step < target ? target : val - step;
}

}  // namespace bay
