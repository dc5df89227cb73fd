/*
 * Passes a hit on a body part to the entity that owns the body, and resolves a part to that entity
 * for callers.
 */
#include "population/npc/body_part_damage_reciever.h"

namespace bay {

void BodyPartDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos,
                                   const Vec3& hitVector, float defenceReduction) {
  HitEntity* body = RerouteEntity.Get();
  // A part linked to itself would call this method without end; one without a body drops the hit.
  if (!body || body == this) return;
  // With a multiplier of 2, a shot of 10 lands as 20 but a melee blow of 10 stays 10.
  const float factor = damageType == DamageType::MeleeHit ? 1.0f : DamageCounter;
  body->OnHit(damageType, owner, damage * factor, hitPos, hitVector, defenceReduction);
}

HitEntity* BodyPartDamageReciever::Owning(HitEntity* entity) {
  if (auto* part = dynamic_cast<BodyPartDamageReciever*>(entity))
    if (HitEntity* body = part->RerouteEntity.Get()) return body;
  return entity;
}

}  // namespace bay
