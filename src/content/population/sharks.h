#pragma once
/// The sharks: a grey faceted body with a swinging tail and a biting jaw, as a hunting creature (health on a
/// vehicle status, a swimming agent, a detection trigger and a bite), as a rideable water scooter, and the
/// one-shot probe that picks between the two where it lands.

#include <vector>

#include "platform/navigation/nav_mesh.h"
#include "platform/render/mesh_data.h"

namespace bay {
class SceneObject;
struct CityPlan;
}  // namespace bay

namespace bay::population {

struct SharkTemplates {
  SceneObject* probe = nullptr;     ///< Drop it where a shark is wanted.
  SceneObject* enemy = nullptr;     ///< The hunting shark.
  SceneObject* rideable = nullptr;  ///< The controllable shark.
};

/// Built once; later calls return the same templates.
const SharkTemplates& Sharks();
/// The water off the beach where its shark swims, as a floor of the water area just under the surface: apart
/// from the land's mesh, so the shark stays in the sea and nobody on foot or on wheels is led into it.
void AddBeachSharkWater(const CityPlan& plan, std::vector<NavBuildSource>& sources);
/// A hunting shark in the water off the beach, back 90 s after each death.
void PlaceBeachShark(const CityPlan& plan);
/// The shark's trunk, `length` long along +z, its belly at y = 0 (no tail and no lower jaw).
MeshData SharkTrunk(float length, bool dorsalFin);

}  // namespace bay::population
