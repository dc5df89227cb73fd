#pragma once
/// The level run's timer on the game panel and its two result panels, won (stars, time, on to the level list or
/// back to the city) and lost (try again or the level list).

namespace bay {

class MenuPanelManager;
class SceneObject;
class UIGame;

void BuildLevelResultPanels(SceneObject& canvas, SceneObject& gamePanel, MenuPanelManager& panels, UIGame& game);

}  // namespace bay
