// A street race in the real game scene, by input only: walking into the race start, accepting the prompt, the
// countdown, the race HUD with place and lap while the rivals drive off.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "app/game_driver.h"
#include "content/city/city_plan.h"
#include "content/population/city_traffic.h"
#include "content/races/street_races.h"
#include "missions/dialogs/dialog_manager.h"
#include "content/missions/island_missions.h"
#include "content/scenes/flow_scenes.h"
#include "content/scenes/scenes.h"
#include "hud/marks/mark_for_mini_map.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "missions/events/game_event_manager.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest.h"
#include "missions/races/race_manager.h"
#include "missions/races/race_standings.h"
#include "missions/races/race_task.h"
#include "missions/races/ui_race_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/render/camera.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/sound/radio_manager.h"
#include "hud/log/in_game_log_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "missions/engine/qwest_timer_manager.h"
#include "play/drive_support.h"
#include "play/play_support.h"
#include "play/race_probe.h"

namespace bay {
namespace {

constexpr const char* kRaceQuestion = "Are you sure you want to start the race?";

std::string TextOf(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  Text* t = o ? o->Get<Text>() : nullptr;
  return t && o->ActiveInHierarchy() ? t->text : "<hidden>";
}

/// A line of the message feed with that text is up.
bool FeedShows(const std::string& line) {
  SceneObject* feed = SceneObject::Find("InGameLogPanel");
  std::vector<Text*> lines;
  if (feed) feed->GetAllInChildren<Text>(lines, false);
  for (Text* t : lines)
    if (t->text == line) return true;
  return false;
}

class PlayRaces : public ::testing::Test {
 protected:
  void SetUp() override {
    driver = std::make_unique<GameDriver>(play::At(kGameScene));
    ASSERT_TRUE(driver->Boot());
    ASSERT_TRUE(driver->WaitUntil([] { return SceneObject::Find("Hero") && GameEventManager::TryInstance(); }, 5));
    hero = SceneObject::Find("Hero");
  }
  void TearDown() override { EXPECT_EQ(driver->Errors(), 0) << driver->LastError(); }

  /// Puts the hero a few steps from a race's start trigger (the centre circuit's unless the coast race's is told),
  /// then walks him in.
  void WalkIntoTheRaceStart(std::optional<Vec3> at = {}) {
    Vec3 entry = at ? *at : races::CentreRaceEntry();
    hero->transform.SetPosition(entry + Vec3(-6, 0, 0));
    driver->Wait(1);
    // A prompt over the game (the rating card after a race, say) is tapped away first, as a player would.
    play::TapAwayWhatHoldsTheGame(*driver);
    auto asked = [] {
      UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
      return panel && panel->IsOpen();
    };
    ASSERT_TRUE(play::WalkTo(*driver, *hero, [entry] { return entry; }, asked, 10));
    ExpectTheRacePrompt(at ? races::kCoastRace : races::kCentreRace);
    driver->Step(2);
  }

  /// The prompt asks for the race under its mission's title, with what it asks and what first place pays.
  static void ExpectTheRacePrompt(std::string_view race) {
    const UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    const Qwest* qwest = GameEventManager::Instance().FindQwest(race);
    ASSERT_TRUE(panel && qwest && qwest->GetCurrentTask());
    EXPECT_EQ(panel->Header(), qwest->QwestTitle);
    EXPECT_TRUE(panel->Message().starts_with(qwest->GetCurrentTask()->TaskText + ". First place pays "))
        << panel->Message();
    EXPECT_TRUE(panel->Message().ends_with(kRaceQuestion)) << panel->Message();
  }

  /// Accepts the prompt and waits through the grid and the countdown until the race is on.
  void AcceptAndWaitForTheStart() {
    std::string why;
    ASSERT_TRUE(driver->Tap("Yes", &why)) << why;
    ASSERT_TRUE(driver->WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Race; }, 25));
    driver->Step(2);
    car = PlayerRaceCar();
    ASSERT_NE(car, nullptr);
  }

  /// The results list after a race: the first row is the player's; its close button takes it away.
  void ClosePlayerFirstResults() {
    SceneObject* rows = SceneObject::Find("RaceResults");
    ASSERT_NE(rows, nullptr);
    SceneObject* firstName = rows->FindDeep("RacerName");
    ASSERT_NE(firstName, nullptr);
    EXPECT_EQ(firstName->Get<Text>()->text, "Player");
    std::string why;
    ASSERT_TRUE(driver->Tap("RaceResultsClose", &why)) << why;
    driver->Step(3);
  }

  /// Runs the centre race to its end, won by racing or lost by a timid drive, gets out of the car and walks into
  /// the coast race's light: the prompt comes up and the coast race starts.
  void RaceTheCentreThenStartTheCoast(bool win);

  /// The mission countdown's text while it shows.
  static std::string Countdown() {
    QwestTimerManager* timer = QwestTimerManager::TryInstance();
    SceneObject* plate = timer ? timer->TimerText.Get() : nullptr;
    if (!plate || !plate->ActiveInHierarchy()) return "<hidden>";
    Text* t = plate->GetInChildren<Text>();
    return t ? t->text : "<hidden>";
  }

  std::unique_ptr<GameDriver> driver;
  SceneObject* hero = nullptr;
  SceneObject* car = nullptr;
};

/// The centre circuit by its roads: through the four crossings of the centre block, passing each checkpoint
/// (east, north, west and south sides), for both laps. Racing speed on the straights, slower through the bends.
std::vector<Vec3> CentreCircuitRoute() {
  const float y = races::CentreRaceStart().y;
  std::vector<Vec3> lap = {{52, y, -48}, {53.5f, y, 0}, {52, y, 48}, {0, y, 49.5f},
                           {-52, y, 48}, {-53.5f, y, 0}, {-52, y, -48}, {0, y, -49.5f}};
  // From the line along the south street, so that the first corner is rounded like the rest.
  std::vector<Vec3> route = {{0, y, -49.5f}};
  route.insert(route.end(), lap.begin(), lap.end());
  route.insert(route.end(), lap.begin(), lap.end());
  return route;
}

