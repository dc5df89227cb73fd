#pragma once
/// The scene's one emitter of explosion flashes and sounds.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/random.h"
#include "platform/core/routine.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/render/particle_system.h"

namespace bay {

class AudioClip;
class ParticleSystem;
class SceneObject;

class ExplosionSFX : public Component {
 public:
  static constexpr uint64_t kSoundPickSeed = 0x5f3759df;
  float PrefabDestructTime = 3;  ///< Seconds a pooled flash stays out (game time).
  std::vector<Ref<ParticleSystem>> emmiters;
  /// Which of the explosion kind's clips plays; a stream of its own, so the sound leaves the blast's and everyone
  /// else's random numbers as they were.
  Random soundPicks{kSoundPickSeed};

  static ExplosionSFX* Instance() { return instance.Get(); }
  void OnCreate() { instance = this; }
  void Emit(const Vec3& point, SceneObject* flashPrefab) { Emit(point, flashPrefab, nullptr, 1); }
  /// Plays the custom sound at its volume, or else a sound of the explosion kind, at the point; then the flash.
  void Emit(const Vec3& point, SceneObject* flashPrefab, std::shared_ptr<AudioClip> customSound, float customVolume);

 private:
  Routine Flash(Ref<SceneObject> prefab, Vec3 point);
  static inline Ref<ExplosionSFX> instance;
};

}  // namespace bay
