/*
 * Runs a stand that offers a gun to whoever steps into its trigger. At start a stand without a
 * fixed gunId draws one of its display guns, and the same index later picks the slot offered.
 * Entering pauses the game, records the offer in the game manager and opens the pickup panel with
 * an ad; leaving undoes the pause, panel and ad.
 */
#include "combat/ammo/activate_gun.h"

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "runtime/hub/game_manager.h"
#include "services/ads/ads_manager.h"

namespace bay {

void ActivateGun::OnStart() {
  if (gunId != 0 || guns.empty()) return;
  // Each stand draws from a generator of its own, seeded by where it stands, so placing stands leaves the rest of
  // the game's random numbers as they were.
  const Vec3 at = GetTransform().Position();
  // Positions count in tenths, rounded down: x = 1.26 gives 12. A stand at the same spot thus
  // seeds the same way each time.
  Random own(static_cast<uint64_t>(FloorToInt(at.x * 10)) * 73856093u ^ static_cast<uint64_t>(FloorToInt(at.z * 10)) * 19349663u);
  activateGun = own.Range(0, static_cast<int>(guns.size()));
  for (auto& g : guns)
    if (SceneObject* o = g.Get()) o->SetActive(false);
  if (SceneObject* shown = guns[static_cast<size_t>(activateGun)].Get()) shown->SetActive(true);
}

// Gives 0 when the drawn index has no entry in randomGunIds.
int ActivateGun::OfferedSlot() const {
  if (gunId != 0) return gunId;
  if (activateGun < 0 || activateGun >= static_cast<int>(randomGunIds.size())) return 0;
  return randomGunIds[static_cast<size_t>(activateGun)];
}

void ActivateGun::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag(kPickerTag) || GameManager::playerIsDriving) return;
  Time::SetScale(0);
  if (GameManager* hub = GameManager::Instance()) {
    // The slot and the picker are stored before the panel is activated, so both are in place once
    // it shows.
    hub->lastPickUpGun = OfferedSlot();
    hub->activeWeaponPicker = &Owner();
    if (SceneObject* panel = hub->pickupGunPanel.Get()) panel->SetActive(true);
  }
  AdsManager::ShowMrec(kMrecPlacement);
}

void ActivateGun::OnTriggerExit(Collider& other) {
  if (!other.Owner().CompareTag(kPickerTag) || GameManager::playerIsDriving) return;
  Time::SetScale(1);
  if (GameManager* hub = GameManager::Instance()) {
    if (SceneObject* panel = hub->pickupGunPanel.Get()) panel->SetActive(false);
    hub->activeWeaponPicker = nullptr;
  }
  AdsManager::HideMrec();
}

}  // namespace bay
