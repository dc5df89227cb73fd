#include "content/weapons/weapon_templates.h"

#include <memory>
#include <string>

#include "camera_input/effects/camera_extras.h"
#include "combat/areas/effect_area.h"
#include "combat/combo/combo_effects.h"
#include "combat/controller/weapon_manager.h"
#include "combat/fx/base_fx.h"
#include "combat/effects/gun_sfx.h"
#include "combat/effects/hit_effects.h"
#include "combat/effects/trace_sfx.h"
#include "combat/explosions/explosion.h"
#include "combat/explosions/explosion_sfx.h"
#include "combat/projectiles/projectile.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/range_weapon_projectile.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/special_ranged_weapons.h"
#include "combat/effects/laser_tracer.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/layers.h"
#include "content/sound/sound_library.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/light.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/line_renderer.h"
#include "platform/render/trail_renderer.h"
#include "player/ik/limb_reach.h"

namespace bay::content {

namespace {

using palette::Srgb;

constexpr int kIconSize = 64;

std::shared_ptr<AudioClip> Sound(const char* name) {
  const sounds::Entry* e = sounds::Find(name);
  return e ? AudioClip::Create(e->clip) : nullptr;
}

/// A flat icon: the weapon's side view as filled rectangles in its main colour on a clear ground.
struct IconRect {
  float x0, y0, x1, y1;  ///< 0..1, y downwards.
};
std::shared_ptr<ImageData> Icon(Srgb color, std::initializer_list<IconRect> rects) {
  auto img = std::make_shared<ImageData>();
  img->width = img->height = kIconSize;
  img->pixels.assign(kIconSize * kIconSize * 4, 0);
  for (const IconRect& r : rects)
    for (int y = int(r.y0 * kIconSize); y < int(r.y1 * kIconSize); ++y)
      for (int x = int(r.x0 * kIconSize); x < int(r.x1 * kIconSize); ++x) {
        uint8_t* p = &img->pixels[size_t(y * kIconSize + x) * 4];
        p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = 255;
      }
  return img;
}

void AddModel(SceneObject& o, MeshBuilder& b) {
  SceneObject& model = SceneObject::Create(o.name + "Model", &o);
  auto& r = model.Add<MeshRenderer>();
  r.mesh = Mesh::Create(b.Build());
  r.SetMaterial(Material::Create(Vec4(1), "WeaponPaint"));
}

/// A barrel along +z from the grip.
void Barrel(MeshBuilder& b, float radius, float length, const Vec3& from) {
  b.Push(from, QuatFromEuler({90, 0, 0}));
  b.Cylinder(radius, radius, length, 8);
  b.Pop();
}

void AddMuzzle(SceneObject& gun, float z, float y) {
  SceneObject& m = SceneObject::Create(RangedWeapon::MuzzleName, &gun);
  m.transform.SetLocalPosition({0, y, z});
}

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
  ps.startColor = ps.startColorAlt = color;
  return ps;
}

/// A swing of a melee weapon and the trigger it opens, in the weapon's space (m).
void AddSwing(SceneObject& o, MeleeWeapon& w, MeleeAttackState state, float length, const Vec3& at, const Vec3& size) {
  SceneObject& t = SceneObject::Create(o.name + "Trigger" + std::to_string(w.MeleeAnimations.size()), &o);
  t.transform.SetLocalPosition(at);
  t.Add<BoxCollider>(size).SetTrigger(true);
  auto& trigger = t.Add<MeleeDamageTrigger>();
  w.MeleeAnimations.push_back({state, &trigger, length});
}

RangedWeapon& Gun(SceneObject& o, WeaponNameList name, WeaponTypes type, RangedWeaponType kind, AmmoTypes ammo) {
  auto& g = o.Add<RangedWeapon>();
  g.WeaponNameInList = name;
  g.Type = type;
  g.RangedWeaponType = kind;
  g.AmmoType = ammo;
  g.Archetype = WeaponArchetype::Ranged;
  g.WeaponDamageType = DamageType::Bullet;
  return g;
}

/// Where the left hand takes hold of a two-handed gun, and where its elbow points meanwhile (gun space: barrel +z,
/// top +y, the holder's left at -x).
void AddGrip(SceneObject& gun, const Vec3& hand, const Vec3& elbow) {
  SceneObject& grip = SceneObject::Create("LeftHandGrip", &gun);
  grip.transform.SetLocalPosition(hand);
  SceneObject& hint = SceneObject::Create("LeftElbowHint", &gun);
  hint.transform.SetLocalPosition(elbow);
  grip.Add<IKanimations::IKPointOnGun>().LeftHandHintOnWeapon = &hint;
}

/// A rocket: flies straight (no gravity) with a smoke trail, explodes on first contact.
SceneObject& Rocket(Explosion* blast) {
  SceneObject& o = SceneObject::CreateTemplate("Rocket");
  o.layer = layers::kSmallDynamic;
  MeshBuilder b("Rocket");
  b.SetColor(palette::kPaintRed);
  b.Push({0, 0, 0.1f}, QuatFromEuler({90, 0, 0}));
  b.Cone(0.04f, 0.12f, 8);
  b.Pop();
  b.SetColor(palette::kArmyGreen);
  b.Push({0, 0, -0.2f}, QuatFromEuler({90, 0, 0}));
  b.Cylinder(0.04f, 0.04f, 0.3f, 8);
  b.Pop();
  AddModel(o, b);
  o.Add<SphereCollider>(0.08f);
  auto& body = o.Add<Rigidbody>(2.0f);
  body.SetUseGravity(false);
  body.SetDetection(CollisionDetection::Continuous);
  auto& p = o.Add<BallisticProjectile>();
  p.ExplosionPrefab = blast ? &blast->Owner() : nullptr;
  p.ExplosionRange = 8;
  p.ExplosionDamage = 150;
  p.ExplosionForce = 400;
  p.ProjectileDamage = 50;
  o.Add<CameraShakeCaller>();  // a launch gives the speed lines a short kick
  SceneObject& trail = SceneObject::Create("Trail", &o);
  trail.layer = layers::kEffects;
  auto& tr = trail.Add<TrailRenderer>();
  tr.time = 0.6f;
  tr.startWidth = 0.15f;
  tr.startColor = {0.8f, 0.8f, 0.8f, 0.7f};
  p.Trail = &trail;
  return o;
}


/// A poison cloud: a growing sphere that hurts everyone inside once a second, with green fumes that swell with it.
SceneObject& PoisonCloud() {
  SceneObject& o = SceneObject::CreateTemplate("PoisonCloud");
  o.layer = layers::kTrigger;
  o.Add<SphereCollider>(1.5f).SetTrigger(true);
  SceneObject& fumes = SceneObject::Create("Fumes", &o);
  fumes.layer = layers::kEffects;
  auto& ps = Particles(fumes, {0.45f, 0.85f, 0.2f, 0.55f}, 2.5f, 0.6f, 1.4f, 0);
  ps.loop = true;
  ps.duration = 1;
  ps.rate = 20;
  ps.bursts.clear();
  ps.shape = EmitterShape::Sphere;
  ps.radius = 1;
  ps.worldSpace = false;
  ps.gravity = -0.03f;
  ps.sizeOverLifeEnd = 1.8f;
  ps.colorOverLifeEnd = {1, 1, 1, 0};
  ps.startColorAlt = {0.7f, 0.9f, 0.25f, 0.4f};
  auto& vfx = o.Add<AreaVFX>();
  vfx.GameObjects = {&fumes};
  vfx.MinRadius = 1.5f;
  vfx.MaxRadius = 4;
  vfx.GrowPerSecond = 0.8f;
  auto& area = o.Add<DamageOverTimeArea>();
  area.EffectDuration = 8;
  area.AffectedLayers = int32_t(1u << layers::kCharacter);
  area.MinRadius = 1.5f;
  area.MaxRadius = 4;
  area.GrowPerSecond = 0.8f;
  area.TicPeriod = 1;
  area.DamagePerTic = 12;
  area.DamageType = DamageType::Instant;
  area.VisualEffects = &vfx;
  return o;
}

/// A gas shell: lobbed under gravity, bursts on its first contact and leaves a poison cloud.
SceneObject& GasShell(SceneObject& cloud) {
  SceneObject& o = SceneObject::CreateTemplate("GasShell");
  o.layer = layers::kSmallDynamic;
  MeshBuilder b("GasShell");
  b.SetColor(palette::kOliveDark);
  b.Sphere(0.06f, 8, 6);
  AddModel(o, b);
  o.Add<SphereCollider>(0.07f);
  auto& body = o.Add<Rigidbody>(1.0f);
  body.SetDetection(CollisionDetection::Continuous);
  SceneObject& blastObject = SceneObject::CreateTemplate("GasShellBurst");
  auto& blast = blastObject.Add<Explosion>();
  blast.ExplosionRange = 2.5f;
  blast.MaxDamage = 15;
  blast.MaxForce = 60;
  blast.ChangeHumanOnRagdoll = false;
  blast.AffectedLayerMask = ~int32_t((1u << layers::kEffects) | (1u << layers::kTrigger));
  blast.ExplosionBlockerLayerMask = int32_t((1u << layers::kTerrain) | (1u << layers::kSimpleStaticObject));
  auto& p = o.Add<EffectAreaProjectile>();
  p.ExplosionPrefab = &blastObject;
  p.ExplosionRange = 2.5f;
  p.ExplosionDamage = 15;
  p.ProjectileDamage = 10;
  p.AreaEffectPrefab = &cloud;
  p.ReturnToPoolDelay = 3;
  SceneObject& trail = SceneObject::Create("Trail", &o);
  trail.layer = layers::kEffects;
  auto& tr = trail.Add<TrailRenderer>();
  tr.time = 0.4f;
  tr.startWidth = 0.08f;
  tr.startColor = {0.5f, 0.9f, 0.3f, 0.6f};
  p.Trail = &trail;
  return o;
}

/// The knife: quick stabs; a chain of its kills sharpens it and sets it glowing for a while.
SceneObject& Knife() {
  SceneObject& o = SceneObject::CreateTemplate("Knife");
  auto& w = o.Add<MeleeWeapon>();
  w.Name = "Knife";
  w.WeaponNameInList = WeaponNameList::Knife;
  w.Type = WeaponTypes::Melee;
  w.MeleeType = MeleeWeapon::MeleeWeaponType::Knife;
  AddSwing(o, w, MeleeAttackState::StabRight1, 0.45f, {0, 0.1f, 0.25f}, Vec3(0.35f, 0.35f, 0.6f));
  w.AttackDistance = 1.2f;
  w.Damage = 55;
  w.AttackDelay = 0.5f;
  w.SoundAttack = Sound("HitKick");
  w.SoundHit = Sound("HitPunch");
  w.image = Icon(palette::kChrome, {{0.08f, 0.4f, 0.36f, 0.62f}, {0.34f, 0.44f, 0.94f, 0.58f}});
  MeshBuilder b("Knife");
  b.SetColor(palette::kLeatherBlack);
  b.Box({0.025f, 0.03f, 0.11f});
  b.SetColor(palette::kChrome);
  b.Push({0, 0.005f, 0.16f});
  b.Box({0.006f, 0.028f, 0.2f});
  b.Pop();
  AddModel(o, b);

  SceneObject& glow = SceneObject::Create("KnifeGlow", &o);
  glow.layer = layers::kEffects;
  glow.transform.SetLocalPosition({0, 0, 0.16f});
  auto& sparks = Particles(glow, {1, 0.25f, 0.1f, 0.9f}, 0.4f, 0.6f, 0.09f, 0);
  sparks.loop = true;
  sparks.duration = 1;
  sparks.rate = 40;
  sparks.bursts.clear();
  sparks.shape = EmitterShape::Sphere;
  sparks.radius = 0.1f;
  sparks.colorOverLifeEnd = {1, 1, 1, 0};
  SceneObject& flare = SceneObject::Create("KnifeFlare", &glow);
  flare.layer = layers::kEffects;
  auto& flash = Particles(flare, {1, 0.5f, 0.2f, 1}, 0.35f, 0.2f, 0.5f, 0);
  flash.bursts.clear();
  auto& vfx = glow.Add<BaseComboVFX>();
  vfx.ParticleEffects = {&sparks};
  vfx.OneshotParticles = {&flash};

  // Kept under the combo manager once first drawn, so the buffs run out also while the knife is holstered.
  SceneObject& combos = SceneObject::Create("KnifeCombos", &o);
  combos.Add<CombosPlaceholder>();
  auto& controller = combos.Add<SpecialWeaponComboController>();
  controller.LinkedWeapon = &w;
  auto& sharpen = combos.Add<DamageBurstCombo>();
  sharpen.MaxStacks = 3;
  sharpen.DamagePercentPerStack = 20;
  sharpen.MultAsStackCount = true;
  sharpen.EffectDuration = 10;
  auto& rage = combos.Add<EnrageCombo>();
  rage.EffectDuration = 10;
  rage.VFX = &vfx;
  controller.comboEffectTriggers = {{2, {&sharpen, &rage}}};
  return o;
}

/// Two bat kills in a chain harden the hero for a while: some armour, no knock-downs, and the bat leaves a trail.
void AddBatCombos(SceneObject& bat, MeleeWeapon& w) {
  SceneObject& tip = SceneObject::Create("BatTrail", &bat);
  tip.layer = layers::kEffects;
  tip.transform.SetLocalPosition({0, 0.8f, 0});
  auto& trail = tip.Add<TrailRenderer>();
  trail.time = 0.25f;
  trail.startWidth = 0.12f;
  trail.startColor = {1, 0.85f, 0.3f, 0.8f};
  tip.SetActive(false);
  auto& sparks = Particles(tip, {1, 0.8f, 0.3f, 0.9f}, 0.3f, 0.5f, 0.07f, 0);
  sparks.loop = true;
  sparks.duration = 1;
  sparks.rate = 30;
  sparks.bursts.clear();
  SceneObject& flare = SceneObject::Create("BatFlare", &bat);
  flare.layer = layers::kEffects;
  flare.transform.SetLocalPosition({0, 0.5f, 0});
  auto& flash = Particles(flare, {1, 0.9f, 0.4f, 1}, 0.35f, 0.2f, 0.6f, 0);
  flash.bursts.clear();
  auto& vfx = bat.Add<TrailedComboVFX>();
  vfx.ParticleEffects = {&sparks};
  vfx.OneshotParticles = {&flash};
  vfx.Trails = {&trail};

  SceneObject& combos = SceneObject::Create("BatCombos", &bat);
  combos.Add<CombosPlaceholder>();
  auto& controller = combos.Add<SpecialWeaponComboController>();
  controller.LinkedWeapon = &w;
  auto& armour = combos.Add<DefenceBurstCombo>();
  armour.MaxStacks = 3;
  armour.EffectDuration = 12;
  // Up to 3 x 15 % off bullets and blows: the hero's own armour stays well below full.
  armour.DefencePerStack.SetValue(DamageType::Bullet, 0.15f);
  armour.DefencePerStack.SetValue(DamageType::MeleeHit, 0.15f);
  auto& steady = combos.Add<ImuneToFallCombo>();
  steady.CollisionInvul = true;
  steady.ExplosionInvul = true;
  steady.EffectDuration = 12;
  steady.VFX = &vfx;
  controller.comboEffectTriggers = {{2, {&armour, &steady}}};
}

/// Two SMG kills in a chain put a spring in the hero's step; the gun's sight glows meanwhile.
void AddSmgCombos(SceneObject& smg, RangedWeapon& g) {
  SceneObject& glow = SceneObject::Create("SmgGlow", &smg);
  glow.layer = layers::kEffects;
  glow.transform.SetLocalPosition({0, 0.1f, 0.05f});
  MeshBuilder b("SmgGlow");
  b.SetColor(palette::kPaintMint);
  b.Box({0.02f, 0.02f, 0.06f});
  AddModel(glow, b);
  auto& sparks = Particles(glow, {0.4f, 1, 0.7f, 0.8f}, 0.4f, 0.4f, 0.05f, 0);
  sparks.loop = true;
  sparks.duration = 1;
  sparks.rate = 20;
  sparks.bursts.clear();
  sparks.playOnEnable = true;
  glow.SetActive(false);
  auto& vfx = smg.Add<BaseGameObjectsVFX>();
  vfx.GameObjects = {&glow};

  SceneObject& combos = SceneObject::Create("SmgCombos", &smg);
  combos.Add<CombosPlaceholder>();
  auto& controller = combos.Add<SpecialWeaponComboController>();
  controller.LinkedWeapon = &g;
  auto& speed = combos.Add<SpeedBurstCombo>();
  speed.MaxStacks = 3;
  speed.SpeedPercentPerStack = 10;
  speed.MultAsStackCount = true;
  speed.EffectDuration = 10;
  speed.VFX = &vfx;
  controller.comboEffectTriggers = {{2, {&speed}}};
}

/// A compact submachine gun: light rounds at a fast rate, carried in the sidearm slot.
SceneObject& Smg(SceneObject& trace) {
  SceneObject& o = SceneObject::CreateTemplate("Smg");
  auto& g = Gun(o, WeaponNameList::Uzi, WeaponTypes::SMG, RangedWeaponType::Pistol, AmmoTypes::mm9);
  g.Name = "SMG";
  g.Damage = 16;
  g.AttackDelay = 0.08f;
  g.AttackDistance = 70;
  g.AmmoCartridgeCapacity = g.actualAmmoCount = 32;
  g.RechargeDelay = 1.6f;
  g.ScatterAngle = 3;
  g.FireKickPower = 1;
  g.SoundAttack = Sound("ShotSmg");
  g.RechargeSound = Sound("HitPunch");
  g.Tracer = &trace;
  g.image = Icon(palette::kMetalGrey, {{0.15f, 0.3f, 0.85f, 0.48f}, {0.38f, 0.48f, 0.5f, 0.9f}, {0.6f, 0.48f, 0.7f, 0.7f}});
  MeshBuilder b("Smg");
  b.SetColor(palette::kMetalGrey);
  b.Push({0, 0.06f, 0.08f});
  b.BevelBox({0.04f, 0.06f, 0.24f}, 0.006f);
  b.Pop();
  b.SetColor(palette::kCharcoal);
  Barrel(b, 0.01f, 0.08f, {0, 0.065f, 0.2f});
  b.Push({0, -0.05f, 0.03f});
  b.Box({0.03f, 0.16f, 0.035f});  // the long magazine in the grip
  b.Pop();
  AddModel(o, b);
  AddMuzzle(o, 0.28f, 0.065f);
  AddGrip(o, {-0.04f, 0.0f, 0.12f}, {-0.3f, -0.35f, -0.05f});
  AddSmgCombos(o, g);
  return o;
}

/// A heavy revolver: six slow, hard-hitting rounds.
SceneObject& Revolver(SceneObject& trace) {
  SceneObject& o = SceneObject::CreateTemplate("Revolver");
  auto& g = Gun(o, WeaponNameList::Magnum, WeaponTypes::Pistol, RangedWeaponType::Revolver, AmmoTypes::Magnum357);
  g.Name = "Revolver";
  g.Damage = 80;
  g.AttackDelay = 0.7f;
  g.AttackDistance = 140;
  g.AmmoCartridgeCapacity = g.actualAmmoCount = 6;
  g.RechargeDelay = 2;
  g.ScatterAngle = 0.5f;
  g.FireKickPower = 4;
  g.SoundAttack = Sound("ShotSniper");
  g.RechargeSound = Sound("HitKick");
  g.Tracer = &trace;
  g.image = Icon(palette::kChrome, {{0.1f, 0.33f, 0.8f, 0.45f}, {0.45f, 0.3f, 0.62f, 0.55f}, {0.55f, 0.5f, 0.72f, 0.85f}});
  MeshBuilder b("Revolver");
  b.SetColor(palette::kChrome);
  Barrel(b, 0.012f, 0.16f, {0, 0.07f, 0.08f});
  b.Push({0, 0.06f, 0.03f}, QuatFromEuler({90, 0, 0}));
  b.Cylinder(0.026f, 0.026f, 0.05f, 8);  // the drum
  b.Pop();
  b.SetColor(palette::kBark);
  b.Push({0, -0.02f, -0.01f}, QuatFromEuler({-15, 0, 0}));
  b.Box({0.03f, 0.11f, 0.045f});
  b.Pop();
  AddModel(o, b);
  AddMuzzle(o, 0.25f, 0.07f);
  AddGrip(o, {-0.04f, -0.05f, -0.02f}, {-0.3f, -0.35f, -0.15f});
  return o;
}

/// The beam a laser shot leaves: a thin bright line, taken from the pool.
SceneObject& LaserBeam() {
  SceneObject& o = SceneObject::CreateTemplate("LaserBeam");
  o.layer = layers::kEffects;
  auto& line = o.Add<LineRenderer>();
  line.startWidth = 0.05f;
  line.endWidth = 0.03f;
  line.startColor = {0.45f, 1, 1, 1};
  line.endColor = {0.2f, 0.7f, 1, 0.8f};
  return o;
}

/// A laser pistol: no rounds, each shot spends stamina and draws a jagged beam for half a second.
SceneObject& LaserGun(SceneObject& beam) {
  SceneObject& o = SceneObject::CreateTemplate("LaserGun");
  auto& g = o.Add<EnergyAmmoRangedWeapon>();
  g.Name = "Laser Gun";
  g.WeaponNameInList = WeaponNameList::Lasergun;
  g.Type = WeaponTypes::Pistol;
  g.RangedWeaponType = RangedWeaponType::Lasergun;
  g.AmmoType = AmmoTypes::None;
  g.Archetype = WeaponArchetype::Ranged;
  g.WeaponDamageType = DamageType::Energy;
  g.ShotSfx = ShotSFXType::Laser;
  g.IsFiniteAmmo = false;
  g.EnergyPerShot = 8;
  g.Damage = 45;
  g.AttackDelay = 0.3f;
  g.AttackDistance = 150;
  g.FireKickPower = 0.8f;
  g.SoundAttack = Sound("ShotLaser");
  g.image = Icon(palette::kPaintSkyBlue, {{0.12f, 0.32f, 0.8f, 0.48f}, {0.2f, 0.48f, 0.38f, 0.82f}, {0.8f, 0.37f, 0.92f, 0.43f}});
  MeshBuilder b("LaserGun");
  b.SetColor(palette::kPaintWhite);
  b.Push({0, 0.06f, 0.06f});
  b.BevelBox({0.04f, 0.05f, 0.2f}, 0.012f);
  b.Pop();
  b.SetColor(palette::kPaintSkyBlue);
  Barrel(b, 0.016f, 0.08f, {0, 0.06f, 0.16f});
  b.SetColor(palette::kCharcoal);
  b.Push({0, -0.02f, 0}, QuatFromEuler({-15, 0, 0}));
  b.Box({0.03f, 0.12f, 0.045f});
  b.Pop();
  AddModel(o, b);
  AddMuzzle(o, 0.24f, 0.06f);
  AddGrip(o, {-0.04f, -0.05f, -0.02f}, {-0.3f, -0.35f, -0.15f});
  auto& tracer = o.Add<LaserTracer>();
  tracer.LaserPrefab = &beam;
  return o;
}

/// A six-barrelled minigun: hold fire and the barrels spin up for a moment before the stream of rounds begins.
SceneObject& Minigun(SceneObject& trace) {
  SceneObject& o = SceneObject::CreateTemplate("Minigun");
  auto& g = o.Add<MinigunRangedWeapon>();
  g.Name = "Minigun";
  g.WeaponNameInList = WeaponNameList::Minigun;
  g.Type = WeaponTypes::Heavy;
  g.RangedWeaponType = RangedWeaponType::Minigun;
  g.AmmoType = AmmoTypes::mm762;
  g.Archetype = WeaponArchetype::Ranged;
  g.Damage = 20;
  g.AttackDelay = 0.06f;
  g.AttackDistance = 120;
  g.AmmoCartridgeCapacity = g.actualAmmoCount = 150;
  g.RechargeDelay = 3;
  g.ScatterAngle = 2.5f;
  g.FireKickPower = 0.6f;
  // Ten degrees a step is reached after about 0.8 s of holding fire.
  g.RotateToShooting = 10;
  g.CrankingCounter = 12;
  g.SoundAttack = Sound("ShotMinigun");
  g.RechargeSound = Sound("HitKick");
  g.Tracer = &trace;
  g.image = Icon(palette::kCharcoal, {{0.05f, 0.36f, 0.95f, 0.52f}, {0.1f, 0.3f, 0.45f, 0.6f}, {0.3f, 0.6f, 0.4f, 0.85f}});
  MeshBuilder body("Minigun");
  body.SetColor(palette::kCharcoal);
  body.Push({0, 0.06f, -0.05f});
  body.BevelBox({0.11f, 0.12f, 0.3f}, 0.015f);
  body.Pop();
  body.SetColor(palette::kOliveDark);
  body.Push({0, -0.03f, 0.02f});
  body.Box({0.04f, 0.14f, 0.06f});
  body.Pop();
  AddModel(o, body);
  // The barrel cluster turns about the gun's long axis: its spin axis node's up points along the barrels.
  SceneObject& axis = SceneObject::Create("SpinAxis", &o);
  axis.transform.SetLocalPosition({0, 0.07f, 0.1f});
  axis.transform.SetLocalEulerAngles({90, 0, 0});
  SceneObject& barrels = SceneObject::Create("Barrels", &o);
  barrels.transform.SetLocalPosition({0, 0.07f, 0.1f});
  MeshBuilder b("MinigunBarrels");
  b.SetColor(palette::kMetalGrey);
  for (int i = 0; i < 6; ++i) {
    float a = static_cast<float>(i) / 6 * 2 * kPi;
    Barrel(b, 0.011f, 0.5f, {std::cos(a) * 0.03f, std::sin(a) * 0.03f, 0});
  }
  b.SetColor(palette::kCharcoal);
  b.Push({0, 0, 0.42f}, QuatFromEuler({90, 0, 0}));
  b.Cylinder(0.048f, 0.048f, 0.03f, 10);
  b.Pop();
  AddModel(barrels, b);
  g.RotatedObject = &barrels;
  g.RotationAxisY = &axis;
  AddMuzzle(o, 0.62f, 0.07f);
  AddGrip(o, {-0.05f, 0.02f, 0.1f}, {-0.3f, -0.4f, 0.0f});
  return o;
}

}  // namespace

