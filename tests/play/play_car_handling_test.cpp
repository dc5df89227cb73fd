// How the city's cars answer the keys, as a player feels them: how they turn and run straight again once a steering
// key is let go, a lane change at speed, and the brake with the throttle still held. Driven by W, A, S and D only, on
// a wide flat deck built over the city so that no kerb, wall or passing car decides the figures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "camera_input/rig/camera_manager.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/population/city_traffic.h"
#include "content/scenes/scenes.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/road_crossings.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "content/missions/island_missions.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/input/input.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/traffic/traffic_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/damage/vehicle_status.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"

namespace bay {
namespace {

constexpr float kDeckHeight = 150;  ///< m: over every roof of the city.
constexpr float kDeckSize = 640;    ///< m each way.
constexpr float kStartX = -280;     ///< Runs start at the deck's west end, heading east.
constexpr float kKmh = 3.6f;

struct LaneChange {
  float across = 0;   ///< m to the right.
  float heading = 0;  ///< degrees off the line after.
  float rate = 0;     ///< deg/s of yaw after.
};

struct Corner {
  float seconds = -1;  ///< Held until it had turned a quarter round; -1 when it never did.
  float forward = 0, across = 0;  ///< m it went on and to the left meanwhile.
};

struct Nudge {
  float across = 0;   ///< m to the right, `after` seconds past the tap.
  float heading = 0;  ///< degrees it turned.
  float slip = 0;     ///< The largest sideways speed (m/s).
};

struct HeldTurn {
  float turned = 0;  ///< degrees.
  float across = 0;  ///< m to the left.
};

struct Release {
  float rate02 = 0, rate03 = 0, rate04 = 0;  ///< deg/s of yaw 0.2, 0.3 and 0.4 s after letting go.
  float rate05 = 0, rate10 = 0;              ///< deg/s of yaw 0.5 and 1 s after.
  float turnedWhileHeld = 0, turnedAfter = 0;  ///< degrees.
  float slip = 0;                              ///< The largest sideways speed after letting go (m/s).
};

/// A vehicle the let-go of a steering key is tried on, and the speeds it is tried at.
struct LetGoRow {
  const char* name;
  std::function<SceneObject&()> take;
  std::vector<float> speeds;  ///< km/h it is steered at.
  float beside = 2.6f;        ///< m to its left where he starts to walk up to it.
  bool astride = false;
  /// Its wheels straighten it within half a second of letting go. A tank's hull, turned by a push alone, spins
  /// down over a second at any frame rate.
  bool straightensItself = true;
};

class PlayCarHandling : public play::HeroInTheCity {
 protected:
  void SetUp() override {
    play::HeroInTheCity::SetUp();
    if (HasFatalFailure()) return;
    // No traffic comes up onto the deck, nor into the runs.
    if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->MaxCountVehicles = 0;
    SceneObject& deck = SceneObject::Create("TestDeck");
    deck.layer = layers::kSimpleStaticObject;
    deck.transform.SetPosition(Vec3(0, kDeckHeight - 0.5f, 0));
    deck.Add<BoxCollider>(Vec3(kDeckSize, 1, kDeckSize), Vec3(0));
  }

