/*
 * Moves a character between its robot and car forms. Transform checks the cooldown and the room,
 * then starts a routine: RobotToCar runs BeginFold and EndFold with waits before each, CarToRobot
 * runs BeginUnfold, waits, and runs EndUnfold. The transformating flag spans each routine and
 * holds off input and further attempts. In car form the robot is a child of the car, and each
 * physics step merges the health of the two. In traffic, TransformerAutopilot takes a robot from
 * the pool and sends it through the same unfolding, with the traffic car as existingCar.
 */
#include "vehicles/transformer/transformer.h"

#include <algorithm>
#include <cmath>

#include "camera_input/input/input_manager.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/damage/hit_entity.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"
#include "player/sensors/water_sensor.h"
#include "population/npc/base_controller_npc.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {

// Shared by the pool event and the DiedEvent handler; ChangeDropedCopKillEvent has to pass the
// same tag to remove the handler again.
constexpr int kRobotReturnTag = 0x7266;

void PlayAt(const Vec3& at, TypeOfSound sound) {
  if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(at, sound);
}

// The offset is given along t's own axes, so (0, 0, 2) becomes two units along t.Forward(),
// whichever way t is turned.
Vec3 InAxes(const bay::Transform& t, const Vec3& offset) {
  return t.Right() * offset.x + t.Up() * offset.y + t.Forward() * offset.z;
}

VehicleStatus* StatusOf(SceneObject& carObject) {
  DrivableVehicle* vehicle = carObject.Get<DrivableVehicle>();
  return vehicle ? vehicle->GetVehicleStatus() : nullptr;
}

// An NPC without a current controller is left as it is.
void SetControllerEnabled(BaseNPC* npc, bool on) {
  if (!npc) return;
  if (BaseControllerNPC* brain = npc->CurrentController()) brain->SetEnabled(on);
}

}  // namespace

// ---- Transformer ----

void Transformer::OnCreate() {
  const int terrain = LayerNames::NameToLayer("Terrain");
  // A layer index becomes a mask bit, so layer 8 gives 256. A project without that layer gives 0,
  // and EnoughSpaceForCar then leaves nothing out of its mask.
  bigDynamicLayer = terrain >= 0 ? int(1u << unsigned(terrain)) : 0;
  Init(TransformerForm::Robot);
}

void Transformer::Init(TransformerForm form) {
  // Repeated calls do nothing until DeInit clears the flag, which lets a pooled robot be set up
  // afresh.
  if (inited) return;
  if (SceneObject* model = robotModel.Get()) model->SetActive(true);
  currentForm = form;
  // From here on only empty references are looked up; one already assigned is kept.
  if (!mainAnimator) mainAnimator = Get<Animator>();
  if (!transformAnimator && transformationModel) transformAnimator = transformationModel->GetInChildren<Animator>(true);
  if (!mainController) mainController = Get<AnimationController>();
  if (!baseNpc) baseNpc = Get<BaseNPC>();
  if (SceneObject* model = transformationModel.Get()) model->SetActive(false);
  if (BoxCollider* box = transformationCollider.Get()) {
    // Remembered once: a second start-up must not take the shrunken box for the full one.
    if (!boxRemembered) {
      trColSize = box->Size();
      trColCenter = box->Center();
      boxRemembered = true;
    }
    box->SetSize(Vec3(0));
    box->Owner().SetActive(false);
  }
  if (!owner) owner = Get<HitEntity>();
  if (!rb) rb = Get<Rigidbody>();
  // A player who carries a transformer is the robot.
  if (isPlayer)
    if (bay::Player* player = Get<bay::Player>()) player->IsTransformer = true;
  inited = true;
}

