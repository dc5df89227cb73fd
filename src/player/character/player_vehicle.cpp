#include <cmath>

#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/ragdoll/game_stat.h"
#include "player/sensors/player_surface_sensor.h"
#include "population/npc/driver_status.h"
#include "population/npc/dummy_npc_sensor.h"
#include "population/smart/npc_senses.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/train/train_manager.h"

namespace bay {

namespace {

constexpr float kRoundingMargin = 0.9f;  ///< How far beyond the nose or tail the walk rounds a vehicle (m).
constexpr int kProxyForgetTag = 71;      ///< The proxy's return makes the player forget it.
constexpr float kJumpOutLift = 0.2f;     ///< The little hop up that a jump out at speed leaves with (m/s).

Vec3 FlatNormalized(Vec3 v) {
  v.y = 0;
  return Normalize(v);
}

WeaponController* WeaponsOf(SceneObject& o) { return o.GetInChildren<WeaponController>(true); }

void SetSensorActive(SceneObject& player, bool on) {
  if (PlayerSurfaceSensor* sensor = player.GetInChildren<PlayerSurfaceSensor>(true)) sensor->Owner().SetActive(on);
}

}  // namespace

void CharacterSensor::OnTriggerEnter(Collider& other) {
  // A passer-by whose way the hero steps into says hello (when the phrase's chance and pause allow). Only the
  // walker's own box ahead counts: a fighter's sight reaches far past him, and nobody greets from there.
  if (other.Owner().Get<DummyNPCSensor>())
    if (TalkingObject* voice = other.Owner().GetInParent<TalkingObject>())
      voice->TalkPhraseOfType(TalkingObject::PhraseType::Greeting);
  ShowTrainButton(other, true);
}

void CharacterSensor::OnTriggerExit(Collider& other) { ShowTrainButton(other, false); }

void CharacterSensor::ShowTrainButton(Collider& other, bool on) {
  if (!other.Owner().Get<TrainSpecific>()) return;
  GameManager* hub = GameManager::Instance();
  if (SceneObject* button = hub ? hub->trainGetInBtn.Get() : nullptr) button->SetActive(on);
}

void CharacterSensor::OnTriggerStay(Collider& other) {
  DrivableVehicle* vehicle = other.Owner().GetInParent<DrivableVehicle>();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!vehicle || !interactions) return;
  Player* player = interactions->CurrentPlayer();
  if (player && player->MoveToCar)
    interactions->AddObstacle(*vehicle);
  else
    interactions->NewNearestVehicle(*vehicle);
}

void Player::AbortMoveToCar() {
  MoveToCar = false;
  MoveToCarTimer = 0;
}

Vec3 Player::SmoothVelocityVector(const Vec3& v) {
  velocitySamples[size_t(velocitySampleNext)] = Vec2(v.x, v.z);
  velocitySampleNext = (velocitySampleNext + 1) % kVelocityFilterSize;
  if (velocitySampleCount < kVelocityFilterSize) ++velocitySampleCount;
  Vec2 sum(0);
  for (int i = 0; i < velocitySampleCount; ++i) sum += velocitySamples[size_t(i)];
  Vec2 mean = sum / float(velocitySampleCount);
  Vec3 out(mean.x, 0, mean.y);
  return Normalize(out);
}

Vec3 Player::DoorSteeringPoint() const {
  Vec3 door = CarToMove->transform.Position();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
  if (!vehicle) return door;
  // Nothing carves the streets for a path search here, so the walk keeps off the body by going round it: while
  // the player stands on the other side of the vehicle from the door, aim at the nearer corner on the door's side.
  Transform& car = vehicle->GetTransform();
  Vec3 me = car.InverseTransformPoint(GetTransform().Position());
  Vec3 target = car.InverseTransformPoint(door);
  float halfLength = vehicle->VehicleSpecificPrefab ? vehicle->VehicleSpecificPrefab->MaxLength * 0.5f : 2.5f;
  float halfWidth = std::fabs(target.x);
  bool farSide = me.x * target.x < 0 && std::fabs(me.z) < halfLength + kRoundingMargin * 0.5f;
  if (!farSide) return door;
  float end = me.z >= 0 ? halfLength + kRoundingMargin : -halfLength - kRoundingMargin;
  float side = std::fabs(me.x) > halfWidth * 0.5f ? me.x : target.x;
  return car.TransformPoint(Vec3(side, 0, end));
}

