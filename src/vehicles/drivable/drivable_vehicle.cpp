/*
 * Carries a vehicle through its shared life: set-up, boarding and leaving, water, collisions and
 * removal. `Drive` takes over from an NPC and borrows a `VehicleController`; `GetOut` lets go of
 * it at once but returns it when its own `DeInit` calls back. A non-null `controller` therefore
 * means the vehicle is being driven, and the pool hook, the removal check and the leave callback
 * all read it so. `OnPhysicsStep` keeps the water state that drowns drivers and slows the body,
 * and `OnCollisionEnter` turns contacts into sounds and damage. `Init` must precede use and
 * `DeInit` undoes what a ride left behind.
 */
#include "vehicles/drivable/drivable_vehicle.h"

#include "player/sensors/water_sensor.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "missions/events/game_event_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_obstacle.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/material.h"
#include "platform/render/mesh_renderer.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/sensors/water_sensor.h"
#include "population/animals/animals.h"
#include "population/npc/driver_status.h"
#include "population/traffic/traffic_driver.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/controllers/vehicle_controller.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/vehicle_source.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {

// The array size has to match the list: too small does not compile, and too large leaves trailing
// entries with an empty name. A new member of the enum needs both a row and a larger size here.
const std::array<std::pair<VehicleList, std::string_view>, 32>& ProfileEnum<VehicleList>::Members() {
  static const std::array<std::pair<VehicleList, std::string_view>, 32> members{{
      {VehicleList::None, "None"},
      {VehicleList::F80Guard, "F80Guard"},
      {VehicleList::Pregunta, "Pregunta"},
      {VehicleList::Alpine, "Alpine"},
      {VehicleList::SteelSnake, "SteelSnake"},
      {VehicleList::ZBird, "ZBird"},
      {VehicleList::Arancione, "Arancione"},
      {VehicleList::SkyRay, "SkyRay"},
      {VehicleList::Cervo, "Cervo"},
      {VehicleList::Bike, "Bike"},
      {VehicleList::MamasCar, "MamasCar"},
      {VehicleList::Jeep, "Jeep"},
      {VehicleList::Van, "Van"},
      {VehicleList::Universal, "Universal"},
      {VehicleList::Ambulance, "Ambulance"},
      {VehicleList::Police, "Police"},
      {VehicleList::Helicopter, "Helicopter"},
      {VehicleList::MotoCrosser, "MotoCrosser"},
      {VehicleList::ShadowFighter, "ShadowFighter"},
      {VehicleList::RateSpacer, "RateSpacer"},
      {VehicleList::Avalanche, "Avalanche"},
      {VehicleList::Longcarr, "Longcarr"},
      {VehicleList::Hammster, "Hammster"},
      {VehicleList::Taxi, "Taxi"},
      {VehicleList::Bigfoot, "Bigfoot"},
      {VehicleList::Spider, "Spider"},
      {VehicleList::Steam, "Steam"},
      {VehicleList::Skull, "Skull"},
      {VehicleList::NimbusOver9K, "NimbusOver9K"},
      {VehicleList::HoneyBadger, "HoneyBadger"},
      {VehicleList::Tesla, "Tesla"},
      {VehicleList::MisterSmall, "MisterSmall"},
  }};
  return members;
}

// Linear search through the table; a value without a row gives an empty name instead of failing.
std::string_view EnumName(VehicleList value) {
  for (const auto& [member, name] : ProfileEnum<VehicleList>::Members())
    if (member == value) return name;
  return "";
}

// Looked up on first use and kept. `FreeSpotAtAnEnd` reads the kept field directly, so it finds a
// hull only once the field has been filled.
BoxCollider* VehicleSource::SourceCollider() {
  if (!sourceCollider) sourceCollider = Owner().Get<BoxCollider>();
  return sourceCollider.Get();
}

DrivableVehicle* VehicleSource::RootVehicle() {
  if (!owner) owner = Owner().GetInParent<DrivableVehicle>();
  return owner.Get();
}

// Zero stands for "not resolved yet", so a number already set is left alone. A lookup that answers
// with a negative number is stored as 0 and is tried again when the next vehicle is created.
void DrivableVehicle::LookUpLayers() {
  if (!layerLookup) return;
  auto look = [](int& number, std::string_view name) {
    if (number == 0) number = std::max(0, layerLookup(name));
  };
  look(chatacterLayerNumber, "Character");
  look(smallDynamicLayerNumber, "SmallDynamic");
  look(terrainLayerNumber, "Terrain");
  look(complexStaticObjectLayerNumber, "ComplexStaticObject");
  look(staticObjectLayerNumber, "SimpleStaticObject");
  look(bigDynamicLayerNumber, "BigDynamic");
  look(defaultLayerNumber, "Default");
}

