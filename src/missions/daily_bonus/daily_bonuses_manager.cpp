/*
 * Pays a repeating series of daily rewards and runs the panel that shows them. Init loads the
 * cycle position and last claim time from the profile; OnStart then opens the panel if a claim is
 * due, which pauses the game and builds the day buttons. Selecting a button only changes the
 * reward lines on view, while ProceedCurrentBonus pays the day at todayBonusIndex, stores the new
 * state and closes the panel. todayBonusIndex stays on the day being paid, and currentBonusIndex
 * moves on to the next one after a claim.
 */
#include "missions/daily_bonus/daily_bonuses_manager.h"

#include <ctime>

#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "platform/ui/button.h"
#include "platform/core/wall_clock.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "economy/shop/shop_sprites.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/session/gameplay_utils.h"
#include "runtime/session/time_manager.h"

namespace bay {

namespace {
/// Today's local midnight as a file time.
int64_t TodayMidnight() {
  // The clock gives milliseconds and time_t here takes seconds. Any moment of one local day gives
  // the same result: 15:42:10 becomes 00:00:00 of that date.
  auto t = static_cast<std::time_t>(WallClock::NowMs() / 1000);
  std::tm local{};
  localtime_r(&t, &local);
  local.tm_hour = local.tm_min = local.tm_sec = 0;
  // A negative value makes mktime work out whether summer time applies at midnight, which can
  // differ from now on the day the clocks change.
  local.tm_isdst = -1;
  return TimeManager::FromUnixMs(static_cast<int64_t>(std::mktime(&local)) * 1000);
}
}  // namespace

BonusInfoPanelManager* BonusInfoPanelManager::Instance() {
  // The scene is searched only while no live instance is remembered, so later calls are cheap.
  if (!instance) instance = SceneObject::FindOfType<BonusInfoPanelManager>();
  return instance.Get();
}

void BonusInfoPanelManager::ShowInfo() {
  // Counting down from the last child keeps the remaining indices valid even if a destroyed child
  // leaves the list at once.
  if (SceneObject* container = ContentContainer.Get())
    for (int i = container->ChildCount() - 1; i >= 0; --i) SceneObject::Destroy(*container->Child(i));
}

DailyBonusesManager* DailyBonusesManager::Instance() {
  if (!instance) instance = SceneObject::FindOfType<DailyBonusesManager>();
  return instance.Get();
}

void DailyBonusesManager::OnCreate() {
  if (!instance) instance = this;
  Init();
}

void DailyBonusesManager::OnDestroy() {
  // Only the registered manager clears the reference, so destroying a second one leaves the first
  // reachable.
  if (instance.Get() == this) instance = nullptr;
}

// Runs its body once; later calls would otherwise overwrite the state of a claim with a fresh
// load. With nothing stored, the cycle starts at day index 0 and the claim time is 0.
void DailyBonusesManager::Init() {
  if (inited) return;
  inited = true;
  currentBonusIndex = todayBonusIndex = BaseProfile::ResolveValue<int32_t>(currentBonusIndexKey, 0);
  bonusReceivingTime = BaseProfile::ResolveValue<int64_t>(bonusReceivingTimeKey, 0);
}

// Called before the index is used rather than in Init. With five bonuses, a stored 7 goes back to
// 0, while 4 is kept.
void DailyBonusesManager::KeepIndexInCycle() {
  // A damaged index, or one from a longer cycle, must not point outside this one.
  if (todayBonusIndex < 0 || todayBonusIndex >= static_cast<int>(Bonuses.size()))
    currentBonusIndex = todayBonusIndex = 0;
}

void DailyBonusesManager::OnStart() {
  if (inited && SomeBonusAvailable() && !Bonuses.empty()) ShowBonusesPanel();
}

void DailyBonusesManager::StoreClaimedToday() {
  // Only the profile is written. A manager that has already run Init keeps the claim time it
  // loaded, so this has to come before Init to affect it.
  BaseProfile::StoreValue(TodayMidnight(), bonusReceivingTimeKey);
}

bool DailyBonusesManager::SomeBonusAvailable() const { return TimeManager::AnotherDay(bonusReceivingTime); }

SceneObject* DailyBonusesManager::Panel() const {
  SceneObject* list = BonusListRect.Get();
  return list ? list->Parent() : nullptr;
}

void DailyBonusesManager::ShowBonusesPanel() {
  KeepIndexInCycle();
  if (SceneObject* panel = Panel()) panel->SetActive(true);
  // The world waits while the reward screen is up; a pause that was already there is left alone.
  if (!pausedByPanel && !GameplayUtils::OnPause()) {
    GameplayUtils::PauseGame();
    pausedByPanel = true;
  }
  GenerateBonusList();
}

void DailyBonusesManager::HideBonusesPanel() {
  if (SceneObject* panel = Panel()) panel->SetActive(false);
  // Resumes only a pause that ShowBonusesPanel made itself; clearing the flag afterwards makes a
  // second call harmless to someone else's pause.
  if (pausedByPanel) GameplayUtils::ResumeGame();
  pausedByPanel = false;
}

void DailyBonusesManager::GenerateBonusList() {
  SceneObject* content = BonusListContent.Get();
  SceneObject* sample = EmptyBonus.Get();
  if (!content || !sample) return;
  for (size_t i = 0; i < Bonuses.size(); ++i) {
    SceneObject& copy = Instantiate(*sample, content, false);
    copy.transform.SetLocalScale(Vec3(1));
    if (auto* button = copy.Get<DailyBonusUIButton>()) {
      button->BonusID = static_cast<int>(i);
      // Days before the current index count as received: at index 2 the tiles 0 and 1 show
      // ReceivedIcon, and tile 2 onwards show Icon.
      button->Image = static_cast<int>(i) < currentBonusIndex ? Bonuses[i].ReceivedIcon : Bonuses[i].Icon;
      ShowPicture(button->ImageView.Get(), button->Image);
      // A claim pays today's day whichever is picked: the tile it pays says so.
      if (Text* label = button->DayText.Get())
        label->text = static_cast<int>(i) == todayBonusIndex ? kTodayText : "Day " + std::to_string(i + 1);
      // A tap on a day selects it; the claim always pays the current day.
      if (Button* tap = copy.Get<Button>()) {
        // The tap handler holds references instead of raw pointers, so it can check that the
        // manager still exists when the tap comes.
        Ref<DailyBonusesManager> self(this);
        Ref<DailyBonusUIButton> day(button);
        tap->authoredClick.Add(this, static_cast<int>(i), [self, day] {
          if (DailyBonusesManager* m = self.Get()) m->SelectBonusUIButton(day.Get());
        });
      }
    }
  }
  SelectBonusUIButton(BonusButtonByIndex(currentBonusIndex));
}

DailyBonusUIButton* DailyBonusesManager::BonusButtonByIndex(int index) const {
  SceneObject* content = BonusListContent.Get();
  // The child position is taken as the day index, so the content must hold the day buttons in
  // cycle order, starting from its first child.
  SceneObject* child = content ? content->Child(index) : nullptr;
  return child ? child->Get<DailyBonusUIButton>() : nullptr;
}

void DailyBonusesManager::SelectBonusUIButton(DailyBonusUIButton* button) {
  // The old selection shrinks before the new one grows, so selecting the same button twice leaves
  // it at kSelectedScale. A null button just clears the selection and leaves the reward lines as
  // they are.
  if (DailyBonusUIButton* previous = currentSelected.Get()) previous->GetTransform().SetLocalScale(Vec3(1));
  currentSelected = button;
  if (!button) return;
  button->GetTransform().SetLocalScale(Vec3(kSelectedScale, kSelectedScale, 1));
  ShowBonusInfo(button->BonusID);
}

void DailyBonusesManager::ShowBonusInfo(int bonusID) {
  if (bonusID < 0 || bonusID >= static_cast<int>(Bonuses.size())) return;
  const DailyBonus& bonus = Bonuses[static_cast<size_t>(bonusID)];
  std::vector<Line> lines;
  // The shop's own pictures of its two currencies, when it names them.
  ShopManager* shop = ShopManager::Instance();
  std::string gems = shop && !shop->ShopIcons.Gems.empty() ? shop->ShopIcons.Gems : kGemsIcon;
  std::string money = shop && !shop->ShopIcons.Money.empty() ? shop->ShopIcons.Money : kMoneyIcon;
  // Zero amounts get no line: 5 gems, no money and no item give the single line "Gems: 5".
  if (bonus.Gems != 0) lines.push_back({"Gems: " + std::to_string(bonus.Gems), gems});
  if (bonus.Money != 0) lines.push_back({"Money: " + std::to_string(bonus.Money), money});
  if (GameItem* item = bonus.Item.Get()) lines.push_back({item->ShopVariables.Name, item->ShopVariables.ItemIcon});
  ShowBonusReward(lines);
}

void DailyBonusesManager::ClearRewardContainer() {
  SceneObject* container = ContentContainer.Get();
  if (!container) return;
  // Child 0 has to leave the container on every pass, or the loop would not end. A line the pool
  // does not take is therefore detached before it is destroyed, without relying on when
  // destruction happens.
  while (container->ChildCount() > 0) {
    SceneObject* line = container->Child(0);
    PoolManager* pools = PoolManager::TryInstance();
    if (!pools || !pools->ReturnToPool(line)) {
      line->SetParent(nullptr, false);
      SceneObject::Destroy(*line);
    }
  }
}

void DailyBonusesManager::ShowBonusReward(const std::vector<Line>& lines) {
  ClearRewardContainer();
  SceneObject* container = ContentContainer.Get();
  SceneObject* sample = InfoPrimitivePrefab.Get();
  if (!container || !sample) return;
  for (const Line& line : lines) {
    SceneObject* object = PoolManager::Instance().GetFromPool(*sample);
    if (!object) continue;
    object->SetParent(container, false);
    // A pooled line may carry the scale of its earlier use or parent, so it is reset after the
    // move.
    object->transform.SetLocalScale(Vec3(1));
    if (auto* primitive = object->Get<BonusInfoPrimitive>()) {
      primitive->InfoText = line.text;
      primitive->IconImage = line.icon;
      if (Text* t = primitive->TextView.Get()) t->text = line.text;
      ShowPicture(primitive->IconView.Get(), line.icon);
    }
  }
}

void DailyBonusesManager::ShowPicture(bay::Image* view, const std::string& name) const {
  if (!view) return;
  std::shared_ptr<const Sprite> picture = Pictures ? Pictures(name) : nullptr;
  // The shop's pictures are the second choice, after the Pictures lookup. If neither knows the
  // name, the view keeps the sprite it has.
  if (!picture) picture = shop_sprites::Get(name);
  if (picture) view->sprite = picture;
}

// Pays only; moving the cycle on and marking the day are left to ProceedCurrentBonus.
void DailyBonusesManager::ProceedBonus(const DailyBonus& bonus) {
  PlayerInfoManager::SetMoney(PlayerInfoManager::Money() + bonus.Money);
  PlayerInfoManager::SetGems(PlayerInfoManager::Gems() + bonus.Gems);
  if (GameItem* item = bonus.Item.Get()) ShopManager::Give(item, false);
}

void DailyBonusesManager::ProceedCurrentBonus() {
  if (Bonuses.empty()) return;
  // GetTodayBonus reads with a bounds-checked at(), which throws outside the list, so the index is
  // brought into range first.
  KeepIndexInCycle();
  {
    // The reward and the day's mark land in one save: a game killed after the pay but before the mark would pay
    // the day again at the next launch, one killed after the mark but before the pay would lose it. The wallet
    // stores a rise only in large steps, so the paid values are stored here too.
    BaseProfile::SaveTogether oneSave;
    ProceedBonus(GetTodayBonus());
    if (PlayerInfoManager* info = PlayerInfoManager::Instance()) info->SaveAllInfoValues();
    // The last day wraps to the first: with seven bonuses, index 6 gives 7 >= 7 and so 0, while
    // index 2 gives 3.
    currentBonusIndex = todayBonusIndex + 1 >= static_cast<int>(Bonuses.size()) ? 0 : todayBonusIndex + 1;
    bonusReceivingTime = TodayMidnight();
    BaseProfile::StoreValue(static_cast<int32_t>(currentBonusIndex), currentBonusIndexKey);
    BaseProfile::StoreValue(bonusReceivingTime, bonusReceivingTimeKey);
  }
  HideBonusesPanel();
}

}  // namespace bay
