#include "combat/explosions/explosion_sfx.h"

#include "platform/core/scene_object.h"
#include "platform/render/particle_system.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {

void ExplosionSFX::Emit(const Vec3& point, SceneObject* flashPrefab, std::shared_ptr<AudioClip> customSound,
                        float customVolume) {
  // Through the scene's point sounds, so the blast follows the sound settings and falls silent with the game sounds.
  if (PointSoundManager* sounds = PointSoundManager::Instance()) {
    if (customSound)
      sounds->PlaySoundAtPoint(point, std::move(customSound), customVolume);
    else
      sounds->PlaySoundAtPoint(point, TypeOfSound::Explosion, soundPicks);
  }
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
  // Two blasts in one frame (a car set off by a rocket) each show their own fire.
  for (auto& e : emmiters)
    if (ParticleSystem* p = e.Get()) p->EmitBursts();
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