void Transformer::DeInit() {
  // The routine is stopped first: left waiting, it would wake up later and finish a fold on a
  // robot that has already been put away.
  StopRoutine(routine);
  // A fold cut short leaves the head free to turn again.
  SetLookAt(true);
  transformating = false;
  growing = false;
  if (BoxCollider* box = transformationCollider.Get()) box->Owner().SetActive(false);
  if (SceneObject* model = transformationModel.Get()) model->SetActive(false);
  // EndUnfold may have swapped the quiet controller for the pedestrian one. The saved value goes
  // back here, so the next use of this robot starts with its own.
  if (BaseNPC* npc = baseNpc.Get(); npc && quietBeforeTheFight) npc->QuietControllerType = *quietBeforeTheFight;
  quietBeforeTheFight.reset();
  inited = false;
}

void Transformer::OnFrame() {
  // The player left the car form some other way than by transforming (the get-out button): stand up at once.
  if (isPlayer && inited && !transformating && currentForm == TransformerForm::Car && car && !Owner().Parent())
    ResetToRobotForm();
  // While the fold runs, the animation must not carry the robot away from the spot where the other
  // form will appear.
  if (Animator* a = mainAnimator.Get()) a->applyRootMotion = !transformating;
  if (!isPlayer || !inited || transformating) return;
  InputManager* input = InputManager::Existing();
  if (input && input->GetInput<bool>(InputType::Action, false)) Transform();
}

void Transformer::OnPhysicsStep() {
  // Runs down at two units a second and rests once it is at or below -1. Set to 1 by a hit, it
  // drops below zero after a little over half a second, which is the shortest gap between two
  // light-body sounds.
  if (hitTimer > -1) hitTimer -= 2 * Time::Delta();
  if (growing)
    if (BoxCollider* box = transformationCollider.Get()) {
      // Growth follows the clock, not a step count: 1.77 s into a 3.54 s fold, f is 0.5 and the
      // box has half its remembered size. A duration of zero gives the full box at once instead of
      // a division by zero.
      const float f = timeToTransformation > 0
                          ? Clamp01((float(Time::Now()) - transformationStartTime) / timeToTransformation)
                          : 1.0f;
      box->SetSize(trColSize * f);
      // The centre is scaled with the size, so the box grows out of the object's origin and
      // reaches its remembered place just when it reaches its full size.
      box->SetCenter(trColCenter * f);
    }
  SyncSharedHealth();
}

void Transformer::SyncSharedHealth() {
  // The car and the robot share one health while the car exists: a hit on either counts for both.
  SceneObject* carObject = car.Get();
  HitEntity* self = owner.Get();
  VehicleStatus* status = carObject && carObject->ActiveInHierarchy() ? StatusOf(*carObject) : nullptr;
  // Without sharing there is nothing to merge: a robot released from a traffic car has not been
  // through EndFold and keeps its own health.
  if (!status || !self || !sharing) return;
  // Whatever either side gained or lost since the last step counts for both, as one stat would.
  const float shared = std::clamp(sharedHealth + (status->Health.Current - sharedHealth) +
                                      (self->Health.Current - sharedHealth),
                                  0.0f, self->Health.Max);
  // The result is also the base for the next step; without storing it, the same damage would be
  // counted again.
  status->Health.Current = self->Health.Current = sharedHealth = shared;
}

void Transformer::Transform() { Transform(nullptr, nullptr); }

void Transformer::Transform(SceneObject* existingCar, HitEntity* target) {
  const float now = float(Time::Now());
  // Calls during a fold or inside the cooldown are dropped without a sound and do not restart the
  // cooldown.
  if (transformating || now - transformationTryTime < transformationTryCD) return;
  // Stamped before the room is tested, so a refused attempt costs the cooldown too: refused at
  // 10.0 s, the next try counts from 11.0 s with the default of 1 s.
  transformationTryTime = now;
  bool started = false;
  if (currentForm == TransformerForm::Car) {
    if (EnoughSpaceForRobot()) {
      // The target travels as a Ref because it is read only after the wait, where EndUnfold tests
      // it for null.
      routine = StartRoutine(CarToRobot(Ref<SceneObject>(existingCar), Ref<HitEntity>(target)));
      started = true;
    }
  } else if (EnoughSpaceForCar()) {
    routine = StartRoutine(RobotToCar());
    started = true;
  }
  if (DebugLog) Log::Info("{} transformation {}", Owner().Name(), started ? "started" : "refused");
  PlayAt(GetTransform().Position(), started ? TypeOfSound::TransformationMain : TypeOfSound::Fail);
}

