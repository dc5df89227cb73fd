#pragma once
/// When the on-screen controls run in a frame.

namespace bay {

/// Execution order of the on-screen controls that write virtual axes, buttons or touch values in their frame
/// step (the look and aim pads, the aim switch, the wheel, the touch layer): ahead of the input manager and the
/// camera rig, which sample them into the input slots in their own frame step. A panel shown late in play (the
/// flight controls, a vehicle's) registers its widgets after the rig woke; without the order they would run after
/// it and every look turn would reach the view a frame late.
inline constexpr int kTouchControlsOrder = -70;

}  // namespace bay
