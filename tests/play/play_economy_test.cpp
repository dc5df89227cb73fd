#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "app/game_driver.h"
#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/scenes/scenes.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/menu_profile/remove_ads_panel.h"
#include "economy/preview/preview_manager.h"
#include "economy/shop/shop_manager.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/storage/preferences.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh_renderer.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "runtime/player_values/player_info_manager.h"

namespace bay {
namespace {

using namespace content::item_ids;

using play::ActiveScene;
// Here a text counts as shown once it is laid out, whether or not it takes a finger.
constexpr auto& Shows = play::OnScreen;

using play::At;

/// The hero's weapon slot that holds the item, or -1.
int SlotOf(int item) {
  for (const auto& [key, id] : PlayerStoreProfile::CurrentLoadout().Weapons)
    if (id == item) return Loadout::WeaponSlotFromKey(key);
  return -1;
}

int PistolSlot() { return SlotOf(kPistol); }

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

    play::ShotIfAsked(driver, "shop_from_the_menu");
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
    // Out in the street he takes the new pistol from the wheel and fires it.
    WeaponController* weapons = SceneObject::FindWithTag("Player")->Get<WeaponController>();
    ASSERT_TRUE(weapons);
    auto* gun = dynamic_cast<RangedWeapon*>(weapons->WeaponSet.Slots[2].WeaponInstance.Get());
    ASSERT_TRUE(gun) << "the bought pistol is on the wheel";
    std::string why;
    ASSERT_TRUE(play::PickOnTheWheel(driver, 2, &why)) << why;
    ASSERT_TRUE(driver.WaitUntil([&] { return weapons->CurrentWeapon() == gun; }, 2));
    const int loaded = gun->AmmoInCartridgeCount();
    driver.SetKey(Key::X, true);
    EXPECT_TRUE(driver.WaitUntil([&] { return gun->AmmoInCartridgeCount() < loaded; }, 3)) << "it fires";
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
  /// One folder per test and process: the suite runs tests side by side, and other checkouts run it too.
  std::string profile =
      ::testing::TempDir() + "/play_economy_menu_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
      "_" + std::to_string(::getpid());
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
    EXPECT_FALSE(RemoveAdsPanel::removeAds) << "a new launch shows interstitials again";
    EXPECT_EQ(RemoveAdsPanel::removeAdsCount, 0) << "and counts the offer's rewards from 0";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

}  // namespace
}  // namespace bay

#include "app/player_hands.h"
#include "camera_input/rig/camera_manager.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/game_item_pack.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_skin.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/items/power_up_time_status.h"
#include "economy/loadout/player_ability_manager.h"
#include "economy/loadout/stuff_helper.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/menu_profile/save_data.h"
#include "economy/outfits/outfits.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/preview/preview_manager.h"
#include "economy/shop/sales_manager.h"
#include "missions/authoring/qwest_maker.h"
#include "missions/daily_bonus/daily_bonuses_manager.h"
#include "content/missions/island_missions.h"
#include "economy/shop/shop_element.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "play/vehicle_probe.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/garage/garage_manager.h"

namespace bay {
namespace {

using namespace content::item_ids;

/// The shop in the game scene, reached by the HUD's button with the money a few fights pay.
class PlayEconomyShop : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(profile); }
  void TearDown() override {
    AudioMixer::Main().Reset();
    std::filesystem::remove_all(profile);
  }
  std::unique_ptr<GameDriver> Boot(int money) {
    auto driver = std::make_unique<GameDriver>(At("Game", profile));
    EXPECT_TRUE(driver->Boot());
    driver->Step(3);
    if (money >= 0) PlayerInfoManager::SetMoney(money);
    return driver;
  }
  void Tap(GameDriver& driver, std::string_view what) {
    std::string why;
    ASSERT_TRUE(driver.Tap(what, &why)) << what << ": " << why;
    driver.Step(2);
  }
  void Open(GameDriver& driver) {
    Tap(driver, "ShopButton");
    ASSERT_TRUE(driver.WaitUntil([] { return ShopManager::IsOpen() && play::Shows("CloseShopButton"); }, 5));
  }
  /// Opens the tab and selects the entry; a tab opens on its first entry, and a second tap on the selected one
  /// would show the hero's own look instead.
  void Select(GameDriver& driver, std::string_view tab, std::string_view entry, int id) {
    Tap(driver, tab);
    if (ShopManager::SelectedShopItem() != ItemsManager::GetItem(id)) Tap(driver, entry);
    ASSERT_EQ(ShopManager::SelectedShopItem(), ItemsManager::GetItem(id)) << entry;
  }
  static StuffHelper* HeroLook() { return PlayerManager::Instance()->DefaultStuffHelper.Get(); }
  /// Plays on until the condition holds, answering the rate prompt and the ad break as a player would.
  bool PlayUntil(GameDriver& driver, const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += 0.5f) {
      if (done()) return true;
      for (const char* dismiss : {"Later", "Continue"})
        if (play::Shows(dismiss)) driver.Tap(dismiss);
      driver.Wait(0.5f);
    }
    return done();
  }
  /// One folder per test and process: the suite runs tests side by side, and other checkouts run it too.
  std::string profile =
      ::testing::TempDir() + "/play_economy_shop_" + ::testing::UnitTest::GetInstance()->current_test_info()->name() +
      "_" + std::to_string(::getpid());
};

/// What a look's renderer in that slot draws, and whether it draws at all.
const MeshData* Worn(const StuffHelper* look, SkinSlot slot) {
  BodyPartSkin* part = look ? look->SlotRenderers.GetRenderer(slot) : nullptr;
  return part && part->Enabled() ? part->mesh.get() : nullptr;
}

int HatsOn(const StuffHelper* look) { return look && look->HatPlaceholder ? look->HatPlaceholder->ChildCount() : -1; }

