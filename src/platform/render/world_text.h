#pragma once
/// A line of text in the world: labels over heads and the like, drawn as glyph quads centred on the object, facing
/// the camera or lying in the object's x-y plane. Its glyphs are copied from the UI's font atlas into a small sheet
/// of their own, shared by every world text, so the picture is only rebuilt when a character is first shown.

#include <memory>
#include <string>

#include "platform/render/effect_geometry.h"
#include "platform/ui/font_library.h"

namespace bay {

class WorldText : public EffectRenderer {
 public:
  static constexpr int kPixelSize = 48;  ///< Glyphs are rasterised at this size and scaled to `height`.

  float height = 0.2f;  ///< World height of one line at scale 1 (m).
  Vec4 color{1, 1, 1, 1};
  FontFace face = FontFace::Bold;
  bool billboard = true;  ///< Faces the camera; else lies in the object's x-y plane.

  void SetText(std::string value) { text = std::move(value); }
  const std::string& GetText() const { return text; }
  /// World width of the line at scale 1 (m).
  float Width() const;

  void AppendGeometry(const EffectView& view, EffectGeometry& out) override;

 private:
  std::string text;
  std::shared_ptr<Material> material;
};

}  // namespace bay
