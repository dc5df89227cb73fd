#pragma once
/// The scene's one bullet-trace emitter: moved to the muzzle, turned along the shot, and its particles played.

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
  void OnStart() {
    std::vector<ParticleSystem*> found;
    Owner().GetAllInChildren(found, true);
    emmiters.clear();
    for (ParticleSystem* p : found) emmiters.emplace_back(p);
  }
  void Emit(const Vec3& pos, const Vec3& direction) {
    if (emmiters.empty()) OnStart();
    GetTransform().SetPositionAndRotation(pos, LookRotation(direction, kVec3Up));
    for (auto& e : emmiters)
      if (ParticleSystem* p = e.Get()) p->Play();
  }

 private:
  static inline Ref<TraceSFX> instance;
};

}  // namespace bay
