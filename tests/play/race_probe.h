#pragma once
// Reads of race vehicles for the race playthroughs, kept apart from the driver's headers (both name a `Key`).

#include <string>
#include <utility>
#include <vector>

#include "platform/math/math.h"

namespace bay {

/// Active vehicles carrying that tag.
int VehiclesTagged(const std::string& tag);
class SceneObject;

/// The player's race car (tagged "PlayerRacer"), or nullptr.
SceneObject* PlayerRaceCar();
/// Where the vehicle tagged "PlayerRacer" is; zero without one.
Vec3 PlayerRaceCarPosition();
/// The smallest and largest east coordinate among the racers in the standings (the player's car included).
float StandingsMinX();
/// Where the car of each rival (every racer in the standings but the player) is, while it is in the world.
std::vector<Vec3> RivalPositions();
/// Where each rival not yet home is and how fast it goes (m/s).
std::vector<std::pair<Vec3, float>> RacingRivals();
/// How far each rival still has to drive to the finish, along its checkpoints, nearest first (m); 0 for one home.
std::vector<float> RivalWaysToTheLine();
/// How far the rival nearest the finish still has to drive to it (m); 0 once one is home.
float LeadingRivalWayToTheLine();
/// Each racer in the standings: name, where its car is and how fast it goes (m/s), on one line.
std::string RaceTrace();
/// Each racer in the standings: name, lap, next checkpoint and where its car is, for reading a race that went wrong.
std::string StandingsReport();
/// The lap and the next checkpoint of the player's racer in the standings (both from 0); -1 and -1 without one.
std::pair<int, int> PlayerLapAndCheckpoint();

}  // namespace bay