  void Press(Key key) { bay::Press(driver, key); }
  /// The car stood still at the deck's west end, heading east, `north` metres off its middle line.
  void Place(float north = 0) {
    const Vec3 at(kStartX, kDeckHeight + 0.8f, north);
    const Quat east = LookRotation(Vec3(1, 0, 0));
    car->transform.SetPositionAndRotation(at, east);
    car->Get<Rigidbody>()->Teleport(at, east, true);
    for (Key k : {Key::W, Key::A, Key::S, Key::D}) driver.SetKey(k, false);
    driver.Wait(1);
    play::TapAwayWhatHoldsTheGame(driver);
  }
  /// The hero walks up to the driver's door of `vehicle` on the deck, from `beside` metres to its left, and gets in by
  /// F; a ride astride has no door to walk to, and is his once he is on it and seated.
  void TakeTheWheel(SceneObject& vehicle, float beside = 2.6f, bool astride = false) {
    car = &vehicle;
    Place();
    const Transform& c = car->transform;
    ASSERT_TRUE(interactions->TeleportPlayerToPosition(c.Position() - c.Right() * beside + c.Forward() * 1.5f,
                                                       c.Rotation()));
    driver.Wait(1);  // he lands on the deck
    // A card that comes up over the game swallows the press: he taps it away and presses again.
    for (int attempt = 0; attempt < 3 && !interactions->inVehicle; ++attempt) {
      play::TapAwayWhatHoldsTheGame(driver);
      ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 8)) << "the get-in button is offered";
      ASSERT_EQ(OfferedVehicle(), car);
      Press(Key::F);
      driver.WaitUntil([&] { return interactions->inVehicle; }, 2);
    }
    if (astride) {
      ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "got on";
      driver.Wait(1.5f);
    } else {
      // A card that comes up while he gets in holds the game until it is tapped away.
      for (float waited = 0; waited < 10 && !interactions->sitInVehicle; waited += 0.5f) {
        driver.WaitUntil([&] { return interactions->sitInVehicle; }, 0.5f);
        play::TapAwayWhatHoldsTheGame(driver);
      }
      ASSERT_TRUE(interactions->sitInVehicle) << "walked to the door and sat";
    }
    // A card that comes up just after he sits holds the game, the car's buttons with it, until it is tapped away.
    for (float waited = 0; waited < 6 && !play::Shows("GetOutVehicle"); waited += 0.5f) {
      driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 0.5f);
      play::TapAwayWhatHoldsTheGame(driver);
    }
    ASSERT_TRUE(play::Shows("GetOutVehicle"));
  }
  SceneObject& Pickup() {
    for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
      if (spot->QwestName == missions::kFirstWheels && spot->Vehicle()) return *spot->Vehicle();
    ADD_FAILURE() << "the job's pickup waits at the kerb";
    return *NearestCar(Vec3(0));
  }
  /// A car of the city's line-up, parked on the deck.
  SceneObject& CityCar(const std::string& name) {
    for (SceneObject* t : population::CityCarTemplates())
      if (t->name == name) return Instantiate(*t, Vec3(kStartX, kDeckHeight + 0.8f, 0), LookRotation(Vec3(1, 0, 0)));
    ADD_FAILURE() << "the city has a " << name;
    return *NearestCar(Vec3(0));
  }
  SceneObject& Saloon() { return CityCar("Saloon"); }
  /// The kind parked at the named berth in the city, made afresh on the deck.
  SceneObject& Kind(const char* berth) {
    SceneObject* spot = SceneObject::Find(berth, true);
    ObjectRespawner* respawner = spot ? spot->Get<ObjectRespawner>() : nullptr;
    if (respawner && respawner->ObjectPrefab)
      return Instantiate(*respawner->ObjectPrefab, Vec3(kStartX, kDeckHeight + 0.8f, 0), LookRotation(Vec3(1, 0, 0)));
    ADD_FAILURE() << "the city parks a vehicle at " << berth;
    return *NearestCar(Vec3(0));
  }
  /// Gets out by F and moves the vehicle left behind off the start line; `beside`, when given, looks at it first, while
  /// he still stands by it. Moved away from him, a car left out of his sector is sent home by the city before long.
  void LeaveIt(const std::function<void()>& beside = {}) {
    for (Key k : {Key::W, Key::A, Key::S, Key::D}) driver.SetKey(k, false);
    driver.WaitUntil([&] { return std::fabs(Kmh()) < 1; }, 5);
    for (int attempt = 0; attempt < 3 && interactions->inVehicle; ++attempt) {
      play::TapAwayWhatHoldsTheGame(driver);
      Press(Key::F);
      driver.WaitUntil([&] { return !interactions->inVehicle; }, 4);
    }
    EXPECT_FALSE(interactions->inVehicle) << "F gets him out";
    driver.Wait(1);
    if (beside) beside();
    const Vec3 aside(kStartX, kDeckHeight + 0.8f, -60 - 10 * float(parkedAside++));
    car->transform.SetPosition(aside);
    car->Get<Rigidbody>()->Teleport(aside, car->transform.Rotation(), true);
  }

  float Kmh() { return ForwardSpeed(*car) * kKmh; }
  float YawRate() { return car->Get<Rigidbody>()->AngularVelocity().y * kRad2Deg; }
  float Heading() {
    const Vec3 f = car->transform.Forward();
    return std::atan2(f.x, f.z) * kRad2Deg;
  }
  /// Degrees between the view's heading and the car's.
  float ViewOffHeading() {
    const Vec3 v = CameraManager::Instance()->Camera().transform.Forward();
    return std::fabs(Turn(Heading(), std::atan2(v.x, v.z) * kRad2Deg));
  }
  static float Turn(float from, float to) {
    float d = to - from;
    while (d > 180) d -= 360;
    while (d < -180) d += 360;
    return d;
  }
  /// One frame of `frameLength` seconds, as a machine that draws at that rate runs it. Notes whether anything over
  /// the game (a card, an ad) held the keys back.
  void Tick() {
    WallClock::Advance(static_cast<int64_t>(frameLength * 1000.0f));
    driver.App().Frame(frameLength);
    heldBack = heldBack || Input::Current()->GameKeysHeld();
  }
  void For(float seconds, const std::function<void()>& each = {}) {
    for (int n = static_cast<int>(seconds / frameLength + 0.5f); n > 0; --n) {
      if (each) each();
      Tick();
    }
  }
  /// Runs `run` from the start line until nothing came up over the game while it ran; a card that came up is
  /// tapped away and the run starts again.
  template <class Run>
  auto Measured(float north, Run run) {
    for (int attempt = 0;; ++attempt) {
      Place(north);
      heldBack = false;
      auto result = run();
      if (!heldBack) return result;
      if (attempt == 2) {
        ADD_FAILURE() << "something over the game kept holding the keys back";
        return result;
      }
    }
  }
  /// Holds W until the car goes at `kmh`, then holds the pace by feathering W for `cruise` seconds.
  bool UpTo(float kmh, float cruise) {
    for (int n = 0; Kmh() < kmh; ++n) {
      if (n * frameLength > 30) return false;
      driver.SetKey(Key::W, true);
      Tick();
    }
    For(cruise, [&] { driver.SetKey(Key::W, Kmh() < kmh); });
    return true;
  }

  /// Cruising at `kmh`, S pressed and held, with W let go or still held: metres to a stand, or -1 if the car has
  /// not stood still ten seconds later.
  float StopFrom(float kmh, bool gasStillHeld) {
    return Measured(0, [&] {
      if (!UpTo(kmh, 1)) return -1.0f;
      driver.SetKey(Key::W, gasStillHeld);
      driver.SetKey(Key::S, true);
      float covered = 0;
      Vec3 was = car->transform.Position();
      int frame = 0;
      for (; frame < 60 * 10 && ForwardSpeed(*car) > 0.3f; ++frame) {
        Tick();
        covered += Distance(car->transform.Position(), was);
        was = car->transform.Position();
      }
      driver.SetKey(Key::S, false);
      driver.SetKey(Key::W, false);
      return frame < 60 * 10 ? covered : -1.0f;
    });
  }

  /// At `kmh` with W held, A held for `hold` seconds and let go; W stays held, as a player's foot does.
  Release SteerAndLetGo(float kmh, float hold) {
    return Measured(kDeckSize * 0.25f, [&] {
      Release r;
      if (!UpTo(kmh, 1)) return r;
      driver.SetKey(Key::W, true);
      const float start = Heading();
      driver.SetKey(Key::A, true);
      For(hold);
      driver.SetKey(Key::A, false);
      const float letGo = Heading();
      r.turnedWhileHeld = std::fabs(Turn(start, letGo));
      float t = 0;
      For(1.0f, [&] {
        r.slip = std::max(r.slip, std::fabs(Dot(car->Get<Rigidbody>()->Velocity(), car->transform.Right())));
        if (t <= 0.2f + 1e-4f) r.rate02 = std::fabs(YawRate());
        if (t <= 0.3f + 1e-4f) r.rate03 = std::fabs(YawRate());
        if (t <= 0.4f + 1e-4f) r.rate04 = std::fabs(YawRate());
        if (t <= 0.5f + 1e-4f) r.rate05 = std::fabs(YawRate());
        t += frameLength;
      });
      r.rate10 = std::fabs(YawRate());
      r.turnedAfter = std::fabs(Turn(letGo, Heading()));
      driver.SetKey(Key::W, false);
      return r;
    });
  }

  /// At `kmh`, paced by W, A held for `hold` seconds: how far the car turned and moved to the left meanwhile.
  HeldTurn HoldLeft(float kmh, float hold) {
    return Measured(0, [&] {
      HeldTurn r;
      if (!UpTo(kmh, 1)) return r;
      const float start = Heading(), z = car->transform.Position().z;
      driver.SetKey(Key::A, true);
      For(hold, [&] { driver.SetKey(Key::W, Kmh() < kmh); });
      driver.SetKey(Key::A, false);
      driver.SetKey(Key::W, false);
      r.turned = std::fabs(Turn(start, Heading()));
      r.across = car->transform.Position().z - z;  // left of east is north
      return r;
    });
  }

  /// At `kmh`, paced by W, A held until the car heads a quarter round: how long that took and where it got to.
  Corner TurnACorner(float kmh) {
    return Measured(0, [&] {
      Corner r;
      if (!UpTo(kmh, 1)) return r;
      const float start = Heading();
      const Vec3 from = car->transform.Position();
      driver.SetKey(Key::A, true);
      float t = 0;
      for (; t < 10 && std::fabs(Turn(start, Heading())) < 90; t += frameLength) {
        driver.SetKey(Key::W, Kmh() < kmh);
        Tick();
      }
      driver.SetKey(Key::A, false);
      driver.SetKey(Key::W, false);
      if (t < 10) r.seconds = t;
      r.forward = car->transform.Position().x - from.x;
      r.across = car->transform.Position().z - from.z;
      return r;
    });
  }

  /// At 60 km/h a lane change by the keys: D tapped, `between` seconds on the new line, then A for as long, then
  /// straight on. Returns how far the car moved across, and its heading (degrees off east) and yaw rate a second
  /// after the last key.
  LaneChange ChangeLane(float press, float between) {
    return Measured(0, [&] {
      LaneChange r;
      if (!UpTo(60, 1)) return r;
      const float z = car->transform.Position().z;
      auto pace = [&] { driver.SetKey(Key::W, Kmh() < 60); };
      driver.SetKey(Key::D, true);
      For(press, pace);
      driver.SetKey(Key::D, false);
      For(between, pace);
      driver.SetKey(Key::A, true);
      For(press, pace);
      driver.SetKey(Key::A, false);
      For(1.0f, pace);
      driver.SetKey(Key::W, false);
      r.across = z - car->transform.Position().z;  // right of east is south
      r.heading = std::fabs(Turn(90, Heading()));
      r.rate = std::fabs(YawRate());
      return r;
    });
  }

  /// At `kmh`, paced by W, D tapped for `press` seconds; then straight on for `after` seconds.
  Nudge TapRight(float kmh, float press, float after) {
    return Measured(0, [&] {
      Nudge r;
      if (!UpTo(kmh, 1)) return r;
      const float start = Heading(), z = car->transform.Position().z;
      auto pace = [&] {
        driver.SetKey(Key::W, Kmh() < kmh);
        r.slip = std::max(r.slip, std::fabs(Dot(car->Get<Rigidbody>()->Velocity(), car->transform.Right())));
      };
      driver.SetKey(Key::D, true);
      For(press, pace);
      driver.SetKey(Key::D, false);
      For(after, pace);
      driver.SetKey(Key::W, false);
      r.across = z - car->transform.Position().z;  // right of east is south
      r.heading = std::fabs(Turn(start, Heading()));
      return r;
    });
  }

  /// From rest, W held: seconds to `kmh`, or -1 when it never gets there in 20 s.
  float SecondsTo(float kmh) {
    return Measured(0, [&] {
      float t = 0;
      driver.SetKey(Key::W, true);
      for (; t < 20 && Kmh() < kmh; t += frameLength) Tick();
      driver.SetKey(Key::W, false);
      return t < 20 ? t : -1.0f;
    });
  }
  /// From rest, W held for `seconds`: the fastest it went (km/h).
  float TopSpeed(float seconds) {
    return Measured(0, [&] {
      float top = 0;
      driver.SetKey(Key::W, true);
      For(seconds, [&] { top = std::max(top, Kmh()); });
      driver.SetKey(Key::W, false);
      return top;
    });
  }
  /// From rest, S held for `seconds`: the fastest it backed up (km/h).
  float ReverseSpeed(float seconds) {
    return Measured(0, [&] {
      float top = 0;
      driver.SetKey(Key::S, true);
      For(seconds, [&] { top = std::max(top, -Kmh()); });
      driver.SetKey(Key::S, false);
      return top;
    });
  }
  /// At `kmh`, paced by W, A held for a whole turn: the width of the circle it drove (m), or -1 if it never came
  /// round in 20 s.
  float TurningCircle(float kmh) {
    return Measured(0, [&] {
      if (!UpTo(kmh, 1)) return -1.0f;
      driver.SetKey(Key::A, true);
      float turned = 0, heading = Heading(), t = 0;
      std::vector<Vec3> path;
      for (; t < 20 && turned < 360; t += frameLength) {
        driver.SetKey(Key::W, Kmh() < kmh);
        Tick();
        turned += std::fabs(Turn(heading, Heading()));
        heading = Heading();
        path.push_back(car->transform.Position());
      }
      driver.SetKey(Key::A, false);
      driver.SetKey(Key::W, false);
      float width = 0;
      for (size_t i = 0; i < path.size(); i += 4)
        for (size_t j = i + 4; j < path.size(); j += 4)
          width = std::max(width, Length(Vec3(path[i].x - path[j].x, 0, path[i].z - path[j].z)));
      return t < 20 ? width : -1.0f;
    });
  }

  void LetGoOfAHeldSteeringKey(const LetGoRow& row);
  void ChangesLaneAtSixty(SceneObject& vehicle, const char* name);
  void PullsAwayAndCoasts(SceneObject& vehicle, const char* name);
  void PushesIntoAWall(SceneObject& vehicle, const char* name);

  float frameLength = 1.0f / 60;
  bool heldBack = false;
  int parkedAside = 0;
  SceneObject* car = nullptr;
};

// A steering key held for a second and a half at corner, town and road speed, W held all along, turns the vehicle,
// and once let go it runs straight again within half a second, without sliding out, at a fast and a slow frame rate
// and at the five frames a second of a machine that struggles to draw the city, where each frame the wheels stayed
// turned after the key came up ran it a good way on round the turn.
void PlayCarHandling::LetGoOfAHeldSteeringKey(const LetGoRow& row) {
  // The first half second on the key bends the car as a lane change does, so a corner's turn comes after it.
  constexpr float kTurnsAtLeast = 25, kStillTurning = 5, kRunsOnAtMost = 15, kSlideAtMost = 3;  // deg, deg/s, m/s
  // A slower frame rate leaves it turning no more than the fast one does, 0.4 s after letting go and in all.
  constexpr float kSlowTurnsOnMore = 5, kSlowRunsOnMore = 5;  // deg/s, deg
  SCOPED_TRACE(row.name);
  TakeTheWheel(row.take(), row.beside, row.astride);
  if (::testing::Test::HasFatalFailure()) return;
  std::vector<Release> fast;  // at 60 frames a second, by speed
  for (float rate : {60.0f, 20.0f, 5.0f}) {
    frameLength = 1 / rate;
    for (size_t i = 0; i < row.speeds.size(); ++i) {
      const float kmh = row.speeds[i];
      SCOPED_TRACE(std::to_string(int(kmh)) + " km/h at " + std::to_string(int(rate)) + " frames a second");
      const Release r = SteerAndLetGo(kmh, 1.5f);
      std::printf("%s, %.0f km/h, %.0f fps: turned %.0f deg held, %.0f after; yaw %.1f / %.1f / %.1f / %.1f / %.1f "
                  "deg/s 0.2 / 0.3 / 0.4 / 0.5 / 1 s after; slid %.1f m/s\n",
                  row.name, kmh, rate, r.turnedWhileHeld, r.turnedAfter, r.rate02, r.rate03, r.rate04, r.rate05,
                  r.rate10, r.slip);
      EXPECT_GT(r.turnedWhileHeld, kTurnsAtLeast) << "the key turns it";
      EXPECT_LT(r.slip, kSlideAtMost) << "no slide, no spin";
      if (row.straightensItself) {
        EXPECT_LT(r.rate05, kStillTurning) << "half a second after letting go it no longer turns";
        EXPECT_LT(r.rate10, kStillTurning);
        EXPECT_LT(r.turnedAfter, kRunsOnAtMost) << "it does not run on round the turn";
      }
      if (rate == 60) {
        fast.push_back(r);
      } else {
        EXPECT_LT(r.rate04, fast[i].rate04 + kSlowTurnsOnMore) << "the let-go key reaches it as soon";
        EXPECT_LT(r.turnedAfter, fast[i].turnedAfter + kSlowRunsOnMore);
      }
    }
  }
  frameLength = 1.0f / 60;
}

