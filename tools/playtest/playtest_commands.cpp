#include "playtest_commands.h"
#include "tour_support.h"
#include "player/ragdoll/game_stat.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/parts/car_parts.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "services/remote/quorv_remote_config.h"

#include "app/player_hands.h"
#include "content/scenes/scenes.h"
#include "platform/ui/ui.h"
#include "player/interaction/player_interactions_manager.h"
#include "platform/core/scene.h"
#include "vehicles/boat/boat.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/animation/animator.h"
#include "runtime/player_values/player_info_manager.h"
#include "platform/input/input.h"
#include "player/character/player.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "combat/weapons/weapon.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic/traffic_driver.h"
#include "platform/physics/rigidbody.h"
#include "vehicles/autopilot/autopilot.h"
#include "missions/races/race_manager.h"
#include "missions/races/race_standings.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "vehicles/police/police_siren.h"
#include "player/damage/hit_entity.h"
#include "player/managers/player_manager.h"
#include "services/ads/ads_manager.h"
#include "services/ads/in_game_ad.h"
#include "content/player/hero_template.h"

#include <algorithm>
#include <cmath>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include "player/motor/animation_controller.h"
#include "camera_input/collision/camera_collision.h"
#include "camera_input/rig/camera_manager.h"
#include <map>

#include <fmt/format.h>
#include "platform/physics/collider.h"

namespace bay {

namespace {
constexpr float kCrowdRadius = 40;  ///< m around the hero that the crowd command counts people in.
}  // namespace

bool PlaytestRunner::RunScript(std::istream& in, const std::string& name) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (!RunCommand(line)) {
      std::fprintf(stderr, "%s:%d: failed: %s\n", name.c_str(), number, line.c_str());
      return false;
    }
  }
  return true;
}

bool PlaytestRunner::Eye() {
  // Whether the camera stands clear: every solid or see-through shape that the eye, or the corners of its near
  // plane, touch or are inside.
  const Camera* camera = Camera::Main();
  if (!camera) return false;
  const Vec3 eye = camera->Owner().transform.Position();
  CameraCollision* collision = CameraCollision::Instance();
  std::string inside;
  for (Collider* c : Physics::OverlapSphere(eye, CameraCollision::kEyeRadius, ViewCollision::kQueryMask,
                                            TriggerQuery::Ignore)) {
    if (!c) continue;
    const CollisionClass kind = collision ? collision->GetCollisionClass(*c) : CollisionClass::Collision;
    if (kind == CollisionClass::Ignore) continue;
    const bool deep = Length(c->ClosestPoint(eye) - eye) < 1e-4f;
    if (!inside.empty()) inside.append(",");
    inside.append("\"").append(c->Owner().name);
    if (kind == CollisionClass::IgnoreTransparent) inside.append(", see-through");
    inside.append(deep ? " (inside)\"" : "\"");
  }
  std::printf("{\"time\":%.2f,\"eye\":[%.2f,%.2f,%.2f],\"touches\":[%s]}\n", Time::Now(), eye.x, eye.y, eye.z,
              inside.c_str());
  return true;
}

