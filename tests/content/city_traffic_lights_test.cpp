#include <gtest/gtest.h>

#include <map>

#include "../runtime/runtime_fixture.h"
#include "content/city/city_road_maps.h"
#include "content/city/city_traffic_lights.h"
#include "content/layers.h"
#include "platform/physics/collider.h"
#include "population/roads/road_map_text.h"
#include "population/traffic/traffic_light.h"
#include "population/traffic/traffic_manager.h"

namespace bay {
namespace {

using Color = TrafficLight::TrafficLightColor;

class CityTrafficLights : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    plan = MakeCityPlan();
    root = &BuildCityTrafficLights(plan);
    root->GetAllInChildren<TrafficLight>(lights, true);
  }
  static bool Inside(const SceneObject& box, const Vec3& p) {
    Vec3 local = Inverse(box.transform.Rotation()) * (p - box.transform.Position());
    Vec3 half = box.Get<BoxCollider>()->Size() * 0.5f;
    return std::fabs(local.x) <= half.x && std::fabs(local.y) <= half.y && std::fabs(local.z) <= half.z;
  }
  static bool LaneMeets(const SceneObject& box, const Vec3& a, const Vec3& b) {
    for (int i = 0; i <= 200; ++i)
      if (Inside(box, a + (b - a) * (static_cast<float>(i) / 200))) return true;
    return false;
  }
  CityPlan plan;
  SceneObject* root = nullptr;
  std::vector<TrafficLight*> lights;
};

TEST_F(CityTrafficLights, EachCrossingHasTwoOppositeLightsWhoseBoxesStopOnlyIncomingLanes) {
  ASSERT_EQ(lights.size(), 32u);  // the 16 four-way crossings of the grid
  std::vector<SceneObject*> boxes;
  for (TrafficLight* light : lights) {
    ASSERT_EQ(light->LightAndObjects.size(), 3u);
    const auto& red = light->LightAndObjects[0].Objects;
    EXPECT_EQ(red.size(), 2u);
    EXPECT_EQ(red, light->LightAndObjects[1].Objects);  // stopped at yellow as at red
    EXPECT_TRUE(light->LightAndObjects[2].Objects.empty());
    for (const Ref<SceneObject>& box : red) {
      EXPECT_EQ(box->layer, layers::kTrafficPseudoObstacles);
      EXPECT_TRUE(box->Get<BoxCollider>()->IsTrigger());
      boxes.push_back(box.Get());
    }
  }
  for (size_t i = 0; i + 1 < lights.size(); i += 2) {
    EXPECT_EQ(lights[i]->Owner().transform.Position(), lights[i + 1]->Owner().transform.Position());
    EXPECT_NE(lights[i]->RedFirst, lights[i + 1]->RedFirst);
  }

  // Against the baked lanes: every lane into a crossing meets exactly one box, no lane out of one meets any.
  RoadMap vehicles;
  std::string error;
  ASSERT_TRUE(RoadMapText::Read(BakeCityRoadMaps(plan).vehicles, vehicles, error)) << error;
  TrafficManager geometry;
  geometry.RoadLineSize = CityPlan::kLaneWidth;
  std::map<const SceneObject*, int> hits;
  int incoming = 0;
  for (const RoadPoint* p : vehicles.Points()) {
    for (const RoadLink& l : p->RoadLinks) {
      bool into = l.Link->RoadLinks.size() == 4, outOf = p->RoadLinks.size() == 4;
      for (int line = 1; line <= l.Link->LineCount; ++line) {
        Vec3 a, b;
        geometry.CalcTargetPoint(*p, *l.Link, line, a, b);
        int met = 0;
        for (SceneObject* box : boxes)
          if (LaneMeets(*box, a, b)) {
            ++met;
            ++hits[box];
          }
        if (into) {
          ++incoming;
          EXPECT_EQ(met, 1) << "lane " << line << " into " << l.Link->Point.x << "," << l.Link->Point.z;
        } else if (outOf) {
          EXPECT_EQ(met, 0) << "lane " << line << " out of " << p->Point.x << "," << p->Point.z;
        }
      }
    }
  }
  // Four approaches per crossing; the four crossings of the two-lane main roads take both lanes in.
  EXPECT_EQ(incoming, 12 * 4 * 1 + 4 * 4 * 2);
  EXPECT_EQ(hits.size(), boxes.size());
}

TEST_F(CityTrafficLights, CrossingDirectionsAreNeverGreenTogether) {
  int greenSteps = 0;
  for (int step = 0; step < 3000; ++step) {
    engine.Frame(Time::FixedDelta());
    for (size_t i = 0; i + 1 < lights.size(); i += 2) {
      bool a = lights[i]->CurrentColor() == Color::Green, b = lights[i + 1]->CurrentColor() == Color::Green;
      ASSERT_FALSE(a && b) << "at " << Time::Now();
      greenSteps += a;
      for (TrafficLight* light : {lights[i], lights[i + 1]})
        for (const Ref<SceneObject>& box : light->LightAndObjects[0].Objects)
          ASSERT_EQ(box->ActiveSelf(), light->CurrentColor() != Color::Green) << "at " << Time::Now();
    }
  }
  EXPECT_GT(greenSteps, 0);
}

}  // namespace
}  // namespace bay
