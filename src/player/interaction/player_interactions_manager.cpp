/*
 * Offers the player the nearest vehicle he can enter, takes him into it and lets him out again. A
 * periodic scan on the physics step puts the candidate in LastDrivableVehicle and shows the
 * button; a press runs GetIntoVehicle and then GetInVehicleFun, which picks a handler by vehicle
 * type. That handler either sends the player walking to an entry point or goes straight to
 * InteractionWithVehicle, which ties the player to the vehicle and sets inVehicle. After that
 * OnFrame slides his body to the entry point and OnLateFrame blends his bones onto the seat's
 * skeleton. These stages share LastDrivableVehicle, so it must go on naming the same vehicle from
 * the offer to the exit.
 */
#include "player/interaction/player_interactions_manager.h"

#include "vehicles/boat/boat.h"

#include <algorithm>
#include <cmath>

#include "camera_input/rig/camera_manager.h"
#include "missions/events/game_event_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "player/abilities/super_kick.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "player/ragdoll/game_stat.h"
#include "player/sensors/water_sensor.h"
#include "population/animals/animals.h"
#include "runtime/hub/game_manager.h"
#include "runtime/sound/radio_manager.h"
#include "vehicles/car/simple_wheel_controller.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/driver/dummy_driver.h"
#include "vehicles/entry/rewarded_video_check.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/police/police_siren.h"

namespace bay {

namespace {
const char* TrueFalse(bool v) { return v ? "True" : "False"; }

/// The player's skeleton root: "metarig" under its model, else anywhere below it.
Transform* MetarigOf(bay::Player& player) {
  if (SceneObject* model = player.rootModel.Get())
    if (Transform* rig = model->transform.Find(GameStat::ragdollName.metaRig)) return rig;
  if (Transform* rig = player.GetTransform().Find(GameStat::ragdollName.metaRig)) return rig;
  return player.GetTransform().FindDeep(GameStat::ragdollName.metaRig);
}

/// The hips bone directly under a skeleton root, by either of the rig's names.
Transform* HipsUnder(Transform& root) {
  if (Transform* hips = GameStat::FindHipsChild(root)) return hips;
  return root.Find(GameStat::ragdollName.hipsTransform);
}
}  // namespace

// The search runs again on each call for as long as nothing is cached, so calls are cheap only
// once a manager exists. The result is null when the scene has none.
PlayerInteractionsManager* PlayerInteractionsManager::Instance() {
  if (PlayerInteractionsManager* p = instance.Get()) return p;
  instance = SceneObject::FindOfType<PlayerInteractionsManager>();
  return instance.Get();
}

void PlayerInteractionsManager::OnCreate() {
  // The first manager created keeps the role; a second one does not displace it, and OnDestroy
  // clears the reference only for the holder.
  if (!instance) instance = this;
}

void PlayerInteractionsManager::OnStart() {
  // The scan runs once per kScanPeriod, driven by OnPhysicsStep, which tests for null because the
  // proc does not exist before this point.
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { ChooseNearestVehicle(); }, kScanPeriod);
  // Keeps the initial blend pace, because SeatBlend overwrites TweakingTic with the value of the
  // vehicle being entered.
  defoultTic = TweakingTic;
}

void PlayerInteractionsManager::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

// The manager's player wins over the Player field, which serves only when there is no manager or
// it has no player. The result can still be null, so callers must test it.
bay::Player* PlayerInteractionsManager::CurrentPlayer() const {
  if (PlayerManager* manager = PlayerManager::Instance())
    if (bay::Player* p = manager->GetPlayer()) return p;
  return Player.Get();
}

// The sources are tried in order: the driven vehicle, this object when there is no player, the
// ragdoll's hips (or its root if no hips are found), and last the player's own transform.
Vec3 PlayerInteractionsManager::GetPlayerPosition() const {
  if (IsDrivingAVehicle()) return LastDrivableVehicle->GetTransform().Position();
  bay::Player* player = CurrentPlayer();
  if (!player) return GetTransform().Position();
  if (SceneObject* ragdoll = player->CurrentRagdoll()) {
    Transform* hips = GameStat::FindHips(ragdoll->transform);
    return hips ? hips->Position() : ragdoll->transform.Position();
  }
  return player->GetTransform().Position();
}

// Refuses while a massacre task is active or the weapon is recharging. A missing event bus or
// player manager does not block anything.
bool PlayerInteractionsManager::InteractionsAllowed() const {
  if (GameEventManager* bus = GameEventManager::TryInstance(); bus && bus->MassacreTaskActive) return false;
  // No vehicle is taken with a gun half reloaded.
  PlayerManager* players = PlayerManager::Instance();
  return !(players && players->WeaponIsRecharging());
}

bool PlayerInteractionsManager::IsAbleToInteractWithVehicle() const {
  return LastDrivableVehicle && LastDrivableVehicle->IsAbleToEnter();
}

// Getting out is refused while the seat blend or the slide to the entry point still runs, so an
// exit cannot start on a half-seated player.
bool PlayerInteractionsManager::IsPossibleGetOut() const {
  bay::Player* player = CurrentPlayer();
  bool tweaking = player && player->animController && player->animController->tweakStart;
  return LastDrivableVehicle && !tweaking && inVehicle && !MovePlayerToVehicle;
}

