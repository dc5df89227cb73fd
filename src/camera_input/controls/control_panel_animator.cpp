// Kept apart: the animation records and the input keys both name a `Key`, so no file may see both.
#include "camera_input/controls/control_panel.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"

namespace bay {

Animator* ControlPanel::GetPanelAnimator() { return Get<Animator>(); }

}  // namespace bay
