#pragma once
/// The hero's health and stamina bars on the game panel, under the level badge, each flashing on a change, and
/// under them the health of the vehicle he drives.

namespace bay {

class Player;
class SceneObject;

/// Builds both bars and makes them the displays of the hero's health and stamina.
void BuildHeroBars(SceneObject& gamePanel, Player& hero);

}  // namespace bay
