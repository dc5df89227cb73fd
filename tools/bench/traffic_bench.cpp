#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "app/game_driver.h"
#include "bench.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "missions/engine/qwest_start.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/roads/road_point.h"
#include "population/traffic/fast_spawn_area.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

constexpr float kMinutes = 20;
constexpr float kStuckSeconds = 30;  ///< A car that has not moved 2 m in this long is jammed.
constexpr float kStuckReach = 2;
constexpr float kOffRoadMargin = 1;  ///< Beyond a road's half width by this much, a car has left the road (m).

/// What holds a jammed car: its driver's view of the road and what its box ahead meets.
void Explain(DrivableVehicle& vehicle) {
  TrafficDriver* d = vehicle.Owner().GetInChildren<TrafficDriver>();
  if (!d) return;
  const TrafficDriver* holder = d->heldBy.Get();
  const Vec3 holderAt = holder && holder->RootBody ? holder->RootBody->GetTransform().Position() : Vec3(0);
  std::fprintf(stderr, "  started %.1f s, held by %s (%.0f, %.0f), stay %.2f, make room %.2f\n", d->initTime,
               holder ? "a traffic car" : "-", holderAt.x, holderAt.z, d->stayTimeout, d->makeRoomLeft);
  std::fprintf(stderr, "  blocked %d, speed %.2f, %.1f m to the lane end, light %s, car ahead %s\n", d->roadBlocked,
               d->speed, Distance(vehicle.MainRigidbodyPosition(), d->target),
               d->pseudoObsacleObject ? d->pseudoObsacleObject->name.c_str() : "-",
               d->lastVehicle ? d->lastVehicle->Owner().name.c_str() : "-");
  if (BoxCollider* box = d->trigger.Get()) {
    const Transform& t = box->GetTransform();
    const Vec3 half = box->Size() * 0.5f * t.LossyScale();
    for (Collider* c : Physics::OverlapBox(t.TransformPoint(box->Center()), half, t.Rotation()))
      if (c != box && !c->GetTransform().IsChildOf(vehicle.GetTransform()) && &c->Owner() != &vehicle.Owner())
      {
        std::fprintf(stderr, "  its box meets %s (layer %d)\n", c->Owner().Path().c_str(), c->Owner().layer);
        DrivableVehicle* other = c->Owner().GetInParent<DrivableVehicle>();
        TrafficDriver* theirs = other ? other->Owner().GetInChildren<TrafficDriver>(true) : nullptr;
        if (theirs)
          std::fprintf(stderr, "    a traffic car at (%.0f, %.0f): controlled %d, blocked %d, held by %s, started %.1f s\n",
                       other->MainRigidbodyPosition().x, other->MainRigidbodyPosition().z, theirs->IsControlled,
                       theirs->roadBlocked, theirs->heldBy.Get() == d ? "this car" : theirs->heldBy ? "another" : "-",
                       theirs->initTime);
        else if (other)
          std::fprintf(stderr, "    a car nobody drives at (%.0f, %.0f)\n", other->MainRigidbodyPosition().x,
                       other->MainRigidbodyPosition().z);
      }
  }
}

struct Watch {
  Vec3 anchor{0};
  double since = 0;
  bool jammed = false;
  bool offRoad = false;
  std::string trail;  ///< The car's last seconds, one line a second, told when it is counted.
  double lastNote = 0;
};

