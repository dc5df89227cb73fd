#pragma once
/// A float that varies along a time axis: keys with in and out slopes, joined by cubic Hermite segments, and a
/// wrap mode on either side of the keys.

#include <vector>

namespace bay {

struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;   ///< Slope arriving at the key (value per second); infinite holds the previous value.
  float outTangent = 0;  ///< Slope leaving the key; infinite holds this key's value up to the next.
};

enum class WrapMode {
  Clamp,     ///< Holds the first or last value.
  Loop,      ///< Repeats the keyed span.
  PingPong,  ///< Repeats it forwards and backwards.
};

class Curve {
 public:
  Curve() = default;
  explicit Curve(std::vector<Keyframe> keys);
  /// A straight line from (t0, v0) to (t1, v1).
  static Curve Linear(float t0, float v0, float t1, float v1);
  /// Flat at both ends, smooth in between.
  static Curve EaseInOut(float t0, float v0, float t1, float v1);
  static Curve Constant(float value);

  /// 0 with no keys; the only value with one.
  float Evaluate(float time) const;
  /// Inserts in time order; a key at the time of another replaces it.
  void AddKey(const Keyframe& key);
  const std::vector<Keyframe>& Keys() const { return keys; }
  float StartTime() const { return keys.empty() ? 0 : keys.front().time; }
  float EndTime() const { return keys.empty() ? 0 : keys.back().time; }

  WrapMode preWrap = WrapMode::Clamp;   ///< Before the first key.
  WrapMode postWrap = WrapMode::Clamp;  ///< After the last key.

 private:
  float Wrap(float time) const;
  std::vector<Keyframe> keys;  ///< Sorted by time.
};

}  // namespace bay
