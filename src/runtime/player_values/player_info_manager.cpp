/*
 * Keeps each player value as a bounded item in memory and mirrors it to the profile. SetInfoValue
 * and ChangeInfoValue alter the item first, then AfterChange stores it if it has risen far enough
 * and calls its listeners. While the game or menu scene is loaded, listeners on gems and money
 * feed the lifetime totals; unloading such a scene drops all listeners and stores everything, as
 * do pausing and quitting. OnCreate has to fill the items before the static getters and setters
 * are used.
 */
#include "runtime/player_values/player_info_manager.h"

#include <algorithm>
#include <cstdint>

#include "economy/menu_profile/save_data.h"
#include "hud/game/ui_game.h"
#include "platform/core/scene.h"
#include "platform/storage/preferences.h"
#include "platform/math/math.h"
#include "runtime/flow/constants.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

constexpr int kPausePanelTag = 3;

bool IsWalletScene(const Scene& scene) { return scene.Name() == kGameScene || scene.Name() == kMenuScene; }

/// The change from `current` to `value`, saturated: a stored number at the far end of the range must still land
/// at the limit on its own side.
int DifferenceTo(int value, int current) {
  // With INT32_MIN stored and a current level of 1 the difference is -2147483649, which an int
  // cannot hold; it becomes -2147483648 and ChangeCurrentValue then stops at the minimum of 1.
  return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(value) - current, INT32_MIN, INT32_MAX));
}

}  // namespace

const std::array<std::pair<PlayerInfoType, std::string_view>, 10>& ProfileEnum<PlayerInfoType>::Members() {
  static const std::array<std::pair<PlayerInfoType, std::string_view>, 10> members{{
      {PlayerInfoType::Money, "Money"},
      {PlayerInfoType::Gems, "Gems"},
      {PlayerInfoType::Experience, "Experience"},
      {PlayerInfoType::LvL, "LvL"},
      {PlayerInfoType::VipLvL, "VipLvL"},
      {PlayerInfoType::UpgradePoints, "UpgradePoints"},
      {PlayerInfoType::AllReceivedGems, "AllReceivedGems"},
      {PlayerInfoType::TotalReceivedMoney, "TotalReceivedMoney"},
      {PlayerInfoType::TotalSpentMoney, "TotalSpentMoney"},
      {PlayerInfoType::TotalTimeInGame, "TotalTimeInGame"},
  }};
  return members;
}

// These survive ClearPlayerInfo. AllReceivedGems has to be among them, because the reset reads it
// after clearing the rest to work out the new gems.
const std::array<PlayerInfoType, 4> PlayerInfoManager::NotClearedInfo{
    PlayerInfoType::AllReceivedGems, PlayerInfoType::TotalReceivedMoney, PlayerInfoType::TotalSpentMoney,
    PlayerInfoType::TotalTimeInGame};

// ---- InfoItem ----

PlayerInfoManager::InfoItem::InfoItem(int startValue, int minValue, int maxValue, float vipMultipler, int changeToSave)
    : minValue(minValue),
      maxValue(maxValue),
      vipMultipler(vipMultipler),
      changeToSave(changeToSave),
      currentValue(startValue),
      lastSavedValue(startValue) {}

PlayerInfoManager::InfoItem::InfoItem(const InfoItem& other)
    : minValue(other.minValue),
      maxValue(other.maxValue),
      vipMultipler(other.vipMultipler),
      changeToSave(other.changeToSave),
      currentValue(other.currentValue),
      lastSavedValue(other.currentValue) {}

// The bonus is added on top of the amount: at a rate of 10 and VIP level 3, 500 earns 10 * 3 * 500
// / 100 = 150 more, so 650 is applied. A negative amount grows in the same way.
void PlayerInfoManager::InfoItem::ChangeCurrentValue(int amount, bool useVipMultipler, int vipLevel) {
  if (useVipMultipler) {
    // Single precision in this order, as the bonus has always been computed.
    float bonus = vipMultipler * static_cast<float>(vipLevel) * static_cast<float>(amount) / 100.0f;
    amount = FloatToInt(bonus + static_cast<float>(amount));
  }
  // Recorded after the bonus but before the limits: taking 300 from a value of 100 with minimum 0
  // records -300, though the value falls by only 100.
  lastValueChange = amount;
  // Summed in 64 bits because money may stand at 2147000000, where adding 1000000 would overflow
  // an int before the limit could apply.
  int64_t sum = static_cast<int64_t>(currentValue) + amount;
  currentValue = static_cast<int>(std::clamp<int64_t>(sum, minValue, maxValue));
}

bool PlayerInfoManager::InfoItem::AvaibleToSave() const {
  // Only a rise counts. Money saved at 5000 with a step of 1000 is due at 6000, not at 5999; a
  // fall is never due here and waits for SaveAllInfoValues.
  return static_cast<int64_t>(currentValue) - lastSavedValue >= changeToSave;
}

