#include "content/city/city_traffic_lights.h"

#include <cmath>
#include <string>

#include "content/layers.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "population/traffic/traffic_light.h"

namespace bay {

namespace {

constexpr size_t kCrossingLinks = 4;
using Color = TrafficLight::TrafficLightColor;

/// Lanes each way of the plan's road between two nodes.
int LinesBetween(const CityPlan& plan, int a, int b) {
  for (const RoadEdge& e : plan.edges)
    if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) return e.lineCount;
  return 1;
}

bool NorthSouth(Vec2 direction) { return std::fabs(direction.y) > std::fabs(direction.x); }

void BuildCrossing(const CityPlan& plan, int node, SceneObject& parent) {
  const RoadNode& crossing = plan.nodes[static_cast<size_t>(node)];
  Vec3 centre(crossing.position.x, CityPlan::kGroundHeight, crossing.position.y);
  for (bool northSouth : {true, false}) {
    SceneObject& o = SceneObject::Create(std::string("TrafficLight ") + (northSouth ? "NS" : "EW"), &parent);
    o.transform.SetPosition(centre);
    o.SetActive(false);
    TrafficLight& light = o.Add<TrafficLight>();
    light.RedFirst = northSouth;
    std::vector<Ref<SceneObject>> boxes;
    int crossLines = 1;
    for (int other : crossing.links) {
      Vec2 d = plan.nodes[static_cast<size_t>(other)].position - crossing.position;
      if (NorthSouth(d) != northSouth) crossLines = LinesBetween(plan, node, other);
    }
    for (int other : crossing.links) {
      Vec2 away = glm::normalize(plan.nodes[static_cast<size_t>(other)].position - crossing.position);
      if (NorthSouth(away) != northSouth) continue;
      int lines = LinesBetween(plan, node, other);
      Vec3 travel(-away.x, 0, -away.y);      // towards the crossing
      Vec3 right = Cross(-travel, kVec3Up);  // the side incoming traffic keeps to
      float back = CityPlan::RoadHalfWidth(crossLines) + CityTrafficLightSettings::kStopLineGap +
                   CityTrafficLightSettings::kStopBoxLength / 2;
      float aside = CityPlan::kLaneSpacer + CityPlan::kLaneWidth * static_cast<float>(lines) / 2;
      SceneObject& box = SceneObject::Create("StopBox", &o);
      box.layer = layers::kTrafficPseudoObstacles;
      box.transform.SetPositionAndRotation(
          centre - travel * back + right * aside + kVec3Up * (CityTrafficLightSettings::kStopBoxHeight / 2),
          LookRotation(travel));
      BoxCollider& collider = box.Add<BoxCollider>(Vec3(CityPlan::kLaneWidth * static_cast<float>(lines),
                                                        CityTrafficLightSettings::kStopBoxHeight,
                                                        CityTrafficLightSettings::kStopBoxLength));
      collider.SetTrigger(true);
      boxes.emplace_back(&box);
    }
    light.LightAndObjects = {{Color::Red, CityTrafficLightSettings::kRedTime, boxes},
                             {Color::Yellow, CityTrafficLightSettings::kYellowTime, boxes},
                             {Color::Green, CityTrafficLightSettings::kGreenTime, {}}};
    o.SetActive(true);
  }
}

}  // namespace

SceneObject& BuildCityTrafficLights(const CityPlan& plan, SceneObject* parent) {
  SceneObject& root = SceneObject::Create("TrafficLights", parent);
  for (size_t i = 0; i < plan.nodes.size(); ++i)
    if (plan.nodes[i].links.size() == kCrossingLinks) BuildCrossing(plan, static_cast<int>(i), root);
  return root;
}

}  // namespace bay
