#pragma once
/// The daily bonus screen of the gameplay scene: a week of rewards as day tiles, the selected day's reward lines
/// and the claim button. It comes up by itself on the first start of a new day.

namespace bay {

class SceneObject;

namespace missions {

/// The panel and its manager on the HUD canvas. Built after the shop, whose pictures and items it uses.
void BuildDailyBonus(SceneObject& canvas);

}  // namespace missions
}  // namespace bay
