/*
 * Finds the sun by scanning the enabled lights in list order.
 */
#include "platform/render/light.h"

namespace bay {

Light* Light::Sun() {
  for (Light* l : RenderList<Light>::Items())
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

}  // namespace bay
