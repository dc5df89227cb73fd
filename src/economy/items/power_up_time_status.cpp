/*
 * Shows the active power-ups on the HUD as pooled status items, each with an icon, a countdown and
 * a gauge. The panel's `Check` runs on a slow timer, compares `StuffManager::ActivePowerUps` with
 * its own list, gives back the items of ended power-ups and lets `Fill` add new ones. Between
 * checks each item counts down by itself every frame. The logic components only hold text, ratios
 * and flags, which the two view components copy into widgets in the late frame.
 */
#include "economy/items/power_up_time_status.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "economy/items/game_item_power_up.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/shop/shop_sprites.h"
#include "hud/values/ui_descriptor.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

constexpr int kSecondsPerMinute = 60;

bool IsActive(const GameItemPowerUp* p) {
  const auto& list = StuffManager::ActivePowerUps;
  // A null pointer counts as inactive, so `Check` also drops an entry whose power-up no longer
  // resolves.
  return p && std::any_of(list.begin(), list.end(), [p](const Ref<GameItemPowerUp>& r) { return r.Get() == p; });
}

}  // namespace

void PowerUpTimeStatusItem::Init(GameItemPowerUp& displayedPowerUp) {
  CurrentPowerUp = displayedPowerUp;
  ShowedImage = displayedPowerUp.ShopVariables.ItemIcon;
  remainingTime = static_cast<float>(displayedPowerUp.RemainingDuration);
  // A pooled item must write its first text, whatever the item it showed before.
  lastRemMin = -1;
  lastRemSec = -1;
}

int PowerUpTimeStatusItem::GetRemainingMinutes() const {
  return FloorToInt(remainingTime / static_cast<float>(kSecondsPerMinute));
}

int PowerUpTimeStatusItem::GetRemainingSeconds() const {
  // With 125.5 s left the remainder is 5.5 and the result 5, beside 2 whole minutes. A time of
  // -0.5 floors to -1, which the clamp raises to 0.
  return std::clamp(FloorToInt(std::fmod(remainingTime, static_cast<float>(kSecondsPerMinute))), 0, kSecondsPerMinute);
}

void PowerUpTimeStatusItem::Tick(float deltaTime) {
  GameItemPowerUp* p = CurrentPowerUp.Get();
  if (!p) return;
  remainingTime -= deltaTime;
  // The local countdown is kept while it stays within `MaxTimeDiff`: showing 20 s against an
  // actual 23 s changes nothing, against 25 s it jumps to 25.
  if (std::fabs(remainingTime - static_cast<float>(p->RemainingDuration)) > static_cast<float>(MaxTimeDiff))
    remainingTime = static_cast<float>(p->RemainingDuration);
  if (HasTimerText) {
    int minutes = GetRemainingMinutes();
    // From one minute up only minutes are shown: 125 s reads "2m", 59 s reads "59" and 5 s reads
    // "05". The text is rebuilt only when its number changes.
    if (minutes > 0) {
      if (minutes != lastRemMin) TimerText = std::to_string(minutes) + "m";
      lastRemMin = minutes;
    } else {
      int seconds = GetRemainingSeconds();
      if (seconds != lastRemSec) TimerText = fmt::format("{:02d}", seconds);
      lastRemSec = seconds;
      // Without this, a power-up extended from 59 s back to one minute would still match the old
      // minute and keep its seconds text.
      lastRemMin = minutes;
    }
  }
  if (HasFiller) {
    float r = remainingTime / static_cast<float>(p->Duration);
    // With 30 of 120 s left the gauge is 0.75. An overrun time fills it, and more time than
    // `Duration` leaves it at 0.
    FillAmount = r < 0 ? 1 : 1 - std::min(r, 1.0f);
  }
}

void PowerUpTimeStatusItem::OnFrame() { Tick(Time::Delta()); }

std::string PowerUpTimeStatusItem::ShowDescription() {
  GameItemPowerUp* p = CurrentPowerUp.Get();
  if (!ShowDescriptionOnClick || !p) return {};
  std::string text =
      fmt::format("{} ({:02d}:{:02d})", p->ShopVariables.Description, GetRemainingMinutes(), GetRemainingSeconds());
  UIDescriptor* tooltip = UIDescriptor::Instance();
  // Without a tooltip or a rectangle nothing is shown, yet the text is still returned.
  if (RectTransform* rect = Owner().Get<RectTransform>(); tooltip && rect)
    tooltip->ShowInfo(*rect, text, static_cast<float>(DescriptionShowedTime));
  return text;
}

