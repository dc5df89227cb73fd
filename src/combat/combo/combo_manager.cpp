/*
 * Keeps two kill counters, one across all weapons and one for repeated use of the same weapon, and
 * hands them to listeners through two events. A kill reaches ComboCount, which updates the
 * counters, stamps the time and raises the events; a listener may call UpdateComboMeter from
 * inside that raise. OnFrame watches the same time stamp and, once the window has run out, hides
 * the meter and clears the counters, as the hero's death also does. previousWeapon links the
 * parts: while it is None, the next kill counts whatever the time.
 */
#include "combat/combo/combo_manager.h"

#include <algorithm>

#include "combat/entities/entity_manager.h"
#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_die_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "runtime/quality/quality_manager.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {

namespace {
float Now() { return static_cast<float>(Time::Now()); }
}  // namespace

// Searches the scene when no manager has registered yet, so a caller that runs before OnCreate
// still finds it. The result is null when the scene has none.
ComboManager* ComboManager::Instance() {
  if (!instance) instance = SceneObject::FindOfType<ComboManager>();
  return instance.Get();
}

void ComboManager::OnCreate() {
  if (!instance) instance = this;
}

void ComboManager::OnStart() {
  if (DebugLog) Log::Info("Combo manager started");
  EntityManager::Instance().PlayerKillEvent.Add(this, &ComboManager::ComboCount);
  if (PlayerDieManager* deaths = PlayerDieManager::Instance()) deaths->PlayerDiedEvent.Add(this, &ComboManager::OnPlayerDie);
  // OnDestroy unsubscribes only when this is set, so a manager destroyed before its start leaves
  // the events alone.
  subscribed = true;
  if (PlayerInteractionsManager* pim = PlayerInteractionsManager::Instance()) {
    player = pim->CurrentPlayer();
    if (Player* p = player.Get()) weaponController = p->Owner().Get<WeaponController>();
  }
  if (AutoCalculateMaxTime) {
    // A cap of 0 or less would divide by nothing: the window then stays as authored.
    const int cap = QualityManager::CountPedestrians();
    // The division is done in whole numbers: a cap of 25 gives 90 / 25 = 3, which
    // AutoCalculateMult then scales.
    if (cap > 0) MaxTimeBetweenKills = AutoCalculateMult * static_cast<float>(static_cast<int>(kPedestrianWindowSeconds) / cap);
  }
  // The code below reads this copy, so changing MaxTimeBetweenKills after the start has no effect
  // on the window.
  maxTimeBetweenKills = MaxTimeBetweenKills;
  if (MeterComplete())
    SetMeterActive(false);
  else
    Log::Warning("Some components of ComboManager was NOT be seted. It's may cause some problems.");
}

void ComboManager::OnDestroy() {
  if (subscribed) {
    EntityManager::Instance().PlayerKillEvent.Remove(this, &ComboManager::ComboCount);
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
      deaths->PlayerDiedEvent.Remove(this, &ComboManager::OnPlayerDie);
  }
  // A second manager never took the slot in OnCreate, so its destruction must not clear the first
  // one's registration.
  if (instance.Get() == this) instance = nullptr;
}

std::string ComboManager::ComboInfo::KilledWith() const {
  if (!Vehicle.empty()) return Vehicle;
  return WeaponName.empty() ? std::string(EnumName(WeaponNameInList)) : WeaponName;
}

// The first matching entry wins. A power without an entry gives an empty name, and KilledWith then
// falls back to the name in the list.
std::string ComboManager::PowerName(WeaponNameList power) const {
  for (const auto& [member, name] : PowerNames)
    if (member == power) return name;
  return {};
}

void ComboManager::ComboCount(HitEntity* enemy) {
  // Destroyed vehicles are not kills here: they return before the time stamp, so they neither
  // extend a chain nor renew its window.
  if (!enemy || dynamic_cast<VehicleStatus*>(enemy)) return;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // Aboard from the moment he takes the vehicle: a tank or a mech has no seat for the hero to settle into.
  const bool inVehicle = interactions && interactions->inVehicle;
  WeaponNameList w = WeaponNameList::None;
  const bool counted = previousWeapon == WeaponNameList::None || KillingDellay() <= maxTimeBetweenKills;
  if (counted) {
    w = enemy->KilledByAbillity;
    std::string vehicle;
    std::string weaponName = PowerName(w);
    if (w == WeaponNameList::None && inVehicle) {
      // The vehicle made the kill, not the weapon the hero holds inside it: the kill adds nothing to that weapon's
      // chain, and the meter names the vehicle.
      DrivableVehicle* driven = interactions->LastDrivableVehicle.Get();
      vehicle = driven && !driven->ShownName().empty() ? driven->ShownName() : "Vehicle";
    } else if (w == WeaponNameList::None) {
      if (WeaponController* wc = weaponController.Get())
        if (Weapon* current = wc->CurrentWeapon()) {
          w = current->WeaponNameInList;
          weaponName = current->Name;
        }
    }
    overallComboInfo = {w, overallComboInfo.ComboMultiplier + 1, enemy, vehicle, weaponName};
    // Kills with A, A, B give 1, 2, 1 here and 1, 2, 3 in the overall chain. A vehicle kill has
    // weapon None, so one between two kills with A makes the second start again at 1.
    weaponComboInfo = {w, w == previousWeapon ? weaponComboInfo.ComboMultiplier + 1 : 1, enemy, vehicle, weaponName};
  }
  // Stamped before the events are raised, so a listener that asks for TimeLeft gets the full new
  // window.
  previousKillTime = Now();
  previousWeapon = w;
  // Several listeners answer one kill: one that shows it is not undone by another that does not match.
  raisingKill = true;
  // Cleared for each kill: a hide that comes before any show still works, and only a hide after a
  // show in the same raise is ignored.
  shownThisKill = false;
  OverallComboEvent.Raise(overallComboInfo);
  // A vehicle kill belongs to no weapon, so listeners of the weapon chain are not told of it.
  if (!inVehicle) WeaponComboEvent.Raise(weaponComboInfo);
  raisingKill = false;
  if (DebugLog) {
    Log::Info("{} killed. X{} overallCOMBO by {}", enemy->Owner().name, overallComboInfo.ComboMultiplier,
              EnumName(overallComboInfo.WeaponNameInList));
    Log::Info("{} killed. X{} weaponCOMBO by {}", enemy->Owner().name, weaponComboInfo.ComboMultiplier,
              EnumName(weaponComboInfo.WeaponNameInList));
  }
}