void DrivableVehicle::OnCreate() {
  LookUpLayers();
  AnimateGetInOut = true;
  if (!vehicleSource) vehicleSource = Owner().GetInChildren<VehicleSource>(true);
  // Set from this side so that `RootVehicle` need not search the parents.
  if (vehicleSource) vehicleSource->owner = this;
}

// Until something switches this on, running into fixed obstacles costs the vehicle no health; hits
// on other vehicles do not depend on it.
void DrivableVehicle::OnStart() { DamagingFromCollision = false; }

void DrivableVehicle::OnEnable() {
  StopVehicle();
  // A vehicle taken from its pool starts at rest, not with the motion it had when it was put away.
  if (Rigidbody* body = MainRigidbody()) {
    body->SetVelocity(kVec3Zero);
    body->SetAngularVelocity(kVec3Zero);
  }
  // Makes the next physics step judge the water at once instead of finishing the period left over
  // from the last use.
  waterTimer = 0;
}

void DrivableVehicle::OnDisable() {
  // Gone home to its pool or destroyed: the player is no longer offered it.
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
      interactions && interactions->IsActiveAndEnabled())
    interactions->ForgetVehicle(*this);
}

Rigidbody* DrivableVehicle::MainRigidbody() {
  if (!mainRigidbody) mainRigidbody = Owner().Get<Rigidbody>();
  return mainRigidbody.Get();
}

// Being const, it cannot fill the cache as `MainRigidbody` does, so it searches again while the
// cache is empty. Without a body it falls back to the vehicle's own transform.
Vec3 DrivableVehicle::MainRigidbodyPosition() const {
  Rigidbody* body = mainRigidbody ? mainRigidbody.Get() : Owner().Get<Rigidbody>();
  return body ? body->GetTransform().Position() : GetTransform().Position();
}

VehicleStatus* DrivableVehicle::GetVehicleStatus() {
  if (!vehStatus) vehStatus = Owner().GetInChildren<VehicleStatus>(true);
  return vehStatus.Get();
}

void DrivableVehicle::CollectWheels(std::vector<WheelCollider*>& out) const {
  Owner().GetAllInChildren<WheelCollider>(out, true);
}

// Signed speed along the body's nose, from m/s to km/h: 10 m/s ahead gives 36, the same in reverse
// gives -36, and a pure sideways slide gives 0.
float DrivableVehicle::Speed() {
  Rigidbody* body = MainRigidbody();
  if (!body) return 0;
  return Dot(body->Velocity(), body->GetTransform().Forward()) * 3.6f;
}

// Throws before touching anything when the controller template is missing, for `Drive` could do
// nothing with such a vehicle. The rest sets full health, mass distribution, paint, footing and
// the water sensor for a new use.
void DrivableVehicle::Init() {
  if (!VehicleControllerPrefab)
    throw std::runtime_error(Owner().Name() + " DrivableVehicle is missing VehicleControllerPrefab");
  if (VehicleStatus* status = GetVehicleStatus()) status->Initialization(true);
  ApplyCenterOfMass(VehiclePoints.CenterOfMass ? &VehiclePoints.CenterOfMass->transform : nullptr);
  ChangeBodyColor(BodyRenderers);
  // A car the player left comes back resting on its substrate; traffic drives on the wheels.
  ChangeSubstrate(false);
  if (!WaterSensor) WaterSensor = Owner().GetInChildren<bay::WaterSensor>(true);
  if (WaterSensor) WaterSensor->Init();
}

// Unlike `GetOut`, this drops the controller immediately, with no wait for an exit and no leave
// event. The water fields are reset so that the next use does not begin as a sunken vehicle.
void DrivableVehicle::DeInit() {
  AnimateGetInOut = true;
  ReleaseController();
  RemoveObstacle();
  if (WaterSensor) WaterSensor->Reset();
  waterDepth = kNoWater;
  DeepInWater = false;
}

