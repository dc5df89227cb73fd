/*
 * Runs the engine with its input and UI modules in fixed steps, so results do not depend on the
 * clock. A test adds elements to the canvas, queues input and calls Frame, which is when that
 * input takes effect.
 */
#pragma once
// A small UI world for tests: an engine with input (no window) and the UI module, a canvas, and helpers that
// build elements and play fingers.

#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay::testing {

class UiWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    errorsAtStart = Log::ErrorCount();
    // Turned off before the first frame, so that injected events are the input a test sees.
    input.SetPumpEvents(false);
    engine.AddModule(&input);
    engine.AddModule(&ui);
    // Both modules get the same size, so that a finger's position and ScreenRect share one
    // coordinate space.
    ui.SetScreenSize({1920, 1080});
    input.SetScreenSize({1920, 1080});
    SceneManager::Register("UiWorld", [](Scene&) {});
    engine.LoadSceneNow("UiWorld", false);
    canvasObject = &SceneObject::Create("Canvas");
    canvasObject->Add<RectTransform>();
    canvas = &canvasObject->Add<Canvas>();
    ui.UpdateLayout();
  }
  void TearDown() override {
    // Shutdown comes before the count, so errors logged while closing fail the test too.
    engine.Shutdown();
    EXPECT_EQ(Log::ErrorCount(), errorsAtStart) << "an error was logged";
  }

  void Frame(int n = 1) {
    // Steps of 1/60 s: Frame(15) is a quarter of a second.
    for (int i = 0; i < n; ++i) engine.Frame(1.0f / 60.0f);
  }
  SceneObject& Element(const char* name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 position, Vec2 size,
                       Vec2 pivot = {0.5f, 0.5f}) {
    // A null parent means the test's canvas.
    SceneObject& o = SceneObject::Create(name, parent ? parent : canvasObject);
    o.Add<RectTransform>().Place(anchorMin, anchorMax, position, size, pivot);
    return o;
  }
  /// A button with an image and a label, centred on `position` (layout units from the canvas centre).
  Button& MakeButton(const char* name, Vec2 position, Vec2 size = {200, 80}, SceneObject* parent = nullptr,
                     const char* label = nullptr) {
    SceneObject& o = Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size);
    o.Add<Image>().color = {0.2f, 0.4f, 0.8f, 1};
    Button& b = o.Add<Button>();
    if (label) {
      SceneObject& l = Element("Label", &o, {0, 0}, {1, 1}, {0, 0}, {0, 0});
      Text& t = l.Add<Text>();
      t.text = label;
      t.alignment = TextAnchor::MiddleCenter;
    }
    return b;
  }
  void Finger(int64_t finger, InputEvent::Kind kind, Vec2 p) { input.InjectFinger(finger, kind, p); }
  // Down and up fall in separate frames, so two frames have passed on return.
  void Tap(Vec2 p, int64_t finger = 7) {
    Finger(finger, InputEvent::Kind::FingerDown, p);
    Frame();
    Finger(finger, InputEvent::Kind::FingerUp, p);
    Frame();
  }
  // The object must have a RectTransform, as the result of Get is used unchecked.
  static Vec2 CenterOf(SceneObject& o) { return o.Get<RectTransform>()->ScreenRect().Center(); }

  Engine engine;
  Input input;
  Ui ui;
  SceneObject* canvasObject = nullptr;
  Canvas* canvas = nullptr;
  int errorsAtStart = 0;
};

}  // namespace bay::testing