Vec3 Player::MoveToCarFunction(Vec2 moveInput) {
  if (!MoveToCar) {
    // Without a camera the stick keeps to the world's axes: his own would turn with him, and he would run in circles.
    SceneObject* c = cam.Get();
    Vec3 forward = c ? c->transform.Forward() : kVec3Forward;
    if (defMoveState != MoveState::Fly) forward = FlatNormalized(forward);
    Vec3 right = c ? c->transform.Right() : kVec3Right;
    MoveToCarTimer = 0;
    return forward * moveInput.y + right * moveInput.x;
  }
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  DrivableVehicle* vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
  if (!vehicle || !CarToMove) {
    MoveToCar = false;
    return move;
  }
  MoveToCarTimer += Time::Delta();
  if (vehicle->Speed() > kMoveToCarHoldSpeed) {
    MoveToCarTimer = 0;
  } else if (MoveToCarTimer >= kMoveToCarTimeOut && interactions->IsAbleToInteractWithVehicle()) {
    MoveToCar = false;
    interactions->InteractionWithVehicle();
    return move;
  }
  Vec3 position = GetTransform().Position();
  if (Distance(position, vehicle->GetTransform().Position()) > kMoveToCarMaxDistance) MoveToCar = false;
  if (moveInput.x != 0 || moveInput.y != 0) {
    MoveToCar = false;
    interactions->RemoveObstacles();
    return move;
  }
  Vec3 door = CarToMove->transform.Position();
  Vec3 toDoor = door - position;
  if (Dot(toDoor, toDoor) <= kDoorReachSqr && interactions->IsAbleToInteractWithVehicle()) {
    MoveToCar = false;
    interactions->InteractionWithVehicle();
  }
  return SmoothVelocityVector(FlatNormalized(DoorSteeringPoint() - position));
}

void Player::GetInOutVehicle(bool isInOut, bool force, DrivableVehicle& vehicle, bool crash) {
  SceneObject& self = Owner();
  bool out = !isInOut;
  if (animController) animController->SetEnabled(out);
  if (Collider* c = self.Get<Collider>()) c->SetEnabled(out);
  // Getting in, the surface sensor is left to the vehicle view, which keeps it on in anything but a boat: seated in
  // deep water the player drowns.
  if (out) SetSensorActive(self, true);
  if (!IsTransformer)
    if (Rigidbody* body = MainRigidbody()) body->SetKinematic(isInOut);
  Animator* animator = animController ? animController->MainAnimator.Get() : nullptr;
  if (isInOut) {
    SetEnabled(false);
    if (WeaponController* weapons = WeaponsOf(self)) weapons->HideWeapon();
  } else {
    if (animator) animator->SetEnabled(true);
    if (!vehicle.HasExitAnimation() || crash)
      if (WeaponController* weapons = WeaponsOf(self)) weapons->ShowWeapon();
  }
  Vec3 offset = kVec3Zero;
  auto finish = [&]() {
    if (WeaponController* weapons = WeaponsOf(self)) weapons->CheckReloadOnWakeUp();
    PlayerGetInOutVehicleEvent.Raise(isInOut);
  };
  if (out) {
    bool blocked = vehicle.IsDoorBlockedOffset(BlockedLayerMask, GetTransform(), &offset, false);
    if (blocked || crash || !vehicle.HasExitAnimation()) {
      ForcedOutOfTheVehicle(offset, vehicle);
      vehicle.ResetDriver();
      finish();
      return;
    }
  } else if (MoveToCarTimer >= kMoveToCarTimeOut || !vehicle.HasEnterAnimation()) {
    EnterToVehicleInstantly(vehicle);
    MoveToCarTimer = 0;
    finish();
    return;
  }
  vehicle.AnimateGetInOut = true;
  bool toLeft = vehicle.PointOnTheLeft(GetTransform().Position() + offset);
  if (out && !IsTransformer) GetTransform().SetPosition(vehicle.GetExitPosition(toLeft));
  if (animController)
    animController->GetInOutVehicle(vehicle.GetVehicleType(), isInOut, force, toLeft, false, false);
  if (out) vehicle.ResetDriver();
  finish();
}

