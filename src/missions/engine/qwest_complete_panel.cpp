#include "missions/engine/qwest_complete_panel.h"

#include <stdexcept>

#include <fmt/format.h>

#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_sprites.h"
#include "hud/menus/back_button.h"
#include "missions/dialogs/dialog_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/session/gameplay_utils.h"

namespace bay {

QwestCompletePanel& QwestCompletePanel::Instance() {
  QwestCompletePanel* p = instance.Get();
  if (!p) throw std::runtime_error("Qwest Complete Panel Not Find");
  return *p;
}

void QwestCompletePanel::OnDestroy() {
  if (instance.Get() == this) instance = nullptr;
}

void QwestCompletePanel::ShowCompletedQwestInfo(const std::string& headerMessage, const UniversalReward& reward,
                                                const std::string& subject) {
  if (!reward.IsHaveReward()) return;
  // One kill can end a mission and earn an achievement: each card is read in turn, none replaces another unread.
  if (rewardShow) {
    waiting.push_back({headerMessage, reward, subject});
    return;
  }
  // The lines that end a mission play first: the card comes once they are over, not under them.
  if (SceneObject* panel = MissionCompletePanel.Get()) panel->SetActive(!DialogPlays());
  BackButton::BackButtonsActive = false;
  HeaderText = headerMessage;
  if (Text* header = HeaderLabel.Get()) header->text = headerMessage;
  if (SceneObject* container = ContentContainer.Get()) {
    for (int n = container->ChildCount(); n > 0; --n) {
      SceneObject* line = container->Child(0);
      PoolManager* pools = PoolManager::TryInstance();
      if (!pools || !pools->ReturnToPool(line)) {
        // A line that came from no pool still has to leave the container now.
        line->SetParent(nullptr, false);
        SceneObject::Destroy(*line);
      }
    }
  }
  if (!subject.empty()) AddLine(LineWithTextSample.Get(), subject, kGold, "");
  const bool transformer = UniversalReward::PlayerIsTransformer();
  if (reward.MoneyReward > 0) {
    if (!transformer) {
      AddLine(LineWithTextSample.Get(),
              reward.RewardInGems
                  ? fmt::format("+{} gems!", reward.MoneyReward)
                  : fmt::format("+{} $!", UniversalReward::WithVipBonus(reward.MoneyReward, PlayerInfoType::Money)),
              kWhite, "");
    } else if (PlayerInfoManager::Instance() && PlayerInfoManager::VipLevel() > 0) {
      AddLine(LineWithTextSample.Get(),
              fmt::format("+{} EXP!", UniversalReward::WithVipBonus(reward.MoneyReward, PlayerInfoType::Money)), kWhite,
              "");
    }
  }
  if (reward.ExperienceReward > 0)
    AddLine(LineWithTextSample.Get(),
            fmt::format("+{} EXP!", UniversalReward::WithVipBonus(reward.ExperienceReward, PlayerInfoType::Experience)),
            kWhite, "");
  if (GameItem* item = ItemsManager::GetItem(reward.ItemRewardID))
    AddLine(LineWithImageSample.Get(), "", kWhite, item->ShopVariables.ItemIcon);
  for (const FactionRelationReward& relation : reward.RelationRewards) {
    std::string name(EnumName(relation.Faction));
    if (relation.ChangeRelationValue > 0)
      AddLine(LineWithTextSample.Get(), fmt::format("+{} respect", name), kGreen, "");
    if (relation.ChangeRelationValue < 0) AddLine(LineWithTextSample.Get(), fmt::format("-{} respect", name), kRed, "");
  }
  PauseIfRunning();
  rewardShow = true;
}

void QwestCompletePanel::PauseIfRunning() {
  // A screen that already paused the game (a race result) keeps its own pause; the panel pauses only a running game
  // and so resumes only what it paused.
  if (timeWasFreezed || GameplayUtils::OnPause()) return;
  GameplayUtils::PauseGame();
  timeWasFreezed = true;
}

bool QwestCompletePanel::DialogPlays() {
  const DialogManager* dialogs = DialogManager::TryInstance();
  return dialogs && dialogs->Playing();
}

void QwestCompletePanel::OnFrame() {
  if (!rewardShow) return;
  PauseIfRunning();
  if (SceneObject* panel = MissionCompletePanel.Get(); panel && !panel->ActiveSelf() && !DialogPlays())
    panel->SetActive(true);
}

void QwestCompletePanel::HideQwestInfo() {
  if (timeWasFreezed) {
    GameplayUtils::ResumeGame();
    timeWasFreezed = false;
  }
  BackButton::BackButtonsActive = true;
  if (SceneObject* panel = MissionCompletePanel.Get()) panel->SetActive(false);
  rewardShow = false;
  if (waiting.empty()) return;
  Card next = std::move(waiting.front());
  waiting.pop_front();
  ShowCompletedQwestInfo(next.header, next.reward, next.subject);
}

void QwestCompletePanel::AddLine(SceneObject* sample, const std::string& text, const Vec4& color,
                                 const std::string& picture) {
  SceneObject* container = ContentContainer.Get();
  if (!sample || !container) return;
  SceneObject* line = PoolManager::Instance().GetFromPool(*sample);
  if (!line) return;
  line->SetParent(container, false);
  line->transform.SetLocalScale(Vec3(1));
  if (auto* content = line->Get<QwestCompleteLineContent>()) {
    content->TextSample = text;
    content->TextColor = color;
    content->ImageSample = picture;
    if (Text* label = content->Label.Get()) {
      label->text = text;
      label->color = color;
    }
    // A pooled line may have shown another item before: a name without a picture leaves it blank.
    if (Image* image = content->Picture.Get()) image->sprite = shop_sprites::Get(picture);
  }
}

}  // namespace bay
