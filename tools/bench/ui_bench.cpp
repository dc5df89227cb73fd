/*
 * Measures the CPU cost of one UI frame on a scene that is built once and then stepped repeatedly.
 * The registered builder creates the canvas tree when LoadSceneNow runs it, a finger press is
 * injected, and one frame runs outside the measurement so that its work stays out of the figure.
 * Each sample then steps the engine before building the draw list, so the list follows the frame
 * just run.
 */
#include "bench.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/draw_list.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay {
namespace {

/// A busy HUD: 150 labelled buttons and 100 loose texts, with one finger held down; one frame of layout,
/// pointer events and draw-list building (no GL).
BenchWorkload uiWorkload("ui", {"ui_ms"}, [](BenchReport& report) {
  Engine engine;
  Input input;
  Ui ui;
  input.SetPumpEvents(false);
  engine.AddModule(&input);
  engine.AddModule(&ui);
  ui.SetScreenSize({1920, 1080});
  SceneManager::Register("BenchUi", [](Scene&) {
    SceneObject& canvas = SceneObject::Create("Canvas");
    canvas.Add<RectTransform>();
    canvas.Add<Canvas>();
    for (int i = 0; i < 150; ++i) {
      SceneObject& b = SceneObject::Create("Button", &canvas);
      // Fifteen columns by ten rows: button 149 takes column 14 and row 9, which places it at
      // 1740, 960, inside the 1920 by 1080 screen.
      b.Add<RectTransform>().Place({0, 0}, {0, 0}, {60.0f + (i % 15) * 120.0f, 60.0f + (i / 15) * 100.0f}, {110, 80});
      b.Add<Image>();
      b.Add<Button>();
      SceneObject& l = SceneObject::Create("Label", &b);
      l.Add<RectTransform>().Stretch();
      Text& t = l.Add<Text>();
      t.text = "Item " + std::to_string(i);
      t.alignment = TextAnchor::MiddleCenter;
    }
    for (int i = 0; i < 100; ++i) {
      SceneObject& o = SceneObject::Create("Note", &canvas);
      // Notes step down by 10 but are 40 high, so neighbours overlap.
      o.Add<RectTransform>().Place({1, 1}, {1, 1}, {-300, -20.0f - i * 10.0f}, {300, 40});
      o.Add<Text>().text = "<b>Score</b> <color=#ffcc00>" + std::to_string(i * 37) + "</color>";
    }
  });
  engine.LoadSceneNow("BenchUi", false);
  input.InjectFinger(1, InputEvent::Kind::FingerDown, {500, 300});
  engine.Frame(0.016f);
  UiDrawList list;
  report.Figure("ui_ms", MedianMs(200, 20, [&] {
                  engine.Frame(0.016f);
                  ui.BuildDrawList(list);
                }));
});

}  // namespace
}  // namespace bay
