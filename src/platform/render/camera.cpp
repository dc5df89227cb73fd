/*
 * Turns a camera's transform, lens and viewport settings into matrices, and converts points
 * between world, viewport and screen space. `PixelRect` supplies the aspect ratio that the
 * projection and the world conversions share, and screen conversions pass through viewport space
 * in both directions. `drawOffset` enters only through `ViewMatrix`, so `IsVisible` follows it
 * while the point and ray conversions use the bare transform.
 */
#include "platform/render/camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/scene_object.h"

namespace bay {

void Camera::OnEnable() { RenderList<Camera>::Add(*this); }
void Camera::OnDisable() { RenderList<Camera>::Remove(*this); }

Camera* Camera::Main() {
  for (Camera* c : AllCameras())
    if (c->Owner().CompareTag("MainCamera")) return c;
  return nullptr;
}

// At least 1x1, so a zero size cannot reach the divisions by width and height.
void Camera::SetScreenSize(IVec2 size) { screenSize = glm::max(size, IVec2(1)); }

glm::ivec4 Camera::PixelRect() const {
  IVec2 target = targetTexture ? IVec2(targetTexture->Width(), targetTexture->Height()) : screenSize;
  float x0 = Clamp01(viewportRect.x), y0 = Clamp01(viewportRect.y);
  float x1 = Clamp01(viewportRect.x + viewportRect.z), y1 = Clamp01(viewportRect.y + viewportRect.w);
  int px = RoundToInt(x0 * static_cast<float>(target.x)), py = RoundToInt(y0 * static_cast<float>(target.y));
  // Rounds both edges and subtracts, so rectangles that share an edge meet without a gap. On a
  // target 1000 wide, x 0.3333 and width 0.3333 give edges 333 and 667, so 334 pixels.
  int pw = RoundToInt(x1 * static_cast<float>(target.x)) - px, ph = RoundToInt(y1 * static_cast<float>(target.y)) - py;
  return {px, py, std::max(pw, 1), std::max(ph, 1)};
}

float Camera::Aspect() const {
  glm::ivec4 r = PixelRect();
  return static_cast<float>(r.z) / static_cast<float>(r.w);
}

Mat4 Camera::ViewMatrix() const {
  const Transform& t = GetTransform();
  // The object's scale is left out, so scaling it does not distort the view.
  Mat4 world = glm::translate(Mat4(1.0f), t.Position() + drawOffset) * glm::mat4_cast(t.Rotation());
  return glm::inverse(world);
}

namespace {
// Depth precision over a city falls apart with the very small near planes that close-up views ask for; drawing
// clips at this distance instead, which no view of this game can tell apart.
constexpr float kMinDrawNear = 0.05f;
}  // namespace

Mat4 Camera::ProjectionMatrix() const {
  float n = std::max(nearClip, kMinDrawNear);
  // Far stays beyond near, or the projection would divide by zero.
  float f = std::max(farClip, n + 0.01f);
  float aspect = Aspect();
  if (orthographic) {
    float h = orthographicSize, w = h * aspect;
    // Orthographic depth is spread evenly wherever the near plane lies, so `nearClip` goes in
    // without the minimum.
    return glm::orthoLH_NO(-w, w, -h, h, nearClip, f);
  }
  return glm::perspectiveLH_NO(Clamp(fieldOfView, 0.01f, 179.0f) * kDeg2Rad, aspect, n, f);
}

Vec3 Camera::WorldToViewportPoint(const Vec3& world) const {
  const Transform& t = GetTransform();
  Vec3 local = Inverse(t.Rotation()) * (world - t.Position());
  // In perspective the half height grows with depth. At 90 degrees and depth 10 it is 10, so a
  // point 5 above the axis gets y = 5 / 10 * 0.5 + 0.5 = 0.75. Behind the camera it turns negative
  // and mirrors x and y, so callers must check z first.
  float halfH = orthographic ? orthographicSize : local.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
  float halfW = halfH * Aspect();
  return {local.x / halfW * 0.5f + 0.5f, local.y / halfH * 0.5f + 0.5f, local.z};
}

Vec3 Camera::ViewportToWorldPoint(const Vec3& v) const {
  const Transform& t = GetTransform();
  float halfH = orthographic ? orthographicSize : v.z * std::tan(fieldOfView * 0.5f * kDeg2Rad);
  float halfW = halfH * Aspect();
  Vec3 local{(v.x * 2 - 1) * halfW, (v.y * 2 - 1) * halfH, v.z};
  return t.Position() + t.Rotation() * local;
}

Vec3 Camera::ScreenToViewportPoint(const Vec3& s) const {
  glm::ivec4 r = PixelRect();
  return {(s.x - static_cast<float>(r.x)) / static_cast<float>(r.z),
          (s.y - static_cast<float>(r.y)) / static_cast<float>(r.w), s.z};
}

Vec3 Camera::ViewportToScreenPoint(const Vec3& v) const {
  glm::ivec4 r = PixelRect();
  return {static_cast<float>(r.x) + v.x * static_cast<float>(r.z),
          static_cast<float>(r.y) + v.y * static_cast<float>(r.w), v.z};
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const {
  return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

Ray Camera::ViewportPointToRay(const Vec2& v) const {
  Vec3 nearPoint = ViewportToWorldPoint(Vec3(v, nearClip));
  if (orthographic) return Ray{nearPoint, GetTransform().Forward()};
  // A second point one unit deeper at the same viewport position gives the perspective direction.
  Vec3 farPoint = ViewportToWorldPoint(Vec3(v, nearClip + 1.0f));
  return Ray{nearPoint, Normalize(farPoint - nearPoint)};
}

Ray Camera::ScreenPointToRay(const Vec2& screen) const {
  Vec3 v = ScreenToViewportPoint(Vec3(screen, 0));
  return ViewportPointToRay(Vec2(v));
}

bool Camera::IsVisible(const Aabb& b) const { return Frustum(ViewProjection()).Intersects(b); }

// Clip space keeps -w <= x, y, z <= w, so adding each of the first three rows to the last, or
// subtracting it, gives one inward plane. glm indexes by column first, hence the swapped
// subscripts.
Frustum::Frustum(const Mat4& m) {
  Vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
  Vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
  Vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
  Vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
  planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
  for (Vec4& p : planes) {
    float len = glm::length(Vec3(p));
    if (len > 0) p /= len;
  }
}

bool Frustum::Intersects(const Aabb& b) const {
  if (b.IsEmpty()) return false;
  Vec3 c = b.Center(), e = b.Extents();
  for (const Vec4& p : planes) {
    // Half the box's reach along the plane normal. With extents of 1 and normal (1, 0, 0) it is 1,
    // so a centre 1.5 behind the plane is rejected and one 0.5 behind is kept. A box outside near
    // a frustum corner may still pass, which costs a draw but never hides anything visible.
    float r = e.x * std::abs(p.x) + e.y * std::abs(p.y) + e.z * std::abs(p.z);
    if (Dot(Vec3(p), c) + p.w < -r) return false;
  }
  return true;
}

}  // namespace bay
