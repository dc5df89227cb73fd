#include "camera_input/touch/touch_widgets.h"

#include <algorithm>
#include <cmath>

#include "camera_input/controls/controls.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace bay {

namespace {
constexpr float kTinyDistance = 1e-5f;
constexpr float kMaxWheelStep = 90;  ///< Degrees; a larger jump is the arctangent wrapping, not a turn.

bool UseX(AxisOption o) { return o == AxisOption::Both || o == AxisOption::OnlyHorizontal; }
bool UseY(AxisOption o) { return o == AxisOption::Both || o == AxisOption::OnlyVertical; }

Vec2 UnitOrZero(Vec2 v) {
  float len = std::sqrt(v.x * v.x + v.y * v.y);
  return len > kTinyDistance ? v / len : Vec2(0);
}

float MaxScreenSide() {
  IVec2 s = WidgetScreenSize();
  return static_cast<float>(std::max(1, std::max(s.x, s.y)));
}

/// The pad styles: the movement since the previous frame over the longer screen side, or a unit direction.
Vec2 PadDelta(ControlStyle style, Vec2 pos, Vec2& onDownPosition, Vec2 previousTouchPos, float maxScreenSide) {
  switch (style) {
    case ControlStyle::Look:
      onDownPosition = previousTouchPos;
      return (pos - onDownPosition) / maxScreenSide;
    case ControlStyle::Swipe:
      onDownPosition = previousTouchPos;
      return UnitOrZero(pos - onDownPosition);
    default:
      return UnitOrZero(pos - onDownPosition);
  }
}

bool ShowsOnScreen(const Component& c) { return c.IsActiveAndEnabled(); }

}  // namespace

IVec2 WidgetScreenSize() {
  if (Ui* ui = Ui::Current()) return ui->ScreenSize();
  if (Input* in = Input::Current()) return in->ScreenSize();
  return {1920, 1080};
}

// ---- WidgetAxis ----

void WidgetAxis::Register(const std::string& axisName) {
  Unregister();
  name = axisName;
  owned = VirtualInput::RegisterAxis(name);
}

void WidgetAxis::Unregister() {
  // A widget that lost the registration race must not remove the winner's axis.
  if (owned) VirtualInput::UnregisterAxis(name);
  owned = false;
}

void WidgetAxis::Set(float value) const {
  if (owned) VirtualInput::SetAxis(name, std::isfinite(value) ? value : 0.0f);
}

// ---- WidgetGraphic ----

void WidgetGraphic::Bind(SceneObject* o) {
  object = Ref<SceneObject>(o);
  bound = false;
  if (!o) return;
  if (RectTransform* r = o->Get<RectTransform>()) startAnchored = r->AnchoredPosition();
  bound = true;
}

Vec2 WidgetGraphic::ScreenPosition() const {
  SceneObject* o = object.Get();
  if (!o) return Vec2(0);
  Vec3 p = o->transform.Position();
  return {p.x, p.y};
}

void WidgetGraphic::MoveTo(Vec2 screen) {
  SceneObject* o = object.Get();
  if (!o) return;
  RectTransform* r = o->Get<RectTransform>();
  if (!r) {
    o->transform.SetPosition(Vec3(screen, 0));
    return;
  }
  Vec3 scale = o->transform.LossyScale();
  Vec2 s(scale.x != 0 ? scale.x : 1, scale.y != 0 ? scale.y : 1);
  r->SetAnchoredPosition(r->AnchoredPosition() + (screen - ScreenPosition()) / s);
  r->Apply();
}

void WidgetGraphic::ResetToStart() {
  SceneObject* o = object.Get();
  if (!o || !bound) return;
  if (RectTransform* r = o->Get<RectTransform>()) {
    r->SetAnchoredPosition(startAnchored);
    r->Apply();
  }
}

// ---- JoyPad ----

void JoyPad::OnCreate() {
  thumbTransform.Bind(Thumb.Get());
  baseTransform.Bind(Base.Get());
}

void JoyPad::OnEnable() {
  if (UseX(AxesToUse)) horizontal.Register(HorizontalAxisName);
  if (UseY(AxesToUse)) vertical.Register(VerticalAxisName);
  maxScreenSide = MaxScreenSide();
}

