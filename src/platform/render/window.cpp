/*
 * Opens an SDL window with an OpenGL ES 3 context and tears both down again. Open first closes
 * what this object held, then starts SDL video if needed, creates window and context and checks
 * the version; from window creation on, a failure goes through Close, so nothing stays half open.
 * The variables at the top hold the current window and the number of its context, which owners of
 * GL names, such as Texture, compare through GlContextGeneration.
 */
#include "platform/render/window.h"

#include <cstdlib>

#include "platform/core/log.h"
#include "platform/render/detail/gl.h"
#include "platform/render/detail/window_native.h"
#include "platform/system/loaded_libraries.h"

namespace bay {
namespace {

constexpr int kRequiredMajor = 3;
Window* currentWindow = nullptr;
uint32_t contextCounter = 0;
uint32_t liveContext = 0;

}  // namespace

// Zero means that no window is current; a successful Open gives a number above zero.
uint32_t GlContextGeneration() { return liveContext; }

Window::Window() : native(std::make_unique<Native>()) {}

Window::~Window() { Close(); }

bool Window::Open(const WindowOptions& o) {
  Close();
  const LoadedLibraries loadedBefore;  // the GL driver that the context loads stays until exit
  error.clear();
  offscreen = o.offscreen;
  // SDL picks its video driver during initialisation, so the hint has to come before it. A driver
  // named in the environment takes precedence.
  if (offscreen && !std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Video that was already running belongs to someone else: `ownsVideo` then stays false and Close
  // leaves the subsystem up.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no display: ") + SDL_GetError();
      return false;
    }
    native->ownsVideo = true;
  }
  // SDL reads these attributes when the window and context are created, so they must all be set
  // before SDL_CreateWindow.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, kRequiredMajor);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (offscreen) flags |= SDL_WINDOW_HIDDEN;
  if (o.fullScreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  if (!offscreen) flags |= SDL_WINDOW_RESIZABLE;
  native->window =
      SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height, flags);
  if (!native->window) {
    // The message is copied before Close, whose own SDL calls could replace the last error.
    error = std::string("cannot open a window: ") + SDL_GetError();
    Close();
    return false;
  }
  native->context = SDL_GL_CreateContext(native->window);
  if (!native->context) {
    error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(native->window, native->context);
  const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
  int major = 0;
  glGetIntegerv(GL_MAJOR_VERSION, &major);
  if (!version || major < kRequiredMajor) {
    // `version` points to a string of the driver, so it is copied into `error` while the context
    // still exists.
    error = std::string("OpenGL ES 3 is required, the driver offers ") + (version ? version : "nothing");
    Close();
    return false;
  }
  loadedBefore.KeepNewOnesUntilExit();
  SetVsync(o.vsync);
  currentWindow = this;
  // The counter goes on through Close: a first Open gives 1, Close sets the live number to 0, and
  // the next Open gives 2, so names made under 1 are recognised as stale.
  liveContext = ++contextCounter;
  Log::Info("window {}x{} ({}), {}", o.width, o.height, offscreen ? "offscreen" : "visible", version);
  return true;
}

void Window::Close() {
  // Closing a window that is not the current one must leave the other window's context number
  // alone.
  if (currentWindow == this) {
    currentWindow = nullptr;
    liveContext = 0;
  }
  // The context goes before the window it was made for, and video last. The members are then
  // cleared, so a second Close does nothing.
  if (native->context) SDL_GL_DeleteContext(native->context);
  if (native->window) SDL_DestroyWindow(native->window);
  native->context = nullptr;
  native->window = nullptr;
  if (native->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  native->ownsVideo = false;
}

bool Window::IsOpen() const { return native->window != nullptr; }

void Window::Swap() {
  if (native->window) SDL_GL_SwapWindow(native->window);
}

IVec2 Window::Size() const {
  IVec2 s{0, 0};
  if (native->window) SDL_GetWindowSize(native->window, &s.x, &s.y);
  return s;
}

IVec2 Window::DrawableSize() const {
  IVec2 s{0, 0};
  if (native->window) SDL_GL_GetDrawableSize(native->window, &s.x, &s.y);
  return s;
}

void Window::SetFullScreen(bool on) {
  if (native->window) SDL_SetWindowFullscreen(native->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

bool Window::IsFullScreen() const {
  return native->window && (SDL_GetWindowFlags(native->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Window::SetVsync(bool on) {
  if (native->context) SDL_GL_SetSwapInterval(on ? 1 : 0);
}

void Window::AllowScreenSaver(bool allowed) {
  if (allowed)
    SDL_EnableScreenSaver();
  else
    SDL_DisableScreenSaver();
}

Window* Window::Current() { return currentWindow; }

}  // namespace bay
