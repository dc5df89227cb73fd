/*
 * Turns a UiDrawList into OpenGL ES 3 draw calls, with four shader programs chosen by highlight
 * and mask cutting. Draw finds the current context, builds the GL objects on first use or after a
 * context change, frees cached textures whose owner is gone, uploads all vertices at once and
 * walks the commands in order. A command that is not skipped sets scissor, program, stencil and
 * texture before its triangles. Masks nest by stencil level, so the command order and the levels
 * must agree.
 */
#include "platform/ui/ui_renderer.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <array>
#include <map>
#include <string>

#include "platform/core/log.h"
#include "platform/ui/draw_list.h"

namespace bay {
namespace {

// Maps pixels to clip space with no flip: on a screen 1280 wide, x = 320 gives 320 / 1280 * 2 - 1
// = -0.5, and y = 0 is the bottom edge. Scissor rectangles and gl_FragCoord count from the same
// corner, so clip and shine rectangles are passed on as they are.
constexpr const char* kVertexShader = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

/// The fragment stage after its version line; `SHINE` adds the moving highlight band and `CUT` drops the pixels a
/// mask's picture leaves clear. Most quads need neither, and a software rasteriser pays for a branch on a uniform,
/// or for a discard that never happens, at every pixel, so each is a program of its own.
constexpr const char* kFragmentBody = R"(
precision mediump float;
uniform sampler2D uTexture;
uniform float uAlphaClip;
uniform vec4 uShine;      // location, width, emission gain
uniform vec4 uShineRect;  // x, y, width, height in pixels
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
#ifdef CUT
  if (t.a < uAlphaClip) discard;
#endif
  fragColor = t * vColor;
#ifdef SHINE
  vec2 p = (gl_FragCoord.xy - uShineRect.xy) / max(uShineRect.zw, vec2(1.0));
  float along = p.x * 0.8 + p.y * 0.2;
  float band = 1.0 - smoothstep(0.0, max(uShine.y, 0.0001), abs(along - uShine.x));
  fragColor.rgb += vec3(band * uShine.z) * fragColor.a;
#endif
}
)";

GLuint Compile(GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof(log), nullptr, log);
    Log::Error("the UI shader does not compile: {}", log);
  }
  return s;
}

/// Stencil bits of the framebuffer being drawn, the window's or an offscreen one.
GLint StencilBits() {
  GLint bound = 0;
  glGetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  // The default framebuffer, bound as 0, calls its stencil GL_STENCIL; an offscreen one uses the
  // attachment point. The wrong name is a GL error.
  GLenum attachment = bound ? GL_STENCIL_ATTACHMENT : GL_STENCIL;
  GLint type = GL_NONE;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
  if (type == GL_NONE) return 0;
  GLint bits = 0;
  glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, attachment, GL_FRAMEBUFFER_ATTACHMENT_STENCIL_SIZE, &bits);
  return bits;
}

}  // namespace

struct UiRenderer::Impl {
  struct Program {
    GLuint id = 0;
    // A location stays -1 where the program's variant compiles the uniform out. GL ignores writes
    // to -1, which lets Draw set the same uniforms on every program.
    GLint screen = -1, texture = -1, alphaClip = -1, shine = -1, shineRect = -1;
  };
  void* context = nullptr;
  /// Indexed by the highlight band, then by cutting a mask's shape.
  std::array<std::array<Program, 2>, 2> programs{};
  const Program* current = nullptr;
  GLuint vao = 0, vbo = 0, white = 0;
  bool stencil = false;  ///< The target has a stencil buffer, so masks cut their own shape.
  struct Texture {
    GLuint name = 0;
    uint64_t version = 0;
    std::weak_ptr<const void> keep;
  };
  std::map<const ImageData*, Texture> textures;