/// How far a point lies from the nearest centre line of the avenues and streets that bound the centre block, taken
/// on through the crossings (m, flat): a car pushed on past a corner is still on a carriageway.
float OffTheCentreCircuit(Vec3 p) { return std::min(std::fabs(std::fabs(p.x) - 52), std::fabs(std::fabs(p.z) - 48)); }

/// At racing speed a rival's middle keeps within the carriageway's half width of the centre line, or a little
/// over a kerb where a bend is clipped or the pack jostles; one that cuts a corner over the sidewalk or runs wide
/// onto the far one is further off.
const float kOnTheCarriageway = CityPlan::RoadHalfWidth(2) + 2;
/// m/s: a rival going at least this fast is racing, not crawling out of a scrape in the pack.
constexpr float kRacing = 8;

/// Watches the rivals while they race: the furthest any of them strays from the centre circuit's roads at racing
/// speed.
struct RivalsOnTheCircuit {
  float furthest = 0;
  Vec3 where{0};
  std::function<void()> Watch() {
    return [this] {
      for (auto [p, speed] : RacingRivals())
        if (speed > kRacing && OffTheCentreCircuit(p) > furthest) {
          furthest = OffTheCentreCircuit(p);
          where = p;
        }
    };
  }
};

/// The route with each sharp corner rounded into a curve from `reach` metres before it to as far after: a racer's
/// line through the crossing, turning on the carriageway clear of the kerb's corner rather than about the crossing's
/// middle. Its points lie closer together than a straight's ends, which is how RaceAlong tells them apart.
std::vector<Vec3> RoundedCorners(const std::vector<Vec3>& route, float reach) {
  std::vector<Vec3> out;
  for (size_t i = 0; i < route.size(); ++i) {
    Vec3 in = i > 0 ? route[i] - route[i - 1] : Vec3(0), on = i + 1 < route.size() ? route[i + 1] - route[i] : Vec3(0);
    in.y = on.y = 0;
    if (Length(in) < 0.01f || Length(on) < 0.01f || Dot(Normalize(in), Normalize(on)) > 0.7f) {
      out.push_back(route[i]);
      continue;
    }
    const Vec3 from = route[i] - Normalize(in) * reach, to = route[i] + Normalize(on) * reach;
    for (int k = 0; k <= 4; ++k) {
      const float t = k / 4.0f;
      out.push_back(from * ((1 - t) * (1 - t)) + route[i] * (2 * t * (1 - t)) + to * (t * t));
    }
  }
  return out;
}

/// The route as a line on the ground from `from`, with how far along it each of its points lies.
struct RoadLine {
  std::vector<Vec3> points;
  std::vector<float> at;  ///< m along the line to each point.

  RoadLine(Vec3 from, const std::vector<Vec3>& route) {
    from.y = 0;
    points.push_back(from);
    for (Vec3 p : route) {
      p.y = 0;
      if (Distance(p, points.back()) > 0.01f) points.push_back(p);
    }
    at.push_back(0);
    for (size_t i = 1; i < points.size(); ++i) at.push_back(at.back() + Distance(points[i - 1], points[i]));
  }
  /// The point `along` metres down the line, or its end.
  Vec3 PointAt(float along) const {
    for (size_t i = 1; i < points.size(); ++i)
      if (at[i] >= along) return Lerp(points[i - 1], points[i], Clamp01((along - at[i - 1]) / (at[i] - at[i - 1])));
    return points.back();
  }
  /// How sharply the line turns at point `i` (rad).
  float TurnAt(size_t i) const {
    if (i == 0 || i + 1 >= points.size()) return 0;
    const Vec3 in = Normalize(points[i] - points[i - 1]), out = Normalize(points[i + 1] - points[i]);
    return std::acos(std::clamp(Dot(in, out), -1.0f, 1.0f));
  }
};