// Answers whether an obstacle was added; a second call leaves the first in place and gives false.
// Its box copies the source collider, and without one the component keeps its default size.
bool DrivableVehicle::AddObstacle() {
  if (obstacle) return false;
  auto& carve = Owner().Add<NavMeshObstacle>();
  if (BoxCollider* box = vehicleSource ? vehicleSource->SourceCollider() : nullptr) {
    carve.size = box->Size();
    carve.center = box->Center();
  }
  carve.carving = true;
  // Carves the navigation mesh while moving too, not just once the vehicle has come to rest.
  carve.carveOnlyStationary = false;
  obstacle = carve;
  return true;
}

void DrivableVehicle::RemoveObstacle() {
  // Destroys the component alone; the vehicle object stays.
  if (Component* c = obstacle.Get()) SceneObject::Destroy(*c);
  obstacle = nullptr;
}

void DrivableVehicle::ReleaseController() {
  if (!controller) return;
  SceneObject& object = controller->Owner();
  // Cleared before the object is handed back, so whatever runs during the return already finds the
  // vehicle without a driver. The object reference has to be taken first.
  controller = nullptr;
  ReturnToPoolOrDestroy(object);
}

bool DrivableVehicle::IsAbleToEnter() {
  Rigidbody* body = MainRigidbody();
  // The full velocity, unlike `Speed()`, so a car sliding sideways or rolling backwards fast is
  // refused as well.
  float speed = body ? Length(body->Velocity()) : 0;
  return speed < kMaxSpeedToEnter && !isTransformer && !Owner().CompareTag("Racer");
}

// Compares the distances to two points one unit out on either side of the body, and answers true
// when the one along `Right()` is the nearer. An equal distance gives false.
bool DrivableVehicle::PointOnTheLeft(const Vec3& pointPosition) {
  Rigidbody* body = MainRigidbody();
  Transform& t = body ? body->GetTransform() : GetTransform();
  Vec3 right = t.Right();
  return Distance(pointPosition, t.Position() + right) < Distance(pointPosition, t.Position() - right);
}

// Door spots are indexed 1 for `toLeft` and 0 otherwise; a missing spot falls back to the
// vehicle's own position.
Vec3 DrivableVehicle::GetExitPosition(bool toLeft) {
  size_t index = toLeft ? 1 : 0;
  if (index >= VehiclePoints.EnterFromPositions.size() || !VehiclePoints.EnterFromPositions[index])
    return GetTransform().Position();
  return VehiclePoints.EnterFromPositions[index]->transform.Position();
}

// Answers whether the left exit is blocked and fills `offset` on either outcome: left when it is
// free, otherwise right, and upwards when the right is blocked too. A true result thus still comes
// with a place to go.
bool DrivableVehicle::IsDoorBlockedOffset(int32_t blockedLayerMask, Transform& driver, Vec3* offset,
                                          bool horizontalCheckOnly) {
  Transform& t = GetTransform();
  float height = VehicleSpecificPrefab ? VehicleSpecificPrefab->MaxHeight : 0;
  // Looks out from half the model's height, so a `MaxHeight` of 1.6 puts the ray 0.8 above the
  // origin. Without a specific template it starts at the origin itself.
  Vec3 origin = t.Position() + t.Up() * (height * 0.5f);
  Vec3 right = t.Right();
  bool leftBlocked =
      Physics::Raycast(origin, -right, nullptr, ExitLeftMinDistance, blockedLayerMask, TriggerQuery::Ignore);
  bool columnFree = true;
  if (!horizontalCheckOnly) {
    if (CapsuleCollider* capsule = driver.Owner().Get<CapsuleCollider>()) {
      // The ray runs from the top of the driver's capsule down its full height, to catch what
      // stands in his own column. A driver without a capsule skips this test.
      Vec3 top = driver.Position() + capsule->Center() + driver.Up() * (capsule->Height() * 0.5f);
      columnFree =
          !Physics::Raycast(top, -driver.Up(), nullptr, capsule->Height(), blockedLayerMask, TriggerQuery::Ignore);
    }
  }
  if (!leftBlocked && columnFree) {
    *offset = -right * ExitLeftMinDistance;
    return false;
  }
  bool rightBlocked =
      Physics::Raycast(origin, right, nullptr, ExitRightMinDistance, blockedLayerMask, TriggerQuery::Ignore);
  *offset = rightBlocked ? kVec3Up * ExitUpMinDistance : right * ExitRightMinDistance;
  return true;
}

