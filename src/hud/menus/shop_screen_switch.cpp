#include "hud/menus/shop_screen_switch.h"

#include "camera_input/controls/controls_panel_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/game/ui_game.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/ui/canvas.h"

namespace bay {

namespace {

/// The canvas of the on-screen controls. It draws under the HUD, so panels with a veil cover it; the shop shows its
/// preview room instead of a veil, so the controls are switched off while it is open.
Canvas* ControlsCanvas() {
  ControlsPanelManager* controls = ControlsPanelManager::Instance();
  for (SceneObject* o = controls ? &controls->Owner() : nullptr; o; o = o->Parent())
    if (Canvas* c = o->Get<Canvas>()) return c;
  return nullptr;
}

}  // namespace

void ShopScreenSwitch::OnStart() {
  if (!openOnArrival) return;
  openOnArrival = false;
  Open();
}

void ShopScreenSwitch::Open() {
  ShopManager* shop = ShopManager::Instance();
  if (open || !shop) return;
  open = true;
  if (bay::UIGame* game = UIGame.Get()) game->Pause();
  if (MenuPanelManager* p = Panels.Get()) p->OpenPanel(ShopPanel.Get());
  if (Canvas* controls = ControlsCanvas()) controls->SetEnabled(false);
  shop->Enable();
  if (!shop->activeCategory)
    shop->ChangeCategory(shop->GetFirstCategory());
  else
    shop->SelectItem(shop->currentItem.Get());
}

void ShopScreenSwitch::Close() {
  if (!open) return;
  open = false;
  if (ShopManager* shop = ShopManager::Instance()) {
    shop->CloseExchangePanel();
    shop->CloseDialogPanel();
    shop->Disable();
  }
  if (Canvas* controls = ControlsCanvas()) controls->SetEnabled(true);
  if (MenuPanelManager* p = Panels.Get()) p->OpenPanel(GamePanel.Get());
  if (bay::UIGame* game = UIGame.Get()) game->Resume();
}

}  // namespace bay
