/*
 * Turns raw fingers into control values and moves the controls' settings to and from JSON.
 * TouchProcessor::Update refreshes the SimTouch slots from the host, and each control's GameUpdate
 * then reads them, so Update has to run first in a frame. A control remembers its finger as a slot
 * number in TouchIndex, with -1 for none, and reaches it through the processor given to Init.
 * Stick and CameraPanel take a finger by screen half, while the other controls need one that
 * landed inside their rectangle.
 */
#include "camera_input/touch/base_control.h"

#include <cmath>
#include <limits>

#include "camera_input/utils/camera_math.h"
#include "camera_input/utils/text_faults.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace bay {

namespace {

Vec2 ScreenSize() {
  Input* in = Input::Current();
  return in ? Vec2(in->ScreenSize()) : Vec2(1920, 1080);
}

/// A layout writes only the fields it sets, so a missing one is normal; one that is there and cannot be taken was
/// damaged or mistyped, and is told once as the layout loads before its default serves.
void Refused(const char* key, const char* wanted, const char* instead = "its default") {
  if (touch::layoutFaults)
    touch::layoutFaults->Warn("the field \"{}\" is not {}; {} serves", key, wanted, instead);
  else
    Log::Warning("touch layout: the field \"{}\" is not {}; {} serves", key, wanted, instead);
}
float Num(const JsonValue& m, const char* key, float fallback) {
  const JsonValue* v = m.Find(key);
  if (!v) return fallback;
  // Anything but a number becomes NaN, so one test refuses wrong types and infinities alike. The
  // 3e38 bound lies under the largest float, about 3.4e38, which keeps the cast in range.
  double d = v->IsNumber() ? v->AsDouble() : NAN;
  if (std::isfinite(d) && std::fabs(d) < 3e38) return static_cast<float>(d);
  Refused(key, "a number");
  return fallback;
}
bool Flag(const JsonValue& m, const char* key, bool fallback) {
  const JsonValue* v = m.Find(key);
  if (!v) return fallback;
  if (v->IsBool()) return v->AsBool();
  Refused(key, "true or false");
  return fallback;
}
std::string Text(const JsonValue& m, const char* key, const std::string& fallback) {
  const JsonValue* v = m.Find(key);
  if (!v) return fallback;
  if (v->IsString()) return v->AsString();
  Refused(key, "a text");
  return fallback;
}
/// A whole number of the layout; anything else there is told and gives the fallback.
int Whole(const JsonValue& m, const char* key, int fallback) {
  const JsonValue* v = m.Find(key);
  if (!v) return fallback;
  // LayoutInt accepts only values below a million in size, so the smallest int can't come from a
  // field and marks a refusal.
  constexpr int kUnreadable = std::numeric_limits<int>::min();
  int i = touch::LayoutInt(m, key, kUnreadable);
  if (i != kUnreadable) return i;
  Refused(key, "a whole number");
  return fallback;
}
/// A member of a list numbered 0 to `last`: a number beyond it gives `outside`, and is told as well.
int Listed(const JsonValue& m, const char* key, int fallback, int last, int outside) {
  int i = Whole(m, key, fallback);
  // A value equal to the fallback skips the range test, as it may come from a field Whole has
  // already reported. Otherwise, with a `last` of 2, a 7 gives `outside`.
  if (i == fallback || (i >= 0 && i <= last)) return i;
  Refused(key, "one of the listed values", "none in particular");
  return outside;
}
/// A followed finger is one of the two tracked ones, or none.
int FingerIndex(int i) { return i >= -1 && i < touch::kTrackedFingers ? i : -1; }
}  // namespace