/// Drives the route by the keys as a careful racer does. He keeps his eyes on a mark on the road's line a stretch
/// ahead of the car, the further the faster he goes, so that he turns into a bend before he reaches it and out of
/// it as the road straightens, and he lets the key go as the car comes round to the mark, allowing for the turn it
/// still has, so that it neither runs wide out of the bend nor swings from side to side. He looks down the road for
/// the bends within his braking distance and brakes to come into each at the bend's speed, and holds that until
/// the car points along the road again; on the straights he goes flat out. Stops when `done` holds or the time
/// runs out.
/// Unless told to dab, he holds the brake down for as long as he is too fast.
bool RaceAlong(GameDriver& driver, SceneObject& car, const std::vector<Vec3>& route, const std::function<bool()>& done,
               float seconds, float kCruise = 20, float kBend = 8, const std::function<void()>& watch = {},
               bool dabs = true) {
  constexpr float kBraking = 6;       // m/s² he counts on the brakes for
  constexpr float kBrakeMargin = 4;   // m short of a bend's first point by which he is down to its speed
  constexpr float kLookTime = 0.55f;  // s ahead of the car that he looks down the line
  constexpr float kLookNearest = 7, kLookFurthest = 16;  // m
  constexpr float kTurning = 0.15f;   // rad: a point where the line turns at least this much is a bend's
  constexpr float kRound = 0.2f;      // rad off the way to the line ahead within which the car is round a bend
  constexpr float kSteerFrom = 0.05f, kSteerTo = 0.01f;  // share of the way to the mark that is to the side
  constexpr float kSteerLead = 0.15f;  // s of the car's turn he allows for as he lets the key go
  const RoadLine line(car.transform.Position(), route);
  const Rigidbody* body = car.Get<Rigidbody>();
  HeldKeys keys(driver);
  size_t leg = 0;
  bool ok = false;
  for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
    if (done()) {
      ok = true;
      break;
    }
    Transform& t = car.transform;
    Vec3 at = t.Position();
    at.y = 0;
    // Where on the road's line he is: on the leg he was on or one of the next few, never back.
    float nearest = 1e9f, along = 0;
    for (size_t i = leg; i + 1 < line.points.size() && i < leg + 4; ++i) {
      const Vec3 a = line.points[i], b = line.points[i + 1];
      const float length = line.at[i + 1] - line.at[i];
      const float u = Clamp01(Dot(at - a, b - a) / (length * length));
      if (const float d = Distance(at, Lerp(a, b, u)); d < nearest) nearest = d, along = line.at[i] + u * length, leg = i;
    }
    const float speed = BodySpeed(car);
    const Vec3 mark = line.PointAt(along + std::clamp(speed * kLookTime, kLookNearest, kLookFurthest));
    const Vec3 to = mark - at;
    Vec3 forward = t.Forward();
    forward.y = 0;
    forward = Normalize(forward);
    const Vec3 right(forward.z, 0, -forward.x);
    const float off = std::atan2(Dot(to, right), Dot(to, forward));
    const bool round = std::fabs(off) < kRound;
    // A turn once begun is held until the car, turning on as it turns now for a moment, points at the mark, not
    // flicked left and right each step: that rocks the car onto two wheels. Held on until it points there, the car
    // swings on past the mark and runs wide out of the bend.
    const float turning = body ? body->AngularVelocity().y : 0.0f;
    const float side = std::sin(off - turning * kSteerLead);
    Key steer = keys.Held(0);
    if (steer == Key::D && side < kSteerTo) steer = Key::None;
    if (steer == Key::A && side > -kSteerTo) steer = Key::None;
    if (steer == Key::None) steer = side > kSteerFrom ? Key::D : side < -kSteerFrom ? Key::A : Key::None;
    keys.Hold(0, steer);
    // The pace for the road ahead: each bend within braking distance at the bend's speed, and the bend's speed
    // until the car is round.
    float pace = round ? kCruise : kBend;
    const float sight = (kCruise * kCruise - kBend * kBend) / (2 * kBraking) + kBrakeMargin;
    for (size_t i = leg + 1; i + 1 < line.points.size() && line.at[i] - along < sight; ++i) {
      if (line.TurnAt(i) < kTurning) continue;
      const float room = std::max(line.at[i] - along - kBrakeMargin, 0.0f);
      pace = std::min(pace, std::sqrt(kBend * kBend + 2 * kBraking * room));
    }
    // He brakes in short dabs, one step in three: held down, the brake locks the wheels and the car pitches and
    // rocks onto two wheels, which leaves it without drive.
    const bool dab = !dabs || frame % 3 == 0;
    keys.Hold(1, speed < pace - 0.5f ? Key::W : speed > pace + 1.0f && dab ? Key::S : Key::None);
    driver.Step();
    if (frame % 30 == 0) play::TapAwayWhatHoldsTheGame(driver);
    if (watch && frame % 15 == 0) watch();
    if (frame % 60 == 0 && std::getenv("BAYLINE_RACE_TRACE"))
      std::printf("%5.1f s  %s leader's way %.0f m\n", frame / 60.0f, RaceTrace().c_str(), LeadingRivalWayToTheLine());
  }
  keys.ReleaseAll();
  return ok;
}

TEST_F(PlayRaces, AcceptedRaceSeatsThePlayerCountsDownAndShowsPlaceAndLap) {
  constexpr float kDark = 0.9f;  ///< The fade's opacity that hides the street.
  WalkIntoTheRaceStart();
  play::ShotIfAsked(*driver, "race_prompt");
  std::string why;
  ASSERT_TRUE(driver->Tap("Yes", &why)) << why;
  // The grid fills with the rivals, then the player is seated in the race car and held there. From the moment the
  // race car is there until he sits in it, the screen is dark: he is moved to its door and climbs in unseen.
  ASSERT_TRUE(driver->WaitUntil([] { return VehiclesTagged("Racer") == 3; }, 2));
  int litFrames = 0;
  ASSERT_TRUE(driver->WaitUntil(
      [&litFrames] {
        auto* interactions = PlayerInteractionsManager::Instance();
        const bool seated = interactions && interactions->IsDrivingAVehicle();
        if (VehiclesTagged("PlayerRacer") == 1 && !seated) {
          SceneObject* panel = SceneObject::Find("CutscenePanel");
          Image* screen = panel ? panel->Get<Image>() : nullptr;
          if (!panel || !panel->ActiveInHierarchy() || !screen || screen->color.w < kDark) ++litFrames;
        }
        return seated && VehiclesTagged("PlayerRacer") == 1;
      },
      10));
  EXPECT_EQ(litFrames, 0);
  EXPECT_EQ(RaceManager::Instance().currentRaceState, RaceState::BeforeStart);
  ASSERT_TRUE(driver->WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Start; }, 10));
  driver->Wait(1.5f);
  play::ShotIfAsked(*driver, "race_countdown");
  ASSERT_TRUE(driver->WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Race; }, 6));
  driver->Step(2);
  EXPECT_EQ(TextOf("RacePosition").substr(1), "/4");
  EXPECT_EQ(TextOf("RaceLap"), "LAP 1/2");
  // The next checkpoint, up the avenue round the first corner, is marked on the round map as well as in the street.
  SceneObject* marker = RaceManager::Instance().nextPointHighlighter.Get();
  ASSERT_NE(marker, nullptr);
  const MarkForMiniMap* mapMark = marker->Get<MarkForMiniMap>();
  ASSERT_NE(mapMark, nullptr);
  EXPECT_TRUE(mapMark->IconShown() || (mapMark->Arrow() && mapMark->Arrow()->ActiveInHierarchy()));
  // Off the line: the player drives and the rivals race on their autopilots.
  play::Hold(*driver, Key::W, 4);
  play::ShotIfAsked(*driver, "race_hud");
  driver->SetKey(Key::W, true);
  driver->Wait(3);
  play::ShotIfAsked(*driver, "race_hud_later");
  driver->SetKey(Key::W, false);
  EXPECT_GT(PlayerRaceCarPosition().x, races::CentreRaceStart().x + 10);
  // Every rival has left its grid slot, the rearmost of which is 8 m behind the line.
  EXPECT_GT(StandingsMinX(), races::CentreRaceStart().x - 4);
}

