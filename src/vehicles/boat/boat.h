#pragma once
/// Boats and water scooters: ordinary vehicle kinds that also carry a `Boat`. Its water sensor frees the body while
/// the boat is afloat and, once the boat has run aground on its own wheels, freezes it so that it cannot be driven
/// over land.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Collider;
class Rigidbody;
class Sprite;
class WheelCollider;
class BoatWaterSensor;

/// Marks its vehicle as a boat and points to the boat's water sensor.
class Boat : public Component {
 public:
  bool isBoat = true;
  std::shared_ptr<const Sprite> getInSprite;   ///< The get-in button's picture for this boat.
  std::shared_ptr<const Sprite> getOutSprite;  ///< The get-out button's picture.
  Ref<BoatWaterSensor> waterSensor;

  /// Makes the sensor report its overlaps anew and frees the body: for a boat put back on the water by hand.
  void ResetData();
};

/// A trigger under the boat that knows whether it overlaps water.
class BoatWaterSensor : public Component {
 public:
  static constexpr float kFirstLandDelay = 1;  ///< s from a first contact on land to the freeze.
  static constexpr float kLeftWaterDelay = 3;  ///< s from leaving the water to the freeze.

  Ref<Rigidbody> rb;
  bool temp = false;  ///< The first contact since creation has been handled.
  bool InWater = false;
  float WaterHeight = -1000;  ///< The surface of the water it last entered (m); -1000 before any.

  void OnEnable();
  void OnTriggerEnter(Collider& other);
  void OnTriggerExit(Collider& other);
  /// Freezes the boat if it now rests on the ground; afloat or airborne it stays free.
  void WaterExit();
};

/// Reports, for tuning, whether its trigger overlaps water and whether the player rides the boat on it.
class BoatWaterHandler : public Component {
 public:
  bool boatInWater = false;
  bool boatRideInWater = false;

  void OnTriggerStay(Collider& other);
};

/// Marks a water object; it has no data or behaviour of its own.
class BoatWater : public Component {};

/// Reports, for tuning, whether a ray just below its wheel finds water.
class WheelWaterDetection : public Component {
 public:
  Ref<WheelCollider> wheelCollider;
  float fixedRayLength = 0.5f;
  int32_t waterLayer = 0;  ///< Layer mask.

  void OnFrame();
};

}  // namespace bay
