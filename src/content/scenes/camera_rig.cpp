#include "content/scenes/camera_rig.h"

#include <string>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config_sets.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "camera_input/effects/camera_effects.h"
#include "camera_input/effects/camera_extras.h"
#include "camera_input/input/input_manager.h"
#include "camera_input/modes/dead_camera_mode.h"
#include "camera_input/modes/shop_camera_mode.h"
#include "camera_input/modes/third_person_camera_mode.h"
#include "camera_input/modes/vehicle_camera_mode.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/touch/touch_widgets.h"
#include "content/layers.h"
#include "content/ui/theme.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "player/abilities/super_kick.h"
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

}  // namespace bay
