#include "content/player/hero_template.h"
#include "content/vehicles/robot_templates.h"

#include <map>
#include <string>

#include <memory>

#include "camera_input/collision/view_probes.h"
#include "camera_input/events/camera_event.h"
#include "content/art/clips.h"
#include "content/art/humanoid.h"
#include "content/art/outfits.h"
#include "content/art/water_foam.h"
#include "combat/explosions/explosion.h"
#include "content/layers.h"
#include "combat/fx/base_fx.h"
#include "platform/render/particle_system.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/player/hero_animator.h"
#include "content/weapons/weapon_templates.h"
#include "platform/audio/audio_source.h"
#include "content/templates/humanoid_rig.h"
#include "content/templates/view_pass.h"
#include "platform/animation/animator.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/abilities/super_kick.h"
#include "player/character/player.h"
#include "player/ik/limb_reach.h"
#include "player/managers/player_initializer.h"
#include "player/managers/player_setuper.h"
#include "player/motor/animation_controller.h"
#include "platform/render/line_renderer.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
#include "content/shop/dressing.h"
#include "content/shop/wardrobe.h"
#include "economy/loadout/stuff_helper.h"
#include "player/rope/rope.h"
#include "player/sensors/climbing_sensors.h"
#include "player/sensors/player_surface_sensor.h"
#include "population/npc/character_water_sensor.h"
#include "population/npc/driver_status.h"
#include "population/ragdoll/ragdoll_status.h"
#include "content/sound/sound_library.h"

namespace bay {

void ApplyContentLayers() {
  for (const layers::LayerInfo& l : layers::AllLayers()) LayerNames::Set(l.number, l.name);
  layers::ApplyCollisionMatrix([](int a, int b, bool collide) { Physics::IgnoreLayerCollision(a, b, !collide); });
}

namespace {

SceneObject& Point(const char* name, SceneObject& parent, const Vec3& at) {
  SceneObject& o = SceneObject::CreateTemplate(name, &parent);
  o.transform.SetLocalPosition(at);
  return o;
}

/// The wall sensors: two forward rays, head-high and waist-high.
void AddClimbingSensors(SceneObject& root) {
  SceneObject& o = SceneObject::CreateTemplate("ClimbingSensors", &root);
  o.layer = layers::kPlayerSensor;
  ClimbingSensors& sensors = o.Add<ClimbingSensors>();
  sensors.TopPoint = &Point("TopPoint", o, Vec3(0, hero::kClimbTopRay, 0));
  sensors.BottomPoint = &Point("BottomPoint", o, Vec3(0, hero::kClimbBottomRay, 0));
  sensors.playerTransform = &root;
  sensors.HookLayerMask = static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject}));
}

/// The rope line, leaving from the right hand.
void AddRope(SceneObject& root, SceneObject& hand) {
  SceneObject& o = SceneObject::CreateTemplate("Rope", &root);
  o.layer = layers::kEffects;
  LineRenderer& line = o.Add<LineRenderer>();
  line.useWorldSpace = false;
  line.startWidth = line.endWidth = hero::kRopeWidth;
  line.startColor = line.endColor = Vec4(0.92f, 0.93f, 0.96f, 1);
  RopeNamespace::Rope& rope = o.Add<RopeNamespace::Rope>();
  rope.HookPlaceholder = &Point("HookPlaceholder", hand, Vec3(0, -0.08f, 0));
}

/// The hero's look: a renderer per garment, so the shop's clothes can change each on its own. The dressing helper
/// goes on the object with the animator, through which it finds the arms.
StuffHelper& AddSkin(SceneObject& owner, const RigObjects& rig, SceneObject& animated, const humanoid::Outfit& look) {
  StuffHelper& helper = animated.Add<StuffHelper>();
  content::dressing::MakeDressable(owner, rig, Material::Create(Vec4(1), "Hero"), helper, &look);
  return helper;
}

/// One body of the ragdoll: its bone, shape and mass.
struct RagdollPart {
  int bone;
  ColliderKind kind;
  Vec3 size;  ///< Box: full size; sphere: x radius; capsule: x radius, y height.
  Vec3 center;
  float mass;
};

