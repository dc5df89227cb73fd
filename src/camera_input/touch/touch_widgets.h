#pragma once
/// The on-screen sticks, pads, wheel and buttons: they turn pointer events (and, on a desktop, the keys and mouse
/// that stand in for them while they show) into named axes and buttons of the virtual input layer.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "camera_input/touch/touch_order.h"
#include "platform/core/component.h"
#include "platform/core/curve.h"
#include "platform/core/ref.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "platform/ui/pointer.h"

namespace bay {

class Button;
class Wheel;

enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
enum class ControlStyle { Absolute = 0, Relative = 1, Swipe = 2, Look = 3 };

/// Registers an axis while a widget is enabled and drops only its own registration.
class WidgetAxis {
 public:
  void Register(const std::string& name);
  void Unregister();
  void Set(float value) const;
  bool Owned() const { return owned; }

 private:
  std::string name;
  bool owned = false;
};

/// Moves a UI element so its pivot sits on a screen point, and back to where it was laid out.
class WidgetGraphic {
 public:
  void Bind(SceneObject* object);
  Vec2 ScreenPosition() const;
  void MoveTo(Vec2 screen);
  void ResetToStart();
  explicit operator bool() const { return static_cast<bool>(object); }

 private:
  Ref<SceneObject> object;
  Vec2 startAnchored{0};
  bool bound = false;
};

/// The screen size the widgets measure against (px).
IVec2 WidgetScreenSize();

/// One step of a key-driven stick axis from `at` towards `target`: out from the middle at `outRate`, back towards
/// it at `backRate` (units a second; 0 is at once).
float KeyStickStep(float at, float target, float outRate, float backRate, float dt);

/// Floating stick that doubles as a look pad; the aim pad of the on-foot panel.
class JoyPad : public Component, public PointerHandler {
 public:
  static constexpr int kExecutionOrder = kTouchControlsOrder;
  int MovementRange = 100;  ///< Pixels.
  Ref<SceneObject> Thumb, Base;
  AxisOption AxesToUse = AxisOption::Both;
  std::string HorizontalAxisName = "Horizontal", VerticalAxisName = "Vertical";
  ControlStyle PadControlStyle = ControlStyle::Swipe;
  bool UseJoy = true;             ///< Stick behaviour.
  float JoySensitivity = 1;       ///< Factor on the stick value.
  float JoySensitivityLimit = 0;  ///< Dead zone as a fraction of the range.
  float Multipler = 1;            ///< Output factor.
  bool UsePad = true;             ///< Pad behaviour.

  void OnCreate();
  void OnEnable();
  void OnStart();
  void OnFrame();
  void OnDisable();
  void OnPause(bool paused) { (void)paused, EndDrag(); }

  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnDeselect() override {}
  void ResetJoypadPosition();
  Vec2 GetInputPosition() const;
  /// Dead-zone value of a thumb offset: 0 inside, 1 at the ring.
  Vec2 GetJoyValue(Vec2 d) const;
  /// The same for one component of the offset (px), keeping its sign.
  float ClampTwoSided(float c) const;
  bool Dragging() const { return dragging; }

 private:
  void EndDrag();
  void Write(Vec2 v);
  WidgetAxis horizontal, vertical;
  WidgetGraphic thumbTransform, baseTransform;
  Vec2 thumbPos{0}, basePos{0};
  Vec2 onDownPosition{0}, previousTouchPos{0}, pointerDelta{0};
  bool dragging = false;
  int id = -1;
  float maxScreenSide = 1;
  const PointerEvent* pointerData = nullptr;
};

/// Look pad: each frame's finger movement as a fraction of the longer screen side; on a desktop, the captured
/// mouse's motion the same way, while the pad shows.
class TouchPad : public Component, public PointerHandler {
 public:
  static constexpr int kExecutionOrder = kTouchControlsOrder;
  AxisOption AxesToUse = AxisOption::Both;
  float Sensitivity = 1;
  ControlStyle ControlType = ControlStyle::Look;
  std::string HorizontalAxisName = "Horizontal", VerticalAxisName = "Vertical";
  bool MouseLook = true;  ///< The captured mouse drives the pad too.
  /// Axis value per pixel of the captured mouse, whatever the window's size. A finger's share of the screen would
  /// turn the view far more than a desktop hand expects of the same motion: at 1/3200 a pixel turns the on-foot
  /// view about 0.14 degrees across and 0.09 up or down, a full turn some 2500 pixels.
  float MouseSensitivity = kMouseSensitivity;
  static constexpr float kMouseSensitivity = 1.0f / 3200;

