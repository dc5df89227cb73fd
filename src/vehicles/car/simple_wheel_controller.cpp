/*
 * The frame step moves the model and the physics step changes the collider's radius, both doing
 * nothing without a collider. `OnCreate` has to run first, as the radius it records bounds the
 * growing and the shrinking.
 */
#include "vehicles/car/simple_wheel_controller.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/wheel_collider.h"

namespace bay {

void SimpleWheelController::OnCreate() {
  if (!WheelModel && Owner().ChildCount() > 0) WheelModel = Owner().Child(0);
  if (!Wheel) Wheel = Owner().Get<WheelCollider>();
  if (Wheel) {
    startWheelRadius = Wheel->radius;
    maxWheelRadius = kMaxRadiusFactor * startWheelRadius;
  }
}

void SimpleWheelController::ResetWheelCollider() {
  if (Wheel) Wheel->radius = startWheelRadius;
}

void SimpleWheelController::OnFrame() {
  if (!WheelModel || !Wheel) return;
  Vec3 p;
  Quat q;
  Wheel->WorldPose(&p, &q);
  // A bike's wheel takes only its height from the collider, so it stays in line with the fork.
  if (IsBikeWheel && WheelPoint) {
    Vec3 fork = WheelPoint->transform.Position();
    p = Vec3(fork.x, p.y, fork.z);
  }
  WheelModel->transform.SetPositionAndRotation(p, q);
}

void SimpleWheelController::OnPhysicsStep() {
  radiusTimer -= Time::Delta();
  if (radiusTimer > 0) return;
  radiusTimer = kRadiusPeriod;
  RadiusRule();
}

void SimpleWheelController::RadiusRule() {
  if (!Wheel) return;
  // One step's time, not the whole period's: at 0.02 s a run adds 0.02 m, or takes off up to 0.04
  // m.
  float dt = Time::Delta();
  if (Wheel->IsGrounded()) {
    if (Wheel->radius > startWheelRadius) Wheel->radius = std::max(Wheel->radius - kShrinkRate * dt, startWheelRadius);
  } else if (Wheel->radius > 0 && Wheel->radius < maxWheelRadius) {
    // A burst tyre (radius 0) rides on its rim: it is not blown up again by every leap off a kerb.
    Wheel->radius += dt;
  }
}

}  // namespace bay
