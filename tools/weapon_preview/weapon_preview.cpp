// Lays the hero's weapons out on a bench, fires the pistol at a target and sets off a blast beside it, then
// saves a picture: a look at the weapon models and the combat effects outside the tests.
//   weapon_preview [--frames N] [--shot FILE.png] [--offscreen]

#include <CLI/CLI.hpp>
#include <cstdio>

#include "app/picture_scene.h"
#include "combat/effects/hit_effects.h"
#include "combat/explosions/explosion.h"
#include "combat/weapons/ranged_weapon.h"
#include "content/weapons/combat_effects.h"
#include "content/weapons/weapon_templates.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "player/aiming/target_manager.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

// Runs a scripted scene for a fixed number of frames and hands it over to be pictured. Build
// creates the managers, camera, light and one Show component, and Show does the rest from its
// frame callback. Its first frame stages the props and fills the references that the firing frame
// reads later, so staging has to come first. The default run length is derived from this constant,
// so moving the firing frame moves the end of the run with it.
constexpr int kFireFrame = 40;  ///< When the pistol fires and the blast goes off.

void Box(const char* name, Vec3 p, Vec3 size, Vec4 color, bool collide) {
  SceneObject& o = SceneObject::Create(name);
  o.transform.SetPosition(p);
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(MakeBox(size));
  r.SetMaterial(Material::Create(color));
  // The collider takes the same size as the mesh, so what is drawn and what can be hit agree.
  if (collide) o.Add<BoxCollider>(size);
}

struct Show : Component {
  Ref<RangedWeapon> pistol;
  Ref<HitEntity> shooter;
  Ref<SceneObject> blastTemplate;
  Ref<SceneObject> smokeTemplate;
  // Incremented before it is tested, so the first callback sees 1.
  int frame = 0;
  void Stage();
  void OnFrame() {
    if (++frame == 1) Stage();
    // Equality rather than a minimum makes the attack and effects happen once; a run with fewer
    // than 40 frames never reaches them.
    if (frame != kFireFrame) return;
    if (RangedWeapon* p = pistol.Get()) p->Attack(shooter.Get(), Vec3(0, 0, 1));
    if (auto* blood = BloodHitEffect::Instance()) blood->Emit({0.9f, 1.3f, 6});
    if (auto* sparks = SparksHitEffect::Instance()) sparks->Emit({-0.9f, 1.2f, 6});
    PoolManager& pool = PoolManager::Instance();
    if (SceneObject* b = pool.GetFromPool(*blastTemplate, {4.5f, 0.3f, 10}, kQuatIdentity))
      b->Get<Explosion>()->Init(nullptr);
    pool.GetFromPool(*smokeTemplate, {-4, 0, 11}, QuatFromEuler({-90, 0, 0}));
  }
};

void Show::Stage() {
  HitEntity* shooter_ = nullptr;
  content::CombatEffects fx = content::BuildCombatEffects();
  content::WeaponTemplates w = content::BuildWeaponTemplates(fx.explosion);
  // Centred at -0.5 with a height of 1, the ground has its top at y = 0.
  Box("Ground", {0, -0.5f, 10}, {40, 1, 40}, {0.4f, 0.42f, 0.44f, 1}, true);
  Box("Bench", {0, 0.45f, 1.5f}, {2.2f, 0.9f, 1.7f}, {0.45f, 0.3f, 0.2f, 1}, false);
  Box("Target", {0, 1.2f, 6}, {0.8f, 1.8f, 0.3f}, {0.85f, 0.85f, 0.8f, 1}, true);
  // Weapons lie along z in steps of 0.32: 0.85, 1.17, 1.49 and so on. The bench spans z 0.65 to
  // 2.35, so a sixth weapon, at 2.45, would lie past its edge.
  float z = 0.85f;
  for (SceneObject* t : w.All()) {
    if (t == w.fists) continue;
    SceneObject& copy = *PoolManager::Instance().GetFromPool(*t);
    copy.transform.SetPosition({-0.6f, 0.95f, z});
    copy.transform.SetEulerAngles({0, 90, t == w.bat ? 90.0f : 0.0f});
    z += 0.32f;
  }
  SceneObject& shooterObject = SceneObject::Create("Shooter");
  shooterObject.transform.SetPosition({0, 0, 3.5f});
  auto& e = shooterObject.Add<HitEntity>();
  shooter_ = &e;
  SceneObject& gun = *PoolManager::Instance().GetFromPool(*w.pistol);
  gun.SetParent(&shooterObject, false);
  // Relative to the shooter at z = 3.5, this puts the gun at (0, 1.3, 3.5). The attack along +z
  // then faces the target, which covers heights 0.3 to 2.1.
  gun.transform.SetLocalPosition({0, 1.3f, 0});
  auto& pistol_ = *gun.Get<RangedWeapon>();
  pistol_.AmmoOutOfCartridgeCount = 12;
  pistol_.Init();
  pistol_.lastAttackTime = -10;

  pistol = &pistol_;
  shooter = shooter_;
  blastTemplate = &fx.explosion->Owner();
  smokeTemplate = fx.smoke;
}

void Build() {
  SceneObject::Create("Pools").Add<PoolManager>();
  SceneObject::Create("Targets").Add<TargetManager>();
  SceneObject& cam = SceneObject::Create("Camera");
  cam.tag = "MainCamera";
  cam.transform.SetPosition({0.9f, 2.3f, -1.0f});
  cam.transform.LookAt({0.4f, 0.8f, 4.5f});
  cam.Add<Camera>().farClip = 200;
  SceneObject& sun = SceneObject::Create("Sun");
  sun.transform.SetEulerAngles({50, -30, 0});
  sun.Add<Light>();

  SceneObject::Create("Show").Add<Show>();
}

}  // namespace
}  // namespace bay

int main(int argc, char** argv) {
  using namespace bay;
  CLI::App cli("Shows the weapons and the combat effects");
  // Defaults to 46 frames, leaving six after the firing frame for the effects to develop.
  PictureRun run{.frames = kFireFrame + 6};
  AddPictureOptions(cli, run);
  // This macro returns from main on a parse error or a help request, before any scene is opened.
  CLI11_PARSE(cli, argc, argv);

  PictureScene scene("weapon_preview");
  if (!scene.Open({.width = 1280, .height = 720, .offscreen = run.offscreen})) return 1;
  scene.Add<PhysicsWorld>();
  scene.Load("WeaponPreview", Build);
  if (!scene.Run(run.frames, run.shot)) return 1;
  return scene.Finish();
}
