#include "vehicles/controllers/steering_keys.h"

#include <algorithm>
#include <cmath>

#include "camera_input/touch/touch_widgets.h"
#include "platform/physics/rigidbody.h"
#include "player/interaction/player_interactions_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

float SteeringKeys::Reach(float speed) const {
  speed = std::fabs(speed);
  if (speed <= FullLockSpeed) return 1;
  return Clamp(std::pow(FullLockSpeed / speed, std::max(Falloff, 0.0f)), Clamp01(LeastReach), 1.0f);
}

void SteeringKeys::OnFrame() {
  Joystick* lever = Lever.Get();
  if (!lever) return;
  float speed = 0;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (interactions && interactions->IsDrivingAVehicle())
    if (Rigidbody* body = interactions->LastDrivableVehicle->MainRigidbody()) speed = Length(body->Velocity());
  lever->KeyReach = Reach(speed);
}

void SteeringKeys::OnDisable() {
  if (Joystick* lever = Lever.Get()) lever->KeyReach = 1;
}

}  // namespace bay
