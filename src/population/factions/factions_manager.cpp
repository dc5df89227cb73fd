/*
 * Keeps the player's standing with each faction and the standings between NPC factions, and
 * derives the wanted level from the police value. A counted attack goes through PlayerAttackHuman
 * to CommitedACrime, which lowers the police and their friends and notes the time; SlowUpdate,
 * driven by the physics step, raises them again after a quiet spell. ChangePlayerRelations passes
 * police changes on to the two sliders, so code that edits a record from FindPlayerRelations
 * directly must call UpdateCopRelationSlider itself.
 */
#include "population/factions/factions_manager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <stdexcept>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/math/math.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {

Relations PlayerRelations::CurrentRelations() const {
  // Both thresholds are inclusive: -10 is already Hostile and 10 already Friendly, while -9.5 is
  // Neutral.
  if (RelationValue <= HostileRelationsTreshold) return Relations::Hostile;
  if (RelationValue >= FriendlyRelationsTreshold) return Relations::Friendly;
  return Relations::Neutral;
}

void PlayerRelations::SetCurrentRelations(Relations relations) {
  switch (relations) {
    case Relations::Friendly:
      RelationValue = FriendlyRelationsTreshold;
      break;
    case Relations::Neutral:
      RelationValue = 0;
      break;
    case Relations::Hostile:
      RelationValue = HostileRelationsTreshold;
      break;
  }
}

void FactionsManager::RelationSlider::Set(float value) {
  Value = std::clamp(value, 0.0f, MaxValue);
  // The listener is called on every Set, even when the clamped value has not changed.
  if (OnValue) OnValue(Value);
}

FactionsManager& FactionsManager::Instance() {
  FactionsManager* m = instance.Get();
  if (!m) throw std::runtime_error("FactionsManager is not initialized");
  return *m;
}

FactionsManager* FactionsManager::TryInstance() { return instance.Get(); }

// Each star stands for 2 points, so -6 gives 3 stars. The count is not capped here: -14 gives 7,
// and the star slider clamps it to 5.
int FactionsManager::WantedStars(float policeValue) {
  // A positive standing (the metro flips signs) is no pursuit at all.
  if (!(policeValue < 0)) return 0;
  // A police value far beyond any count of stars saturates rather than wrapping to a negative count.
  return FloatToInt(-policeValue / PlayerRelations::OneStarWeight);
}

void FactionsManager::OnCreate() {
  instance = Ref<FactionsManager>(this);
  // The ranges replace the default MaxValue of 1, which would hold every later value at 1 or
  // below.
  CopRelationSubSlider.MaxValue = kSubSliderRange;
  CopRelationSlider.MaxValue = kStarSliderRange;
  CopRelationSubSlider.Set(0);
  CopRelationSlider.Set(0);
  // The callback keeps a bare pointer to this manager, which is sound because the manager owns the
  // proc and cannot be copied.
  slowUpdateProc = std::make_unique<SlowUpdateProc>([this] { SlowUpdate(); }, kSlowUpdatePeriod);
  // Loading comes first because it clears the list when a save exists; defaults added earlier
  // would be lost.
  LoadPlayerRelations();
  LoadDefaultFactionsValues();
}

void FactionsManager::OnDestroy() {
  // OnCreate lets the newest manager take the reference, so an older one must not clear it on its
  // way out.
  if (instance.Get() == this) instance = Ref<FactionsManager>();
}

void FactionsManager::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

Relations FactionsManager::GetRelations(Faction entityFaction, Faction targetFaction) {
  // Tested before equality, so two entities without a faction are Neutral rather than Friendly,
  // and no record is made for NoneFaction.
  if (entityFaction == Faction::NoneFaction || targetFaction == Faction::NoneFaction) return Relations::Neutral;
  if (entityFaction == targetFaction) return Relations::Friendly;
  if (entityFaction == Faction::Player) return GetPlayerRelations(targetFaction);
  if (targetFaction == Faction::Player) return GetPlayerRelations(entityFaction);
  return GetNpcRelations(entityFaction, targetFaction);
}

Relations FactionsManager::GetPlayerRelations(Faction faction) {
  return FindPlayerRelations(faction).CurrentRelations();
}

float FactionsManager::GetPlayerRelationsValue(Faction faction) { return FindPlayerRelations(faction).RelationValue; }

