#pragma once
/// A muzzle-flash emitter: moved to the muzzle and turned along the shot, then all its particle systems burst, so
/// that two guns fired in one frame (the hero's and an officer's) each flash.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/math/math.h"
#include "platform/render/particle_system.h"

namespace bay {

class GunSFX : public Component {
 public:
  void Emit(const Vec3& point, const Vec3& direction) {
    GetTransform().SetPositionAndRotation(point, LookRotation(direction, kVec3Up));
    std::vector<ParticleSystem*> systems;
    Owner().GetAllInChildren(systems, true);
    for (ParticleSystem* ps : systems) ps->EmitBursts();
  }
};

}  // namespace bay
