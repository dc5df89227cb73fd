#include "content/vehicles/kind_templates.h"

#include <algorithm>
#include <tuple>

#include "combat/weapons/range_weapon_projectile.h"
#include "combat/weapons/ranged_weapon.h"
#include "content/art/humanoid.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/layers.h"
#include "content/sound/sound_library.h"
#include "content/vehicles/car_templates.h"
#include "content/vehicles/vehicle_kit.h"
#include "content/weapons/weapon_templates.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "player/sensors/water_sensor.h"
#include "vehicles/air/helicopter_controller.h"
#include "vehicles/animal/animal_rider_controller.h"
#include "vehicles/boat/boat.h"
#include "population/animals/animals.h"
#include "platform/core/time.h"
#include "vehicles/car/car_controller.h"
#include "vehicles/car/simple_wheel_controller.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/tank/tank_controller.h"
#include "vehicles/two_wheel/bike_controller.h"
#include "vehicles/two_wheel/bike_trigger.h"
#include "player/ik/limb_reach.h"
#include "vehicles/two_wheel/motorcycle_controller.h"
#include "vehicles/two_wheel/motorcycle_hands.h"

namespace bay {

namespace {

std::shared_ptr<Material> Paint() {
  static auto m = Material::Create(Vec4(1), "Body");
  return m;
}

/// A world source at `volume` (0..1); `followsSoundVolume` off for one whose owner sets its volume itself.
AudioSource& Source(SceneObject& o, float spatial, bool followsSoundVolume = true, float volume = 1) {
  auto& source = o.Add<AudioSource>();
  source.spatialBlend = spatial;
  source.volume = volume;
  source.mixerGroup = kWorldSoundGroup;
  source.minDistance = 4;
  source.maxDistance = 150;
  if (followsSoundVolume) FollowGameSounds(source);
  return source;
}

using vehicle_kit::Child;
using vehicle_kit::SeatSkeleton;

SceneObject& MeshChild(SceneObject& parent, const std::string& name, MeshData mesh, const Vec3& at = Vec3(0)) {
  SceneObject& o = Child(parent, name, at);
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(std::move(mesh));
  r.materials = {Paint()};
  return o;
}

/// The parts every kind shares: body, status on the body's collider, detection box, points and controller.
struct Frame {
  SceneObject* root = nullptr;
  SceneObject* hull = nullptr;
  DrivableVehicle* vehicle = nullptr;
};

constexpr float kWreckMassShare = 0.8f;  ///< Of the vehicle's mass.
constexpr float kLeastWreckMass = 1200;  ///< kg: the blast's fixed push would throw a lighter wreck sky-high.
/// The pedals tick with a step clip, a light sound already, so it plays at its own level.
constexpr float kPedalVolume = 1;

/// What is left after the blast: the charred body on a body of its own, burning, with the bang.
SceneObject& KindWreck(const std::string& name, float mass, MeshData body, const Vec3& hullSize,
                       const Vec3& hullCentre) {
  SceneObject& root = SceneObject::CreateTemplate(name + "Wreck");
  root.layer = layers::kBigDynamic;
  auto& rb = root.Add<Rigidbody>(std::max(mass * kWreckMassShare, kLeastWreckMass));
  rb.SetDrag(0.05f);
  rb.SetAngularDrag(0.8f);
  SceneObject& shell = MeshChild(root, "Shell", vehicle_kit::Charred(std::move(body)));
  shell.Add<BoxCollider>(hullSize, hullCentre);
  vehicle_kit::AddWreckFire(root, hullCentre, hullCentre + Vec3(0, hullSize.y * 0.3f, 0),
                            std::min(hullSize.x, hullSize.z) * 0.4f);
  return root;
}

/// A motor vehicle smokes as it is hurt, catches fire at the last step and blows up into a wreck, as a car does.
void Burnable(Frame& f, const CarKit& damage, const std::string& name, float mass, MeshData body,
              const Vec3& hullSize, const Vec3& hullCentre) {
  auto& status = *f.hull->Get<VehicleStatus>();
  // Smoke rises from the top of the hull, towards the back where the engine sits.
  status.SmokePoint = Child(*f.root, "SmokePoint", hullCentre + Vec3(0, hullSize.y * 0.5f, -hullSize.z * 0.25f));
  status.CarSmokes = {{VehicleStatus::SmokeState::Low, damage.smokeLow},
                      {VehicleStatus::SmokeState::Medium, damage.smokeMedium},
                      {VehicleStatus::SmokeState::Critical, damage.smokeCritical}};
  status.Explosion = damage.explosion;
  status.DestroyReplace = KindWreck(name, mass, std::move(body), hullSize, hullCentre);
}

/// `damage`, when given, makes the vehicle smoke, burn and blow up as a car does.
template <class Kind>
Frame MakeFrame(const std::string& name, float mass, float health, MeshData bodyMesh, const Vec3& hullSize,
                const Vec3& hullCentre, const CarKit* damage = nullptr) {
  Frame f;
  MeshData wreckBody = damage ? bodyMesh : MeshData{};
  SceneObject& root = SceneObject::CreateTemplate(name);
  root.layer = layers::kBigDynamic;
  auto& body = root.Add<Rigidbody>(mass);
  body.SetDrag(0.1f);
  body.SetAngularDrag(1.5f);
  root.Add<SteeringWheels>();
  auto& kind = root.Add<Kind>();
  kind.carName = name;
  kind.ExitLeftMinDistance = kind.ExitRightMinDistance = 1.4f;
  SceneObject& hull = MeshChild(root, "Body", std::move(bodyMesh));
  auto& box = hull.Add<BoxCollider>(hullSize, hullCentre);
  auto& status = hull.Add<VehicleStatus>();
  status.Health.Max = status.Health.Current = health;
  status.MainCollider = box;
  kind.vehStatus = status;
  SceneObject& source = Child(root, "VehicleSource");
  auto& trigger = source.Add<BoxCollider>(hullSize + Vec3(0.4f), hullCentre);
  trigger.SetTrigger(true);
  auto& vs = source.Add<VehicleSource>();
  vs.sourceCollider = trigger;
  kind.vehicleSource = vs;
  kind.WaterSensor = source.Add<WaterSensor>();
  f.root = &root;
  f.hull = &hull;
  f.vehicle = &kind;
  if (damage) Burnable(f, *damage, name, mass, std::move(wreckBody), hullSize, hullCentre);
  return f;
}

void Points(DrivableVehicle& v, SceneObject& root, float side, float z, float comHeight, bool rightFirst = false) {
  auto marker = [&](const char* name, const Vec3& at) -> SceneObject& { return Child(root, name, at); };
  v.VehiclePoints.CenterOfMass = marker("CenterOfMass", Vec3(0, comHeight, 0));
  v.VehiclePoints.DriverPosition = marker("DriverPosition", Vec3(0, 0.3f, z));
  v.VehiclePoints.TrafficDriverPosition = v.VehiclePoints.DriverPosition;
  float first = rightFirst ? 1.0f : -1.0f;
  v.VehiclePoints.EnterFromPositions = {
      marker("EnterFirst", Vec3(first * side, 0, z)),          marker("EnterSecond", Vec3(-first * side, 0, z)),
      marker("ForcedOut", Vec3(-side - 0.4f, 0, z)),           marker("DragOut", Vec3(-side - 0.3f, 0, z + 0.4f)),
      marker("Corpse", Vec3(-side - 0.6f, 0, z - 0.3f)),
  };
}

MeshData WheelMesh(float radius, float width, int sides, palette::Srgb rim, bool spokes) {
  MeshBuilder b("Wheel");
  b.Push(Vec3(-width * 0.5f, 0, 0), QuatFromEuler(Vec3(0, 0, -90)));
  b.SetColor(palette::kTyre);
  b.Cylinder(radius, radius, width, sides);
  b.SetColor(rim);
  b.Cylinder({Vec3(0, -0.005f, 0)}, radius * 0.55f, radius * 0.55f, width + 0.01f, sides);
  if (spokes) {
    b.SetColor(palette::kChrome);
    for (int i = 0; i < 4; ++i) {
      b.Box({Vec3(0, width * 0.5f, 0), QuatFromEuler(Vec3(0, float(i) * 45, 0))}, Vec3(radius * 1.8f, 0.01f, 0.015f));
    }
  }
  b.Pop();
  return b.Build();
}

WheelCollider& AddWheel(SceneObject& holder, const char* name, const Vec3& at, float radius, float travel, float spring,
                        float damper, const MeshData& mesh, bool bike, bool follower = true) {
  SceneObject& w = Child(holder, name, at + Vec3(0, travel * 0.5f, 0));
  auto& wheel = w.Add<WheelCollider>();
  wheel.radius = radius;
  wheel.suspensionDistance = travel;
  wheel.suspensionSpring.spring = spring;
  wheel.suspensionSpring.damper = damper;
  wheel.forwardFriction.stiffness = 1.4f;
  wheel.sidewaysFriction.stiffness = 1.7f;
  SceneObject& model = Child(w, "Model");
  auto& r = model.Add<MeshRenderer>();
  r.mesh = Mesh::Create(MeshData(mesh));
  r.materials = {Paint()};
  if (follower) w.Add<SimpleWheelController>().IsBikeWheel = bike;
  return wheel;
}

// ---- Motorbike ----

constexpr float kBikeWheelRadius = 0.32f;
constexpr float kBikeTravel = 0.18f;
/// The motorbike's pull along its length (kN at full throttle, on top of the rear wheel's drive). A new bike's wheel
/// starts with little drive, so the pull carries its first ride: 0 to 50 km/h in under three seconds.
constexpr float kMotorbikePull = 2.0f;

const Vec3 kMotoFootPeg(0.2f, -0.03f, 0.08f);  ///< The right footpeg; the left one mirrors it.

MeshData MotorbikeBody() {
  MeshBuilder b("MotorbikeBody");
  b.SetColor(palette::kPaintRed);
  b.TaperBox({Vec3(0, 0.32f, 0.15f)}, Vec2(0.34f, 0.7f), Vec2(0.28f, 0.55f), 0.26f, Vec2(0, -0.04f));  // tank
  b.TaperBox({Vec3(0, 0.38f, -0.45f)}, Vec2(0.26f, 0.6f), Vec2(0.22f, 0.5f), 0.1f, Vec2(0, -0.06f));   // tail
  b.SetColor(palette::kLeatherBlack);
  b.BevelBox({Vec3(0, 0.48f, -0.32f)}, Vec3(0.26f, 0.06f, 0.55f), 0.02f);  // seat
  b.SetColor(palette::kMetalGrey);
  b.BevelBox({Vec3(0, 0.05f, -0.05f)}, Vec3(0.3f, 0.3f, 0.5f), 0.05f);  // engine
  b.SetColor(palette::kChrome);
  b.Cylinder({Vec3(0.17f, -0.02f, -0.45f), QuatFromEuler(Vec3(80, 0, 0))}, 0.04f, 0.05f, 0.6f, 8);  // exhaust
  // Rear swing arm and front fork.
  b.SetColor(palette::kCharcoal);
  b.Box({Vec3(0, 0.0f, -0.42f)}, Vec3(0.12f, 0.06f, 0.6f));
  for (float x : {-0.1f, 0.1f}) {
    b.Cylinder({Vec3(x, 0.05f, 0.62f), QuatFromEuler(Vec3(-25, 0, 0))}, 0.025f, 0.025f, 0.65f, 6);
  }
  for (float x : {-1.0f, 1.0f}) b.Box({kMotoFootPeg * Vec3(x, 1, 1)}, Vec3(0.1f, 0.025f, 0.035f));  // footpegs
  b.SetColor(palette::kHeadlight);
  b.Cylinder({Vec3(0, 0.6f, 0.78f), QuatFromEuler(Vec3(90, 0, 0))}, 0.08f, 0.08f, 0.06f, 10);
  b.SetColor(palette::kTaillight);
  b.Box({Vec3(0, 0.45f, -0.78f)}, Vec3(0.12f, 0.05f, 0.02f));
  return b.Build();
}

/// Degrees the motorbike's steering column leans back from upright, as its fork does.
constexpr float kForkRake = 25;
/// The handlebar's own frame: its Z axis runs up the steering column, its X axis along the bar to the right, so that
/// a turn of the bar about its Z axis swings it about the column as the fork turns.
Quat UpTheColumn() { return AngleAxis(-90 - kForkRake, kVec3Right); }

/// In the bar's own frame (see `UpTheColumn`): the bar across, the risers down the column below it.
MeshData HandlebarMesh() {
  MeshBuilder b("Handlebar");
  b.SetColor(palette::kCharcoal);
  b.Box(Vec3(0.7f, 0.035f, 0.035f));
  for (float x : {-0.08f, 0.08f}) b.Box({Vec3(x, 0.01f, -0.06f)}, Vec3(0.03f, 0.03f, 0.12f));  // risers
  b.SetColor(palette::kLeatherBlack);
  for (float x : {-0.32f, 0.32f}) {
    b.Box({Vec3(x, 0, 0)}, Vec3(0.1f, 0.05f, 0.05f));
  }
  return b.Build();
}

constexpr float kRiderLeanSpine = 12;  ///< Degrees the spine bends forward at a full turn of the bar.
constexpr float kRiderLeanChest = 8;

/// The rider's hands on the grips: each arm reaches for a grip at a bar end, which turns with the bar, the elbow
/// out to its side; the hand keeps the seated pose's turn.
void HandsOnTheBar(SceneObject& specificObject, MotorcycleSpecific& specific) {
  if (!specific.Helm || !specific.Skeleton) return;
  auto& hands = specificObject.Add<MyCustomIK>();
  SceneObject& bar = *specific.Helm;
  for (int side : {-1, 1}) {
    const bool right = side > 0;
    Transform* seatHand = specific.Skeleton->transform.FindDeep(right ? "hand.R" : "hand.L");
    // A little behind the bar, which in the bar's own frame lies along its Y axis.
    SceneObject& grip = Child(bar, right ? "GripR" : "GripL", Vec3(0.28f * float(side), 0.02f, 0));
    if (seatHand) grip.transform.SetRotation(seatHand->Rotation());
    SceneObject& elbow = Child(specificObject, right ? "ElbowR" : "ElbowL", Vec3(0.55f * float(side), 0.55f, -0.05f));
    MyCustomIK::Limb limb;
    limb.LimbName = right ? MotorcycleController::kRightArmLimb : MotorcycleController::kLeftArmLimb;
    limb.target = grip;
    limb.elbowTarget = elbow;
    hands.Limbs.push_back(limb);
  }
  specific.HandsIKController = hands;
  // The rider bends over the tank as the bar turns; the ride binds his spine and chest.
  auto& lean = specificObject.Add<MotorcicleHandsPositionController>();
  lean.SteeringWheel = bar;
  lean.MaxSteeringAngle = specific.HelmAngle;
  lean.ZeroSteeringAngle = bar.transform.LocalEulerAngles().z;
  Transform* seatSpine = specific.Skeleton->transform.FindDeep("spine");
  Transform* seatChest = specific.Skeleton->transform.FindDeep("chest");
  if (seatSpine && seatChest) {
    lean.spine.zeroSpinePosition = seatSpine->LocalEulerAngles();
    lean.spine.maxSpinePosition = lean.spine.zeroSpinePosition + Vec3(kRiderLeanSpine, 0, 0);
    lean.spine.zeroChestPosition = seatChest->LocalEulerAngles();
    lean.spine.maxChestPosition = lean.spine.zeroChestPosition + Vec3(kRiderLeanChest, 0, 0);
  }
}

/// The rider's feet on the footrests: each leg reaches for a point over its rest, the knee forward and out; the foot
/// keeps the seated pose's turn. `ankle` and `knee` are the right side's; the left ones mirror them.
void FeetOnTheRests(SceneObject& specificObject, MotorcycleSpecific& specific, const Vec3& ankle, const Vec3& knee) {
  MyCustomIK* limbs = specific.HandsIKController.Get();
  if (!limbs || !specific.Skeleton) return;
  for (int side : {-1, 1}) {
    const bool right = side > 0;
    const Vec3 mirror(float(side), 1, 1);
    SceneObject& foot = Child(specificObject, right ? "FootR" : "FootL", ankle * mirror);
    if (Transform* seatFoot = specific.Skeleton->transform.FindDeep(right ? "foot.R" : "foot.L"))
      foot.transform.SetRotation(seatFoot->Rotation());
    MyCustomIK::Limb limb;
    limb.LimbName = right ? "RightLeg" : "LeftLeg";
    limb.target = foot;
    limb.elbowTarget = Child(specificObject, right ? "KneeR" : "KneeL", knee * mirror);
    limbs->Limbs.push_back(limb);
  }
}

BikeTrigger& RiderTrigger(SceneObject& root, const Vec3& centre, const Vec3& size) {
  SceneObject& o = Child(root, "BikeTrigger");
  o.layer = layers::kCollisionSensor;
  auto& box = o.Add<BoxCollider>(size, centre);
  box.SetTrigger(true);
  auto& trigger = o.Add<BikeTrigger>();
  o.SetActive(false);
  return trigger;
}

/// A water scooter's hull: a white planing hull with a pointed bow, a teal deck, the seat and the steering column.
MeshData ScooterBody() {
  MeshBuilder b("ScooterBody");
  b.SetColor(palette::kPaintWhite);
  b.TaperBox({Vec3(0, -0.05f, -0.15f)}, Vec2(0.55f, 1.9f), Vec2(0.95f, 2.3f), 0.42f, Vec2(0, 0.05f));  // hull
  b.TaperBox({Vec3(0, 0.02f, 1.18f)}, Vec2(0.3f, 0.45f), Vec2(0.75f, 0.55f), 0.35f, Vec2(0, -0.05f));  // bow
  b.SetColor(palette::kTeal);
  b.Box({Vec3(0, 0.37f, -0.1f)}, Vec3(0.97f, 0.05f, 2.2f));                                       // deck stripe
  b.TaperBox({Vec3(0, 0.4f, 0.75f)}, Vec2(0.8f, 0.7f), Vec2(0.5f, 0.35f), 0.3f, Vec2(0, -0.1f));  // cowl
  b.SetColor(palette::kLeatherBlack);
  b.BevelBox({Vec3(0, 0.42f, -0.35f)}, Vec3(0.36f, 0.16f, 1.0f), 0.05f);  // seat
  b.SetColor(palette::kCharcoal);
  b.Cylinder({Vec3(0, 0.62f, 0.5f), QuatFromEuler(Vec3(-30, 0, 0))}, 0.05f, 0.05f, 0.32f, 8);  // steering column
  b.Box({Vec3(0, 0.1f, -1.35f)}, Vec3(0.5f, 0.2f, 0.12f));                                     // jet nozzle
  b.SetColor(palette::kTaillight);
  b.Box({Vec3(0, 0.32f, -1.32f)}, Vec3(0.2f, 0.05f, 0.02f));
  return b.Build();
}

/// The motorbike, or the water scooter on the same frame: it rides the boat sheet on two hidden wheels and carries a
/// water sensor that freezes it once it has run aground.
SceneObject& BuildTwoWheeler(bool boat, const CarKit* damage, const char* name = "WaterScooter",
                             MeshData* hullBody = nullptr, const char* shown = "Water Scooter") {
  Frame f = boat ? MakeFrame<DrivableMotorcycle>(name, 500, 900, hullBody ? std::move(*hullBody) : ScooterBody(),
                                                 Vec3(0.9f, 0.5f, 2.7f), Vec3(0, 0.15f, 0), damage)
                 : MakeFrame<DrivableMotorcycle>("Motorbike", 500, 900, MotorbikeBody(), Vec3(0.45f, 0.7f, 1.8f),
                                                 Vec3(0, 0.25f, 0), damage);
  auto& bike = static_cast<DrivableMotorcycle&>(*f.vehicle);
  if (boat) bike.shownName = shown;
  bike.HasEnterAnim = false;
  bike.MaxSpeed = 160;
  bike.Acceleration = kMotorbikePull;
  bike.DamagingFromCollision = true;
  f.root->Get<Rigidbody>()->SetLocks(kLockRotationZ);  // Stands on its stand until someone rides it.
  Points(bike, *f.root, 0.8f, -0.2f, -0.05f, true);
  SceneObject& holder = Child(*f.root, "Wheels");
  bike.Wheels = holder;
  static const MeshData wheelMesh = WheelMesh(kBikeWheelRadius, 0.14f, 16, palette::kCharcoal, true);
  auto& steering = *f.root->Get<SteeringWheels>();
  float spring = 30000, damper = 3200;
  WheelCollider& front = AddWheel(holder, "Front", Vec3(0, 0, 0.72f), kBikeWheelRadius, kBikeTravel, spring, damper,
                                  wheelMesh, true);
  WheelCollider& rear =
      AddWheel(holder, "Rear", Vec3(0, 0, -0.72f), kBikeWheelRadius, kBikeTravel, spring, damper, wheelMesh, false);
  steering.Wheels = {front};
  if (boat) {
    // The hull hides its wheels; they alone touch the boat sheet and the slipway.
    for (WheelCollider* w : {&front, &rear}) {
      w->Owner().layer = layers::kBoatWheel;
      w->Owner().Child(0)->SetActive(false);
      w->sidewaysFriction.stiffness = 1.1f;
      // For tuning the hull's height: the debug log says whether the water lies just under each wheel.
      auto& probe = w->Owner().Add<WheelWaterDetection>();
      probe.wheelCollider = *w;
      probe.waterLayer = int32_t(LayerMask::Of(layers::kWater));
    }
    SceneObject& sensorObject = Child(*f.root, "WaterSensor", Vec3(0, -0.3f, 0));
    sensorObject.Add<BoxCollider>(Vec3(0.6f, 0.5f, 1.6f)).SetTrigger(true);
    auto& sensor = sensorObject.Add<BoatWaterSensor>();
    sensor.rb = f.root->Get<Rigidbody>();
    sensorObject.Add<BoatWaterHandler>();
    auto& mark = f.root->Add<Boat>();
    mark.waterSensor = sensor;
  }
  bike.bikeTrigger = RiderTrigger(*f.root, Vec3(0, 1.15f, -0.15f), Vec3(0.5f, 0.7f, 0.6f));

  SceneObject& s = SceneObject::CreateTemplate(boat ? "ScooterSpecific" : "MotorbikeSpecific");
  auto& specific = s.Add<MotorcycleSpecific>();
  vehicle_kit::SetOutline(specific, VehicleList::MotoCrosser, Vec3(boat ? 1.0f : 0.7f, 1.3f, boat ? 2.8f : 1.9f),
                          vehicle_kit::kArrowOverRider);
  specific.GetOutAnimationTime = 0.5f;
  specific.MaxLeanAngle = 28;
  specific.HelmAngle = 30;
  specific.EngineSounds = sounds::GearedEngine("EngineBike");
  specific.PitchOffset = 0.25f;
  // A scooter's jet has no gears to clunk, nor tyres to squeal.
  if (!boat) {
    specific.GearShiftSound = sounds::Clip("GearShift");
    specific.BrakeSound = sounds::Clip("TyreSqueal");
  }
  // The bar stands on risers, up where the rider seated on the saddle reaches it.
  specific.Helm = MeshChild(s, "Handlebar", HandlebarMesh(), boat ? Vec3(0, 0.86f, 0.36f) : Vec3(0, 0.88f, 0.38f));
  specific.Helm->transform.SetLocalRotation(UpTheColumn());
  specific.FrontWheelPoint = Child(s, "FrontWheelPoint", Vec3(0, 0, 0.72f));
  MeshBuilder lamp("BrakeLight");
  lamp.SetColor(palette::kTaillight);
  lamp.Box({boat ? Vec3(0, 0.32f, -1.34f) : Vec3(0, 0.45f, -0.8f)}, Vec3(0.13f, 0.06f, 0.02f));
  SceneObject& light = MeshChild(s, "BrakeLight", lamp.Build());
  light.SetActive(false);
  specific.Taillights.push_back(light);
  // The rider's seat bones rest on the saddle's top, at its front by the tank.
  specific.Skeleton = SeatSkeleton(s, Vec3(0, -0.02f, -0.22f), "Ride");
  HandsOnTheBar(s, specific);
  // On the motorbike the ball of each foot rests on its peg; on the scooter the feet stand on the deck beside the
  // seat, knees up.
  if (boat) FeetOnTheRests(s, specific, Vec3(0.32f, 0.47f, 0.12f), Vec3(0.45f, 1.1f, 0.5f));
  else FeetOnTheRests(s, specific, kMotoFootPeg + Vec3(0, 0.075f, -0.07f), Vec3(0.3f, 0.62f, 0.9f));
  bike.VehicleSpecificPrefab = specific;

  SceneObject& c = SceneObject::CreateTemplate(std::string(boat ? name : "Motorbike") + "Controller");
  auto& moto = c.Add<MotorcycleController>();
  moto.EngineTorque = 700;
  moto.ConfigName = "Bike";
  moto.EngineAudioSource = Source(c, 0, true, vehicle_kit::kOwnEngineVolume);
  moto.EngineAudioSource->loop = true;
  moto.BrakeAudioSource = Source(Child(c, "Brakes"), 0);
  bike.VehicleControllerPrefab = c;
  bike.SoundsPrefab = c.Add<VehicleSound>();
  return *f.root;
}

// ---- Bicycle ----

const Vec3 kBicycleHead(0, 0.55f, 0.5f);  ///< Top of the head tube.
/// Middle of the handlebar: on a tall stem swept back, within the seated rider's reach.
const Vec3 kBicycleBar(0, 0.88f, 0.4f);
constexpr float kBicycleGrip = 0.25f;   ///< From the bar's middle to each grip.
const Vec3 kCrankAxle(0, 0, 0.05f);
constexpr float kCrankLength = 0.17f;
constexpr float kCrankSide = 0.07f;  ///< From the frame's middle to each crank arm.

MeshData BicycleFrame() {
  MeshBuilder b("BicycleFrame");
  b.SetColor(palette::kPaintSkyBlue);
  auto tube = [&](const Vec3& a, const Vec3& c, float r) {
    Vec3 d = c - a;
    float len = Length(d);
    b.Cylinder({a, LookRotation(Normalize(d)) * QuatFromEuler(Vec3(90, 0, 0))}, r, r, len, 6);
  };
  Vec3 bottom(0, 0.0f, 0.05f), seat(0, 0.5f, -0.15f), head = kBicycleHead, rear(0, 0, -0.52f), front(0, 0, 0.56f);
  tube(bottom, seat, 0.025f);
  tube(bottom, head, 0.028f);
  tube(seat, head, 0.025f);
  tube(bottom, rear, 0.02f);
  tube(seat, rear, 0.018f);
  b.SetColor(palette::kLeatherBlack);
  b.BevelBox({Vec3(0, 0.58f, -0.17f)}, Vec3(0.14f, 0.05f, 0.24f), 0.02f);
  b.SetColor(palette::kCharcoal);
  b.Cylinder({Vec3(0, 0.0f, 0.05f), QuatFromEuler(Vec3(0, 0, 90))}, 0.09f, 0.09f, 0.03f, 12);
  return b.Build();
}

/// What turns with the steering, about the top of the head tube: the fork down to the front axle, the stem and the
/// bar with its grips.
MeshData BicycleBar() {
  MeshBuilder b("BicycleBar");
  auto tube = [&](const Vec3& a, const Vec3& c, float r) {
    Vec3 d = c - a;
    b.Cylinder({a, LookRotation(Normalize(d)) * QuatFromEuler(Vec3(90, 0, 0))}, r, r, Length(d), 6);
  };
  const Vec3 front = Vec3(0, 0, 0.56f) - kBicycleHead, bar = kBicycleBar - kBicycleHead;
  b.SetColor(palette::kPaintSkyBlue);
  tube(kVec3Zero, front, 0.02f);  // fork
  b.SetColor(palette::kChrome);
  tube(kVec3Zero, bar, 0.018f);  // stem
  b.SetColor(palette::kCharcoal);
  b.Box({bar}, Vec3(kBicycleGrip * 2 + 0.05f, 0.03f, 0.03f));
  return b.Build();
}

MeshData CrankMesh() {
  MeshBuilder b("Crank");
  b.SetColor(palette::kChrome);
  b.Box({Vec3(kCrankSide, -kCrankLength * 0.5f, 0)}, Vec3(0.02f, kCrankLength + 0.03f, 0.03f));
  b.Box({Vec3(-kCrankSide, kCrankLength * 0.5f, 0)}, Vec3(0.02f, kCrankLength + 0.03f, 0.03f));
  b.Box(Vec3(kCrankSide * 2 + 0.02f, 0.03f, 0.03f));  // axle
  return b.Build();
}

MeshData PedalMesh() {
  MeshBuilder b("Pedal");
  b.SetColor(palette::kCharcoal);
  b.Box(Vec3(0.09f, 0.022f, 0.07f));
  return b.Build();
}

/// The bicycle's rider: the grips at the bar ends, the pedal crank, and the arms and legs that reach for them, the
/// elbows out to the sides and the knees forward. The hands and feet keep the seated pose's turn.
void RiderOnTheBicycle(SceneObject& root, DrivableBike& bike, SceneObject& seat) {
  auto seatRotation = [&](const char* bone) {
    Transform* t = seat.transform.FindDeep(bone);
    return t ? t->Rotation() : kQuatIdentity;
  };
  SceneObject& crank = MeshChild(root, "Crank", CrankMesh(), kCrankAxle);
  bike.crank = crank;
  SceneObject& bar = MeshChild(root, "Handlebar", BicycleBar(), kBicycleHead);
  bike.handlebar = bar;
  auto& limbs = Child(root, "RiderLimbs").Add<MyCustomIK>();
  for (int side : {-1, 1}) {
    const bool right = side > 0;
    const float x = float(side);
    SceneObject& grip = Child(bar, right ? "GripR" : "GripL", kBicycleBar - kBicycleHead + Vec3(kBicycleGrip * x, 0, 0));
    grip.transform.SetRotation(seatRotation(right ? "hand.R" : "hand.L"));
    // The right pedal hangs down as the crank stands at first, the left one stands up.
    SceneObject& pedal = MeshChild(crank, right ? "PedalR" : "PedalL", PedalMesh(),
                                   Vec3((kCrankSide + 0.06f) * x, -kCrankLength * x, 0));
    bike.pedals.push_back(pedal);
    // The ankle stands over the pedal's spindle and a little behind it, the ball of the foot on the pedal.
    SceneObject& foot = Child(pedal, right ? "FootR" : "FootL", Vec3(0, 0.075f, -0.07f));
    foot.transform.SetRotation(seatRotation(right ? "foot.R" : "foot.L"));
    SceneObject& elbow = Child(root, right ? "ElbowR" : "ElbowL", Vec3(0.6f * x, 0.85f, 0.1f));
    SceneObject& knee = Child(root, right ? "KneeR" : "KneeL", Vec3(0.14f * x, 0.6f, 0.9f));
    for (const auto& [limbName, target, hint] :
         {std::tuple{right ? "RightArm" : "LeftArm", &grip, &elbow}, std::tuple{right ? "RightLeg" : "LeftLeg", &foot, &knee}}) {
      MyCustomIK::Limb limb;
      limb.LimbName = limbName;
      limb.target = *target;
      limb.elbowTarget = *hint;
      limb.IsEnabled = false;  // until a rider is bound to it
      limbs.Limbs.push_back(limb);
    }
  }
  bike.riderLimbs = limbs;
}

SceneObject& BuildBicycle() {
  Frame f = MakeFrame<DrivableBike>("Bicycle", 500, 400, BicycleFrame(), Vec3(0.3f, 0.6f, 1.5f), Vec3(0, 0.25f, 0));
  auto& bike = static_cast<DrivableBike&>(*f.vehicle);
  bike.HasEnterAnim = false;
  bike.MaxSpeed = 45;
  f.root->Get<Rigidbody>()->SetLocks(kLockRotationZ);
  Points(bike, *f.root, 0.7f, -0.1f, -0.05f);
  SceneObject& holder = Child(*f.root, "Wheels");
  bike.Wheels = holder;
  static const MeshData wheelMesh = WheelMesh(0.34f, 0.05f, 18, palette::kChrome, true);
  WheelCollider& front =
      AddWheel(holder, "Front", Vec3(0, 0, 0.56f), 0.34f, 0.1f, 30000, 3200, wheelMesh, false);
  AddWheel(holder, "Rear", Vec3(0, 0, -0.52f), 0.34f, 0.1f, 30000, 3200, wheelMesh, false);
  f.root->Get<SteeringWheels>()->Wheels = {front};
  bike.bikeTrigger = RiderTrigger(*f.root, Vec3(0, 1.2f, -0.1f), Vec3(0.45f, 0.7f, 0.5f));
  bike.sitPos = Child(*f.root, "Seat", Vec3(0, 0.6f, -0.17f));

  SceneObject& s = SceneObject::CreateTemplate("BicycleSpecific");
  auto& specific = s.Add<VehicleSpecific>();
  vehicle_kit::SetOutline(specific, VehicleList::Bike, Vec3(0.6f, 1.2f, 1.7f), vehicle_kit::kArrowOverRider);
  // The rider's seat bones rest on the saddle's top.
  specific.Skeleton = SeatSkeleton(s, Vec3(0, 0.05f, -0.2f), "Ride");
  bike.VehicleSpecificPrefab = specific;
  RiderOnTheBicycle(*f.root, bike, *specific.Skeleton);

  SceneObject& c = SceneObject::CreateTemplate("BicycleController");
  auto& rider = c.Add<BikeController>();
  rider.EngineTorque = 260;
  rider.ConfigName = "Bike";
  if (auto pedal = sounds::Clip("FootstepConcrete1")) {
    rider.cycleSound = Source(c, 0);
    rider.cycleSound->clip = pedal;
    rider.cycleSound->loop = true;
    rider.cycleSound->volume = kPedalVolume;
    FollowGameSounds(*rider.cycleSound);
    rider.cycleSound->SetEnabled(false);
  }
  c.Add<BikeAnimatorController>();
  bike.VehicleControllerPrefab = c;
  return *f.root;
}

// ---- Helicopter ----

MeshData HelicopterBody() {
  MeshBuilder b("HelicopterBody");
  b.SetColor(palette::kPoliceNavy);
  b.BevelBox({Vec3(0, 1.1f, 0.3f)}, Vec3(1.9f, 1.6f, 3.2f), 0.45f);  // cabin
  b.SetColor(palette::kGlassDark);
  b.TaperBox({Vec3(0, 1.2f, 1.75f)}, Vec2(1.7f, 0.9f), Vec2(1.3f, 0.3f), 1.05f, Vec2(0, -0.3f));  // nose glass
  b.SetColor(palette::kPoliceNavy);
  b.TaperBox({Vec3(0, 1.35f, -2.9f)}, Vec2(0.7f, 3.4f), Vec2(0.35f, 3.4f), 0.55f, Vec2(0, 0));  // tail boom
  b.BevelBox({Vec3(0, 1.6f, -4.45f)}, Vec3(0.14f, 1.2f, 0.7f), 0.05f);                          // fin
  b.SetColor(palette::kPaintWhite);
  b.Box({Vec3(0, 1.0f, 0.3f)}, Vec3(1.92f, 0.18f, 2.8f));  // stripe
  b.SetColor(palette::kCharcoal);
  for (float x : {-0.85f, 0.85f}) {
    b.BevelBox({Vec3(x, 0.06f, 0.3f)}, Vec3(0.1f, 0.1f, 3.4f), 0.03f);  // skids
    for (float z : {-0.5f, 1.1f}) {
      b.Box({Vec3(x * 0.85f, 0.3f, z), QuatFromEuler(Vec3(0, 0, x < 0 ? -20.0f : 20.0f))}, Vec3(0.06f, 0.5f, 0.06f));
    }
  }
  b.Cylinder({Vec3(0, 2.0f, 0.2f)}, 0.12f, 0.1f, 0.3f, 8);  // mast
  // Gun pods.
  for (float x : {-1.15f, 1.15f}) {
    b.Cylinder({Vec3(x, 0.75f, 0.6f), QuatFromEuler(Vec3(90, 0, 0))}, 0.14f, 0.14f, 0.9f, 8);
    b.Box({Vec3(x * 0.75f, 0.8f, 0.6f)}, Vec3(0.5f, 0.06f, 0.2f));
  }
  b.Cylinder({Vec3(0, 0.45f, 1.6f), QuatFromEuler(Vec3(90, 0, 0))}, 0.05f, 0.05f, 0.6f, 6);  // minigun barrel
  return b.Build();
}

MeshData MainRotor() {
  MeshBuilder b("MainRotor");
  b.SetColor(palette::kCharcoal);
  b.Cylinder(0.2f, 0.2f, 0.12f, 10);
  for (int i = 0; i < 4; ++i) {
    b.Push(Vec3(0, 0.06f, 0), QuatFromEuler(Vec3(0, float(i) * 90, 0)));
    b.Box({Vec3(0, 0, 2.6f)}, Vec3(0.3f, 0.03f, 5.0f));
    b.Pop();
  }
  return b.Build();
}

MeshData TailRotor() {
  MeshBuilder b("TailRotor");
  b.SetColor(palette::kCharcoal);
  for (int i = 0; i < 2; ++i) {
    b.Box({Vec3(0, 0, 0), QuatFromEuler(Vec3(float(i) * 90, 0, 0))}, Vec3(0.04f, 1.2f, 0.14f));
  }
  return b.Build();
}

/// The pilot's cabin door on the left, shown while the specific is attached: it swings out on its front hinge and
/// shut again each time "Open" fires, as the pilot climbs in or out.
void CabinDoor(SceneObject& specificObject, HelicopterSpecific& specific) {
  constexpr float kLength = 1.15f, kHeight = 1.05f, kTime = 1.4f;
  const Vec3 hinge(-0.965f, 1.15f, 1.45f);
  SceneObject& door = SceneObject::CreateTemplate("CabinDoor", &specificObject);
  door.layer = layers::kBigDynamic;
  door.transform.SetLocalPosition(hinge);
  MeshBuilder b("CabinDoor");
  b.SetColor(palette::kPoliceNavy);
  b.BevelBox({Vec3(0, -0.1f, -kLength * 0.5f)}, Vec3(0.04f, kHeight, kLength), 0.04f);
  b.SetColor(palette::kGlassDark);
  b.Box({Vec3(-0.012f, 0.18f, -kLength * 0.5f)}, Vec3(0.03f, 0.42f, kLength * 0.78f));  // window
  b.SetColor(palette::kChrome);
  b.Box({Vec3(-0.03f, -0.12f, -kLength * 0.85f)}, Vec3(0.02f, 0.03f, 0.14f));  // handle
  auto& r = door.Add<MeshRenderer>();
  r.mesh = Mesh::Create(b.Build());
  r.materials = {Paint()};

  auto controller = std::make_shared<AnimatorController>();
  controller->name = "HelicopterCabin";
  controller->Trigger(HelicopterSpecific::kOpenCabineTrigger).Bool(HelicopterSpecific::kEnterAnimatorBool);
  auto& base = controller->Layer("Base");
  base.State("Closed", nullptr);
  vehicle_kit::AddDoorSwing(base, HelicopterSpecific::kOpenCabineTrigger, "CabinDoor", hinge, 70.0f, kTime);
  auto& animator = specificObject.Add<Animator>();
  animator.SetController(controller);
  specific.CabinAnimator = animator;
}

SceneObject& BuildHelicopter(const content::WeaponTemplates* weapons, const CarKit& damage) {
  Frame f = MakeFrame<DrivableHelicopter>("Helicopter", 4000, 3000, HelicopterBody(), Vec3(1.9f, 1.7f, 3.6f),
                                          Vec3(0, 1.05f, 0.3f), &damage);
  auto& heli = static_cast<DrivableHelicopter&>(*f.vehicle);
  heli.HasEnterAnim = false;
  heli.MaxSpeed = 200;
  heli.MaxAcceptableWaterHigh = 0.5f;
  f.root->Get<Rigidbody>()->SetAngularDrag(2);
  // Skids and tail as colliders of their own, so it stands level and the boom has a body.
  SceneObject& skids = Child(*f.root, "Skids");
  auto& skidBox = skids.Add<BoxCollider>(Vec3(1.8f, 0.12f, 3.4f), Vec3(0, 0.06f, 0.3f));
  SceneObject& tail = Child(*f.root, "Tail");
  auto& tailBox = tail.Add<BoxCollider>(Vec3(0.6f, 0.6f, 3.8f), Vec3(0, 1.4f, -3.0f));
  auto* heliStatus = f.hull->Get<VehicleStatus>();
  heliStatus->AdditionalColliders = {skidBox, tailBox};
  Points(heli, *f.root, 1.5f, 0.6f, 0.8f);
  heli.VehiclePoints.JumpOutPosition = Child(*f.root, "JumpOut", Vec3(-1.8f, 0.6f, 0.6f));
  heli.BigBlade = MeshChild(*f.root, "MainRotor", MainRotor(), Vec3(0, 2.32f, 0.2f));
  SceneObject& tailRotor = MeshChild(*f.root, "TailRotor", TailRotor(), Vec3(0.14f, 1.7f, -4.6f));
  heli.SmallBlade = tailRotor;
  SceneObject& blades = Child(*f.root, "Blades");
  AudioSource& bladeSound = Source(blades, 1);
  bladeSound.clip = sounds::Clip("EngineHelicopter");
  bladeSound.loop = true;
  heli.MinigunPoint = Child(*f.root, "MinigunPoint", Vec3(0, 0.45f, 1.95f));
  heli.RocketsPoints = {Child(*f.root, "PodLeft", Vec3(-1.15f, 0.75f, 1.1f)),
                        Child(*f.root, "PodRight", Vec3(1.15f, 0.75f, 1.1f))};

  SceneObject& s = SceneObject::CreateTemplate("HelicopterSpecific");
  auto& specific = s.Add<HelicopterSpecific>();
  vehicle_kit::SetOutline(specific, VehicleList::Helicopter, Vec3(2.2f, 2.4f, 9), vehicle_kit::kArrowOverRoof);
  specific.GetOutAnimationTime = 3;
  specific.Skeleton = SeatSkeleton(s, Vec3(-0.4f, 0.55f, 0.9f), "Drive");
  CabinDoor(s, specific);
  heli.VehicleSpecificPrefab = specific;

  SceneObject& c = SceneObject::CreateTemplate("HelicopterController");
  auto& pilot = c.Add<HelicopterController>();
  pilot.GroundLayerMask = int32_t(layers::Mask({layers::kDefault, layers::kTerrain, layers::kSimpleStaticObject}));
  pilot.ConfigName = "Helicopter";
  heli.VehicleControllerPrefab = c;
  heli.maxBladeRotateSpeed = pilot.MaxBladesRotateSpeed;

  SceneObject& g = SceneObject::CreateTemplate("HelicopterGuns");
  auto& guns = g.Add<HelicopterGunController>();
  Source(g, 1);
  // Pools are kept by template name: under the name of the hero's shop minigun the pool handed the helicopter a copy
  // of his, with an empty cartridge of counted rounds, and it never fired. The weapon keeps its name.
  auto& mg = content::BuildVehicleGun("HelicopterMinigun", {.damage = 12, .attackDelay = 0.09f, .reach = 250,
                                                            .scatter = 1.2f, .shotSound = "ShotRifle"});
  mg.Name = "Minigun";
  SceneObject& minigun = mg.Owner();
  if (weapons && weapons->tracer) mg.Tracer = weapons->tracer;
  guns.MinigunPrefab = minigun;
  if (weapons && weapons->rocket) {
    const content::LauncherShape rlShape{.damage = 80, .attackDelay = 0.6f, .reach = 300,
                                         .capacity = 4, .rechargeDelay = 3};
    auto& rl = content::BuildVehicleLauncher("RocketPods", rlShape);
    SceneObject& pods = rl.Owner();
    rl.ProjectileSpeedRate = 70;
    rl.SoundAttack = sounds::Clip("ShotLauncher");
    rl.Projectile = weapons->rocket;
    guns.LauncherPrefab = pods;
  }
  heli.GunController = g;
  return *f.root;
}

// ---- Tank ----

MeshData TankHull() {
  MeshBuilder b("TankHull");
  b.SetColor(palette::kArmyGreen);
  b.TaperBox({Vec3(0, 0.35f, 0)}, Vec2(2.3f, 5.6f), Vec2(2.6f, 5.0f), 0.75f, Vec2(0, -0.1f));
  b.SetColor(palette::kOliveDark);
  for (float x : {-1.35f, 1.35f}) {
    b.BevelBox({Vec3(x, 0.32f, 0)}, Vec3(0.6f, 0.85f, 5.9f), 0.25f);  // track
    b.SetColor(palette::kArmyGreen);
    b.Box({Vec3(x, 0.8f, 0)}, Vec3(0.7f, 0.06f, 5.7f));  // fender
    b.SetColor(palette::kOliveDark);
  }
  b.SetColor(palette::kCharcoal);
  b.Cylinder({Vec3(0.7f, 1.12f, -2.4f)}, 0.1f, 0.1f, 0.2f, 8);  // exhaust
  return b.Build();
}

MeshData TurretMesh() {
  MeshBuilder b("Turret");
  b.SetColor(palette::kArmyGreen);
  b.TaperBox(Vec2(2.0f, 2.6f), Vec2(1.6f, 2.0f), 0.65f, Vec2(0, -0.15f));
  b.SetColor(palette::kOliveDark);
  b.Cylinder({Vec3(0.45f, 0.65f, -0.3f)}, 0.35f, 0.32f, 0.15f, 10);  // hatch
  return b.Build();
}

MeshData BarrelMesh() {
  MeshBuilder b("Barrel");
  b.SetColor(palette::kOliveDark);
  b.Push(Vec3(0, 0, 0), QuatFromEuler(Vec3(90, 0, 0)));
  b.Cylinder(0.16f, 0.16f, 0.6f, 10);
  b.Cylinder(0.09f, 0.08f, 3.2f, 10);
  b.Cylinder({Vec3(0, 3.0f, 0)}, 0.12f, 0.12f, 0.3f, 10);
  b.Pop();
  return b.Build();
}

/// A pooled puff effect of the tank: a rising plume from the exhaust or a low dust cloud behind a wheel.
SceneObject& TankPuffs(const char* name, const Vec4& colour, float rate, float size, float life, float speed,
                       float pitch) {
  SceneObject& o = SceneObject::CreateTemplate(name);
  o.layer = layers::kEffects;
  SceneObject& emitter = SceneObject::CreateTemplate("Puffs", &o);
  emitter.layer = layers::kEffects;
  emitter.transform.SetLocalRotation(QuatFromEuler(Vec3(pitch, 0, 0)));
  vehicle_kit::AddPlume(emitter, {.colour = colour,
                                  .rate = rate,
                                  .size = size,
                                  .life = life,
                                  .speed = speed,
                                  .lifeShare = 0.6f,
                                  .speedShare = 0.5f,
                                  .sizeShare = 0.6f,
                                  .growth = 3,
                                  .coneAngle = 18,
                                  .radius = 0.08f,
                                  .gravity = -0.03f,
                                  .drag = 0.8f,
                                  .maxParticles = 120});
  return o;
}

SceneObject& BuildTank(const content::WeaponTemplates* weapons, const CarKit& damage) {
  Frame f =
      MakeFrame<DrivableTank>("Tank", 9000, 6000, TankHull(), Vec3(3.2f, 1.0f, 5.8f), Vec3(0, 0.35f, 0), &damage);
  auto& tank = static_cast<DrivableTank&>(*f.vehicle);
  tank.MaxSpeed = 45;
  tank.ExitLeftMinDistance = tank.ExitRightMinDistance = 2;
  f.root->Get<Rigidbody>()->SetAngularDrag(2.5f);
  Points(tank, *f.root, 2.2f, 0, -0.2f);
  SceneObject& holder = Child(*f.root, "Wheels");
  tank.Wheels = holder;
  static const MeshData wheelMesh = WheelMesh(0.38f, 0.3f, 12, palette::kOliveDark, false);
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -1.35f : 1.35f;
    for (int i = 0; i < 5; ++i) {
      float z = -2.1f + float(i) * 1.05f;
      WheelCollider& w = AddWheel(holder, side == 0 ? "LeftWheel" : "RightWheel", Vec3(x, -0.05f, z), 0.38f, 0.2f,
                                  60000, 9000, wheelMesh, false, false);
      w.sidewaysFriction.stiffness = 0.6f;
      w.forwardFriction.stiffness = 1.6f;
      // The controller places the road wheels itself.
      SceneObject& model = *w.Owner().Child(0);
      model.SetParent(&holder, false);
      (side == 0 ? tank.WheelCollidersLeft : tank.WheelCollidersRight).push_back(w);
      (side == 0 ? tank.WheelTransformLeft : tank.WheelTransformsRight).push_back(model);
    }
  }
  // The turret turns on a hinge of its own, light against the hull.
  SceneObject& tower = MeshChild(*f.root, "Tower", TurretMesh(), Vec3(0, 1.1f, 0.2f));
  auto& towerBody = tower.Add<Rigidbody>(60.0f);
  towerBody.SetAngularDrag(3);
  auto& towerBox = tower.Add<BoxCollider>(Vec3(1.9f, 0.65f, 2.5f), Vec3(0, 0.32f, -0.1f));
  auto& tankStatus = *f.hull->Get<VehicleStatus>();
  tankStatus.AdditionalColliders = {towerBox};
  // Steel all round: bullets and blasts are the hull's, not the crew's, so shooters aim at the tank itself.
  tankStatus.IsArmored = true;
  // The turret is a body of its own: what it knocks into counts as a knock of the tank (sound, damage, crushing).
  tower.Add<OnCollisionEnterRerouting>().Reciever = tank;
  auto& hinge = tower.Add<HingeJoint>();
  hinge.connectedBody = f.root->Get<Rigidbody>();
  hinge.axis = Vec3(0, 1, 0);
  hinge.useLimits = true;
  hinge.limits = {-160, 160};
  tank.Tower = tower;
  tank.MainGun = MeshChild(tower, "MainGun", BarrelMesh(), Vec3(0, 0.35f, 1.1f));
  tank.MainGunOut = Child(*tank.MainGun, "MainGunOut", Vec3(0, 0, 3.5f));
  tank.ExhaustGasPoint = Child(*f.root, "Exhaust", Vec3(0.7f, 1.25f, -2.4f));