// ---- PlayerInfoManager ----

std::string PlayerInfoManager::Key(PlayerInfoType type) {
  for (const auto& [member, name] : ProfileEnum<PlayerInfoType>::Members())
    if (member == type) return std::string(name) + std::string(SavedInfoSubstring);
  // A number outside the enum still gets a key of its own, such as "12PlayerInfo" for 12.
  return std::to_string(static_cast<int>(type)) + std::string(SavedInfoSubstring);
}

// Types without a row get the default item: 0 to 1000000, rate 1 and step 1, so any rise of gems
// is stored at once.
const std::map<PlayerInfoType, PlayerInfoManager::InfoItem>& PlayerInfoManager::ItemDefaultValues() {
  static const std::map<PlayerInfoType, InfoItem> table{
      {PlayerInfoType::Money, InfoItem(0, 0, MoneyMaxValue, MoneyVipMultipler, 1000)},
      {PlayerInfoType::Experience, InfoItem(0, 0, UniversalMaxValue, ExpVipMultipler, 1000)},
      {PlayerInfoType::LvL, InfoItem(1, 1, LevelMaxValue, 1, 1)},
      {PlayerInfoType::VipLvL, InfoItem(0, 0, VipLvLmaxValue, 1, 1)},
      {PlayerInfoType::TotalSpentMoney, InfoItem(0, -UniversalMaxValue, UniversalMaxValue, 0, 1000)},
  };
  return table;
}

PlayerInfoManager& PlayerInfoManager::ExistingInstance() {
  if (PlayerInfoManager* p = instance.Get()) return *p;
  throw NullReferenceError("PlayerInfoManager is not initialized");
}

void PlayerInfoManager::OnCreate() {
  // A second manager removes its own object and leaves `registered` false, so its OnDestroy does
  // not touch the subscriptions.
  if (instance) {
    SceneObject::Destroy(Owner());
    return;
  }
  instance = this;
  registered = true;
  SceneManager::sceneLoaded.Add(this, &PlayerInfoManager::OnSceneLoaded);
  SceneManager::sceneUnloaded.Add(this, &PlayerInfoManager::OnSceneUnloaded);
  // The items must exist before the coins are taken in, since that looks up the money item with
  // `at`, which throws on a missing key.
  InitInfoDictionary();
  TakeInStoredCoins();
  if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
}

void PlayerInfoManager::TakeInStoredCoins() {
  if (!Preferences::HasKey(SaveData::kCoinsKey)) return;
  const int coins = Preferences::GetInt(SaveData::kCoinsKey, 0);
  // One save holds the new wallet and the cleared balance, so a game killed here neither loses nor doubles them.
  BaseProfile::SaveTogether oneSave;
  if (coins > 0) {
    InfoItem& money = InfoItems.at(PlayerInfoType::Money);
    // Changed on the item directly, so no listener runs and the received total does not count
    // these coins. The store below does not wait for the save step.
    money.ChangeCurrentValue(coins, false, 0);
    BaseProfile::StoreValue(static_cast<int32_t>(money.Value()), Key(PlayerInfoType::Money));
    money.OnValueSave();
  }
  Preferences::DeleteKey(SaveData::kCoinsKey);
}

void PlayerInfoManager::OnDestroy() {
  if (!registered) return;
  SceneManager::sceneLoaded.Remove(this, &PlayerInfoManager::OnSceneLoaded);
  SceneManager::sceneUnloaded.Remove(this, &PlayerInfoManager::OnSceneUnloaded);
  UIGame::OnPausePanelOpen.Remove(this, kPausePanelTag);
  if (instance.Get() == this) instance = nullptr;
}

void PlayerInfoManager::InitInfoDictionary() {
  const auto& defaults = ItemDefaultValues();
  for (int i = 0; i < kTypeCount; ++i) {
    auto type = static_cast<PlayerInfoType>(i);
    auto found = defaults.find(type);
    InfoItem item = found != defaults.end() ? InfoItem(found->second) : InfoItem();
    InfoItems.insert_or_assign(type, item);
    InfoItem& live = InfoItems.at(type);
    int stored = BaseProfile::ResolveValue<int32_t>(Key(type), item.Value());
    // Loading goes through the limits, so an out-of-range stored number is pulled back in. The
    // save mark stays at the default: after loading 5000 money, the next change that leaves at
    // least 1000 is stored whatever its size.
    live.ChangeCurrentValue(DifferenceTo(stored, live.Value()), false, 0);
  }
}

int PlayerInfoManager::GetInfoValue(PlayerInfoType type) const {
  auto it = InfoItems.find(type);
  return it == InfoItems.end() ? 0 : it->second.Value();
}