  void Forget() {
    textures.clear();
    programs = {};
    current = nullptr;
    vao = vbo = white = 0;
  }
  void Release() {
    if (!programs[0][0].id) return;
    for (auto& [_, t] : textures) glDeleteTextures(1, &t.name);
    glDeleteTextures(1, &white);
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
    for (auto& byCut : programs)
      for (Program& p : byCut) glDeleteProgram(p.id);
    Forget();
  }
  static Program Link(bool shine, bool cut) {
    // GLSL wants the version line ahead of everything else, so the defines go between it and the
    // shared body.
    const std::string fragment = std::string("#version 300 es\n") + (shine ? "#define SHINE 1\n" : "") +
                                 (cut ? "#define CUT 1\n" : "") + kFragmentBody;
    GLuint vs = Compile(GL_VERTEX_SHADER, kVertexShader), fs = Compile(GL_FRAGMENT_SHADER, fragment.c_str());
    Program p;
    p.id = glCreateProgram();
    glAttachShader(p.id, vs);
    glAttachShader(p.id, fs);
    glLinkProgram(p.id);
    glDeleteShader(vs);
    glDeleteShader(fs);
    p.screen = glGetUniformLocation(p.id, "uScreen");
    p.texture = glGetUniformLocation(p.id, "uTexture");
    p.alphaClip = glGetUniformLocation(p.id, "uAlphaClip");
    p.shine = glGetUniformLocation(p.id, "uShine");
    p.shineRect = glGetUniformLocation(p.id, "uShineRect");
    return p;
  }
  void Use(const Program& p) {
    if (current == &p) return;
    glUseProgram(p.id);
    current = &p;
  }
  void Setup() {
    for (int shine = 0; shine < 2; ++shine)
      for (int cut = 0; cut < 2; ++cut) programs[shine][cut] = Link(shine == 1, cut == 1);
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    // The vertex array remembers the buffer bound at each glVertexAttribPointer call, so vbo must
    // be bound first. Draw can then refill the buffer without describing the layout again.
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(UiVertex), reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(UiVertex),
                          reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    // One opaque white pixel: multiplied by the vertex colour it changes nothing, so untextured
    // quads share the textured path.
    const uint32_t pixel = 0xffffffffu;
    glGenTextures(1, &white);
    glBindTexture(GL_TEXTURE_2D, white);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, &pixel);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  }
  GLuint Bind(const UiDrawCommand& c) {
    if (c.nativeTexture != 0) return c.nativeTexture;
    // A buffer too short for its size would be read past its end, so it falls back to white; 64 by
    // 64 needs 16384 bytes. The cast makes the product a size_t, so it cannot overflow int.
    if (!c.texture || c.texture->width <= 0 || c.texture->height <= 0 ||
        c.texture->pixels.size() < static_cast<size_t>(c.texture->width) * c.texture->height * 4)
      return white;
    Texture& t = textures[c.texture];
    // The cache key is an address, which a new image can reuse once the old one is freed. A hit
    // therefore needs a live keep as well as a version at least as new; otherwise the pixels are
    // uploaded again into the same name.
    if (t.name != 0 && t.version >= c.version && !t.keep.expired()) return t.name;
    if (t.name == 0) glGenTextures(1, &t.name);
    glBindTexture(GL_TEXTURE_2D, t.name);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, c.texture->width, c.texture->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 c.texture->pixels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    t.version = c.version;
    t.keep = c.keep;
    return t.name;
  }
  void Stencil(const UiDrawCommand& c) {
    GLboolean write = c.colorWrite ? GL_TRUE : GL_FALSE;
    glColorMask(write, write, write, write);
    if (c.stencil == StencilOp::Test && c.stencilLevel == 0) {
      glDisable(GL_STENCIL_TEST);
      return;
    }
    glEnable(GL_STENCIL_TEST);
    switch (c.stencil) {
      case StencilOp::Test:
        glStencilFunc(GL_EQUAL, c.stencilLevel, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
        break;
      // Push raises the count only where the enclosing masks already overlap, so nested masks
      // intersect. A push at level 0 writes 1 and its children test for 1; a push at level 1
      // writes 2, but only inside the first shape.
      case StencilOp::PushMask:
        glStencilFunc(GL_EQUAL, c.stencilLevel, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_INCR);
        break;
      case StencilOp::PopMask:
        // Pop must draw the same shape at the same level as its push: at level 1 it finds 2 and
        // puts back 1, so the next sibling starts from the old count.
        glStencilFunc(GL_EQUAL, c.stencilLevel + 1, 0xff);
        glStencilOp(GL_KEEP, GL_KEEP, GL_DECR);
        break;
    }
  }
  void Purge() {
    for (auto it = textures.begin(); it != textures.end();) {
      if (it->second.keep.expired()) {
        glDeleteTextures(1, &it->second.name);
        it = textures.erase(it);
      } else {
        ++it;
      }
    }
  }
};

UiRenderer::UiRenderer() : impl(std::make_unique<Impl>()) {}

UiRenderer::~UiRenderer() {
  if (impl->context && impl->context == SDL_GL_GetCurrentContext()) impl->Release();
}

bool UiRenderer::ContextCurrent() { return SDL_GL_GetCurrentContext() != nullptr; }