SceneObject& BuildFists(SceneObject* holder) {
  SceneObject& o = holder ? SceneObject::Create("Fists", holder) : SceneObject::CreateTemplate("Fists");
  auto& w = o.Add<MeleeWeapon>();
  w.Name = "Fists";
  w.WeaponNameInList = WeaponNameList::Fists;
  w.Type = WeaponTypes::None;
  w.MeleeType = MeleeWeapon::MeleeWeaponType::Hand;
  AddSwing(o, w, MeleeAttackState::PunchLeft1, 0.5f, {0, 1.2f, 0.65f}, Vec3(0.5f, 0.4f, 0.6f));
  AddSwing(o, w, MeleeAttackState::PunchRight1, 0.5f, {0, 1.2f, 0.65f}, Vec3(0.5f, 0.4f, 0.6f));
  w.AttackDistance = 1;
  w.Damage = 34;  // three punches put a passer-by down
  w.AttackDelay = 0.6f;
  w.SoundAttack = Sound("HitPunch");
  w.SoundHit = Sound("HitPunch");
  w.image = Icon(palette::kSkinLight, {{0.25f, 0.3f, 0.75f, 0.7f}, {0.2f, 0.45f, 0.3f, 0.7f}});
  return o;
}

RangeWeaponProjectile& BuildVehicleLauncher(const char* name, const LauncherShape& shape) {
  SceneObject& o = SceneObject::CreateTemplate(name);
  auto& w = o.Add<RangeWeaponProjectile>();
  w.Name = name;
  w.WeaponDamageType = DamageType::Explosion;
  w.Damage = shape.damage;
  w.AttackDelay = shape.attackDelay;
  w.AttackDistance = shape.reach;
  w.IsFiniteAmmo = false;
  w.AmmoCartridgeCapacity = w.actualAmmoCount = shape.capacity;
  w.RechargeDelay = shape.rechargeDelay;
  return w;
}

