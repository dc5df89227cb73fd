#pragma once

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "population/traffic/prefab_distribution.h"

namespace bay {

class DummyDriver;
class Random;

/// Which dummy driver sits at the wheel of which traffic vehicle: a weighted mix of driver templates per vehicle
/// template, and a default for the rest.
class VehicleDriversWeight : public Component {
 public:
  struct VehicleDistribution {
    Ref<SceneObject> Vehicle;
    PrefabDistribution Distribution;  ///< Dummy-driver templates.
  };

  Ref<DummyDriver> DefaultDriver;
  std::vector<VehicleDistribution> VehicleDistributions;

  /// The driver template for a vehicle template: drawn from its first entry, else the default.
  DummyDriver* GetVehicleDriver(const SceneObject& vehicle) const;
  DummyDriver* GetVehicleDriver(const SceneObject& vehicle, Random& random) const;
};

}  // namespace bay
