#pragma once
/// Builds the island's scene objects from its plan: the ground and the sea, roads with markings, raised blocks with
/// their sidewalks and kerbs, buildings by district, and the street furniture, each with its mesh and colliders.

#include "content/city/city_plan.h"

namespace bay {

class SceneObject;

struct CityBuildStats {
  int buildings = 0;
  int props = 0;
  int roadPieces = 0;
  size_t triangles = 0;
};

/// Creates the city under a new root object "RootCity" in the scene being built and returns the root.
SceneObject& BuildCity(const CityPlan& plan, CityBuildStats* stats = nullptr);

}  // namespace bay
