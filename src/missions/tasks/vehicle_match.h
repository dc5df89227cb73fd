#pragma once
/// Which vehicles the vehicle tasks accept.

#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

/// The model is unset (`None`) or the vehicle's own.
bool VehicleMatchesModel(const DrivableVehicle* vehicle, VehicleList model);
/// The kind is `Any` or the vehicle's own.
bool VehicleMatchesKind(const DrivableVehicle* vehicle, VehicleType kind);
/// The player sits at the wheel of a vehicle.
bool PlayerIsDriving();

}  // namespace bay
