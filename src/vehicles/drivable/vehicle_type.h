#pragma once

namespace bay {

/// What kind of control a vehicle wants: the on-screen layout, the rider's get-in routine and mission conditions.
enum class VehicleType {
  None = -1,
  Car = 0,
  Any = 1,
  Motorbike = 2,
  Bicycle = 3,
  Tank = 4,
  Copter = 5,
  Boat = 6,
  Plane = 7,
  Mech = 8
};

/// The model name each vehicle's specific carries.
enum class VehicleList {
  None = 0,
  F80Guard = 1,
  Pregunta = 2,
  Alpine = 3,
  SteelSnake = 4,
  ZBird = 5,
  Arancione = 6,
  SkyRay = 7,
  Cervo = 8,
  Bike = 9,
  MamasCar = 10,
  Jeep = 11,
  Van = 12,
  Universal = 13,
  Ambulance = 14,
  Police = 15,
  Helicopter = 16,
  MotoCrosser = 17,
  ShadowFighter = 18,
  RateSpacer = 19,
  Avalanche = 20,
  Longcarr = 21,
  Hammster = 22,
  Taxi = 23,
  Bigfoot = 24,
  Spider = 25,
  Steam = 26,
  Skull = 27,
  NimbusOver9K = 28,
  HoneyBadger = 29,
  Tesla = 30,
  MisterSmall = 31
};

enum class VehicleDoor { LeftDoor = 0, RightDoor = 1 };

}  // namespace bay
