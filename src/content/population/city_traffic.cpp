#include "content/population/city_traffic.h"

#include "content/population/sharks.h"
#include "content/vehicles/robot_templates.h"
#include "vehicles/transformer/transformer.h"
#include "content/population/combat_npcs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "content/art/humanoid.h"
#include "content/city/city_plan.h"
#include "content/city/city_traffic_lights.h"
#include "content/layers.h"
#include "content/population/city_population.h"
#include "content/templates/humanoid_rig.h"
#include "content/vehicles/car_templates.h"
#include "content/sound/sound_library.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/driver_status.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic/vehicle_drivers_weight.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/police/police_siren.h"

namespace bay::population {

namespace {

/// A traffic car's engine, 0..1. It plays the car's standing clip, which is made quieter than the engine pulling,
/// and is raised by as much, for it drives on the throttle.
constexpr float kTrafficEngineVolume = 0.4f / sounds::kStandingEngineLevel;
constexpr float kTrafficEngineFullWithin = 6;  ///< m.
constexpr float kTrafficEngineHeardWithin = 90;  ///< m.
constexpr float kSeatHipHeight = -0.3f;    ///< Hips relative to the driver point when seated (m).
constexpr float kSeatBack = -0.25f;        ///< Hips behind the driver point, so the hands reach the wheel (m).
constexpr float kThighForward = -90;       ///< Degrees about x: thighs level, pointing ahead.
constexpr float kShinDown = 80;            ///< Degrees: shins back down towards the pedals.
constexpr float kUpperArmForward = -55;    ///< Degrees: arms reaching ahead.
constexpr float kForearmForward = -35;     ///< Degrees.
constexpr float kSlumpForward = 35;        ///< Degrees: a dead driver's chest over the wheel.
constexpr float kHitProxySize = 0.5f;      ///< Hips-to-chest box bullets find (m).
constexpr float kAgentRadius = 1.0f;       ///< Police cars' footprint on the road mesh (m).
constexpr float kRoadSlabHeight = 0.3f;    ///< m.
/// How far inside the kerb a racer's middle keeps round a corner: clear of the kerb by a car's half width and more.
constexpr float kKerbClearance = 2.75f;
/// km/h at which a race's rival takes a right-angled crossing. Pushed and turned by the autopilot itself, a rival
/// corners quicker than a player's car can at the same speed, and rounds the block on a line near the kerbs, so
/// at a chase car's bend speed the whole field lapped the centre block faster than a player who drives cleanly.
constexpr float kRivalBendSpeed = 18;

/// The seat pose: the figure's bones with legs and arms bent; the root placed so the hips sit on the seat.
SceneObject& SeatSkeleton(const char* name, const Vec3& driverPoint, bool dead) {
  using namespace humanoid;
  SceneObject& root = SceneObject::CreateTemplate(name);
  RigObjects rig = BuildRigObjects(root);
  root.transform.SetLocalPosition(driverPoint + Vec3(0, kSeatHipHeight - kHipHeight, kSeatBack));
  auto turn = [&](int bone, float degrees) {
    Transform& t = rig.bones[static_cast<size_t>(bone)]->transform;
    t.SetLocalRotation(QuatFromEuler(Vec3(degrees, 0, 0)) * t.LocalRotation());
  };
  for (int thigh : {kThighL, kThighR}) turn(thigh, kThighForward);
  for (int shin : {kShinL, kShinR}) turn(shin, kShinDown);
  for (int arm : {kUpperArmL, kUpperArmR}) turn(arm, kUpperArmForward);
  for (int arm : {kForearmL, kForearmR}) turn(arm, kForearmForward);
  if (dead) turn(kSpine, kSlumpForward);
  return root;
}

/// Seats for the car templates that have none yet: the driver point gives where the hips go.
void GiveSeats(const std::vector<SceneObject*>& cars) {
  for (SceneObject* car : cars) {
    DrivableVehicle* vehicle = car->Get<DrivableVehicle>();
    VehicleSpecific* specific = vehicle ? vehicle->VehicleSpecificPrefab.Get() : nullptr;
    if (!specific) continue;
    SceneObject* driverPoint = vehicle->VehiclePoints.DriverPosition.Get();
    const Vec3 seat = driverPoint ? driverPoint->transform.LocalPosition() : Vec3(0);
    // A model's own seat pose wins; the dead pose slumps only the pose made here.
    if (!specific->Skeleton) {
      specific->Skeleton = &SeatSkeleton((car->name + "Seat").c_str(), seat, false);
      if (!specific->SkeletonDead)
        specific->SkeletonDead = &SeatSkeleton((car->name + "SeatDead").c_str(), seat, true);
    }
    if (specific->DriverStatusPosition == Vec3(0)) specific->DriverStatusPosition = Vec3(0, 0.2f, 0);
    // The player's stand-in rides in the vehicle itself, at the driver's chest.
    if (specific->PlayerDriverStatusPosition == Vec3(0)) specific->PlayerDriverStatusPosition = seat + Vec3(0, 0.5f, 0);
  }
}

SceneObject& HitProxy() {
  SceneObject& o = SceneObject::CreateTemplate("DriverHitProxy");
  o.layer = layers::kHitProxy;
  auto& status = o.Add<DriverStatus>();
  status.MainCollider = &o.Add<BoxCollider>(Vec3(kHitProxySize));
  return o;
}

SceneObject& Driver(const std::string& name, const char* outfit, SceneObject& npc, SceneObject& proxy) {
  SceneObject& o = SceneObject::CreateTemplate(name);
  auto& dummy = o.Add<DummyDriver>();
  dummy.DriverModel = &BuildSeatedDriverModel(outfit);
  dummy.DriverNPC = &npc;
  dummy.DriverVehStatusPrefab = &proxy;
  dummy.ExitBlockingLayers =
      static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject, layers::kBigDynamic, layers::kDefault}));
  return o;
}

