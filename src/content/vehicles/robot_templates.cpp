#include "content/vehicles/robot_templates.h"

#include <memory>
#include <string>

#include "camera_input/collision/view_keep_out.h"
#include "content/art/mesh_builder.h"
#include "content/art/palette.h"
#include "content/layers.h"
#include "content/population/city_population.h"
#include "content/population/combat_npcs.h"
#include "content/vehicles/car_templates.h"
#include "content/weapons/weapon_templates.h"
#include "combat/explosions/explosion.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/physics/collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "player/damage/damage_types.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/traffic/traffic_manager.h"
#include "vehicles/transformer/transformer.h"

namespace bay {

namespace {

constexpr float kRobotHealth = 900;
constexpr float kSmashRange = 4;     ///< m.
constexpr float kSmashDamage = 40;   ///< At the blast's centre.
constexpr float kSmashForce = 1200;
constexpr float kRobotCarCooldown = 150;  ///< s between robot cars once the cap is full.
constexpr Vec3 kCarOffset{0, 0.45f, 0};    ///< The car form's origin above the robot's feet.
constexpr Vec3 kCarBox{2.1f, 1.5f, 4.6f};  ///< The room a car form needs (m).

std::shared_ptr<Material> Plating() {
  static auto m = Material::Create(Vec4(1), "RobotPlating");
  return m;
}

/// One piece of the folding model: a unit block that the clip moves, turns and stretches.
struct Piece {
  const char* name;
  palette::Srgb color;
  Vec3 carAt, carSize;      ///< Where it sits in the car shape.
  Vec3 robotAt, robotSize;  ///< And in the robot.
  Vec3 spin;                ///< Turn at the middle of the fold (degrees).
};

// The robot end stands as tall as the robot's own body (about 1.8 m), so the fold starts from the robot and ends in it.
const Piece kPieces[] = {
    {"Hull", palette::kPaintSilver, {0, 0.6f, 0}, {1.9f, 0.5f, 4.2f}, {0, 1.15f, 0}, {0.6f, 0.65f, 0.3f}, {90, 0, 0}},
    {"Cabin", palette::kPaintNavy, {0, 1.1f, -0.2f}, {1.6f, 0.55f, 2.0f}, {0, 1.65f, 0}, {0.3f, 0.3f, 0.3f}, {0, 180, 0}},
    {"FrontLeft", palette::kCharcoal, {-0.9f, 0.35f, 1.35f}, {0.45f, 0.6f, 0.6f}, {-0.2f, 0.4f, 0}, {0.22f, 0.8f, 0.25f},
     {0, 0, 90}},
    {"FrontRight", palette::kCharcoal, {0.9f, 0.35f, 1.35f}, {0.45f, 0.6f, 0.6f}, {0.2f, 0.4f, 0}, {0.22f, 0.8f, 0.25f},
     {0, 0, -90}},
    {"RearLeft", palette::kPaintRed, {-0.9f, 0.35f, -1.35f}, {0.45f, 0.6f, 0.6f}, {-0.45f, 1.1f, 0}, {0.18f, 0.65f, 0.18f},
     {0, 90, 0}},
    {"RearRight", palette::kPaintRed, {0.9f, 0.35f, -1.35f}, {0.45f, 0.6f, 0.6f}, {0.45f, 1.1f, 0}, {0.18f, 0.65f, 0.18f},
     {0, -90, 0}},
};

/// The folding model: blocks that lie as a car at the clip's start and stand as the robot at its end. Played
/// backwards the robot folds into the car.
SceneObject& TransformationModel(SceneObject& robot, float length) {
  SceneObject& model = SceneObject::CreateTemplate("TransformationModel", &robot);
  model.layer = layers::kCharacter;
  auto clip = std::make_shared<ClipData>();
  clip->name = "Transform";
  clip->length = length;
  for (const Piece& p : kPieces) {
    SceneObject& piece = SceneObject::CreateTemplate(p.name, &model);
    piece.layer = layers::kCharacter;
    MeshBuilder b(p.name);
    b.SetColor(p.color);
    b.BevelBox(Vec3(1), 0.08f);
    auto& r = piece.Add<MeshRenderer>();
    r.mesh = Mesh::Create(b.Build());
    r.materials = {Plating()};
    piece.transform.SetLocalPosition(p.robotAt);
    piece.transform.SetLocalScale(p.robotSize);
    BoneTrack track;
    track.bone = p.name;
    const Vec3 lifted = (p.carAt + p.robotAt) * 0.5f + Vec3(0, 0.6f, 0);
    const Vec3 between = (p.carSize + p.robotSize) * 0.5f;
    track.position = {{0, p.carAt}, {length * 0.5f, lifted}, {length, p.robotAt}};
    track.rotation = {{0, kQuatIdentity}, {length * 0.5f, QuatFromEuler(p.spin)}, {length, kQuatIdentity}};
    track.scale = {{0, p.carSize}, {length * 0.5f, between}, {length, p.robotSize}};
    clip->bones.push_back(std::move(track));
  }
  auto controller = std::make_shared<AnimatorController>();
  controller->name = "RobotFold";
  controller->Float("SpeedMultipler", 1).Bool("Transformating");
  auto& base = controller->Layer("Base");
  base.State("Idle", nullptr);
  base.State("Transform", clip).SpeedParameter("SpeedMultipler");
  base.Transition("Idle", "Transform").If("Transformating").FixedDuration(0);
  base.Transition("Transform", "Idle").IfNot("Transformating").FixedDuration(0);
  auto& animator = model.Add<Animator>();
  animator.SetController(controller);
  // The blocks reach far beyond the robot, which the view looks through, and have no colliders: the view keeps out.
  model.Add<ViewKeepOut>();
  return model;
}

Transformer& Parts(SceneObject& robot, SceneObject& model, SceneObject* carForm) {
  auto& transformer = robot.Add<Transformer>();
  transformer.robotModel = model;
  transformer.transformationModel = TransformationModel(robot, transformer.timeToTransformation);
  SceneObject& box = SceneObject::CreateTemplate("TransformationBox", &robot);
  box.layer = layers::kBigDynamic;
  transformer.transformationCollider = box.Add<BoxCollider>(kCarBox, Vec3(0, kCarBox.y * 0.5f, 0));
  transformer.carPrefab = carForm;
  transformer.carOffset = kCarOffset;
  transformer.SpaceCheckMask = int32_t(
      layers::Mask({layers::kDefault, layers::kTerrain, layers::kSimpleStaticObject, layers::kBigDynamic}));
  return transformer;
}

/// The robot NPC's ground smash: a short blast a metre ahead that knocks people over and shoves cars.
SceneObject& NpcSmash() {
  SceneObject& smash = SceneObject::CreateTemplate("RobotNpcSmash");
  auto& blast = smash.Add<Explosion>();
  blast.ExplosionRange = kSmashRange;
  blast.MaxDamage = kSmashDamage;
  blast.MaxForce = kSmashForce;
  content::SetStreetBlastResponse(blast);
  return smash;
}

/// The robot NPC: a plated fighter with the folding model, the growing box and the space checks.
SceneObject& BuildNpcRobot(SceneObject& carForm) {
  SceneObject& robot = population::BuildNpcTemplate("Robot");
  robot.name = "RobotNpc";
  robot.tag = "Robot";
  if (auto* status = robot.Get<HumanoidStatusNPC>()) {
    status->faction = Faction::Transformer;
    status->Health.Max = status->Health.Current = kRobotHealth;
    status->ExperienceForAKill = 400;
  }
  if (auto* links = robot.Get<SpecificNPCLinks>()) links->SmartActionType = ActionType::Agressive;
  // His blows are smashes unless one of his kind (or the player) stands right before him.
  BaseNPC& shell = *robot.Get<BaseNPC>();
  for (BaseNPC::NPCControllerLink& link : shell.Controllers)
    if (link.ControllerType == NPCControllerType::Smart) link.Controller = &population::RobotCombatBrain(NpcSmash());
  Parts(robot, *shell.RootModel, &carForm);
  return robot;
}

CarSpec RobotCarSpec(const char* name, palette::Srgb paint, palette::Srgb accent, bool form) {
  CarSpec spec;
  spec.name = name;
  spec.shown = "Robot Car";
  spec.model = VehicleList::ShadowFighter;
  spec.body = BodyShape::Hatchback;
  spec.paint = paint;
  spec.accent = accent;
  spec.mass = 1600;
  spec.health = kRobotHealth;
  spec.top_speed = 130;
  spec.acceleration = 1.16f;
  spec.robotForm = form;
  return spec;
}

}  // namespace

const RobotTemplates& BuildRobotTemplates() {
  static RobotTemplates made;
  static std::vector<Ref<SceneObject>> kept;
  bool alive = !kept.empty() && std::all_of(kept.begin(), kept.end(), [](auto& r) { return bool(r); });
  if (alive) return made;
  made = {};
  CarKit kit = BuildCarKit("RobotCarController");
  made.carForm = &BuildCar(kit, RobotCarSpec("RobotCarForm", palette::kPaintSilver, palette::kPaintNavy, true));
  made.npcRobot = &BuildNpcRobot(*made.carForm);
  for (auto [name, paint, accent] : {std::tuple{"RobotCarRed", palette::kPaintRed, palette::kCharcoal},
                                     std::tuple{"RobotCarSilver", palette::kPaintSilver, palette::kPaintNavy}}) {
    SceneObject& car = BuildCar(kit, RobotCarSpec(name, paint, accent, false));
    car.Add<CarTransformer>().NPCRobotPrefab = made.npcRobot;
    if (auto* vehicle = car.Get<DrivableVehicle>()) vehicle->isTransformer = true;
    made.robotCars.push_back(&car);
  }
  kept = {made.carForm, made.npcRobot};
  for (SceneObject* c : made.robotCars) kept.emplace_back(c);
  return made;
}

Transformer& AddTransformerParts(SceneObject& robot, SceneObject& model) {
  Transformer& t = Parts(robot, model, BuildRobotTemplates().carForm);
  t.isPlayer = true;
  return t;
}

void AddRobotCars(TrafficManager& traffic) {
  const RobotTemplates& robots = BuildRobotTemplates();
  traffic.TransformerVehiclesPrefab.assign(robots.robotCars.begin(), robots.robotCars.end());
  traffic.TransformerSpawnCooldown = kRobotCarCooldown;
  traffic.TransformersMaxCountOnHighLevel = 3;
}

}  // namespace bay
