#include "player/character/human.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "player/motor/animation_controller.h"
#include "player/sensors/surface_sensor.h"

namespace bay {

namespace {
constexpr float kSlowTick = 1;  ///< Period of the speed check (s).
}

void Human::OnCreate() {
  HitEntity::OnCreate();
  lastPosition = Owner().transform.Position();
}

void Human::Initialization(bool setUpHealth) {
  HitEntity::Initialization(setUpHealth);
  if (!rootModel) {
    std::vector<Animator*> animators;
    Owner().GetAllInChildren<Animator>(animators, true);
    Animator* own = Owner().Get<Animator>();
    for (Animator* a : animators)
      if (a != own) rootModel = &a->Owner();
  }
  if (!animController) animController = Owner().Get<AnimationController>();
}

void Human::OnEnable() {
  lastPosition = Owner().transform.Position();
  checkSpeedTimer = kSpeedCheckDelay;
  if (!animController) animController = Owner().Get<AnimationController>();
}

Rigidbody* Human::MainRigidbody() {
  if (!mainRigidbody) mainRigidbody = Owner().Get<Rigidbody>();
  return mainRigidbody.Get();
}

SurfaceSensor* Human::Sensor() const {
  return animController ? animController->SurfaceSensorRef.Get() : nullptr;
}

void Human::OnPhysicsStep() {
  slowTimer += Time::Delta();
  if (slowTimer >= kSlowTick) {
    VelocityCheck(slowTimer);
    slowTimer = 0;
  }
  SurfaceSensor* s = Sensor();
  IsInWater = s && s->InWater();
}

void Human::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
                  float defenceReduction) {
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void Human::Drowning(float /*waterHeight*/, float multiplier) {
  if (Dead) return;
  OnHit(DamageType::Water, nullptr, DamagePerDrow * multiplier * Time::Delta(), kVec3Zero, kVec3Zero, 0);
}

void Human::Swim() {
  SurfaceSensor* s = Sensor();
  if (!s) return;
  Transform& t = Owner().transform;
  Vec3 p = t.Position();
  p.y = Lerp(p.y, s->CurrWaterSurfaceHeight() + SwimOffset, Clamp01(SwimLerpMult * Time::Delta()));
  t.SetPosition(p);
}

const AttackState& Human::UpdateAttackState(bool /*attack*/) {
  // Weapons are not carried yet: every request is the neutral one.
  attackState.Reset();
  return attackState;
}

void Human::VelocityCheck(float elapsed) {
  Vec3 p = Owner().transform.Position();
  Vec3 d = p - lastPosition;
  d.y = 0;
  float speed = elapsed > 0 ? Length(d) / elapsed : 0;
  lastPosition = p;
  if (checkSpeedTimer > 0) {
    checkSpeedTimer -= elapsed;
    return;
  }
  if (speed > kKnockSpeed && !RDCollInvul()) OnCollisionSpecific();
}

void Human::OnCollisionSpecific() {
  if (Dead || RDCollInvul()) return;
  ++knockDowns;
}

}  // namespace bay
