#pragma once
/// Which vehicles the vehicle tasks accept.

#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

/// The model is unset (`None`) or the vehicle's own.
bool VehicleMatchesModel(const DrivableVehicle* vehicle, VehicleList model);
/// The kind is `Any` or the vehicle's own.
bool VehicleMatchesKind(const DrivableVehicle* vehicle, VehicleType kind);
/// Nobody sits at the vehicle's wheel and it can be got into: taking it wrongs nobody, where pulling a driver out
/// is a crime.
bool FreeToTake(const DrivableVehicle& vehicle);
/// The player sits at the wheel of a vehicle.
bool PlayerIsDriving();

}  // namespace bay