/// The wardrobe's pieces on `model`, over what `dressed` draws, put on from the stored choices each time `owner` is
/// enabled.
void AddWardrobe(SceneObject& owner, SceneObject& model, const RigObjects& rig, const StuffHelper& dressed) {
  content::OutfitSets sets = content::AddOutfitPieces(model, rig, Material::Create(Vec4(1), "Hero"), dressed);
  PlayerDressManager& dress = owner.Add<PlayerDressManager>();
  content::CopyOutfitPieces(dress, sets);
}

SceneObject& BuildHeroRagdoll(const humanoid::Outfit& look, bool wardrobe) {
  using namespace humanoid;
  SceneObject& root = SceneObject::CreateTemplate("HeroRagdoll");
  root.layer = layers::kSmallDynamic;
  RigObjects rig = BuildRigObjects(root);
  StuffHelper& dressed = AddSkin(root, rig, root, look);
  // He falls in the cap and bag he walks in: the ragdoll is enabled at each fall, and dresses itself then.
  if (wardrobe) AddWardrobe(root, root, rig, dressed);
  const RagdollPart parts[] = {
      {kHips, ColliderKind::Box, {0.30f, 0.20f, 0.20f}, {0, 0.05f, 0}, 12},
      {kChest, ColliderKind::Box, {0.34f, 0.35f, 0.20f}, {0, 0.12f, 0}, 14},
      {kHead, ColliderKind::Sphere, {0.11f, 0, 0}, {0, 0.10f, 0}, 5},
      {kUpperArmL, ColliderKind::Capsule, {0.05f, kUpperArmLength, 0}, {0, -kUpperArmLength / 2, 0}, 2.5f},
      {kUpperArmR, ColliderKind::Capsule, {0.05f, kUpperArmLength, 0}, {0, -kUpperArmLength / 2, 0}, 2.5f},
      {kForearmL, ColliderKind::Capsule, {0.045f, kForearmLength + 0.05f, 0}, {0, -kForearmLength / 2, 0}, 2},
      {kForearmR, ColliderKind::Capsule, {0.045f, kForearmLength + 0.05f, 0}, {0, -kForearmLength / 2, 0}, 2},
      {kThighL, ColliderKind::Capsule, {0.07f, kThighLength, 0}, {0, -kThighLength / 2, 0}, 7},
      {kThighR, ColliderKind::Capsule, {0.07f, kThighLength, 0}, {0, -kThighLength / 2, 0}, 7},
      {kShinL, ColliderKind::Capsule, {0.055f, kShinLength, 0}, {0, -kShinLength / 2, 0}, 4},
      {kShinR, ColliderKind::Capsule, {0.055f, kShinLength, 0}, {0, -kShinLength / 2, 0}, 4},
  };
  for (const RagdollPart& p : parts) {
    SceneObject& bone = *rig.bones[static_cast<size_t>(p.bone)];
    bone.layer = layers::kSmallDynamic;
    bone.Add<Rigidbody>(p.mass);
    if (p.kind == ColliderKind::Box) bone.Add<BoxCollider>(p.size, p.center);
    if (p.kind == ColliderKind::Sphere) bone.Add<SphereCollider>(p.size.x, p.center);
    if (p.kind == ColliderKind::Capsule) bone.Add<CapsuleCollider>(p.size.x, p.size.y, p.center);
    // The view follows the lying body: its own limbs must not pull the view in, and they fade as anyone's knocked
    // down does where the view comes close to them.
    bone.Add<IgnoreCollision>();
    SeeThroughPerson(bone, root);
    Rigidbody* parentBody = nullptr;
    for (SceneObject* up = bone.Parent(); up && !parentBody; up = up->Parent()) parentBody = up->Get<Rigidbody>();
    if (!parentBody) continue;
    CharacterJoint& joint = bone.Add<CharacterJoint>();
    joint.connectedBody = parentBody;
    joint.axis = Vec3(0, 1, 0);
    joint.swingAxis = Vec3(1, 0, 0);
  }
  AddGetUpAnimator(root);
  // The lying hero stays a target: damage receivers on the seven main bones, bound by the status at each fall.
  for (Bone bone : {kHips, kHead, kChest, kUpperArmL, kUpperArmR, kShinL, kShinR})
    rig.bones[static_cast<size_t>(bone)]->Add<RagdollDamageReciever>();
  // Deep water ends the lying hero as it does anyone: the sensor rides on his hips.
  root.Add<RagdollStatus>().WaterSensor = content::WaterSensorOn(*rig.bones[static_cast<size_t>(kHips)], Vec3(0));
  return root;
}