void Player::EnterToVehicleInstantly(DrivableVehicle& vehicle) {
  vehicle.AnimateGetInOut = false;
  Animator* animator = animController ? animController->MainAnimator.Get() : nullptr;
  if (animator) animator->SetEnabled(false);
  const auto& points = vehicle.VehiclePoints.EnterFromPositions;
  if (!IsTransformer && !points.empty() && points[0]) {
    GetTransform().SetPositionAndRotation(points[0]->transform.Position(), points[0]->transform.Rotation());
  }
  if (vehicle.IsControlsPlayerAnimations()) return;
  if (animController) animController->SetGetInTrigger(vehicle);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!interactions) return;
  SceneObject* hipsObject = interactions->characterHips.Get();
  Transform* hips = hipsObject ? &hipsObject->transform : nullptr;
  Transform* seat = interactions->GetDriverHips(vehicle);
  if (hips && seat) {
    interactions->MoveCharacterToSitPosition(*hips, *seat, 1);
    interactions->TweakingSkeleton(*hips, *seat, 1);
  }
}

void Player::ForcedOutOfTheVehicle(const Vec3& offset, DrivableVehicle& vehicle) {
  SceneObject& self = Owner();
  self.SetParent(nullptr, true);
  if (Animator* animator = animController ? animController->MainAnimator.Get() : nullptr) {
    animator->Rebind();
    // Put out without an exit clip: a get-in the animator never played must not play on foot now.
    animator->ResetTrigger("GetIn");
    animator->ResetTrigger("GetIn1");
  }
  vehicle.AnimateGetInOut = false;
  SetEnabled(true);
  GetTransform().SetPosition(vehicle.GetTransform().Position() + offset);
  if (animController) {
    animController->ExitAnimStart();
    animController->ExitAnimEnd();
  }
}

void Player::ReleaseBodyFromJumpOut() {
  jumpOutHoldsBody = false;
  SceneObject& self = Owner();
  self.SetParent(nullptr, true);
  if (Collider* c = self.Get<Collider>()) c->SetEnabled(true);
  if (Rigidbody* body = MainRigidbody()) body->SetKinematic(false);
  SetSensorActive(self, true);
}

void Player::JumpOutFromVehicle(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll,
                                bool /*lookOnVehicleFirst*/, bool jumpInAir, bool revertYRotateOnFinish,
                                DrivableVehicle* vehicle) {
  if (IsTransformer) return;
  jumpOutHoldsBody = true;
  jumpOut =
      StartRoutine(JumpOutSequence(canWakeUp, animationTimeLength, isReplaceOnRagdoll, jumpInAir, revertYRotateOnFinish));
  if (vehicle) vehicle->ResetDriver();
}

Routine Player::JumpOutSequence(bool canWakeUp, float animationTimeLength, bool isReplaceOnRagdoll, bool jumpInAir,
                                bool revertYRotateOnFinish) {
  SceneObject& self = Owner();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Ref<DrivableVehicle> vehicle = interactions ? interactions->LastDrivableVehicle.Get() : nullptr;
  Animator* animator = animController ? animController->MainAnimator.Get() : nullptr;
  if (animController) {
    animController->tweakStart = false;
    animController->SetEnabled(true);
    animController->ExitAnimStart();
  }
  if (animator) animator->SetEnabled(true);
  if (animController && vehicle)
    animController->GetInOutVehicle(vehicle->GetVehicleType(), false, false, true, true, jumpInAir);
  co_await NextFrame();
  if (vehicle && vehicle->VehiclePoints.JumpOutPosition && !Dead)
    GetTransform().SetPosition(vehicle->VehiclePoints.JumpOutPosition->transform.Position());
  if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraTarget(&self);
  // Out of a vehicle in the air he falls at once while the clip plays, rather than hang where he left it. Off one
  // that no longer carries him (a motorbike's saddle) he leaps on at its speed: held, he stood still in the air
  // while it rode away.
  const bool carried = self.Parent() != nullptr;
  if (jumpInAir || !carried) ReleaseBodyFromJumpOut();
  if (!carried && vehicle)
    if (Rigidbody* body = MainRigidbody(); body && vehicle->MainRigidbody())
      body->SetVelocity(vehicle->MainRigidbody()->Velocity() + kVec3Up * kJumpOutLift);
  co_await Seconds(animationTimeLength);
  ReleaseBodyFromJumpOut();
  SetEnabled(true);
  if (animController) animController->ExitAnimEnd();
  // Landed on his feet off the saddle, he runs out the speed he leapt with rather than stop dead where he lands.
  if (!carried && !isReplaceOnRagdoll && animController)
    if (const Rigidbody* body = MainRigidbody()) animController->RunOut(body->Velocity());
  if (isReplaceOnRagdoll) {
    // He tumbles on, the whole body, at the speed he left with: the vehicle's, which he rode to the last.
    const Rigidbody* carBody = vehicle ? vehicle->MainRigidbody() : nullptr;
    CarriedVelocity = (carBody ? carBody->Velocity() : kVec3Zero) + kVec3Up * kJumpOutLift;
    SceneObject* ragdoll = ReplaceOnRagdoll(canWakeUp, false);
    CarriedVelocity.reset();
    if (ragdoll) {
      Transform* hips = GameStat::FindHips(ragdoll->transform);
      if (CameraManager* camera = CameraManager::Instance()) camera->SetCameraTarget(hips ? &hips->Owner() : ragdoll);
    }
  }
  if (revertYRotateOnFinish) {
    GetTransform().SetRotation(LookRotation(-GetTransform().Forward()));
    if (SceneObject* c = cam.Get()) c->transform.SetRotation(LookRotation(GetTransform().Forward()));
  }
  ResetRotation();
}

