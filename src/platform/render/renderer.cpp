#include "platform/render/renderer.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/render/effect_geometry.h"
#include "platform/render/frame_probe.h"
#include "platform/render/detail/gl.h"
#include "platform/render/gpu_vertex.h"
#include "platform/render/light.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/physics_render_poses.h"
#include "platform/render/projector.h"
#include "platform/render/render_settings.h"
#include "platform/render/shader_library.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/render/static_batcher.h"
#include "platform/render/window.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace bay {
namespace {

Renderer* currentRenderer = nullptr;

// Shadow map pixels are the largest cost of a frame in software, so only the top level pays for 2048.
constexpr QualityLevel kQualityLevels[Renderer::kQualityLevelCount] = {
    {false, 512, 30, 0.5f}, {false, 512, 30, 0.65f}, {false, 512, 30, 0.8f}, {true, 512, 30, 0.8f},
    {true, 1024, 40, 0.9f}, {true, 1024, 40, 1.0f},  {true, 1024, 50, 1.0f}, {true, 1536, 50, 1.0f},
    {true, 1536, 60, 1.0f}, {true, 2048, 70, 1.0f},
};
constexpr float kShadowDepthRange = 400;  ///< Casters this far towards the sun still cast (m).
constexpr float kShadowBiasConstant = 2.0f;
constexpr float kShadowBiasSlope = 3.0f;
constexpr float kShadowSoftness = 0.75f;  ///< Filter tap spacing (texels).
constexpr float kShadowSizeStep = 4;      ///< The shadow square's half side grows in these steps (m).
constexpr float kShadowBandMargin = 0.5f;  ///< Beyond the heights of what takes shadows, the map still reaches (m).
constexpr float kShadowReachFromHeight = 15;  ///< Below this camera height (m) the shadows reach the quality's way.
/// A draw whose bounds start this far beyond the shadows' reach (m) takes none: the pixel's distance is measured
/// in single precision, its bounds exactly.
constexpr float kShadowReachMargin = 0.5f;
constexpr float kCasterMarginTexels = 3;  ///< Casters this close (shadow-map texels) outside what takes shadows still cast.

Vec3 ToLinear(const Vec3& c) {
  Vec3 k = glm::max(c, Vec3(0));
  return k * k;
}
Vec4 ToLinear(const Vec4& c) { return Vec4(ToLinear(Vec3(c)), c.w); }

unsigned VariantOf(const Material& m) {
  unsigned v = m.texture ? kVariantTextured : 0u;
  if (m.shading == Shading::Unlit) return v | kVariantUnlit;
  if (m.shading == Shading::Water) return v | kVariantWater;
  return v;
}

/// A colour's alpha below one blends whether or not the material says so: rules fade shared materials by alpha alone.
bool IsTransparent(const Material& m) { return m.transparent || m.shading == Shading::Water || m.color.w < 1.0f; }

/// A solid surface faded by its colour's alpha alone, as a tree between the view and the hero is: it is to look like
/// its own picture at that strength, so only its nearest faces show, not the parts it hides when solid.
bool IsFadedSolid(const Material& m) {
  return !m.transparent && m.shading != Shading::Water && m.blend == BlendMode::Alpha && m.color.w < 1.0f;
}

}  // namespace

struct DrawItem {
  Material* material = nullptr;
  Mesh* mesh = nullptr;  ///< Bound through the mesh; else `vao`.
  unsigned vao = 0;
  Mat4 model{1.0f};
  uint32_t first = 0, count = 0;
  float distance = 0;  ///< Sort key: from the eye to the centre, less a picture's order for effects.
  float nearest = 0, farthest = 0;  ///< From the eye to the nearest and farthest points of its bounds.
  int stage = 0;  ///< Among transparent draws: before the faded solids, a faded solid, or wholly before them.
  int bones = -1;  ///< Offset in the frame's bone palette, for skinned draws.
  bool receiveShadows = true;
  bool twoSided = false;
  bool boundsHold = false;  ///< `nearest` is no farther than any point it draws (its vertices do not move).
  unsigned variant = 0;
};

struct ViewState {
  Mat4 view{1.0f}, projection{1.0f}, viewProj{1.0f};
  Vec3 position{0}, forward{0, 0, 1};
  bool orthographic = false;
  bool shadowsOn = false;
  Mat4 shadowMatrix{1.0f};
  float shadowDistance = 0;
  float shadowTexel = 0;
  float shadowStrength = 0;
  Vec3 sunDir{0, 1, 0};  ///< Towards the sun.
  Vec3 sunColor{0};
  int pointCount = 0;
  std::array<Vec4, Light::kMaxPointLights> pointPos{};
  std::array<Vec3, Light::kMaxPointLights> pointColor{};
  RenderSettings settings;
  uint64_t stamp = 0;

  /// How far a point lies from the eye, for sorting. In an orthographic view (a map seen from above) every point
  /// is seen along the same direction, so only the depth along it tells what covers what.
  float DistanceTo(const Vec3& p) const {
    return orthographic ? Dot(p - position, forward) : Distance(p, position);
  }
  /// Sets the item's sort distance and how near and far the box reaches, measured as `DistanceTo` does.
  void Place(DrawItem& item, const Aabb& box) const {
    item.distance = DistanceTo(box.Center());
    if (orthographic) {
      const Vec3 c = box.Center() - position, e = box.Extents();
      const float reach = std::abs(forward.x) * e.x + std::abs(forward.y) * e.y + std::abs(forward.z) * e.z;
      item.nearest = Dot(c, forward) - reach;
      item.farthest = Dot(c, forward) + reach;
      return;
    }
    item.nearest = Distance(glm::clamp(position, box.min, box.max), position);
    const Vec3 far = glm::max(glm::abs(box.min - position), glm::abs(box.max - position));
    item.farthest = Length(far);
  }
};

/// Where a shadow caster can darken what the view shows: the light-space outline of the part of the view that takes
/// shadows, drawn out along the sun's rays. The shadow map's square around that outline holds more, which nothing
/// visible reads. Without planes it holds everything.
struct CasterVolume {
  std::vector<Vec4> planes;  ///< Normal inward: ax + by + cz + d >= 0 inside.
  bool Intersects(const Aabb& b) const {
    const Vec3 c = b.Center(), e = b.Extents();
    for (const Vec4& p : planes) {
      const float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
      if (Dot(Vec3(p), c) + p.w < -r) return false;
    }
    return true;
  }
};

struct Renderer::Impl {
  ShaderLibrary shaders;
  uint32_t generation = 0;
  GLuint emptyVao = 0, whiteTexture = 0;
  GLuint shadowFbo = 0, shadowTexture = 0;
  int shadowResolution = 0;
  GLuint sceneFbo = 0, sceneColor = 0, sceneDepth = 0;
  IVec2 sceneSize{0};
  GLuint effectVao = 0, effectVertexBuffer = 0, effectIndexBuffer = 0;
  EffectGeometry effects;
  std::vector<DrawItem> opaque, transparent, casters;
  std::vector<Mat4> bonePalette, scratchBones;
  std::vector<MeshRenderer*> toBatch;
  Aabb receivers;  ///< Around what the colour pass draws that takes shadows.
  CasterVolume casterVolume;  ///< What the shadow pass gathers must reach into.
  ViewState view;
  uint64_t stampCounter = 0;
  std::string error;  ///< The first program that failed to build.

