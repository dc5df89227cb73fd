#include "content/vehicles/car_templates.h"
#include "vehicles/transformer/transformer.h"

#include <algorithm>

#include "content/art/humanoid.h"
#include "content/art/mesh_builder.h"
#include "content/layers.h"
#include "content/scenes/hud_minimap.h"
#include "content/sound/sound_library.h"
#include "content/templates/shared_template.h"
#include "content/vehicles/vehicle_kit.h"
#include "hud/marks/mark_for_mini_map.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/particle_system.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "player/sensors/water_sensor.h"
#include "vehicles/car/car_controller.h"
#include "vehicles/car/driver_grip.h"
#include "vehicles/car/simple_wheel_controller.h"
#include "vehicles/controllers/vehicle_sound.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "combat/explosions/explosion.h"
#include "vehicles/damage/car_damage.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/parts/car_parts.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/police/police_siren.h"

namespace bay {

namespace {

/// Sizes of a body shape (m). The origin is between the wheel centres at hub height.
struct ShapeSize {
  float length, width, bodyHeight;
  float cabinLength, cabinHeight, cabinOffset;  ///< Cabin centre along z.
  float wheelBase, track;
  bool bed = false;
  bool boxy = false;  ///< A tall painted cabin with windows at the front.
  float frontSeat = 0;  ///< The driver's seat and door this far ahead of the cabin's middle (a bus drives from its nose).
};

ShapeSize SizeOf(BodyShape shape) {
  switch (shape) {
    case BodyShape::Saloon:
      return {4.4f, 1.8f, 0.62f, 2.2f, 0.52f, -0.25f, 2.7f, 1.66f};
    case BodyShape::Hatchback:
      return {3.8f, 1.72f, 0.64f, 2.1f, 0.56f, -0.45f, 2.4f, 1.58f};
    case BodyShape::Pickup:
      return {4.9f, 1.86f, 0.72f, 1.5f, 0.6f, 0.35f, 3.0f, 1.7f, true};
    case BodyShape::Van:
      return {4.8f, 1.9f, 0.75f, 3.7f, 1.0f, -0.5f, 3.0f, 1.72f, false, true};
    case BodyShape::Bus:
      // Short enough that, called up 5 m ahead of the hero along its length, its tail stands clear of him.
      return {9.2f, 2.45f, 0.95f, 8.9f, 1.75f, 0, 5.6f, 2.05f, false, true, 3.5f};
  }
  return {};
}

/// A siren is made to carry: full within a block and heard some streets away, where an engine has long faded.
constexpr float kSirenFullWithin = 20;   ///< m.
constexpr float kSirenHeardWithin = 300;  ///< m.
constexpr float kWheelRadius = 0.36f;         ///< m.
constexpr float kWheelWidth = 0.24f;          ///< m.
constexpr float kBodyBottom = -0.12f;         ///< Underside above the hub line (m).
constexpr float kSuspensionDistance = 0.3f;   ///< m.
constexpr float kSpring = 42000;              ///< N/m for a 1500 kg car.
constexpr float kDamper = 5000;               ///< N·s/m.
constexpr float kForwardStiffness = 1.4f;     ///< Grip along the tyre.
constexpr float kSidewaysStiffness = 1.6f;    ///< Grip across the tyre: corners without spinning out.
/// While the player drives, the tyres grip harder across, and a locked tyre still gives all of its grip as it skids
/// (a traffic car's, half of it): his brakes stop the car from 50 km/h in about 5 m, as an action game's do, and a car
/// he brakes into a crossing's corner at 75 km/h comes round within the street it turns into, the light hatchback's
/// tail stepping out a little. On the traffic's tyres, the brakes took 9 m and the car ran on past the corner.
constexpr float kDriversSidewaysStiffness = 2.2f;
constexpr float kDriversForwardSkid = 1.1f;
constexpr float kDrag = 0.08f;                ///< 1/s: the wheels keep their torque past top speed.
constexpr float kAngularDrag = 1.5f;          ///< 1/s: the yaw torque settles instead of spinning on.
/// m/s² a car slows by off the throttle: let go at 50 km/h, it is down to a walk some 50 m on, as a car in gear is.
constexpr float kCoastingDeceleration = 1.2f;
/// The driven car's body against what it meets at a crawl: a painted panel scrapes along a wall, so a car that ran
/// into one at an angle and stands against it slides along it, and its turned wheels take its nose away from it.
/// Faster, and parked, it keeps the usual friction.
constexpr PhysicsMaterial kScrapingBody{0.1f, 0.1f, 0, FrictionCombine::Minimum};
constexpr float kScrapingSpeed = 15;  ///< km/h.
constexpr float kCentreOfMassHeight = 0.05f;  ///< m above the hub line: low, so it leans but never rolls.
constexpr float kExitDistance = 1.6f;         ///< m free beside a door to get out.
constexpr float kReferenceMass = 1500;        ///< kg the suspension is tuned for.
constexpr float TrafficSeatLift = 0.5f;       ///< Traffic drivers sit this far above their point (m).
constexpr float kDriverSideOffset = 0.38f;    ///< The driver sits this far left of the middle (m).
constexpr float kSeatRootHeight = -0.42f;     ///< The seated figure's feet line below the hub line (m).
constexpr float kDriverForward = 0.05f;       ///< The driver sits this far ahead of the cabin's middle (m).

std::shared_ptr<Material> PaintMaterial() {
  static auto m = Material::Create(Vec4(1), "Body");
  return m;
}
std::shared_ptr<Material> LightMaterial() {
  static auto m = [] {
    auto l = Material::Create(Vec4(1), "Lights");
    l->emission = Vec3(0.8f);
    return l;
  }();
  return m;
}
AudioSource& Source(SceneObject& o, float spatial, float volume = 1) {
  auto& source = o.Add<AudioSource>();
  source.spatialBlend = spatial;
  source.volume = volume;
  source.mixerGroup = kWorldSoundGroup;
  source.minDistance = 4;
  source.maxDistance = 120;
  FollowGameSounds(source);
  return source;
}

std::shared_ptr<Material> GlowMaterial(palette::Srgb colour, const char* name) {
  auto m = Material::Create(palette::Linear(colour), name);
  m->shading = Shading::Unlit;
  m->emission = Vec3(palette::Linear(colour)) * 2.0f;
  return m;
}

SceneObject& MeshChild(SceneObject& parent, const std::string& name, MeshData mesh,
                       std::vector<std::shared_ptr<Material>> materials);

constexpr float kLightBarWidth = 1.2f;   ///< m across the roof bar, lamps included.
constexpr float kLightBarDepth = 0.28f;  ///< m along the car.
constexpr float kLightBarHeight = 0.26f; ///< m from the cabin's top to the top of the lit lamps.

/// The roof bar's own box on the body: the cabin's box ends under it, so the view over a parked police car and a
/// shot at the lamps would pass through them.
void LightBarCollider(SceneObject& hull, const ShapeSize& s) {
  const float cabinTop = kBodyBottom + s.bodyHeight + s.cabinHeight;
  hull.Add<BoxCollider>(Vec3(kLightBarWidth, kLightBarHeight, kLightBarDepth),
                        Vec3(0, cabinTop + kLightBarHeight * 0.5f, s.cabinOffset - s.cabinLength * 0.06f));
}

/// Roof lamps that light over the bar, one object a colour, flashed by the siren.
void AddSiren(SceneObject& root, const ShapeSize& s) {
  auto& siren = root.Add<PoliceSiren>();
  float roofTop = kBodyBottom + s.bodyHeight + s.cabinHeight + 0.04f;
  float roofZ = s.cabinOffset - s.cabinLength * 0.06f;
  auto lamp = [&](const char* name, float side, palette::Srgb colour) -> SceneObject& {
    MeshBuilder b(name);
    b.SetColor(colour);
    b.BevelBox({Vec3(side * 0.32f, roofTop + 0.14f, roofZ)}, Vec3(0.52f, 0.16f, 0.26f), 0.04f);
    SceneObject& o = MeshChild(root, name, b.Build(), {GlowMaterial(colour, name)});
    o.SetActive(false);
    return o;
  };
  siren.RedLight = lamp("RedLight", -1, palette::kSirenRed);
  siren.BlueLight = lamp("BlueLight", 1, palette::kSirenBlue);
  SceneObject& speaker = SceneObject::CreateTemplate("Siren", &root);
  siren.SirenAudioSource = Source(speaker, 1);
  siren.SirenAudioSource->minDistance = kSirenFullWithin;
  siren.SirenAudioSource->maxDistance = kSirenHeardWithin;
  siren.SirenSound = sounds::Clip("Siren");
  // On the minimap a chasing police car blinks red and blue; it has no arrow at the map's edge.
  auto mark = [&](const char* name, palette::Srgb colour) -> SceneObject& {
    SceneObject& o = SceneObject::CreateTemplate(name, &root);
    o.SetActive(false);
    auto& onMap = o.Add<MarkForMiniMap>();
    StyleMiniMapMark(onMap, textures::Icon::Car, colour);
    onMap.ArrowImage = nullptr;
    onMap.SortLayer = 0.5f;  // under the mission marks
    return o;
  };
  siren.RedMark = mark("RedMark", palette::kSirenRed);
  siren.BlueMark = mark("BlueMark", palette::kSirenBlue);
}

std::shared_ptr<Material> BrakeMaterial() {
  static auto m = [] {
    auto l = Material::Create(palette::Linear(palette::kTaillight), "BrakeLights");
    l->shading = Shading::Unlit;
    l->emission = Vec3(1.0f, 0.1f, 0.1f);
    return l;
  }();
  return m;
}

SceneObject& MeshChild(SceneObject& parent, const std::string& name, MeshData mesh,
                       std::vector<std::shared_ptr<Material>> materials) {
  SceneObject& o = SceneObject::CreateTemplate(name, &parent);
  o.layer = layers::kBigDynamic;
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(std::move(mesh));
  r.materials = std::move(materials);
  return o;
}

SceneObject& Marker(SceneObject& parent, const std::string& name, const Vec3& at) {
  SceneObject& o = SceneObject::CreateTemplate(name, &parent);
  o.transform.SetLocalPosition(at);
  return o;
}

/// Body, cabin glass, bumpers and lamps, painted by vertex colour; lamps on sub-mesh 1.
MeshData BodyMesh(const CarSpec& spec, const ShapeSize& s) {
  MeshBuilder b(spec.name + "Body");
  float top = kBodyBottom + s.bodyHeight;
  float mid = kBodyBottom + s.bodyHeight * 0.5f;
  // Lower body, with the accent band along the sides below the waist.
  b.SetColor(spec.accent);
  b.BevelBox({Vec3(0, kBodyBottom + s.bodyHeight * 0.3f, 0)}, Vec3(s.width, s.bodyHeight * 0.6f, s.length), 0.08f);
  b.SetColor(spec.paint);
  b.BevelBox({Vec3(0, kBodyBottom + s.bodyHeight * 0.78f, 0)},
             Vec3(s.width - 0.02f, s.bodyHeight * 0.44f, s.length - 0.06f), 0.1f);
  // Cabin: glass house with a painted roof.
  float pillar = 0.08f;
  if (s.boxy) {
    // A van's cabin is painted metal with a windscreen and front side windows.
    b.SetColor(spec.paint);
    b.Push(Vec3(0, top, s.cabinOffset));
    b.TaperBox(Vec2(s.width - 0.12f, s.cabinLength), Vec2(s.width - 0.2f, s.cabinLength - 0.3f), s.cabinHeight - pillar,
               Vec2(0, -0.15f));
    b.Pop();
    b.SetColor(palette::kGlassDark);
    float front = s.cabinOffset + s.cabinLength * 0.5f;
    b.TaperBox({Vec3(0, top + 0.12f, front - 0.55f)}, Vec2(s.width - 0.1f, 1.0f), Vec2(s.width - 0.18f, 0.7f),
               s.cabinHeight * 0.55f, Vec2(0, -0.2f));
    // A bus has its windows all down its sides, behind the driver's.
    if (s.frontSeat > 0) {
      b.Box({Vec3(0, top + s.cabinHeight * 0.55f, s.cabinOffset - 0.5f)},
            Vec3(s.width - 0.1f, s.cabinHeight * 0.42f, s.cabinLength - 2.4f));
      b.Box({Vec3(0, top + s.cabinHeight * 0.55f, s.cabinOffset - s.cabinLength * 0.5f + 0.05f)},
            Vec3(s.width - 0.6f, s.cabinHeight * 0.42f, 0.12f));  // rear window
      // The destination board over the windscreen.
      b.SetColor(palette::kPaintOrange);
      b.Box({Vec3(0, top + s.cabinHeight - 0.28f, front + 0.02f)}, Vec3(s.width - 0.5f, 0.26f, 0.06f));
    }
  } else {
    b.SetColor(palette::kGlassDark);
    b.Push(Vec3(0, top, s.cabinOffset));
    b.TaperBox(Vec2(s.width - 0.16f, s.cabinLength), Vec2(s.width - 0.36f, s.cabinLength * 0.62f),
               s.cabinHeight - pillar, Vec2(0, -s.cabinLength * 0.06f));
    b.Pop();
  }
  b.SetColor(spec.paint);
  b.BevelBox({Vec3(0, top + s.cabinHeight - pillar, s.cabinOffset - s.cabinLength * 0.06f)},
             Vec3(s.width - 0.34f, pillar * 2, s.cabinLength * 0.64f), 0.04f);
  if (s.bed) {
    float bedStart = s.cabinOffset - s.cabinLength * 0.5f;
    float bedLength = bedStart + s.length * 0.5f - 0.05f;
    b.SetColor(spec.paint);
    for (float side : {-1.0f, 1.0f}) {
      b.Box({Vec3(side * (s.width * 0.5f - 0.05f), top + 0.2f, bedStart - bedLength * 0.5f)},
            Vec3(0.1f, 0.4f, bedLength));
    }
    b.Box({Vec3(0, top + 0.2f, -s.length * 0.5f + 0.08f)}, Vec3(s.width - 0.1f, 0.4f, 0.1f));
    b.SetColor(palette::kCharcoal);
    b.Box({Vec3(0, top + 0.01f, bedStart - bedLength * 0.5f)}, Vec3(s.width - 0.2f, 0.02f, bedLength - 0.1f));
  }
  // Bumpers and wheel arches.
  b.SetColor(palette::kCharcoal);
  for (float end : {-1.0f, 1.0f}) {
    b.BevelBox({Vec3(0, kBodyBottom + 0.12f, end * (s.length * 0.5f + 0.03f))}, Vec3(s.width + 0.04f, 0.22f, 0.14f),
               0.05f);
  }
  // Lamps.
  b.SetMaterial(1);
  for (float x : {-1.0f, 1.0f}) {
    b.SetColor(palette::kHeadlight);
    b.Box({Vec3(x * (s.width * 0.5f - 0.28f), mid + 0.06f, s.length * 0.5f + 0.005f)}, Vec3(0.34f, 0.14f, 0.02f));
    b.SetColor(palette::kTaillight);
    b.Box({Vec3(x * (s.width * 0.5f - 0.2f), mid + 0.08f, -s.length * 0.5f - 0.005f)}, Vec3(0.26f, 0.14f, 0.02f));
  }
  b.SetMaterial(0);
  // Roof sign.
  float roofTop = top + s.cabinHeight + pillar * 0.5f;
  float roofZ = s.cabinOffset - s.cabinLength * 0.06f;
  if (spec.roof == RoofSign::Taxi) {
    b.SetColor(palette::kPaintWhite);
    b.TaperBox({Vec3(0, roofTop, roofZ)}, Vec2(0.7f, 0.3f), Vec2(0.6f, 0.22f), 0.2f);
    b.SetColor(palette::kPaintBlack);
    for (float side : {-1.0f, 1.0f}) {
      b.Box({Vec3(0, roofTop + 0.1f, roofZ + side * 0.14f)}, Vec3(0.5f, 0.08f, 0.01f));
    }
  } else if (spec.roof == RoofSign::PoliceLights) {
    b.SetColor(palette::kCharcoal);
    b.Box({Vec3(0, roofTop + 0.04f, roofZ)}, Vec3(1.2f, 0.08f, 0.28f));
    b.SetMaterial(1);
    for (float side : {-1.0f, 1.0f}) {
      b.SetColor(side < 0 ? palette::kSirenRed : palette::kSirenBlue);
      b.BevelBox({Vec3(side * 0.32f, roofTop + 0.14f, roofZ)}, Vec3(0.5f, 0.14f, 0.24f), 0.04f);
    }
    b.SetMaterial(0);
  }
  return b.Build();
}

MeshData WheelMesh() {
  MeshBuilder b("Wheel");
  // The cylinder runs along y; lay it on its side so it spins about x.
  b.Push(Vec3(-kWheelWidth * 0.5f, 0, 0), QuatFromEuler(Vec3(0, 0, -90)));
  b.SetColor(palette::kTyre);
  b.Cylinder(kWheelRadius, kWheelRadius, kWheelWidth, 16);
  b.SetColor(palette::kRim);
  for (float y : {-0.005f, kWheelWidth - 0.01f}) {
    b.Cylinder({Vec3(0, y, 0)}, kWheelRadius * 0.6f, kWheelRadius * 0.6f, 0.015f, 10);
  }
  // Spokes show the wheel turning.
  b.SetColor(palette::kChrome);
  for (int i = 0; i < 3; ++i) {
    b.Box({Vec3(0, kWheelWidth + 0.005f, 0), QuatFromEuler(Vec3(0, float(i) * 60, 0))},
          Vec3(kWheelRadius * 1.1f, 0.02f, 0.06f));
  }
  b.Pop();
  return b.Build();
}

void AddWheels(SceneObject& root, DrivableCar& car, SteeringWheels& steering, const ShapeSize& s, float mass) {
  SceneObject& holder = SceneObject::CreateTemplate("Wheels", &root);
  car.Wheels = holder;
  static const std::shared_ptr<const MeshData> wheelMesh = std::make_shared<const MeshData>(WheelMesh());
  float springScale = mass / kReferenceMass;
  const struct {
    const char* name;
    float x, z;
    bool steered;
  } spots[] = {
      {"FrontLeft", -1, 1, true}, {"FrontRight", 1, 1, true}, {"RearLeft", -1, -1, false}, {"RearRight", 1, -1, false}};
  for (const auto& spot : spots) {
    SceneObject& w = SceneObject::CreateTemplate(spot.name, &holder);
    w.layer = layers::kBigDynamic;
    w.transform.SetLocalPosition(
        Vec3(spot.x * s.track * 0.5f, kSuspensionDistance * 0.5f, spot.z * s.wheelBase * 0.5f));
    auto& wheel = w.Add<WheelCollider>();
    wheel.radius = kWheelRadius;
    wheel.suspensionDistance = kSuspensionDistance;
    wheel.suspensionSpring.spring = kSpring * springScale;
    wheel.suspensionSpring.damper = kDamper * springScale;
    wheel.forwardFriction.stiffness = kForwardStiffness;
    wheel.sidewaysFriction.stiffness = kSidewaysStiffness;
    auto& model = SceneObject::CreateTemplate("Model", &w);
    model.layer = layers::kBigDynamic;
    auto& r = model.Add<MeshRenderer>();
    r.mesh = Mesh::Create(MeshData(*wheelMesh));
    r.materials = {PaintMaterial()};
    // The model follows the collider's pose; mirror the left wheels so the spokes face out.
    if (spot.x < 0) model.transform.SetLocalScale(Vec3(-1, 1, 1));
    w.Add<SimpleWheelController>();
    if (spot.steered) steering.Wheels.push_back(wheel);
  }
}

/// The body as it is shaped: the lower body end to end and the narrower cabin on it, so contacts (and dents) fall
/// where the paint is.
void HullColliders(SceneObject& o, const ShapeSize& s) {
  o.Add<BoxCollider>(Vec3(s.width, s.bodyHeight, s.length), Vec3(0, kBodyBottom + s.bodyHeight * 0.5f, 0));
  float top = kBodyBottom + s.bodyHeight;
  o.Add<BoxCollider>(Vec3(s.width - 0.16f, s.cabinHeight, s.cabinLength), Vec3(0, top + s.cabinHeight * 0.5f, s.cabinOffset));
}

// ---- Damage: dentable bodies, smoke and fire, the blast and the wreck ----

constexpr float kDentEdge = 0.22f;          ///< Longest body edge (m): dents need vertices well inside their reach.
constexpr float kWreckWheelMass = 25;       ///< kg.
constexpr float kWreckWheelPush = 9000;     ///< N for one step: the wheels fly a few metres.
constexpr float kWreckFireRadius = 0.8f;    ///< m across the wreck's flames.
constexpr float kTyreTriggerHeight = 0.36f;  ///< The burst sensor spans the hub, clear of the road.
/// Share of its own top speed above which a touch bursts a car's tyre: only a hard knock at speed does, and every
/// car, the slow van and bus as well as the police car, can go that fast.
constexpr float kTirePopShare = 0.7f;
constexpr float kTyreReachPastNose = 0.1f;  ///< m the front sensors reach past the body, so a head-on blow meets them.

/// One corner of a triangle with everything that is carried along when it is split.
struct Corner {
  Vec3 position, normal;
  Vec2 uv;
  Vec4 color;
};

Corner Mid(const Corner& a, const Corner& b) {
  return {(a.position + b.position) * 0.5f, a.normal, (a.uv + b.uv) * 0.5f, (a.color + b.color) * 0.5f};
}

/// Halves the longest edge until none is longer than `maxEdge`. An edge is always cut at its middle, so the two
/// triangles that share it end with the same points along it and the dented surface stays closed.
void Split(const Corner& a, const Corner& b, const Corner& c, float maxEdge, std::vector<Corner>& out, int depth) {
  float ab = Length(b.position - a.position), bc = Length(c.position - b.position),
        ca = Length(a.position - c.position);
  float longest = std::max({ab, bc, ca});
  if (longest <= maxEdge || depth > 12) {
    out.insert(out.end(), {a, b, c});
    return;
  }
  if (longest == ab) {
    Corner m = Mid(a, b);
    Split(a, m, c, maxEdge, out, depth + 1);
    Split(m, b, c, maxEdge, out, depth + 1);
  } else if (longest == bc) {
    Corner m = Mid(b, c);
    Split(a, b, m, maxEdge, out, depth + 1);
    Split(a, m, c, maxEdge, out, depth + 1);
  } else {
    Corner m = Mid(c, a);
    Split(a, b, m, maxEdge, out, depth + 1);
    Split(m, b, c, maxEdge, out, depth + 1);
  }
}

/// A body mesh fine enough to dent: no edge longer than `maxEdge`, sub-meshes kept.
MeshData Subdivide(const MeshData& in, float maxEdge) {
  MeshData out;
  out.name = in.name;
  auto corner = [&](uint32_t i) {
    return Corner{in.positions[i], i < in.normals.size() ? in.normals[i] : kVec3Up,
                  i < in.uvs.size() ? in.uvs[i] : Vec2(0), i < in.colors.size() ? in.colors[i] : Vec4(1)};
  };
  std::vector<SubMesh> subs = in.subMeshes;
  if (subs.empty()) subs.push_back(SubMesh{0, static_cast<uint32_t>(in.indices.size()), 0});
  for (const SubMesh& sub : subs) {
    std::vector<Corner> corners;
    for (uint32_t t = sub.firstIndex; t + 2 < sub.firstIndex + sub.indexCount + 0u; t += 3)
      Split(corner(in.indices[t]), corner(in.indices[t + 1]), corner(in.indices[t + 2]), maxEdge, corners, 0);
    SubMesh part{static_cast<uint32_t>(out.indices.size()), 0, sub.material};
    for (const Corner& k : corners) {
      out.indices.push_back(static_cast<uint32_t>(out.positions.size()));
      out.positions.push_back(k.position);
      out.normals.push_back(k.normal);
      out.uvs.push_back(k.uv);
      out.colors.push_back(k.color);
    }
    part.indexCount = static_cast<uint32_t>(out.indices.size()) - part.firstIndex;
    if (!in.subMeshes.empty()) out.subMeshes.push_back(part);
  }
  return out;
}


/// A pooled effect: the root stays level under its attachment point, its emitters point up.
SceneObject& EffectTemplate(const char* name) {
  SceneObject& o = SceneObject::CreateTemplate(name);
  o.layer = layers::kEffects;
  return o;
}
SceneObject& Emitter(SceneObject& parent, const char* name) {
  SceneObject& o = SceneObject::CreateTemplate(name, &parent);
  o.layer = layers::kEffects;
  o.transform.SetLocalRotation(QuatFromEuler(Vec3(-90, 0, 0)));  // emitters shoot along +z
  return o;
}

/// The three smoke steps: thin grey, thick dark, and fire under black smoke. Every kit of the scene's build hands on
/// the same three, since the pools know them by name.
void BuildSmokes(CarKit& kit) {
  using vehicle_kit::AddPlume;
  kit.smokeLow = &SharedTemplate("CarSmokeLow", []() -> SceneObject& {
    SceneObject& low = EffectTemplate("CarSmokeLow");
    AddPlume(Emitter(low, "Smoke"),
             {.colour = {0.75f, 0.75f, 0.75f, 0.4f}, .rate = 8, .size = 0.4f, .life = 1.8f, .speed = 1.6f});
    return low;
  });
  kit.smokeMedium = &SharedTemplate("CarSmokeMedium", []() -> SceneObject& {
    SceneObject& medium = EffectTemplate("CarSmokeMedium");
    AddPlume(Emitter(medium, "Smoke"),
             {.colour = {0.32f, 0.31f, 0.3f, 0.65f}, .rate = 16, .size = 0.6f, .life = 2.4f, .speed = 2.0f});
    return medium;
  });
  kit.smokeCritical = &SharedTemplate("CarSmokeCritical", []() -> SceneObject& {
    SceneObject& critical = EffectTemplate("CarSmokeCritical");
    AddPlume(Emitter(critical, "Smoke"),
             {.colour = {0.12f, 0.11f, 0.1f, 0.85f}, .rate = 26, .size = 0.9f, .life = 3.2f, .speed = 2.6f});
    auto& fire = AddPlume(Emitter(critical, "Flames"),
                          {.colour = {1, 0.55f, 0.12f, 0.95f}, .rate = 34, .size = 0.5f, .life = 0.6f, .speed = 1.8f});
    fire.startColorAlt = Vec4(1, 0.85f, 0.3f, 0.95f);
    fire.sizeOverLifeEnd = 0.3f;
    fire.radius = 0.45f;
    return critical;
  });
}

/// The blast of a car: it hurts and throws what stands near; its flash and fire are on the wreck.
SceneObject& CarExplosion() {
  SceneObject& o = SceneObject::CreateTemplate("CarExplosion");
  o.layer = layers::kEffects;
  auto& e = o.Add<Explosion>();
  e.ExplosionRange = 9;
  e.MaxDamage = 180;
  e.MaxForce = 900;
  e.ChangeHumanOnRagdoll = true;
  // Tuned to the bodies' masses: a person near the car is knocked over and thrown a few metres.
  e.ForceMultipliers.human = 0.15f;
  e.ForceMultipliers.ragdoll = 0.08f;
  e.AffectedLayerMask = ~int32_t(1u << layers::kEffects);
  e.ExplosionBlockerLayerMask = int32_t((1u << layers::kTerrain) | (1u << layers::kSimpleStaticObject));
  return o;
}

/// The sparks a body throws as it scrapes along a wall or a car: one burst, flung the way the scrape runs.
SceneObject& ScratchSparks() {
  SceneObject& o = EffectTemplate("CarScratchSparks");
  auto& sparks = o.Add<ParticleSystem>();
  sparks.loop = false;
  sparks.duration = 0.4f;
  sparks.rate = 0;
  sparks.bursts = {{0, 26}};
  sparks.lifetimeMin = 0.3f;
  sparks.lifetimeMax = 0.55f;
  sparks.speedMin = 3;
  sparks.speedMax = 8;
  // Soft dots fade towards their rims, so they are drawn larger than a spark is to read from the chase view.
  sparks.sizeMin = 0.1f;
  sparks.sizeMax = 0.18f;
  sparks.sizeOverLifeEnd = 0.4f;
  sparks.startColor = Vec4(1, 0.92f, 0.5f, 1);
  sparks.startColorAlt = Vec4(1, 0.7f, 0.25f, 1);
  sparks.coneAngle = 30;
  sparks.radius = 0.05f;
  sparks.gravity = 0.8f;
  sparks.colorOverLifeEnd = Vec4(1, 0.6f, 0.2f, 0.3f);
  return o;
}

/// A tyre off its rim: a light rolling body.
SceneObject& LooseTyre() {
  SceneObject& o = SceneObject::CreateTemplate("LooseTyre");
  o.layer = layers::kSmallDynamic;
  o.Add<Rigidbody>(18.0f);
  o.Add<SphereCollider>(kWheelRadius);
  MeshBuilder b("LooseTyre");
  b.Push(Vec3(-kWheelWidth * 0.5f, 0, 0), QuatFromEuler(Vec3(0, 0, -90)));
  b.SetColor(palette::kTyre);
  b.Cylinder(kWheelRadius, kWheelRadius, kWheelWidth, 14);
  b.Pop();
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(b.Build());
  r.materials = {PaintMaterial()};
  return o;
}


/// What is left after the blast: the charred shell on a body of its own, four wheels that fly off, a fireball,
/// flames and smoke that go on burning, and the bang.
SceneObject& Wreck(const CarSpec& spec, const ShapeSize& s, const MeshData& body) {
  SceneObject& root = SceneObject::CreateTemplate(spec.name + "Wreck");
  root.layer = layers::kBigDynamic;
  auto& rb = root.Add<Rigidbody>(spec.mass * 0.8f);
  rb.SetDrag(0.05f);
  rb.SetAngularDrag(0.8f);
  SceneObject& shell = MeshChild(root, "Shell", vehicle_kit::Charred(body), {PaintMaterial(), PaintMaterial()});
  float hullHeight = s.bodyHeight + s.cabinHeight;
  HullColliders(shell, s);
  auto& wreck = root.Add<DestroyedCar>();
  wreck.WheelPushStrength = kWreckWheelPush;
  static const std::shared_ptr<const MeshData> wheelMesh = std::make_shared<const MeshData>(WheelMesh());
  for (float x : {-1.0f, 1.0f})
    for (float z : {-1.0f, 1.0f}) {
      SceneObject& w = SceneObject::CreateTemplate(x < 0 ? "WheelLeft" : "WheelRight", &root);
      w.layer = layers::kSmallDynamic;
      w.transform.SetLocalPosition(Vec3(x * s.track * 0.5f, 0, z * s.wheelBase * 0.5f));
      auto& body = w.Add<Rigidbody>(kWreckWheelMass);
      w.Add<SphereCollider>(kWheelRadius);
      auto& r = w.Add<MeshRenderer>();
      r.mesh = Mesh::Create(vehicle_kit::Charred(MeshData(*wheelMesh)));
      r.materials = {PaintMaterial()};
      if (x < 0) r.Owner().transform.SetLocalScale(Vec3(-1, 1, 1));
      (x < 0 ? wreck.LeftWheels : wreck.RightWheels).push_back(body);
    }
  vehicle_kit::AddWreckFire(root, Vec3(0, kBodyBottom + s.bodyHeight, 0),
                            Vec3(0, kBodyBottom + hullHeight * 0.6f, s.length * 0.2f), kWreckFireRadius);
  return root;
}

/// A trigger across each wheel's hub that bursts the tyre on a hard touch, read off the car's speed. A front wheel's
/// reaches forward past the nose: the body stops the car at what it hits before the hub gets there.
void AddTyreBursts(SceneObject& root, DrivableCar& car, SpeedCalculator& speed, const CarKit& kit, const ShapeSize& s,
                   float topSpeed) {
  if (!car.Wheels || !kit.looseTyre) return;
  for (Transform* t : car.Wheels->transform.Children()) {
    SceneObject& w = t->Owner();
    auto* wheel = w.Get<WheelCollider>();
    if (!wheel) continue;
    SceneObject& sensor = SceneObject::CreateTemplate("TyreSensor", &root);
    sensor.layer = layers::kBigDynamic;
    Vec3 hub = w.transform.LocalPosition() - Vec3(0, kSuspensionDistance * 0.5f, 0);
    sensor.transform.SetLocalPosition(hub);
    const float back = hub.z - kWheelRadius - 0.05f;
    const float ahead = hub.z > 0 ? s.length * 0.5f + kTyreReachPastNose : hub.z + kWheelRadius + 0.05f;
    auto& box = sensor.Add<BoxCollider>(Vec3(kWheelWidth + 0.1f, kTyreTriggerHeight, ahead - back),
                                        Vec3(0, 0, (ahead + back) * 0.5f - hub.z));
    box.SetTrigger(true);
    auto& burst = sensor.Add<TireDamageScript>();
    burst.Player = speed;
    burst.TireMesh = w.transform.Find("Model") ? &w.transform.Find("Model")->Owner() : nullptr;
    burst.TireRigid = kit.looseTyre;
    burst.TheWheelCollider = *wheel;
    burst.PopedTireSpawnPos = sensor;
    burst.TirePopSpeed = topSpeed * kTirePopShare / 3.6f * SpeedCalculator::kMilesPerHourPerMetrePerSecond;
  }
}

/// The driver's pose as bone objects with the rig's names: the player's bones are blended onto these.
SceneObject& SeatSkeleton(SceneObject& parent, const ShapeSize& s) {
  return vehicle_kit::SeatSkeleton(
      parent, Vec3(-kDriverSideOffset, kSeatRootHeight, s.cabinOffset + s.frontSeat + kDriverForward), "Drive");
}

/// The two front doors, shown while the specific is attached: each swings out on its front hinge and shut again
/// when its trigger fires, in `time` seconds. The animator sits on the specific, so the pose it leaves is reset
/// from the template when the specific goes back to its pool.
void Doors(SceneObject& specificObject, CarSpecific& specific, const CarSpec& spec, const ShapeSize& s, float time) {
  // A bus's door is the driver's own, by his seat, not half its side.
  const float length = s.frontSeat > 0 ? 1.1f : s.cabinLength * 0.55f;
  const float hingeZ = s.frontSeat > 0 ? s.cabinOffset + s.frontSeat + 0.9f : s.cabinOffset + s.cabinLength * 0.35f;
  const float height = s.bodyHeight * 0.5f;
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "CarDoors";
  controller->Trigger(CarSpecific::kLeftDoorOpenTrigger)
      .Trigger(CarSpecific::kRightDoorOpenTrigger)
      .Bool(CarSpecific::kEnterInCarAnimatorBool);
  auto& base = controller->Layer("Base");
  base.State("Closed", nullptr);
  for (float side : {-1.0f, 1.0f}) {
    const bool left = side < 0;
    const char* name = left ? "DoorL" : "DoorR";
    SceneObject& hinge = SceneObject::CreateTemplate(name, &specificObject);
    hinge.layer = layers::kBigDynamic;
    const Vec3 at(side * (s.width * 0.5f + 0.012f), kBodyBottom + s.bodyHeight * 0.56f, hingeZ);
    hinge.transform.SetLocalPosition(at);
    MeshBuilder b(name);
    b.SetColor(spec.paint);
    b.Push(Vec3(0, 0, -length * 0.5f));
    b.BevelBox(Vec3(0.04f, height, length), 0.015f);
    b.Pop();
    b.SetColor(palette::kChrome);
    b.Push(Vec3(side * 0.025f, height * 0.22f, -length * 0.82f));
    b.Box(Vec3(0.02f, 0.03f, 0.14f));
    b.Pop();
    auto& r = hinge.Add<MeshRenderer>();
    r.mesh = Mesh::Create(b.Build());
    r.materials = {PaintMaterial()};
    specific.BodyRenderers.push_back(r);

    vehicle_kit::AddDoorSwing(base, left ? CarSpecific::kLeftDoorOpenTrigger : CarSpecific::kRightDoorOpenTrigger, name,
                              at, left ? 65.0f : -65.0f, time);
  }
  auto& animator = specificObject.Add<Animator>();
  animator.SetController(controller);
  specific.CarAnimator = animator;
}

SceneObject& Specific(const CarSpec& spec, const ShapeSize& s) {
  SceneObject& o = SceneObject::CreateTemplate(spec.name + "Specific");
  auto& specific = o.Add<CarSpecific>();
  const float height = kBodyBottom + s.bodyHeight + s.cabinHeight + kWheelRadius + kSuspensionDistance * 0.5f;
  vehicle_kit::SetOutline(specific, spec.model, Vec3(s.width, height, s.length), vehicle_kit::kArrowOverRoof);
  specific.GetOutAnimationTime = 1;
  specific.EngineSounds = sounds::GearedEngine("EngineCar");
  specific.GearShiftSound = sounds::Clip("GearShift");
  specific.BrakeSound = sounds::Clip("TyreSqueal");
  MeshBuilder b("BrakeLights");
  b.SetColor(palette::kTaillight);
  float mid = kBodyBottom + s.bodyHeight * 0.5f;
  for (float x : {-1.0f, 1.0f}) {
    b.Box({Vec3(x * (s.width * 0.5f - 0.2f), mid + 0.08f, -s.length * 0.5f - 0.02f)}, Vec3(0.28f, 0.16f, 0.02f));
  }
  SceneObject& lights = MeshChild(o, "BrakeLights", b.Build(), {BrakeMaterial()});
  lights.SetActive(false);
  specific.Taillights.push_back(lights);
  specific.Skeleton = SeatSkeleton(o, s);
  Doors(o, specific, spec, s, specific.GetOutAnimationTime);
  return o;
}

}  // namespace

CarKit BuildDamageKit() {
  DrivableVehicle::SetLayerLookup(&layers::LayerNumber);
  CarKit kit;
  BuildSmokes(kit);
  kit.explosion = &SharedTemplate("CarExplosion", &CarExplosion);
  return kit;
}

CarKit BuildCarKit(const std::string& controllerName) {
  CarKit kit = BuildDamageKit();
  kit.controller = &SceneObject::CreateTemplate(controllerName);
  auto& controller = kit.controller->Add<CarController>();
  controller.EngineAudioSource = Source(*kit.controller, 0, vehicle_kit::kOwnEngineVolume);
  controller.EngineAudioSource->loop = true;
  SceneObject& brakes = SceneObject::CreateTemplate("Brakes", kit.controller);
  controller.BrakeAudioSource = Source(brakes, 0);
  controller.CoastingDeceleration = kCoastingDeceleration;
  controller.drivingFrictionMaterial = kScrapingBody;
  controller.ScrapingSpeed = kScrapingSpeed;
  controller.ScratchParticles = &SharedTemplate("CarScratchSparks", &ScratchSparks);
  // Filled from the model's specific on each ride: its engine clip for each gear.
  kit.controller->Add<VehicleSound>();
  kit.looseTyre = &SharedTemplate("LooseTyre", &LooseTyre);
  return kit;
}

SceneObject& BuildCar(const CarKit& kit, const CarSpec& spec) {
  ShapeSize s = SizeOf(spec.body);
  SceneObject& root = SceneObject::CreateTemplate(spec.name);
  root.layer = layers::kBigDynamic;
  auto& body = root.Add<Rigidbody>(spec.mass);
  body.SetInterpolate(true);  // drawn smoothly between physics steps
  body.SetDrag(kDrag);
  body.SetAngularDrag(kAngularDrag);
  auto& steering = root.Add<SteeringWheels>();
  DrivableCar& car = spec.robotForm ? root.Add<DrivableCarForTransformer>() : root.Add<DrivableCar>();
  car.carName = spec.name;
  car.shownName = spec.shown;
  car.MaxSpeed = spec.top_speed;
  car.Acceleration = spec.acceleration;
  car.VehicleControllerPrefab = kit.controller;
  car.SoundsPrefab = kit.controller->Get<VehicleSound>();
  car.ExitLeftMinDistance = car.ExitRightMinDistance = kExitDistance;

  // The status sits on the child that holds the body collider, so hits on the body reach it.
  // It draws its plain mesh until the first dent; the finely cut copy only pays for itself once dented.
  MeshData bodyMesh = BodyMesh(spec, s);
  SceneObject& hull = MeshChild(root, "Body", Subdivide(bodyMesh, kDentEdge), {PaintMaterial(), LightMaterial()});
  hull.Get<MeshRenderer>()->coarseMesh = Mesh::Create(bodyMesh);
  float hullHeight = s.bodyHeight + s.cabinHeight;
  HullColliders(hull, s);
  if (spec.roof == RoofSign::PoliceLights) LightBarCollider(hull, s);
  auto& status = hull.Add<VehicleStatus>();
  status.Health.Max = status.Health.Current = spec.health;
  status.MainCollider = hull.Get<BoxCollider>();
  status.HitEffect = HitEffectType::Sparks;
  // Smoke rises from under the bonnet.
  status.SmokePoint = Marker(root, "SmokePoint", Vec3(0, kBodyBottom + s.bodyHeight, s.length * 0.32f));
  status.CarSmokes = {{VehicleStatus::SmokeState::Low, kit.smokeLow},
                      {VehicleStatus::SmokeState::Medium, kit.smokeMedium},
                      {VehicleStatus::SmokeState::Critical, kit.smokeCritical}};
  status.Explosion = kit.explosion;
  status.DestroyReplace = Wreck(spec, s, bodyMesh);
  car.vehStatus = status;
  // The body dents where it is hit; the hull registers its mesh with the dent maker.
  root.Add<CarDamage>();
  hull.Add<CarBodyParts>().meshRenderers = {hull.Get<MeshRenderer>()};
  auto& speedometer = root.Add<SpeedCalculator>();
  speedometer.rb = body;
  // The body mesh is the only model, so nothing is swapped in while driving (no `SimpleModel`).

  SceneObject& source = SceneObject::CreateTemplate("VehicleSource", &root);
  source.layer = layers::kBigDynamic;
  auto& box = source.Add<BoxCollider>(Vec3(s.width, hullHeight, s.length), Vec3(0, kBodyBottom + hullHeight * 0.5f, 0));
  box.SetTrigger(true);
  auto& vehicleSource = source.Add<VehicleSource>();
  vehicleSource.sourceCollider = box;
  car.vehicleSource = vehicleSource;
  // The hull's box also tells how deep the car stands in water.
  car.WaterSensor = source.Add<WaterSensor>();

  car.VehiclePoints.CenterOfMass = Marker(root, "CenterOfMass", Vec3(0, kCentreOfMassHeight, 0));
  car.VehiclePoints.DriverPosition = Marker(root, "DriverPosition", Vec3(-0.38f, 0.3f, s.cabinOffset + s.frontSeat + 0.2f));
  // Traffic drivers look ahead from here: low at the nose, so a stopped car still sees what holds it up.
  car.VehiclePoints.TrafficDriverPosition =
      Marker(root, "TrafficDriverPosition", Vec3(0, -kWheelRadius + 0.1f - TrafficSeatLift, s.length * 0.5f + 0.1f));
  float doorZ = s.cabinOffset + s.frontSeat + 0.3f;
  car.VehiclePoints.EnterFromPositions = {
      Marker(root, "EnterLeft", Vec3(-s.width * 0.5f - 0.6f, 0, doorZ)),
      Marker(root, "EnterRight", Vec3(s.width * 0.5f + 0.6f, 0, doorZ)),
      Marker(root, "ForcedOut", Vec3(-s.width * 0.5f - 1.0f, 0, doorZ)),
      Marker(root, "DragOut", Vec3(-s.width * 0.5f - 0.8f, 0, doorZ + 0.4f)),
      Marker(root, "Corpse", Vec3(-s.width * 0.5f - 1.2f, 0, doorZ - 0.3f)),
  };
  car.VehiclePoints.JumpOutPosition = Marker(root, "JumpOut", Vec3(-s.width * 0.5f - 1.5f, 0.2f, doorZ));

  SceneObject& substrate = SceneObject::CreateTemplate("Substrate", &root);
  substrate.layer = layers::kBigDynamic;
  substrate.Add<BoxCollider>(Vec3(s.width * 0.9f, 0.2f, s.wheelBase),
                             Vec3(0, -kWheelRadius - kSuspensionDistance * 0.25f + 0.1f, 0));
  substrate.SetActive(false);
  car.VehicleSubstrateColider = substrate;

  AddWheels(root, car, steering, s, spec.mass);
  auto& grip = root.Add<DriverGrip>();
  grip.SidewaysStiffness = kDriversSidewaysStiffness;
  grip.ForwardSkid = kDriversForwardSkid;
  AddTyreBursts(root, car, speedometer, kit, s, spec.top_speed);
  if (spec.roof == RoofSign::PoliceLights) AddSiren(root, s);
  car.VehicleSpecificPrefab = Specific(spec, s).Get<CarSpecific>();
  return root;
}

std::vector<CarSpec> CityCars() {
  using namespace palette;
  return {
      {.name = "Saloon",
       .model = VehicleList::Universal,
       .body = BodyShape::Saloon,
       .paint = kPaintRed,
       .accent = kPaintRed,
       .mass = 1500,
       .health = 1500,
       .top_speed = 120,
       .acceleration = 1.08f},
      {.name = "Hatchback",
       .model = VehicleList::MisterSmall,
       .body = BodyShape::Hatchback,
       .paint = kPaintSkyBlue,
       .accent = kPaintSkyBlue,
       .mass = 1200,
       .health = 1200,
       .top_speed = 110,
       .acceleration = 1.0f},
      {.name = "Pickup",
       .model = VehicleList::Jeep,
       .body = BodyShape::Pickup,
       .paint = kPaintGreen,
       .accent = kPaintGreen,
       .mass = 1900,
       .health = 1900,
       .top_speed = 105,
       .acceleration = 0.7f},  // a working truck: about 9 s to its top speed, not a sports car's 5
      {.name = "Van",
       .model = VehicleList::Van,
       .body = BodyShape::Van,
       .paint = kPaintWhite,
       .accent = kPaintWhite,
       .mass = 2200,
       .health = 2000,
       .top_speed = 95,
       .acceleration = 1.33f},
      {.name = "Taxi",
       .model = VehicleList::Taxi,
       .body = BodyShape::Saloon,
       .paint = kCabYellow,
       .accent = kCabYellow,
       .mass = 1500,
       .health = 1200,
       .top_speed = 110,
       .acceleration = 1.08f,
       .roof = RoofSign::Taxi},
      {.name = "PoliceCar",
       .shown = "Police Car",
       .model = VehicleList::Police,
       .body = BodyShape::Saloon,
       .paint = kPoliceWhite,
       .accent = kPoliceBlue,
       .mass = 1600,
       .health = 2500,
       .top_speed = 140,
       .acceleration = 1.33f,
       .roof = RoofSign::PoliceLights},
  };
}

CarSpec CityBus() {
  // Heavy and slow to pull away, as a bus is; its pull and grip are a car's, scaled by its weight.
  return {.name = "Bus",
          .model = VehicleList::Longcarr,
          .body = BodyShape::Bus,
          .paint = palette::kPaintWhite,
          .accent = palette::kPaintOrange,
          .mass = 5000,
          .health = 5000,
          .top_speed = 80,
          .acceleration = 2.0f};
}

SceneObject& BuildCityBus() {
  // The bus has its own camera set.
  CarKit kit = BuildCarKit("BusController");
  kit.controller->Get<CarController>()->ConfigName = "Bus";
  return BuildCar(kit, CityBus());
}

std::vector<SceneObject*> BuildCityCars(const CarKit& kit) {
  std::vector<SceneObject*> cars;
  for (const CarSpec& spec : CityCars()) cars.push_back(&BuildCar(kit, spec));
  return cars;
}

}  // namespace bay
