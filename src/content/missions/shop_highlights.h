#pragma once
/// The highlights that lead a player through a mission's purchase: a glowing frame on the button that opens the
/// shop, a frame that moves over the category and then the entry to press, one on the buy button and one on the
/// way out.

namespace bay {

class Button;
class SceneObject;

namespace missions {

/// The highlights' manager and frames, over the HUD's shop button and the shop screen `shopPanel`.
void BuildShopHighlights(Button& shopButton, SceneObject& shopPanel, Button& exitButton);

}  // namespace missions
}  // namespace bay
