/*
 * Evaluates a curve through points and measures it with a table of cumulative chord lengths built
 * once in the constructor. A query by distance is first wrapped or clamped, then looked up in the
 * table to get a span and a parameter, which are evaluated to a point. Tangents and the nearest
 * distance are derived from such points, so their precision depends on the table's spacing.
 */
#include "platform/system/spline.h"

#include <algorithm>
#include <cmath>

namespace bay {
namespace {

constexpr float kAlpha = 0.5f;         ///< Centripetal parameterisation.
constexpr float kMinKnotStep = 1e-4f;  ///< Keeps repeated points from dividing by zero.

// The step is the square root of the distance: points 4 m apart are 2 apart in knots.
float KnotStep(const Vec3& a, const Vec3& b) { return std::max(std::pow(Length(b - a), kAlpha), kMinKnotStep); }

}  // namespace

// `closed` tests the member `points`, which is declared first and so already filled; `pts` has
// been moved from. The table gets 32 entries a span plus the leading 0, so three closed points
// give 97.
Spline::Spline(std::vector<Vec3> pts, bool isClosed) : points(std::move(pts)), closed(isClosed && points.size() > 2) {
  int spans = SpanCount();
  lengths.assign(1, 0.0f);
  for (int s = 0; s < spans; ++s) {
    Vec3 previous = Evaluate(s, 0);
    for (int i = 1; i <= kSamplesPerSegment; ++i) {
      Vec3 p = Evaluate(s, static_cast<float>(i) / kSamplesPerSegment);
      lengths.push_back(lengths.back() + bay::Length(p - previous));
      previous = p;
    }
  }
}

int Spline::SpanCount() const {
  int n = static_cast<int>(points.size());
  if (n < 2) return 0;
  return closed ? n : n - 1;
}

Vec3 Spline::Evaluate(int span, float t) const {
  int n = static_cast<int>(points.size());
  if (n == 0) return Vec3(0);
  if (n == 1) return points[0];
  auto at = [&](int i) -> Vec3 {
    // The second modulo handles negative indices: with four points, -1 becomes 3.
    if (closed) return points[((i % n) + n) % n];
    // Open ends continue straight, so the curve meets the first and last point head on.
    if (i < 0) return points[0] * 2.0f - points[1];
    if (i >= n) return points[n - 1] * 2.0f - points[n - 2];
    return points[i];
  };
  Vec3 p0 = at(span - 1), p1 = at(span), p2 = at(span + 1), p3 = at(span + 2);
  float t0 = 0, t1 = t0 + KnotStep(p0, p1), t2 = t1 + KnotStep(p1, p2), t3 = t2 + KnotStep(p2, p3);
  // Maps `t` from 0..1 onto the middle knots, so 0 gives `p1` and 1 gives `p2`.
  float u = t1 + (t2 - t1) * t;
  Vec3 a1 = p0 * ((t1 - u) / (t1 - t0)) + p1 * ((u - t0) / (t1 - t0));
  Vec3 a2 = p1 * ((t2 - u) / (t2 - t1)) + p2 * ((u - t1) / (t2 - t1));
  Vec3 a3 = p2 * ((t3 - u) / (t3 - t2)) + p3 * ((u - t2) / (t3 - t2));
  Vec3 b1 = a1 * ((t2 - u) / (t2 - t0)) + a2 * ((u - t0) / (t2 - t0));
  Vec3 b2 = a2 * ((t3 - u) / (t3 - t1)) + a3 * ((u - t1) / (t3 - t1));
  return b1 * ((t2 - u) / (t2 - t1)) + b2 * ((u - t1) / (t2 - t1));
}

float Spline::Wrap(float distance) const {
  float length = Length();
  if (!(length > 0) || !std::isfinite(distance)) return 0;
  if (closed) {
    float d = std::fmod(distance, length);
    // `fmod` keeps the sign: on a 10 m loop, -3 becomes 7.
    return d < 0 ? d + length : d;
  }
  return Clamp(distance, 0.0f, length);
}

void Spline::Locate(float distance, int& span, float& t) const {
  auto it = std::upper_bound(lengths.begin(), lengths.end(), distance);
  // At the full length of a single span the search gives sample 32; the clamp makes it 31, so
  // `sample + 1` stays in the table and `t` comes out as 1. This needs at least two entries, which
  // `PositionAt` checks.
  int sample = std::clamp(static_cast<int>(it - lengths.begin()) - 1, 0, static_cast<int>(lengths.size()) - 2);
  float from = lengths[sample], to = lengths[sample + 1];
  float within = to > from ? (distance - from) / (to - from) : 0.0f;
  span = sample / kSamplesPerSegment;
  t = (static_cast<float>(sample % kSamplesPerSegment) + within) / kSamplesPerSegment;
}

Vec3 Spline::PositionAt(float distance) const {
  if (lengths.size() < 2) return points.empty() ? Vec3(0) : points[0];
  int span = 0;
  float t = 0;
  Locate(Wrap(distance), span, t);
  return Evaluate(span, t);
}

Vec3 Spline::TangentAt(float distance) const {
  float length = Length();
  if (!(length > 0)) return Vec3(0);
  // Half the mean sample spacing, about 0.16 m for one 10 m span.
  float step = length / static_cast<float>(lengths.size() - 1) * 0.5f;
  float d = Wrap(distance);
  // A closed curve may step outside its range, since `PositionAt` wraps it; an open one is
  // differenced on one side at its ends.
  float a = closed ? d - step : std::max(0.0f, d - step);
  float b = closed ? d + step : std::min(length, d + step);
  return Normalize(PositionAt(b) - PositionAt(a));
}

float Spline::NearestDistance(const Vec3& p) const {
  if (lengths.size() < 2) return 0;
  float best = 0, bestSq = SqrLength(PositionAt(0) - p);
  for (size_t i = 1; i < lengths.size(); ++i) {
    int span = static_cast<int>(i - 1) / kSamplesPerSegment;
    // Entry `i` ends a sample, so entry 32 is span 0 at `t` 1, and entry 33 is span 1 at 1/32.
    float t = static_cast<float>((i - 1) % kSamplesPerSegment + 1) / kSamplesPerSegment;
    float sq = SqrLength(Evaluate(span, t) - p);
    // On a tie the smaller distance wins, so the seam of a closed curve normally gives 0, not the
    // full length.
    if (sq < bestSq) {
      bestSq = sq;
      best = lengths[i];
    }
  }
  return best;
}

}  // namespace bay
