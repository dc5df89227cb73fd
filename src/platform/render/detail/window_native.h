#pragma once
// Platform-private: the SDL objects behind a `Window`, for the host's own sources (input, UI) only.

#include <SDL2/SDL.h>

#include "platform/render/window.h"

namespace bay {

struct Window::Native {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  bool ownsVideo = false;
};

}  // namespace bay
