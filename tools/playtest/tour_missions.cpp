// Missions in the city, one picture each: a job's light by the spawn, its dialog, the marked pickup, the missions
// and achievements panels, the arrow over the pickup, the goal seen from the avenue, the drive's end, the completion
// panel, a timed run's countdown, the race prompt, its countdown and its HUD, and the coast road race's rivals taking
// a corner of the coast road. The hero is placed near each start; what he does from there is keys and taps.
// The races section drives the centre circuit from its prompt to its result table, then picks up the dumbbells for
// the count in the feed and the achievement they earn.

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

#include "app/player_hands.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/missions/island_missions.h"
#include "content/races/street_races.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "missions/events/game_event_manager.h"
#include "missions/races/race_manager.h"
#include "missions/races/race_standings.h"
#include "missions/races/ui_race_manager.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "platform/ui/text.h"
#include "runtime/player_values/player_info_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "playtest_commands.h"
#include "tour_support.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {

constexpr int kDialogTaps = 12;         ///< Taps enough for the longest of the jobs' dialogs.
constexpr float kStandingSpeed = 0.5f;  ///< A car slower than this stands (m/s).
constexpr float kBrakeSeconds = 6;      ///< Longest the brake is held for a car to stand (s).
constexpr float kLineTypedSeconds = 2;  ///< Long enough for a line of dialog to type out (s).
constexpr float kStuckSpeed = 1;        ///< A car this slow with the pedal down is held by something (m/s).
constexpr int kStuckFrames = 90;        ///< Frames so held before the racing driver backs off.
constexpr int kBackingFrames = 75;      ///< Frames he backs off for.
/// How far up the avenue, as a share of the way to the next corner, the first job's pickup runs straight again.
constexpr float kOutOfTheCorner = 0.2f;
constexpr float kFadeLiftingSeconds = 2.4f;  ///< From the race's yes to the dark lifting halfway off the grid (s).

// How the tour's driver reads the road, as a careful player does.
constexpr float kAimAhead = 6;             ///< Least distance along the route that the wheel aims at (m).
constexpr float kAimAheadPerSpeed = 0.5f;  ///< Seconds of travel added to it.
constexpr float kBendSpeed = 7;            ///< Speed for a right-angled bend (m/s).
constexpr float kStraightOn = 15;          ///< Degrees of bend under which the route counts as straight.
constexpr float kBraking = 4;              ///< Deceleration a careful driver plans with (m/s²).
constexpr float kKeptGap = 4;              ///< Gap kept to whatever stands or goes ahead (m).
constexpr float kLaneHalf = 1.2f;          ///< Half the width of the way looked along ahead (m).
constexpr float kHeldSeconds = 4;          ///< Stood behind something this long, he goes round it (s).
constexpr float kPushedSeconds = 1.5f;     ///< Pedal down and no way on this long, he backs off (s).
constexpr float kBackOffSeconds = 1.2f;    ///< He backs off this long before going round (s).
constexpr float kRoundOffset = 3.5f;       ///< He goes round this far out of the route's line (m).
constexpr float kRoundSeconds = 6;         ///< Longest he spends going round (s).
constexpr float kRoundSpeed = 6;           ///< Speed while going round (m/s).
constexpr float kFrameSeconds = 1.0f / 60;

Vec3 Flat(Vec3 v) { return Vec3(v.x, 0, v.z); }

/// The nearest thing with a body in the way ahead of the car along `dir`, within `reach` of its nose: its body and
/// its gap to the nose (m), looked for `across` off the way straight ahead. The body `passed` and those of the car and
/// its driver are not looked at.
struct InTheWay {
  Rigidbody* body = nullptr;
  float gap = 0;
};

