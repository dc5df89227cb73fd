#pragma once
/// The first-run benchmark over the city's main street: a processor and a frame-rate test, then a load test that
/// fills the street with boxes.

namespace bay {

class Scene;

void BuildBenchmarkScene(Scene& scene);

}  // namespace bay