bool PlaytestRunner::RunCommand(const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "wait") {
    float seconds = 0;
    if (!(words >> seconds) || seconds < 0) return false;
    driver.Wait(seconds);
    return true;
  }
  if (verb == "live") {
    float seconds = 0;
    if (!(words >> seconds) || seconds < 0) return false;
    driver.Live(seconds);
    return true;
  }
  if (verb == "state") {
    std::printf("%s\n", driver.StateJson().c_str());
    return true;
  }
  if (verb == "where") {
    // Where the hero and the camera are and what his motor does, for a script that plays a move and checks where it ended.
    Player* hero = PlayerInteractionsManager::Instance() ? PlayerInteractionsManager::Instance()->CurrentPlayer() : nullptr;
    if (!hero) return false;
    const Vec3 p = hero->GetTransform().Position();
    const AnimationController* motor = hero->animController.Get();
    const Camera* camera = Camera::Main();
    const Vec3 eye = camera ? camera->Owner().transform.Position() : Vec3(0);
    // The hands, in the body's own frame (x right, z forward), show how a pose meets a wall he faces.
    Vec3 hands[2] = {Vec3(0), Vec3(0)};
    if (const Animator* body = motor ? motor->MainAnimator.Get() : nullptr) {
      const HumanBone bones[2] = {HumanBone::LeftHand, HumanBone::RightHand};
      for (int i = 0; i < 2; ++i)
        if (const Transform* hand = body->GetBoneTransform(bones[i]))
          hands[i] = hero->GetTransform().InverseTransformPoint(hand->Position());
    }
    // What he rides, by its kind's number (-1 on foot), so that a script sees whether a get-in took.
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    const DrivableVehicle* riding = interactions->inVehicle ? interactions->LastDrivableVehicle.Get() : nullptr;
    // Where his body lies while he is down (the hips of his ragdoll), else where he stands.
    Vec3 lying = p;
    if (SceneObject* body = hero->CurrentRagdoll())
      if (const Transform* hips = GameStat::FindHips(body->transform)) lying = hips->Position();
    std::printf(
        "{\"time\":%.2f,\"at\":[%.2f,%.2f,%.2f],\"state\":%d,\"ground\":%s,\"camera\":[%.2f,%.2f,%.2f],"
        "\"hands\":[[%.2f,%.2f,%.2f],[%.2f,%.2f,%.2f]],\"riding\":%d,\"lying\":[%.2f,%.2f,%.2f],\"health\":%.0f}\n",
        Time::Now(), p.x, p.y, p.z, motor ? static_cast<int>(motor->CurAnimState()) : -1,
        motor && motor->AnimOnGround ? "true" : "false", eye.x, eye.y, eye.z, hands[0].x, hands[0].y, hands[0].z,
        hands[1].x, hands[1].y, hands[1].z, riding ? static_cast<int>(riding->GetVehicleType()) : -1, lying.x, lying.y,
        lying.z, hero->Health.Current);
    return true;
  }
  if (verb == "eye") return Eye();
  if (verb == "crowd") return Crowd(words);
  if (verb == "watch") return Watch(words);
  if (verb == "police") return Police();
  if (verb == "traffic") return Traffic();
  if (verb == "race") return Race();
  if (verb == "fighters") return Fighters(words);
  if (verb == "car") return Car(words);
  if (verb == "money") {
    // A wallet for what the script means to buy, as a player would have earned it.
    int amount = 0;
    if (!(words >> amount) || amount < 0) return false;
    PlayerInfoManager::SetMoney(amount);
    return true;
  }
  if (verb == "level") {
    // The player's level, for what the shop only sells from a level on.
    int level = 0;
    if (!(words >> level) || level < 1 || level > PlayerInfoManager::LevelMaxValue) return false;
    PlayerInfoManager::SetLevel(level);
    return true;
  }
  if (verb == "powers") return WearEveryPower();
  if (verb == "wanted") {
    int stars = 0;
    FactionsManager* factions = FactionsManager::TryInstance();
    if (!(words >> stars) || stars < 0 || !factions) return false;
    // Just past the star's weight, as a crime of that size leaves him; the police then come as they would.
    const float target = -(static_cast<float>(stars) * PlayerRelations::OneStarWeight + 0.5f);
    factions->ChangePlayerRelations(Faction::Police, target - factions->GetPlayerRelationsValue(Faction::Police));
    if (stars > 0) factions->CommitedACrime();
    return true;
  }
  if (verb == "clear") {
    // Answers what holds the game (an ad, the timed break, a rating card) as a player would; "clear break" first
    // lets the timed break come, so that the next one is a while off.
    std::string what;
    words >> what;
    if (what == "break")
      driver.WaitUntil([] { return Shows("AdLoadingPanel") || Shows("AdBreakPanel"); },
                       float(QuorvRemoteConfig::Inter_timer_ad) + 5);
    AnswerWhatCameUp(driver);
    return true;
  }
  if (verb == "tap") return Tap(words);
  if (verb == "go") return Go(words);
  if (verb == "view") {
    // Turns the view to look YAW degrees from north, as a drag on the look pad does; the stick then walks that way.
    float yaw = 0;
    if (!(words >> yaw)) return false;
    const float radians = glm::radians(yaw);
    TurnView(driver, Vec3(std::sin(radians), 0, std::cos(radians)));
    return true;
  }
  if (verb == "shot") {
    std::string path;
    return static_cast<bool>(words >> path) && driver.Shot(path);
  }
  if (verb == "key") return KeyCommand(words);
  if (verb == "touch") return TouchCommand(words);
  std::fprintf(stderr, "unknown command \"%s\"; known: wait, live, state, where, eye, crowd, watch, police, traffic, race, fighters, car, money, level, powers, wanted, clear, tap, go, view, shot, key, touch\n", verb.c_str());
  return false;
}

