#pragma once
/// A picture for UI images: the whole of an `ImageData` (or a part of it), with a nine-slice border.

#include <memory>
#include <string>

#include "platform/math/math.h"
#include "platform/render/mesh_data.h"
#include "platform/ui/rect.h"

namespace bay {

struct Sprite {
  std::string name;
  std::shared_ptr<const ImageData> image;
  Rect region{};            ///< Pixels of the image, from its top-left; empty means the whole image.
  Vec4 border{0};           ///< Nine-slice insets in pixels: left, bottom, right, top.
  float pixelsPerUnit = 1;  ///< Image pixels per layout unit (2 draws a picture at half its pixel size).

  Rect PixelRect() const;
  /// Size in layout units.
  Vec2 NativeSize() const;
  /// Texture coordinates of the region: u0, v0 (top-left), u1, v1.
  Vec4 UvRect() const;
  static std::shared_ptr<Sprite> FromImage(std::shared_ptr<const ImageData> image, Vec4 border = Vec4{0},
                                           float pixelsPerUnit = 1, std::string name = {});
};

}  // namespace bay
