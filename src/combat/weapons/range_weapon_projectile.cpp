/*
 * Fires pooled projectiles in place of rays. Each attack first passes PrepareAttack, which spends
 * the round, and then either launches a copy of the template from the muzzle or, with the target
 * or cover too close, bursts the round on the spot. Homing shots take their missile from the same
 * pool and hand it a point or an entity to chase. Since the round is paid for first, a missing
 * pool, template or muzzle costs the shot without firing anything.
 */
#include "combat/weapons/range_weapon_projectile.h"

#include "combat/explosions/explosion.h"
#include "combat/projectiles/projectile.h"
#include "platform/core/log.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "population/npc/body_part_damage_reciever.h"
#include "player/aiming/target_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

// Zero for a gun without a carrying body, so Launch can add it unconditionally.
Vec3 RangeWeaponProjectile::BaseVelocity() const {
  Rigidbody* b = BaseRigidbody.Get();
  return b ? b->Velocity() : kVec3Zero;
}

// Writes the hit only when it returns true. Without a muzzle or a template there is nothing to
// test, and the answer is false.
bool RangeWeaponProjectile::MuzzleBehindCover(RaycastHit* hit) {
  const Transform* muzzle = MuzzleTransform();
  const SceneObject* shell = Projectile.Get();
  if (!muzzle || !shell) return false;
  // The holder's own body and the vehicle that carries the gun are no cover.
  const HitEntity* holder = WeaponOwner();
  const DrivableVehicle* carrier = Owner().GetInParent<DrivableVehicle>();
  // A missing root matches nothing, so a gun with no holder or no vehicle simply has no such
  // exemption.
  auto under = [](const SceneObject& o, const SceneObject* root) {
    return root && (&o == root || o.transform.IsChildOf(root->transform));
  };
  const Vec3 grip = GetTransform().Position(), span = muzzle->Position() - grip;
  // Looks no further than the muzzle: with the mouth 0.8 m from the grip, only those 0.8 m are
  // searched. The shell's own collision mask limits cover to what the shell would collide with.
  // All hits are examined because the holder's body may lie on the line along with a wall.
  for (const RaycastHit& h : Physics::RaycastAll(grip, span, Length(span), Physics::CollisionMaskOf(shell->layer),
                                                 TriggerQuery::Ignore))
    if (h.object && !under(*h.object, holder ? &holder->Owner() : nullptr) &&
        !under(*h.object, carrier ? &carrier->Owner() : nullptr)) {
      *hit = h;
      return true;
    }
  return false;
}

// No projectile is taken from the pool here; damage and blast figures are read from the template.
// The direction should have unit length, as the stand-off is measured along it.
void RangeWeaponProjectile::BurstAt(const Vec3& point, HitEntity* struck, const Vec3& direction) {
  auto* tmpl = Projectile ? Projectile->Get<bay::Projectile>() : nullptr;
  if (!tmpl) return;
  if (struck) {
    if (DebugLog) Log::Info("point-blank hit on {}", struck->Owner().name);
    struck->OnHit(tmpl->HitDamageType, WeaponOwner(), tmpl->ProjectileDamage, point, direction, 0);
  }
  // A surface met at 5 m along the shot gets its blast centred at 4.9 m, on the shooter's side.
  PoolManager* pool = PoolManager::TryInstance();
  if (pool && tmpl->ExplosionPrefab)
    if (SceneObject* e = pool->GetFromPool(*tmpl->ExplosionPrefab, point - direction * kBurstStandOff, kQuatIdentity))
      if (Explosion* blast = e->Get<Explosion>())
        blast->Init(WeaponOwner(), tmpl->ExplosionDamage, tmpl->ExplosionRange, tmpl->ExplosionForce);
}

// Expects a unit direction, since the launch speed scales with its length.
void RangeWeaponProjectile::Launch(const Vec3& direction, const Vec3& baseVelocity) {
  PoolManager* pool = PoolManager::TryInstance();
  Transform* muzzle = MuzzleTransform();
  if (!pool || !Projectile || !muzzle) return;
  // A mouth already past a thin wall or fence would send the round off from the far side of it.
  if (RaycastHit cover; MuzzleBehindCover(&cover)) {
    BurstAt(cover.point, cover.object ? cover.object->Get<HitEntity>() : nullptr, direction);
    return;
  }
  SceneObject* copy = pool->GetFromPool(*Projectile, muzzle->Position(), muzzle->Rotation());
  bay::Projectile* p = copy ? copy->Get<bay::Projectile>() : nullptr;
  if (!p) return;
  // The push is a change of velocity, so the body's mass does not matter. Direction (0, 0, 1) with
  // CurveRate 0.2 and speed 50 gives (0, 10, 50), to which the vehicle's velocity is added.
  if (Rigidbody* body = copy->Get<Rigidbody>())
    body->AddForce(baseVelocity + (direction + kVec3Up * CurveRate) * ProjectileSpeedRate, ForceMode::VelocityChange);
  p->Init(WeaponOwner(), Projectile::kKeep, Damage, WeaponDamageType, DefenceIgnorence);
}

