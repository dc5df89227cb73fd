/*
 * Works out which pixels of an image a sprite covers, and from them its layout size and texture
 * coordinates.
 */
#include "platform/ui/sprite.h"

namespace bay {

Rect Sprite::PixelRect() const {
  if (!region.Empty()) return region;
  if (!image) return {};
  return {0, 0, static_cast<float>(image->width), static_cast<float>(image->height)};
}

Vec2 Sprite::NativeSize() const {
  // A size of zero or less counts as 1; 128 pixels at 2 per unit make 64 units.
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1.0f;
  return PixelRect().Size() / ppu;
}

Vec4 Sprite::UvRect() const {
  if (!image || image->width <= 0 || image->height <= 0) return {0, 0, 1, 1};
  Rect r = PixelRect();
  float w = static_cast<float>(image->width), h = static_cast<float>(image->height);
  // A region at x 32, 64 wide, in a 256-pixel image gives u from 0.125 to 0.375.
  return {r.x / w, r.y / h, (r.x + r.width) / w, (r.y + r.height) / h};
}

std::shared_ptr<Sprite> Sprite::FromImage(std::shared_ptr<const ImageData> image, Vec4 border, float pixelsPerUnit,
                                          std::string name) {
  auto s = std::make_shared<Sprite>();
  s->image = std::move(image);
  s->border = border;
  s->pixelsPerUnit = pixelsPerUnit;
  s->name = std::move(name);
  return s;
}

}  // namespace bay
