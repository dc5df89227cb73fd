#pragma once
/// The HUD's vehicle controls: the get-in button on the on-foot panel and the car panel with its steering wheel,
/// pedal lever, look pad and get-out button. F presses whichever of the two buttons shows; W/S/A/D drive.

#include "platform/math/math.h"

namespace bay {

/// Where the vehicle buttons stand, their centre from the bottom right corner: getting in, getting out, and the
/// train's LEAVE while riding it.
inline constexpr Vec2 kVehicleButtonSpot{-380, 560};

class ControlsPanelManager;
class PlayerInteractionsManager;
class SceneObject;

/// Adds the car panel under the panel manager's object and wires both buttons to `interactions`.
void BuildVehicleControls(ControlsPanelManager& controls, PlayerInteractionsManager& interactions);
/// The riding panel's sticks under `panel`: the move stick at the bottom left, as on foot, and the look pad.
void AddRidingSticks(SceneObject& panel);

}  // namespace bay