InTheWay LookAhead(DrivableVehicle& car, const Vec3& nose, const Vec3& dir, float reach, const Vec3& across,
                   const Rigidbody* passed) {
  const Transform& own = car.Owner().transform;
  const Player* hero = PlayerInteractionsManager::Instance() ? PlayerInteractionsManager::Instance()->CurrentPlayer()
                                                             : nullptr;
  InTheWay nearest;
  const Vec3 centre = nose + dir * (reach * 0.5f) + across + Vec3(0, 0.3f, 0);
  for (Collider* c : Physics::OverlapBox(centre, Vec3(kLaneHalf, 0.7f, reach * 0.5f), LookRotation(dir),
                                         LayerMask::kDefaultRaycast, TriggerQuery::Ignore)) {
    Rigidbody* body = c->AttachedRigidbody();
    if (!body || body == passed || c->GetTransform().IsChildOf(own) ||
        (hero && c->GetTransform().IsChildOf(hero->Owner().transform)))
      continue;
    const float gap = Dot(Flat(c->ClosestPoint(nose) - nose), dir);
    if (!nearest.body || gap < nearest.gap) nearest = {body, gap};
  }
  return nearest;
}

/// Drives the car by the keys along the route through the points in turn, no faster than `cruise` (m/s), until
/// `done` holds or the time runs out. He steers for a point a little way along the route, slows in time for a bend,
/// keeps his distance to a car ahead and stops short of one standing, and when held there (or pushing against
/// something) he backs off and goes round it. What comes up over play meanwhile (the timed ad break) is answered as
/// a player would, and the time it holds the game does not count.
void DriveThrough(GameDriver& driver, DrivableVehicle& car, const std::vector<Vec3>& points, float cruise,
                  float seconds, const std::function<bool()>& done) {
  HeldKeys keys(driver);
  Rigidbody* first = car.MainRigidbody();
  if (!first || points.empty()) return;
  std::vector<Vec3> route{Flat(first->GetTransform().Position())};
  for (const Vec3& p : points) route.push_back(Flat(p));
  size_t leg = 0;  // the route's stretch from route[leg] to route[leg + 1]
  float heldFor = 0, backing = 0, rounding = 0, roundSide = 0;
  Ref<Rigidbody> passed;  // what he goes round: a car pooled meanwhile is gone from here too
  for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) {
    AnswerWhatCameUp(driver);
    Rigidbody* body = car.MainRigidbody();
    if (!body) break;
    Transform& t = body->GetTransform();
    const Vec3 at = Flat(t.Position()), forward = Normalize(Flat(t.Forward())), right = Normalize(Flat(t.Right()));
    // On to the next stretch once this one's end is passed.
    auto along = [&](size_t i) {
      const Vec3 d = route[i + 1] - route[i];
      const float l2 = Dot(d, d);
      return l2 > 1e-4f ? Dot(at - route[i], d) / l2 : 1.0f;
    };
    while (leg + 2 < route.size() && along(leg) >= 1) ++leg;
    // The point aimed at, some way along the route from his place on it.
    const float speed = Dot(body->Velocity(), forward);
    float reach = kAimAhead + std::max(speed, 0.0f) * kAimAheadPerSpeed;
    Vec3 aim = route[leg] + (route[leg + 1] - route[leg]) * std::clamp(along(leg), 0.0f, 1.0f);
    float toBend = 0;
    float wanted = cruise;
    for (size_t i = leg + 1; i < route.size(); ++i) {
      const float piece = Distance(aim, route[i]);
      if (reach > 0) {
        if (piece >= reach) {
          aim += Normalize(route[i] - aim) * reach;
          reach = 0;
        } else {
          reach -= piece;
          if (i + 1 == route.size()) aim = route[i];
        }
      }
      // Slow enough by each bend ahead to take it.
      toBend += i == leg + 1 ? Distance(at, route[i]) : Distance(route[i - 1], route[i]);
      if (i + 1 < route.size()) {
        const Vec3 in = route[i] - route[i - 1], out = route[i + 1] - route[i];
        if (Length(in) < 1e-3f || Length(out) < 1e-3f) continue;
        const float bend = std::acos(std::clamp(Dot(Normalize(in), Normalize(out)), -1.0f, 1.0f)) * kRad2Deg;
        if (bend < kStraightOn) continue;
        const float take = cruise + (kBendSpeed - cruise) * std::clamp(bend / 90, 0.0f, 1.0f);
        wanted = std::min(wanted, std::sqrt(take * take + 2 * kBraking * toBend));
      }
    }
    // Going round, he keeps out to one side of the route's line until what held him is behind him.
    const Vec3 stretch = route[leg + 1] - route[leg];
    const Vec3 onward = Length(stretch) > 1e-3f ? Normalize(stretch) : forward, aside(onward.z, 0, -onward.x);
    if (rounding > 0) aim += aside * (roundSide * kRoundOffset);
    Vec3 ahead = aim - at;
    if (Length(ahead) < 1e-3f) ahead = forward;
    ahead = Normalize(ahead);
    const float side = Dot(ahead, right), facing = Dot(ahead, forward);
    if (facing < 0.9f) wanted = std::min(wanted, 8.0f);
    // What is in the way ahead: he stops short of it, or follows at a distance.
    float nose = 0;
    std::vector<Collider*> own;
    car.Owner().GetAllInChildren<Collider>(own);
    for (Collider* c : own)
      if (!c->IsTrigger())
        nose = std::max(nose, Dot(Flat(c->ClosestPoint(t.Position() + forward * 20.0f) - t.Position()), forward));
    const Vec3 front = t.Position() + forward * nose;
    const float look = kKeptGap + speed * speed / (2 * kBraking) + 3;
    const InTheWay way = LookAhead(car, front, ahead, look, Vec3(0), passed.Get());
    if (way.body) {
      const float goes = std::max(Dot(Flat(way.body->Velocity()), ahead), 0.0f);
      const float room = std::max(way.gap - kKeptGap, 0.0f);
      wanted = std::min(wanted, way.gap < kKeptGap * 0.5f ? 0.0f : goes + std::sqrt(2 * kBraking * room));
    }
    if (rounding > 0) wanted = std::min(wanted, kRoundSpeed);
    // Held behind it, or pushing against something with no way on: back off, then go round on the freer side.
    const bool pushing = keys.Held(1) == Key::W && speed < kStuckSpeed;
    const bool waiting = way.body && way.gap < kKeptGap + 3 && std::fabs(speed) < kStuckSpeed;
    heldFor = backing <= 0 && (pushing || waiting) ? heldFor + kFrameSeconds : 0;
    if (heldFor > (waiting ? kHeldSeconds : kPushedSeconds)) {
      heldFor = 0;
      const bool leftFree = !LookAhead(car, front, ahead, look, aside * -kRoundOffset, nullptr).body;
      const bool rightFree = !LookAhead(car, front, ahead, look, aside * kRoundOffset, nullptr).body;
      roundSide = leftFree || !rightFree ? -1.0f : 1.0f;
      passed = way.body;
      std::fprintf(stderr, "tour: the car was held at (%.0f, %.0f)%s%s; it backs off and goes round on the %s\n",
                   at.x, at.z, way.body ? " by " : "", way.body ? way.body->Owner().Name().c_str() : "",
                   roundSide < 0 ? "left" : "right");
      backing = kBackOffSeconds;
      rounding = kRoundSeconds;
    }
    if (backing > 0) {
      // Backing off, the wheel turned away from the side he will go round by swings the nose towards it.
      backing -= kFrameSeconds;
      keys.Hold(0, roundSide < 0 ? Key::D : Key::A);
      keys.Hold(1, Key::S);
    } else {
      if (rounding > 0) {
        rounding -= kFrameSeconds;
        const Rigidbody* round = passed.Get();
        const bool by = round && Dot(Flat(round->GetTransform().Position()) - at, onward) < -(nose + kKeptGap);
        if (rounding <= 0 || by) rounding = 0, passed = nullptr;
      }
      keys.Hold(0, side > 0.05f ? Key::D : side < -0.05f ? Key::A : Key::None);
      const float slack = wanted < 1 ? 0.5f : 2;
      keys.Hold(1, speed < wanted - 0.5f ? Key::W : speed > wanted + slack ? Key::S : Key::None);
    }
    driver.Step();
  }
  keys.ReleaseAll();
}

