#pragma once
/// The credits screen of the menu, reached from the settings card.

namespace bay {

class SceneObject;
class MenuPanelManager;

namespace missions {

void BuildCreditsPanel(SceneObject& canvas, SceneObject& settingsPanel, SceneObject& settingsCard,
                       MenuPanelManager& panels);

}  // namespace missions
}  // namespace bay
