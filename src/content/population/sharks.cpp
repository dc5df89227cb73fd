#include "content/population/sharks.h"

#include <memory>

#include "content/art/mesh_builder.h"
#include "content/city/city_plan.h"
#include "content/art/palette.h"
#include "content/layers.h"
#include "content/vehicles/kind_templates.h"
#include "combat/explosions/explosion.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "population/sharks/shark_attack_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay::population {

namespace {

constexpr float kEnemyLength = 3.2f;     ///< m, snout to the root of the tail.
constexpr float kRideableLength = 2.6f;  ///< Fits the water scooter's hull.
constexpr float kRideableSink = 0.3f;     ///< m the rideable body lies lower than the scooter's.
constexpr float kEnemyHealth = 300;
constexpr float kHeadBehindPivot = 0.3f;  ///< Share of the length the body lies behind the agent's point.
constexpr float kSwimSpeed = 5.5f;       ///< m/s: faster than a walk, slower than a sprint.
constexpr float kDetectionRadius = 14;   ///< m: the shark starts its hunt when the player comes this near.
constexpr float kCarcassTime = 5;        ///< s the dead shark lies before going home.
constexpr float kBeachSharkReturn = 90;  ///< s from one beach shark's death to the next.
constexpr float kSpotSearch = 30;        ///< m round the beach's water to look for its floor.
/// The beach's shark water: off the beach, past where the sand shelves up to a wader's depth (m).
constexpr float kWaterFromShore = 12, kWaterDepthOut = 40, kWaterHalfWidth = 45;
/// Its floor under the surface: the shark's back breaks the water and its fin stands above it (m).
constexpr float kSwimFloor = CityPlan::kSeaLevel - 0.8f;

constexpr palette::Srgb kSharkGrey = palette::Hex(0x5F6F7C);
constexpr palette::Srgb kSharkBelly = palette::Hex(0xE6E4DC);
constexpr palette::Srgb kSharkMouth = palette::Hex(0x7A2E2E);

GroundRect BeachSharkWater(const CityPlan& plan, const Landmark& beach) {
  const float shore = -plan.islandHalfSize.y;
  return {{beach.position.x - kWaterHalfWidth, shore - kWaterFromShore - kWaterDepthOut},
          {beach.position.x + kWaterHalfWidth, shore - kWaterFromShore}};
}

std::shared_ptr<Material> SharkSkin() {
  static auto m = Material::Create(Vec4(1), "SharkSkin");
  return m;
}

MeshRenderer& Render(SceneObject& o, MeshData mesh) {
  auto& r = o.Add<MeshRenderer>();
  r.mesh = Mesh::Create(std::move(mesh));
  r.materials = {SharkSkin()};
  return r;
}

/// The tail, hanging from its pivot at the back of the trunk and pointing along -z.
MeshData SharkTail(float L) {
  MeshBuilder b("SharkTail");
  b.SetColor(kSharkGrey);
  b.Cylinder({Vec3(0), QuatFromEuler(Vec3(-90, 0, 0))}, 0.07f * L, 0.025f * L, 0.26f * L, 8);
  b.TaperBox({Vec3(0, 0.11f * L, -0.27f * L), QuatFromEuler(Vec3(-38, 0, 0))}, Vec2(0.018f * L, 0.09f * L),
             Vec2(0.008f * L, 0.04f * L), 0.22f * L);
  b.TaperBox({Vec3(0, -0.02f * L, -0.26f * L), QuatFromEuler(Vec3(-140, 0, 0))}, Vec2(0.018f * L, 0.08f * L),
             Vec2(0.008f * L, 0.03f * L), 0.14f * L);
  return b.Build();
}

/// The lower jaw with its teeth, hinged at the back of the mouth and reaching along +z.
MeshData SharkJaw(float L) {
  MeshBuilder b("SharkJaw");
  b.SetColor(kSharkBelly);
  b.BevelBox({Vec3(0, 0, 0.09f * L)}, Vec3(0.2f * L, 0.045f * L, 0.18f * L), 0.012f * L);
  b.SetColor(kSharkMouth);
  b.Box({Vec3(0, 0.024f * L, 0.08f * L)}, Vec3(0.15f * L, 0.006f * L, 0.14f * L));
  b.SetColor(palette::kEyeWhite);
  for (int i = 0; i < 5; ++i) {
    const float x = (i - 2) * 0.03f * L;
    b.Cone({Vec3(x, 0.024f * L, 0.16f * L - std::abs(i - 2) * 0.015f * L)}, 0.008f * L, 0.03f * L, 4);
  }
  return b.Build();
}

}  // namespace