namespace {
/// A person's column above the spot, clear of a kerb underfoot.
bool PersonFits(const Vec3& at, const Vec3& up, int32_t blockedLayerMask) {
  // Leaves out the lowest 0.35 m. The sphere centres lie at 0.35 + 0.3 = 0.65 and 1.7 - 0.3 = 1.4
  // above the spot, so the capsule covers 0.35 to 1.7.
  constexpr float kRadius = 0.3f, kFeet = 0.35f, kHead = 1.7f;
  return !Physics::CheckCapsule(at + up * (kFeet + kRadius), at + up * (kHead - kRadius), kRadius, blockedLayerMask,
                                TriggerQuery::Ignore);
}
}  // namespace

// An index or point that does not exist counts as free, so vehicles without door points are not
// held up by this test.
bool DrivableVehicle::ExitSpotFree(size_t index, int32_t blockedLayerMask) const {
  // The door test looks out sideways from the car's middle only, and past it a car standing just ahead or behind
  // still covers the spot by the door.
  if (index >= VehiclePoints.EnterFromPositions.size()) return true;
  const SceneObject* point = VehiclePoints.EnterFromPositions[index].Get();
  if (!point) return true;
  return PersonFits(point->transform.Position(), Owner().transform.Up(), blockedLayerMask);
}

// Looks for standing room behind the vehicle first, then ahead of it. Gives nothing when the hull
// is not cached, the first door spot is missing or both ends are taken, so the caller needs a
// further fallback.
std::optional<Vec3> DrivableVehicle::FreeSpotAtAnEnd(int32_t blockedLayerMask) const {
  constexpr float kClearance = 0.6f;  ///< m from the hull, as the door spots stand from the flanks.
  const VehicleSource* source = vehicleSource.Get();
  const BoxCollider* hull = source ? source->sourceCollider.Get() : nullptr;
  const auto& doors = VehiclePoints.EnterFromPositions;
  if (!hull || doors.empty() || !doors[0]) return std::nullopt;
  const Transform& t = Owner().transform;
  const Vec3 up = t.Up(), forward = t.Forward();
  const Vec3 middle = hull->Owner().transform.TransformPoint(hull->Center());
  // The middle brought down to where the door spots stand, and out past either end of the hull.
  const Vec3 foot = middle + up * Dot(doors[0]->transform.Position() - middle, up);
  // Half the hull's length plus the clearance: a box 4 long puts the spots 2.6 from its middle.
  const float reach = hull->Size().z * 0.5f + kClearance;
  for (const Vec3& at : {foot - forward * reach, foot + forward * reach})
    if (PersonFits(at, up, blockedLayerMask)) return at;
  return std::nullopt;
}

// Does nothing while a controller is already aboard, so a repeated call cannot borrow a second
// one. `CurrentDriver` is not set here.
void DrivableVehicle::Drive(Component* driver) {
  if (!VehicleControllerPrefab || controller) return;
  ChangeSubstrate(false);
  // Sets up health only if no status has been cached yet; a vehicle that went through `Init` keeps
  // the damage it has taken.
  if (!vehStatus && GetVehicleStatus()) vehStatus->Initialization(true);
  if (VehicleStatus* status = GetVehicleStatus()) {
    status->SetCameraIgnoreCollision();
    // The vehicle fights on its driver's side while he drives it.
    if (auto* taker = dynamic_cast<HitEntity*>(driver)) status->faction = taker->faction;
  }
  if (Rigidbody* body = MainRigidbody()) body->SetVelocity(kVec3Zero);
  // A police car called off with the chase, and to go home once out of sight, is his now.
  if (PoolManager* pools = PoolManager::TryInstance()) pools->KeepFromDelayedReturn(Owner());
  // Whoever steers now must let go before the new controller starts, or two would drive the same
  // wheels.
  HandOverFromNpc(driver);
  controller = TakeFromPoolOrInstantiate(*VehicleControllerPrefab, Owner()).Get<VehicleController>();
  if (!controller) {
    Log::Error("{} controller template has no VehicleController", Owner().Name());
    return;
  }
  controller->Init(*this);
  // Hidden only after the controller exists, so a failed boarding leaves the plain model visible.
  if (SimpleModel) SimpleModel->SetActive(false);
  if (GameEventManager* bus = GameEventManager::TryInstance()) bus->Event().GetIntoVehicleEvent(this);
  AnimateGetInOut = true;
}