// The first job's pickup, and a saloon from the traffic's line-up.
TEST_F(PlayCarHandling, LetGoOfAHeldSteeringKeyThePickupRunsStraightAgainWithinHalfASecond) {
  LetGoOfAHeldSteeringKey({"pickup", [&]() -> SceneObject& { return Pickup(); }, {20, 30, 50, 70}});
}

TEST_F(PlayCarHandling, LetGoOfAHeldSteeringKeyTheSaloonRunsStraightAgainWithinHalfASecond) {
  LetGoOfAHeldSteeringKey({"saloon", [&]() -> SceneObject& { return Saloon(); }, {20, 30, 50, 70}});
}

// The motorbike and the tank, whose steering levers take the same keys.
TEST_F(PlayCarHandling, LetGoOfAHeldSteeringKeyTheMotorbikeAndTheTankStopTurningAsSoonAtEveryFrameRate) {
  const LetGoRow rows[] = {
      {"motorbike", [&]() -> SceneObject& { return Kind("MotorbikeSpot"); }, {20, 30}, 1.5f, true},
      {"tank", [&]() -> SceneObject& { return Kind("TankSpot"); }, {10, 20}, 2.8f, true, false},
  };
  for (const LetGoRow& row : rows) {
    LetGoOfAHeldSteeringKey(row);
    if (HasFatalFailure()) return;
    LeaveIt();
  }
}

// At town speed a steering key held for a second and a half turns the pickup enough to follow a bend, not so far
// that it crosses a 15 m street from its own lane onto the far kerb: the held keys steer less as the car goes faster.
TEST_F(PlayCarHandling, AtFiftyASecondAndAHalfOnASteeringKeyTurnsThePickupWithinAStreet) {
  constexpr float kLeast = 25, kMost = 50;  // deg
  constexpr float kRoom = 7.5f + 3.75f - 1;  // m: from the middle of the right-hand lane to the far kerb, less half a car
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  for (float rate : {60.0f, 20.0f}) {
    frameLength = 1 / rate;
    SCOPED_TRACE(std::to_string(int(rate)) + " frames a second");
    const HeldTurn r = HoldLeft(50, 1.5f);
    std::printf("pickup, 50 km/h, %.0f fps: 1.5 s on A turned %.0f deg and %.1f m across\n", rate, r.turned, r.across);
    EXPECT_GT(r.turned, kLeast);
    EXPECT_LT(r.turned, kMost);
    EXPECT_GT(r.across, 0);
    EXPECT_LT(r.across, kRoom) << "it stays in the street";
  }
}

// The bicycle's keys steer less as it goes faster, as the car's do: at its cruise a tap of the key nudges it aside
// rather than throwing the front wheel to full lock at once and swinging it 20 degrees, and it keeps its pace.
TEST_F(PlayCarHandling, TheBicyclesKeysSteerLessAtSpeedAndATapNudgesIt) {
  struct Row {
    const char* name;
    const char* berth;
    float kmh, hold;       ///< km/h it is held at; s on A.
    float least, most;     ///< deg it turns while the key is held.
    float acrossAtMost;    ///< m to the left.
    float keepsAtLeast;    ///< km/h it is left at, the throttle held to its pace.
  };
  const Row rows[] = {
      {"bicycle", "BicycleSpot", 18, 0.3f, 2, 12, 1, 16.5f},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    TakeTheWheel(Kind(row.berth), 1.5f, true);
    if (HasFatalFailure()) return;
    for (float rate : {60.0f, 20.0f}) {
      frameLength = 1 / rate;
      SCOPED_TRACE(std::to_string(int(rate)) + " frames a second");
      const HeldTurn r = HoldLeft(row.kmh, row.hold);
      const float kept = Kmh();
      std::printf("%s, %.0f km/h, %.0f fps: %.2f s on A turned %.0f deg and %.1f m across, and left it at %.0f km/h\n",
                  row.name, row.kmh, rate, row.hold, r.turned, r.across, kept);
      EXPECT_GT(r.turned, row.least);
      EXPECT_LT(r.turned, row.most);
      EXPECT_LT(r.across, row.acrossAtMost);
      EXPECT_GT(kept, row.keepsAtLeast) << "it turns without scrubbing its speed";
      driver.WaitUntil([&] { return std::fabs(Kmh()) < 1; }, 5);
    }
    frameLength = 1.0f / 60;
    LeaveIt();
  }
}

// Through town speeds a held steering key turns the pickup at about the same pace, slow enough that a player who
// lets go a moment after it heads down the new street stops it close to a quarter round. Eased only from 29 km/h,
// the wheel stayed at full lock through the speeds corners are taken at, and the turn grew quicker with speed, up to
// 65 deg/s at 30 km/h: the car came round in a second and a half and ran on past the street onto the far pavement.
TEST_F(PlayCarHandling, ThroughTownSpeedsAHeldSteeringKeyTurnsThePickupAtAnEvenPaceThatStopsNearAQuarterRound) {
  constexpr float kTurnsLeast = 22, kTurnsMost = 40;  // deg in the first second on the key
  constexpr float kRateLeast = 36, kRateMost = 50;    // deg/s once the wheel is at its reach
  constexpr float kReaction = 0.25f;                  // s: the player sees it square and lets go
  constexpr float kEndsMost = 108;                    // deg: a quarter round and what the reaction adds
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  struct Turned {
    float inASecond = 0, rate = 0;
    float quarter = -1, ended = 0;  ///< s to a quarter round on the key; deg it ended at once let go
  };
  for (float kmh : {20.0f, 30.0f, 40.0f}) {
    SCOPED_TRACE(std::to_string(int(kmh)) + " km/h");
    const Turned r = Measured(0, [&] {
      Turned t;
      if (!UpTo(kmh, 1)) return t;
      auto pace = [&] { driver.SetKey(Key::W, Kmh() < kmh); };
      const float start = Heading();
      driver.SetKey(Key::A, true);
      For(1, pace);
      t.inASecond = std::fabs(Turn(start, Heading()));
      t.rate = std::fabs(YawRate());
      float held = 1;
      for (; held < 8 && std::fabs(Turn(start, Heading())) < 90; held += frameLength) {
        pace();
        Tick();
      }
      if (held < 8) t.quarter = held;
      For(kReaction, pace);
      driver.SetKey(Key::A, false);
      For(1.5f, pace);
      driver.SetKey(Key::W, false);
      t.ended = std::fabs(Turn(start, Heading()));
      return t;
    });
    std::printf("pickup, %.0f km/h: A held 1 s turned %.0f deg, yaw %.0f deg/s; a quarter round in %.1f s, let go "
                "%.2f s later it ended at %.0f deg\n", kmh, r.inASecond, r.rate, r.quarter, kReaction, r.ended);
    EXPECT_GT(r.inASecond, kTurnsLeast);
    EXPECT_LT(r.inASecond, kTurnsMost);
    EXPECT_GT(r.rate, kRateLeast);
    EXPECT_LT(r.rate, kRateMost);
    EXPECT_GT(r.quarter, 0) << "it comes a quarter round";
    EXPECT_LT(r.ended, kEndsMost) << "and stops close to it";
  }
}

// Slowed for a corner, one held key takes the pickup a quarter round within the crossing of two 15 m streets: from
// its own lane into the far lane of the street to its left, as a left turn goes.
TEST_F(PlayCarHandling, SlowedForACornerOneHeldKeyTakesThePickupRoundIt) {
  constexpr float kMostWay = 7.5f + 3.75f + 5;  // m on and across: the far lane, with the corner's give
  constexpr float kLongest = 4;                 // s
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  for (float kmh : {15.0f, 20.0f, 25.0f}) {
    SCOPED_TRACE(std::to_string(int(kmh)) + " km/h");
    const Corner c = TurnACorner(kmh);
    std::printf("pickup, %.0f km/h: a quarter round in %.1f s, %.1f m on and %.1f m across\n", kmh, c.seconds,
                c.forward, c.across);
    ASSERT_GT(c.seconds, 0) << "it comes round";
    EXPECT_LT(c.seconds, kLongest);
    EXPECT_LT(c.forward, kMostWay);
    EXPECT_LT(c.across, kMostWay);
  }
}

