#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "content/shop/shop_catalogue.h"
#include "combat/ammo/ammo_manager.h"
#include "economy/items/items_manager.h"
#include "economy/menu_profile/remove_ads_panel.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/shop/shop_manager.h"
#include "platform/storage/preferences.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {
namespace {

using namespace content::item_ids;

std::string ActiveScene() {
  Scene* s = SceneManager::Active();
  return s ? s->Name() : "";
}

bool Shows(std::string_view nameOrText) {
  Ui* ui = Ui::Current();
  return ui && ui->FindWidget(nameOrText).has_value();
}

DriverOptions At(std::string scene, std::string profile) {
  RegisterScenes();
  DriverOptions o;
  o.scene = std::move(scene);
  o.profileDir = std::move(profile);
  return o;
}

int PistolSlot() {
  for (const auto& [key, id] : PlayerStoreProfile::CurrentLoadout().Weapons)
    if (id == kPistol) return Loadout::WeaponSlotFromKey(key);
  return -1;
}

class PlayEconomy : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(profile); }
  void TearDown() override {
    AudioMixer::Main().Reset();
    std::filesystem::remove_all(profile);
  }
  void Tap(GameDriver& driver, std::string_view what) {
    std::string why;
    ASSERT_TRUE(driver.Tap(what, &why)) << what << ": " << why;
    driver.Step(2);
  }
  std::string profile = ::testing::TempDir() + "/play_economy-" + std::to_string(::getpid());
};

TEST_F(PlayEconomy, BuyAPistolAndRoundsFromTheMenuShopAndKeepThemAfterARestart) {
  int moneyLeft = 0, rounds = 0;
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);  // consent was given on an earlier launch
    driver.Step(2);
    PlayerInfoManager::SetMoney(500);  // what a few street fights pay
    Tap(driver, "MenuShopButton");
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game" && Shows("CloseShopButton"); }, 8));
    EXPECT_TRUE(ShopManager::IsOpen());
    EXPECT_EQ(Time::Scale(), 0) << "the game waits while the shop is open";
    EXPECT_FALSE(Shows("PauseButton"));

    Tap(driver, "Weapons");
    Tap(driver, "Pistol");
    GameItem* pistol = ItemsManager::GetItem(kPistol);
    ASSERT_TRUE(pistol);
    ASSERT_EQ(ShopManager::SelectedShopItem(), pistol);
    int price = ShopManager::ChargedPrice(*pistol);
    Tap(driver, "BuyButton");
    ASSERT_TRUE(Shows("Choose a slot")) << "a bought weapon asks for its slot";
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
    // Leave for the menu by the pause panel, as a player ends a session.
    Tap(driver, "PauseButton");
    Tap(driver, "HomeButton");
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 8));
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  AudioMixer::Main().Reset();
  {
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

}  // namespace
}  // namespace bay

namespace bay {
namespace {

std::string TextIn(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  Text* t = o ? o->Get<Text>() : nullptr;
  if (!t && o)
    if (SceneObject* label = o->FindDeep("Label")) t = label->Get<Text>();
  return t ? t->text : "<none>";
}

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
  std::string profile = ::testing::TempDir() + "/play_economy_menu-" + std::to_string(::getpid());
};

TEST_F(PlayEconomyMenu, TypedNameAndUnlockedAvatarReachTheFrontPanelAndFiveRewardsStopInterstitials) {
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);
    driver.Step(2);
    std::string why;
    ASSERT_TRUE(driver.Tap("PlayerCard", &why)) << why;
    driver.Step(2);
    ASSERT_TRUE(driver.Tap("Avatar3", &why)) << why;
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("SaveProfileButton"); }, 10)) << "the reward opens the form";
    ASSERT_TRUE(driver.Tap("NameField", &why)) << why;
    driver.Step();
    // Clear the stored name, then type a new one.
    for (int i = 0; i < 12; ++i) {
      driver.SetKey(Key::Backspace, true);
      driver.Step();
      driver.SetKey(Key::Backspace, false);
      driver.Step();
    }
    Input::Current()->InjectText("Rita");
    driver.Step(2);
    EXPECT_EQ(Preferences::GetString("PlayerName"), "Rita") << "stored as typed";
    ASSERT_TRUE(driver.Tap("SaveProfileButton", &why)) << why;
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("RemoveAdsButton"); }, 8)) << "the offer follows a saved profile";
    EXPECT_FALSE(Shows("SaveProfileButton"));
    EXPECT_EQ(TextIn("PlayerName"), "Rita");
    EXPECT_EQ(Preferences::GetInt("SelectedAvatar"), 3);
    EXPECT_EQ(TextIn("RemoveAdsButton"), "Watch AD <color=yellow> (0/5)</color>");
    for (int i = 1; i <= 5; ++i) {
      ASSERT_TRUE(driver.Tap("RemoveAdsButton", &why)) << i << ": " << why;
      int want = i;
      ASSERT_TRUE(driver.WaitUntil([want] { return RemoveAdsPanel::removeAdsCount == want; }, 10)) << i;
      driver.Wait(0.5f);
    }
    EXPECT_TRUE(RemoveAdsPanel::removeAds);
    EXPECT_FALSE(Shows("RemoveAdsButton")) << "the fifth reward hides the offer";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  {
    GameDriver driver(At("Menu", profile));
    ASSERT_TRUE(driver.Boot());
    driver.Step(2);
    EXPECT_EQ(TextIn("PlayerName"), "Rita") << "kept across launches";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

}  // namespace
}  // namespace bay