// The vehicle counts as undriven from here on, though the leaving controller works on until its
// callback. `oldController` remembers which leave is the latest.
void DrivableVehicle::GetOut() {
  CurrentDriver = nullptr;
  // Off a rideable animal the animal keeps its side and the camera keeps looking through it.
  if (!Owner().Get<AnimalSpecific>())
    if (VehicleStatus* status = GetVehicleStatus()) {
      status->RemoveCameraIgnoreCollision();
      status->faction = Faction::NoneFaction;
    }
  if (!controller) return;
  Ref<VehicleController> leaving = controller;
  oldController = controller;
  controller = nullptr;
  Ref<DrivableVehicle> self = this;
  // Both captures are checked again inside, since the vehicle or the controller may be gone by the
  // time the callback runs.
  leaving->DeInit([self, leaving]() {
    DrivableVehicle* vehicle = self.Get();
    if (!vehicle) return;
    // Boarded again while the door was still swinging shut: the new ride keeps its wheels and model, and no leave
    // is told, for the driver sits in it. Out again before this door shut, only the last leave is told, once.
    const bool stillOut = !vehicle->controller;
    // Say A leaves, B boards and leaves too before A is done: `oldController` is now B, so A's
    // callback tells nothing and B's sends the one event. Had B stayed aboard, A's callback would
    // find a controller and also keep quiet.
    const bool lastLeave = vehicle->oldController.Get() == leaving.Get();
    if (stillOut) {
      vehicle->ChangeSubstrate(true);
      if (vehicle->SimpleModel) vehicle->SimpleModel->SetActive(true);
    }
    if (lastLeave) vehicle->oldController = nullptr;
    if (VehicleController* done = leaving.Get()) {
      // Returned whatever the other two answers are, or a controller overtaken by a new ride would
      // stay out of its pool.
      SceneObject& object = done->Owner();
      ReturnToPoolOrDestroy(object);
    }
    if (stillOut && lastLeave)
      if (GameEventManager* bus = GameEventManager::TryInstance()) bus->Event().GetOutVehicleEvent(vehicle);
  });
}

void DrivableVehicle::StopVehicle() {
  std::vector<WheelCollider*> wheels;
  CollectWheels(wheels);
  // Motor torque left on under a light brake would drive a driverless car away.
  for (WheelCollider* wheel : wheels) {
    wheel->motorTorque = 0;
    wheel->brakeTorque = kBrakeTorqueOnStart;
  }
}

void DrivableVehicle::ChangeBodyColor(const std::vector<Ref<MeshRenderer>>& renderers) {
  if (!Tuning) return;
  std::shared_ptr<Material> material = GetBodyMaterial();
  if (!material) return;
  for (const Ref<MeshRenderer>& renderer : renderers) {
    if (!renderer) continue;
    auto& materials = renderer->materials;
    // With a single material there is nothing to tell apart, so it is replaced whatever its name.
    if (materials.size() == 1) {
      materials[0] = material;
      continue;
    }
    // Searches from the end and stops at the first match, so one slot per renderer changes: with
    // "BodyA", "Glass", "BodyB" it is the third. The test before the decrement keeps the unsigned
    // index from wrapping, also on an empty list.
    for (size_t i = materials.size(); i-- > 0;)
      if (materials[i] && materials[i]->name.starts_with("Body")) {
        materials[i] = material;
        break;
      }
  }
}

std::shared_ptr<Material> DrivableVehicle::GetBodyMaterial() {
  if (BodyMaterials.empty()) return nullptr;
  // Drawn once and kept while it stays in range, so the plain model and the borrowed door model of
  // one car get the same paint. The upper bound of `Range` has to be exclusive, since the result
  // is used as an index.
  if (bodyMaterialIndex < 0 || bodyMaterialIndex >= int(BodyMaterials.size()))
    bodyMaterialIndex = Random::Shared().Range(0, int(BodyMaterials.size()));
  return BodyMaterials[size_t(bodyMaterialIndex)];
}

void DrivableVehicle::ApplyCenterOfMass(Transform* newCenterOfMass) {
  Rigidbody* body = MainRigidbody();
  // The local offset is multiplied by the vehicle's scale, as the body takes its centre of mass in
  // unscaled units.
  if (body && newCenterOfMass) body->SetCenterOfMass(newCenterOfMass->LocalPosition() * GetTransform().LocalScale());
  CalculateInertiaTensor();
}

