#pragma once
/// The triangles one UI pass draws, in screen pixels, grouped by texture and clip rectangle. Graphics fill it;
/// the UI module hands it to the GL batch.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math.h"
#include "platform/render/mesh_data.h"
#include "platform/ui/rect.h"

namespace bay {

struct UiVertex {
  Vec2 position;   ///< Screen pixels from the bottom left.
  Vec2 uv;         ///< From the image's top left.
  uint32_t color;  ///< RGBA8, red in the lowest byte.
};

/// How a command uses the stencil: masks write their shape, their children draw only inside it.
enum class StencilOp : uint8_t { Test, PushMask, PopMask };

/// The shine effect: a band of added light across a screen rectangle, along its diagonal.
struct UiShine {
  bool on = false;
  float location = 0, width = 0, emission = 0;
  Rect rect{};  ///< Screen pixels.
  bool operator==(const UiShine&) const = default;
};

struct UiDrawCommand {
  const ImageData* texture = nullptr;  ///< nullptr is plain white.
  uint32_t nativeTexture = 0;          ///< A texture of the drawing context, used instead of `texture`.
  uint64_t version = 0;                ///< Grows when the pixels change (glyph atlases fill up).
  std::shared_ptr<const void> keep;    ///< Keeps the image alive until drawn.
  bool clip = false;
  Rect clipRect{};  ///< Screen pixels, when `clip`.
  uint32_t first = 0, count = 0;
  StencilOp stencil = StencilOp::Test;
  uint8_t stencilLevel = 0;  ///< Masks enclosing the command; 0 draws everywhere.
  bool colorWrite = true;    ///< False for mask shapes that are not shown.
  UiShine shine;             ///< A band of light over the command's shapes, when on.
};

class UiDrawList {
 public:
  void Clear();
  /// Local units to screen pixels for the following shapes.
  void SetMatrix(const Mat4& localToScreen) { matrix = localToScreen; }
  void SetTexture(const ImageData* texture, uint64_t version = 0, std::shared_ptr<const void> keep = nullptr);
  void SetNativeTexture(uint32_t name);
  void PushClip(const Rect& screenRect);
  void PopClip();
  Rect CurrentClip() const { return clips.empty() ? Rect{} : clips.back(); }
  /// Shapes added from now on write a mask (`PushMask`), erase one (`PopMask`), or draw inside `level` masks.
  void SetStencil(StencilOp op, uint8_t level, bool colorWrite = true);
  /// Adds again the vertices [first, first + count) as a command of their own (a mask's shape, to erase it).
  void Repeat(uint32_t first, uint32_t count, const UiDrawCommand& like);
  /// Multiplies every colour added from now on (group alpha, rendered alpha, state tints).
  void SetColorScale(Vec4 scale) { colorScale = scale; }
  /// The shine of the shapes added from now on (off by default).
  void SetShine(const UiShine& s) { shine = s; }
  /// Draws what follows in one colour (alpha still multiplied by the shape's own), for shadows; off by default.
  void SetColorOverride(bool on, Vec4 color = Vec4{0}) {
    overrideOn = on;
    overrideColor = color;
  }

  /// Corners in local units: bottom-left, top-left, top-right, bottom-right; uvs likewise.
  void AddQuad(const Vec2 p[4], const Vec2 uv[4], Vec4 color);
  void AddRect(const Rect& r, Vec4 uvRect, Vec4 color);  ///< uvRect: u0, v0 (top), u1, v1 (bottom).
  void AddTriangle(const Vec2 p[3], const Vec2 uv[3], Vec4 color);

  const std::vector<UiVertex>& Vertices() const { return vertices; }
  const std::vector<UiDrawCommand>& Commands() const { return commands; }

 private:
  UiDrawCommand& Current();
  UiVertex Make(Vec2 local, Vec2 uv, uint32_t color) const;
  uint32_t Pack(Vec4 color) const;

  std::vector<UiVertex> vertices;
  std::vector<UiDrawCommand> commands;
  std::vector<Rect> clips;
  Mat4 matrix{1.0f};
  UiShine shine;
  const ImageData* texture = nullptr;
  uint32_t nativeTexture = 0;
  uint64_t version = 0;
  std::shared_ptr<const void> keep;
  Vec4 colorScale{1, 1, 1, 1};
  bool overrideOn = false;
  Vec4 overrideColor{0};
  StencilOp stencilOp = StencilOp::Test;
  uint8_t stencilLevel = 0;
  bool colorWrite = true;
};

}  // namespace bay