SceneObject& BuildWakeUper() {
  SceneObject& o = SceneObject::CreateTemplate("RagdollWakeUper");
  RagdollWakeUper& w = o.Add<RagdollWakeUper>();
  SetUpWakeUper(w);
  return o;
}

/// The player's stand-in while seated in a vehicle: a box that shots find, which also carries the marker by which
/// mission points driven into know that the player arrived. It is the player's presence, so it sits on the
/// characters' layer; riding in the vehicle's body it bumps nothing the body does not. Each hero has his own, named
/// after him.
SceneObject& BuildDriverStatus(const std::string& hero) {
  SceneObject& o = SceneObject::CreateTemplate(hero + "DriverStatus");
  o.layer = layers::kCharacter;
  DriverStatus& status = o.Add<DriverStatus>();
  status.MainCollider = &o.Add<BoxCollider>(Vec3(hero::kDriverProxySize));
  o.Add<CharacterSource>();
  return o;
}

/// The weapon holder: the fists in slot 0 (their punches reach out from the chest, so they ride on the root), and
/// one slot per kind of weapon the hero can carry, and three spare ones (see `hero::kGemSlot`), hung in his right hand.
void AddWeapons(SceneObject& root, SceneObject& rightHand) {
  SceneObject& fistsHolder = SceneObject::Create("FistsHolder", &root);
  SceneObject& fists = content::BuildFists(&fistsHolder, content::FistReach::Hero);
  SceneObject& hand = SceneObject::Create("WeaponHolder", &rightHand);
  PlaceInGrip(hand);
  auto& weapons = root.Add<WeaponController>();
  weapons.weaponHolder = &hand;
  weapons.isPlayer = true;
  auto& audio = root.Add<AudioSource>();
  audio.spatialBlend = 0;
  audio.mixerGroup = kWorldSoundGroup;
  FollowGameSounds(audio);
  weapons.AudioSource = &audio;
  const WeaponSlotTypes kinds[] = {WeaponSlotTypes::None,      WeaponSlotTypes::Melee,     WeaponSlotTypes::Additional,
                                   WeaponSlotTypes::Main,      WeaponSlotTypes::Heavy,     WeaponSlotTypes::Universal,
                                   WeaponSlotTypes::Universal, WeaponSlotTypes::Universal};
  for (WeaponSlotTypes kind : kinds) {
    WeaponSlot slot;
    slot.WeaponSlotType = kind;
    if (kind == WeaponSlotTypes::None) {
      slot.Placeholder = &fistsHolder;
      slot.WeaponInstance = fists.Get<MeleeWeapon>();
    } else {
      slot.Placeholder = &hand;
    }
    weapons.WeaponSet.Slots.push_back(slot);
  }
}

