/*
 * Draws scenes built by callbacks on a fixed clock and can save the last frame as a picture. The
 * window is opened first, because the first load creates the renderer on it, and running needs
 * that renderer. Finishing tears the engine down and turns logged errors into the exit code.
 */
#include "app/picture_scene.h"

#include <CLI/CLI.hpp>
#include <SDL2/SDL.h>

#include <cstdio>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/renderer.h"

namespace bay {

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;  ///< The fixed clock the pictures are drawn on.
}  // namespace

void AddPictureOptions(CLI::App& cli, PictureRun& run) {
  cli.add_option("--frames", run.frames, "Frames to draw");
  cli.add_option("--shot", run.shot, "Picture of the last frame (PNG)");
  cli.add_flag("--offscreen", run.offscreen, "Draw without a visible window");
}

PictureScene::PictureScene(std::string name) : program(std::move(name)) {}

PictureScene::~PictureScene() { Finish(); }

bool PictureScene::Open(const WindowOptions& options) {
  if (window.Open(options)) return true;
  std::fprintf(stderr, "%s: %s\n", program.c_str(), window.Error().c_str());
  return false;
}

void PictureScene::Load(const std::string& name, std::function<void()> build) {
  if (!renderer) renderer = &Add<Renderer>(&window);
  SceneManager::Register(name, [build = std::move(build)](Scene&) { build(); });
  engine.LoadSceneNow(name, false);
}

bool PictureScene::Run(int frames, const std::string& shot) {
  for (int i = 0; i < frames && !closed; ++i) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
      if (e.type == SDL_QUIT) closed = true;
    engine.Frame(kFrameSeconds);
    // The picture is taken before the swap, while the finished frame is still the one being drawn
    // to. A quit seen on the last frame skips it and still counts as success.
    if (!closed && i == frames - 1 && !shot.empty() && !renderer->SaveScreenshotPng(shot)) return false;
    window.Swap();
  }
  return true;
}

int PictureScene::Finish() {
  // The destructor finishes again after an explicit call; with the modules gone, only the exit
  // code is worked out.
  if (!modules.empty()) {
    engine.Shutdown();
    for (auto it = modules.rbegin(); it != modules.rend(); ++it) engine.RemoveModule(it->get());
    while (!modules.empty()) modules.pop_back();
    renderer = nullptr;
  }
  return Log::ErrorCount() > 0 ? 1 : 0;
}

}  // namespace bay