bool PlaytestRunner::Race() {
  // The race's state and its live standings, best first: each racer's laps, next checkpoint and where he is.
  RaceManager* manager = RaceManager::TryInstance();
  RacePositionController* standings = RacePositionController::Instance();
  if (!manager || !standings) return false;
  std::string racers;
  for (Racer* r : standings->GetRaceTable()) {
    const DrivableVehicle* v = r->GetDrivableVehicle();
    const Vec3 p = v ? v->MainRigidbodyPosition() : Vec3(0);
    if (!racers.empty()) racers.append(",");
    racers.append(fmt::format("{{\"name\":\"{}\",\"lap\":{},\"point\":{},\"finished\":{},\"at\":[{:.1f},{:.1f}]}}",
                              r->GetRacerName(), r->GetLap(), r->waypointIndex, r->finished, p.x, p.z));
  }
  std::printf("{\"time\":%.2f,\"race_state\":%d,\"racers\":[%s]}\n", Time::Now(),
              static_cast<int>(manager->currentRaceState), racers.c_str());
  return true;
}

bool PlaytestRunner::Crowd(std::istream& words) {
  // How many people are about the hero: townspeople standing or walking within RADIUS metres (40 by default), how
  // many of them the traffic spawned, and the traffic's live count against its cap.
  float radius = kCrowdRadius;
  words >> radius;
  Player* hero = PlayerInteractionsManager::Instance() ? PlayerInteractionsManager::Instance()->CurrentPlayer() : nullptr;
  if (!hero) return false;
  const Vec3 at = hero->GetTransform().Position();
  int near = 0, nearSpawned = 0;
  float nearest = -1;
  TrafficManager* traffic = TrafficManager::TryInstance();
  for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>()) {
    if (!npc->Owner().ActiveInHierarchy()) continue;
    const float d = Distance(npc->Owner().transform.Position(), at);
    if (nearest < 0 || d < nearest) nearest = d;
    if (d > radius) continue;
    ++near;
    if (traffic && std::any_of(traffic->spawnedNpcs.begin(), traffic->spawnedNpcs.end(),
                               [&](const Ref<BaseNPC>& s) { return s.Get() == npc; }))
      ++nearSpawned;
  }
  std::printf("{\"time\":%.1f,\"near\":%d,\"near_spawned\":%d,\"nearest\":%.1f,\"live\":%d,\"cap\":%d}\n",
              Time::Now(), near, nearSpawned, nearest, traffic ? traffic->currentPedestrianCount : -1,
              traffic ? traffic->MaxCountPedestrians : -1);
  return true;
}

bool PlaytestRunner::Watch(std::istream& words) {
  // Plays SECONDS and prints a line whenever a townsperson or a car comes into the world or leaves it: how far from
  // the hero and the camera, and whether the player saw the spot (in view, not behind a building), so that a pop in
  // plain sight shows.
  float seconds = 0;
  if (!(words >> seconds) || seconds < 0) return false;
  struct Seen {
    Vec3 at;
    bool person;
    std::string name;
  };
  std::map<ObjectId, Seen> was;  // by id, so lines of one moment print in the same order every run
  auto look = [&](bool print) {
    Player* hero = PlayerInteractionsManager::Instance() ? PlayerInteractionsManager::Instance()->CurrentPlayer() : nullptr;
    const Camera* camera = Camera::Main();
    if (!hero || !camera) return;
    const Vec3 at = hero->GetTransform().Position(), eye = camera->Owner().transform.Position();
    std::map<ObjectId, Seen> now;
    for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>())
      if (npc->Owner().ActiveInHierarchy())
        now[npc->Owner().Id()] = {npc->Owner().transform.Position(), true, npc->Owner().name};
    for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
      if (v->Owner().ActiveInHierarchy()) now[v->Owner().Id()] = {v->GetTransform().Position(), false, v->Owner().name};
    auto report = [&](const char* what, const Seen& s) {
      if (!print) return;
      std::printf("{\"time\":%.2f,\"%s\":\"%s\",\"kind\":\"%s\",\"hero_m\":%.1f,\"eye_m\":%.1f,\"in_view\":%s}\n",
                  Time::Now(), what, s.name.c_str(), s.person ? "person" : "vehicle", Distance(s.at, at),
                  Distance(s.at, eye), CameraManager::IsInSight(s.at) ? "true" : "false");
    };
    for (auto& [o, s] : now)
      if (!was.count(o)) report("comes", s);
    for (auto& [o, s] : was)
      if (!now.count(o)) report("goes", s);
    was = std::move(now);
  };
  look(false);
  for (float waited = 0; waited < seconds; waited += 0.1f) {
    driver.Wait(0.1f);
    look(true);
  }
  std::fflush(stdout);
  return true;
}

