/*
 * Turns a sprite into one quad per call: renews its material when the texture has changed, spans
 * the quad with half-size vectors from the camera or the object, and hands it over with its centre
 * and sorting order.
 */
#include "platform/render/sprite_renderer.h"

#include "platform/core/scene_object.h"

namespace bay {

void SpriteRenderer::AppendGeometry(const EffectView& view, EffectGeometry& out) {
  if (!material || material->texture != sprite) {
    // Each sprite keeps a material of its own, so that copies never share one by accident.
    material = Material::CreateEffect("Sprite");
    material->texture = sprite;
  }
  const Transform& t = GetTransform();
  Vec3 scale = t.LossyScale();
  Vec3 center = t.Position();
  Vec3 right, up;
  if (billboard) {
    right = view.right * (size.x * 0.5f * scale.x);
    up = view.up * (size.y * 0.5f * scale.y);
  } else {
    right = t.Right() * (size.x * 0.5f * scale.x);
    up = t.Up() * (size.y * 0.5f * scale.y);
  }
  Vec4 uv = uvRect;
  // A flip starts at the far edge and runs back: x 0.25, width 0.5 becomes x 0.75, width -0.5.
  if (flipX) uv = Vec4(uv.x + uv.z, uv.y, -uv.z, uv.w);
  if (flipY) uv = Vec4(uv.x, uv.y + uv.w, uv.z, -uv.w);
  Vec4 c = glm::clamp(color, Vec4(0), Vec4(1));
  out.Begin(*material, center, sortingOrder);
  out.Quad(center - right - up, center + right - up, center + right + up, center - right + up, c, uv);
  out.End();
}

}  // namespace bay