/// Walks as `WalkTo` does, answering on the way what comes up over play by itself (the rating prompt, the timed ad
/// break) as a player would, so that a prompt coming due on the way does not leave him standing short of the goal.
/// What `done` waits for is never answered: the race's own question is a yes-or-no panel too.
bool WalkAnswering(GameDriver& driver, SceneObject& who, const std::function<Vec3()>& goal,
                   const std::function<bool()>& done, float seconds) {
  return WalkTo(driver, who, goal, done, seconds, 0.15f, [&] {
    if (!done()) AnswerWhatCameUp(driver);
    return true;
  });
}

/// Taps the dialog on screen, and any queued after it, through to its end.
void TapThroughDialogs(GameDriver& driver) {
  for (int taps = 0; taps < kDialogTaps && DialogManager::Instance().Playing(); ++taps) {
    driver.Tap("DialogPanel");
    driver.Step();
  }
}

/// Holds the brake until the car stands, or gives up after a few seconds.
void BrakeToAStand(GameDriver& driver, DrivableVehicle& car) {
  driver.SetKey(Key::S, true);
  driver.WaitUntil(
      [&car] {
        Rigidbody* body = car.MainRigidbody();
        return !body || Length(body->Velocity()) < kStandingSpeed;
      },
      kBrakeSeconds);
  driver.SetKey(Key::S, false);
  driver.Step();
}

