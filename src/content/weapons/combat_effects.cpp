/*
 * Sets up the scene's shot, hit and explosion effects and returns pointers to them in one struct.
 * Each emitter starts as a single burst from Particles and is then adjusted field by field, so the
 * adjustments must follow that call. The services are live scene objects, while the smoke plume
 * and the rocket's blast are templates. PlaceArsenal runs this before it builds the weapons,
 * because they take the blast template from the result.
 */
#include "content/weapons/combat_effects.h"

#include "combat/controller/weapon_manager.h"
#include "combat/effects/gun_sfx.h"
#include "combat/effects/hit_effects.h"
#include "combat/effects/trace_sfx.h"
#include "combat/explosions/explosion.h"
#include "combat/explosions/explosion_sfx.h"
#include "content/art/palette.h"
#include "content/layers.h"
#include "content/weapons/weapon_templates.h"
#include "platform/core/scene_object.h"
#include "platform/render/light.h"
#include "platform/render/particle_system.h"

namespace bay::content {

// Lower limits are fixed shares of the given maxima: a muzzle flash of 0.12 s, 4 m/s and 0.5 m
// ranges from 0.072 s, 2 m/s and 0.3 m.
ParticleSystem& Particles(SceneObject& o, Vec4 color, float life, float speed, float size, int burst) {
  auto& ps = o.Add<ParticleSystem>();
  ps.loop = false;
  ps.playOnEnable = false;
  ps.duration = life;
  ps.rate = 0;
  ps.bursts = {{0, burst}};
  ps.lifetimeMin = life * 0.6f;
  ps.lifetimeMax = life;
  ps.speedMin = speed * 0.5f;
  ps.speedMax = speed;
  ps.sizeMin = size * 0.6f;
  ps.sizeMax = size;
  // Both start colours are equal, so the burst has one even colour unless the caller sets
  // startColorAlt afterwards, as the explosion's fire does.
  ps.startColor = ps.startColorAlt = color;
  return ps;
}

CombatEffects BuildCombatEffects() {
  CombatEffects fx;
  // Puts every live effect object on the effects layer; without a parent the object stands at the
  // scene's root.
  auto effectObject = [](const char* name, SceneObject* parent = nullptr) -> SceneObject& {
    SceneObject& o = SceneObject::Create(name, parent);
    o.layer = layers::kEffects;
    return o;
  };

  SceneObject& wmObject = effectObject("WeaponManager");
  SceneObject& flashObject = effectObject("FlashLight", &wmObject);
  auto& light = flashObject.Add<Light>();
  light.type = LightType::Point;
  light.color = {1, 0.75f, 0.4f};
  light.range = 6;
  light.shadows = false;
  // The three muzzle flashes differ only in name and colour, and all hang under the weapon
  // manager's object.
  auto makeShot = [&](const char* name, Vec4 color) -> GunSFX& {
    SceneObject& s = effectObject(name, &wmObject);
    // Big and long enough to be seen for a few frames even when the frame rate drops.
    auto& flash = Particles(s, color, 0.12f, 4, 0.5f, 10);
    flash.coneAngle = 25;
    flash.sizeOverLifeEnd = 0.5f;
    flash.colorOverLifeEnd = {1, 1, 1, 0.4f};
    return s.Add<GunSFX>();
  };
  GunSFX& gun = makeShot("GunShotSfx", {1, 0.8f, 0.35f, 1});
  GunSFX& laser = makeShot("LaserShotSfx", {0.3f, 0.9f, 1, 1});
  GunSFX& alt = makeShot("AlternativeLaserShotSfx", {1, 0.3f, 0.9f, 1});
  auto& wm = wmObject.Add<WeaponManager>();
  wm.FlashLight = &light;
  wm.GunShotSfx = &gun;
  wm.LaserShotSfx = &laser;
  wm.AlternativeLaserShotSfx = &alt;
  // The flash light starts dark and adds nothing to the scene until its intensity is raised.
  light.intensity = 0;
  fx.weaponManager = &wmObject;

  SceneObject& traceObject = effectObject("TraceSFX");
  // One burst of fast sparks at spread speeds strings out along the shot as a streak of light.
  auto& streak = Particles(traceObject, {1, 0.95f, 0.65f, 1}, 0.07f, 380, 0.11f, 28);
  streak.shape = EmitterShape::Point;
  // Widens the spread from the default half speed of 190 m/s: before any drag, the slowest spark
  // gets at least 40 × 0.05 = 2 m and the fastest up to 380 × 0.07 = 26.6 m, which draws the
  // streak out.
  streak.speedMin = 40;
  streak.lifetimeMin = 0.05f;
  streak.colorOverLifeEnd = {1, 1, 1, 0.6f};
  traceObject.Add<TraceSFX>();
  fx.trace = &traceObject;

  SceneObject& bloodObject = effectObject("BloodHitEffect");
  auto& blood = Particles(bloodObject, palette::Linear(palette::kGangRed), 0.5f, 3, 0.12f, 14);
  blood.shape = EmitterShape::Sphere;
  // Blood is pulled down harder than the sparks below, which have 0.6.
  blood.gravity = 1;
  bloodObject.Add<BloodHitEffect>();
  fx.blood = &bloodObject;

  SceneObject& sparksObject = effectObject("SparksHitEffect");
  auto& sparks = Particles(sparksObject, {1, 0.85f, 0.3f, 1}, 0.3f, 6, 0.05f, 18);
  sparks.shape = EmitterShape::Sphere;
  sparks.gravity = 0.6f;
  sparksObject.Add<SparksHitEffect>();
  fx.sparks = &sparksObject;

  SceneObject& smoke = SceneObject::CreateTemplate("Smoke");
  smoke.layer = layers::kEffects;
  smoke.transform.SetEulerAngles({-90, 0, 0});
  auto& plume = Particles(smoke, {0.45f, 0.45f, 0.45f, 0.6f}, 3, 1.5f, 1.2f, 20);
  // Unlike the other emitters here, this one starts by itself when a copy is enabled.
  plume.playOnEnable = true;
  // Adds to the burst rather than replacing it: looping is still off, so 20 puffs at once and 8 a
  // second over the 3 s duration make about 44 in all.
  plume.rate = 8;
  plume.sizeOverLifeEnd = 3;
  plume.coneAngle = 15;
  fx.smoke = &smoke;

  SceneObject& expObject = effectObject("ExplosionSFX");
  auto& fire = Particles(expObject, {1, 0.6f, 0.15f, 1}, 0.8f, 7, 2.2f, 48);
  fire.shape = EmitterShape::Sphere;
  fire.radius = 0.5f;
  fire.drag = 2;
  fire.sizeOverLifeEnd = 2;
  fire.startColorAlt = {1, 0.9f, 0.4f, 1};
  // A child with its own emitter, because the smoke needs other settings than the fire: it lives
  // up to 2.5 s against 0.8 s and drifts upward on negative gravity.
  SceneObject& expSmoke = effectObject("ExplosionSmoke", &expObject);
  auto& puff = Particles(expSmoke, {0.25f, 0.24f, 0.23f, 0.8f}, 2.5f, 3, 2.2f, 25);
  puff.shape = EmitterShape::Sphere;
  puff.drag = 1;
  puff.gravity = -0.1f;
  puff.sizeOverLifeEnd = 2.5f;
  expObject.Add<ExplosionSFX>();
  fx.explosionSfx = &expObject;

  // Carries the damage side of a blast and no emitter; the fire and smoke are on the ExplosionSFX
  // object above.
  SceneObject& blast = SceneObject::CreateTemplate("RocketExplosion");
  auto& e = blast.Add<Explosion>();
  e.ExplosionRange = 8;
  e.MaxDamage = 150;
  e.MaxForce = 2000;
  SetStreetBlastResponse(e);
  // Points at the component, not its object, since the weapon templates are built from an
  // Explosion.
  fx.explosion = &e;
  return fx;
}

}  // namespace bay::content
