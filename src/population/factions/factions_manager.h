#pragma once

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "player/damage/damage_types.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class HitEntity;
class SceneObject;

enum class Relations : int { Friendly = 0, Neutral = 1, Hostile = 2 };

/// The player's standing with one faction: a signed number without bounds.
struct PlayerRelations {
  static constexpr float HostileRelationsTreshold = -10;
  static constexpr float FriendlyRelationsTreshold = 10;
  static constexpr float OneStarWeight = 2;  ///< Relation points per wanted star.

  Faction NpcFaction = Faction::NoneFaction;
  float RelationValue = 0;

  Relations CurrentRelations() const;
  /// Friendly sets 10, Neutral 0, Hostile -10; any other value leaves the number alone.
  void SetCurrentRelations(Relations relations);
  void ChangeRelationValue(float value) { RelationValue += value; }
};

/// How two NPC factions stand, in either order.
struct NpcRelations {
  Faction FirstFaction = Faction::NoneFaction;
  Faction SecondFaction = Faction::NoneFaction;
  Relations TheirRelations = Relations::Neutral;
};

/// Answers how factions stand towards each other and turns the player's crimes into the police wanted level: crimes
/// lower the police standing and that of the police's friends, and a quiet spell lets it recover.
class FactionsManager : public Component {
 public:
  /// A HUD slider as this manager drives it: a clamped value and a listener for the view.
  struct RelationSlider {
    float MaxValue = 1;
    float Value = 0;
    std::function<void(float)> OnValue;  ///< Called with each new clamped value.
    void Set(float value);
  };

  static constexpr std::string_view kPlayerRelationsFactionsKey = "PlayerRelationsFactions";
  static constexpr std::string_view kPlayerRelationsValuesKey = "PlayerRelationsValues";
  static constexpr float PolliceAttentionTime = 20;          ///< Quiet seconds before the police calm down.
  static constexpr float PoliceRelationWarmingValue = 0.5f;  ///< Recovery per tick.
  static constexpr float kSlowUpdatePeriod = 1;              ///< s.
  static constexpr float kStarSliderRange = 5;
  static constexpr float kSubSliderRange = 10;
  static constexpr float kNormalizedRange = 10;

  std::vector<std::shared_ptr<PlayerRelations>> PlayerDefaultRelations;  ///< Starting standings; read once.
  std::vector<NpcRelations> NpcRelationsList;  ///< The NPC pair table; unknown pairs are added Neutral.
  RelationSlider CopRelationSlider;            ///< Wanted stars, 0 to 5.
  RelationSlider CopRelationSubSlider;         ///< Police value magnitude, 0 to 10.

  FactionsManager() = default;
  FactionsManager(const FactionsManager&) = delete;

  /// Throws "FactionsManager is not initialized" when none has started.
  static FactionsManager& Instance();
  static FactionsManager* TryInstance();

  /// Wanted stars of a police value: none for a positive value.
  static int WantedStars(float policeValue);

  void OnCreate();
  void OnDestroy();
  void OnPhysicsStep();

  Relations GetRelations(Faction entityFaction, Faction targetFaction);
  Relations GetPlayerRelations(Faction faction);
  float GetPlayerRelationsValue(Faction faction);
  float GetPlayerRelationNormalized(Faction faction);
  Relations GetNpcRelations(Faction firstFac, Faction secondFac);
  void ChangePlayerRelations(Faction faction, float value);
  void ChangePlayerRelations(Faction faction, Relations newRelations);
  void ChangeFriendlyFactionsRelation(Faction rootFaction, float amount);
  void ChangeFriendlyFactionsRelation(Faction rootFaction, Relations newRelations);
  void CommitedACrime();
  void PlayerAttackHuman(HitEntity& victim);
  /// The live record of the faction, made Neutral when missing.
  PlayerRelations& FindPlayerRelations(Faction faction);
  void SavePlayerRelations();
  void LoadPlayerRelations();
  void LoadDefaultFactionsValues();
  void UpdateCopRelationSlider();
  static void ClearPlayerRelations();

  double LastCrimeTime() const { return lastCrimeTime; }
  bool IsCountedVictim(const HitEntity& victim) const;

 private:
  void SlowUpdate();
  void ForgetVictim(SceneObject& object);
  template <class Change>
  void ForEachFriendOf(Faction rootFaction, Change change);
  static bool IgnoredToSave(Faction faction);

  std::vector<std::shared_ptr<PlayerRelations>> playerRelationsList;
  std::vector<Ref<HitEntity>> victimsList;
  std::unique_ptr<SlowUpdateProc> slowUpdateProc;
  double lastCrimeTime = 0;

  static inline Ref<FactionsManager> instance;
};

}  // namespace bay