SceneObject& TrafficDriverTemplate() {
  SceneObject& o = SceneObject::CreateTemplate("TrafficDriver");
  // The box ahead sits on the driver's own object, which hears what enters it.
  o.layer = layers::kTrafficSensor;
  auto& driver = o.Add<TrafficDriver>();
  auto& collider = o.Add<BoxCollider>(Vec3(kTrafficBoxWidth, kTrafficBoxHeight, TrafficDriver::MinTriggerSize));
  collider.SetTrigger(true);
  driver.trigger = &collider;
  // Cars stop for people, vehicles and red lights; nothing else reaches the box.
  driver.ignore4RoadBlock = 0;
  // A passing car is heard over the street's hum from across the road and fades within a block or two.
  auto& engine = o.Add<AudioSource>();
  engine.spatialBlend = 1;
  engine.loop = true;
  engine.volume = kTrafficEngineVolume;
  engine.minDistance = kTrafficEngineFullWithin;
  engine.maxDistance = kTrafficEngineHeardWithin;
  engine.mixerGroup = kWorldSoundGroup;
  FollowGameSounds(engine);
  driver.EngineAudioSource = &engine;
  return o;
}

template <class Pilot = Autopilot>
SceneObject& AutopilotTemplate(const char* name = "PoliceAutopilot") {
  SceneObject& o = SceneObject::CreateTemplate(name);
  auto& autopilot = o.Add<Pilot>();
  auto& engine = o.Add<AudioSource>();
  engine.spatialBlend = 1;
  engine.loop = true;
  engine.maxDistance = 80;
  engine.mixerGroup = kWorldSoundGroup;
  FollowGameSounds(engine);
  SceneObject& triggers = SceneObject::CreateTemplate("Triggers", &o);
  autopilot.Triggers = &triggers;
  using Sensor = CollisionTrigger::Sensor;
  for (auto [name, kind] : {std::pair{"Front", Sensor::Front}, std::pair{"Right", Sensor::Right},
                            std::pair{"Left", Sensor::Left}, std::pair{"RightBlocking", Sensor::RightBlocking},
                            std::pair{"LeftBlocking", Sensor::LeftBlocking}}) {
    SceneObject& s = SceneObject::CreateTemplate(name, &triggers);
    s.layer = layers::kCollisionSensor;
    s.Add<BoxCollider>(Vec3(kBlockingSensorWidth, kSensorHeight, 0.01f)).SetTrigger(true);
    s.Add<CollisionTrigger>().SensorType = kind;
  }
  SceneObject& agentObject = SceneObject::CreateTemplate("Navigator", &o);
  auto& agent = agentObject.Add<NavMeshAgent>();
  agent.updatePosition = false;
  agent.updateRotation = false;
  agent.radius = kAgentRadius;
  // Cars keep to the roads: the park's lawn is on the mesh for its animals, and a way across it ran police cars
  // into its trees.
  agent.areaMask = NavAreaBit(kNavAreaRoad);
  agent.speed = 20;
  agent.acceleration = 40;
  agentObject.SetActive(false);
  autopilot.NavigationAgent = &agent;
  // The mesh reaches over the sidewalks to within the agent's radius of the kerb's far side; a racer turns on the
  // carriageway.
  autopilot.raceCornerInset = CityPlan::kSidewalkWidth - kAgentRadius + kKerbClearance;
  autopilot.raceBendSpeed = kRivalBendSpeed;
  autopilot.DropPassengersBlockingLayer =
      static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject, layers::kBigDynamic, layers::kDefault}));
  return o;
}

bool IsPolice(const SceneObject& car) { return car.Get<PoliceSiren>() != nullptr; }

}  // namespace

