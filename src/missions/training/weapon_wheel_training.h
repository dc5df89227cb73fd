#pragma once
/// Brings up a hint about the weapon wheel once a weapon waits in a slot while the hero, on foot and out of the shop,
/// holds his fists. A weapon bought in the shop, picked up or won goes into a slot and is not taken in hand: the wheel
/// is how it is chosen, and nothing else tells a new player so. One whose slot question was put away waits in no slot;
/// the wheel offers it in an empty slot that takes it, and the hint comes for it too.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class TrainingBase;

class WeaponWheelTraining : public Component {
 public:
  Ref<TrainingBase> Training;  ///< An off-scene training pointing at the control that opens the wheel.

  void OnFrame();

 private:
  float playedSeconds = 0;  ///< Game time since the scene began: a returning player is let into it first (s).

  /// A slot other than the fists' holds, or offers, a weapon the player owns, the fists are in hand, and the wheel
  /// opens now.
  static bool AWeaponWaitsInTheWheel();
};

}  // namespace bay
