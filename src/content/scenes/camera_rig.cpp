#include "content/scenes/camera_rig.h"

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config_sets.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/effects/camera_effects.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/modes/dead_camera_mode.h"
#include "camera_input/modes/shop_camera_mode.h"
#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/modes/vehicle_camera_mode.h"
#include "camera_input/touch/touch_widgets.h"
#include "camera_input/demo/camera_demo.h"
#include "camera_input/events/camera_event.h"
#include "camera_input/input/demo_inputs.h"
#include "camera_input/modes/look_at_camera_mode.h"
#include "camera_input/modes/other_camera_modes.h"
#include "camera_input/touch/mobile_controls.h"
#include "content/city/city_plan.h"
#include "content/scenes/camera_volumes.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "content/scenes/city_scene.h"
#include "content/ui/theme.h"
#include "player/abilities/super_kick.h"
#include "player/motor/animation_controller.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace bay {

namespace {

constexpr Vec4 kPadTint{1, 1, 1, 0.02f};
constexpr float kAimSensitivity = 0.005f;  ///< The aim pad's stick factor; the default turns the view far too fast.
constexpr float kStickBase = 270, kStickKnob = 120;

SceneObject& Element(const char* name, SceneObject& parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.Add<RectTransform>().Place(anchorMin, anchorMax, position, size);
  return o;
}

Image& Tinted(SceneObject& o, Vec4 color) {
  Image& i = o.Add<Image>();
  i.color = color;
  return i;
}

/// A round action button from the bottom right corner; its key stands in for a finger.
SceneObject& Button(SceneObject& panel, const char* name, Vec2 position, Key key, int glyph,
                    float size = theme::kTouchButton) {
  SceneObject& b = theme::TouchButton(panel, name, glyph, {1, 0}, position, size);
  b.Add<VirtualButton>(name);
  b.Add<KeyShortcut>(key);
  return b;
}

CharacterControlPanel& BuildCharacterPanel(SceneObject& controls) {
  SceneObject& panel = Element("Character", controls, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& lookObj = Element("LookPad", panel, {0.45f, 0}, {1, 1}, {0, 0}, {0, 0});
  Tinted(lookObj, kPadTint);
  TouchPad& look = lookObj.Add<TouchPad>();
  look.HorizontalAxisName = "Horizontal_R";
  look.VerticalAxisName = "Vertical_R";

  SceneObject& moveObj = Element("MoveStick", panel, {0, 0}, {0.4f, 0.6f}, {0, 0}, {0, 0});
  Tinted(moveObj, kPadTint);
  SceneObject& base = Element("Base", moveObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kStickBase, kStickBase});
  SceneObject& thumb = Element("Thumb", moveObj, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {kStickKnob, kStickKnob});
  theme::StickLook(base, thumb);
  Joystick& move = moveObj.Add<Joystick>();
  move.Base = Ref<SceneObject>(base);
  move.Thumb = Ref<SceneObject>(thumb);

  // The right thumb's cluster round the jump button; the fire button and the vehicle button join it.
  SceneObject& aimObj = theme::TouchButton(panel, "AimPad", theme::kGlyphAim, {1, 0}, {-620, 330}, 160);
  JoyPad& aim = aimObj.Add<JoyPad>();
  aim.PadControlStyle = ControlStyle::Look;
  aim.JoySensitivity = kAimSensitivity;
  aim.HorizontalAxisName = "Horizontal_R";
  aim.VerticalAxisName = "Vertical_R";
  aim.SetEnabled(false);
  aimObj.Add<LookControlsSwitcher>();

  Button(panel, "Jump", {-170, 170}, Key::Space, theme::kGlyphJump, theme::kTouchButtonLarge);
  Button(panel, "Sprint", {-400, 110}, Key::LeftShift, theme::kGlyphSprint);
  Button(panel, "Crouch", {-140, 400}, Key::C, theme::kGlyphCrouch);
  // The powers' buttons stay hidden until the hero has the power.
  SceneObject& rope = Button(panel, "ShootRope", {-140, 590}, Key::Q, theme::kGlyphRope);
  rope.SetActive(false);
  SceneObject& fly = Button(panel, "Fly", {-620, 110}, Key::V, theme::kGlyphFly);
  fly.SetActive(false);
  // The kick shows only while something stands within reach of it.
  SceneObject& kick = Button(panel, "SuperKick", {-620, 540}, Key::E, theme::kGlyphKick);
  kick.SetActive(false);

  auto& cp = panel.Add<CharacterControlPanel>();
  cp.controlsType = ControlsType::Character;
  cp.AimJoystick = Ref<JoyPad>(aim);
  cp.RotatePad = Ref<TouchPad>(look);
  cp.MoveJoystick = Ref<Joystick>(move);
  return cp;
}

SceneObject& ModeObject(SceneObject& root, const char* name) { return SceneObject::Create(name, &root); }

/// The modes the game's own scenes never select, with their parameter sets, the demo presets beside the game's
/// and a touch layer for them.
void AddDemoModes(CameraRigParts& parts, SceneObject& hero) {
  (void)hero;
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
  fps.Add<FPSConfig>().SetVector3("Default", "TargetOffset", {0, 1.6f, 0});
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
void BuildDemoMenu(SceneObject& hero) {
  SceneObject& canvas = theme::MakeCanvas("DemoMenu", 5);
  DemoMain& demo = SceneObject::Create("Demo").Add<DemoMain>();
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
  float y = -40;
  for (const Entry& e : kModes) {
    auto& b = theme::MakeButton(canvas, fmt::format("Mode{}", e.label), e.label, theme::ButtonStyle::Secondary,
                                  {0, 1}, {130, y}, kButton);
    auto setup = e.setup;
    b.onClick.Add(&demo, 0, [&demo, setup] { (demo.*setup)(); });
    y -= kButton.y + 8;
  }
  static constexpr const char* kEffects[] = {"Earthquake", "Yes", "No", "FireKick", "Stomp", "Fall", "Explosion", "Sprint"};
  y = -40;
  for (const char* name : kEffects) {
    auto& b = theme::MakeButton(canvas, fmt::format("Effect{}", name), name, theme::ButtonStyle::Secondary, {1, 1},
                                  {-130, y}, kButton);
    std::string n = name;
    b.onClick.Add(&demo, 1, [&demo, n] { demo.PlayEffect(n); });
    y -= kButton.y + 8;
  }
  SceneObject& box = theme::Element("Help", canvas, {0.5f, 1}, {0.5f, 1}, {0, -230}, {600, 400});
  theme::Panel(box, Vec4(0, 0, 0, 0.55f));
  Text& text = theme::AddLabel(box, "HelpText", "", {0, 0}, {1, 1}, {0, 0}, {-30, -20}, 24, TextAnchor::MiddleLeft);
  HelpScreen& help = SceneObject::Create("HelpScreen").Add<HelpScreen>();
  help.Label = Ref<Text>(text);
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
  canvasObj.Add<Canvas>().sortOrder = -1;
  SceneObject& game = Element("Game", canvasObj, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  SceneObject& controls = Element("Controls", game, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto& menus = controls.Add<MenuPanelManager>();
  CharacterControlPanel& character = BuildCharacterPanel(controls);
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
  ModeObject(root, "Shop").Add<ShopCameraMode>();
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
  root.SetActive(true);
  parts.root = &root;
  parts.rig = &rig;
  return parts;
}

void BuildCameraDemoScene(Scene& scene) {
  SceneObject& camera = BuildCityScene(scene);
  const Landmark* spawn = SharedCityPlan().FindLandmark("PlayerSpawn");
  SceneObject& hero = SceneObject::Create("Hero");
  hero.tag = "Player";
  hero.transform.SetPosition(spawn ? Vec3(spawn->position.x, 0.05f, spawn->position.y) : Vec3(0));
  hero.Add<CapsuleCollider>(0.35f, 1.8f, Vec3(0, 0.9f, 0));
  hero.Add<CameraTrigger>();
  SceneObject& body = SceneObject::Create("Body", &hero);
  body.transform.SetLocalPosition({0, 0.9f, 0});
  auto& r = body.Add<MeshRenderer>();
  r.mesh = Mesh::Create(MakeBox({0.6f, 1.8f, 0.4f}, {0.85f, 0.3f, 0.2f, 1}));
  r.materials = {Material::Create({0.85f, 0.3f, 0.2f, 1}, "Hero")};
  CameraRigParts parts = BuildCameraRig(camera, hero);
  PlaceCameraVolumes();
  AddDemoModes(parts, hero);
  BuildDemoMenu(hero);
}

}  // namespace bay
