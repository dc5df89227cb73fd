#include "combat/effects/trace_sfx.h"

#include <algorithm>

namespace bay {

void TraceSFX::OnStart() {
  std::vector<ParticleSystem*> found;
  Owner().GetAllInChildren(found, true);
  emmiters.clear();
  lifetimes.clear();
  for (ParticleSystem* p : found) {
    emmiters.emplace_back(p);
    lifetimes.emplace_back(p->lifetimeMin, p->lifetimeMax);
  }
}

void TraceSFX::Emit(const Vec3& pos, const Vec3& direction, float length) {
  if (emmiters.empty()) OnStart();
  GetTransform().SetPositionAndRotation(pos, LookRotation(direction, kVec3Up));
  for (size_t i = 0; i < emmiters.size(); ++i) {
    ParticleSystem* p = emmiters[i].Get();
    if (!p) continue;
    const float reach = p->speedMax > 0 ? length / p->speedMax : lifetimes[i].y;
    p->lifetimeMax = std::min(lifetimes[i].y, reach);
    p->lifetimeMin = std::min(lifetimes[i].x, p->lifetimeMax);
    // Spawned now, at this shot's pose and reach: a shotgun's pellets, traced one after another in one frame,
    // each leave a streak of their own rather than one burst along the last.
    p->EmitBursts();
  }
}

}  // namespace bay