TEST_F(PlayEconomyShop, AJacketAndACapAreWornByHeroRagdollAndDummyAfterARestartAndTakenOffTheDefaultReturns) {
  const MeshData* jacket = nullptr;
  const MeshData* ownTop = nullptr;
  {
    auto driver = Boot(1000);
    ownTop = Worn(HeroLook(), SkinSlot::Body);
    ASSERT_NE(ownTop, nullptr) << "the hero starts in his own top";
    Open(*driver);
    Select(*driver, "Clothes", "Leather Jacket", kLeatherJacket);
    auto* item = dynamic_cast<GameItemClothes*>(ItemsManager::GetItem(kLeatherJacket));
    ASSERT_TRUE(item);
    jacket = item->SkinMesh.get();
    auto* dummy = SceneObject::Find("PreviewDummy")->Get<PreviewStuffHelper>();
    EXPECT_TRUE(driver->WaitUntil([&] { return Worn(dummy, SkinSlot::Body) == jacket; }, 2))
        << "the dummy tries it on when selected";
    EXPECT_EQ(Worn(HeroLook(), SkinSlot::Body), ownTop) << "the hero does not, before it is bought";
    Tap(*driver, "BuyButton");
    EXPECT_EQ(PlayerInfoManager::Money(), 1000 - ShopManager::ChargedPrice(*item));
    EXPECT_EQ(Worn(HeroLook(), SkinSlot::Body), jacket) << "clothes are put on when bought";

    Select(*driver, "Hats", "Cap", kCap);
    EXPECT_TRUE(driver->WaitUntil([&] { return HatsOn(dummy) == 1; }, 2));
    Tap(*driver, "BuyButton");
    EXPECT_EQ(HatsOn(HeroLook()), 1);
    EXPECT_EQ(Worn(HeroLook(), SkinSlot::Body), jacket) << "the cap leaves the jacket on";
    StuffHelper* ragdoll = PlayerManager::Instance()->DefaultRagdollStuffHelper.Get();
    ASSERT_TRUE(ragdoll) << "the ragdoll is dressed with the hero";
    EXPECT_EQ(Worn(ragdoll, SkinSlot::Body), jacket);
    EXPECT_EQ(HatsOn(ragdoll), 1);
    driver->Wait(1);
    play::ShotIfAsked(*driver, "shop_cap_bought");
    Tap(*driver, "CloseShopButton");
    driver->Wait(0.5f);
    play::ShotIfAsked(*driver, "hero_in_jacket_and_cap");
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
  AudioMixer::Main().Reset();
  {
    auto driver = Boot(-1);
    EXPECT_EQ(Worn(HeroLook(), SkinSlot::Body), jacket) << "still worn after a restart";
    EXPECT_EQ(HatsOn(HeroLook()), 1);
    // The body he falls as is the one the player manager keeps for him, dressed as he is.
    SceneObject* fallen = PlayerManager::Instance()->PlayerRagdoll();
    StuffHelper* ragdoll = fallen ? fallen->Get<StuffHelper>() : nullptr;
    ASSERT_TRUE(ragdoll);
    EXPECT_EQ(Worn(ragdoll, SkinSlot::Body), jacket) << "the ragdoll falls in the jacket after a restart";
    EXPECT_EQ(HatsOn(ragdoll), 1);
    for (SkinSlot slot : {SkinSlot::Thighs, SkinSlot::Shins, SkinSlot::Foots})
      EXPECT_EQ(Worn(ragdoll, slot), Worn(HeroLook(), slot)) << "slot " << static_cast<int>(slot);
    Open(*driver);
    Select(*driver, "Clothes", "Leather Jacket", kLeatherJacket);
    EXPECT_EQ(TextIn("EquipButton"), "Unequip");
    Tap(*driver, "EquipButton");
    EXPECT_EQ(Worn(HeroLook(), SkinSlot::Body), ownTop) << "taken off, the hero's own top returns";
    Select(*driver, "Hats", "Cap", kCap);
    Tap(*driver, "EquipButton");
    EXPECT_EQ(HatsOn(HeroLook()), 0);
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
}

// Coming back to buy, a player finds the shop as he first saw it: a tab left open last time would put another
// shelf under the card he reaches for, and the buy bar would sell that instead.
TEST_F(PlayEconomyShop, TheShopOpensOnItsFirstTabAndEntryHoweverItWasLeft) {
  auto driver = Boot(1000);
  Open(*driver);
  GameItem* first = ShopManager::SelectedShopItem();
  ASSERT_TRUE(first) << "the first opening selects an entry";
  ASSERT_EQ(first, ItemsManager::GetItem(kKnife)) << "the weapons' shelf comes first";
  Select(*driver, "Powers", "Rope", kRope);
  Tap(*driver, "CloseShopButton");
  ASSERT_FALSE(ShopManager::IsOpen());
  Open(*driver);
  EXPECT_EQ(ShopManager::SelectedShopItem(), first);
  ShopManager* shop = ShopManager::Instance();
  EXPECT_EQ(shop->activeCategory.Get(), shop->GetFirstCategory()) << "on the first tab";
  EXPECT_EQ(PlayerInfoManager::Money(), 1000) << "nothing was bought on the way";
}

TEST_F(PlayEconomyShop, BoughtFlightGoesOnlyIntoAnActiveSlotShowsTheFlyButtonFliesAndGoesWhenTakenOff) {
  auto driver = Boot(1000);
  AnimationController* motor = PlayerManager::Instance()->GetAnimationController();
  ASSERT_TRUE(motor);
  EXPECT_FALSE(motor->UseSuperFly) << "no power before it is bought";
  EXPECT_FALSE(play::Shows("Fly"));
  Open(*driver);
  Select(*driver, "Powers", "Flight", kFlight);
  Tap(*driver, "BuyButton");
  EXPECT_TRUE(ShopManager::BoughtAlredy(kFlight));
  EXPECT_FALSE(motor->UseSuperFly) << "bought is not yet slotted";
  Tap(*driver, "EquipButton");
  SceneObject* dialog = SceneObject::Find("PowerDialog");
  ASSERT_TRUE(dialog && dialog->ActiveInHierarchy()) << "equipping a power asks for its slot";
  auto slotOpen = [](const char* name) {
    SceneObject* o = SceneObject::Find(name);
    Button* b = o ? o->Get<Button>() : nullptr;
    return b && b->interactable;
  };
  EXPECT_TRUE(slotOpen("ActiveSlot1"));
  EXPECT_FALSE(slotOpen("PassiveSlot1")) << "an active power never goes into a passive slot";
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) {
    driver->Wait(0.3f);
    driver->Shot(std::string(dir) + "/power_slots.png");
  }
  Tap(*driver, "ActiveSlot2");
  EXPECT_FALSE(dialog->ActiveInHierarchy());
  EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(*dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(kFlight))), 1);
  EXPECT_TRUE(motor->UseSuperFly);
  Tap(*driver, "CloseShopButton");
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("Fly"); }, 2)) << "the fly button comes with the power";
  Tap(*driver, "Fly");
  Player* hero = PlayerManager::Instance()->GetPlayer();
  ASSERT_TRUE(driver->WaitUntil([&] { return hero->IsFlying(); }, 2));
  driver->Wait(1.5f);
  Tap(*driver, "Fly");
  driver->WaitUntil([&] { return !hero->IsFlying(); }, 2);
  ASSERT_TRUE(driver->WaitUntil([&] { return !hero->IsFlying() && play::Shows("ShopButton"); }, 6));

  Open(*driver);
  Select(*driver, "Powers", "Flight", kFlight);
  EXPECT_EQ(TextIn("EquipButton"), "Unequip");
  Tap(*driver, "EquipButton");
  EXPECT_FALSE(motor->UseSuperFly);
  Tap(*driver, "CloseShopButton");
  driver->Step(5);
  EXPECT_FALSE(play::Shows("Fly")) << "the button goes with the power";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayEconomyShop,
       ALockedCarShowsItsLevelTheCameraGlidesToTheCarsWhichTurnUnderAFingerAndABoughtOneWaitsInTheGarage) {
  auto driver = Boot(2000);
  Open(*driver);
  Select(*driver, "Cars", "Police Car", kPoliceCar);
  EXPECT_TRUE(play::Shows("BlockedItemPanel")) << "level 5 at level 1";
  EXPECT_EQ(TextIn("LvlText"), "5");
  EXPECT_FALSE(play::Shows("BuyButton"));

  Camera* view = SceneObject::Find("PreviewCamera")->Get<Camera>();
  SceneObject* garageCam = SceneObject::Find("CamGarage");
  Select(*driver, "Cars", "Hatchback", kHatchback);
  float start = Length(view->Owner().transform.Position() - garageCam->transform.Position());
  driver->Wait(1.5f);
  float after = Length(view->Owner().transform.Position() - garageCam->transform.Position());
  EXPECT_LT(after, start * 0.5f + 0.05f) << "the camera glides to the cars";
  EXPECT_FALSE(play::Shows("BlockedItemPanel"));
  SceneObject* stats = SceneObject::Find("Stats");
  ASSERT_TRUE(stats);
  EXPECT_EQ(stats->ChildCount(), 3) << "speed, acceleration and armour";

  SceneObject* spot = SceneObject::Find("GarageSpot");
  Quat before = spot->transform.Rotation();
  IVec2 screen = Camera::ScreenSize();
  Vec2 at{screen.x * 0.45f, screen.y * 0.6f};
  driver->Touch(3, InputEvent::Kind::FingerDown, at);
  driver->Step();
  for (int i = 0; i < 10; ++i) {
    at.x += 20;
    driver->Touch(3, InputEvent::Kind::FingerMove, at);
    driver->Step();
  }
  driver->Touch(3, InputEvent::Kind::FingerUp, at);
  driver->Step(2);
  EXPECT_LT(std::fabs(glm::dot(before, spot->transform.Rotation())), 0.9999f) << "a drag turns the car";

  auto* hatchback = dynamic_cast<GameItemVehicle*>(ItemsManager::GetItem(kHatchback));
  ASSERT_TRUE(hatchback);
  Tap(*driver, "BuyButton");
  EXPECT_EQ(PlayerInfoManager::Money(), 2000 - ShopManager::ChargedPrice(*hatchback));
  GarageManager* garage = GarageManager::Instance();
  ASSERT_TRUE(garage && garage->MainRespawner);
  EXPECT_EQ(garage->MainRespawner->ObjectPrefab.Get(), hatchback->VehiclePrefab.Get()) << "it waits in the garage";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayEconomyShop, TheChangerSwapsTheHeroForAMinuteCountedOnTheHudNotWhilePausedThenHeReturnsWithHisPowers) {
  auto driver = Boot(1000);
  // A profile where flight was bought and slotted earlier.
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(kFlight));
  ASSERT_TRUE(flight);
  StuffManager::Instance()->EquipAbility(flight, 0);
  driver->Step(2);
  ASSERT_TRUE(play::Shows("Fly"));
  Open(*driver);
  Select(*driver, "Boosts", "Soldier Suit", kSoldierSuit);
  auto* changer = dynamic_cast<GameItemPlayerChanger*>(ShopManager::SelectedShopItem());
  ASSERT_TRUE(changer);
  // The room shows the soldier the suit puts in control, standing where the cars stand; the dummy goes.
  SceneObject* bay = SceneObject::Find("GarageSpot");
  PreviewManager* preview = PreviewManager::Instance();
  ASSERT_TRUE(bay && preview && preview->PreviewDummy);
  std::vector<MeshRenderer*> figure;
  bay->GetAllInChildren<MeshRenderer>(figure);
  EXPECT_GE(figure.size(), 5u) << "the soldier's figure, piece by piece";
  EXPECT_LT(preview->PreviewDummy->transform.Position().y, bay->transform.Position().y - 5) << "out of sight";
  Tap(*driver, "BuyButton");
  ASSERT_TRUE(play::Shows("EquipButton")) << "bought once, it is switched on by the equip button";
  Tap(*driver, "EquipButton");
  EXPECT_TRUE(changer->IsActive());
  EXPECT_FALSE(PlayerManager::Instance()->PlayerIsDefault);
  SceneObject* standIn = PlayerManager::Instance()->Replacement();
  ASSERT_TRUE(standIn);
  Tap(*driver, "CloseShopButton");
  EXPECT_FALSE(play::Shows("Fly")) << "the stand-in has no powers of the hero's";
  auto* panel = SceneObject::Find("PowerUpStatus")->Get<PowerUpTimeStatusPanel>();
  ASSERT_TRUE(driver->WaitUntil([&] { return panel->Tracked().size() == 1; }, 3)) << "the HUD shows the count";
  std::string shown = TextIn("Timer");
  EXPECT_TRUE(shown == "1m" || (shown >= "50" && shown <= "59")) << shown;
  play::ShotIfAsked(*driver, "changer_soldier");
  // A tap on the item says what it is and how long is left, and the note goes by itself.
  ASSERT_FALSE(changer->ShopVariables.Description.empty());
  Tap(*driver, "PowerUpStatusItem(Clone)");
  play::ShotIfAsked(*driver, "power_up_tooltip");
  std::string note = TextIn("TooltipText");
  EXPECT_EQ(note.rfind(changer->ShopVariables.Description + " (0", 0), 0u) << note;
  driver->Wait(3.5f);
  EXPECT_FALSE(Shows(note));

  int left = changer->RemainingDuration;
  Tap(*driver, "PauseButton");
  driver->Wait(7);
  EXPECT_EQ(changer->RemainingDuration, left) << "the count waits while paused";
  Tap(*driver, "ResumeButton");
  ASSERT_TRUE(PlayUntil(
      *driver, [&] { return changer->RemainingDuration < 30; }, 40));
  EXPECT_NE(TextIn("Timer"), "1m") << "seconds under a minute";
  ASSERT_TRUE(PlayUntil(
      *driver, [&] { return !changer->IsActive(); }, 40))
      << changer->RemainingDuration << " s left, time scale " << Time::Scale();
  EXPECT_TRUE(PlayerManager::Instance()->PlayerIsDefault) << "the hero is back";
  SceneObject* flyButton = SceneObject::Find("Fly");
  EXPECT_TRUE(flyButton && flyButton->ActiveInHierarchy()) << "with his power buttons";
  EXPECT_TRUE(driver->WaitUntil([&] { return panel->Tracked().empty(); }, 3));

  ASSERT_TRUE(PlayUntil(
      *driver, [] { return play::Shows("ShopButton"); }, 10));
  Open(*driver);
  Select(*driver, "Boosts", "Soldier Suit", kSoldierSuit);
  EXPECT_FALSE(play::Shows("EquipButton")) << "recharging for 600 s";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A new player's first money, the first day's bonus and the first job's pay, buys the pistol and the cheapest power;
