/*
 * Puts a pooled driver model and its damage proxy in a vehicle's seat, and later swaps them for a
 * real NPC outside it. `InitDriver` fills the seat. `InitOutOfVehicle` empties it over several
 * frames through `GetOut`, while `DropRagdoll` does so at once. Both need a seated model and
 * `driverOnVehicle`, and clear that flag early so that one driver does not come out twice. Both
 * take the NPC from `TakeNpc` and finish in `Leave`, which stops the vehicle and sends the
 * driver's objects home. `DriverDie` leaves the body in the seat for a later call to take out.
 */
#include "vehicles/driver/dummy_driver.h"

#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "combat/entities/entity_manager.h"
#include "combat/weapons/weapon.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/driver_status.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
constexpr int kProxyForgetTag = 61;   ///< The proxy's return makes this driver forget it.
constexpr int kProxyReturnTag = 62;   ///< This driver's return takes a held proxy home.
constexpr int kSlotFreeTag = 63;      ///< A pedestrian that took a slot gives it back.

// Looks at direct children and returns the first with that name, or null; a deeper bone takes one
// call per level.
SceneObject* FindChild(SceneObject& parent, std::string_view name) {
  for (Transform* child : parent.transform.Children())
    if (child->Owner().name == name) return &child->Owner();
  return nullptr;
}

// While not solid, the colliders are triggers and the body is kinematic, so the NPC can be inside
// the car and be moved to the exit without pushing it or falling.
void SetBodySolid(BaseNPC& npc, bool solid) {
  std::vector<Collider*> colliders;
  npc.Owner().GetAll<Collider>(colliders);
  for (Collider* c : colliders) c->SetTrigger(!solid);
  if (Rigidbody* body = npc.NPCRigidbody.Get()) body->SetKinematic(!solid);
}

// Null when the current controller is not a smart humanoid one, so callers test the result.
// `GetOut` asks again after each wait instead of keeping the pointer.
SmartHumanoidWeaponController* WeaponsOf(BaseNPC& npc) {
  auto* smart = dynamic_cast<SmartHumanoidController*>(npc.CurrentController());
  return smart ? smart->WeaponController.Get() : nullptr;
}

// Without hips, or without a rigid body on them, there is no push and the ragdoll simply drops.
void PushHips(HumanoidStatusNPC& status, const Vec3& force) {
  if (SceneObject* hips = status.GetRagdollHips())
    if (Rigidbody* body = hips->Get<Rigidbody>()) body->AddForce(force);
}
}  // namespace

HumanoidStatusNPC* DummyDriver::InitedStatusNPC() const { return initedStatusNpc.Get(); }
DriverStatus* DummyDriver::Status() const { return driverStatus.Get(); }

