#pragma once
/// The hero's progress on the HUD: the level badge with its experience bar and the upgrade screen it opens.

namespace bay {

class LevelManager;
class SceneObject;

/// The stat levels the player level unlocks: buying level n + 1 of a stat needs player level kLevelPerStatLevel[n].
inline constexpr int kLevelPerStatLevel[] = {1, 2, 3, 5, 7, 9};

struct ProgressScreens {
  SceneObject* badge = nullptr;          ///< On the game panel.
  SceneObject* upgradesButton = nullptr;  ///< Opens `upgradePanel`.
  SceneObject* upgradePanel = nullptr;    ///< Inactive until opened.
  SceneObject* closeButton = nullptr;
  LevelManager* levels = nullptr;  ///< The scene's level manager.
};

/// Builds the badge and the upgrade button on `gamePanel`, the upgrade screen on `canvas`, and the scene's level
/// and upgrade managers. The caller wires opening and closing.
ProgressScreens BuildProgressScreens(SceneObject& canvas, SceneObject& gamePanel);

/// The level-up effect on the hero, golden sparks that rise round him for two seconds, shown at each level-up of
/// `levels`.
void AddLevelUpEffect(SceneObject& hero, LevelManager& levels);

}  // namespace bay