// Taken at town speed with W still held, as a player does, a corner is driven no faster than it was taken at and ends
// on the street it turns into, as the same corner paced does. Let speed up round it, the pickup came out at 60 km/h
// and 22 m on, past the far pavement of a two-lane street and into the block beyond, and the hatchback at 90. Begun
// at 60 to 75, as a block's run with W held brings a car to a crossing, and only held to its pace, it coasted round
// at 57 to 71 and ran 8 to 16 m past the far pavement; W now eases it down to a corner's pace, without stopping it
// dead.
TEST_F(PlayCarHandling, HeldIntoACornerWithWStillHeldACarKeepsItsPaceAndEndsOnTheStreet) {
  // m on: the width of a street of two lanes each way, and its far pavement
  const float farPavement = 2 * CityPlan::RoadHalfWidth(2) + CityPlan::kSidewalkWidth;
  constexpr float kFasterAtMost = 3, kWiderAtMost = 1;  // km/h over the speed it was taken at; m past the paced one
  constexpr float kRollsOnAtLeast = 15, kCornerPaceAtMost = 32;  // km/h: eased down to a corner's pace, not stopped
  // m past the far pavement, for a corner begun too fast to fit (coasted: 8 to 16). Its first half second on the key
  // bends the car as a lane change would, before it is told for a corner: begun at 75 km/h it ends 3 m further on.
  constexpr float kPastItAtMost = 7;
  for (const char* name : {"pickup", "Hatchback"}) {
    SCOPED_TRACE(name);
    TakeTheWheel(std::string(name) == "pickup" ? Pickup() : CityCar(name));
    if (HasFatalFailure()) return;
    // 65 and 75: as a block's run with W held brings a car to the next crossing.
    for (float kmh : {40.0f, 45.0f, 60.0f, 65.0f, 75.0f}) {
      SCOPED_TRACE(std::to_string(int(kmh)) + " km/h");
      struct Held {
        Corner corner;
        float fastest = 0, slowest = 0;
      };
      const Held held = Measured(0, [&] {
        Held r;
        if (!UpTo(kmh, 1)) return r;
        const float start = Heading();
        const Vec3 from = car->transform.Position();
        driver.SetKey(Key::W, true);
        driver.SetKey(Key::A, true);
        float t = 0;
        r.slowest = Kmh();
        for (; t < 10 && std::fabs(Turn(start, Heading())) < 90; t += frameLength) {
          Tick();
          r.fastest = std::max(r.fastest, Kmh());
          r.slowest = std::min(r.slowest, Kmh());
        }
        driver.SetKey(Key::A, false);
        driver.SetKey(Key::W, false);
        if (t < 10) r.corner.seconds = t;
        r.corner.forward = car->transform.Position().x - from.x;
        r.corner.across = car->transform.Position().z - from.z;
        return r;
      });
      const Corner paced = TurnACorner(kmh);
      std::printf("%s, %.0f km/h, W held: a quarter round in %.1f s, %.1f m on and %.1f m across, %.0f to %.0f "
                  "km/h; paced: %.1f m on\n", name, kmh, held.corner.seconds, held.corner.forward, held.corner.across,
                  held.slowest, held.fastest, paced.forward);
      ASSERT_GT(held.corner.seconds, 0) << "it comes round";
      EXPECT_LT(held.fastest, kmh + kFasterAtMost) << "W does not speed it up round the corner";
      EXPECT_LT(held.corner.forward, paced.forward + kWiderAtMost) << "nor carry it wider than the paced corner";
      // Begun faster, the tyres (at about 11 m/s/s) cannot brake it to a corner's pace within a street's width once
      // the key has been down long enough to tell a corner from a lane change.
      if (kmh <= 45) {
        EXPECT_LT(held.corner.forward, farPavement) << "it ends on the street it turned into";
      } else {
        EXPECT_LT(held.corner.forward, farPavement + kPastItAtMost) << "not in the block beyond";
      }
      EXPECT_LT(held.slowest, kCornerPaceAtMost) << "W eased it down to a corner's pace";
      EXPECT_GT(held.slowest, kRollsOnAtLeast) << "and it is still rolling round it";
    }
    LeaveIt();
  }
}

// With W held, a short tap of a steering key at town speed barely slows the car, and so does a tap each way back to
// back, as a quick wiggle round something in the lane: only a key held into a corner eases it down to a corner's
// pace. The second tap, counted on from the first, was eased as a corner's turn.
TEST_F(PlayCarHandling, WithWHeldAShortTapOfASteeringKeyBarelySlowsThePickup) {
  // km/h: a tap's coast, and two taps' (eased as a corner, the pair of 0.3 s lost 10)
  constexpr float kLostAtMost = 3, kEachWayLostAtMost = 6;
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  for (float kmh : {50.0f, 60.0f}) {
    for (float press : {0.2f, 0.3f}) {
      for (bool eachWay : {false, true}) {
        SCOPED_TRACE(std::to_string(int(kmh)) + " km/h, " + std::to_string(press) + " s" + (eachWay ? " each way" : ""));
        const float slowest = Measured(0, [&] {
          if (!UpTo(kmh, 1)) return 0.0f;
          driver.SetKey(Key::W, true);
          float least = Kmh();
          const auto note = [&] { least = std::min(least, Kmh()); };
          driver.SetKey(Key::A, true);
          For(press, note);
          driver.SetKey(Key::A, false);
          if (eachWay) {
            driver.SetKey(Key::D, true);
            For(press, note);
            driver.SetKey(Key::D, false);
          }
          For(1, note);
          driver.SetKey(Key::W, false);
          return least;
        });
        std::printf("pickup, W held: a %.2f s tap of A%s at %.0f km/h, down to %.1f km/h\n", press,
                    eachWay ? " then of D" : "", kmh, slowest);
        EXPECT_GT(slowest, kmh - (eachWay ? kEachWayLostAtMost : kLostAtMost));
      }
    }
  }
}

// A short tap of a steering key at town speed nudges the car over within its lane, and a longer one into the next,
// rather than swinging it across the street onto the kerb: at speed the first touch of the key turns the wheel a
// little. (At a crawl a tap turns the car round a corner, as the pickup's press at 20 km/h shows.)
TEST_F(PlayCarHandling, ATapOfASteeringKeyAtTownSpeedNudgesEachCarOverByAboutALane) {
  constexpr float kAfter = 2;  // s straight on after the tap
  struct Row {
    float kmh, press;
    float acrossLeast, acrossMost;  // m to the right, two seconds on
    float headingMost;              // deg
  };
  // A clumsy press of half a second at 20, 30 and 40 mph bends the car over by about a lane: turned at the pace of
  // a corner, the pickup headed 9 to 13 degrees off its line and was 4.6 to 7.5 m over two seconds on, onto the kerb.
  const Row taps[] = {{40, 0.2f, 0.1f, 1.5f, 4}, {40, 0.4f, 0.5f, 4, 9},   {55, 0.4f, 0.5f, 5, 9},
                      {32, 0.5f, 0.5f, 4, 11},    {48, 0.5f, 0.5f, 3.8f, 7.5f}, {64, 0.5f, 0.5f, 3.8f, 6}};
  for (const char* name : {"pickup", "Saloon", "Hatchback", "Van", "Taxi"}) {
    SCOPED_TRACE(name);
    TakeTheWheel(std::string(name) == "pickup" ? Pickup() : CityCar(name));
    if (HasFatalFailure()) return;
    for (const Row& row : taps) {
      SCOPED_TRACE(std::to_string(int(row.kmh)) + " km/h, " + std::to_string(row.press) + " s");
      const Nudge n = TapRight(row.kmh, row.press, kAfter);
      std::printf("%s: a %.1f s tap of D at %.0f km/h: %.1f m across %.0f s on, %.1f deg, slid %.1f m/s\n", name,
                  row.press, row.kmh, n.across, kAfter, n.heading, n.slip);
      EXPECT_GT(n.across, row.acrossLeast) << "the tap steers";
      EXPECT_LT(n.across, row.acrossMost) << "by about a lane";
      EXPECT_LT(n.heading, row.headingMost);
    }
    LeaveIt();
  }
}

// At 60 km/h a tap of D, a moment on the new line and a tap of A as long move the car over by about a lane and leave
// it running straight. At that speed a tap bends the car over gently, so a driver holds the new line a moment
// before he straightens up, as on a real road.
void PlayCarHandling::ChangesLaneAtSixty(SceneObject& vehicle, const char* name) {
  constexpr float kPress = 0.45f, kBetween = 1.5f;     // s each way, and on the new line
  constexpr float kLeast = 1.5f, kMost = 4.5f;         // m across: a lane is 3
  constexpr float kOffTheLine = 8, kStillTurning = 5;  // deg, deg/s
  TakeTheWheel(vehicle);
  if (::testing::Test::HasFatalFailure()) return;
  const LaneChange c = ChangeLane(kPress, kBetween);
  std::printf("%s: lane change at 60 km/h, %.2f s each way, %.1f s between: %.1f m across, %.1f deg off, %.1f deg/s\n",
              name, kPress, kBetween, c.across, c.heading, c.rate);
  EXPECT_GT(c.across, kLeast);
  EXPECT_LT(c.across, kMost);
  EXPECT_LT(c.heading, kOffTheLine);
  EXPECT_LT(c.rate, kStillTurning);
}

TEST_F(PlayCarHandling, ALaneChangeAtSixtyByTwoTapsMovesThePickupOverALaneAndItRunsOnStraight) {
  ChangesLaneAtSixty(Pickup(), "pickup");
}

TEST_F(PlayCarHandling, ALaneChangeAtSixtyByTwoTapsMovesTheSaloonOverALaneAndItRunsOnStraight) {
  ChangesLaneAtSixty(Saloon(), "saloon");
}

// S stamped on at speed with the foot still on W brakes the car as hard as S alone does: the brake wins over the
// throttle instead of the two cancelling out into a coast.
TEST_F(PlayCarHandling, TheBrakeKeyStopsThePickupEvenWithTheThrottleKeyStillHeld) {
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  for (float kmh : {50.0f, 80.0f}) {
    SCOPED_TRACE(kmh);
    const float alone = StopFrom(kmh, false), withGas = StopFrom(kmh, true);
    std::printf("pickup: stop from %.0f km/h in %.1f m with S alone, %.1f m with W still held\n", kmh, alone, withGas);
    ASSERT_GT(alone, 0);
    EXPECT_GT(withGas, 0) << "it comes to a stand";
    EXPECT_LT(withGas, alone * 1.2f + 1) << "as short as with the brake alone";
  }
}

// From rest, a tap of W nudges the car on and it comes to a stand again; held, W takes it to town speed;
// let go there, the car slows to a walk in about as far as a car in gear does, and comes to rest without backing up.
// The first tap is the first thing done at the wheel, as when the player first gets in.
void PlayCarHandling::PullsAwayAndCoasts(SceneObject& vehicle, const char* name) {
  constexpr float kTap = 0.3f;                  // s
  constexpr float kTapLeast = 1, kTapMost = 10;  // m: a nudge, not a roll of tens of metres
  constexpr float kWalk = 6;                    // km/h
  constexpr float kCoastLeast = 40, kCoastMost = 60;  // m from 50 km/h to a walk
  TakeTheWheel(vehicle);
  if (::testing::Test::HasFatalFailure()) return;
  for (int tap = 0; tap < 2; ++tap) {
    SCOPED_TRACE("tap " + std::to_string(tap));
    const float moved = Measured(0, [&] {
      const Vec3 from = car->transform.Position();
      driver.SetKey(Key::W, true);
      For(kTap);
      driver.SetKey(Key::W, false);
      For(5);
      return Distance(from, car->transform.Position());
    });
    std::printf("%s: a %.1f s tap of W from rest moved it %.2f m, then %.1f km/h\n", name, kTap, moved, Kmh());
    EXPECT_GT(moved, kTapLeast) << "the tap moves it";
    EXPECT_LT(moved, kTapMost) << "and it does not roll on";
    EXPECT_LT(std::fabs(Kmh()), 0.5f) << "five seconds on it stands";
  }
  const float toFifty = Measured(0, [&] {
    float t = 0;
    driver.SetKey(Key::W, true);
    for (; t < 20 && Kmh() < 50; t += frameLength) Tick();
    driver.SetKey(Key::W, false);
    return t;
  });
  std::printf("%s: 0 to 50 km/h in %.1f s\n", name, toFifty);
  struct Coasted {
    float toWalk = -1, seconds = 0, slowest = 0;
  };
  const Coasted c = Measured(0, [&] {
    Coasted r;
    if (!UpTo(50, 1)) return r;
    driver.SetKey(Key::W, false);
    Vec3 was = car->transform.Position();
    float covered = 0;
    for (; r.seconds < 30 && Kmh() > kWalk; r.seconds += frameLength) {
      Tick();
      covered += Distance(car->transform.Position(), was);
      was = car->transform.Position();
    }
    if (Kmh() <= kWalk) r.toWalk = covered;
    For(4, [&] { r.slowest = std::min(r.slowest, Kmh()); });
    return r;
  });
  std::printf("%s: let go at 50 km/h, down to a walk in %.1f m and %.1f s\n", name, c.toWalk, c.seconds);
  EXPECT_GT(c.toWalk, kCoastLeast) << "it coasts a while";
  EXPECT_LT(c.toWalk, kCoastMost) << "and slows as a car in gear does";
  EXPECT_LT(std::fabs(Kmh()), 0.5f) << "four seconds after that it stands";
  EXPECT_GT(c.slowest, -0.5f) << "without backing up";
}

