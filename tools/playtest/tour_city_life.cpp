// The city's life in the tour: the beach shark, the horse, streets full of traffic and walkers, and fights.

#include "playtest_commands.h"

#include <cstdio>
#include <optional>

#include "app/player_hands.h"
#include "content/city/city_plan.h"
#include "content/city/city_respawners.h"
#include "content/layers.h"
#include "content/player/hero_template.h"
#include "content/scenes/city_scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "missions/engine/qwest_start.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/sharks/shark_attack_manager.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/sectors/sector_manager.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/garage/garage_manager.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "tour_support.h"

namespace bay {

namespace {
constexpr float kStreetViewBack = 14;  ///< How far behind a traffic car the hero stands to look down its road (m).
constexpr float kIntoTheSidewalk = 1.2f;  ///< How far past the kerb's edge he stands, clear of the road (m).
constexpr float kClearOfMissionStarts = 12;  ///< A passer-by to strike stands at least this far from a mission's start (m).

/// The first point right of a lane's car at kerb height, a little into the sidewalk: there the hero stands beside
/// the road, not out on a lawn or in the next lane. Falls back to a fixed side step where no kerb is found.
Vec3 SidewalkBeside(const Vec3& from, const Vec3& right) {
  const int32_t ground = static_cast<int32_t>(layers::kGroundMask);
  for (float side = 2; side < 12; side += 0.25f) {
    RaycastHit hit;
    const Vec3 probe = from + right * side + Vec3(0, 3, 0);
    if (Physics::Raycast(probe, kVec3Down, &hit, 6, ground, TriggerQuery::Ignore) &&
        hit.point.y >= CityPlan::kKerbHeight - 0.02f)
      return Vec3(probe.x, hit.point.y, probe.z) + right * kIntoTheSidewalk;
  }
  return from + right * 6.5f;
}

Vec3 Flat(const Vec3& v) { return Vec3(v.x, 0, v.z); }

/// Logs what the traffic spawner holds and why it may hold back: its counts and caps, the police and robot slots,
/// the sectors it spawns in, and each listed car.
void DescribeTraffic(const TrafficManager& traffic, const Vec3& at) {
  std::fprintf(stderr, "tour: traffic: cars %d of %d, walkers %d of %d, listed %zu, spawning %s, stars %d, police %d of %d, robots %d of %d\n",
               traffic.currentVehicleCount, traffic.MaxCountVehicles, traffic.currentPedestrianCount,
               traffic.MaxCountPedestrians, traffic.spawnedVehicle.size(), traffic.SpawnAllowed() ? "on" : "off",
               traffic.currStarsCount, traffic.currentCopsVehicleCount, traffic.maxCopsVehicle,
               traffic.currentTransformersCount, traffic.TransformersMaxCount());
  if (SectorManager* sectors = SectorManager::TryInstance()) {
    std::vector<int> active;
    sectors->GetAllActiveSectorsNonAlloc(active);
    const Vec3 c = sectors->DynamicWorldCenter();
    std::fprintf(stderr, "tour: traffic: %zu active sectors, viewer sector %d, centre (%.0f %.0f %.0f), near size %.0f\n",
                 active.size(), sectors->ViewerSector(), c.x, c.y, c.z, sectors->DynamicSectorSize());
  }
  PoolManager* pools = PoolManager::TryInstance();
  for (const auto& v : traffic.spawnedVehicle)
    if (const DrivableVehicle* car = v.Get()) {
      const Vec3 p = car->GetTransform().Position();
      const TrafficDriver* d = car->Owner().GetInChildren<TrafficDriver>();
      std::fprintf(stderr, "tour: traffic:   %s at (%.0f %.0f %.0f), %.0f m off, %s%s%s%s, %.1f m/s%s%s\n",
                   car->Owner().name.c_str(), p.x, p.y, p.z, Distance(p, at),
                   car->Owner().ActiveInHierarchy() ? "active" : "inactive",
                   pools && pools->IsInUse(car->Owner()) ? ", in use" : ", pooled", d ? ", traffic driver" : "",
                   car->Owner().GetInChildren<Autopilot>(true) ? ", autopilot" : "", d ? d->speed : 0.0f,
                   d && d->roadBlocked ? ", blocked" : "", d && d->heldBy ? ", held up by a car" : "");
    }
}

/// Play seconds the home car's picture waits for a traffic car to go round it.
constexpr float kHomeCarWait = 240;
/// Play seconds spent going from corner to corner for a gang member on foot.
constexpr double kGangSearchSeconds = 240;
/// Least distance between two stops of that search: past the streamed sectors round the last one (m).
constexpr float kGangSearchHop = 3 * CityPlan::kSectorSize;
}  // namespace

bool PlaytestRunner::RunPopulation(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "population_", ok);
  Player* hero = EnterGame();
  if (!hero) return false;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // The horse by the park, ridden at a gallop; it comes out into its paddock once the hero is near.
  DrivableAnimal* horse = nullptr;
  if (SceneObject* stall = SceneObject::Find("HorseSpot", true)) {
    hero->GetTransform().SetPosition(stall->transform.Position() + Vec3(-8, 0.3f, 0));
    driver.WaitUntil([] { return !SceneObject::FindAllOfType<DrivableAnimal>().empty(); }, 3);
  }
  for (DrivableAnimal* a : SceneObject::FindAllOfType<DrivableAnimal>()) horse = a;
  if (!horse) {
    std::fprintf(stderr, "tour: no horse by the park\n");
    return false;
  }
  Transform& h = horse->GetTransform();
  hero->GetTransform().SetPosition(h.Position() - h.Right() * 1.6f + Vec3(0, 0.3f, 0));
  driver.Wait(1.5f);
  Press(driver, Key::F);
  if (!driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) {
    std::fprintf(stderr, "tour: the hero never got on the horse\n");
    return false;
  }
  // Round the tree ahead and away across the lawn.
  driver.SetKey(Key::W, true);
  Hold(driver, Key::A, 1.2f);
  driver.Wait(1.5f);
  driver.SetKey(Key::W, false);
  shot("horse");
  // Let go, it pulls up; off again by the ride button, then down to the beach.
  driver.Wait(2);
  if (!driver.WaitUntil([] { return Ui::Current() && Ui::Current()->FindWidget("AnimalRideButton"); }, 4) ||
      !driver.Tap("AnimalRideButton") || !driver.WaitUntil([&] { return !interactions->inVehicle; }, 4)) {
    std::fprintf(stderr, "tour: the hero never got off the horse\n");
    return false;
  }
  driver.Wait(1.5f);
  // The beach shark, seen from the side as it comes for the hero and bites.
  SceneObject* spot = SceneObject::Find("BeachSharkSpot", true);
  if (spot) {
    hero->GetTransform().SetPosition(spot->transform.Position() + Vec3(30, 0.5f, 0));
    auto live = [] {
      for (SharkAttackManager* s : SceneObject::FindAllOfType<SharkAttackManager>())
        if (s->Owner().ActiveInHierarchy()) return s;
      return static_cast<SharkAttackManager*>(nullptr);
    };
    if (driver.WaitUntil([&] { return live() != nullptr; }, 10)) {
      SharkAttackManager* shark = live();
      const Vec3 view = ViewForward();
      const Vec3 side = Normalize(Vec3(view.z, 0, -view.x));
      hero->GetTransform().SetPosition(shark->GetTransform().Position() - side * 9.0f + Vec3(0, 0.5f, 0));
      driver.WaitUntil([&] { return shark->isDead; }, 10);
      driver.Wait(0.3f);
      shot("shark");
    } else {
      std::fprintf(stderr, "tour: no shark by the beach\n");
      ok = false;
    }
  }
  return ok;
}

