/*
 * Carries pooled projectiles from launch through flight and impact back to their pool. Init sets
 * up one launch, then physics steps and contacts drive the copy until an impact deals its direct
 * damage, sets off a pooled explosion and ends in DeInit. Ballistic copies are moved by their
 * rigid body and only watched for misses, while homing ones are placed step by step along straight
 * legs, unless launched like a shell. The same copy flies again later, so its flags and speed have
 * to be reset at the end of a flight.
 */
#include "combat/projectiles/projectile.h"

#include <algorithm>

#include "combat/areas/effect_area.h"
#include "combat/explosions/explosion.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/particle_system.h"
#include "player/character/player.h"
#include "player/stats/stats_manager.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/pool_manager.h"
#include "population/npc/body_part_damage_reciever.h"

namespace bay {

void Projectile::TakeLaunch(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
                            DamageType damageType, float damageReduction) {
  currentOwner = projectileOwner;
  DefenceIgnorance = damageReduction;
  HitDamageType = damageType;
  // Only -1 keeps the field. A 0 is a real damage and replaces it, and DeInit does not put the
  // earlier value back.
  if (explosionMaxDamage != kKeep) ExplosionDamage = explosionMaxDamage;
  if (projectileDamage != kKeep) ProjectileDamage = projectileDamage;
}

void BallisticProjectile::Init(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
                               DamageType damageType, float damageReduction) {
  TakeLaunch(projectileOwner, explosionMaxDamage, projectileDamage, damageType, damageReduction);
  // The scaled values live in their own fields so that the upgrades don't compound over launches:
  // 100 with a multiplier of 1.5 gives 150 each time, not 150 and then 225.
  finalExplosionDamage = ExplosionDamage;
  finalExplosionForce = ExplosionForce;
  // The hero's blast upgrades scale his own rockets.
  if (dynamic_cast<Player*>(projectileOwner))
    if (StatsManager* stats = StatsManager::Instance()) {
      finalExplosionDamage *= stats->GetPlayerStat(StatsList::ExplosionDamageMult);
      finalExplosionForce *= stats->GetPlayerStat(StatsList::ExplosionForceMult);
    }
  if (!rigidBody) rigidBody = Owner().Get<Rigidbody>();
  if (SceneObject* t = Trail.Get()) t->SetActive(true);
  AttachDetachedTrail();
  // The copy must already stand at its launch place when Init is called, since the flight distance
  // of a miss is measured from here.
  launchPosition = GetTransform().Position();
  flying = true;
}

void Projectile::ListPooledParts(std::vector<PooledPart>& parts) const { parts.push_back({ExplosionPrefab.Get()}); }

void BallisticProjectile::ListPooledParts(std::vector<PooledPart>& parts) const {
  Projectile::ListPooledParts(parts);
  parts.push_back({DetachedTrail.Get()});
}

// Each level adds to the list its base began, so this shell lists three templates: explosion,
// trail, area. One that isn't set goes in as a null entry.
void EffectAreaProjectile::ListPooledParts(std::vector<PooledPart>& parts) const {
  BallisticProjectile::ListPooledParts(parts);
  parts.push_back({AreaEffectPrefab.Get()});
}

void BallisticProjectile::AttachDetachedTrail() {
  PoolManager* pools = PoolManager::TryInstance();
  const SceneObject* prefab = DetachedTrail.Get();
  if (!pools || !prefab) return;
  SceneObject* trail = pools->GetFromPool(*prefab);
  if (!trail) return;
  trail->SetParent(&Owner(), false);
  trail->transform.SetLocalPose(kVec3Zero, kQuatIdentity);
  SetEmitting(*trail, true);
  // The callback runs much later, at the impact, so it takes a Ref it can test again and its own
  // copy of the linger time.
  Ref<SceneObject> copy(trail);
  const float linger = DetachedTrailLifeTime;
  // At the impact the trail stays behind in the world: it stops emitting, its smoke lingers, and it is cleared
  // once it goes back to its pool.
  pools->AddBeforeReturnEvent(&Owner(), PoolEventProcessor::PoolEvent::Of(this, 0, [copy, linger](SceneObject&) {
    SceneObject* t = copy.Get();
    PoolManager* pools = PoolManager::TryInstance();
    if (!t || !pools) return;
    // Detaching has to come before the projectile is back in its pool, or the trail would go away
    // with its parent.
    t->SetParent(nullptr, true);
    SetEmitting(*t, false);
    pools->AddBeforeReturnEvent(t, PoolEventProcessor::PoolEvent::Of(t, 0, [](SceneObject& o) {
      std::vector<ParticleSystem*> systems;
      o.GetAllInChildren(systems, true);
      for (ParticleSystem* ps : systems) ps->Clear();
    }));
    pools->ReturnToPoolWithDelay(t, linger);
  }));
}

// Switching off stops new particles only, so the smoke already out can fade. Switching on also
// restarts systems that are no longer playing, as a reused trail's may be.
void BallisticProjectile::SetEmitting(SceneObject& trail, bool on) {
  std::vector<ParticleSystem*> systems;
  trail.GetAllInChildren(systems, true);
  for (ParticleSystem* ps : systems) {
    ps->emitting = on;
    if (on && !ps->IsPlaying()) ps->Play();
  }
}

void BallisticProjectile::OnCollisionEnter(const Collision& collision) {
  if (!flying) return;  // one impact per launch, even with several contacts in one step
  flying = false;
  HitEntity* victim = collision.object ? collision.object->Get<HitEntity>() : nullptr;
  // Without a contact point there is no place or normal to pass on, so the direct damage is
  // skipped, but the blast still goes off.
  if (victim && !collision.contacts.empty()) {
    const ContactPoint& c = collision.contacts.front();
    victim->OnHit(HitDamageType, currentOwner.Get(), ProjectileDamage, c.point, c.normal, DefenceIgnorance);
  }
  onHit();
}

void BallisticProjectile::OnPhysicsStep() {
  // A miss would otherwise fly on for good and keep its pool slot.
  Vec3 p = GetTransform().Position();
  if (flying && (p.y < kOutOfWorldDepth || Length(p - launchPosition) > kMaxFlightDistance)) {
    flying = false;
    // DeInit is called directly rather than through onHit, so a miss disappears without a blast.
    DeInit();
  }
}

// Each failure comes back as null, so callers need one test and can still finish the impact
// without a blast.
Explosion* Projectile::TakeExplosion() const {
  PoolManager* pool = PoolManager::TryInstance();
  if (!pool || !ExplosionPrefab) return nullptr;
  SceneObject* e = pool->GetFromPool(*ExplosionPrefab, GetTransform().Position(), kQuatIdentity);
  return e ? e->Get<Explosion>() : nullptr;
}

void BallisticProjectile::Detonate() {
  if (Explosion* blast = TakeExplosion())
    blast->Init(currentOwner.Get(), finalExplosionDamage, ExplosionRange, finalExplosionForce);
}

// The blast goes first because it needs the owner and the position, and DeInit clears the one and
// gives up the other.
void BallisticProjectile::onHit() {
  Detonate();
  DeInit();
}

void EffectAreaProjectile::onHit() {
  if (Explosion* blast = TakeExplosion()) blast->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange);
  PoolManager* pool = PoolManager::TryInstance();
  HitEntity* owner = currentOwner.Get();
  float areaLife = 0;
  if (pool && AreaEffectPrefab) {
    // A sphere needs no turn; the area stands upright where the shell burst.
    SceneObject* a = pool->GetFromPool(*AreaEffectPrefab, GetTransform().Position(), kQuatIdentity);
    effectArea = a;
    effectAreaScript = a ? a->Get<EffectArea>() : nullptr;
    if (EffectArea* area = effectAreaScript.Get()) {
      area->Activate(owner);
      areaLife = area->EffectDuration;
    }
  }
  SceneObject* area = effectArea.Get();
  DeInit();
  // The pool does the waiting, as the projectile itself has already gone back. An area of 10 s
  // with the default delay of 5 returns after 15 s; without an EffectArea component only the delay
  // counts.
  if (pool && area) pool->ReturnToPoolWithDelay(area, areaLife + ReturnToPoolDelay);
}

