#pragma once
/// The scene's one bullet-trace emitter: moved to the muzzle, turned along the shot, and its particles' bursts
/// spawned at once, one set a shot.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_system.h"

namespace bay {

class TraceSFX : public Component {
 public:
  std::vector<Ref<ParticleSystem>> emmiters;

  static TraceSFX* Instance() { return instance.Get(); }
  void OnCreate() { instance = this; }
  void OnStart();
  /// Plays the trace from `pos` along `direction`. Its sparks go out before they pass `length` (m), the end of the
  /// shot, so a round stopped by a wall leaves no streak beyond it.
  void Emit(const Vec3& pos, const Vec3& direction, float length);

 private:
  static inline Ref<TraceSFX> instance;
  std::vector<Vec2> lifetimes;  ///< Each emitter's own shortest and longest particle life (s).
};

}  // namespace bay