float FactionsManager::GetPlayerRelationNormalized(Faction faction) {
  // Not clamped: -5 gives -0.5, but -14 gives -1.4.
  return FindPlayerRelations(faction).RelationValue / kNormalizedRange;
}

Relations FactionsManager::GetNpcRelations(Faction firstFac, Faction secondFac) {
  for (const NpcRelations& r : NpcRelationsList)
    if ((r.FirstFaction == firstFac && r.SecondFaction == secondFac) ||
        (r.FirstFaction == secondFac && r.SecondFaction == firstFac))
      return r.TheirRelations;
  // Even a query can grow the table, so hold no reference or iterator into NpcRelationsList across
  // this call.
  NpcRelationsList.push_back({firstFac, secondFac, Relations::Neutral});
  return Relations::Neutral;
}

PlayerRelations& FactionsManager::FindPlayerRelations(Faction faction) {
  for (auto& r : playerRelationsList)
    if (r->NpcFaction == faction) return *r;
  // Asking about an unknown faction adds a record at 0. Records sit behind shared pointers, so a
  // returned reference survives growth of the list, but not necessarily the clearing in
  // LoadPlayerRelations.
  playerRelationsList.push_back(std::make_shared<PlayerRelations>(PlayerRelations{faction, 0}));
  return *playerRelationsList.back();
}

void FactionsManager::ChangePlayerRelations(Faction faction, float value) {
  FindPlayerRelations(faction).ChangeRelationValue(value);
  if (faction == Faction::Police) UpdateCopRelationSlider();
}

void FactionsManager::ChangePlayerRelations(Faction faction, Relations newRelations) {
  FindPlayerRelations(faction).SetCurrentRelations(newRelations);
  if (faction == Faction::Police) UpdateCopRelationSlider();
}

// Calls the change once for each Friendly row that pairs the root with another faction; a pair
// listed twice is changed twice.
template <class Change>
void FactionsManager::ForEachFriendOf(Faction rootFaction, Change change) {
  // Changing a relation never touches the pair table, but a copy keeps the walk safe all the same.
  std::vector<NpcRelations> pairs = NpcRelationsList;
  for (const NpcRelations& r : pairs) {
    // A faction paired with itself is skipped, since callers change the root on their own and it
    // would otherwise count double.
    if (r.TheirRelations != Relations::Friendly || r.FirstFaction == r.SecondFaction) continue;
    Faction friendFaction = Faction::NoneFaction;
    if (r.FirstFaction == rootFaction)
      friendFaction = r.SecondFaction;
    else if (r.SecondFaction == rootFaction)
      friendFaction = r.FirstFaction;
    else
      continue;
    if (friendFaction == Faction::NoneFaction) continue;
    change(friendFaction);
  }
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, float amount) {
  ForEachFriendOf(rootFaction, [&](Faction f) { ChangePlayerRelations(f, amount); });
}

void FactionsManager::ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations) {
  ForEachFriendOf(rootFaction, [&](Faction f) { ChangePlayerRelations(f, newRelations); });
}

void FactionsManager::CommitedACrime() {
  // The fall stops once the police are Hostile: from 0, ten crimes reach -10, which is five stars,
  // and an eleventh lowers nothing. The crime time is still renewed, so it puts off the recovery.
  if (GetPlayerRelations(Faction::Police) != Relations::Hostile) {
    ChangePlayerRelations(Faction::Police, -1.0f);
    ChangeFriendlyFactionsRelation(Faction::Police, -1.0f);
  }
  lastCrimeTime = Time::Now();
}

bool FactionsManager::IsCountedVictim(const HitEntity& victim) const {
  return std::any_of(victimsList.begin(), victimsList.end(),
                     [&](const Ref<HitEntity>& v) { return v.Get() == &victim; });
}

void FactionsManager::PlayerAttackHuman(HitEntity& victim) {
  // Repeated hits on one victim are a single crime for as long as it stays on the list.
  if (IsCountedVictim(victim)) return;
  // Only victims friendly to the police count. GetNpcRelations has no rule for equal factions, so
  // an attacked police member counts only if the table lists Police with itself as Friendly.
  if (GetNpcRelations(victim.faction, Faction::Police) != Relations::Friendly) return;
  victimsList.push_back(Ref<HitEntity>(&victim));
  CommitedACrime();
  // Pooled objects are used again, so the victim is forgotten before its return; otherwise the
  // next character in the same object could be attacked without it counting.
  if (PoolManager* pools = PoolManager::TryInstance())
    pools->AddBeforeReturnEvent(&victim.Owner(),
                                PoolEventProcessor::PoolEvent::Of(this, &FactionsManager::ForgetVictim));
}

