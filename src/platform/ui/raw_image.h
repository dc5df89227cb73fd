#pragma once
/// Draws a picture without a sprite: an `ImageData` the game may repaint (a minimap, a photo) or a texture the
/// renderer made (a camera's picture), through a movable window of texture coordinates.

#include <memory>

#include "platform/render/mesh_data.h"
#include "platform/ui/graphic.h"

namespace bay {

class Texture;

class RawImage : public Graphic {
 public:
  std::shared_ptr<const ImageData> image;
  /// A drawing-context texture name from the renderer; when set it is drawn instead of `image`.
  uint32_t nativeTexture = 0;
  /// A camera's render target; when set it is drawn instead of `image` (its rows run bottom up).
  std::shared_ptr<Texture> texture;
  /// The part shown: x, y from the picture's bottom left, and width, height, as fractions (default all of it).
  Vec4 uvRect{0, 0, 1, 1};

  /// Call after repainting `image`, so the new pixels are uploaded.
  void MarkChanged() { ++version; }
  void Populate(UiDrawList& list, float pixelsPerUnit) override;

 private:
  uint64_t version = 1;
};

}  // namespace bay
