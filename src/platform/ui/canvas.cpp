#include "platform/ui/canvas.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace bay {

namespace {

/// Kept by the canvases themselves, so finding them costs nothing in a scene of many objects.
std::vector<Ref<Canvas>>& Registry() {
  static std::vector<Ref<Canvas>> canvases;
  return canvases;
}

}  // namespace

void Canvas::OnEnable() {
  auto& r = Registry();
  std::erase_if(r, [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
  r.push_back(this);
}

void Canvas::OnDisable() {
  std::erase_if(Registry(), [this](const Ref<Canvas>& c) { return !c || c.Get() == this; });
}

std::vector<Canvas*> Canvas::ActiveCanvases() {
  std::vector<Canvas*> out;
  for (auto& c : Registry())
    if (Canvas* p = c.Get(); p && p->IsActiveAndEnabled()) out.push_back(p);
  return out;
}

float Canvas::ScaleFor(IVec2 screen) const {
  if (scaleMode == CanvasScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1.0f;
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float width = static_cast<float>(screen.x), height = static_cast<float>(screen.y);
  if (narrowestAspect > 0 && width < height * narrowestAspect) height = width / narrowestAspect;
  if (widestAspect > 0 && width > height * widestAspect) width = height * widestAspect;
  // Blending in log space makes a screen twice as wide and half as tall keep the same scale at 0.5.
  float logW = std::log2(width / referenceResolution.x);
  float logH = std::log2(height / referenceResolution.y);
  float blend = LerpUnclamped(logW, logH, Clamp01(matchWidthOrHeight));
  return std::exp2(blend);
}

bool Canvas::IsRoot() const {
  for (SceneObject* p = Owner().Parent(); p; p = p->Parent())
    if (p->Get<Canvas>()) return false;
  return true;
}

void Canvas::FitScreen(IVec2 screen) {
  currentScale = ScaleFor(screen);
  RectTransform& rt = Owner().GetOrAdd<RectTransform>();
  Transform& t = Owner().transform;
  // Unchanged values are not written, so the canvas does not count as moved every frame.
  if (t.LocalRotation() != kQuatIdentity) t.SetLocalRotation(kQuatIdentity);
  if (t.LocalScale() != Vec3{currentScale, currentScale, 1}) t.SetLocalScale({currentScale, currentScale, 1});
  rt.Place({0.5f, 0.5f}, {0.5f, 0.5f}, {screen.x * 0.5f, screen.y * 0.5f},
           {screen.x / currentScale, screen.y / currentScale});
}

}  // namespace bay
