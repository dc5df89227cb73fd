#pragma once
/// The outfit chooser of the main menu and the hero's outfit pieces in play. Seven kinds (shirt, cap, shorts,
/// glasses, mask, hair, bag), each a row of alternative pieces of which one shows; piece 0 of every kind is empty, so
/// the clothes the shop dressed the hero in show under it. The pieces are objects of their own, apart from the shop's
/// body-part renderers and placeholders, and sit a few millimetres proud of the body so they cover what is under them.

#include <memory>

#include "economy/outfits/outfits.h"
#include "platform/math/math.h"

namespace bay {

class GameManager;
class Material;
class MenuPanelManager;
class SceneObject;
class StuffHelper;
class UIMenu;
struct RigObjects;

namespace content {

struct OutfitSets {
  OutfitPieces shirts, cap, shorts, glasses, mask, hair, bags;
};

/// Copies the seven kinds' pieces from `from` to `to`, from whatever holds them to whoever shows them by kind: the
/// menu's chooser, a model's dresser, the hub's outfit buttons.
template <class To, class From>
void CopyOutfitPieces(To& to, const From& from) {
  to.shirts = from.shirts;
  to.cap = from.cap;
  to.shorts = from.shorts;
  to.glasses = from.glasses;
  to.mask = from.mask;
  to.hair = from.hair;
  to.bags = from.bags;
}

/// Adds every kind's pieces under `model` (an "Outfit" child), all hidden. The shirts and shorts are worn in place of
/// the top and the trousers that `dressed`'s renderers draw.
OutfitSets AddOutfitPieces(SceneObject& model, const RigObjects& rig, std::shared_ptr<Material> material,
                           const StuffHelper& dressed);

/// The main menu's wardrobe: its button on `mainPanel`, the chooser's panel on `canvas`, and the figure with one
/// camera per kind, far below the menu. The menu opens and closes the chooser as its customisation panel; Done
/// returns to the menu's first panel.
void BuildWardrobe(SceneObject& canvas, SceneObject& mainPanel, UIMenu& menu);

/// Where a column of outfit kind buttons stands (layout units).
struct OutfitKindColumn {
  const char* prefix = "Next";  ///< Before the kind's name in each button's name.
  Vec2 anchor{0.5f, 0.5f};
  float top = 0;                ///< The first button's height.
  Vec2 size{320, 96};
  float step = 110;             ///< Down from one button to the next.
};

/// One button a kind (shirt, cap, shorts, glasses, mask, hair, bag) under `parent`, each showing the kind's next
/// piece through `handler` and carrying the mark it lights on the kind chosen last. The height below the last one.
float AddOutfitKindButtons(SceneObject& parent, OutfitHandler& handler, const OutfitKindColumn& column);

/// The in-game outfit buttons, opened from the pause card: each press shows the next piece of a kind on the hero and
/// stores it. The hub's outfit rows are the hero's pieces. Back returns to `pausePanel`.
void BuildOutfitButtons(SceneObject& canvas, SceneObject& pauseCard, SceneObject& pausePanel, SceneObject& hero,
                        GameManager& hub, MenuPanelManager& panels);

}  // namespace content
}  // namespace bay