void PlayerInfoManager::SetInfoValue(PlayerInfoType type, int value) {
  InfoItem& item = InfoItems.at(type);
  item.ChangeCurrentValue(DifferenceTo(value, item.Value()), false, 0);
  AfterChange(type);
}

void PlayerInfoManager::ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler) {
  InfoItems.at(type).ChangeCurrentValue(amount, useVipMultipler, GetInfoValue(PlayerInfoType::VipLvL));
  AfterChange(type);
}

void PlayerInfoManager::AfterChange(PlayerInfoType type) {
  InfoItem& item = InfoItems.at(type);
  if (item.AvaibleToSave()) {
    BaseProfile::StoreValue(static_cast<int32_t>(item.Value()), Key(type));
    item.OnValueSave();
  }
  auto listeners = infoEvents.find(type);
  if (listeners == infoEvents.end()) return;
  // A callback may subscribe more callbacks; they wait for the next change.
  std::vector<OnInfoValueChanged> copy = listeners->second;
  // Read once, so every callback gets the same number even if one of them changes the value again.
  int value = item.Value();
  for (auto& callback : copy)
    if (callback) callback(value);
}

int PlayerInfoManager::GetMaxValue(PlayerInfoType type) const { return InfoItems.at(type).GetMaxValue(); }

float PlayerInfoManager::GetVipMult(PlayerInfoType type) const {
  return InfoItems.at(type).GetVipMult(GetInfoValue(PlayerInfoType::VipLvL));
}

void PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged callback) {
  // Duplicates are not filtered: a callback added twice runs twice per change, until a scene
  // unload clears the lists.
  infoEvents[type].push_back(std::move(callback));
}

void PlayerInfoManager::AddSpendMoney(int money) { SetTotalSpentMoney(TotalSpentMoney() + money); }

void PlayerInfoManager::ClearPlayerInfo() {
  for (const auto& [type, name] : ProfileEnum<PlayerInfoType>::Members())
    if (std::find(NotClearedInfo.begin(), NotClearedInfo.end(), type) == NotClearedInfo.end())
      BaseProfile::ClearValue(Key(type));
  // Read from the profile rather than from the live items, so the reset also works with no manager
  // running. With 100 gems ever received and 40 left, the player restarts with 100.
  int allGems = BaseProfile::ResolveValue<int32_t>(Key(PlayerInfoType::AllReceivedGems), 0);
  BaseProfile::StoreValue(allGems, Key(PlayerInfoType::Gems));
  // Reloading comes last so that the live items pick up the cleared values and the new gems;
  // listeners are not told.
  if (PlayerInfoManager* p = instance.Get()) p->InitInfoDictionary();
}

void PlayerInfoManager::SaveAllInfoValues() {
  if (instance.Get() != this) return;
  BaseProfile::SaveTogether oneSave;
  for (auto& [type, item] : InfoItems) {
    BaseProfile::StoreValue(static_cast<int32_t>(item.Value()), Key(type));
    // The save step counts from this store: after a fall, a later rise of one step would otherwise wait until it
    // passed the higher value stored before, and a killed game would lose it.
    item.OnValueSave();
  }
}

void PlayerInfoManager::OnGemsChanged(int) {
  // The argument is the new value, so the size of the change has to come from the item. Spending
  // gems leaves the total alone.
  int change = InfoItems.at(PlayerInfoType::Gems).GetLastValueChange();
  if (change > 0) SetAllRecievedGems(AllRecievedGems() + change);
}

void PlayerInfoManager::OnMoneyChanged(int) {
  int change = InfoItems.at(PlayerInfoType::Money).GetLastValueChange();
  if (change >= 0) SetTotalReceivedMoney(TotalReceivedMoney() + change);
}

void PlayerInfoManager::OnSceneLoaded(Scene& scene) {
  if (!IsWalletScene(scene)) return;
  AddOnValueChangedEvent(PlayerInfoType::Gems, [this](int v) { OnGemsChanged(v); });
  AddOnValueChangedEvent(PlayerInfoType::Money, [this](int v) { OnMoneyChanged(v); });
  if (scene.Name() == kGameScene) {
    // Each visit to the city would otherwise add one more save to every pause.
    UIGame::OnPausePanelOpen.Remove(this, kPausePanelTag);
    UIGame::OnPausePanelOpen.Add(this, kPausePanelTag, [this] { SaveAllInfoValues(); });
  }
}

void PlayerInfoManager::OnSceneUnloaded(Scene& scene) {
  if (!IsWalletScene(scene)) return;
  // Drops the callbacks of all subscribers, not just the two added on load, so whoever still wants
  // changes must subscribe again after the next load.
  infoEvents.clear();
  SaveAllInfoValues();
}

void PlayerInfoManager::OnPause(bool paused) {
  if (paused) SaveAllInfoValues();
}

void PlayerInfoManager::OnQuit() { SaveAllInfoValues(); }

}  // namespace bay
