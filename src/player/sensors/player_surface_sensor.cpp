#include "player/sensors/player_surface_sensor.h"

#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/scene_tools/scene_effects.h"

namespace bay {

void PlayerSurfaceSensor::OnCreate() {
  SurfaceSensor::OnCreate();
  if (!player) player = Ref<Player>(Owner().GetInParent<Player>());
}

void PlayerSurfaceSensor::OnPhysicsStep() {
  CheckSurface();
  // Seated, the player's own step is off; the sensor rides along in the vehicle and does the drowning check.
  if (Player* p = player.Get())
    if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance(); interactions && interactions->inVehicle)
      p->IsDrowning = p->CheckDrowning();
  const SurfaceStatePack& pack = CurrSurfaceStatePack();
  if (pack.AboveWater || pack.InWater)
    if (UnderwaterEffect* effect = UnderwaterEffect::Current()) effect->SetDepth(CurrWaterSurfaceHeight());
}

void PlayerSurfaceSensor::Init() {
  CheckSurface();
  // The vehicle view switches this object on and off by boat and shore.
  if (player)
    if (GameManager* hub = GameManager::Instance()) hub->surfaceSensor = Ref<SceneObject>(&Owner());
}

}  // namespace bay
