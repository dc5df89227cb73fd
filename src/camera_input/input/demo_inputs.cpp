/*
 * Fills the input table for the demo presets from named axes and buttons. Each UpdateInput asks
 * InputWrapper by name; that reads the keys and mouse directly, or in Mobile mode the touch layer
 * first and the keyboard second. What it finds goes through SetInput into the slots, and a later
 * write in the same update replaces an earlier one, so the order of the blocks decides which
 * device wins. Movement and pointer positions pass through filters, which must be given the
 * frame's sample before their value is read.
 */
#include "camera_input/input/demo_inputs.h"

#include <limits>

#include "camera_input/touch/mobile_controls.h"
#include "platform/core/time.h"
#include "platform/input/input.h"

namespace bay {

namespace {
// The smallest positive float, so comparing against it asks in effect whether a value is non-zero;
// it is no dead zone.
constexpr float kEps = std::numeric_limits<float>::denorm_min();

// Opposite keys held together cancel to 0, and two keys for the same direction still give 1, not
// 2.
float KeyAxis(Input& in, Key neg, Key pos, Key neg2, Key pos2) {
  return (in.GetKey(pos) || in.GetKey(pos2) ? 1.0f : 0.0f) - (in.GetKey(neg) || in.GetKey(neg2) ? 1.0f : 0.0f);
}

/// The desktop's named axes and buttons: keys and the mouse. With `keysOnly` the mouse's motion and buttons read
/// nothing: where the mouse is a finger on the touch layer they are that finger's, not a desktop hand's.
float DesktopAxis(const std::string& n, bool keysOnly = false) {
  Input* in = Input::Current();
  if (!in) return 0;
  if (n == "Horizontal") return KeyAxis(*in, Key::A, Key::D, Key::Left, Key::Right);
  if (n == "Vertical") return KeyAxis(*in, Key::S, Key::W, Key::Down, Key::Up);
  if (n == "ZoomIn") return in->GetKey(Key::Equals) ? 1.0f : 0.0f;
  if (n == "ZoomOut") return in->GetKey(Key::Minus) ? 1.0f : 0.0f;
  // The key-driven names must stay above this return and the mouse-driven ones below it, since it
  // is what hides the mouse in Mobile mode.
  if (keysOnly) return 0;
  // Mouse motion in tenths of a pixel turn: a 10 px move reads 1.
  if (n == "Mouse X") return in->MouseDelta().x * 0.1f;
  if (n == "Mouse Y") return in->MouseDelta().y * 0.1f;
  if (n == "Mouse ScrollWheel") return in->MouseWheel().y * 0.1f;
  if (n == "Aim") return in->GetMouseButton(MouseButton::Right) ? 1.0f : 0.0f;
  if (n == "Fire") return in->GetMouseButton(MouseButton::Left) ? 1.0f : 0.0f;
  // A name without a case reads 0. That holds for Horizontal_R and Vertical_R, so on the desktop
  // the right stick is always at rest and the fallbacks behind it take over.
  return 0;
}

// phase picks the question: 0 asks whether the button is held, 1 whether it went down, and any
// other value whether it came up.
bool DesktopButton(const std::string& n, int phase, bool keysOnly = false) {
  Input* in = Input::Current();
  if (!in) return false;
  auto key = [&](Key k) { return phase == 0 ? in->GetKey(k) : phase == 1 ? in->GetKeyDown(k) : in->GetKeyUp(k); };
  auto mouse = [&](MouseButton b) {
    return phase == 0 ? in->GetMouseButton(b) : phase == 1 ? in->GetMouseButtonDown(b) : in->GetMouseButtonUp(b);
  };
  if (n == "Jump") return key(Key::Space);
  if (n == "Crouch") return key(Key::C);
  if (n == "Sprint") return key(Key::LeftShift);
  if (n == "Walk") return key(Key::LeftControl);
  if (n == "RotateLeft") return key(Key::LeftBracket);
  if (n == "RotateRight") return key(Key::RightBracket);
  if (keysOnly) return false;
  // Several names share one mouse button, so a right press answers to both Aim and Waypoint, and
  // each preset asks for the names it needs.
  if (n == "Aim" || n == "Waypoint") return mouse(MouseButton::Right);
  if (n == "Fire" || n == "Pan") return mouse(MouseButton::Left);
  if (n == "RotatePan") return mouse(MouseButton::Middle);
  return false;
}

// May be null when there is no touch layer, so each caller tests it before use.
MobileControls* Layer() { return MobileControls::Existing(); }
}  // namespace

// Where the mouse is a finger on the touch layer, the keyboard still stands in for the controls the layer has
// nothing on: a player can walk by the keys while the mouse drags the look panel. A touch screen's fingers press no
// keys, so there the layer alone answers.
float InputWrapper::GetAxis(const std::string& n) {
  if (!Mobile) return DesktopAxis(n);
  const float touch = Layer() ? Layer()->GetAxis(n) : 0.0f;
  return touch != 0 ? touch : DesktopAxis(n, true);
}
bool InputWrapper::GetButton(const std::string& n) {
  if (!Mobile) return DesktopButton(n, 0);
  return (Layer() && Layer()->GetButton(n)) || DesktopButton(n, 0, true);
}
bool InputWrapper::GetButtonDown(const std::string& n) {
  if (!Mobile) return DesktopButton(n, 1);
  return (Layer() && Layer()->GetButtonDown(n)) || DesktopButton(n, 1, true);
}
bool InputWrapper::GetButtonUp(const std::string& n) {
  if (!Mobile) return DesktopButton(n, 2);
  return (Layer() && Layer()->GetButtonUp(n)) || DesktopButton(n, 2, true);
}
float InputWrapper::GetZoom(const std::string& n) { return Mobile && Layer() ? Layer()->GetZoom(n) : 0.0f; }
float InputWrapper::GetRotation(const std::string& n) { return Mobile && Layer() ? Layer()->GetRotation(n) : 0.0f; }
Vec2 InputWrapper::GetPan(const std::string& n) { return Mobile && Layer() ? Layer()->GetPan(n) : Vec2(0); }

Vec2 DemoInput::Pointer() {
  Input* in = Input::Current();
  if (!in) return Vec2(0);
  // In Mobile mode the first touch is the pointer. With no finger down the mouse position serves
  // instead.
  if (InputWrapper::Mobile && !in->Touches().empty()) return in->Touches().front().position;
  return in->MousePosition();
}

// With filtering on, the answer comes from mouseFilter and not from the device, so the caller must
// have added this frame's Pointer sample first.
Vec2 DemoInput::FilteredPointer() {
  InputManager* m = InputManager::Existing();
  return m && m->FilterInput ? mouseFilter.GetValue() : Pointer();
}

// Maps the chosen drag direction to one signed number: a Mouse X of 0.5 gives 0.5 for Horizontal_R
// and -0.5 for Horizontal_L.
float DemoInput::DirectionAxis() const {
  switch (MouseRotateDirection) {
    case RotateDirection::Horizontal_R: return InputWrapper::GetAxis("Mouse X");
    case RotateDirection::Horizontal_L: return -InputWrapper::GetAxis("Mouse X");
    case RotateDirection::Vertical_U: return InputWrapper::GetAxis("Mouse Y");
    case RotateDirection::Vertical_D: return -InputWrapper::GetAxis("Mouse Y");
  }
  return 0;
}

namespace {
Vec2 RightStick() { return {InputWrapper::GetAxis("Horizontal_R"), InputWrapper::GetAxis("Vertical_R")}; }
float Sq(Vec2 v) { return v.x * v.x + v.y * v.y; }
// The wheel wins over the keys. Each key adds or takes 0.1, so ZoomIn alone gives 0.1 and both
// held together give 0.
float Zoom() {
  float w = InputWrapper::GetAxis("Mouse ScrollWheel");
  if (std::fabs(w) > kEps) return w;
  float k = 0.1f * InputWrapper::GetAxis("ZoomIn") - 0.1f * InputWrapper::GetAxis("ZoomOut");
  return std::fabs(k) > kEps ? k : 0.0f;
}
}  // namespace

// Writes nothing when stick and buttons are all at rest, so a rotation stored earlier in the same
// update stays in place.
void DemoInput::RotateByStickOrKeys(InputTable& inputs) {
  if (Vec2 r = RightStick(); Sq(r) > kEps) {
    SetInput(inputs, InputType::Rotate, r);
    return;
  }
  // Left counts as +1 and right as -1; both held give 0 and leave the slot alone.
  float k =
      (InputWrapper::GetButton("RotateLeft") ? 1.0f : 0.0f) - (InputWrapper::GetButton("RotateRight") ? 1.0f : 0.0f);
  if (k != 0) SetInput(inputs, InputType::Rotate, Vec2(k, 0));
}

// Each gesture is tested by itself, so a pinch and a twist in the same frame both count.
void DemoInput::ZoomAndTwistByTouch(InputTable& inputs) {
  if (float z = InputWrapper::GetZoom("Zoom"); std::fabs(z) > kEps) SetInput(inputs, InputType::Zoom, z);
  if (float r = InputWrapper::GetRotation("Rotate"); std::fabs(r) > kEps)
    SetInput(inputs, InputType::Rotate, Vec2(r, 0));
}

void FPSInput::UpdateInput(InputTable& inputs) {
  Vec2 rotate = RightStick();
  Input* in = Input::Current();
  // The mouse turns the view only when the stick is at rest and the cursor is captured; a free
  // cursor must not swing the camera.
  if (Sq(rotate) < kEps && in && in->CursorCaptured())
    rotate = {InputWrapper::GetAxis("Mouse X"), InputWrapper::GetAxis("Mouse Y")};
  // Written even when zero, so in this preset the slot reports a still view as well as a turning
  // one.
  SetInput(inputs, InputType::Rotate, rotate);
  padFilter.AddSample({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")});
  SetInput(inputs, InputType::Move, padFilter.GetValue());
  // Aim may arrive as a button or as an axis, which counts once past half its travel. AlwaysAim
  // forces it on.
  SetInput(inputs, InputType::Aim, InputWrapper::GetButton("Aim") || InputWrapper::GetAxis("Aim") > 0.5f || AlwaysAim);
  SetInput(inputs, InputType::Fire, InputWrapper::GetAxis("Fire") > 0.5f || InputWrapper::GetButton("Fire"));
  SetInput(inputs, InputType::Crouch, (in && in->GetKey(Key::C)) || InputWrapper::GetButton("Crouch"));
  SetInput(inputs, InputType::Walk, InputWrapper::GetButton("Walk"));
  SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
  SetInput(inputs, InputType::Sprint, InputWrapper::GetButton("Sprint"));
}

void RTSInput::UpdateInput(InputTable& inputs) {
  mouseFilter.AddSample(Pointer());
  // A drag with RotatePan held turns about one axis only. A stick or rotate button read further
  // down replaces this value.
  if (InputWrapper::GetButton("RotatePan")) SetInput(inputs, InputType::Rotate, Vec2(DirectionAxis(), 0));
  if (float z = Zoom(); z != 0) SetInput(inputs, InputType::Zoom, z);
  if (!InputWrapper::Mobile) {
    if (InputWrapper::GetButton("Pan")) {
      panTimeout += Time::Delta();
      // Panning starts only after the button has been held for more than 0.01 s in total. With
      // frames of 0.004 s the sum goes 0.004, 0.008, 0.012, so the third frame is the first to
      // pan.
      if (panTimeout > 0.01f) SetInput(inputs, InputType::Pan, FilteredPointer());
    } else {
      // Releasing the button restarts the delay for the next press.
      panTimeout = 0;
    }
    RotateByStickOrKeys(inputs);
  } else {
    Vec2 pan = InputWrapper::GetPan("Pan");
    // A pan shuts out pinch and twist for the frame, so moving fingers do not also zoom or turn
    // the view.
    if (Sq(pan) > kEps) {
      SetInput(inputs, InputType::Pan, pan);
    } else {
      ZoomAndTwistByTouch(inputs);
    }
  }
  Input* in = Input::Current();
  SetInput(inputs, InputType::Reset, in && in->GetKey(Key::R));
  padFilter.AddSample({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")});
  SetInput(inputs, InputType::Move, padFilter.GetValue());
  SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
  Vec3 waypoint;
  // Asks for the release, so one click sets one waypoint. The button is tested first, which spares
  // the ray cast on other frames.
  if (InputWrapper::GetButtonUp("Waypoint") && FindWaypointPosition(Pointer(), waypoint))
    SetInput(inputs, InputType::WaypointPos, waypoint);
}

void RPGInput::UpdateInput(InputTable& inputs) {
  mouseFilter.AddSample(Pointer());
  if (InputWrapper::GetButton("RotatePan")) SetInput(inputs, InputType::Rotate, Vec2(DirectionAxis(), 0));
  if (float z = Zoom(); z != 0) SetInput(inputs, InputType::Zoom, z);
  if (!InputWrapper::Mobile) {
    RotateByStickOrKeys(inputs);
  } else {
    ZoomAndTwistByTouch(inputs);
  }
  Input* in = Input::Current();
  SetInput(inputs, InputType::Reset, in && in->GetKey(Key::R));
  SetInput(inputs, InputType::Jump, InputWrapper::GetButton("Jump"));
  // The two ways of moving exclude each other: with Stick no waypoint is looked for, and with
  // Waypoint the Move slot is not written.
  if (MoveMethod == MoveOption::Stick) {
    padFilter.AddSample({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")});
    // Asks whether the button is held, unlike the strategy preset, so the target follows the
    // pointer for as long as it is down.
    SetInput(inputs, InputType::Move, padFilter.GetValue());
  } else if (Vec3 waypoint; InputWrapper::GetButton("Waypoint") && FindWaypointPosition(Pointer(), waypoint)) {
    SetInput(inputs, InputType::WaypointPos, waypoint);
  }
}

void OrbitInput::UpdateInput(InputTable& inputs) {
  mouseFilter.AddSample(Pointer());
  Input* in = Input::Current();
  // Measures the time since the last middle press; it grows in every update and is zeroed by the
  // press.
  doubleClickTimeout += Time::Delta();
  if (!InputWrapper::Mobile) {
    if (InputWrapper::GetButton("Pan")) SetInput(inputs, InputType::Pan, FilteredPointer());
    if (float w = InputWrapper::GetAxis("Mouse ScrollWheel"); std::fabs(w) > kEps) SetInput(inputs, InputType::Zoom, w);
    Vec2 r = RightStick();
    if (Sq(r) > kEps) SetInput(inputs, InputType::Rotate, r);
    // Comes after the stick, so a right-button drag replaces the stick's rotation even while the
    // mouse is still.
    if (in && in->GetMouseButton(MouseButton::Right))
      SetInput(inputs, InputType::Rotate, Vec2(InputWrapper::GetAxis("Mouse X"), InputWrapper::GetAxis("Mouse Y")));
    bool reset = in && in->GetKey(Key::R);
    if (in && in->GetMouseButtonDown(MouseButton::Middle)) {
      // The gap is compared before it is zeroed; the other way round, every press would pass as a
      // double click.
      if (doubleClickTimeout < InputManager::DoubleClickTimeout) reset = true;
      doubleClickTimeout = 0;
    }
    SetInput(inputs, InputType::Reset, reset);
    padFilter.AddSample({InputWrapper::GetAxis("Horizontal"), InputWrapper::GetAxis("Vertical")});
    SetInput(inputs, InputType::Move, padFilter.GetValue());
    return;
  }
  Vec2 pan = InputWrapper::GetPan("Pan");
  // A touch pan ends the update here, so zoom and rotation are read only while no pan is under
  // way.
  if (Sq(pan) > kEps) {
    SetInput(inputs, InputType::Pan, pan);
    return;
  }
  if (float z = InputWrapper::GetZoom("Zoom"); std::fabs(z) > kEps) SetInput(inputs, InputType::Zoom, z);
  // The twist gesture has priority, and the stick is read only when there is none.
  if (float r = InputWrapper::GetRotation("Rotate"); std::fabs(r) > kEps) {
    SetInput(inputs, InputType::Rotate, Vec2(r, 0));
  } else if (Vec2 s = RightStick(); Sq(s) > kEps) {
    SetInput(inputs, InputType::Rotate, s);
  }
}

}  // namespace bay