TEST_F(PlayCarHandling, TheJobsPickupPullsAwayOnATapAndLetGoAtFiftySlowsToAWalkInFiftyMetres) {
  PullsAwayAndCoasts(Pickup(), "pickup");
}

TEST_F(PlayCarHandling, TheSaloonPullsAwayOnATapAndLetGoAtFiftySlowsToAWalkInFiftyMetres) {
  PullsAwayAndCoasts(Saloon(), "saloon");
}

// At a crawl, well under the speed from which the view follows the travel, the view stays behind the car through a
// slow turn and is square behind it once the car runs straight, rolling forwards and backing up alike, so W and S
// keep their way on screen. The car is driven off from where it was entered: nothing moves it there.
TEST_F(PlayCarHandling, AtACrawlTheViewStaysBehindThePickupThroughATurnForwardsAndBackingUp) {
  constexpr float kCrawl = 9;                           // km/h
  constexpr float kLagsAtMost = 30, kSquareWithin = 3;  // degrees off the car's heading
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  ASSERT_NE(CameraManager::Instance(), nullptr);
  auto off = [&] { return ViewOffHeading(); };
  heldBack = false;
  for (Key pedal : {Key::W, Key::S}) {
    SCOPED_TRACE(pedal == Key::W ? "forwards" : "backing up");
    auto pace = [&] { driver.SetKey(pedal, std::fabs(Kmh()) < kCrawl); };
    For(2, pace);
    float lag = 0;
    driver.SetKey(Key::A, true);
    For(2.5f, [&] {
      pace();
      lag = std::max(lag, off());
    });
    driver.SetKey(Key::A, false);
    const float turned = off();
    For(2.5f, pace);
    std::printf("pickup at %.0f km/h %s: the view lagged up to %.0f deg through the turn, %.1f deg off after\n",
                kCrawl, pedal == Key::W ? "forwards" : "backing up", lag, off());
    EXPECT_LT(lag, kLagsAtMost) << "it keeps behind through the turn";
    EXPECT_LT(off(), kSquareWithin) << "and is square behind once straight (it was " << turned << " off)";
    driver.SetKey(pedal, false);
    driver.SetKey(pedal == Key::W ? Key::S : Key::W, true);
    driver.WaitUntil([&] { return std::fabs(Kmh()) < 1; }, 3);
    driver.SetKey(Key::W, false);
    driver.SetKey(Key::S, false);
  }
  EXPECT_FALSE(heldBack) << "nothing over the game held the keys back";
}

// Round a corner at town speed on one held key the view keeps behind the car's travel, so the player sees the street
// he turns into, and it is square behind the car a moment after he lets go. Trailing a third of a turn behind, the
// view still swung on for most of a second after the car ran straight, which looked like the car turning on, and a
// player steered the other way against it.
TEST_F(PlayCarHandling, RoundACornerAtTownSpeedTheViewKeepsBehindThePickupAndSquaresUpAsItRunsStraight) {
  constexpr float kHold = 1.5f, kSettle = 0.4f;          // s
  constexpr float kOffAtMost = 20, kSquareWithin = 4;  // degrees off the car's heading
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  ASSERT_NE(CameraManager::Instance(), nullptr);
  auto off = [&] { return ViewOffHeading(); };
  for (float kmh : {20.0f, 30.0f}) {
    SCOPED_TRACE(std::to_string(int(kmh)) + " km/h");
    struct View {
      float most = 0, after = 180;
    };
    const View view = Measured(0, [&] {
      View r;
      if (!UpTo(kmh, 1)) return r;
      driver.SetKey(Key::A, true);
      For(kHold, [&] {
        driver.SetKey(Key::W, Kmh() < kmh);
        r.most = std::max(r.most, off());
      });
      driver.SetKey(Key::A, false);
      For(kSettle, [&] { driver.SetKey(Key::W, Kmh() < kmh); });
      driver.SetKey(Key::W, false);
      r.after = off();
      return r;
    });
    std::printf("pickup, %.0f km/h: through a held corner the view was up to %.0f deg off, %.1f deg %.1f s after\n", kmh,
                view.most, view.after, kSettle);
    EXPECT_LT(view.most, kOffAtMost) << "it keeps behind through the corner";
    EXPECT_LT(view.after, kSquareWithin) << "and is square behind once the car runs straight";
  }
}

// Driven into a wall at town speed and held against it, then backed away from it fast (the view swings round to look
// along the way it backs), the car is driven on round the wall: within a few seconds the view is behind it again, so W
// goes up the screen, at a fast frame rate and at the five frames a second of a machine that struggles to draw the
// city, where the view's turn gathered speed frame by frame and took many seconds to come round.
TEST_F(PlayCarHandling, AfterACrashAndBackingAwayTheViewComesBackBehindThePickupAsItDrivesOn) {
  constexpr float kWallAhead = 150;                 // m from the start line
  constexpr float kBackFor = 6, kTurnFor = 1.5f;    // s
  constexpr float kBehindWithin = 3, kOffAtMost = 10;  // s after the turn; degrees off the car's heading
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  CameraManager* rig = CameraManager::Instance();
  ASSERT_NE(rig, nullptr);
  auto off = [&] {
    const Vec3 v = rig->Camera().transform.Forward(), c = car->transform.Forward();
    return std::fabs(Turn(std::atan2(c.x, c.z) * kRad2Deg, std::atan2(v.x, v.z) * kRad2Deg));
  };
  SceneObject& wall = SceneObject::Create("TestWall");
  wall.layer = layers::kSimpleStaticObject;
  wall.transform.SetPosition(Vec3(kStartX + kWallAhead, kDeckHeight + 1.5f, 0));
  wall.Add<BoxCollider>(Vec3(1, 3, 20), Vec3(0));
  for (float rate : {60.0f, 5.0f}) {
    SCOPED_TRACE(std::to_string(int(rate)) + " frames a second");
    frameLength = 1 / rate;
    struct Seen {
      bool hit = false;
      float swung = 0, back = -1;  ///< degrees the view swung while backing; seconds until behind again
    };
    const Seen seen = Measured(0, [&] {
      Seen r;
      for (float t = 0; t < 30 && !r.hit; t += frameLength) {
        driver.SetKey(Key::W, Kmh() < 50);
        Tick();
        r.hit = car->transform.Position().x > kStartX + kWallAhead - 8 && std::fabs(Kmh()) < 10;
      }
      driver.SetKey(Key::W, true);
      For(1);
      driver.SetKey(Key::W, false);
      driver.SetKey(Key::S, true);
      For(kBackFor, [&] { r.swung = std::max(r.swung, off()); });
      driver.SetKey(Key::S, false);
      driver.SetKey(Key::W, true);
      driver.SetKey(Key::A, true);
      For(kTurnFor);
      driver.SetKey(Key::A, false);
      for (float t = 0; t < 10; t += frameLength) {
        if (off() < kOffAtMost) {
          r.back = t;
          break;
        }
        Tick();
      }
      driver.SetKey(Key::W, false);
      return r;
    });
    std::printf("pickup at %.0f fps: backing from the wall the view swung %.0f deg round; behind it again %.1f s "
                "after the turn\n", rate, seen.swung, seen.back);
    EXPECT_TRUE(seen.hit) << "it met the wall";
    EXPECT_GT(seen.swung, 90) << "backing fast, the view looks along the way it goes";
    EXPECT_GE(seen.back, 0) << "the view comes back behind";
    EXPECT_LT(seen.back, kBehindWithin);
  }
}

// Backing up or driving at full throttle into a wall and holding the key against it, a van and the pickup stay
// on their wheels: the drive pushes them against the wall, never up it.
void PlayCarHandling::PushesIntoAWall(SceneObject& vehicle, const char* name) {
  constexpr float kRunUp = 6;                  // m from the car's end to the wall
  constexpr float kHold = 1.5f;                // s held against the wall
  constexpr float kTiltsAtMost = 8, kRisesAtMost = 0.1f;  // degrees, m
  TakeTheWheel(vehicle);
  if (::testing::Test::HasFatalFailure()) return;
  const float halfLength = 2.5f;
  for (float side : {-1.0f, 1.0f}) {
    SceneObject& wall = SceneObject::Create("TestWall");
    wall.layer = layers::kSimpleStaticObject;
    wall.transform.SetPosition(Vec3(kStartX + side * (halfLength + kRunUp + 0.5f), kDeckHeight + 1.5f, 0));
    wall.Add<BoxCollider>(Vec3(1, 3, 20), Vec3(0));
  }
  for (Key pedal : {Key::S, Key::W}) {
    SCOPED_TRACE(pedal == Key::S ? "backing up" : "nose first");
    struct Pushed {
      float tilt = 0, rise = 0;
      bool reached = false;
    };
    const Pushed p = Measured(0, [&] {
      Pushed r;
      const float y0 = car->transform.Position().y;
      driver.SetKey(pedal, true);
      float against = 0;
      for (float t = 0; t < 6 && against < kHold; t += frameLength) {
        Tick();
        if (t > 1 && std::fabs(Kmh()) < 2) r.reached = true;
        if (r.reached) against += frameLength;
        r.tilt = std::max(r.tilt, std::acos(std::clamp(car->transform.Up().y, -1.0f, 1.0f)) * kRad2Deg);
        r.rise = std::max(r.rise, car->transform.Position().y - y0);
      }
      driver.SetKey(pedal, false);
      For(1.5f, [&] { r.tilt = std::max(r.tilt, std::acos(std::clamp(car->transform.Up().y, -1.0f, 1.0f)) * kRad2Deg); });
      return r;
    });
    std::printf("%s, %s into a wall and held %.1f s: tilted %.1f deg, rose %.2f m\n", name,
                pedal == Key::S ? "backed" : "driven", kHold, p.tilt, p.rise);
    EXPECT_TRUE(p.reached) << "it met the wall";
    EXPECT_LT(p.tilt, kTiltsAtMost);
    EXPECT_LT(p.rise, kRisesAtMost);
  }
}

