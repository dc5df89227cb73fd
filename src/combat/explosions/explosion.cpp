/*
 * Sets off a blast within a single call: the Init overloads lead to one that stores the
 * parameters, emits the effect, runs Blast and hands the owner back to the pool. Blast walks the
 * colliders in range and writes the nearest point, direction, force and damage for the collider at
 * hand into the current* members. Blocked, Push, StrikeEntity and Throw read those members, so
 * they make sense only from inside that loop. explodedEntities remembers who was struck, so a body
 * with several colliders is hurt once per blast.
 */
#include "combat/explosions/explosion.h"

#include <algorithm>

#include "combat/explosions/explosion_sfx.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/character/human.h"
#include "player/character/player.h"
#include "player/damage/hit_entity.h"
#include "player/ragdoll/game_stat.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/body_part_damage_reciever.h"
#include "population/ragdoll/ragdoll_mark.h"
#include "population/ragdoll/ragdoll_status.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/pseudo_dynamic_object.h"

namespace bay {

namespace {
bool IsUnderAny(const SceneObject& o, Explosion::Ignored ignore) {
  for (SceneObject* i : ignore)
    if (i && (&o == i || o.transform.IsChildOf(i->transform))) return true;
  return false;
}
}  // namespace

void Explosion::Init(HitEntity* initiator, Ignored ignore) { Init(initiator, MaxDamage, ExplosionRange, ignore); }

// MaxForce is set before delegating because the inner call runs the whole blast before it returns.
// The value stays on the instance, so a later call without a force uses it too.
void Explosion::Init(HitEntity* initiator, float maxDamage, float range, float force, Ignored ignore) {
  MaxForce = force;
  Init(initiator, maxDamage, range, ignore);
}

void Explosion::Init(HitEntity* initiator, float maxDamage, float range, Ignored ignore) {
  explosionInitiator = initiator;
  currentMaxDamage = maxDamage;
  MaxDamage = maxDamage;
  ExplosionRange = range;
  if (ExplosionSFX* sfx = ExplosionSFX::Instance()) sfx->Emit(GetTransform().Position(), ExplosionFxPrefab.Get());
  Blast(ignore);
  // Comes last: once the owner is handed back, this blast should need nothing more from it.
  if (PoolManager* pool = PoolManager::TryInstance()) pool->ReturnToPool(&Owner());
}

// Tests the line to the nearest point of the target's bounds, not to its centre, so a target
// partly out of cover can still be reached.
bool Explosion::Blocked() const {
  return Physics::Linecast(GetTransform().Position(), currentTargetPos, nullptr, ExplosionBlockerLayerMask);
}

// The mass test runs before the linecast, which spares light bodies a physics query; a body of
// exactly 4.5 kg is pushed.
void Explosion::Push(Rigidbody* body, const Vec3& force, const Vec3& torque) const {
  if (!body || body->Mass() < MinMassToBeExploded || Blocked()) return;
  body->AddForce(force, ForceMode::Impulse);
  if (torque != kVec3Zero) body->AddTorque(torque, ForceMode::Impulse);
}

HitEntity* Explosion::LivingEntity(SceneObject& o) {
  HitEntity* e = o.Get<HitEntity>();
  // A corpse's bones keep their receivers for the ragdoll's next use; bound to no life they are loose limbs.
  if (auto* bone = dynamic_cast<RagdollDamageReciever*>(e); bone && !bone->RdStatus) return nullptr;
  return e;
}

void Explosion::StrikeEntity(HitEntity* entity) {
  if (!entity || !entity->IsActiveAndEnabled()) return;
  bool already = std::any_of(explodedEntities.begin(), explodedEntities.end(),
                             [&](const Ref<HitEntity>& r) { return r.Get() == entity; });
  // A blocked entity is not recorded, so another of its colliders may still let the hit through.
  // The damage comes from the first unblocked collider in query order, which need not be the
  // nearest.
  if (already || Blocked()) return;
  // Taken before OnHit so that the test ahead of Throw can tell whether the entity outlived its
  // hit.
  Ref<HitEntity> struck(entity);
  entity->OnHit(DamageType, explosionInitiator.Get(), currentDamage, currentTargetPos, currentDirection, 0);
  explodedEntities.emplace_back(struck);
  if (ChangeHumanOnRagdoll && struck) Throw(*struck);
}

void Explosion::Throw(HitEntity& entity) {
  // The added up vector does not shrink with distance. At half range with the defaults the impulse
  // is 1000 * 0.5 * 5 = 2500 along the direction, plus 1 upward.
  const Vec3 personForce = currentDirection * currentForce * ForceMultipliers.human + kVec3Up;
  // Someone seated in a vehicle rides its push; the vehicle's own ways out take him off it. The hero leaping clear of
  // a car rides on with it, but no longer in it.
  const auto* leaping = dynamic_cast<const Player*>(&entity);
  const bool seated =
      entity.Owner().GetInParent<DrivableVehicle>() != nullptr && !(leaping && leaping->JumpOutHoldsBody());
  if (auto* human = dynamic_cast<Human*>(&entity)) {
    if (seated || human->Dead || human->RDExpInvul()) return;
    SceneObject* ragdoll = human->ReplaceOnRagdoll(true, false);
    Transform* hips = ragdoll ? GameStat::FindHips(ragdoll->transform) : nullptr;
    if (Rigidbody* body = hips ? hips->Owner().Get<Rigidbody>() : nullptr)
      body->AddForce(personForce, ForceMode::Impulse);
  } else if (auto* npc = dynamic_cast<HumanoidStatusNPC*>(&entity)) {
    if (!seated && !npc->Dead && npc->Ragdollable) npc->ReplaceOnRagdoll(true, personForce);
  } else if (auto* lying = dynamic_cast<RagdollStatus*>(&entity)) {
    Rigidbody* body = lying->Owner().Get<Rigidbody>();
    if (!body)
      if (Transform* hips = GameStat::FindHips(lying->GetTransform())) body = hips->Owner().Get<Rigidbody>();
    Push(body, currentDirection * currentForce * ForceMultipliers.ragdoll, kVec3Zero);
  } else if (auto* status = dynamic_cast<VehicleStatus*>(&entity)) {
    DrivableVehicle* vehicle = status->rootDrivableVehicle.Get();
    if (!vehicle || status->Owner().GetInParent<SpecificDamage>()) return;
    Rigidbody* body = vehicle->MainRigidbody();
    if (!body) return;
    const float m =
        vehicle->GetVehicleType() == VehicleType::Tank ? ForceMultipliers.hevyVehicle : ForceMultipliers.car;
    const float r = Random::Shared().Range(0.3f, 1.0f);
    const float sense = currentDirection.y < 0 ? 1.0f : -1.0f;
    // For a car at half range with the defaults, m * currentForce is 2 * 500 = 1000 along the
    // direction, plus 300 to 1000 upward from r. The torque axis is horizontal and square to the
    // push, and its size grows with the mass while the push does not.
    Push(body, m * currentForce * (currentDirection + r * kVec3Up),
         m * currentForce * body->Mass() * Cross(currentDirection, kVec3Up) * sense);
  }
}

void Explosion::Blast(Ignored ignore) {
  explodedEntities.reserve(kExplodedCapacity);
  const Vec3 origin = GetTransform().Position();
  // A copy of its own: a struck entity may set off a nested explosion that runs its own query meanwhile.
  const std::vector<Collider*> hits = Physics::OverlapSphere(origin, ExplosionRange, AffectedLayerMask);
  std::vector<Ref<Collider>> colliders(hits.begin(), hits.end());
  for (Ref<Collider>& ref : colliders) {
    Collider* c = ref.Get();
    // Handling an earlier collider may have destroyed this one or switched it off, so it is
    // checked at its turn.
    if (!c || !c->Owner().ActiveInHierarchy()) continue;
    SceneObject& o = c->Owner();
    if (!ignore.empty() && IsUnderAny(o, ignore)) continue;
    currentTargetPos = c->WorldBounds().ClosestPoint(origin);
    Vec3 d = currentTargetPos - origin;
    currentDistance = Length(d);
    // With the origin inside the bounds there is no usable direction: damage is full, but directed
    // pushes come to zero.
    currentDirection = currentDistance > kNoDirectionDistance ? d / currentDistance : kVec3Zero;
    // Linear falloff: with range 10 and distance 4, k is 0.6, so the defaults give force 600 and
    // damage 60.
    float k = 1 - currentDistance / ExplosionRange;
    currentForce = MaxForce * k;
    currentDamage = currentMaxDamage * k;
    // The first matching branch wins, so an object with a PseudoDynamicObject is made dynamic and
    // takes no hit here.
    if (auto* pdo = o.Get<PseudoDynamicObject>()) {
      if (!Blocked()) pdo->ReplaceOnDynamic(currentDirection * currentForce * ForceMultipliers.PDO, kVec3Zero);
    } else if (auto* part = o.Get<BodyPartDamageReciever>()) {
      // Several parts of one body in reach count once, for the body.
      StrikeEntity(part->RerouteEntity.Get());
    } else if (auto* e = LivingEntity(o)) {
      StrikeEntity(e);
    } else if (o.Get<RagdollMark>()) {
      Rigidbody* body = o.Get<Rigidbody>();
      Push(body ? body : c->AttachedRigidbody(), currentDirection * currentForce * ForceMultipliers.ragdoll, kVec3Zero);
    }
  }
  explodedEntities.clear();
}

}  // namespace bay