SceneObject& BuildHero(const humanoid::Outfit& look, const std::string& name) {
  SceneObject& root = SceneObject::CreateTemplate(name);
  root.tag = std::string(tags::kPlayer);
  root.layer = layers::kCharacter;

  Rigidbody& body = root.Add<Rigidbody>(hero::kMass);
  body.SetInterpolate(true);  // drawn smoothly between physics steps
  body.SetDrag(0);
  body.SetLocks(kLockRotationX | kLockRotationZ);
  body.SetDetection(CollisionDetection::Continuous);
  root.Add<CapsuleCollider>(hero::kCapsuleRadius, hero::kCapsuleHeight, kVec3Up * (hero::kCapsuleHeight * 0.5f));
  // The body's capsule is what mission triggers and pick-ups feel as the player walking in.
  root.Add<CharacterSensor>();
  // ...and what sets the city's camera volumes off.
  root.Add<CameraTrigger>();

  SceneObject& model = SceneObject::CreateTemplate("Model", &root);
  model.layer = layers::kCharacter;
  RigObjects rig = BuildRigObjects(model);
  StuffHelper& dressed = AddSkin(model, rig, root, look);
  // The menu's outfit choices, put on when the hero is enabled.
  if (name == "Hero") AddWardrobe(root, model, rig, dressed);
  AddClimbingSensors(root);
  AddRope(root, *rig.bones[humanoid::kHandR]);

  Animator& animator = root.Add<Animator>();
  animator.avatar = humanoid::SharedSkeleton();
  animator.SetController(BuildHeroAnimator());

  AnimationController& motor = root.Add<AnimationController>();
  motor.jumpPower = hero::kJumpPower;
  motor.advancedSettings.GroundLayerMask = static_cast<int32_t>(layers::kGroundMask);
  motor.ObstaclesLayerMask = static_cast<int32_t>(layers::kObstacleMask);
  motor.advancedSettings.climbVelocityLow = hero::kClimbVelocity;
  motor.advancedSettings.climbVelocityMedium = hero::kClimbVelocity;
  motor.advancedSettings.stationaryTurnSpeed = hero::kStationaryTurnSpeed;
  motor.CharacterModel = &model;
  // Moving or in the air the hero slides along whatever he touches: walls do not hold him back.
  motor.advancedSettings.zeroFrictionMaterial = {0, 0, 0, FrictionCombine::Minimum};
  motor.WallsLayerMask = static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject}));
  motor.DragLayerMask =
      static_cast<int32_t>(layers::Mask({layers::kSmallDynamic, layers::kBigDynamic, layers::kCharacter}));
  motor.DoNotShootThroughThisLayerMask = static_cast<int32_t>(layers::Mask({layers::kTerrain, layers::kDefault}));
  motor.StaminaCost = hero::kRopeStaminaCost;

  Player& player = root.Add<Player>();
  player.NpcShootVectorOffset = Vec3(0, 1.3f, 0);  // chest height: where NPC shooters aim
  player.faction = Faction::Player;
  player.TriggerSpeed = hero::kTriggerSpeed;
  player.rootModel = &model;
  player.Health.Max = 800;
  player.stats.upgradeValues = HeroStatTable();
  player.Ragdoll = &BuildHeroRagdoll(look, name == "Hero");
  player.RagdollWakeUper = &BuildWakeUper();
  root.Add<PlayerInitializer>();
  // The set-up record: the powers only the hero himself can have.
  PlayerSetuperHelper& record = root.Add<PlayerSetuperHelper>();
  record.Rope = record.SuperFly = record.SuperKick = name == "Hero";
  // Off until a scripted walk takes the hero: it only steers, the motor moves the body.
  NavMeshAgent& agent = root.Add<NavMeshAgent>();
  agent.updatePosition = false;
  agent.updateRotation = false;
  agent.SetEnabled(false);
  player.DriverStatusPrefab = &BuildDriverStatus(name);
  for (const char* step : {"FootstepConcrete1", "FootstepConcrete2"})
    if (auto clip = sounds::Clip(step)) player.footsteps.push_back(clip);
  for (const char* stroke : {"SwimStroke", "FootstepWater1", "FootstepWater2"})
    if (auto clip = sounds::Clip(stroke)) player.SwimSplashes.push_back(clip);
  if (auto wind = sounds::Clip("FlyWhoosh")) player.FlySounds.push_back(wind);
  if (auto warning = sounds::Clip("LowStamina")) {
    SceneObject& o = SceneObject::CreateTemplate("StaminaWarning", &root);
    auto& source = o.Add<AudioSource>();
    source.clip = warning;
    source.mixerGroup = kWorldSoundGroup;
    source.spatialBlend = 0;
    source.playOnEnable = false;
    FollowGameSounds(source);
    player.StaminaAduioSource = &source;
  }
  // The hero's parts: his weapons, held in a hand, credit him; a shot to his head counts double.
  AddBodyParts(rig, player, {.head = hero::kHeadShotFactor, .torso = 1, .limbs = 1});
  AddWeapons(root, *rig.bones[humanoid::kHandR]);
  // The left hand's goal and elbow hint: a gun's grip point carries them while the hero aims it.
  ShootinIKHandler& grip = root.Add<ShootinIKHandler>();
  grip.leftIKHandTarget = &SceneObject::Create("LeftHandIKTarget", &root);
  grip.leftIKHandHint = &SceneObject::Create("LeftElbowIKHint", &root);

  SceneObject& sensorObject = SceneObject::CreateTemplate("PlayerSurfaceSensor", &root);
  sensorObject.layer = layers::kPlayerSensor;
  SphereCollider& trigger =
      sensorObject.Add<SphereCollider>(hero::kSensorTriggerRadius, kVec3Up * hero::kSensorTriggerHeight);
  trigger.SetTrigger(true);
  PlayerSurfaceSensor& sensor = sensorObject.Add<PlayerSurfaceSensor>();
  sensor.SurfaceLayerMask = static_cast<int32_t>(layers::kSurfaceMask);
  sensor.TransformPositionOffset = kVec3Up * hero::kSensorRise;
  sensor.CheckingRayLenght = hero::kSensorReach;
  sensor.player = &player;

  // What gun stands feel as the hero walking in.
  SceneObject& picker = SceneObject::CreateTemplate("GunPickUpSensor", &root);
  picker.layer = layers::kGunPickUpSensor;
  picker.tag = std::string(tags::kGunPickUp);
  picker.Add<SphereCollider>(hero::kGunPickUpRadius, kVec3Up * hero::kSensorTriggerHeight).SetTrigger(true);

  // White water round him while he swims or wades.
  player.WaterEffect = &content::WaterFoam(root);

  // A stream of light behind the hero while he flies.
  SceneObject& flight = SceneObject::CreateTemplate("FlightTrail", &root);
  flight.layer = layers::kEffects;
  flight.transform.SetLocalPosition({0, 0.9f, -0.3f});
  flight.transform.SetLocalEulerAngles({0, 180, 0});
  ParticleSystem& stream = flight.Add<ParticleSystem>();
  stream.playOnEnable = false;
  stream.rate = 40;
  stream.lifetimeMin = 0.3f;
  stream.lifetimeMax = 0.6f;
  stream.speedMin = 0.5f;
  stream.speedMax = 1.5f;
  stream.sizeMin = 0.08f;
  stream.sizeMax = 0.18f;
  stream.coneAngle = 10;
  stream.startColor = {0.55f, 0.85f, 1, 0.8f};
  stream.startColorAlt = {1, 1, 1, 0.6f};
  stream.sizeOverLifeEnd = 0.2f;
  flight.Add<VFXTriggerableOnFly>().ParticleSystems = {&stream};

  // Reports the vehicles within reach of a door to the interactions manager.
  SceneObject& near = SceneObject::CreateTemplate("CharacterSensor", &root);
  near.layer = layers::kPlayerSensor;
  near.Add<SphereCollider>(hero::kVehicleReach, kVec3Up * hero::kSensorTriggerHeight).SetTrigger(true);
  near.Add<CharacterSensor>();
  // The kick's reach: a box in front of the legs that takes people, loose props, ragdolls and vehicles.
  SceneObject& kickZone = SceneObject::CreateTemplate("SuperKick", &root);
  kickZone.layer = layers::kKickSensor;
  kickZone.Add<BoxCollider>(hero::kKickZoneSize, Vec3(0, hero::kKickZoneSize.y * 0.5f, hero::kKickZoneAhead))
      .SetTrigger(true);
  SuperKick& kick = kickZone.Add<SuperKick>();
  kick.MainRigidbody = &body;
  kick.GroundLayerMask = static_cast<int32_t>(layers::kGroundMask);
  kick.TargetLayerMask =
      static_cast<int32_t>(layers::Mask({layers::kCharacter, layers::kSmallDynamic, layers::kBigDynamic}));
  // Off until the kick is equipped.
  kick.SetEnabled(false);
  player.BlockedLayerMask =
      static_cast<int32_t>(layers::Mask({layers::kDefault, layers::kSimpleStaticObject, layers::kDetail, layers::kBigDynamic}));
  return root;
}
}  // namespace