// Returns with nothing changed when no `DriverModel` is set. Otherwise the order matters: the
// proxy hangs on the model's hips, and its status must be ready before the vehicle is told of its
// driver.
void DummyDriver::InitDriver(DrivableVehicle& vehicle) {
  if (!DriverModel) return;
  PoolManager& pools = PoolManager::Instance();
  // Set before the model is known to exist. Both ways out test the model as well, so a driver
  // whose pool gave none cannot be taken out.
  driverOnVehicle = true;
  Transform& vt = vehicle.GetTransform();
  SceneObject* model = pools.GetFromPool(*DriverModel, vt.Position(), vt.Rotation());
  if (!model) return;
  model->SetParent(&Owner(), true);
  initedDriverModel = model;
  localDrivableVehicle = &vehicle;
  VehicleSpecific* specific = vehicle.VehicleSpecificPrefab.Get();
  // A proxy still held is kept, so a driver has one at most. It hangs on the hips to follow the
  // seated body, or on the model itself when no hips are found. In the rig without prefixed names
  // the hips lie one level deeper.
  if (!driverStatusGO && DriverVehStatusPrefab) {
    SceneObject* hips = nullptr;
    if (isPrefixedRig) {
      hips = FindChild(*model, kPrefixedHips);
    } else if (SceneObject* rig = FindChild(*model, kMetarig)) {
      hips = FindChild(*rig, kHips);
    }
    if (SceneObject* proxy = pools.GetFromPool(*DriverVehStatusPrefab)) {
      proxy->SetParent(hips ? hips : model, false);
      if (specific) {
        proxy->transform.SetLocalPosition(specific->DriverStatusPosition);
        proxy->transform.SetLocalRotation(QuatFromEuler(specific->DriverStatusRotation));
      }
      driverStatusGO = proxy;
      Ref<DummyDriver> self(this);
      // However the proxy goes home, the driver drops its reference and cannot return the same
      // object again later. The captured `Ref` covers a driver that is gone by then.
      pools.AddBeforeReturnEvent(proxy, PoolEventProcessor::PoolEvent::Of(this, kProxyForgetTag, [self](SceneObject&) {
                                   if (self) self->driverStatusGO = nullptr;
                                 }));
    }
  }
  driverStatus = driverStatusGO ? driverStatusGO->Get<DriverStatus>() : nullptr;
  if (DriverStatus* status = driverStatus.Get()) status->Init(Owner(), vehicle.DriverIsVulnerable());
  vehicle.SetDummyDriver(this);
  Ref<DummyDriver> self(this);
  pools.AddBeforeReturnEvent(&Owner(), PoolEventProcessor::PoolEvent::Of(this, kProxyReturnTag, [self](SceneObject&) {
                               DummyDriver* d = self.Get();
                               // After `DeInitDriver` there is no proxy left and nothing happens
                               // here. It matters when the driver's object is returned to the pool
                               // by another path.
                               if (!d || !d->driverStatusGO) return;
                               SceneObject* proxy = d->driverStatusGO.Get();
                               // Cleared before the return, because that return runs the proxy's
                               // own handler, which writes the same field.
                               d->driverStatusGO = nullptr;
                               if (PoolManager* p = PoolManager::TryInstance()) p->ReturnToPool(proxy);
                             }));
  // The object is pooled and may have died in its last vehicle.
  DriverDead = false;
  driverIdeal = specific ? specific->Skeleton : Ref<SceneObject>();
  if (SceneObject* ideal = driverIdeal.Get()) CopyTransformRecurse(ideal->transform, *model);
}

// Copies a pose down two hierarchies, pairing children by name at each level. A child with no
// namesake keeps its pose along with its whole subtree, and among references of the same name the
// first one counts. The root takes the reference's local position too, which moves the model as a
// whole.
void DummyDriver::CopyTransformRecurse(const Transform& ideal, SceneObject& model) {
  model.transform.SetLocalPosition(ideal.LocalPosition());
  model.transform.SetLocalRotation(ideal.LocalRotation());
  for (Transform* child : model.transform.Children()) {
    for (Transform* reference : ideal.Children()) {
      if (reference->Owner().name != child->Owner().name) continue;
      if (isDebug) Log::Info("CopyTransformRecurse: {} / {}", reference->Owner().name, Owner().name);
      CopyTransformRecurse(*reference, child->Owner());
      break;
    }
  }
}

// The reference is cleared first, so a second call does nothing. A model that the pool does not
// take back, or that outlives the pool, is destroyed rather than left in the scene.
void DummyDriver::ReturnModel() {
  SceneObject* model = initedDriverModel.Get();
  initedDriverModel = nullptr;
  if (!model) return;
  if (PoolManager* pools = PoolManager::TryInstance(); !pools || !pools->ReturnToPool(model))
    SceneObject::Destroy(*model);
}

void DummyDriver::DeInitDriver() {
  // After a completed `GetOut` the model has already gone back and this block is skipped, so
  // `InitedStatusNPC` still gives the NPC that got out.
  if (initedDriverModel) {
    ReturnModel();
    driverIdeal = nullptr;
    initedStatusNpc = nullptr;
  }
  if (SceneObject* proxy = driverStatusGO.Get()) {
    driverStatusGO = nullptr;
    if (PoolManager* pools = PoolManager::TryInstance()) pools->ReturnToPool(proxy);
  }
  driverStatus = nullptr;
  // A reused driver must not carry the last car's listeners (its siren) into the next one.
  DummyExitEvent.Clear();
  driverOnVehicle = false;
}

