#include "combat/effects/hit_effects.h"

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/quality/quality_manager.h"

namespace bay {

void ParticleHitEffect::Gather() {
  std::vector<ParticleSystem*> found;
  Owner().GetAllInChildren(found, true);
  emmiters.assign(found.begin(), found.end());
}

void ParticleHitEffect::Emit(const Vec3& position) {
  GetTransform().SetPosition(position);
  // Each hit of a frame (the pellets of one blast, a crowd in one explosion) leaves its own spurt.
  for (auto& e : emmiters)
    if (ParticleSystem* p = e.Get()) p->EmitBursts();
}

void BloodHitEffect::Emit(const Vec3& position) {
  // The lowest quality spares the particles: no blood at all.
  if (QualityManager::QualityLvl() == QualityLvls::Low) return;
  GetTransform().SetPosition(position);
  PoolManager* pool = PoolManager::TryInstance();
  if (BloodSFXPrefabs.empty() || !pool) {
    ParticleHitEffect::Emit(position);
    return;
  }
  int pick = Random::Shared().Range(0, static_cast<int>(BloodSFXPrefabs.size()));
  SceneObject* prefab = BloodSFXPrefabs[static_cast<size_t>(pick)].Get();
  if (!prefab) return;
  if (SceneObject* spurt = pool->GetFromPool(*prefab, position, kQuatIdentity))
    pool->ReturnToPoolWithDelay(spurt, kPrefabReturnDelay);
}

}  // namespace bay
