#pragma once
/// Runs playtest scripts (one command per line: wait, state, where, tap, key, touch) and the picture tour against a booted
/// game.

#include <functional>
#include <istream>
#include <sstream>
#include <string>

#include "app/game_driver.h"

namespace bay {

class Player;

/// Answers what came up by itself over play, with its own buttons, as a player does: a full-screen ad placeholder
/// (closed), the ad-break notice (waited out), the timed break (continued), the rate popup and its thanks (later,
/// close), a help offer (no). Returns when nothing of these holds the screen, or after `patience` seconds.
void AnswerWhatCameUp(GameDriver& driver, float patience = 12);

/// Waits up to `seconds` of play for `done`, answering what comes up meanwhile as `AnswerWhatCameUp` does: the
/// time the game stands held by it does not count, since the timed ad break comes due in the middle of long waits
/// once a run has played for a while. True once `done` holds.
bool WaitAnswering(GameDriver& driver, const std::function<bool()>& done, float seconds);

/// Lets the timed ad break come and answers it, as `AnswerWhatCameUp` does, when it comes due within `seconds` of
/// play, so that it falls on none of the steps that follow; a break due later is left to come after them.
void LetADueBreakCome(GameDriver& driver, float seconds);

/// Drags on the look pad until the view looks along `direction` on the ground, as a player turns to where he goes.
void TurnView(GameDriver& driver, const Vec3& direction);

class PlaytestRunner {
 public:
  explicit PlaytestRunner(GameDriver& driver) : driver(driver) {}
  /// Runs every line; stops at the first failing command and names its line. `#` starts a comment.
  bool RunScript(std::istream& in, const std::string& name);
  bool RunCommand(const std::string& line);
  /// Every section of the tour, or only those named in `section`, comma-separated (screens, shop, city, lineups,
  /// combat, population, streets, vehicles, player, missions, camera_city, camera_demo), in the tour's order.
  bool RunTour(const std::string& dir, const std::string& section = {});
  /// The pictures of the screens: splash, menu, settings, questions, loading, HUD and pause.
  bool RunScreens(const std::string& dir);
  /// The pictures of the camera demo: its menus, a few of its views and the square's camera volume.
  bool RunCameraDemo(const std::string& dir);
  /// The game camera in the city: against a façade, in a narrow passage, behind a fading tree, in a car, in flight.
  bool RunCameraCity(const std::string& dir);
  /// The shop: clothes on the dummy, the powers and their slots, the cars, the outfit, and a power-up on the HUD.
  bool RunShop(const std::string& dir);
  /// The pictures of the city's creatures: the beach shark biting the hero, and the hero riding the horse.
  bool RunPopulation(const std::string& dir);
  /// The streets filled with traffic and walkers.
  bool RunStreets(const std::string& dir);
  /// The pictures of the ads and prompts over play: an ad board, an offer, a rewarded ad, the break, an
  /// interstitial, the rate popup.
  void RunServiceScreens(const std::function<void(const char*)>& shot, const std::function<bool(const char*)>& tap);
  /// The fighting pictures: loaned guns from the wheel, a gun stand's offer and a phone delivery.
  bool RunCombat(const std::string& dir);
  /// The line-ups drawn by the renderer: every outfit in a row, every vehicle on a lot, and a strip of frames for
  /// each of the hero's main clips.
  bool RunLineUps(const std::string& dir);
  /// The pictures of the vehicle kinds in the game: the mechs on their yard, one walking, and the train.
  bool RunVehicles(const std::string& dir);
  /// The pictures of the hero's moves in the city: run, jump, glide, the hard landing, flight, swim.
  bool RunPlayer(const std::string& dir);
  /// A job, its dialog, the missions and achievements panels and a race (tour_missions.cpp).
  bool RunMissions(const std::string& dir);
  /// The centre circuit driven from its prompt to its result table, and a collectible set picked up.
  bool RunRaces(const std::string& dir);
  /// `go PLACE`: puts the hero (or, with none, the camera) at a named place of the city; `go X Y Z [YAW]` puts the
  /// hero at a point, facing YAW degrees from north.
  bool Go(std::istringstream& words);

 private:
  /// A picture-taker for one section of the tour: writes DIR/PREFIXname.png and prints its path; a failed picture
  /// clears `ok`.
  std::function<void(const char*)> ShotsInto(const std::string& dir, std::string prefix, bool& ok);
  /// A tapper for one section of the tour: taps a widget as `Tap` does; one that cannot be tapped is named and
  /// clears `ok`.
  std::function<bool(const std::string&)> TapsNoting(bool& ok);
  /// A swing of the fists behind a calm passer-by, and a picture of him running off. False unless he ran more than
  /// 10 m.
  bool StreetFight(Player& hero, const std::function<void(const char*)>& shot);
  /// A gang member found walking the streets, punched until badly hurt, and a picture of him running off. False
  /// unless he fled.
  bool GangMemberRuns(Player& hero, const std::function<void(const char*)>& shot);
  /// Loads the gameplay scene, closes a full-screen ad placeholder that came up, and returns the hero (none: logged).
  Player* EnterGame();
  /// `crowd [RADIUS]`: how many townspeople are within RADIUS m of the hero, and the traffic's live pedestrians and cap.
  /// Prints where the camera stands and every solid or see-through shape its eye touches, marking one it is inside.
  bool Eye();
  bool Crowd(std::istream& words);
  bool Watch(std::istream& words);
  bool Police();
  /// `traffic`: each car the traffic brought, as [id, km/h, x, z, driven by a traffic driver], and the live count.
  bool Traffic();
  bool Race();
  /// `fighters [RADIUS]`: every NPC whose combat brain runs within RADIUS m (60) of the hero: faction, health, metres
  /// from him, the brain's state, whether it attacks or moves, what it holds and whom it is after.
  bool Fighters(std::istream& words);
  /// `car [SECONDS [EVERY]]`: the car he drives, sampled every EVERY s (0.1) over SECONDS (0: once) as the keys
  /// stand: its speed, its steered wheels' angle, its yaw rate and heading, the view's heading, and where it is.
  bool Car(std::istream& words);
  /// `tap NAME OR TEXT`: a visible, uncovered, interactable widget; the rest of the line names it.
  bool Tap(std::istream& words);
  /// `key NAME down|up|press [SECONDS]`.
  bool KeyCommand(std::istream& words);
  /// `touch FINGER down|move|up X Y`, in pixels from the bottom left.
  bool TouchCommand(std::istream& words);
  GameDriver& driver;
};

}  // namespace bay