// A true result guarantees that LastDrivableVehicle is not null, which GetPlayerPosition relies on
// when it dereferences it.
bool PlayerInteractionsManager::IsDrivingAVehicle() const {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  return vehicle && vehicle->controller;
}

bool PlayerInteractionsManager::IsReplaceOnRagdollAfterAnimation() const {
  return LastDrivableVehicle && LastDrivableVehicle->GetVehicleType() == VehicleType::Motorbike;
}

// Covers the whole span of a change: the slide, the walk to the door, the jump out, the clips and
// the seat blend. The last test adds the time after an exit during which the player is out but
// does not yet stand free.
bool PlayerInteractionsManager::TakingOrLeavingVehicle() const {
  if (MovePlayerToVehicle) return true;
  const bay::Player* player = CurrentPlayer();
  if (!player) return false;
  if (player->MoveToCar || player->JumpOutHoldsBody()) return true;
  const AnimationController* motor = player->animController.Get();
  if (motor && (motor->IsGettingInOrOut() || motor->tweakStart)) return true;
  return outFromCar && !inVehicle && !StandsFreeAfterExit();
}

// ---- The near vehicles ----

void PlayerInteractionsManager::NewNearestVehicle(DrivableVehicle& vehicle) {
  // A vehicle may be reported many times but is listed once; ChooseNearestVehicle has a separate
  // path for a list of exactly one and would miss it if there were duplicates.
  for (const Ref<DrivableVehicle>& v : nearestVehicles)
    if (v.Get() == &vehicle) return;
  nearestVehicles.push_back(vehicle);
}

void PlayerInteractionsManager::ForgetVehicle(DrivableVehicle& vehicle) {
  std::erase_if(nearestVehicles, [&](const Ref<DrivableVehicle>& v) { return v.Get() == &vehicle; });
  // The list entry goes in any case, but the offer is withdrawn only if the vehicle is not in use.
  // While the player sits in it, slides to it or walks to it, the entry code still needs the
  // reference.
  if (LastDrivableVehicle.Get() != &vehicle || inVehicle || MovePlayerToVehicle) return;
  if (bay::Player* player = CurrentPlayer(); player && player->MoveToCar) return;
  // Left offered, a pooled car would be offered again wherever the pool sends it next.
  LastDrivableVehicle = nullptr;
  SwitchInOutVehicleButtons(false, false, false);
}

void PlayerInteractionsManager::AddObstacle(DrivableVehicle& vehicle) {
  // Only vehicles that accepted the obstacle are remembered, so RemoveObstacles undoes just what
  // was added here.
  if (vehicle.AddObstacle()) vehiclesWithObstacles.push_back(vehicle);
}

void PlayerInteractionsManager::RemoveObstacles() {
  // A vehicle may have been destroyed since it was listed, hence the test before the call.
  for (const Ref<DrivableVehicle>& v : vehiclesWithObstacles)
    if (v) v->RemoveObstacle();
  vehiclesWithObstacles.clear();
}

void PlayerInteractionsManager::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PlayerInteractionsManager::ChooseNearestVehicle() {
  if (inVehicle) return;
  // Dead and inactive vehicles must go first: the code below dereferences the remaining entries
  // without testing them.
  std::erase_if(nearestVehicles, [](const Ref<DrivableVehicle>& v) { return !v || !v->Owner().ActiveInHierarchy(); });
  if (nearestVehicles.empty() || !InteractionsAllowed()) {
    SwitchInOutVehicleButtons(false, false, false);
    return;
  }
  bay::Player* player = CurrentPlayer();
  if (!player) return;
  Vec3 me = player->GetTransform().Position();
  auto distance = [&](DrivableVehicle& v) { return Distance(me, v.GetTransform().Position()); };
  if (nearestVehicles.size() == 1) {
    DrivableVehicle& only = *nearestVehicles.front();
    if (!only.IsAbleToEnter()) return;
    // Out of range, the vehicle is dropped from the list altogether, so it is offered again only
    // after NewNearestVehicle reports it anew.
    if (distance(only) >= distanceForDisableGetIn) {
      nearestVehicles.clear();
      SwitchInOutVehicleButtons(false, false, false);
    } else {
      LastDrivableVehicle = only;
      SwitchInOutVehicleButtons(true, false, false);
    }
    return;
  }
  // The choice is frozen while the player walks to a vehicle; picking another one here would swap
  // LastDrivableVehicle in the middle of the approach.
  if (player->MoveToCar) return;
  // The nearest of those that can be entered is offered, whatever the order they came near in: one that cannot be
  // entered (a racer, one driving off) listed first must not hide the car beside him.
  DrivableVehicle* nearest = nullptr;
  // Starting at the limit makes one comparison serve for both range and nearness. With a limit of
  // 5 and enterable vehicles at 4, 3 and 6, the 4 is taken, the 3 replaces it and the 6 goes to
  // the far list.
  float nearestDistance = distanceForDisableGetIn;
  // Far vehicles are collected and erased after the loop, because erasing inside it would
  // invalidate the iterators in use.
  std::vector<Ref<DrivableVehicle>> far;
  for (const Ref<DrivableVehicle>& v : nearestVehicles) {
    float d = distance(*v);
    if (d >= distanceForDisableGetIn) {
      far.push_back(v);
    } else if (d < nearestDistance && v->IsAbleToEnter()) {
      nearest = v.Get();
      nearestDistance = d;
    }
  }
  std::erase_if(nearestVehicles, [&](const Ref<DrivableVehicle>& v) {
    return std::find(far.begin(), far.end(), v) != far.end();
  });
  // The buttons stay as they are here. If all the vehicles were out of range, the list is now
  // empty and the next scan hides the button.
  if (!nearest) return;
  LastDrivableVehicle = nearest;
  SwitchInOutVehicleButtons(true, false, false);
}