// Replaces the tensor with that of a solid box the size of the hull. It needs a body and a
// collider beside the `VehicleStatus`; otherwise the tensor stays as it was.
void DrivableVehicle::CalculateInertiaTensor() {
  Rigidbody* body = MainRigidbody();
  VehicleStatus* status = GetVehicleStatus();
  Collider* hull = status ? status->Owner().Get<Collider>() : nullptr;
  if (!body || !hull) return;
  Quat rotation = GetTransform().Rotation();
  // World bounds are aligned to the world's axes, and a turned car would measure too large. The
  // vehicle is set square for the measurement and turned back at the end.
  GetTransform().SetRotation(kQuatIdentity);
  Vec3 size = hull->WorldBounds().Size();
  float m = body->Mass() * kMagicConstant;
  // For a hull of 2 by 1.5 by 4 the factors of m are 2.25 + 16 = 18.25, 4 + 16 = 20 and 4 + 2.25 =
  // 6.25, so it rolls most easily about its length.
  body->SetInertiaTensor(Vec3(m * (size.y * size.y + size.z * size.z), m * (size.x * size.x + size.z * size.z),
                              m * (size.x * size.x + size.y * size.y)));
  body->SetAngularVelocity(kVec3Zero);
  GetTransform().SetRotation(rotation);
}

// Exactly one of the two carries the vehicle. If either object is missing nothing is switched, so
// that it is not left with neither.
void DrivableVehicle::ChangeSubstrate(bool isSubstrate) {
  if (!Wheels || !VehicleSubstrateColider) return;
  Wheels->SetActive(!isSubstrate);
  VehicleSubstrateColider->SetActive(isSubstrate);
}

void DrivableVehicle::OnPhysicsStep() {
  // Drops by 2 a second and stops soon after passing -1. Set to 1 by a knock, it is below zero
  // again after about half a second, which spaces out the sounds in `Effects`.
  if (hitTimer > -1) hitTimer -= 2 * Time::Delta();
  waterTimer -= Time::Delta();
  if (waterTimer <= 0) {
    waterTimer = kWaterCheckPeriod;
    Transform& t = GetTransform();
    // Uses the level stored by the previous step. The limit tilts with the vehicle: at height 10
    // with a `MaxAcceptableWaterHigh` of 1, the surface must pass 11 when upright, 10 on its side
    // and 9 upside down.
    DeepInWater = waterDepth > t.Position().y + t.Up().y * MaxAcceptableWaterHigh;
  }
  bay::WaterSensor* sensor = WaterSensor.Get();
  // The sensor keeps the last surface it met; out of every volume there is no water.
  waterDepth = sensor && sensor->InWater() ? sensor->CurrWaterSurfaceHeight() : kNoWater;
  if (sensor && sensor->InWater() && DeepInWater)
    if (Rigidbody* body = MainRigidbody(); body && !body->IsKinematic()) {
      // The water holds back what moves through it; without this a car driven off the coast at speed ran on
      // under the surface for the best part of a hundred metres.
      float share = std::min(1.0f, kWaterResistance * Time::Delta());
      // A velocity change ignores mass, so heavy and light vehicles slow alike. The cap of 1 on
      // the share lets a long step stop the body but not throw it backwards.
      body->AddForce(-body->Velocity() * share, ForceMode::VelocityChange);
    }
  if (sensor && sensor->InWater() && DeepInWater && CurrentDriver) {
    CurrentDriver->Drowning(waterDepth, 1);
    if (GameEventManager* bus = GameEventManager::TryInstance()) bus->Event().VehicleDrawingEvent(this);
  }
  DrowningDummyDriver();
  CheckLocationOnGround();
  verySlowTimer -= Time::Delta();
  if (verySlowTimer <= 0) {
    verySlowTimer = kVerySlowUpdatePeriod;
    // Comes last because it may send this vehicle back to its pool or destroy it.
    VerySlowUpdate();
  }
}

// A rideable animal keeps its own faction; other vehicles become neutral with the driver gone.
void DrivableVehicle::ResetDriver() {
  CurrentDriver = nullptr;
  if (Owner().Get<AnimalSpecific>()) return;
  if (VehicleStatus* status = GetVehicleStatus()) status->faction = Faction::NoneFaction;
}

void DrivableVehicle::DrowningDummyDriver() {
  if (!DeepInWater || !DummyDriver) return;
  // A local reference, since dropping the ragdoll can send the driver to his pool, and the hook
  // from `SetDummyDriver` then empties the member.
  Ref<bay::DummyDriver> npc = DummyDriver;
  npc->DropRagdoll(nullptr, kVec3Zero, false, true, waterDepth);
  ResetDriver();
}

namespace {
constexpr int kDummyDriverForgetTag = 41;
}  // namespace