void BallisticProjectile::DeInit() {
  flying = false;
  if (SceneObject* t = Trail.Get()) t->SetActive(false);
  if (Rigidbody* b = rigidBody.Get()) {
    // Speed left in the body would add to the push of the next launch.
    b->SetVelocity(kVec3Zero);
    b->SetAngularVelocity(kVec3Zero);
  }
  currentOwner = Ref<HitEntity>();
  // This comes last: the return fires the event that detaches the smoke trail, and afterwards the
  // copy may be launched again.
  if (PoolManager* pool = PoolManager::TryInstance()) pool->ReturnToPool(&Owner());
}

// ---- HomingProjectile ----

void HomingProjectile::SetCollider(bool on) {
  // This one switch arms both ways of hitting, since SweptInto also checks whether the collider is
  // enabled.
  if (bay::SphereCollider* c = sphereCollider.Get()) c->SetEnabled(on);
}

void HomingProjectile::TakeParts() {
  if (!rigidbody) rigidbody = Owner().Get<Rigidbody>();
  if (SceneObject* t = Trail.Get()) t->SetActive(true);
  if (!sphereCollider) sphereCollider = Owner().Get<bay::SphereCollider>();
}

// Sets neither haveTarget, havePosition nor isSimple: it counts on DeInit having cleared them, and
// the calling Init then sets the one it needs.
void HomingProjectile::Prepare(HitEntity* projectileOwner, float explosionMaxDamage, float projectileDamage,
                               DamageType damageType, float damageReduction) {
  TakeLaunch(projectileOwner, explosionMaxDamage, projectileDamage, damageType, damageReduction);
  TakeParts();
  Transform& t = GetTransform();
  startPosition = t.Position();
  // The copy must already be turned to its launch direction. With the default offset (0, 1, 3), a
  // missile at the origin facing +x gets the way point (3, 1, 0).
  currentTargetPos = t.Position() + t.Right() * FirstPoint.x + t.Up() * FirstPoint.y + t.Forward() * FirstPoint.z;
  homingToFirstPos = true;
  homingToTarget = false;
  homingStep = 0;
}

