#pragma once
/// Interpolation curves of the camera code. Unlike the host's lerp, the fraction is not clamped, so callers that
/// overshoot get the curve's extension.

#include <cmath>

#include "platform/math/math.h"

namespace bay {

class Interpolation {
 public:
  template <class T>
  static T Lerp(const T& a, const T& b, float t) {
    return a * (1.0f - t) + b * t;
  }
  /// Smoothstep weight 3t² − 2t³.
  template <class T>
  static T LerpS(const T& a, const T& b, float t) {
    return Lerp(a, b, SmoothStep(t));
  }
  /// Starts at full speed and lands with zero slope: t + t² − t³.
  template <class T>
  static T LerpS2(const T& a, const T& b, float t) {
    return Lerp(a, b, t + t * t - t * t * t);
  }
  /// Mirror of `LerpS2`: b at t = 0, a at t = 1.
  template <class T>
  static T LerpS3(const T& a, const T& b, float t) {
    return Lerp(a, b, 1.0f - t - t * t + t * t * t);
  }
  template <class T>
  static T LerpExpN(const T& a, const T& b, float t, float n) {
    return Lerp(a, b, std::exp(n * std::log(t)));
  }
  static Vec3 CatmullRom(const Vec3& p0, const Vec3& p1, const Vec3& p2, const Vec3& p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return p0 * (-0.5f * t3 + t2 - 0.5f * t) + p1 * (1.5f * t3 - 2.5f * t2 + 1.0f) +
           p2 * (-1.5f * t3 + 2.0f * t2 + 0.5f * t) + p3 * (0.5f * t3 - 0.5f * t2);
  }
};

}  // namespace bay
