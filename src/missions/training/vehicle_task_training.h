#pragma once
/// Brings up a hint about getting into a vehicle when a job first asks the player to take one, rather than by
/// whichever car he happens to pass first (a police car, which is no car to steal for a new player). From then on
/// the hint's control is watched as any other, so a hint that finds no car within reach comes up by the next one.

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

class TrainingBase;

class VehicleTaskTraining : public Component {
 public:
  Ref<TrainingBase> Training;  ///< An off-scene training pointing at the get-in control.

  void OnFrame();

 private:
  /// A running job's current task asks for a vehicle and the player is on foot to take it.
  static bool AJobAsksForAVehicle();
};

}  // namespace bay
