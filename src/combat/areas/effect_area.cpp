/*
 * Runs trigger volumes that list the colliders inside them while active: one overlap query fills
 * the list at activation, then enter and exit events keep it current. Timed areas end from the
 * physics step, permanent ones follow the enabling of their object. The growing kind also moves
 * its sphere's radius, and the damage kind keeps a second list, of the bodies behind the
 * colliders, which it hits once per period. Derived steps run the base step first, so an area that
 * has just run out neither grows nor hurts.
 */
#include "combat/areas/effect_area.h"

#include <algorithm>

#include "combat/fx/base_fx.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "population/npc/body_part_damage_reciever.h"
#include "runtime/utils/extension_methods.h"

namespace bay {

namespace {

float Now() { return static_cast<float>(Time::Now()); }

template <class T>
bool Listed(const std::vector<Ref<T>>& list, const T* x) {
  return std::any_of(list.begin(), list.end(), [x](const Ref<T>& r) { return r.Get() == x; });
}

}  // namespace

void EffectArea::OnCreate() {
  if (!TriggerCollider) TriggerCollider = Owner().Get<Collider>();
  if (Collider* c = TriggerCollider.Get()) {
    c->SetTrigger(true);
    // Off until activation, so an idle area gathers nothing through its trigger.
    c->SetEnabled(false);
  }
  if (BaseFX* fx = VisualEffects.Get()) {
    fx->EffectDuration = EffectDuration;
    fx->StartEffect();
  }
}

void EffectArea::OnEnable() {
  if (Permanent()) Activate();
}

void EffectArea::OnDisable() {
  if (Permanent()) Deactivate();
}

void EffectArea::BaseActivate() {
  effectIsActive = true;
  activationTime = Now();
  if (Collider* c = TriggerCollider.Get()) c->SetEnabled(true);
  // Finds what already stands inside without waiting for enter events. An enter event that follows
  // for the same collider is dropped as a duplicate.
  for (Collider* c : CheckTrigger(TriggerCollider.Get())) UpdateAffectedColliders(c, true);
  // Runs after the query because the base version logs the list just filled.
  StartEffect();
  if (BaseFX* fx = VisualEffects.Get()) fx->StartEffect();
}

void EffectArea::Activate() {
  if (effectIsActive) return;
  BaseActivate();
}

void EffectArea::Activate(HitEntity* initiator) {
  // Stored before the activity check: on an area already running the initiator changes, but the
  // timer goes on from the first activation.
  areaInitiator = initiator;
  Activate();
}

void EffectArea::Deactivate() {
  if (!effectIsActive) return;
  if (Collider* c = TriggerCollider.Get()) c->SetEnabled(false);
  affectedColliders.clear();
  effectIsActive = false;
  StopEffect();
  if (BaseFX* fx = VisualEffects.Get()) fx->StopEffect();
}

void EffectArea::StartEffect() {
  if (!DebugLog) return;
  for (auto& c : affectedColliders)
    if (c) Log::Info("{}", c->Owner().name);
}

void EffectArea::OnPhysicsStep() {
  // An area activated at 10 s with a duration of 5 ends on the first physics step at or after 15
  // s.
  if (effectIsActive && !Permanent() && Now() - activationTime >= EffectDuration) Deactivate();
}

std::vector<Collider*> EffectArea::CheckTrigger(Collider* sensor) const {
  const Vec3 p = GetTransform().Position();
  const TriggerQuery hitTriggers = TriggerQuery::Collide;
  if (auto* s = dynamic_cast<SphereCollider*>(sensor))
    return Physics::OverlapSphere(p + s->Center(), s->Radius(), AffectedLayers, hitTriggers);
  if (auto* b = dynamic_cast<BoxCollider*>(sensor))
    return Physics::OverlapBox(p + b->Center(), b->WorldBounds().extents, sensor->GetTransform().Rotation(),
                               AffectedLayers, hitTriggers);
  if (auto* k = dynamic_cast<CapsuleCollider*>(sensor)) {
    Vec3 axis(0);
    axis[k->Direction()] = 1;
    const Vec3 c = p + k->Center();
    // Half the segment between the centres of the two round caps: a height of 4 and a radius of
    // 0.5 give 1.5 each way from the centre.
    const Vec3 h = axis * (k->Height() / 2 - k->Radius());
    return Physics::OverlapCapsule(c - h, c + h, k->Radius(), AffectedLayers, hitTriggers);
  }
  // Another shape, or no sensor, is answered with a sphere of radius 1 at the area's position.
  return Physics::OverlapSphere(p, 1, AffectedLayers, hitTriggers);
}

void EffectArea::UpdateAffectedColliders(Collider* c, bool add) {
  // The overlap query can return the area's own trigger, which must not count as being inside.
  if (!c || c == TriggerCollider.Get()) return;
  if (add) {
    // The ignore list is checked on adding only, so a collider ignored while inside stays listed
    // until it leaves or the area stops.
    if (Listed(ignoreColliders, c) || Listed(affectedColliders, c)) return;
    affectedColliders.emplace_back(c);
  } else {
    std::erase_if(affectedColliders, [c](const Ref<Collider>& r) { return r.Get() == c; });
  }
}

void EffectArea::OnTriggerEnter(Collider& other) {
  if (effectIsActive && ExtensionMethods::LayerInMask(AffectedLayers, other.Owner().layer))
    UpdateAffectedColliders(&other, true);
}

void EffectArea::OnTriggerExit(Collider& other) {
  // Unlike entering, leaving is handled without asking whether the area is active.
  if (ExtensionMethods::LayerInMask(AffectedLayers, other.Owner().layer)) UpdateAffectedColliders(&other, false);
}

void EffectGrowingArea::OnCreate() {
  EffectArea::OnCreate();
  // Null when the trigger is not a sphere; currRadius then still changes, but no collider follows
  // it.
  sphereTriggerCollider = dynamic_cast<SphereCollider*>(TriggerCollider.Get());
  defaultRadius = StartFromMin ? MinRadius : MaxRadius;
  currRadius = defaultRadius;
  SetAreaRadius(currRadius);
}

void EffectGrowingArea::SetAreaRadius(float radius) {
  if (SphereCollider* s = sphereTriggerCollider.Get()) s->SetRadius(radius);
}

void EffectGrowingArea::ResetRadius() {
  currRadius = defaultRadius;
  SetAreaRadius(currRadius);
}

void EffectGrowingArea::Activate() {
  if (effectIsActive) return;
  // The radius goes back first, so a reused area seeds its list at its starting size, not at the last use's.
  ResetRadius();
  BaseActivate();
}

void EffectGrowingArea::GrowStep() {
  if (!effectIsActive) return;
  // The range is checked before the step, so the radius may pass the limit by one step and then
  // rests. From 1 to 3 at 2 per second with steps of 0.02 s, it gains 0.04 a step until it is
  // above 3. A negative rate shrinks the sphere.
  if (GrowPerSecond != 0 && currRadius >= MinRadius && currRadius <= MaxRadius) {
    currRadius += GrowPerSecond * Time::FixedDelta();
    SetAreaRadius(currRadius);
  }
}

void EffectGrowingArea::OnPhysicsStep() {
  EffectArea::OnPhysicsStep();
  GrowStep();
}

void DamageOverTimeArea::OnCreate() {
  EffectGrowingArea::OnCreate();
  lastTicTime = 0;
}

void DamageOverTimeArea::ListEntity(HitEntity* e, bool add) {
  // The parts of one body inside the area stand for the body, which is listed once.
  e = BodyPartDamageReciever::Owning(e);
  if (!e) return;
  if (add) {
    if (Listed(ignoreHitEntities, e) || Listed(affectedHitEntities, e)) return;
    affectedHitEntities.emplace_back(e);
  } else {
    std::erase_if(affectedHitEntities, [e](const Ref<HitEntity>& r) { return r.Get() == e; });
  }
}

void DamageOverTimeArea::Activate() {
  if (effectIsActive) return;
  EffectGrowingArea::Activate();
  // The base activation has filled affectedColliders by now, so those already inside are listed as
  // bodies before the first hit.
  for (auto& c : affectedColliders)
    if (c) ListEntity(c->Owner().Get<HitEntity>(), true);
}

void DamageOverTimeArea::Deactivate() {
  if (!effectIsActive) return;
  EffectGrowingArea::Deactivate();
  affectedHitEntities.clear();
}

void DamageOverTimeArea::OnTriggerEnter(Collider& other) {
  if (!effectIsActive) return;
  EffectGrowingArea::OnTriggerEnter(other);
  ListEntity(other.Owner().Get<HitEntity>(), true);
}

void DamageOverTimeArea::OnTriggerExit(Collider& other) {
  EffectGrowingArea::OnTriggerExit(other);
  ListEntity(other.Owner().Get<HitEntity>(), false);
}

void DamageOverTimeArea::OnPhysicsStep() {
  EffectGrowingArea::OnPhysicsStep();
  if (!effectIsActive) return;
  // Activation does not reset lastTicTime. With a period of 1 s and the last hit at 20, an area
  // activated again at 20.4 hits at 21; after a longer pause it hits on its first step.
  if (Now() - lastTicTime >= TicPeriod) {
    HitThemAll();
    lastTicTime = Now();
  }
}

void DamageOverTimeArea::HitThemAll() {
  // Walk a copy: a hit can kill, and a death can pool the entity, which changes the list.
  const std::vector<Ref<HitEntity>> entities = affectedHitEntities;
  for (const Ref<HitEntity>& r : entities) {
    HitEntity* e = r.Get();
    // One pooled while inside would otherwise be hurt wherever it comes back.
    if (!e || !e->IsActiveAndEnabled()) {
      ListEntity(e, false);
      // A destroyed entity leaves an empty reference that ListEntity cannot match by address, so
      // those are swept out here.
      std::erase_if(affectedHitEntities, [](const Ref<HitEntity>& x) { return !x; });
      continue;
    }
    e->OnHit(DamageType, areaInitiator.Get(), DamagePerTic, kVec3Zero, kVec3Zero, 0);
    // A body killed by this hit leaves the list, so the next period does not hit it again.
    if (e->IsDead()) ListEntity(e, false);
  }
}

}  // namespace bay
