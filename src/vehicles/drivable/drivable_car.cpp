#include "vehicles/drivable/drivable_car.h"

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"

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
    if (!wheel || wheel->suspensionDistance <= 0) continue;
    Vec3 pose;
    Quat spin;
    wheel->WorldPose(&pose, &spin);
    Vec3 origin = wheel->GetTransform().Position();
    sum += Distance(pose, origin) / wheel->suspensionDistance * Dot(centre - origin, right);
  }
  body->AddRelativeTorque(kVec3Forward * sum * force);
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
  t.SetPositionAndRotation(t.Position() + kVec3Up * kResetLift, QuatFromEuler(Vec3(0, t.EulerAngles().y, 0)));
  resetTime = 0;
}

}  // namespace bay
