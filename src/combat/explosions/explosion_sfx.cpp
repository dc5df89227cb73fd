#include "combat/explosions/explosion_sfx.h"

#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/render/particle_system.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

void ExplosionSFX::Emit(const Vec3& point, SceneObject* flashPrefab, std::shared_ptr<AudioClip> customSound,
                        float customVolume) {
  std::shared_ptr<AudioClip> clip = customSound ? customSound : DefaultSound;
  if (clip) AudioSource::PlayClipAtPoint(clip, point, customSound ? customVolume : 1, "Sound");
  if (flashPrefab) {
    StartRoutine(Flash(flashPrefab, point));
    return;
  }
  GetTransform().SetPosition(point);
  if (emmiters.empty()) {
    std::vector<ParticleSystem*> found;
    Owner().GetAllInChildren(found, true);
    for (ParticleSystem* p : found) emmiters.emplace_back(p);
  }
  for (auto& e : emmiters)
    if (ParticleSystem* p = e.Get()) p->Play();
}

Routine ExplosionSFX::Flash(Ref<SceneObject> prefab, Vec3 point) {
  PoolManager* pool = PoolManager::TryInstance();
  if (!pool || !prefab) co_return;
  SceneObject* flash = pool->GetFromPool(*prefab, point, kQuatIdentity);
  if (!flash) co_return;
  Ref<SceneObject> keep(flash);
  co_await Seconds(PrefabDestructTime);
  if (keep) pool->ReturnToPool(keep.Get());
}

}  // namespace bay
