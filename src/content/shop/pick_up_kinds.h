#pragma once
/// What the city drops besides money and rounds: health packs of three sizes and energy, with their sounds; and a
/// few health packs laid out along the hero's street.

namespace bay {

class PickUpManager;

namespace content {

/// Adds the templates and sounds to the scene's pick-up manager.
void AddPickUpKinds(PickUpManager* pickups);
/// Puts respawning health packs of each size by the spawn and the hospital.
void PlaceHealthPacks();

}  // namespace content
}  // namespace bay