// ---- Entry ----

void PlayerInteractionsManager::GetIntoVehicle() {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  RewardedVideoCheck* rewarded = vehicle ? vehicle->Owner().Get<RewardedVideoCheck>() : nullptr;
  if (rewarded && !rewarded->rewardedVideoBool) {
    // The first entry goes through the hub's rewarded get-in, which presses the get-in button again once the video
    // has paid (at once when offline); that second press finds the flag set.
    Log::Info("Rewarded vehicle");
    // Set before the hub is called: when the callback runs at once it re-enters this method, and
    // an unset flag would send it round again.
    rewarded->rewardedVideoBool = true;
    // Without a hub there is nobody to show the video, so the code falls through and the player
    // gets in directly.
    if (GameManager* hub = GameManager::Instance()) {
      // The callback may run much later, so it holds a Ref and tests it instead of capturing a
      // bare pointer to a manager that may be gone by then.
      Ref<PlayerInteractionsManager> self(this);
      hub->GetInSpecialVehicle([self] {
        if (PlayerInteractionsManager* p = self.Get()) p->GetIntoVehicle();
      });
      return;
    }
  } else {
    Log::Info("Non Rewarded vehicle");
  }
  GetInVehicleFun();
}

// Checks whether the player may get in now and hands over to the handler for the vehicle's type.
// There are three outcomes: the entry starts, the press is held until he lands, or it is refused
// and the log lists the state of each condition.
void PlayerInteractionsManager::GetInVehicleFun() {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  bay::Player* player = CurrentPlayer();
  AnimationController* motor = player ? player->animController.Get() : nullptr;
  bool tweaking = motor && motor->tweakStart;
  bool able = vehicle && vehicle->IsAbleToEnter();
  SuperKick* kick = player ? player->Owner().GetInChildren<SuperKick>(true) : nullptr;
  bool kicking = kick && kick->isInKickState;
  // A boat is boarded from the water, mid-kick or mid-air alike: it skips the entry checks and seats the player at
  // once. Only a second take-over while one is under way is refused.
  Boat* boat = vehicle ? vehicle->Owner().Get<Boat>() : nullptr;
  if (boat) {
    if (inVehicle || MovePlayerToVehicle) return;
    // A boat of any other type goes on to the switch below, still exempt from the readiness and
    // ground checks, since both of them ask for no boat.
    if (boat->isBoat &&
        (vehicle->GetVehicleType() == VehicleType::Car || vehicle->GetVehicleType() == VehicleType::Motorbike)) {
      InteractionWithVehicle();
      return;
    }
  }
  bool onGround = motor && motor->AnimOnGround;
  bool playerActive = player && player->IsActiveAndEnabled();
  // Holds each condition except standing on the ground, so that a press which fails only for being
  // airborne can be told apart and kept.
  const bool otherwiseReady =
      vehicle && !tweaking && !inVehicle && !MovePlayerToVehicle && able && !kicking && playerActive;
  if (!boat && otherwiseReady && !onGround && motor) {
    // Off the ground by a step or a jump's last moment: the press is kept and the get-in starts when he lands.
    if (getInWaitsForGround <= 0) Log::Info("The get-in into {} waits for the player to land", vehicle->Owner().Name());
    // Pressing again in the air restarts the full wait, while the log line above is written only
    // for the first press.
    getInWaitsForGround = kGetInWaitsForGround;
    // The vehicle is remembered with the press, so a landing next to a different one that has been
    // offered meanwhile does not start an entry into it.
    getInOnLanding = vehicle;
    return;
  }
  // A press that gets this far is settled now, started or refused, so an earlier one still waiting
  // for the ground is dropped.
  getInWaitsForGround = 0;
  getInOnLanding = nullptr;
  if (!boat && (!otherwiseReady || !onGround)) {
    Log::Info("LastDrivableVehicle {}", vehicle ? vehicle->Owner().Name() : std::string("None"));
    Log::Info("animationController.tweakStart {}", TrueFalse(tweaking));
    Log::Info("inVehicle {}", TrueFalse(inVehicle));
    Log::Info("MovePlayerToVehicle {}", TrueFalse(MovePlayerToVehicle));
    Log::Info("!LastDrivableVehicle.IsAbleToEnter() {}", TrueFalse(!able));
    Log::Info("SuperKick.isInKickState {}", TrueFalse(kicking));
    Log::Info("!animationController.AnimOnGround {}", TrueFalse(!onGround));
    Log::Info("!Player.isActiveAndEnabled {}", TrueFalse(!playerActive));
    return;
  }
  // The vehicle cannot be null here: a boat was found through it, and without a boat
  // otherwiseReady has required it.
  switch (vehicle->GetVehicleType()) {
    case VehicleType::Car:
      GetInOutCar(true);
      break;
    case VehicleType::Motorbike:
      Log::Info("{}", vehicle->Owner().Name());
      GetInOutMoto(true, false);
      break;
    case VehicleType::Bicycle:
      GetInOutBike(true);
      break;
    case VehicleType::Copter:
      // A copter down in the water cannot be boarded.
      if (vehicle->WaterSensor && vehicle->WaterSensor->InWater()) return;
      GetInOutHelicopter(true);
      break;
    case VehicleType::Tank:
      GetInOutTank(true);
      // Tank and mech take the player over without a walk, so there is no path to carve an
      // obstacle into.
      return;
    case VehicleType::Mech:
      GetInOutMech(true);
      return;
    default:
      Log::Info("{} cannot be boarded", vehicle->Owner().Name());
      return;
  }
  // The vehicle stands in the way of the walk to its door. One taken over at once (its door blocked) is driven off
  // at once, and carving the paths round it as it goes would only rebuild them at every turn of its wheels.
  if (LastDrivableVehicle && player->MoveToCar) AddObstacle(*LastDrivableVehicle);
}