TEST_F(PlayCarHandling, AVanBackedOrDrivenIntoAWallAtFullThrottleStaysOnItsWheels) {
  PushesIntoAWall(CityCar("Van"), "van");
}

TEST_F(PlayCarHandling, ThePickupBackedOrDrivenIntoAWallAtFullThrottleStaysOnItsWheels) {
  PushesIntoAWall(Pickup(), "pickup");
}

// Run nose first into a wall met at an angle and left against it, the car gets away along it on W with the wheel
// turned away from the wall, as a driver scrapes out of a bad corner, and on every ride, not only the first. Its body
// gripped the wall as a parked car grips: the pull that drives the car pressed the nose to the wall so hard that four
// seconds of W and the turned wheel moved it a few centimetres, and only backing off set it free.
TEST_F(PlayCarHandling, NoseToAWallMetAtAnAngleTheCarDrivesAwayAlongItWithTheWheelTurned) {
  constexpr float kWallAhead = 12;        // m from the start line
  constexpr float kMeetAt = 15;           // km/h
  constexpr float kHeld = 4;              // s of W and the steering key from when the nose meets the wall
  constexpr float kGetsAwayAtLeast = 3;   // m: clear of the spot it stood against (it stood within 0.4 m)
  constexpr float kNoseReach = 4.5f;      // m ahead of the car's middle: its nose at an angled wall, give or take a metre
  constexpr float kIntoIt = 1;            // s
  struct Row {
    float angle;  ///< Degrees the wall stands turned from square across the car's way.
    Key away;     ///< The steering key that turns the nose away from the wall.
  };
  const Row rows[] = {{35, Key::A}, {-35, Key::D}, {45, Key::A}};
  for (int ride = 0; ride < 2; ++ride) {
    SCOPED_TRACE(ride == 0 ? "first ride" : "ride after getting out and back in");
    TakeTheWheel(Pickup());
    if (HasFatalFailure()) return;
    for (const Row& row : rows) {
      SCOPED_TRACE(std::to_string(int(row.angle)) + " degrees");
      SceneObject& wall = SceneObject::Create("TestWall");
      wall.layer = layers::kSimpleStaticObject;
      wall.transform.SetPositionAndRotation(Vec3(kStartX + kWallAhead, kDeckHeight + 1.5f, 0),
                                            AngleAxis(row.angle, kVec3Up));
      wall.Add<BoxCollider>(Vec3(1, 3, 60), Vec3(0));
      struct Away {
        bool met = false;
        float moved = 0;
      };
      const Away away = Measured(0, [&] {
        Away r;
        for (float t = 0; t < 8 && !r.met; t += frameLength) {
          driver.SetKey(Key::W, Kmh() < kMeetAt);
          Tick();
          RaycastHit hit;
          const Transform& c = car->transform;
          r.met = Physics::Raycast(c.Position(), c.Forward(), &hit, kNoseReach) && hit.collider &&
                  &hit.collider->Owner() == &wall;
        }
        if (!r.met) return r;
        // On into the wall with W alone, as he comes to a stand against it.
        driver.SetKey(Key::W, true);
        For(kIntoIt);
        const Vec3 metAt = car->transform.Position();
        driver.SetKey(row.away, true);
        For(kHeld);
        driver.SetKey(row.away, false);
        driver.SetKey(Key::W, false);
        r.moved = Distance(metAt, car->transform.Position());
        return r;
      });
      SceneObject::DestroyImmediate(wall);
      std::printf("pickup, ride %d, nose to a wall at %.0f deg: %.1f s of W and the wheel turned away moved it %.1f m\n",
                  ride + 1, row.angle, kHeld, away.moved);
      EXPECT_TRUE(away.met) << "it ran up to the wall";
      EXPECT_GT(away.moved, kGetsAwayAtLeast) << "it gets away along the wall";
    }
    LeaveIt();
  }
}

// Each of the city's vehicles, taken by F on the deck and driven by the keys, pulls away to its pace in a few
// seconds, tops out near its top speed, backs up, stops within a few lengths and turns a circle a street can hold,
// at a fast and a slow frame rate alike; then F gets him out.
TEST_F(PlayCarHandling, EachVehiclePullsAwayTopsOutBacksUpStopsAndTurnsAsAPlayerExpects) {
  struct Row {
    const char* name;
    std::function<SceneObject&()> take;
    float pace;            ///< km/h: town speed, or a bicycle's.
    float toPaceWithin;    ///< s from rest.
    float topShare;        ///< Of its top speed, reached in 15 s of W.
    float backsUpAtLeast;  ///< km/h after 4 s of S from rest.
    float stopsWithin;     ///< m from its pace: a few of its lengths.
    float circleWithin;    ///< m across, at 15 km/h on full lock.
    float beside = 2.6f;   ///< m to its left where he starts to walk up to it.
    bool astride = false;
  };
  const Row rows[] = {
      {"pickup", [&]() -> SceneObject& { return Pickup(); }, 50, 4.5f, 0.9f, 20, 12, 14},
      {"saloon", [&]() -> SceneObject& { return CityCar("Saloon"); }, 50, 4.5f, 0.9f, 20, 12, 14},
      {"hatchback", [&]() -> SceneObject& { return CityCar("Hatchback"); }, 50, 4.5f, 0.9f, 20, 12, 14},
      {"van", [&]() -> SceneObject& { return CityCar("Van"); }, 50, 4.5f, 0.9f, 20, 12, 14},
      {"motorbike", [&]() -> SceneObject& { return Kind("MotorbikeSpot"); }, 50, 3.2f, 0.9f, 8, 11, 8, 1.5f, true},
      {"bicycle", [&]() -> SceneObject& { return Kind("BicycleSpot"); }, 20, 6.5f, 0.8f, 2, 5, 6, 1.5f, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    SceneObject& vehicle = row.take();
    const float topSpeed = vehicle.Get<DrivableVehicle>()->MaxSpeed;
    TakeTheWheel(vehicle, row.beside, row.astride);
    if (HasFatalFailure()) return;
    for (float rate : {60.0f, 20.0f}) {
      SCOPED_TRACE(std::to_string(int(rate)) + " frames a second");
      frameLength = 1 / rate;
      const float toPace = SecondsTo(row.pace), top = TopSpeed(15), back = ReverseSpeed(4),
                  stop = StopFrom(row.pace, false), circle = TurningCircle(15);
      std::printf("%s at %.0f fps: 0-%.0f km/h %.1f s, top %.0f of %.0f km/h, reverse %.0f km/h, stop from %.0f in "
                  "%.1f m, circle at 15 km/h %.1f m\n",
                  row.name, rate, row.pace, toPace, top, topSpeed, back, row.pace, stop, circle);
      EXPECT_GT(toPace, 0);
      EXPECT_LT(toPace, row.toPaceWithin) << "pulls away";
      EXPECT_GT(top, topSpeed * row.topShare) << "tops out near its top speed";
      EXPECT_LT(top, topSpeed * 1.05f) << "and no faster";
      EXPECT_GT(back, row.backsUpAtLeast) << "backs up";
      EXPECT_GT(stop, 0);
      EXPECT_LT(stop, row.stopsWithin) << "stops";
      EXPECT_GT(circle, 0);
      EXPECT_LT(circle, row.circleWithin) << "turns round in a street";
    }
    frameLength = 1.0f / 60;
    LeaveIt();
  }
}

// A tap of a steering key nudges the car as far at a low frame rate, and through a stall of the game that the key
// came down in, as the same time on the key does at 60 frames a second: the lever ramps over the physics steps of
// a long frame as over short ones, rather than by the whole frame at once.
TEST_F(PlayCarHandling, ATapAtTownSpeedNudgesThePickupAsFarAtAnyFrameRateAndThroughAStall) {
  constexpr float kKmh = 40, kAfter = 2;  // km/h, s straight on after the tap
  // Against what 60 frames a second gives: a share further, and a little for the rounding of the keys to frames.
  constexpr float kFurther = 1.3f, kSlackAcross = 0.2f, kSlackTurn = 0.5f;  // m, deg
  struct Row {
    const char* name;
    float rate;   ///< Frames a second.
    float stall;  ///< s the frame the key comes down in lasts (0: an ordinary one).
    float press;  ///< s the key stays down after that frame.
  };
  const Row rows[] = {{"5 frames a second", 5, 0, 0.2f}, {"a stall at 20 frames a second", 20, 1.0f / 3, 0.05f}};
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  auto tap = [&](float stall, float press) {
    return Measured(0, [&] {
      Nudge r;
      if (!UpTo(kKmh, 1)) return r;
      const float start = Heading(), z = car->transform.Position().z;
      auto pace = [&] { driver.SetKey(Key::W, Kmh() < kKmh); };
      driver.SetKey(Key::D, true);
      if (stall > 0) {
        // The game stood a few seconds; its clock takes only its longest frame of them.
        WallClock::Advance(3000);
        driver.App().Frame(3);
      }
      For(press, pace);
      driver.SetKey(Key::D, false);
      For(kAfter, pace);
      driver.SetKey(Key::W, false);
      r.across = z - car->transform.Position().z;  // right of east is south
      r.heading = std::fabs(Turn(start, Heading()));
      return r;
    });
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    frameLength = 1 / row.rate;
    const float held = (row.stall > 0 ? Time::FixedDelta() * std::floor(row.stall / Time::FixedDelta()) : 0) + row.press;
    const Nudge slow = tap(row.stall, row.press);
    frameLength = 1.0f / 60;
    const Nudge fast = tap(0, held);
    std::printf("pickup at %.0f km/h, D seen %.2f s: %.1f m across and %.1f deg at %s, %.1f m and %.1f deg at 60 "
                "frames a second\n", kKmh, held, slow.across, slow.heading, row.name, fast.across, fast.heading);
    EXPECT_GT(slow.across, 0) << "the tap steers";
    EXPECT_LT(slow.across, fast.across * kFurther + kSlackAcross) << "about as far as at 60 frames a second";
    EXPECT_LT(slow.heading, fast.heading * kFurther + kSlackTurn);
  }
}


// At a walking pace a short tap of a steering key turns the pickup's nose a few degrees, as one nosing out of a kerb or
// round a crossing at a crawl expects, and no more than a turn of a second or so would. With the quick ramp and return
// of town speed a tap of 0.15 s at 5 km/h turned it under a degree, and a crossing took tap after tap.
TEST_F(PlayCarHandling, AtACrawlATapOfASteeringKeyTurnsThePickupAFewDegrees) {
  struct Row {
    float kmh, press;           // km/h, s
    float leastDeg, mostDeg;  // the turn, two seconds on
  };
  const Row taps[] = {{5, 0.15f, 2.5f, 8}, {10, 0.15f, 3, 10}, {5, 0.3f, 4.5f, 12}, {10, 0.3f, 7.5f, 16}};
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  for (const Row& row : taps) {
    SCOPED_TRACE(std::to_string(int(row.kmh)) + " km/h, " + std::to_string(row.press) + " s");
    const Nudge n = TapRight(row.kmh, row.press, 2);
    std::printf("pickup: a %.2f s tap of D at %.0f km/h turned it %.1f deg\n", row.press, row.kmh, n.heading);
    EXPECT_GT(n.heading, row.leastDeg) << "the tap turns the nose";
    EXPECT_LT(n.heading, row.mostDeg) << "by a few degrees";
  }
}


// F pressed while the get-in is offered and he is in the air, at the top of a jump beside the pickup, is kept: he gets
// in as soon as he lands. Refused for his feet being off the ground, the press was lost with the button still showing.
TEST_F(PlayCarHandling, AGetInPressedInTheAirBesideTheCarStartsWhenHeLands) {
  car = &Pickup();
  Place();
  const Transform& c = car->transform;
  ASSERT_TRUE(interactions->TeleportPlayerToPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f,
                                                     c.Rotation()));
  driver.Wait(1);
  play::TapAwayWhatHoldsTheGame(driver);
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 8)) << "the get-in button is offered";
  Player* hero = interactions->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  const AnimationController& motor = *hero->animController;
  driver.SetKey(Key::Space, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return !motor.AnimOnGround; }, 1)) << "the jump leaves the ground";
  driver.SetKey(Key::Space, false);
  driver.Wait(0.2f);
  ASSERT_FALSE(motor.AnimOnGround) << "still in the air";
  ASSERT_TRUE(play::Shows("GetInVehicle")) << "with the get-in showing";
  Press(Key::F);
  EXPECT_FALSE(interactions->inVehicle) << "not before he is down";
  EXPECT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 3)) << "he gets in once he lands";
  EXPECT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 8)) << "and sits";
}