// The in-use test makes repeated calls harmless: `DriverDie` calls this, and `Leave` does again
// when the body is taken out.
void DummyDriver::DeInitTrafficDriver() {
  DrivableVehicle* vehicle = localDrivableVehicle.Get();
  if (!vehicle) return;
  if (TrafficDriver* driver = vehicle->Owner().GetInChildren<TrafficDriver>(true))
    if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(driver->Owner()))
      pools->ReturnToPool(&driver->Owner());
}

// The model takes the dead pose where it sits, if the vehicle's specific has one. `DriverDead`
// then makes `TakeNpc` skip the pedestrian slot and `GetOut` choose the dead driver's exit.
void DummyDriver::DriverDie() {
  DrivableVehicle* vehicle = localDrivableVehicle.Get();
  if (SceneObject* model = initedDriverModel.Get())
    if (VehicleSpecific* specific = vehicle ? vehicle->VehicleSpecificPrefab.Get() : nullptr)
      if (SceneObject* dead = specific->SkeletonDead.Get()) CopyTransformRecurse(dead->transform, *model);
  DriverDead = true;
  DeInitTrafficDriver();
  if (!vehicle) return;
  if (Autopilot* autopilot = vehicle->Owner().GetInChildren<Autopilot>(true)) autopilot->DropPassangers();
  vehicle->StopVehicle();
}

// Null when no `DriverNPC` is set or the pool gives none; callers must still run `Leave`, or the
// vehicle would keep its driver.
SceneObject* DummyDriver::TakeNpc() {
  if (!DriverNPC) return nullptr;
  PoolManager& pools = PoolManager::Instance();
  Transform& t = GetTransform();
  SceneObject* npc = pools.GetFromPool(*DriverNPC, t.Position(), t.Rotation());
  if (!npc) return nullptr;
  const bool alive = !DriverDead;
  if (alive) {
    if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->TakePedestrianSlot(npc->Get<BaseNPC>());
    // Only a driver that took a slot gives one back; a corpse never counted as a pedestrian.
    pools.AddBeforeReturnEvent(npc, PoolEventProcessor::PoolEvent::Of(nullptr, kSlotFreeTag, [](SceneObject&) {
                                 // Has no owner and captures nothing, because the pedestrian
                                 // normally outlives this driver's stay in the vehicle, and the
                                 // driver may be pooled or reused by then.
                                 if (TrafficManager* traffic = TrafficManager::TryInstance())
                                   traffic->FreePedestrianSlot();
                               }));
  }
  // Damage taken at the wheel goes with him: a proxy shot down to 30 health gives an NPC with 30.
  // Without a proxy the NPC keeps its own health.
  if (DriverStatus* proxy = driverStatus.Get())
    if (auto* status = npc->Get<HumanoidStatusNPC>()) status->Health.Current = proxy->Health.Current;
  return npc;
}

void DummyDriver::InitOutOfVehicle(bool force, HitEntity* disturber, bool isReplaceOnRagdoll) {
  if (!initedDriverModel || !driverOnVehicle) return;
  StartRoutine(GetOut(force, Ref<HitEntity>(disturber), isReplaceOnRagdoll));
}