void HomingProjectile::Init(HitEntity* projectileOwner, float /*explosionMaxDamage*/, float projectileDamage,
                            DamageType damageType, float damageReduction) {
  TakeParts();
  startPosition = GetTransform().Position();
  currentOwner = projectileOwner;
  DefenceIgnorance = damageReduction;
  HitDamageType = damageType;
  ProjectileDamage = projectileDamage;
  currentTargetPos = startPosition + FirstPoint;
  // With isSimple set, the physics step returns before it reads the other two flags, so no way
  // point is flown to.
  havePosition = homingToFirstPos = isSimple = true;
  homingStep = 0;
}

void HomingProjectile::Init(const Vec3& position, HitEntity* projectileOwner, float explosionMaxDamage,
                            float projectileDamage, DamageType damageType, float damageReduction) {
  Prepare(projectileOwner, explosionMaxDamage, projectileDamage, damageType, damageReduction);
  endPosition = position;
  havePosition = true;
}

void HomingProjectile::Init(HitEntity* target, HitEntity* projectileOwner, float explosionMaxDamage,
                            float projectileDamage, DamageType damageType, float damageReduction) {
  Prepare(projectileOwner, explosionMaxDamage, projectileDamage, damageType, damageReduction);
  // A missile sent at a body part homes on the body it belongs to.
  currentTarget = BodyPartDamageReciever::Owning(target);
  haveTarget = static_cast<bool>(currentTarget);
}

void HomingProjectile::Face(const Vec3& point) {
  Transform& t = GetTransform();
  Vec3 d = point - t.Position();
  // Closer than this there is no dependable direction to normalise, so the missile keeps its
  // heading.
  if (Length(d) > 1e-4f) t.SetRotation(LookRotation(Normalize(d)));
}