bool PlaytestRunner::Traffic() {
  // The cars on the streets in one line, so that a script sampling it now and then sees a car that stands for good.
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic) return false;
  std::string cars;
  for (const Ref<DrivableVehicle>& v : traffic->spawnedVehicle) {
    DrivableVehicle* vehicle = v.Get();
    if (!vehicle || !vehicle->Owner().ActiveInHierarchy()) continue;
    const Rigidbody* body = vehicle->MainRigidbody();
    const Vec3 at = vehicle->GetTransform().Position();
    const bool driven = vehicle->Owner().GetInChildren<TrafficDriver>() != nullptr;
    char one[128];
    std::snprintf(one, sizeof one, "%s[\"%u.%u\",%.0f,%.0f,%.0f,%s]", cars.empty() ? "" : ",",
                  vehicle->Owner().Id().slot, vehicle->Owner().Id().generation,
                  body ? Length(body->Velocity()) * 3.6f : 0.f, at.x, at.z, driven ? "true" : "false");
    cars += one;
  }
  std::printf("{\"time\":%.1f,\"vehicles\":[%d,%d],\"cars\":[%s]}\n", Time::Now(), traffic->currentVehicleCount,
              traffic->MaxCountVehicles, cars.c_str());
  std::fflush(stdout);
  return true;
}

bool PlaytestRunner::Police() {
  // The chase as one line: the stars and the police value, the hero's health and place, the traffic's vehicles and
  // police slots against their caps, then each police car (metres from the hero, speed in km/h, "in" while its crew
  // sits in it, where it is) and each officer on foot (metres from the hero, health, dead or alive, his brain).
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions ? interactions->CurrentPlayer() : nullptr;
  FactionsManager* factions = FactionsManager::TryInstance();
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!hero || !factions || !traffic) {
    std::printf("{\"time\":%.1f,\"in_play\":false}\n", Time::Now());
    std::fflush(stdout);
    return true;
  }
  const Vec3 at = hero->GetTransform().Position();
  const float value = factions->GetPlayerRelationsValue(Faction::Police);
  std::string cars, officers;
  for (const Ref<DrivableVehicle>& v : traffic->spawnedVehicle) {
    DrivableVehicle* vehicle = v.Get();
    Autopilot* pilot = vehicle ? vehicle->Owner().GetInChildren<Autopilot>() : nullptr;
    if (!pilot || !vehicle->Owner().Get<PoliceSiren>()) continue;
    const Rigidbody* body = vehicle->MainRigidbody();
    const Vec3 car = vehicle->GetTransform().Position();
    const NavMeshAgent* agent = pilot->NavigationAgent.Get();
    char one[160];
    std::snprintf(one, sizeof one, "%s[%.0f,%.0f,\"%s%s%s\",%.0f,%.0f]", cars.empty() ? "" : ",", Distance(car, at),
                  body ? Length(body->Velocity()) * 3.6f : 0.f, pilot->DriverExit ? "out" : "in",
                  pilot->isStacked ? " stuck" : "", agent && !agent->IsOnNavMesh() ? " off-mesh" : "", car.x, car.z);
    cars += one;
  }
  for (const Ref<BaseNPC>& n : traffic->spawnedNpcs) {
    const BaseNPC* npc = n.Get();
    if (!npc || !npc->StatusNpc || npc->StatusNpc->faction != Faction::Police || !npc->Owner().ActiveInHierarchy())
      continue;
    char one[128];
    std::snprintf(one, sizeof one, "%s[%.0f,%.0f,%s,\"%s\"]", officers.empty() ? "" : ",",
                  Distance(npc->Owner().transform.Position(), at), npc->StatusNpc->Health.Current,
                  npc->StatusNpc->Dead ? "\"dead\"" : "\"up\"",
                  std::string(NPCControllerTypeName(npc->CurrentControllerType())).c_str());
    officers += one;
  }
  const HitEntity* self = hero->Owner().Get<HitEntity>();
  std::printf(
      "{\"time\":%.1f,\"stars\":%d,\"value\":%.1f,\"health\":%.0f,\"at\":[%.0f,%.0f],\"vehicles\":[%d,%d],"
      "\"police_slots\":[%d,%d],\"cars\":[%s],\"officers\":[%s]}\n",
      Time::Now(), FactionsManager::WantedStars(value), value, self ? self->Health.Current : -1.f, at.x, at.z,
      traffic->currentVehicleCount, traffic->MaxCountVehicles, traffic->currentCopsVehicleCount,
      traffic->maxCopsVehicle, cars.c_str(), officers.c_str());
  std::fflush(stdout);
  return true;
}

