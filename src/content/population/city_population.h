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
inline constexpr int kVehicleCap = 4;             ///< Live spawned cars (the quality service's higher setting).
inline constexpr float kRagdollDestroyTime = 10;  ///< s a corpse lies before going home.
inline constexpr float kBodyMass = 70;            ///< kg.

/// The civilian body templates, one per civilian outfit; made once per scene.
std::span<SceneObject* const> CivilianTemplates();
/// A humanoid NPC body in the outfit with quiet, pedestrian and combat brains and a ragdoll.
SceneObject& BuildNpcTemplate(const char* outfitName);
/// The combat brain of a robot NPC: tagged "Robot", with the smash state and `smashBlast` as its ground blast.
SceneObject& RobotCombatBrain(SceneObject& smashBlast);
/// A combat brain that attacks every one in sight who is no friend, unprovoked: the quiet brain of a maniac.
SceneObject& ManiacCombatBrain();
/// A seated driver's model in the outfit: the skinned figure over its bone objects, posed by the car's seat.
SceneObject& BuildSeatedDriverModel(const char* outfitName);
/// The pools, sectors, factions and the traffic manager with both road maps and a city-wide civilian mix.
/// Cars with seated drivers on the vehicle map, police as the wanted level rises, the traffic lights and the
/// roads' navigation mesh.
TrafficManager& AddCityPopulation(const CityPlan& plan, int pedestrianCap = kPedestrianCap,
                                  int vehicleCap = kVehicleCap);

}  // namespace population
}  // namespace bay