// Runs in three stages split by two waits: the NPC is taken and made non-solid, then moved to the
// exit while the seated model is returned, then made solid and given its behaviour. Arguments come
// by value because the caller's would be gone after the first wait, and the `Ref` shows whether
// the disturber still exists.
Routine DummyDriver::GetOut(bool force, Ref<HitEntity> disturber, bool isReplaceOnRagdoll) {
  driverOnVehicle = false;
  DrivableVehicle* vehicle = localDrivableVehicle.Get();
  // With someone still recorded as the current driver, the vehicle's side is left as it is.
  if (vehicle && !vehicle->CurrentDriver)
    if (VehicleStatus* status = vehicle->GetVehicleStatus()) status->faction = Faction::NoneFaction;
  SceneObject* npcObject = TakeNpc();
  BaseNPC* npc = npcObject ? npcObject->Get<BaseNPC>() : nullptr;
  if (!npc) {
    Leave();
    co_return;
  }
  // The NPC can go back to its pool or be destroyed during a wait, so this is tested after each
  // one before `npc` is used again.
  Ref<BaseNPC> npcRef(npc);
  if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(NPCControllerType::Smart)))
    smart->InitBackToDummyLogic();
  initedStatusNpc = npcObject->Get<HumanoidStatusNPC>();
  npcObject->SetParent(Owner().Parent(), true);
  SetBodySolid(*npc, false);
  co_await EndOfFrame();

  if (!npcRef) co_return;
  // Out of sight while he is moved to the way out: the gun comes out with him once he stands there.
  if (SmartHumanoidWeaponController* held = WeaponsOf(*npc)) held->HideWeapon();
  // His controller is switched off so that he does not act while still in the car; it comes back
  // on once he stands outside.
  if (BaseControllerNPC* brain = npc->CurrentController()) brain->Owner().SetActive(false);
  // Force comes before death: a dead driver who is forced out uses the forced exit.
  int exitIndex = force ? kForcedExit : DriverDead ? kDeadExit : kNormalExit;
  // Read again, since the vehicle may have gone during the wait.
  vehicle = localDrivableVehicle.Get();
  std::optional<Vec3> endSpot;
  if (const Autopilot* pilot = vehicle ? vehicle->Owner().GetInChildren<Autopilot>(true) : nullptr;
      pilot && exitIndex == kNormalExit) {
    const int32_t mask = pilot->DropPassengersBlockingLayer;
    const bool normalFree = vehicle->ExitSpotFree(kNormalExit, mask);
    // `ExitSpotFree` answers true for a point that does not exist, so the size is tested first;
    // otherwise a vehicle with no far-side point would seem to have a free one.
    const bool farFree = kFarSideExit < static_cast<int>(vehicle->VehiclePoints.EnterFromPositions.size()) &&
                         vehicle->ExitSpotFree(kFarSideExit, mask);
    // A crew let out where another car has pulled up beside the door, or let out by the far door because the
    // driver's was blocked, steps out on the far side, rather than onto that car's bonnet or into it; with cars
    // on both sides he squeezes out behind the car or ahead of it.
    if (farFree && (pilot->crewByTheFarSide || !normalFree))
      exitIndex = kFarSideExit;
    else if (!normalFree && !farFree)
      endSpot = vehicle->FreeSpotAtAnEnd(mask);
  }
  // When both doors are blocked and neither end has room, the normal point is still used. With no
  // point at all he stays where he was taken from the pool, at the driver's place.
  SceneObject* exit = nullptr;
  if (vehicle && exitIndex < static_cast<int>(vehicle->VehiclePoints.EnterFromPositions.size()))
    exit = vehicle->VehiclePoints.EnterFromPositions[static_cast<size_t>(exitIndex)].Get();
  npcObject->SetActive(false);
  if (endSpot)
    npcObject->transform.SetPositionAndRotation(*endSpot, vehicle->GetTransform().Rotation());
  else if (exit)
    npcObject->transform.SetPositionAndRotation(exit->transform.Position(), exit->transform.Rotation());
  npcObject->SetActive(true);
  // Returned only now that the NPC has been moved, so the seat does not look empty while he is
  // still hidden.
  ReturnModel();
  co_await Seconds(0);

  if (!npcRef) co_return;
  if (SmartHumanoidWeaponController* held = WeaponsOf(*npc)) held->ShowWeapon();
  if (BaseControllerNPC* brain = npc->CurrentController()) brain->Owner().SetActive(true);
  SetBodySolid(*npc, true);
  npcObject->SetParent(nullptr, true);
  HumanoidStatusNPC* status = initedStatusNpc.Get();
  // A corpse becomes a ragdoll that cannot wake, and raises no alarm and no crime here.
  if (DriverDead) {
    if (status) status->ReplaceOnRagdoll(false);
  } else {
    npc->QuietControllerType = NPCControllerType::Pedestrian;
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController())) smart->InitBackToDummyLogic();
    if (isReplaceOnRagdoll && status) {
      status->ReplaceOnRagdoll(true);
      PushHips(*status, -GetTransform().Forward() * DropForce);
    } else {
      // On a slope the exit point tilts with the car; dropping the vertical part stands him
      // upright. A forward of (0, 0.6, 0.8) becomes (0, 0, 1). When he faces almost straight up or
      // down no heading is left, and the rotation stays.
      Vec3 f = npcObject->transform.Forward();
      f.y = 0;
      if (Length(f) > 1e-5f) npcObject->transform.SetRotation(LookRotation(Normalize(f)));
    }
    if (HitEntity* who = disturber.Get()) {
      if (status) status->OnStatusAlarm(who);
      if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController())) smart->AddPersonalTarget(who);
      // Being the disturber is not enough for a crime: the player must also have forced him out.
      if (force && who->faction == Faction::Player)
        if (FactionsManager* factions = FactionsManager::TryInstance()) factions->CommitedACrime();
    }
  }
  // Must come before `Leave`, whose `DeInitDriver` clears the listeners. When no NPC could be
  // taken the event is not raised.
  DummyExitEvent.Raise();
  DummyExitEvent.Clear();
  Leave();
}

