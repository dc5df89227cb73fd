#pragma once
/// A self-contained touch layer of its own: controls on one object read the raw touches each frame and expose
/// named values (sticks and camera panels as two axes, buttons, pinch zoom, two-finger twist and panning). The
/// demo input presets read it by name; a held control can mute a group of input slots. Layouts load from and save
/// to JSON.

#include <array>
#include <string>
#include <vector>

#include "camera_input/input/input_manager.h"
#include "platform/core/component.h"
#include "platform/input/input.h"
#include "platform/math/math.h"
#include "runtime/profile/json_value.h"

namespace bay {

enum class ControlType { None = 0, Stick = 1, CameraPanel = 2, Button = 3, Zoom = 4, Rotate = 5, Pan = 6 };
enum class ControlSide { Left = 0, Right = 1, Arbitrary = 2 };
enum class TouchStatus { Invalid = 0, Start = 1, Stationary = 2, Moving = 3, End = 4 };

/// The layer's own control kinds, apart from the UI's widgets of the same names.
namespace touch {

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

  bool IsActive() const { return Status == TouchStatus::Start || Status == TouchStatus::Stationary || Status == TouchStatus::Moving; }
  /// Follows the host's finger of this id (none: the finger ends, then goes invalid).
  void UpdateTouchInput(const Touch* host, float frameTime);
};

class TouchProcessor {
 public:
  explicit TouchProcessor(int fingers = 2);
  void Update();
  std::vector<SimTouch>& Touches() { return touches; }
  SimTouch* GetTouch(int index) { return index >= 0 && index < static_cast<int>(touches.size()) ? &touches[index] : nullptr; }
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

class MobileControls : public Component {
 public:
  using BaseControl = touch::BaseControl;
  using Button = touch::Button;
  using Zoom = touch::Zoom;
  using Rotate = touch::Rotate;
  using Pan = touch::Pan;
  using TouchProcessor = touch::TouchProcessor;

  enum class Layout { Empty = 0, FPS = 1, Orbit = 2, RPG = 3, RTS = 4, ThirdPerson = 5 };
  enum class ControlPriority { Pan = 0, ZoomRotate = 1 };

  ControlPriority controlPriority = ControlPriority::Pan;
  int LeftPanelIndex = 0, RightPanelIndex = 0;

  void OnCreate();
  void OnDestroy();
  void OnFrame();
  /// The scene's layer, or a new one on "MobileControls" under the camera root.
  static MobileControls& Instance();
  static MobileControls* Existing() { return instance.Get(); }

  float GetAxis(const std::string& key) const;
  bool GetButton(const std::string& key) const;
  bool GetButtonDown(const std::string& key) const;
  bool GetButtonUp(const std::string& key) const;
  float GetZoom(const std::string& key) const;
  float GetRotation(const std::string& key) const;
  Vec2 GetPan(const std::string& key);
  bool TryGetControl(const std::string& key, BaseControl*& control) const;
  /// The controls in the order they were added.
  std::vector<BaseControl*> GetControls() const;

  JsonValue Serialize() const;
  /// Replaces the controls by those of the map; a malformed entry is skipped.
  void Deserialize(const JsonValue& map);
  /// Loads the packaged layout when there is one. A file that is not readable or holds no map of controls is
  /// logged by name and the controls stay as they are; an entry that is no control is logged and skipped.
  bool LoadLayout(Layout layout);
  Button& CreateButton(const std::string& name);
  Zoom& CreateZoom(const std::string& name);
  Rotate& CreateRotation(const std::string& name);
  Pan& CreatePan(const std::string& name);
  BaseControl* CreateMasterControl(const std::string& axis0, const std::string& axis1, ControlType type, ControlSide side);
  void RemoveMasterControl(ControlSide side);
  void RemoveControl(BaseControl& control);
  static void DuplicateBasicValues(const BaseControl& from, BaseControl& to);
  static void DuplicateButtonValues(const Button& from, Button& to);
  TouchProcessor* Processor() { return touchProcessor.get(); }

 private:
  void Initialize();
  BaseControl* AddControl(ControlType type);
  static inline Ref<MobileControls> instance;
  std::unique_ptr<TouchProcessor> touchProcessor;
  bool isPanning = false;
};

}  // namespace bay
