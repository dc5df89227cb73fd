#include "content/scenes/camera_rig.h"

#include <functional>
#include <string>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config_sets.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/demo/camera_demo.h"
#include "camera_input/effects/camera_effects.h"
#include "camera_input/effects/camera_extras.h"
#include "camera_input/events/camera_event.h"
#include "camera_input/input/demo_inputs.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/modes/dead_camera_mode.h"
#include "camera_input/modes/debug_camera_mode.h"
#include "camera_input/modes/fps_camera_mode.h"
#include "camera_input/modes/look_at_camera_mode.h"
#include "camera_input/modes/orbit_camera_mode.h"
#include "camera_input/modes/shop_camera_mode.h"
#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/modes/top_down_camera_modes.h"
#include "camera_input/modes/vehicle_camera_mode.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/touch/mobile_controls.h"
#include "camera_input/touch/touch_widgets.h"
#include "camera_input/utils/cursor_locking.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/camera_volumes.h"
#include "content/scenes/city_scene.h"
#include "content/ui/theme.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "player/abilities/super_kick.h"
#include "player/character/human.h"
#include "player/managers/player_debug.h"
#include "player/motor/animation_controller.h"

namespace bay {

namespace {

constexpr float kAimSensitivity = 0.005f;  ///< The aim pad's stick factor; the default turns the view far too fast.
/// The aim pad's dead zone, a fraction of its range. A thumb that slid a little to put the sights on a man and rests
/// there keeps them on him; without it the view ran on past him at any offset, with every round spent on the way.
/// Pushed further out, the pad still turns the view as a stick does.
constexpr float kAimDeadZone = 0.4f;
constexpr float kStickBase = 270, kStickKnob = 120;
constexpr float kShopViewEase = 0.06f;  ///< Share of the way to the shop's viewpoint that the view covers each frame.

/// A round action button from the bottom right corner; its key stands in for a finger.
SceneObject& Button(SceneObject& panel, const char* name, Vec2 position, Key key, int glyph,
                    float size = theme::kTouchButton) {
  SceneObject& b = theme::TouchButton(panel, name, glyph, {1, 0}, position, size);
  b.Add<VirtualButton>(name);
  b.Add<KeyShortcut>(key);
  return b;
}

/// The three touch widgets of a character sub-panel: the look pad over the right of the screen, the move stick at
/// the bottom left and the aim pad in the right thumb's cluster, which takes over from the look pad while held.
template <class Panel>
Panel& CharacterWidgets(SceneObject& panel, const std::string& prefix, Vec4 stickTint) {
  SceneObject& lookObj = theme::Element((prefix + "LookPad").c_str(), panel, {0.45f, 0}, {1, 1}, {0, 0}, {0, 0});
  theme::TouchArea(lookObj);
  TouchPad& look = lookObj.Add<TouchPad>();
  look.HorizontalAxisName = "Horizontal_R";
  look.VerticalAxisName = "Vertical_R";

  SceneObject& moveObj = theme::Element((prefix + "MoveStick").c_str(), panel, {0, 0}, {0.4f, 0.6f}, {0, 0}, {0, 0});
  theme::TouchArea(moveObj);
  SceneObject& base = theme::Element("Base", moveObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kStickBase, kStickBase});
  SceneObject& thumb = theme::Element("Thumb", moveObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kStickKnob, kStickKnob});
  theme::StickLook(base, thumb);
  theme::KeyCap(base, "WASD");
  if (Transform* rim = base.transform.Find("Rim"); rim && stickTint.w > 0)
    if (Image* ring = rim->Owner().Get<Image>()) ring->color = stickTint;
  Joystick& move = moveObj.Add<Joystick>();
  move.Base = Ref<SceneObject>(base);
  move.Thumb = Ref<SceneObject>(thumb);

