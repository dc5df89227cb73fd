/*
 * Samples keyed curves by mapping a time into the keyed span and blending the two keys around it.
 * The constructor and the factories go through AddKey, which keeps key times finite and strictly
 * ascending; the binary searches and the division by segment length in Evaluate depend on that.
 */
#include "platform/core/curve.h"

#include <algorithm>
#include <cmath>

#include "platform/math/math.h"

namespace bay {

Curve::Curve(std::vector<Keyframe> k) {
  for (const Keyframe& key : k) AddKey(key);
}

Curve Curve::Linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
  return Curve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

Curve Curve::EaseInOut(float t0, float v0, float t1, float v1) { return Curve({{t0, v0, 0, 0}, {t1, v1, 0, 0}}); }

Curve Curve::Constant(float value) { return Curve({{0, value, 0, 0}}); }

void Curve::AddKey(const Keyframe& key) {
  if (!std::isfinite(key.time) || std::isnan(key.value)) return;
  auto it = std::lower_bound(keys.begin(), keys.end(), key.time, [](const Keyframe& k, float t) { return k.time < t; });
  if (it != keys.end() && it->time == key.time)
    *it = key;
  else
    keys.insert(it, key);
}

float Curve::Wrap(float time) const {
  float start = StartTime(), end = EndTime(), length = end - start;
  WrapMode mode = time < start ? preWrap : (time > end ? postWrap : WrapMode::Clamp);
  if (length <= 0 || mode == WrapMode::Clamp) return Clamp(time, start, end);
  if (mode == WrapMode::Loop) return start + Repeat(time - start, length);
  return start + PingPong(time - start, length);
}

float Curve::Evaluate(float time) const {
  if (keys.empty()) return 0;
  if (keys.size() == 1 || std::isnan(time)) return keys.front().value;
  float t = Wrap(time);
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  if (next == keys.begin()) return keys.front().value;
  if (next == keys.end()) return keys.back().value;
  const Keyframe& a = *(next - 1);
  const Keyframe& b = *next;
  // An infinite slope on either side makes the segment a step, which also keeps infinities out of
  // the blend.
  if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
  float span = b.time - a.time;
  float s = (t - a.time) / span;
  float s2 = s * s, s3 = s2 * s;
  // Slopes are per second, so they are scaled by span to match s. From (0, 0) to (2, 4) with flat
  // ends, time 0.5 gives s = 0.25, h01 = 0.15625 and a result of 0.625.
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

}  // namespace bay