void PlayerInteractionsManager::GetInOutCar(bool isIn, bool thrown) {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  bay::Player* player = CurrentPlayer();
  if (!vehicle || !player) return;
  if (isIn) {
    // The offset is only there to be filled in; the entry needs just the yes or no.
    Vec3 offset;
    if (vehicle->IsDoorBlockedOffset(player->BlockedLayerMask, player->GetTransform(), &offset, true)) {
      InteractionWithVehicle();
      return;
    }
    WalkToEntryPoint(0, 1);
    return;
  }
  Rigidbody* body = vehicle->MainRigidbody();
  // A car without a rigid body counts as standing still.
  float speed = body ? Length(body->Velocity()) : 0;
  VehicleController* controller = vehicle->controller.Get();
  // A missing controller, or one that does not allow an exit, makes the slow exit below count as a
  // crash.
  bool crash = !controller || !controller->EnabledToExit();
  if (thrown) {
    // His body has already left the seat: he is put out by the door at once, and the car rolls on without him.
    ResetCharacterHipsParent();
    player->GetInOutVehicle(false, false, *vehicle, true);
    player->ResetRotation();
    return;
  }
  // A fast exit needs both the speed and an exit clip. A fast car without the clip takes the
  // ordinary way below, where it is stopped first.
  if (speed >= DropFromSpeedCar && vehicle->HasExitAnimation()) {
    ResetCharacterHipsParent();
    player->JumpOutFromVehicle(true, JumpOutFromCarAnimationLenght, true, true, false, false, vehicle);
    return;
  }
  if (controller) controller->StopVehicle(true);
  ResetCharacterHipsParent();
  player->GetInOutVehicle(false, false, *vehicle, crash);
  player->ResetRotation();
}

// Only prepares the walk: the player gets the goal and the flag, and the take-over itself comes
// later through InteractionWithVehicle.
void PlayerInteractionsManager::WalkToEntryPoint(size_t index, float seatBlendLength) {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  bay::Player* player = CurrentPlayer();
  if (!vehicle || !player) return;
  const auto& points = vehicle->VehiclePoints.EnterFromPositions;
  // An index that is out of range or names an empty point falls back to the first one. Asking for
  // point 1 on a vehicle that has a single point gives point 0.
  if (index >= points.size() || !points[index]) index = 0;
  player->MoveToCar = !points.empty() && points[index];
  player->CarToMove = player->MoveToCar ? points[index].Get() : nullptr;
  Transform* rig = MetarigOf(*player);
  skeletonOfCharacter = rig ? &rig->Owner() : nullptr;
  // SeatBlend reads this later as the time in seconds that the blend onto the seat may take.
  tweakTimeOut = seatBlendLength;
  // A vehicle without an entry point is taken over where the player stands.
  if (!player->MoveToCar) InteractionWithVehicle();
}

namespace {
/// Turns a vehicle upright about its heading: the roll goes, pitch and heading stay.
void ZeroRoll(Transform& t) {
  // Angles of (10, 90, 35) become (10, 90, 0); the position is not touched.
  Vec3 e = t.EulerAngles();
  t.SetRotation(QuatFromEuler(Vec3(e.x, e.y, 0)));
}
}  // namespace

