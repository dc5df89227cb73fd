#include "hud/menus/shop_screen_switch.h"

#include "camera_input/controls/controls_panel_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/game/ui_game.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/ui/canvas.h"

namespace bay {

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
  ShowControls(false);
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
  if (MenuPanelManager* p = Panels.Get()) p->OpenPanel(GamePanel.Get());
  ShowControls(true);
  if (bay::UIGame* game = UIGame.Get()) game->Resume();
}

void ShopScreenSwitch::ShowControls(bool shown) {
  if (shown) {
    if (Canvas* c = hiddenControls.Get()) c->SetEnabled(true);
    hiddenControls = nullptr;
    return;
  }
  ControlsPanelManager* controls = ControlsPanelManager::Instance();
  Canvas* canvas = controls ? controls->GetInParent<Canvas>() : nullptr;
  if (!canvas || !canvas->Enabled()) return;
  canvas->SetEnabled(false);
  hiddenControls = canvas;
}

}  // namespace bay