bool PlaytestRunner::Fighters(std::istream& words) {
  float radius = 60;
  words >> radius;
  Player* hero = PlayerInteractionsManager::Instance() ? PlayerInteractionsManager::Instance()->CurrentPlayer() : nullptr;
  if (!hero) return false;
  const Vec3 at = hero->GetTransform().Position();
  static const char* const kStates[] = {"none", "waypoints", "enemy", "runout"};
  std::string list;
  for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>()) {
    const auto* brain = dynamic_cast<const SmartHumanoidController*>(npc->CurrentController());
    const BaseStatusNPC* status = npc->StatusNpc.Get();
    if (!brain || !status || !npc->Owner().ActiveInHierarchy()) continue;
    const Vec3 to = npc->Owner().transform.Position() - at;
    const float d = Length(to);
    if (d > radius) continue;
    // The bearing from north, for a script's view command that turns the hero to face him.
    const float bearing = glm::degrees(std::atan2(to.x, to.z));
    const int state = static_cast<int>(brain->currentActionState);
    const Weapon* weapon = brain->WeaponController ? brain->WeaponController->CurrentWeapon() : nullptr;
    const HitEntity* target = brain->enemyTarget.Get();
    // Where he stands, so that a script sees who holds still.
    const Vec3 p = npc->Owner().transform.Position();
    char one[320];
    std::snprintf(one, sizeof one, "%s[\"%s\",\"%s\",%.0f,%.1f,%.0f,\"%s%s%s%s\",\"%s\",\"%s\",[%.1f,%.1f]]",
                  list.empty() ? "" : ",", npc->Owner().name.c_str(), std::string(EnumName(status->faction)).c_str(),
                  status->Health.Current, d, bearing, state >= 0 && state < 4 ? kStates[state] : "?",
                  brain->attackEnemy ? " attack" : "", brain->moveToDestination ? " move" : "",
                  brain->strafeTimer > 0 ? " sidestep" : "",
                  weapon ? weapon->Owner().name.c_str() : "-",
                  target == hero ? "hero" : target ? target->Owner().name.c_str() : "-", p.x, p.z);
    list += one;
  }
  std::printf("{\"time\":%.1f,\"hero_health\":%.0f,\"fighters\":[%s]}\n", Time::Now(), hero->Health.Current,
              list.c_str());
  std::fflush(stdout);
  return true;
}

bool PlaytestRunner::Car(std::istream& words) {
  float seconds = 0, every = 0.1f;
  words >> seconds >> every;
  if (seconds < 0 || !(every > 0)) return false;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (!interactions || !interactions->IsDrivingAVehicle()) {
    std::fprintf(stderr, "car: he drives no car\n");
    return false;
  }
  DrivableVehicle* car = interactions->LastDrivableVehicle.Get();
  Rigidbody* body = car ? car->MainRigidbody() : nullptr;
  if (!body) return false;
  const SteeringWheels* steering = car->Owner().GetInChildren<SteeringWheels>(true);
  auto sample = [&] {
    float steer = 0;
    if (steering)
      for (const Ref<WheelCollider>& wheel : steering->Wheels)
        if (wheel) steer = wheel->steerAngle;
    const Vec3 forward = body->GetTransform().Forward(), at = body->GetTransform().Position();
    const Camera* camera = Camera::Main();
    const Vec3 look = camera ? camera->Owner().transform.Forward() : forward;
    // Its damage as the player sees it: health, the smoke step (0 none to 3 critical) and whether it burns.
    const VehicleStatus* status = car->GetVehicleStatus();
    std::vector<TireDamageScript*> tyres;
    car->Owner().GetAllInChildren<TireDamageScript>(tyres, true);
    const long burst = std::count_if(tyres.begin(), tyres.end(), [](TireDamageScript* t) {
      return !t->Owner().ActiveSelf();
    });
    std::printf("{\"time\":%.2f,\"kmh\":%.1f,\"steer\":%.1f,\"yaw_rate\":%.1f,\"heading\":%.1f,\"view\":%.1f,"
                "\"at\":[%.1f,%.1f],\"health\":%.0f,\"smoke\":%d,\"burning\":%s,\"burst_tyres\":%ld}\n",
                Time::Now(), car->Speed(), steer, glm::degrees(body->AngularVelocity().y),
                glm::degrees(std::atan2(forward.x, forward.z)), glm::degrees(std::atan2(look.x, look.z)), at.x, at.z,
                status ? status->Health.Current : 0.0f, status ? static_cast<int>(status->GetSmokeState()) : 0,
                status && status->burned ? "true" : "false", burst);
  };
  sample();
  for (float waited = 0; waited + every * 0.5f < seconds; waited += every) {
    driver.Wait(every);
    sample();
  }
  return true;
}

