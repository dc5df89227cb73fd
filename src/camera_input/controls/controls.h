#pragma once
/// The game's one way to read its on-screen controls by name (axes and buttons of the virtual input layer) and to
/// choose which control panel shows.

#include <string_view>

#include "vehicles/drivable/vehicle_type.h"

namespace bay {

enum class ControlsType {
  None = 0,
  Any = 1,
  Character = 2,
  OnFoot = 3,
  OnFly = 4,
  Car = 5,
  Tank = 6,
  Moto = 7,
  Bike = 8,
  Boat = 9,
  Copter = 10,
  Plane = 11,
  Mech = 12,
  Animal = 13  ///< Riding an animal.
};

class Controls {
 public:
  /// 0 for a name nobody registered; nothing clamps the value.
  static float GetAxis(std::string_view axeName);
  static bool GetButton(std::string_view btnName);
  static bool GetButtonDown(std::string_view btnName);
  static bool GetButtonUp(std::string_view btnName);

  static void SetControlsByType(ControlsType type);
  /// Boats, planes and the none and any kinds keep the panel that shows.
  static void SetControlsByVehicle(VehicleType type);
  static void SetControlsSubPanel(ControlsType type, int index);
};

}  // namespace bay
