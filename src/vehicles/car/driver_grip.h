#pragma once
/// `DriverGrip` gives a car's tyres the grip of the player's hands while he drives it: a town car he takes round a
/// crossing's corner at speed brakes and turns harder than the traffic's cars, whose drivers keep to their pace.
/// Once he leaves, the tyres grip as they did before he got in. A car he races keeps the grip of the race's field.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class WheelCollider;

class DriverGrip : public Component {
 public:
  /// Stiffness of the tyres' grip across them while the player drives; 0 leaves the tyres' own.
  float SidewaysStiffness = 0;
  /// Of a tyre's grip along it, what it still gives as it skids under locked brakes while the player drives; 0 leaves
  /// the tyres' own.
  float ForwardSkid = 0;

  /// Whether the player drives the car, a vehicle controller attached to it, other than in a race.
  bool Driven() const;
  void OnPhysicsStep();

 private:
  struct Kept {
    Ref<WheelCollider> wheel;
    float sideways = 0, skid = 0;
  };
  void Grip(bool driven);
  bool gripping = false;  ///< The player's grip is on the tyres.
  std::vector<Kept> kept;  ///< The tyres' own grip while his is on them.
};

}  // namespace bay
