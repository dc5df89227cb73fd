#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "economy/loadout/loadout.h"
#include "platform/core/component.h"

namespace bay {

class WeaponController;

/// Keeps the hero's loadout in the profile store under "Loadout"; sits on the hero's object.
class PlayerStoreProfile : public Component {
 public:
  static constexpr std::string_view loadoutSavingKey = "Loadout";

  Ref<WeaponController> weaponController;  ///< Not used here.

  /// Throws "PlayerStoreProfile is not initialized" when none registered.
  static PlayerStoreProfile& Instance();
  /// The loadout in use; loaded from the store on first use.
  static Loadout& CurrentLoadout();
  /// Replaces the loadout in use by the stored one, or by a fresh one when none is stored or it is unreadable.
  static void LoadLoadout();
  static void SaveLoadout();
  /// Deletes the stored loadout; the one in memory stays.
  static void ClearLoadout();
  /// The owned-weapon flag of an older storage scheme; an absent flag reads false and is written back.
  static bool GetOldWeapon(const std::string& weaponName);

  void OnCreate() { instance = this; }
  void OnDestroy();

 private:
  static inline std::unique_ptr<Loadout> currentLoadout;
  static inline Ref<PlayerStoreProfile> instance;
};

}  // namespace bay