/// The first job from its marked pickup on: in at the door, the arrow over the roof, the drive round two corners
/// to the hospital, out by its door, the giver's thanks and the completion panel; then the timed parcel run that
/// follows it from the hospital, with its countdown.
bool TakeTheFirstJobToTheHospital(GameDriver& driver, SceneObject& hero, const std::function<void(const char*)>& shot) {
  PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
  SceneObject* pickup = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
  if (!pickup || !hands) {
    std::fprintf(stderr, "tour: no pickup for the first job\n");
    return false;
  }
  Transform& bed = pickup->transform;
  auto door = [&] { return bed.Position() - bed.Right() * 2.2f; };
  auto flat = [&](Vec3 a, Vec3 b) { return Distance(a * Vec3(1, 0, 1), b * Vec3(1, 0, 1)); };
  WalkAnswering(driver, hero, door, [&] { return flat(hero.transform.Position(), door()) < 1.2f && Shows("GetInVehicle"); }, 25);
  Press(driver, Key::F);
  if (!driver.WaitUntil([&] { return hands->sitInVehicle; }, 10)) {
    std::fprintf(stderr, "tour: he did not get into the pickup\n");
    return false;
  }
  driver.Wait(1);
  shot("arrow_over_the_pickup");
  DrivableVehicle* car = hands->LastDrivableVehicle.Get();
  const Vec3 goal = missions::FirstWheelsGoal();
  const std::vector<Vec3> route = missions::FirstWheelsRoute();
  // Marco's word as the pickup comes onto the ring stops the game: he is heard out, then the car is braked to a
  // stand there, as he says.
  auto atTheDoor = [] { return DialogManager::Instance().Playing(); };
  // Out of the first corner and up the avenue, where the goal must show over the blocks on the left, a picture is
  // taken on the way.
  bool upTheAvenue = false;
  const Vec3 straightened = Lerp(route[1], route[2], kOutOfTheCorner);
  DriveThrough(driver, *car, route, 11, 60, [&] {
    if (!upTheAvenue && flat(car->MainRigidbodyPosition(), straightened) < 6) {
      upTheAvenue = true;
      shot("goal_from_the_avenue");
    }
    return atTheDoor() || flat(car->MainRigidbodyPosition(), goal) < 4;
  });
  // His line types out letter by letter: the picture waits until it reads.
  if (atTheDoor()) driver.Wait(kLineTypedSeconds);
  shot("at_the_hospital");
  TapThroughDialogs(driver);
  BrakeToAStand(driver, *car);
  AnswerWhatCameUp(driver);
  if (!WaitAnswering(driver, [] { return Shows("GetOutVehicle"); }, 6)) return false;
  Press(driver, Key::F);
  WaitAnswering(driver, [&] { return !hands->inVehicle; }, 5);
  if (WaitAnswering(driver, [] { return DialogManager::Instance().Playing(); }, 3)) {
    // His closing lines, typed out, over the view resting close behind the hero.
    driver.Wait(kLineTypedSeconds);
    shot("closing_lines");
    TapThroughDialogs(driver);
  }
  if (!WaitAnswering(driver, [] { return Shows("CompleteOkButton"); }, 5)) {
    GameEventManager* events = GameEventManager::TryInstance();
    Qwest* first = events ? events->FindQwest(missions::kFirstWheels) : nullptr;
    const BaseTask* task = first ? first->GetCurrentTask() : nullptr;
    const Vec3 at = car->MainRigidbodyPosition();
    std::fprintf(stderr, "tour: no completion panel after the first job (pickup at %.1f %.1f, %.1f m from the goal; "
                 "task \"%s\"; in the car %d)\n", at.x, at.z, flat(at, goal), task ? task->TaskText.c_str() : "none",
                 hands->inVehicle);
    return false;
  }
  driver.Step(2);
  shot("complete_panel");
  driver.Tap("CompleteOkButton");
  driver.Step(2);

  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* parcel = events ? events->FindQwest(missions::kParkParcel) : nullptr;
  Vec3 light{0};
  for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>(true))
    if (parcel && start->Qwest == parcel && !start->Owner().IsTemplate() && start->Owner().ActiveInHierarchy())
      light = start->GetTransform().Position();
  if (Length(light) < 1 ||
      !WalkAnswering(driver, hero, [light] { return light; }, [] { return DialogManager::Instance().Playing(); }, 20)) {
    std::fprintf(stderr, "tour: the parcel run did not start\n");
    return false;
  }
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    driver.Tap("DialogPanel");
    driver.Step();
  }
  driver.Wait(1.5f);
  shot("timed_run");
  // Given up from the missions panel, so the race start further on offers its race.
  if (driver.Tap("MissionsButton")) {
    driver.Step(2);
    driver.Tap("Give up");
    driver.Tap("Back");
    driver.Step(2);
  }
  return true;
}

}  // namespace