// What stands over the road at the start: "GO!" comes up as the cars are let go, not a second before while they are
// still held, and is gone before the first bend; and the car radio, back on once the race is on, leaves the light
// of the next checkpoint in sight when it stands straight down the road.
// The centre race's grid, two files on the east-going half of the spawn's street: every car stands between the
// centre line and the kerb, clear of both. The far file stood with its outer wheels on the kerb.
TEST_F(PlayRaces, EveryCarOnTheCentreGridStandsClearOfTheKerbAndTheCentreLine) {
  constexpr float kSpawnStreetZ = -48, kClear = 0.15f;
  WalkIntoTheRaceStart();
  std::string why;
  ASSERT_TRUE(driver->Tap("Yes", &why)) << why;
  ASSERT_TRUE(driver->WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Start; }, 25));
  const float kerb = CityPlan::RoadHalfWidth(2);
  int cars = 0;
  for (DrivableVehicle* vehicle : SceneObject::FindAllOfType<DrivableVehicle>()) {
    SceneObject& car = vehicle->Owner();
    if (!car.CompareTag("Racer") && !car.CompareTag("PlayerRacer")) continue;
    BoxCollider* body = car.GetInChildren<BoxCollider>();
    ASSERT_NE(body, nullptr) << car.name;
    const float halfWidth = body->Size().x * 0.5f;
    const float offCentre = kSpawnStreetZ - vehicle->MainRigidbodyPosition().z;
    EXPECT_GE(offCentre - halfWidth, kClear) << car.name << " stands on the centre line";
    EXPECT_LE(offCentre + halfWidth, kerb - kClear) << car.name << " stands on the kerb";
    ++cars;
  }
  EXPECT_EQ(cars, 4) << "the three rivals and the player";
}

TEST_F(PlayRaces, GoShowsAsTheCarsAreLetGoAndTheRadioLeavesTheNextLightInSight) {
  WalkIntoTheRaceStart();
  std::string why;
  ASSERT_TRUE(driver->Tap("Yes", &why)) << why;
  ASSERT_TRUE(driver->WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Start; }, 25));
  SceneObject* count = SceneObject::Find("RaceCountdown");
  ASSERT_NE(count, nullptr);
  auto shows = [count] { return count->transform.LocalScale().x > 0.01f ? count->Get<Text>()->text : ""; };
  std::vector<std::string> held;
  while (RaceManager::Instance().currentRaceState == RaceState::Start && held.size() < 10 * 60) {
    if (held.empty() || held.back() != shows()) held.push_back(shows());
    driver->Step();
  }
  ASSERT_EQ(RaceManager::Instance().currentRaceState, RaceState::Race);
  EXPECT_EQ(std::count(held.begin(), held.end(), "GO!"), 0) << "\"GO!\" while the cars are held";
  EXPECT_NE(std::find(held.begin(), held.end(), "1"), held.end());
  driver->Step(3);
  EXPECT_EQ(shows(), "GO!");
  driver->Wait(0.85f);
  EXPECT_EQ(shows(), "") << "still over the road";

  RadioManager& radio = *RadioManager::Instance();
  ASSERT_TRUE(radio.RadioPanel && radio.RadioPanel->ActiveInHierarchy()) << "the radio is back on";
  SceneObject* marker = RaceManager::Instance().nextPointHighlighter.Get();
  car = PlayerRaceCar();
  ASSERT_TRUE(marker && car);
  Vec3 ahead = car->transform.Forward();
  ahead.y = 0;
  marker->transform.SetPosition(car->transform.Position() + Normalize(ahead) * 35.0f);
  driver->Step(2);
  const RectTransform* panel = radio.RadioPanel->Get<RectTransform>();
  const Camera* view = Camera::Main();
  ASSERT_TRUE(panel && view);
  for (float up = 0; up <= 14; up += 2) {
    const Vec3 at = view->WorldToScreenPoint(marker->transform.Position() + Vec3(0, up, 0));
    EXPECT_FALSE(panel->ContainsScreenPoint(Vec2(at))) << "the radio over the light " << up << " m up";
  }
  play::ShotIfAsked(*driver, "race_light_ahead");
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(PlayRaces, ARefusedRaceIsCanceledAndOfferedAgainTenSecondsLater) {
  WalkIntoTheRaceStart();
  std::string why;
  ASSERT_TRUE(driver->Tap("No", &why)) << why;
  EXPECT_TRUE(driver->WaitUntil([] { return FeedShows("Centre circuit race canceled"); }, 3));
  EXPECT_EQ(VehiclesTagged("Racer"), 0);
  // He walks off; before ten seconds the start is not there to walk into again.
  hero->transform.SetPosition(races::CentreRaceEntry() + Vec3(-8, 0, 0));
  driver->Wait(5);
  auto asked = [] {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    return panel && panel->IsOpen();
  };
  Vec3 entry = races::CentreRaceEntry();
  EXPECT_FALSE(play::WalkTo(*driver, *hero, [entry] { return entry; }, asked, 3));
  hero->transform.SetPosition(entry + Vec3(-8, 0, 0));
  driver->Wait(6);
  ASSERT_TRUE(play::WalkTo(*driver, *hero, [entry] { return entry; }, asked, 10));
  ExpectTheRacePrompt(races::kCentreRace);
}

/// A won race, with the player's start held back a few frames after the lights: a race that his driving wins only
/// from the one start it was tried from is luck, not driving.
class PlayRacesFromALateStart : public PlayRaces, public ::testing::WithParamInterface<int> {};

TEST_P(PlayRacesFromALateStart, AWonRaceListsThePlayerFirstPaysTheFirstRewardAndContinueFreesTheCar) {
  WalkIntoTheRaceStart();
  AcceptAndWaitForTheStart();
  driver->Step(GetParam());
  int money = PlayerInfoManager::Money();
  auto finished = [] { return RaceManager::Instance().currentRaceState == RaceState::Finish; };
  // Flat out on the straights and steadily through the bends, as a racer who means to win.
  RivalsOnTheCircuit rivals;
  ASSERT_TRUE(RaceAlong(*driver, *car, RoundedCorners(CentreCircuitRoute(), 14), finished, 150, 33, 12, rivals.Watch()))
      << StandingsReport();
  EXPECT_LT(rivals.furthest, kOnTheCarriageway) << "a rival left the carriageway at (" << rivals.where.x << ", "
                                                << rivals.where.z << ")";
  // Home with a clear lead: the best rival still has most of a side of the block to drive.
  EXPECT_GT(LeadingRivalWayToTheLine(), 40) << StandingsReport();
  driver->Step(2);
  play::ShotIfAsked(*driver, "race_results");
  EXPECT_TRUE(play::Shows("RaceResults"));
  ASSERT_NO_FATAL_FAILURE(ClosePlayerFirstResults());
  EXPECT_EQ(PlayerInfoManager::Money(), money + 1500);
  EXPECT_EQ(RaceManager::Instance().currentRaceState, RaceState::BeforeStart);
  EXPECT_EQ(VehiclesTagged("PlayerRacer"), 0);
  // The car is his to drive on, once he has tapped away the timed ad break if it fell due at the line.
  for (int frame = 0; frame < 8 * 60 && Time::Scale() == 0; ++frame) {
    if (frame % 15 == 0) play::TapAwayWhatHoldsTheGame(*driver);
    driver->Step();
  }
  Vec3 before = car->transform.Position();
  play::Hold(*driver, Key::W, 2);
  EXPECT_GT(Length(car->transform.Position() - before), 3.0f);
}

