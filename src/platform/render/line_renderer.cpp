/*
 * Rebuilds the line's strip for each view. `AppendGeometry` copies the positions into world space,
 * closes the loop, lets `Reveal` shorten the result, then hands it to `Ribbon`. Widths and colours
 * are spread after the cut, so the end values sit at the revealed tip.
 */
#include "platform/render/line_renderer.h"

#include "platform/core/scene_object.h"
#include "platform/render/aabb.h"

namespace bay {

std::shared_ptr<Material> LineRenderer::DefaultMaterial() {
  static std::shared_ptr<Material> material = Material::CreateEffect("Line");
  return material;
}

void LineRenderer::SetPosition(int index, const Vec3& p) {
  if (index < 0) return;
  // Growing past the end fills the skipped slots with `p` too.
  if (static_cast<size_t>(index) >= positions.size()) positions.resize(static_cast<size_t>(index) + 1, p);
  positions[static_cast<size_t>(index)] = p;
}

// Walks the segments until the wanted length runs out, then moves that segment's end. Points at 0,
// 4 and 10 with fraction 0.5 want length 5: the first segment uses 4, and the last point moves to
// 5. Fraction 0 empties the list, so nothing is drawn.
void LineRenderer::Reveal(float fraction) {
  float total = 0;
  for (size_t i = 1; i < points.size(); ++i) total += Distance(points[i - 1], points[i]);
  float left = total * fraction;
  for (size_t i = 1; i < points.size(); ++i) {
    float d = Distance(points[i - 1], points[i]);
    if (d >= left) {
      points[i] = d > 0 ? points[i - 1] + (points[i] - points[i - 1]) * (left / d) : points[i - 1];
      points.resize(left > 0 ? i + 1 : 0);
      return;
    }
    left -= d;
  }
}

void LineRenderer::AppendGeometry(const EffectView& view, EffectGeometry& out) {
  if (positions.size() < 2) return;
  const Transform& t = GetTransform();
  points.clear();
  for (const Vec3& p : positions) points.push_back(useWorldSpace ? p : t.TransformPoint(p));
  if (loop) points.push_back(points.front());
  if (material) {
    if (auto it = material->floats.find("_Progress"); it != material->floats.end()) Reveal(Clamp01(it->second));
    if (points.size() < 2) return;
  }
  widths.clear();
  colors.clear();
  const size_t n = points.size();
  for (size_t i = 0; i < n; ++i) {
    float f = static_cast<float>(i) / static_cast<float>(n - 1);
    widths.push_back(LerpUnclamped(startWidth, endWidth, f));
    colors.push_back(startColor + (endColor - startColor) * f);
  }
  Aabb b;
  for (const Vec3& p : points) b.Encapsulate(p);
  out.Begin(material ? *material : *DefaultMaterial(), b.Center(), sortingOrder);
  out.Ribbon(view, points, widths, colors);
  out.End();
}

}  // namespace bay
