/*
 * Renders into the renderbuffers of its own framebuffer, behind a hidden SDL window that carries
 * the GLES 3 context. Open builds video, window, context and framebuffer in that order, and Close,
 * which also cleans up after most failed steps, releases them and resets the handles. Clear and
 * ReadPixels bind the framebuffer themselves and leave it bound.
 */
#include "platform/ui/offscreen_surface.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <cstdlib>

#include "platform/system/loaded_libraries.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

namespace bay {

struct OffscreenSurface::Impl {
  SDL_Window* window = nullptr;
  SDL_GLContext context = nullptr;
  GLuint framebuffer = 0, color = 0, depth = 0;
  bool ownsVideo = false;
};

OffscreenSurface::OffscreenSurface() : impl(std::make_unique<Impl>()) {}

OffscreenSurface::~OffscreenSurface() { Close(); }

bool OffscreenSurface::Open(int width, int height) {
  Close();
  const LoadedLibraries loadedBefore;  // the GL driver that the context loads stays until exit
  // Without a choice made outside, draw with no display at all.
  if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  // Video that is already running belongs to someone else: ownsVideo stays false and Close leaves
  // it up.
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error = std::string("no video: ") + SDL_GetError();
      return false;
    }
    impl->ownsVideo = true;
  }
  // SDL uses these attributes when it creates the window and the context, so they have to be set
  // first.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
  impl->window = SDL_CreateWindow("offscreen", 0, 0, width, height, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!impl->window) {
    // The SDL message is copied before Close, whose own SDL calls could replace it.
    error = std::string("no window: ") + SDL_GetError();
    Close();
    return false;
  }
  impl->context = SDL_GL_CreateContext(impl->window);
  if (!impl->context || SDL_GL_MakeCurrent(impl->window, impl->context) != 0) {
    error = std::string("no OpenGL ES 3 context: ") + SDL_GetError();
    Close();
    return false;
  }
  loadedBefore.KeepNewOnesUntilExit();
  glGenFramebuffers(1, &impl->framebuffer);
  glGenRenderbuffers(1, &impl->color);
  glBindRenderbuffer(GL_RENDERBUFFER, impl->color);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
  glGenRenderbuffers(1, &impl->depth);
  glBindRenderbuffer(GL_RENDERBUFFER, impl->depth);
  // One packed buffer holds both depth and stencil, so drawing that clips by stencil has bits to
  // use.
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
  glBindFramebuffer(GL_FRAMEBUFFER, impl->framebuffer);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, impl->color);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, impl->depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    error = "the offscreen framebuffer is incomplete";
    Close();
    return false;
  }
  size = {width, height};
  glViewport(0, 0, width, height);
  return true;
}

void OffscreenSurface::Close() {
  if (impl->context) {
    // Still 0 when Open failed before making GL objects, as when the context could not be made
    // current. The deletes act on the current context, which must be this one.
    if (impl->framebuffer) {
      glDeleteFramebuffers(1, &impl->framebuffer);
      glDeleteRenderbuffers(1, &impl->color);
      glDeleteRenderbuffers(1, &impl->depth);
    }
    SDL_GL_MakeCurrent(impl->window, nullptr);
    SDL_GL_DeleteContext(impl->context);
  }
  if (impl->window) SDL_DestroyWindow(impl->window);
  if (impl->ownsVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  *impl = Impl{};
  size = {0, 0};
}

void OffscreenSurface::Clear(Vec4 c) {
  glBindFramebuffer(GL_FRAMEBUFFER, impl->framebuffer);
  glClearColor(c.x, c.y, c.z, c.w);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

ImageData OffscreenSurface::ReadPixels() const {
  ImageData img;
  if (!impl->context) return img;
  img.width = size.x;
  img.height = size.y;
  img.pixels.resize(static_cast<size_t>(size.x) * size.y * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, impl->framebuffer);
  // Rules out row padding: an alignment of 8 set by other drawing code would add 4 bytes to each
  // row of odd width, and raw has no room for them.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  std::vector<uint8_t> raw(img.pixels.size());
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, raw.data());
  size_t row = static_cast<size_t>(size.x) * 4;
  // OpenGL returns the bottom row first, so the rows are turned over: with a height of 3, output
  // row 0 comes from raw row 2.
  for (int y = 0; y < size.y; ++y) std::copy_n(raw.data() + (size.y - 1 - y) * row, row, img.pixels.data() + y * row);
  return img;
}

bool OffscreenSurface::SavePng(const ImageData& image, const std::string& path) {
  if (image.width <= 0 || image.height <= 0) return false;
  return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) != 0;
}

}  // namespace bay
