#include "player/sensors/player_surface_sensor.h"

#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "runtime/scene_tools/scene_effects.h"

namespace bay {

void PlayerSurfaceSensor::OnCreate() {
  SurfaceSensor::OnCreate();
  if (!player) player = Ref<Player>(Owner().GetInParent<Player>());
}

void PlayerSurfaceSensor::OnPhysicsStep() {
  CheckSurface();
  const SurfaceStatePack& pack = CurrSurfaceStatePack();
  if (pack.AboveWater || pack.InWater)
    if (UnderwaterEffect* effect = UnderwaterEffect::Current()) effect->SetDepth(CurrWaterSurfaceHeight());
}

void PlayerSurfaceSensor::Init() { CheckSurface(); }

}  // namespace bay
