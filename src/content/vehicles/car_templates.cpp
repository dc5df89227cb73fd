#include "content/vehicles/car_templates.h"

#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/mesh_builder.h"
#include "content/art/pose.h"
#include "content/layers.h"
#include "content/sound/sound_library.h"
#include "content/templates/humanoid_rig.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "vehicles/car/car_controller.h"
#include "vehicles/car/simple_wheel_controller.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"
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
  }
  return {};
}

constexpr float kWheelRadius = 0.36f;         ///< m.
constexpr float kWheelWidth = 0.24f;          ///< m.
constexpr float kBodyBottom = -0.12f;         ///< Underside above the hub line (m).
constexpr float kSuspensionDistance = 0.3f;   ///< m.
constexpr float kSpring = 42000;              ///< N/m for a 1500 kg car.
constexpr float kDamper = 5000;               ///< N·s/m.
constexpr float kForwardStiffness = 1.4f;     ///< Grip along the tyre.
constexpr float kSidewaysStiffness = 1.6f;    ///< Grip across the tyre: corners without spinning out.
constexpr float kDrag = 0.08f;                ///< 1/s: the wheels keep their torque past top speed.
constexpr float kAngularDrag = 1.5f;          ///< 1/s: the yaw torque settles instead of spinning on.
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
std::shared_ptr<AudioClip> Clip(std::string_view name) {
  const sounds::Entry* entry = sounds::Find(name);
  return entry ? AudioClip::Create(entry->clip) : nullptr;
}

