#pragma once
/// The touch layer's own controls: each reads the raw fingers it follows every frame and exposes named values
/// (a stick or a camera panel as two axes, a button, pinch zoom, two-finger twist and panning), and saves its
/// settings to a layout's JSON and reads them back.

#include <array>
#include <string>
#include <vector>

#include "camera_input/input/input_manager.h"
#include "platform/core/component.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "runtime/profile/json_value.h"

namespace bay {

class TextFaults;

enum class ControlType { None = 0, Stick = 1, CameraPanel = 2, Button = 3, Zoom = 4, Rotate = 5, Pan = 6 };
enum class ControlSide { Left = 0, Right = 1, Arbitrary = 2 };
enum class TouchStatus { Invalid = 0, Start = 1, Stationary = 2, Moving = 3, End = 4 };

/// The layer's own control kinds, apart from the UI's widgets of the same names.
namespace touch {

inline constexpr int kTrackedFingers = 2;  ///< The fingers the layer follows.

/// A whole-number field of a layout entry: the fallback when it is missing, not a number or out of range.
int LayoutInt(const JsonValue& entry, const char* key, int fallback);

/// Where the faults of the layout being read are told; with none, each field refused is logged as it comes.
inline TextFaults* layoutFaults = nullptr;

/// One tracked finger.
struct SimTouch {
  static inline Key SimulationKey = Key::LeftAlt;  ///< Held, the mouse would stand in for a second finger.
  int FingerId = 0;
  Vec2 Position{0}, StartPosition{0}, DeltaPosition{0};
  TouchStatus Status = TouchStatus::Invalid;
  int TapCount = 0;
  float DeltaTime = 0;
  float TapTimeWindow = 0.3f;
  float PressTime = 0;
  float MoveThreshold = 0.5f;  ///< Pixels.
  Vec2 lastPosition{0};
  float tapTimeout = 0;
  TouchStatus lastMouseStatus = TouchStatus::Invalid;

  bool IsActive() const {
    return Status == TouchStatus::Start || Status == TouchStatus::Stationary || Status == TouchStatus::Moving;
  }
  /// Follows the host's finger of this id (none: the finger ends, then goes invalid).
  void UpdateTouchInput(const Touch* host, float frameTime);
};

class TouchProcessor {
 public:
  explicit TouchProcessor(int fingers = 2);
  void Update();
  std::vector<SimTouch>& Touches() { return touches; }
  SimTouch* GetTouch(int index) {
    return index >= 0 && index < static_cast<int>(touches.size()) ? &touches[index] : nullptr;
  }
  int ActiveTouches() const;

 private:
  std::vector<SimTouch> touches;
};

class BaseControl : public Component {
 public:
  Vec2 Position{0}, Size{0.2f, 0.2f};  ///< Fractions of the screen from the bottom left.
  bool PreserveTextureRatio = true;
  ControlSide Side = ControlSide::Left;
  InputGroup DisableInputGroup = InputGroup::None;
  int TouchIndex = -1, TouchIndexAux = -1;
  std::string InputKey0, InputKey1;
  bool HideGUI = false;
  int Priority = 1;
  float OperationTimer = 0;
  bool Active = false, Operating = false;
  int Operations = 0;

  virtual ControlType Type() const = 0;
  virtual void Init(TouchProcessor* processor) { touchProcessor = processor; }
  virtual JsonValue SerializeJSON() const;
  virtual void DeserializeJSON(const JsonValue& map);
  virtual void GameUpdate() = 0;
  virtual void Draw() {}
  virtual Vec2 GetInputAxis() const { return Vec2(0); }
  virtual bool AbortUpdateOtherControls() const { return false; }
  virtual void DetectTouches();
  virtual void OnTouchDown();
  virtual void OnTouchUp();

  /// The control's rectangle in pixels (x, y, width, height).
  Vec4 Rect() const;
  bool Contains(Vec2 touch) const;

 protected:
  SimTouch* Followed() const;
  TouchProcessor* touchProcessor = nullptr;
};

class Stick : public BaseControl {
 public:
  float CircleSize = 160, HitSize = 32;
  std::string MoveControlsCircle, MoveControlsHit;
  float Sensitivity = 1;
  ControlType Type() const override { return ControlType::Stick; }
  JsonValue SerializeJSON() const override;
  void DeserializeJSON(const JsonValue& map) override;
  void GameUpdate() override;
  Vec2 GetInputAxis() const override { return input; }

 private:
  bool pressed = false;
  Vec2 input{0};
};

class CameraPanel : public BaseControl {
 public:
  Vec2 Sensitivity{0.5f, 0.5f};
  ControlType Type() const override { return ControlType::CameraPanel; }
  JsonValue SerializeJSON() const override;
  void DeserializeJSON(const JsonValue& map) override;
  void GameUpdate() override;
  Vec2 GetInputAxis() const override { return input; }

 private:
  InputFilter cameraFilter{10, 0.5f};
  Vec2 input{0};
};

class Button : public BaseControl {
 public:
  enum class ButtonState { Pressed = 0, Begin = 1, End = 2, None = 3 };
  bool Toggle = false, HoldDrag = false, InvalidateOnDrag = false;
  float HoldTimeout = 0.3f;
  std::string TextureDefault, TexturePressed;
  ButtonState State = ButtonState::None;
  ControlType Type() const override { return ControlType::Button; }
  JsonValue SerializeJSON() const override;
  void DeserializeJSON(const JsonValue& map) override;
  void GameUpdate() override;
  bool Pressed() const { return pressed; }

 private:
  void Release(bool held);
  bool pressed = false;
  bool invalidated = false;
  Vec2 startTouch{0};
};

/// Two fingers that started inside; shared activation of pinch and twist.
class TwoFingerControl : public BaseControl {
 protected:
  /// Follows two fingers that started inside; false (and reset) with fewer than two.
  bool Track(bool& activated);
};

class Zoom : public TwoFingerControl {
 public:
  float ZoomDelta = 0, Sensitivity = 1;
  bool ReverseZoom = false;
  Zoom() { Priority = 2; }
  ControlType Type() const override { return ControlType::Zoom; }
  JsonValue SerializeJSON() const override;
  void DeserializeJSON(const JsonValue& map) override;
  void GameUpdate() override;

 private:
  float lastDistance = 0;
};

class Rotate : public TwoFingerControl {
 public:
  float RotateAngle = 0, Sensitivity = 1;
  Rotate() { Priority = 2; }
  ControlType Type() const override { return ControlType::Rotate; }
  JsonValue SerializeJSON() const override;
  void DeserializeJSON(const JsonValue& map) override;
  void GameUpdate() override;

 private:
  Vec2 lastVector{std::numeric_limits<float>::max()};
};

class Pan : public BaseControl {
 public:
  Vec2 PanPosition{0};
  float Sensitivity = 1;
  bool DoublePan = true;
  Pan() { Priority = 2; }
  ControlType Type() const override { return ControlType::Pan; }
  JsonValue SerializeJSON() const override;
  void DeserializeJSON(const JsonValue& map) override;
  void GameUpdate() override;

 private:
  void ResetPan();
  Vec2 offset{0};
  Vec2 start0{0}, start1{0};
  float negTimeout = 0;
  int lastFollowed = -1;
};

}  // namespace touch

}  // namespace bay
