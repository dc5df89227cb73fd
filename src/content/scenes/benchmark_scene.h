#pragma once
/// The first-run benchmark: a processor and a frame-rate test, then a load test that fills a street with boxes.

namespace bay {

class Scene;

void BuildBenchmarkScene(Scene& scene);

}  // namespace bay