void FactionsManager::ForgetVictim(SceneObject& object) {
  // Empty references go too, which clears out victims that no longer exist.
  std::erase_if(victimsList, [&](const Ref<HitEntity>& v) { return !v || &v->Owner() == &object; });
}

void FactionsManager::SlowUpdate() {
  // The police value alone decides: while it is negative, friends are raised along with it
  // whatever their own standing. From -10, steps of 0.5 take 20 ticks to reach 0.
  if (Time::Now() > lastCrimeTime + PolliceAttentionTime && GetPlayerRelationsValue(Faction::Police) < 0) {
    ChangePlayerRelations(Faction::Police, PoliceRelationWarmingValue);
    ChangeFriendlyFactionsRelation(Faction::Police, PoliceRelationWarmingValue);
  }
}

void FactionsManager::UpdateCopRelationSlider() {
  float value = GetPlayerRelationsValue(Faction::Police);
  // A police value of -6 puts this slider at 6 and the star slider at 3; a positive value puts
  // both at 0.
  CopRelationSubSlider.Set(value < 0 ? std::fabs(value) : 0);
  CopRelationSlider.Set(static_cast<float>(WantedStars(value)));
}

bool FactionsManager::IgnoredToSave(Faction faction) {
  // Used on saving and on loading, so these two never come from the stored arrays and start from
  // their defaults, or from 0 without one.
  return faction == Faction::Police || faction == Faction::Civilian;
}

void FactionsManager::SavePlayerRelations() {
  std::vector<int32_t> factions;
  std::vector<float> values;
  for (const auto& r : playerRelationsList) {
    if (IgnoredToSave(r->NpcFaction)) continue;
    // The arrays are parallel: entry i of one belongs to entry i of the other, so both must be
    // filled and stored together.
    factions.push_back(static_cast<int32_t>(r->NpcFaction));
    values.push_back(r->RelationValue);
  }
  BaseProfile::StoreArray(factions, kPlayerRelationsFactionsKey);
  BaseProfile::StoreArray(values, kPlayerRelationsValuesKey);
}

void FactionsManager::LoadPlayerRelations() {
  auto factions = BaseProfile::ResolveArray<int32_t>(kPlayerRelationsFactionsKey);
  if (!factions || factions->empty()) return;
  auto values = BaseProfile::ResolveArray<float>(kPlayerRelationsValuesKey);
  // Only complete pairs: a short or missing value array must not be read past its end.
  size_t pairs = values ? std::min(factions->size(), values->size()) : 0;
  // Reached only when factions were stored. If their values are missing, the list ends up empty
  // and the defaults fill it.
  playerRelationsList.clear();
  for (size_t i = 0; i < pairs; ++i) {
    auto faction = static_cast<Faction>((*factions)[i]);
    if (IgnoredToSave(faction)) continue;
    playerRelationsList.push_back(std::make_shared<PlayerRelations>(PlayerRelations{faction, (*values)[i]}));
  }
}

void FactionsManager::LoadDefaultFactionsValues() {
  for (const auto& d : PlayerDefaultRelations) {
    if (!d) continue;
    bool present = std::any_of(playerRelationsList.begin(), playerRelationsList.end(),
                               [&](const auto& r) { return r->NpcFaction == d->NpcFaction; });
    // The default record itself is shared, not copied, so later changes to the standing show in
    // PlayerDefaultRelations as well. A saved standing wins over the default.
    if (!present) playerRelationsList.push_back(d);
  }
}

void FactionsManager::ClearPlayerRelations() {
  // The element kinds do not matter for clearing: only the length entry is read.
  BaseProfile::ClearArray<int32_t>(kPlayerRelationsFactionsKey);
  // Only the stored arrays are cleared; a live manager keeps its records, and its next
  // SavePlayerRelations writes them back.
  BaseProfile::ClearArray<float>(kPlayerRelationsValuesKey);
}

}  // namespace bay
