/*
 * Turns an image's rectangle into coloured, textured quads and triangles on the draw list.
 * Populate picks the texture and the sprite's part of it, then hands over to a routine for the
 * type, which cuts positions and texture coordinates together. Without a sprite the same routines
 * run over a null texture. Rectangles have y up while v runs down, hence the swapped v ends
 * throughout.
 */
#include "platform/ui/image.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/scene_object.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/rect_transform.h"

namespace bay {
namespace {

constexpr float kFullTurn = 360.0f;

// Maps a point of the rectangle to its texture coordinate: the bottom edge gets uv.w and the top
// uv.y. A zero width or height gives fraction 0 instead of a division by zero.
Vec2 UvAt(const Rect& r, Vec4 uv, Vec2 p) {
  float fx = r.width > 0 ? (p.x - r.x) / r.width : 0;
  float fy = r.height > 0 ? (p.y - r.y) / r.height : 0;
  return {uv.x + (uv.z - uv.x) * fx, uv.w + (uv.y - uv.w) * fy};
}

}  // namespace

Rect Image::AspectFit(Rect r) const {
  if (!preserveAspect || !sprite) return r;
  Vec2 native = sprite->NativeSize();
  if (native.x <= 0 || native.y <= 0 || r.width <= 0 || r.height <= 0) return r;
  float aspect = native.x / native.y;
  // The side with room to spare is cut down and the rest split evenly: a 200 by 100 sprite in a
  // 100 by 100 rectangle has aspect 2, so it keeps width 100, gets height 50 and sits 25 up.
  if (r.width / r.height > aspect) {
    float w = r.height * aspect;
    return {r.x + (r.width - w) * 0.5f, r.y, w, r.height};
  }
  float h = r.width / aspect;
  return {r.x, r.y + (r.height - h) * 0.5f, r.width, h};
}

void Image::Populate(UiDrawList& list, float) {
  Rect r = GetRectTransform().LocalRect();
  // Squeezed to nothing or past it, as a gauge's fill inset in its track is at nought, it covers nothing: drawn, its
  // turned-over rectangle would show as a sliver of the fill.
  if (r.Empty()) return;
  Vec4 uv = sprite ? sprite->UvRect() : Vec4{0, 0, 1, 1};
  if (sprite && sprite->image)
    list.SetTexture(sprite->image.get(), 0, sprite->image);
  else
    list.SetTexture(nullptr);
  switch (type) {
    case ImageType::Simple:
      PopulateSimple(list, AspectFit(r), uv);
      break;
    case ImageType::Sliced:
      if (sprite && sprite->border != Vec4{0})
        PopulateSliced(list, r, uv);
      else
        PopulateSimple(list, r, uv);
      break;
    case ImageType::Filled:
      if (fillMethod == FillMethod::Radial360)
        PopulateRadialFill(list, AspectFit(r), uv);
      else
        PopulateLinearFill(list, AspectFit(r), uv);
      break;
  }
}

void Image::PopulateSimple(UiDrawList& list, Rect r, Vec4 uv) { list.AddRect(r, uv, color); }

void Image::PopulateSliced(UiDrawList& list, Rect r, Vec4 uv) {
  Rect px = sprite->PixelRect();
  float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : 1.0f;
  // Border in layout units, shrunk evenly when the rectangle is smaller than both borders together.
  Vec4 b = sprite->border / ppu;
  // Borders of 30 and 30 across a width of 40 scale by 40/60 to 20 each, which leaves the middle
  // column no width, and such cells are skipped below.
  float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
  float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
  b.x *= sx, b.z *= sx, b.y *= sy, b.w *= sy;
  float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
  float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
  // Texture coordinates: v runs from the top of the image down.
  Vec4 tb = sprite->border;
  float us[4] = {uv.x, uv.x + (uv.z - uv.x) * tb.x / px.width, uv.z - (uv.z - uv.x) * tb.z / px.width, uv.z};
  float vs[4] = {uv.w, uv.w - (uv.w - uv.y) * tb.y / px.height, uv.y + (uv.w - uv.y) * tb.w / px.height, uv.y};
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      if (i == 1 && j == 1 && !fillCenter) continue;
      Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      if (cell.width <= 0 || cell.height <= 0) continue;
      list.AddRect(cell, {us[i], vs[j + 1], us[i + 1], vs[j]}, color);
    }
  }
}

void Image::PopulateLinearFill(UiDrawList& list, Rect r, Vec4 uv) {
  if (fillAmount <= 0) return;
  Rect f = r;
  Vec4 fu = uv;
  if (fillMethod == FillMethod::Horizontal) {
    f.width = r.width * fillAmount;
    if (fillOrigin == 1) f.x = r.x + r.width - f.width;
    // The texture is cut where the rectangle is: amount 0.25 from the right of a 200 wide
    // rectangle starts 150 in, so u covers the last quarter of the sprite.
    float u0 = uv.x + (uv.z - uv.x) * (f.x - r.x) / r.width;
    float u1 = uv.x + (uv.z - uv.x) * (f.x + f.width - r.x) / r.width;
    fu = {u0, uv.y, u1, uv.w};
  } else {
    f.height = r.height * fillAmount;
    if (fillOrigin == 1) f.y = r.y + r.height - f.height;
    float v0 = uv.w + (uv.y - uv.w) * (f.y - r.y) / r.height;
    float v1 = uv.w + (uv.y - uv.w) * (f.y + f.height - r.y) / r.height;
    fu = {uv.x, v1, uv.z, v0};
  }
  list.AddRect(f, fu, color);
}

void Image::PopulateRadialFill(UiDrawList& list, Rect r, Vec4 uv) {
  if (fillAmount <= 0 || r.Empty()) return;
  static constexpr float kOriginAngle[4] = {-90, 0, 90, 180};
  float start = kOriginAngle[std::clamp(fillOrigin, 0, 3)];
  float sweep = fillAmount * kFullTurn * (fillClockwise ? -1.0f : 1.0f);
  // Angles are measured on the unit square stretched over the rectangle, so a dial fills alike at any shape.
  Vec2 c = r.Center(), size = r.Size();
  // The outline takes the two ends plus the corners strictly between them, since one straight edge
  // would cut a corner off. A quarter clockwise from the bottom runs from -90 to -180 and picks up
  // -135, giving two triangles.
  std::vector<float> angles{start, start + sweep};
  static constexpr float kCornerAngles[4] = {45, 135, 225, 315};
  float lo = std::min(start, start + sweep), hi = std::max(start, start + sweep);
  for (float a : kCornerAngles)
    for (float k = -720; k <= 720; k += kFullTurn)
      if (a + k > lo && a + k < hi) angles.push_back(a + k);
  std::sort(angles.begin(), angles.end());
  auto edge = [&](float degrees) {
    Vec2 d{std::cos(degrees * kDeg2Rad), std::sin(degrees * kDeg2Rad)};
    // Stretches the direction to the edge of the unit square: at 45 degrees both parts are 0.707,
    // reach is 0.707, and the point lands on the corner at (0.5, 0.5).
    float reach = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
    return c + d * reach * size;
  };
  for (size_t i = 0; i + 1 < angles.size(); ++i) {
    Vec2 p[3] = {c, edge(angles[i]), edge(angles[i + 1])};
    if (p[1] == p[2]) continue;
    Vec2 t[3] = {UvAt(r, uv, p[0]), UvAt(r, uv, p[1]), UvAt(r, uv, p[2])};
    list.AddTriangle(p, t, color);
  }
}

}  // namespace bay