  SceneObject& s = SceneObject::CreateTemplate("TankSpecific");
  auto& specific = s.Add<VehicleSpecific>();
  vehicle_kit::SetOutline(specific, VehicleList::Avalanche, Vec3(3.4f, 2.4f, 6), vehicle_kit::kArrowOverRoof);
  tank.VehicleSpecificPrefab = specific;

  SceneObject& c = SceneObject::CreateTemplate("TankController");
  auto& driver = c.Add<TankController>();
  driver.EngineTorque = 1800;
  driver.ConfigName = "Tank";
  driver.BrakeTorque = 2500;
  driver.SteerTorque = 3;
  driver.EngineTorqueCurve = Curve::Linear(0, 1, 60, 0.4f);
  driver.EngineRunningAudioClip = sounds::Clip("EngineTank");
  // The tank's engine follows the game sounds by itself.
  driver.EngineAudioSource = Source(c, 0, false);
  // Grey breath of the idling engine, with dark soot puffs in it; the wheels kick up a little dust.
  driver.NormalExhaustGas = TankPuffs("TankExhaust", Vec4(0.72f, 0.72f, 0.72f, 0.5f), 14, 0.32f, 1.8f, 1.8f, -90);
  driver.HeavyExhaustGas = TankPuffs("TankExhaustSoot", Vec4(0.16f, 0.15f, 0.14f, 0.55f), 3, 0.35f, 2.2f, 2.4f, -90);
  driver.WheelSlipPrefab = TankPuffs("TankWheelDust", Vec4(0.62f, 0.56f, 0.45f, 0.3f), 1.5f, 0.35f, 1.2f, 0.8f, -160);
  tank.VehicleControllerPrefab = c;

