#pragma once
/// The scene's blood and sparks emitters at hit points (the one that switches an effect object off after a delay is
/// in delayed_disable_object.h).

#include <vector>

#include "combat/effects/base_hit_effect.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_system.h"

namespace bay {

class ParticleSystem;
class SceneObject;

/// Moves to the point and bursts every particle system below it.
class ParticleHitEffect : public BaseHitEffect {
 public:
  std::vector<Ref<ParticleSystem>> emmiters;
  void Gather();
  void Emit(const Vec3& position) override;
};

class BloodHitEffect : public ParticleHitEffect {
 public:
  static constexpr float kPrefabReturnDelay = 0.5f;  ///< (s)
  std::vector<Ref<SceneObject>> BloodSFXPrefabs;     ///< Pooled spurts; empty: the emitter's own particles.

  static BloodHitEffect* Instance() { return static_cast<BloodHitEffect*>(blood.Get()); }
  void OnCreate() {
    Gather();
    blood = this;
  }
  void Emit(const Vec3& position) override;
};

class SparksHitEffect : public ParticleHitEffect {
 public:
  static SparksHitEffect* Instance() { return static_cast<SparksHitEffect*>(sparks.Get()); }
  void OnCreate() {
    Gather();
    sparks = this;
  }
};

}  // namespace bay
