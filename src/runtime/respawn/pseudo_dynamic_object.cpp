#include "runtime/respawn/pseudo_dynamic_object.h"

#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"

namespace bay {

PseudoDynamicObject::PseudoDynamicObject(const PseudoDynamicObject& other)
    : Component(other),
      BodyMass(other.BodyMass),
      StayImpulse(other.StayImpulse),
      MaxVelocity(other.MaxVelocity),
      isAnimated(other.isAnimated),
      IsDebug(other.IsDebug) {}

Rigidbody* PseudoDynamicObject::OwnRigidbody() const { return dynamic_cast<Rigidbody*>(ownRigidbody.Get()); }

void PseudoDynamicObject::OnCreate() {
  initialPosition = GetTransform().Position();
  initialRotation = GetTransform().Rotation();
  // A body needs a convex shape; the prop may become one.
  if (auto* mesh = Owner().Get<MeshCollider>()) mesh->SetConvex(true);
}

void PseudoDynamicObject::OnCollisionEnter(const Collision& collision) {
  if (alreadyDynamic || !collision.rigidbody) return;
  float impulse = Length(collision.impulse);
  if (IsDebug) Log::Info("PDO collision impule = {0}", impulse);
  if (!BreaksLoose(true, impulse)) return;
  if (isAnimated) SetAnimated(false);
  // The hitter keeps the speed it had before the static prop stopped it: its body's, not the striking corner's, which
  // a rolling or spinning car would have thrown it off with, upwards or faster than it came.
  collision.rigidbody->SetVelocity(collision.otherBodyVelocity);
  ReplaceOnDynamic(kVec3Zero, kVec3Zero);
}

void PseudoDynamicObject::ReplaceOnDynamic(const Vec3& force, const Vec3& torque) {
  if (isAnimated) SetAnimated(false);
  if (!alreadyDynamic) {
    alreadyDynamic = true;
    // A prop that already carries a body cannot take a second one.
    if (Owner().Get<Rigidbody>()) return;
    ownRigidbody = &Owner().Add<Rigidbody>(static_cast<float>(BodyMass));
    StartRoutine(ClampSpeed());
  }
  if (Rigidbody* body = OwnRigidbody()) {
    body->AddForce(force, ForceMode::Impulse);
    body->AddTorque(torque, ForceMode::Impulse);
  }
}

Routine PseudoDynamicObject::ClampSpeed() {
  float remaining = RigidbodyClampSpeedPeriod;
  while (remaining > 0) {
    co_await EndOfFrame();
    remaining -= Time::Delta();
    Rigidbody* body = OwnRigidbody();
    if (alreadyDynamic && body && Length(body->Velocity()) > MaxVelocity)
      body->SetVelocity(ClampedVelocity(body->Velocity()));
  }
}

void PseudoDynamicObject::SetAnimated(bool on) {
  if (auto* animator = Owner().Get<Animator>()) animator->SetEnabled(on);
}

void PseudoDynamicObject::OnDisable() {
  // Only a stashed sector resets the prop; disabling the component alone changes nothing.
  if (Owner().ActiveInHierarchy() || !alreadyDynamic) return;
  if (Rigidbody* body = OwnRigidbody()) SceneObject::Destroy(*body);
  ownRigidbody = nullptr;
  alreadyDynamic = false;
  GetTransform().SetPositionAndRotation(initialPosition, initialRotation);
  if (isAnimated) SetAnimated(true);
  StopAllRoutines();
}

}  // namespace bay