bool PlaytestRunner::RunStreets(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "population_", ok);
  Player* hero = EnterGame();
  if (!hero) return false;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // The streets once they have filled: the hero on the sidewalk behind a traffic car, looking down its road.
  TrafficManager* traffic = TrafficManager::TryInstance();
  // Seen from behind along its lane, a car that has just come round a corner puts the hero on the cross street,
  // facing a wall: a car well into its lane is looked for first.
  auto trafficCar = [&](float intoLane) -> DrivableVehicle* {
    if (traffic)
      for (const auto& v : traffic->spawnedVehicle)
        if (DrivableVehicle* car = v.Get())
          if (const TrafficDriver* d = car->Owner().GetInChildren<TrafficDriver>();
              d && Distance(Flat(car->MainRigidbodyPosition()), Flat(d->startLine)) >= intoLane &&
              Distance(Flat(d->target), Flat(d->startLine)) > intoLane)
            return car;
    return nullptr;
  };
  auto filled = [&](float intoLane) {
    return WaitAnswering(driver, [&] { return traffic->currentVehicleCount >= 3 && trafficCar(intoLane); }, 25);
  };
  if (traffic && (filled(kStreetViewBack) || filled(0))) {
    const DrivableVehicle* chosen = trafficCar(kStreetViewBack);
    if (!chosen) chosen = trafficCar(0);
    const TrafficDriver* lane = chosen->Owner().GetInChildren<TrafficDriver>();
    const Transform& car = chosen->GetTransform();
    Vec3 ahead = lane->target - lane->startLine;
    if (Length(Flat(ahead)) < 1) ahead = car.Forward();
    ahead = Normalize(Flat(ahead));
    const Vec3 right(ahead.z, 0, -ahead.x);
    const Vec3 behind = car.Position() - ahead * kStreetViewBack;
    interactions->TeleportPlayerToPosition(SidewalkBeside(Vec3(behind.x, 0, behind.z), right) + Vec3(0, 0.3f, 0),
                                           LookRotation(ahead, kVec3Up));
    // The teleport turns him, not the view, which would go on looking across the road at the houses.
    driver.Step(2);
    TurnView(driver, ahead);
    driver.Wait(1.5f);
    shot("streets");
  } else {
    std::fprintf(stderr, "tour: the streets never filled with cars\n");
    ok = false;
  }
  // The home car at the kerb of its narrow street: traffic goes round it over the centre line.
  GarageManager* garage = GarageManager::Instance();
  ControlableObjectRespawner* bayRespawner = garage ? garage->MainRespawner.Get() : nullptr;
  SceneObject* homeCar = nullptr;
  if (bayRespawner) {
    // The bay's spot sleeps while the view is far off, and puts the car out once the hero comes near.
    interactions->TeleportPlayerToPosition(bayRespawner->Owner().transform.Position() + Vec3(-11, 0.3f, 3), kQuatIdentity);
    WaitAnswering(driver, [&] { return (homeCar = bayRespawner->GetControlledObject()) != nullptr; }, 5);
  }
  if (!homeCar) {
    std::fprintf(stderr, "tour: the home car is not in its bay\n");
    ok = false;
  } else if (traffic) {
    const BusyTraffic busy;
    const Vec3 bay = homeCar->transform.Position();
    const Vec3 towardTheBay = Normalize(Vec3(1, 0, -0.3f));
    interactions->TeleportPlayerToPosition(bay + Vec3(-11, 0.3f, 3), LookRotation(towardTheBay, kVec3Up));
    // As on the street above: the view is turned after him, or it looks on at wherever it looked before.
    driver.Step(2);
    TurnView(driver, towardTheBay);
    auto goingRound = [&] {
      for (const auto& v : traffic->spawnedVehicle)
        if (DrivableVehicle* car = v.Get())
          if (TrafficDriver* d = car->Owner().GetInChildren<TrafficDriver>();
              d && d->line == TrafficDriver::kOverTheCentreLine && Distance(car->MainRigidbodyPosition(), bay) < 4)
            return true;
      return false;
    };
    // Ten cars roam the fifteen sectors round the hero, and the narrow street may see none of them for over two
    // minutes of play; the wait counts play, and takes a few seconds.
    if (WaitAnswering(driver, goingRound, kHomeCarWait)) {
      shot("round_the_home_car");
    } else {
      int near = 0, total = 0;
      for (const auto& v : traffic->spawnedVehicle)
        if (DrivableVehicle* car = v.Get(); car && car->Owner().GetInChildren<TrafficDriver>())
          ++total, near += Distance(car->MainRigidbodyPosition(), bay) < 40 ? 1 : 0;
      std::fprintf(stderr, "tour: no car came round the home car (at %.1f %.1f %.1f; %d of %d traffic cars within 40 m)\n",
                   bay.x, bay.y, bay.z, near, total);
      DescribeTraffic(*traffic, bay);
      ok = false;
    }
  }
  if (!StreetFight(*hero, shot)) ok = false;
  if (!GangMemberRuns(*hero, shot)) ok = false;
  return ok;
}

