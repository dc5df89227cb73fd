#pragma once
/// The scene's combat effect services: the muzzle flash with its light, the shot traces, blood and sparks on a hit,
/// a smoke plume and the blasts of explosions.

#include "platform/math/math.h"

namespace bay {

class Explosion;
class ParticleSystem;
class SceneObject;

namespace content {

struct CombatEffects {
  SceneObject* weaponManager = nullptr;  ///< With its flash light and shot emitters.
  SceneObject* trace = nullptr;
  SceneObject* blood = nullptr;
  SceneObject* sparks = nullptr;
  SceneObject* explosionSfx = nullptr;
  SceneObject* smoke = nullptr;    ///< Template: a rising plume.
  Explosion* explosion = nullptr;  ///< Template of a rocket's blast.
};

/// Places the effect services in the running scene.
CombatEffects BuildCombatEffects();

/// One burst of `burst` particles on `o` in `color`, each living up to `life` s, leaving at up to `speed` m/s and up
/// to `size` m across; it plays when told to, not on enable.
ParticleSystem& Particles(SceneObject& o, Vec4 color, float life, float speed, float size, int burst);

}  // namespace content
}  // namespace bay