bool PlaytestRunner::Tap(std::istream& words) {
  std::string target;
  std::getline(words >> std::ws, target);
  while (!target.empty() && (target.back() == ' ' || target.back() == '\t' || target.back() == '\r')) target.pop_back();
  if (target.empty()) return false;
  std::string why;
  if (driver.Tap(target, &why)) return true;
  std::fprintf(stderr, "tap: %s\n", why.c_str());
  return false;
}

bool PlaytestRunner::KeyCommand(std::istream& words) {
  std::string name, action;
  if (!(words >> name >> action)) return false;
  Key key = Input::KeyFromName(name);
  if (key == Key::None) {
    std::fprintf(stderr, "key: unknown key \"%s\"\n", name.c_str());
    return false;
  }
  if (action == "down" || action == "up") {
    driver.SetKey(key, action == "down");
    driver.Step();
    return true;
  }
  if (action == "press") {
    float seconds = 0;
    words >> seconds;
    driver.SetKey(key, true);
    seconds > 0 ? driver.Wait(seconds) : driver.Step();
    driver.SetKey(key, false);
    driver.Step();
    return true;
  }
  std::fprintf(stderr, "key: say down, up or press [seconds]\n");
  return false;
}

bool PlaytestRunner::TouchCommand(std::istream& words) {
  int finger = 0;
  std::string action;
  Vec2 at{0};
  if (!(words >> finger >> action >> at.x >> at.y)) return false;
  InputEvent::Kind kind = action == "down"   ? InputEvent::Kind::FingerDown
                          : action == "move" ? InputEvent::Kind::FingerMove
                          : action == "up"   ? InputEvent::Kind::FingerUp
                                             : InputEvent::Kind::Quit;
  if (kind == InputEvent::Kind::Quit) {
    std::fprintf(stderr, "touch: say FINGER down|move|up X Y (pixels from the bottom left)\n");
    return false;
  }
  driver.Touch(finger, kind, at);
  driver.Step();
  return true;
}

namespace {

constexpr float kBreakSlack = 5;  ///< How long past its due time a timed break is waited for (s).

/// What comes up by itself over play, each with the button that answers it; "" for what goes by itself.
constexpr std::pair<const char*, const char*> kHolders[] = {
    {"FullScreenAd", "Close"},          {"AdBreakNotice", ""},           {"AdLoadingPanel", ""},
    {"AdBreakPanel", "ContinueButton"}, {"ThankYouPanel", "CloseButton"}, {"RateUsBG", "LaterButton"},
    {"YesNoContent", "NoButton"}};

const std::pair<const char*, const char*>* WhatCameUp() {
  for (const auto& h : kHolders)
    if (Shows(h.first)) return &h;
  return nullptr;
}

}  // namespace

void AnswerWhatCameUp(GameDriver& driver, float patience) {
  for (float waited = 0; waited < patience;) {
    const std::pair<const char*, const char*>* up = WhatCameUp();
    if (!up) return;
    if (*up->second && driver.Tap(up->second)) {
      driver.Step(2);
      waited += 0.05f;
      continue;
    }
    driver.Wait(0.25f);  // a notice or a panel on its way in
    waited += 0.25f;
  }
  std::fprintf(stderr, "tour: the screen stayed held for %.0f s\n", patience);
}

void LetADueBreakCome(GameDriver& driver, float seconds) {
  InGameAd* adBreak = InGameAd::Instance();
  const float due = adBreak ? adBreak->SecondsToBreak() : -1;
  if (due < 0 || due > seconds) return;
  driver.WaitUntil([] { return Shows("AdLoadingPanel") || Shows("AdBreakPanel"); }, due + kBreakSlack);
  AnswerWhatCameUp(driver);
}

