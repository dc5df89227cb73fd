/*
 * Fills the rows of the achievements list and manages their stay in the panel. On opening, the
 * panel takes a pooled row for each entry of the event manager's allAchievements, places it under
 * the holder and lets the row copy the achievement's values. Rows are not updated afterwards, so
 * progress made while the panel is open shows at the next opening. The same row type also serves
 * as the popup's view and can show an AchievmentInfo.
 */
#include "missions/achievements/achievment_panel.h"

#include <fmt/format.h>

#include "missions/achievements/achievement.h"
#include "missions/events/game_event_manager.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

void AchievementPanelItem::ShowProgress(bool done, int counter, int target) {
  // Without a target there is nothing to count towards; the text keeps what it showed.
  if (Slider* bar = StatusSlider.Get()) {
    bar->Owner().SetActive(target != 0);
    if (target != 0) {
      bar->interactable = false;
      // The range comes before the value, so the counter is placed on this target's scale: 7 of 20
      // gives a bar from 0 to 20 standing at 7.
      bar->SetRange(0, static_cast<float>(target));
      bar->SetValueWithoutNotify(static_cast<float>(counter));
    }
  }
  if (target != 0)
    if (Text* t = StatusText.Get()) t->text = fmt::format("{} / {}", counter, target);
  if (SceneObject* o = DoneContrainer.Get()) o->SetActive(done);
  if (SceneObject* o = NotDoneContainer.Get()) o->SetActive(!done);
}

void AchievementPanelItem::Init(const Achievement& achievement) {
  const auto& record = achievement.achiveParams;
  ShowProgress(record.isDone, record.achiveCounter, record.achiveTarget);
  if (Text* t = AchievName.Get()) t->text = achievement.achievementName;
  if (Text* t = AchievDescription.Get()) t->text = achievement.achievementDiscription;
  if (Image* icon = AchievIcon.Get(); icon && Pictures)
    if (auto picture = Pictures(achievement.achievementPicture)) icon->sprite = picture;
}

void AchievementPanelItem::InitInfo(const AchievmentInfo& info) {
  if (info.showFullInfo) {
    ShowProgress(info.isDone, info.currentProgress, info.targetValue);
  } else {
    // Without full info neither the done nor the not-done mark is shown, since the row makes no
    // statement about progress.
    if (Slider* bar = StatusSlider.Get()) bar->Owner().SetActive(false);
    if (SceneObject* o = DoneContrainer.Get()) o->SetActive(false);
    if (SceneObject* o = NotDoneContainer.Get()) o->SetActive(false);
  }
  if (Text* t = AchievName.Get()) t->text = info.id;
  if (Text* t = AchievDescription.Get()) t->text = info.description;
  if (Image* icon = AchievIcon.Get()) icon->sprite = info.icon;
}

void AchievmentPanel::OnEnable() {
  GameEventManager* events = GameEventManager::TryInstance();
  SceneObject* prefab = AchievPanelItem.Get();
  PoolManager* pools = PoolManager::TryInstance();
  if (!events || !prefab || !pools) return;
  for (Achievement* achievement : events->allAchievements) {
    SceneObject* row = pools->GetFromPool(*prefab);
    auto* item = row ? row->Get<AchievementPanelItem>() : nullptr;
    if (!item) continue;
    row->SetParent(achievHolder.Get(), false);
    // A pooled row may carry a scale from earlier use, so it is put back to 1 under its new
    // parent.
    row->transform.SetLocalScale(Vec3(1));
    item->Init(*achievement);
    achievItems.push_back(item);
  }
}

void AchievmentPanel::OnDisable() {
  PoolManager* pools = PoolManager::TryInstance();
  for (auto& item : achievItems)
    if (AchievementPanelItem* row = item.Get(); row && pools) pools->ReturnToPool(row);
  // Emptied even when there is no pool manager, so the next opening never mixes old rows with new
  // ones.
  achievItems.clear();
}

}  // namespace bay