SceneObject& BuildBulletTrace() {
  SceneObject& trace = SceneObject::CreateTemplate("BulletTrace");
  trace.layer = layers::kEffects;
  auto& streak = Particles(trace, {1, 0.9f, 0.6f, 1}, 0.12f, 120, 0.08f, 1);
  streak.shape = EmitterShape::Point;
  return trace;
}

SceneObject& BuildBat(SceneObject* holder) {
  SceneObject& o = holder ? SceneObject::Create("Bat", holder) : SceneObject::CreateTemplate("Bat");
  auto& w = o.Add<MeleeWeapon>();
  w.Name = "Bat";
  w.WeaponNameInList = WeaponNameList::Bat;
  w.Type = WeaponTypes::Melee;
  w.MeleeType = MeleeWeapon::MeleeWeaponType::DoubleHand;
  AddSwing(o, w, MeleeAttackState::DoubleArmHit1, 0.8f, {0, 0.5f, 0}, Vec3(0.3f, 1.1f, 0.3f));
  w.AttackDistance = 1.6f;
  w.Damage = 25;
  w.AttackDelay = 0.9f;
  w.SoundAttack = Sound("HitKick");
  w.SoundHit = Sound("HitKick");
  w.image = Icon(palette::kBark, {{0.1f, 0.45f, 0.35f, 0.55f}, {0.35f, 0.4f, 0.9f, 0.6f}});
  MeshBuilder b("Bat");
  b.SetColor(palette::kBark);
  b.Cylinder(0.018f, 0.035f, 0.85f, 8);
  b.SetColor(palette::kLeatherBlack);
  b.Cylinder(0.02f, 0.02f, 0.18f, 8);
  AddModel(o, b);
  if (!holder) AddBatCombos(o, w);
  return o;
}

