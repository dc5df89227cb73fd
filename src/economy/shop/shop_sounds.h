#pragma once

#include <cstdint>
#include <memory>

#include "platform/core/component.h"

namespace bay {

class AudioClip;
class AudioSource;
class ShopManager;

/// The shop screen's sounds: a click for every button of the screen, and the till for a purchase. It stands beside
/// the screen rather than on it, so the click of the close button is still heard once the screen has gone.
class ShopSounds : public Component {
 public:
  static constexpr int kClickTag = 0x5c1c;  ///< Tag of the click listener it adds to each button.

  Ref<ShopManager> Shop;
  Ref<SceneObject> Screen;         ///< Whose buttons click; walked again each time the shop opens.
  Ref<AudioSource> ClickSource;    ///< Plays `ClickClip`.
  Ref<AudioSource> PurchaseSource;  ///< Plays `PurchaseClip`.
  std::shared_ptr<AudioClip> ClickClip, PurchaseClip;

  void OnStart();
  void OnDestroy();
  /// Makes every button of the screen click, once each; buttons made since the last call are included.
  void HookButtons();
  void Click();
  void Purchase();

 private:
  void OnShopOpened() { HookButtons(); }
  int64_t purchaseFrame = -1;  ///< The frame of the last purchase: its button's click gives way to the till.
  bool listening = false;
};

}  // namespace bay
