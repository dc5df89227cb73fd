#pragma once
/// A light source: the sun (directional, casting the shadow map that follows the camera) or a point light.

#include "platform/core/component.h"
#include "platform/math/math.h"
#include "platform/render/render_list.h"

namespace bay {

enum class LightType { Directional, Point };

class Light : public Component {
 public:
  static constexpr int kMaxPointLights = 4;  ///< The nearest ones to the camera light a view.

  LightType type = LightType::Directional;
  Vec3 color{1, 0.96f, 0.88f};   ///< Display colour.
  float intensity = 1;           ///< Multiplies the colour.
  float range = 10;              ///< Point lights fade to nothing at this distance (m).
  bool shadows = true;           ///< The sun casts shadows.
  float shadowStrength = 0.75f;  ///< 0 no darkening .. 1 no sunlight in shadow.

  Light() = default;
  Light(const Light&) = default;
  ~Light() override { OnDisable(); }
  void OnEnable() { RenderList<Light>::Add(*this); }
  void OnDisable() { RenderList<Light>::Remove(*this); }
  /// The first enabled directional light, or nullptr.
  static Light* Sun();

  RenderListSlot listSlot;
};

}  // namespace bay
