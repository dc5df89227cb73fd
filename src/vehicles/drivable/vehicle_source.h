#pragma once

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class BoxCollider;
class DrivableVehicle;

/// The detection box of a vehicle, by which sensors such as the garage's find the vehicle it belongs to.
class VehicleSource : public Component {
 public:
  /// The box on this object, looked up on first use.
  BoxCollider* SourceCollider();
  /// The vehicle set at its creation, else the nearest one among the parents, cached.
  DrivableVehicle* RootVehicle();

  Ref<BoxCollider> sourceCollider;
  Ref<DrivableVehicle> owner;
};

}  // namespace bay
