#pragma once
/// Boots the game: the engine and its host modules, the content, the profile and the first scene; then runs frames
/// on the real clock (play) or on a virtual one (tests and tools).

#include <memory>
#include <string>

#include "app/app_options.h"

namespace bay {

class Engine;
class Input;
class Ui;

class GameApp {
 public:
  GameApp();
  ~GameApp();
  GameApp(const GameApp&) = delete;

  /// Returns false (after logging one clear line) when the game cannot start.
  bool Boot(const AppOptions& options);
  /// Runs until the window closes or the game quits; returns the process exit code.
  int Run();
  /// One frame of `delta` seconds; false once the game wants to stop.
  bool Frame(float delta);
  /// Closes the game: a booted game that has not yet said so tells its components that it quits (they store what
  /// they keep), then everything is torn down.
  void Shutdown();

  /// Saves the next finished frame (3D and UI) as a PNG; the result is known after that frame.
  void RequestScreenshot(std::string path);
  bool LastScreenshotSaved() const { return lastShotSaved; }
  /// The input and UI modules; nullptr before boot.
  Input* GetInput();
  Ui* GetUi();
  /// Draws every frame (on) or only the frames a picture is taken of (off).
  void SetDrawing(bool on) { options.draw = on; }

  static constexpr float kVirtualStep = 1.0f / 60.0f;  ///< Frame length on the virtual clock (s).

 private:
  struct Modules;
  void SendQuitOnce();
  AppOptions options;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<Modules> modules;
  bool booted = false;
  bool quitSent = false;  ///< The components heard that the game quits.
  std::string pendingShot;
  bool lastShotSaved = false;
};

}  // namespace bay
