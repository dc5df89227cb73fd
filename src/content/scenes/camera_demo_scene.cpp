// The "CameraDemo" scene: the city with two stand-in players, the game's camera rig with the modes and input
// presets the game itself never selects, and the menus that switch between them and play each effect.
#include "content/scenes/camera_demo_scene.h"

#include <functional>
#include <string>

#include "camera_input/config/config_sets.h"
#include "camera_input/demo/camera_demo.h"
#include "camera_input/effects/camera_extras.h"
#include "camera_input/events/camera_event.h"
#include "camera_input/input/demo_inputs.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/modes/debug_camera_mode.h"
#include "camera_input/modes/fps_camera_mode.h"
#include "camera_input/modes/look_at_camera_mode.h"
#include "camera_input/modes/orbit_camera_mode.h"
#include "camera_input/modes/top_down_camera_modes.h"
#include "camera_input/rig/camera_manager.h"
#include "camera_input/touch/mobile_controls.h"
#include "camera_input/touch/touch_widgets.h"
#include "camera_input/utils/cursor_locking.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/camera_rig.h"
#include "content/scenes/camera_volumes.h"
#include "content/scenes/city_scene.h"
#include "content/ui/theme.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_data.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "player/character/human.h"
#include "player/managers/player_debug.h"

namespace bay {

namespace {

/// The swipe camera for scenes without the rig, shown as an inset orbiting the hero. Its lens sits on a child with
/// its own shake, which the menu's projectile button sets off through an animator trigger.
void BuildSwipeInset(SceneObject& hero, SceneObject& canvas) {
  SceneObject& orbit = SceneObject::Create("SwipeCamera");
  auto& swipe = orbit.Add<CameraSwipeFollow>();
  swipe.target = Ref<SceneObject>(hero);
  swipe.distance = 12;
  orbit.transform.SetEulerAngles({25, 0, 0});
  SceneObject& lens = SceneObject::Create("Lens", &orbit);
  Camera& cam = lens.Add<Camera>();
  cam.depth = 2;
  cam.viewportRect = {0.13f, 0.42f, 0.22f, 0.22f};  // beside the mode menu, clear of the sticks
  cam.cullingMask &= ~(1u << layers::kCameraOverlay);
  cam.shadows = false;
  lens.Add<CameraShake>().decreaseFactor = 1;

  auto controller = std::make_shared<AnimatorController>();
  controller->Trigger("CameraShakeTrigger");
  auto clip = std::make_shared<ClipData>();
  clip->name = "ProjectileShake";
  clip->length = 0.25f;
  clip->events.push_back({.time = 0, .function = "Shake"});
  auto& base = controller->Layer("Base");
  base.State("Idle", nullptr);
  base.State("Shake", clip);
  base.AnyTransition("Shake").If("CameraShakeTrigger").FixedDuration(0);
  base.Transition("Shake", "Idle").ExitTime(1).FixedDuration(0);
  SceneObject& shaker = SceneObject::Create("ShakeProjectile", &orbit);
  Animator& animator = shaker.Add<Animator>();
  animator.SetController(controller);
  auto& caller = shaker.Add<CameraShakeCaller>();
  caller.ProjectileShakeDuration = 0.4f;
  caller.ProjectileShakeAmount = 0.5f;
  animator.BindEvent(
      "Shake", [&caller] { CameraShake::Start(caller.ProjectileShakeDuration, caller.ProjectileShakeAmount); },
      &caller);
  auto& projectile = shaker.Add<CameraShakeProjectile>();
  projectile.CamerShakeAnimator = Ref<Animator>(animator);
  auto& b = theme::MakeButton(canvas, "EffectProjectileShake", "Shake inset", theme::ButtonStyle::Secondary,
                              {0, 1}, {460, -335}, {240, 60});
  b.onClick.Add(&projectile, 0, [&projectile] { projectile.ShakeCamera(); });
}

/// The modes the game's own scenes never select, with their parameter sets, the demo presets beside the game's
/// and a touch layer for them.
void AddDemoModes(CameraRigParts& parts) {
  SceneObject& root = *parts.root;
  root.SetActive(false);
  SceneObject& rts = SceneObject::Create("RTS", &root);
  RTSConfig& rtsSets = rts.Add<RTSConfig>();
  rts.Add<RTSCameraMode>();
  // The strategy view's map is the island.
  Vec2 half = SharedCityPlan().islandHalfSize;
  for (const auto& [name, set] : rtsSets.Sets()) {
    (void)set;
    rtsSets.SetVector2(name, "MapSize", half * 2.0f);
  }
  SceneObject& rpg = SceneObject::Create("RPG", &root);
  rpg.Add<RPGConfig>();
  rpg.Add<RPGCameraMode>();
  SceneObject& orbit = SceneObject::Create("Orbit", &root);
  orbit.Add<OrbitConfig>();
  orbit.Add<OrbitCameraMode>();
  SceneObject& fps = SceneObject::Create("FPS", &root);
  fps.Add<FPSConfig>();  // the eye height comes from its parameter file
  fps.Add<FPSCameraMode>();
  SceneObject& debug = SceneObject::Create("Debug", &root);
  debug.Add<DebugConfig>();
  debug.Add<DebugCameraMode>();
  SceneObject& empty = SceneObject::Create("Empty", &root);
  empty.Add<EmptyConfig>();
  empty.Add<EmptyCameraMode>();
  SceneObject& look = SceneObject::Create("LookAt", &root);
  look.Add<LookAtConfig>();
  look.Add<LookAtCameraMode>();
  SceneObject& inputObj = parts.input->Owner();
  inputObj.Add<FPSInput>();
  inputObj.Add<RTSInput>();
  inputObj.Add<RPGInput>();
  inputObj.Add<OrbitInput>();
  inputObj.Add<CustomInput>();
  // The touch layer the demo presets read on a touch screen: a stick on the left, a look panel on the right,
  // pinch, twist and drag over the whole screen.
  MobileControls& layer = SceneObject::Create("MobileControls", &root).Add<MobileControls>();
  touch::BaseControl* stick = layer.CreateMasterControl("Horizontal", "Vertical", ControlType::Stick, ControlSide::Left);
  stick->Position = {0, 0.4f};
  stick->Size = {0.4f, 0.6f};
  touch::BaseControl* panel = layer.CreateMasterControl("Horizontal_R", "Vertical_R", ControlType::CameraPanel, ControlSide::Right);
  panel->Position = {0.5f, 0};
  panel->Size = {0.5f, 1};
  for (touch::BaseControl* c : std::initializer_list<touch::BaseControl*>{&layer.CreateZoom("Zoom"), &layer.CreateRotation("Rotate"),
                                                             &layer.CreatePan("Pan")}) {
    c->Position = {0, 0};
    c->Size = {1, 1};
  }
  root.SetActive(true);
}

/// The demo's menus: one button per camera mode, one per effect, and the help box.
DemoMain& BuildDemoMenu(SceneObject& hero, SceneObject*& menu) {
  SceneObject& canvas = theme::MakeCanvas("DemoMenu", 5);
  menu = &canvas;
  DemoMain& demo = SceneObject::Create("Demo").Add<DemoMain>();
  // Tab holds the cursor for mouse-look and Escape frees it, as the help box says.
  CursorLocking& cursor = demo.Owner().Add<CursorLocking>();
  cursor.LockKey = Key::Tab;
  cursor.UnlockKey = Key::Escape;
  demo.Player = Ref<SceneObject>(hero);
  struct Entry {
    const char* label;
    void (DemoMain::*setup)();
  };
  static constexpr Entry kModes[] = {{"ThirdPerson", &DemoMain::SetupThirdPerson}, {"RTS", &DemoMain::SetupRTS},
                                     {"RPG", &DemoMain::SetupRPG},    {"Orbit", &DemoMain::SetupOrbit},
                                     {"LookAt", &DemoMain::SetupLookAt}, {"Dead", &DemoMain::SetupDead},
                                     {"Debug", &DemoMain::SetupDebug}, {"FPS", &DemoMain::SetupFPS}};
  constexpr Vec2 kButton{200, 60};  // 100 x 30 at twice the pixel density of the layout
  constexpr float kHelpShift = 110;  // the help box, right of the middle
  float y = -40;
  for (const Entry& e : kModes) {
    auto& b = theme::MakeButton(canvas, fmt::format("Mode{}", e.label), e.label, theme::ButtonStyle::Secondary,
                                  {0, 1}, {130, y}, kButton);
    auto setup = e.setup;
    b.onClick.Add(&demo, 0, [&demo, setup] { (demo.*setup)(); });
    y -= kButton.y + 8;
  }
  // The strategy view fed by outside code through the Custom preset: the mouse, as `TestCustomInput` pushes it.
  auto& custom = theme::MakeButton(canvas, "ModeCustom", "Custom", theme::ButtonStyle::Secondary, {0, 1}, {130, y},
                                   kButton);
  custom.onClick.Add(&demo, 0, [&demo] {
    demo.SetupRTS();
    InputManager::Instance().SetInputPreset(InputPreset::Custom);
  });
  y -= kButton.y + 8;
  // A toggle that holds the aim input, for trying the presets' aim without holding anything.
  auto& always = theme::MakeButton(canvas, "AlwaysAim", "Aim lock", theme::ButtonStyle::Secondary, {0, 1}, {130, y},
                                   kButton);
  AlwaysAimCheck& check = always.Owner().Add<AlwaysAimCheck>();
  always.onClick.Add(&check, 0, [&check] {
    check.OnClick();
    check.isAimingTest();
  });
  y -= kButton.y + 8;
  // The views' debug aids: the marker on the point looked at, and the dead zone's ring.
  auto& marks = theme::MakeButton(canvas, "DebugMarks", "Marks", theme::ButtonStyle::Secondary, {0, 1}, {130, y},
                                  kButton);
  marks.onClick.Add(&demo, 0, [&demo] { demo.ToggleDebugMarks(); });
  static constexpr const char* kEffects[] = {"Earthquake", "Yes", "No", "FireKick", "Stomp", "Fall", "Explosion", "Sprint"};
  y = -40;
  for (const char* name : kEffects) {
    auto& b = theme::MakeButton(canvas, fmt::format("Effect{}", name), name, theme::ButtonStyle::Secondary, {1, 1},
                                  {-130, y}, kButton);
    std::string n = name;
    b.onClick.Add(&demo, 1, [&demo, n] { demo.PlayEffect(n); });
    y -= kButton.y + 8;
  }
  // Right of the middle, clear of the tuning window that opens beside the mode buttons.
  SceneObject& box = theme::Element("Help", canvas, {0.5f, 1}, {0.5f, 1}, {kHelpShift, -230}, {600, 400});
  theme::Panel(box, Vec4(0, 0, 0, 0.55f));
  Text& text = theme::AddLabel(box, "HelpText", "", {0, 0}, {1, 1}, {0, 0}, {-30, -20}, 24, TextAnchor::MiddleLeft);
  HelpScreen& help = SceneObject::Create("HelpScreen").Add<HelpScreen>();
  help.Label = Ref<Text>(text);
  // The debug windows (F1) carry the tuning window of the view in use. It opens in the help box's place at the
  // smallest screen of 1280 x 720, and the help steps aside meanwhile; by the mode buttons it would cover the swipe
  // inset and its button.
  help.showLiveGUI = true;
  help.showLiveGUIPos = {515, 20};
  help.showLiveGUISize = {396, 266};
  BuildSwipeInset(hero, canvas);
  SceneObject::Create("TestCustomInput").Add<TestCustomInput>();
  return demo;
}

/// A stand-in character: a box body on a kinematic capsule that camera volumes see, a humanoid for the players'
/// demo. It has no ragdoll, so it is never knocked down.
SceneObject& StandIn(const std::string& name, Vec4 colour, SceneObject* parent, bool asTemplate) {
  SceneObject& hero = asTemplate ? SceneObject::CreateTemplate(name) : SceneObject::Create(name, parent);
  hero.tag = "Player";
  hero.Add<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
  hero.Add<Rigidbody>().SetKinematic(true);
  hero.Add<CameraTrigger>();
  hero.Add<Human>().SetRDCollInvul(true);
  hero.Add<DummyPlayer>();
  SceneObject& body = asTemplate ? SceneObject::CreateTemplate("Body", &hero) : SceneObject::Create("Body", &hero);
  body.transform.SetLocalPosition({0, 0.9f, 0});
  auto& r = body.Add<MeshRenderer>();
  r.mesh = Mesh::Create(MakeBox({0.6f, 1.8f, 0.4f}, colour));
  r.materials = {Material::Create(colour, name)};
  return hero;
}

/// The players' part of the demo: a second stand-in beside the hero, one button per player and "Select None", and
/// a third character made and removed at run time.
void BuildPlayersDemo(SceneObject& canvas, SceneObject& players, SceneObject& hero, DemoMain& demo) {
  MultiplayerDemo* multi = nullptr;
  {
    SceneObject& o = SceneObject::Create("Multiplayer");
    o.SetActive(false);
    multi = &o.Add<MultiplayerDemo>();
    multi->playersParent = Ref<SceneObject>(players);
    o.SetActive(true);
  }
  constexpr Vec2 kButton{260, 60};
  float y = -40;
  auto button = [&](const std::string& name, const std::string& label, std::function<void()> act) {
    auto& b = theme::MakeButton(canvas, name, label, theme::ButtonStyle::Secondary, {1, 1}, {-400, y}, kButton);
    b.onClick.Add(multi, 0, std::move(act));
    y -= kButton.y + 8;
  };
  Ref<DemoMain> main(demo);
  Ref<MultiplayerDemo> handle(*multi);
  button("SelectNone", "Select None", [handle] {
    if (MultiplayerDemo* m = handle.Get()) m->SelectPlayer(-1);
  });
  for (int i = 0; i < players.ChildCount(); ++i)
    button(fmt::format("SelectPlayer{}", i), fmt::format("Select Player {}", i), [handle, main, i] {
      MultiplayerDemo* m = handle.Get();
      if (!m) return;
      m->SelectPlayer(i);
      // The mode buttons follow whoever was chosen.
      if (Human* h = m->currentPlayer.Get(); h && main) main->Player = Ref<SceneObject>(h->Owner());
    });
  SpawnDespawn& spawner = SceneObject::Create("SpawnDespawn").Add<SpawnDespawn>();
  spawner.CharacterControllerPrefab = Ref<SceneObject>(StandIn("Spawned", {0.9f, 0.8f, 0.2f, 1}, nullptr, true));
  spawner.position = hero.transform.Position() + Vec3(0, 0, 4);
  Ref<SpawnDespawn> spawn(spawner);
  Ref<SceneObject> heroRef(hero);
  button("Spawn", "Spawn", [spawn] {
    if (SpawnDespawn* s = spawn.Get()) s->Spawn();
  });
  button("Despawn", "Despawn", [spawn, heroRef, main] {
    SpawnDespawn* s = spawn.Get();
    if (!s) return;
    s->Despawn();
    // The view goes back to the one the mode buttons follow.
    CameraManager* rig = CameraManager::Instance();
    if (rig && main && main->Player) rig->SetCameraTarget(main->Player.Get());
  });
}

}  // namespace

void BuildCameraDemoScene(Scene& scene) {
  SceneObject& camera = BuildCityScene(scene);
  const Landmark* spawn = SharedCityPlan().FindLandmark("PlayerSpawn");
  SceneObject& players = SceneObject::Create("Players");
  SceneObject& hero = StandIn("Hero", {0.85f, 0.3f, 0.2f, 1}, &players, false);
  Vec3 at = spawn ? Vec3(spawn->position.x, 0.05f, spawn->position.y) : Vec3(0);
  hero.transform.SetPosition(at);
  SceneObject& other = StandIn("Hero2", {0.2f, 0.45f, 0.85f, 1}, &players, false);
  other.transform.SetPosition(at + Vec3(0, 0, 3));
  CameraRigParts parts = BuildCameraRig(camera, hero);
  PlaceCameraVolumes();
  AddDemoModes(parts);
  SceneObject* menu = nullptr;
  DemoMain& demo = BuildDemoMenu(hero, menu);
  BuildPlayersDemo(*menu, players, hero, demo);
}

}  // namespace bay
