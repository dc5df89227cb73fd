#include "player/aiming/target_manager.h"

#include "combat/weapons/ranged_weapon.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "player/damage/hit_entity.h"
#include "population/factions/factions_manager.h"

namespace bay {

namespace {
bool Friendly(HitEntity* a, HitEntity* b) {
  FactionsManager* f = FactionsManager::TryInstance();
  return f && a && b && f->GetRelations(a->faction, b->faction) == Relations::Friendly;
}
}  // namespace

const CastResult& TargetManager::ShootFromAt(HitEntity* owner, const Vec3& fromPos, const Vec3& direction,
                                             float maxShootDistance) {
  Vec3 dir = Normalize(direction);
  float length = maxShootDistance > 0 ? maxShootDistance : kDefaultFarDistance;
  result = CastResult{};
  result.HitPosition = fromPos + dir * length;
  result.RayLength = length;
  result.HitVector = dir;
  RaycastHit hit;
  if (!Physics::Raycast(fromPos, dir, &hit, length, ShootingLayerMask)) return result;
  result.TargetObject = hit.object;
  result.TargetType = bay::TargetType::Default;
  result.HitPosition = hit.point;
  result.RayLength = hit.distance;
  HitEntity* e = hit.object ? hit.object->Get<HitEntity>() : nullptr;
  if (e && e != owner) {
    result.HitEntity = e;
    if (!e->IsDead() && !Friendly(e, owner)) result.TargetType = bay::TargetType::Enemy;
  }
  return result;
}

const CastResult& TargetManager::ShootAt(HitEntity* owner, const Vec3& direction, float maxShootDistance) {
  Vec3 from = owner ? owner->GetTransform().Position() + WeaponHoldOffset : WeaponHoldOffset;
  return ShootFromAt(owner, from, direction, maxShootDistance);
}

const CastResult& TargetManager::ShootFromCamera(HitEntity* owner, const Vec3& scatterVector, Vec3* shotDirVector,
                                                 float maxShotDistance, RangedWeapon* customWeapon,
                                                 bool humanoidShoot) {
  Camera* cam = Camera::Main();
  Transform* muzzle = customWeapon ? customWeapon->MuzzleTransform() : nullptr;
  Vec3 start = muzzle ? muzzle->Position() : (owner ? owner->GetTransform().Position() + WeaponHoldOffset : kVec3Zero);
  if (humanoidShoot && owner && muzzle) {
    Transform& t = owner->GetTransform();
    float side = Dot(muzzle->Position() - t.Position(), t.Right());
    start = t.Position() + t.Right() * side + Vec3(0, WeaponHoldOffset.y, 0);
  }
  Vec3 aim = start + (muzzle ? muzzle->Forward() : Vec3(0, 0, 1)) * kDefaultFarDistance;
  if (cam) {
    Transform& ct = cam->GetTransform();
    RaycastHit hit;
    aim = Physics::Raycast(ct.Position(), ct.Forward(), &hit, cam->farClip, ShootingLayerMask)
              ? hit.point
              : ct.Position() + ct.Forward() * cam->farClip;
  }
  Vec3 dir = Normalize(aim - start);
  if (muzzle && cam && Dot(dir, muzzle->Forward()) < 0 && !customWeapon->IgnoreMuzzleDirection)
    dir = cam->GetTransform().Forward();
  dir = Normalize(dir + scatterVector);
  if (shotDirVector) *shotDirVector = dir;
  return ShootFromAt(owner, start, dir, maxShotDistance > 0 ? maxShotDistance : (cam ? cam->farClip : 0));
}

}  // namespace bay
