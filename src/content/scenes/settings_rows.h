#pragma once
/// The rows of a settings card: a switch and a slider for music and for sound, the four quality buttons, the view
/// distance and traffic sliders, the tips switch, in play the auto-aim switch and the screen resolution buttons, and
/// the waiting cover that hides the hitch of a quality switch.

#include "platform/math/math.h"

namespace bay {

class SceneObject;
class Settings;

/// Fills `card` from `top` (its anchored y, from the centre) downwards. `switches` is the card's music and sound
/// switch store, whose toggles become the rows' switches; `applyNow` applies a quality or distance change at once
/// (in play) instead of at the next scene start (in the menu).
void BuildSoundAndQualityRows(SceneObject& card, Settings& switches, float top, bool applyNow);

}  // namespace bay
