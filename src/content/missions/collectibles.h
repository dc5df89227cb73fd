#pragma once
/// The three collectible sets lying about the island: dumbbells by the houses' metro, coils of rope in the
/// park and hooks by the docks' metro, each on a respawner of its own.

#include <string>

#include "content/art/mesh_builder.h"
#include "platform/core/scene_object.h"

namespace bay {

namespace missions {

/// The collection manager and its respawners under `parent`, which no sector stashes.
void BuildCollectibles(SceneObject& parent);

}  // namespace missions
}  // namespace bay
