#include "hud/menus/shop_screen_switch.h"

#include "economy/shop/shop_manager.h"
#include "hud/game/ui_game.h"
#include "hud/menus/hides_touch_controls.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/ui/canvas.h"
#include "runtime/hub/game_manager.h"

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
  // The phone is put away: left out, its screen would stand over the shop's facts and buy bar, and with the touch
  // controls hidden nothing would put it away until the shop closed.
  if (GameManager* hub = GameManager::Instance(); hub && hub->phoneCallState) hub->OffMobileWhileSwimming();
  if (bay::UIGame* game = UIGame.Get()) game->Pause();
  if (MenuPanelManager* p = Panels.Get()) p->OpenPanel(ShopPanel.Get());
  if (Canvas* controls = HidesTouchControls::ControlsCanvas()) controls->SetEnabled(false);
  shop->Enable();
}

void ShopScreenSwitch::Close() {
  if (!open) return;
  open = false;
  if (ShopManager* shop = ShopManager::Instance()) {
    shop->CloseExchangePanel();
    shop->CloseDialogPanel();
    shop->Disable();
  }
  if (Canvas* controls = HidesTouchControls::ControlsCanvas()) controls->SetEnabled(true);
  if (MenuPanelManager* p = Panels.Get()) p->OpenPanel(GamePanel.Get());
  if (bay::UIGame* game = UIGame.Get()) game->Resume();
}

}  // namespace bay
