#include "bench.h"
#include "content/city/city_road_maps.h"
#include "population/roads/road_map_text.h"

namespace bay {
namespace {

/// Both road maps are baked at start-up and read when the traffic wakes, so both add to the gameplay scene's load.
BenchWorkload roadMaps("roadmaps", {"roadmap_bake_ms", "roadmap_read_ms"}, [](BenchReport& report) {
  CityPlan plan = MakeCityPlan();
  report.Figure("roadmap_bake_ms", MedianMs(9, 1, [&] { BakeCityRoadMaps(plan); }));
  CityRoadMapTexts texts = BakeCityRoadMaps(plan);
  report.Figure("roadmap_read_ms", MedianMs(9, 1, [&] {
                  RoadMap vehicles, sidewalks;
                  std::string error;
                  RoadMapText::Read(texts.vehicles, vehicles, error);
                  RoadMapText::Read(texts.sidewalks, sidewalks, error);
                }));
});

}  // namespace
}  // namespace bay
