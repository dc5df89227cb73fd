/*
 * Collects UI shapes as coloured triangles in screen pixels, batched into as few draw commands as
 * their order allows. The setters change a current state of matrix, texture, clip, stencil, shine
 * and colour, which applies to the shapes added afterwards. Adding a shape packs its colour, asks
 * Current() for a command matching that state, then appends vertices and raises the command's
 * count. Commands cover consecutive runs of the vertex array, so a command must be obtained before
 * its vertices are pushed.
 */
#include "platform/ui/draw_list.h"

#include <algorithm>

namespace bay {

// Resets the drawing state along with the shapes, so a clip or tint left on by one pass cannot
// affect the next.
void UiDrawList::Clear() {
  vertices.clear();
  commands.clear();
  clips.clear();
  matrix = Mat4{1.0f};
  shine = UiShine{};
  texture = nullptr;
  nativeTexture = 0;
  version = 0;
  keep.reset();
  colorScale = Vec4{1, 1, 1, 1};
  overrideOn = false;
  stencilOp = StencilOp::Test;
  stencilLevel = 0;
  colorWrite = true;
}

void UiDrawList::SetStencil(StencilOp op, uint8_t level, bool write) {
  stencilOp = op;
  stencilLevel = level;
  colorWrite = write;
}

void UiDrawList::Repeat(uint32_t first, uint32_t count, const UiDrawCommand& like) {
  // Copied before anything is appended, since the argument may refer to an element of this list's
  // own commands.
  UiDrawCommand c = like;
  c.first = static_cast<uint32_t>(vertices.size());
  c.count = count;
  c.stencil = StencilOp::PopMask;
  c.colorWrite = false;
  // The vertices are already in screen pixels, so the current matrix does not apply. Repeating 0
  // to 5 in a list of 18 writes them again at 18 to 23. The second bound stops the loop from
  // reading the copies it is adding.
  for (uint32_t i = first; i < first + count && i < c.first; ++i) vertices.push_back(vertices[i]);
  commands.push_back(std::move(c));
}

// Clears the image, as SetTexture() clears the native name, so at most one of the two is set.
void UiDrawList::SetNativeTexture(uint32_t name) {
  texture = nullptr;
  nativeTexture = name;
  version = 0;
  keep.reset();
}

void UiDrawList::SetTexture(const ImageData* t, uint64_t v, std::shared_ptr<const void> k) {
  nativeTexture = 0;
  texture = t;
  version = v;
  keep = std::move(k);
}

// Stored already intersected with the enclosing clip, so a nested clip can only narrow the area
// and the last entry is the whole answer.
void UiDrawList::PushClip(const Rect& r) { clips.push_back(clips.empty() ? r : clips.back().Intersect(r)); }

void UiDrawList::PopClip() {
  if (!clips.empty()) clips.pop_back();
}

// Extends the last command when its state matches, otherwise opens one at the end of the vertices.
// Only the last is considered, because joining an earlier one would change the drawing order. The
// reference is good until the next command is added.
UiDrawCommand& UiDrawList::Current() {
  bool clip = !clips.empty();
  Rect clipRect = CurrentClip();
  if (!commands.empty()) {
    auto& c = commands.back();
    bool sameStencil = c.stencil == stencilOp && c.stencilLevel == stencilLevel && c.colorWrite == colorWrite;
    if (c.texture == texture && c.nativeTexture == nativeTexture && sameStencil && c.clip == clip &&
        (!clip || c.clipRect == clipRect) && c.shine == shine) {
      // An atlas may gain glyphs between two texts sharing a command; the higher version covers
      // the pixels both need.
      c.version = std::max(c.version, version);
      return c;
    }
  }
  UiDrawCommand c;
  c.texture = texture;
  c.nativeTexture = nativeTexture;
  c.version = version;
  c.keep = keep;
  c.clip = clip;
  c.clipRect = clipRect;
  c.first = static_cast<uint32_t>(vertices.size());
  c.stencil = stencilOp;
  c.stencilLevel = stencilLevel;
  c.colorWrite = colorWrite;
  c.shine = shine;
  commands.push_back(std::move(c));
  return commands.back();
}

uint32_t UiDrawList::Pack(Vec4 c) const {
  if (overrideOn) c = Vec4{overrideColor.x, overrideColor.y, overrideColor.z, overrideColor.w * c.w};
  c *= colorScale;
  // Clamps, then rounds to the nearest step: 0.5 becomes 127.5 + 0.5 = 128.
  auto b = [](float v) { return static_cast<uint32_t>(Clamp01(v) * 255.0f + 0.5f); };
  return b(c.x) | (b(c.y) << 8) | (b(c.z) << 16) | (b(c.w) << 24);
}

UiVertex UiDrawList::Make(Vec2 local, Vec2 uv, uint32_t color) const {
  Vec4 p = matrix * Vec4{local.x, local.y, 0, 1};
  return {{p.x, p.y}, uv, color};
}

void UiDrawList::AddQuad(const Vec2 p[4], const Vec2 uv[4], Vec4 color) {
  uint32_t c = Pack(color);
  // A shape whose alpha rounds to 0 is skipped when merely drawn, but a mask shape is kept because
  // its outline still has to reach the stencil.
  if ((c >> 24) == 0 && stencilOp == StencilOp::Test) return;
  UiDrawCommand& cmd = Current();
  static constexpr int kOrder[6] = {0, 1, 2, 0, 2, 3};
  for (int i : kOrder) vertices.push_back(Make(p[i], uv[i], c));
  cmd.count += 6;
}

void UiDrawList::AddRect(const Rect& r, Vec4 uvRect, Vec4 color) {
  // Positions grow upwards and v grows downwards, so the bottom corners take v1 (w) and the top
  // ones v0 (y).
  Vec2 p[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
  Vec2 uv[4] = {{uvRect.x, uvRect.w}, {uvRect.x, uvRect.y}, {uvRect.z, uvRect.y}, {uvRect.z, uvRect.w}};
  AddQuad(p, uv, color);
}

void UiDrawList::AddTriangle(const Vec2 p[3], const Vec2 uv[3], Vec4 color) {
  uint32_t c = Pack(color);
  if ((c >> 24) == 0 && stencilOp == StencilOp::Test) return;
  UiDrawCommand& cmd = Current();
  for (int i = 0; i < 3; ++i) vertices.push_back(Make(p[i], uv[i], c));
  cmd.count += 3;
}

}  // namespace bay
