#pragma once
/// The base of the scene's hit effects (blood, sparks): a scene singleton per kind that shows the effect at a point.

#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class BaseHitEffect : public Component {
 public:
  virtual ~BaseHitEffect() = default;
  virtual void Emit(const Vec3& position) = 0;

  /// The scene's blood and sparks effects, or nullptr when the scene has none.
  static BaseHitEffect* Blood() { return blood.Get(); }
  static BaseHitEffect* Sparks() { return sparks.Get(); }

 protected:
  static inline Ref<BaseHitEffect> blood;
  static inline Ref<BaseHitEffect> sparks;
};

}  // namespace bay