AudioSource& Source(SceneObject& o, float spatial) {
  auto& source = o.Add<AudioSource>();
  source.spatialBlend = spatial;
  source.minDistance = 4;
  source.maxDistance = 120;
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

/// Roof lamps that light over the bar, one object a colour, flashed by the siren.
void AddSiren(SceneObject& root, const ShapeSize& s) {
  auto& siren = root.Add<PoliceSiren>();
  float roofTop = kBodyBottom + s.bodyHeight + s.cabinHeight + 0.04f;
  float roofZ = s.cabinOffset - s.cabinLength * 0.06f;
  auto lamp = [&](const char* name, float side, palette::Srgb colour) -> SceneObject& {
    MeshBuilder b(name);
    b.SetColor(colour);
    b.Push(Vec3(side * 0.32f, roofTop + 0.14f, roofZ));
    b.BevelBox(Vec3(0.52f, 0.16f, 0.26f), 0.04f);
    b.Pop();
    SceneObject& o = MeshChild(root, name, b.Build(), {GlowMaterial(colour, name)});
    o.SetActive(false);
    return o;
  };
  siren.RedLight = lamp("RedLight", -1, palette::kSirenRed);
  siren.BlueLight = lamp("BlueLight", 1, palette::kSirenBlue);
  SceneObject& speaker = SceneObject::CreateTemplate("Siren", &root);
  siren.SirenAudioSource = Source(speaker, 1);
  siren.SirenSound = Clip("Siren");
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
  b.Push(Vec3(0, kBodyBottom + s.bodyHeight * 0.3f, 0));
  b.BevelBox(Vec3(s.width, s.bodyHeight * 0.6f, s.length), 0.08f);
  b.Pop();
  b.SetColor(spec.paint);
  b.Push(Vec3(0, kBodyBottom + s.bodyHeight * 0.78f, 0));
  b.BevelBox(Vec3(s.width - 0.02f, s.bodyHeight * 0.44f, s.length - 0.06f), 0.1f);
  b.Pop();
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
    b.Push(Vec3(0, top + 0.12f, front - 0.55f));
    b.TaperBox(Vec2(s.width - 0.1f, 1.0f), Vec2(s.width - 0.18f, 0.7f), s.cabinHeight * 0.55f, Vec2(0, -0.2f));
    b.Pop();
  } else {
    b.SetColor(palette::kGlassDark);
    b.Push(Vec3(0, top, s.cabinOffset));
    b.TaperBox(Vec2(s.width - 0.16f, s.cabinLength), Vec2(s.width - 0.36f, s.cabinLength * 0.62f),
               s.cabinHeight - pillar, Vec2(0, -s.cabinLength * 0.06f));
    b.Pop();
  }
  b.SetColor(spec.paint);
  b.Push(Vec3(0, top + s.cabinHeight - pillar, s.cabinOffset - s.cabinLength * 0.06f));
  b.BevelBox(Vec3(s.width - 0.34f, pillar * 2, s.cabinLength * 0.64f), 0.04f);
  b.Pop();
  if (s.bed) {
    float bedStart = s.cabinOffset - s.cabinLength * 0.5f;
    float bedLength = bedStart + s.length * 0.5f - 0.05f;
    b.SetColor(spec.paint);
    for (float side : {-1.0f, 1.0f}) {
      b.Push(Vec3(side * (s.width * 0.5f - 0.05f), top + 0.2f, bedStart - bedLength * 0.5f));
      b.Box(Vec3(0.1f, 0.4f, bedLength));
      b.Pop();
    }
    b.Push(Vec3(0, top + 0.2f, -s.length * 0.5f + 0.08f));
    b.Box(Vec3(s.width - 0.1f, 0.4f, 0.1f));
    b.Pop();
    b.SetColor(palette::kCharcoal);
    b.Push(Vec3(0, top + 0.01f, bedStart - bedLength * 0.5f));
    b.Box(Vec3(s.width - 0.2f, 0.02f, bedLength - 0.1f));
    b.Pop();
  }
  // Bumpers and wheel arches.
  b.SetColor(palette::kCharcoal);
  for (float end : {-1.0f, 1.0f}) {
    b.Push(Vec3(0, kBodyBottom + 0.12f, end * (s.length * 0.5f + 0.03f)));
    b.BevelBox(Vec3(s.width + 0.04f, 0.22f, 0.14f), 0.05f);
    b.Pop();
  }
  // Lamps.
  b.SetMaterial(1);
  for (float x : {-1.0f, 1.0f}) {
    b.SetColor(palette::kHeadlight);
    b.Push(Vec3(x * (s.width * 0.5f - 0.28f), mid + 0.06f, s.length * 0.5f + 0.005f));
    b.Box(Vec3(0.34f, 0.14f, 0.02f));
    b.Pop();
    b.SetColor(palette::kTaillight);
    b.Push(Vec3(x * (s.width * 0.5f - 0.2f), mid + 0.08f, -s.length * 0.5f - 0.005f));
    b.Box(Vec3(0.26f, 0.14f, 0.02f));
    b.Pop();
  }
  b.SetMaterial(0);
  // Roof sign.
  float roofTop = top + s.cabinHeight + pillar * 0.5f;
  float roofZ = s.cabinOffset - s.cabinLength * 0.06f;
  if (spec.roof == RoofSign::Taxi) {
    b.SetColor(palette::kPaintWhite);
    b.Push(Vec3(0, roofTop, roofZ));
    b.TaperBox(Vec2(0.7f, 0.3f), Vec2(0.6f, 0.22f), 0.2f);
    b.Pop();
    b.SetColor(palette::kPaintBlack);
    for (float side : {-1.0f, 1.0f}) {
      b.Push(Vec3(0, roofTop + 0.1f, roofZ + side * 0.14f));
      b.Box(Vec3(0.5f, 0.08f, 0.01f));
      b.Pop();
    }
  } else if (spec.roof == RoofSign::PoliceLights) {
    b.SetColor(palette::kCharcoal);
    b.Push(Vec3(0, roofTop + 0.04f, roofZ));
    b.Box(Vec3(1.2f, 0.08f, 0.28f));
    b.Pop();
    b.SetMaterial(1);
    for (float side : {-1.0f, 1.0f}) {
      b.SetColor(side < 0 ? palette::kSirenRed : palette::kSirenBlue);
      b.Push(Vec3(side * 0.32f, roofTop + 0.14f, roofZ));
      b.BevelBox(Vec3(0.5f, 0.14f, 0.24f), 0.04f);
      b.Pop();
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
    b.Push(Vec3(0, y, 0));
    b.Cylinder(kWheelRadius * 0.6f, kWheelRadius * 0.6f, 0.015f, 10);
    b.Pop();
  }
  // Spokes show the wheel turning.
  b.SetColor(palette::kChrome);
  for (int i = 0; i < 3; ++i) {
    b.Push(Vec3(0, kWheelWidth + 0.005f, 0), QuatFromEuler(Vec3(0, float(i) * 60, 0)));
    b.Box(Vec3(kWheelRadius * 1.1f, 0.02f, 0.06f));
    b.Pop();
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

/// The driver's pose as bone objects with the rig's names: the player's bones are blended onto these.
SceneObject& SeatSkeleton(SceneObject& parent, const ShapeSize& s) {
  SceneObject& seat = SceneObject::CreateTemplate("PlayerSkeleton", &parent);
  seat.transform.SetLocalPosition(Vec3(-kDriverSideOffset, kSeatRootHeight, s.cabinOffset + kDriverForward));
  RigObjects rig = BuildRigObjects(seat);
  const ClipData* drive = FindHumanoidClip("Drive");
  if (!drive) return seat;
  LocalPose pose = SampleClip(humanoid::Skeleton(), *drive, 0);
  for (size_t i = 0; i < rig.bones.size() && i < pose.rotations.size(); ++i) {
    if (!rig.bones[i]) continue;
    rig.bones[i]->transform.SetLocalPosition(pose.positions[i]);
    rig.bones[i]->transform.SetLocalRotation(pose.rotations[i]);
  }
  return seat;
}

SceneObject& Specific(const CarSpec& spec, const ShapeSize& s) {
  SceneObject& o = SceneObject::CreateTemplate(spec.name + "Specific");
  auto& specific = o.Add<CarSpecific>();
  specific.Name = spec.model;
  specific.MaxLength = s.length;
  specific.MaxWidth = s.width;
  specific.MaxHeight = kBodyBottom + s.bodyHeight + s.cabinHeight + kWheelRadius + kSuspensionDistance * 0.5f;
  specific.GetOutAnimationTime = 1;
  for (const char* engine : {"EngineCar", "EngineCar", "EngineSport"})
    if (auto clip = Clip(engine)) specific.EngineSounds.push_back(clip);
  specific.BrakeSound = Clip("TyreSqueal");
  MeshBuilder b("BrakeLights");
  b.SetColor(palette::kTaillight);
  float mid = kBodyBottom + s.bodyHeight * 0.5f;
  for (float x : {-1.0f, 1.0f}) {
    b.Push(Vec3(x * (s.width * 0.5f - 0.2f), mid + 0.08f, -s.length * 0.5f - 0.02f));
    b.Box(Vec3(0.28f, 0.16f, 0.02f));
    b.Pop();
  }
  SceneObject& lights = MeshChild(o, "BrakeLights", b.Build(), {BrakeMaterial()});
  lights.SetActive(false);
  specific.Taillights.push_back(lights);
  specific.Skeleton = SeatSkeleton(o, s);
  return o;
}

}  // namespace

CarKit BuildCarKit() {
  DrivableVehicle::SetLayerLookup(&layers::LayerNumber);
  CarKit kit;
  kit.controller = &SceneObject::CreateTemplate("CarController");
  auto& controller = kit.controller->Add<CarController>();
  controller.EngineAudioSource = Source(*kit.controller, 0);
  controller.EngineAudioSource->loop = true;
  SceneObject& brakes = SceneObject::CreateTemplate("Brakes", kit.controller);
  controller.BrakeAudioSource = Source(brakes, 0);
  return kit;
}

SceneObject& BuildCar(const CarKit& kit, const CarSpec& spec) {
  ShapeSize s = SizeOf(spec.body);
  SceneObject& root = SceneObject::CreateTemplate(spec.name);
  root.layer = layers::kBigDynamic;
  auto& body = root.Add<Rigidbody>(spec.mass);
  body.SetDrag(kDrag);
  body.SetAngularDrag(kAngularDrag);
  auto& steering = root.Add<SteeringWheels>();
  auto& car = root.Add<DrivableCar>();
  car.carName = spec.name;
  car.MaxSpeed = spec.top_speed;
  car.VehicleControllerPrefab = kit.controller;
  car.ExitLeftMinDistance = car.ExitRightMinDistance = kExitDistance;

  // The status sits on the child that holds the body collider, so hits on the body reach it.
  SceneObject& hull = MeshChild(root, "Body", BodyMesh(spec, s), {PaintMaterial(), LightMaterial()});
  float hullHeight = s.bodyHeight + s.cabinHeight;
  hull.Add<BoxCollider>(Vec3(s.width, hullHeight, s.length), Vec3(0, kBodyBottom + hullHeight * 0.5f, 0));
  auto& status = hull.Add<VehicleStatus>();
  status.Health.Max = status.Health.Current = spec.health;
  status.MainCollider = hull.Get<BoxCollider>();
  car.vehStatus = status;
  // The body mesh is the only model, so nothing is swapped in while driving (no `SimpleModel`).

  SceneObject& source = SceneObject::CreateTemplate("VehicleSource", &root);
  source.layer = layers::kBigDynamic;
  auto& box = source.Add<BoxCollider>(Vec3(s.width, hullHeight, s.length), Vec3(0, kBodyBottom + hullHeight * 0.5f, 0));
  box.SetTrigger(true);
  auto& vehicleSource = source.Add<VehicleSource>();
  vehicleSource.sourceCollider = box;
  car.vehicleSource = vehicleSource;

  car.VehiclePoints.CenterOfMass = Marker(root, "CenterOfMass", Vec3(0, kCentreOfMassHeight, 0));
  car.VehiclePoints.DriverPosition = Marker(root, "DriverPosition", Vec3(-0.38f, 0.3f, s.cabinOffset + 0.2f));
  // Traffic drivers look ahead from here: low at the nose, so a stopped car still sees what holds it up.
  car.VehiclePoints.TrafficDriverPosition =
      Marker(root, "TrafficDriverPosition", Vec3(0, -kWheelRadius + 0.1f - TrafficSeatLift, s.length * 0.5f + 0.1f));
  float doorZ = s.cabinOffset + 0.3f;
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
       .top_speed = 120},
      {.name = "Hatchback",
       .model = VehicleList::MisterSmall,
       .body = BodyShape::Hatchback,
       .paint = kPaintSkyBlue,
       .accent = kPaintSkyBlue,
       .mass = 1200,
       .health = 1200,
       .top_speed = 110},
      {.name = "Pickup",
       .model = VehicleList::Jeep,
       .body = BodyShape::Pickup,
       .paint = kPaintGreen,
       .accent = kPaintGreen,
       .mass = 1900,
       .health = 1900,
       .top_speed = 105},
      {.name = "Van",
       .model = VehicleList::Van,
       .body = BodyShape::Van,
       .paint = kPaintWhite,
       .accent = kPaintWhite,
       .mass = 2200,
       .health = 2000,
       .top_speed = 95},
      {.name = "Taxi",
       .model = VehicleList::Taxi,
       .body = BodyShape::Saloon,
       .paint = kCabYellow,
       .accent = kCabYellow,
       .mass = 1500,
       .health = 1200,
       .top_speed = 110,
       .roof = RoofSign::Taxi},
      {.name = "PoliceCar",
       .model = VehicleList::Police,
       .body = BodyShape::Saloon,
       .paint = kPoliceWhite,
       .accent = kPoliceBlue,
       .mass = 1600,
       .health = 2500,
       .top_speed = 140,
       .roof = RoofSign::PoliceLights},
  };
}

std::vector<SceneObject*> BuildCityCars(const CarKit& kit) {
  std::vector<SceneObject*> cars;
  for (const CarSpec& spec : CityCars()) cars.push_back(&BuildCar(kit, spec));
  return cars;
}

}  // namespace bay