// Tests the space the full transformation box would fill. The remembered size and centre are used
// because Init shrinks the live box to zero. A robot without a box is taken to have room.
bool Transformer::EnoughSpaceForCar() {
  if (currentForm == TransformerForm::Car) return true;
  BoxCollider* box = transformationCollider.Get();
  if (!box) return true;
  const bay::Transform& t = box->Owner().transform;
  const Vec3 centre = t.Position() + trColCenter;
  // CheckBox takes half extents: a size of 2 at scale 1.5 gives 1.5 to each side. The Terrain bit
  // is removed from the mask below, or the ground under the robot could count as an obstacle.
  const Vec3 half = t.LocalScale() * trColSize * 0.5f;
  return !Physics::CheckBox(centre, half, t.Rotation(), SpaceCheckMask & ~bigDynamicLayer, TriggerQuery::Ignore);
}

// Looks for a roof over the place where PlaceRobotAtCar will stand the robot. Without a parent car
// there is no such place to test, and the answer is yes.
bool Transformer::EnoughSpaceForRobot() {
  if (currentForm == TransformerForm::Robot) return true;
  SceneObject* parent = Owner().Parent();
  if (!parent) return true;
  // The ray starts a little above the standing point, so with a lift of 0.2 and a length of 4 it
  // covers heights from 0.2 to 4.2 m.
  const Vec3 standing = StandingPose(*parent).position + kVec3Up * kUpRayLift;
  // The car form itself is no roof over the robot folded in it.
  for (const RaycastHit& hit : Physics::RaycastAll(standing, kVec3Up, kUpRayLength, SpaceCheckMask, TriggerQuery::Ignore))
    if (hit.object && hit.object != parent && !hit.object->transform.IsChildOf(parent->transform)) return false;
  return true;
}

// The direction multiplies the clip's speed and matters only when switching on. BeginFold passes
// the negated animationDirection and BeginUnfold the plain one, so a single clip serves both ways.
void Transformer::SetTransformation(bool on, float direction) {
  if (SceneObject* model = transformationModel.Get()) model->SetActive(on);
  if (Animator* a = transformAnimator.Get()) {
    if (on) a->SetFloat("SpeedMultipler", direction);
    a->SetBool("Transformating", on);
    // Played backwards, the fold starts from its robot end.
    if (on && a->HasState(0, "Transform")) a->Play("Transform", 0, direction < 0 ? 1.0f : 0.0f);
  }
}

void Transformer::SetLookAt(bool on) {
  if (isPlayer && mainController) mainController->lookAtEnabled = on;
}

void Transformer::SetViewSet(const char* name) {
  if (CameraManager* camera = CameraManager::Instance())
    if (CameraMode* mode = camera->GetCurrentCameraMode()) mode->SetCameraConfigMode(name);
}

Routine Transformer::RobotToCar() {
  // Raised before the first wait, so that no second routine can start during the pause before the
  // fold.
  transformating = true;
  if (isPlayer) {
    // The head stops following the look point while the robot stands still to fold.
    SetLookAt(false);
    SetViewSet(kTransformViewSet);
    // A sprint folded into the car would sway the view for the whole drive: the robot's move state rests meanwhile.
    if (bay::Player* player = Get<bay::Player>()) player->StopSprintShake();
  }
  // Each stage is split off at a wait: with the defaults BeginFold comes after 0.3 s and EndFold
  // 3.54 s later.
  co_await Seconds(timeToTPose);
  BeginFold();
  co_await Seconds(timeToTransformation);
  EndFold();
}

