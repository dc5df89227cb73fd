#include "content/population/city_population.h"
#include "content/population/city_traffic.h"
#include "content/population/animals.h"
#include "content/population/sharks.h"
#include "content/population/combat_npcs.h"
#include "content/art/water_foam.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/outfits.h"
#include "content/city/city_plan.h"
#include "content/city/city_road_maps.h"
#include "content/layers.h"
#include "content/templates/humanoid_rig.h"
#include "content/templates/shared_template.h"
#include "content/templates/view_pass.h"
#include "missions/events/game_event_manager.h"
#include "platform/render/particle_system.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/dummy_npc_sensor.h"
#include "population/pedestrians/pedestrian_humanoid_controller.h"
#include "population/smart/smart_humanoid_animation_controller.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/npc/character_water_sensor.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
#include "population/ragdoll/ragdoll_status.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "content/art/palette.h"
#include "content/sound/sound_library.h"
#include "platform/render/sprite_renderer.h"
#include "platform/render/world_text.h"
#include "player/stats/world_stat_bar.h"

namespace bay::population {

namespace {
constexpr float kCapsuleRadius = 0.3f;         ///< m.
constexpr float kCapsuleHeight = 1.8f;         ///< m.
/// The body's capsule slides on the ground: the walk's root motion sets its speed every frame, and a capsule that
/// rubbed on the pavement lost 0.12 m/s of it in each physics step, so the planted feet slid back under the walker.
constexpr PhysicsMaterial kSlidingSoles{0, 0, 0, FrictionCombine::Minimum};
constexpr Vec3 kSensorSize{0.5f, 1.0f, 0.6f};  ///< Walker's forward box, narrower than a walking line (m).
constexpr float kSensorAhead = 0.75f;          ///< Sensor centre ahead of the feet (m).
constexpr float kSensorHeight = 0.9f;          ///< Above the feet, clear of kerbs (m).
/// Farther than this from the camera (m) a person casts no shadow: at that distance it would be a few texels.
constexpr float kShadowCastDistance = 30;
/// Farther than this (m) a person is drawn in the coarser make of his figure, under 60 pixels tall at 1280x720.
constexpr float kFarFigureDistance = 20;
constexpr float kLimbRadius = 0.07f;           ///< m.
constexpr float kRagdollTotalMass = 70;        ///< kg, shared out over the bones.
constexpr float kShotHeight = 1.3f;            ///< Chest height that shooters aim at (m).
constexpr float kWalkToIdleFade = 0.25f;       ///< s.
constexpr float kHealth = 100;
/// A person's cries come from where he stands: at full loudness within this range (m)...
constexpr float kVoiceFullWithin = 3;
/// ...and carried across a street or a yard (m), so that the whole quarter is not shouting in the hero's ear.
constexpr float kVoiceHeardWithin = 40;
// A struck passer-by bolts for a moment and then runs. The hero sprints no faster than a bolting man: after a
// fighter's two seconds of it, the hero on his heels landed his next punch only three seconds after the first.
constexpr float kFleeSprintTime = 1.0f;  ///< s.
// And he runs a little slower than the hero: at the hero's own pace a player who ran after him without sprinting
// never gained on him, and lost him at the first corner.
constexpr float kFleeRunSpeed = 0.8f;  ///< Of a fighter's run.
constexpr float kHealthBarHeight = 2.15f;    ///< Above the head (m).
constexpr Vec2 kHealthBarSize{0.7f, 0.09f};  ///< m.
constexpr float kHealthBarRim = 0.015f;      ///< The back shows this much round the fill (m).
constexpr float kHealthBarLift = 0.005f;     ///< The fill sits this much nearer the camera than the back (m).
constexpr float kHealthBarText = 0.16f;      ///< Height of the percent over the bar (m).
constexpr float kHeadShotFactor = 4;  ///< A pistol's head shot floors a passer-by.
constexpr float kLimbShotFactor = 0.75f;
constexpr float kGangMemberWeight = 0.5f;  ///< Against 1 for each civilian outfit.

std::shared_ptr<AnimatorController> WalkerAnimator() {
  auto c = std::make_shared<AnimatorController>();
  c->Bool(SimpleHumanoidController::kWalkParameter);
  AnimatorLayer& base = c->Layer("Base");
  base.State("Idle", SharedHumanoidClip("Idle"));
  base.State("Walk", SharedHumanoidClip("Walk"));
  base.Default("Idle");
  base.Transition("Idle", "Walk").If(SimpleHumanoidController::kWalkParameter).FixedDuration(kWalkToIdleFade);
  base.Transition("Walk", "Idle").IfNot(SimpleHumanoidController::kWalkParameter).FixedDuration(kWalkToIdleFade);
  return c;
}


/// A ragdoll bone of `figure`: a body with a capsule running `length` down its local -y, jointed to its parent's body.
void Limb(SceneObject& figure, SceneObject& bone, Rigidbody* parent, float length, float radius, float massShare) {
  bone.layer = layers::kSmallDynamic;
  bone.Add<Rigidbody>(kRagdollTotalMass * massShare);
  const float height = std::max(length, 2 * radius);
  bone.Add<CapsuleCollider>(radius, height, Vec3(0, -length * 0.5f, 0));
  SeeThroughPerson(bone, figure);
  if (!parent) return;
  CharacterJoint& joint = bone.Add<CharacterJoint>();
  joint.connectedBody = parent;
}

/// The bar over a person's head that shows his health while he is hurt: a dark back and a red fill that shrinks
/// towards its left end.
WorldStatBar& HealthBarOver(SceneObject& root, float health) {
  SceneObject& bar = SceneObject::CreateTemplate("HealthBar", &root);
  bar.layer = layers::kEffects;
  bar.transform.SetLocalPosition(Vec3(0, kHealthBarHeight, 0));
  SceneObject& back = SceneObject::CreateTemplate("Back", &bar);
  back.layer = layers::kEffects;
  auto& backSprite = back.Add<SpriteRenderer>();
  backSprite.size = kHealthBarSize + Vec2(kHealthBarRim * 2);
  backSprite.color = palette::Linear(palette::kUiPanel);
  SceneObject& fill = SceneObject::CreateTemplate("Fill", &bar);
  fill.layer = layers::kEffects;
  fill.transform.SetLocalPosition(Vec3(-kHealthBarSize.x * 0.5f, 0, -kHealthBarLift));
  SceneObject& front = SceneObject::CreateTemplate("FillSprite", &fill);
  front.layer = layers::kEffects;
  front.transform.SetLocalPosition(Vec3(kHealthBarSize.x * 0.5f, 0, 0));
  auto& frontSprite = front.Add<SpriteRenderer>();
  frontSprite.size = kHealthBarSize;
  frontSprite.color = palette::Linear(palette::kUiHealth);
  frontSprite.sortingOrder = backSprite.sortingOrder + 1;
  SceneObject& label = SceneObject::CreateTemplate("Percent", &bar);
  label.layer = layers::kEffects;
  label.transform.SetLocalPosition(Vec3(0, kHealthBarSize.y * 0.5f + kHealthBarRim + kHealthBarText * 0.6f, 0));
  auto& text = label.Add<WorldText>();
  text.height = kHealthBarText;
  text.billboard = false;  // turned with the bar
  text.color = palette::Linear(palette::kUiText);
  text.sortingOrder = frontSprite.sortingOrder + 1;
  auto& display = bar.Add<WorldStatBar>();
  display.SpriteFrontTrf = &fill;
  display.max = health;
  display.current = health;
  return display;
}

SceneObject& BuildRagdoll(const humanoid::Outfit& outfit) {
  SceneObject& root = SceneObject::CreateTemplate(outfit.name + "Ragdoll");
  root.layer = layers::kSmallDynamic;
  RigObjects rig = BuildSkinnedFigure(root, outfit);
  using namespace humanoid;
  SceneObject& hips = *rig.bones[kHips];
  hips.layer = layers::kSmallDynamic;
  auto& hipsBody = hips.Add<Rigidbody>(kRagdollTotalMass * 0.2f);
  hips.Add<BoxCollider>(Vec3(0.3f, 0.2f, 0.2f));
  // A body knocked down behind the hero is seen through and fades, as the person did standing.
  SeeThroughPerson(hips, root);
  SceneObject& chest = *rig.bones[kChest];
  chest.layer = layers::kSmallDynamic;
  auto& chestBody = chest.Add<Rigidbody>(kRagdollTotalMass * 0.25f);
  chest.Add<BoxCollider>(Vec3(0.36f, 0.35f, 0.2f), Vec3(0, 0.12f, 0));
  SeeThroughPerson(chest, root);
  chest.Add<CharacterJoint>().connectedBody = &hipsBody;
  SceneObject& head = *rig.bones[kHead];
  head.layer = layers::kSmallDynamic;
  head.Add<Rigidbody>(kRagdollTotalMass * 0.08f);
  head.Add<SphereCollider>(0.11f, Vec3(0, 0.1f, 0));
  SeeThroughPerson(head, root);
  head.Add<CharacterJoint>().connectedBody = &chestBody;
  Limb(root, *rig.bones[kUpperArmL], &chestBody, kUpperArmLength, kLimbRadius, 0.03f);
  Limb(root, *rig.bones[kUpperArmR], &chestBody, kUpperArmLength, kLimbRadius, 0.03f);
  Limb(root, *rig.bones[kForearmL], rig.bones[kUpperArmL]->Get<Rigidbody>(), kForearmLength, kLimbRadius, 0.02f);
  Limb(root, *rig.bones[kForearmR], rig.bones[kUpperArmR]->Get<Rigidbody>(), kForearmLength, kLimbRadius, 0.02f);
  Limb(root, *rig.bones[kThighL], &hipsBody, kThighLength, 0.08f, 0.1f);
  Limb(root, *rig.bones[kThighR], &hipsBody, kThighLength, 0.08f, 0.1f);
  Limb(root, *rig.bones[kShinL], rig.bones[kThighL]->Get<Rigidbody>(), kShinLength + kAnkleHeight, kLimbRadius, 0.07f);
  Limb(root, *rig.bones[kShinR], rig.bones[kThighR]->Get<Rigidbody>(), kShinLength + kAnkleHeight, kLimbRadius, 0.07f);
  // The seven main bones carry their damage receivers from the start; the status binds them at each knock-down.
  for (int bone : {kHips, kHead, kChest, kUpperArmL, kUpperArmR, kShinL, kShinR})
    rig.bones[bone]->Add<RagdollDamageReciever>();
  RagdollStatus& lying = root.Add<RagdollStatus>();
  lying.WaterSensor = content::WaterSensorOn(hips, Vec3(0));
  // Once the body lies still it gets up the way the hero does, rather than standing up in a blink.
  AddGetUpAnimator(root);
  SetUpWakeUper(root.Add<RagdollWakeUper>());
  return root;
}

/// Every NPC template of the scene carries the same brain of each kind.
SceneObject& Brain(const char* name, BaseControllerNPC& (*add)(SceneObject&),
                   std::shared_ptr<AnimatorController> (*controllerOf)() = &WalkerAnimator) {
  return SharedTemplate(name, [&]() -> SceneObject& {
    SceneObject& brain = SceneObject::CreateTemplate(name);
    BaseControllerNPC& controller = add(brain);
    auto& animator = brain.Add<Animator>();
    animator.SetEnabled(false);
    animator.SetController(controllerOf());
    controller.AnimatorWithController = &animator;
    return brain;
  });
}

template <class T>
BaseControllerNPC& AddWalker(SceneObject& brain) {
  T& walker = brain.Add<T>();
  SceneObject& sensor = SceneObject::CreateTemplate("ObstacleSensor", &brain);
  sensor.layer = layers::kWalkerSensor;
  sensor.transform.SetLocalPosition(Vec3(0, kSensorHeight, kSensorAhead));
  sensor.Add<BoxCollider>(kSensorSize).SetTrigger(true);
  walker.ObstacleSensor = &sensor.Add<DummyNPCSensor>();
  return walker;
}

BaseControllerNPC& AddSmart(SceneObject& brain) { return AddSmartBrain(brain); }

/// One far figure per outfit, shared by every template that wears it.
MeshHandle FarFigure(const humanoid::Outfit& outfit) {
  static std::map<std::string, std::weak_ptr<Mesh>> made;
  std::weak_ptr<Mesh>& slot = made[outfit.name];
  if (MeshHandle kept = slot.lock()) return kept;
  MeshHandle mesh = Mesh::Create(humanoid::BuildFigure(outfit, humanoid::FigureDetail::Far));
  slot = mesh;
  return mesh;
}

}  // namespace

SceneObject& BuildNpcTemplate(const char* outfitName) {
  const humanoid::Outfit* outfit = outfits::Find(outfitName);
  if (!outfit) outfit = &outfits::All()[1];
  SceneObject& root = SceneObject::CreateTemplate(outfit->name);
  root.layer = layers::kCharacter;
  // The status comes before the shell, so its start clears old death listeners before a brain adds its own.
  HumanoidStatusNPC& status = root.Add<HumanoidStatusNPC>();
  status.faction = Faction::Civilian;
  status.Health.Max = kHealth;
  status.Health.Current = kHealth;
  status.NpcShootVectorOffset = Vec3(0, kShotHeight, 0);
  status.RagdollDestroyTime = kRagdollDestroyTime;
  // Every template in this outfit falls as the same ragdoll.
  status.Ragdoll = &SharedTemplate(outfit->name + "Ragdoll", [&]() -> SceneObject& { return BuildRagdoll(*outfit); });
  HumanoidNPC& npc = root.Add<HumanoidNPC>();
  Rigidbody& body = root.Add<Rigidbody>(kBodyMass);
  body.SetLocks(kLockRotationX | kLockRotationZ);
  status.MainCollider = &root.Add<CapsuleCollider>(kCapsuleRadius, kCapsuleHeight, Vec3(0, kCapsuleHeight * 0.5f, 0));
  status.MainCollider->SetMaterial(kSlidingSoles);
  status.WaterSensor = content::WaterSensorOn(root, Vec3(0, kShotHeight, 0));
  status.Health.StatDisplay = &HealthBarOver(root, kHealth);

  SceneObject& model = SceneObject::CreateTemplate("Model", &root);
  model.layer = layers::kCharacter;
  SeeThroughPerson(root, model);
  RigObjects rig = BuildSkinnedFigure(model, *outfit);
  if (auto* skin = model.Get<SkinnedMeshRenderer>()) {
    skin->shadowCastDistance = kShadowCastDistance;
    skin->farMesh = FarFigure(*outfit);
    skin->farMeshDistance = kFarFigureDistance;
  }
  // Shots strike the parts of the body: a head shot counts for several to the chest, an arm or a leg for less.
  AddBodyParts(rig, status, {.head = kHeadShotFactor, .torso = 1, .limbs = kLimbShotFactor});
  Animator& animator = root.Add<Animator>();
  animator.avatar = humanoid::SharedSkeleton();
  animator.applyRootMotion = true;
  // Out of view the walk goes on and moves the body; only the bones wait until someone looks.
  animator.cullingMode = AnimatorCullingMode::CullUpdateTransforms;
  animator.SetController(WalkerAnimator());

  SpecificNPCLinks& links = root.Add<SpecificNPCLinks>();
  links.Hips = rig.bones[humanoid::kHips];
  links.Head = rig.bones[humanoid::kHead];
  links.LeftHand = rig.bones[humanoid::kHandL];
  links.RightHand = rig.bones[humanoid::kHandR];
  links.ModelColliders = {status.MainCollider};
  links.SmartActionType = ActionType::Coward;  // calm people run from a fight
  links.UsingWeapons = &FistsSet();
  AudioSource& voiceSource = root.Add<AudioSource>();
  voiceSource.mixerGroup = kWorldSoundGroup;
  voiceSource.spatialBlend = 1;
  voiceSource.minDistance = kVoiceFullWithin;
  voiceSource.maxDistance = kVoiceHeardWithin;
  FollowGameSounds(voiceSource);
  TalkingObject& voice = root.Add<TalkingObject>();
  voice.Phrases = NpcPhrases(outfit->voice);
  npc.NPCPhrases = &voice;

  npc.NPCRigidbody = &body;
  npc.NPCAnimator = &animator;
  npc.RootModel = &model;
  npc.SpecificNpcLinks = &links;
  npc.StatusNpc = &status;
  npc.QuietControllerType = NPCControllerType::Simple;
  npc.Controllers = {
      {NPCControllerType::Simple, &Brain("SimpleBrain", &AddWalker<SimpleHumanoidController>)},
      {NPCControllerType::Pedestrian, &Brain("PedestrianBrain", &AddWalker<PedestrianHumanoidController>)},
      {NPCControllerType::Smart, &Brain("SmartBrain", &AddSmart, &SmartNpcAnimator)},
  };
  return root;
}

SceneObject& RobotCombatBrain(SceneObject& smashBlast) {
  SceneObject& brain = Brain("RobotSmartBrain", &AddSmart, &RobotNpcAnimator);
  brain.tag = "Robot";
  if (auto* animation = brain.Get<SmartHumanoidAnimationController>()) animation->SmashTemplate = &smashBlast;
  return brain;
}

SceneObject& ManiacCombatBrain() {
  SceneObject& brain = Brain("ManiacSmartBrain", &AddSmart, &SmartNpcAnimator);
  if (auto* smart = brain.Get<SmartHumanoidController>()) smart->IsManiac = true;
  return brain;
}

SceneObject& BuildSeatedDriverModel(const char* outfitName) {
  const humanoid::Outfit* outfit = outfits::Find(outfitName);
  if (!outfit) outfit = &outfits::All()[1];
  // One body per outfit, whichever drivers wear it.
  std::string name = std::string("Seated") + outfit->name;
  return SharedTemplate(name, [&]() -> SceneObject& {
    SceneObject& root = SceneObject::CreateTemplate(name);
    root.layer = layers::kBigDynamic;
    BuildSkinnedFigure(root, *outfit);
    return root;
  });
}

namespace {
SceneObject& RunsLikeAPasserBy(SceneObject& npc) {
  if (auto* links = npc.Get<SpecificNPCLinks>()) {
    links->SmartSprintTime = kFleeSprintTime;
    links->SmartRunSpeed = kFleeRunSpeed;
  }
  return npc;
}
}  // namespace

std::span<SceneObject* const> CivilianTemplates() {
  static std::vector<SceneObject*> made;
  made.clear();
  for (const humanoid::Outfit& o : outfits::All())
    if (o.name.starts_with("Civilian")) made.push_back(&RunsLikeAPasserBy(BuildNpcTemplate(o.name.c_str())));
  return made;
}

TrafficManager& AddCityPopulation(const CityPlan& plan, int pedestrianCap, int vehicleCap) {
  SceneObject& managers = SceneObject::Create("Population");
  if (!PoolManager::TryInstance()) managers.Add<PoolManager>();
  if (!SectorManager::TryInstance()) {
    SectorManager& sectors = managers.Add<SectorManager>();
    sectors.SectorSize = CityPlan::kSectorSize;
    sectors.SectorLineCount = CityPlan::kSectorLines;
  }
  if (!FactionsManager::TryInstance()) {
    // The police stand up for the city's people: hurting a civilian is a crime.
    managers.Add<FactionsManager>().NpcRelationsList = {
        {Faction::Civilian, Faction::Police, Relations::Friendly},
        {Faction::Civilian, Faction::Civilian, Relations::Friendly},
        {Faction::Police, Faction::Police, Relations::Friendly},
    };
  }
  // Every death is announced on the game-event bus.
  if (!GameEventManager::TryInstance()) managers.Add<GameEventManager>();

  SceneObject& trafficObject = SceneObject::Create("Traffic");
  TrafficManager& traffic = trafficObject.Add<TrafficManager>();
  AssignCityRoadMaps(traffic, plan);
  traffic.MaxCountPedestrians = pedestrianCap;
  traffic.CollisionDetectionLayes = static_cast<int32_t>(layers::Mask({layers::kCharacter, layers::kBigDynamic}));

  SceneObject& markers = SceneObject::Create("CiviliansWeightPoints", &trafficObject);
  auto& marker = SceneObject::Create("CityMix", &markers).Add<CivilianWeightObject>();
  for (SceneObject* civilian : CivilianTemplates()) marker.Distribution.Chances.push_back({civilian, 1});
  // Now and then a gang member walks among them; he fights whoever picks a fight with him, until badly hurt.
  marker.Distribution.Chances.push_back({&BuildGangMember(), kGangMemberWeight});
  marker.Distribution.Normalize();
  traffic.CiviliansWeightPoints = &markers;
  AddCityTraffic(traffic, plan, vehicleCap);
  AddParkAnimals(plan);
  PlaceBeachShark(plan);
  return traffic;
}

}  // namespace bay::population