const std::vector<SceneObject*>& CityCarTemplates() {
  static std::vector<Ref<SceneObject>> kept;
  static std::vector<SceneObject*> templates;
  bool alive = !kept.empty() && std::all_of(kept.begin(), kept.end(), [](auto& r) { return bool(r); });
  if (!alive) {
    templates = BuildCityCars(BuildCarKit());
    kept.assign(templates.begin(), templates.end());
    GiveSeats(templates);
  }
  return templates;
}

bool BakeRoadNavigation(const CityPlan& plan) {
  Navigation* navigation = Navigation::Current();
  if (!navigation) return false;
  std::vector<NavBuildSource> sources;
  const int road = kNavAreaRoad;
  for (const RoadEdge& e : plan.edges) {
    Vec2 a = plan.nodes[static_cast<size_t>(e.a)].position, b = plan.nodes[static_cast<size_t>(e.b)].position;
    Vec2 d = b - a;
    float length = glm::length(d);
    if (length < 0.01f) continue;
    Vec2 mid = (a + b) * 0.5f;
    // The sidewalks too, so a target standing on one can be reached.
    float width = (CityPlan::RoadHalfWidth(e.lineCount) + CityPlan::kSidewalkWidth) * 2;
    float yaw = std::atan2(d.x, d.y) * 57.29578f;
    sources.push_back(NavBuildSource::Box(Vec3(mid.x, CityPlan::kGroundHeight - kRoadSlabHeight * 0.5f, mid.y),
                                          Vec3(width, kRoadSlabHeight, length + width), road,
                                          QuatFromEuler(Vec3(0, yaw, 0))));
  }
  // The park's lawn too, so its animals have somewhere to roam.
  if (const Landmark* park = plan.FindLandmark("Park"))
    for (const GroundRect& block : plan.blocks)
      if (block.Contains(park->position)) {
        const Vec2 mid = block.Center(), size = block.Size();
        sources.push_back(NavBuildSource::Box(Vec3(mid.x, CityPlan::kKerbHeight - kRoadSlabHeight * 0.5f, mid.y),
                                              Vec3(size.x, kRoadSlabHeight, size.y), kNavAreaWalkable));
      }
  // And the sea off the beach, where its shark swims.
  AddBeachSharkWater(plan, sources);
  NavBakeSettings settings;
  settings.agentRadius = kAgentRadius;
  settings.cellSize = 0.5f;
  settings.cellHeight = 0.2f;
  settings.tileSize = 64;
  return navigation->Bake(sources, settings);
}

void AddCityTraffic(TrafficManager& traffic, const CityPlan& plan, int vehicleCap) {
  traffic.MaxCountVehicles = vehicleCap;
  const auto& cars = CityCarTemplates();
  for (SceneObject* car : cars) (IsPolice(*car) ? traffic.CopVehiclesPrefab : traffic.VehiclesPrefab).emplace_back(car);
  traffic.TrafficDriverPrefab = &TrafficDriverTemplate();
  traffic.AutopilotPrefab = &AutopilotTemplate();
  traffic.RacerAutopilotPrefab = traffic.AutopilotPrefab;
  traffic.TransformerAutopilotPrefab = &AutopilotTemplate<TransformerAutopilot>("RobotAutopilot");
  AddRobotCars(traffic);

  SceneObject& proxy = HitProxy();
  auto& weights = SceneObject::Create("VehicleDriversWeight", &traffic.Owner()).Add<VehicleDriversWeight>();
  traffic.VehicleDriversWeight = &weights;
  PrefabDistribution civilians;
  std::vector<SceneObject*> civilianNpcs;
  if (SceneObject* markers = traffic.CiviliansWeightPoints.Get())
    if (auto* mix = markers->GetInChildren<CivilianWeightObject>(true))
      for (const auto& chance : mix->Distribution.Chances)
        if (chance.Prefab) civilianNpcs.push_back(chance.Prefab.Get());
  for (SceneObject* npc : civilianNpcs) {
    SceneObject& driver = Driver(npc->name + "Driver", npc->name.c_str(), *npc, proxy);
    civilians.Chances.push_back({&driver, 1});
    if (!weights.DefaultDriver) weights.DefaultDriver = driver.Get<DummyDriver>();
  }
  civilians.Normalize();
  SceneObject& officer = BuildPoliceOfficer();
  PrefabDistribution police;
  police.Chances.push_back({&Driver("PoliceDriver", "PoliceOfficer", officer, proxy), 1});
  police.Normalize();
  for (SceneObject* car : cars)
    weights.VehicleDistributions.push_back({car, IsPolice(*car) ? police : civilians});

  BuildCityTrafficLights(plan, &traffic.Owner());
  BakeRoadNavigation(plan);
}

}  // namespace bay::population