void Transformer::BeginFold() {
  if (Animator* a = mainAnimator.Get()) a->SetEnabled(false);
  // OnPhysicsStep measures the box's growth from this moment, so it has to be set before growing.
  transformationStartTime = float(Time::Now());
  if (BoxCollider* box = transformationCollider.Get()) {
    // Emptied before it is switched on: a full-sized box appearing at once would shove whatever
    // stands close by.
    box->SetSize(Vec3(0));
    box->SetCenter(Vec3(0));
    box->Owner().SetActive(true);
  }
  growing = true;
  if (Rigidbody* body = rb.Get()) {
    body->SetVelocity(Vec3(0));
    // Physics leaves the robot alone from here until EndUnfold or ResetToRobotForm makes the body
    // dynamic again.
    body->SetKinematic(true);
  }
  if (SceneObject* model = robotModel.Get()) model->SetActive(false);
  SetTransformation(true, -animationDirection);
}

// Puts the car in the robot's place and hands over health, defence and faction. The player is then
// seated in it, while an NPC has its controller switched off.
void Transformer::EndFold() {
  growing = false;
  SetTransformation(false, 0);
  currentForm = TransformerForm::Car;
  if (BoxCollider* box = transformationCollider.Get()) box->Owner().SetActive(false);
  if (isPlayer && mainController) mainController->ExitAnimEnd();
  PoolManager* pools = PoolManager::TryInstance();
  bay::Transform& t = GetTransform();
  const Vec3 at = t.Position() + InAxes(t, carOffset);
  // The pool is preferred and a plain instance is the fallback. Without a prefab there is no car,
  // and the method ends early.
  SceneObject* carObject = !carPrefab ? nullptr
                           : pools   ? pools->GetFromPool(*carPrefab, at, t.Rotation())
                                     : &Instantiate(*carPrefab, at, t.Rotation());
  if (!carObject) {
    transformating = false;
    return;
  }
  car = carObject;
  carObject->transform.SetPositionAndRotation(at, t.Rotation());
  if (VehicleStatus* status = StatusOf(*carObject); status && owner) {
    // The whole health record is copied, and its current value becomes the base from which
    // SyncSharedHealth counts later changes on either side.
    status->Health = owner->Health;
    sharedHealth = owner->Health.Current;
    sharing = true;
    status->defence = owner->defence;
    status->faction = owner->faction;
  }
  carObject->SetActive(true);
  DrivableVehicle* vehicle = carObject->Get<DrivableVehicle>();
  if (Rigidbody* carBody = vehicle ? vehicle->MainRigidbody() : nullptr)
    if (Rigidbody* body = rb.Get()) carBody->SetVelocity(body->Velocity());
  // Folded into the car, the robot's own capsule must not push the car it rides in.
  if (owner && owner->MainCollider) owner->MainCollider->SetEnabled(false);
  // The parent link marks the robot as riding: OnFrame takes its loss, while car is still set, as
  // having got out, and EnoughSpaceForRobot reads the car from it.
  Owner().SetParent(carObject, true);
  if (isPlayer) {
    if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance(); pim && vehicle)
      pim->InstantEnterVehicle(*vehicle, true);
    transformating = false;
    if (mainController) mainController->ExitAnimStart();
    // The view follows the car, not the robot folded inside it.
    if (vehicle && vehicle->controller) vehicle->controller->SetCameraFollowTarget(*vehicle);
  } else {
    transformating = false;
    SetControllerEnabled(baseNpc.Get(), false);
  }
}

Pose Transformer::StandingPose(const SceneObject& carObject) const {
  // The robot stands up level and turned to the car's heading, however the car itself lies: a car tipped nose down
  // off a ledge would otherwise have the room looked for under the ledge instead of where the robot stands.
  const bay::Transform& c = carObject.transform;
  Vec3 heading = c.Forward();
  heading.y = 0;
  // A car pointing straight up or down has almost no level heading, and normalizing that would
  // give no usable direction. The robot's own rotation is used instead.
  const Quat upright = Length(heading) > 1e-4f ? LookRotation(Normalize(heading)) : GetTransform().Rotation();
  // The reverse of the placement in EndFold: with carOffset (0, 0.5, 0) the car was put 0.5 above
  // the robot, so a car at height 10.5 stands the robot at 10.
  return {c.Position() - upright * carOffset, upright};
}

