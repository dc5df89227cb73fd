#pragma once
/// The debug aids of the gameplay scene: a HUD test component and a frame counter in the debug windows, and an
/// on-screen log text.

#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "player/managers/player_debug.h"

namespace bay {

class RectTransform;
class Text;

/// Test switches for the HUD, in the debug windows: a gems message each second, and two spinning objects (offered
/// only when the scene gives them).
class TestUI : public Component {
 public:
  Ref<RectTransform> UIObject;
  Ref<RectTransform> UIObjectOnCanvas;
  bool work = false;
  bool rotate = false;
  bool rotateCanvas = false;
  float timer = 0;

  void Work() { work = !work; }
  void Rotate() { rotate = !rotate; }
  void RotateCanvas() { rotateCanvas = !rotateCanvas; }
  void OnFrame();
  void OnDebugGui();
};

/// Counts frames over each second of real time while on (at start: in debug builds), and physics steps a frame.
class DebugController : public Component {
 public:
  bool DebugMode = false;
  bool AdvancedMode = false;  ///< Not used.
  float _timeFps = 0;
  float _framesCount = 0;
  float _fps = 0;

  OneFrameFixedUpdate steps;  ///< Physics steps in the current rendered frame.

  void OnStart();
  void OnFrame();
  void OnPhysicsStep() { steps.IsSameFrameCountFrame(); }
  void OnDebugGui();
};

namespace UITemplate {
/// An on-screen log: lines go to the scene's text when it has one.
struct Debug {
  static inline Ref<Text> logText;
  static void LogMessage(const std::string& message);
  static void Log(const std::string&) {}
  static void InitLog() {}
};
}  // namespace UITemplate

}  // namespace bay
