/*
 * Runs the linear fades of a graphic's rendered alpha and tint: the CrossFade calls store a start,
 * an end and a duration, and AdvanceFades moves the values along until each fade ends.
 */
#include "platform/ui/graphic.h"

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace bay {

RectTransform& Graphic::GetRectTransform() const { return Owner().GetOrAdd<RectTransform>(); }

void Graphic::SetAlpha(float a) {
  renderAlpha = Clamp01(a);
  // A set value ends a running fade, or the next AdvanceFades would overwrite it.
  alphaFade.active = false;
}

void Graphic::CrossFadeAlpha(float target, float duration, bool ignoreTimeScale) {
  if (duration <= 0) {
    SetAlpha(target);
    return;
  }
  // Starts from the value on show, so a fade that cuts in on another doesn't jump.
  alphaFade = {Vec4{renderAlpha}, Vec4{Clamp01(target)}, duration, 0, ignoreTimeScale, true};
}

void Graphic::CrossFadeTint(Vec4 target, float duration, bool ignoreTimeScale) {
  if (duration <= 0) {
    tint = target;
    tintFade.active = false;
    return;
  }
  tintFade = {tint, target, duration, 0, ignoreTimeScale, true};
}

void Graphic::AdvanceFades(float delta, float unscaledDelta) {
  auto step = [&](Fade& f) -> Vec4 {
    f.elapsed += f.unscaled ? unscaledDelta : delta;
    if (f.elapsed >= f.duration) {
      f.active = false;
      return f.to;
    }
    return f.from + (f.to - f.from) * (f.elapsed / f.duration);
  };
  if (alphaFade.active) renderAlpha = step(alphaFade).x;
  if (tintFade.active) tint = step(tintFade);
}

bool Graphic::HitTest(Vec2 p) const {
  auto* rt = Owner().Get<RectTransform>();
  return rt && rt->ContainsScreenPoint(p);
}

}  // namespace bay