void JoyPad::OnStart() {
  if (onDownPosition == Vec2(0)) onDownPosition = previousTouchPos = thumbTransform.ScreenPosition();
}

void JoyPad::OnPointerDown(PointerEvent& e) {
  pointerData = &e;
  thumbPos = basePos = e.position;
  thumbTransform.MoveTo(e.position);
  baseTransform.MoveTo(e.position);
  dragging = true;
  id = e.pointerId;
  if (PadControlStyle != ControlStyle::Absolute) onDownPosition = previousTouchPos = e.position;
}

void JoyPad::OnPointerUp(PointerEvent& e) {
  if (id != -1 && e.pointerId != id) return;
  EndDrag();
}

void JoyPad::OnFrame() {
  if (!dragging || !(UseJoy || UsePad)) return;
  Vec2 pos = pointerData ? pointerData->position : onDownPosition;
  thumbPos = Vec2(UseX(AxesToUse) ? pos.x : basePos.x, UseY(AxesToUse) ? pos.y : basePos.y);
  Vec2 d = thumbPos - basePos;
  float R = static_cast<float>(MovementRange);
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len > R && len > 0) basePos = thumbPos - d / len * R;
  IVec2 screen = WidgetScreenSize();
  basePos.x = Clamp(basePos.x, R, std::max(R, screen.x - R));
  basePos.y = Clamp(basePos.y, R, std::max(R, screen.y - R));
  thumbTransform.MoveTo(thumbPos);
  baseTransform.MoveTo(basePos);
  d = thumbPos - basePos;

  bool stick = !UsePad;
  if (UsePad) {
    Vec2 delta = PadDelta(PadControlStyle, pos, onDownPosition, previousTouchPos, maxScreenSide);
    previousTouchPos = pos;
    pointerDelta = delta;
    if (UseJoy && delta == Vec2(0)) stick = true;
  }
  if (stick) pointerDelta = GetJoyValue(d) * JoySensitivity;
  Write(pointerDelta * Multipler);
}

Vec2 JoyPad::GetJoyValue(Vec2 d) const { return {ClampTwoSided(d.x), ClampTwoSided(d.y)}; }

float JoyPad::ClampTwoSided(float c) const {
  float L = JoySensitivityLimit, R = static_cast<float>(MovementRange);
  if (!(L >= 0 && L < 1 && R > 0)) return 0;
  float m = Clamp(std::fabs(c) - L * R, 0.0f, (1 - L) * R) / (1 - L) / R;
  return c < 0 ? -m : m;
}

void JoyPad::Write(Vec2 v) {
  horizontal.Set(v.x);
  vertical.Set(v.y);
}

void JoyPad::EndDrag() {
  pointerData = nullptr;
  ResetJoypadPosition();
  id = -1;
  dragging = false;
  pointerDelta = Vec2(0);
  Write(Vec2(0));
}

void JoyPad::OnDisable() {
  EndDrag();
  horizontal.Unregister();
  vertical.Unregister();
}

void JoyPad::ResetJoypadPosition() {
  thumbTransform.ResetToStart();
  baseTransform.ResetToStart();
}

Vec2 JoyPad::GetInputPosition() const { return pointerData ? pointerData->position : onDownPosition; }

// ---- TouchPad ----

void TouchPad::OnEnable() {
  if (UseX(AxesToUse)) horizontal.Register(HorizontalAxisName);
  if (UseY(AxesToUse)) vertical.Register(VerticalAxisName);
  maxScreenSide = MaxScreenSide();
  // While a mouse-look pad shows, the mouse looks round (a panel that needs the cursor frees it).
  if (MouseLook && (captureInput = Input::Current())) captureInput->AddCursorCaptureWant();
}

void TouchPad::OnDisable() {
  // A pad switched off mid-drag must not resume from a stale finger when it comes back.
  dragging = false;
  pointerData = nullptr;
  Write(Vec2(0));
  horizontal.Unregister();
  vertical.Unregister();
  if (captureInput && captureInput == Input::Current()) captureInput->RemoveCursorCaptureWant();
  captureInput = nullptr;
}

