/*
 * Keeps a picture's pixels in memory and makes the GL objects lazily, when a caller asks for their
 * names. Changes only set `dirty`; GlTexture does the upload, and GlFramebuffer calls it before
 * adding depth storage and a framebuffer. Each texture remembers the context generation its names
 * belong to, so after a change of context a picture is uploaded again from the kept pixels. Byte
 * counts for memory and GPU go to one shared tally along the way.
 */
#include "platform/render/texture.h"

#include "platform/render/detail/gl.h"

namespace bay {

// Built on first use, since each texture's `tally` member is initialised from it.
ResourceTally& Texture::Kind() {
  static ResourceTally textures;
  return textures;
}

std::shared_ptr<Texture> Texture::Create(ImageData image, bool srgb) {
  auto t = std::shared_ptr<Texture>(new Texture());
  t->srgb = srgb;
  t->SetImage(std::move(image));
  return t;
}

std::shared_ptr<Texture> Texture::CreateRenderTarget(int width, int height) {
  auto t = std::shared_ptr<Texture>(new Texture());
  t->renderTarget = true;
  t->width = std::max(1, width);
  t->height = std::max(1, height);
  t->filter = TextureFilter::Bilinear;
  t->wrap = TextureWrap::Clamp;
  return t;
}

Texture::~Texture() { Release(); }

void Texture::ResizeRenderTarget(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  if (!renderTarget || (w == width && h == height)) return;
  // The colour and depth storage are made again at the next use, at the new size.
  Release();
  width = w;
  height = h;
  dirty = true;
}

void Texture::SetImage(ImageData img) {
  // A picture whose pixels do not cover its size is drawn as a single white texel rather than read past its end.
  if (img.width <= 0 || img.height <= 0 ||
      img.pixels.size() < static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4) {
    img = ImageData{1, 1, {255, 255, 255, 255}};
  }
  image = std::move(img);
  width = image.width;
  height = image.height;
  dirty = true;
  // Capacity is what the vector really occupies. The uploaded count stays as it was until
  // GlTexture sends the new pixels.
  tally.Set(static_cast<int64_t>(image.pixels.capacity()), tally.Uploaded());
}

void Texture::Release() {
  // Names are deleted only in the context that made them; in a later one the same numbers may
  // belong to other objects, so they are just forgotten.
  if (generation != 0 && generation == GlContextGeneration()) {
    if (tex) glDeleteTextures(1, &tex);
    if (depth) glDeleteRenderbuffers(1, &depth);
    if (fbo) glDeleteFramebuffers(1, &fbo);
  }
  tex = fbo = depth = 0;
  generation = 0;
  tally.Set(tally.Cpu(), 0);
}

unsigned Texture::GlTexture() {
  // Names from another context mean nothing here. They are dropped without deletion, and `dirty`
  // forces storage and parameters to be set again.
  if (generation != GlContextGeneration()) {
    tex = fbo = depth = 0;
    generation = GlContextGeneration();
    dirty = true;
  }
  if (tex == 0) glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  if (dirty) {
    if (renderTarget) {
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    } else {
      glTexImage2D(GL_TEXTURE_2D, 0, srgb ? GL_SRGB8_ALPHA8 : GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   image.pixels.data());
      glGenerateMipmap(GL_TEXTURE_2D);
    }
    // The levels below the first add a third.
    const int64_t level = int64_t{width} * height * 4;
    // A 256x256 picture counts 262144 + 87381 = 349525 bytes; a render target of that size has one
    // level, so 262144.
    tally.Set(tally.Cpu(), renderTarget ? level : level + level / 3);
  }
  // `filter` and `wrap` are public and change without a call, so they are compared with what the
  // GL texture was last given.
  if (dirty || uploadedFilter != filter || uploadedWrap != wrap) {
    // A render target gets no mip levels, and a mipmap filter would leave it incomplete, so
    // Trilinear falls back to GL_LINEAR.
    bool mips = !renderTarget && filter == TextureFilter::Trilinear;
    GLint mag = filter == TextureFilter::Point ? GL_NEAREST : GL_LINEAR;
    GLint min = filter == TextureFilter::Point ? GL_NEAREST : (mips ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
    GLint w = wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, w);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, w);
    uploadedFilter = filter;
    uploadedWrap = wrap;
  }
  dirty = false;
  return tex;
}

unsigned Texture::GlFramebuffer() {
  if (!renderTarget) return 0;
  // Must come before the test of `fbo`: on a new context GlTexture zeroes it, which makes the
  // framebuffer and depth buffer be built again.
  GLuint t = GlTexture();
  if (fbo == 0) {
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    tally.Set(tally.Cpu(), tally.Uploaded() + int64_t{width} * height * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
  }
  return fbo;
}

}  // namespace bay
