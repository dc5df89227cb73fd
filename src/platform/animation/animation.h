#pragma once
/// The host module that plays every enabled animator once a frame, after the frame callbacks and before the late
/// ones: states and clips, layer blending, clip events, root motion (`OnAnimatorMove`), then `OnAnimatorIK` and
/// inverse kinematics.

#include "platform/core/engine.h"

namespace bay {

class Animation : public EngineModule {
 public:
  void OnAnimate(float delta) override;
};

}  // namespace bay