// The driver's own object goes last, after its model, proxy and listeners are released, because
// once in the pool it can be handed out again.
void DummyDriver::Leave() {
  if (DrivableVehicle* vehicle = localDrivableVehicle.Get()) vehicle->StopVehicle();
  DeInitTrafficDriver();
  DeInitDriver();
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner()))
    pools->ReturnToPool(&Owner());
}

DummyDriver::Throw DummyDriver::ThrowStart(const Vec3& seat, const Vec3& direction) const {
  // A car's body closes round its seat: a body thrown from there would stay caught under the car, pressed between
  // floor and road and never still enough to get up. It leaves by the way out on the side it is thrown towards
  // (straight up, by the driver's door). A rider sits in the open, and a body in a sinking car, which nothing
  // throws, floats up where it sits.
  const auto* car = dynamic_cast<const DrivableCar*>(localDrivableVehicle.Get());
  if (!car || Length(direction) < 1e-4f) return {seat, direction};
  const auto& exits = car->VehiclePoints.EnterFromPositions;
  const Vec3 flat(direction.x, 0, direction.z);
  const bool upwards = Length(flat) < 1e-4f;
  // The ways out, the one most along the throw first; straight up, the driver's door first.
  std::vector<std::pair<float, size_t>> ways;
  for (size_t i = 0; i < exits.size(); ++i) {
    const SceneObject* exit = exits[i].Get();
    if (!exit) continue;
    const Vec3 out(exit->transform.Position().x - seat.x, 0, exit->transform.Position().z - seat.z);
    if (Length(out) < 1e-4f) continue;
    const bool door = i == static_cast<size_t>(kNormalExit);
    // Runs from 1, straight along the throw, to -1, straight against it. Thrown towards -x, a door
    // due -x of the seat scores 1 and one due +x scores -1. For an upward throw the driver's door
    // gets 1 and the rest 0.
    const float along = upwards ? (door ? 1.f : 0.f) : Dot(Normalize(out), Normalize(flat));
    ways.emplace_back(along, i);
  }
  if (ways.empty()) return {seat, direction};
  // Stable, so equal ways keep their index order; after an upward throw that is the order of all
  // but the driver's door.
  std::stable_sort(ways.begin(), ways.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
  // A way out against a wall or another car would put the body inside it: he goes out by the nearest way with room
  // to fall, else past an end of the car, and is thrown out along that way rather than back against the car.
  auto outAlong = [&](const Vec3& at) {
    // Turns the throw towards the chosen spot and keeps its strength: (3, 2, 4) has a horizontal
    // length of 5, so for a spot due -x it becomes (-5, 2, 0). A throw straight up has no heading
    // to turn and stays as it is.
    const Vec3 out(at.x - seat.x, 0, at.z - seat.z);
    if (upwards || Length(out) < 1e-4f) return direction;
    return Normalize(out) * Length(flat) + Vec3(0, direction.y, 0);
  };
  for (const auto& [along, i] : ways)
    if (car->ExitSpotFree(i, ExitBlockingLayers)) {
      const Vec3 at = exits[i]->transform.Position();
      // The best-matching way keeps the exact throw; the others get it turned.
      return {at, i == ways.front().second ? direction : outAlong(at)};
    }
  if (std::optional<Vec3> end = car->FreeSpotAtAnEnd(ExitBlockingLayers)) return {*end, outAlong(*end)};
  // Nowhere has room: he leaves by the best-matching way all the same, rather than from inside the
  // body of the car.
  return {exits[ways.front().second]->transform.Position(), direction};
}

// Does the whole exit in one call, with no waits. `direction` is scaled by `DropForce` for the
// push, and a zero one drops him where he sits.
void DummyDriver::DropRagdoll(HitEntity* disturber, const Vec3& direction, bool canWakeUp, bool isOnWater,
                              float waterHight) {
  if (!initedDriverModel || !driverOnVehicle) return;
  driverOnVehicle = false;
  Transform& seat = initedDriverModel->transform;
  // The start and the rotation are copied while the model is still seated, as `Leave` returns it
  // to the pool.
  const Throw thrown = ThrowStart(seat.Position(), direction);
  const Vec3 at = thrown.start;
  const Quat rotation = seat.Rotation();
  SceneObject* npcObject = TakeNpc();
  BaseNPC* npc = npcObject ? npcObject->Get<BaseNPC>() : nullptr;
  if (npc) {
    DrivableVehicle* vehicle = localDrivableVehicle.Get();
    VehicleSpecific* specific = vehicle ? vehicle->VehicleSpecificPrefab.Get() : nullptr;
    if (SceneObject* root = npc->RootModel.Get()) {
      if (SceneObject* ideal = specific ? specific->Skeleton.Get() : nullptr) CopyTransformRecurse(ideal->transform, *root);
      // Copying the seated pose also gave the root the skeleton's own offset. It is zeroed so that
      // the body appears at the start point and not beside it.
      root->transform.SetLocalPosition(kVec3Zero);
    }
    npcObject->transform.SetPositionAndRotation(at, rotation);
    npc->QuietControllerType = NPCControllerType::Pedestrian;
    auto* status = npcObject->Get<HumanoidStatusNPC>();
    if (!disturber) npc->ChangeController(NPCControllerType::Pedestrian);  // up again, it walks on
    if (disturber) {
      if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->ChangeController(NPCControllerType::Smart))) {
        if (status) status->OnStatusAlarm(disturber);
        smart->AddPersonalTarget(disturber);
        smart->InitBackToDummyLogic();
      }
      if (disturber->faction == Faction::Player)
        if (FactionsManager* factions = FactionsManager::TryInstance()) {
          // Against a living driver the attack is reported on the proxy, which exists until
          // `Leave`. One who cannot wake, or has no proxy, counts as a plain crime.
          if (canWakeUp && driverStatus)
            factions->PlayerAttackHuman(*driverStatus);
          else
            factions->CommitedACrime();
        }
    }
    if (status) {
      status->IsInWater = isOnWater;
      status->LastWaterHeight = waterHight - kWaterHeightBelowSurface;
      status->ReplaceOnRagdoll(canWakeUp);
      // Comes after the switch to a ragdoll, since the force goes to the ragdoll's hips.
      PushHips(*status, thrown.push * DropForce);
    }
  }
  // Reached without an NPC too, so the vehicle is stopped and the seat cleared either way.
  Leave();
}

}  // namespace bay