void TouchPad::OnPointerDown(PointerEvent& e) {
  // A held cursor rests on the pad at the centre of the screen: its buttons aim and fire, and a press there must
  // not pin the look to a pointer that never moves.
  if (const Input* in = Input::Current(); MouseLook && e.pointerId == kMousePointerId && in && in->CursorCaptured())
    return;
  pointerData = &e;
  dragging = true;
  lastInput = e.position;
  if (ControlType != ControlStyle::Absolute) onDownPosition = previousTouchPos = e.position;
}

void TouchPad::OnPointerUp(PointerEvent&) {
  pointerData = nullptr;
  dragging = false;
  Write(Vec2(0));
}

void TouchPad::OnFrame() {
  Input* in = Input::Current();
  // A mouse that pressed on the pad while the cursor was free, and is still held when the cursor is taken for
  // looking, stands pinned at the screen's centre: left to drag, it would jump the view there once and then hold it
  // still however the mouse moved, until let go. From the capture on it looks, as a press made then does.
  if (dragging && MouseLook && pointerData && pointerData->pointerId == kMousePointerId && in && in->CursorCaptured()) {
    dragging = false;
    pointerData = nullptr;
  }
  if (dragging) {
    Vec2 pos = pointerData ? pointerData->position : lastInput;
    lastInput = pos;
    pointerDelta = PadDelta(ControlType, pos, onDownPosition, previousTouchPos, maxScreenSide);
    previousTouchPos = pos;
    Write(pointerDelta * Sensitivity);
    return;
  }
  // A freed cursor looks nowhere: the last motion must not go on turning the view behind a panel.
  if (MouseLook) Write(in && in->CursorCaptured() ? in->LookDelta() * MouseSensitivity : Vec2(0));
}

Vec2 TouchPad::GetInputPosition() {
  if (pointerData) lastInput = pointerData->position;
  return lastInput;
}

void TouchPad::Write(Vec2 v) {
  horizontal.Set(v.x);
  vertical.Set(v.y);
}

// ---- Joystick ----

void Joystick::OnCreate() {
  thumbTransform.Bind(Thumb.Get());
  baseTransform.Bind(Base.Get());
}

void Joystick::OnEnable() {
  // A stick that turns a wheel leaves the axis to the wheel.
  if (UseX(axesToUse) && !KeysTurn) horizontal.Register(horizontalAxisName);
  if (UseY(axesToUse) && !KeysTurn) vertical.Register(verticalAxisName);
  thumbTransform.ResetToStart();
  baseTransform.ResetToStart();
  basePos = thumbPos = baseTransform ? baseTransform.ScreenPosition() : Vec2(0);
}

void Joystick::OnDisable() {
  Release();
  horizontal.Unregister();
  vertical.Unregister();
}

void Joystick::OnPointerDown(PointerEvent& e) {
  pointerHeld = true;
  if (StaticPosition) {
    basePos = baseTransform ? baseTransform.ScreenPosition() : basePos;
    Drag(e.position);
    return;
  }
  basePos = thumbPos = e.position;
  thumbTransform.MoveTo(e.position);
  baseTransform.MoveTo(e.position);
  Write(Vec2(0));
}

void Joystick::OnDrag(PointerEvent& e) { Drag(e.position); }
void Joystick::OnPointerUp(PointerEvent&) { Release(); }
void Joystick::OnEndDrag(PointerEvent&) { Release(); }

void Joystick::Drag(Vec2 p) {
  pointerHeld = true;
  thumbPos = Vec2(UseX(axesToUse) ? p.x : basePos.x, UseY(axesToUse) ? p.y : basePos.y);
  Vec2 d = thumbPos - basePos;
  float R = static_cast<float>(MovementRange);
  float len = std::sqrt(d.x * d.x + d.y * d.y);
  if (len > R && len > 0) {
    d = d / len * R;
    thumbPos = basePos + d;
  }
  thumbTransform.MoveTo(thumbPos);
  Write(Vec2(Clamp(d.x, -R, R), Clamp(d.y, -R, R)));
}

