#include "economy/shop/shop_sounds.h"

#include <vector>

#include "economy/shop/shop_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/button.h"

namespace bay {

void ShopSounds::OnStart() {
  if (ShopManager* shop = Shop.Get()) {
    shop->ShopOpeningEvent.Add(this, &ShopSounds::OnShopOpened);
    shop->ItemBought.Add(this, &ShopSounds::Purchase);
    listening = true;
  }
  HookButtons();
}

void ShopSounds::OnDestroy() {
  if (ShopManager* shop = listening ? Shop.Get() : nullptr) {
    shop->ShopOpeningEvent.Remove(this, &ShopSounds::OnShopOpened);
    shop->ItemBought.Remove(this, &ShopSounds::Purchase);
  }
  listening = false;
}

void ShopSounds::HookButtons() {
  SceneObject* screen = Screen.Get();
  if (!screen) return;
  std::vector<Button*> buttons;
  screen->GetAllInChildren<Button>(buttons, true);
  for (Button* b : buttons) {
    // Taken off first, so a button walked twice still clicks once.
    b->onClick.Remove(this, kClickTag);
    b->onClick.Add(this, kClickTag, [this] { Click(); });
  }
}

void ShopSounds::Click() {
  // A button's own work runs before its click: the buy button has rung the till by now, and a click over it would
  // only blur it.
  if (purchaseFrame == Time::FrameCount()) return;
  AudioSource* source = ClickSource.Get();
  if (!source || !ClickClip) return;
  source->clip = ClickClip;
  source->Play();
}

void ShopSounds::Purchase() {
  purchaseFrame = Time::FrameCount();
  AudioSource* source = PurchaseSource.Get();
  if (!source || !PurchaseClip) return;
  source->clip = PurchaseClip;
  source->Play();
}

}  // namespace bay
