#include "platform/animation/animation.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

void Animation::OnAnimate(float delta) {
  // A copy: event handlers and callbacks may create or destroy animators.
  for (Animator* animator : Animator::All()) {
    if (!animator->IsActiveAndEnabled() || animator->Owner().IsTemplate()) continue;
    float dt = animator->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDelta() : delta;
    animator->Evaluate(dt);
  }
}

}  // namespace bay
