#pragma once
/// Projects a picture along the object's forward (+z) onto the surfaces inside its volume: blob shadows under
/// cars and people, decals. Skinned and transparent surfaces do not receive it.

#include <memory>

#include "platform/core/component.h"
#include "platform/render/render_list.h"
#include "platform/render/texture.h"

namespace bay {

class Projector : public Component {
 public:
  std::shared_ptr<Texture> texture;  ///< Its alpha masks the colour; none: a soft round blob.
  Vec4 color{0, 0, 0, 0.6f};         ///< Blended over what it falls on, by alpha.
  bool orthographic = true;
  float orthographicSize = 1;  ///< Half the height of the projected square (m).
  float aspect = 1;            ///< Width over height.
  float fieldOfView = 30;      ///< When not orthographic (degrees).
  float nearClip = 0.1f;       ///< (m)
  float farClip = 4;           ///< (m); the picture fades out towards it.
  uint32_t ignoreLayers = 0;   ///< Bit per layer that receives nothing.

  Projector() = default;
  Projector(const Projector&) = default;
  ~Projector() override { OnDisable(); }
  void OnEnable() { RenderList<Projector>::Add(*this); }
  void OnDisable() { RenderList<Projector>::Remove(*this); }
  Mat4 ViewProjection() const;

  RenderListSlot listSlot;
};

}  // namespace bay
