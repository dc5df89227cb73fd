#pragma once
/// A view of the scene drawn into the screen or a texture. Screen coordinates are pixels from the bottom left;
/// viewport coordinates are 0..1 over the camera's own rectangle; depth is in world units along the view.

#include <array>
#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/layer_count.h"
#include "platform/math/ray.h"
#include "platform/render/aabb.h"
#include "platform/render/render_list.h"
#include "platform/render/texture.h"

namespace bay {

enum class CameraClear {
  Sky,         ///< The scene's sky gradient and clouds.
  SolidColor,  ///< `backgroundColor`.
  DepthOnly,   ///< Keeps the colour of cameras drawn before.
  Nothing,
};

/// A full-screen pass over what the camera drew.
struct ScreenFilter {
  float grayscale = 0;    ///< 0 colour .. 1 grey.
  Vec4 tint{1, 1, 1, 1};  ///< Multiplies the picture.
  Vec4 fade{0, 0, 0, 0};  ///< Colour blended over the picture by its alpha (fade to black at alpha 1).
  float hatchWidth = 0;   ///< Pen-stroke width of the hand-drawn look (px); 0: off.
  float hatchTime = 0;    ///< Moves the strokes' wobble.
  bool IsIdentity() const { return grayscale <= 0 && tint == Vec4(1) && fade.w <= 0 && hatchWidth <= 0; }
};

class Camera : public Component {
 public:
  float fieldOfView = 60;  ///< Vertical (degrees).
  bool orthographic = false;
  float orthographicSize = 5;  ///< Half the view height (m) when orthographic.
  float nearClip = 0.3f;       ///< (m)
  float farClip = 1000;        ///< (m)
  CameraClear clear = CameraClear::Sky;
  Vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1};  ///< For a solid clear.
  float depth = 0;                              ///< Cameras draw in increasing depth, later ones over earlier ones.
  /// Added to the position when drawing only, so a view that follows a body drawn between physics steps can sit
  /// where that body is drawn.
  Vec3 drawOffset{0};
  Vec4 viewportRect{0, 0, 1, 1};           ///< x, y, width, height as fractions of the target, from the bottom left.
  std::shared_ptr<Texture> targetTexture;  ///< A render target, or none for the screen.
  uint32_t cullingMask = 0xffffffffu;      ///< Bit per layer drawn.
  std::array<float, kLayerCount> layerCullDistances{};  ///< Per layer (m); 0 means the far clip.
  bool layerCullSpherical = false;                      ///< Distances from the camera, else along the view.
  bool shadows = true;  ///< This view draws the sun's shadows (when the quality allows).
  ScreenFilter filter;

  Camera() = default;
  Camera(const Camera&) = default;
  ~Camera() override { OnDisable(); }
  void OnEnable();
  void OnDisable();

  /// The first enabled camera tagged "MainCamera", else none.
  static Camera* Main();
  static const std::vector<Camera*>& AllCameras() { return RenderList<Camera>::Items(); }
  /// Size of the screen in pixels, which cameras without a target see. The renderer keeps it current.
  static IVec2 ScreenSize() { return screenSize; }
  static void SetScreenSize(IVec2 size);

  /// Pixel rectangle on the target: x, y from the bottom left, width, height.
  glm::ivec4 PixelRect() const;
  int PixelWidth() const { return PixelRect().z; }
  int PixelHeight() const { return PixelRect().w; }
  float Aspect() const;

  Mat4 ViewMatrix() const;
  Mat4 ProjectionMatrix() const;
  Mat4 ViewProjection() const { return ProjectionMatrix() * ViewMatrix(); }

  Vec3 WorldToScreenPoint(const Vec3& world) const;
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  /// `screen.z` is the distance along the view (m).
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
  Vec3 ViewportToWorldPoint(const Vec3& viewport) const;
  Vec3 ScreenToViewportPoint(const Vec3& screen) const;
  Vec3 ViewportToScreenPoint(const Vec3& viewport) const;
  /// From the near plane through the point; the direction has unit length.
  Ray ScreenPointToRay(const Vec2& screen) const;
  Ray ViewportPointToRay(const Vec2& viewport) const;
  /// True when the box touches the view volume.
  bool IsVisible(const Aabb& worldBounds) const;

  RenderListSlot listSlot;

 private:
  static inline IVec2 screenSize{1280, 720};
};

/// Six planes (normal inward, ax + by + cz + d >= 0 inside) taken from a view-projection matrix.
struct Frustum {
  std::array<Vec4, 6> planes;
  explicit Frustum(const Mat4& viewProjection);
  bool Intersects(const Aabb& b) const;
};

}  // namespace bay