INSTANTIATE_TEST_SUITE_P(FramesLate, PlayRacesFromALateStart, ::testing::Values(0, 1, 2, 3));

// Braking hard into every bend with the brake held down, rather than in dabs, and knocked about by the rivals, the
// car stays on its four wheels: whatever lifts two of them, it is down on all four again within a second, and it
// keeps its drive: it comes home in a winning place, or is on the last side of its last lap when the third rival
// does. (A car that rocked from side to side on two wheels had no drive and crawled for half a minute.) Which of the
// two is up to the rivals: one slowed by a knock from another or a car of the traffic on the first lap was passed.
TEST_F(PlayRaces, HardBrakingAndKnocksNeverLeaveTheRaceCarRockingOnTwoWheels) {
  WalkIntoTheRaceStart();
  AcceptAndWaitForTheStart();
  std::vector<WheelCollider*> wheels;
  car->GetAllInChildren<WheelCollider>(wheels, true);
  ASSERT_EQ(wheels.size(), 4u);
  int offFourWheels = 0, longestOff = 0;
  bool lost = false;
  std::pair<int, int> reached{-1, -1};  // lap and next checkpoint
  auto over = [&] {
    if (const auto at = PlayerLapAndCheckpoint(); at.first >= 0) reached = at;
    const bool four = std::all_of(wheels.begin(), wheels.end(), [](WheelCollider* w) { return w->IsGrounded(); });
    offFourWheels = four ? 0 : offFourWheels + 1;
    longestOff = std::max(longestOff, offFourWheels);
    lost = lost || FeedShows("'Centre circuit race' failed!");
    return lost || RaceManager::Instance().currentRaceState == RaceState::Finish;
  };
  EXPECT_TRUE(RaceAlong(*driver, *car, RoundedCorners(CentreCircuitRoute(), 14), over, 150, 33, 12, {}, false))
      << StandingsReport();
  EXPECT_LT(longestOff, 60) << "frames on fewer than four wheels in one go";
  if (lost) {
    EXPECT_EQ(reached, std::make_pair(1, 3)) << "on the last side of the last lap";
  }
}

// A timid driver goes round by the same roads, but slow on the straights and braking hard for every crossing: all
// three rivals, keeping to the carriageway, come home before him and the race is lost.
TEST_F(PlayRaces, DrivenTimidlyTheCentreRaceIsLostToTheRivals) {
  WalkIntoTheRaceStart();
  AcceptAndWaitForTheStart();
  int money = PlayerInfoManager::Money();
  auto lost = [] { return FeedShows("'Centre circuit race' failed!"); };
  RivalsOnTheCircuit rivals;
  EXPECT_TRUE(RaceAlong(*driver, *car, RoundedCorners(CentreCircuitRoute(), 8), lost, 150, 14, 6, rivals.Watch()))
      << StandingsReport();
  EXPECT_LT(rivals.furthest, kOnTheCarriageway) << "a rival left the carriageway at (" << rivals.where.x << ", "
                                                << rivals.where.z << ")";
  EXPECT_NE(RaceManager::Instance().currentRaceState, RaceState::Finish) << "he was not the one to finish";
  EXPECT_EQ(PlayerInfoManager::Money(), money);
}

// A fair driver, no racer: brisk on the straights at 80 km/h, he slows to 29 km/h for every crossing and goes round
// it wide, and the rivals gain on him out of each bend. Clean driving still wins a place: he comes home in the top
// three, well clear of the rival behind him, and is paid for the place he took. (Against three cars as quick as his,
// the whole field lapped faster than him and he came home last; with the rivals cornering as quick as a chase car,
// the van still beat him home.)
TEST_F(PlayRaces, DrivenFairlyTheCentreRaceEndsInAWinningPlace) {
  WalkIntoTheRaceStart();
  AcceptAndWaitForTheStart();
  const int money = PlayerInfoManager::Money();
  auto over = [] {
    return RaceManager::Instance().currentRaceState == RaceState::Finish || FeedShows("'Centre circuit race' failed!");
  };
  ASSERT_TRUE(RaceAlong(*driver, *car, RoundedCorners(CentreCircuitRoute(), 10), over, 150, 22, 8))
      << StandingsReport();
  ASSERT_EQ(RaceManager::Instance().currentRaceState, RaceState::Finish) << StandingsReport();
  const int place = UiRaceManager::Instance().resultTableInfoPanelView->GetPlayerPosition();
  EXPECT_GE(place, 1);
  EXPECT_LE(place, 3);
  // The rival in the place behind him still has most of a side of the block to drive.
  const std::vector<float> ways = RivalWaysToTheLine();
  ASSERT_GE(ways.size(), static_cast<size_t>(std::max(place, 1)));
  EXPECT_GT(ways[static_cast<size_t>(std::max(place, 1)) - 1], 40) << StandingsReport();
  driver->Step(2);
  std::string why;
  ASSERT_TRUE(driver->Tap("RaceResultsClose", &why)) << why;
  driver->Step(3);
  const int rewards[] = {1500, 900, 500};
  if (place >= 1 && place <= 3) {
    EXPECT_EQ(PlayerInfoManager::Money(), money + rewards[place - 1]);
  }
}

