#pragma once
/// Hosts one of the small picture programs: a window, an engine with the modules the program asks for and a
/// renderer after them, and one scene of the program's own, drawn on a fixed 1/60 s clock.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/window.h"

namespace CLI {
class App;
}

namespace bay {

class Renderer;

/// What a picture program is told on its command line: how many frames to draw, where to save the last one (none
/// when empty), and whether to draw without a visible window.
struct PictureRun {
  int frames = 0;
  std::string shot;
  bool offscreen = false;
};

/// Adds the options "--frames", "--shot" and "--offscreen" to `cli`, writing into `run`.
void AddPictureOptions(CLI::App& cli, PictureRun& run);

class PictureScene {
 public:
  /// `program` starts the line printed when the window does not open.
  explicit PictureScene(std::string program);
  ~PictureScene();
  PictureScene(const PictureScene&) = delete;
  PictureScene& operator=(const PictureScene&) = delete;

  /// Opens the window; false, after printing why, when it cannot.
  bool Open(const WindowOptions& options);
  /// Adds a host module; modules run in the order they were added, and the renderer comes after them all.
  template <class T, class... Args>
  T& Add(Args&&... args) {
    auto module = std::make_unique<T>(std::forward<Args>(args)...);
    T& added = *module;
    engine.AddModule(&added);
    modules.push_back(std::move(module));
    return added;
  }
  /// Adds the renderer and builds the scene `name` with `build`.
  void Load(const std::string& name, std::function<void()> build);
  /// Draws `frames` frames, fewer once the window is closed, and saves the last as a PNG at `shot` when it is not
  /// empty. False when that picture could not be saved.
  bool Run(int frames, const std::string& shot = {});
  /// Takes the scene and the modules down and gives the program's exit status: 1 once an error has been logged.
  int Finish();

 private:
  std::string program;
  Window window;
  Engine engine;
  Renderer* renderer = nullptr;
  std::vector<std::unique_ptr<EngineModule>> modules;  ///< In the order added; taken down in reverse.
  bool closed = false;                                 ///< The window was closed: nothing more is drawn.
};

}  // namespace bay
