#pragma once
/// The HUD's vehicle controls: the get-in button on the on-foot panel and the car panel with its steering wheel,
/// pedal lever, look pad and get-out button. F presses whichever of the two buttons shows; W/S/A/D drive.

namespace bay {

class ControlsPanelManager;
class PlayerInteractionsManager;
class SceneObject;

/// Adds the car panel under the panel manager's object and wires both buttons to `interactions`.
void BuildVehicleControls(ControlsPanelManager& controls, PlayerInteractionsManager& interactions);
/// The riding panel's sticks under `panel`: the move stick at the bottom left, as on foot, and the look pad.
void AddRidingSticks(SceneObject& panel);

}  // namespace bay
