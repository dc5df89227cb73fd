#include "content/weapons/weapon_templates.h"

#include <memory>
#include <string>

#include "camera_input/effects/camera_extras.h"
#include "combat/areas/effect_area.h"
#include "combat/combo/combo_effects.h"
#include "combat/effects/laser_tracer.h"
#include "combat/explosions/explosion.h"
#include "combat/fx/base_fx.h"
#include "combat/projectiles/projectile.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/range_weapon_projectile.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/special_ranged_weapons.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/art/plain_model.h"
#include "content/layers.h"
#include "content/sound/sound_library.h"
#include "content/weapons/combat_effects.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail_renderer.h"
#include "player/ik/limb_reach.h"

namespace bay::content {

namespace {

using palette::Srgb;

constexpr int kIconSize = 64;

/// The library's clip for a table's sound field; a field left empty has none.
std::shared_ptr<AudioClip> OptionalSound(const char* name) { return name ? sounds::Clip(name) : nullptr; }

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
  AddPlainModel(model, b.Build(), "WeaponPaint");
}

/// A barrel along +z from the grip.
void Barrel(MeshBuilder& b, float radius, float length, const Vec3& from) {
  b.Cylinder({from, QuatFromEuler({90, 0, 0})}, radius, radius, length, 8);
}

void AddMuzzle(SceneObject& gun, float z, float y) {
  SceneObject& m = SceneObject::Create(RangedWeapon::MuzzleName, &gun);
  m.transform.SetLocalPosition({0, y, z});
}

/// A glow that keeps emitting while its object is active, `rate` particles a second.
ParticleSystem& LoopedParticles(SceneObject& o, Vec4 color, float life, float speed, float size, float rate) {
  auto& ps = Particles(o, color, life, speed, size, 0);
  ps.loop = true;
  ps.duration = 1;
  ps.rate = rate;
  ps.bursts.clear();
  return ps;
}

/// A flare that a combo fires once on its start, child `name` of `parent` at `at`.
ParticleSystem& ComboFlare(SceneObject& parent, const char* name, const Vec3& at, Vec4 color, float size) {
  SceneObject& flare = SceneObject::Create(name, &parent);
  flare.layer = layers::kEffects;
  flare.transform.SetLocalPosition(at);
  auto& flash = Particles(flare, color, 0.35f, 0.2f, size, 0);
  flash.bursts.clear();
  return flash;
}

/// The holder of a weapon's kill-chain buffs, kept under the combo manager once the weapon is first drawn so the
/// buffs run out also while it is holstered; the caller adds the buffs and their triggers.
SpecialWeaponComboController& ComboSet(SceneObject& weapon, const std::string& name, Weapon& linked) {
  SceneObject& combos = SceneObject::Create(name, &weapon);
  combos.Add<CombosPlaceholder>();
  auto& controller = combos.Add<SpecialWeaponComboController>();
  controller.LinkedWeapon = &linked;
  return controller;
}

/// What sets one melee weapon apart from the next.
struct MeleeStats {
  const char* name = "";
  WeaponNameList inList = WeaponNameList::None;
  WeaponTypes type = WeaponTypes::Melee;
  MeleeWeapon::MeleeWeaponType kind = MeleeWeapon::MeleeWeaponType::Hand;
  float reach = 0;  ///< Attack distance (m).
  float damage = 0;
  float attackDelay = 0;  ///< Between swings (s).
  const char* swingSound = nullptr;
  const char* hitSound = nullptr;
};

MeleeWeapon& Melee(SceneObject& o, const MeleeStats& s) {
  auto& w = o.Add<MeleeWeapon>();
  w.Name = s.name;
  w.WeaponNameInList = s.inList;
  w.Type = s.type;
  w.MeleeType = s.kind;
  w.AttackDistance = s.reach;
  w.Damage = s.damage;
  w.AttackDelay = s.attackDelay;
  w.SoundAttack = OptionalSound(s.swingSound);
  w.SoundHit = OptionalSound(s.hitSound);
  return w;
}

/// A swing of a melee weapon and the trigger it opens, in the weapon's space (m).
void AddSwing(SceneObject& o, MeleeWeapon& w, MeleeAttackState state, float length, const Vec3& at, const Vec3& size) {
  SceneObject& t = SceneObject::Create(o.name + "Trigger" + std::to_string(w.MeleeAnimations.size()), &o);
  t.transform.SetLocalPosition(at);
  t.Add<BoxCollider>(size).SetTrigger(true);
  auto& trigger = t.Add<MeleeDamageTrigger>();
  trigger.BlockerLayerMask = int32_t((1u << layers::kTerrain) | (1u << layers::kSimpleStaticObject));
  w.MeleeAnimations.push_back({state, &trigger, length});
}

/// A gun of class `T` on `o`, named in the lists as `name`, firing `ammo`.
template <class T = RangedWeapon>
T& Gun(SceneObject& o, WeaponNameList name, WeaponTypes type, RangedWeaponType kind, AmmoTypes ammo) {
  auto& g = o.Add<T>();
  g.WeaponNameInList = name;
  g.Type = type;
  g.RangedWeaponType = kind;
  g.AmmoType = ammo;
  g.Archetype = WeaponArchetype::Ranged;
  g.WeaponDamageType = DamageType::Bullet;
  return g;
}

/// What sets one gun apart from the next; what a field leaves out keeps the weapon's own default.
struct GunStats {
  const char* name = "";
  float damage = 0;
  float attackDelay = 0;    ///< Between shots (s).
  float reach = 0;          ///< Attack distance (m).
  int capacity = 1;         ///< Rounds a load.
  float rechargeDelay = 1;  ///< Reloading (s).
  float scatter = 0;        ///< Half angle of the scatter cone (degrees).
  float kick = 0;           ///< Camera kick (degrees).
  const char* shotSound = nullptr;
  const char* reloadSound = nullptr;
  const char* hitSound = nullptr;  ///< Heard where a round strikes someone.
};

void SetStats(RangedWeapon& g, const GunStats& s, SceneObject* tracer) {
  g.Name = s.name;
  g.Damage = s.damage;
  g.AttackDelay = s.attackDelay;
  g.AttackDistance = s.reach;
  g.AmmoCartridgeCapacity = g.actualAmmoCount = s.capacity;
  g.RechargeDelay = s.rechargeDelay;
  g.ScatterAngle = s.scatter;
  g.FireKickPower = s.kick;
  g.SoundAttack = OptionalSound(s.shotSound);
  g.RechargeSound = OptionalSound(s.reloadSound);
  g.SoundHit = OptionalSound(s.hitSound);
  g.Tracer = tracer;
}

/// A grip point of kind `Point` on `on`: the hand's place and the elbow's hint beside it.
template <class Point>
void PlaceGrip(SceneObject& on, const Vec3& hand, const Vec3& elbow) {
  SceneObject& grip = SceneObject::Create("LeftHandGrip", &on);
  grip.transform.SetLocalPosition(hand);
  SceneObject& hint = SceneObject::Create("LeftElbowHint", &on);
  hint.transform.SetLocalPosition(elbow);
  grip.Add<Point>().LeftHandHintOnWeapon = &hint;
}

/// Where the left hand takes hold of a two-handed gun, and where its elbow points meanwhile (gun space: barrel +z,
/// top +y, the holder's left at -x). The shop shows the gun's model alone, so the model carries the same grip for
/// the preview figure.
void AddGrip(SceneObject& gun, const Vec3& hand, const Vec3& elbow) {
  PlaceGrip<IKanimations::IKPointOnGun>(gun, hand, elbow);
  if (SceneObject* model = gun.FindChild(gun.name + "Model"))
    PlaceGrip<IKanimations::PreviewHandTarget>(*model, hand, elbow);
}

/// The trail a projectile draws behind it: `time` (s) long, `width` (m) at the projectile.
SceneObject& Trail(SceneObject& projectile, float time, float width, Vec4 color) {
  SceneObject& trail = SceneObject::Create("Trail", &projectile);
  trail.layer = layers::kEffects;
  auto& tr = trail.Add<TrailRenderer>();
  tr.time = time;
  tr.startWidth = width;
  tr.startColor = color;
  return trail;
}

/// A rocket: flies straight (no gravity) with a smoke trail, explodes on first contact.
SceneObject& Rocket(Explosion* blast) {
  SceneObject& o = SceneObject::CreateTemplate("Rocket");
  o.layer = layers::kSmallDynamic;
  MeshBuilder b("Rocket");
  b.SetColor(palette::kPaintRed);
  b.Cone({{0, 0, 0.1f}, QuatFromEuler({90, 0, 0})}, 0.04f, 0.12f, 8);
  b.SetColor(palette::kArmyGreen);
  b.Cylinder({{0, 0, -0.2f}, QuatFromEuler({90, 0, 0})}, 0.04f, 0.04f, 0.3f, 8);
  AddModel(o, b);
  o.Add<SphereCollider>(0.08f);
  auto& body = o.Add<Rigidbody>(2.0f);
  body.SetUseGravity(false);
  body.SetDetection(CollisionDetection::Continuous);
  auto& p = o.Add<BallisticProjectile>();
  p.ExplosionPrefab = blast ? &blast->Owner() : nullptr;
  p.ExplosionRange = 8;
  p.ExplosionDamage = 150;
  p.ExplosionForce = 2000;  // enough to lift a car; people and props take shares of it (the blast's multipliers)
  p.ProjectileDamage = 50;
  o.Add<CameraShakeCaller>();  // a launch gives the speed lines a short kick
  p.Trail = &Trail(o, 0.6f, 0.15f, {0.8f, 0.8f, 0.8f, 0.7f});
  // Puffs of smoke along the flight that hang in the air a moment after the hit.
  SceneObject& smoke = SceneObject::CreateTemplate("RocketSmoke");
  smoke.layer = layers::kEffects;
  auto& puffs = LoopedParticles(smoke, {0.75f, 0.75f, 0.72f, 0.45f}, 1.6f, 0.25f, 0.35f, 45);
  puffs.worldSpace = true;
  puffs.sizeOverLifeEnd = 2.2f;
  p.DetachedTrail = &smoke;
  p.DetachedTrailLifeTime = 1.8f;
  return o;
}


/// A poison cloud: a growing sphere that hurts everyone inside once a second, with green fumes that swell with it.
SceneObject& PoisonCloud() {
  SceneObject& o = SceneObject::CreateTemplate("PoisonCloud");
  o.layer = layers::kTrigger;
  o.Add<SphereCollider>(1.5f).SetTrigger(true);
  SceneObject& fumes = SceneObject::Create("Fumes", &o);
  fumes.layer = layers::kEffects;
  auto& ps = LoopedParticles(fumes, {0.45f, 0.85f, 0.2f, 0.55f}, 2.5f, 0.6f, 1.4f, 20);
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
  p.Trail = &Trail(o, 0.4f, 0.08f, {0.5f, 0.9f, 0.3f, 0.6f});
  return o;
}

/// The knife: quick stabs; a chain of its kills sharpens it and sets it glowing for a while.
SceneObject& Knife() {
  SceneObject& o = SceneObject::CreateTemplate("Knife");
  auto& w = Melee(o, {.name = "Knife",
                      .inList = WeaponNameList::Knife,
                      .type = WeaponTypes::Melee,
                      .kind = MeleeWeapon::MeleeWeaponType::Knife,
                      .reach = 1.2f,
                      .damage = 55,
                      .attackDelay = 0.5f,
                      .swingSound = "SwingFist",
                      .hitSound = "HitPunch"});
  AddSwing(o, w, MeleeAttackState::StabRight1, 0.45f, {0, 0.1f, 0.25f}, Vec3(0.35f, 0.35f, 0.6f));
  w.image = Icon(palette::kChrome, {{0.08f, 0.4f, 0.36f, 0.62f}, {0.34f, 0.44f, 0.94f, 0.58f}});
  MeshBuilder b("Knife");
  b.SetColor(palette::kLeatherBlack);
  b.Box({0.025f, 0.03f, 0.11f});
  b.SetColor(palette::kChrome);
  b.Box({{0, 0.005f, 0.16f}}, {0.006f, 0.028f, 0.2f});
  AddModel(o, b);

  SceneObject& glow = SceneObject::Create("KnifeGlow", &o);
  glow.layer = layers::kEffects;
  glow.transform.SetLocalPosition({0, 0, 0.16f});
  auto& sparks = LoopedParticles(glow, {1, 0.25f, 0.1f, 0.9f}, 0.4f, 0.6f, 0.09f, 40);
  sparks.shape = EmitterShape::Sphere;
  sparks.radius = 0.1f;
  sparks.colorOverLifeEnd = {1, 1, 1, 0};
  auto& flash = ComboFlare(glow, "KnifeFlare", Vec3(0), {1, 0.5f, 0.2f, 1}, 0.5f);
  auto& vfx = glow.Add<BaseComboVFX>();
  vfx.ParticleEffects = {&sparks};
  vfx.OneshotParticles = {&flash};

  auto& controller = ComboSet(o, "KnifeCombos", w);
  SceneObject& combos = controller.Owner();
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
  auto& sparks = LoopedParticles(tip, {1, 0.8f, 0.3f, 0.9f}, 0.3f, 0.5f, 0.07f, 30);
  auto& flash = ComboFlare(bat, "BatFlare", {0, 0.5f, 0}, {1, 0.9f, 0.4f, 1}, 0.6f);
  auto& vfx = bat.Add<TrailedComboVFX>();
  vfx.ParticleEffects = {&sparks};
  vfx.OneshotParticles = {&flash};
  vfx.Trails = {&trail};

  auto& controller = ComboSet(bat, "BatCombos", w);
  SceneObject& combos = controller.Owner();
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
  auto& sparks = LoopedParticles(glow, {0.4f, 1, 0.7f, 0.8f}, 0.4f, 0.4f, 0.05f, 20);
  sparks.playOnEnable = true;
  glow.SetActive(false);
  auto& vfx = smg.Add<BaseGameObjectsVFX>();
  vfx.GameObjects = {&glow};

  auto& controller = ComboSet(smg, "SmgCombos", g);
  SceneObject& combos = controller.Owner();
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
  SetStats(g,
           {.name = "SMG",
            .damage = 16,
            .attackDelay = 0.08f,
            .reach = 70,
            .capacity = 32,
            .rechargeDelay = 1.6f,
            .scatter = 3,
            .kick = 1,
            .shotSound = "ShotSmg",
            .reloadSound = "GunReload",
            .hitSound = "HitBullet"},
           &trace);
  g.image = Icon(palette::kMetalGrey, {{0.15f, 0.3f, 0.85f, 0.48f}, {0.38f, 0.48f, 0.5f, 0.9f}, {0.6f, 0.48f, 0.7f, 0.7f}});
  MeshBuilder b("Smg");
  b.SetColor(palette::kMetalGrey);
  b.BevelBox({{0, 0.06f, 0.08f}}, {0.04f, 0.06f, 0.24f}, 0.006f);
  b.SetColor(palette::kCharcoal);
  Barrel(b, 0.01f, 0.08f, {0, 0.065f, 0.2f});
  b.Box({{0, -0.05f, 0.03f}}, {0.03f, 0.16f, 0.035f});  // the long magazine in the grip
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
  SetStats(g,
           {.name = "Revolver",
            .damage = 80,
            .attackDelay = 0.7f,
            .reach = 140,
            .capacity = 6,
            .rechargeDelay = 2,
            .scatter = 0.5f,
            .kick = 4,
            .shotSound = "ShotSniper",
            .reloadSound = "GunReload",
            .hitSound = "HitBullet"},
           &trace);
  g.image = Icon(palette::kChrome, {{0.1f, 0.33f, 0.8f, 0.45f}, {0.45f, 0.3f, 0.62f, 0.55f}, {0.55f, 0.5f, 0.72f, 0.85f}});
  MeshBuilder b("Revolver");
  b.SetColor(palette::kChrome);
  Barrel(b, 0.012f, 0.16f, {0, 0.07f, 0.08f});
  b.Cylinder({{0, 0.06f, 0.03f}, QuatFromEuler({90, 0, 0})}, 0.026f, 0.026f, 0.05f, 8);  // the drum
  b.SetColor(palette::kBark);
  b.Box({{0, -0.02f, -0.01f}, QuatFromEuler({-15, 0, 0})}, {0.03f, 0.11f, 0.045f});
  AddModel(o, b);
  AddMuzzle(o, 0.25f, 0.07f);
  AddGrip(o, {-0.04f, -0.05f, -0.02f}, {-0.3f, -0.35f, -0.15f});
  return o;
}

/// The beam a laser shot leaves: a thin bright line, taken from the pool.
SceneObject& LaserBeam() {
  // Wide and deep enough in colour to read against a pale street from behind the hero.
  return BuildBeamTemplate(
      "LaserBeam",
      {.startWidth = 0.09f, .endWidth = 0.07f, .startColor = {0.3f, 1, 1, 1}, .endColor = {0.1f, 0.55f, 1, 0.95f}});
}

/// A laser pistol: no rounds, each shot spends stamina and draws a jagged beam for half a second.
SceneObject& LaserGun(SceneObject& beam) {
  SceneObject& o = SceneObject::CreateTemplate("LaserGun");
  auto& g = Gun<EnergyAmmoRangedWeapon>(o, WeaponNameList::Lasergun, WeaponTypes::Pistol, RangedWeaponType::Lasergun,
                                        AmmoTypes::None);
  g.WeaponDamageType = DamageType::Energy;
  g.ShotSfx = ShotSFXType::Laser;
  g.IsFiniteAmmo = false;
  g.EnergyPerShot = 8;
  SetStats(g,
           {.name = "Laser Gun",
            .damage = 45,
            .attackDelay = 0.3f,
            .reach = 150,
            .kick = 0.8f,
            .shotSound = "ShotLaser",
            .hitSound = "HitBullet"},
           nullptr);
  g.image = Icon(palette::kPaintSkyBlue, {{0.12f, 0.32f, 0.8f, 0.48f}, {0.2f, 0.48f, 0.38f, 0.82f}, {0.8f, 0.37f, 0.92f, 0.43f}});
  MeshBuilder b("LaserGun");
  b.SetColor(palette::kPaintWhite);
  b.BevelBox({{0, 0.06f, 0.06f}}, {0.04f, 0.05f, 0.2f}, 0.012f);
  b.SetColor(palette::kPaintSkyBlue);
  Barrel(b, 0.016f, 0.08f, {0, 0.06f, 0.16f});
  b.SetColor(palette::kCharcoal);
  b.Box({{0, -0.02f, 0}, QuatFromEuler({-15, 0, 0})}, {0.03f, 0.12f, 0.045f});
  AddModel(o, b);
  AddMuzzle(o, 0.24f, 0.06f);
  AddGrip(o, {-0.04f, -0.05f, -0.02f}, {-0.3f, -0.35f, -0.15f});
  auto& tracer = o.Add<LaserTracer>();
  tracer.LaserPrefab = &beam;
  return o;
}

/// The hero's fire eyes: two scorching beams from his eyes, paid for in stamina like the laser gun.
SceneObject& FireEyesPower() {
  SceneObject& beam = BuildBeamTemplate(
      "FireEyesBeam",
      {.startWidth = 0.06f, .endWidth = 0.12f, .startColor = {1, 0.95f, 0.5f, 1}, .endColor = {1, 0.35f, 0.1f, 0.9f}});

  SceneObject& o = SceneObject::CreateTemplate("FireEyes");
  auto& g = Gun<FireEyes>(o, WeaponNameList::Ability, WeaponTypes::Heavy, RangedWeaponType::FireEyes, AmmoTypes::None);
  g.WeaponDamageType = DamageType::Energy;
  g.ShotSfx = ShotSFXType::AlternativeLaser;
  g.IsFiniteAmmo = false;
  g.EnergyCost = 5;
  SetStats(g,
           {.name = "Fire Eyes",
            .damage = 30,
            .attackDelay = 0.25f,
            .reach = 120,
            .capacity = 16,
            .rechargeDelay = 1.5f,
            .kick = 0.5f,
            .shotSound = "ShotLaser",
            .hitSound = "HitBullet"},
           nullptr);
  g.image = Icon(palette::kPaintRed, {{0.15f, 0.4f, 0.42f, 0.55f}, {0.58f, 0.4f, 0.85f, 0.55f}});
  AddMuzzle(o, 0, 0);
  SceneObject& second = SceneObject::Create("SecondMuzzle", &o);
  g.SecondMuzzle = &second;
  auto& tracer = o.Add<FireEyesTracer>();
  tracer.LaserPrefab = &beam;
  tracer.SecondMuzzle = &second;
  tracer.LaserScatter = 0.08f;
  tracer.LifeTime = 0.2f;
  return o;
}

/// A six-barrelled minigun: hold fire and the barrels spin up for a moment before the stream of rounds begins.
SceneObject& Minigun(SceneObject& trace) {
  SceneObject& o = SceneObject::CreateTemplate("Minigun");
  auto& g = Gun<MinigunRangedWeapon>(o, WeaponNameList::Minigun, WeaponTypes::Heavy, RangedWeaponType::Minigun,
                                     AmmoTypes::mm762);
  SetStats(g,
           {.name = "Minigun",
            .damage = 20,
            .attackDelay = 0.06f,
            .reach = 120,
            .capacity = 150,
            .rechargeDelay = 3,
            .scatter = 2.5f,
            .kick = 0.6f,
            .shotSound = "ShotMinigun",
            .reloadSound = "GunReload",
            .hitSound = "HitBullet"},
           &trace);
  // Ten degrees a step is reached after about 0.8 s of holding fire.
  g.RotateToShooting = 10;
  g.CrankingCounter = 12;
  g.image = Icon(palette::kMetalGrey, {{0.05f, 0.36f, 0.95f, 0.52f}, {0.1f, 0.3f, 0.45f, 0.6f}, {0.3f, 0.6f, 0.4f, 0.85f}});
  MeshBuilder body("Minigun");
  body.SetColor(palette::kCharcoal);
  body.BevelBox({{0, 0.06f, -0.05f}}, {0.11f, 0.12f, 0.3f}, 0.015f);
  body.SetColor(palette::kOliveDark);
  body.Box({{0, -0.03f, 0.02f}}, {0.04f, 0.14f, 0.06f});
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
  b.Cylinder({{0, 0, 0.42f}, QuatFromEuler({90, 0, 0})}, 0.048f, 0.048f, 0.03f, 10);
  AddModel(barrels, b);
  g.RotatedObject = &barrels;
  g.RotationAxisY = &axis;
  AddMuzzle(o, 0.62f, 0.07f);
  AddGrip(o, {-0.05f, 0.02f, 0.1f}, {-0.3f, -0.4f, 0.0f});
  return o;
}

}  // namespace