void Transformer::PlaceRobotAtCar(SceneObject& carObject) {
  const Pose standing = StandingPose(carObject);
  GetTransform().SetPositionAndRotation(standing.position, standing.rotation);
  // The body is moved along with the transform, so that physics does not go on from the old pose.
  if (Rigidbody* body = rb.Get()) body->Teleport(standing.position, standing.rotation, true);
}

void Transformer::ReleaseCar(SceneObject& carObject) {
  if (VehicleStatus* status = StatusOf(carObject)) {
    // Damage taken as a car stays with the robot; the pooled car gets a health of its own again.
    SyncSharedHealth();
    status->Health.Current = status->Health.Max;
  }
  // Cleared only after the last sync, which needs both. With car empty, OnFrame no longer sees a
  // robot that has left its car.
  sharing = false;
  car = nullptr;
  ReturnToPoolOrDestroy(carObject);
}

Routine Transformer::CarToRobot(Ref<SceneObject> existingCar, Ref<HitEntity> target) {
  BeginUnfold(existingCar.Get());
  co_await Seconds(timeToTransformation);
  EndUnfold(target.Get());
}

void Transformer::BeginUnfold(SceneObject* existingCar) {
  transformating = true;
  if (existingCar) {
    // Has to come before SetTransformation, because a first Init switches the transformation model
    // off. On a robot that is already set up it does nothing.
    Init(TransformerForm::Robot);
    car = existingCar;
  }
  if (Rigidbody* body = rb.Get()) body->SetKinematic(true);
  if (!isPlayer) SetControllerEnabled(baseNpc.Get(), false);
  SetTransformation(true, animationDirection);
  if (isPlayer) {
    SetLookAt(false);
    if (mainController) mainController->ExitAnimStart();
    // The player is taken out while the car still exists; further down ReleaseCar gives it to the
    // pool or destroys it.
    if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->InstantExitVehicle();
    // Back on foot the view stands off until the robot has stood up.
    SetViewSet(kTransformViewSet);
  }
  // Out of the car the hero's body is shown again: the robot stays hidden until the blocks have stood up.
  if (SceneObject* model = robotModel.Get()) model->SetActive(false);
  // Detached before the car is released, or the robot would go to the pool, or be destroyed,
  // together with its parent.
  Owner().SetParent(nullptr, true);
  if (SceneObject* carObject = car.Get()) {
    // Placed first, since the standing pose is read from the car.
    PlaceRobotAtCar(*carObject);
    ReleaseCar(*carObject);
  }
}

// Shows the finished robot and gives it back to physics and to its player or NPC controller. Only
// an NPC that was handed a target goes on to fight; with a null target it just gets its controller
// back.
void Transformer::EndUnfold(HitEntity* target) {
  SetTransformation(false, 0);
  if (SceneObject* model = robotModel.Get()) model->SetActive(true);
  if (Animator* a = mainAnimator.Get()) a->SetEnabled(true);
  currentForm = TransformerForm::Robot;
  // The capsule returns before the body becomes dynamic, so the robot does not start to fall
  // without a collider.
  if (owner && owner->MainCollider) owner->MainCollider->SetEnabled(true);
  if (Rigidbody* body = rb.Get()) body->SetKinematic(false);
  if (isPlayer) {
    SetLookAt(true);
    SetViewSet("Default");
    if (mainController) mainController->ExitAnimEnd();
  } else if (BaseNPC* npc = baseNpc.Get()) {
    SetControllerEnabled(npc, true);
    if (HitEntity* enemy = target) {
      // Stood up in the street to fight, calm again it walks off along the sidewalks: standing where the fight
      // left it, mostly in a lane, it would hold the traffic up for as long as it stayed.
      const bool walks = std::any_of(npc->Controllers.begin(), npc->Controllers.end(), [](const auto& link) {
        return link.ControllerType == NPCControllerType::Pedestrian;
      });
      // Saved once only: in a second fight the quiet type would already be Pedestrian, and saving
      // that would lose the NPC's own value for DeInit.
      if (walks && !quietBeforeTheFight) {
        quietBeforeTheFight = npc->QuietControllerType;
        npc->QuietControllerType = NPCControllerType::Pedestrian;
      }
      // If the change yields no controller, or one of another kind, the cast gives null and the
      // NPC gets no target.
      if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(NPCControllerType::Smart))) {
        smart->AddTarget(enemy, false);
        smart->InitBackToDummyLogic();
      }
    }
  }
  transformating = false;
}

