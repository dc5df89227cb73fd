#pragma once
/// The on-screen control panels: one per kind of situation (on foot, car, bike, tank, helicopter...), each
/// enabling its own sticks and pads when it opens and disabling them when it closes.

#include <vector>

#include "camera_input/controls/controls.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Image;
class JoyPad;
class Joystick;
class Text;
class TouchPad;
class ControlButtonManager;
class SceneObject;

class ControlPanel : public Component {
 public:
  ControlsType controlsType = ControlsType::None;  ///< Its kind.

  virtual void OnOpen() {}
  virtual void OnClose() {}
  ControlsType GetPanelType() const { return controlsType; }
  /// Sub-panels live inside a `SubPanelsController` and are never registered by kind.
  virtual bool IsSubPanel() const { return false; }
};

/// The on-foot panel: move stick and look pad on, aim pad off until the switcher takes over.
class CharacterControlPanel : public ControlPanel {
 public:
  Ref<JoyPad> AimJoystick;
  Ref<TouchPad> RotatePad;
  Ref<Joystick> MoveJoystick;
  void OnOpen() override;
  void OnClose() override;
};

class CharacterFlyControlPanel : public CharacterControlPanel {};

class SubPanel : public ControlPanel {
 public:
  bool IsSubPanel() const override { return true; }
};

class SubCharacterPanel : public SubPanel {
 public:
  Ref<JoyPad> AimJoystick;
  Ref<TouchPad> RotatePad;
  Ref<Joystick> MoveJoystick;
  void OnOpen() override;
  void OnClose() override;
};

/// Enables every stick and pad below it, inactive ones included.
class CarControlPanel : public ControlPanel {
 public:
  Ref<Text> SpeedReadout;  ///< Where the driven car's speed shows (mph).
  void OnCreate() { instance = Ref<CarControlPanel>(this); }
  /// The registered panel, else one of the scene's that has not woken yet (its controls still hidden).
  static CarControlPanel* Instance();
  void OnOpen() override;
  void OnClose() override;

 private:
  static inline Ref<CarControlPanel> instance;
};

/// The riding panel: the move stick that points the ridden animal where to go and the look pad, both on while it is
/// open.
class AnimalControlPanel : public ControlPanel {
 public:
  void OnOpen() override;
  void OnClose() override;
};

class BikeControlPanel : public ControlPanel {
 public:
  std::vector<Ref<Joystick>> Joysticks;
  Ref<ControlButtonManager> ButtonManager;
  Ref<SceneObject> GetOutButton;
  float GetInAnimationLength = 0;  ///< Seconds before the get-out button shows.
  void OnOpen() override;
  void OnClose() override;
  void DefferedGetOutButtonActivate();
};

class TankControlPanel : public BikeControlPanel {
 public:
  Ref<Image> ReloadIndicator;
  void OnCreate() { instance = Ref<TankControlPanel>(this); }
  static TankControlPanel* Instance() { return instance.Get(); }

 private:
  static inline Ref<TankControlPanel> instance;
};

class HelicopterControlPanel : public ControlPanel {
 public:
  static constexpr float GetInAnimationLength = 5;  ///< Seconds before the get-out button shows.
  Ref<JoyPad> AimJoystick;
  Ref<TouchPad> RotatePad;
  Ref<Joystick> MoveJoystick;
  Ref<Image> ReloadIndicator;
  Ref<SceneObject> GetOutButton;

  void OnCreate() { instance = Ref<HelicopterControlPanel>(this); }
  /// Throws when no helicopter panel exists.
  static HelicopterControlPanel& Instance();
  /// The panel, or nullptr when none exists.
  static HelicopterControlPanel* TryInstance() { return instance.Get(); }
  void OnOpen() override;
  void OnClose() override;
  void SetComponentActiveStatus(bool status);
  void DefferedGetOutButtonActivate();

 private:
  static inline Ref<HelicopterControlPanel> instance;
};

/// The walking mech's panel: move stick and look pad, the launcher's reload ring, and the quarter-turn buttons that
/// only a mech with side rotation shows.
class MechControlPanel : public ControlPanel {
 public:
  Ref<JoyPad> AimJoystick;
  Ref<TouchPad> RotatePad;
  Ref<Joystick> MoveJoystick;
  Ref<Image> ReloadIndicator;
  Ref<SceneObject> GetOutButton;
  Ref<SceneObject> RotateRight;
  Ref<SceneObject> RotateLeft;
  float GetInAnimationLength = 0;  ///< Seconds before the get-out button shows.

  void OnCreate() { instance = Ref<MechControlPanel>(this); }
  /// Throws when no mech panel exists.
  static MechControlPanel& Instance();
  static MechControlPanel* TryInstance() { return instance.Get(); }
  void OnOpen() override;
  void OnClose() override;
  void EnableToSideRotationButtons();
  void DefferedGetOutButtonActivate();

 private:
  static inline Ref<MechControlPanel> instance;
};

/// A panel made of sub-panels (on foot 0, flight 1), one shown at a time.
class SubPanelsController : public ControlPanel {
 public:
  std::vector<Ref<SceneObject>> ControlPanels;
  int IndexForFirstPanel = 0;
  int currentPanelIndex = 0;
  void OnOpen(int index);
  static void CheckControlPanel(SceneObject* panel, bool open);
};

}  // namespace bay