void UiRenderer::Draw(const UiDrawList& list, IVec2 screen) {
  void* context = SDL_GL_GetCurrentContext();
  if (!context || screen.x <= 0 || screen.y <= 0) return;
  if (context != impl->context) {
    // Objects of another context are not ours to delete.
    impl->Forget();
    impl->context = context;
  }
  if (!impl->programs[0][0].id) impl->Setup();
  // Runs before the empty-list return, so textures of dead pictures are freed even when there is
  // nothing to draw.
  impl->Purge();
  if (list.Vertices().empty()) return;

  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glEnable(GL_BLEND);
  // Alpha has its own factors so that an opaque target stays opaque: 0.5 over 1 gives 0.5 + 1 *
  // 0.5 = 1, where the colour factors would give 0.75.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  // Mask shapes cut only where their picture is solid, so rounded corners stay round.
  constexpr float kMaskAlphaClip = 0.01f;
  for (auto& byCut : impl->programs)
    for (const Impl::Program& p : byCut) {
      // Other code may have changed the program since the last Draw, so the remembered one is
      // dropped to force a real glUseProgram.
      impl->current = nullptr;
      impl->Use(p);
      glUniform2f(p.screen, static_cast<float>(screen.x), static_cast<float>(screen.y));
      glUniform1i(p.texture, 0);
      glUniform1f(p.alphaClip, kMaskAlphaClip);
    }
  impl->stencil = StencilBits() > 0;
  if (impl->stencil) {
    // The depth goes with it: the UI is drawn over the finished picture and nothing reads the depth after it, and
    // clearing the stencil alone has to keep each pixel's depth bits, a slower pass over the buffer in software.
    glDisable(GL_SCISSOR_TEST);
    // glClear obeys the scissor and the write masks, so the scissor test is off and both masks are
    // open before it. Depth writes close again for the quads.
    glStencilMask(0xff);
    glClearStencil(0);
    glDepthMask(GL_TRUE);
    glClear(GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glDepthMask(GL_FALSE);
  }
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(impl->vao);
  glBindBuffer(GL_ARRAY_BUFFER, impl->vbo);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.Vertices().size() * sizeof(UiVertex)),
               list.Vertices().data(), GL_STREAM_DRAW);
  for (const UiDrawCommand& c : list.Commands()) {
    if (c.count == 0) continue;
    if (c.clip) {
      if (c.clipRect.Empty()) continue;
      glEnable(GL_SCISSOR_TEST);
      glScissor(static_cast<GLint>(std::floor(c.clipRect.x)), static_cast<GLint>(std::floor(c.clipRect.y)),
                static_cast<GLsizei>(std::ceil(c.clipRect.width)), static_cast<GLsizei>(std::ceil(c.clipRect.height)));
    } else {
      glDisable(GL_SCISSOR_TEST);
    }
    // Without a stencil a mask cannot cut. One that also paints nothing is skipped, while a
    // visible one is still drawn as a plain quad.
    if (c.stencil != StencilOp::Test && !impl->stencil && !c.colorWrite) continue;
    const UiShine& sh = c.shine;
    // Discarded pixels never reach the stencil operation, which is how the clear parts of a
    // picture stay out of the mask.
    const bool cut = impl->stencil && c.stencil != StencilOp::Test;
    const Impl::Program& program = impl->programs[sh.on ? 1 : 0][cut ? 1 : 0];
    impl->Use(program);
    if (impl->stencil) impl->Stencil(c);
    glBindTexture(GL_TEXTURE_2D, impl->Bind(c));
    if (sh.on) {
      // Uniforms belong to the program in use, so this has to follow Use. The band is placed by
      // 0.8 x + 0.2 y across the rectangle: location 0 centres it on the lower left corner, 0.5 on
      // the middle and 1 on the upper right corner.
      glUniform4f(program.shine, sh.location, sh.width, sh.emission, 1.0f);
      glUniform4f(program.shineRect, sh.rect.x, sh.rect.y, sh.rect.width, sh.rect.height);
    }
    glDrawArrays(GL_TRIANGLES, static_cast<GLint>(c.first), static_cast<GLsizei>(c.count));
  }
  // Left as they are, scissor, stencil test and colour mask would limit later drawing, and closed
  // depth writes would stop a later depth clear.
  glDisable(GL_SCISSOR_TEST);
  glDisable(GL_STENCIL_TEST);
  glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  glBindVertexArray(0);
  glDepthMask(GL_TRUE);
}

}  // namespace bay
