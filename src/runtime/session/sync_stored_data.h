#pragma once

#include <string>

#include "platform/core/component.h"

namespace bay {

class SceneObject;

/// Carries money and experience over to a new build once, through exchange rates, when the stored version key
/// differs from this build's; the rest of the progress is reset. Settings that earlier builds stored wrongly are
/// put right once per profile, apart from the progress: a new settings mend never resets progress.
class SyncStoredData : public Component {
 public:
  static constexpr const char* VersionKeyHesh = "VersionKey";  ///< A plain preference, not a profile entry.
  static constexpr int kOldWeaponPayback = 3000;               ///< Money per weapon owned in the old scheme.
  static constexpr float kPanelTime = 5;                       ///< s the panel shows after start.
  static constexpr const char* kSettingsMendedKey = "SettingsMended";  ///< A plain preference: the mends done.
  static constexpr int kSettingsMends = 1;                            ///< The mends this build knows.

  bool work = false;            ///< The migration runs only when set.
  std::string VersionKey;       ///< This build's version key.
  float MoneyExchangeRate = 1;  ///< New money per old unit.
  float ExpExchangeRate = 1;    ///< New experience per old unit.
  std::string debug;            ///< The status text.
  Ref<SceneObject> Panel;       ///< Shown while the migration runs.

  int currentMoney = 0, currentSP = 0, currentExp = 0;
  int newMoney = 0, newExp = 0;

  void OnStart();
  void ClearAllPrefs();
  void DisablePanel();

 private:
  void Migrate();
  static void MendSettings();
};

}  // namespace bay
