#pragma once
/// A long-running goal that listens to the game events while it is active, counts towards a target, and when earned
/// saves its record, shows a popup, plays a sound and pays its reward. Kinds override the handlers they need.

#include <string>
#include <string_view>

#include "missions/engine/universal_reward.h"
#include "missions/events/i_event.h"
#include "platform/core/component.h"
#include "runtime/profile/corsava_serializier.h"

namespace bay {

class GameItem;

class Achievement : public Component, public IEvent {
 public:
  /// The saved progress.
  struct SaveLoadAchievmentStruct {
    static constexpr std::string_view kProfileType = "Achievement+SaveLoadAchievmentStruct";
    bool isDone = false;
    int achiveCounter = 0;
    int achiveTarget = 0;  ///< 0: no progress bar.

    SaveLoadAchievmentStruct() = default;
    SaveLoadAchievmentStruct(bool complite, int counter, int target)
        : isDone(complite), achiveCounter(counter), achiveTarget(target) {}
    void WriteMembers(JsonValue& o) const;
    void ReadMembers(const JsonValue& o);
  };

  std::string achievementName = "NoNameAchievment";  ///< Also the storage key and the popup title.
  std::string achievementDiscription = "NoNameAchievment";
  std::string achievementPicture;  ///< Picture name; empty for none.
  SaveLoadAchievmentStruct achiveParams;
  UniversalReward Rewards;

  virtual void Init();
  virtual void SaveAchiev();
  virtual void LoadAchiev();
  virtual void AchievComplite();
  void BuyItemEvent(GameItem* /*item*/) {}
  bool IsDone() const { return achiveParams.isDone; }
  /// Leaves the bus's lists, which hold plain pointers.
  virtual void OnDestroy();

 protected:
  /// Reads the stored record with the current one as default. When the read fails the record starts again and is
  /// stored, after a log line when `logFailure`; false then.
  bool ReadOrStartAgain(bool logFailure);
};

}  // namespace bay
