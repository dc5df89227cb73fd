#pragma once
/// The host module that plays every enabled animator once a frame, after the frame callbacks and before the late
/// ones: states and clips, layer blending, clip events, root motion (`OnAnimatorMove`), then `OnAnimatorIK` and
/// inverse kinematics.
///
/// An animator with a culling mode other than `AlwaysAnimate` is judged against the views first: its renderers'
/// bounds, grown by `kViewMargin`, against the view volume of every enabled camera that draws their layer, as the
/// cameras stand before the late callbacks move them. Out of every view it does what its mode says. In view but far
/// from the nearest camera that sees it, its bones are posed every second frame beyond `kHalfRateDistance` and every
/// fourth beyond `kQuarterRateDistance`, while its states and root motion still advance every frame. An animator
/// without renderers, or one just enabled or rebound, is posed as if in view.
///
/// The cameras move after the animators have played (they follow what they look at), so a body judged out of
/// view may be in view by the time it is drawn: before drawing, those left unposed are judged again against the
/// views as they now stand, and any now seen is brought to its current pose, so a fast turn never shows a body in
/// a pose it left behind.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/render/aabb.h"

namespace bay {

class Animator;

class Animation : public EngineModule {
 public:
  /// Added around a body's bounds: its shadow reaches past them, and the views turn before they are drawn.
  static constexpr float kViewMargin = 1.5f;
  static constexpr float kHalfRateDistance = 35;     ///< (m)
  static constexpr float kQuarterRateDistance = 70;  ///< (m)
  /// How often (frames) an animator's renderers are gathered again, for outfits changed at run time.
  static constexpr int64_t kRendererRefreshFrames = 30;

  void OnAnimate(float delta) override;
  void OnRender() override;

  /// A renderer's bounds, grown by the margin, as judged against the views, with its layer's bit.
  struct JudgedBounds {
    size_t who = 0;  ///< Index of its animator among those left unposed.
    Aabb bounds;
    uint32_t layerBit = 0;
  };

 private:
  /// The bounds of the animators left unposed out of view this frame, looked at again before drawing.
  std::vector<JudgedBounds> unposed;
  std::vector<Ref<Animator>> unposedAnimators;
};

}  // namespace bay
