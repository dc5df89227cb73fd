#pragma once
/// A seeded random player for long unattended runs. From a first launch he plays on: walks, sprints, jumps, fights,
/// drives every kind of vehicle he can find and the rail train, flies, shops, opens panels, dies, and goes to the menu
/// and back. Every frame is checked for a logged error, a NaN pose, a hero under the world and a game stuck for a
/// minute.

#include <cstdint>
#include <deque>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "platform/math/math.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"

namespace bay {

class SceneObject;

class SoakPlayer {
 public:
  static constexpr float kUnderTheWorld = -40;  ///< A hero lower than this has fallen through the city (m).
  static constexpr float kStuckSeconds = 60;    ///< No progress for this long is a stuck game (game seconds).
  static constexpr float kVehicleSearch = 150;  ///< Vehicles farther than this are not walked to (m).
  static constexpr float kTravelOffset = 7;     ///< A trip to a parked vehicle ends this far from its berth (m).
  /// A trip to the train ends beside the cab, this far to its left and behind its middle (m).
  static constexpr Vec2 kTrainSide{3.4f, 4.7f};
  static constexpr float kFatalClimb = 100;     ///< A fall from this high over the take-off kills (m).
  static constexpr float kClimbSeconds = 40;    ///< Longest climb before he gives up on the height (game s).
  static constexpr float kClimbLook = 0.011f;   ///< Finger movement per frame that turns the view up (screen heights).
  static constexpr float kClimbPitch = 0.5f;    ///< He climbs with the view this far up: the sine of its angle.
  static constexpr int kLookFrames = 30;        ///< Frames of that drag.
  static constexpr int kLookDelay = 10;         ///< Frames from take-off until the drag starts.
  static constexpr int kLookFinger = 7;         ///< A finger no other action uses.
  /// Where a stroke starts: on the look pad, clear of its buttons (shares of the screen's width and height).
  static constexpr Vec2 kLookFrom{0.64f, 0.61f};
  static constexpr float kFallSeconds = 12;     ///< Longest wait for the ground after letting go (game s).
  static constexpr float kFoldSeconds = 6;      ///< Longest wait for the robot to fold into its car or out (game s).
  static constexpr int kUnfoldTries = 4;        ///< Attempts to stand up out of the car form before it is a fault.
  static constexpr float kRetryMargin = 0.1f;   ///< Waited past the robot's pause between attempts (game s).
  static constexpr float kVideoSeconds = 8;     ///< Longest wait for a video offer's ad to play out (s).

  /// `menuTrips` false keeps him in one city for the whole run, so its pools can be followed as they fill.
  SoakPlayer(GameDriver& driver, uint64_t seed, bool menuTrips = true);

  /// Plays for `minutes` of game time; false as soon as a fault is found.
  bool Play(float minutes);
  /// What went wrong, or empty.
  const std::string& Fault() const { return fault; }
  /// What he got to do, one "name count" pair per line.
  std::string Summary() const;
  /// What the player had in front of him: the time scale, whether he was in play, and which of the usual ways out
  /// were on screen and could be tapped.
  std::string Scene() const;
  /// A digest of where the run ended, equal for equal seeds on one build.
  uint64_t Hash() const;
  /// Memory (resident and heap in use) and object counts taken in play every `kVitalsMinutes`, one line each, and
  /// how far they grew after the first `kFillMinutes`: over the fresh loads, and within the city played longest
  /// from that long after its load.
  std::string Vitals() const;

  static constexpr float kVitalsMinutes = 5;  ///< Minutes of play between two readings of memory and objects.
  static constexpr float kFillMinutes = 10;   ///< Minutes of play, of the run or of a city, in which pools fill.

 private:
  bool Start();
  void Act();
  // Actions; each returns after a few seconds of play, or at once when it can't be done.
  void Walk(bool sprint);
  void Jump();
  void Fight();
  void Drive();
  /// In the robot suit: folds into the car form, drives it a little and stands up again.
  void FoldIntoCar();
  /// Goes by fast travel to a parked kind of vehicle not driven yet, which the streets never bring by, and drives it.
  void Travel();
  /// Goes by fast travel to the rail train, boards it by its button, drives it from its panel and steps off.
  void RideTrain();
  void Fly();
  /// Flies high, then lets go of the flight and falls to his death, as a player trying the fall out would.
  void FallFromHigh();
  void Shop();
  /// On the boosts' shelf: buys the robot suit when he has not yet, and puts it on when it is not recharging; true
  /// once it is on.
  bool WearTheRobotSuit();
  void OpenPanel();
  void ToTheMenuAndBack();
  void Look();

  /// Runs frames, checking each; false once a fault is found.
  bool Frames(int count);
  bool Check();
  /// Taps away whatever stands between the player and the HUD: dialogs, offers, ads, death panels.
  bool Dismiss();
  bool TapIfShown(const char* nameOrText);
  /// Lets the ad that a video offer opened play to its end, as a player who wants the reward does; its cross would
  /// skip the reward and leave the offer standing. False once a fault is found.
  bool WatchVideo();
  /// Scrolls the open shop shelf from top to bottom until `item` shows; false if it never does.
  bool ScrollShelfTo(const char* item);
  bool InPlay() const;
  void ReadVitals(bool fresh = false);
  SceneObject* Hero() const;
  static bool InVehicle();
  void Did(const std::string& what);
  float Uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(rng); }
  int Pick(int count) { return std::uniform_int_distribution<int>(0, count - 1)(rng); }

  GameDriver& driver;
  std::mt19937_64 rng;
  bool menuTrips = true;
  std::map<std::string, int> did;
  std::deque<std::string> recent;  ///< The last things done, with the game time, for a fault's report.
  std::string fault;
  double lastProgress = 0;    ///< Unscaled time at which the game last moved on.
  double lastGameTime = 0;
  Vec3 lastHeroPosition{};
  /// Unscaled seconds of random walking since the hero last moved; the time between the walks does not count, so
  /// one walk into a wall after a long visit to the shop is not taken for a stuck hero.
  double stuckWalking = 0;
  double lastCheck = 0;  ///< Unscaled time of the last check.
  double heroGoneSince = -1;  ///< Unscaled time since which the running city has had no hero to play, or -1.
  bool triedToMove = false;  ///< A random walk is under way.
  bool reviveOffered = false;  ///< The revive offer was open at the last check.
  struct Reading {
    int minute = 0;
    double residentMb = 0;
    double heapMb = 0;  ///< Allocated and not freed: unlike the resident figure, it falls again when memory is freed.
    size_t objects = 0;
    ResourceTotals meshes;
    ResourceTotals textures;
    int pooled = 0;  ///< Instances made by the pools, vacant and in use.
    int pooledInUse = 0;
    size_t fillRequests = 0;  ///< The pools' background refills still queued.
    double sinceLoad = 0;  ///< Game minutes since the city was loaded.
    uint64_t city = 0;     ///< The loaded scene's serial: equal for readings in one city.
    bool fresh = false;  ///< Taken just after a return from the menu, in a newly loaded city.
    std::map<std::string, int> byName;  ///< Root objects, pooled instances and templates by name.
  };
  std::vector<Reading> vitals;
  double nextVitals = 0;  ///< Unscaled time of the next reading.
  uint64_t sceneSerial = 0;  ///< The scene in play at the last check, and the unscaled time it was first seen.
  double sceneSince = 0;
};

}  // namespace bay