TEST_F(PlayRaces, OutOfTheRaceCarTheCountdownRunsAndLosingTheLastWinningPlaceFailsTheRace) {
  WalkIntoTheRaceStart();
  AcceptAndWaitForTheStart();
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return Countdown() != "<hidden>"; }, 5));
  EXPECT_EQ(Countdown().substr(0, 3), "00:") << Countdown();
  EXPECT_GE(std::stoi(Countdown().substr(3, 2)), 28) << Countdown();
  // Back in: the countdown stops.
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 5));
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return Countdown() == "<hidden>"; }, 8));
  // He drives at a crawl round half the block and pulls up there while the three rivals finish: the third takes the
  // last winning place and the race is lost.
  auto over = [] { return TextOf("RacePosition") == "<hidden>"; };
  std::vector<Vec3> halfALap = CentreCircuitRoute();
  halfALap.resize(5);
  RaceAlong(*driver, *car, halfALap, over, 40, 5);
  play::Hold(*driver, Key::S, 2);
  for (int second = 0; second < 200 && !over(); ++second) {
    driver->Wait(1);
    play::TapAwayWhatHoldsTheGame(*driver);
  }
  ASSERT_TRUE(over()) << "state " << static_cast<int>(RaceManager::Instance().currentRaceState) << " place "
                      << TextOf("RacePosition") << " " << StandingsReport();
  EXPECT_TRUE(driver->WaitUntil([] { return FeedShows("'Centre circuit race' failed!"); }, 3)) << StandingsReport();
  EXPECT_EQ(RaceManager::Instance().currentRaceState, RaceState::BeforeStart);
}

// Given up on the missions screen while the start counts down, the race goes with its countdown: no "GO!" over the
// street afterwards, and the radio that the countdown silenced plays again in the car he still sits in.
TEST_F(PlayRaces, ARaceGivenUpDuringTheCountdownTakesItsCountdownAwayAndGivesTheRadioBack) {
  WalkIntoTheRaceStart();
  std::string why;
  ASSERT_TRUE(driver->Tap("Yes", &why)) << why;
  ASSERT_TRUE(driver->WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Start; }, 25));
  driver->Wait(1);
  ASSERT_TRUE(driver->Tap("MissionsButton", &why)) << why;
  driver->Step();
  ASSERT_TRUE(driver->Tap("Give up", &why)) << why;
  ASSERT_TRUE(driver->Tap("Back", &why)) << why;
  EXPECT_EQ(RaceManager::Instance().currentRaceState, RaceState::BeforeStart);
  SceneObject* count = SceneObject::Find("RaceCountdown");
  ASSERT_NE(count, nullptr);
  for (int frame = 0; frame < 5 * 60; ++frame) {
    driver->Step();
    ASSERT_LT(count->transform.LocalScale().x, 0.01f) << "the countdown still shows " << count->Get<Text>()->text;
  }
  ASSERT_TRUE(PlayerInteractionsManager::Instance()->IsDrivingAVehicle());
  RadioManager& radio = *RadioManager::Instance();
  EXPECT_TRUE(radio.IsPlaying());
  EXPECT_TRUE(radio.RadioPanel && radio.RadioPanel->ActiveInHierarchy());
}

// Walked over from the first job's light, the hero accepts the race at the far edge of its light, more than a walk to
// the door from his race car: he is still put by the door and seated, and the race goes on to its countdown.
TEST_F(PlayRaces, AcceptedFromTheFarEdgeOfItsLightTheRaceStillSeatsThePlayer) {
  Vec3 start = missions::FirstWheelsStart();
  hero->transform.SetPosition(start + Vec3(-6, 0, 0));
  driver->Wait(1);
  ASSERT_TRUE(play::WalkTo(*driver, *hero, [start] { return start; }, [] { return DialogManager::Instance().Playing(); }, 10));
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    driver->Tap("DialogPanel");
    driver->Step();
  }
  driver->Wait(1.5f);
  std::string why;
  ASSERT_TRUE(driver->Tap("MissionsButton", &why)) << why;
  ASSERT_TRUE(driver->Tap("Give up", &why)) << why;
  ASSERT_TRUE(driver->Tap("Back", &why)) << why;
  driver->Step(2);
  WalkIntoTheRaceStart();
  ASSERT_TRUE(driver->Tap("Yes", &why)) << why;
  EXPECT_TRUE(driver->WaitUntil([] {
    auto* interactions = PlayerInteractionsManager::Instance();
    return interactions && interactions->IsDrivingAVehicle() && VehiclesTagged("PlayerRacer") == 1;
  }, 10)) << "seated in the race car";
  EXPECT_TRUE(driver->WaitUntil([] { return RaceManager::Instance().currentRaceState == RaceState::Start; }, 10));
}

/// The coast road race's start light, on the east coast's sidewalk.
Vec3 CoastRaceEntry() {
  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* race = events ? events->FindQwest(races::kCoastRace) : nullptr;
  // Its part of the city may rest while the hero is away, so the light is looked for among resting objects too.
  for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>(true))
    if (race && start->Qwest == race && !start->Owner().IsTemplate()) return start->GetTransform().Position();
  return Vec3(0);
}

/// The coast race's light stands lit.
bool CoastRaceLit() {
  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* race = events ? events->FindQwest(races::kCoastRace) : nullptr;
  for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>())
    if (race && start->Qwest == race && start->Owner().ActiveInHierarchy()) return true;
  return false;
}

/// The coast road's centre lines: east and west, north and south.
constexpr float kCoastRoadX = 260, kCoastRoadZ = 240;

/// How far a point lies from the coast road's centre line, the loop round the island (m, flat).
float OffTheCoastRoad(Vec3 p) {
  const float dx = std::fabs(p.x) - kCoastRoadX, dz = std::fabs(p.z) - kCoastRoadZ;
  if (dx < 0 && dz < 0) return std::min(-dx, -dz);
  return std::hypot(std::max(dx, 0.f), std::max(dz, 0.f));
}

/// Once round the island by the coast road, anticlockwise from the east coast: each checkpoint and each corner, in
/// the right-hand lane.
std::vector<Vec3> CoastRoadRoute() {
  const float y = 0.5f, x = kCoastRoadX + 1.5f, z = kCoastRoadZ + 1.5f;
  return {{x, y, 120},  {x, y, z - 6}, {x - 8, y, z}, {0, y, z},    {-x + 8, y, z},  {-x, y, z - 8},
          {-x, y, 0},   {-x, y, -z + 8}, {-x + 8, y, -z}, {0, y, -z}, {x - 8, y, -z},  {x, y, -z + 8},
          {x, y, -160}};
}