// Ties an NPC to the vehicle and hooks his return to the pool, so that no reference to a reused
// driver object is left behind.
void DrivableVehicle::SetDummyDriver(bay::DummyDriver* driver) {
  if (!driver) return;
  DummyDriver = driver;
  CurrentDriver = driver->Status();
  Ref<DrivableVehicle> self(this);
  if (PoolManager* pools = PoolManager::TryInstance())
    pools->AddBeforeReturnEvent(&driver->Owner(),
                                PoolEventProcessor::PoolEvent::Of(this, kDummyDriverForgetTag, [self](SceneObject&) {
                                  DrivableVehicle* v = self.Get();
                                  if (!v) return;
                                  v->DummyDriver = nullptr;
                                  // The player who took the wheel stays the driver.
                                  if (v->controller) return;
                                  v->CurrentDriver = nullptr;
                                  if (VehicleStatus* status = v->GetVehicleStatus()) status->faction = Faction::NoneFaction;
                                }));
}

void DrivableVehicle::HandOverFromNpc(Component* driver) {
  // Whoever steered the car lets go at once: the traffic driver goes home, an autopilot stops (its crew counts
  // as still aboard).
  PoolManager* pools = PoolManager::TryInstance();
  if (TrafficDriver* traffic = Owner().GetInChildren<TrafficDriver>(true); traffic && pools &&
                                                                           pools->IsInUse(traffic->Owner()))
    pools->ReturnToPool(&traffic->Owner());
  if (Autopilot* autopilot = Owner().GetInChildren<Autopilot>(true)) autopilot->isWorking = false;
  bay::DummyDriver* npc = DummyDriver.Get();
  if (!npc || !npc->HaveDriver()) return;
  HitEntity* taker = driver ? dynamic_cast<HitEntity*>(driver) : nullptr;
  // The driver component may itself be the damage entity; otherwise it is sought below the
  // driver's object. It can stay null, and then no ragdoll is asked for.
  if (!taker && driver) taker = driver->Owner().GetInChildren<HitEntity>();
  // The hero throws a rider off his bike, who lands as a ragdoll once the take-over is played.
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  const bool riderToRagdoll = interactions && taker && taker == interactions->CurrentPlayer() &&
                              interactions->IsReplaceOnRagdollAfterAnimation();
  // The first argument tells whether the NPC is still alive, so a corpse at the wheel is put out
  // differently from a living driver.
  npc->InitOutOfVehicle(!npc->DriverDead, taker, riderToRagdoll);
}

// A vehicle without a status has no armour to speak of, so its driver can be hurt.
bool DrivableVehicle::DriverIsVulnerable() {
  VehicleStatus* status = GetVehicleStatus();
  return !status || !status->IsArmored;
}

// Three ways out, in order: a traffic driver aboard takes over the removal, a pooled vehicle goes
// back to its pool, and one that is neither is destroyed.
void DrivableVehicle::DestroyVehicle() {
  if (TrafficDriver* driver = Owner().GetInChildren<TrafficDriver>(true)) {
    driver->DestroyVehicle();
    return;
  }
  PoolManager* pools = PoolManager::TryInstance();
  if (pools && pools->IsInUse(Owner())) {
    pools->ReturnToPool(&Owner());
    return;
  }
  if (GameManager::ShowDebugs) Log::Info("Shouldn't happen: Vehicle Destroy on DrivableVehicle");
  SceneObject::Destroy(Owner());
}

void DrivableVehicle::VerySlowUpdate() {
  SectorManager* sectors = SectorManager::TryInstance();
  // A driven vehicle and those in a race stay, however far from the active sectors they are.
  if (!sectors || controller || Owner().CompareTag("Racer") || Owner().CompareTag("PlayerRacer")) return;
  const Vec3 at = GetTransform().Position();
  if (sectors->IsInActiveSector(at)) return;
  // Out of the waking part a car may still be in sight across a sector's edge: it stays while the player would see
  // it vanish, and goes once the view has left it, a building hides it or it is too far off to be missed. Without
  // that reach a traffic car that drove off down a long road in the view would hold its place in the streets.
  if (sectors->IsSeenWithinReach(at)) return;
  DestroyVehicle();
}

// Speed along the first contact's normal: positive while closing, negative while parting. A scrape
// counts little: 10 m/s at 60 degrees to the normal gives 5.
float DrivableVehicle::ImpactSpeed(const Collision& collision) {
  if (collision.contacts.empty()) return 0;
  return Dot(collision.relativeVelocity, collision.contacts.front().normal);
}

