#pragma once
/// The player's surface probe: the ground and water answer of the player's motor, swimming and footsteps.

#include "player/sensors/surface_sensor.h"

namespace bay {

class Player;

class PlayerSurfaceSensor : public SurfaceSensor {
 public:
  /// Runs before the player's own step, so the player reads this step's answer.
  static constexpr int kExecutionOrder = -10;

  Ref<Player> player;  ///< Authored; none on non-player users.

  void OnCreate() override;
  void OnPhysicsStep() override;
  void Init() override;
};

}  // namespace bay
