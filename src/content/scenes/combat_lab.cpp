/*
 * Builds a playable combat test bed on top of the shared gameplay world. Helpers first assemble
 * the zombie and worm templates; the scene builder then bakes navigation, places a damage meter
 * and a spawner ahead of the hero, and instantiates the first enemies from the same templates the
 * spawner keeps. A canvas over it carries the readouts, the health bar and a column of cheat
 * buttons. After building, the parts meet through weak handles: the buttons and the per-frame
 * health update look their targets up on use and do nothing when one is gone.
 */
#include "content/scenes/combat_lab.h"

#include <functional>
#include <memory>
#include <string>

#include "combat/debug/debug_tools.h"
#include "combat/demo/demo_enemies.h"
#include "combat/effects/screen_effects.h"
#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/art/plain_model.h"
#include "content/layers.h"
#include "content/population/city_traffic.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/gameplay_world.h"
#include "content/templates/humanoid_rig.h"
#include "content/ui/theme.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character/player.h"

namespace bay {

namespace {

using namespace theme;

/// A rigged, skinned figure under `root`, driven by `controller`.
Animator& Figure(SceneObject& root, const humanoid::Outfit& outfit, std::shared_ptr<AnimatorController> controller) {
  // The model hangs on a child, so the collider, agent and AI stay on the root apart from the mesh
  // and its animator.
  SceneObject& model = SceneObject::CreateTemplate("Model", &root);
  model.layer = layers::kCharacter;
  BuildSkinnedFigure(model, outfit);
  Animator& a = model.Add<Animator>();
  a.avatar = humanoid::SharedSkeleton();
  a.SetController(std::move(controller));
  return a;
}

// The setup both enemy kinds share. Call it once the AI component exists, since it also writes
// that component's faction, hit effect and health. The capsule is 1.8 m tall and centred at 0.9,
// so it stands on the object's origin: placing an enemy at ground height puts its feet on the
// ground.
void Chaser(SceneObject& o, EnemyAI& enemy, float radius) {
  o.layer = layers::kCharacter;
  o.Add<CapsuleCollider>(radius, 1.8f, Vec3(0, 0.9f, 0));
  auto& agent = o.Add<NavMeshAgent>();
  // With both flags off, the agent leaves position and rotation alone; whatever moves the enemy
  // must apply the path itself.
  agent.updatePosition = false;
  agent.updateRotation = false;
  agent.radius = radius;
  enemy.faction = Faction::Gang;
  enemy.HitEffect = HitEffectType::Blood;
  enemy.Health.Max = 120;
}

SceneObject& ZombieTemplate() {
  SceneObject& o = SceneObject::CreateTemplate("Zombie");
  auto c = std::make_shared<AnimatorController>();
  c->Float("Speed").Bool("Injured").Bool("Die");
  AnimatorLayer& base = c->Layer("Base");
  base.State("Idle", SharedHumanoidClip("Idle"));
  base.State("Walk", SharedHumanoidClip("Walk"));
  base.State("Run", SharedHumanoidClip("Run"));
  base.State("Dead", SharedHumanoidClip("Fall"));
  base.Default("Idle");
  // Walking lies between idling and running in both directions. A speed of 0.5 passes 0.1 and
  // settles in Walk; a speed of 1 goes on through Walk to Run, as it also exceeds 0.75. At exactly
  // 0.1 or 0.75 neither comparison holds, so the current state stays.
  base.Transition("Idle", "Walk").Greater("Speed", 0.1f).FixedDuration(0.2f);
  base.Transition("Walk", "Idle").Less("Speed", 0.1f).FixedDuration(0.2f);
  base.Transition("Walk", "Run").Greater("Speed", 0.75f).FixedDuration(0.2f);
  base.Transition("Run", "Walk").Less("Speed", 0.75f).FixedDuration(0.2f);
  // Death can cut in from any state. NoSelf keeps a lasting "Die" from restarting the fall, and no
  // transition leads out of Dead.
  base.AnyTransition("Dead").If("Die").NoSelf().FixedDuration(0.2f);
  humanoid::Outfit look;
  look.name = "Zombie";
  look.skin = palette::Hex(0x7FA36A);
  look.topColor = palette::kKhaki;
  look.legColor = palette::kDenimDark;
  auto& z = o.Add<Zombie>();
  z.animator = &Figure(o, look, c);
  Chaser(o, z, 0.3f);
  return o;
}

SceneObject& WormTemplate() {
  SceneObject& o = SceneObject::CreateTemplate("CaveWorm");
  auto& w = o.Add<CaveWorm>();
  Chaser(o, w, 0.35f);
  // Relies on the capsule that Chaser has just added; this lookup isn't checked for null.
  o.Get<CapsuleCollider>()->SetEnabled(true);
  // Five segments that rear up and sink back as the clip states play.
  SceneObject& body = SceneObject::CreateTemplate("Body", &o);
  MeshBuilder b("CaveWorm");
  for (int i = 0; i < 5; ++i) {
    b.SetColor(i % 2 ? palette::kRust : palette::kBrick);
    // Each segment is higher, further back and thinner than the last: from height 0.3 with radius
    // 0.34 to height 1.5, 0.4 back, with radius 0.18. Neighbouring centres are about 0.32 apart,
    // less than the sum of their radii, so the body has no gaps.
    b.Sphere({{0, 0.3f + 0.3f * static_cast<float>(i), -0.1f * static_cast<float>(i)}},
             0.34f - 0.04f * static_cast<float>(i), 10, 8);
  }
  b.SetColor(palette::kCharcoal);
  b.Box({{0, 1.5f, 0.12f}}, {0.3f, 0.08f, 0.08f});  // the mouth
  AddPlainModel(body, b.Build(), "CaveWorm");
  // The worm's states are its four clips: its animator plays them by name.
  auto c = std::make_shared<AnimatorController>();
  AnimatorLayer& base = c->Layer("Base");
  // State names come from the component's own fields, so a renamed clip stays in step with the
  // controller. The states hold no clip data.
  for (const char* clip : {w.ClipIdle, w.ClipMove, w.ClipAttack, w.ClipDead})
    base.State(clip, std::shared_ptr<const ClipData>());
  base.Default(w.ClipIdle);
  w.animator = &body.Add<Animator>();
  w.animator->SetController(c);
  return o;
}

/// The lab's own wiring: the bar follows the hero's health (the city's HUD already turns the hurt hero's view red).
class LabHud : public Component {
 public:
  Ref<Player> hero;
  Ref<HealthBar> bar;
  void OnFrame() {
    Player* p = hero.Get();
    if (!p) return;
    // The bar takes a percentage: half of the maximum gives 50. The check on the maximum prevents
    // a division by zero.
    if (HealthBar* b = bar.Get(); b && p->Health.Max > 0) b->SetHealth(p->Health.Current / p->Health.Max * 100);
  }
};

}  // namespace

void BuildCombatLabScene(Scene& scene) {
  // The flag is static, so it outlives this scene unless other code clears it.
  CheatManager::DebugBuild = true;  // a debug scene shows the developers' tools
  GameplayWorld world = BuildGameplayWorld(scene);
  // Baked before any chaser is instantiated, because their agents need the mesh to find paths.
  population::BakeRoadNavigation(SharedCityPlan());
  SceneObject& hero = *world.hero;
  const Vec3 at = hero.transform.Position();

  // The dummy stands a few steps ahead; the enemies come from farther along the street.
  SceneObject& dummy = SceneObject::Create("DamageDummy");
  dummy.transform.SetPosition(at + Vec3(4, 0, 0));
  dummy.layer = layers::kCharacter;
  dummy.Add<BoxCollider>(Vec3(0.6f, 1.8f, 0.6f), Vec3(0, 0.9f, 0));
  {
    MeshBuilder b("Dummy");
    b.SetColor(palette::kMustard);
    b.BevelBox({{0, 0.9f, 0}}, {0.55f, 1.7f, 0.5f}, 0.06f);
    b.SetColor(palette::kPaintRed);
    b.Cylinder({{0, 1.3f, 0.26f}}, 0.15f, 0.15f, 0.02f, 16);
    AddPlainModel(dummy, b.Build(), "Dummy");
  }
  auto& meter = dummy.Add<DPSMeter>();
  meter.faction = Faction::Gang;

  SceneObject& spawnerObject = SceneObject::Create("ZombieSpawner");
  spawnerObject.transform.SetPosition(at + Vec3(24, 0, 0));
  auto& spawner = spawnerObject.Add<ZombieSpawner>();
  spawner.ZombiePrefab = &ZombieTemplate();
  spawner.WormPrefab = &WormTemplate();
  // Two zombies start 18 m along x from the hero, one metre to either side of his line, between
  // the dummy at 4 m and the spawner at 24 m.
  for (float dz : {-1.0f, 1.0f}) Instantiate(*spawner.ZombiePrefab, at + Vec3(18, 0, dz), kQuatIdentity);
  Instantiate(*spawner.WormPrefab, at + Vec3(28, 0, 0), kQuatIdentity);

  // The lab's screen: tools along the left, readouts at the top.
  SceneObject& canvas = MakeCanvas("CombatLabCanvas", 50);
  Text& fps = AddLabel(canvas, "FpsText", "", {0.5f, 1}, {0.5f, 1}, {0, -40}, {300, 60}, kBodySize);
  fps.raycastTarget = false;
  canvas.Add<FPS_Scaler>()._FPSMeasureText = fps;
  Text& tally = AddLabel(canvas, "ZombieTally", "", {0.5f, 1}, {0.5f, 1}, {0, -100}, {600, 60}, kBodySize);
  tally.raycastTarget = false;
  auto& hud = canvas.Add<ZombieHUD>();
  hud.Text = tally;

  SceneObject& barEmpty = Element("HealthBarEmpty", canvas, kTopLeft, kTopLeft, {0, 0}, {50, 200});
  Image& empty = barEmpty.Add<Image>();
  empty.color = {0.15f, 0.15f, 0.15f, 0.8f};
  empty.raycastTarget = false;
  // The full bar is a child of the empty one with the same box, so it is drawn over it.
  SceneObject& barFull = Element("HealthBarFull", barEmpty, kTopLeft, kTopLeft, {0, 0}, {50, 200});
  Image& full = barFull.Add<Image>();
  full.color = Rgba(palette::kUiHealth);
  full.raycastTarget = false;
  auto& bar = canvas.Add<HealthBar>();
  bar.PosX = 0.02f;
  bar.PosY = 0.25f;
  bar.HealthBarEmpty = empty;
  bar.HealthBarFull = full;
  auto& labHud = canvas.Add<LabHud>();
  labHud.hero = hero.Get<Player>();
  labHud.bar = bar;

  SceneObject& panel = Element("CheatPanel", canvas, {1, 0.5f}, {1, 0.5f}, {-200, 0}, {360, 1000});
  Panel(panel, Vec4(0.05f, 0.06f, 0.09f, 0.7f));
  auto& cheats = canvas.Add<CheatManager>();
  cheats.cheatPanel = panel;
  Ref<CheatManager> c(cheats);
  Ref<ZombieSpawner> s(spawner);
  // The world may come without a view; the handle is then empty, no sketch effect is added and its
  // button does nothing.
  Ref<Camera> view(world.view ? world.view->Get<Camera>() : nullptr);
  if (Camera* camera = view.Get()) {
    auto& sketch = camera->Owner().Add<PostEffectDrawingCrosshatch>();
    // Starts switched off; the "Sketch" button toggles it.
    sketch.SetEnabled(false);
  }
  const std::pair<const char*, std::function<void()>> actions[] = {
      {"Health", [c] { if (auto* x = c.Get()) x->AddHealth(); }},
      {"Stamina", [c] { if (auto* x = c.Get()) x->ResetStamina(); }},
      {"Money", [c] { if (auto* x = c.Get()) x->AddMoney(); }},
      {"Gems", [c] { if (auto* x = c.Get()) x->AddGems(); }},
      {"Next step", [c] { if (auto* x = c.Get()) x->CompleteTask(); }},
      {"Teleport", [c] { if (auto* x = c.Get()) x->Teleport(); }},
      {"Zombie", [s] { if (auto* x = s.Get()) x->SpawnZombie(); }},
      {"Worm", [s] { if (auto* x = s.Get()) x->SpawnWorm(); }},
      {"Horde", [s] { if (auto* x = s.Get()) x->SpawnHellOnce(); }},
      {"Sketch", [view] {
         if (Camera* camera = view.Get())
           if (auto* sketch = camera->Owner().Get<PostEffectDrawingCrosshatch>())
             sketch->SetEnabled(!sketch->Enabled());
       }},
  };
  // Ten buttons, 80 high and 92 apart, run from y 440 down to -388, inside the panel's 500 either
  // way. An eleventh at -480 would stick out below, so a new action needs a taller panel or a
  // smaller step.
  float y = 440;
  for (const auto& [label, action] : actions) {
    Button& b = MakeButton(panel, std::string("Cheat") + label, label, ButtonStyle::Secondary, {0.5f, 0.5f}, {0, y},
                           {320, 80});
    OnClick(b, action);
    y -= 92;
  }
}

}  // namespace bay
