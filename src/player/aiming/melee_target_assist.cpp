/*
 * Picks whom a melee swing is meant for and holds him briefly. SwingAsked tries the auto-aim
 * target inside a cone first, then the nearest NPC in a narrow lane ahead. Target checks the hold
 * anew at each call, and CloseInPoint builds on its answer. Reach is measured over the ground,
 * with height compared apart.
 */
#include "player/aiming/melee_target_assist.h"

#include <cmath>

#include "combat/entities/entity_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/aiming/target_manager.h"
#include "player/damage/hit_entity.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"

namespace bay {

namespace {
Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}
}  // namespace

bool MeleeTargetAssist::InReach(const HitEntity& self, const HitEntity& other, const Transform& hero, float reach,
                                Vec3* offset) {
  if (&other == &self || other.IsDead() || !other.Owner().ActiveInHierarchy()) return false;
  FactionsManager* factions = FactionsManager::TryInstance();
  if (factions && factions->GetRelations(self.faction, other.faction) == Relations::Friendly) return false;
  const Vec3 to = other.GetTransform().Position() - hero.Position();
  *offset = Flat(to);
  return Length(*offset) <= reach && std::fabs(to.y) <= kHeightGap;
}

void MeleeTargetAssist::SwingAsked(const HitEntity& self, const Transform& hero, const Vec3& look) {
  if (Target()) return;
  Clear();
  TargetManager* aim = TargetManager::Instance();
  if (!aim || !aim->UseAutoAim) return;
  const Vec3 ahead = Normalize(Flat(look));
  Vec3 offset(0);
  SceneObject* sighted = aim->AutoAimTarget.Get();
  if (HitEntity* other = sighted ? sighted->Get<HitEntity>() : nullptr;
      other && InReach(self, *other, hero, kReach, &offset) &&
      Dot(Normalize(offset), ahead) >= std::cos(kConeDegrees * kDeg2Rad)) {
    Take(*other);
    return;
  }
  HitEntity* nearest = nullptr;
  float best = kAheadReach;
  for (BaseStatusNPC* npc : EntityManager::Instance().FindAllClosestNPCs(hero.Position(), kAheadReach, true)) {
    if (!InReach(self, *npc, hero, kAheadReach, &offset)) continue;
    const float along = Dot(offset, ahead);
    // Splits the offset into a part along the look and a part across it: a man 2 m away and 0.5 m
    // to the side is about 1.94 m along and fits the 0.9 m half width.
    if (along < 0 || Length(offset - ahead * along) > kAheadHalfWidth) continue;
    if (const float distance = Length(offset); distance < best) {
      best = distance;
      nearest = npc;
    }
  }
  if (nearest) Take(*nearest);
}

void MeleeTargetAssist::Take(HitEntity& other) {
  target = &other;
  until = Time::Now() + kHold;
}

HitEntity* MeleeTargetAssist::Target() const {
  HitEntity* other = target.Get();
  // Time alone ends the hold, with no call to Clear; death or going inactive ends it sooner.
  if (!other || Time::Now() > until || other->IsDead() || !other->Owner().ActiveInHierarchy()) return nullptr;
  return other;
}

bool MeleeTargetAssist::CloseInPoint(const Transform& hero, Vec3* point) const {
  const HitEntity* other = Target();
  if (!other) return false;
  const Vec3 from = hero.Position();
  const Vec3 flat = Flat(other->GetTransform().Position() - from);
  const float distance = Length(flat);
  // Also keeps the division below away from zero. At 2 m the factor is (2 - 0.85) / 2 = 0.575, so
  // the point lies 1.15 m ahead.
  if (distance <= kStrikeDistance) return false;
  *point = from + flat * ((distance - kStrikeDistance) / distance);
  return true;
}

void MeleeTargetAssist::Clear() {
  target = nullptr;
  until = -1;
}

}  // namespace bay
