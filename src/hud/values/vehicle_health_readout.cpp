/*
 * Lends one HUD number to the health stat of the vehicle being driven. OnFrame finds the driven
 * vehicle's status and calls Link only when it differs from the linked one. Link first returns the
 * number to the earlier vehicle, then lends it to the new one, so the same call covers entering,
 * leaving and swapping vehicles.
 */
#include "hud/values/vehicle_health_readout.h"

#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "player/damage/hit_entity.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/stats/stat_bar.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

void VehicleHealthReadout::OnFrame() {
  HitEntity* driven = nullptr;
  DrivableVehicle* vehicle = nullptr;
  if (PlayerInteractionsManager* p = PlayerInteractionsManager::Instance(); p && p->IsDrivingAVehicle())
    if ((vehicle = p->LastDrivableVehicle.Get())) driven = vehicle->GetVehicleStatus();
  if (driven != linked.Get()) Link(driven, vehicle);
}

void VehicleHealthReadout::Link(HitEntity* entity, DrivableVehicle* vehicle) {
  StatText* display = Display.Get();
  // A display the vehicle had of its own (a bar over it) is given back when he leaves.
  if (HitEntity* before = linked.Get(); before && before->Health.StatDisplay.Get() == display) {
    before->Health.StatDisplay = ownDisplay;
    if (CharacterStatDisplay* own = ownDisplay.Get()) own->Setup(before->Health.Max, before->Health.Current);
  }
  ownDisplay = nullptr;
  linked = entity;
  if (entity && display) {
    // Remembered before the next line overwrites it; afterwards the vehicle's own display could no
    // longer be found to give back.
    ownDisplay = entity->Health.StatDisplay;
    entity->Health.StatDisplay = display;
    display->Setup(entity->Health.Max, entity->Health.Current);
  }
  if (SceneObject* chip = Chip.Get()) chip->SetActive(entity != nullptr);
  Image* icon = Icon.Get();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // With no vehicle the icon keeps its last sprite, as the chip is already hidden.
  if (!entity || !vehicle || !icon || !interactions) return;
  if (std::shared_ptr<const Sprite> picture = interactions->PictureOf(vehicle, vehicle->GetVehicleType()))
    icon->sprite = picture;
}

}  // namespace bay