void PlayerInteractionsManager::GetInOutMoto(bool isIn, bool isRagdoll) {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  bay::Player* player = CurrentPlayer();
  if (!vehicle || !player) return;
  Rigidbody* body = vehicle->MainRigidbody();
  Transform& bike = vehicle->GetTransform();
  if (isIn) {
    // A bike on its side is lifted a little and stood up facing where it pointed.
    if (Dot(bike.Up(), kVec3Up) <= kLyingBikeUpDot) bike.SetPosition(bike.Position() + kVec3Up * kLyingBikeLift);
    std::vector<SimpleWheelController*> wheels;
    vehicle->Owner().GetAllInChildren<SimpleWheelController>(wheels, true);
    for (SimpleWheelController* w : wheels) w->ResetWheelCollider();
    // Looking at a point straight ahead keeps the direction of travel and drops the roll.
    bike.LookAt(bike.Position() + bike.Forward() * kRightingLookAhead);
    if (body) {
      // The lock is added to those already set and keeps the bike from tipping over while the
      // player walks up to it. Its leftover speed is cleared too, so that the entry point does not
      // move away from him.
      body->SetLocks(body->Locks() | kLockRotationZ);
      body->SetVelocity(kVec3Zero);
    }
    // Point 0 is on the left and point 1 on the right. WalkInLerp picks the side the same way, and
    // the two must agree or the slide would pull him round to the other side.
    WalkToEntryPoint(vehicle->PointOnTheLeft(player->GetTransform().Position()) ? 0 : 1, 1);
    return;
  }
  const float speed = body ? Length(body->Velocity()) : 0;
  // A player who is already a ragdoll has been thrown off, so he skips the jump clip at any speed
  // and leaves below.
  if (speed >= DropFromSpeedMoto && !isRagdoll) {
    player->Owner().SetParent(nullptr, true);
    ResetCharacterHipsParent();
    player->ResetRotation();
    player->JumpOutFromVehicle(true, JumpOutFromMotoAnimationLenght, speed >= DropFromSpeedFastMoto, true, false, false,
                               vehicle);
    // All locks go, not only the one set on entry, so the riderless bike is free to topple.
    if (body) body->SetLocks(kLockNone);
    return;
  }
  ResetCharacterHipsParent();
  player->ResetRotation();
  vehicle->StopVehicle();
  player->GetInOutVehicle(false, false, *vehicle, isRagdoll);
}

void PlayerInteractionsManager::GetInOutBike(bool isIn, bool crash) {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  bay::Player* player = CurrentPlayer();
  if (!vehicle || !player) return;
  if (isIn) {
    ZeroRoll(vehicle->GetTransform());
    if (Rigidbody* body = vehicle->MainRigidbody()) body->SetLocks(body->Locks() | kLockRotationZ);
    WalkToEntryPoint(0, 1);
    return;
  }
  // The hips go back under the skeleton first, so that SwitchSkeletons moves a complete skeleton
  // and the animator finds the hips when it rebinds.
  ResetCharacterHipsParent();
  SwitchSkeletons(false, true);
  // Thrown off, the player leaves as from a crash, which also gives his weapon back.
  player->GetInOutVehicle(false, false, *vehicle, crash);
}

void PlayerInteractionsManager::GetInOutHelicopter(bool isIn) {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  bay::Player* player = CurrentPlayer();
  if (!vehicle || !player) return;
  if (isIn) {
    ZeroRoll(vehicle->GetTransform());
    WalkToEntryPoint(0, kCopterSeatBlendLength);
    return;
  }
  ResetCharacterHipsParent();
  // A vehicle that is not a DrivableHelicopter gives null here and is left as if it stood on the
  // ground.
  auto* copter = dynamic_cast<DrivableHelicopter*>(vehicle);
  if (!copter || copter->IsGrounded()) {
    player->GetInOutVehicle(false, false, *vehicle, false);
    return;
  }
  // Airborne: the player jumps and falls free, and faces his old heading when he lands.
  player->JumpOutFromVehicle(true, JumpOutFromHelicopterAnimationLenght, false, false, true, true, vehicle);
}

// Moves the player's skeleton beside the bike's own rider skeleton, or back under his model. A
// rebind makes the animator look up its bones again, which it needs once they hang somewhere else.
void PlayerInteractionsManager::SwitchSkeletons(bool on, bool isAnimatorRebind) {
  SceneObject* skeleton = skeletonOfCharacter.Get();
  bay::Player* player = CurrentPlayer();
  if (!skeleton || !player) return;
  if (on) {
    SceneObject* rider = skeletonInVehicle.Get();
    auto* bike = dynamic_cast<DrivableBike*>(LastDrivableVehicle.Get());
    if (!rider || !bike) return;
    skeleton->SetParent(rider->Parent(), true);
    if (Animator* animator = isAnimatorRebind ? bike->GetAnimator() : nullptr) animator->Rebind();
    return;
  }
  SceneObject* model = player->rootModel.Get();
  if (!model) return;
  // Back on foot the skeleton hangs under the model again, where the player's own animator finds it.
  if (skeleton->Parent() == model && !isAnimatorRebind) return;
  skeleton->SetParent(model, true);
  if (!isAnimatorRebind) return;
  // Clears whatever offset the skeleton brought back from the bike, so that it lies at the model's
  // origin before the animator binds to it.
  skeleton->transform.SetLocalPose(kVec3Zero, kQuatIdentity);
  if (Animator* animator = player->Owner().Get<Animator>()) animator->Rebind();
}

