#pragma once

#include <vector>
/// The shop in the gameplay scene: its catalogue, the preview room with its dummy and camera, and the screen, a
/// panel of the HUD canvas with category tabs, item cards, the info panel, the buy bar and the dialogs.

namespace bay {

class Button;
class GameItem;
class SceneObject;
class ShopManager;

namespace content {

struct WeaponTemplates;

struct ShopParts {
  ShopManager* shop = nullptr;
  SceneObject* panel = nullptr;  ///< The screen; the HUD opens it as a panel.
  Button* close = nullptr;       ///< The screen's close button.
  GameItem* weaponSlot = nullptr;  ///< The item that unlocks the hero's spare weapon slot.
};

/// Builds the shop's rules, items, room and screen (under `canvas`); `onClose` is bound by the caller. The hero is
/// dressed from the catalogue's defaults and lends the powers his buttons; the cars are sold for the garage.
ShopParts BuildShop(SceneObject& canvas, const WeaponTemplates& weapons, SceneObject* hero,
                    const std::vector<SceneObject*>& cars);
/// The HUD's strip of running power-ups, icon, time left and a gauge each, as the next entry of the column under
/// the hero's bars (`underBars`).
void BuildPowerUpStatus(SceneObject& underBars);

}  // namespace content
}  // namespace bay