TEST_F(PlayRaces, TheCoastRoadRaceWonOnceRoundTheIslandPaysItsOneReward) {
  driver->Step(3);
  Vec3 entry = CoastRaceEntry();
  ASSERT_GT(Length(entry), 1.0f) << "the coast race is offered";
  // The scripted driver keeps to his lane and does not steer round the traffic: a van met there ends his race in a
  // wall, so none comes out onto the coast road meanwhile.
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->MaxCountVehicles = 0;
  WalkIntoTheRaceStart(entry);
  AcceptAndWaitForTheStart();
  EXPECT_EQ(TextOf("RaceLap"), "<hidden>") << "a race of one lap shows no lap count";
  int money = PlayerInfoManager::Money();
  auto finished = [] { return RaceManager::Instance().currentRaceState == RaceState::Finish; };
  // Flat out on the straights; a right-angled corner of the coast road at 40 km/h, where a held key still turns
  // the car tightly enough to keep it off the sea wall.
  ASSERT_TRUE(RaceAlong(*driver, *car, CoastRoadRoute(), finished, 240, 33, 11))
      << "at " << car->transform.Position().x << ", " << car->transform.Position().z << ": " << StandingsReport();
  EXPECT_GT(LeadingRivalWayToTheLine(), 40) << StandingsReport();
  driver->Step(2);
  play::ShotIfAsked(*driver, "coast_race_results");
  ASSERT_NO_FATAL_FAILURE(ClosePlayerFirstResults());
  // The one reward, and whatever money he drove over on the way.
  EXPECT_GE(PlayerInfoManager::Money(), money + 2500);
  EXPECT_LT(PlayerInfoManager::Money(), money + 2500 + 500);
  EXPECT_EQ(RaceManager::Instance().currentRaceState, RaceState::BeforeStart);
  EXPECT_TRUE(driver->WaitUntil([] { return FeedShows("'Coast road race' complete!"); }, 3));
}

// Past the coast race's first checkpoint, a rival knocked square across the road just ahead of the other: the two
// met, and one of them ended up over the kerb among the bollards, where it backed off and drove at them again to
// the end of the race. Both race on.
TEST_F(PlayRaces, RivalsKnockedOffTheCoastRoadRaceOn) {
  driver->Step(3);
  const Vec3 entry = CoastRaceEntry();
  ASSERT_GT(Length(entry), 1.0f) << "the coast race is offered";
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->MaxCountVehicles = 0;
  WalkIntoTheRaceStart(entry);
  AcceptAndWaitForTheStart();
  constexpr float kPastTheFirstCheckpoint = 95, kAhead = 8;
  std::vector<DrivableVehicle*> rivals;
  auto bothPast = [&rivals] {
    rivals.clear();
    for (Racer* r : RacePositionController::Instance()->GetRaceTable())
      if (r->GetRacerName() != "Player" && r->GetDrivableVehicle()) rivals.push_back(r->GetDrivableVehicle());
    return rivals.size() == 2 && std::ranges::all_of(rivals, [](DrivableVehicle* v) {
             return v->MainRigidbodyPosition().z > kPastTheFirstCheckpoint;
           });
  };
  ASSERT_TRUE(driver->WaitUntil(bothPast, 60)) << StandingsReport();
  std::ranges::sort(rivals, {}, [](DrivableVehicle* v) { return v->MainRigidbodyPosition().z; });
  Rigidbody* knocked = rivals[1]->MainRigidbody();
  const Vec3 at = rivals[0]->MainRigidbodyPosition() + Vec3(0, 0.3f, kAhead);
  const Quat across = AngleAxis(90, kVec3Up);
  knocked->Teleport(at, across, true);
  knocked->Owner().transform.SetPositionAndRotation(at, across);
  // Up the coast road to its north-east corner, or round it.
  auto bothOn = [from = at.z] {
    return std::ranges::all_of(RacingRivals(), [from](const auto& rival) { return rival.first.z > from + 100; });
  };
  EXPECT_TRUE(driver->WaitUntil(bothOn, 40)) << StandingsReport();
}

void PlayRaces::RaceTheCentreThenStartTheCoast(bool win) {
  WalkIntoTheRaceStart();
  AcceptAndWaitForTheStart();
  auto over = [win] {
    return win ? RaceManager::Instance().currentRaceState == RaceState::Finish
               : FeedShows("'Centre circuit race' failed!");
  };
  ASSERT_TRUE(RaceAlong(*driver, *car, RoundedCorners(CentreCircuitRoute(), win ? 14 : 8), over, 150, win ? 33 : 14,
                        win ? 12 : 6))
      << StandingsReport();
  driver->Step(2);
  // The results go with the back key, as every card over play does.
  if (win) {
    ASSERT_TRUE(play::Shows("RaceResults"));
    Press(*driver, Key::Escape);
    ASSERT_TRUE(driver->WaitUntil([] { return !play::Shows("RaceResults"); }, 1)) << "the back key left the results up";
    EXPECT_EQ(RaceManager::Instance().currentRaceState, RaceState::BeforeStart);
  }
  // He brakes to a stand and gets out. A timed ad break that fell due in the race waits until the car stands, then
  // comes: he taps it away, and then gets out.
  driver->SetKey(Key::S, true);
  for (int frame = 0; frame < 8 * 60 && BodySpeed(*car) > 0.4f; ++frame) {
    if (frame % 15 == 0) play::TapAwayWhatHoldsTheGame(*driver);
    driver->Step();
  }
  driver->SetKey(Key::S, false);
  driver->Step(30);
  play::TapAwayWhatHoldsTheGame(*driver);
  driver->Step(2);
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil(
      [] {
        auto* interactions = PlayerInteractionsManager::Instance();
        return interactions && !interactions->IsDrivingAVehicle();
      },
      5))
      << "out of the car";
  driver->Wait(1);
  const Vec3 entry = CoastRaceEntry();
  ASSERT_GT(Length(entry), 1.0f) << "the coast race is offered";
  WalkIntoTheRaceStart(entry);
  AcceptAndWaitForTheStart();
  EXPECT_EQ(TextOf("RaceLap"), "<hidden>") << "the coast race is on";
}

