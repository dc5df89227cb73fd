#pragma once
/// `BodyPartDamageReciever` sits on a collider of one part of a living body (the head, the chest, a limb) and
/// hands every hit on to the body's own entity: melee blows at their face value, everything else times the part's
/// multiplier, so a shot to the head counts for more than one to an arm.

#include "platform/core/ref.h"
#include "player/damage/hit_entity.h"

namespace bay {

class BodyPartDamageReciever : public HitEntity {
 public:
  Ref<HitEntity> RerouteEntity;  ///< The body's entity, which takes the damage.
  float DamageCounter = 1;       ///< Multiplier for every damage type but melee.

  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;

  /// The entity that a hit on `entity` really strikes: a body part's owner, else `entity` itself (may be nullptr).
  static HitEntity* Owning(HitEntity* entity);
};

}  // namespace bay