namespace {
void PlayAt(const Vec3& point, TypeOfSound sound) {
  if (PointSoundManager* sounds = PointSoundManager::Instance()) sounds->PlaySoundAtPoint(point, sound);
}

/// The hero in the robot's form rings like a car when a car hits him.
bool HitsTheRobot(const SceneObject& hit) {
  if (!hit.CompareTag("Player")) return false;
  const Player* player = hit.GetInParent<Player>();
  return player && player->IsTransformer;
}
}  // namespace

// Picks a sound by the layer of what was hit; terrain is silent. It works on the absolute speed,
// so parting contacts sound too, though they do no damage. Particles need a controller, hence a
// driven vehicle.
void DrivableVehicle::Effects(const Collision& c) {
  if (c.contacts.empty() || !c.object) return;
  int layer = c.object->layer;
  if (layer == terrainLayerNumber) return;
  float v = std::fabs(ImpactSpeed(c));
  Vec3 point = c.contacts.front().point;
  auto hardHit = [&]() {
    PlayAt(point, v < kStrongImpactSpeed ? TypeOfSound::CarHit : TypeOfSound::StrongCarHit);
    if (controller) controller->Particles(c);
  };
  if (layer == chatacterLayerNumber) {
    if (v > kLoudImpactSpeed) PlayAt(point, HitsTheRobot(*c.object) ? TypeOfSound::CarHitCar : TypeOfSound::CarHitHuman);
  } else if (layer == staticObjectLayerNumber || layer == complexStaticObjectLayerNumber) {
    hardHit();
  } else if ((layer == bigDynamicLayerNumber && v > kLoudImpactSpeed) || layer == defaultLayerNumber) {
    PlayAt(point, v < kStrongImpactSpeed ? TypeOfSound::CarHitCar : TypeOfSound::StrongCarHit);
    if (controller) controller->Particles(c);
  } else if (layer == smallDynamicLayerNumber && v > kLightObjectSpeed) {
    // A small object without a body cannot give way and sounds like a wall. One with a body sounds
    // only if it is light and the timer has run out; heavier ones stay silent.
    if (!c.rigidbody) {
      hardHit();
    } else if (c.rigidbody->Mass() < kLightObjectMass && hitTimer < 0) {
      hitTimer = 1;
      PlayAt(point, TypeOfSound::CarHitHuman);
    }
  }
}

void DrivableVehicle::OnCollisionEnter(const Collision& collision) {
  Effects(collision);
  if (collision.contacts.empty() || !collision.object) return;
  float v = ImpactSpeed(collision);
  // Below the threshold `OnCollisionSpecific` is skipped as well; the sounds have already played.
  if (std::fabs(v) < SpeedForImpact) return;
  // A contact that opens as the bodies part is no blow: its negative speed would heal whatever it "hit".
  const float damage = std::max(0.0f, v) * DamagePerSpeed;
  const ContactPoint& contact = collision.contacts.front();
  int layer = collision.object->layer;
  if (layer == bigDynamicLayerNumber) {
    // The status may sit below or above the collider that was hit, so both directions are
    // searched. The vehicle's own status is ruled out, or its parts touching would count as a
    // crash.
    VehicleStatus* other = collision.object->GetInChildren<VehicleStatus>(true);
    if (!other) other = collision.object->GetInParent<VehicleStatus>();
    if (other && other != GetVehicleStatus() && damage > 0) {
      Log::Info("Player is driving");
      SceneObject* parent = other->Owner().Parent();
      Log::Info("vehicle: {}", parent ? parent->Name() : std::string());
      Vec3 toContact = contact.point - GetTransform().Position();
      // A contact right at the origin has no direction, and normalising a zero vector would divide
      // by zero.
      Vec3 direction = Length(toContact) > 1e-5f ? Normalize(toContact) : kVec3Zero;
      other->OnHit(DamageType::Collision, CurrentDriver.Get(), damage, contact.point, direction, 0);
    }
  }
  bool staticObstacle =
      layer == complexStaticObjectLayerNumber || layer == staticObjectLayerNumber || layer == terrainLayerNumber;
  // `GetVehicleStatus()` is more than a test here: it fills `vehStatus`, which the call below uses
  // directly.
  if (DamagingFromCollision && staticObstacle && damage > 0 && GetVehicleStatus()) {
    Log::Info("Damagss");
    vehStatus->OnHit(DamageType::Collision, CurrentDriver.Get(), damage, contact.point, Normalize(contact.normal), 0);
  }
  OnCollisionSpecific(collision);
}

}  // namespace bay