void Joystick::Write(Vec2 raw) {
  float R = static_cast<float>(std::max(1, MovementRange));
  auto shape = [&](float n) {
    float m = InputModefaer.Evaluate(std::fabs(n));
    return n < 0 ? -m : m;
  };
  horizontal.Set(shape(raw.x / R));
  vertical.Set(shape(raw.y / R));
}

void Joystick::Release() {
  pointerHeld = false;
  keysHeld = false;
  keyed = Vec2(0);
  thumbTransform.ResetToStart();
  baseTransform.ResetToStart();
  Write(Vec2(0));
}

void Joystick::OnPhysicsStep() {
  if (!KeysBeforePhysics) return;
  StartKeysFrame();
  // A frame of several steps moves the stick a step's time in each, as short frames do, never all of it at once.
  const float dt = std::min(keysTimeLeft, Time::FixedDelta());
  keysTimeLeft -= dt;
  StepKeys(dt);
}

void Joystick::OnFrame() {
  if (!KeysBeforePhysics) {
    StepKeys(Time::UnscaledDelta());
    return;
  }
  // What the frame's steps left of its time; all of it in a frame that ran none.
  StartKeysFrame();
  StepKeys(keysTimeLeft);
  keysTimeLeft = 0;
}

void Joystick::StartKeysFrame() {
  if (keysFrame == Time::FrameCount()) return;
  keysFrame = Time::FrameCount();
  // The game's time, which a stall is cut to; with its clock stood still, the real time.
  keysTimeLeft = Time::Scale() > 0 ? Time::FrameDelta() : Time::UnscaledDelta();
}

void Joystick::StepKeys(float dt) {
  Input* in = Input::Current();
  if (!in || pointerHeld || !ShowsOnScreen(*this)) return;
  Wheel* wheel = KeysTurn.Get();
  if (wheel && wheel->Steering()) {
    // A finger has the wheel: the keys wait, and push nothing that would turn it on once the finger lets go.
    keyed = Vec2(0);
    keysHeld = false;
    return;
  }
  const bool down = in->GetKey(keyDown), up = in->GetKey(keyUp) && !(DownKeyWins && down);
  Vec2 k((in->GetKey(keyRight) ? 1.0f : 0.0f) - (in->GetKey(keyLeft) ? 1.0f : 0.0f),
         (up ? 1.0f : 0.0f) - (down ? 1.0f : 0.0f));
  const float push = k == Vec2(0) ? Clamp(KeylessPush, -1.0f, 1.0f) : 0.0f;
  if (k == Vec2(0) && push == 0 && !keysHeld) return;
  const float range = static_cast<float>(MovementRange);
  // The keys take a wheel from where it stands, as a finger or its own return left it.
  if (wheel && !keysHeld) keyed.x = wheel->AxisValue() * range;
  const Vec2 target = k != Vec2(0) ? Normalize(k) * range * Clamp(KeyReach, -1.0f, 1.0f) : Vec2(0, push * range);
  auto rate = [&](float seconds) { return seconds > 0 ? range / seconds : 0.0f; };
  keyed = {KeyStickStep(keyed.x, target.x, rate(KeyRampTime), rate(KeyReturnTime), dt),
           KeyStickStep(keyed.y, target.y, rate(KeyRampTime), rate(KeyReturnTime), dt)};
  keysHeld = k != Vec2(0) || push != 0 || keyed != Vec2(0);
  if (wheel) {
    wheel->TurnTo(range > 0 ? keyed.x / range : 0.0f);
    return;
  }
  ShowKeyed();
  Write(keyed);
}

void Joystick::ShowKeyed() {
  // The knob shows how far the keys have pushed the stick, as it shows a finger's push, so a player on the keys
  // sees how far the wheel is turned.
  if (keyed == Vec2(0)) {
    thumbTransform.ResetToStart();
    return;
  }
  thumbTransform.MoveTo((baseTransform ? baseTransform.ScreenPosition() : basePos) + keyed);
}

float KeyStickStep(float at, float target, float outRate, float backRate, float dt) {
  if (at == target) return target;
  // Back towards the middle first (a key let go, or the other one pressed), then out towards the target.
  if (at != 0 && (at * target <= 0 || std::fabs(target) < std::fabs(at))) {
    const float stop = at * target > 0 ? target : 0;
    if (backRate <= 0) return outRate <= 0 ? target : stop;
    return at > 0 ? std::max(stop, at - backRate * dt) : std::min(stop, at + backRate * dt);
  }
  if (outRate <= 0) return target;
  return target > at ? std::min(target, at + outRate * dt) : std::max(target, at - outRate * dt);
}