std::vector<StatsMas> HeroStatTable() {
  // One row per stat that something reads: the value at upgrade levels 0 to 5.
  return {
      {"Health", StatsList::Health, {800, 900, 1000, 1150, 1300, 1500}},
      {"Health regeneration", StatsList::HealthRegeneration, {0, 2, 4, 6, 9, 12}},
      {"Stamina", StatsList::Stamina, {100, 120, 140, 165, 190, 220}},
      {"Flight sprint cost", StatsList::SuperFlySprintStaminaCost, {0.4f, 0.36f, 0.32f, 0.28f, 0.24f, 0.2f}},
      {"Bullet armour", StatsList::BulletsDefence, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f}},
      {"Energy armour", StatsList::EnergyDefence, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f}},
      {"Blast armour", StatsList::ExplosionsDefence, {0, 0.05f, 0.1f, 0.15f, 0.2f, 0.25f}},
      {"Top speed", StatsList::DrivingMaxSpeed, {1, 1.04f, 1.08f, 1.12f, 1.16f, 1.2f}},
      {"Acceleration", StatsList::CarAcceleration, {1, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f}},
      {"Melee damage", StatsList::MeleeWeaponDamage, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f}},
      {"Melee speed", StatsList::MeleeWeaponAttackSpeed, {1, 1.05f, 1.1f, 1.15f, 1.2f, 1.25f}},
      {"Aim spread", StatsList::ScatterBullets, {1, 0.92f, 0.84f, 0.76f, 0.68f, 0.6f}},
      {"Flight speed", StatsList::SuperFlySpeedMult, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f}},
      {"Blast damage", StatsList::ExplosionDamageMult, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f}},
      {"Blast force", StatsList::ExplosionForceMult, {1, 1.1f, 1.2f, 1.3f, 1.4f, 1.5f}},
  };
}

