#pragma once
/// The three collectible sets lying about the island: dumbbells along the spawn's street, coils of rope in the
/// park and hooks by the hospital and the police station, each on a respawner of its own.

namespace bay {

class SceneObject;

namespace missions {

/// The collection manager and its respawners under `parent`, which no sector stashes.
void BuildCollectibles(SceneObject& parent);

}  // namespace missions
}  // namespace bay
