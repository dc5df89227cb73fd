// The shop's pictures in the tour: the wardrobe and coins store in the menu, then every tab of the shop in play.

#include "playtest_commands.h"

#include <cstdio>
#include <optional>

#include "app/player_hands.h"
#include "economy/shop/shop_element.h"
#include "economy/shop/shop_manager.h"
#include "content/player/hero_template.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/storage/preferences.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "tour_support.h"

namespace bay {

bool PlaytestRunner::RunShop(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "shop_", ok);
  auto tapNoting = TapsNoting(ok);
  auto tap = [&](const char* what) {
    if (!tapNoting(what)) return false;
    driver.Step(2);
    return true;
  };
  // The menu's wardrobe first (consent was given and the device measured on an earlier launch).
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey);
  SceneManager::Load("Menu");
  driver.Step(3);
  // Run on its own, the section meets the first launch's profile pages: the player confirms a look and saves.
  if (driver.WaitUntil([] { return Shows("ConfirmAvatarButton"); }, 3)) {
    driver.Wait(1.5f);
    tap("ConfirmAvatarButton");
    driver.WaitUntil([] { return Shows("SaveProfileButton"); }, 12);
    driver.Wait(0.5f);
    tap("SaveProfileButton");
    driver.WaitUntil([] { return Shows("PlayButton"); }, 12);
    driver.Step(2);
  }
  if (Ui* ui = Ui::Current(); ui && ui->FindWidget("WardrobeButton") && !ui->FindWidget("WardrobeButton")->reachable) {
    Press(driver, Key::Escape);
    driver.Wait(0.5f);
  }
  if (tap("WardrobeButton")) {
    // Opening the wardrobe may bring an ad break first: the player sits it out and closes the ad.
    driver.Wait(0.3f);
    AnswerWhatCameUp(driver);
    driver.Wait(0.5f);
    shot("wardrobe");
    tap("WearShirt");
    tap("NextPiece");
    tap("NextPiece");
    driver.Wait(0.3f);
    shot("wardrobe_shirt");
    tap("OutfitOverview");
    tap("WardrobeDone");
    driver.Wait(0.3f);
    AnswerWhatCameUp(driver);
  }
  if (tap("CoinsStoreButton")) {
    // A view counts once its video has played to the end.
    tap("GetCoins2");
    driver.Wait(4.5f);
    shot("coins_store");
    tap("CloseCoinsStore");
  }
  SceneManager::Load("Game");
  driver.Step(3);
  PlayerInfoManager::SetMoney(5000);  // a good while of street fights
  driver.Wait(0.5f);
  AnswerWhatCameUp(driver);
  // A full-screen ad placeholder of the start-up road closes with Escape.
  if (Ui* ui = Ui::Current(); ui && ui->FindWidget("ShopButton") && !ui->FindWidget("ShopButton")->reachable) {
    Press(driver, Key::Escape);
    driver.Wait(0.5f);
  }
  if (!tap("ShopButton")) return false;
  driver.Wait(1);
  // Every tab in turn; a tab opens on its first entry.
  tap("Weapons");
  tap("Pistol");
  driver.Wait(1.5f);
  shot("weapons");
  tap("Ammo");
  driver.Wait(1.5f);
  shot("ammo");
  tap("Money");
  driver.Wait(1.5f);
  shot("money");
  tap("Packs");
  driver.Wait(1.5f);
  shot("packs");
  // The jacket and the cap go on the dummy, then on the hero.
  tap("Clothes");
  driver.Wait(1.5f);
  shot("clothes");
  tap("BuyButton");
  tap("Hats");
  tap("Beanie");
  driver.Wait(1.5f);
  shot("hats");
  tap("Powers");
  driver.Wait(1.5f);
  shot("powers");
  tap("BuyButton");
  tap("EquipButton");
  driver.Wait(0.5f);
  shot("power_slots");
  tap("PassiveSlot1");  // the first power on the shelf, the wall climb, is a passive one
  tap("Cars");
  // The taxi stands on the shelf's second screen: scroll down to it first, as a player does.
  if (ShopManager* shop = ShopManager::Instance(); shop && shop->activeCategory)
    if (SceneObject* shelf = shop->activeCategory->Container.Get())
      if (auto* scroll = shelf->GetInChildren<ScrollRect>()) scroll->SetNormalizedPosition({0, 0});
  driver.Wait(0.5f);
  tap("Taxi");
  driver.Wait(2);
  shot("cars");
  tap("OutfitButton");
  driver.Wait(0.5f);
  shot("outfit");
  tap("CloseOutfitDialog");
  tap("Boosts");
  driver.Wait(1.5f);
  shot("boosts");
  // A minute as a soldier; the robot's two minutes would still hold at the booth.
  tap("Soldier Suit");
  tap("BuyButton");
  tap("EquipButton");
  tap("CloseShopButton");
  driver.Wait(2.5f);
  shot("power_up_hud");
  // The stand-in's minute is over when the hero is back: then his outfit buttons from the pause card. A robot car
  // that came by in the minute would stand fighting between the view and the hero: none comes meanwhile.
  std::optional<NoRobotCars> calm(std::in_place);
  driver.Wait(62);
  // A rate prompt, an ad break or an offer may have come up meanwhile: answer it as a player would.
  AnswerWhatCameUp(driver);
  if (tap("PauseButton") && tap("PauseOutfitButton")) {
    tap("NextCap");
    tap("NextBag");
    shot("outfit_buttons");
    tap("OutfitBack");
    tap("ResumeButton");
  }
  calm.reset();
  // Across the street to the weapon booth.
  SceneObject* hero = SceneObject::FindWithTag("Player");
  SceneObject* booth = SceneObject::Find("BoothFront");
  if (hero && booth) {
    Vec3 spot = booth->transform.Position();
    Ui* ui = Ui::Current();
    auto offered = [ui] { return ui && ui->FindWidget("BoothBuy") && ui->FindWidget("BoothBuy")->reachable; };
    if (WalkTo(
            driver, *hero, [spot] { return spot; }, offered, 20)) {
      driver.Wait(2);
      shot("weapon_booth");
      tap("BoothLeave");
    } else {
      std::fprintf(stderr, "tour: the hero did not reach the weapon booth\n");
      ok = false;
    }
  }
  return ok;
}

}  // namespace bay
