#pragma once
/// The hero's weapons as pooled templates (fists, a bat, a pistol, a rifle, a shotgun, a launcher) and the scene's
/// combat effect services (muzzle flash, traces, blood, sparks, smoke and explosions).

#include <vector>

namespace bay {

class Explosion;
class SceneObject;

namespace content {

struct WeaponTemplates {
  SceneObject* fists = nullptr;
  SceneObject* bat = nullptr;
  SceneObject* pistol = nullptr;
  SceneObject* rifle = nullptr;
  SceneObject* shotgun = nullptr;
  SceneObject* launcher = nullptr;
  SceneObject* tracer = nullptr;
  SceneObject* rocket = nullptr;
  std::vector<SceneObject*> All() const { return {fists, bat, pistol, rifle, shotgun, launcher}; }
};

struct CombatEffects {
  SceneObject* weaponManager = nullptr;  ///< With its flash light and shot emitters.
  SceneObject* trace = nullptr;
  SceneObject* blood = nullptr;
  SceneObject* sparks = nullptr;
  SceneObject* explosionSfx = nullptr;
  SceneObject* smoke = nullptr;    ///< Template: a rising plume.
  Explosion* explosion = nullptr;  ///< Template of a rocket's blast.
};

/// The bare hands: a melee weapon whose two punches open a trigger in front of the chest. Under `holder` (a
/// character template's fists holder) it is that character's own; without one it is a template of its own.
SceneObject& BuildFists(SceneObject* holder);
/// Builds the templates once per scene (they live until the scene unloads); rockets set off `rocketExplosion`.
WeaponTemplates BuildWeaponTemplates(Explosion* rocketExplosion = nullptr);
/// Places the effect services in the running scene.
CombatEffects BuildCombatEffects();

}  // namespace content
}  // namespace bay
