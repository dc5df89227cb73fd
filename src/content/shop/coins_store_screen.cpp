/*
 * Lays out a veiled card with three offer tiles and a balance line, and wires it to a store and a
 * view that sit on the same panel. The offers table feeds the store's items while the tiles'
 * labels go to the view, so entry i means the same offer in both. The panel is built once and left
 * inactive; after that the button handlers open it, or go back to the menu root, through the panel
 * manager.
 */
#include "content/shop/coins_store_screen.h"

#include <functional>
#include <string>

#include "content/art/palette.h"
#include "content/art/textures.h"
#include "content/ui/theme.h"
#include "economy/menu_profile/coins_store.h"
#include "hud/menus/back_button.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace bay::content {
namespace {

using namespace theme;

struct Offer {
  const char* id;
  int coins, views;
};

}  // namespace

void BuildCoinsStore(SceneObject& canvas, SceneObject& mainPanel, SceneObject& menuRoot, MenuPanelManager& panels) {
  SceneObject& panel = Fill("CoinsStorePanel", canvas);
  Veil(panel, "CoinsVeil");
  SceneObject& card = Element("CoinsCard", panel, kCenter, kCenter, {0, 0}, {1300, 820});
  Panel(card);
  AddLabel(card, "Title", "Free coins", {0, 1}, {1, 1}, {0, -40}, {-80, 80}, kTitleSize, TextAnchor::MiddleCenter,
           {0.5f, 1})
      .face = FontFace::Bold;
  CoinsStore& store = panel.Add<CoinsStore>();
  CoinsStoreView& view = panel.Add<CoinsStoreView>();
  view.Store = store;
  // In the wallet's colour: these coins are the money the menu and the HUD show, and the shop spends.
  AddIcon(card, "CoinsIcon", textures::Icon::Coin, {0.5f, 1}, {-90, -150}, 56, Rgba(palette::kUiMoney));
  view.Balance = AddLabel(card, "CoinsBalance", "", {0.5f, 1}, {0.5f, 1}, {70, -150}, {240, 64}, kHeadingSize,
                          TextAnchor::MiddleLeft);
  const Offer offers[] = {{"coins_small", 100, 1}, {"coins_medium", 400, 3}, {"coins_large", 1000, 5}};
  // The click handlers outlive this function, so they hold a handle, resolve it at each click and
  // do nothing when it yields null.
  Ref<CoinsStore> s(store);
  for (int i = 0; i < 3; ++i) {
    const Offer& o = offers[i];
    store.storeItems.push_back({.id = o.id, .rewardAmount = o.coins, .requiredAds = o.views});
    // Tile centres fall at -400, 0 and 400; at 360 wide the tiles leave gaps of 40 and stay within
    // the 1300-wide card, which reaches 650 to each side.
    float x = -400.0f + 400 * static_cast<float>(i);
    SceneObject& tile =
        Element(std::string("CoinsOffer") + std::to_string(i + 1), card, kCenter, kCenter, {x, 10}, {360, 380});
    Panel(tile, Rgba(palette::kUiPanelLight));
    AddIcon(tile, "Icon", textures::Icon::Coin, {0.5f, 1}, {0, -90}, 110, Rgba(palette::kUiMoney));
    Text& amount =
        AddLabel(tile, "Amount", "", {0, 1}, {1, 1}, {0, -190}, {-20, 60}, kHeadingSize, TextAnchor::MiddleCenter);
    amount.face = FontFace::Bold;
    Button& watch = MakeButton(tile, std::string("GetCoins") + std::to_string(i + 1), "Get Free", ButtonStyle::Primary,
                               {0.5f, 0}, {0, 70}, {320, kButtonHeight}, static_cast<int>(textures::Icon::Play));
    // The button's own label doubles as the progress text. An entry is pushed even when no label
    // is found, as a skipped one would shift the later tiles' texts against their offers.
    Text* progress = watch.Owner().FindDeep("Label") ? watch.Owner().FindDeep("Label")->Get<Text>() : nullptr;
    view.ProgressTexts.push_back(Ref<Text>(progress));
    view.RewardTexts.push_back(Ref<Text>(amount));
    OnClick(watch, [s, i] {
      // The item is looked up by index at click time: the vector still grows while the loop runs,
      // so a pointer taken here could dangle.
      if (CoinsStore* x = s.Get(); x && i < static_cast<int>(x->storeItems.size()))
        x->OnWatchAdButtonClicked(x->storeItems[static_cast<size_t>(i)]);
    });
  }
  Button& close =
      MakeButton(card, "CloseCoinsStore", "Back", ButtonStyle::Secondary, {0.5f, 0}, {0, 80}, {360, kButtonHeight});
  close.Owner().Add<BackButton>();
  panel.SetActive(false);

  // Under the shop button, in the lower row of the menu's right block.
  Button& open = MakeButton(mainPanel, "CoinsStoreButton", "Free coins", ButtonStyle::Secondary, {1, 0},
                            {-kMenuBlockRight - kMenuBlockButtonWidth / 2, kMenuBlockLowerRow},
                            {kMenuBlockButtonWidth, kMenuBlockButtonHeight}, static_cast<int>(textures::Icon::Coin));
  Ref<MenuPanelManager> p(panels);
  Ref<SceneObject> panelRef(panel), rootRef(menuRoot);
  OnClick(open, [p, panelRef] {
    if (MenuPanelManager* m = p.Get()) m->OpenPanel(panelRef.Get());
  });
  OnClick(close, [p, rootRef] {
    if (MenuPanelManager* m = p.Get()) m->OpenPanel(rootRef.Get());
  });
}

}  // namespace bay::content