MeshData SharkTrunk(float L, bool dorsalFin) {
  MeshBuilder b("SharkTrunk");
  const float ry = 0.15f * L;
  b.SetColor(kSharkGrey);
  b.Sphere({Vec3(0, ry, 0), kQuatIdentity, Vec3(0.16f * L, ry, 0.5f * L)}, 1, 12, 8);
  b.SetColor(kSharkBelly);
  b.Sphere({Vec3(0, 0.11f * L, 0.03f * L), kQuatIdentity, Vec3(0.135f * L, 0.1f * L, 0.43f * L)}, 1, 12, 6);
  b.SetColor(kSharkGrey);
  if (dorsalFin) {
    b.TaperBox({Vec3(0, 2 * ry - 0.03f * L, -0.02f * L)}, Vec2(0.03f * L, 0.22f * L), Vec2(0.008f * L, 0.05f * L),
               0.2f * L, Vec2(0, -0.09f * L));
  }
  for (float side : {-1.0f, 1.0f}) {
    b.Box({Vec3(side * 0.2f * L, 0.08f * L, 0.1f * L), QuatFromEuler(Vec3(0, side * -25, side * -20))},
          Vec3(0.26f * L, 0.012f * L, 0.1f * L));
    b.SetColor(palette::kEyeDark);
    b.Box({Vec3(side * 0.105f * L, 0.19f * L, 0.34f * L)}, Vec3(0.02f * L, 0.025f * L, 0.025f * L));
    for (int g = 0; g < 3; ++g) {  // gill slits
      b.Box({Vec3(side * 0.152f * L, 0.15f * L, (0.2f - g * 0.035f) * L)}, Vec3(0.006f * L, 0.08f * L, 0.006f * L));
    }
    b.SetColor(kSharkGrey);
  }
  return b.Build();
}

