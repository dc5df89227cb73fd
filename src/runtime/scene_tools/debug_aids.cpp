/*
 * Runs the gameplay scene's debug aids frame by frame. TestUI's frame callback acts on flags that
 * its debug window flips, while DebugController averages the frame rate over slightly more than a
 * second for its own section to show. Both draw under the same window title, and the on-screen log
 * merely appends to a text object.
 */
#include "runtime/scene_tools/debug_aids.h"

#include "hud/log/in_game_log_manager.h"
#include "platform/core/time.h"
#include "platform/ui/debug_gui.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/scene_tools/scene_effects.h"

namespace bay {

void TestUI::OnFrame() {
  // The countdown also runs while the messages are off, so once it has run out, switching them on
  // brings a message on the next frame.
  if (timer <= 0 && work) {
    if (InGameLogManager* feed = InGameLogManager::TryInstance())
      feed->RegisterNewMessage(MessageType::Gems, "geeeeems");
    timer = 1;
  } else {
    timer -= Time::Delta();
  }
  if (rotate)
    if (RectTransform* r = UIObject.Get()) r->GetTransform().Rotate(Vec3(0, 0, 15));
  if (rotateCanvas)
    if (RectTransform* r = UIObjectOnCanvas.Get()) r->GetTransform().Rotate(Vec3(0, 0, 10));
}

void TestUI::OnDebugGui() {
  if (Gui::Begin("Debug tools")) {
    if (Gui::CollapsingHeader("HUD test")) {
      // The checkbox edits a copy, since the toggle method flips the real flag itself.
      bool on = work;
      if (Gui::Checkbox("A gems message each second", &on)) Work();
      if (UIObject) {
        on = rotate;
        if (Gui::Checkbox("Spin the test object", &on)) Rotate();
      }
      if (UIObjectOnCanvas) {
        on = rotateCanvas;
        if (Gui::Checkbox("Spin the canvas object", &on)) RotateCanvas();
      }
    }
  }
  Gui::End();
}

void DebugController::OnStart() {
#ifdef NDEBUG
  DebugMode = false;
#else
  DebugMode = true;
#endif
}

void DebugController::OnFrame() {
  if (!DebugMode) return;
  _timeFps += Time::UnscaledDelta();
  _framesCount += 1;
  if (_timeFps > 1) {
    // Dividing by the measured time makes up for the overshoot past a second: 61 frames in 1.02 s
    // give about 59.8.
    _fps = _framesCount / _timeFps;
    _timeFps = 0;
    _framesCount = 0;
  }
}

void DebugController::OnDebugGui() {
  if (Gui::Begin("Debug tools")) {
    if (Gui::CollapsingHeader("Frame counter")) {
      Gui::Checkbox("Count frames", &DebugMode);
      Gui::TextF("{:.1f} frames a second", _fps);
      Gui::TextF("{} physics steps in the last frame", steps.FixedCounts());
      Gui::TextF("Scale ratio {:.2f}, dot ratio {:.2f}", ScreenUtils::ScaleRatio(), ScreenUtils::DpxRatio());
    }
  }
  Gui::End();
}

void UITemplate::Debug::LogMessage(const std::string& message) {
  if (Text* t = logText.Get()) t->text += "\n" + message;
}

}  // namespace bay