// W held along the spawn's street and A held at the first job's first corner, as a player drives it, take each town
// car round into the avenue at 60 and 75 km/h, the speeds a block's run with W held brings it there at: it comes a
// quarter round on the avenue, never over its far kerb, and let go it runs on up it. A is held from 13 m
// short of the far kerb, where a player turns in, as far as a street of two lanes each way reaches from its near
// kerb. Braked only once A had been down as long as a lane change's tap, at the reach of the speed it came in at and
// on the traffic's tyres, the pickup begun at 60 ran over the far kerb and stopped against the corner's posts 4 m
// past it, never coming round. Left to the traffic again, the car's tyres grip as they did. Each run is driven from
// starts a frame apart and some seconds apart, so that the physics steps fall at every phase of the frames: the keys
// held the same, the short hatchback came round a metre tighter than the pickup, into the oncoming lane, and let go it
// ran on over the kerb inside the corner, where a tyre that met the kerb's edge or missed it by a centimetre sent it
// on anywhere from straight up the avenue to 24 degrees off it. Put on the pickup's circle, the hatchback and the
// saloon still came round 0.6 m tighter than it, for they brake harder, and let go at 60 their flanks ran up to 0.8 m
// over that kerb. Every run comes out up the avenue, and no town car nearer that kerb than the pickup.
TEST_F(PlayCarHandling, WAndAHeldIntoTheFirstJobsFirstCornerAt60And75TakeEachCarRoundIntoTheAvenue) {
  constexpr float kTurnInFromFarKerb = 13;  // m
  constexpr float kRunUp = 120;             // m of the spawn's street before the crossing
  constexpr float kStraightWithin = 15;     // deg off the avenue's way, once let go
  constexpr float kLetGoFor = 1.5f;         // s
  constexpr float kRollsOnAtLeast = 15;     // km/h out of the quarter turn
  // m a town car's flank may come nearer the kerb inside the corner than the pickup's comes in any of its runs: each
  // comes round on the pickup's line or wider.
  constexpr float kTighterThanThePickupAtMost = 0.1f;
  // Frames of 1/60 s waited at the start line before the run up: each phase of the 50 Hz physics steps, and some seconds.
  constexpr int kShifts[] = {0, 1, 2, 3, 4, 30, 60, 120};
  // No passer-by nor car of the traffic comes into the many runs: what the car meets is the street alone. The cap on
  // cars alone did not hold them off, for a knock that costs a wanted star raises it again, and a police car or a
  // car of the traffic met in the crossing stopped one run or another dead.
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->AllowSpawnTraffic(false);
  const Vec3 spot = missions::FirstWheelsCarSpot();
  const Vec2 crossing = roads::NextCrossingEast({spot.x, spot.z});
  // The avenue north of the crossing, one lane each way; the run up is in the inner east-going lane, clear of the
  // job's pickup waiting at the kerb.
  const float westKerb = crossing.x - CityPlan::RoadHalfWidth(1), eastKerb = crossing.x + CityPlan::RoadHalfWidth(1);
  const float lane = crossing.y - roads::kFirstLane;
  struct Run {
    float cameIn = 0, seconds = -1, out = 0;
    float quarterX = 0, furthestX = -1e9f, afterX = 0, offTheWay = 180, leastX = 1e9f;
  };
  // The tyres' grip across them, front left first.
  const auto grip = [&](SceneObject& vehicle) {
    std::vector<WheelCollider*> wheels;
    vehicle.GetAllInChildren<WheelCollider>(wheels, true);
    return wheels.empty() ? 0.0f : wheels.front()->sidewaysFriction.stiffness;
  };
  // m from the kerb inside the corner to the pickup's flank at its nearest, let go.
  float pickupsFlank = 1e9f;
  for (const char* name : {"pickup", "Hatchback", "Saloon"}) {
    SCOPED_TRACE(name);
    const bool pickup = std::string(name) == "pickup";
    SceneObject& vehicle = pickup ? Pickup() : CityCar(name);
    const float trafficGrip = grip(vehicle);
    TakeTheWheel(vehicle);
    if (HasFatalFailure()) return;
    EXPECT_GT(grip(vehicle), trafficGrip) << "his tyres grip harder than the traffic's";
    const float halfWidth = car->FindDeep("Body")->Get<BoxCollider>()->Size().x * 0.5f;
    for (float kmh : {60.0f, 75.0f}) {
      for (int shift : kShifts) {
        SCOPED_TRACE(std::to_string(int(kmh)) + " km/h, " + std::to_string(shift) + " frames later");
        Run r;
        // A card that comes up over the game holds the keys back, and a passer-by in the road slows the run up: the run
        // is driven again.
        for (int attempt = 0; attempt < 3; ++attempt) {
          r = Run();
          const Vec3 at(crossing.x - kRunUp, CityPlan::kGroundHeight + 0.8f, lane);
          const Quat east = LookRotation(Vec3(1, 0, 0));
          car->transform.SetPositionAndRotation(at, east);
          car->Get<Rigidbody>()->Teleport(at, east, true);
          // Each run starts with the car whole. The knocks of the many runs before wear it down, and a car near its
          // end asks whether he will watch a video to repair it, which stops the game until he answers.
          if (VehicleStatus* status = car->GetInChildren<VehicleStatus>())
            status->Repair(status->Health.Max - status->Health.Current);
          for (Key k : {Key::W, Key::A, Key::S, Key::D}) driver.SetKey(k, false);
          driver.Wait(1);
          play::TapAwayWhatHoldsTheGame(driver);
          heldBack = false;
          for (int n = 0; n < shift; ++n) Tick();
          for (float t = 0; t < 30 && car->transform.Position().x < eastKerb - kTurnInFromFarKerb; t += frameLength) {
            driver.SetKey(Key::W, Kmh() < kmh);
            Tick();
          }
          r.cameIn = Kmh();
          const float start = Heading();
          driver.SetKey(Key::W, true);
          driver.SetKey(Key::A, true);
          const auto note = [&] { r.furthestX = std::max(r.furthestX, car->transform.Position().x); };
          // Up the avenue, how far over to its west side it runs once let go.
          const auto noteAfter = [&] {
            note();
            r.leastX = std::min(r.leastX, car->transform.Position().x);
          };
          float t = 0;
          for (; t < 6 && std::fabs(Turn(start, Heading())) < 90; t += frameLength) {
            Tick();
            note();
          }
          if (t < 6) r.seconds = t;
          r.quarterX = car->transform.Position().x;
          r.out = Kmh();
          driver.SetKey(Key::A, false);
          For(kLetGoFor, noteAfter);
          driver.SetKey(Key::W, false);
          r.afterX = car->transform.Position().x;
          r.offTheWay = std::fabs(Turn(start - 90, Heading()));
          driver.WaitUntil([&] { return std::fabs(Kmh()) < 1; }, 5);
          if (!heldBack && r.cameIn > kmh - 3) break;
        }
        std::printf("%s, %d frames on, W held to %.0f km/h and A from %.0f m short of the far kerb: a quarter round "
                    "in %.1f s, %.1f m short of it at %.0f km/h, at most %.1f m; let go, %.1f m short, %.1f m off "
                    "the near kerb at the least and %.0f deg off the avenue\n",
                    name, shift, r.cameIn, kTurnInFromFarKerb, r.seconds, eastKerb - r.quarterX, r.out,
                    eastKerb - r.furthestX, eastKerb - r.afterX, r.leastX - westKerb, r.offTheWay);
        ASSERT_GT(r.cameIn, kmh - 3) << "it comes to the corner at speed";
        ASSERT_GT(r.seconds, 0) << "it comes round";
        EXPECT_LT(r.furthestX, eastKerb - halfWidth) << "never over the avenue's far kerb";
        EXPECT_GT(r.quarterX, westKerb) << "round into the avenue, not short of it";
        EXPECT_GT(r.out, kRollsOnAtLeast) << "still rolling round the corner";
        EXPECT_LT(r.offTheWay, kStraightWithin) << "let go, it runs on up the avenue";
        const float flank = r.leastX - westKerb - halfWidth;
        if (pickup)
          pickupsFlank = std::min(pickupsFlank, flank);
        else
          EXPECT_GT(flank, pickupsFlank - kTighterThanThePickupAtMost) << "no nearer the kerb inside it than the pickup";
      }
    }
    LeaveIt([&] { EXPECT_EQ(grip(vehicle), trafficGrip) << "left to the traffic, it grips as it did"; });
  }
}


