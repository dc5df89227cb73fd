#pragma once
/// The health of the vehicle the player drives, as a number beside the hero's own bars: it shows from the moment he
/// takes the wheel and goes when he leaves, and the vehicle's health draws into it while he drives.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class CharacterStatDisplay;
class HitEntity;
class SceneObject;
class StatText;

class VehicleHealthReadout : public Component {
 public:
  Ref<StatText> Display;   ///< The number the driven vehicle's health is shown by.
  Ref<SceneObject> Chip;   ///< Shown while a vehicle is driven (the number and its caption).

  void OnFrame();
  void OnDisable() { Link(nullptr); }
  void OnDestroy() { Link(nullptr); }
  /// The vehicle whose health is shown now, or none.
  HitEntity* Shown() const { return linked.Get(); }

 private:
  /// Hands the display to `entity`'s health (none: to nobody), taking it back from the one before.
  void Link(HitEntity* entity);
  Ref<HitEntity> linked;
  Ref<CharacterStatDisplay> ownDisplay;  ///< The display the linked vehicle had before.
};

}  // namespace bay
