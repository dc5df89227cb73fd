#include "player/aiming/melee_target_assist.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/aiming/target_manager.h"
#include "player/damage/hit_entity.h"
#include "population/factions/factions_manager.h"

namespace bay {

namespace {
Vec3 Flat(Vec3 v) {
  v.y = 0;
  return v;
}

bool Strikable(const HitEntity& self, const HitEntity& other) {
  if (&other == &self || other.IsDead() || !other.Owner().ActiveInHierarchy()) return false;
  FactionsManager* factions = FactionsManager::TryInstance();
  return !factions || factions->GetRelations(self.faction, other.faction) != Relations::Friendly;
}
}  // namespace

void MeleeTargetAssist::SwingAsked(const HitEntity& self, const Transform& hero) {
  if (Target()) return;
  Clear();
  TargetManager* aim = TargetManager::Instance();
  SceneObject* sighted = aim && aim->UseAutoAim ? aim->AutoAimTarget.Get() : nullptr;
  HitEntity* other = sighted ? sighted->Get<HitEntity>() : nullptr;
  if (!other || !Strikable(self, *other)) return;
  const Vec3 to = other->GetTransform().Position() - hero.Position();
  const Vec3 flat = Flat(to);
  const float distance = Length(flat);
  if (distance > kReach || std::fabs(to.y) > kHeightGap) return;
  if (distance > 0 && Dot(flat / distance, Normalize(Flat(hero.Forward()))) < std::cos(kConeDegrees * kDeg2Rad))
    return;
  target = other;
  until = Time::Now() + kHold;
}

HitEntity* MeleeTargetAssist::Target() const {
  HitEntity* other = target.Get();
  if (!other || Time::Now() > until || other->IsDead() || !other->Owner().ActiveInHierarchy()) return nullptr;
  return other;
}

bool MeleeTargetAssist::CloseInPoint(const Transform& hero, Vec3* point) const {
  const HitEntity* other = Target();
  if (!other) return false;
  const Vec3 from = hero.Position();
  const Vec3 flat = Flat(other->GetTransform().Position() - from);
  const float distance = Length(flat);
  if (distance <= kStrikeDistance) return false;
  *point = from + flat * ((distance - kStrikeDistance) / distance);
  return true;
}

void MeleeTargetAssist::Clear() {
  target = nullptr;
  until = -1;
}

}  // namespace bay
