#pragma once
/// The daily bonus: a fixed cycle of rewards, one claim per local calendar day. On a new day the panel opens with
/// one button per day; claiming pays the current day, advances the cycle and remembers today.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class GameItem;
class Image;
class Text;
struct Sprite;

struct DailyBonus {
  std::string Icon;          ///< Picture name.
  std::string ReceivedIcon;  ///< Shown for days already passed.
  int Money = 0;
  int Gems = 0;
  Ref<GameItem> Item;  ///< Optional.
};

/// A day button; its tap is bound to `DailyBonusesManager::SelectBonusUIButton`.
class DailyBonusUIButton : public Component {
 public:
  int BonusID = 0;
  std::string Image;          ///< The name of the picture shown.
  Ref<bay::Image> ImageView;  ///< Where it is shown.
  Ref<Text> DayText;          ///< "Day 1" for the first day of the cycle, "Today" for the day a claim pays.
  void OnClick() {}
};

/// A reward line.
class BonusInfoPrimitive : public Component {
 public:
  std::string IconImage;  ///< Picture name.
  std::string InfoText;
  Ref<bay::Image> IconView;
  Ref<Text> TextView;
};

/// An older reward-line panel kept for the authored scenes; showing only clears its lines.
class BonusInfoPanelManager : public Component {
 public:
  static BonusInfoPanelManager* Instance();
  Ref<SceneObject> InfoPrimitivePrefab;
  Ref<SceneObject> GetBonusButton;
  Ref<SceneObject> ContentContainer;
  void ShowInfo();

 private:
  static inline Ref<BonusInfoPanelManager> instance;
};

class DailyBonusesManager : public Component {
 public:
  static constexpr std::string_view bonusReceivingTimeKey = "BonusReceiving";
  static constexpr std::string_view currentBonusIndexKey = "BonusIndex";
  static constexpr float kSelectedScale = 1.3f;
  static constexpr const char* kGemsIcon = "Gems";    ///< The shop's gems icon.
  static constexpr const char* kMoneyIcon = "Money";  ///< The shop's money icon.
  static constexpr const char* kTodayText = "Today";  ///< The day button of the day that a claim pays.

  using PictureLookup = std::function<std::shared_ptr<const Sprite>(const std::string&)>;

  static DailyBonusesManager* Instance();

  std::vector<DailyBonus> Bonuses;
  PictureLookup Pictures;  ///< Picture names to pictures; the shop's pictures when unset or unknown.
  Ref<SceneObject> BonusListRect;     ///< Scroll view of the day buttons; its parent is the panel.
  Ref<SceneObject> BonusListContent;  ///< The scroll content holding the day buttons.
  Ref<SceneObject> EmptyBonus;        ///< Day button template.
  Ref<SceneObject> InfoPrimitivePrefab;
  Ref<SceneObject> GetBonusButton;
  Ref<SceneObject> ContentContainer;

  /// Stores today as the last claim day, with nothing paid and the cycle where it is (scripted play).
  static void StoreClaimedToday();

  bool SomeBonusAvailable() const;
  void Init();
  void ShowBonusesPanel();
  void HideBonusesPanel();
  void SelectBonusUIButton(DailyBonusUIButton* button);
  void ProceedCurrentBonus();
  void ProceedBonus(const DailyBonus& bonus);
  const DailyBonus& GetTodayBonus() const { return Bonuses.at(static_cast<size_t>(todayBonusIndex)); }
  DailyBonusUIButton* BonusButtonByIndex(int index) const;
  void ShowBonusInfo(int bonusID);
  void ClearRewardContainer();
  void GenerateBonusList();
  DailyBonusUIButton* CurrentSelected() const { return currentSelected.Get(); }

  void OnCreate();
  void OnStart();
  void OnDestroy();

 private:
  struct Line {
    std::string text;
    std::string icon;
  };
  void ShowBonusReward(const std::vector<Line>& lines);
  SceneObject* Panel() const;
  void KeepIndexInCycle();
  void ShowPicture(bay::Image* view, const std::string& name) const;

  int currentBonusIndex = 0;
  int todayBonusIndex = 0;
  int64_t bonusReceivingTime = 0;
  Ref<DailyBonusUIButton> currentSelected;
  bool inited = false;
  bool pausedByPanel = false;
  static inline Ref<DailyBonusesManager> instance;
};

}  // namespace bay