// ---- Wheel ----

void Wheel::OnStart() {
  wheelTransform.Bind(WheelImage.Get());
  Measure();
}

void Wheel::Measure() {
  _startPos = _wheelStartPos = wheelTransform.ScreenPosition();
  // Half the image's height on screen, whatever the canvas's scale, and however far the wheel is turned.
  if (SceneObject* w = WheelImage.Get())
    if (RectTransform* r = w->Get<RectTransform>())
      _wheelRadius = r->Size().y * 0.5f * std::fabs(w->transform.LossyScale().y);
}

void Wheel::OnEnable() {
  axis.Register(horizontalAxisName);
  _isSteering = false;
}

void Wheel::OnDisable() {
  _isSteering = _keysHold = false;
  _currWheelAngle = 0;
  wheelTransform.ResetToStart();
  ShowAngle();
  axis.Set(0);
  axis.Unregister();
}

void Wheel::OnPointerDown(PointerEvent& e) {
  // Measured from where it was laid out, it follows a window that changed size since.
  wheelTransform.ResetToStart();
  Measure();
  Vec2 dir = UnitOrZero(e.position - _startPos);
  _tempWheelPos = e.position - dir * _wheelRadius;
  wheelTransform.MoveTo(_tempWheelPos);
  _isSteering = _keysHold = false;
  Steer(e.position);
}

void Wheel::OnDrag(PointerEvent& e) { Steer(e.position); }

void Wheel::OnPointerUp(PointerEvent&) {
  _isSteering = false;
  wheelTransform.ResetToStart();
}

void Wheel::Steer(Vec2 p) {
  Vec2 u = UnitOrZero(p - _tempWheelPos);
  // A press on the exact centre gives no direction, hence no step.
  if (u == Vec2(0) || u.x == 0) return;
  float angle = std::atan(u.y / u.x) * kRad2Deg;
  float previous = _isSteering ? _angleNew : angle;
  _isSteering = true;
  _angleNew = angle;
  float step = angle - previous;
  if (std::fabs(step) > kMaxWheelStep) step = 0;
  _currWheelAngle = Clamp(_currWheelAngle + step, -MaxMinRotationAngle, MaxMinRotationAngle);
  WriteAxis();
  ShowAngle();
}

void Wheel::TurnTo(float axisValue) {
  if (_isSteering) return;
  // The keys bring it back themselves, at their own rate.
  _keysHold = axisValue != 0;
  _keysAxis = Clamp(axisValue, -1.0f, 1.0f);
  _currWheelAngle = -_keysAxis * MaxMinRotationAngle;
  WriteAxis();
  ShowAngle();
}

void Wheel::OnPhysicsStep() {
  if (!_isSteering && !_keysHold && _currWheelAngle != 0) {
    _currWheelAngle += (0 - _currWheelAngle) * Clamp01(Time::Delta() * WheelMoveSmoothness);
    WriteAxis();
  }
  ShowAngle();
}

void Wheel::ShowAngle() {
  if (SceneObject* w = WheelImage.Get()) w->transform.SetLocalRotation(AngleAxis(_currWheelAngle, kVec3Forward));
}

float Wheel::AxisValue() const {
  // The keys' push goes to the axis as they gave it, whatever the wheel's lock.
  if (_keysHold) return _keysAxis;
  // Counter-clockwise on screen is a positive angle but a left turn, and the vehicles steer right on positive values.
  return MaxMinRotationAngle > 0 ? -_currWheelAngle / MaxMinRotationAngle : 0.0f;
}

void Wheel::WriteAxis() const { axis.Set(AxisValue()); }

// ---- LookControlsSwitcher ----