bool PlaytestRunner::GangMemberRuns(Player& hero, const std::function<void(const char*)>& shot) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  auto walking = []() -> HumanoidStatusNPC* {
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
      const BaseNPC* shell = npc->Shell.Get();
      if (npc->Owner().ActiveInHierarchy() && !npc->Dead && npc->faction == Faction::Gang && shell &&
          shell->CurrentControllerType() == NPCControllerType::Pedestrian)
        return npc;
    }
    return nullptr;
  };
  // What would hold the game meanwhile is closed or tapped away, as a player would.
  auto clearHolds = [&] {
    if (Shows("FullScreenAd")) {
      Press(driver, Key::Escape);
      return;
    }
    for (const char* h : {"ContinueButton", "CompleteOkButton", "DialogPanel", "LaterButton"})
      if (Shows(h)) {
        driver.Tap(h);
        return;
      }
  };
  // Street corner after street corner across the island until a gang member walks by. Walkers come one a second
  // while the cap has room, and about one in thirteen is a gang member, so a single round of a few corners often
  // meets none. Each stop is far enough from the last that the walkers left behind go back and the cap fills
  // afresh, and the corners are gone round again until one walks by or the play time is spent.
  const std::vector<RoadNode>& nodes = SharedCityPlan().nodes;
  HumanoidStatusNPC* found = nullptr;
  std::optional<BusyTraffic> busy(std::in_place);
  const double searchEnds = Time::Now() + kGangSearchSeconds;
  std::optional<Vec2> last;
  size_t passed = 0;  // corners passed over since the last stop: a whole round of them lets any corner do
  for (size_t k = 0; !nodes.empty() && Time::Now() < searchEnds && !found; k = (k + 1) % nodes.size()) {
    const Vec2 corner = nodes[k].position;
    const bool far = !last || glm::length(corner - *last) >= kGangSearchHop || passed > nodes.size();
    if (nodes[k].links.size() < 3 || !far) {
      if (++passed > 2 * nodes.size()) break;  // no crossing at all
      continue;
    }
    last = corner;
    passed = 0;
    interactions->TeleportPlayerToPosition(Vec3(corner.x + 9, CityPlan::kKerbHeight + 0.2f, corner.y + 9),
                                           kQuatIdentity);
    driver.WaitUntil([&] {
      clearHolds();
      return (found = walking()) != nullptr;
    }, BusyTraffic::kWalkers + 1);
  }
  busy.reset();
  if (!found) {
    std::fprintf(stderr, "tour: no gang member walks the streets\n");
    // What the people about are, to tell a mix without gang members from gang members that do not walk.
    int people = 0, gang = 0;
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
      if (!npc->Owner().ActiveInHierarchy()) continue;
      ++people;
      if (npc->faction != Faction::Gang) continue;
      ++gang;
      const BaseNPC* shell = npc->Shell.Get();
      std::fprintf(stderr, "tour: gang member %s%s, %s\n", npc->Owner().name.c_str(), npc->Dead ? ", dead" : "",
                   shell ? std::string(NPCControllerTypeName(shell->CurrentControllerType())).c_str() : "no shell");
    }
    std::fprintf(stderr, "tour: %d of %d people about are gang members\n", gang, people);
    return false;
  }
  Ref<HumanoidStatusNPC> member(found);
  std::fprintf(stderr, "tour: a gang member walks at (%.0f, %.0f)\n", member->GetTransform().Position().x,
               member->GetTransform().Position().z);
  const float badly = 0.3f * member->Health.Max;
  hero.Immortal = true;
  // The hero put a few steps behind him.
  const Transform& him = member->GetTransform();
  interactions->TeleportPlayerToPosition(him.Position() - him.Forward() * 2.5f + Vec3(0, 0.2f, 0), him.Rotation());
  driver.Step(3);
  // Up to him and punching, the view on him, until he is badly hurt.
  bool punching = false;
  const double giveUp = Time::Now() + 40;
  for (int i = 0; Time::Now() < giveUp && member && !member->Dead && member->Health.Current > badly; ++i) {
    clearHolds();
    Vec3 d = member->GetTransform().Position() - hero.GetTransform().Position();
    d.y = 0;
    const bool close = Length(d) < 1.1f;
    if (close != punching) driver.SetKey(Key::X, punching = close);
    if (close) {
      if (i % 10 == 0) TurnView(driver, d);
      driver.Step();
      continue;
    }
    const Vec3 goal = member->GetTransform().Position();
    WalkTo(driver, hero.Owner(), [&] { return goal; },
           [&] { return !member || Distance(member->GetTransform().Position(), hero.GetTransform().Position()) < 0.9f; },
           0.25f, 0.3f);
  }
  driver.SetKey(Key::X, false);
  hero.Immortal = false;
  if (!member || member->Dead || member->Health.Current > badly) {
    std::fprintf(stderr, "tour: the gang member was never left badly hurt\n");
    return false;
  }
  const Vec3 spot = hero.GetTransform().Position();
  driver.Wait(1.5f);
  if (member) TurnView(driver, member->GetTransform().Position() - spot);
  shot("gang_member_runs");
  const float off = member ? Distance(member->GetTransform().Position(), spot) : -1.0f;
  std::fprintf(stderr, "tour: badly hurt, the gang member ran %.1f m off in 1.5 s\n", off);
  return off > 4;
}

