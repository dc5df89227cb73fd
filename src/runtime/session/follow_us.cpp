#include "runtime/session/follow_us.h"

#include "platform/system/application.h"
#include "platform/ui/text.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"

namespace bay {

bool FollowUs::BonusUsed() { return BaseProfile::ResolveValue<bool>(kBonusUsedKey, false); }
void FollowUs::SetBonusUsed(bool used) { BaseProfile::StoreValue(used, kBonusUsedKey); }

void FollowUs::OpenPage(const std::string& address) {
  Application::OpenUrl(address);
  if (!BonusUsed()) {
    // The wallet stores a rise only in large steps, and a player who spent since its last store may not reach the
    // next one: the bonus and its mark land in one save, so a game killed afterwards keeps both.
    BaseProfile::SaveTogether oneSave;
    SetBonusUsed(true);
    PlayerInfoManager::SetMoney(PlayerInfoManager::Money() + bonus);
    if (PlayerInfoManager* values = PlayerInfoManager::Instance()) values->SaveAllInfoValues();
  }
  ChangeText();
}

void FollowUs::ChangeText() {
  Text* label = bonusText.Get();
  if (!label) return;
  label->SetText(BonusUsed() ? "follow us" : "follow us to get bonuses " + std::to_string(bonus));
}

}  // namespace bay