void LookControlsSwitcher::OnCreate() {
  if (!touchPad) {
    if (SceneObject* parent = Owner().Parent())
      for (Transform* child : parent->transform.Children())
        if (TouchPad* t = child->Owner().Get<TouchPad>()) {
          touchPad = Ref<TouchPad>(t);
          break;
        }
  }
  if (!joyPad) joyPad = Ref<JoyPad>(Get<JoyPad>());
  if (!touchPad || !joyPad) {
    Log::Error("{}", !touchPad ? "Can't find TouchPad" : "Can't find JoyPad");
    SetEnabled(false);
  }
}

void LookControlsSwitcher::OnEnable() {
  if (JoyPad* j = joyPad.Get()) j->ResetJoypadPosition();
}

void LookControlsSwitcher::OnPointerDown(PointerEvent& e) {
  if (!Enabled()) return;
  if (TouchPad* t = touchPad.Get()) t->SetEnabled(false);
  if (JoyPad* j = joyPad.Get()) {
    j->SetEnabled(true);
    j->OnPointerDown(e);
  }
  pressed = true;
  for (const std::string& b : InputButtons) VirtualInput::PressButton(b, this);
}

void LookControlsSwitcher::ResertLookControlsSwitcher() {
  if (JoyPad* j = joyPad.Get()) {
    j->SetEnabled(false);
    j->ResetJoypadPosition();
  }
  if (TouchPad* t = touchPad.Get()) t->SetEnabled(true);
  if (pressed)
    for (const std::string& b : InputButtons) VirtualInput::ReleaseButton(b, this);
  pressed = false;
}

void LookControlsSwitcher::OnFrame() {
  Input* in = Input::Current();
  if (!MouseButtons || !in) return;
  bool aim = in->GetMouseButton(MouseButton::Right) || in->GetMouseButton(MouseButton::Left);
  bool fire = in->GetMouseButton(MouseButton::Left);
  // A click pressed and let go within one frame is never seen held; it still pulls the trigger once.
  const bool click = !fire && in->GetMouseButtonDown(MouseButton::Left);
  // Only a captured mouse is aiming the view; a free cursor is clicking the screen.
  if (!in->CursorCaptured()) aim = fire = false;
  if (click && !mouseFire && in->CursorCaptured()) {
    VirtualInput::PressButton("Fire", MouseHolder());
    VirtualInput::ReleaseButton("Fire", MouseHolder());  // held until a physics step has seen the press
  }
  if (aim != mouseAim)
    aim ? VirtualInput::PressButton("Aim", MouseHolder()) : VirtualInput::ReleaseButton("Aim", MouseHolder());
  if (fire != mouseFire)
    fire ? VirtualInput::PressButton("Fire", MouseHolder()) : VirtualInput::ReleaseButton("Fire", MouseHolder());
  mouseAim = aim;
  mouseFire = fire;
}

void LookControlsSwitcher::ReleaseMouse() {
  if (mouseAim) VirtualInput::ReleaseButton("Aim", MouseHolder());
  if (mouseFire) VirtualInput::ReleaseButton("Fire", MouseHolder());
  mouseAim = mouseFire = false;
}

// ---- Buttons ----

void InputButton::OnFrame() {
  if (!Controls::GetButtonDown(InputButtonName)) return;
  if (Button* b = Get<Button>()) b->onClick.Raise();
}

void AlwaysAimCheck::isAimingTest() {
  isAimState = !isAimState;
  if (isAimState)
    VirtualInput::PressButton("Aim", this);
  else
    VirtualInput::ReleaseButton("Aim", this);
}

void AlwaysAimCheck::OnClick() { Log::Debug("here"); }

void AlwaysAimCheck::OnDisable() {
  if (!isAimState) return;
  isAimState = false;
  VirtualInput::ReleaseButton("Aim", this);
}

void VirtualButton::OnPointerDown(PointerEvent&) { Press(); }

void VirtualButton::Press() {
  if (!held) {
    VirtualInput::PressButton(ButtonName, this);
    for (const std::string& n : AlsoPressed) VirtualInput::PressButton(n, this);
  }
  held = true;
}

void VirtualButton::Release() {
  if (held) {
    VirtualInput::ReleaseButton(ButtonName, this);
    for (const std::string& n : AlsoPressed) VirtualInput::ReleaseButton(n, this);
  }
  held = false;
}

}  // namespace bay
