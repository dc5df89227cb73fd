#pragma once

#include "player/damage/hit_entity.h"

namespace bay {

/// A vehicle's damage entity. Only its faction and health, read by pick-ups and the shop, exist so far.
class VehicleStatus : public HitEntity {};

/// A vehicle in the world. Only the figures the shop reads exist so far.
class DrivableVehicle : public Component {
 public:
  float MaxSpeed = 100;     ///< km/h.
  float Acceleration = 10;  ///< m/s².
  VehicleStatus* GetVehicleStatus() const { return Owner().GetInChildren<VehicleStatus>(true); }
};

}  // namespace bay
