#include "content/player/hero_template.h"

#include <memory>

#include "content/art/humanoid.h"
#include "content/art/outfits.h"
#include "content/layers.h"
#include "content/player/hero_animator.h"
#include "content/templates/humanoid_rig.h"
#include "platform/animation/animator.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "player/character/player.h"
#include "player/managers/player_initializer.h"
#include "player/motor/animation_controller.h"
#include "player/sensors/player_surface_sensor.h"

namespace bay {

void ApplyContentLayers() {
  for (const layers::LayerInfo& l : layers::AllLayers()) LayerNames::Set(l.number, l.name);
  layers::ApplyCollisionMatrix([](int a, int b, bool collide) { Physics::IgnoreLayerCollision(a, b, !collide); });
}

namespace {
SceneObject& BuildHero() {
  SceneObject& root = SceneObject::CreateTemplate("Hero");
  root.tag = std::string(tags::kPlayer);
  root.layer = layers::kCharacter;

  Rigidbody& body = root.Add<Rigidbody>(hero::kMass);
  body.SetDrag(0);
  body.SetLocks(kLockRotationX | kLockRotationZ);
  body.SetDetection(CollisionDetection::Continuous);
  root.Add<CapsuleCollider>(hero::kCapsuleRadius, hero::kCapsuleHeight, kVec3Up * (hero::kCapsuleHeight * 0.5f));

  SceneObject& model = SceneObject::CreateTemplate("Model", &root);
  model.layer = layers::kCharacter;
  RigObjects rig = BuildRigObjects(model);
  SkinnedMeshRenderer& skin = model.Add<SkinnedMeshRenderer>();
  skin.mesh = Mesh::Create(humanoid::BuildFigure(outfits::All().front()));
  skin.SetMaterial(Material::Create(Vec4(1), "Hero"));
  for (SceneObject* bone : rig.bones) skin.bones.push_back(bone);
  skin.bindPoses = humanoid::InverseBindMatrices();

  Animator& animator = root.Add<Animator>();
  animator.avatar = std::shared_ptr<const SkeletonDef>(std::shared_ptr<void>(), &humanoid::Skeleton());
  animator.SetController(BuildHeroAnimator());

  AnimationController& motor = root.Add<AnimationController>();
  motor.jumpPower = hero::kJumpPower;
  motor.advancedSettings.GroundLayerMask = static_cast<int32_t>(layers::kGroundMask);
  motor.ObstaclesLayerMask = static_cast<int32_t>(layers::kObstacleMask);
  motor.advancedSettings.climbVelocityLow = hero::kClimbVelocity;
  motor.advancedSettings.climbVelocityMedium = hero::kClimbVelocity;
  motor.CharacterModel = &model;

  Player& player = root.Add<Player>();
  player.faction = Faction::Player;
  player.TriggerSpeed = hero::kTriggerSpeed;
  player.rootModel = &model;
  player.Health.Max = 800;
  root.Add<PlayerInitializer>();

  SceneObject& sensorObject = SceneObject::CreateTemplate("PlayerSurfaceSensor", &root);
  sensorObject.layer = layers::kPlayerSensor;
  SphereCollider& trigger = sensorObject.Add<SphereCollider>(hero::kSensorTriggerRadius,
                                                             kVec3Up * hero::kSensorTriggerHeight);
  trigger.SetTrigger(true);
  PlayerSurfaceSensor& sensor = sensorObject.Add<PlayerSurfaceSensor>();
  sensor.SurfaceLayerMask = static_cast<int32_t>(layers::kSurfaceMask);
  sensor.TransformPositionOffset = kVec3Up * hero::kSensorRise;
  sensor.CheckingRayLenght = hero::kSensorReach;
  sensor.player = &player;
  return root;
}
}  // namespace

SceneObject& HeroTemplate() {
  static Ref<SceneObject> hero;
  if (!hero) hero = &BuildHero();
  return *hero;
}

}  // namespace bay