/// One line of a car's trail: where it is and what its driver is doing.
std::string TrailLine(DrivableVehicle& vehicle) {
  const Vec3 at = vehicle.MainRigidbodyPosition();
  TrafficDriver* d = vehicle.Owner().GetInChildren<TrafficDriver>();
  if (!d) return {};
  char line[256];
  const Vec3 f = vehicle.GetTransform().Forward();
  std::snprintf(line, sizeof line,
                "    %.0f s: (%.1f, %.1f) facing (%.1f, %.1f) speed %.1f, lane %d (%.0f, %.0f)->(%.0f, %.0f), blocked %d, backs off %d, "
                "passing %s at (%.1f, %.1f), steer %.2f, wants %.1f m/s, ground %d\n",
                Time::Now(), at.x, at.z, f.x, f.z, d->speed, d->line, d->startLine.x, d->startLine.z, d->target.x, d->target.z,
                d->roadBlocked, d->BacksOff(), d->passing ? d->passing->Owner().name.c_str() : "-", d->passing ? d->passing->MainRigidbodyPosition().x : 0.f,
                d->passing ? d->passing->MainRigidbodyPosition().z : 0.f, d->steer,
                d->CurrentCruiseSpeed(), vehicle.OnGround);
  return line;
}

/// Twenty game minutes of calm play on the real map: the hero stands at a street corner, and every four minutes at
/// another junction across the island. Every traffic car is watched from its spawn to its return: one that has not
/// moved 2 m in 30 s counts as jammed, one beyond a road's edge as off the road. Each car counts once per trip.
BenchWorkload traffic("traffic_flow",
                      {"traffic_jammed_cars", "traffic_off_road_cars", "traffic_trips", "traffic_minutes"},
                      [](BenchReport& report) {
  RegisterScenes();
  GameDriver driver([] {
    DriverOptions o;
    o.scene = "Game";
    // Another seed gives other traffic on the same map: TRAFFIC_SEED=2 bench traffic_flow.
    if (const char* seed = std::getenv("TRAFFIC_SEED")) o.seed = std::strtoull(seed, nullptr, 10);
    return o;
  }());
  if (!driver.Boot()) return;
  driver.Wait(1);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions ? interactions->CurrentPlayer() : nullptr;
  if (!hero) {
    std::fprintf(stderr, "traffic_flow: the gameplay scene has no hero\n");
    return;
  }
  hero->Immortal = true;
  const CityPlan& plan = SharedCityPlan();
  // Corners of junctions of three or more roads, spread over the island.
  std::vector<Vec3> corners;
  auto nearAMissionStart = [](const Vec3& at) {
    for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>())
      if (Distance(start->GetTransform().Position(), at) < 25) return true;
    return false;
  };
  // Nor where the robot cars come for the hero: that is a fight, not calm play.
  auto inAFastSpawnArea = [](const Vec3& at) {
    for (FastSpawnArea* area : SceneObject::FindAllOfType<FastSpawnArea>())
      if (BoxCollider* box = area->Owner().Get<BoxCollider>()) {
        const Vec3 local = area->GetTransform().InverseTransformPoint(at) - box->Center();
        const Vec3 half = box->Size() * 0.5f;
        if (std::fabs(local.x) < half.x && std::fabs(local.z) < half.z) return true;
      }
    return false;
  };
  for (const RoadNode& n : plan.nodes) {
    const Vec3 corner(n.position.x + 9, 0.2f, n.position.y + 9);
    if (n.links.size() >= 3 && !nearAMissionStart(corner) && !inAFastSpawnArea(corner)) corners.push_back(corner);
  }
  if (corners.empty()) return;

  std::map<const DrivableVehicle*, Watch> watched;
  int trips = 0, jammed = 0, offRoad = 0;
  double worstStand = 0;
  const int stints = 5;
  const double begun = Time::Now();
  const auto wall = std::chrono::steady_clock::now();
  for (int stint = 0; stint < stints; ++stint) {
    const Vec3 corner = corners[(stint * corners.size()) / stints];
    hero->GetTransform().SetPosition(corner);
    const double until = Time::Now() + kMinutes * 60 / stints;
    // A hold that nothing taps away stops the game clock; the frame count still ends the stint.
    for (int frame = 0; Time::Now() < until && frame < kMinutes * 3600 / stints * 2; ++frame) {
      // What would hold the game is tapped away as a player would.
      if (Ui* ui = Ui::Current()) {
        auto shows = [&](std::string_view name) {
          auto w = ui->FindWidget(name);
          return w && w->reachable;
        };
        const char* holder = shows("FullScreenAd") ? "Close" : nullptr;
        for (const char* h : {"ContinueButton", "CompleteOkButton", "DialogPanel", "LaterButton", "Later", "NoButton"})
          if (!holder && shows(h)) holder = h;
        if (holder) driver.Tap(holder);
      }
      driver.Step();
      TrafficManager* manager = TrafficManager::TryInstance();
      if (!manager) continue;
      std::map<const DrivableVehicle*, Watch> live;
      for (const auto& v : manager->spawnedVehicle) {
        DrivableVehicle* vehicle = v.Get();
        if (!vehicle || !vehicle->Owner().GetInChildren<TrafficDriver>()) continue;
        const Vec3 at = vehicle->MainRigidbodyPosition();
        auto old = watched.find(vehicle);
        Watch w = old != watched.end() ? old->second : Watch{at, Time::Now()};
        if (old == watched.end()) ++trips;
        if (Time::Now() - w.lastNote >= 1) {
          w.lastNote = Time::Now();
          w.trail += TrailLine(*vehicle);
          // Keep the last sixty lines.
          for (int lines = static_cast<int>(std::count(w.trail.begin(), w.trail.end(), '\n')); lines > 60; --lines)
            w.trail.erase(0, w.trail.find('\n') + 1);
        }
        if (Distance(at, w.anchor) > kStuckReach) {
          w.anchor = at;
          w.since = Time::Now();
        }
        const double stand = Time::Now() - w.since;
        worstStand = std::max(worstStand, stand);
        if (!w.jammed && stand > kStuckSeconds) {
          w.jammed = true;
          ++jammed;
          std::fprintf(stderr, "traffic_flow: a car stands at (%.0f, %.0f) since %.0f s\n", at.x, at.z, w.since);
          Explain(*vehicle);
          std::fprintf(stderr, "%s", w.trail.c_str());
        }
        const float beyond = plan.BeyondTheRoads(Vec2(at.x, at.z));
        const float upright = vehicle->GetTransform().Up().y;
        if (!w.offRoad && (beyond > kOffRoadMargin || upright < 0.5f)) {
          w.offRoad = true;
          ++offRoad;
          const Rigidbody* body = vehicle->MainRigidbody();
          const Vec3 v = body ? body->Velocity() : Vec3(0);
          std::fprintf(stderr,
                       "traffic_flow: a car left the road at (%.1f, %.1f, %.1f): %.1f m beyond its edge, up %.2f, "
                       "moving (%.1f, %.1f, %.1f)\n",
                       at.x, at.y, at.z, beyond, upright, v.x, v.y, v.z);
          if (TrafficDriver* d = vehicle->Owner().GetInChildren<TrafficDriver>())
            std::fprintf(stderr, "  %.1f s after its start, lane %d of %d from (%.0f, %.0f) to (%.0f, %.0f), speed %.1f\n",
                         Time::Now() - d->initTime, d->line, d->toPoint ? d->toPoint->LineCount : 0, d->startLine.x,
                         d->startLine.z, d->target.x, d->target.z, d->speed);
          std::fprintf(stderr, "%s", w.trail.c_str());
        }
        live[vehicle] = w;
      }
      watched.swap(live);
    }
    std::fprintf(stderr, "traffic_flow: after %.0f min at (%.0f, %.0f): %d trips, %d cars out\n", Time::Now() / 60,
                 corner.x, corner.z, trips,
                 TrafficManager::TryInstance() ? TrafficManager::TryInstance()->currentVehicleCount : 0);
  }
  std::fprintf(stderr, "traffic_flow: longest stand %.1f s, %.0f s of wall time\n", worstStand,
               std::chrono::duration<double>(std::chrono::steady_clock::now() - wall).count());
  report.Figure("traffic_jammed_cars", jammed);
  report.Figure("traffic_off_road_cars", offRoad);
  report.Figure("traffic_trips", trips);
  report.Figure("traffic_minutes", (Time::Now() - begun) / 60);
});

}  // namespace
}  // namespace bay
