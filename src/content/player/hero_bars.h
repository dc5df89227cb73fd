#pragma once
/// The hero's health and stamina bars on the game panel, under the level badge, each flashing on a change, and
/// under them a column that holds the health of the vehicle he drives.

namespace bay {

class Player;
class SceneObject;

/// The column under the bars: its entries stack one under the other, and one moves up into the place of an entry
/// above it that is put away, as the vehicle's health is while he is on foot.
SceneObject& BuildUnderBarsColumn(SceneObject& gamePanel);
/// Builds both bars and makes them the displays of the hero's health and stamina; the driven vehicle's health comes
/// first in `underBars`.
void BuildHeroBars(SceneObject& gamePanel, SceneObject& underBars, Player& hero);

}  // namespace bay
