#pragma once
/// The menu's coins store: offers that pay coins after a number of views, reached from the main panel.

namespace bay {

class MenuPanelManager;
class SceneObject;

namespace content {

void BuildCoinsStore(SceneObject& canvas, SceneObject& mainPanel, SceneObject& menuRoot, MenuPanelManager& panels);

}  // namespace content
}  // namespace bay