// After a centre race, won or lost, the coast race is still there to be started from its light. (A rating card that
// comes up after the race holds the game until it is tapped away; with it up the walk to the light went nowhere.)
TEST_F(PlayRaces, AfterTheCentreRaceIsWonTheCoastRaceStartsFromItsLight) { RaceTheCentreThenStartTheCoast(true); }

TEST_F(PlayRaces, AfterTheCentreRaceIsLostTheCoastRaceStartsFromItsLight) { RaceTheCentreThenStartTheCoast(false); }

// Out of the race car in the middle of the centre race, the hero walks into the coast race's light: the coast race
// is not asked for while the centre race runs, and once that race is lost on foot its prompt comes and it starts.
TEST_F(PlayRaces, TheCoastRaceWalkedIntoDuringTheCentreRaceWaitsForItToEnd) {
  WalkIntoTheRaceStart();
  AcceptAndWaitForTheStart();
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return Countdown() != "<hidden>"; }, 5)) << "out of the car";
  const Vec3 entry = CoastRaceEntry();
  ASSERT_GT(Length(entry), 1.0f) << "the coast race is offered";
  hero->transform.SetPosition(entry + Vec3(-6, 0, 0));
  driver->Wait(1);
  auto asked = [] {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    return panel && panel->IsOpen() && panel->Message().ends_with(kRaceQuestion);
  };
  GameEventManager& events = GameEventManager::Instance();
  Qwest* coast = events.FindQwest(races::kCoastRace);
  ASSERT_NE(coast, nullptr);
  auto coastActive = [&] {
    return std::find(events.ActiveQwests.begin(), events.ActiveQwests.end(), coast) != events.ActiveQwests.end();
  };
  play::WalkTo(*driver, *hero, [entry] { return entry; }, coastActive, 10);
  ASSERT_TRUE(coastActive()) << "walked into the coast race's light";
  EXPECT_TRUE(driver->WaitUntil([] { return FeedShows(QuestToRaceAdapter::kRaceUnderWayText); }, 1));
  play::ShotIfAsked(*driver, "race_under_way");
  EXPECT_FALSE(driver->WaitUntil(asked, 3)) << "asked for a second race while the first runs";
  EXPECT_EQ(RaceManager::Instance().currentRace.Get(), RaceManager::Instance().races[0].Get());
  // The centre race's countdown runs out with him on foot (its offer of more time declined): that race is lost, and
  // the coast race is asked for.
  bool lost = false;
  for (int frame = 0; frame < 40 * 60 && !lost; ++frame) {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    if (panel && panel->IsOpen() && !asked()) panel->Answer(false);
    if (frame % 60 == 0) play::TapAwayWhatHoldsTheGame(*driver);
    driver->Step();
    // The feed says why before it says the mission failed, a line's gap later.
    lost = FeedShows(RaceTask::kLeftTheCarText) || FeedShows("'Centre circuit race' failed!");
  }
  ASSERT_TRUE(lost) << Countdown();
  ASSERT_TRUE(driver->WaitUntil(asked, 3));
  AcceptAndWaitForTheStart();
  EXPECT_EQ(RaceManager::Instance().currentRace.Get(), RaceManager::Instance().races[1].Get());
  EXPECT_EQ(RaceManager::Instance().RaceQwest(), coast);
}

// He sits on the line while the two rivals go round the island: they keep to the coast road through its four
// corners, the first one home takes the one winning place, and the race is lost.
TEST_F(PlayRaces, TheCoastRoadRaceIsLostToARivalWhoKeepsToTheRoadAndIsOfferedAgain) {
  driver->Step(3);
  Vec3 entry = CoastRaceEntry();
  WalkIntoTheRaceStart(entry);
  AcceptAndWaitForTheStart();
  int money = PlayerInfoManager::Money();
  GameEventManager& events = GameEventManager::Instance();
  Qwest* race = events.FindQwest(races::kCoastRace);
  ASSERT_NE(race, nullptr);
  auto lost = [] { return FeedShows("'Coast road race' failed!"); };
  float lowest = 1e9f, furthestOff = 0;
  Vec3 whereOff{0};
  auto watchTheRivals = [&] {
    driver->Wait(0.25f);
    for (Vec3 p : RivalPositions()) {
      lowest = std::min(lowest, p.y);
      if (OffTheCoastRoad(p) > furthestOff) {
        furthestOff = OffTheCoastRoad(p);
        whereOff = p;
      }
    }
  };
  bool failed = false;
  for (int step = 0; step < 300 * 4 && !failed; ++step) {
    watchTheRivals();
    if (step % 4 == 0) play::TapAwayWhatHoldsTheGame(*driver);
    failed = lost();
  }
  ASSERT_TRUE(failed) << StandingsReport();
  play::ShotIfAsked(*driver, "coast_race_lost");
  EXPECT_GT(lowest, CityPlan::kSeaLevel) << "a rival went into the sea";
  // On the road, or over a corner of its sidewalk where a bend is cut.
  EXPECT_LT(furthestOff, CityPlan::RoadHalfWidth(2) + CityPlan::kSidewalkWidth)
      << "a rival ran off the road at (" << whereOff.x << ", " << whereOff.z << ")";
  driver->Step(2);
  EXPECT_EQ(RaceManager::Instance().currentRaceState, RaceState::BeforeStart);
  EXPECT_EQ(TextOf("RacePosition"), "<hidden>");
  EXPECT_EQ(PlayerInfoManager::Money(), money);
  // A failed race is offered again at once: its light is back by the kerb once he drives off the grid.
  ASSERT_TRUE(driver->WaitUntil([&] {
    const auto& offered = events.AvailableQwests();
    return std::find(offered.begin(), offered.end(), race) != offered.end();
  }, 3));
  play::Hold(*driver, Key::W, 3);
  EXPECT_TRUE(driver->WaitUntil(CoastRaceLit, 5));
}

}  // namespace
}  // namespace bay

