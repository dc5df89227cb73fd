/*
 * Records where the object has been and draws those points as a tapering ribbon. OnLateFrame drops
 * expired points and appends new ones, so `points` runs from oldest to newest; AppendGeometry
 * walks it backwards into scratch vectors that are reused between calls.
 */
#include "platform/render/trail_renderer.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/line_renderer.h"

namespace bay {

void TrailRenderer::OnEnable() {
  EffectRenderer::OnEnable();
  // Without this, a trail enabled again elsewhere would stretch from its old place.
  points.clear();
}

void TrailRenderer::OnLateFrame() {
  double now = Time::Now();
  // Runs before the `emitting` test so that a stopped trail still ages away.
  std::erase_if(points, [&](const Point& p) { return now - p.born > time; });
  if (!emitting) return;
  Vec3 here = GetTransform().Position();
  if (points.empty() || Distance(points.back().position, here) >= minVertexDistance) points.push_back({here, now});
}

void TrailRenderer::AppendGeometry(const EffectView& view, EffectGeometry& out) {
  if (points.empty()) return;
  double now = Time::Now();
  line.clear();
  widths.clear();
  colors.clear();
  // Newest first: the head sits on the object itself.
  Vec3 head = GetTransform().Position();
  if (emitting) {
    line.push_back(head);
    widths.push_back(startWidth);
    colors.push_back(startColor);
  }
  for (size_t i = points.size(); i-- > 0;) {
    // With a `time` of 0.5 s, a point 0.25 s old gives f = 0.5, halfway between start and end
    // values. A `time` of zero skips the division.
    float f = time > 0 ? Clamp01(static_cast<float>((now - points[i].born) / time)) : 1.0f;
    line.push_back(points[i].position);
    widths.push_back(LerpUnclamped(startWidth, endWidth, f));
    colors.push_back(startColor + (endColor - startColor) * f);
  }
  if (line.size() < 2) return;
  out.Begin(material ? *material : *LineRenderer::DefaultMaterial(), head, sortingOrder);
  out.Ribbon(view, line, widths, colors);
  out.End();
}

}  // namespace bay
