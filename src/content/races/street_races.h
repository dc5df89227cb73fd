#pragma once
/// The island's street races: two circuits on the city's roads with rivals in city cars, the race manager with its
/// start grids, checkpoint tracks and race car, the race missions that offer them, and the race HUD.

#include <string_view>

#include "platform/math/math.h"

namespace bay {

class Scene;
class SceneObject;

namespace races {

/// Mission names of the races, as the mission engine keys them.
inline constexpr std::string_view kCentreRace = "CentreCircuitRace";
inline constexpr std::string_view kCoastRace = "CoastRoadRace";

/// Where the player walks in to be offered the centre circuit race (on the sidewalk by its grid).
Vec3 CentreRaceEntry();
/// The centre circuit's start point and its checkpoints, in driving order (the last is the finish line).
Vec3 CentreRaceStart();

/// The race manager, the races, the standings and the race prompt, and the race missions under the scene's event
/// manager. Call after the city population.
void BuildRaceWorld(Scene& scene);
/// The race HUD on the game panel: place, lap, countdown and the result table (its close control ends the race).
void BuildRaceHud(Scene& scene, SceneObject& canvas, SceneObject& gamePanel);

}  // namespace races
}  // namespace bay
