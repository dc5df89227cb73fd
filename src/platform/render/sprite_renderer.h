#pragma once
/// A picture in the world: a quad of its own world size times the object's scale, drawn from both sides.
/// Higher sorting orders cover lower ones; colours clamp to 0..1.

#include <memory>

#include "platform/render/effect_geometry.h"
#include "platform/render/texture.h"

namespace bay {

class SpriteRenderer : public EffectRenderer {
 public:
  std::shared_ptr<Texture> sprite;  ///< None: a plain square.
  Vec4 uvRect{0, 0, 1, 1};          ///< Part of the texture: x, y, width, height in 0..1 from the top left.
  Vec2 size{1, 1};                  ///< World size at scale 1 (m).
  Vec4 color{1, 1, 1, 1};
  bool billboard = false;  ///< Faces the camera; else lies in the object's x-y plane.
  bool flipX = false, flipY = false;

  void AppendGeometry(const EffectView& view, EffectGeometry& out) override;

 private:
  std::shared_ptr<Material> material;
};

}  // namespace bay