namespace {

std::shared_ptr<const ClipData> SwimClip() {
  auto clip = std::make_shared<ClipData>();
  clip->name = "SharkSwim";
  clip->length = 1.2f;
  clip->loop = true;
  clip->floats = {{"Tail", "localEulerAngles.y", {{0, -16}, {0.6f, 16}, {1.2f, -16}}},
                  {"Jaw", "localEulerAngles.x", {{0, 0}}},
                  {"", "localPosition.z", {{0, 0}}},
                  {"", "localEulerAngles.z", {{0, 0}}}};
  return clip;
}

std::shared_ptr<const ClipData> BiteClip() {
  auto clip = std::make_shared<ClipData>();
  clip->name = "SharkBite";
  clip->length = 1.1f;
  clip->loop = true;
  clip->floats = {{"Tail", "localEulerAngles.y", {{0, -24}, {0.3f, 24}, {0.6f, -24}, {0.85f, 24}, {1.1f, -24}}},
                  {"Jaw", "localEulerAngles.x", {{0, 0}, {0.25f, 32}, {0.45f, 0}, {1.1f, 0}}},
                  {"", "localPosition.z", {{0, 0}, {0.3f, 0.8f}, {0.7f, 0}, {1.1f, 0}}},
                  {"", "localEulerAngles.z", {{0, 0}}}};
  clip->events.push_back({0.2f, "AttackStart", "", 0, 0, nullptr});
  clip->events.push_back({0.55f, "AttackEnded", "", 0, 0, nullptr});
  return clip;
}

std::shared_ptr<const ClipData> DieClip() {
  auto clip = std::make_shared<ClipData>();
  clip->name = "SharkDie";
  clip->length = 0.8f;
  clip->floats = {{"Tail", "localEulerAngles.y", {{0, 0}}},
                  {"Jaw", "localEulerAngles.x", {{0, 20}}},
                  {"", "localPosition.z", {{0, 0}}},
                  {"", "localEulerAngles.z", {{0, 0}, {0.8f, 180}}}};
  return clip;
}

std::shared_ptr<AnimatorController> SharkController() {
  static std::shared_ptr<AnimatorController> controller = [] {
    auto c = std::make_shared<AnimatorController>();
    c->Bool(SharkAttackManager::kAttackParameter).Bool(SharkAttackManager::kDieParameter);
    auto& layer = c->Layer("Base");
    layer.State("Swim", SwimClip());
    layer.State("Bite", BiteClip());
    layer.State("Dead", DieClip());
    layer.Transition("Swim", "Bite").If(SharkAttackManager::kAttackParameter).FixedDuration(0.1f);
    layer.Transition("Bite", "Swim").IfNot(SharkAttackManager::kAttackParameter).FixedDuration(0.2f);
    StateTransition& die = layer.AnyTransition("Dead").If(SharkAttackManager::kDieParameter).FixedDuration(0.1f);
    die.canTransitionToSelf = false;
    return c;
  }();
  return controller;
}

/// The model under the shark's root: trunk, tail and jaw, animated by its own animator.
SceneObject& SharkModel(SceneObject& parent, float L) {
  SceneObject& model = SceneObject::CreateTemplate("Model", &parent);
  model.layer = parent.layer;
  Render(model, SharkTrunk(L, true));
  SceneObject& tail = SceneObject::CreateTemplate("Tail", &model);
  tail.transform.SetLocalPosition(Vec3(0, 0.15f * L, -0.45f * L));
  Render(tail, SharkTail(L));
  SceneObject& jaw = SceneObject::CreateTemplate("Jaw", &model);
  jaw.transform.SetLocalPosition(Vec3(0, 0.055f * L, 0.26f * L));
  Render(jaw, SharkJaw(L));
  return model;
}

/// The dead shark, belly up, as a loose body.
SceneObject& SharkCarcass() {
  SceneObject& root = SceneObject::CreateTemplate("SharkCarcass");
  root.layer = layers::kSmallDynamic;
  // Heavy, as a grown shark is: the wreck's death push only rolls it over.
  auto& body = root.Add<Rigidbody>(2000.0f);
  body.SetDrag(0.5f);
  body.SetAngularDrag(2);
  const float L = kEnemyLength;
  root.Add<BoxCollider>(Vec3(0.32f * L, 0.3f * L, 1.1f * L), Vec3(0, 0.15f * L, 0));
  SceneObject& model = SharkModel(root, L);
  model.transform.SetLocalPosition(Vec3(0, 0.3f * L, 0));
  model.transform.SetLocalRotation(QuatFromEuler(Vec3(0, 0, 180)));
  model.transform.Find("Jaw")->SetLocalRotation(QuatFromEuler(Vec3(20, 0, 0)));
  return root;
}

/// The death's splash: a blast that harms and pushes nothing.
SceneObject& SharkDeathBurst() {
  SceneObject& o = SceneObject::CreateTemplate("SharkDeathBurst");
  o.layer = layers::kEffects;
  auto& e = o.Add<Explosion>();
  e.ExplosionRange = 1;
  e.MaxDamage = 0;
  e.MaxForce = 0;
  e.AffectedLayerMask = 0;
  return o;
}

SceneObject& EnemyShark() {
  const float L = kEnemyLength;
  SceneObject& root = SceneObject::CreateTemplate("EnemyShark");
  // The root's own collider is the detection trigger; it meets the hero's body.
  root.layer = layers::kTrigger;
  root.Add<SpecificDamage>();
  auto& agent = root.Add<NavMeshAgent>();
  agent.speed = kSwimSpeed;
  agent.angularSpeed = 200;
  agent.acceleration = 20;
  agent.radius = 0.5f;
  agent.height = 1.0f;
  agent.stoppingDistance = 1.5f;
  root.Add<SphereCollider>(kDetectionRadius, Vec3(0, 0.5f, 0)).SetTrigger(true);
  auto& shark = root.Add<SharkAttackManager>();
  shark.agent = agent;

  SceneObject& model = SharkModel(root, L);
  // The agent's point is the head, so its 3 m to the prey are measured from the jaws.
  model.transform.SetLocalPosition(Vec3(0, 0, -kHeadBehindPivot * L));
  auto& animator = model.Add<Animator>();
  animator.SetController(SharkController());
  shark.animatorController = animator;

  SceneObject& hull = SceneObject::CreateTemplate("Hull", &root);
  hull.layer = layers::kBigDynamic;
  auto& box = hull.Add<BoxCollider>(Vec3(0.32f * L, 0.3f * L, 1.0f * L), Vec3(0, 0.15f * L, -kHeadBehindPivot * L));
  auto& status = hull.Add<VehicleStatus>();
  status.Health.Max = status.Health.Current = kEnemyHealth;
  status.MainCollider = box;
  status.HitEffect = HitEffectType::Blood;
  status.DestroyReplace = SharkCarcass();
  status.Explosion = SharkDeathBurst();
  status.ReplacementDestroyTime = kCarcassTime;
  shark.vehicleStatus = status;

  SceneObject& bite = SceneObject::CreateTemplate("Bite", &root);
  bite.layer = layers::kTrigger;
  bite.transform.SetLocalPosition(Vec3(0, 0.5f, 1.2f));
  bite.Add<BoxCollider>(Vec3(1.2f, 1.6f, 1.8f)).SetTrigger(true);
  auto& jaws = bite.Add<SharkAttackOnTrigger>();
  jaws.damageAmount = shark.damageAmount;
  bite.SetActive(false);
  shark.attackTrigger = bite;
  return root;
}

/// The rideable shark's hull: low in the water so its back is the saddle, with no fin where the rider sits.
MeshData RideableBody() {
  MeshBuilder b("RideableShark");
  b.Push(Vec3(0, -kRideableSink, 0));
  b.Merge(SharkTrunk(kRideableLength, false));
  b.Pop();
  b.Push(Vec3(0, 0.15f * kRideableLength - kRideableSink, -0.45f * kRideableLength));
  b.Merge(SharkTail(kRideableLength));
  b.Pop();
  b.Push(Vec3(0, 0.055f * kRideableLength - kRideableSink, 0.26f * kRideableLength));
  b.Merge(SharkJaw(kRideableLength));
  b.Pop();
  return b.Build();
}

SceneObject& Probe(SceneObject& enemy, SceneObject& rideable) {
  SceneObject& probe = SceneObject::CreateTemplate("SharkProbe");
  probe.layer = layers::kWaterProbe;
  auto& body = probe.Add<Rigidbody>(1.0f);
  body.SetDrag(0);
  probe.Add<SphereCollider>(0.5f).SetTrigger(true);
  auto& check = probe.Add<SharkWaterCheck>();
  check.enemyShark = enemy;
  check.controllerShark = rideable;
  return probe;
}

}  // namespace

