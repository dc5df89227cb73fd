#pragma once
/// The hero's weapons as pooled templates (fists, a bat, a knife, a pistol, a revolver, a submachine gun, a rifle, a
/// shotgun, a laser gun, a minigun, a rocket and a gas launcher, and his fire eyes), and the vehicles' guns and
/// launchers. The scene's combat effect services are in combat_effects.h.

#include <vector>

#include "platform/math/math.h"

namespace bay {

class Explosion;
class RangeWeaponProjectile;
class RangedWeapon;
class SceneObject;

namespace content {

struct WeaponTemplates {
  SceneObject* fists = nullptr;
  SceneObject* bat = nullptr;
  SceneObject* pistol = nullptr;
  SceneObject* rifle = nullptr;
  SceneObject* shotgun = nullptr;
  SceneObject* launcher = nullptr;
  SceneObject* knife = nullptr;         ///< Kill chains with it raise its damage and make it glow.
  SceneObject* gasLauncher = nullptr;   ///< Its shells leave a poison cloud.
  SceneObject* smg = nullptr;
  SceneObject* revolver = nullptr;
  SceneObject* laser = nullptr;    ///< Spends stamina; each shot draws a jagged beam.
  SceneObject* minigun = nullptr;  ///< Fires only once its barrels have spun up.
  SceneObject* fireEyes = nullptr;  ///< Beams from the holder's eyes.
  SceneObject* laserBeam = nullptr;
  SceneObject* tracer = nullptr;
  SceneObject* rocket = nullptr;
  SceneObject* gasShell = nullptr;
  SceneObject* poisonCloud = nullptr;
  std::vector<SceneObject*> All() const {
    return {fists, bat, pistol, rifle, shotgun, launcher, knife, gasLauncher, smg, revolver, laser, minigun, fireEyes};
  }
};

/// How far a punch reaches: the townspeople's, or the hero's wider one, which a player lines up only by eye.
enum class FistReach { Townsman, Hero };

/// The bare hands: a melee weapon whose two punches open a trigger in front of the chest. Under `holder` (a
/// character template's fists holder) it is that character's own; without one it is a template of its own.
SceneObject& BuildFists(SceneObject* holder, FistReach reach = FistReach::Townsman);
/// How a beam weapon's line looks: widths at the muzzle and the far end (m), and colours there.
struct BeamShape {
  float startWidth = 0.05f;
  float endWidth = 0.05f;
  Vec4 startColor{1};
  Vec4 endColor{1};
};
/// The line template that a laser tracer takes from the pool for each beam.
SceneObject& BuildBeamTemplate(const char* name, const BeamShape& shape);
/// The streak a shot draws from the muzzle.
SceneObject& BuildBulletTrace();
/// A baseball bat; under `holder` it belongs to that template, as with the fists.
SceneObject& BuildBat(SceneObject* holder);
/// A pistol whose shots draw `tracer` (none: no trace); under `holder` it belongs to that template.
SceneObject& BuildPistol(SceneObject* holder, SceneObject* tracer);
/// The shape of a vehicle's launcher: explosive shots of endless ammunition, `capacity` at a time.
struct LauncherShape {
  float damage = 0;
  float attackDelay = 0;  ///< Between shots (s).
  float reach = 0;        ///< Attack distance (m).
  int capacity = 1;
  float rechargeDelay = 0;  ///< Refilling the capacity (s).
};
/// A vehicle-mounted launcher template named `name` (a tank's cannon, a helicopter's or a mech's rockets); the
/// caller gives it its projectile and sound.
RangeWeaponProjectile& BuildVehicleLauncher(const char* name, const LauncherShape& shape);
/// The shape of a vehicle's gun: hit-scan shots of endless ammunition.
struct VehicleGunShape {
  float damage = 0;
  float attackDelay = 0;  ///< Between shots (s).
  float reach = 0;        ///< Attack distance (m).
  float scatter = 0;      ///< Half angle of the scatter cone (degrees).
  int capacity = 1000;
  const char* shotSound = nullptr;
};
/// A vehicle-mounted gun template named `name` (a helicopter's minigun, a mech's lasers); the caller gives it its
/// tracer and shot effect.
RangedWeapon& BuildVehicleGun(const char* name, const VehicleGunShape& shape);
/// Builds the templates once per scene (they live until the scene unloads); rockets set off `rocketExplosion`.
WeaponTemplates BuildWeaponTemplates(Explosion* rocketExplosion = nullptr);
/// How a street blast treats what it strikes: people thrown as ragdolls, the shares of its force for each kind of
/// body, and what it hits and what shields from it. Range, damage and force are the caller's.
void SetStreetBlastResponse(Explosion& blast);

}  // namespace content
}  // namespace bay
