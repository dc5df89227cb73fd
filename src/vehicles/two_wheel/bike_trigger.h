#pragma once
/// `BikeTrigger` is the trigger round a two-wheeler's rider: anything but the player, collision sensors and sound
/// zones touching it throws the rider off through the current controller.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Collider;
class VehicleController;

class BikeTrigger : public Component {
 public:
  static inline int collisionSensorLayerNumber = -1;
  int ambianceLayerName = -1;
  Ref<VehicleController> controller;

  /// Called when the player starts riding: the controller of the vehicle on the parent object.
  void Init();
  void OnCreate();
  void OnTriggerEnter(Collider& other);
};

class DrivableVehicle;
class Player;
class PlayerInteractionsManager;

/// Throws the player off the two-wheeler `vehicle` from where its controller has put him: out of its hierarchy and
/// into a ragdoll that may wake up and moves on at the vehicle's speed, or swimming when he leaves into water.
/// Leaving as a ragdoll exit de-initialises the riding controller.
void ThrowRiderOff(DrivableVehicle& vehicle, Player& player, PlayerInteractionsManager& pim);

}  // namespace bay
