#include <gtest/gtest.h>

#include <map>

#include "../runtime/runtime_fixture.h"
#include "content/city/city_road_maps.h"
#include "content/city/city_traffic_lights.h"
#include "content/layers.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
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
    auto boxesOf = [](const TrafficLight::LightObjects& entry) {
      std::vector<SceneObject*> found;
      for (const Ref<SceneObject>& o : entry.Objects)
        if (o->Get<BoxCollider>()) found.push_back(o.Get());
      return found;
    };
    const std::vector<SceneObject*> red = boxesOf(light->LightAndObjects[0]);
    EXPECT_EQ(red.size(), 2u);
    EXPECT_EQ(red, boxesOf(light->LightAndObjects[1]));  // stopped at yellow as at red
    EXPECT_TRUE(boxesOf(light->LightAndObjects[2]).empty());
    for (SceneObject* box : red) {
      EXPECT_EQ(box->layer, layers::kTrafficPseudoObstacles);
      EXPECT_TRUE(box->Get<BoxCollider>()->IsTrigger());
      boxes.push_back(box);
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

// What a driver waiting at a box sees: a signal pole of the plan on the kerb to his right, a little short of the box,
// its lamps facing him, and on it one lamp of each of the light's colours, a mesh and nothing solid.
TEST_F(CityTrafficLights, EveryStopBoxHasASignalPoleOnItsRightWhoseLampsFaceTheWaitingTraffic) {
  std::vector<const Prop*> poles;
  for (const Prop& p : plan.props)
    if (p.kind == PropKind::TrafficLight) poles.push_back(&p);
  ASSERT_EQ(poles.size(), 16u * 4u);
  for (TrafficLight* light : lights) {
    std::vector<Vec3> lampCentres[3];
    for (size_t k = 0; k < 3; ++k) {
      std::vector<SceneObject*> lamps;
      for (const Ref<SceneObject>& o : light->LightAndObjects[k].Objects)
        if (o->Get<MeshRenderer>()) lamps.push_back(o.Get());
      ASSERT_EQ(lamps.size(), 1u) << "colour " << k;
      EXPECT_FALSE(lamps[0]->Get<Collider>());
      const MeshData& mesh = lamps[0]->Get<MeshRenderer>()->mesh->Data();
      ASSERT_EQ(mesh.TriangleCount(), 2u * 12u);  // one lamp on each of the two approaches' poles
      for (size_t half = 0; half < 2; ++half) {
        Vec3 sum(0);
        const size_t n = mesh.positions.size() / 2;
        for (size_t v = half * n; v < (half + 1) * n; ++v) sum += mesh.positions[v];
        lampCentres[k].push_back(lamps[0]->transform.TransformPoint(sum / static_cast<float>(n)));
      }
    }
    for (const Ref<SceneObject>& boxRef : light->LightAndObjects[0].Objects) {
      const SceneObject* box = boxRef.Get();
      if (!box->Get<BoxCollider>()) continue;
      const Vec3 travel = box->transform.Forward(), right = box->transform.Right();
      const Prop* mine = nullptr;
      for (const Prop* pole : poles) {
        const Vec3 rel = Vec3(pole->position.x, 0, pole->position.y) - Vec3(box->transform.Position().x, 0,
                                                                            box->transform.Position().z);
        // Beside him as he waits with his nose at the box, not out in the crossing where he cannot see it.
        if (Length(rel) < 8 && Dot(rel, right) > 0 && Dot(rel, travel) < 0 && Dot(rel, travel) > -4) mine = pole;
      }
      ASSERT_TRUE(mine) << "no pole by the box at " << box->transform.Position().x << "," << box->transform.Position().z;
      EXPECT_LT(Dot(AngleAxis(mine->yaw, kVec3Up) * kVec3Forward, travel), -0.99f);
      // Red over yellow over green, each just in front of this pole.
      float heights[3];
      for (size_t k = 0; k < 3; ++k) {
        const Vec3* nearest = nullptr;
        for (const Vec3& c : lampCentres[k])
          if (Length(Vec3(c.x - mine->position.x, 0, c.z - mine->position.y)) < 0.3f) nearest = &c;
        ASSERT_TRUE(nearest) << "colour " << k;
        EXPECT_LT(Dot(*nearest - Vec3(mine->position.x, nearest->y, mine->position.y), travel), 0);
        heights[k] = nearest->y;
      }
      EXPECT_GT(heights[0], heights[1]);
      EXPECT_GT(heights[1], heights[2]);
    }
  }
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
        for (size_t k = 0; k < light->LightAndObjects.size(); ++k)
          for (const Ref<SceneObject>& o : light->LightAndObjects[k].Objects) {
            // A stop box stands at red and yellow; a lamp is lit only in its own colour.
            const bool lit = o->Get<BoxCollider>() ? light->CurrentColor() != Color::Green
                                                   : light->CurrentColor() == static_cast<Color>(k);
            ASSERT_EQ(o->ActiveSelf(), lit) << "at " << Time::Now();
          }
    }
  }
  EXPECT_GT(greenSteps, 0);
}

}  // namespace
}  // namespace bay