  SceneObject& aimObj = theme::TouchButton(panel, prefix + "AimPad", theme::kGlyphAim, {1, 0}, {-620, 330}, 160);
  JoyPad& aim = aimObj.Add<JoyPad>();
  aim.PadControlStyle = ControlStyle::Look;
  aim.JoySensitivity = kAimSensitivity;
  aim.JoySensitivityLimit = kAimDeadZone;
  aim.HorizontalAxisName = "Horizontal_R";
  aim.VerticalAxisName = "Vertical_R";
  aim.SetEnabled(false);
  aimObj.Add<LookControlsSwitcher>();

  auto& p = panel.Add<Panel>();
  p.AimJoystick = Ref<JoyPad>(aim);
  p.RotatePad = Ref<TouchPad>(look);
  p.MoveJoystick = Ref<Joystick>(move);
  return p;
}

/// The character's panel: sub-panel 0 on foot, 1 in flight, one shown at a time. The buttons both share (sprint,
/// rope, flight, kick) sit on the panel itself; jump and crouch only on foot. Sub-panel 0 is shown from the start
/// without being opened, so it is built open: stick and look pad on, aim pad off.
SubPanelsController& BuildCharacterPanel(SceneObject& controls) {
  SceneObject& panel = theme::Element("Character", controls, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& onFoot = theme::Element("OnFoot", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& foot = CharacterWidgets<SubCharacterPanel>(onFoot, "", Vec4(0));
  foot.controlsType = ControlsType::OnFoot;
  SceneObject& inFlight = theme::Element("InFlight", panel, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // The flight stick's ring is tinted sky blue, so a glance tells the two apart.
  auto& flight = CharacterWidgets<CharacterFlyControlPanel>(inFlight, "Fly", Vec4(0.45f, 0.75f, 1, 0.55f));
  flight.controlsType = ControlsType::OnFly;
  inFlight.SetActive(false);

  // The right thumb's cluster round the jump button; the fire button and the vehicle button join it.
  Button(onFoot, "Jump", {-170, 170}, Key::Space, theme::kGlyphJump, theme::kTouchButtonLarge);
  Button(onFoot, "Crouch", {-140, 400}, Key::C, theme::kGlyphCrouch);
  Button(panel, "Sprint", {-400, 110}, Key::LeftShift, theme::kGlyphSprint);
  // The powers' buttons stay hidden until the hero has the power.
  SceneObject& rope = Button(panel, "ShootRope", {-140, 580}, Key::Q, theme::kGlyphRope);  // under the round map
  rope.SetActive(false);
  // Flight above the aim pad, where the banner along the bottom edge leaves it clear on every screen.
  SceneObject& fly = Button(panel, "Fly", {-620, 540}, Key::V, theme::kGlyphFly);
  fly.SetActive(false);
  // The kick shows only while something stands within reach of it.
  SceneObject& kick = Button(panel, "SuperKick", {-620, 750}, Key::E, theme::kGlyphKick);
  kick.SetActive(false);

  auto& sub = panel.Add<SubPanelsController>();
  sub.controlsType = ControlsType::Character;
  sub.ControlPanels = {Ref<SceneObject>(onFoot), Ref<SceneObject>(inFlight)};
  return sub;
}

SceneObject& ModeObject(SceneObject& root, const char* name) { return SceneObject::Create(name, &root); }

/// The modes the game's own scenes never select, with their parameter sets, the demo presets beside the game's
/// and a touch layer for them.
void AddDemoModes(CameraRigParts& parts) {
  SceneObject& root = *parts.root;
  root.SetActive(false);
  SceneObject& rts = ModeObject(root, "RTS");
  RTSConfig& rtsSets = rts.Add<RTSConfig>();
  rts.Add<RTSCameraMode>();
  // The strategy view's map is the island.
  Vec2 half = SharedCityPlan().islandHalfSize;
  for (const auto& [name, set] : rtsSets.Sets()) {
    (void)set;
    rtsSets.SetVector2(name, "MapSize", half * 2.0f);
  }
  SceneObject& rpg = ModeObject(root, "RPG");
  rpg.Add<RPGConfig>();
  rpg.Add<RPGCameraMode>();
  SceneObject& orbit = ModeObject(root, "Orbit");
  orbit.Add<OrbitConfig>();
  orbit.Add<OrbitCameraMode>();
  SceneObject& fps = ModeObject(root, "FPS");
  fps.Add<FPSConfig>();  // the eye height comes from its parameter file
  fps.Add<FPSCameraMode>();
  SceneObject& debug = ModeObject(root, "Debug");
  debug.Add<DebugConfig>();
  debug.Add<DebugCameraMode>();
  SceneObject& empty = ModeObject(root, "Empty");
  empty.Add<EmptyConfig>();
  empty.Add<EmptyCameraMode>();
  SceneObject& look = ModeObject(root, "LookAt");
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

void BuildSwipeInset(SceneObject& hero, SceneObject& canvas);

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


/// The speed lines: a fixed overlay camera far below the city that draws only its own layer over the view, the
/// shake on its own object under it (the rig owns the view camera's pose) and the lines, thin streaks around the
/// edge of the picture, under the effect.
void BuildSpeedLines(SceneObject& view) {
  ViewLens::Of(view).cullingMask &= ~(1u << layers::kCameraOverlay);
  SceneObject& overlay = SceneObject::Create("SpeedLinesCamera");
  overlay.transform.SetPosition({0, -3000, 0});
  Camera& cam = overlay.Add<Camera>();
  cam.depth = 1;
  cam.clear = CameraClear::DepthOnly;
  cam.cullingMask = 1u << layers::kCameraOverlay;
  cam.nearClip = 0.1f;
  cam.farClip = 40;
  cam.shadows = false;
  SceneObject& shake = SceneObject::Create("Shake", &overlay);
  shake.layer = layers::kCameraOverlay;
  shake.Add<CameraShake>();
  SceneObject& effectObj = SceneObject::Create("SpeedEffect", &shake);
  effectObj.layer = layers::kCameraOverlay;
  effectObj.transform.SetLocalPosition({0, 0, -8});
  SpeedEffect& effect = effectObj.Add<SpeedEffect>();
  auto material = Material::Create({1, 1, 1, 0.28f}, "SpeedLine");
  material->shading = Shading::Unlit;
  material->transparent = true;
  material->castShadows = false;
  material->receiveShadows = false;
  auto mesh = Mesh::Create(MakeBox({0.025f, 0.025f, 1.6f}, {1, 1, 1, 1}));
  // Streaks on a frame round the middle of the view (half sizes 4.1 by 2.3 at the lines' depth): at rest they sit
  // beyond the edges of a wide picture, at full speed, 4 units farther on, inside them and clear of the hero.
  Random layout(7);
  constexpr int kLines = 28;
  constexpr float kHalfX = 4.1f, kHalfY = 2.3f;
  const float perimeter = 4 * (kHalfX + kHalfY);
  for (int i = 0; i < kLines; ++i) {
    float d = (i + layout.Range(0.0f, 0.7f)) * perimeter / kLines;
    Vec2 at;
    if (d < 2 * kHalfX) {
      at = {-kHalfX + d, kHalfY};
    } else if ((d -= 2 * kHalfX) < 2 * kHalfY) {
      at = {kHalfX, kHalfY - d};
    } else if ((d -= 2 * kHalfY) < 2 * kHalfX) {
      at = {kHalfX - d, -kHalfY};
    } else {
      at = {-kHalfX, -kHalfY + (d - 2 * kHalfX)};
    }
    at = at * layout.Range(1.0f, 1.08f);
    SceneObject& line = SceneObject::Create(fmt::format("Line{}", i), &effectObj);
    line.layer = layers::kCameraOverlay;
    line.transform.SetLocalPosition({at.x, at.y, 10});
    auto& mr = line.Add<MeshRenderer>();
    mr.mesh = mesh;
    mr.materials = {material};
    effect.lines.emplace_back(line);
  }
}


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

}  // namespace

CameraRigParts BuildCameraRig(SceneObject& camera, SceneObject& hero) {
  CameraRigParts parts;
  // The HUD's controls come first: the panel manager opens the on-foot panel as it is created.
  SceneObject& ui = SceneObject::Create("UI");
  ui.SetActive(false);
  SceneObject& canvasObj = SceneObject::Create("Canvas", &ui);
  canvasObj.Add<RectTransform>();
  // Under the HUD canvas, so its panels and veils cover the controls.
  Canvas& controlsCanvas = canvasObj.Add<Canvas>();
  controlsCanvas.sortOrder = -1;
  controlsCanvas.narrowestAspect = theme::kNarrowestAspect;
  controlsCanvas.widestAspect = theme::kWidestAspect;
  SceneObject& game = theme::Element("Game", canvasObj, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& controls = theme::Element("Controls", game, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& menus = controls.Add<MenuPanelManager>();
  SubPanelsController& character = BuildCharacterPanel(controls);
  menus.FirstOpen = Ref<SceneObject>(character.Owner());
  parts.controls = &controls.Add<ControlsPanelManager>();
  ui.SetActive(true);

  SceneObject& root = SceneObject::Create("CameraRig");
  root.SetActive(false);
  SceneObject& inputObj = SceneObject::Create("Input", &root);
  inputObj.Add<ThirdPersonInput>();
  parts.input = &inputObj.Add<InputManager>();

  SceneObject& rigObj = SceneObject::Create("Rig", &root);
  rigObj.Add<CollisionConfig>();
  rigObj.Add<CameraCollision>();
  rigObj.Add<EffectManager>();
  // The effects that play finds by kind, with values that read well in play: a light sway while sprinting and a
  // short dip on a hard landing.
  rigObj.Add<SprintShake>().Size = 0.15f;
  auto& fall = rigObj.Add<Fall>();
  fall.Mass = 1;
  fall.Distance = 0.5f;
  fall.Strength = 60;
  fall.Damping = 6;
  fall.Force = 0.05f;
  fall.ForceFrames = 5;
  auto& rig = rigObj.Add<CameraManager>();
  rig.ViewCamera = Ref<SceneObject>(camera);
  rig.CameraTarget = Ref<SceneObject>(hero);

  SceneObject& tp = ModeObject(root, "ThirdPerson");
  tp.Add<ThirdPersonConfig>();
  auto& third = tp.Add<ThirdPersonCameraMode>();
  SceneObject& tpBig = ModeObject(root, "ThirdPersonBig");
  tpBig.Add<ThirdPersonConfigBIG>();
  tpBig.Add<ThirdPersonCameraModeBIG>();
  SceneObject& dead = ModeObject(root, "Dead");
  dead.Add<DeadConfig>();
  dead.Add<DeadCameraMode>();
  // The booth's view comes in from behind the hero: at a hundredth of the way a frame it showed the back of his head
  // for the first two seconds and reached the gun on offer only after four; at this share it is there within a
  // second.
  ModeObject(root, "Shop").Add<ShopCameraMode>().CameraSpeed = kShopViewEase;
  SceneObject& car = ModeObject(root, "ThirdPersonVehicle");
  car.Add<CarConfig>();
  car.Add<VehicleCameraMode>();
  SceneObject& flyObj = ModeObject(root, "Fly");
  flyObj.Add<FlyConfig>();
  flyObj.Add<FlyCameraMode>();
  rig.ActivateModeOnStart = Ref<bay::CameraMode>(third);
  // The motor shows and swaps the powers' buttons.
  if (auto* motor = hero.Get<AnimationController>()) {
    auto child = [&](const char* name) {
      Transform* t = character.Owner().transform.Find(name);
      return Ref<SceneObject>(t ? &t->Owner() : nullptr);
    };
    motor->SprintButton = child("Sprint");
    motor->ShootRopeButtons = {child("ShootRope")};
    // A flight toggle hides the fly button for the toggle's cool-down; the motor shows it again.
    motor->FlyInputs = {child("Fly"), Ref<SceneObject>()};
  }
  if (auto* kick = hero.GetInChildren<SuperKick>(true)) {
    Transform* t = character.Owner().transform.Find("SuperKick");
    kick->SuperKickButton = Ref<SceneObject>(t ? &t->Owner() : nullptr);
  }
  BuildSpeedLines(camera);
  root.SetActive(true);
  parts.root = &root;
  parts.rig = &rig;
  return parts;
}

namespace {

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
