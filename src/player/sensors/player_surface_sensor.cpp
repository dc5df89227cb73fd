#include "player/sensors/player_surface_sensor.h"

#include "platform/core/scene_object.h"
#include "player/character/player.h"

namespace bay {

void PlayerSurfaceSensor::OnCreate() {
  SurfaceSensor::OnCreate();
  if (!player) player = Ref<Player>(Owner().GetInParent<Player>());
}

void PlayerSurfaceSensor::OnPhysicsStep() { CheckSurface(); }

void PlayerSurfaceSensor::Init() { CheckSurface(); }

}  // namespace bay