  void PrepareContext();
  void EnsureShadowMap(int resolution);
  void EnsureSceneTarget(IVec2 size);
  void ReleaseAll();
};

void Renderer::Impl::PrepareContext() {
  if (generation == GlContextGeneration()) return;
  *this = Impl{};
  generation = GlContextGeneration();
  glGenVertexArrays(1, &emptyVao);
  glGenTextures(1, &whiteTexture);
  glBindTexture(GL_TEXTURE_2D, whiteTexture);
  const uint8_t white[4] = {255, 255, 255, 255};
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glGenVertexArrays(1, &effectVao);
  glGenBuffers(1, &effectVertexBuffer);
  glGenBuffers(1, &effectIndexBuffer);
  glBindVertexArray(effectVao);
  glBindBuffer(GL_ARRAY_BUFFER, effectVertexBuffer);
  SetupVertexLayout();
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, effectIndexBuffer);
  glBindVertexArray(0);
}

void Renderer::Impl::EnsureShadowMap(int resolution) {
  if (shadowResolution == resolution && shadowFbo) return;
  if (shadowTexture) glDeleteTextures(1, &shadowTexture);
  if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
  glGenTextures(1, &shadowTexture);
  glBindTexture(GL_TEXTURE_2D, shadowTexture);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, resolution, resolution, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
               nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  glGenFramebuffers(1, &shadowFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
  GLenum none = GL_NONE;
  glDrawBuffers(1, &none);
  glReadBuffer(GL_NONE);
  shadowResolution = resolution;
}

void Renderer::Impl::EnsureSceneTarget(IVec2 size) {
  if (sceneSize == size && sceneFbo) return;
  if (sceneColor) glDeleteTextures(1, &sceneColor);
  if (sceneDepth) glDeleteRenderbuffers(1, &sceneDepth);
  if (sceneFbo) glDeleteFramebuffers(1, &sceneFbo);
  glGenTextures(1, &sceneColor);
  glBindTexture(GL_TEXTURE_2D, sceneColor);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glGenRenderbuffers(1, &sceneDepth);
  glBindRenderbuffer(GL_RENDERBUFFER, sceneDepth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
  glGenFramebuffers(1, &sceneFbo);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneFbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, sceneColor, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, sceneDepth);
  sceneSize = size;
}

void Renderer::Impl::ReleaseAll() {
  if (generation == 0 || generation != GlContextGeneration()) return;
  GLuint textures[] = {whiteTexture, shadowTexture, sceneColor};
  glDeleteTextures(3, textures);
  GLuint fbos[] = {shadowFbo, sceneFbo};
  glDeleteFramebuffers(2, fbos);
  glDeleteRenderbuffers(1, &sceneDepth);
  GLuint buffers[] = {effectVertexBuffer, effectIndexBuffer};
  glDeleteBuffers(2, buffers);
  GLuint vaos[] = {emptyVao, effectVao};
  glDeleteVertexArrays(2, vaos);
}

Renderer::Renderer(Window* w) : impl(std::make_unique<Impl>()), window(w) {
  static const PhysicsRenderPoses physicsPoses;
  poseProvider = &physicsPoses;
  currentRenderer = this;
}

Renderer::~Renderer() {
  impl->ReleaseAll();
  if (currentRenderer == this) currentRenderer = nullptr;
}

Renderer* Renderer::Current() { return currentRenderer; }

void Renderer::SetQualityLevel(int level) { quality = Clamp(level, 0, kQualityLevelCount - 1); }

QualityLevel Renderer::QualityAt(int level) { return kQualityLevels[Clamp(level, 0, kQualityLevelCount - 1)]; }

void Renderer::SetRenderScale(float s) { renderScale = std::isfinite(s) ? Clamp(s, 0.25f, 1.0f) : 1.0f; }

void Renderer::OnSceneUnloaded(Scene& scene) { RenderSettings::Forget(scene); }

namespace {

Mat4 DrawMatrix(const Transform& t, const RenderPoseProvider* provider) {
  Mat4 m;
  if (provider && provider->RenderMatrix(t, m)) return m;
  return t.LocalToWorld();
}

bool InCullingMask(const Camera& camera, int layer) {
  return (camera.cullingMask & (1u << Clamp(layer, 0, kLayerCount - 1))) != 0;
}

bool LayerVisible(const Camera& camera, const ViewState& view, int layer, const Aabb& b) {
  if (!InCullingMask(camera, layer)) return false;
  const int l = Clamp(layer, 0, kLayerCount - 1);
  float limit = camera.layerCullDistances[static_cast<size_t>(l)];
  if (limit <= 0) return true;
  Vec3 nearest = glm::clamp(view.position, b.min, b.max);
  float d = camera.layerCullSpherical ? Distance(nearest, view.position) : Dot(nearest - view.position, view.forward);
  return d <= limit;
}

void SetViewUniforms(SurfaceProgram& p, const ViewState& v, bool depthPass) {
  if (p.frameStamp == v.stamp) return;
  p.frameStamp = v.stamp;
  glUniformMatrix4fv(p.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
  if (depthPass) return;
  glUniform3fv(p.cameraPos, 1, glm::value_ptr(v.position));
  const RenderSettings& s = v.settings;
  glUniform3f(p.fog, s.fogStart, s.fogEnd, s.fog ? 1.0f : 0.0f);
  glUniform3fv(p.fogColor, 1, glm::value_ptr(ToLinear(s.fogColor)));
  glUniformMatrix4fv(p.shadowMatrix, 1, GL_FALSE, glm::value_ptr(v.shadowMatrix));
  glUniform3fv(p.sunDir, 1, glm::value_ptr(v.sunDir));
  glUniform3fv(p.sunColor, 1, glm::value_ptr(v.sunColor));
  glUniform3fv(p.ambientSky, 1, glm::value_ptr(ToLinear(s.ambientSky) * s.ambientIntensity));
  glUniform3fv(p.ambientGround, 1, glm::value_ptr(ToLinear(s.ambientGround) * s.ambientIntensity));
  glUniform4fv(p.pointPos, Light::kMaxPointLights, glm::value_ptr(v.pointPos[0]));
  glUniform3fv(p.pointColor, Light::kMaxPointLights, glm::value_ptr(v.pointColor[0]));
  glUniform1i(p.pointCount, v.pointCount);
  glUniform1f(p.time, static_cast<float>(Time::Now()));
  glUniform3fv(p.skyTop, 1, glm::value_ptr(ToLinear(s.skyTop)));
  glUniform3fv(p.skyHorizon, 1, glm::value_ptr(ToLinear(s.skyHorizon)));
}

}  // namespace

/// One camera's (or the shadow map's) list of draws, and how to issue them.
class ViewPass {
 public:
  ViewPass(Renderer::Impl& impl, RenderStats& stats, const RenderPoseProvider* poses)
      : impl(impl), stats(stats), poses(poses) {}

  void Collect(const Camera& camera, const Frustum& frustum, bool shadowPass);
  /// Blends each projector's picture over the opaque surfaces inside its volume.
  void DrawProjectors(const Camera& camera, const glm::ivec4& viewport);
  void Draw(std::vector<DrawItem>& items, bool depthPass, bool blend);

 private:
  void Add(std::vector<DrawItem>& list, DrawItem item) { list.push_back(item); }
  Renderer::Impl& impl;
  RenderStats& stats;
  const RenderPoseProvider* poses;
};

void ViewPass::Collect(const Camera& camera, const Frustum& frustum, bool shadowPass) {
  ViewState& v = impl.view;
  auto& opaque = shadowPass ? impl.casters : impl.opaque;
  auto& transparent = impl.transparent;
  opaque.clear();
  if (!shadowPass) {
    transparent.clear();
    impl.receivers = Aabb{};
  }

  for (auto& cell : StaticBatcher::Shared().Cells()) {
    // A view of a few layers (the map, the overlays) passes over the city's cells without testing their bounds.
    const bool masked = !shadowPass && !(cell->layers & camera.cullingMask);
    if (cell->ranges.empty() || masked || !frustum.Intersects(cell->bounds)) {
      stats.culled += static_cast<int>(cell->ranges.size());
      continue;
    }
    if (shadowPass) {
      // All casters of a cell in one call; per-layer masks do not apply to shadows.
      // Neighbouring blocks that reach the map merge into one call.
      for (const StaticBatcher::ShadowBlock& block : cell->shadowBlocks) {
        if (!frustum.Intersects(block.bounds) || !impl.casterVolume.Intersects(block.bounds)) continue;
        if (!opaque.empty() && opaque.back().vao == cell->shadowVao &&
            opaque.back().first + opaque.back().count == block.first) {
          opaque.back().count += block.count;
          continue;
        }
        DrawItem item;
        item.vao = cell->shadowVao;
        item.first = block.first;
        item.count = block.count;
        opaque.push_back(item);
      }
      continue;
    }
    for (const StaticBatcher::Range& r : cell->ranges) {
      if (!LayerVisible(camera, v, r.layer, r.bounds) || !frustum.Intersects(r.bounds)) {
        ++stats.culled;
        continue;
      }
      ++stats.visible;
      DrawItem item;
      item.material = r.material.get();
      item.vao = cell->vao;
      item.first = r.first;
      item.count = r.count;
      item.receiveShadows = r.receiveShadows;
      item.variant = VariantOf(*item.material) | (r.flat ? static_cast<unsigned>(kVariantFlat) : 0u);
      item.twoSided = item.material->doubleSided;
      item.boundsHold = true;
      v.Place(item, r.bounds);
      if (r.receiveShadows) impl.receivers.Encapsulate(r.bounds);
      (IsTransparent(*item.material) ? transparent : opaque).push_back(item);
    }
  }

  for (MeshRenderer* r : RenderList<MeshRenderer>::Items()) {
    Mesh* mesh = r->DrawnMesh();
    if (!mesh || r->materials.empty()) continue;
    if (shadowPass ? !r->castShadows : !r->drawnInViews) continue;
    // Its layer is checked before its pose is, which walks up to the body that carries it.
    if (!shadowPass && !InCullingMask(camera, r->Owner().layer)) {
      ++stats.culled;
      continue;
    }
    Mat4 model = DrawMatrix(r->GetTransform(), poses);
    Aabb b = mesh->LocalBounds().Transformed(model);
    int layer = r->Owner().layer;
    if (shadowPass && !impl.casterVolume.Intersects(b)) continue;
    if (!frustum.Intersects(b) || (!shadowPass && !LayerVisible(camera, v, layer, b))) {
      ++stats.culled;
      continue;
    }
    if (!shadowPass) {
      ++stats.visible;
      if (r->receiveShadows) impl.receivers.Encapsulate(b);
    }
    for (int s = 0; s < mesh->SubMeshCount(); ++s) {
      Material* m = r->MaterialAt(s);
      if (!m) continue;
      SubMesh sub = mesh->SubMeshAt(s);
      if (shadowPass && (!m->castShadows || IsTransparent(*m))) continue;
      DrawItem item;
      item.material = m;
      item.mesh = mesh;
      item.model = model;
      item.first = sub.firstIndex;
      item.count = sub.indexCount;
      item.receiveShadows = r->receiveShadows;
      item.variant = shadowPass ? static_cast<unsigned>(kVariantDepth) : VariantOf(*m);
      item.twoSided = m->doubleSided;
      item.boundsHold = true;
      v.Place(item, b);
      (!shadowPass && IsTransparent(*m) ? transparent : opaque).push_back(item);
    }
  }

  for (SkinnedMeshRenderer* r : RenderList<SkinnedMeshRenderer>::Items()) {
    if (!r->mesh || r->materials.empty()) continue;
    if (shadowPass ? !r->castShadows : !r->drawnInViews) continue;
    // Its bounds read every bone's pose.
    if (!shadowPass && !InCullingMask(camera, r->Owner().layer)) {
      ++stats.culled;
      continue;
    }
    Aabb b = r->WorldBounds();
    const float away = Length(b.Center() - v.position);
    if (shadowPass && r->shadowCastDistance > 0 && away > r->shadowCastDistance) continue;
    Mesh* drawn = r->DrawnMesh(away);
    if (shadowPass && !impl.casterVolume.Intersects(b)) continue;
    if (!frustum.Intersects(b) || (!shadowPass && !LayerVisible(camera, v, r->Owner().layer, b))) {
      ++stats.culled;
      continue;
    }
    if (!shadowPass && r->receiveShadows) impl.receivers.Encapsulate(b);
    int offset = static_cast<int>(impl.bonePalette.size());
    r->ComputeSkinMatrices(impl.scratchBones, poses);
    impl.bonePalette.insert(impl.bonePalette.end(), impl.scratchBones.begin(), impl.scratchBones.end());
    for (int s = 0; s < drawn->SubMeshCount(); ++s) {
      Material* m = r->MaterialAt(s);
      if (!m) continue;
      if (shadowPass && (!m->castShadows || IsTransparent(*m))) continue;
      SubMesh sub = drawn->SubMeshAt(s);
      DrawItem item;
      item.material = m;
      item.mesh = drawn;
      item.first = sub.firstIndex;
      item.count = sub.indexCount;
      item.bones = offset;
      item.receiveShadows = r->receiveShadows;
      item.variant = kVariantSkinned | (drawn->BlendsTwoBones() ? static_cast<unsigned>(kVariantTwoBones) : 0u) |
                     (shadowPass ? kVariantDepth : VariantOf(*m));
      item.twoSided = m->doubleSided;
      v.Place(item, b);
      (!shadowPass && IsTransparent(*m) ? transparent : opaque).push_back(item);
    }
  }

  if (shadowPass) return;
  EffectGeometry& fx = impl.effects;
  fx.Clear();
  EffectView ev{v.position, Vec3(glm::inverse(v.view)[0]), Vec3(glm::inverse(v.view)[1]), v.forward};
  for (EffectRenderer* e : RenderList<EffectRenderer>::Items()) {
    int layer = Clamp(e->Owner().layer, 0, kLayerCount - 1);
    if (!(camera.cullingMask & (1u << layer))) continue;
    e->AppendGeometry(ev, fx);
    fx.End();
  }
  if (!fx.batches.empty()) {
    glBindVertexArray(impl.effectVao);
    glBindBuffer(GL_ARRAY_BUFFER, impl.effectVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx.vertices.size() * sizeof(GpuVertex)), fx.vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(fx.indices.size() * sizeof(uint32_t)),
                 fx.indices.data(), GL_STREAM_DRAW);
    glBindVertexArray(0);
  }
  for (const EffectGeometry::Batch& b : fx.batches) {
    DrawItem item;
    item.material = b.material;
    item.vao = impl.effectVao;
    item.first = b.first;
    item.count = b.count;
    item.receiveShadows = false;
    item.variant = VariantOf(*b.material);
    item.twoSided = true;
    item.distance = v.DistanceTo(b.center);
    item.nearest = item.farthest = item.distance;
    // Effects sort among transparent surfaces by their order first, so higher sprites cover lower ones.
    item.distance -= static_cast<float>(b.order) * 1e4f;
    (IsTransparent(*b.material) ? transparent : opaque).push_back(item);
  }
}

void ViewPass::Draw(std::vector<DrawItem>& items, bool depthPass, bool blend) {
  const ViewState& v = impl.view;
  if (blend) {
    // Faded solids write their depth, which would hide whatever is drawn after them behind them; so they come
    // after every other transparent surface, bar those wholly nearer the eye than all of them, which come after
    // them, clear of their fade. Queues, and a picture's order, sort the surfaces within each of these stages.
    float fadedNearest = std::numeric_limits<float>::infinity();
    for (const DrawItem& item : items)
      if (IsFadedSolid(*item.material)) fadedNearest = std::min(fadedNearest, item.nearest);
    for (DrawItem& item : items)
      item.stage = IsFadedSolid(*item.material) ? 1 : item.farthest < fadedNearest ? 2 : 0;
    std::stable_sort(items.begin(), items.end(), [](const DrawItem& a, const DrawItem& b) {
      if (a.stage != b.stage) return a.stage < b.stage;
      int qa = a.material->renderQueue, qb = b.material->renderQueue;
      if (qa != qb) return qa < qb;
      return a.distance > b.distance;
    });
  } else if (!depthPass) {
    // Near to far, so that the depth test rejects hidden fragments before they are shaded; in software that
    // saves far more than grouping by material would.
    std::stable_sort(items.begin(), items.end(),
                     [](const DrawItem& a, const DrawItem& b) { return a.distance < b.distance; });
  }
  SurfaceProgram* program = nullptr;
  unsigned currentVao = ~0u;
  Material* currentMaterial = nullptr;
  int cullState = -1;
  int blendState = -1;
  const unsigned extra = depthPass ? static_cast<unsigned>(kVariantDepth)
                                   : (v.pointCount > 0 ? static_cast<unsigned>(kVariantPointLights) : 0u);
  for (DrawItem& item : items) {
    // Waves move the water's vertices off its bounds.
    const bool shadowed = v.shadowsOn && item.receiveShadows;
    const bool unshadowed =
        !depthPass && (!shadowed || (item.boundsHold && !(item.variant & kVariantWater) &&
                                     item.nearest > v.shadowDistance + kShadowReachMargin));
    SurfaceProgram* found =
        impl.shaders.Surface(item.variant | extra | (unshadowed ? static_cast<unsigned>(kVariantUnshadowed) : 0u),
                             impl.error);
    if (!found) return;
    SurfaceProgram& p = *found;
    if (&p != program) {
      program = &p;
      glUseProgram(p.program);
      SetViewUniforms(p, v, depthPass);
      currentMaterial = nullptr;
    }
    if (item.mesh) {
      item.mesh->Bind();
      currentVao = ~0u;
    } else if (item.vao != currentVao) {
      glBindVertexArray(item.vao);
      currentVao = item.vao;
    }
    int wantCull = item.twoSided ? 0 : 1;
    if (wantCull != cullState) {
      if (wantCull)
        glEnable(GL_CULL_FACE);
      else
        glDisable(GL_CULL_FACE);
      cullState = wantCull;
    }
    glUniformMatrix4fv(p.model, 1, GL_FALSE, glm::value_ptr(item.bones >= 0 ? Mat4(1.0f) : item.model));
    if (item.bones >= 0)
      glUniformMatrix4fv(p.bones, SkinnedMeshRenderer::kMaxBones, GL_FALSE,
                         glm::value_ptr(impl.bonePalette[static_cast<size_t>(item.bones)]));
    if (!depthPass) {
      Mat3 nm = item.bones >= 0 ? Mat3(1.0f) : glm::transpose(glm::inverse(Mat3(item.model)));
      glUniformMatrix3fv(p.normalMatrix, 1, GL_FALSE, glm::value_ptr(nm));
      glUniform4f(p.shadowParams, shadowed ? 1.0f : 0.0f, v.shadowStrength, v.shadowTexel, v.shadowDistance);
      Material* m = item.material;
      if (m != currentMaterial) {
        currentMaterial = m;
        glUniform4fv(p.color, 1, glm::value_ptr(ToLinear(m->color)));
        glUniform3fv(p.emission, 1, glm::value_ptr(ToLinear(m->emission)));
        glUniform4f(p.uvST, m->textureScale.x, m->textureScale.y, m->textureOffset.x, m->textureOffset.y);
        glUniform1f(p.useVertexColor, m->vertexColors ? 1.0f : 0.0f);
        glUniform1f(p.doubleSided, m->doubleSided ? 1.0f : 0.0f);
        glUniform3f(p.wave, m->waveHeight, m->waveLength, m->waveSpeed);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, m->texture ? m->texture->GlTexture() : impl.whiteTexture);
        if (blend) {
          int wantBlend = m->blend == BlendMode::Additive ? 1 : 0;
          if (wantBlend != blendState) {
            if (wantBlend)
              glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            else
              glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            blendState = wantBlend;
          }
        }
      }
      stats.triangles += static_cast<int>(item.count / 3);
      ++stats.drawCalls;
    } else {
      ++stats.shadowDrawCalls;
      stats.shadowTriangles += static_cast<int>(item.count / 3);
    }
    const auto drawn = reinterpret_cast<void*>(static_cast<uintptr_t>(item.first) * sizeof(uint32_t));
    const bool fadedSolid = blend && IsFadedSolid(*item.material);
    if (fadedSolid) {
      // Its depth first, so that the colour lands on its nearest faces alone: one ball of leaves does not show
      // through another, nor the trunk through the leaves. The same program gives the very same depths.
      glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
      glDepthMask(GL_TRUE);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.count), GL_UNSIGNED_INT, drawn);
      glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
      glDepthMask(GL_FALSE);
      ++stats.drawCalls;
    }
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(item.count), GL_UNSIGNED_INT, drawn);
  }
  glBindVertexArray(0);
}