void Player::ApplyOffset(const Vec3& offset) {
  if (Owner().ActiveInHierarchy()) StartRoutine(ApplyOffsetAtEndOfFrame(offset));
}

Routine Player::ApplyOffsetAtEndOfFrame(Vec3 offset) {
  co_await EndOfFrame();
  GetTransform().SetPosition(GetTransform().Position() + offset);
}

void Player::ProceedDriverStatus(DrivableVehicle& vehicle, bool isGettingIn, float delayedActivateTime) {
  PoolManager* pools = PoolManager::TryInstance();
  if (!isGettingIn) {
    HitEntity* driver = vehicle.CurrentDriver.Get();
    if (driver == this || (driver && driver == InitiatedDriverStatus.Get())) vehicle.CurrentDriver = nullptr;
    if (SceneObject* proxy = initiatedDriverStatusGO.Get(); proxy && pools) pools->ReturnToPool(proxy);
    return;
  }
  SceneObject* proxy = DriverStatusPrefab && pools ? pools->GetFromPool(*DriverStatusPrefab) : nullptr;
  DriverStatus* status = proxy ? proxy->Get<DriverStatus>() : nullptr;
  if (!status) {
    if (proxy) pools->ReturnToPool(proxy);
    vehicle.CurrentDriver = this;
    return;
  }
  initiatedDriverStatusGO = proxy;
  Ref<Player> self(this);
  pools->AddBeforeReturnEvent(proxy, PoolEventProcessor::PoolEvent::Of(this, kProxyForgetTag, [self](SceneObject& returned) {
                                Player* p = self.Get();
                                if (!p || p->initiatedDriverStatusGO.Get() != &returned) return;
                                p->initiatedDriverStatusGO = nullptr;
                                p->InitiatedDriverStatus = nullptr;
                              }));
  proxy->SetParent(&vehicle.Owner(), false);
  const VehicleSpecific* specific = vehicle.VehicleSpecificPrefab.Get();
  proxy->transform.SetLocalPosition(specific ? specific->PlayerDriverStatusPosition : kVec3Zero);
  proxy->transform.SetLocalRotation(QuatFromEuler(specific ? specific->PlayerDriverStatusRotation : kVec3Zero));
  InitiatedDriverStatus = status;
  // Sealed in an armoured vehicle the hero is as safe as any other driver there.
  status->Init(Owner(), vehicle.DriverIsVulnerable());
  vehicle.CurrentDriver = status;
  if (delayedActivateTime > 0) {
    proxy->SetActive(false);
    Invoke("DelayedDriverStatusActivator", delayedActivateTime, [this] { DelayedDriverStatusActivator(); });
  }
}

void Player::DelayedDriverStatusActivator() {
  if (SceneObject* proxy = initiatedDriverStatusGO.Get()) proxy->SetActive(true);
}

}  // namespace bay
