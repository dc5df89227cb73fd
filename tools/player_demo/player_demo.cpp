// Drives the hero on a ground box through the input layer and draws it: walk, run, sprint, jump, a vault and a
// drop from a roof, with a picture of each.
//   player_demo --dir OUT [--offscreen]

#include <CLI/CLI.hpp>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/picture_scene.h"
#include "content/layers.h"
#include "content/player/hero_template.h"
#include "platform/animation/animation.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/render/camera.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"

namespace bay {
namespace {

// Makes a solid box centred on p. The collider takes its size in metres on an unscaled object,
// while a child holds the unit mesh scaled to the same size, so the scale never reaches the
// collider.
SceneObject& Box(const char* name, Vec3 p, Vec3 size, Vec4 color, int layer) {
  SceneObject& o = SceneObject::Create(name);
  o.layer = layer;
  o.transform.SetPosition(p);
  o.Add<BoxCollider>(size);
  SceneObject& look = SceneObject::Create(std::string(name) + "Look", &o);
  look.transform.SetLocalScale(size);
  auto& r = look.Add<MeshRenderer>();
  r.mesh = Mesh::Create(MakeBox(Vec3(1)));
  r.SetMaterial(Material::Create(color));
  return o;
}

/// Keeps the camera behind and above the hero.
struct Follow : Component {
  Ref<SceneObject> target;
  // Added in world axes and not turned with the hero, so the camera is behind him only while he
  // faces positive z, as he does throughout the script.
  Vec3 offset{0, 2.2f, -6};
  // While a ragdoll exists the view follows its hips instead of the hero's own transform. Taking
  // 0.9 m off the hip height gives a point near the feet, so the same offset and look-at height
  // serve both cases. Without a target the camera stays where it was.
  void OnLateFrame() {
    if (!target) return;
    Vec3 p = target->transform.Position();
    if (Player* pl = target->Get<Player>(); pl && pl->CurrentRagdoll())
      if (Transform* hips = pl->CurrentRagdoll()->transform.FindDeep("hips")) p = hips->Position() - Vec3(0, 0.9f, 0);
    GetTransform().SetPosition(p + offset);
    GetTransform().LookAt(p + Vec3(0, 1.1f, 0));
  }
};

void BuildScene() {
  ApplyContentLayers();
  // The ground's top is at y = 0 and it reaches from z = -20 to 60, under everything the hero
  // crosses.
  Box("Ground", {0, -0.5f, 20}, {60, 1, 80}, {0.45f, 0.47f, 0.44f, 1}, layers::kTerrain);
  // The top is at 0.8 m and the near face at z = 9.5, straight ahead of the hero, who starts at
  // the origin.
  Box("LowLedge", {0, 0.4f, 11}, {6, 0.8f, 3}, {0.8f, 0.62f, 0.4f, 1}, layers::kSimpleStaticObject);
  // The top is at 11 m and spans z = 23 to 29; the roof drop in main relies on both.
  Box("Roof", {0, 5.5f, 26}, {6, 11, 6}, {0.6f, 0.66f, 0.78f, 1}, layers::kSimpleStaticObject);
  SceneObject& hero = Instantiate(HeroTemplate(), Vec3(0), kQuatIdentity);
  SceneObject::Create("PlayerManager").Add<PlayerManager>();
  SceneObject& camera = SceneObject::Create("Camera");
  camera.tag = "MainCamera";
  camera.Add<Camera>().farClip = 300;
  camera.Add<Follow>().target = &hero;
  SceneObject& sun = SceneObject::Create("Sun");
  sun.transform.SetEulerAngles({50, -30, 0});
  sun.Add<Light>();
}

}  // namespace
}  // namespace bay

// Plays one continuous take: each step starts from the place, speed and held input that the
// previous one left. Changing a duration therefore shifts every later picture up to the roof,
// where the hero is placed anew.
int main(int argc, char** argv) {
  using namespace bay;
  CLI::App cli("Drives the hero by input and takes pictures");
  std::string dir = ".";
  bool offscreen = false;
  cli.add_option("--dir", dir, "Folder for the pictures");
  cli.add_flag("--offscreen", offscreen, "Draw without a visible window");
  CLI11_PARSE(cli, argc, argv);
  PictureScene scene("player_demo");
  if (!scene.Open({.width = 960, .height = 540, .offscreen = offscreen})) return 1;
  scene.Add<PhysicsWorld>();
  scene.Add<Animation>();
  VirtualInput::RegisterAxis("Horizontal");
  VirtualInput::RegisterAxis("Vertical");
  scene.Load("PlayerDemo", BuildScene);
  Player* player = SceneObject::FindOfType<Player>();
  // Turns seconds into steps at 60 a second, so 0.4 becomes 24. A null shot only lets time pass,
  // with no picture and no report line.
  auto run = [&](float seconds, const char* shot) {
    scene.Run(static_cast<int>(seconds * 60), shot ? dir + "/" + shot : std::string());
    if (!shot) return;
    Vec3 p = player->Owner().transform.Position();
    std::printf("%s at (%.2f, %.2f, %.2f) health %.0f stamina %.1f ragdoll %d\n", shot, p.x, p.y, p.z,
                player->Health.Current, player->Stamina.Current, player->CurrentRagdoll() != nullptr);
  };
  run(1, "player_idle.png");
  VirtualInput::SetAxis("Vertical", 1);
  VirtualInput::PressButton("Walk");
  run(1.5f, "player_walk.png");
  VirtualInput::ReleaseButton("Walk");
  run(1.2f, "player_run.png");
  // Jump is pressed while he is still running forward, so the vault depends on the walk and run
  // above having brought him close to the ledge.
  VirtualInput::PressButton("Jump");
  run(0.4f, "player_vault.png");
  VirtualInput::ReleaseButton("Jump");
  run(1.0f, "player_on_ledge.png");
  VirtualInput::PressButton("Sprint");
  run(0.8f, "player_sprint.png");
  VirtualInput::ReleaseButton("Sprint");
  VirtualInput::SetAxis("Vertical", 0);
  // Lets him come to a halt first, so the next jump is made from standing.
  run(1.5f, nullptr);
  VirtualInput::PressButton("Jump");
  run(0.35f, "player_jump.png");
  VirtualInput::ReleaseButton("Jump");
  run(2, "player_landed.png");
  // The roof: walk off its edge, fall 11 m, lie as a ragdoll and get up.
  Transform& hero = player->Owner().transform;
  // Sets him 2 cm above the roof's top, facing positive z with 4 m to go to the edge at z = 29.
  hero.SetPositionAndRotation(Vec3(0, 11.02f, 25), kQuatIdentity);
  run(0.5f, nullptr);
  VirtualInput::SetAxis("Vertical", 1);
  run(1.3f, "player_roof_fall.png");
  VirtualInput::SetAxis("Vertical", 0);
  run(1.2f, "player_ragdoll.png");
  // The hero's own object is inactive while the ragdoll stands in for it, so becoming active again
  // means he got up. The wait ends after eight rounds, 4 s, so the script finishes even if he
  // stays down.
  for (int i = 0; i < 8 && !player->Owner().ActiveSelf(); ++i) run(0.5f, nullptr);
  run(0.05f, "player_got_up.png");
  // Shows that input still moves him after the ragdoll.
  VirtualInput::SetAxis("Vertical", 1);
  run(1.5f, "player_walks_on.png");
  return scene.Finish();
}