  void OnEnable();
  void OnDisable();
  void OnFrame();
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  Vec2 GetInputPosition();
  bool Dragging() const { return dragging; }

 private:
  Input* captureInput = nullptr;  ///< The input that holds this pad's mouse-look want.
  void Write(Vec2 v);
  WidgetAxis horizontal, vertical;
  bool dragging = false;
  const PointerEvent* pointerData = nullptr;
  Vec2 onDownPosition{0}, previousTouchPos{0}, pointerDelta{0}, lastInput{0};
  float maxScreenSide = 1;
};

/// Movement stick with a response curve; on a desktop W, A, S and D push it while it shows. A finger moves it in
/// the pointer events, ahead of every frame step; the keys move it in its own frame step, which keeps the default
/// order, unless it is set to take the keys ahead of the frame's physics steps.
class Joystick : public Component, public PointerHandler {
 public:
  int MovementRange = 100;  ///< Pixels.
  Ref<SceneObject> Thumb, Base;
  bool StaticPosition = false;  ///< The stick stays put instead of moving under the finger.
  Curve InputModefaer = Curve::Linear(0, 0, 1, 1);
  AxisOption axesToUse = AxisOption::Both;
  std::string horizontalAxisName = "Horizontal", verticalAxisName = "Vertical";
  Key keyUp = Key::W, keyDown = Key::S, keyLeft = Key::A, keyRight = Key::D;
  /// Seconds a held key takes to push the stick from the middle to its end, and a let-go stick to come back;
  /// 0 moves it there at once. A finger is never slowed.
  float KeyRampTime = 0, KeyReturnTime = 0;
  /// How far a held key pushes the stick, as a share of its range; set from outside (the car's speed). Below 0 it
  /// pushes the stick the other way, as far: a throttle key that eases a car down for a corner.
  float KeyReach = 1;
  /// With both keys of an axis held, the down key's way counts: the brake over the throttle, as a driver who
  /// stamps on the brake with his foot still on the gas expects. Off, the two cancel out.
  bool DownKeyWins = false;
  /// While none of its keys is held, the keys' push on the stick as a share of its range, set from outside; 0 lets
  /// a let-go stick come back to the middle. Below 0 it pulls the stick down: a car coasting into a corner taken too
  /// fast, eased down for it as a held throttle key is.
  float KeylessPush = 0;
  /// The keys move the stick in the frame's physics steps, by at most a step's time in each (what is left of the
  /// frame's time, and all of it in a frame without a step, in its frame step), so what the steps drive by answers a
  /// key in the same frame and the stick ramps over a long frame as over short ones. A car's steering needs it: a
  /// frame late, a let-go key left the car turning for a whole frame, and moved by a whole long frame's time in its
  /// first step, a tap in a slow frame or a stall turned the wheel as far as a held key, and the car off the road.
  bool KeysBeforePhysics = false;
  /// A wheel that the keys turn in the stick's stead: the stick then registers no axis and moves no knob of its
  /// own, and the wheel carries each push of the keys to its axis and its picture. Set before the stick is enabled.
  Ref<Wheel> KeysTurn;

  void OnCreate();
  void OnEnable();
  void OnDisable();
  void OnPhysicsStep();
  void OnFrame();
  void OnPause(bool paused) { (void)paused, Release(); }
  void OnPointerDown(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;

 private:
  /// Moves the stick by the keys held, over `seconds`.
  void StepKeys(float seconds);
  /// Puts the knob where the keys have pushed the stick.
  void ShowKeyed();
  /// Once a frame, before the keys first move the stick in it: the time they may move it by in this frame.
  void StartKeysFrame();
  int64_t keysFrame = -1;  ///< The frame `keysTimeLeft` was set for.
  float keysTimeLeft = 0;  ///< s of this frame the keys have still to move the stick by.
  void Drag(Vec2 p);
  void Release();
  void Write(Vec2 raw);
  WidgetAxis horizontal, vertical;
  WidgetGraphic thumbTransform, baseTransform;
  Vec2 thumbPos{0}, basePos{0};
  Vec2 keyed{0};  ///< Where the keys have pushed the stick so far, in pixels from the middle.
  bool pointerHeld = false, keysHeld = false;
};

/// Steering wheel: turning it counter-clockwise on screen steers left (a negative "Horizontal"). A finger may land
/// anywhere on it: the wheel moves under the finger so that the finger holds its rim, and goes back when let go.
class Wheel : public Component, public PointerHandler {
 public:
  static constexpr int kExecutionOrder = kTouchControlsOrder;
  Ref<SceneObject> WheelImage;
  float MaxMinRotationAngle = 540;  ///< Degrees each way.
  float WheelMoveSmoothness = 1;    ///< Return rate (1/s).
  std::string horizontalAxisName = "Horizontal";