// There is no walk and no door: the player's model is hidden and the take-over happens at once,
// and getting out shows the model again.
void PlayerInteractionsManager::GetInOutTank(bool isIn) {
  bay::Player* player = CurrentPlayer();
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  if (!player || !vehicle) return;
  if (isIn) {
    if (player->rootModel) player->rootModel->SetActive(false);
    InteractionWithVehicle();
    // A refused take-over must not leave the hero invisible.
    if (!inVehicle && player->rootModel) player->rootModel->SetActive(true);
    return;
  }
  ResetCharacterHipsParent();
  if (player->rootModel) player->rootModel->SetActive(true);
  player->GetInOutVehicle(false, false, *vehicle, false);
}

void PlayerInteractionsManager::GetInOutMech(bool isIn) {
  // A mech is boarded and left like a tank; only the exit adds a step, which puts the camera back
  // on its default configuration.
  GetInOutTank(isIn);
  if (!isIn)
    if (CameraManager* camera = CameraManager::Instance())
      if (CameraMode* mode = camera->GetCurrentCameraMode()) mode->SetCameraConfigMode("Default");
}

// The point where the player actually takes the vehicle over, reached at once or after the walk.
// It records his and the seat's bones, parents him to the vehicle and starts the slide that
// OnFrame carries on.
void PlayerInteractionsManager::InteractionWithVehicle() {
  // Asked again although the scan has asked already, because a reload or a massacre task may have
  // begun since the offer.
  if (!InteractionsAllowed()) {
    Log::Info("Interaction not allowed");
    return;
  }
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  bay::Player* player = CurrentPlayer();
  if (!vehicle || !player) return;
  // On an animal the hub's own ride button is the way off.
  const bool animal = vehicle->Owner().Get<AnimalSpecific>() != nullptr || dynamic_cast<DrivableAnimal*>(vehicle);
  if (animal)
    if (AnimationController* motor = player->animController.Get()) motor->ResetTriggersForAnimal();
  // The approach is over, so the obstacles set for the walk go before the vehicle starts to move.
  RemoveObstacles();
  if (animal) {
    Log::Info("Interaction allowed with animal");
  } else {
    Log::Info("Interaction allowed");
  }
  // A live driver at the wheel is dragged out: the player slides to the drag-out point, and a rider thrown off
  // his motorbike lies on the road before the bike counts the player as its driver.
  const bay::DummyDriver* npc = vehicle->DummyDriver ? vehicle->DummyDriver.Get()
                                                     : vehicle->Owner().GetInChildren<bay::DummyDriver>(true);
  // WalkInLerp reads this flag too: with a living driver to drag out it heads for another entry
  // point.
  forceEnter = npc && !npc->DriverDead && npc->HaveDriver();
  const float driverStatusDelay =
      npc && dynamic_cast<DrivableMotorcycle*>(vehicle) ? float(GetInMotorcycleAnimationLength) : 0.0f;
  MovePlayerToVehicle = true;
  vehicle->Drive(player);
  if (Transform* rig = MetarigOf(*player)) {
    skeletonOfCharacter = rig->Owner();
    if (Transform* hips = HipsUnder(*rig)) characterHips = hips->Owner();
  }
  if (Transform* seat = GetDriverHips(*vehicle)) driverHips = seat->Owner();
  player->Owner().SetParent(&vehicle->Owner(), true);
  player->GetInOutVehicle(true, forceEnter, *vehicle, false);
  if (vehicle->controller) vehicle->controller->Animate(*vehicle);
  player->ProceedDriverStatus(*vehicle, true, driverStatusDelay);
  ClearNearestVehicle();
  SwitchInOutVehicleButtons(false, !animal, true);
  // From here the scan for near vehicles pauses, and SeatBlend no longer cancels itself.
  inVehicle = true;
  GetInVehicleEvent();
  if (animal)
    if (GameManager* hub = GameManager::Instance()) hub->GetOnAnimal();
}

void PlayerInteractionsManager::GetInVehicleEvent() {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  if (!vehicle) return;
  if (vehicle->GetVehicleType() == VehicleType::Car) {
    // The flag is cleared on all sirens before this car's own is set, so one left over from an
    // earlier car cannot stay on.
    for (PoliceSiren* siren : SceneObject::FindAllOfType<PoliceSiren>()) siren->playerIsdDriving = false;
    if (PoliceSiren* own = vehicle->Owner().Get<PoliceSiren>()) own->playerIsdDriving = true;
  }
  VehicleController* controller = vehicle->controller.Get();
  VehicleSpecific* specific = controller ? controller->VehicleSpecific.Get() : nullptr;
  if (RadioManager* radio = RadioManager::Instance(); radio && specific && specific->HasRadio) radio->EnableRadio();
  Log::Info("GetInto{}", vehicle->carName);
}