SceneObject& RobotHeroTemplate() {
  static Ref<SceneObject> robot;
  if (robot) return *robot;
  // The hero's body dressed in the robot's plating, piece by piece.
  const humanoid::Outfit* plating = outfits::Find("Robot");
  SceneObject& root = BuildHero(plating ? *plating : outfits::All().front(), "RobotHero");
  SceneObject* model = root.FindDeep("Model");
  if (model) AddTransformerParts(root, *model);
  if (auto* record = root.Get<PlayerSetuperHelper>()) {
    record->CollisionConfigName = "Transformer";
    record->TransformationControlsPanels = {ControlsType::Car};
  }
  // A punch with nobody of his kind ahead is a smash: both fists down, a short blast a metre ahead that knocks
  // people over and shoves cars, sparing him.
  if (auto* motor = root.Get<AnimationController>()) {
    SceneObject& smash = SceneObject::CreateTemplate("RobotSmash");
    auto& blast = smash.Add<Explosion>();
    blast.ExplosionRange = 4;
    blast.MaxDamage = 60;
    blast.MaxForce = 1200;
    content::SetStreetBlastResponse(blast);
    motor->SmashPrefab = Ref<SceneObject>(smash);
    motor->SmashOffset = Vec3(0, 0.8f, 1);  // at waist height, clear of the pavement
  }
  robot = &root;
  return root;
}

SceneObject& HeroTemplate() {
  static Ref<SceneObject> hero;
  if (!hero) hero = &BuildHero(outfits::All().front(), "Hero");
  return *hero;
}

SceneObject& StandInTemplate(std::string_view outfit) {
  static std::map<std::string, Ref<SceneObject>, std::less<>> made;
  auto it = made.find(outfit);
  if (it != made.end() && it->second) return *it->second;
  const humanoid::Outfit* look = outfits::Find(outfit);
  SceneObject& built = BuildHero(look ? *look : outfits::All().front(), "StandIn" + std::string(outfit));
  made[std::string(outfit)] = &built;
  return built;
}

}  // namespace bay