SceneObject& BuildPistol(SceneObject* holder, SceneObject* tracer) {
  SceneObject& o = holder ? SceneObject::Create("Pistol", holder) : SceneObject::CreateTemplate("Pistol");
  auto& g = Gun(o, WeaponNameList::Glock, WeaponTypes::Pistol, RangedWeaponType::Pistol, AmmoTypes::mm9);
  g.Name = "Pistol";
  g.Damage = 35;
  g.AttackDelay = 0.35f;
  g.AttackDistance = 120;
  g.AmmoCartridgeCapacity = g.actualAmmoCount = 12;
  g.RechargeDelay = 1.2f;
  g.ScatterAngle = 1;
  g.FireKickPower = 2;
  g.SoundAttack = Sound("ShotPistol");
  g.RechargeSound = Sound("HitPunch");
  g.Tracer = tracer;
  g.image = Icon(palette::kCharcoal, {{0.15f, 0.3f, 0.85f, 0.45f}, {0.2f, 0.45f, 0.4f, 0.8f}});
  MeshBuilder b("Pistol");
  b.SetColor(palette::kCharcoal);
  b.Push({0, 0.06f, 0.07f});
  b.BevelBox({0.035f, 0.04f, 0.2f}, 0.006f);
  b.Pop();
  b.SetColor(palette::kLeatherBlack);
  b.Push({0, -0.02f, 0}, QuatFromEuler({-15, 0, 0}));
  b.Box({0.03f, 0.12f, 0.045f});
  b.Pop();
  AddModel(o, b);
  AddMuzzle(o, 0.18f, 0.065f);
  AddGrip(o, {-0.04f, -0.05f, -0.02f}, {-0.3f, -0.35f, -0.15f});
  return o;
}