void ComboManager::OnPlayerDie(float) { ResetAllCombos(); }

void ComboManager::ResetAllCombos() {
  UpdateComboMeter(0, "", true);
  ResetWeaponCombo();
  ResetOverallCombo();
}

// Clears the weapon and the count only; the last victim and the names stay, so a multiplier of 0
// is the sign that no chain runs. The overall count is untouched.
void ComboManager::ResetWeaponCombo() {
  previousWeapon = WeaponNameList::None;
  weaponComboInfo.WeaponNameInList = WeaponNameList::None;
  weaponComboInfo.ComboMultiplier = 0;
}

// Clearing previousWeapon also affects the weapon chain: the next kill with a listed weapon
// differs from None and starts that chain at 1.
void ComboManager::ResetOverallCombo() {
  previousWeapon = WeaponNameList::None;
  overallComboInfo.WeaponNameInList = WeaponNameList::None;
  overallComboInfo.ComboMultiplier = 0;
}

// With a window of 3 and a kill at 10, this gives 1 at time 12 and stays at 0 from 13 on.
float ComboManager::TimeLeft() const { return std::max(previousKillTime + maxTimeBetweenKills - Now(), 0.0f); }
float ComboManager::KillingDellay() const { return Now() - previousKillTime; }

void ComboManager::OnFrame() {
  if (KillingDellay() > maxTimeBetweenKills) ResetAllCombos();
  const float left = TimeLeft();
  // Catches the last millisecond, when the strict comparison above does not yet hold. Setting
  // previousKillTime to 0 marks the expiry as handled, so this block does not run again until
  // another kill.
  if (left <= 0.001f && previousKillTime != 0) {
    UpdateComboMeter(0, "", true);
    previousKillTime = 0;
  }
  // The bar shows the share of the window that is left, 1.5 of 3 being 0.5. A window of 0 is
  // skipped because it would be the divisor.
  if (Slider* s = ComboMeterSlider.Get(); s && s->Owner().ActiveInHierarchy() && maxTimeBetweenKills > 0)
    s->SetValueWithoutNotify(left / maxTimeBetweenKills);
}

void ComboManager::SetMeterActive(bool on) {
  if (SceneObject* p = ComboPanel.Get()) p->SetActive(on);
  if (Text* t = ComboMeterText.Get()) t->Owner().SetActive(on);
  if (Slider* s = ComboMeterSlider.Get()) s->Owner().SetActive(on);
}

void ComboManager::UpdateComboMeter(int comboMult, const std::string& weaponName, bool turnOff) {
  if (DebugLog) Log::Info("Обновляю стату на экране.");
  if (turnOff) {
    if (raisingKill && shownThisKill) return;
    // A hide records no time: it must not hold back the show that follows it.
    meterShown = false;
    meterWeapon.clear();
    if (MeterComplete()) {
      SetMeterActive(false);
      ComboMeterText->SetText("");
    }
    return;
  }
  // The cooldown only thins updates of a meter already on screen; a show after a hide always lands.
  if (meterShown && !raisingKill && Now() - previousComboMeterUpdateTime < ComboMeterUpdateCooldown) return;
  previousComboMeterUpdateTime = Now();
  // Only a show made while a kill is being raised blocks later hides; a show at another time can
  // be hidden at once.
  shownThisKill = raisingKill;
  meterShown = true;
  meterWeapon = weaponName;
  if (MeterComplete()) {
    SetMeterActive(true);
    ComboMeterText->SetText(fmt::format("X{} COMBO with {}", comboMult, weaponName));
  }
}

void CombosPlaceholder::OnStart() {
  // Going through Instance makes this independent of which of the two objects wakes first. Without
  // a manager the object keeps its parent.
  if (ComboManager* m = ComboManager::Instance()) Owner().transform.SetParent(&m->Owner().transform, true);
}

}  // namespace bay
