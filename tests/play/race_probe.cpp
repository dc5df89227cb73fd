/*
 * Answers questions about a running race by looking afresh on every call; nothing is cached
 * between calls. One route scans the scene's vehicles and picks them by tag, the other walks the
 * race table of the standings controller and goes from racer to vehicle to autopilot. When there
 * is no controller the standings route falls back to an empty result, infinity or a pair of -1.
 * The way to the line is the one real computation, and the leader's distance is taken from it.
 */
#include "play/race_probe.h"

#include <algorithm>
#include <limits>

#include <fmt/format.h>

#include "missions/races/race_standings.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

int VehiclesTagged(const std::string& tag) {
  int n = 0;
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
    if (v->Owner().ActiveInHierarchy() && v->Owner().CompareTag(tag)) ++n;
  return n;
}

SceneObject* PlayerRaceCar() {
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
    if (v->Owner().CompareTag("PlayerRacer")) return &v->Owner();
  return nullptr;
}

// Vec3(0) is also a legal place in the world, so a caller that must tell a missing car from one at
// the origin should check PlayerRaceCar() first.
Vec3 PlayerRaceCarPosition() {
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
    if (v->Owner().CompareTag("PlayerRacer")) return v->MainRigidbodyPosition();
  return Vec3(0);
}

// Cars count here even when inactive or finished. With no car in the table the result stays
// positive infinity.
float StandingsMinX() {
  float x = std::numeric_limits<float>::infinity();
  if (RacePositionController* standings = RacePositionController::Instance())
    for (Racer* r : standings->GetRaceTable())
      if (DrivableVehicle* v = r->GetDrivableVehicle()) x = std::min(x, v->MainRigidbodyPosition().x);
  return x;
}

// Skipped racers leave no gap, so an index here is not a place in the standings. The player is
// told apart by racer name, not by vehicle tag.
std::vector<Vec3> RivalPositions() {
  std::vector<Vec3> out;
  if (RacePositionController* standings = RacePositionController::Instance())
    for (Racer* r : standings->GetRaceTable())
      if (DrivableVehicle* v = r->GetDrivableVehicle();
          v && v->Owner().ActiveInHierarchy() && r->GetRacerName() != "Player")
        out.push_back(v->MainRigidbodyPosition());
  return out;
}

std::vector<std::pair<Vec3, float>> RacingRivals() {
  std::vector<std::pair<Vec3, float>> out;
  if (RacePositionController* standings = RacePositionController::Instance())
    for (Racer* r : standings->GetRaceTable())
      if (DrivableVehicle* v = r->GetDrivableVehicle();
          v && v->Owner().ActiveInHierarchy() && r->GetRacerName() != "Player" && !r->finished)
        out.emplace_back(v->MainRigidbodyPosition(), v->MainRigidbody() ? Length(v->MainRigidbody()->Velocity()) : 0);
  return out;
}

std::vector<float> RivalWaysToTheLine() {
  std::vector<float> ways;
  if (RacePositionController* standings = RacePositionController::Instance())
    for (Racer* r : standings->GetRaceTable()) {
      DrivableVehicle* v = r->GetDrivableVehicle();
      if (!v || r->GetRacerName() == "Player") continue;
      // Tested before the autopilot, so a finished rival counts as 0 even if it has no pilot or
      // waypoints.
      if (r->finished) {
        ways.push_back(0);
        continue;
      }
      Autopilot* pilot = v->Owner().GetInChildren<Autopilot>(true);
      if (!pilot || pilot->waypoints.empty()) continue;
      const auto& points = pilot->waypoints;
      // The modulo lets an index run on past the end of a lap into the next one.
      auto at = [&](size_t i) { return points[i % points.size()]->transform.Position(); };
      float way = Distance(v->MainRigidbodyPosition(), at(static_cast<size_t>(pilot->waypointIndex)));
      // Counts the legs after the waypoint being driven to, taking the last point of the last lap
      // as the finish. With 10 points, laps 3, lapIndex 1 and waypointIndex 4 that is (2 - 1) * 10
      // + 10 - 1 - 4 = 15 legs, ending at index 19, which wraps to point 9. The max keeps the lap
      // count from going below one before the unsigned cast; waypointIndex must be below
      // points.size().
      const size_t left = (static_cast<size_t>(std::max(pilot->laps - pilot->lapIndex, 1)) - 1) * points.size() +
                          points.size() - 1 - static_cast<size_t>(pilot->waypointIndex);
      for (size_t i = 0; i < left; ++i)
        way += Distance(at(static_cast<size_t>(pilot->waypointIndex) + i), at(static_cast<size_t>(pilot->waypointIndex) + i + 1));
      ways.push_back(way);
    }
  std::sort(ways.begin(), ways.end());
  return ways;
}

// Infinity when no rival could be measured, so a check for a rival within some distance then
// fails.
float LeadingRivalWayToTheLine() {
  const std::vector<float> ways = RivalWaysToTheLine();
  return ways.empty() ? std::numeric_limits<float>::infinity() : ways.front();
}

std::string RaceTrace() {
  std::string out;
  if (RacePositionController* standings = RacePositionController::Instance())
    for (Racer* r : standings->GetRaceTable())
      if (DrivableVehicle* v = r->GetDrivableVehicle()) {
        const Vec3 p = v->MainRigidbodyPosition();
        const Rigidbody* body = v->MainRigidbody();
        out += fmt::format("{} ({:.0f}, {:.0f}) {:.1f} m/s  ", r->GetRacerName(), p.x, p.z,
                           body ? Length(body->Velocity()) : 0.0f);
      }
  return out;
}

// Unlike RaceTrace, a racer without a vehicle keeps its entry, shown at (0, 0). The point printed
// is the racer's own waypointIndex, not the autopilot's.
std::string StandingsReport() {
  std::string out;
  if (RacePositionController* standings = RacePositionController::Instance())
    for (Racer* r : standings->GetRaceTable()) {
      DrivableVehicle* v = r->GetDrivableVehicle();
      Vec3 p = v ? v->MainRigidbodyPosition() : Vec3(0);
      Autopilot* pilot = v ? v->Owner().GetInChildren<Autopilot>(true) : nullptr;
      out += fmt::format("{} lap {} point {}{} at ({:.0f}, {:.0f}){}; ", r->GetRacerName(), r->GetLap(),
                         r->waypointIndex, r->finished ? " finished" : "", p.x, p.z,
                         pilot ? fmt::format(" {}{}", pilot->isWorking ? "driving" : "idle",
                                             pilot->isStacked ? " stuck" : "")
                               : "");
    }
  return out;
}

std::pair<int, int> PlayerLapAndCheckpoint() {
  if (RacePositionController* standings = RacePositionController::Instance())
    for (Racer* r : standings->GetRaceTable())
      if (DrivableVehicle* v = r->GetDrivableVehicle(); v && v->Owner().CompareTag("PlayerRacer"))
        return {r->GetLap(), r->waypointIndex};
  return {-1, -1};
}

}  // namespace bay
