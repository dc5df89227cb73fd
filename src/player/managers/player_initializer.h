#pragma once
/// Sets a player template up in order: its motor, then the player, then its surface sensor.

#include <string>

#include "platform/core/component.h"

namespace bay {

class AnimationController;
class Player;
class SurfaceSensor;
class WeaponController;

class PlayerInitializer : public Component {
 public:
  Ref<AnimationController> PlayerAm;
  Ref<WeaponController> PlayerWc;
  Ref<Player> PlayerStatus;
  Ref<SurfaceSensor> WaterSensor;

  void Initialaize();
};

}  // namespace bay