// Seats the player with no walk, clip or entry checks. With isTransformer set, the seat pose, the
// parenting and the slide are left out as well, and only the driving state changes.
void PlayerInteractionsManager::InstantEnterVehicle(DrivableVehicle& vehicle, bool isTransformer) {
  bay::Player* player = CurrentPlayer();
  if (!player) return;
  LastDrivableVehicle = vehicle;
  if (Transform* rig = MetarigOf(*player)) {
    skeletonOfCharacter = rig->Owner();
    if (Transform* hips = HipsUnder(*rig)) characterHips = hips->Owner();
  }
  if (!isTransformer) {
    if (Transform* seat = GetDriverHips(vehicle)) driverHips = seat->Owner();
    player->Owner().SetParent(&vehicle.Owner(), true);
    // A step of 1 puts the hips exactly on the seat in this call, with no blend.
    if (characterHips && driverHips) MoveCharacterToSitPosition(characterHips->transform, driverHips->transform, 1);
    MovePlayerToVehicle = true;
  }
  player->GetInOutVehicle(true, forceEnter, vehicle, false);
  vehicle.Drive(player);
  // The robot's car form plays the radio as any car does.
  const VehicleSpecific* specific = vehicle.VehicleSpecificPrefab.Get();
  if (RadioManager* radio = RadioManager::Instance(); radio && specific && specific->HasRadio) radio->EnableRadio();
  player->ProceedDriverStatus(vehicle, true, 0);
  ClearNearestVehicle();
  SwitchInOutVehicleButtons(false, true, true);
  inVehicle = true;
}

// ---- Seat posing ----

void PlayerInteractionsManager::OnFrame() {
  // Runs before the slide, so a take-over that begins on landing already moves the player in the
  // same frame.
  if (getInWaitsForGround > 0) GetInOnLanding();
  if (MovePlayerToVehicle) WalkInLerp();
}

void PlayerInteractionsManager::GetInOnLanding() {
  getInWaitsForGround -= Time::Delta();
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  // The held press counts only while the same vehicle is still offered with its button showing;
  // otherwise it is dropped below without a log line.
  const bool offered = vehicle && vehicle == getInOnLanding.Get() && currentStateForGetInButton && !inVehicle;
  bay::Player* player = CurrentPlayer();
  const AnimationController* motor = player ? player->animController.Get() : nullptr;
  // Landing is tested before the timeout. With 0.02 s left and a frame of 0.03 s the timer falls
  // to -0.01, yet a player who is on the ground in that frame still gets in.
  if (offered && motor && motor->AnimOnGround) {
    getInWaitsForGround = 0;
    getInOnLanding = nullptr;
    GetInVehicleFun();
    return;
  }
  if (offered && getInWaitsForGround > 0) return;
  if (offered) Log::Info("The held get-in lapsed: the player did not land");
  getInWaitsForGround = 0;
  getInOnLanding = nullptr;
}

void PlayerInteractionsManager::OnLateFrame() {
  bay::Player* player = CurrentPlayer();
  AnimationController* motor = player ? player->animController.Get() : nullptr;
  // A motor implies a player, and SeatBlend depends on this test because it dereferences both
  // without asking.
  if (motor && motor->tweakStart) SeatBlend();
}

void PlayerInteractionsManager::WalkInLerp(bool finish) {
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  bay::Player* player = CurrentPlayer();
  if (!vehicle || !player) {
    MovePlayerToVehicle = false;
    return;
  }
  const auto& points = vehicle->VehiclePoints.EnterFromPositions;
  // Point 0 is the default. Point 3 is where the player stands to drag a driver out, and a
  // motorbike uses point 1 when he is on its right, whether or not it has a driver.
  size_t index = 0;
  bool moto = vehicle->GetVehicleType() == VehicleType::Motorbike;
  if (forceEnter && !moto) index = 3;
  else if (moto && !vehicle->PointOnTheLeft(player->GetTransform().Position())) index = 1;
  // Without a usable point the slide ends where the player stands; otherwise the flag would stay
  // set and block the exit.
  if (index >= points.size() || !points[index]) {
    MovePlayerToVehicle = false;
    return;
  }
  Transform& target = points[index]->transform;
  Transform& self = player->GetTransform();
  // Each frame covers a share of the remaining gap. At speed 5 and a frame of 0.02 s the share is
  // 0.1, so a gap of 1 shrinks to 0.9 and then 0.81. It never quite closes, hence the threshold
  // below.
  float f = finish ? 1.0f : Clamp01(MovePlayerToVehicleSpeed * Time::Delta());
  self.SetPosition(Lerp(self.Position(), target.Position(), f));
  self.SetRotation(Slerp(self.Rotation(), target.Rotation(), RotatePlayerToVehicleSpeed));
  Vec3 gap = self.Position() - target.Position();
  // Both sides are squared distances, which saves a root. A finishing call has a gap of zero, so
  // it lands here and takes the exact rotation too.
  if (Dot(gap, gap) < kSeatReachedSqr) {
    MovePlayerToVehicle = false;
    self.SetPositionAndRotation(target.Position(), target.Rotation());
  }
}

