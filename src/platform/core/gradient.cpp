/*
 * Turns a time into a color by searching two separate key lists, one for RGB and one for alpha,
 * with the same template. SetKeys clamps and sorts both lists, and the search in Evaluate relies
 * on that order.
 */
#include "platform/core/gradient.h"

#include <algorithm>

namespace bay {

namespace {

/// Samples sorted keys of any kind through their time and value accessors.
template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, Gradient::Mode mode, Value fallback, Get value) {
  if (keys.empty()) return fallback;
  if (t <= keys.front().time) return value(keys.front());
  if (t >= keys.back().time) return value(keys.back());
  // The early returns leave t strictly between the first and last key, so the first key later than
  // t has a neighbour before it.
  auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Key& k) { return v < k.time; });
  const Key& a = *(next - 1);
  const Key& b = *next;
  // With keys at 0, 0.5 and 1, t = 0.6 gives the value at 1 when Fixed, or s = 0.2 when blending.
  if (mode == Gradient::Mode::Fixed) return t == a.time ? value(a) : value(b);
  float span = b.time - a.time;
  float s = span > 0 ? (t - a.time) / span : 1.0f;
  return value(a) + (value(b) - value(a)) * s;
}

}  // namespace

Gradient::Gradient(std::vector<ColorKey> c, std::vector<AlphaKey> a, Mode m) : mode(m) {
  SetKeys(std::move(c), std::move(a));
}

void Gradient::SetKeys(std::vector<ColorKey> c, std::vector<AlphaKey> a) {
  for (auto& k : c) k.time = Clamp01(k.time);
  for (auto& k : a) k.time = Clamp01(k.time);
  // Stable order lets two keys share a time as a hard step: the first ends one blend, the second
  // starts the next.
  std::stable_sort(c.begin(), c.end(), [](const ColorKey& x, const ColorKey& y) { return x.time < y.time; });
  std::stable_sort(a.begin(), a.end(), [](const AlphaKey& x, const AlphaKey& y) { return x.time < y.time; });
  colors = std::move(c);
  alphas = std::move(a);
}

Vec4 Gradient::Evaluate(float time) const {
  float t = std::isnan(time) ? 0.0f : Clamp01(time);
  Vec3 rgb = Sample(colors, t, mode, Vec3(1), [](const ColorKey& k) { return k.color; });
  float alpha = Sample(alphas, t, mode, 1.0f, [](const AlphaKey& k) { return k.alpha; });
  return Vec4(rgb, alpha);
}

}  // namespace bay
