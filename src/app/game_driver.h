#pragma once
/// Boots the whole game with no window on a virtual clock and a temporary profile, and plays it through real
/// input. Playthrough tests and the playtest tool use it.

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "app/game_app.h"
#include "platform/input/input.h"

namespace bay {

struct DriverOptions {
  uint64_t seed = 1;
  std::string profileDir;  ///< Empty: a fresh temporary folder, removed afterwards.
  std::string scene;       ///< Empty: the splash.
  std::string dataDir = "data";  ///< Service settings and remote values.
  int width = 1280;
  int height = 720;
  /// Off, the profile says the tutorial hints are turned off, so they never cover the HUD a script plays on.
  bool trainings = false;
  /// Off, the profile says today's daily bonus is already claimed, so its screen never comes up over a script.
  bool dailyBonus = false;
  bool draw = false;  ///< Off, only frames that a picture is taken of are drawn.
  bool touch = false;  ///< On, the mouse is a finger on the on-screen controls and never looks round.
  /// On, a start in a later scene fetches the data folder's remote values as the game does; off, a script that
  /// starts there plays on the built-in defaults.
  bool remoteValuesPastTheSplash = false;
  /// On, the game opens a real window that reads the desktop's keyboard and mouse, and `Live` plays it in real
  /// time; scripted frames still run on the virtual clock.
  bool window = false;
  /// Non-empty (and no window): the sound is mixed into memory, frame by frame on the virtual clock, and written
  /// to this WAV file. Empty, `BAYLINE_RECORD` may name the file, so that any playthrough can be listened to.
  std::string recordPath;
};

/// Thrown out of a step once a termination signal has come in, so a tool's run unwinds to its end and the game
/// is shut down as a quit would shut it.
struct DriverStopped : std::runtime_error {
  DriverStopped() : std::runtime_error("stopped by a termination signal") {}
};

class MixRecorder;

class GameDriver {
 public:
  /// From now on SIGTERM and SIGINT no longer end the process at once: the next step of any driver throws
  /// `DriverStopped` instead. Called before the first boot, so the window library keeps this handler.
  static void StopOnTerminationSignals();

  explicit GameDriver(DriverOptions options = {});
  ~GameDriver();

  bool Boot();
  /// Runs whole frames of the virtual clock. Throws `DriverStopped` once a termination signal has come in.
  void Step(int frames = 1);
  void Wait(float seconds);
  /// Steps until the condition holds; false on timeout (game seconds).
  bool WaitUntil(const std::function<bool()>& condition, float timeoutSeconds);
  /// Plays for this many real seconds at the game's frame rate, on the window's own input (a windowed driver).
  /// Throws `DriverStopped` as `Step` does.
  void Live(float seconds);
  /// Runs one frame and saves it as a PNG.
  bool Shot(const std::string& path);
  /// The game's state as one line of JSON: frame, game time, scenes, object count.
  std::string StateJson();
  /// Taps a visible, interactable widget found by object name or by its text, as a finger would (down for one
  /// frame, then up). Fails, saying why, when there is none or something covers it.
  bool Tap(std::string_view nameOrText, std::string* why = nullptr);
  /// Holds or releases a key from the next frame on.
  void SetKey(Key key, bool down);
  /// Puts a finger down, moves it or lifts it at a screen point (pixels from the bottom left).
  void Touch(int finger, InputEvent::Kind kind, Vec2 position);
  /// Errors logged since boot, with the last message.
  int Errors() const { return errors; }
  const std::string& LastError() const { return lastError; }
  const std::string& ProfileDir() const { return profileDir; }
  GameApp& App() { return app; }

 private:
  DriverOptions options;
  GameApp app;
  std::string profileDir;
  bool ownsProfile = false;
  int errors = 0;
  std::string lastError;
  int logHandle = 0;
  std::unique_ptr<MixRecorder> recorder;
};

}  // namespace bay