WeaponTemplates BuildWeaponTemplates(Explosion* rocketExplosion) {
  WeaponTemplates t;

  SceneObject& trace = BuildBulletTrace();
  t.tracer = &trace;

  t.fists = &BuildFists(nullptr);
  t.bat = &BuildBat(nullptr);
  t.pistol = &BuildPistol(nullptr, &trace);
  {
    SceneObject& o = SceneObject::CreateTemplate("Rifle");
    auto& g = Gun(o, WeaponNameList::Ak74, WeaponTypes::Rifle, RangedWeaponType::AssaultRifle, AmmoTypes::NATO556mm);
    g.Name = "Rifle";
    g.Damage = 28;
    g.AttackDelay = 0.12f;
    g.AttackDistance = 200;
    g.AmmoCartridgeCapacity = g.actualAmmoCount = 30;
    g.RechargeDelay = 2;
    g.ScatterAngle = 2;
    g.FireKickPower = 1.5f;
    g.SoundAttack = Sound("ShotRifle");
    g.RechargeSound = Sound("HitKick");
    g.Tracer = &trace;
    g.image =
        Icon(palette::kOliveDark, {{0.05f, 0.35f, 0.95f, 0.5f}, {0.3f, 0.5f, 0.38f, 0.8f}, {0.5f, 0.5f, 0.58f, 0.75f}});
    MeshBuilder b("Rifle");
    b.SetColor(palette::kOliveDark);
    b.Push({0, 0.05f, 0.1f});
    b.BevelBox({0.05f, 0.08f, 0.45f}, 0.008f);
    b.Pop();
    b.SetColor(palette::kCharcoal);
    Barrel(b, 0.012f, 0.35f, {0, 0.06f, 0.32f});
    b.Push({0, -0.03f, 0.12f}, QuatFromEuler({15, 0, 0}));
    b.Box({0.035f, 0.14f, 0.06f});
    b.Pop();
    b.SetColor(palette::kBark);
    b.Push({0, 0.03f, -0.22f});
    b.BevelBox({0.04f, 0.1f, 0.22f}, 0.01f);
    b.Pop();
    AddModel(o, b);
    AddMuzzle(o, 0.68f, 0.06f);
    AddGrip(o, {-0.03f, -0.01f, 0.22f}, {-0.3f, -0.4f, 0.05f});
    t.rifle = &o;
  }
  {
    SceneObject& o = SceneObject::CreateTemplate("Shotgun");
    auto& g = Gun(o, WeaponNameList::Shotgun, WeaponTypes::Shotgun, RangedWeaponType::Shotgun, AmmoTypes::cal12);
    g.Name = "Shotgun";
    g.Damage = 12;
    g.AttackDelay = 0.9f;
    g.AttackDistance = 40;
    g.ShotgunBulletsCount = 8;
    g.AmmoCartridgeCapacity = g.actualAmmoCount = 6;
    g.RechargeDelay = 2.5f;
    g.ScatterAngle = 6;
    g.FireKickPower = 5;
    g.SoundAttack = Sound("ShotShotgun");
    g.RechargeSound = Sound("HitKick");
    g.Tracer = &trace;
    g.image = Icon(palette::kBark, {{0.05f, 0.38f, 0.95f, 0.5f}, {0.05f, 0.5f, 0.3f, 0.7f}});
    MeshBuilder b("Shotgun");
    b.SetColor(palette::kCharcoal);
    Barrel(b, 0.018f, 0.6f, {0, 0.06f, 0.05f});
    b.SetColor(palette::kBark);
    b.Push({0, 0.02f, 0.25f});
    b.Box({0.05f, 0.05f, 0.18f});
    b.Pop();
    b.Push({0, 0.02f, -0.14f});
    b.BevelBox({0.045f, 0.09f, 0.26f}, 0.01f);
    b.Pop();
    AddModel(o, b);
    AddMuzzle(o, 0.66f, 0.06f);
    t.shotgun = &o;
  }
  {
    SceneObject& o = SceneObject::CreateTemplate("Launcher");
    auto& g = o.Add<RangeWeaponProjectile>();
    g.Name = "Launcher";
    g.WeaponNameInList = WeaponNameList::RPG;
    g.Type = WeaponTypes::Heavy;
    g.RangedWeaponType = RangedWeaponType::RocketLauncher;
    g.AmmoType = AmmoTypes::Rocket;
    g.WeaponDamageType = DamageType::Explosion;
    g.Damage = 50;
    g.AttackDelay = 1.5f;
    g.AttackDistance = 150;
    g.AmmoCartridgeCapacity = g.actualAmmoCount = 1;
    g.RechargeDelay = 2;
    g.FireKickPower = 6;
    g.SoundAttack = Sound("ShotLauncher");
    g.Tracer = &trace;
    g.image = Icon(palette::kArmyGreen, {{0.05f, 0.35f, 0.95f, 0.55f}, {0.4f, 0.55f, 0.48f, 0.8f}});
    MeshBuilder b("Launcher");
    b.SetColor(palette::kArmyGreen);
    Barrel(b, 0.05f, 1.0f, {0, 0.08f, -0.35f});
    b.SetColor(palette::kCharcoal);
    b.Push({0, -0.02f, 0.05f});
    b.Box({0.035f, 0.12f, 0.05f});
    b.Pop();
    b.SetColor(palette::kPaintRed);
    b.Push({0, 0.08f, 0.68f}, QuatFromEuler({90, 0, 0}));
    b.Cone(0.045f, 0.14f, 8);
    b.Pop();
    AddModel(o, b);
    AddMuzzle(o, 0.8f, 0.08f);
    g.Projectile = &Rocket(rocketExplosion);
    t.rocket = g.Projectile.Get();
    t.launcher = &o;
  }
  t.knife = &Knife();
  t.smg = &Smg(trace);
  t.revolver = &Revolver(trace);
  t.laserBeam = &LaserBeam();
  t.laser = &LaserGun(*t.laserBeam);
  t.minigun = &Minigun(trace);
  {
    SceneObject& o = SceneObject::CreateTemplate("GasLauncher");
    auto& g = o.Add<RangeWeaponProjectile>();
    g.Name = "Gas Launcher";
    g.WeaponNameInList = WeaponNameList::Launcher;
    g.Type = WeaponTypes::Heavy;
    g.Archetype = WeaponArchetype::Grenade;
    g.RangedWeaponType = RangedWeaponType::Launcher;
    g.AmmoType = AmmoTypes::Grenade;
    g.WeaponDamageType = DamageType::Explosion;
    g.Damage = 10;
    g.AttackDelay = 1.2f;
    g.AttackDistance = 60;
    // Lobbed, not fired: slow enough that a shell striking someone does not knock him down (people fall to
    // impacts of 12 m/s and more), so he stays on his feet in the cloud; aim high to reach far.
    g.ProjectileSpeedRate = 11.5f;
    g.AmmoCartridgeCapacity = g.actualAmmoCount = 4;
    g.RechargeDelay = 2.2f;
    g.FireKickPower = 4;
    g.SoundAttack = Sound("ShotLauncher");
    g.Tracer = &trace;
    g.image = Icon(palette::kOliveDark, {{0.05f, 0.38f, 0.8f, 0.56f}, {0.3f, 0.56f, 0.4f, 0.8f}, {0.8f, 0.34f, 0.95f, 0.6f}});
    MeshBuilder b("GasLauncher");
    b.SetColor(palette::kOliveDark);
    Barrel(b, 0.04f, 0.55f, {0, 0.08f, -0.05f});
    b.SetColor(palette::kCharcoal);
    b.Push({0, 0.06f, 0.05f});
    b.Cylinder(0.07f, 0.07f, 0.12f, 10);
    b.Pop();
    b.Push({0, -0.02f, 0.0f});
    b.Box({0.035f, 0.12f, 0.05f});
    b.Pop();
    AddModel(o, b);
    AddMuzzle(o, 0.52f, 0.08f);
    t.poisonCloud = &PoisonCloud();
    g.Projectile = &GasShell(*t.poisonCloud);
    t.gasShell = g.Projectile.Get();
    t.gasLauncher = &o;
  }
  return t;
}