void PlayerInteractionsManager::SeatBlend() {
  bay::Player* player = CurrentPlayer();
  AnimationController* motor = player->animController.Get();
  // A get-in clip that plays on foot has no seat to blend to: its skeleton stays the hero's.
  if (!inVehicle) {
    motor->tweakStart = false;
    tweakTimer = 0;
    return;
  }
  // A running animator would write its own pose over the bones that are blended here.
  if (Animator* animator = motor->MainAnimator.Get()) animator->SetEnabled(false);
  // The seat takes him from here: a slide to the entry point still under way ends where it was going, rather than
  // leaving him short of the point that the get-in clip was played from.
  if (MovePlayerToVehicle) WalkInLerp(true);
  // The timer is compared before it grows. With a limit of 1 and frames of 0.25 s, five calls
  // bring it to 1.25 and the sixth ends the blend; that last call still poses the bones below.
  if (tweakTimer > tweakTimeOut) {
    sitInVehicle = true;
    tweakTimer = 0;
    motor->tweakStart = false;
  } else {
    tweakTimer += Time::Delta();
  }
  if (LastDrivableVehicle) TweakingTic = LastDrivableVehicle->ToSitPositionLerpTic;
  // Without both sets of hips nothing can be posed, but the timer above has already advanced, so
  // the blend still comes to its end.
  if (!characterHips || !driverHips) return;
  // The hips are the only bone that is moved; the call after this one turns bones and leaves their
  // positions alone.
  MoveCharacterToSitPosition(characterHips->transform, driverHips->transform, TweakingTic);
  TweakingSkeleton(characterHips->transform, driverHips->transform, TweakingTic);
}

void PlayerInteractionsManager::MoveCharacterToSitPosition(Transform& character, Transform& sample, float tic) {
  // From now on the hips hang beside the seat's hips and travel with the vehicle, until
  // ResetCharacterHipsParent takes them back.
  character.Owner().SetParent(sample.Owner().Parent(), true);
  if (tic >= 1) {
    character.SetPositionAndRotation(sample.Position(), sample.Rotation());
    return;
  }
  // Each call closes the share tic of what is left: a step of 0.2 leaves 0.8 of the gap, then
  // 0.64. Only a step of 1 or more, handled above, arrives exactly.
  character.SetPosition(Lerp(character.Position(), sample.Position(), Clamp01(tic)));
  character.SetRotation(Slerp(character.Rotation(), sample.Rotation(), tic));
}

void PlayerInteractionsManager::TweakRecursive(Transform& character, Transform& sample, float tic) {
  // A bone is turned before its children, because turning it carries them along and would spoil
  // rotations already set on them. Only rotations are copied, so the character keeps his own bone
  // lengths.
  character.SetRotation(tic >= 1 ? sample.Rotation() : Slerp(character.Rotation(), sample.Rotation(), tic));
  // Copied: the recursion never re-parents, but the list must not be read while something else might.
  std::vector<Transform*> children = character.Children();
  // Bones are paired by name. One with no twin in the sample is skipped together with everything
  // below it.
  for (Transform* child : children)
    if (Transform* twin = sample.Find(child->Owner().Name())) TweakRecursive(*child, *twin, tic);
}

void PlayerInteractionsManager::TweakingSkeleton(Transform& character, Transform& sample, float tic) {
  TweakRecursive(character, sample, tic);
  DrivableVehicle* vehicle = LastDrivableVehicle.Get();
  VehicleType kind = vehicle ? vehicle->GetVehicleType() : VehicleType::None;
  // On two-wheelers the player counts as seated only once SeatBlend's timer runs out; in other
  // vehicles he does from the first blended frame.
  if (kind != VehicleType::Bicycle && kind != VehicleType::Motorbike) sitInVehicle = true;
}

// Poses the bones in the same way but leaves sitInVehicle alone.
void PlayerInteractionsManager::TweakingSkeletonForAnimal(Transform& character, Transform& sample, float tic) {
  TweakRecursive(character, sample, tic);
}

// Finds the hips the player's own are blended onto, or null if any link is missing on the way from
// the controller to the seat skeleton. It also records that skeleton in skeletonInVehicle, which
// SwitchSkeletons needs.
Transform* PlayerInteractionsManager::GetDriverHips(DrivableVehicle& vehicle) {
  VehicleController* controller = vehicle.controller.Get();
  VehicleSpecific* specific = controller ? controller->VehicleSpecific.Get() : nullptr;
  Transform* seatRoot = specific ? specific->PlayerSkeleton() : nullptr;
  if (!seatRoot) return nullptr;
  // The seat's root may be the rig itself or an object that holds it.
  Transform* rig = seatRoot->Owner().Name() == GameStat::ragdollName.metaRig
                       ? seatRoot
                       : seatRoot->Find(GameStat::ragdollName.metaRig);
  if (!rig) return nullptr;
  skeletonInVehicle = rig->Owner();
  return HipsUnder(*rig);
}

// Undoes the parenting done for the seat. The exits call it before the player leaves, since hips
// still hanging by the seat would go on moving with the vehicle. It does nothing if no bones were
// recorded.
void PlayerInteractionsManager::ResetCharacterHipsParent() {
  if (characterHips && skeletonOfCharacter) characterHips->SetParent(skeletonOfCharacter.Get(), true);
}

void PlayerInteractionsManager::StopTweakingSkeleton() {
  bay::Player* player = CurrentPlayer();
  // OnLateFrame tests this flag, so the blend stops at once and leaves the bones in the pose they
  // had reached.
  if (player && player->animController) player->animController->tweakStart = false;
}

}  // namespace bay
