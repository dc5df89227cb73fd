#pragma once
/// The rows of a settings card: a switch and a slider for music and for sound, the four quality buttons, the view
/// distance and traffic sliders, the tips switch, in play the auto-aim switch and the screen resolution buttons (on the
/// line of the way back), and
/// the waiting cover that hides the hitch of a quality switch.

#include "platform/math/math.h"

namespace bay {

class SceneObject;
class Settings;

/// The settings card's sliders stand in two columns that reach this far either side of its middle (layout units);
/// the rows under them keep to those columns.
inline constexpr float kSettingsColumnsEdge = 450;
inline constexpr float kSettingsBackLift = 86;  ///< The way back's middle, above the card's foot (layout units).
/// In play the screen buttons stand at the foot of the card, left, beside the way back, which ends with the right
/// column: that row is too full to share with the two switches.
inline constexpr float kPlaySettingsBackWidth = 340;

/// Fills `card` from `top` (its anchored y, from the centre) downwards. `switches` is the card's music and sound
/// switch store, whose toggles become the rows' switches; `applyNow` applies a quality or distance change at once
/// (in play) instead of at the next scene start (in the menu).
void BuildSoundAndQualityRows(SceneObject& card, Settings& switches, float top, bool applyNow);

}  // namespace bay
