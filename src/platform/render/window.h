#pragma once
/// The game's window and its OpenGL ES 3 drawing context. It does not pump events; the input module does.

#include <memory>
#include <string>

#include "platform/math/math.h"

namespace bay {

struct WindowOptions {
  int width = 1280;         ///< Client width (px).
  int height = 720;         ///< Client height (px).
  bool fullScreen = false;  ///< Desktop-sized borderless full screen.
  bool vsync = false;       ///< Off: the frame loop caps its own rate.
  bool offscreen = false;   ///< No visible window: a context that draws into memory (tests, tools).
  std::string title = "Bayline";
};

class Window {
 public:
  Window();
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens the window and makes its context current. On failure returns false and `Error()` says why in one line.
  bool Open(const WindowOptions& options);
  void Close();
  bool IsOpen() const;
  const std::string& Error() const { return error; }

  void Swap();
  /// Size in window coordinates (pt) and in pixels of the drawing surface; they differ on high-density screens.
  IVec2 Size() const;
  IVec2 DrawableSize() const;
  void SetFullScreen(bool on);
  bool IsFullScreen() const;
  void SetVsync(bool on);
  /// Whether the system may dim or lock the screen while the window is open.
  static void AllowScreenSaver(bool allowed);

  /// The window opened last and still open, or nullptr.
  static Window* Current();

  struct Native;

 private:
  std::unique_ptr<Native> native;
  std::string error;
  bool offscreen = false;
};

}  // namespace bay
