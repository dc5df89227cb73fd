/*
 * Adds wheels to the common vehicle: ground contact, a roll torque from suspension travel,
 * righting after a rollover, and a door swing played by a model borrowed from the pool.
 * `OpenVehicleDoor` borrows that model and starts `DoorRoutine`, which unlocks entry halfway and
 * hands the model back at the end; `Drive` and `DeInit` hand it back early, before the base class
 * does its part. `vehicleSpecific` and `whileDoorOpenLock` carry the state between these steps,
 * and the pool's return hook clears both.
 */
#include "vehicles/drivable/drivable_car.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/controllers/vehicle_specific.h"

namespace bay {

void DrivableCar::OnCreate() {
  DrivableVehicle::OnCreate();
  steeringWheels = Owner().Get<SteeringWheels>();
  if (!steeringWheels) Log::Warning("Drivable car without steeringWheels");
  std::vector<WheelCollider*> found;
  CollectWheels(found);
  wheels.assign(found.begin(), found.end());
}

void DrivableCar::CheckLocationOnGround() {
  OnGround = false;
  for (const Ref<WheelCollider>& wheel : wheels)
    if (wheel && wheel->IsGrounded()) OnGround = true;
}

void DrivableCar::ApplyStabilization(float force) {
  Rigidbody* body = MainRigidbody();
  if (!OnGround || !body) return;
  Vec3 centre = VehiclePoints.CenterOfMass ? VehiclePoints.CenterOfMass->transform.Position() : body->Position();
  Vec3 right = body->GetTransform().Right();
  float sum = 0;
  for (const Ref<WheelCollider>& wheel : wheels) {
    // A zero travel would divide by zero below.
    if (!wheel || wheel->suspensionDistance <= 0) continue;
    Vec3 pose;
    Quat spin;
    wheel->WorldPose(&pose, &spin);
    Vec3 origin = wheel->GetTransform().Position();
    // Extension as a fraction of the travel, weighted by the signed sideways distance to the
    // centre. A left wheel 0.8 m out at half travel adds 0.4 and a right one at a fifth takes off
    // 0.16, leaving 0.24.
    sum += Distance(pose, origin) / wheel->suspensionDistance * Dot(centre - origin, right);
  }
  body->AddRelativeTorque(kVec3Forward * sum * force);
}

namespace {
constexpr int kDoorSpecificTag = 0x646f;
}  // namespace

void DrivableCar::OpenVehicleDoor(VehicleDoor door, bool isGettingIn) {
  if (controller || vehicleSpecific || !VehicleSpecificPrefab) return;
  PoolManager* pools = PoolManager::TryInstance();
  SceneObject* object = pools ? pools->GetFromPool(VehicleSpecificPrefab->Owner()) : nullptr;
  if (!object) return;
  vehicleSpecific = object->Get<VehicleSpecific>();
  whileDoorOpenLock = true;
  Ref<DrivableCar> self(this);
  pools->AddBeforeReturnEvent(object, PoolEventProcessor::PoolEvent::Of(this, kDoorSpecificTag, [self](SceneObject&) {
                                DrivableCar* car = self.Get();
                                if (!car) return;
                                car->vehicleSpecific = nullptr;
                                car->whileDoorOpenLock = false;
                                if (car->SimpleModel && !car->controller) car->SimpleModel->SetActive(true);
                              }));
  if (SimpleModel) SimpleModel->SetActive(false);
  Rigidbody* body = MainRigidbody();
  object->SetParent(body ? &body->Owner() : &Owner(), false);
  object->transform.SetLocalPosition(kVec3Zero);
  object->transform.SetLocalRotation(kQuatIdentity);
  auto* parts = dynamic_cast<CarSpecific*>(vehicleSpecific.Get());
  if (parts) ChangeBodyColor(parts->BodyRenderers);
  if (parts && parts->CarAnimator) {
    parts->CarAnimator->SetBool(CarSpecific::kEnterInCarAnimatorBool, isGettingIn);
    parts->CarAnimator->SetTrigger(door == VehicleDoor::LeftDoor ? CarSpecific::kLeftDoorOpenTrigger
                                                                 : CarSpecific::kRightDoorOpenTrigger);
  }
  // Without a `CarSpecific` the swing lasts 1 s: entry opens after 0.5 s and the model goes back
  // after another 0.5 s.
  StartRoutine(DoorRoutine(parts ? parts->GetOutAnimationTime : 1));
}

Routine DrivableCar::DoorRoutine(float delay) {
  co_await Seconds(delay * 0.5f);
  if (vehicleSpecific) whileDoorOpenLock = false;
  co_await Seconds(delay * 0.5f);
  Log::Info("Returing to pool");
  ReturnDoorSpecific();
}

void DrivableCar::ReturnDoorSpecific() {
  SceneObject* object = vehicleSpecific ? &vehicleSpecific->Owner() : nullptr;
  if (!object) return;
  PoolManager* pools = PoolManager::TryInstance();
  // A successful return leaves the clearing to the hook set in `OpenVehicleDoor`; when the pool
  // does not take the object, the fields are cleared here and the object is destroyed.
  if (!pools || !pools->ReturnToPool(object)) {
    vehicleSpecific = nullptr;
    whileDoorOpenLock = false;
    SceneObject::Destroy(*object);
  }
}

void DrivableCar::Drive(Component* driver) {
  // The controller is still null here, so the return hook shows `SimpleModel` again; the base
  // `Drive` hides it once it has a controller.
  ReturnDoorSpecific();
  DrivableVehicle::Drive(driver);
}

void DrivableCar::DeInit() {
  ReturnDoorSpecific();
  DrivableVehicle::DeInit();
}

bool DrivableCar::IsAbleToEnter() { return !whileDoorOpenLock && DrivableVehicle::IsAbleToEnter() && !DeepInWater; }

void DrivableCar::OnFrame() {
  Rigidbody* body = MainRigidbody();
  if (!body || body->IsKinematic() || Speed() >= kResetSpeed) return;
  float roll = GetTransform().EulerAngles().z;
  if (roll <= kTippedMinRoll || roll >= kTippedMaxRoll) return;
  resetTime += Time::Delta();
  if (resetTime <= kResetTime) return;
  Transform& t = GetTransform();
  // Lifted first so that the turned body does not start inside the ground; of the rotation the
  // heading alone is kept.
  t.SetPositionAndRotation(t.Position() + kVec3Up * kResetLift, QuatFromEuler(Vec3(0, t.EulerAngles().y, 0)));
  resetTime = 0;
}

}  // namespace bay
