/*
 * Pays out a mission's reward and posts messages about it in the game log. `GiveReward` goes
 * through money or gems, experience, the item and faction relations in turn, skipping parts that
 * are not set, and stores the player's values last. The text helpers only describe amounts, so the
 * payment itself never depends on the strings they build.
 */
#include "missions/engine/universal_reward.h"

#include <fmt/format.h>

#include "combat/ammo/ammo_manager.h"
#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/log/in_game_log_manager.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/level/level_manager.h"
#include "population/factions/factions_manager.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

bool UniversalReward::IsHaveReward() const {
  // An item counts only if its ID is found, while a relation entry counts even when it lowers the
  // relation.
  return MoneyReward > 0 || ExperienceReward > 0 || ItemsManager::GetItem(ItemRewardID) || !RelationRewards.empty();
}

std::string UniversalReward::WithVipBonus(int amount, PlayerInfoType type) {
  PlayerInfoManager* info = PlayerInfoManager::Instance();
  if (!info || PlayerInfoManager::VipLevel() <= 0) return std::to_string(amount);
  // The multiplier is a percentage: 50 with a multiplier of 25 reads "50 + 12.5". The bonus is
  // kept apart from the base amount and is for display only.
  float bonus = info->GetVipMult(type) * static_cast<float>(amount) / 100.0f;
  return fmt::format("{} + {}", amount, bonus);
}

bool UniversalReward::PlayerIsTransformer() {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* player = interactions ? interactions->Player.Get() : nullptr;
  return player && player->IsTransformer;
}

void UniversalReward::GiveMoneyPart() const {
  if (MoneyReward <= 0) return;
  // Gems are paid without the VIP bonus, so the feed shows the plain amount for them.
  std::string text = RewardInGems ? std::to_string(MoneyReward) : WithVipBonus(MoneyReward, PlayerInfoType::Money);
  // For a transformer the money part is announced as experience, though the payment call below is
  // the same for both kinds of player.
  MessageType type =
      RewardInGems ? MessageType::Gems : (PlayerIsTransformer() ? MessageType::Experience : MessageType::Money);
  InGameLogManager::Instance().RegisterNewMessage(type, text);
  if (RewardInGems) {
    PlayerInfoManager::SetGems(PlayerInfoManager::Gems() + MoneyReward);
  } else if (PlayerInfoManager* info = PlayerInfoManager::Instance()) {
    info->ChangeInfoValue(PlayerInfoType::Money, MoneyReward, true);
  }
}

// Nothing here remembers that the reward was paid, so a second call pays it all again; the caller
// must make sure it runs once per completion.
void UniversalReward::GiveReward() const {
  GiveMoneyPart();
  if (ExperienceReward > 0) {
    std::string text = WithVipBonus(ExperienceReward, PlayerInfoType::Experience);
    if (PlayerIsTransformer() && !RewardInGems)
      InGameLogManager::Instance().RegisterNewMessage(MessageType::Experience, text);
    if (LevelManager* levels = LevelManager::Instance()) levels->AddExperience(ExperienceReward, true);
  }
  if (GameItem* item = ItemsManager::GetItem(ItemRewardID)) {
    InGameLogManager::Instance().RegisterNewMessage(MessageType::Item, item->ShopVariables.Name);
    auto* weapon = dynamic_cast<GameItemWeapon*>(item);
    // A weapon the player already has pays ammo of its type instead. Items that are not weapons
    // fail the cast and are given without an ownership check.
    if (weapon && ShopManager::BoughtAlredy(weapon)) {
      if (AmmoManager* ammo = AmmoManager::Instance()) ammo->AddAmmo(weapon->WeaponAmmoType());
    } else {
      ShopManager::Give(item, false);
    }
  }
  for (const FactionRelationReward& relation : RelationRewards) {
    FactionsManager* factions = FactionsManager::TryInstance();
    if (!factions) continue;
    factions->ChangePlayerRelations(relation.Faction, relation.ChangeRelationValue);
    factions->SavePlayerRelations();
  }
  // The wallet stores a rise only in large steps, while what paid it (a job done) is stored at once: a game
  // killed before its next pause would keep the one and lose the other, so the paid values are stored here.
  if (PlayerInfoManager* info = PlayerInfoManager::Instance()) info->SaveAllInfoValues();
}

}  // namespace bay