CombatEffects BuildCombatEffects() {
  CombatEffects fx;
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
  auto makeShot = [&](const char* name, Vec4 color) -> GunSFX& {
    SceneObject& s = effectObject(name, &wmObject);
    auto& flash = Particles(s, color, 0.09f, 4, 0.38f, 8);
    flash.coneAngle = 25;
    flash.sizeOverLifeEnd = 0.3f;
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
  light.intensity = 0;
  fx.weaponManager = &wmObject;

  SceneObject& traceObject = effectObject("TraceSFX");
  // One burst of fast sparks at spread speeds strings out along the shot as a streak of light.
  auto& streak = Particles(traceObject, {1, 0.95f, 0.65f, 1}, 0.07f, 380, 0.11f, 28);
  streak.shape = EmitterShape::Point;
  streak.speedMin = 40;
  streak.lifetimeMin = 0.05f;
  streak.colorOverLifeEnd = {1, 1, 1, 0.6f};
  traceObject.Add<TraceSFX>();
  fx.trace = &traceObject;

  SceneObject& bloodObject = effectObject("BloodHitEffect");
  auto& blood = Particles(bloodObject, palette::Linear(palette::kGangRed), 0.5f, 3, 0.12f, 14);
  blood.shape = EmitterShape::Sphere;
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
  plume.playOnEnable = true;
  plume.rate = 8;
  plume.sizeOverLifeEnd = 3;
  plume.coneAngle = 15;
  fx.smoke = &smoke;

  SceneObject& expObject = effectObject("ExplosionSFX");
  auto& fire = Particles(expObject, {1, 0.6f, 0.15f, 1}, 0.7f, 8, 1.6f, 40);
  fire.shape = EmitterShape::Sphere;
  fire.radius = 0.5f;
  fire.drag = 2;
  fire.sizeOverLifeEnd = 2;
  fire.startColorAlt = {1, 0.9f, 0.4f, 1};
  SceneObject& expSmoke = effectObject("ExplosionSmoke", &expObject);
  auto& puff = Particles(expSmoke, {0.25f, 0.24f, 0.23f, 0.8f}, 2.5f, 3, 2.2f, 25);
  puff.shape = EmitterShape::Sphere;
  puff.drag = 1;
  puff.gravity = -0.1f;
  puff.sizeOverLifeEnd = 2.5f;
  auto& esfx = expObject.Add<ExplosionSFX>();
  esfx.DefaultSound = Sound("Explosion");
  fx.explosionSfx = &expObject;

  SceneObject& blast = SceneObject::CreateTemplate("RocketExplosion");
  auto& e = blast.Add<Explosion>();
  e.ExplosionRange = 8;
  e.MaxDamage = 150;
  e.MaxForce = 400;
  e.ChangeHumanOnRagdoll = true;
  e.AffectedLayerMask = ~int32_t(1u << layers::kEffects);
  e.ExplosionBlockerLayerMask = int32_t((1u << layers::kTerrain) | (1u << layers::kSimpleStaticObject));
  fx.explosion = &e;
  return fx;
}

}  // namespace bay::content
