#include "missions/training/weapon_wheel_training.h"

#include "combat/weapons/weapon_controller.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/shop/shop_manager.h"
#include "missions/training/training_manager.h"
#include "platform/core/time.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"

namespace bay {

bool WeaponWheelTraining::AWeaponWaitsInTheWheel() {
  if (ShopManager::IsOpen()) return false;  // what was just bought there is shown once he is back in the street
  PlayerInteractionsManager* hero = PlayerInteractionsManager::Instance();
  if (!hero || hero->inVehicle) return false;  // the wheel does not open in a vehicle
  PlayerManager* players = PlayerManager::Instance();
  WeaponController* weapons = players ? players->DefaultWeaponController.Get() : nullptr;
  if (!weapons) return false;
  const WeaponSet& set = weapons->WeaponSet;
  const int fists = set.FirstSlotOfType(WeaponSlotTypes::None);
  if (fists < 0 || weapons->CurrentWeapon() != set.Slots[static_cast<size_t>(fists)].WeaponInstance.Get()) return false;
  // Only what the player owns: the slots that offer a gun for an advert or gems carry theirs from the start.
  // One whose slot question was put away sits in no slot, and the wheel offers it in an empty slot that takes it.
  for (size_t i = 0; i < set.Slots.size(); ++i) {
    if (static_cast<int>(i) == fists) continue;
    if (set.Slots[i].ItemId != 0 && set.Slots[i].WeaponInstance) return true;
    if (StuffManager::WeaponWaitingForSlot(static_cast<int>(i))) return true;
  }
  return false;
}

void WeaponWheelTraining::OnFrame() {
  TrainingManager* manager = TrainingManager::Instance();
  TrainingBase* training = Training.Get();
  if (!manager || !training) return;
  // A player who comes back owning a gun has it in a slot at once; his hint waits as the first ones of a new game do.
  playedSeconds += Time::Delta();
  if (playedSeconds < manager->TimeToStartTrainings) return;
  if (manager->Skipped() || TrainingManager::IsCompleted(training->TrainingName) || !AWeaponWaitsInTheWheel()) return;
  manager->InitOffSceneTraining(*training);
  // Watching reports only later appearances of the control, and the wheel's button is already on screen.
  manager->AddTrainingInQueue(*training);
  SetEnabled(false);
}

}  // namespace bay
