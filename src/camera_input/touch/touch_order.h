#pragma once
/// When the on-screen controls run in a frame.

namespace bay {

/// Execution order of every on-screen control that writes virtual axes, buttons or touch values: ahead of the
/// input manager and the camera rig, which sample them into the input slots in their own frame step. A panel
/// shown late in play (the flight controls, a vehicle's) registers its widgets after the rig woke; without the
/// order they would run after it and every look turn would reach the view a frame late.
inline constexpr int kTouchControlsOrder = -70;

}  // namespace bay
