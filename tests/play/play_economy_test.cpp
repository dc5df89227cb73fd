/*
 * Plays the economy through on-screen controls: buying in the shop, editing the profile,
 * collecting rewarded videos and dressing the hero. Each test boots a GameDriver on a scratch
 * profile folder, taps controls by name, lets frames pass, then checks both what the screen shows
 * and the state behind it (Preferences, PlayerInfoManager, ShopManager, AmmoManager). Tests about
 * persistence use two drivers in separate scopes, so the first is destroyed before the second
 * boots from the same folder. Preferences and the static managers are reached without a driver
 * handle, so they are touched only after Boot has succeeded.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/game_driver.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/items/items_manager.h"
#include "economy/menu_profile/remove_ads_panel.h"
#include "economy/menu_profile/save_data.h"
#include "economy/outfits/outfits.h"
#include "missions/authoring/qwest_maker.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "play/economy_support.h"
#include "play/play_support.h"

namespace bay {
namespace {

using namespace content::item_ids;
using namespace play::economy;

using play::ActiveScene;
using play::At;

// Fixture for the shop test. The folder goes both before and after a test: SetUp clears what an
// aborted run with the same process id may have left, and TearDown leaves nothing behind.
class PlayEconomy : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(profile); }
  void TearDown() override {
    // The mixer is reached through a static accessor rather than owned by the driver, so it is
    // reset here for whatever runs next in this process.
    AudioMixer::Main().Reset();
    std::filesystem::remove_all(profile);
  }
  // Taps a control by name, then runs two frames so that the checks after it see the interface
  // once it has reacted.
  void Tap(GameDriver& driver, std::string_view what) {
    play::TapOrFail(driver, what);
    driver.Step(2);
  }
  // The process id keeps runs going on at the same time out of each other's folder.
  std::string profile = ::testing::TempDir() + "/play_economy-" + std::to_string(::getpid());
};

// Two launches on one profile: the first buys, shoots and leaves through the pause panel, the
// second must find the same money, slot and rounds.
TEST_F(PlayEconomy, BuyAPistolAndRoundsFromTheMenuShopAndKeepThemAfterARestart) {
  // Declared outside both scopes because they carry the expected values from the first launch to
  // the second.
  int moneyLeft = 0, rounds = 0;
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);  // consent was given on an earlier launch
    driver.Step(2);
    PlayerInfoManager::SetMoney(500);  // what a few street fights pay
    Tap(driver, "MenuShopButton");
    // The menu's button leads into the Game scene with the shop open, so both are awaited: the
    // scene name alone could match before the shop's controls are up.
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game" && Shows("CloseShopButton"); }, 8));
    EXPECT_TRUE(ShopManager::IsOpen());
    EXPECT_EQ(Time::Scale(), 0) << "the game waits while the shop is open";
    EXPECT_FALSE(Shows("PauseButton"));

    play::ShotIfAsked(driver, "shop_from_the_menu");
    Tap(driver, "Weapons");
    Tap(driver, "Pistol");
    GameItem* pistol = ItemsManager::GetItem(kPistol);
    // ASSERT rather than EXPECT, as the pointer is dereferenced just below.
    ASSERT_TRUE(pistol);
    ASSERT_EQ(ShopManager::SelectedShopItem(), pistol);
    // The price is asked of the shop before buying, so the balance check holds whatever the item
    // costs.
    int price = ShopManager::ChargedPrice(*pistol);
    Tap(driver, "BuyButton");
    ASSERT_TRUE(Shows("Choose a slot")) << "a bought weapon asks for its slot";
    // The money is already gone while the slot question is still open; picking the slot is not
    // what charges it.
    EXPECT_EQ(PlayerInfoManager::Money(), 500 - price);
    Tap(driver, "Slot2");
    EXPECT_FALSE(Shows("Choose a slot"));
    EXPECT_EQ(PistolSlot(), 2) << "the sidearm slot, after the fists";
    EXPECT_TRUE(Shows("EquipButton")) << "a bought weapon offers to take it off";
    EXPECT_FALSE(Shows("BuyButton"));

    Tap(driver, "Ammo");
    Tap(driver, "9mm Rounds");
    GameItem* ammo = ItemsManager::GetItem(kRounds9mm);
    ASSERT_EQ(ShopManager::SelectedShopItem(), ammo);
    // Taken before the purchase because only the growth counts: the reserve may already hold
    // rounds for this calibre.
    int before = AmmoManager::Instance()->Reserve(AmmoTypes::mm9);
    int ammoPrice = ShopManager::ChargedPrice(*ammo);
    Tap(driver, "BuyButton");
    rounds = AmmoManager::Instance()->Reserve(AmmoTypes::mm9);
    EXPECT_EQ(rounds, before + ammo->ShopVariables.PerStackAmount);
    moneyLeft = 500 - price - ammoPrice;
    EXPECT_EQ(PlayerInfoManager::Money(), moneyLeft);

    Tap(driver, "CloseShopButton");
    EXPECT_FALSE(ShopManager::IsOpen());
    EXPECT_TRUE(Shows("PauseButton"));
    EXPECT_EQ(Time::Scale(), 1);
    // Out in the street he takes the new pistol from the wheel and fires it.
    WeaponController* weapons = SceneObject::FindWithTag("Player")->Get<WeaponController>();
    ASSERT_TRUE(weapons);
    // Index 2 is the slot tapped in the shop. The cast gives null if the slot is empty or holds
    // something other than a ranged weapon.
    auto* gun = dynamic_cast<RangedWeapon*>(weapons->WeaponSet.Slots[2].WeaponInstance.Get());
    ASSERT_TRUE(gun) << "the bought pistol is on the wheel";
    std::string why;
    ASSERT_TRUE(play::PickOnTheWheel(driver, 2, &why)) << why;
    ASSERT_TRUE(driver.WaitUntil([&] { return weapons->CurrentWeapon() == gun; }, 2));
    // Read after the pistol is in hand and before the key goes down, so any drop below it comes
    // from this burst.
    const int loaded = gun->AmmoInCartridgeCount();
    driver.SetKey(Key::X, true);
    EXPECT_TRUE(driver.WaitUntil([&] { return gun->AmmoInCartridgeCount() < loaded; }, 3)) << "it fires";
    // The key is released and two frames run before the rounds are counted, so that no further
    // shot falls between the count and the exit.
    driver.SetKey(Key::X, false);
    driver.Step(2);
    // Leaving puts the gun away: the rounds still in its cartridge go back into the reserve.
    rounds = gun->AmmoCount();
    // Leave for the menu by the pause panel, as a player ends a session.
    Tap(driver, "PauseButton");
    Tap(driver, "HomeButton");
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 8));
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  AudioMixer::Main().Reset();
  {
    // This launch starts straight in Game, past the menu and the shop, so what it finds has to
    // come from the stored profile.
    GameDriver driver(At("Game", profile));
    ASSERT_TRUE(driver.Boot());
    driver.Step(3);
    EXPECT_EQ(PlayerInfoManager::Money(), moneyLeft);
    EXPECT_EQ(PistolSlot(), 2) << "the pistol stays in its slot";
    EXPECT_TRUE(ShopManager::BoughtAlredy(kPistol));
    EXPECT_EQ(AmmoManager::Instance()->Reserve(AmmoTypes::mm9), rounds);
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

// Fixture for the tests that start in the menu. The RemoveAdsPanel fields are static and outlive
// both the fixture and the driver, so they are put back on both sides of a test; otherwise one
// test's rewards would count in the next.
class PlayEconomyMenu : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::remove_all(profile);
    RemoveAdsPanel::removeAdsCount = 0;
    RemoveAdsPanel::removeAds = false;
  }
  void TearDown() override {
    RemoveAdsPanel::removeAdsCount = 0;
    RemoveAdsPanel::removeAds = false;
    std::filesystem::remove_all(profile);
  }
  /// One folder per test and process: the suite runs tests side by side, and other checkouts run it too.
  std::string profile =
      ::testing::TempDir() + "/play_economy_menu_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
      "_" + std::to_string(::getpid());
};

TEST_F(PlayEconomyMenu, TypedNameAndUnlockedAvatarReachTheFrontPanelFiveRewardsStopInterstitialsAndTheOfferCanBeBrought) {
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);
    driver.Step(2);
    std::string why;
    ASSERT_TRUE(driver.Tap("PlayerCard", &why)) << why;
    driver.Step(2);
    ASSERT_TRUE(driver.Tap("Avatar3", &why)) << why;
    // The avatar is unlocked by a reward that takes time to play out, hence a wait of up to 10
    // seconds instead of a fixed number of frames.
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("SaveProfileButton"); }, 10)) << "the reward opens the form";
    ASSERT_TRUE(driver.Tap("NameField", &why)) << why;
    driver.Step();
    // Clear the stored name, then type a new one.
    for (int i = 0; i < 12; ++i) {
      // Twelve presses cover a stored name of up to twelve characters; with a longer one the
      // remainder would stay in front of "Rita" and fail the check below.
      Press(driver, Key::Backspace);
    }
    Input::Current()->InjectText("Rita");
    driver.Step(2);
    // Checked before the save button is tapped: typing alone already stores the name.
    EXPECT_EQ(Preferences::GetString("PlayerName"), "Rita") << "stored as typed";
    ASSERT_TRUE(driver.Tap("SaveProfileButton", &why)) << why;
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("RemoveAdsButton"); }, 8)) << "the offer follows a saved profile";
    EXPECT_FALSE(Shows("SaveProfileButton"));
    EXPECT_EQ(TextIn("PlayerName"), "Rita");
    EXPECT_EQ(Preferences::GetInt("SelectedAvatar"), 3);
    EXPECT_EQ(TextIn("RemoveAdsButton"), "Watch AD <color=yellow> (0/5)</color>");
    for (int i = 1; i <= 5; ++i) {
      ASSERT_TRUE(driver.Tap("RemoveAdsButton", &why)) << i << ": " << why;
      // A copy for the lambda to capture, giving the count due after this tap: 1 after the first,
      // 5 after the last.
      int want = i;
      ASSERT_TRUE(driver.WaitUntil([want] { return RemoveAdsPanel::removeAdsCount == want; }, 10)) << i;
      driver.Wait(0.5f);
    }
    EXPECT_TRUE(RemoveAdsPanel::removeAds);
    EXPECT_FALSE(Shows("RemoveAdsButton")) << "the fifth reward hides the offer";
    EXPECT_FALSE(Shows("OpenRemoveAdsButton")) << "and nothing brings it back while the ads are off";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    driver.Step(2);
    EXPECT_EQ(TextIn("PlayerName"), "Rita") << "kept across launches";
    // The first launch left these statics at true and 5, and the test does not reset them between
    // the scopes, so false and 0 here show that launching clears them.
    EXPECT_FALSE(RemoveAdsPanel::removeAds) << "a new launch shows interstitials again";
    EXPECT_EQ(RemoveAdsPanel::removeAdsCount, 0) << "and counts the offer's rewards from 0";
    // The offer comes up by itself only after a saved profile; on a later launch its button brings it.
    EXPECT_FALSE(Shows("RemoveAdsButton"));
    std::string why;
    ASSERT_TRUE(driver.Tap("OpenRemoveAdsButton", &why)) << why;
    driver.Step(2);
    EXPECT_TRUE(Shows("RemoveAdsButton"));
    EXPECT_FALSE(Shows("OpenRemoveAdsButton")) << "the button goes while the offer shows";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

TEST_F(PlayEconomyMenu, ACoinsOfferOfThreeViewsCountsEachWatchedVideoAndPaysOnTheThird) {
  GameDriver driver(At("Menu", profile));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  driver.Step(2);
  std::string why;
  ASSERT_TRUE(driver.Tap("CoinsStoreButton", &why)) << why;
  driver.Step(2);
  EXPECT_EQ(TextIn("GetCoins2"), "Get Free (0/3)");
  EXPECT_EQ(TextIn("CoinsBalance"), "0");
  // The label starts at 0/3 and goes 1/3, 2/3, then back to 0/3: the third view completes the
  // round and restarts the count, so 3/3 is not expected.
  for (const char* shown : {"Get Free (1/3)", "Get Free (2/3)", "Get Free (0/3)"}) {
    // The next video has loaded a moment after the last one.
    driver.Wait(3);
    ASSERT_TRUE(driver.Tap("GetCoins2", &why)) << why;
    EXPECT_TRUE(driver.WaitUntil([&] { return TextIn("GetCoins2") == shown; }, 10)) << shown;
  }
  // The balance was 0 at the start, so 400 is the whole payment for one round of three views.
  EXPECT_EQ(SaveData::Coins(), 400) << "paid on the third view";
  EXPECT_EQ(TextIn("CoinsBalance"), "400");
  EXPECT_EQ(PlayerInfoManager::Money(), 400) << "the coins are the money the shop spends";
  ASSERT_TRUE(driver.Tap("CloseCoinsStore", &why)) << why;
  driver.Step(2);
  EXPECT_TRUE(Shows("PlayButton"));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayEconomyMenu, AShirtAndACapChosenInTheWardrobeAreWornInPlay) {
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);
    driver.Step(2);
    // Same tap and two frames as the other fixture's Tap, which this fixture does not have.
    auto tap = [&](std::string_view what) {
      play::TapOrFail(driver, what);
      driver.Step(2);
    };
    tap("WardrobeButton");
    tap("WearShirt");
    tap("NextPiece");
    tap("NextPiece");
    SceneObject* select = SceneObject::Find("SelectPiece");
    // The select button must be live before it is tapped; it is checked here because the piece on
    // show differs from the stored one.
    ASSERT_TRUE(select && select->Get<Button>()->interactable) << "another shirt than the stored one";
    tap("SelectPiece");
    // Two steps along the row from the first shirt, index 0, end at index 2. The cap below takes
    // one step and ends at 1.
    EXPECT_EQ(Preferences::GetInt("Shirts"), 2);
    play::ShotIfAsked(driver, "wardrobe_shirt");
    tap("OutfitOverview");
    tap("WearCap");
    tap("NextPiece");
    tap("SelectPiece");
    EXPECT_EQ(Preferences::GetInt("Cap"), 1);
    EXPECT_EQ(Preferences::GetInt("Hair"), 0) << "a cap takes the place of the hair";
    play::ShotIfAsked(driver, "wardrobe_cap");
    tap("OutfitOverview");
    tap("WardrobeDone");
    ASSERT_TRUE(Shows("PlayButton"));
    // Written after the wardrobe is closed and before play starts, so the Game scene meets an
    // index past the end of the row; the check below expects piece 0 for it.
    Preferences::SetInt("Bag", 42);  // stored when the row of bags was longer
    tap("PlayButton");
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 15));
    driver.Step(5);
    SceneObject* hero = SceneObject::Find("Hero");
    ASSERT_TRUE(hero);
    PlayerDressManager* dress = hero->Get<PlayerDressManager>();
    ASSERT_TRUE(dress);
    EXPECT_EQ(Shown(dress->shirts), 2) << "the chosen shirt";
    EXPECT_EQ(Shown(dress->cap), 1) << "the chosen cap";
    EXPECT_EQ(Shown(dress->hair), 0) << "no second hair under the cap";
    EXPECT_EQ(Shown(dress->bags), 0) << "a stored piece beyond the row reads as the first";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

}  // namespace
}  // namespace bay
