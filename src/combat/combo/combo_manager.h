#pragma once
/// Counts the player's kills in chains: every kill inside the window extends the overall chain, consecutive kills
/// with one weapon the per-weapon chain. Listeners (buffs, a combo task) hear of each counted kill and drive the
/// on-screen meter, which the manager hides and whose time bar it runs.

#include <string>
#include <utility>
#include <vector>

#include "combat/weapons/weapon_name_list.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace bay {

class HitEntity;
class Player;
class WeaponController;

class ComboManager : public Component {
 public:
  static constexpr int kExecutionOrder = -40;  ///< Wakes before the buff controllers that subscribe to it.
  static constexpr float kPedestrianWindowSeconds = 90;

  struct ComboInfo {
    WeaponNameList WeaponNameInList = WeaponNameList::None;
    int ComboMultiplier = 0;
    HitEntity* LastVictim = nullptr;
    /// The vehicle the hero drove when it made the kill; empty on foot or when a power made it.
    std::string Vehicle;
    /// The weapon's or power's name as the player reads it; empty when none is known.
    std::string WeaponName;
    /// What the meter names: the vehicle, else the weapon or power, else the weapon's name in the list.
    std::string KilledWith() const;
  };
  using ComboDelegate = Event<const ComboInfo&>;

  static ComboManager* Instance();

  bool DebugLog = false;
  float MaxTimeBetweenKills = 3;
  bool AutoCalculateMaxTime = true;
  float AutoCalculateMult = 1;
  Ref<SceneObject> ComboPanel;
  Ref<Text> ComboMeterText;
  Ref<Slider> ComboMeterSlider;
  float ComboMeterUpdateCooldown = 0.01f;
  /// What the meter calls a kill that a power made rather than a weapon in hand.
  std::vector<std::pair<WeaponNameList, std::string>> PowerNames;
  ComboDelegate OverallComboEvent;
  ComboDelegate WeaponComboEvent;

  const ComboInfo& WeaponComboInfo() const { return weaponComboInfo; }
  const ComboInfo& OverallComboInfo() const { return overallComboInfo; }
  float Window() const { return maxTimeBetweenKills; }

  void OnCreate();
  void OnStart();
  void OnFrame();
  void OnDestroy();

  void ComboCount(HitEntity* enemy);
  void OnPlayerDie(float deathTime);
  void ResetAllCombos();
  void ResetWeaponCombo();
  void ResetOverallCombo();
  void UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff);
  float TimeLeft() const;
  float KillingDellay() const;

  /// What the meter says, kept also where no meter is placed.
  bool MeterShown() const { return meterShown; }
  const std::string& MeterWeapon() const { return meterWeapon; }

 private:
  std::string PowerName(WeaponNameList power) const;
  bool MeterComplete() const { return ComboPanel && ComboMeterText && ComboMeterSlider; }
  void SetMeterActive(bool on);

  Ref<Player> player;
  Ref<WeaponController> weaponController;
  WeaponNameList previousWeapon = WeaponNameList::None;
  float maxTimeBetweenKills = 3;
  float previousKillTime = 0;
  float previousComboMeterUpdateTime = -1e9f;  ///< No update yet.
  ComboInfo weaponComboInfo;
  ComboInfo overallComboInfo;
  bool raisingKill = false;
  bool shownThisKill = false;
  bool subscribed = false;

  bool meterShown = false;
  std::string meterWeapon;
  static inline Ref<ComboManager> instance;
};

/// Moves its object under the combo manager's when it starts; the buffs of special weapons sit under it.
class CombosPlaceholder : public Component {
 public:
  void OnStart();
};

}  // namespace bay
