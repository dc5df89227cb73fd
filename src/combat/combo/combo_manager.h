#pragma once

#include <string>

#include "combat/weapons/weapon_name_list.h"
#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

class HitEntity;

/// The kill-combo counter. Only its combo events and the meter's state exist so far; counting comes with combat.
class ComboManager : public Component {
 public:
  struct ComboInfo {
    WeaponNameList WeaponNameInList = WeaponNameList::None;
    int ComboMultiplier = 0;
    HitEntity* LastVictim = nullptr;
  };

  static ComboManager* Instance() { return instance.Get(); }

  Event<const ComboInfo&> OverallComboEvent;
  Event<const ComboInfo&> WeaponComboEvent;

  void UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff) {
    meterShown = !turnOff;
    meterMultiplier = comboMult;
    meterWeapon = weaponName;
  }
  bool MeterShown() const { return meterShown; }
  int MeterMultiplier() const { return meterMultiplier; }
  const std::string& MeterWeapon() const { return meterWeapon; }

  void OnCreate() {
    if (!instance) instance = this;
  }
  void OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
  }

 private:
  bool meterShown = false;
  int meterMultiplier = 0;
  std::string meterWeapon;
  static inline Ref<ComboManager> instance;
};

}  // namespace bay
