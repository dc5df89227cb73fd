#pragma once
/// The health of the vehicle the player drives, as a number beside the hero's own bars: it shows from the moment he
/// takes the wheel and goes when he leaves, and the vehicle's health draws into it while he drives. Its icon is the
/// driven vehicle's own picture, so a horse's health reads as a horse's and a boat's as a boat's.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class CharacterStatDisplay;
class DrivableVehicle;
class HitEntity;
class Image;
class SceneObject;
class StatText;

class VehicleHealthReadout : public Component {
 public:
  Ref<StatText> Display;   ///< The number the driven vehicle's health is shown by.
  Ref<SceneObject> Chip;   ///< Shown while a vehicle is driven (the number and its caption).
  Ref<Image> Icon;         ///< Takes the driven vehicle's picture; keeps its own when the vehicle has none.

  void OnFrame();
  void OnDisable() { Link(nullptr, nullptr); }
  void OnDestroy() { Link(nullptr, nullptr); }
  /// The vehicle whose health is shown now, or none.
  HitEntity* Shown() const { return linked.Get(); }

 private:
  /// Hands the display to `entity`'s health (none: to nobody), taking it back from the one before.
  void Link(HitEntity* entity, DrivableVehicle* vehicle);
  Ref<HitEntity> linked;
  Ref<CharacterStatDisplay> ownDisplay;  ///< The display the linked vehicle had before.
};

}  // namespace bay
