/*
 * Picks a dummy-driver template by matching the vehicle template's address against the list, then
 * making one weighted draw.
 */
#include "population/traffic/vehicle_drivers_weight.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {

DummyDriver* VehicleDriversWeight::GetVehicleDriver(const SceneObject& vehicle) const {
  return GetVehicleDriver(vehicle, Random::Shared());
}

DummyDriver* VehicleDriversWeight::GetVehicleDriver(const SceneObject& vehicle, Random& random) const {
  for (const VehicleDistribution& entry : VehicleDistributions) {
    // Matched by identity, so a spawned copy of a listed template finds no entry.
    if (entry.Vehicle.Get() != &vehicle) continue;
    if (SceneObject* drawn = entry.Distribution.GetRandomPrefab(random))
      if (DummyDriver* driver = drawn->Get<DummyDriver>()) return driver;
    // A draw without a DummyDriver also ends here, leaving later duplicates untried.
    break;
  }
  if (GameManager::ShowDebugs) Log::Info("Driver for '{}' not find", vehicle.name);
  // May be null; SeatDummyDriver then seats nobody.
  return DefaultDriver.Get();
}

}  // namespace bay
