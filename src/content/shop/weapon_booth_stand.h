#pragma once
/// A weapon booth on the hero's street: a counter with four guns on a rack that slide out one at a time, and its
/// HUD panel to look through them and buy, which puts away the aim pad among the touch `controls` while it is up.

namespace bay {

class SceneObject;

namespace content {

struct WeaponTemplates;

void PlaceWeaponBooth(const WeaponTemplates& weapons, SceneObject& gamePanel, SceneObject* controls);

}  // namespace content
}  // namespace bay