// the Powers tab opens on that power, so he finds it without scrolling the shelf.
TEST_F(PlayEconomyShop, TheFirstDaysBonusAndTheFirstJobPayForThePistolAndThePowerTheShelfOpensOn) {
  auto driver = Boot(-1);
  DailyBonusesManager* daily = DailyBonusesManager::Instance();
  ASSERT_TRUE(daily && !daily->Bonuses.empty());
  SceneObject* job = SceneObject::Find(std::string(missions::kFirstWheels));
  QwestNode* firstJob = job ? job->Get<QwestNode>() : nullptr;
  ASSERT_NE(firstJob, nullptr);
  PlayerInfoManager::SetMoney(daily->Bonuses.front().Money + firstJob->Rewards.MoneyReward);
  Open(*driver);
  Tap(*driver, "Powers");
  auto* power = dynamic_cast<GameItemAbility*>(ShopManager::SelectedShopItem());
  ASSERT_NE(power, nullptr) << "the tab opens on a power";
  for (const auto& [id, item] : ItemsManager::Instance()->Items) {
    auto* other = dynamic_cast<GameItemAbility*>(item.Get());
    if (other && !other->ShopVariables.HideInShop && other->ShopVariables.playerLvl <= 1) {
      EXPECT_LE(power->ShopVariables.price, other->ShopVariables.price) << other->ShopVariables.Name << " is cheaper";
    }
  }
  Tap(*driver, "BuyButton");
  ASSERT_TRUE(ShopManager::BoughtAlredy(*power)) << power->ShopVariables.Name;
  Tap(*driver, "EquipButton");
  Tap(*driver, power->IsActive ? "ActiveSlot1" : "PassiveSlot1");
  EXPECT_TRUE(StuffManager::AlredyEquiped(*power)) << power->ShopVariables.Name;
  Select(*driver, "Weapons", "Pistol", kPistol);
  Tap(*driver, "BuyButton");
  EXPECT_TRUE(ShopManager::BoughtAlredy(kPistol)) << "the pistol is affordable too";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

/// The entries that show a sale badge, by item id and badge text, looked at tab by tab as a player does.
std::map<int, std::string> Badges(GameDriver& driver) {
  std::map<int, std::string> out;
  for (const char* tab : {"Weapons", "Ammo", "Money", "Clothes", "Hats", "Powers", "Boosts", "Cars", "Packs"}) {
    if (!driver.Tap(tab)) continue;
    driver.Step(2);
    std::vector<ShopItem*> entries;
    for (SceneObject* root : SceneManager::Active()->Roots()) root->GetAllInChildren<ShopItem>(entries);
    for (ShopItem* e : entries)
      if (e->SaleImage && e->SaleImage->Owner().ActiveInHierarchy() && e->GameItem && e->SaleText)
        out[e->GameItem->ID] = e->SaleText->text;
  }
  return out;
}

TEST_F(PlayEconomyShop, TwoEntriesWearTheDaysSaleBadgesAfterARestartTooAndGemsMakeUpTheMissingMoney) {
  std::map<int, std::string> badges;
  {
    auto driver = Boot(250);
    PlayerInfoManager::SetGems(20);
    Open(*driver);
    badges = Badges(*driver);
    ASSERT_EQ(badges.size(), 2u) << "two sales a day";
    for (const auto& [id, text] : badges) {
      EXPECT_TRUE(text == "-10%" || text == "-20%" || text == "-30%") << text;
      int percent = SalesManager::currentSales.at(id);
      GameItem* item = ItemsManager::GetItem(id);
      EXPECT_EQ(ShopManager::ChargedPrice(*item), item->ShopVariables.price * (100 - percent) / 100)
          << "prices in tens stay whole on sale";
    }
    // The hatchback costs more than the wallet holds: the exchange makes up the rest in whole hundreds.
    Select(*driver, "Cars", "Hatchback", kHatchback);
    GameItem* car = ShopManager::SelectedShopItem();
    int need = ShopManager::ChargedPrice(*car) - 250;
    int gems = (need + 99) / 100;
    Tap(*driver, "GetMoneyButton");
    ASSERT_TRUE(Shows("ExchangeButton"));
    EXPECT_EQ(TextIn("Need"), "To buy this product you need " + std::to_string(need) + " money more");
    EXPECT_EQ(TextIn("Deal"), std::to_string(gems * 100) + " money for " + std::to_string(gems) + " gems");
    Tap(*driver, "ExchangeButton");
    EXPECT_EQ(PlayerInfoManager::Money(), 250 + gems * 100);
    EXPECT_EQ(PlayerInfoManager::Gems(), 20 - gems);
    EXPECT_FALSE(ShopManager::BoughtAlredy(kHatchback)) << "the exchange buys money, not the car";
    EXPECT_FALSE(play::Shows("ExchangeButton"));
    Tap(*driver, "BuyButton");
    EXPECT_TRUE(ShopManager::BoughtAlredy(kHatchback));
    EXPECT_EQ(PlayerInfoManager::Money(), 250 + gems * 100 - ShopManager::ChargedPrice(*car));
    Tap(*driver, "CloseShopButton");
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
  AudioMixer::Main().Reset();
  {
    auto driver = Boot(-1);
    Open(*driver);
    EXPECT_EQ(Badges(*driver), badges) << "the same sales all day";
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
}

/// The screen keeps up with the wallet and its dialogs: money that arrives while it is open is offered at once, a
/// reopened shop starts on its first tab, and an exchange made after another dialog has come and gone leaves
/// nothing over the buy button.
TEST_F(PlayEconomyShop, TheBuyButtonStaysInReachAfterMoneyArrivesAReopenAndAnExchangeThatFollowsTheOutfitDialog) {
  auto driver = Boot(250);
  PlayerInfoManager::SetGems(20);
  Open(*driver);
  Select(*driver, "Clothes", "Leather Jacket", kLeatherJacket);
  ASSERT_TRUE(play::Shows("GetMoneyButton"));
  PlayerInfoManager::SetMoney(400);  // as a daily bonus claimed over the shop pays it
  driver->Step(2);
  EXPECT_TRUE(play::Shows("BuyButton")) << "the jacket's price is held now";
  PlayerInfoManager::SetMoney(250);
  Tap(*driver, "CloseShopButton");
  Open(*driver);
  ShopManager* shop = ShopManager::Instance();
  ASSERT_NE(shop, nullptr);
  EXPECT_EQ(shop->currentItem.Get(), ShopManager::GetFirstItemInCategory(shop->GetFirstCategory()))
      << "a reopened shop starts on its first tab";
  Tap(*driver, "OutfitButton");
  Tap(*driver, "CloseOutfitDialog");
  Select(*driver, "Cars", "Hatchback", kHatchback);
  Tap(*driver, "GetMoneyButton");
  Tap(*driver, "ExchangeButton");
  EXPECT_GT(PlayerInfoManager::Money(), 250) << "the exchange paid";
  EXPECT_TRUE(play::Shows("BuyButton")) << "no backdrop is left over the shop";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayEconomyShop, AFingerDraggedAcrossTheRoomTurnsTheDummyWhileTheStickIsHidden) {
  auto driver = Boot(250);
  Open(*driver);
  PreviewManager* preview = PreviewManager::Instance();
  ASSERT_TRUE(preview && preview->PreviewDummy);
  Transform& dummy = preview->PreviewDummy->transform;
  auto turnedBy = [&dummy](Quat from) { return Angle(from, dummy.LocalRotation()); };
  constexpr int kFrames = 10;
  Quat start = dummy.LocalRotation();
  driver->Step(kFrames);
  float idle = turnedBy(start);
  IVec2 screen = Ui::Current()->ScreenSize();
  Vec2 at{screen.x * 0.5f, screen.y * 0.55f};  // the open room between the shelves and the facts
  start = dummy.LocalRotation();
  GameItem* selected = ShopManager::SelectedShopItem();
  driver->Touch(0, InputEvent::Kind::FingerDown, at);
  for (int i = 1; i <= kFrames; ++i) {
    driver->Touch(0, InputEvent::Kind::FingerMove, at + Vec2(30.0f * i, 0));
    driver->Step();
  }
  driver->Touch(0, InputEvent::Kind::FingerUp, at + Vec2(30.0f * kFrames, 0));
  driver->Step();
  EXPECT_GT(turnedBy(start), idle + 20) << "idle spin alone turns it " << idle << " degrees";
  EXPECT_EQ(ShopManager::SelectedShopItem(), selected) << "the drag lands on the room, not on a card";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

/// One purchase per tab, as a player makes them: what was paid is what the price said, and what was bought is there.
TEST_F(PlayEconomyShop, OneItemOfEveryKindIsPaidForAtItsPriceAndGiven) {
  auto driver = Boot(20000);
  PlayerInfoManager::SetGems(100);
  ASSERT_TRUE(play::Shows("MoveStick"));
  Open(*driver);
  EXPECT_FALSE(play::Shows("MoveStick")) << "the controls do not show through the preview";
  EXPECT_FALSE(play::Shows("AimPad"));
  auto wears = [](int id) {
    auto* clothes = dynamic_cast<GameItemClothes*>(ItemsManager::GetItem(id));
    return clothes && Worn(HeroLook(), SkinSlot::Body) == clothes->SkinMesh.get() ? 1 : 0;
  };
  auto offersToEquip = [] { return play::Shows("EquipButton") ? 1 : 0; };
  struct Row {
    const char* tab;
    const char* entry;
    int id;
    const char* slot;           ///< The slot chosen when the purchase asks for one.
    std::function<int()> what;  ///< What the purchase changes, and by how much.
    int gain;
  };
  const Row rows[] = {
      {"Weapons", "Knife", kKnife, "Slot1", [] { return SlotOf(kKnife); }, 2},  // from none (-1) to slot 1
      {"Ammo", "9mm Rounds", kRounds9mm, nullptr, [] { return AmmoManager::Instance()->Reserve(AmmoTypes::mm9); },
       ItemsManager::GetItem(kRounds9mm)->ShopVariables.PerStackAmount},
      {"Money", "Roll of Cash", kCashSmall, nullptr, [] { return 0; }, 0},  // the money itself is checked below
      {"Clothes", "Hoodie", kHoodie, nullptr, [&] { return wears(kHoodie); }, 1},
      {"Hats", "Beanie", kBeanie, nullptr, [] { return HatsOn(HeroLook()); }, 1},
      {"Powers", "Rope", kRope, nullptr, offersToEquip, 1},
      {"Boosts", "Soldier Suit", kSoldierSuit, nullptr, offersToEquip, 1},
      {"Cars", "Hatchback", kHatchback, nullptr,
       [] {
         GarageManager* garage = GarageManager::Instance();
         auto* car = dynamic_cast<GameItemVehicle*>(ItemsManager::GetItem(kHatchback));
         return garage && garage->MainRespawner && car &&
                        garage->MainRespawner->ObjectPrefab.Get() == car->VehiclePrefab.Get()
                    ? 1
                    : 0;
       },
       1},
      {"Packs", "Street Pack", kStreetPack, "Slot2",
       [] { return (PistolSlot() == 2) + AmmoManager::Instance()->Reserve(AmmoTypes::mm9); },
       1 + ItemsManager::GetItem(kRounds9mm)->ShopVariables.PerStackAmount},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.entry);
    Select(*driver, row.tab, row.entry, row.id);
    GameItem* item = ShopManager::SelectedShopItem();
    ASSERT_FALSE(ShopManager::BoughtAlredy(*item));
    ASSERT_TRUE(play::Shows("BuyButton"));
    const int money = PlayerInfoManager::Money(), gems = PlayerInfoManager::Gems();
    const int price = ShopManager::ChargedPrice(*item), before = row.what();
    auto* bonus = dynamic_cast<GameItemBonus*>(item);
    Tap(*driver, "BuyButton");
    if (row.slot && Shows("Choose a slot")) Tap(*driver, row.slot);
    EXPECT_FALSE(Shows("Choose a slot"));
    EXPECT_TRUE(ShopManager::BoughtAlredy(*item));
    const int paidMoney = item->ShopVariables.gemPrice ? 0 : price;
    const int paidGems = item->ShopVariables.gemPrice ? price : 0;
    const int paidOut = bonus && bonus->BonusType == BonusTypes::Money ? bonus->BonusValue : 0;
    EXPECT_EQ(PlayerInfoManager::Money(), money - paidMoney + paidOut);
    EXPECT_EQ(PlayerInfoManager::Gems(), gems - paidGems);
    EXPECT_EQ(row.what() - before, row.gain) << "what was bought is there";
  }
  // The pack's cap takes the beanie's place on the head.
  EXPECT_TRUE(ShopManager::BoughtAlredy(kCap));
  const int* hat = PlayerStoreProfile::CurrentLoadout().Skin.Find("HatID");
  EXPECT_TRUE(hat && *hat == kCap);
  EXPECT_EQ(HatsOn(HeroLook()), 1);
  Tap(*driver, "CloseShopButton");
  EXPECT_TRUE(play::Shows("MoveStick")) << "the controls are back with the game";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

/// A profile damaged between launches (ids the catalogue no longer has, ids in slots of another kind, a slot key that
/// is not a number) loads what is sound: the rest is skipped and survives the next purchase and restart.
TEST_F(PlayEconomyShop, UnknownAndMisplacedStoredIdsAreSkippedAndTheRestOfTheProfileIsKept) {
  int money = 0;
  {
    auto driver = Boot(3000);
    Open(*driver);
    Select(*driver, "Weapons", "Pistol", kPistol);
    Tap(*driver, "BuyButton");
    Tap(*driver, "Slot2");
    Select(*driver, "Clothes", "Leather Jacket", kLeatherJacket);
    Tap(*driver, "BuyButton");
    Select(*driver, "Powers", "Flight", kFlight);
    Tap(*driver, "BuyButton");
    Tap(*driver, "EquipButton");
    Tap(*driver, "ActiveSlot1");
    Tap(*driver, "CloseShopButton");
    money = PlayerInfoManager::Money();
    ASSERT_EQ(PistolSlot(), 2);
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
  AudioMixer::Main().Reset();
  // Between launches: the stored records are damaged.
  ASSERT_TRUE(Preferences::Open(profile));
  PlayerStoreProfile::LoadLoadout();
  Loadout& stored = PlayerStoreProfile::CurrentLoadout();
  stored.Weapons.Set(Loadout::KeyFromWeaponSlot(3), 99999);           // an item the catalogue no longer has
  stored.Weapons.Set(Loadout::KeyFromWeaponSlot(4), kLeatherJacket);  // a garment in a weapon slot
  stored.Weapons.Set("WeaponSlotX", kShotgun);                        // a slot that is not a number
  stored.Skin.Set("HatID", kPistol);                                  // a weapon on the head
  stored.Skin.Set("GlassID", 31337);
  stored.ActiveSuperpowers[1] = 77777;
  stored.ActiveSuperpowers[2] = kSunglasses;
  stored.PasiveSuperpowers[0] = kFlight;  // an active power in a passive slot
  PlayerStoreProfile::SaveLoadout();
  ShopManager::LoadBI();
  ShopManager::BoughtItemsCoins.Set(424242, 1);
  ShopManager::BoughtItemsGems.Set(-17, 3);
  ShopManager::SaveBI();
  Preferences::Close();

  {
    auto driver = Boot(-1);
    EXPECT_EQ(PlayerInfoManager::Money(), money);
    EXPECT_EQ(PistolSlot(), 2) << "the pistol stays in its slot";
    EXPECT_EQ(SlotOf(kShotgun), -1);
    EXPECT_EQ(Worn(HeroLook(), SkinSlot::Body),
              dynamic_cast<GameItemClothes*>(ItemsManager::GetItem(kLeatherJacket))->SkinMesh.get());
    EXPECT_EQ(HatsOn(HeroLook()), 0) << "nothing is drawn for a weapon on the head";
    auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(kFlight));
    EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(*flight), 0) << "flight in its active slot only";
    for (const auto& slot : PlayerAbilityManager::PasiveAbilities) EXPECT_FALSE(slot) << "nothing in a passive slot";
    EXPECT_TRUE(play::Shows("Fly")) << "a slotted power comes back with its button";
    for (int id : {kPistol, kLeatherJacket, kFlight}) EXPECT_TRUE(ShopManager::BoughtAlredy(id)) << id;
    // The shop still sells and keeps what it sells.
    Open(*driver);
    Select(*driver, "Hats", "Cap", kCap);
    Tap(*driver, "BuyButton");
    EXPECT_EQ(HatsOn(HeroLook()), 1);
    Tap(*driver, "CloseShopButton");
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
  AudioMixer::Main().Reset();
  {
    auto driver = Boot(-1);
    for (int id : {kPistol, kLeatherJacket, kFlight, kCap}) EXPECT_TRUE(ShopManager::BoughtAlredy(id)) << id;
    EXPECT_EQ(PistolSlot(), 2);
    EXPECT_EQ(HatsOn(HeroLook()), 1);
    EXPECT_TRUE(play::Shows("Fly"));
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

/// The piece of a kind the hero shows, by the index in its row; -1 when none.
int Shown(const OutfitPieces& pieces) {
  for (size_t i = 0; i < pieces.size(); ++i)
    if (pieces[i] && pieces[i]->ActiveSelf()) return static_cast<int>(i);
  return -1;
}

TEST_F(PlayEconomyMenu, ACoinsOfferOfThreeViewsCountsEachPressAndPaysOnTheThird) {
  GameDriver driver(At("Menu", profile));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  driver.Step(2);
  std::string why;
  ASSERT_TRUE(driver.Tap("CoinsStoreButton", &why)) << why;
  driver.Step(2);
  EXPECT_EQ(TextIn("GetCoins2"), "Get Free (0/3)");
  EXPECT_EQ(TextIn("CoinsBalance"), "0");
  for (const char* shown : {"Get Free (1/3)", "Get Free (2/3)", "Get Free (0/3)"}) {
    ASSERT_TRUE(driver.Tap("GetCoins2", &why)) << why;
    driver.Step(2);
    EXPECT_EQ(TextIn("GetCoins2"), shown);
  }
  EXPECT_EQ(SaveData::Coins(), 400) << "paid on the third view";
  EXPECT_EQ(TextIn("CoinsBalance"), "400");
  EXPECT_EQ(PlayerInfoManager::Money(), 0) << "coins are not the shop's money";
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
    auto tap = [&](std::string_view what) {
      std::string why;
      ASSERT_TRUE(driver.Tap(what, &why)) << what << ": " << why;
      driver.Step(2);
    };
    tap("WardrobeButton");
    tap("WearShirt");
    tap("NextPiece");
    tap("NextPiece");
    SceneObject* select = SceneObject::Find("SelectPiece");
    ASSERT_TRUE(select && select->Get<Button>()->interactable) << "another shirt than the stored one";
    tap("SelectPiece");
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

namespace bay {
namespace {

class PlayEconomyStreet : public ::testing::Test {
 protected:
  void TearDown() override { AudioMixer::Main().Reset(); }
  GameDriver driver{At("Game", "")};
};

/// The nearest lying health pack of that size to a point, or none.
SceneObject* PackNear(const Vec3& at, float within) {
  std::vector<HealthPickup*> packs;
  for (SceneObject* root : SceneManager::Active()->Roots()) root->GetAllInChildren<HealthPickup>(packs);
  for (HealthPickup* p : packs)
    if (Length(p->Owner().transform.Position() - at) < within) return &p->Owner();
  return nullptr;
}

TEST_F(PlayEconomyStreet, AHealthPackWaitsWhileTheHeroIsWellAndHealsAFifthOnceHurtAndAFallenGunmansRoundsAreTaken) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  Player* hero = PlayerManager::Instance()->GetPlayer();
  SceneObject& body = hero->Owner();
  const Vec3 start = body.transform.Position();
  SceneObject* pack = PackNear(start, 10);
  ASSERT_TRUE(pack) << "a small pack lies a few steps along the street";
  const Vec3 packAt = pack->transform.Position();
  auto onIt = [&] {
    return Length(Vec3(body.transform.Position().x - packAt.x, 0, body.transform.Position().z - packAt.z)) < 0.3f;
  };
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return packAt; }, onIt, 15));
  driver.Step(5);
  EXPECT_TRUE(pack->ActiveInHierarchy()) << "at full health the pack stays where it lies";
  EXPECT_EQ(hero->Health.Current, hero->Health.Max);

  // Hurt, he walks off and back onto it.
  hero->Health.Current = 500;
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return start; }, [&] { return Length(body.transform.Position() - start) < 1.5f; }, 15));
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return packAt; }, [&] { return !pack->ActiveInHierarchy(); }, 15));
  EXPECT_NEAR(hero->Health.Current, 500 + 0.2f * hero->Health.Max, 1) << "a small pack heals a fifth";

  // A gunman fell here: his rounds lie on the pavement and walking over them fills the reserve.
  Vec3 drop = body.transform.Position() + body.transform.Forward() * 3.0f;
  PickUpManager::Instance().GenerateBulletsOnPoint(drop, AmmoTypes::mm9);
  int before = AmmoManager::Instance()->Reserve(AmmoTypes::mm9);
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return drop; }, [&] { return AmmoManager::Instance()->Reserve(AmmoTypes::mm9) > before; },
      15));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(PlayEconomyStreet, ABatLyingByTheHousesMetroIsTakenIntoAFreeSlotAndOwned) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  SceneObject& hero = PlayerManager::Instance()->GetPlayer()->Owner();
  SceneObject* spot = SceneObject::Find("BatSpot", true);
  ASSERT_NE(spot, nullptr) << "a bat lies in the city";
  ObjectRespawner* respawner = spot->Get<ObjectRespawner>();
  ASSERT_NE(respawner, nullptr);
  GameItem* bat = ItemsManager::GetItem(kBat);
  ASSERT_NE(bat, nullptr);
  ASSERT_FALSE(ShopManager::BoughtAlredy(*bat));
  ASSERT_FALSE(StuffManager::AlredyEquiped(*bat));
  const Vec3 at = spot->transform.Position();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at + Vec3(-4, 0, 0), kQuatIdentity);
  ASSERT_TRUE(driver.WaitUntil([respawner] { return respawner->ControlledObject() != nullptr; }, 6))
      << "the bat lies at its spot once the hero is near";
  play::ShotIfAsked(driver, "bat_pick_up");
  Ref<SceneObject> lying = respawner->ControlledObject();
  ASSERT_TRUE(WalkTo(driver, hero, [at] { return at; }, [&lying] { return !lying || !lying->ActiveInHierarchy(); }, 10));
  driver.Step(2);
  EXPECT_TRUE(ShopManager::BoughtAlredy(*bat)) << "it is his now, without paying";
  std::string key;
  EXPECT_TRUE(StuffManager::AlredyEquiped(*bat, key)) << "it went into a free slot";
  EXPECT_EQ(key.rfind("WeaponSlot", 0), 0u);
  EXPECT_TRUE(Shows("Baseball Bat")) << "the feed names what he found";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayEconomyStreet, ACarDrivenOverAFallenPassersByMoneyPaysItOnceThroughAllItsColliders) {
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = PlayerManager::Instance()->GetPlayer();
  // The front car of the row by the spawn has the open street before it.
  SceneObject* first = NearestCar(hero->Owner().transform.Position());
  ASSERT_TRUE(first);
  SceneObject* car = NearestCar(first->transform.Position() + first->transform.Forward() * 13.0f);
  if (!car || car == first) car = first;
  Transform& c = car->transform;
  hero->Owner().transform.SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "in the driver's seat";

  // A passer-by fell in the street ahead and dropped his money.
  Vec3 drop = c.Position() + c.Forward() * 9.0f;
  PickUpManager::Instance().GenerateMoneyOnPoint(drop);
  Ref<PickUp> note = PickUpManager::Instance().DroppedPickups().back();
  ASSERT_TRUE(note);
  const int before = PlayerInfoManager::Money();
  driver.SetKey(Key::W, true);
  bool over = driver.WaitUntil([&] { return Dot(c.Position() - drop, c.Forward()) > 4; }, 6);
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(over) << "the car drove over the spot";
  driver.Wait(1);
  const int gained = PlayerInfoManager::Money() - before;
  EXPECT_GE(gained, PickUpManager::MinMoney);
  EXPECT_LE(gained, PickUpManager::MaxMoney) << "paid once, though the car touches it with several colliders";
  EXPECT_TRUE(!note || !note->Owner().ActiveInHierarchy()) << "the note is gone";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayEconomyStreet, ThePauseOutfitButtonsPutTheNextPieceOnTheHeroAndACapTakesTheHairsPlace) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerDressManager* dress = SceneObject::Find("Hero")->Get<PlayerDressManager>();
  ASSERT_TRUE(dress);
  auto tap = [&](std::string_view what) {
    std::string why;
    ASSERT_TRUE(driver.Tap(what, &why)) << what << ": " << why;
    driver.Step(2);
  };
  // The buttons show the world with no veil: the on-screen controls go while they are up, and come back after.
  auto controlsShow = [] {
    SceneObject* fire = SceneObject::Find("Fire");
    return fire && Ui::Current()->IsVisible(*fire);
  };
  ASSERT_TRUE(controlsShow());
  tap("PauseButton");
  tap("PauseOutfitButton");
  EXPECT_FALSE(controlsShow());
  tap("NextHair");
  EXPECT_EQ(Shown(dress->hair), 1);
  tap("NextBag");
  tap("NextBag");
  EXPECT_EQ(Shown(dress->bags), 2);
  EXPECT_EQ(Preferences::GetInt("Bag"), 2) << "stored as pressed";
  tap("NextCap");
  EXPECT_EQ(Shown(dress->cap), 1);
  EXPECT_EQ(Shown(dress->hair), -1) << "a cap hides every hair piece";
  EXPECT_EQ(Preferences::GetInt("Hair"), 0);
  play::ShotIfAsked(driver, "outfit_buttons");
  tap("OutfitBack");
  EXPECT_TRUE(play::Shows("ResumeButton"));
  tap("ResumeButton");
  EXPECT_TRUE(controlsShow());
  // Knocked over, he lies in the cap and bag he walked in.
  Player* hero = PlayerManager::Instance()->Player.Get();
  ASSERT_TRUE(hero);
  SceneObject* fallen = hero->ReplaceOnRagdoll(true, false);
  ASSERT_TRUE(fallen);
  driver.Step(2);
  PlayerDressManager* lying = fallen->Get<PlayerDressManager>();
  ASSERT_TRUE(lying) << "the ragdoll carries the wardrobe's pieces";
  EXPECT_EQ(Shown(lying->cap), 1);
  EXPECT_EQ(Shown(lying->bags), 2);
  EXPECT_LE(Shown(lying->hair), 0) << "the empty piece at most: the cap took the hair's place";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayEconomyStreet, AtTheWeaponBoothTheHeroLooksThroughTheGunsBuysThePistolAndWalksOn) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerInfoManager::SetMoney(1000);
  SceneObject& body = PlayerManager::Instance()->GetPlayer()->Owner();
  SceneObject* front = SceneObject::Find("BoothFront");
  ASSERT_TRUE(front);
  const Vec3 spot = front->transform.Position();
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return spot; }, [] { return play::Shows("BoothBuy"); }, 20))
      << "stepping up to the counter across the street offers its guns";
  EXPECT_EQ(CameraManager::Instance()->GetCurrentCameraMode()->Type(), Modes::Type::Shop) << "the view looks at it";
  EXPECT_EQ(TextIn("BoothItem"), "Pistol");
  GameItem* pistol = ItemsManager::GetItem(kPistol);
  EXPECT_EQ(TextIn("BoothPrice"), std::to_string(ShopManager::ShownPrice(*pistol)));
  std::string why;
  ASSERT_TRUE(driver.Tap("BoothNext", &why)) << why;
  driver.Step(2);
  EXPECT_EQ(TextIn("BoothItem"), "Shotgun");
  EXPECT_EQ(TextIn("BoothPrice"), "Reach level 2");
  driver.Wait(1);
  play::ShotIfAsked(driver, "weapon_booth");
  ASSERT_TRUE(driver.Tap("BoothPrevious", &why)) << why;
  driver.Step(2);
  ASSERT_TRUE(driver.Tap("BoothBuy", &why)) << why;
  driver.Step(2);
  EXPECT_TRUE(ShopManager::BoughtAlredy(kPistol));
  EXPECT_EQ(PlayerInfoManager::Money(), 1000 - ShopManager::ChargedPrice(*pistol));
  EXPECT_EQ(PistolSlot(), 2) << "in the first free sidearm slot";
  EXPECT_EQ(TextIn("BoothPrice"), "Owned");
  ASSERT_TRUE(driver.Tap("BoothLeave", &why)) << why;
  driver.Step(2);
  EXPECT_FALSE(play::Shows("BoothBuy"));
  EXPECT_NE(CameraManager::Instance()->GetCurrentCameraMode()->Type(), Modes::Type::Shop) << "the view comes back";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A car stands at the kerb with its driver's door at the counter. Getting in from the booth's view, the hero drives
