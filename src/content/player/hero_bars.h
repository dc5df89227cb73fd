#pragma once
/// The hero's health and stamina bars on the game panel, under the level badge, each flashing on a change, and
/// under them a column that holds the health of the vehicle he drives.

#include "content/ui/theme.h"

namespace bay {

/// Where the bars stand down from the top of the game panel, and how tall they are (layout units).
inline constexpr float kHeroBarsTop = theme::kMargin + theme::kSmallButtonSize + 14;
inline constexpr float kHealthBarHeight = 30;
inline constexpr float kStaminaBarHeight = 20;
inline constexpr float kHeroBarsGap = 10;  ///< Between the bars, and under them.
/// The foot of the stamina bar, the lower of the two.
inline constexpr float kHeroBarsBottom = kHeroBarsTop + kHealthBarHeight + kHeroBarsGap + kStaminaBarHeight;

class Player;
class SceneObject;

/// The column under the bars: its entries stack one under the other, and one moves up into the place of an entry
/// above it that is put away, as the vehicle's health is while he is on foot.
SceneObject& BuildUnderBarsColumn(SceneObject& gamePanel);
/// Builds both bars and makes them the displays of the hero's health and stamina; the driven vehicle's health comes
/// first in `underBars`.
void BuildHeroBars(SceneObject& gamePanel, SceneObject& underBars, Player& hero);

}  // namespace bay
