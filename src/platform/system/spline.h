#pragma once
/// A smooth curve through points (centripetal Catmull-Rom, which neither loops nor overshoots between unevenly
/// spaced points), measured by arc length so that followers move at a true speed.

#include <vector>

#include "platform/math/math.h"

namespace bay {

class Spline {
 public:
  static constexpr int kSamplesPerSegment = 32;  ///< Arc-length table resolution per span between points.

  Spline() = default;
  /// `closed` joins the last point back to the first.
  explicit Spline(std::vector<Vec3> points, bool closed = false);

  const std::vector<Vec3>& Points() const { return points; }
  bool Closed() const { return closed; }
  float Length() const { return lengths.empty() ? 0.0f : lengths.back(); }  ///< Metres.
  /// The point `distance` metres along the curve; clamped to the ends (a closed curve wraps).
  Vec3 PositionAt(float distance) const;
  /// Unit direction of travel there; zero for a curve of fewer than two distinct points.
  Vec3 TangentAt(float distance) const;
  /// Distance along the curve of its point nearest to `p`, to the table's resolution.
  float NearestDistance(const Vec3& p) const;

 private:
  int SpanCount() const;
  Vec3 Evaluate(int span, float t) const;
  /// The span and its parameter at a distance already wrapped or clamped into [0, Length].
  void Locate(float distance, int& span, float& t) const;
  float Wrap(float distance) const;

  std::vector<Vec3> points;
  bool closed = false;
  std::vector<float> lengths;  ///< Cumulative length at each table sample; sample 0 is 0.
};

}  // namespace bay
