#pragma once
/// A gun stand in the city: it shows one gun model and, when the hero walks into it on foot, stops the game and
/// opens the gun pick-up offer for the weapon slot that the model stands for.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Collider;

class ActivateGun : public Component {
 public:
  static constexpr const char* kPickerTag = "GunPickUp";  ///< The hero's collider that stands answer to.
  static constexpr const char* kMrecPlacement = "Gun_pickUP";

  int gunId = 0;                   ///< Weapon slot offered; 0: the one of the model shown, from `randomGunIds`.
  std::vector<int> randomGunIds;   ///< Weapon slot per model, in the order of `guns`.
  int activateGun = 0;             ///< Index of the model shown.
  std::vector<Ref<SceneObject>> guns;

  void OnStart();
  void OnTriggerEnter(Collider& other);
  void OnTriggerExit(Collider& other);
  /// The slot this stand offers now.
  int OfferedSlot() const;
};

}  // namespace bay