bool WaitAnswering(GameDriver& driver, const std::function<bool()>& done, float seconds) {
  float left = seconds;
  while (true) {
    const double before = Time::Now();
    const bool stopped = driver.WaitUntil([&] { return done() || WhatCameUp(); }, std::max(left, 0.05f));
    if (done()) return true;
    left -= static_cast<float>(Time::Now() - before);  // game time only: a held game stands still
    if (!stopped || left <= 0) return false;
    AnswerWhatCameUp(driver);
    if (WhatCameUp()) return false;  // held for good; said so
  }
}

std::function<void(const char*)> PlaytestRunner::ShotsInto(const std::string& dir, std::string prefix, bool& ok) {
  return [this, dir, prefix = std::move(prefix), &ok](const char* name) {
    std::string path = (std::filesystem::path(dir) / (prefix + name + ".png")).string();
    if (driver.Shot(path))
      std::printf("%s\n", path.c_str());
    else
      ok = false;
  };
}

std::function<bool(const std::string&)> PlaytestRunner::TapsNoting(bool& ok) {
  return [this, &ok](const std::string& what) {
    std::string why;
    if (driver.Tap(what, &why)) return true;
    std::fprintf(stderr, "tour: cannot tap %s: %s\n", what.c_str(), why.c_str());
    ok = false;
    return false;
  };
}

Player* PlaytestRunner::EnterGame() {
  SceneManager::Load("Game");
  driver.Wait(1.5f);
  // A full-screen ad placeholder shown on coming back closes with Escape, as a player closes it.
  if (Ui* ui = Ui::Current(); ui && ui->FindWidget("PauseButton") && !ui->FindWidget("PauseButton")->reachable) {
    Press(driver, Key::Escape);
    driver.Wait(0.5f);
  }
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions ? interactions->CurrentPlayer() : nullptr;
  if (!hero) std::fprintf(stderr, "tour: the game has no hero\n");
  return hero;
}

bool PlaytestRunner::Go(std::istringstream& words) {
  std::string name;
  if (!(words >> name)) return false;
  // "go X Y Z [YAW]": at a point of the city, facing YAW degrees from north, as the game's own teleport puts him.
  char* end = nullptr;
  const float x = std::strtof(name.c_str(), &end);
  if (end != name.c_str() && *end == '\0') {
    float y = 0, z = 0, yaw = 0;
    if (!(words >> y >> z)) return false;
    words >> yaw;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    if (!interactions || !interactions->CurrentPlayer()) return false;
    interactions->TeleportPlayerToPosition(Vec3(x, y, z), QuatFromEuler(Vec3(0, yaw, 0)));
    return true;
  }
  for (const Viewpoint& view : CityViewpoints()) {
    if (view.name != name) continue;
    if (SceneObject* player = SceneObject::FindWithTag("Player")) {
      player->transform.SetPosition(view.target);
      return true;
    }
    return Look(view);
  }
  // Else beside a named object of the city (a vehicle's spot, say), once its sector has come in.
  SceneObject* player = SceneObject::FindWithTag("Player");
  if (SceneObject* target = player ? SceneObject::Find(name, true) : nullptr) {
    std::string where;
    words >> where;
    // Beside the spot rather than on it: a respawner puts nothing out where someone stands.
    player->transform.SetPosition(target->transform.Position() + Vec3(where == "door" ? -7.0f : 0.0f, 0.3f, 0));
    driver.Wait(1.5f);
    // "door": at the driver's door of the vehicle standing there (the spot's own, once its sector is in).
    if (where == "door") {
      DrivableVehicle* vehicle = nullptr;
      for (float waited = 0; !vehicle && waited < 8; waited += 0.5f) {
        float nearest = 6;
        for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>()) {
          float d = Distance(v->GetTransform().Position(), target->transform.Position());
          if (v->Owner().ActiveInHierarchy() && d < nearest && !v->VehiclePoints.EnterFromPositions.empty()) {
            nearest = d;
            vehicle = v;
          }
        }
        if (!vehicle) driver.Wait(0.5f);
      }
      SceneObject* door = vehicle ? vehicle->VehiclePoints.EnterFromPositions.front().Get() : nullptr;
      if (!door) {
        std::fprintf(stderr, "go: no vehicle with a door at \"%s\"\n", name.c_str());
        return false;
      }
      player->transform.SetPosition(door->transform.Position() + Vec3(0, 0.3f, 0));
      // Done once he stands there and the get-in is offered, so that the script's next key press or tap boards: the
      // offer comes up while he is still dropping the last few centimetres, and the get-in waits for his feet. A
      // boat is boarded from the water, where he swims.
      Player* hero = PlayerInteractionsManager::Instance() ? PlayerInteractionsManager::Instance()->CurrentPlayer() : nullptr;
      const bool boat = vehicle->Owner().Get<Boat>() != nullptr;
      auto standing = [hero, boat] {
        const AnimationController* motor = hero ? hero->animController.Get() : nullptr;
        return boat || (motor && motor->AnimOnGround);
      };
      if (!driver.WaitUntil([&] { return standing() && Shows("GetInVehicle"); }, 3)) {
        std::fprintf(stderr, "go: at the door of \"%s\" but no get-in is offered\n", vehicle->Owner().Name().c_str());
        return false;
      }
      return true;
    }
    float side = where.empty() ? 3 : std::strtof(where.c_str(), nullptr);
    player->transform.SetPosition(target->transform.Position() + Vec3(side, 0.3f, 0));
    return true;
  }
  std::string known;
  for (const Viewpoint& view : CityViewpoints()) known += " " + view.name;
  std::fprintf(stderr, "unknown place \"%s\"; known:%s\n", name.c_str(), known.c_str());
  return false;
}