bool PlaytestRunner::RunMissions(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "missions_", ok);
  auto tap = TapsNoting(ok);
  // The hero comes from the interactions manager, so with him it is there; without him the entry has said so.
  Player* player = EnterGame();
  if (!player) return false;
  PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
  SceneObject& hero = player->Owner();

  // The first job: its light up the street, walked into; the lines of its giver; the pickup it marks.
  const Vec3 start = missions::FirstWheelsStart();
  hands->TeleportPlayerToPosition(start + Vec3(-9, 0, 0), kQuatIdentity);
  driver.Wait(1);
  shot("start_light");
  if (!WalkAnswering(driver, hero, [start] { return start; }, [] { return DialogManager::Instance().Playing(); }, 12)) {
    std::fprintf(stderr, "tour: the first job did not start\n");
    return false;
  }
  tap("DialogPanel");
  driver.Wait(kLineTypedSeconds);  // the line typed out to its end
  shot("dialog");
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    driver.Tap("DialogPanel");
    driver.Step();
  }
  driver.Wait(1.5f);
  shot("pickup_marked");
  if (tap("MissionsButton")) {
    driver.Step(2);
    shot("panel");
    if (tap("AchievementsButton")) {
      driver.Step(2);
      shot("achievements");
      tap("CloseAchievementsButton");
      driver.Step(2);
    }
    tap("Back");
    driver.Step(2);
  }
  if (!TakeTheFirstJobToTheHospital(driver, hero, shot)) ok = false;

  // The centre circuit: its prompt, the countdown on the grid and the race HUD off the line.
  const Vec3 entry = races::CentreRaceEntry();
  hands->TeleportPlayerToPosition(entry + Vec3(-6, 0, 0), kQuatIdentity);
  driver.Wait(1);
  auto asked = [] {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    return panel && panel->IsOpen();
  };
  if (WalkAnswering(driver, hero, [entry] { return entry; }, asked, 10)) {
    driver.Step(2);
    shot("race_prompt");
    tap("Yes");
    auto state = [] {
      RaceManager* races = RaceManager::TryInstance();
      return races ? races->currentRaceState : RaceState::BeforeStart;
    };
    if (driver.WaitUntil([&] { return state() == RaceState::Start; }, 20)) {
      driver.Wait(1.5f);
      shot("race_countdown");
    } else {
      std::fprintf(stderr, "tour: the race did not start (state %d)\n", static_cast<int>(state()));
      shot("race_not_started");
    }
    if (driver.WaitUntil([&] { return state() == RaceState::Race; }, 8)) {
      Hold(driver, Key::W, 3);
      shot("race_hud");
      // On to the first crossing, where the rivals turn up the east avenue on the carriageway, clear of the kerb.
      if (DrivableVehicle* car = hands->LastDrivableVehicle.Get()) {
        DriveThrough(driver, *car, {{38, 0.5f, -49.5f}}, 12, 5, [car] { return car->MainRigidbodyPosition().x > 34; });
        shot("race_centre_corner");
      }
    }
  } else {
    std::fprintf(stderr, "tour: no race prompt\n");
    ok = false;
  }

  // The coast road race, in the game entered afresh: he takes it, lets the two rivals by and follows them up the
  // east coast to its north-east corner, where they slow down and turn along the north coast.
  player = EnterGame();
  hands = PlayerInteractionsManager::Instance();
  if (!player || !hands) return false;
  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* coast = events ? events->FindQwest(races::kCoastRace) : nullptr;
  Vec3 light{0};
  for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>(true))
    if (coast && start->Qwest == coast && !start->Owner().IsTemplate()) light = start->GetTransform().Position();
  hands->TeleportPlayerToPosition(light + Vec3(-6, 0, 0), kQuatIdentity);
  driver.Wait(1);
  if (Length(light) < 1 || !WalkAnswering(driver, player->Owner(), [light] { return light; }, asked, 15)) {
    std::fprintf(stderr, "tour: no coast race prompt\n");
    return false;
  }
  driver.Step(2);
  tap("Yes");
  auto racing = [] {
    RaceManager* races = RaceManager::TryInstance();
    return races && races->currentRaceState == RaceState::Race;
  };
  DrivableVehicle* car = hands->LastDrivableVehicle.Get();
  if (!driver.WaitUntil(racing, 25) || !(car = hands->LastDrivableVehicle.Get())) {
    std::fprintf(stderr, "tour: the coast race did not start\n");
    return false;
  }
  // The rivals start behind him: he pulls over to the kerb and lets them by.
  DriveThrough(driver, *car, {car->MainRigidbodyPosition() + Vec3(3, 0, 12)}, 4, 3, [] { return false; });
  driver.Wait(12);
  const float x = 261.5f, corner = 241.5f;  // the east coast road's northbound lane, the north coast road's
  auto nearTheCorner = [car] { return car->MainRigidbodyPosition().z > 195; };
  DriveThrough(driver, *car, {{x, 0.5f, 0}, {x, 0.5f, corner - 6}, {x - 20, 0.5f, corner}}, 30, 60, nearTheCorner);
  shot("coast_corner");
  DriveThrough(driver, *car, {{x, 0.5f, corner - 6}, {x - 20, 0.5f, corner}, {0, 0.5f, corner}}, 10, 2.5f,
               [] { return false; });
  shot("coast_corner_turned");
  return ok;
}

