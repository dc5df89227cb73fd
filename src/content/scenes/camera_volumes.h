#pragma once
/// Camera volumes placed in the city: walking into one eases the on-foot view to its own distance, and back out.

namespace bay {

class SceneObject;

/// The volumes of the city; returns the one on the spawn's street (the first a player meets).
SceneObject* PlaceCameraVolumes();

}  // namespace bay
