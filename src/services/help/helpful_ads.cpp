/*
 * Applies the effect of each kind of rewarded help once it is accepted. An effect goes through the
 * hooks in `HelpTargets`; some kinds fall back to a stat or a manager when their hook is unset,
 * and the others log a warning and do nothing. The hooks are static and shared by all help
 * objects, so they must be cleared with `Reset` before whatever they capture goes away.
 */
#include "services/help/helpful_ads.h"

#include "economy/shop/shop_manager.h"
#include "hud/log/in_game_log_manager.h"
#include "missions/engine/qwest_timer_manager.h"
#include "platform/core/log.h"
#include "platform/math/math.h"
#include "player/stats/character_stat.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {

const char* HelpfullAdsTypeName(HelpfullAdsType type) {
  static const char* const kNames[] = {"None",  "Heal", "Time",      "Stamina", "VehicleRepair",
                                       "Money", "Ammo", "FreeMoney", "FreeGems"};
  int i = static_cast<int>(type);
  // The bound 9 must match the length of `kNames`, whose order follows the enum values; a number
  // outside it reads as "None".
  return i >= 0 && i < 9 ? kNames[i] : "None";
}

void HelpTargets::Reset() {
  playerHealth = playerStamina = nullptr;
  addPlayerHealth = nullptr;
  addMissionTimeOfMax = repairLastVehicleOfMax = nullptr;
  addAmmoForCurrentWeapon = nullptr;
  feed = nullptr;
  shopUpdateInfo = nullptr;
}

namespace {
void Missing(const char* what) { Log::Warning("rewarded help: no {} to help", what); }
// The hook replaces the in-game log rather than adding to it; with neither present the message is
// dropped.
void Feed(int kind, const std::string& text) {
  if (HelpTargets::feed)
    HelpTargets::feed(kind, text);
  else if (InGameLogManager* log = InGameLogManager::TryInstance())
    log->RegisterNewMessage(static_cast<MessageType>(kind), text);
}
}  // namespace

void HealingAds::HelpAccepted() {
  CharacterStat* health = HelpTargets::playerHealth ? HelpTargets::playerHealth() : nullptr;
  if (!health) return Missing("player health");
  // A negative health is lifted to 1 first, so the heal is not swallowed by the deficit. With
  // Current -5, Max 100 and a share of 0.25, health becomes 1 and then an amount of 25 is given.
  if (health->Current < 0) health->Current = 1;
  float amount = HealProcent * health->Max;
  // `playerHealth` is needed even when this hook is set, because the amount is computed from its
  // `Max`.
  if (HelpTargets::addPlayerHealth)
    HelpTargets::addPlayerHealth(amount);
  else
    health->Change(amount);
  Feed(HelpTargets::kFeedHealthPack, std::to_string(FloatToInt(HealProcent * 100)) + "% ");
}

void TimeAds::HelpAccepted() {
  // The hook takes precedence: when it is set, the timer manager is not consulted at all.
  if (HelpTargets::addMissionTimeOfMax) return HelpTargets::addMissionTimeOfMax(ProcentTime);
  QwestTimerManager* timer = QwestTimerManager::TryInstance();
  if (!timer) return Missing("mission countdown");
  timer->AddAdditionalTimeOfProcentMaxTime(ProcentTime);
}

void SecondBreathAds::HelpAccepted() {
  CharacterStat* stamina = HelpTargets::playerStamina ? HelpTargets::playerStamina() : nullptr;
  if (!stamina) return Missing("player stamina");
  stamina->Change(RecoveryProcent * stamina->Max);
}

void RepairAds::HelpAccepted() {
  if (!HelpTargets::repairLastVehicleOfMax) return Missing("vehicle");
  HelpTargets::repairLastVehicleOfMax(RepairProcent);
}

void MoneyAds::HelpAccepted() {
  PlayerInfoManager* info = PlayerInfoManager::Instance();
  // Without a manager instance the static accessors add to the stored total, so the reward is
  // still paid. Only the money branch posts a feed message; gems are added without one.
  if (ByGems) {
    if (info)
      info->ChangeInfoValue(PlayerInfoType::Gems, AddedMoney, false);
    else
      PlayerInfoManager::SetGems(PlayerInfoManager::Gems() + AddedMoney);
  } else {
    if (info)
      info->ChangeInfoValue(PlayerInfoType::Money, AddedMoney, false);
    else
      PlayerInfoManager::SetMoney(PlayerInfoManager::Money() + AddedMoney);
    Feed(HelpTargets::kFeedMoney, std::to_string(AddedMoney));
  }
  // The wallet stores a rise only in large steps: a game killed before its next pause would lose what the video
  // paid, so the paid values are stored at once.
  if (info) info->SaveAllInfoValues();
  // The shop's buy and exchange buttons follow the money, so an open shop shows the new amount at once.
  if (HelpTargets::shopUpdateInfo)
    HelpTargets::shopUpdateInfo();
  else if (ShopManager* shop = ShopManager::Instance())
    shop->UpdateInfo();
}

void AmmoAds::HelpAccepted() {
  if (!HelpTargets::addAmmoForCurrentWeapon) return Missing("weapon");
  HelpTargets::addAmmoForCurrentWeapon();
}

}  // namespace bay
