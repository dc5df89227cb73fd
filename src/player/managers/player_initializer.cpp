/*
 * Fills in whichever of the four references are unset, from the owner or its children, then starts
 * them in order: motor, player, weapons, water sensor.
 */
#include "player/managers/player_initializer.h"

#include "combat/weapons/weapon_controller.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/sensors/surface_sensor.h"

namespace bay {

void PlayerInitializer::Initialaize() {
  if (!PlayerAm) PlayerAm = Owner().Get<AnimationController>();
  if (!PlayerWc) PlayerWc = Owner().Get<WeaponController>();
  if (!PlayerStatus) PlayerStatus = Owner().Get<Player>();
  if (!WaterSensor) WaterSensor = Owner().GetInChildren<SurfaceSensor>(true);
  // Lookups are finished before the first start-up call; a part that was not found is skipped.
  if (PlayerAm) PlayerAm->Initialization();
  if (PlayerStatus) PlayerStatus->Initialization(true);
  if (WeaponController* weapons = PlayerWc.Get()) weapons->Initialization();
  if (WaterSensor) WaterSensor->Init();
}

}  // namespace bay
