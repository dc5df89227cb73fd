#include "platform/animation/animation.h"

#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

void Animation::OnAnimate(float delta) {
  // By reference, over a copy: event handlers and callbacks may create or destroy animators.
  for (const Ref<Animator>& ref : Animator::All()) {
    Animator* animator = ref.Get();
    if (!animator || !animator->IsActiveAndEnabled() || animator->Owner().IsTemplate()) continue;
    float dt = animator->updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDelta() : delta;
    animator->Evaluate(dt);
  }
}

}  // namespace bay