void ViewPass::DrawProjectors(const Camera& camera, const glm::ivec4& viewport) {
  const auto& projectors = RenderList<Projector>::Items();
  if (projectors.empty()) return;
  const ViewState& v = impl.view;
  DecalProgram& d = impl.shaders.Decal();
  glUseProgram(d.program);
  glUniformMatrix4fv(d.viewProj, 1, GL_FALSE, glm::value_ptr(v.viewProj));
  glUniform1i(d.texture, 0);
  glEnable(GL_BLEND);
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
  glDepthMask(GL_FALSE);
  glEnable(GL_POLYGON_OFFSET_FILL);
  glPolygonOffset(-1, -2);
  glEnable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  for (Projector* p : projectors) {
    Mat4 pv = p->ViewProjection();
    Mat4 inverse = glm::inverse(pv);
    Aabb volume;
    // Fragments outside the volume's rectangle on screen are never shaded.
    bool onScreen = true;
    glm::vec2 lo{1e9f}, hi{-1e9f};
    for (int i = 0; i < 8; ++i) {
      Vec4 c = inverse * Vec4(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1, 1);
      Vec3 corner = Vec3(c) / c.w;
      volume.Encapsulate(corner);
      Vec4 clip = v.viewProj * Vec4(corner, 1);
      if (clip.w <= 0.001f) {
        onScreen = false;
        continue;
      }
      glm::vec2 ndc = glm::vec2(clip) / clip.w;
      lo = glm::min(lo, ndc);
      hi = glm::max(hi, ndc);
    }
    if (!Frustum(v.viewProj).Intersects(volume)) continue;
    glm::ivec4 rect = viewport;
    if (onScreen) {
      lo = glm::clamp(lo, glm::vec2(-1), glm::vec2(1));
      hi = glm::clamp(hi, glm::vec2(-1), glm::vec2(1));
      int x0 = viewport.x + FloorToInt((lo.x * 0.5f + 0.5f) * static_cast<float>(viewport.z));
      int y0 = viewport.y + FloorToInt((lo.y * 0.5f + 0.5f) * static_cast<float>(viewport.w));
      int x1 = viewport.x + CeilToInt((hi.x * 0.5f + 0.5f) * static_cast<float>(viewport.z));
      int y1 = viewport.y + CeilToInt((hi.y * 0.5f + 0.5f) * static_cast<float>(viewport.w));
      rect = {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    }
    if (rect.z == 0 || rect.w == 0) continue;
    glScissor(rect.x, rect.y, rect.z, rect.w);
    glUniformMatrix4fv(d.projector, 1, GL_FALSE, glm::value_ptr(pv));
    Vec4 color = glm::clamp(p->color, Vec4(0), Vec4(1));
    glUniform4fv(d.color, 1, glm::value_ptr(color));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D,
                  p->texture ? p->texture->GlTexture() : ParticleSystem::DefaultMaterial()->texture->GlTexture());
    auto receives = [&](int layer) {
      int l = Clamp(layer, 0, kLayerCount - 1);
      return !(p->ignoreLayers & (1u << l)) && (camera.cullingMask & (1u << l));
    };
    glUniformMatrix4fv(d.model, 1, GL_FALSE, glm::value_ptr(Mat4(1.0f)));
    for (auto& cell : StaticBatcher::Shared().Cells()) {
      if (cell->ranges.empty() || !Frustum(pv).Intersects(cell->bounds)) continue;
      glBindVertexArray(cell->vao);
      for (const StaticBatcher::Range& r : cell->ranges) {
        if (!receives(r.layer) || IsTransparent(*r.material) || !Frustum(pv).Intersects(r.bounds)) continue;
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(r.count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(r.first) * sizeof(uint32_t)));
        ++stats.drawCalls;
      }
    }
    for (MeshRenderer* r : RenderList<MeshRenderer>::Items()) {
      Mesh* mesh = r->DrawnMesh();
      if (!mesh || r->materials.empty() || !r->drawnInViews || !receives(r->Owner().layer)) continue;
      Mat4 model = DrawMatrix(r->GetTransform(), poses);
      if (!Frustum(pv).Intersects(mesh->LocalBounds().Transformed(model))) continue;
      glUniformMatrix4fv(d.model, 1, GL_FALSE, glm::value_ptr(model));
      mesh->Bind();
      for (int s = 0; s < mesh->SubMeshCount(); ++s) {
        Material* m = r->MaterialAt(s);
        if (!m || IsTransparent(*m)) continue;
        if (m->doubleSided) glDisable(GL_CULL_FACE);
        SubMesh sub = mesh->SubMeshAt(s);
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(sub.firstIndex) * sizeof(uint32_t)));
        glEnable(GL_CULL_FACE);
        ++stats.drawCalls;
      }
    }
  }
  glBindVertexArray(0);
  glScissor(viewport.x, viewport.y, viewport.z, viewport.w);
  glDisable(GL_POLYGON_OFFSET_FILL);
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
}