// with the car's view; stepping out there brings the booth's view back, and getting in again the car's.
TEST_F(PlayEconomyStreet, GettingIntoACarStraightFromTheWeaponBoothDrivesWithTheCarsView) {
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  SceneObject& body = PlayerManager::Instance()->GetPlayer()->Owner();
  SceneObject* front = SceneObject::Find("BoothFront");
  ASSERT_TRUE(front);
  SceneObject* car = NearestCar(front->transform.Position());
  ASSERT_TRUE(car);
  DrivableVehicle* vehicle = car->Get<DrivableVehicle>();
  ASSERT_TRUE(vehicle && !vehicle->VehiclePoints.EnterFromPositions.empty());
  // Heading west, its left side faces the counter; moved so the driver's door opens into the booth's trigger.
  const Quat west = LookRotation(Vec3(-1, 0, 0));
  car->transform.SetPositionAndRotation(front->transform.Position() + Vec3(0, 0, 4), west);
  const Vec3 door = vehicle->VehiclePoints.EnterFromPositions[0]->transform.Position();
  Vec3 at = car->transform.Position() + (front->transform.Position() - door) * Vec3(1, 0, 1) + Vec3(0, 0, 0.3f);
  at.y = front->Parent()->transform.Position().y + 0.2f;
  car->transform.SetPositionAndRotation(at, west);
  if (Rigidbody* carBody = car->Get<Rigidbody>()) carBody->Teleport(at, west, true);
  driver.Wait(1);
  auto view = [] { return CameraManager::Instance()->GetCurrentCameraMode()->Type(); };
  auto getIn = [&] {
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 8)) << "the car is offered";
    Press(driver, Key::F);
    ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "sat in the car";
    driver.Wait(0.5f);
    EXPECT_NE(view(), Modes::Type::Shop);
    EXPECT_NE(view(), Modes::Type::ThirdPerson) << "not the on-foot view";
    EXPECT_TRUE(GameManager::playerIsDriving);
  };
  // He steps up to the counter from the west, clear of the car.
  interactions->TeleportPlayerToPosition(front->transform.Position() + Vec3(-5, -0.9f, 0), LookRotation(Vec3(1, 0, 0)));
  ASSERT_TRUE(WalkTo(
      driver, body, [&] { return front->transform.Position(); }, [] { return play::Shows("BoothBuy"); }, 10));
  ASSERT_EQ(view(), Modes::Type::Shop);
  getIn();
  play::ShotIfAsked(driver, "booth_car_view");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && body.transform.Parent() == nullptr; }, 6));
  EXPECT_TRUE(driver.WaitUntil([&] { return view() == Modes::Type::Shop; }, 3)) << "out into the booth's view";
  getIn();
  // Driven off down the street and out again, the booth's card is gone and the aim pad it put away is back.
  const Vec3 away = car->transform.Position() + Vec3(-30, 0, 0);
  car->transform.SetPositionAndRotation(away, west);
  if (Rigidbody* carBody = car->Get<Rigidbody>()) carBody->Teleport(away, west, true);
  driver.Wait(1);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && body.transform.Parent() == nullptr; }, 6));
  driver.Wait(1);
  EXPECT_FALSE(Shows("BoothBuy"));
  EXPECT_TRUE(Ui::Current()->IsVisible(*SceneObject::Find("AimPad", true)));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