  if (weapons && weapons->rocket) {
    SceneObject& g = SceneObject::CreateTemplate("TankGun");
    auto& gun = g.Add<TankGunController>();
    // Each shot rocks the hull on its tracks; the field's own 500 threw the whole tank back four metres.
    gun.FirekickForce = 100;
    gun.RotationTorque = 300;  // against the turret's drag: a quarter turn in under two seconds, settling without a swing
    const content::LauncherShape shellShape{.damage = 150, .attackDelay = 2.5f, .reach = 300,
                                            .capacity = 1, .rechargeDelay = 2.5f};
    auto& shell = content::BuildVehicleLauncher("TankCannon", shellShape);
    SceneObject& cannon = shell.Owner();
    shell.ProjectileSpeedRate = 90;
    shell.IgnoreMuzzleDirection = false;
    shell.SoundAttack = sounds::Clip("ShotLauncher");
    shell.Projectile = weapons->rocket;
    gun.LauncherPrefab = cannon;
    tank.GunController = g;
  }
  return *f.root;
}

/// Share of a car's pull that a rideable animal sets off with.
constexpr float kAnimalPull = 0.35f;
/// Share of its top speed a rideable animal backs up at (a horse: about 6 km/h, a walk).
constexpr float kAnimalReverseShare = 0.15f;
/// m/s² by which a rideable animal pulls up once its rider lets go: a gallop to a stand in about two seconds.
constexpr float kAnimalPullUp = 5;

}  // namespace

