/*
 * Turns each plan node that has a crossing's number of links into two scene objects, one per axis,
 * each carrying a TrafficLight. For each axis it first places trigger boxes on the incoming lanes,
 * then searches the plan's poles for those facing along that axis and bakes their lamps into one
 * mesh per colour. Boxes and lamp meshes meet in the light's per-colour object lists, and only
 * then is the light's object activated. The same axis test sorts links and poles, so an approach's
 * boxes and lamps end up under the same light.
 */
#include "content/city/city_traffic_lights.h"

#include <cmath>
#include <string>

#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/layers.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "population/traffic/traffic_light.h"

namespace bay {

namespace {

using Color = TrafficLight::TrafficLightColor;

/// One lamp of a signal head: its colour and its height above the pole's foot (m), on the face of the housing.
struct Lamp {
  Color color;
  palette::Srgb paint;
  float height;
};
// The order must match the red, yellow, green entries of LightAndObjects, since BuildCrossing
// pairs the two by index. Centres lie 0.28 m apart and lamps are 0.2 m high, which leaves 0.08 m
// between them.
constexpr Lamp kLamps[] = {{Color::Red, palette::Hex(0xFF2A1E), 3.28f},
                           {Color::Yellow, palette::Hex(0xFFC21E), 3.0f},
                           {Color::Green, palette::Hex(0x2EE86A), 2.72f}};
constexpr float kLampFace = 0.16f;               ///< In front of the pole's axis, just proud of the housing (m).
constexpr Vec3 kLampSize{0.2f, 0.2f, 0.04f};     ///< m.
constexpr float kPoleReach = 20;                 ///< Poles this near a crossing's centre belong to it (m).
constexpr float kLampGlow = 1.5f;                ///< Emission of a lit lamp, times its colour.

std::shared_ptr<Material> LampMaterial(const Lamp& lamp) {
  auto m = Material::Create(palette::Linear(lamp.paint), "SignalLamp");
  m->shading = Shading::Unlit;
  m->emission = Vec3(palette::Linear(lamp.paint)) * kLampGlow;
  return m;
}

/// Lanes each way of the plan's road between two nodes.
int LinesBetween(const CityPlan& plan, int a, int b) {
  // Links have no direction here, so an edge matches with its ends either way round; a pair
  // without an edge counts as one lane.
  for (const RoadEdge& e : plan.edges)
    if ((e.a == a && e.b == b) || (e.a == b && e.b == a)) return e.lineCount;
  return 1;
}

// The plan's y is the world's z. The sign is ignored, so opposite approaches share an axis, and an
// exact diagonal counts as east-west.
bool NorthSouth(Vec2 direction) { return std::fabs(direction.y) > std::fabs(direction.x); }

/// The lit lamps of one colour on the poles of one direction's approaches, as one mesh under the light.
SceneObject& LampsOf(const CityPlan& plan, Vec3 centre, bool northSouth, const Lamp& lamp, SceneObject& light) {
  MeshBuilder b("SignalLamps");
  b.SetColor(palette::kWhiteCotton);
  for (const Prop& pole : plan.props) {
    if (pole.kind != PropKind::TrafficLight) continue;
    const Vec3 foot(pole.position.x, CityPlan::kKerbHeight, pole.position.y);
    // Distance is measured flat. Every pole in reach is taken, so crossings must lie far enough
    // apart that no pole is within 20 m of two.
    if (Length(Vec3(foot.x - centre.x, 0, foot.z - centre.z)) > kPoleReach) continue;
    const Quat turn = AngleAxis(pole.yaw, kVec3Up);
    const Vec3 facing = turn * kVec3Forward;
    if (NorthSouth(Vec2(facing.x, facing.z)) != northSouth) continue;
    // Vertices are relative to the crossing's centre, because the parent light stands there
    // unrotated.
    b.Box({foot - centre + kVec3Up * lamp.height + facing * kLampFace, turn}, kLampSize);
  }
  SceneObject& o = SceneObject::Create("SignalLamps", &light);
  o.layer = layers::kDetail;
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(b.Build());
  r.materials = {LampMaterial(lamp)};
  r.castShadows = false;
  o.SetActive(false);
  return o;
}

void BuildCrossing(const CityPlan& plan, int node, SceneObject& parent) {
  const RoadNode& crossing = plan.nodes[static_cast<size_t>(node)];
  Vec3 centre(crossing.position.x, CityPlan::kGroundHeight, crossing.position.y);
  for (bool northSouth : {true, false}) {
    SceneObject& o = SceneObject::Create(std::string("TrafficLight ") + (northSouth ? "NS" : "EW"), &parent);
    o.transform.SetPosition(centre);
    // Inactive until the end of the loop body, so the light first becomes active with its lists
    // complete.
    o.SetActive(false);
    TrafficLight& light = o.Add<TrafficLight>();
    light.RedFirst = northSouth;
    std::vector<Ref<SceneObject>> boxes;
    // Lane count of the road being crossed, which decides how far back the boxes stand; the last
    // link on the other axis sets it.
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
      // For an arm leading north, travel is (0, 0, -1) and this gives (-1, 0, 0), the driver's
      // right when heading south.
      Vec3 right = Cross(-travel, kVec3Up);  // the side incoming traffic keeps to
      // The gap of 1 m plus half the 2 m box puts the box's centre 2 m outside the crossing road's
      // edge, so it covers 1 to 3 m.
      float back = CityPlan::RoadHalfWidth(crossLines) + CityTrafficLightSettings::kStopLineGap +
                   CityTrafficLightSettings::kStopBoxLength / 2;
      // Middle of the incoming lanes, measured from the road's centre line; the collider is as
      // wide as all of them together.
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
    // Traffic stops at yellow as at red.
    light.LightAndObjects = {{Color::Red, CityTrafficLightSettings::kRedTime, boxes},
                             {Color::Yellow, CityTrafficLightSettings::kYellowTime, boxes},
                             {Color::Green, CityTrafficLightSettings::kGreenTime, {}}};
    // Red and yellow list the same boxes but each gets its own lamp mesh; green holds only its
    // lamps.
    for (size_t k = 0; k < std::size(kLamps); ++k)
      light.LightAndObjects[k].Objects.emplace_back(&LampsOf(plan, centre, northSouth, kLamps[k], o));
    o.SetActive(true);
  }
}

}  // namespace

SceneObject& BuildCityTrafficLights(const CityPlan& plan, SceneObject* parent) {
  SceneObject& root = SceneObject::Create("TrafficLights", parent);
  for (size_t i = 0; i < plan.nodes.size(); ++i)
    if (plan.nodes[i].links.size() == CityPlan::kCrossingLinks) BuildCrossing(plan, static_cast<int>(i), root);
  return root;
}

}  // namespace bay
