#pragma once
/// The drawing module: each frame it draws every enabled camera, in increasing depth, into the current context.
/// The application swaps the window after `Engine::Frame`. Static renderers are merged into large batches per
/// area and material, so a street of thousands of boxes costs a few hundred draw calls.

#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/math/math.h"
#include "platform/render/mesh_data.h"

namespace bay {

class Transform;
class Window;

/// Settings of one quality level.
struct QualityLevel {
  bool shadows = true;
  int shadowResolution = 2048;  ///< Shadow map side (texels).
  float shadowDistance = 80;    ///< Shadows reach this far from the camera (m).
  float renderScale = 1;        ///< Fraction of the screen's pixels drawn, then scaled up.
};

/// Supplies the pose to draw for objects whose simulation runs at another rate than the frames (interpolated
/// bodies). The renderer asks it for every moving mesh renderer and every skin bone, answering false to draw the
/// transform as it is. A renderer below a body is drawn at the body's drawn pose times its own pose relative to it,
/// so the provider walks up to the nearest body it moves.
class RenderPoseProvider {
 public:
  virtual ~RenderPoseProvider() = default;
  virtual bool RenderMatrix(const Transform& transform, Mat4& world) const = 0;
};

struct RenderStats {
  int drawCalls = 0;
  int triangles = 0;  ///< Drawn in colour passes.
  int shadowDrawCalls = 0;
  int shadowTriangles = 0;
  int visible = 0;  ///< Renderers and batch ranges that passed culling.
  int culled = 0;
  int staticBatches = 0;  ///< Batch cells in the world.
};

class Renderer : public EngineModule {
 public:
  static constexpr int kQualityLevelCount = 10;
  static constexpr int kDefaultQuality = 8;

  /// Draws at the window's drawable size; without a window, at `Camera::ScreenSize()` into whatever is bound.
  explicit Renderer(Window* window = nullptr);
  ~Renderer() override;
  void OnRender() override;
  void OnSceneUnloaded(Scene& scene) override;

  static Renderer* Current();

  /// Quality 0 (fastest) .. kQualityLevelCount - 1 (best); out-of-range values are clamped.
  void SetQualityLevel(int level);
  int QualityLevelIndex() const { return quality; }
  static QualityLevel QualityAt(int level);
  /// Multiplies the quality level's render scale; clamped to 0.25..1.
  void SetRenderScale(float scale);
  /// Off, frames are simulated but not drawn (long unattended runs); a picture taken switches it on for its frame.
  void SetDrawing(bool on) { drawing = on; }
  /// Default: interpolating physics bodies (`PhysicsRenderPoses`); nullptr draws every transform as it is.
  void SetPoseProvider(const RenderPoseProvider* provider) { poseProvider = provider; }

  /// The screen as last drawn (before the swap), row 0 at the top.
  ImageData ReadPixels() const;
  /// Writes `ReadPixels()` as PNG, each pixel repeated `scale` times across and down; false (and a logged error) if
  /// the file cannot be written.
  bool SaveScreenshotPng(const std::string& path, int scale = 1) const;
  const RenderStats& Stats() const { return stats; }
  /// Set when drawing cannot go on (a program failed to build); the first failure is logged.
  const std::string& Error() const { return error; }

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
  Window* window;
  int quality = kDefaultQuality;
  float renderScale = 1;
  const RenderPoseProvider* poseProvider = nullptr;
  RenderStats stats;
  std::string error;
  bool drawing = true;
};

}  // namespace bay