SceneObject& BuildRideableAnimal(RideableAnimalSpec spec) {
  Frame f = MakeFrame<DrivableAnimal>(spec.name, spec.mass, spec.health, std::move(spec.body), spec.hullSize,
                                      spec.hullCentre);
  auto& animal = static_cast<DrivableAnimal&>(*f.vehicle);
  // An animal: hurting it while it carries someone is no attack on a driver.
  f.hull->Get<VehicleStatus>()->animal = true;
  f.hull->Get<VehicleStatus>()->HitEffect = HitEffectType::Blood;
  animal.HasEnterAnim = false;
  animal.HasExitAnim = false;
  animal.MaxSpeed = spec.topSpeed;
  Rigidbody& body = *f.root->Get<Rigidbody>();
  body.SetLocks(kLockRotationX | kLockRotationZ);  // Stands on its legs.
  body.SetAngularDrag(3);
  // Its rider's controller drives it on the ground as a car's does, which leaves the hooves' last drive on past the
  // top speed and pulls as hard as on a car three times its weight: it would gallop on far past its top speed. Drag that meets that leftover
  // drive at the top speed holds it there, and a lighter pull sets off at a horse's pace.
  const float leftoverDrive = CarController::kEngineTorque * Time::FixedDelta() / spec.hoofRadius;  // N, all hooves
  body.SetDrag(leftoverDrive / (spec.mass * spec.topSpeed / 3.6f));
  animal.Acceleration = kAnimalPull;
  Points(animal, *f.root, spec.hullSize.x * 0.5f + 0.6f, 0, 0.1f);
  // It walks on four hidden wheels at its hooves.
  SceneObject& holder = Child(*f.root, "Hooves");
  animal.Wheels = holder;
  static const MeshData hoof = WheelMesh(0.3f, 0.1f, 8, palette::kCharcoal, false);
  const Vec2 h = spec.hoofSpread;
  WheelCollider* front[2] = {};
  for (int i = 0; i < 4; ++i) {
    const float x = i % 2 == 0 ? -h.x : h.x, z = i < 2 ? h.y : -h.y;
    WheelCollider& w = AddWheel(holder, i < 2 ? "FrontHoof" : "HindHoof", Vec3(x, spec.hoofRadius, z), spec.hoofRadius,
                                0.15f, 40000, 4000, hoof, false, false);
    w.Owner().Child(0)->SetActive(false);
    w.sidewaysFriction.stiffness = 2.2f;
    if (i < 2) front[i] = &w;
  }
  f.root->Get<SteeringWheels>()->Wheels = {*front[0], *front[1]};
  std::vector<Ref<SceneObject>> legs;
  for (auto& [hip, mesh] : spec.legs) legs.emplace_back(&MeshChild(*f.root, "Leg", std::move(mesh), hip));
  auto& gait = f.root->Add<AnimalGait>();
  gait.legs = std::move(legs);
  auto& specific = f.root->Add<AnimalSpecific>();
  specific.defaultDistance = 6;
  specific.height = 2.5f;

  SceneObject& s = SceneObject::CreateTemplate(spec.name + "Saddle");
  auto& saddle = s.Add<VehicleSpecific>();
  vehicle_kit::SetOutline(saddle, VehicleList::None,
                          Vec3(spec.hullSize.x, spec.hullSize.y + spec.hullCentre.y, spec.hullSize.z),
                          vehicle_kit::kArrowOverRider);
  saddle.HasRadio = false;
  saddle.Skeleton = SeatSkeleton(s, Vec3(0, spec.riderHips - humanoid::kHipHeight, spec.saddleZ), "Ride");
  // The rider's stand-in rides at his chest, up on the saddle: at the root it would stand the animal on it.
  saddle.PlayerDriverStatusPosition = saddle.DriverStatusPosition = Vec3(0, spec.riderHips + 0.3f, spec.saddleZ);
  animal.VehicleSpecificPrefab = saddle;

  SceneObject& c = SceneObject::CreateTemplate(spec.name + "Rider");
  auto& rider = c.Add<AnimalRiderController>();
  // Let go of the stick, it pulls up within a few strides.
  rider.CoastingDeceleration = kAnimalPullUp;
  // The chase view's animal set, which takes this animal's view distance and height as it is mounted.
  rider.ConfigName = "Animal";
  // Held on the brake it backs up at a walk, as an animal does, not at half its gallop like a car.
  rider.ReverseSpeedShare = kAnimalReverseShare;
  rider.LetsOffPastReverseSpeed = true;
  animal.VehicleControllerPrefab = c;
  return *f.root;
}

SceneObject& BuildRideableScooter(const std::string& name, const std::string& shown, MeshData body) {
  // A living hull: it is hurt, but never burns or blows up.
  return BuildTwoWheeler(true, nullptr, name.c_str(), &body, shown.c_str());
}

KindTemplates BuildKindTemplates(const content::WeaponTemplates* weapons) {
  KindTemplates t;
  // The motor vehicles smoke, burn and blow up as the cars do; the bicycle is only broken.
  const CarKit damage = BuildDamageKit();
  t.motorbike = &BuildTwoWheeler(false, &damage);
  t.waterScooter = &BuildTwoWheeler(true, &damage);
  t.bicycle = &BuildBicycle();
  t.helicopter = &BuildHelicopter(weapons, damage);
  t.tank = &BuildTank(weapons, damage);
  return t;
}

}  // namespace bay