void RangeWeaponProjectile::Attack(HitEntity* owner) {
  if (!PrepareAttack()) return;
  TargetManager* tm = TargetManager::Instance();
  if (!tm) return;
  Vec3 base = BaseVelocity();
  Vec3 dir;
  // The camera decides what is aimed at, but the round leaves from the muzzle, so the aim point is
  // kept and the direction is worked out again from there.
  CastResult r = tm->ShootFromCamera(owner, GetScatterVector(), &dir, AttackDistance, this, true);
  Camera* cam = Camera::Main();
  Vec3 camPos = cam ? cam->GetTransform().Position() : kVec3Zero;
  Vec3 p = r.TargetObject ? r.HitPosition : camPos + dir * kSkyAimDistance;
  // Raised as it is fired: a blast at the muzzle may strike the shooter himself, and that blow's alarm, heard by
  // nobody, would use up his turn.
  OnShootAlarm(nullptr);
  if (r.RayLength < MinDistanceForShoot) {
    BurstAt(p, r.HitEntity.Get(), dir);
  } else {
    Transform* muzzle = MuzzleTransform();
    Vec3 d = muzzle ? p - muzzle->Position() : dir;
    // An aim point behind the mouth would send the round backwards. With the muzzle at 2 m and the
    // point at 1.5 m along its forward axis the dot product is negative, and the camera's
    // direction is used instead.
    if (muzzle && Dot(d, muzzle->Forward()) < 0) d = dir;
    Launch(Normalize(d), base);
  }
}

// With the direction given there is no camera cast and no minimum distance; only the cover test in
// Launch can make the round burst at once.
void RangeWeaponProjectile::Attack(HitEntity* /*owner*/, const Vec3& direction) {
  if (!PrepareAttack()) return;
  Launch(Normalize(direction), BaseVelocity());
  OnShootAlarm(nullptr);
}

void RangeWeaponProjectile::ListPooledParts(std::vector<PooledPart>& parts) const {
  parts.push_back({Projectile.Get()});
}

bool RangeWeaponProjectile::FiresHomingProjectiles() const {
  return Projectile && Projectile->Get<HomingProjectile>() != nullptr;
}

// Unlike Launch, this neither tests for cover nor pushes the body; the callers only initialise the
// missile. Null also when the template carries no HomingProjectile.
HomingProjectile* RangeWeaponProjectile::TakeHoming() {
  PoolManager* pool = PoolManager::TryInstance();
  Transform* muzzle = MuzzleTransform();
  if (!pool || !Projectile || !muzzle) return nullptr;
  SceneObject* copy = pool->GetFromPool(*Projectile, muzzle->Position(), muzzle->Rotation());
  return copy ? copy->Get<HomingProjectile>() : nullptr;
}

void RangeWeaponProjectile::HomingAttack(HitEntity* /*owner*/, const Vec3& targetPosition) {
  if (!PrepareAttack()) return;
  if (HomingProjectile* missile = TakeHoming())
    missile->Init(targetPosition, WeaponOwner(), Projectile::kKeep, Damage, WeaponDamageType, DefenceIgnorence);
  OnShootAlarm(nullptr);
}

void RangeWeaponProjectile::HomingAttack(HitEntity* owner, HitEntity* target) {
  if (!PrepareAttack()) return;
  // Two null entities do not count as a shot at oneself.
  if (owner && owner == target) return;
  if (HomingProjectile* missile = TakeHoming())
    missile->Init(target, WeaponOwner(), Projectile::kKeep, Damage, WeaponDamageType, DefenceIgnorence);
  // A missile launched at someone alarms his friends around the launcher, as a shot at him would.
  OnShootAlarm(BodyPartDamageReciever::Owning(target));
}

}  // namespace bay