bool PlaytestRunner::StreetFight(Player& hero, const std::function<void(const char*)>& shot) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  auto calm = [](const HumanoidStatusNPC& npc) {
    const BaseNPC* shell = npc.Shell.Get();
    return npc.Owner().ActiveInHierarchy() && !npc.Dead && npc.faction == Faction::Civilian && shell &&
           shell->CurrentControllerType() != NPCControllerType::Smart;
  };
  // One who stands by a bench is no passer-by, and a mission's start opens its dialog on the hero put beside it.
  auto aside = [](const HumanoidStatusNPC& npc) {
    const SceneObject* holder = npc.Owner().Parent();
    if (holder && holder->name == kStreetPeopleHolder) return true;
    for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>())
      if (Distance(start->GetTransform().Position(), npc.GetTransform().Position()) < kClearOfMissionStarts) return true;
    return false;
  };
  // A calm passer-by with the pavement clear ahead of him, and the hero three steps behind him.
  const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
  const Vec3 up(0, 1.2f, 0);
  HumanoidStatusNPC* found = nullptr;
  for (int tries = 0; tries < 40 && !found; ++tries) {
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
      if (found || !calm(*npc) || aside(*npc)) continue;
      const Vec3 v = npc->GetTransform().Position();
      for (int k = 0; k < 16 && !found; ++k) {
        const float a = static_cast<float>(k) / 16 * 2 * kPi;
        const Vec3 d(std::sin(a), 0, std::cos(a)), at = v - d * 3.0f;
        if (Physics::Linecast(v + up + d * 0.5f, v + up + d * 12.0f, nullptr, blockers)) continue;
        if (Physics::Linecast(v + up - d * 0.5f, at + up - d * 4.0f, nullptr, blockers)) continue;
        RaycastHit ground;
        if (!Physics::Raycast(at + Vec3(0, 2, 0), kVec3Down, &ground, 3, blockers)) continue;
        if (ground.point.y < CityPlan::kKerbHeight - 0.02f) continue;
        interactions->TeleportPlayerToPosition(ground.point, LookRotation(d, kVec3Up));
        found = npc;
      }
    }
    if (!found) driver.Wait(0.5f);
  }
  if (!found) {
    std::fprintf(stderr, "tour: no passer-by with room to run\n");
    return false;
  }
  Ref<HumanoidStatusNPC> bystander(found);
  driver.Wait(0.2f);
  const Vec3 spot = hero.GetTransform().Position();
  auto apart = [&] { return bystander ? Distance(bystander->GetTransform().Position(), spot) : -1.0f; };
  // A swing of the fists behind him: he takes to his heels.
  Press(driver, Key::X);
  driver.Wait(1.2f);
  const float soon = apart();
  // The hero looks round after him, as a player would.
  if (bystander) TurnView(driver, bystander->GetTransform().Position() - spot);
  shot("coward_runs");
  driver.Wait(4);
  const float later = apart();
  std::fprintf(stderr, "tour: the passer-by ran %.1f m off in 1.2 s, %.1f m some 5 s later\n", soon, later);
  return later > 10;
}

}  // namespace bay