// A player who lifts off W a little before the first job's first corner, as its giver tells him to, and holds A from
// the avenue's near kerb, as the pickup's nose reaches it, comes round into the one-lane avenue, as one who keeps W held does: the corner begun at the
// crossing is eased down to its pace whether the throttle key is held or lifted. Coasting, the pickup ran on round it
// at the speed it came in at, 3 m over the far kerb and onto the pavement.
TEST_F(PlayCarHandling, LiftedOffWIntoTheFirstJobsFirstCornerAndAHeldFromTheNearKerbThePickupComesRoundInTheAvenue) {
  constexpr float kRunUp = 120;   // m of the spawn's street before the crossing
  constexpr float kLiftFor = 1;   // s coasting before A goes down
  constexpr float kTurnInBeforeKerb = 2;  // m: A goes down as the nose reaches the near kerb
  constexpr float kStraightWithin = 20;  // deg off the avenue's way, a second after letting go
  const Vec3 spot = missions::FirstWheelsCarSpot();
  const Vec2 crossing = roads::NextCrossingEast({spot.x, spot.z});
  const float westKerb = crossing.x - CityPlan::RoadHalfWidth(1), eastKerb = crossing.x + CityPlan::RoadHalfWidth(1);
  const float lane = crossing.y - roads::kFirstLane;
  TakeTheWheel(Pickup());
  if (HasFatalFailure()) return;
  const float halfWidth = car->FindDeep("Body")->Get<BoxCollider>()->Size().x * 0.5f;
  for (float kmh : {45.0f, 60.0f}) {
    SCOPED_TRACE(std::to_string(int(kmh)) + " km/h");
    float cameIn = 0, furthestX = -1e9f, quarterX = 0, offTheWay = 180, turned = 0;
    for (int attempt = 0; attempt < 3; ++attempt) {
      furthestX = -1e9f;
      const Vec3 at(crossing.x - kRunUp, CityPlan::kGroundHeight + 0.8f, lane);
      const Quat east = LookRotation(Vec3(1, 0, 0));
      car->transform.SetPositionAndRotation(at, east);
      car->Get<Rigidbody>()->Teleport(at, east, true);
      for (Key k : {Key::W, Key::A, Key::S, Key::D}) driver.SetKey(k, false);
      driver.Wait(1);
      play::TapAwayWhatHoldsTheGame(driver);
      heldBack = false;
      // W held up to the speed, then lifted a second's coast before the near kerb.
      const float turnIn = westKerb - kTurnInBeforeKerb, liftAt = turnIn - kmh / kKmh * kLiftFor;
      for (float t = 0; t < 30 && car->transform.Position().x < liftAt; t += frameLength) {
        driver.SetKey(Key::W, Kmh() < kmh);
        Tick();
      }
      driver.SetKey(Key::W, false);
      for (float t = 0; t < 5 && car->transform.Position().x < turnIn; t += frameLength) Tick();
      cameIn = Kmh();
      const float start = Heading();
      driver.SetKey(Key::A, true);
      for (float t = 0; t < 6 && std::fabs(Turn(start, Heading())) < 85; t += frameLength) {
        Tick();
        furthestX = std::max(furthestX, car->transform.Position().x);
      }
      turned = std::fabs(Turn(start, Heading()));
      quarterX = car->transform.Position().x;
      driver.SetKey(Key::A, false);
      driver.SetKey(Key::W, true);
      For(1, [&] { furthestX = std::max(furthestX, car->transform.Position().x); });
      driver.SetKey(Key::W, false);
      offTheWay = std::fabs(Turn(start - 90, Heading()));
      driver.WaitUntil([&] { return std::fabs(Kmh()) < 1; }, 5);
      if (!heldBack) break;
    }
    std::printf("pickup, lifted at %.0f km/h and A from the near kerb at %.0f: at most %.1f m short of the far kerb, "
                "%.0f deg off the avenue after\n", kmh, cameIn, eastKerb - furthestX, offTheWay);
    ASSERT_GT(cameIn, kmh - 10) << "it coasts to the corner near the speed";
    EXPECT_GE(turned, 85) << "it comes round";
    EXPECT_LT(furthestX, eastKerb - halfWidth) << "never over the avenue's far kerb";
    EXPECT_GT(quarterX, westKerb) << "round into the avenue";
    EXPECT_LT(offTheWay, kStraightWithin) << "and runs on up it";
  }
  LeaveIt();
}

// With no steering key down a town car holds its line, pulling away from rest and at a crawl as at town speed, and a
// tap of A turns it as far as a tap of D: a pull to one side sends a player who only holds W onto the verge. Once A
// and D have been tapped in turn, the front wheels are straight as soon as the keys are up and the car runs on the
// heading it was left on, with no turn carried on by a wheel that comes back slowly.
TEST_F(PlayCarHandling, LetGoOfTheKeysACarHoldsItsLineAndTurnsAlikeEitherWay) {
  constexpr float kDriftAtMost = 0.5f, kAcrossAtMost = 0.3f;  // deg and m over the straight
  constexpr float kTapKmh = 40, kTap = 0.3f;                  // a tap of 0.3 s at 40 km/h
  constexpr float kUnalikeAtMost = 0.15f;                     // share between a left and a right tap's turn
  constexpr float kRunsOnAtMost = 0.3f;                       // deg turned from 0.3 s after the keys are up
  for (const char* name : {"pickup", "Saloon"}) {
    SCOPED_TRACE(name);
    TakeTheWheel(std::string(name) == "pickup" ? Pickup() : CityCar(name));
    if (HasFatalFailure()) return;
    std::vector<WheelCollider*> wheels;
    car->GetAllInChildren<WheelCollider>(wheels, true);
    auto steered = [&] {
      float most = 0;
      for (const WheelCollider* w : wheels) most = std::max(most, std::fabs(w->steerAngle));
      return most;
    };
    // From rest with W held for 3 s, and paced at a crawl, in town and on the road for 10 s.
    for (float kmh : {0.0f, 8.0f, 20.0f, 50.0f}) {
      SCOPED_TRACE(std::to_string(int(kmh)) + " km/h");
      float drift = 0, across = 0, steer = 0;
      Measured(0, [&] {
        if (kmh > 0 && !UpTo(kmh, 1)) return 0;
        const float start = Heading(), z = car->transform.Position().z;
        For(kmh > 0 ? 10.0f : 3.0f, [&] {
          driver.SetKey(Key::W, kmh == 0 || Kmh() < kmh);
          steer = std::max(steer, steered());
        });
        driver.SetKey(Key::W, false);
        drift = Turn(start, Heading());
        across = car->transform.Position().z - z;
        return 0;
      });
      std::printf("%s, W only from %.0f km/h: turned %.2f deg, %.2f m across, wheels steered %.2f deg at most\n", name,
                  kmh, drift, across, steer);
      EXPECT_EQ(steer, 0) << "no key, no steering";
      EXPECT_LT(std::fabs(drift), kDriftAtMost) << "it holds its heading";
      EXPECT_LT(std::fabs(across), kAcrossAtMost) << "and its line";
    }
    // A tap each way turns it as far each way.
    float turned[2] = {0, 0};
    for (int side = 0; side < 2; ++side)
      turned[side] = Measured(0, [&] {
        if (!UpTo(kTapKmh, 1)) return 0.0f;
        const Key key = side == 0 ? Key::A : Key::D;
        const float start = Heading();
        driver.SetKey(key, true);
        For(kTap, [&] { driver.SetKey(Key::W, Kmh() < kTapKmh); });
        driver.SetKey(key, false);
        For(1.5f, [&] { driver.SetKey(Key::W, Kmh() < kTapKmh); });
        driver.SetKey(Key::W, false);
        return Turn(start, Heading());
      });
    std::printf("%s, a %.1f s tap at %.0f km/h: A turned it %.2f deg, D %.2f deg\n", name, kTap, kTapKmh, turned[0],
                turned[1]);
    EXPECT_LT(turned[0], -1) << "A turns it left";
    EXPECT_GT(turned[1], 1) << "D turns it right";
    EXPECT_NEAR(-turned[0], turned[1], kUnalikeAtMost * turned[1]) << "as far each way";
    // A then D, both let go: the wheels are straight at once and the car runs on as it was left.
    struct After {
      float steer = 1, yaw = 100, runsOn = 100;
    };
    const After after = Measured(0, [&] {
      After r;
      if (!UpTo(kTapKmh, 1)) return r;
      driver.SetKey(Key::W, false);
      for (Key key : {Key::A, Key::D}) {
        driver.SetKey(key, true);
        For(kTap);
        driver.SetKey(key, false);
      }
      For(0.3f);
      r.steer = steered();
      r.yaw = std::fabs(YawRate());
      const float settled = Heading();
      For(1.7f);
      r.runsOn = std::fabs(Turn(settled, Heading()));
      return r;
    });
    std::printf("%s, A then D tapped at %.0f km/h and let go: 0.3 s on the wheels are at %.2f deg and it turns at "
                "%.2f deg/s, then %.2f deg more in 1.7 s\n", name, kTapKmh, after.steer, after.yaw, after.runsOn);
    EXPECT_EQ(after.steer, 0) << "the keys up, the wheels are straight";
    EXPECT_LT(after.yaw, 1) << "and the car has stopped turning";
    EXPECT_LT(after.runsOn, kRunsOnAtMost) << "it runs on the heading it was left on";
    LeaveIt();
  }
}

}  // namespace
}  // namespace bay
