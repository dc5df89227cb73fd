#pragma once
/// A weapon booth on the hero's street: a counter with four guns on a rack that slide out one at a time, and its
/// HUD panel to look through them and buy.

namespace bay {

class SceneObject;

namespace content {

struct WeaponTemplates;

void PlaceWeaponBooth(const WeaponTemplates& weapons, SceneObject& gamePanel);

}  // namespace content
}  // namespace bay