void HomingProjectile::OnPhysicsStep() {
  Transform& t = GetTransform();
  const float step = Time::Delta() * Speed;
  // Each step moves the missile by placing it; once armed it is swept there, so that nothing thinner than a
  // step (a wall, a pole, a passer-by) lets it through. Returns false when it struck something on the way.
  auto along = [&](const Vec3& to) {
    // homingStep is the distance covered since the leg began, and the position is worked out
    // afresh from the leg's start. At 10 m/s and 0.02 s a step adds 0.2 m, so after five steps on
    // a 4 m leg f is 0.25. A moving target changes the leg, and the missile shifts onto the new
    // line.
    homingStep += step;
    const float leg = Length(to - startPosition);
    const float f = leg > 1e-5f ? Clamp01(homingStep / leg) : 1.0f;
    const Vec3 next = Lerp(startPosition, to, f);
    if (RaycastHit hit; SweptInto(next, &hit)) {
      // Moved up to the point of contact before Strike, because the explosion is taken at the
      // projectile's position.
      t.SetPosition(t.Position() + Normalize(next - t.Position()) * hit.distance);
      Strike(hit.object, hit.point, hit.normal);
      // Strike has already returned the missile to its pool, so the caller must stop at once and
      // leave its state alone.
      return false;
    }
    t.SetPosition(next);
    return true;
  };
  if (isSimple) {
    if (Length(t.Position() - startPosition) >= kSimpleArmDistance) SetCollider(true);
    return;
  }
  if (homingToFirstPos) {
    if (!along(currentTargetPos)) return;
    Face(currentTargetPos);
    if (Length(t.Position() - currentTargetPos) <= kArrivedAtFirstPoint) {
      homingToFirstPos = false;
      homingToTarget = true;
      // The chase is a new leg. With the old start and distance the missile would jump onto the
      // line from the launch point to the target.
      startPosition = t.Position();
      homingStep = 0;
      SetCollider(true);
    }
  }
  if (homingToTarget && haveTarget) {
    HitEntity* target = currentTarget.Get();
    // A target taken back into its pool stands at its pool's place, not where it was.
    if (target && !target->Owner().ActiveInHierarchy()) target = nullptr;
    if (!target) {
      // The target is gone: fly on to where it was last aimed at.
      haveTarget = false;
      havePosition = true;
      // The leg's start and distance stay as they are, so the missile keeps to its line. If the
      // target was lost before the first chase step, this is still the way point, and it bursts
      // there.
      endPosition = currentTargetPos;
      return;
    }
    const Vec3 node = target->GetTransform().Position();
    currentTargetPos = node + target->NPCShootVectorOffset();
    if (!along(currentTargetPos)) return;
    Face(node);
  } else if (havePosition && homingToTarget) {
    Face(endPosition);
    if (!along(endPosition)) return;
    // Arrived at an aim point with nothing there (a shot at the sky): burst rather than hang in the air.
    if (Length(t.Position() - endPosition) <= kArrivedAtPosition) {
      havePosition = false;
      onHit();
    }
  }
}

bool HomingProjectile::SweptInto(const Vec3& next, RaycastHit* hit) const {
  const bay::SphereCollider* c = sphereCollider.Get();
  const Vec3 from = GetTransform().Position();
  const float distance = Length(next - from);
  // The length test also guards the division below.
  if (!c || !c->Enabled() || distance < 1e-5f) return false;
  const Vec3 scale = GetTransform().LossyScale();
  // The largest axis counts: a radius of 0.1 under a scale of (1, 1, 2) is swept as 0.2.
  const float radius = c->Radius() * std::max({scale.x, scale.y, scale.z});
  return Physics::SphereCast(from, radius, (next - from) / distance, hit, distance,
                             Physics::CollisionMaskOf(Owner().layer), TriggerQuery::Ignore);
}

// Sweeps and physics contacts both end here. The blow comes before onHit, which clears the owner
// it is credited to.
void HomingProjectile::Strike(SceneObject* other, const Vec3& point, const Vec3& normal) {
  if (HitEntity* victim = other ? other->Get<HitEntity>() : nullptr)
    victim->OnHit(DamageType::Explosion, currentOwner.Get(), ProjectileDamage, point, normal, 0);
  onHit();
}

void HomingProjectile::OnCollisionEnter(const Collision& collision) {
  // Every launch sets homingToFirstPos and DeInit clears all four flags, so a second contact after
  // the burst is dropped.
  if (!homingToFirstPos && !homingToTarget && !havePosition && !isSimple) return;  // already spent
  if (collision.contacts.empty()) {
    onHit();
    return;
  }
  const ContactPoint& c = collision.contacts.front();
  Strike(collision.object, c.point, c.normal);
}

void HomingProjectile::onHit() {
  if (Explosion* blast = TakeExplosion()) blast->Init(currentOwner.Get(), ExplosionDamage, ExplosionRange);
  DeInit();
}

void HomingProjectile::DeInit() {
  if (SceneObject* t = Trail.Get()) t->SetActive(false);
  if (Rigidbody* b = rigidbody.Get()) {
    b->SetVelocity(kVec3Zero);
    b->SetAngularVelocity(kVec3Zero);
  }
  // The next launch has to start unarmed, or it could strike its own launcher.
  SetCollider(false);
  currentOwner = Ref<HitEntity>();
  homingToFirstPos = homingToTarget = haveTarget = havePosition = isSimple = false;
  if (PoolManager* pool = PoolManager::TryInstance()) pool->ReturnToPool(&Owner());
}

}  // namespace bay