  void OnStart();
  void OnEnable();
  void OnDisable();
  void OnPhysicsStep();
  void OnPointerDown(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  /// Turns the wheel to where its axis reads `axisValue` (-1 full left, 1 full right): the keys' push, from the
  /// stick that takes them. A finger on the rim wins over the keys.
  void TurnTo(float axisValue);
  float Angle() const { return _currWheelAngle; }
  float AxisValue() const;  ///< What its axis reads at its angle.
  float Radius() const { return _wheelRadius; }  ///< Pixels from the centre to the rim, as drawn.
  bool Steering() const { return _isSteering; }  ///< A finger holds the rim.

 private:
  void Measure();
  void Steer(Vec2 p);
  void WriteAxis() const;
  void ShowAngle();
  WidgetAxis axis;
  WidgetGraphic wheelTransform;
  Vec2 _startPos{0};       ///< The wheel's centre as laid out (px).
  Vec2 _tempWheelPos{0};   ///< Its centre while a finger holds its rim (px).
  Vec2 _wheelStartPos{0};  ///< Where it goes back to when let go (px).
  float _wheelRadius = 0;
  bool _isSteering = false;
  bool _keysHold = false;  ///< The keys have it turned: they, not its own return, bring it back.
  float _keysAxis = 0;     ///< What the keys set its axis to while they hold it.
  float _currWheelAngle = 0, _angleNew = 0;
};

/// Sits on the aim pad beside the look pad: while held, the look pad gives way to the aim pad and "Aim" and "Fire"
/// are held.
class LookControlsSwitcher : public Component, public PointerHandler {
 public:
  static constexpr int kExecutionOrder = kTouchControlsOrder;
  Ref<TouchPad> touchPad;
  Ref<JoyPad> joyPad;
  std::vector<std::string> InputButtons = {"Aim", "Fire"};

  bool MouseButtons = true;  ///< On a desktop, the right button aims and the left fires while this shows.

  void OnCreate();
  void OnEnable();
  void OnFrame();
  void OnDisable() {
    ResertLookControlsSwitcher();
    ReleaseMouse();
  }
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent&) override { ResertLookControlsSwitcher(); }
  void ResertLookControlsSwitcher();

 private:
  void ReleaseMouse();
  /// The mouse holds its buttons apart from a finger on the pad: letting go of one leaves the other's hold.
  const void* MouseHolder() const { return &mouseAim; }
  bool pressed = false;
  bool mouseAim = false, mouseFire = false;
};

/// Clicks its button when the named virtual button goes down.
class InputButton : public Component {
 public:
  std::string InputButtonName;
  void OnFrame();
};

/// A toggle that keeps the view aimed: on, it holds the virtual "Aim" button; off, or hidden, it lets go.
class AlwaysAimCheck : public Component {
 public:
  bool isAimState = false;
  bool isShootState = false;  ///< Carried for a fire toggle; nothing reads it.
  void isAimingTest();
  /// The button's click: a debug line only.
  void OnClick();
  void OnDisable();
};

/// A virtual axis set by pedal buttons.
class ControlButtonManager : public Component {
 public:
  std::string AxisName = "Vertical";
  ControlButtonManager() = default;
  ControlButtonManager(const ControlButtonManager& other) : Component(other), AxisName(other.AxisName) {}
  void OnEnable() { VirtualAxis.Register(AxisName); }
  void OnDisable() { VirtualAxis.Unregister(); }
  void SetAxis(float value) { VirtualAxis.Set(value); }

 private:
  WidgetAxis VirtualAxis;
};

/// Holds a named virtual button while a pointer (or the key standing in for it) is down on its object.
class VirtualButton : public Component, public PointerHandler {
 public:
  std::string ButtonName;
  std::vector<std::string> AlsoPressed;  ///< Names held together with it (the fire button also aims).
  VirtualButton() = default;
  explicit VirtualButton(std::string name) : ButtonName(std::move(name)) {}
  VirtualButton(const VirtualButton& other)
      : Component(other), ButtonName(other.ButtonName), AlsoPressed(other.AlsoPressed) {}
  void OnPointerDown(PointerEvent&) override;
  void OnPointerUp(PointerEvent&) override { Release(); }
  void OnDisable() { Release(); }
  void Press();
  void Release();
  bool Held() const { return held; }

 private:
  bool held = false;
};

}  // namespace bay
