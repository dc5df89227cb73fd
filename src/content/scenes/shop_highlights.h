#pragma once
/// The shop's guidance for a mission that asks for a purchase: rings on the buttons that open the shop, a ring that
/// moves over the category and then the entry to press, a glow on the buy button and a ring on the way out.

namespace bay {

class Button;
class SceneObject;
class ShopManager;

void BuildShopHighlights(SceneObject& canvas, SceneObject& shopButton, SceneObject& shopPanel, ShopManager& shop,
                         Button& shopClose);

}  // namespace bay
