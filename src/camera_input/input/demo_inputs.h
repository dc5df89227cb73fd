#pragma once
/// The input presets of the camera demo scene (first person, strategy, follow from above, orbit), and the wrapper
/// through which they read either the desktop's keys and mouse or the touch control layer by name.

#include <string>

#include "camera_input/input/input_manager.h"

namespace bay {

class InputWrapper {
 public:
  static inline bool Mobile = false;  ///< Read the touch control layer instead of the desktop.
  static float GetAxis(const std::string& name);
  static bool GetButton(const std::string& name);
  static bool GetButtonDown(const std::string& name);
  static bool GetButtonUp(const std::string& name);
  static float GetZoom(const std::string& name);
  static float GetRotation(const std::string& name);
  static Vec2 GetPan(const std::string& name);
};

enum class RotateDirection { Horizontal_R = 0, Horizontal_L = 1, Vertical_U = 2, Vertical_D = 3 };

class DemoInput : public GameInput {
 public:
  RotateDirection MouseRotateDirection = RotateDirection::Horizontal_R;

 protected:
  Vec2 FilteredPointer();
  float DirectionAxis() const;
  static Vec2 Pointer();
  /// The right stick turns the view, else the rotate-left and rotate-right buttons do.
  void RotateByStickOrKeys(InputTable& inputs);
  /// The touch layer's pinch zooms and its twist turns the view.
  void ZoomAndTwistByTouch(InputTable& inputs);
  float panTimeout = 0;
  float doubleClickTimeout = 0;
};

class FPSInput : public DemoInput {
 public:
  bool AlwaysAim = false;
  InputPreset PresetType() const override { return InputPreset::FPS; }
  void UpdateInput(InputTable& inputs) override;
};

class RTSInput : public DemoInput {
 public:
  InputPreset PresetType() const override { return InputPreset::RTS; }
  void UpdateInput(InputTable& inputs) override;
};

class RPGInput : public DemoInput {
 public:
  enum class MoveOption { Waypoint = 0, Stick = 1 };
  MoveOption MoveMethod = MoveOption::Stick;
  InputPreset PresetType() const override { return InputPreset::RPG; }
  void UpdateInput(InputTable& inputs) override;
};

class OrbitInput : public DemoInput {
 public:
  InputPreset PresetType() const override { return InputPreset::Orbit; }
  void UpdateInput(InputTable& inputs) override;
};

}  // namespace bay