namespace {

/// The corners of the part of the view that receives shadows, from the near plane to `distance`.
std::array<Vec3, 8> ShadowSlice(const Camera& camera, float distance) {
  const Transform& t = camera.GetTransform();
  float tanY = std::tan(camera.fieldOfView * 0.5f * kDeg2Rad);
  float tanX = tanY * camera.Aspect();
  std::array<Vec3, 8> corners;
  float depths[2] = {camera.nearClip, std::min(distance, camera.farClip)};
  for (int i = 0; i < 8; ++i) {
    float z = depths[i / 4];
    Vec3 local{(i & 1 ? 1.0f : -1.0f) * tanX * z, (i & 2 ? 1.0f : -1.0f) * tanY * z, z};
    corners[static_cast<size_t>(i)] = t.Position() + t.Rotation() * local;
  }
  return corners;
}

/// The part of the slice between two heights: its corners inside the band and the points where its edges cross the
/// band's planes. Fitting the shadow map to these leaves out the slice's reach under the ground and above the
/// roofs, where nothing takes a shadow. Returns the whole slice when the band misses it.
std::vector<Vec3> SliceInBand(const std::array<Vec3, 8>& corners, float low, float high) {
  std::vector<Vec3> points;
  for (const Vec3& c : corners)
    if (c.y >= low && c.y <= high) points.push_back(c);
  // Corners i and i ^ bit share an edge: bits 0 and 1 are the sides, bit 2 near and far.
  for (int i = 0; i < 8; ++i)
    for (int bit : {1, 2, 4}) {
      int j = i ^ bit;
      if (j < i) continue;
      const Vec3& a = corners[static_cast<size_t>(i)];
      const Vec3& b = corners[static_cast<size_t>(j)];
      for (float y : {low, high})
        if ((a.y - y) * (b.y - y) < 0) points.push_back(a + (b - a) * ((y - a.y) / (b.y - a.y)));
    }
  if (points.empty()) points.assign(corners.begin(), corners.end());
  return points;
}

/// The caster volume around points of the view's shadowed part: the convex outline of the points as the sun sees
/// them (x and y of `lightView`, a rotation), each edge pushed out by `margin` (m) for the texels that filtering
/// reads beside a point.
CasterVolume CasterVolumeAround(const std::vector<Vec3>& points, const Mat4& lightView, float margin) {
  if (points.size() < 3) return {};
  std::vector<glm::vec2> p;
  p.reserve(points.size());
  for (const Vec3& c : points) p.emplace_back(Vec3(lightView * Vec4(c, 1)));
  std::sort(p.begin(), p.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  auto turn = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
  // Counter-clockwise hull, lower chain then upper.
  std::vector<glm::vec2> hull(2 * p.size() + 1);
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (size_t i = p.size() - 1, lower = k + 1; i-- > 0;) {
    while (k >= lower && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  CasterVolume volume;
  if (k < 4) return volume;  // Fewer than three corners: no outline to cut by.
  const Vec3 right(lightView[0][0], lightView[1][0], lightView[2][0]);
  const Vec3 up(lightView[0][1], lightView[1][1], lightView[2][1]);
  const Vec3 shift(lightView[3][0], lightView[3][1], 0);
  for (size_t i = 0; i + 1 < k; ++i) {
    const glm::vec2 edge = hull[i + 1] - hull[i];
    const float length = glm::length(edge);
    if (length <= 0) continue;
    const glm::vec2 inward = glm::vec2(-edge.y, edge.x) / length;
    // In light space inside is dot(inward, q - hull[i]) + margin >= 0, with q = (dot(right, w), dot(up, w)) + shift.
    const Vec3 normal = right * inward.x + up * inward.y;
    const float d = inward.x * shift.x + inward.y * shift.y - glm::dot(inward, hull[i]) + margin;
    volume.planes.emplace_back(normal, d);
  }
  return volume;
}

/// The texels of a shadow map, as a scissor rectangle, that cover the light-space box `box` widened by `margin`
/// texels; the map's square is centred on `centre` with the half side `radius` (m) and texels of `texel` (m).
glm::ivec4 ShadowTexelsUsed(const Aabb& box, const Vec3& centre, float radius, float texel, float margin, int side) {
  const float x0 = (box.min.x - (centre.x - radius)) / texel - margin;
  const float y0 = (box.min.y - (centre.y - radius)) / texel - margin;
  const float x1 = (box.max.x - (centre.x - radius)) / texel + margin;
  const float y1 = (box.max.y - (centre.y - radius)) / texel + margin;
  const int left = Clamp(FloorToInt(x0), 0, side), bottom = Clamp(FloorToInt(y0), 0, side);
  const int right = Clamp(CeilToInt(x1), 0, side), top = Clamp(CeilToInt(y1), 0, side);
  return {left, bottom, std::max(right - left, 0), std::max(top - bottom, 0)};
}

/// The first camera drawn on the screen clears all of it, colour and depth, straight on the screen: the screen's
/// own clear before it would be wasted, a full pass over its pixels.
bool FirstScreenCameraClearsAll(const std::vector<Camera*>& cameras, IVec2 screen, float scale) {
  for (const Camera* c : cameras) {
    if (c->targetTexture) continue;
    const bool clears = c->clear == CameraClear::Sky || c->clear == CameraClear::SolidColor;
    const bool direct = c->filter.IsIdentity() && scale >= 1.0f;
    return clears && direct && c->PixelRect() == glm::ivec4(0, 0, screen.x, screen.y);
  }
  return false;
}

/// A camera that only clears depth and has nothing to draw leaves the picture as it was, unless a later camera on
/// the same target keeps the depth it would have cleared.
bool DrawsNothingOver(const Camera& camera, const std::vector<Camera*>& cameras, bool nothingCollected, float scale) {
  if (!nothingCollected || camera.clear != CameraClear::DepthOnly || !camera.filter.IsIdentity()) return false;
  if (!camera.targetTexture && scale < 1.0f) return false;
  bool later = false;
  for (const Camera* c : cameras) {
    if (c == &camera) {
      later = true;
      continue;
    }
    if (later && c->targetTexture == camera.targetTexture && c->clear == CameraClear::Nothing) return false;
  }
  return true;
}

}  // namespace

void Renderer::OnRender() {
  stats = RenderStats{};
  // Views read the screen size for their aspect and for points on screen, drawn or not.
  IVec2 screen = window ? window->DrawableSize() : Camera::ScreenSize();
  Camera::SetScreenSize(screen);
  if (!error.empty() || !drawing) return;
  if (GlContextGeneration() == 0) return;
  impl->PrepareContext();
  if (!impl->shaders.Prepare(error)) {
    Log::Error("drawing stops: {}", error);
    return;
  }
  struct ReportError {
    Renderer& r;
    ~ReportError() {
      if (!r.impl->error.empty() && r.error.empty()) {
        r.error = r.impl->error;
        Log::Error("drawing stops: {}", r.error);
      }
    }
  } reportError{*this};

  FrameProbe::Start();
  // Static renderers set up since the last frame join their batches now that their pose is final.
  impl->toBatch.clear();
  for (MeshRenderer* r : RenderList<MeshRenderer>::Items())
    if (r->isStatic && r->mesh) impl->toBatch.push_back(r);
  for (MeshRenderer* r : impl->toBatch) {
    RenderList<MeshRenderer>::Remove(*r);
    StaticBatcher::Shared().Add(*r);
  }
  StaticBatcher::Shared().Update();
  stats.staticBatches = static_cast<int>(StaticBatcher::Shared().Cells().size());

  std::vector<Camera*> cameras = Camera::AllCameras();
  std::stable_sort(cameras.begin(), cameras.end(), [](Camera* a, Camera* b) {
    if (a->depth != b->depth) return a->depth < b->depth;
    return a->Id().slot < b->Id().slot;
  });
  QualityLevel q = QualityAt(quality);
  float scale = Clamp(q.renderScale * renderScale, 0.25f, 1.0f);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  glDisable(GL_SCISSOR_TEST);
  if (!FirstScreenCameraClearsAll(cameras, screen, scale)) {
    glClearColor(0, 0, 0, 1);
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }

  const RenderSettings& settings = RenderSettings::Active();
  Light* sun = Light::Sun();
  ViewPass pass(*impl, stats, poseProvider);

  for (Camera* camera : cameras) {
    // The probe books a view drawn into a texture apart from the screen's.
    const std::string_view probe = camera->targetTexture ? "texture view " : "";
    auto mark = [&probe](std::string_view pass) {
      if (FrameProbe::Enabled()) FrameProbe::Mark(std::string(probe) + std::string(pass));
    };
    ViewState& v = impl->view;
    v = ViewState{};
    v.settings = settings;
    // An orthographic view is a plan (a map, a HUD picture): haze by distance from one point would fade its edges.
    if (camera->orthographic) v.settings.fog = false;
    v.stamp = ++impl->stampCounter;
    v.view = camera->ViewMatrix();
    v.projection = camera->ProjectionMatrix();
    v.viewProj = v.projection * v.view;
    v.position = camera->GetTransform().Position() + camera->drawOffset;
    v.forward = camera->GetTransform().Forward();
    v.orthographic = camera->orthographic;
    if (v.settings.fog && v.settings.fogThinningHeight > 0) {
      const float stretch = 1 + std::max(0.0f, v.position.y) / v.settings.fogThinningHeight;
      // What stands at the far clip stays wholly in the haze, so the edge where drawing stops never shows.
      const float end = std::min(v.settings.fogEnd * stretch, std::max(v.settings.fogEnd, camera->farClip * 0.98f));
      v.settings.fogStart = std::min(v.settings.fogStart * stretch, std::max(v.settings.fogStart, end * 0.6f));
      v.settings.fogEnd = end;
    }
    impl->bonePalette.clear();
    if (sun) {
      v.sunDir = -Normalize(sun->GetTransform().Forward());
      v.sunColor = ToLinear(sun->color) * sun->intensity;
    }
    // The nearest point lights light the view.
    std::vector<std::pair<float, Light*>> points;
    for (Light* l : RenderList<Light>::Items())
      if (l->type == LightType::Point && l->intensity > 0 && l->range > 0)
        points.emplace_back(Distance(l->GetTransform().Position(), v.position) - l->range, l);
    std::sort(points.begin(), points.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [d, l] : points) {
      if (v.pointCount == Light::kMaxPointLights) break;
      v.pointPos[static_cast<size_t>(v.pointCount)] = Vec4(l->GetTransform().Position(), l->range);
      v.pointColor[static_cast<size_t>(v.pointCount)] = ToLinear(l->color) * l->intensity;
      ++v.pointCount;
    }

    // What the view draws is gathered first: the shadow map is fitted to the heights of what takes shadows.
    pass.Collect(*camera, Frustum(v.viewProj), false);
    mark("gathering");
    if (DrawsNothingOver(*camera, cameras, impl->opaque.empty() && impl->transparent.empty(), scale)) continue;

    // The sun's shadow map, fitted around the near part of this view.
    if (sun && sun->shadows && q.shadows && camera->shadows && !camera->orthographic) {
      impl->EnsureShadowMap(q.shadowResolution);
      Vec3 dir = Normalize(sun->GetTransform().Forward());
      Quat rot = LookRotation(dir, std::abs(dir.y) > 0.99f ? kVec3Forward : kVec3Up);
      Mat4 lightView = glm::transpose(glm::mat4_cast(rot));
      // A square around the slice in the sun's view, its size rounded up and its centre snapped to whole texels,
      // so that shadow edges stand still while the camera moves.
      Aabb box;
      const float reach =
          q.shadowDistance +
          v.settings.shadowReachPerHeight * std::max(0.0f, v.position.y - kShadowReachFromHeight);
      std::array<Vec3, 8> slice = ShadowSlice(*camera, reach);
      std::vector<Vec3> points = impl->receivers.IsEmpty()
                                     ? std::vector<Vec3>(slice.begin(), slice.end())
                                     : SliceInBand(slice, impl->receivers.min.y - kShadowBandMargin,
                                                   impl->receivers.max.y + kShadowBandMargin);
      for (const Vec3& c : points) box.Encapsulate(Vec3(lightView * Vec4(c, 1)));
      float radius = std::ceil(std::max(box.Extents().x, box.Extents().y) / kShadowSizeStep) * kShadowSizeStep;
      float texel = 2 * radius / static_cast<float>(q.shadowResolution);
      impl->casterVolume = CasterVolumeAround(points, lightView, kCasterMarginTexels * texel);
      Vec3 lc = box.Center();
      lc.x = std::floor(lc.x / texel) * texel;
      lc.y = std::floor(lc.y / texel) * texel;
      Mat4 lightProj = glm::orthoLH_NO(lc.x - radius, lc.x + radius, lc.y - radius, lc.y + radius,
                                       box.min.z - kShadowDepthRange, box.max.z + 1.0f);
      Mat4 lightViewProj = lightProj * lightView;
      ViewState saved = v;
      v.viewProj = lightViewProj;
      v.stamp = ++impl->stampCounter;
      pass.Collect(*camera, Frustum(lightViewProj), true);
      glBindFramebuffer(GL_FRAMEBUFFER, impl->shadowFbo);
      glViewport(0, 0, q.shadowResolution, q.shadowResolution);
      glDisable(GL_SCISSOR_TEST);
      glDepthMask(GL_TRUE);
      glClear(GL_DEPTH_BUFFER_BIT);
      // Only texels within the margin around what takes shadows are ever read (the caster volume rests on the same
      // bound), and the map's square holds more than that where the view's outline is not square: casters are not
      // drawn beyond it. The clear still takes the whole map, which is quicker than a part of it.
      const glm::ivec4 used = ShadowTexelsUsed(box, lc, radius, texel, kCasterMarginTexels, q.shadowResolution);
      glEnable(GL_SCISSOR_TEST);
      glScissor(used.x, used.y, used.z, used.w);
      glEnable(GL_DEPTH_TEST);
      glDepthFunc(GL_LESS);
      glDisable(GL_BLEND);
      glEnable(GL_POLYGON_OFFSET_FILL);
      glPolygonOffset(kShadowBiasSlope, kShadowBiasConstant);
      glFrontFace(GL_CW);
      glCullFace(GL_FRONT);
      pass.Draw(impl->casters, true, false);
      impl->casterVolume = CasterVolume{};
      glDisable(GL_POLYGON_OFFSET_FILL);
      glDisable(GL_SCISSOR_TEST);
      glCullFace(GL_BACK);
      mark("shadow map");
      saved.stamp = ++impl->stampCounter;
      v = saved;
      Mat4 bias = glm::translate(Mat4(1.0f), Vec3(0.5f)) * glm::scale(Mat4(1.0f), Vec3(0.5f));
      v.shadowMatrix = bias * lightViewProj;
      v.shadowsOn = true;
      v.shadowDistance = reach;
      v.shadowTexel = kShadowSoftness / static_cast<float>(q.shadowResolution);
      v.shadowStrength = Clamp01(sun->shadowStrength);
    }

    glm::ivec4 rect = camera->PixelRect();
    GLuint target = camera->targetTexture ? camera->targetTexture->GlFramebuffer() : 0;
    bool viaScene = !camera->filter.IsIdentity() || (!camera->targetTexture && scale < 1.0f);
    float s = camera->targetTexture ? 1.0f : scale;
    IVec2 drawSize{std::max(1, RoundToInt(static_cast<float>(rect.z) * s)),
                   std::max(1, RoundToInt(static_cast<float>(rect.w) * s))};
    if (viaScene) {
      impl->EnsureSceneTarget(drawSize);
      glBindFramebuffer(GL_FRAMEBUFFER, impl->sceneFbo);
      glViewport(0, 0, drawSize.x, drawSize.y);
      glDisable(GL_SCISSOR_TEST);
      if (camera->clear == CameraClear::DepthOnly || camera->clear == CameraClear::Nothing) {
        // A camera that keeps what is below it starts from the picture already there.
        glBindFramebuffer(GL_READ_FRAMEBUFFER, target);
        glBlitFramebuffer(rect.x, rect.y, rect.x + rect.z, rect.y + rect.w, 0, 0, drawSize.x, drawSize.y,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, impl->sceneFbo);
      }
    } else {
      glBindFramebuffer(GL_FRAMEBUFFER, target);
      glViewport(rect.x, rect.y, rect.z, rect.w);
      glEnable(GL_SCISSOR_TEST);
      glScissor(rect.x, rect.y, rect.z, rect.w);
    }
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    // Depth is cleared with the stencil, which no view uses: clearing depth alone has to keep each pixel's stencil
    // bits, a slower pass over the buffer in software than writing both.
    switch (camera->clear) {
      case CameraClear::Sky:
        // The sky is drawn after the opaque surfaces over every pixel they leave at the far depth, so each pixel
        // gets its colour from one or the other: clearing the colour first is a pass over the picture for nothing.
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
      case CameraClear::SolidColor: {
        Vec4 c = glm::clamp(camera->backgroundColor, Vec4(0), Vec4(1));
        glClearColor(c.x, c.y, c.z, c.w);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
      }
      case CameraClear::DepthOnly:
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        break;
      case CameraClear::Nothing:
        break;
    }
    mark("clear");

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, v.shadowsOn ? impl->shadowTexture : impl->whiteTexture);
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    glFrontFace(GL_CW);
    glCullFace(GL_BACK);
    pass.Draw(impl->opaque, false, false);
    mark("opaque");
    pass.DrawProjectors(*camera, viaScene ? glm::ivec4(0, 0, drawSize.x, drawSize.y) : rect);
    mark("projectors");

    if (camera->clear == CameraClear::Sky) {
      SkyProgram& sky = impl->shaders.Sky();
      glUseProgram(sky.program);
      glDisable(GL_CULL_FACE);
      glDepthMask(GL_FALSE);
      Mat4 inv = glm::inverse(v.viewProj);
      glUniformMatrix4fv(sky.inverseViewProj, 1, GL_FALSE, glm::value_ptr(inv));
      glUniform3fv(sky.top, 1, glm::value_ptr(ToLinear(settings.skyTop)));
      glUniform3fv(sky.horizon, 1, glm::value_ptr(ToLinear(settings.skyHorizon)));
      glUniform3fv(sky.bottom, 1, glm::value_ptr(ToLinear(settings.skyBottom)));
      glUniform3fv(sky.cloudColor, 1, glm::value_ptr(ToLinear(settings.cloudColor)));
      glUniform4f(sky.cloud, Clamp01(settings.cloudCover), std::max(settings.cloudScale, 0.01f),
                  settings.skyRotation * kDeg2Rad, 0);
      glUniform4f(sky.sunDir, v.sunDir.x, v.sunDir.y, v.sunDir.z, sun ? settings.sunDiscSize : 1.0f);
      glUniform3fv(sky.sunColor, 1, glm::value_ptr(v.sunColor));
      glBindVertexArray(impl->emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glBindVertexArray(0);
      glDepthMask(GL_TRUE);
      ++stats.drawCalls;
      mark("sky");
    }

    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    pass.Draw(impl->transparent, false, true);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    mark("transparent");

    if (viaScene) {
      FilterProgram& f = impl->shaders.Filter();
      glBindFramebuffer(GL_FRAMEBUFFER, target);
      glViewport(rect.x, rect.y, rect.z, rect.w);
      glEnable(GL_SCISSOR_TEST);
      glScissor(rect.x, rect.y, rect.z, rect.w);
      glDisable(GL_DEPTH_TEST);
      glDisable(GL_CULL_FACE);
      glUseProgram(f.program);
      glActiveTexture(GL_TEXTURE0);
      glBindTexture(GL_TEXTURE_2D, impl->sceneColor);
      glUniform1i(f.source, 0);
      const ScreenFilter& sf = camera->filter;
      glUniform1f(f.grayscale, sf.grayscale);
      glUniform4fv(f.tint, 1, glm::value_ptr(sf.tint));
      glUniform4fv(f.fade, 1, glm::value_ptr(sf.fade));
      glUniform1f(f.hatchWidth, sf.hatchWidth);
      glUniform1f(f.hatchTime, sf.hatchTime);
      glUniform4f(f.resolution, static_cast<float>(rect.z), static_cast<float>(rect.w), 0, 0);
      glBindVertexArray(impl->emptyVao);
      glDrawArrays(GL_TRIANGLES, 0, 3);
      glBindVertexArray(0);
      glEnable(GL_DEPTH_TEST);
      ++stats.drawCalls;
      mark("screen filter");
    }
    glDisable(GL_SCISSOR_TEST);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glViewport(0, 0, screen.x, screen.y);
  if (GLenum e = glGetError(); e != GL_NO_ERROR) Log::Warning("gl error {:x}", e);
}

ImageData Renderer::ReadPixels() const {
  ImageData image;
  if (GlContextGeneration() == 0) return image;
  IVec2 size = window ? window->DrawableSize() : Camera::ScreenSize();
  image.width = size.x;
  image.height = size.y;
  image.pixels.resize(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels.data());
  // GL rows run bottom up; pictures run top down.
  size_t row = static_cast<size_t>(size.x) * 4;
  std::vector<uint8_t> tmp(row);
  for (int y = 0; y < size.y / 2; ++y) {
    uint8_t* a = image.pixels.data() + static_cast<size_t>(y) * row;
    uint8_t* b = image.pixels.data() + static_cast<size_t>(size.y - 1 - y) * row;
    std::copy(a, a + row, tmp.data());
    std::copy(b, b + row, a);
    std::copy(tmp.data(), tmp.data() + row, b);
  }
  for (size_t i = 3; i < image.pixels.size(); i += 4) image.pixels[i] = 255;
  return image;
}

bool Renderer::SaveScreenshotPng(const std::string& path, int scale) const {
  ImageData image = ReadPixels();
  if (image.width == 0) {
    Log::Error("screenshot {}: nothing is drawn", path);
    return false;
  }
  if (scale > 1) {
    ImageData big;
    big.width = image.width * scale;
    big.height = image.height * scale;
    big.pixels.resize(static_cast<size_t>(big.width) * static_cast<size_t>(big.height) * 4);
    for (int y = 0; y < big.height; ++y)
      for (int x = 0; x < big.width; ++x)
        std::copy_n(&image.pixels[(static_cast<size_t>(y / scale) * image.width + x / scale) * 4], 4,
                    &big.pixels[(static_cast<size_t>(y) * big.width + x) * 4]);
    image = std::move(big);
  }
  if (!stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4)) {
    Log::Error("screenshot {}: cannot write the file", path);
    return false;
  }
  return true;
}

}  // namespace bay