const SharkTemplates& Sharks() {
  // Templates go with the scene they were made in: a later scene builds its own.
  static SharkTemplates templates;
  static Ref<SceneObject> kept[3];
  if (!kept[0] || !kept[1] || !kept[2]) {
    templates.enemy = &EnemyShark();
    templates.rideable = &BuildRideableScooter("RideableShark", "Shark", RideableBody());
    templates.probe = &Probe(*templates.enemy, *templates.rideable);
    kept[0] = templates.enemy;
    kept[1] = templates.rideable;
    kept[2] = templates.probe;
  }
  return templates;
}

void AddBeachSharkWater(const CityPlan& plan, std::vector<NavBuildSource>& sources) {
  const Landmark* beach = plan.FindLandmark("Beach");
  if (!beach) return;
  const GroundRect water = BeachSharkWater(plan, *beach);
  const Vec2 mid = water.Center(), size = water.Size();
  constexpr float kSlab = 0.2f;
  sources.push_back(NavBuildSource::Box(Vec3(mid.x, kSwimFloor - kSlab * 0.5f, mid.y), Vec3(size.x, kSlab, size.y),
                                        kNavAreaWater));
}

void PlaceBeachShark(const CityPlan& plan) {
  const Landmark* beach = plan.FindLandmark("Beach");
  if (!beach) return;
  const Vec2 mid = BeachSharkWater(plan, *beach).Center();
  Vec3 at(mid.x, kSwimFloor, mid.y);
  // On the water's own floor, where its agent finds the sea it swims in.
  if (Navigation* navigation = Navigation::Current()) {
    const NavHit hit = navigation->Mesh().SamplePosition(at, kSpotSearch, NavAreaBit(kNavAreaWater));
    if (hit.hit) at = hit.position;
  }
  SceneObject& holder = SceneObject::Create("SharkPosts");
  SceneObject& spot = SceneObject::Create("BeachSharkSpot", &holder);
  // The marker that shows the spot while the scene is made; the respawner removes it when it wakes.
  SceneObject::Create("Placeholder", &spot);
  spot.transform.SetPositionAndRotation(at, QuatFromEuler(Vec3(0, beach->yaw, 0)));
  ObjectRespawner& respawner = spot.Add<ObjectRespawner>();
  respawner.ObjectPrefab = Sharks().enemy;
  respawner.ObjectType = RespawnedObjectType::Entity;
  respawner.RespawnTime = kBeachSharkReturn;
}

}  // namespace bay::population
