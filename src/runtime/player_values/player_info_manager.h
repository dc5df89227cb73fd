#pragma once

#include <array>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "runtime/profile/corsava_serializier.h"

namespace bay {

class Scene;

/// The player's wallet and progress values; the member name is part of the profile key.
enum class PlayerInfoType {
  Money = 0,
  Gems = 1,
  Experience = 2,
  LvL = 3,
  VipLvL = 4,
  UpgradePoints = 5,
  AllReceivedGems = 6,
  TotalReceivedMoney = 7,
  TotalSpentMoney = 8,
  TotalTimeInGame = 9,
};

template <>
struct ProfileEnum<PlayerInfoType> {
  static constexpr std::string_view kTypeName = "Game.Character.PlayerInfoType";
  static const std::array<std::pair<PlayerInfoType, std::string_view>, 10>& Members();
};

/// Keeps money, gems, experience, level and the other player values within their limits, with the VIP bonus, and
/// stores each one when it has risen by its save step. One copy lives across scene changes.
class PlayerInfoManager : public Component {
 public:
  using OnInfoValueChanged = std::function<void(int)>;

  static constexpr int UniversalMaxValue = 1000000;
  static constexpr int MoneyMaxValue = 2147000000;
  static constexpr int VipLvLmaxValue = 10;
  static constexpr int LevelMaxValue = 50;
  static constexpr float MoneyVipMultipler = 10;  ///< Percent per VIP level.
  static constexpr float ExpVipMultipler = 20;    ///< Percent per VIP level.
  static constexpr std::string_view SavedInfoSubstring = "PlayerInfo";
  static constexpr int kTypeCount = 10;
  static constexpr int kExecutionOrder = -800;  ///< Value displays read the values in their enable callbacks.

  /// One value with its limits (inclusive), VIP rate (percent per level) and save step.
  class InfoItem {
   public:
    InfoItem() = default;
    InfoItem(int startValue, int minValue, int maxValue, float vipMultipler, int changeToSave);
    /// Copies limits, rate, step and value; the copy counts as saved at that value.
    InfoItem(const InfoItem& other);
    InfoItem& operator=(const InfoItem& other) = default;

    int Value() const { return currentValue; }
    /// Changes by the difference, without the VIP bonus.
    void SetValue(int value) { ChangeCurrentValue(value - currentValue, false, 0); }
    void ChangeCurrentValue(int amount, bool useVipMultipler, int vipLevel);
    bool AvaibleToSave() const;
    void OnValueSave() { lastSavedValue = currentValue; }
    float GetVipMult(int vipLevel) const { return vipMultipler * static_cast<float>(vipLevel); }
    int GetMaxValue() const { return maxValue; }
    int GetLastValueChange() const { return lastValueChange; }

   private:
    int minValue = 0;
    int maxValue = UniversalMaxValue;
    float vipMultipler = 1;
    int changeToSave = 1;
    int currentValue = 0;
    int lastSavedValue = 0;
    int lastValueChange = 0;
  };

  PlayerInfoManager() = default;
  PlayerInfoManager(const PlayerInfoManager& other) : Component(other) {}

  static PlayerInfoManager* Instance() { return instance.Get(); }
  static std::string Key(PlayerInfoType type);
  static const std::map<PlayerInfoType, InfoItem>& ItemDefaultValues();
  static const std::array<PlayerInfoType, 4> NotClearedInfo;

  static int Money() { return Get(PlayerInfoType::Money); }
  static void SetMoney(int v) { Set(PlayerInfoType::Money, v); }
  static int Gems() { return Get(PlayerInfoType::Gems); }
  static void SetGems(int v) { Set(PlayerInfoType::Gems, v); }
  static int AllRecievedGems() { return Get(PlayerInfoType::AllReceivedGems); }
  static void SetAllRecievedGems(int v) { Set(PlayerInfoType::AllReceivedGems, v); }
  static int Experience() { return Get(PlayerInfoType::Experience); }
  static void SetExperience(int v) { Set(PlayerInfoType::Experience, v); }
  static int Level() { return Get(PlayerInfoType::LvL); }
  static void SetLevel(int v) { Set(PlayerInfoType::LvL, v); }
  static int VipLevel() { return Get(PlayerInfoType::VipLvL); }
  static void SetVipLevel(int v) { Set(PlayerInfoType::VipLvL, v); }
  static int UpgradePoints() { return Get(PlayerInfoType::UpgradePoints); }
  static void SetUpgradePoints(int v) { Set(PlayerInfoType::UpgradePoints, v); }
  static int TotalReceivedMoney() { return Get(PlayerInfoType::TotalReceivedMoney); }
  static void SetTotalReceivedMoney(int v) { Set(PlayerInfoType::TotalReceivedMoney, v); }
  static int TotalSpentMoney() { return Get(PlayerInfoType::TotalSpentMoney); }
  static void SetTotalSpentMoney(int v) { Set(PlayerInfoType::TotalSpentMoney, v); }
  static int TotalTimeInGame() { return Get(PlayerInfoType::TotalTimeInGame); }
  static void SetTotalTimeInGame(int v) { Set(PlayerInfoType::TotalTimeInGame, v); }

  int GetInfoValue(PlayerInfoType type) const;
  void SetInfoValue(PlayerInfoType type, int value);
  void ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler);
  int GetMaxValue(PlayerInfoType type) const;
  float GetVipMult(PlayerInfoType type) const;
  void AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged callback);
  void AddSpendMoney(int money);
  const InfoItem& Item(PlayerInfoType type) const { return InfoItems.at(type); }

  /// The wallet part of the progress reset: gems become every gem ever received.
  static void ClearPlayerInfo();
  void InitInfoDictionary();
  /// Stores every value in one save; each value's save step then counts from what was stored.
  void SaveAllInfoValues();

  void OnCreate();
  void OnDestroy();
  void OnPause(bool paused);
  void OnQuit();

 private:
  static int Get(PlayerInfoType type) { return ExistingInstance().GetInfoValue(type); }
  static void Set(PlayerInfoType type, int value) { ExistingInstance().SetInfoValue(type, value); }
  static PlayerInfoManager& ExistingInstance();
  void AfterChange(PlayerInfoType type);
  /// Adds to the money the coins left in the balance that the menu's coins store once kept apart, and clears it.
  void TakeInStoredCoins();
  void OnSceneLoaded(Scene& scene);
  void OnSceneUnloaded(Scene& scene);
  void OnGemsChanged(int value);
  void OnMoneyChanged(int value);

  std::map<PlayerInfoType, InfoItem> InfoItems;
  std::map<PlayerInfoType, std::vector<OnInfoValueChanged>> infoEvents;
  bool registered = false;

  static inline Ref<PlayerInfoManager> instance;
};

}  // namespace bay