// Does in one call what BeginUnfold and EndUnfold spread over the animation, without a test for
// room, since the player has already left the car.
void Transformer::ResetToRobotForm() {
  StopRoutine(routine);
  growing = false;
  SetTransformation(false, 0);
  if (isPlayer) {
    if (mainController) mainController->ExitAnimStart();
    if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) pim->InstantExitVehicle();
  }
  Owner().SetParent(nullptr, true);
  if (SceneObject* carObject = car.Get()) {
    PlaceRobotAtCar(*carObject);
    ReleaseCar(*carObject);
  }
  if (SceneObject* model = robotModel.Get()) model->SetActive(true);
  if (Animator* a = mainAnimator.Get()) a->SetEnabled(true);
  if (owner && owner->MainCollider) owner->MainCollider->SetEnabled(true);
  if (Rigidbody* body = rb.Get()) body->SetKinematic(false);
  currentForm = TransformerForm::Robot;
  transformating = false;
  SetLookAt(true);
  if (isPlayer && mainController) mainController->ExitAnimEnd();
  if (!isPlayer) SetControllerEnabled(baseNpc.Get(), true);
}

void Transformer::OnCollisionEnter(const Collision& collision) {
  // The first contact is read below, so a collision without contacts has to stop here.
  if (collision.contacts.empty() || !collision.object) return;
  const int layer = collision.object->layer;
  if (layer == DrivableVehicle::terrainLayerNumber) return;
  const float v = std::fabs(DrivableVehicle::ImpactSpeed(collision));
  const Vec3 at = collision.contacts.front().point;
  if (layer == DrivableVehicle::chatacterLayerNumber) {
    if (v > kLoudHitSpeed) PlayAt(at, TypeOfSound::CarHitHuman);
    return;
  }
  if (layer != DrivableVehicle::smallDynamicLayerNumber || v <= kLoudHitSpeed) return;
  Rigidbody* other = collision.rigidbody;
  // Something without a rigidbody sounds by speed alone: 12 m/s plays CarHit, and 30 m/s or more
  // plays StrongCarHit. With a rigidbody only a light one makes a sound, and not while hitTimer
  // still runs.
  if (!other) {
    PlayAt(at, v < kStrongHitSpeed ? TypeOfSound::CarHit : TypeOfSound::StrongCarHit);
  } else if (other->Mass() < kLightBodyMass && hitTimer < 0) {
    PlayAt(at, TypeOfSound::CarHitHuman);
    hitTimer = 1;
  }
}

// ---- TransformerButtons ----

void TransformerButtons::OnFrame() {
  PlayerManager* players = PlayerManager::Instance();
  bay::Player* player = players ? players->GetPlayer() : nullptr;
  const bool robot = player && player->Owner().Get<Transformer>() != nullptr;
  // Each button is compared with the wanted state first, so SetActive is called only on a change
  // and not every frame.
  for (const Ref<SceneObject>& b : Buttons)
    if (SceneObject* o = b.Get(); o && o->ActiveSelf() != robot) o->SetActive(robot);
}

// ---- CarTransformer ----

void CarTransformer::OnStart() {
  const SceneObject* robot = NPCRobotPrefab.Get();
  const HitEntity* template_ = robot ? robot->Get<HitEntity>() : nullptr;
  DrivableVehicle* vehicle = Get<DrivableVehicle>();
  VehicleStatus* status = vehicle ? vehicle->GetVehicleStatus() : nullptr;
  // Without a robot template or a status the car keeps the values it has.
  if (!template_ || !status) return;
  // Each robot car holds its own copy of the robot's health, so a hit on one is not a hit on all.
  status->Health = template_->Health;
  status->defence = template_->defence;
  status->ExperienceForAKill = template_->ExperienceForAKill;
}