bool PlaytestRunner::RunTour(const std::string& dir, const std::string& section) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return false;
  }
  auto city = [&](const std::string& d) {
    // The city's pictures show the city: the ad spaces that the screens left up are put away.
    AdsManager::HideBanner();
    AdsManager::HideMrec();
    SceneManager::Load("CityTour");
    driver.Step(2);
    bool fine = true;
    for (const Viewpoint& view : CityViewpoints()) {
      if (!Look(view)) return false;
      driver.Step(2);
      std::string path = (std::filesystem::path(d) / ("city_" + view.name + ".png")).string();
      if (!driver.Shot(path)) {
        fine = false;
        continue;
      }
      std::printf("%s\n", path.c_str());
    }
    return fine;
  };
  const std::pair<const char*, std::function<bool(const std::string&)>> sections[] = {
      {"screens", [&](const std::string& d) { return RunScreens(d); }},
      {"shop", [&](const std::string& d) { return RunShop(d); }},
      {"city", city},
      {"lineups", [&](const std::string& d) { return RunLineUps(d); }},
      {"combat", [&](const std::string& d) { return RunCombat(d); }},
      {"population", [&](const std::string& d) { return RunPopulation(d); }},
      {"streets", [&](const std::string& d) { return RunStreets(d); }},
      {"vehicles", [&](const std::string& d) { return RunVehicles(d); }},
      {"player", [&](const std::string& d) { return RunPlayer(d); }},
      {"missions", [&](const std::string& d) { return RunMissions(d); }},
      {"races", [&](const std::string& d) { return RunRaces(d); }},
      {"camera_city", [&](const std::string& d) { return RunCameraCity(d); }},
      {"camera_demo", [&](const std::string& d) { return RunCameraDemo(d); }},
  };
  // Several sections, comma-separated, run in the tour's order in one game, as the whole tour runs them.
  std::vector<std::string> wanted;
  for (size_t from = 0; !section.empty() && from <= section.size();) {
    const size_t comma = std::min(section.find(',', from), section.size());
    wanted.push_back(section.substr(from, comma - from));
    from = comma + 1;
  }
  bool ok = true;
  for (const std::string& name : wanted)
    if (std::none_of(std::begin(sections), std::end(sections), [&](const auto& s) { return name == s.first; })) {
      std::fprintf(stderr, "no tour section \"%s\"\n", name.c_str());
      ok = false;
    }
  if (!ok) return false;
  // Each section says how long it played and how long it took, so a slow one shows at once.
  for (const auto& [name, run] : sections) {
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), name) == wanted.end()) continue;
    const double played = Time::RealNow();
    const auto began = std::chrono::steady_clock::now();
    const bool fine = run(dir);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - began;
    std::fflush(stdout);  // the section's pictures before its line, in a log that takes both
    std::fprintf(stderr, "tour: %s %s, %.0f s of play in %.0f s\n", name, fine ? "done" : "FAILED",
                 Time::RealNow() - played, took.count());
    ok = fine && ok;
  }
  return ok;
}

}  // namespace bay
