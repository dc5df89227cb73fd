#pragma once
/// The reward record of missions and achievements: money or gems, experience, an item and faction relation changes.

#include <string>
#include <vector>

#include "player/damage/damage_types.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

struct FactionRelationReward {
  bay::Faction Faction = Faction::NoneFaction;
  float ChangeRelationValue = 0;  ///< Added to the player's relation with the faction.
};

struct UniversalReward {
  int ExperienceReward = 0;
  int MoneyReward = 0;  ///< Money, or gems when `RewardInGems` is set.
  bool RewardInGems = false;
  int ItemRewardID = 0;  ///< An id that names no item means no item.
  std::vector<FactionRelationReward> RelationRewards;

  bool IsHaveReward() const;
  /// Pays the reward and posts its lines to the HUD feed.
  void GiveReward() const;
  /// Pays and posts only the money part, as the buy task's grant does.
  void GiveMoneyPart() const;

  /// The amount, followed by " + " and the VIP bonus while the player has a VIP level.
  static std::string WithVipBonus(int amount, PlayerInfoType type);
  static bool PlayerIsTransformer();
};

}  // namespace bay
