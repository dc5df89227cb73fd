#pragma once
/// The player's garage: a bay at the kerb in front of his home where his car stands, watched by the garage volume
/// that swaps in whatever vehicle he equips, and a lamp over the bay that lights while he stands before it.

#include <vector>

#include "platform/core/ref.h"

namespace bay {

class ControlableObjectRespawner;
class SceneObject;

/// Places the garage at the city's "HomeGarage" place, its first car from `homeCar`. After a death its manager
/// brings the vehicles of `specialSpots` back to their spots and puts the taken `gunStands` out again.
void PlaceHomeGarage(SceneObject& homeCar, const std::vector<Ref<ControlableObjectRespawner>>& specialSpots,
                     const std::vector<SceneObject*>& gunStands);

}  // namespace bay