constexpr Vec3 kFistReachAt{0, 1.2f, 0.65f};  ///< Centre of a punch's trigger in the holder's space (m).
constexpr Vec3 kFistReachSize{0.5f, 0.4f, 0.6f};  ///< m.
// The hero's blow is wide enough for a man lined up by eye a little to one side, and reaches an arm's length beyond
// his near side. With the townspeople's, the fist swung at air beside a man half a metre to the left of the hero's
// line, or at one 1.2 m ahead.
constexpr Vec3 kHeroFistReachAt{0, 1.2f, 0.75f};     ///< On the hero's root (m).
constexpr Vec3 kHeroFistReachSize{0.9f, 0.4f, 0.8f};  ///< m.

SceneObject& BuildFists(SceneObject* holder, FistReach reach) {
  SceneObject& o = holder ? SceneObject::Create("Fists", holder) : SceneObject::CreateTemplate("Fists");
  auto& w = Melee(o, {.name = "Fists",
                      .inList = WeaponNameList::Fists,
                      .type = WeaponTypes::None,
                      .kind = MeleeWeapon::MeleeWeaponType::Hand,
                      .reach = 1,
                      .damage = 50,  // two punches put a passer-by down: where he stands, and once caught
                      .attackDelay = 0.6f,
                      .swingSound = "SwingFist",
                      .hitSound = "HitPunch"});
  const bool hero = reach == FistReach::Hero;
  const Vec3 at = hero ? kHeroFistReachAt : kFistReachAt, size = hero ? kHeroFistReachSize : kFistReachSize;
  AddSwing(o, w, MeleeAttackState::PunchLeft1, 0.5f, at, size);
  AddSwing(o, w, MeleeAttackState::PunchRight1, 0.5f, at, size);
  // A clenched fist from the front: four knuckles over the folded fingers, the thumb across them and the wrist
  // below, each apart from the next by a clear seam so the shape reads at the weapon panel's size.
  w.image = Icon(palette::kSkinLight, {{0.22f, 0.2f, 0.34f, 0.42f},
                                       {0.36f, 0.18f, 0.48f, 0.42f},
                                       {0.5f, 0.18f, 0.62f, 0.42f},
                                       {0.64f, 0.2f, 0.76f, 0.42f},
                                       {0.22f, 0.45f, 0.76f, 0.56f},
                                       {0.18f, 0.59f, 0.6f, 0.69f},
                                       {0.62f, 0.59f, 0.76f, 0.69f},
                                       {0.32f, 0.72f, 0.68f, 0.86f}});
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

RangedWeapon& BuildVehicleGun(const char* name, const VehicleGunShape& shape) {
  SceneObject& o = SceneObject::CreateTemplate(name);
  auto& g = o.Add<RangedWeapon>();
  g.Name = name;
  g.Damage = shape.damage;
  g.AttackDelay = shape.attackDelay;
  g.AttackDistance = shape.reach;
  g.ScatterAngle = shape.scatter;
  g.IsFiniteAmmo = false;
  g.AmmoCartridgeCapacity = g.actualAmmoCount = shape.capacity;
  g.SoundAttack = OptionalSound(shape.shotSound);
  return g;
}

SceneObject& BuildBeamTemplate(const char* name, const BeamShape& shape) {
  SceneObject& o = SceneObject::CreateTemplate(name);
  o.layer = layers::kEffects;
  auto& line = o.Add<LineRenderer>();
  line.startWidth = shape.startWidth;
  line.endWidth = shape.endWidth;
  line.startColor = shape.startColor;
  line.endColor = shape.endColor;
  return o;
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
  auto& w = Melee(o, {.name = "Baseball Bat",
                      .inList = WeaponNameList::Bat,
                      .type = WeaponTypes::Melee,
                      .kind = MeleeWeapon::MeleeWeaponType::DoubleHand,
                      .reach = 1.6f,
                      // The hero's bat outhits his fists: one blow fells a passer-by. A gang member's bat in the
                      // hero's face stays a lighter threat.
                      .damage = holder ? 25.0f : 100.0f,
                      .attackDelay = 0.9f,
                      .swingSound = "SwingHeavy",
                      .hitSound = "HitKick"});
  AddSwing(o, w, MeleeAttackState::DoubleArmHit1, 0.8f, {0, 0.5f, 0}, Vec3(0.3f, 1.1f, 0.3f));
  w.image = Icon(palette::kSkinTan, {{0.1f, 0.45f, 0.35f, 0.55f}, {0.35f, 0.4f, 0.9f, 0.6f}});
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
  SetStats(g,
           {.name = "Pistol",
            .damage = 50,  // two rounds in the body put a passer-by down before his run takes him out of reach
            .attackDelay = 0.35f,
            .reach = 120,
            .capacity = 12,
            .rechargeDelay = 1.2f,
            .scatter = 1,
            .kick = 2,
            .shotSound = "ShotPistol",
            .reloadSound = "GunReload",
            .hitSound = "HitBullet"},
           tracer);
  g.image = Icon(palette::kMetalGrey, {{0.15f, 0.3f, 0.85f, 0.45f}, {0.2f, 0.45f, 0.4f, 0.8f}});
  MeshBuilder b("Pistol");
  b.SetColor(palette::kCharcoal);
  b.BevelBox({{0, 0.06f, 0.07f}}, {0.035f, 0.04f, 0.2f}, 0.006f);
  b.SetColor(palette::kLeatherBlack);
  b.Box({{0, -0.02f, 0}, QuatFromEuler({-15, 0, 0})}, {0.03f, 0.12f, 0.045f});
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
    SetStats(g,
             {.name = "Assault Rifle",
              .damage = 28,
              .attackDelay = 0.12f,
              .reach = 200,
              .capacity = 30,
              .rechargeDelay = 2,
              .scatter = 2,
              .kick = 1.5f,
              .shotSound = "ShotRifle",
              .reloadSound = "GunReload",
              .hitSound = "HitBullet"},
             &trace);
    g.image =
        Icon(palette::kOliveDark, {{0.05f, 0.35f, 0.95f, 0.5f}, {0.3f, 0.5f, 0.38f, 0.8f}, {0.5f, 0.5f, 0.58f, 0.75f}});
    MeshBuilder b("Rifle");
    b.SetColor(palette::kOliveDark);
    b.BevelBox({{0, 0.05f, 0.1f}}, {0.05f, 0.08f, 0.45f}, 0.008f);
    b.SetColor(palette::kCharcoal);
    Barrel(b, 0.012f, 0.35f, {0, 0.06f, 0.32f});
    b.Box({{0, -0.03f, 0.12f}, QuatFromEuler({15, 0, 0})}, {0.035f, 0.14f, 0.06f});
    b.SetColor(palette::kBark);
    b.BevelBox({{0, 0.03f, -0.22f}}, {0.04f, 0.1f, 0.22f}, 0.01f);
    AddModel(o, b);
    AddMuzzle(o, 0.68f, 0.06f);
    AddGrip(o, {-0.03f, -0.01f, 0.22f}, {-0.3f, -0.4f, 0.05f});
    t.rifle = &o;
  }
  {
    SceneObject& o = SceneObject::CreateTemplate("Shotgun");
    auto& g = Gun(o, WeaponNameList::Shotgun, WeaponTypes::Shotgun, RangedWeaponType::Shotgun, AmmoTypes::cal12);
    SetStats(g,
             {.name = "Shotgun",
              .damage = 12,
              .attackDelay = 0.9f,
              .reach = 40,
              .capacity = 6,
              .rechargeDelay = 2.5f,
              .scatter = 6,
              .kick = 5,
              .shotSound = "ShotShotgun",
              .reloadSound = "GunReload"},
             &trace);
    g.ShotgunBulletsCount = 8;
    g.image = Icon(palette::kCamoTan, {{0.05f, 0.38f, 0.95f, 0.5f}, {0.05f, 0.5f, 0.3f, 0.7f}});
    MeshBuilder b("Shotgun");
    b.SetColor(palette::kCharcoal);
    Barrel(b, 0.018f, 0.6f, {0, 0.06f, 0.05f});
    b.SetColor(palette::kBark);
    b.Box({{0, 0.02f, 0.25f}}, {0.05f, 0.05f, 0.18f});
    b.BevelBox({{0, 0.02f, -0.14f}}, {0.045f, 0.09f, 0.26f}, 0.01f);
    AddModel(o, b);
    AddMuzzle(o, 0.66f, 0.06f);
    // The left hand under the pump.
    AddGrip(o, {-0.03f, -0.03f, 0.26f}, {-0.3f, -0.4f, 0.05f});
    t.shotgun = &o;
  }
  {
    SceneObject& o = SceneObject::CreateTemplate("Launcher");
    auto& g = Gun<RangeWeaponProjectile>(o, WeaponNameList::RPG, WeaponTypes::Heavy, RangedWeaponType::RocketLauncher,
                                         AmmoTypes::Rocket);
    g.WeaponDamageType = DamageType::Explosion;
    SetStats(g,
             {.name = "Rocket Launcher",
              .damage = 50,
              .attackDelay = 1.5f,
              .reach = 150,
              .capacity = 1,
              .rechargeDelay = 2,
              .kick = 6,
              .shotSound = "ShotLauncher",
              .reloadSound = "GunReload"},
             &trace);
    g.image = Icon(palette::kKhaki, {{0.05f, 0.35f, 0.95f, 0.55f}, {0.4f, 0.55f, 0.48f, 0.8f}});
    MeshBuilder b("Launcher");
    b.SetColor(palette::kArmyGreen);
    Barrel(b, 0.05f, 1.0f, {0, 0.08f, -0.35f});
    b.SetColor(palette::kCharcoal);
    b.Box({{0, -0.02f, 0.05f}}, {0.035f, 0.12f, 0.05f});
    b.SetColor(palette::kPaintRed);
    b.Cone({{0, 0.08f, 0.68f}, QuatFromEuler({90, 0, 0})}, 0.045f, 0.14f, 8);
    AddModel(o, b);
    AddMuzzle(o, 0.8f, 0.08f);
    // The left hand under the tube, ahead of the trigger.
    AddGrip(o, {-0.02f, 0.02f, 0.32f}, {-0.3f, -0.4f, 0.0f});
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
  t.fireEyes = &FireEyesPower();
  {
    SceneObject& o = SceneObject::CreateTemplate("GasLauncher");
    auto& g = Gun<RangeWeaponProjectile>(o, WeaponNameList::Launcher, WeaponTypes::Heavy, RangedWeaponType::Launcher,
                                         AmmoTypes::Grenade);
    g.Archetype = WeaponArchetype::Grenade;
    g.WeaponDamageType = DamageType::Explosion;
    SetStats(g,
             {.name = "Gas Launcher",
              .damage = 10,
              .attackDelay = 1.2f,
              .reach = 60,
              .capacity = 4,
              .rechargeDelay = 2.2f,
              .kick = 4,
              .shotSound = "ShotLauncher",
              .reloadSound = "GunReload"},
             &trace);
    // Lobbed, not fired: slow enough that a shell striking someone does not knock him down (people fall to
    // impacts of 12 m/s and more), so he stays on his feet in the cloud; aim high to reach far.
    g.ProjectileSpeedRate = 11.5f;
    g.image = Icon(palette::kOliveLight, {{0.05f, 0.38f, 0.8f, 0.56f}, {0.3f, 0.56f, 0.4f, 0.8f}, {0.8f, 0.34f, 0.95f, 0.6f}});
    MeshBuilder b("GasLauncher");
    b.SetColor(palette::kOliveDark);
    Barrel(b, 0.04f, 0.55f, {0, 0.08f, -0.05f});
    b.SetColor(palette::kCharcoal);
    b.Cylinder({{0, 0.06f, 0.05f}}, 0.07f, 0.07f, 0.12f, 10);
    b.Box({{0, -0.02f, 0.0f}}, {0.035f, 0.12f, 0.05f});
    AddModel(o, b);
    AddMuzzle(o, 0.52f, 0.08f);
    // The left hand under the barrel, ahead of the drum.
    AddGrip(o, {-0.02f, 0.03f, 0.3f}, {-0.3f, -0.4f, 0.0f});
    t.poisonCloud = &PoisonCloud();
    g.Projectile = &GasShell(*t.poisonCloud);
    t.gasShell = g.Projectile.Get();
    t.gasLauncher = &o;
  }
  return t;
}

void SetStreetBlastResponse(Explosion& blast) {
  blast.ChangeHumanOnRagdoll = true;
  // Shares of the force for the kind of body struck, tuned to their masses: a 1.5 t car is lifted a metre or two,
  // a person's 14 kg hips leave at up to 12 m/s, a lying body's limbs and props are shoved.
  blast.ForceMultipliers.human = 0.09f;
  blast.ForceMultipliers.ragdoll = 0.045f;
  blast.ForceMultipliers.PDO = 0.3f;
  blast.AffectedLayerMask = ~int32_t(1u << layers::kEffects);
  blast.ExplosionBlockerLayerMask = int32_t((1u << layers::kTerrain) | (1u << layers::kSimpleStaticObject));
}

}  // namespace bay::content