namespace touch {

int LayoutInt(const JsonValue& m, const char* key, int fallback) {
  const JsonValue* v = m.Find(key);
  if (!v || !v->IsNumber()) return fallback;
  double d = v->AsDouble();
  return std::isfinite(d) && std::fabs(d) < 1e6 ? static_cast<int>(d) : fallback;
}

// ---- Fingers ----

void SimTouch::UpdateTouchInput(const Touch* host, float dt) {
  // A finger missing from the host shows End for one frame and Invalid from the next, so controls
  // get a frame in which to see the lift. One already canceled stays Invalid.
  if (!host) {
    if (Status == TouchStatus::End || Status == TouchStatus::Invalid)
      Status = TouchStatus::Invalid;
    else
      Status = TouchStatus::End;
    return;
  }
  // Measured from lastPosition, which stays put until MoveThreshold is passed, so slow drift adds
  // up: at 0.3 pixels a frame the first delta is 0.3 and Stationary, the second 0.6 and Moving.
  DeltaPosition = host->position - lastPosition;
  DeltaTime = dt;
  TapCount = 1;
  Position = host->position;
  switch (host->phase) {
    case TouchPhase::Began:
      Status = TouchStatus::Start;
      StartPosition = Position;
      DeltaPosition = Vec2(0);
      lastPosition = Position;
      PressTime = 0;
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (Status == TouchStatus::Invalid || Status == TouchStatus::End) {
        // A finger first seen mid-drag lands here, so a button under it still presses.
        Status = TouchStatus::Start;
        StartPosition = lastPosition = Position;
        DeltaPosition = Vec2(0);
        PressTime = 0;
        break;
      }
      Status = glm::length(DeltaPosition) > MoveThreshold ? TouchStatus::Moving : TouchStatus::Stationary;
      if (Status == TouchStatus::Moving) lastPosition = Position;
      PressTime += dt;
      break;
    case TouchPhase::Ended:
      Status = TouchStatus::End;
      break;
    case TouchPhase::Canceled:
      Status = TouchStatus::Invalid;
      break;
  }
}

TouchProcessor::TouchProcessor(int fingers) : touches(static_cast<size_t>(std::max(fingers, 0))) {
  for (size_t i = 0; i < touches.size(); ++i) touches[i].FingerId = static_cast<int>(i);
}

void TouchProcessor::Update() {
  Input* in = Input::Current();
  const float dt = Time::Delta();
  for (SimTouch& t : touches) {
    const Touch* host = nullptr;
    // A finger that lands while the mouse is held as one takes the mouse's number as the mouse lets go: the mouse's
    // end is seen first, so what it held lets go, and the finger lands in the next frame.
    if (in)
      for (const Touch& h : in->Touches())
        if (h.fingerId == t.FingerId && (!host || h.fromMouse)) host = &h;
    t.UpdateTouchInput(host, dt);
  }
}

int TouchProcessor::ActiveTouches() const {
  int n = 0;
  for (const SimTouch& t : touches) n += t.IsActive() ? 1 : 0;
  return n;
}

// ---- Controls ----

Vec4 BaseControl::Rect() const {
  Vec2 s = ScreenSize();
  return {Position.x * s.x, Position.y * s.y, Size.x * s.x, Size.y * s.y};
}

bool BaseControl::Contains(Vec2 p) const {
  Vec4 r = Rect();
  // The rectangle's y runs opposite to p.y: on a 1080 high screen a p.y of 1000 becomes 80, inside
  // a rectangle from 0 to 216. The far edges are excluded, so a shared edge belongs to one
  // rectangle.
  float fromTop = ScreenSize().y - p.y;
  return p.x >= r.x && p.x < r.x + r.z && fromTop >= r.y && fromTop < r.y + r.w;
}

SimTouch* BaseControl::Followed() const { return touchProcessor ? touchProcessor->GetTouch(TouchIndex) : nullptr; }

// The control's rectangle plays no part here. An index already held is kept while any finger is
// down, so the caller has to drop it once its own finger has ended.
void BaseControl::DetectTouches() {
  if (!touchProcessor || touchProcessor->ActiveTouches() == 0) {
    TouchIndex = -1;
    return;
  }
  if (TouchIndex != -1) return;
  float half = ScreenSize().x * 0.5f;
  auto& ts = touchProcessor->Touches();
  for (size_t i = 0; i < ts.size(); ++i) {
    if (!ts[i].IsActive()) continue;
    // Judged by where the finger landed, so dragging across the middle of the screen does not
    // change its side.
    bool right = ts[i].StartPosition.x >= half;
    if (Side == ControlSide::Arbitrary || (Side == ControlSide::Right) == right) {
      TouchIndex = static_cast<int>(i);
      return;
    }
  }
}

// Stick and CameraPanel call this once as they take up a finger and OnTouchUp once as it goes,
// which turns the group back on.
void BaseControl::OnTouchDown() {
  if (InputManager* m = InputManager::Existing(); m && DisableInputGroup != InputGroup::None)
    m->EnableInputGroup(DisableInputGroup, false);
}

void BaseControl::OnTouchUp() {
  if (InputManager* m = InputManager::Existing(); m && DisableInputGroup != InputGroup::None)
    m->EnableInputGroup(DisableInputGroup, true);
}

// The enums are stored as their numbers, so renumbering an enumerator changes what saved layouts
// mean.
JsonValue BaseControl::SerializeJSON() const {
  JsonValue m = JsonValue::Object();
  m.Add("PositionX", JsonValue::Single(Position.x));
  m.Add("PositionY", JsonValue::Single(Position.y));
  m.Add("SizeX", JsonValue::Single(Size.x));
  m.Add("SizeY", JsonValue::Single(Size.y));
  m.Add("PreserveTextureRatio", JsonValue::Bool(PreserveTextureRatio));
  m.Add("Side", JsonValue::Integer(static_cast<int>(Side)));
  // Read by MobileControls::Deserialize to choose the class; DeserializeJSON itself ignores it.
  m.Add("Type", JsonValue::Integer(static_cast<int>(Type())));
  m.Add("InputGroup", JsonValue::Integer(static_cast<int>(DisableInputGroup)));
  m.Add("TouchIndex", JsonValue::Integer(TouchIndex));
  m.Add("TouchIndexAux", JsonValue::Integer(TouchIndexAux));
  m.Add("InputKey0", JsonValue::String(InputKey0));
  m.Add("InputKey1", JsonValue::String(InputKey1));
  m.Add("HideGUI", JsonValue::Bool(HideGUI));
  m.Add("Priority", JsonValue::Integer(Priority));
  return m;
}

// Apart from the two finger indices, a missing field here keeps the value already held, such as
// the Priority of 2 a Zoom is constructed with.
void BaseControl::DeserializeJSON(const JsonValue& m) {
  Position = {Num(m, "PositionX", Position.x), Num(m, "PositionY", Position.y)};
  Size = {Num(m, "SizeX", Size.x), Num(m, "SizeY", Size.y)};
  PreserveTextureRatio = Flag(m, "PreserveTextureRatio", PreserveTextureRatio);
  Side = static_cast<ControlSide>(
      Listed(m, "Side", static_cast<int>(Side), 2, static_cast<int>(ControlSide::Arbitrary)));
  DisableInputGroup = static_cast<InputGroup>(
      Listed(m, "InputGroup", static_cast<int>(DisableInputGroup), 3, static_cast<int>(InputGroup::None)));
  // Only the two tracked fingers can be followed; anything else from a file means none.
  TouchIndex = FingerIndex(Whole(m, "TouchIndex", -1));
  TouchIndexAux = FingerIndex(Whole(m, "TouchIndexAux", -1));
  InputKey0 = Text(m, "InputKey0", InputKey0);
  InputKey1 = Text(m, "InputKey1", InputKey1);
  HideGUI = Flag(m, "HideGUI", HideGUI);
  Priority = Whole(m, "Priority", Priority);
}

JsonValue Stick::SerializeJSON() const {
  JsonValue m = BaseControl::SerializeJSON();
  m.Add("CircleSize", JsonValue::Single(CircleSize));
  m.Add("HitSize", JsonValue::Single(HitSize));
  m.Add("Sensitivity", JsonValue::Single(Sensitivity));
  if (!MoveControlsCircle.empty()) m.Add("MoveControlsCircle", JsonValue::String(MoveControlsCircle));
  if (!MoveControlsHit.empty()) m.Add("MoveControlsHit", JsonValue::String(MoveControlsHit));
  return m;
}

void Stick::DeserializeJSON(const JsonValue& m) {
  BaseControl::DeserializeJSON(m);
  CircleSize = Num(m, "CircleSize", CircleSize);
  HitSize = Num(m, "HitSize", HitSize);
  Sensitivity = Num(m, "Sensitivity", Sensitivity);
  MoveControlsCircle = Text(m, "MoveControlsCircle", "");
  MoveControlsHit = Text(m, "MoveControlsHit", "");
}

// Gives two axes from -1 to 1 for the drag since the finger landed; the landing point serves as
// the stick's centre.
void Stick::GameUpdate() {
  DetectTouches();
  SimTouch* t = Followed();
  if (!t || !t->IsActive()) {
    TouchIndex = -1;
    input = Vec2(0);
    if (pressed) OnTouchUp();
    pressed = false;
    return;
  }
  if (!pressed) OnTouchDown();
  pressed = true;
  Vec2 d = t->Position - t->StartPosition;
  float len = glm::length(d);
  if (Sensitivity < 1 && len > kSmallest) {
    // Turn the direction toward straight up by the missing sensitivity.
    float turn = std::atan2(d.x, d.y) * (1 - Sensitivity);
    // At Sensitivity 0.5 a drag of (10, 0) lies 90 degrees from up, so it is turned by 45 and
    // becomes about (7.07, 7.07). The length is unchanged.
    float c = std::cos(turn), s = std::sin(turn);
    d = {d.x * c - d.y * s, d.x * s + d.y * c};
  }
  // The reach from the centre, 80 - 16 = 64 with the default sizes. It is a divisor below, so zero
  // or less returns early.
  float r = CircleSize * 0.5f - HitSize * 0.5f;
  if (len <= kSmallest || r <= 0) {
    input = Vec2(0);
    return;
  }
  // Scaling by len / r makes the response quadratic: with r 64, a straight drag of 32 gives 0.25
  // and one of 64 gives 1. The axes are clamped separately, so a diagonal drag can reach (1, 1).
  Vec2 v = d * (len / r);
  input = Vec2(Clamp(v.x, -r, r), Clamp(v.y, -r, r)) / r;
}

JsonValue CameraPanel::SerializeJSON() const {
  JsonValue m = BaseControl::SerializeJSON();
  m.Add("SensitivityX", JsonValue::Single(Sensitivity.x));
  m.Add("SensitivityY", JsonValue::Single(Sensitivity.y));
  return m;
}

void CameraPanel::DeserializeJSON(const JsonValue& m) {
  BaseControl::DeserializeJSON(m);
  Sensitivity = {Num(m, "SensitivityX", Sensitivity.x), Num(m, "SensitivityY", Sensitivity.y)};
}

// Works from the finger's movement per frame, not its distance from the start. Active also keeps
// OnTouchDown and OnTouchUp to one call each per touch.
void CameraPanel::GameUpdate() {
  DetectTouches();
  SimTouch* t = Followed();
  if (!t || !t->IsActive()) {
    if (Active) OnTouchUp();
    Active = false;
    TouchIndex = -1;
    input = Vec2(0);
    cameraFilter.Reset(Vec2(0));
    return;
  }
  if (!Active) OnTouchDown();
  Active = true;
  cameraFilter.AddSample({t->DeltaPosition.x * Sensitivity.x, t->DeltaPosition.y * Sensitivity.y});
  input = cameraFilter.GetValue();
}

JsonValue Button::SerializeJSON() const {
  JsonValue m = BaseControl::SerializeJSON();
  m.Add("Toggle", JsonValue::Bool(Toggle));
  m.Add("HoldDrag", JsonValue::Bool(HoldDrag));
  m.Add("HoldTimeout", JsonValue::Single(HoldTimeout));
  m.Add("InvalidateOnDrag", JsonValue::Bool(InvalidateOnDrag));
  if (!TextureDefault.empty()) m.Add("TextureDefault", JsonValue::String(TextureDefault));
  if (!TexturePressed.empty()) m.Add("TexturePressed", JsonValue::String(TexturePressed));
  return m;
}

void Button::DeserializeJSON(const JsonValue& m) {
  BaseControl::DeserializeJSON(m);
  Toggle = Flag(m, "Toggle", Toggle);
  HoldDrag = Flag(m, "HoldDrag", HoldDrag);
  HoldTimeout = Num(m, "HoldTimeout", HoldTimeout);
  InvalidateOnDrag = Flag(m, "InvalidateOnDrag", InvalidateOnDrag);
  TextureDefault = Text(m, "TextureDefault", "");
  TexturePressed = Text(m, "TexturePressed", "");
}

// With `held` true, State survives unless the press outlasted HoldTimeout without HoldDrag: at
// 0.3, a lift after 0.2 seconds still reports End, one after 0.5 gives None. The finger is looked
// up first because clearing TouchIndex loses it.
void Button::Release(bool held) {
  SimTouch* t = Followed();
  if (!held || (t && t->PressTime > HoldTimeout && !HoldDrag)) State = ButtonState::None;
  bool wasDown = TouchIndex != -1;
  TouchIndex = -1;
  if (!Toggle) {
    pressed = false;
    if (wasDown) OnTouchUp();
  }
}

void Button::GameUpdate() {
  if (!touchProcessor) return;
  if (TouchIndex == -1) {
    if (State == ButtonState::End || State == ButtonState::Begin) State = ButtonState::None;
    auto& ts = touchProcessor->Touches();
    for (size_t i = 0; i < ts.size(); ++i) {
      // Only a finger that has just landed presses, so sliding onto the button from outside does
      // nothing.
      if (ts[i].Status != TouchStatus::Start || !Contains(ts[i].StartPosition)) continue;
      TouchIndex = static_cast<int>(i);
      pressed = Toggle ? !pressed : true;
      invalidated = false;
      OnTouchDown();
      State = ButtonState::Begin;
      startTouch = ts[i].StartPosition;
      return;
    }
    if (touchProcessor->ActiveTouches() == 0 && !Toggle) pressed = false;
    return;
  }
  SimTouch* t = Followed();
  if (!t) return Release(false);
  if (t->Status == TouchStatus::Stationary || t->Status == TouchStatus::Moving) {
    if (invalidated) return;
    State = ButtonState::Pressed;
    // The squared distance is compared, so 10 means about 3.2 pixels: a drag of 3 gives 9 and
    // holds, one of 4 gives 16 and cancels the press.
    if (InvalidateOnDrag && glm::length(t->Position - startTouch) * glm::length(t->Position - startTouch) > 10) {
      pressed = false;
      invalidated = true;
      State = ButtonState::None;
    }
    return;
  }
  if (t->Status == TouchStatus::End && !invalidated) State = ButtonState::End;
  Release(!invalidated);
}

// Both fingers must have landed inside, but may leave the rectangle afterwards. `activated` is
// true only in the frame of activation, so callers can set their starting reference. Zoom and
// Rotate dereference the processor and both fingers without a test, relying on a true result.
bool TwoFingerControl::Track(bool& activated) {
  activated = false;
  if (!touchProcessor || touchProcessor->ActiveTouches() < 2) {
    Active = false;
    TouchIndex = TouchIndexAux = -1;
    return false;
  }
  if (!Active) {
    SimTouch* a = touchProcessor->GetTouch(0);
    SimTouch* b = touchProcessor->GetTouch(1);
    if (!a || !b || !Contains(a->StartPosition) || !Contains(b->StartPosition)) return false;
    TouchIndex = 0;
    TouchIndexAux = 1;
    Active = true;
    activated = true;
    OperationTimer = 0;
  }
  return true;
}

JsonValue Zoom::SerializeJSON() const {
  JsonValue m = BaseControl::SerializeJSON();
  m.Add("Sensitivity", JsonValue::Single(Sensitivity));
  m.Add("ReverseZoom", JsonValue::Bool(ReverseZoom));
  return m;
}

void Zoom::DeserializeJSON(const JsonValue& m) {
  BaseControl::DeserializeJSON(m);
  Sensitivity = Num(m, "Sensitivity", Sensitivity);
  ReverseZoom = Flag(m, "ReverseZoom", ReverseZoom);
}

void Zoom::GameUpdate() {
  bool activated = false;
  if (!Track(activated)) {
    ZoomDelta = 0;
    return;
  }
  SimTouch* a = touchProcessor->GetTouch(TouchIndex);
  SimTouch* b = touchProcessor->GetTouch(TouchIndexAux);
  float d = glm::distance(a->Position, b->Position);
  // Starting from the present distance keeps the first frame's delta at 0.
  if (activated) lastDistance = d;
  // Covers a share of 10 * dt of the way, leaving the rest to later frames: at 0.02 seconds, going
  // from 100 to 150 gives 110 and, at Sensitivity 1, a ZoomDelta of -0.1 before any reversal.
  float smoothed = lastDistance + (d - lastDistance) * Clamp01(10 * Time::Delta());
  ZoomDelta = lastDistance <= 0 ? 0 : (lastDistance - smoothed) * 0.01f * Sensitivity;
  if (ReverseZoom) ZoomDelta = -ZoomDelta;
  lastDistance = smoothed;
}

JsonValue Rotate::SerializeJSON() const {
  JsonValue m = BaseControl::SerializeJSON();
  m.Add("Sensitivity", JsonValue::Single(Sensitivity));
  return m;
}

void Rotate::DeserializeJSON(const JsonValue& m) {
  BaseControl::DeserializeJSON(m);
  Sensitivity = Num(m, "Sensitivity", Sensitivity);
}

void Rotate::GameUpdate() {
  bool activated = false;
  if (!Track(activated)) {
    RotateAngle = 0;
    // The largest float marks that no earlier direction is known.
    lastVector = Vec2(std::numeric_limits<float>::max());
    return;
  }
  if (activated) lastVector = Vec2(std::numeric_limits<float>::max());
  Vec2 d = touchProcessor->GetTouch(TouchIndexAux)->Position - touchProcessor->GetTouch(TouchIndex)->Position;
  Vec2 v = glm::length(d) < 1e-5f ? Vec2(0) : glm::normalize(d);
  // Without an earlier direction the present one is compared with itself, giving 0. Later, a twist
  // of 0.1 radians in a frame gives a RotateAngle of 2 at Sensitivity 1.
  Vec2 prev = lastVector.x == std::numeric_limits<float>::max() ? v : lastVector;
  // Wrapped, so a twist across the half turn reads as the small step it is.
  RotateAngle = Sensitivity * Math::WrapPi(std::atan2(v.y, v.x) - std::atan2(prev.y, prev.x)) * 20;
  lastVector = v;
}

JsonValue Pan::SerializeJSON() const {
  JsonValue m = BaseControl::SerializeJSON();
  m.Add("Sensitivity", JsonValue::Single(Sensitivity));
  m.Add("DoublePan", JsonValue::Bool(DoublePan));
  return m;
}

void Pan::DeserializeJSON(const JsonValue& m) {
  BaseControl::DeserializeJSON(m);
  Sensitivity = Num(m, "Sensitivity", Sensitivity);
  DoublePan = Flag(m, "DoublePan", DoublePan);
}

void Pan::ResetPan() {
  PanPosition = offset = Vec2(0);
  Active = Operating = false;
  Operations = 0;
  OperationTimer = 0;
  TouchIndex = TouchIndexAux = lastFollowed = -1;
}

// Follows finger 0 if it landed inside, otherwise finger 1, and scores steady movement in
// Operations, which MobileControls::GetPan reads.
void Pan::GameUpdate() {
  if (!touchProcessor || touchProcessor->ActiveTouches() == 0) return ResetPan();
  const float dt = Time::Delta();
  SimTouch* f0 = touchProcessor->GetTouch(0);
  SimTouch* f1 = touchProcessor->GetTouch(1);
  bool in0 = f0 && f0->IsActive() && Contains(f0->StartPosition);
  bool in1 = f1 && f1->IsActive() && Contains(f1->StartPosition);
  if (!in0 && !in1) return ResetPan();
  int follow = in0 ? 0 : 1;
  SimTouch* f = follow == 0 ? f0 : f1;
  // On a handover the offset cancels the jump between fingers: a pan at (300, 200) taken up by a
  // finger at (500, 200) gets offset (-200, 0) and stays at (300, 200).
  if (lastFollowed != follow) {
    // The other finger lifted: carry on from where the pan stands.
    offset = Active ? PanPosition - f->Position : Vec2(0);
    start0 = f0 ? f0->Position : Vec2(0);
    start1 = f1 ? f1->Position : Vec2(0);
  }
  bool fresh = lastFollowed != follow;
  lastFollowed = follow;
  TouchIndex = follow;
  Active = true;
  Vec2 next = f->Position + offset;
  // Landing a finger, or handing over to the other one, is no movement.
  Operating = !fresh && next != PanPosition;
  // Stored after the comparison above, which needs the last frame's position.
  PanPosition = next;
  // With two fingers, their directions tell a pan from other gestures. start0 and start1 trail the
  // fingers, so d0 and d1 show recent travel, not the whole drag.
  if (DoublePan && in0 && in1) {
    TouchIndexAux = 1;
    float k = Clamp01(10 * dt);
    Vec2 d0 = f0->Position - start0, d1 = f1->Position - start1;
    start0 += d0 * k;
    start1 += d1 * k;
    if (glm::length(d0) > 1e-5f && glm::length(d1) > 1e-5f) {
      float dot = glm::dot(glm::normalize(d0), glm::normalize(d1));
      // Directions more than about 37 degrees apart do not count as panning. Beyond 90 degrees the
      // dot is negative and the pan is held off for a second.
      if (dot < 0.8f) Operating = false;
      if (dot < 0) {
        negTimeout = 1;
        start0 = f0->Position;
        start1 = f1->Position;
      }
    }
  }
  if (negTimeout > 0) {
    negTimeout -= dt;
    // Held at 0 so that GetPan reports no pan and leaves zoom and rotation readable.
    Operations = 0;
    return;
  }
  OperationTimer += dt;
  // A frame of movement adds 1, up to 20, and each 0.1 seconds takes 1 away, so movement must be
  // kept up to reach the 4 GetPan asks for. From 20, resting fingers fall below that after 1.7
  // seconds.
  if (Operating) Operations = std::min(Operations + 1, 20);
  // A slow frame may cover several steps: 0.25 seconds on an empty timer takes away 2 and leaves
  // 0.05.
  while (OperationTimer >= 0.1f) {
    OperationTimer -= 0.1f;
    Operations = std::max(Operations - 1, 0);
  }
}

}  // namespace touch

}  // namespace bay
