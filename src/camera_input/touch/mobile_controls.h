#pragma once
/// A self-contained touch layer of its own: controls on one object read the raw touches each frame and expose
/// named values (sticks and camera panels as two axes, buttons, pinch zoom, two-finger twist and panning). The
/// demo input presets read it by name; a held control can mute a group of input slots. Layouts load from and save
/// to JSON.

#include <memory>
#include <string>
#include <vector>

#include "camera_input/touch/base_control.h"
#include "camera_input/touch/touch_order.h"
#include "platform/core/component.h"
#include "platform/math/math.h"
#include "runtime/profile/json_value.h"

namespace bay {

class MobileControls : public Component {
 public:
  static constexpr int kExecutionOrder = kTouchControlsOrder;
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
  /// A layout holds a handful of controls; the entries past this many are not made.
  static constexpr size_t kMaxControls = 64;
  /// Replaces the controls by those of the map; an entry that is no control is skipped. `source` names the text
  /// in the log lines that tell what was skipped or refused.
  void Deserialize(const JsonValue& map, const std::string& source = "touch layout");
  /// Loads the packaged layout when there is one. A file that is too large, not readable or holds no map of
  /// controls is logged by name and the controls stay as they are; an entry that is no control is logged and
  /// skipped.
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

 private:
  void Initialize();
  BaseControl* AddControl(ControlType type);
  static inline Ref<MobileControls> instance;
  std::unique_ptr<TouchProcessor> touchProcessor;
  bool isPanning = false;
};

}  // namespace bay