// ---- DrivableCarForTransformer ----

void DrivableCarForTransformer::Init() {
  if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(false);
  ApplyCenterOfMass(VehiclePoints.CenterOfMass ? &VehiclePoints.CenterOfMass->transform : nullptr);
  ChangeBodyColor(BodyRenderers);
  ChangeSubstrate(false);
  if (WaterSensor) WaterSensor->Init();
}

void DrivableCarForTransformer::OnPhysicsStep() {
  if (HitEntity* driver = CurrentDriver.Get(); driver && controller) {
    const float height = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 0;
    // Judged at half the car's height above its origin: with a MaxHeight of 3 the harm begins once
    // the origin is below -15.5.
    if (GetTransform().Position().y + height * 0.5f < kDrownHeight)
      driver->OnHit(DamageType::Water, nullptr, kWaterDamagePerSecond * Time::Delta(), Vec3(0), Vec3(0), 0);
  }
  DrivableCar::OnPhysicsStep();
}

// ---- TransformerAutopilot ----

void TransformerAutopilot::DropPassangers() {
  DriverExit = true;
  if (Rigidbody* body = rootBody.Get()) body->SetVelocity(kVec3Zero);
  isWorking = false;
  BrakeAndStop();
  DrivableVehicle* vehicle = drivableVehicle.Get();
  CarTransformer* carTransformer = vehicle ? vehicle->Owner().Get<CarTransformer>() : nullptr;
  PoolManager* pools = PoolManager::TryInstance();
  if (!vehicle || !carTransformer || !carTransformer->NPCRobotPrefab || !pools) return;
  SceneObject& carObject = vehicle->Owner();
  SceneObject* robot = pools->GetFromPool(*carTransformer->NPCRobotPrefab, carObject.transform.Position(),
                                          carObject.transform.Rotation());
  if (!robot) return;
  transformer = robot;
  // Undoes the release when the robot goes back: the traffic slot taken further down is freed, and
  // DeInit readies the robot for its next use.
  pools->AddBeforeReturnEvent(robot, PoolEventProcessor::PoolEvent::Of(this, kRobotReturnTag, [](SceneObject& r) {
                                if (TrafficManager* traffic = TrafficManager::TryInstance())
                                  traffic->FreeTransformerVehicleSlot();
                                if (Transformer* t = r.Get<Transformer>()) t->DeInit();
                              }));
  robot->transform.SetPosition(carObject.transform.Position());
  // The robot can outlive this driver, which goes back to its pool or is destroyed below, so the
  // handler holds a Ref and tests it.
  Ref<TransformerAutopilot> self(this);
  if (HitEntity* status = robot->Get<HitEntity>())
    status->DiedEvent.Add(this, kRobotReturnTag, [self] {
      if (self) self->DropedCopKillEvent();
    });
  if (bay::WaterSensor* sensor = robot->GetInChildren<bay::WaterSensor>(true)) sensor->Reset();
  HitEntity* player = nullptr;
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) player = pim->Player.Get();
  if (Transformer* t = robot->Get<Transformer>()) {
    // Declared to be in car form so that Transform takes the unfolding branch; as a robot it would
    // try to fold.
    t->currentForm = TransformerForm::Car;
    t->Transform(&carObject, player);
  }
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->TakeTransformerVehicleSlot();
  // A driver that did not come from a pool is not taken back, and is destroyed instead.
  if (!pools->ReturnToPool(&Owner())) SceneObject::Destroy(Owner());
}

void TransformerAutopilot::ChangeDropedCopKillEvent() {
  if (SceneObject* robot = transformer.Get())
    if (HitEntity* status = robot->Get<HitEntity>()) status->DiedEvent.Remove(this, kRobotReturnTag);
}

void Transformer::ListPooledParts(std::vector<PooledPart>& parts) const { parts.push_back({carPrefab.Get()}); }

void CarTransformer::ListPooledParts(std::vector<PooledPart>& parts) const { parts.push_back({NPCRobotPrefab.Get()}); }

}  // namespace bay
