#pragma once
/// The weapon controls of the on-foot HUD: the attack button, the current weapon's icon with its rounds (a tap
/// opens the weapon wheel) and the wheel itself.

namespace bay {

class SceneObject;
class WeaponController;
class WeaponManager;

namespace content {

/// `characterPanel` is the on-foot controls panel; `game` the HUD's root under which the wheel is laid.
void BuildWeaponHud(SceneObject& characterPanel, SceneObject& game, WeaponController& weapons, WeaponManager* manager);

}  // namespace content
}  // namespace bay