void PowerUpTimeStatusPanel::OnCreate() {
  slowUpdateProc.emplace([this] { Check(); }, static_cast<float>(CheckActualPowerUpPeriod));
}

void PowerUpTimeStatusPanel::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PowerUpTimeStatusPanel::Check() {
  // A copy is walked because the loop erases from `trackedPowerUps`.
  std::vector<Ref<GameItemPowerUp>> tracked = trackedPowerUps;
  for (const Ref<GameItemPowerUp>& p : tracked) {
    if (IsActive(p.Get())) continue;
    // Looked up by raw id, since `Get` may answer null for this entry.
    auto it = powerUpToStatus.find(p.RawId());
    if (it != powerUpToStatus.end()) {
      if (PowerUpTimeStatusItem* item = it->second.Get()) {
        ReturnToPoolOrDestroy(item->Owner());
      }
      powerUpToStatus.erase(it);
    }
    std::erase_if(trackedPowerUps, [&](const Ref<GameItemPowerUp>& t) { return t.RawId() == p.RawId(); });
  }
  // After the removals each tracked power-up is still active, so differing sizes suggest one is
  // not shown yet. While the limits in `Fill` hold some back, it simply runs again at each check.
  if (StuffManager::ActivePowerUps.size() != trackedPowerUps.size()) Fill();
  Shown = !trackedPowerUps.empty();
  AspectRatio = AdditionalAspectRatio + static_cast<float>(trackedPowerUps.size());
}

void PowerUpTimeStatusPanel::Fill() {
  std::vector<Ref<GameItemPowerUp>> active = StuffManager::ActivePowerUps;
  PoolManager* pools = PoolManager::TryInstance();
  for (const Ref<GameItemPowerUp>& ref : active) {
    GameItemPowerUp* p = ref.Get();
    if (!p) continue;
    // Items already on the panel count towards the limit; the rest wait until a check frees a
    // place.
    if (MaxShowedItemsCount > 0 && static_cast<int>(trackedPowerUps.size()) >= MaxShowedItemsCount) break;
    if (powerUpToStatus.contains(ref.RawId())) continue;
    // With a limit of 30, a power-up with 45 s left is passed over now and picked up by a later
    // check.
    if (MinRemainingDurationToShow > 0 && p->RemainingDuration > MinRemainingDurationToShow) continue;
    PowerUpTimeStatusItem* prefab = StatusItemPrefab.Get();
    PowerUpTimeStatusItem* item = prefab && pools ? pools->GetFromPool<PowerUpTimeStatusItem>(*prefab) : nullptr;
    // Nothing is tracked without an item, so the next check tries again.
    if (!item) continue;
    if (SceneObject* container = ContentContainer.Get()) item->Owner().SetParent(container, false);
    item->Owner().transform.SetLocalScale(Vec3(1));
    item->Init(*p);
    trackedPowerUps.push_back(ref);
    powerUpToStatus[ref.RawId()] = item;
  }
}

void PowerUpTimeStatusView::OnLateFrame() {
  PowerUpTimeStatusItem* item = Owner().Get<PowerUpTimeStatusItem>();
  if (!item) return;
  if (Image* icon = Icon.Get(); icon && shownIcon != item->ShowedImage) {
    shownIcon = item->ShowedImage;
    shop_sprites::Apply(icon, shownIcon);
  }
  if (Image* filler = Filler.Get()) filler->SetFillAmount(item->FillAmount);
  if (bay::Text* timer = Timer.Get()) timer->text = item->TimerText;
}

void PowerUpTimeStatusPanelView::OnLateFrame() {
  PowerUpTimeStatusPanel* panel = Owner().Get<PowerUpTimeStatusPanel>();
  if (!panel) return;
  if (Image* background = Background.Get()) background->SetEnabled(panel->Shown);
  // Refits only when the number of items has changed the ratio; a hidden panel keeps its old one.
  if (AspectRatioFitter* fitter = Fitter.Get(); fitter && panel->Shown && fitter->aspectRatio != panel->AspectRatio) {
    fitter->aspectRatio = panel->AspectRatio;
    fitter->Fit();
  }
}

}  // namespace bay