bool PlaytestRunner::RunRaces(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "races_", ok);
  auto tap = TapsNoting(ok);
  // The hero comes from the interactions manager, so with him it is there; without him the entry has said so.
  Player* player = EnterGame();
  if (!player) return false;
  PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
  SceneObject& hero = player->Owner();
  auto state = [] {
    RaceManager* races = RaceManager::TryInstance();
    return races ? races->currentRaceState : RaceState::BeforeStart;
  };
  auto asked = [] {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    return panel && panel->IsOpen();
  };

  // The centre circuit from its prompt to its result table: the fade onto the grid, the countdown, both laps driven
  // by the keys round the centre block, the table and the way back to the street.
  const Vec3 entry = races::CentreRaceEntry();
  hands->TeleportPlayerToPosition(entry + Vec3(-6, 0, 0), kQuatIdentity);
  driver.Wait(1);
  if (!WalkAnswering(driver, hero, [entry] { return entry; }, asked, 10)) {
    std::fprintf(stderr, "tour: no race prompt\n");
    return false;
  }
  driver.Step(2);
  shot("prompt");
  const int moneyBefore = PlayerInfoManager::Money();
  tap("Yes");
  // The screen goes dark at once while he is seated on the grid, then lifts: the picture is taken as it lifts, for
  // at its darkest it is a black frame.
  driver.Wait(kFadeLiftingSeconds);
  shot("enter_fade");
  if (!driver.WaitUntil([&] { return state() == RaceState::Start; }, 20)) {
    std::fprintf(stderr, "tour: the race did not start (state %d)\n", static_cast<int>(state()));
    return false;
  }
  driver.Wait(1.5f);
  shot("countdown");
  if (!driver.WaitUntil([&] { return state() == RaceState::Race; }, 8)) return false;
  DrivableVehicle* car = hands->LastDrivableVehicle.Get();
  if (!car) return false;
  // Round the block by the crossings' middles as the checkpoints run, east, north, west and south, slowing for each
  // corner so as to turn in the crossing rather than through the corner's kerb.
  const float e = 53.5f, n = 49.5f;
  const std::vector<Vec3> corners{{e, 0.5f, -n}, {e, 0.5f, n}, {-e, 0.5f, n}, {-e, 0.5f, -n}, {0, 0.5f, -n}};
  auto lapOf = [] {
    RaceManager* races = RaceManager::TryInstance();
    return races && races->currentRaceState == RaceState::Race ? races->GetCurrentLap() : -1;
  };
  {
    HeldKeys keys(driver);
    size_t next = 0;
    // Shoved off the line by a rival, the car may come to stand against something by the kerb: the driver backs
    // off for a moment with the wheel the other way, as a player does, and drives on.
    int standing = 0, backing = 0;
    for (int frame = 0; frame < 180 * 60 && lapOf() == 0; ++frame) {
      AnswerWhatCameUp(driver);
      Rigidbody* body = car->MainRigidbody();
      if (!body) break;
      Transform& t = body->GetTransform();
      Vec3 to = corners[next] - t.Position();
      to.y = 0;
      if (Length(to) < 3.5f) {
        next = (next + 1) % corners.size();
        continue;
      }
      const Vec3 ahead = Normalize(to);
      const float side = Dot(ahead, t.Right()), along = Dot(ahead, t.Forward());
      const float speed = Length(body->Velocity());
      if (backing > 0) {
        --backing;
        keys.Hold(0, side > 0 ? Key::A : Key::D);
        keys.Hold(1, Key::S);
        driver.Step();
        continue;
      }
      keys.Hold(0, side > 0.04f ? Key::D : side < -0.04f ? Key::A : Key::None);
      const float wanted = along < 0.9f ? 6 : Length(to) < 24 ? 9 : 40;
      keys.Hold(1, speed < wanted - 0.5f ? Key::W : speed > wanted + 1.5f ? Key::S : Key::None);
      standing = keys.Held(1) == Key::W && speed < kStuckSpeed ? standing + 1 : 0;
      if (standing > kStuckFrames) standing = 0, backing = kBackingFrames;
      driver.Step();
      if (frame % 600 == 0) {
        const Vec3 p = t.Position();
        std::printf("race: %.0f s at (%.0f, %.0f), lap %d, place %s\n", frame / 60.0f, p.x, p.z, lapOf(),
                    Shows("RacePosition") ? SceneObject::Find("RacePosition")->Get<Text>()->text.c_str() : "-");
      }
      if (frame == 15 * 60) shot("racing");  // on the east avenue, well inside a lap that takes under half a minute
    }
    keys.ReleaseAll();
  }
  // The second lap in leaps: the car set down short of each checkpoint in turn, facing it, so that the table shows
  // whatever the rivals made of it.
  if (RaceManager* races = RaceManager::TryInstance()) {
    for (int leap = 0; leap < 12 && lapOf() == 1; ++leap) {
      const size_t count = races->checkPoints.size();
      const size_t index = static_cast<size_t>(races->checkpointIndex);
      SceneObject* target = index < count ? races->checkPoints[index].Get() : nullptr;
      SceneObject* last = count > 0 ? races->checkPoints[(index + count - 1) % count].Get() : nullptr;
      Rigidbody* body = car->MainRigidbody();
      if (!target || !body) break;
      // Set down on the line from the checkpoint before, which runs along the road: from where the car stands, a
      // car pushed onto the pavement would be set down there, through a lamp post.
      const Vec3 at = target->transform.Position();
      Vec3 from = last && last != target ? last->transform.Position() : body->GetTransform().Position();
      from.y = at.y;
      const Vec3 way = Normalize(at - from);
      body->Teleport(at - way * 12.0f + Vec3(0, 0.6f, 0), LookRotation(way), true);
      driver.Wait(1);
      if (leap == 0) shot("second_lap");
    }
  }
  if (!driver.WaitUntil([&] { return state() == RaceState::Finish; }, 2)) {
    std::fprintf(stderr, "tour: the race did not finish (lap %d)\n",
                 RaceManager::TryInstance() ? RaceManager::TryInstance()->GetCurrentLap() : -1);
    shot("not_finished");
    return false;
  }
  driver.Step(2);
  shot("results");
  if (ResultTableInfoPanel* table = UiRaceManager::Exists() ? UiRaceManager::Instance().resultTableInfoPanelView.Get()
                                                            : nullptr)
    std::printf("results: %d rows, player %d\n", table->GetItemPosition(), table->GetPlayerPosition());
  tap("RaceResultsClose");
  driver.Wait(1.5f);
  shot("after");
  std::printf("race prize: %d\n", PlayerInfoManager::Money() - moneyBefore);

  // The dumbbells by the metro houses, each walked onto: the count on the first, the achievement on the last.
  Press(driver, Key::F);
  driver.WaitUntil([hands] { return !hands->inVehicle && !hands->outFromCar; }, 6);
  driver.Wait(0.5f);
  CollectionPickUpsManager* pickUps = CollectionPickUpsManager::Instance();
  auto taken = [pickUps] { return pickUps->TakenAmount(CollectionPickUpsManager::CollectionTypes::Biceps); };
  for (int spot = 1; spot <= 3; ++spot) {
    SceneObject* at = SceneObject::Find("BicepsSpot" + std::to_string(spot), true);
    if (!at) {
      std::fprintf(stderr, "tour: no dumbbell spot %d\n", spot);
      return false;
    }
    const Vec3 item = at->transform.Position();
    AnswerWhatCameUp(driver);
    // Four metres west of it, the view turned after him towards it, and walked onto it: the picture comes as the
    // count comes up in the feed, not after he has walked on past it for the rest of the walk.
    hands->TeleportPlayerToPosition(item + Vec3(-4, 0.3f, 0), LookRotation(Vec3(1, 0, 0), kVec3Up));
    driver.Step(2);
    TurnView(driver, Vec3(1, 0, 0));
    driver.Wait(1.5f);
    AnswerWhatCameUp(driver);
    const int before = taken();
    WalkAnswering(driver, hero, [item] { return item; }, [&] { return taken() > before; }, 4);
    driver.Wait(0.3f);
    AnswerWhatCameUp(driver);  // the rating prompt comes due about now in a whole tour
    if (spot == 1) shot("collected_one");
    std::printf("dumbbells: %d of %d\n", taken(), pickUps->TotalAmount(CollectionPickUpsManager::CollectionTypes::Biceps));
  }
  driver.Wait(0.5f);
  shot("collected_all");
  tap("Great");
  driver.Wait(0.5f);
  // The rating card may come due with the last dumbbell; it would lie over the achievement and the missions button.
  AnswerWhatCameUp(driver);
  shot("achievement");
  if (tap("MissionsButton")) {
    driver.Step(2);
    if (tap("AchievementsButton")) {
      driver.Step(2);
      shot("achievements");
      tap("CloseAchievementsButton");
      driver.Step(2);
    }
    tap("Back");
    driver.Step(2);
  }
  return ok;
}

}  // namespace bay
