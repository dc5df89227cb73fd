#pragma once
/// The city's walking people: civilian bodies in the kit's outfits with their pooled brains and ragdolls, and the
/// managers that stream them onto the sidewalks around the camera.

#include <span>

namespace bay {

class SceneObject;
class TrafficManager;
struct CityPlan;

namespace population {

inline constexpr int kPedestrianCap = 3;          ///< Live spawned pedestrians (the quality service's middle setting).
inline constexpr float kRagdollDestroyTime = 10;  ///< s a corpse lies before going home.
inline constexpr float kBodyMass = 70;            ///< kg.

/// The civilian body templates, one per civilian outfit; made once per scene.
std::span<SceneObject* const> CivilianTemplates();
/// A humanoid NPC body in the outfit with quiet, pedestrian and combat brains and a ragdoll.
SceneObject& BuildNpcTemplate(const char* outfitName);
/// The pools, sectors, factions and the traffic manager with both road maps and a city-wide civilian mix.
TrafficManager& AddCityPopulation(const CityPlan& plan, int pedestrianCap = kPedestrianCap);

}  // namespace population
}  // namespace bay
