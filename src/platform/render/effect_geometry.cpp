/*
 * Collects effect triangles into shared vertex and index arrays, with each batch naming a range of
 * indices. Shapes go between `Begin` and `End`, because a batch's count stays 0 until `End`
 * measures what was added. Batches hold plain material pointers, so a material must outlive their
 * use.
 */
#include "platform/render/effect_geometry.h"

namespace bay {

void EffectGeometry::Clear() {
  vertices.clear();
  indices.clear();
  batches.clear();
  open = false;
}

void EffectGeometry::Begin(Material& material, const Vec3& center, int order) {
  if (open) End();
  batches.push_back(Batch{&material, static_cast<uint32_t>(indices.size()), 0, center, order});
  open = true;
}

void EffectGeometry::End() {
  if (!open) return;
  Batch& b = batches.back();
  b.count = static_cast<uint32_t>(indices.size()) - b.first;
  // An empty batch is dropped, so no zero-length draw is left in the list.
  if (b.count == 0) batches.pop_back();
  open = false;
}

void EffectGeometry::Quad(const Vec3& bl, const Vec3& br, const Vec3& tr, const Vec3& tl, const Vec4& color,
                          const Vec4& uv) {
  uint32_t base = static_cast<uint32_t>(vertices.size());
  // Up cross right points back at the viewer in this left-handed space.
  Vec3 n = Normalize(Cross(tl - bl, br - bl));
  auto c = PackColor(color);
  // The uv rectangle starts at its top left, so the bottom corners take y plus height.
  vertices.push_back({bl, n, {uv.x, uv.y + uv.w}, c});
  vertices.push_back({br, n, {uv.x + uv.z, uv.y + uv.w}, c});
  vertices.push_back({tr, n, {uv.x + uv.z, uv.y}, c});
  vertices.push_back({tl, n, {uv.x, uv.y}, c});
  for (uint32_t i : {0u, 3u, 2u, 0u, 2u, 1u}) indices.push_back(base + i);
}

void EffectGeometry::Billboard(const EffectView& view, const Vec3& center, float size, float rotation,
                               const Vec4& color) {
  float h = size * 0.5f;
  float c = std::cos(rotation * kDeg2Rad), s = std::sin(rotation * kDeg2Rad);
  Vec3 r = (view.right * c + view.up * s) * h;
  Vec3 u = (view.up * c - view.right * s) * h;
  Quad(center - r - u, center + r - u, center + r + u, center - r + u, color);
}

void EffectGeometry::Ribbon(const EffectView& view, const std::vector<Vec3>& points, const std::vector<float>& widths,
                            const std::vector<Vec4>& colors) {
  const size_t n = points.size();
  if (n < 2) return;
  uint32_t base = static_cast<uint32_t>(vertices.size());
  float along = 0;
  for (size_t i = 0; i < n; ++i) {
    // Inner points use the direction between both neighbours, so the strip bends evenly at joints;
    // the ends use their single segment.
    Vec3 tangent = Normalize(points[std::min(i + 1, n - 1)] - points[i == 0 ? 0 : i - 1]);
    Vec3 toCamera = Normalize(view.position - points[i]);
    Vec3 side = Normalize(Cross(tangent, toCamera));
    // A line running straight at the camera has no sideways direction, and a zero side would pinch
    // the strip to nothing.
    if (side == kVec3Zero) side = view.right;
    float w = (i < widths.size() ? widths[i] : widths.empty() ? 0.1f : widths.back()) * 0.5f;
    auto c = PackColor(i < colors.size() ? colors[i] : colors.empty() ? Vec4(1) : colors.back());
    if (i > 0) along += Distance(points[i], points[i - 1]);
    // The texture advances by point index, not distance: five points get 0, 0.25, 0.5, 0.75 and 1
    // whatever their spacing.
    float v = static_cast<float>(i) / static_cast<float>(n - 1);
    vertices.push_back({points[i] - side * w, toCamera, {v, 1}, c});
    vertices.push_back({points[i] + side * w, toCamera, {v, 0}, c});
  }
  // Each segment joins two neighbouring vertex pairs, so three points make 6 vertices and 12
  // indices.
  for (uint32_t i = 0; i + 1 < n; ++i) {
    uint32_t a = base + i * 2;
    for (uint32_t k : {0u, 1u, 3u, 0u, 3u, 2u}) indices.push_back(a + k);
  }
}

}  // namespace bay
