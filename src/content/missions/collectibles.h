#pragma once
/// The three collectible sets lying about the island: dumbbells by the houses' metro, coils of rope in the
/// park and hooks by the docks' metro, each on a respawner of its own.

#include <string>

#include "content/art/mesh_builder.h"
#include "platform/core/scene_object.h"

namespace bay {

namespace missions {

/// A pick-up template that spins its model `lift` above the ground inside a trigger of `radius`: the object named
/// `name` with the model on a spinning child, scaled by `scale`, and the pick-up component `T`.
template <class T>
T& SpinningPickUp(const std::string& name, MeshData mesh, float radius, float lift, float scale);

/// The collection manager and its respawners under `parent`, which no sector stashes.
void BuildCollectibles(SceneObject& parent);

}  // namespace missions
}  // namespace bay
