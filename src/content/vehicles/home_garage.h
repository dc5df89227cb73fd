#pragma once
/// The player's garage: a bay at the kerb in front of his home where his car stands, watched by the garage volume
/// that swaps in whatever vehicle he equips, and a lamp over the bay that lights while he stands before it.

namespace bay {

class SceneObject;

/// Places the garage at the city's "HomeGarage" place, its first car from `homeCar`.
void PlaceHomeGarage(SceneObject& homeCar);

}  // namespace bay
