/*
 * Measures the engine's frame cost with 10,000 objects that each rewrite their local position
 * every frame; one frame runs untimed after the load.
 */
#include "bench.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {
namespace {

/// Moves its own transform every frame, as most gameplay objects do.
struct Drifter : Component {
  float phase = 0;
  void OnFrame() {
    phase += Time::Delta();
    GetTransform().SetLocalPosition(Vec3(std::sin(phase), 0, std::cos(phase)));
  }
};

BenchWorkload objects("objects", {"objects_ms"}, [](BenchReport& report) {
  Engine engine;
  SceneManager::Register("BenchObjects", [](Scene&) {
    // Starting phases differ by one radian per index, which spreads the objects round the unit
    // circle.
    for (int i = 0; i < 10000; ++i) SceneObject::Create("o").Add<Drifter>().phase = static_cast<float>(i);
  });
  engine.LoadSceneNow("BenchObjects", false);
  engine.Frame(0.016f);
  report.Figure("objects_ms", MedianMs(200, 20, [&] { engine.Frame(0.016f); }));
});

}  // namespace
}  // namespace bay
