#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "content/art/humanoid.h"
#include "content/layers.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/game_item_pack.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_skin.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/items/items_manager.h"
#include "economy/items/power_up_time_status.h"
#include "economy/loadout/player_ability_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/outfits/outfits.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/preview/preview_manager.h"
#include "economy/shop/sales_manager.h"
#include "economy/shop/shop_info_panels.h"
#include "missions/authoring/qwest_maker.h"
#include "missions/daily_bonus/daily_bonuses_manager.h"
#include "platform/animation/animator.h"
#include "platform/audio/audio_mixer.h"
#include "platform/core/time.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/skinned_mesh_renderer.h"
#include "platform/storage/preferences.h"
#include "platform/physics/collider.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/economy_support.h"
#include "play/play_support.h"
#include "runtime/hub/game_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/garage/garage_manager.h"

namespace bay {
namespace {

using namespace content::item_ids;
using namespace play::economy;

/// The shop in the game scene, reached by the HUD's button with the money a few fights pay.
class PlayEconomyShop : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::remove_all(profile); }
  void TearDown() override {
    AudioMixer::Main().Reset();
    std::filesystem::remove_all(profile);
  }
  std::unique_ptr<GameDriver> Boot(int money) {
    auto driver = std::make_unique<GameDriver>(play::At("Game", profile));
    EXPECT_TRUE(driver->Boot());
    driver->Step(3);
    if (money >= 0) PlayerInfoManager::SetMoney(money);
    return driver;
  }
  void Tap(GameDriver& driver, std::string_view what) {
    play::TapOrFail(driver, what);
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
  /// Taps the outfit panel's buttons from the pause menu, then plays on.
  void PickInTheOutfitPanel(GameDriver& driver, std::initializer_list<const char*> buttons) {
    Tap(driver, "PauseButton");
    Tap(driver, "PauseOutfitButton");
    for (const char* b : buttons) Tap(driver, b);
    Tap(driver, "OutfitBack");
    Tap(driver, "ResumeButton");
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

// The dummy is the hero as he walks the street: over the shop's clothes it wears the cap, bag and shirt chosen for
// him, put on again each time the shop opens.
TEST_F(PlayEconomyShop, TheDummyWearsTheOutfitTheHeroChoseAndFollowsAChangeAtTheNextOpening) {
  auto driver = Boot(0);
  PlayerDressManager* hero = SceneObject::Find("Hero")->Get<PlayerDressManager>();
  ASSERT_TRUE(hero);
  auto pick = [&](std::initializer_list<const char*> buttons) { PickInTheOutfitPanel(*driver, buttons); };
  pick({"NextCap", "NextBag", "NextShirt", "NextShirt"});
  ASSERT_EQ(Shown(hero->cap), 1);
  Open(*driver);
  PreviewManager* preview = PreviewManager::Instance();
  ASSERT_TRUE(preview && preview->PreviewDummy);
  PlayerDressManager* dummy = preview->PreviewDummy->Get<PlayerDressManager>();
  ASSERT_TRUE(dummy) << "the dummy has the wardrobe's pieces";
  auto same = [&] {
    const std::pair<const char*, OutfitPieces PlayerDressManager::*> kinds[] = {
        {"cap", &PlayerDressManager::cap},         {"bag", &PlayerDressManager::bags},
        {"shirt", &PlayerDressManager::shirts},    {"hair", &PlayerDressManager::hair},
        {"shorts", &PlayerDressManager::shorts},   {"glasses", &PlayerDressManager::glasses},
        {"mask", &PlayerDressManager::mask}};
    // Piece 0 is the empty one: it draws what none shown draws.
    auto drawn = [](const OutfitPieces& pieces) { return std::max(Shown(pieces), 0); };
    for (auto [name, kind] : kinds) EXPECT_EQ(drawn(dummy->*kind), drawn(hero->*kind)) << name;
  };
  same();
  EXPECT_EQ(Shown(dummy->bags), 1);
  Tap(*driver, "CloseShopButton");
  pick({"NextCap"});
  ASSERT_EQ(Shown(hero->cap), 2);
  Open(*driver);
  same();
  // A top on offer shows on the dummy as it is, not hidden under the tee he chose; the tee is back on for the boots.
  auto* top = preview->PreviewDummy->Get<PreviewStuffHelper>()->SlotRenderers.BodyRenderer.Get();
  ASSERT_TRUE(top);
  auto topDrawn = [&] { return top->Owner().Get<SkinnedMeshRenderer>()->Enabled(); };
  Select(*driver, "Clothes", "Hoodie", kHoodie);
  EXPECT_LE(Shown(dummy->shirts), 0);
  EXPECT_TRUE(topDrawn());
  Select(*driver, "Clothes", "Boots", kBoots);
  EXPECT_EQ(Shown(dummy->shirts), 2);
  EXPECT_FALSE(topDrawn());
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The lock over an item names what holds it: a level the player has not reached, else the VIP level it asks.
TEST_F(PlayEconomyShop, TheLockNamesTheLevelStillToReachElseTheVipLevel) {
  auto driver = Boot(0);
  Open(*driver);
  auto shows = [](const char* name) {
    SceneObject* o = SceneObject::Find("BlockedItemPanel")->FindDeep(name);
    return o && o->ActiveInHierarchy();
  };
  Select(*driver, "Cars", "Taxi", content::item_ids::kTaxi);
  ASSERT_TRUE(play::Shows("BlockedItemPanel"));
  EXPECT_EQ(TextIn("Reach"), "Reach level");
  EXPECT_EQ(TextIn("LvlText"), "3");
  EXPECT_TRUE(shows("LvlText"));
  EXPECT_FALSE(shows("VipLvlText"));
  PlayerInfoManager::SetLevel(6);
  Select(*driver, "Money", "VIP Silver", content::item_ids::kVip2);
  driver->Step(2);
  ASSERT_TRUE(play::Shows("BlockedItemPanel")) << "VIP level 1 is still missing";
  EXPECT_EQ(TextIn("Reach"), "Needs VIP") << "not the level 1 he has long passed";
  EXPECT_FALSE(shows("LvlText"));
  EXPECT_TRUE(shows("VipLvlText"));
  EXPECT_EQ(TextIn("VipLvlText"), "1");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The shop opened from the HUD with the phone out puts the phone away rather than leave it over the buy bar.
TEST_F(PlayEconomyShop, OpeningTheShopWithThePhoneOutPutsThePhoneAway) {
  auto driver = Boot(0);
  Tap(*driver, "PhoneButton");
  Tap(*driver, "OutfitApp");
  GameManager* hub = GameManager::Instance();
  ASSERT_TRUE(hub && hub->phoneCallState && hub->phoneCallPanel->ActiveSelf());
  Open(*driver);
  EXPECT_FALSE(hub->phoneCallState);
  EXPECT_FALSE(hub->phoneCallPanel->ActiveSelf());
  Tap(*driver, "CloseShopButton");
  EXPECT_TRUE(play::Shows("PhoneButton")) << "it can be taken out again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Two rows of cards fill a shelf exactly, so a bar on its edge tells that more lie below, and where the view stands.
TEST_F(PlayEconomyShop, AShelfWithMoreCardsThanShowBearsABarThatFollowsTheScroll) {
  auto driver = Boot(0);
  Open(*driver);
  auto shelf = [] { return ShopManager::Instance()->activeCategory->Container.Get(); };
  auto bar = [&] { return shelf()->transform.Find("ScrollHint"); };
  Tap(*driver, "Clothes");
  ASSERT_TRUE(bar());
  EXPECT_TRUE(bar()->Owner().ActiveSelf()) << "the clothes run on below the first two rows";
  RectTransform* r = bar()->Owner().Get<RectTransform>();
  const float seen = shelf()->Get<ScrollRect>()->viewport->LocalRect().Size().y;
  EXPECT_LT(r->SizeDelta().y, seen) << "it is as long as the share in view";
  EXPECT_NEAR(r->AnchoredPosition().y + r->SizeDelta().y, seen, 0.5f) << "at the top while the top shows";
  shelf()->Get<ScrollRect>()->SetNormalizedPosition({0, 0});
  driver->Step(2);
  EXPECT_NEAR(r->AnchoredPosition().y, 0, 0.5f) << "at the foot once scrolled to the end";
  Tap(*driver, "Packs");
  ASSERT_TRUE(bar());
  EXPECT_FALSE(bar()->Owner().ActiveSelf()) << "three packs show whole";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The last thing put on shows: a top, trousers or a hat bought over the wardrobe's tee, shorts or cap take them off,
// in the street as in the stored choice, and a tee chosen afterwards goes over the new top again.
TEST_F(PlayEconomyShop, ClothesAndAHatBoughtOverTheWardrobesPiecesTakeThemOffAndATeeChosenLaterGoesOverAgain) {
  auto driver = Boot(1000);
  PlayerDressManager* hero = SceneObject::Find("Hero")->Get<PlayerDressManager>();
  ASSERT_TRUE(hero);
  auto pick = [&](std::initializer_list<const char*> buttons) { PickInTheOutfitPanel(*driver, buttons); };
  pick({"NextShirt", "NextShorts", "NextCap"});
  ASSERT_EQ(Shown(hero->shirts), 1);
  ASSERT_EQ(Shown(hero->shorts), 1);
  ASSERT_EQ(Shown(hero->cap), 1);
  PlayerInfoManager::SetLevel(2);
  auto drawn = [](StuffHelper* look, SkinSlot slot) {
    BodyPartSkin* part = look->SlotRenderers.GetRenderer(slot);
    SkinnedMeshRenderer* r = part ? part->Owner().Get<SkinnedMeshRenderer>() : nullptr;
    return r && r->Enabled() ? part->mesh.get() : nullptr;
  };
  EXPECT_EQ(drawn(HeroLook(), SkinSlot::Body), nullptr) << "the tee is worn in place of his top";

  Open(*driver);
  Select(*driver, "Clothes", "Hoodie", kHoodie);
  Tap(*driver, "BuyButton");
  Select(*driver, "Clothes", "Cargo Trousers", kCargoTrousers);
  Tap(*driver, "BuyButton");
  Select(*driver, "Hats", "Bandana", kBandana);
  PlayerDressManager* dummy = PreviewManager::Instance()->PreviewDummy->Get<PlayerDressManager>();
  EXPECT_LE(Shown(dummy->cap), 0) << "the hat on offer shows on the dummy, not under its cap";
  Tap(*driver, "BuyButton");
  Tap(*driver, "CloseShopButton");
  auto* hoodie = dynamic_cast<GameItemClothes*>(ItemsManager::GetItem(kHoodie));
  auto* trousers = dynamic_cast<GameItemClothes*>(ItemsManager::GetItem(kCargoTrousers));
  ASSERT_TRUE(hoodie && trousers);
  EXPECT_EQ(drawn(HeroLook(), SkinSlot::Body), hoodie->SkinMesh.get()) << "the bought top shows in the street";
  EXPECT_EQ(drawn(HeroLook(), SkinSlot::Thighs), trousers->SkinMesh.get());
  EXPECT_EQ(Shown(hero->shirts), 0);
  EXPECT_EQ(Shown(hero->shorts), 0);
  EXPECT_EQ(Preferences::GetInt("Shirts", -1), 0) << "the tee is off in the stored choice too";
  EXPECT_EQ(Preferences::GetInt("Shorts", -1), 0);
  EXPECT_EQ(Shown(hero->cap), 0) << "the bandana shows in place of the cap";
  EXPECT_EQ(Preferences::GetInt("Cap", -1), 0);
  EXPECT_EQ(HatsOn(HeroLook()), 1);
  SceneObject* fallen = PlayerManager::Instance()->PlayerRagdoll();
  PlayerDressManager* lying = fallen ? fallen->Get<PlayerDressManager>() : nullptr;
  ASSERT_TRUE(lying);
  lying->HandleOutfits();
  EXPECT_EQ(Shown(lying->shirts), 0) << "he falls in the hoodie";

  pick({"NextShirt"});
  EXPECT_EQ(Shown(hero->shirts), 1);
  EXPECT_EQ(drawn(HeroLook(), SkinSlot::Body), nullptr) << "a tee chosen later goes over the hoodie";
  EXPECT_EQ(drawn(HeroLook(), SkinSlot::Thighs), trousers->SkinMesh.get()) << "and the trousers stay";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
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
  EXPECT_NE(TextIn("PowerHint").find("after buying, tap Equip"), std::string::npos) << TextIn("PowerHint");
  Tap(*driver, "BuyButton");
  EXPECT_TRUE(ShopManager::BoughtAlredy(kFlight));
  EXPECT_FALSE(motor->UseSuperFly) << "bought is not yet slotted";
  EXPECT_NE(TextIn("PowerHint").find("Not working yet: tap Equip"), std::string::npos) << TextIn("PowerHint");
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
  EXPECT_NE(TextIn("PowerHint").find("Working"), std::string::npos) << TextIn("PowerHint");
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
  EXPECT_NE(TextIn("BoostHint").find("Recharging"), std::string::npos) << TextIn("BoostHint");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A new player's first money, the first day's bonus and the first job's pay, buys the pistol and the cheapest power;
// the Powers tab opens on that power, so he finds it without scrolling the shelf.
// A suit refuses to go on where the character it brings would not fit; the shop then says why the Equip button is
// missing, and in the open it goes on.
TEST_F(PlayEconomyShop, ABoughtSuitWithNoRoomToChangeSaysWhyAndGoesOnInTheOpen) {
  auto driver = Boot(3000);
  const Transform& at = PlayerManager::Instance()->GetPlayer()->GetTransform();
  SceneObject& wall = SceneObject::Create("WallAtHisShoulder");
  wall.layer = layers::kSimpleStaticObject;
  wall.transform.SetPosition(at.Position() + at.Right() * 0.8f + Vec3(0, 1, 0));
  wall.transform.SetRotation(at.Rotation());
  wall.Add<BoxCollider>(Vec3(0.2f, 2, 2));
  driver->Step(2);
  Open(*driver);
  Select(*driver, "Boosts", "Robot Suit", kRobotSuit);
  EXPECT_EQ(TextIn("BoostHint"), "") << "nothing to say before it is bought";
  Tap(*driver, "BuyButton");
  ASSERT_TRUE(ShopManager::BoughtAlredy(kRobotSuit));
  EXPECT_FALSE(play::Shows("EquipButton"));
  EXPECT_NE(TextIn("BoostHint").find("No room to change here"), std::string::npos) << TextIn("BoostHint");
  Tap(*driver, "CloseShopButton");
  SceneObject::Destroy(wall);
  driver->Step(2);
  Open(*driver);
  Select(*driver, "Boosts", "Robot Suit", kRobotSuit);
  ASSERT_TRUE(play::Shows("EquipButton"));
  EXPECT_EQ(TextIn("BoostHint"), "");
  Tap(*driver, "EquipButton");
  EXPECT_TRUE(dynamic_cast<GameItemPowerUp*>(ItemsManager::GetItem(kRobotSuit))->IsActive());
  EXPECT_NE(TextIn("BoostHint").find("On:"), std::string::npos) << TextIn("BoostHint");
  // While the robot stands in for him, a power bought now cannot go into a slot, and the hint says so.
  Select(*driver, "Powers", "Wall Climb", kWallClimb);
  Tap(*driver, "BuyButton");
  ASSERT_TRUE(ShopManager::BoughtAlredy(kWallClimb));
  EXPECT_FALSE(play::Shows("EquipButton"));
  EXPECT_NE(TextIn("PowerHint").find("cannot be changed while a suit"), std::string::npos) << TextIn("PowerHint");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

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

// Left alone the dummy stands as its spot turns it, facing the view, however long the player looks and after an
// Equip or an Unequip: an idle spin would show his back, his head behind the item's facts.
TEST_F(PlayEconomyShop, TheDummyStaysFacingTheViewWhileIdleAndAfterEquipAndUnequip) {
  auto driver = Boot(250);
  Open(*driver);
  PreviewManager* preview = PreviewManager::Instance();
  ASSERT_TRUE(preview && preview->PreviewDummy);
  Transform& dummy = preview->PreviewDummy->transform;
  auto turned = [&dummy] { return Angle(kQuatIdentity, dummy.LocalRotation()); };
  driver->Wait(8);
  EXPECT_LT(turned(), 1.0f) << "idle";
  IVec2 screen = Ui::Current()->ScreenSize();
  Vec2 at{screen.x * 0.5f, screen.y * 0.55f};  // a drag over the room turns him away first
  driver->Touch(0, InputEvent::Kind::FingerDown, at);
  driver->Touch(0, InputEvent::Kind::FingerMove, at + Vec2(200, 0));
  driver->Step();
  driver->Touch(0, InputEvent::Kind::FingerUp, at + Vec2(200, 0));
  driver->Step(2);
  for (const char* step : {"equip", "unequip"}) {
    ShopManager::Equip();
    EXPECT_LT(turned(), 1.0f) << step;
    driver->Wait(4);
    EXPECT_LT(turned(), 1.0f) << step << ", a while later";
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Each power's pose on the dummy, arms thrown up as some are, stays whole below the category tabs: head and hands
// never go behind them.
TEST_F(PlayEconomyShop, EveryPowersPoseStaysBelowTheTabs) {
  auto driver = Boot(0);
  Open(*driver);
  Camera* view = SceneObject::Find("PreviewCamera")->Get<Camera>();
  PreviewManager* preview = PreviewManager::Instance();
  ASSERT_TRUE(view && preview && preview->PreviewDummy);
  SceneObject& dummy = *preview->PreviewDummy;
  const Rect tabs = SceneObject::Find("Categories")->Get<RectTransform>()->ScreenRect();
  struct Reach {
    const char* from;  ///< The bone the reach runs out from.
    const char* to;
    float beyond;  ///< How far past `to` the limb ends (m): the fingers, the crown.
  } reaches[] = {{"forearm.L", "hand.L", 0.12f}, {"forearm.R", "hand.R", 0.12f}, {"neck", "head", 0.22f}};
  for (auto [name, id] : {std::pair{"Wall Climb", kWallClimb}, std::pair{"Super Landing", kSuperLanding},
                          std::pair{"Rope", kRope}, std::pair{"Super Kick", kSuperKick}}) {
    SCOPED_TRACE(name);
    Select(*driver, "Powers", name, id);
    float highest = -1e9f;
    // Through the pose's first seconds, while it settles and loops.
    for (int frame = 0; frame < 20; ++frame) {
      driver->Wait(0.1f);
      for (const Reach& r : reaches) {
        SceneObject* from = dummy.FindDeep(r.from);
        SceneObject* to = dummy.FindDeep(r.to);
        ASSERT_TRUE(from && to) << r.to;
        const Vec3 a = from->transform.Position(), b = to->transform.Position();
        highest = std::max(highest, view->WorldToScreenPoint(b + Normalize(b - a) * r.beyond).y);
      }
    }
    EXPECT_LT(highest, tabs.y) << "reaches " << highest << " px up, the tabs start at " << tabs.y;
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The dummy holds a two-handed gun as the hero does: the left hand on the shown gun's grip, also when one gun follows
// another, and no grip on a blade.
TEST_F(PlayEconomyShop, TheDummysLeftHandTakesTheGripOfTheGunItShows) {
  auto driver = Boot(0);
  Open(*driver);
  PreviewManager* preview = PreviewManager::Instance();
  ASSERT_TRUE(preview && preview->PreviewDummy);
  Animator* animator = preview->PreviewDummy->Get<Animator>();
  SceneObject* hand = preview->PreviewDummy->FindDeep("WeaponInHand");
  ASSERT_TRUE(animator && hand);
  // How far the left hand is from the grip, beyond what the arm cannot reach; the pose alone leaves it 3 to 7 cm off.
  auto handToGrip = [&]() {
    SceneObject* grip = hand->FindDeep("LeftHandGrip");
    if (!grip) return 1e9f;
    const Vec3 at = grip->transform.Position();
    float shoulderToGrip = Distance(animator->GetBoneTransform(HumanBone::LeftUpperArm)->Position(), at);
    float d = Distance(animator->GetBoneTransform(HumanBone::LeftHand)->Position(), at);
    return std::max(0.0f, d - std::max(0.0f, shoulderToGrip - (humanoid::kUpperArmLength + humanoid::kForearmLength)));
  };
  Select(*driver, "Weapons", "Assault Rifle", kRifle);
  driver->Wait(0.6f);
  EXPECT_LT(handToGrip(), 0.01f) << "rifle";
  // Straight from one gun to the next, on the same shelf.
  Tap(*driver, "Pistol");
  ASSERT_EQ(ShopManager::SelectedShopItem(), ItemsManager::GetItem(kPistol));
  driver->Wait(0.6f);
  EXPECT_LT(handToGrip(), 0.01f) << "pistol";
  Tap(*driver, "Knife");
  driver->Wait(0.3f);
  EXPECT_EQ(animator->GetIKPositionWeight(AvatarIKGoal::LeftHand), 0) << "no grip on a knife";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A weapon in the dummy's hand is the thing on show: each one, the pistol as the launcher and the swung bat, is drawn
// at a fair size and whole between the shelf, the tabs and the info panel, through its first seconds as he turns.
TEST_F(PlayEconomyShop, EachWeaponInTheDummysHandIsSeenWholeAndAtAFairSizeBetweenThePanels) {
  auto driver = Boot(0);
  Open(*driver);
  Camera* view = SceneObject::Find("PreviewCamera")->Get<Camera>();
  PreviewManager* preview = PreviewManager::Instance();
  ASSERT_TRUE(view && preview);
  const float width = static_cast<float>(Camera::ScreenSize().x);
  const Rect tabs = SceneObject::Find("Categories")->Get<RectTransform>()->ScreenRect();
  const Rect info = SceneObject::Find("InfoPanel")->Get<RectTransform>()->ScreenRect();
  const Rect shelf = SceneObject::Find("ItemList")->Get<RectTransform>()->ScreenRect();
  for (auto [name, id] : {std::pair{"Pistol", kPistol}, std::pair{"Shotgun", kShotgun},
                          std::pair{"Assault Rifle", kRifle}, std::pair{"Rocket Launcher", kLauncher},
                          std::pair{"Baseball Bat", kBat}}) {
    SCOPED_TRACE(name);
    Select(*driver, "Weapons", name, id);
    float longest = 1e9f;
    for (int frame = 0; frame < 12; ++frame) {
      driver->Wait(0.25f);
      if (frame < 4) continue;  // the view glides to its spot first
      SceneObject* gun = preview->currentPreviewObject.Get();
      ASSERT_TRUE(gun);
      Aabb bounds;
      std::vector<MeshRenderer*> parts;
      gun->GetAllInChildren<MeshRenderer>(parts);
      for (MeshRenderer* r : parts) bounds.Encapsulate(r->WorldBounds());
      Vec2 low(1e9f), high(-1e9f);
      for (int c = 0; c < 8; ++c) {
        const Vec3 corner((c & 1) ? bounds.max.x : bounds.min.x, (c & 2) ? bounds.max.y : bounds.min.y,
                          (c & 4) ? bounds.max.z : bounds.min.z);
        const Vec2 at(view->WorldToScreenPoint(corner));
        low = glm::min(low, at);
        high = glm::max(high, at);
      }
      longest = std::min(longest, std::max(high.x - low.x, high.y - low.y));
      EXPECT_GT(low.x, shelf.Max().x) << "clear of the shelf";
      EXPECT_LT(high.x, info.x) << "clear of the info panel";
      EXPECT_LT(high.y, tabs.y) << "below the tabs";
    }
    play::ShotIfAsked(*driver, std::string("gun_") + name);
    EXPECT_GT(longest / width, 0.07f) << "at its smallest the gun spans " << longest << " px";
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Short of money and of the gems to exchange, "Get money" says how much money the price still wants before where
// money comes from; short of a price in gems, "Get gems" says how many gems it still wants.
TEST_F(PlayEconomyShop, GetMoneyWithoutGemsSaysHowMuchMoneyIsMissingAndGetGemsHowManyGems) {
  auto driver = Boot(30);
  Open(*driver);
  auto said = [] { return SceneObject::Find("GemsPanel")->FindChild("Text")->Get<Text>()->text; };
  Select(*driver, "Ammo", "9mm Rounds", kRounds9mm);
  Tap(*driver, "GetMoneyButton");
  ASSERT_TRUE(play::Shows("GemsOk"));
  EXPECT_NE(said().find("you need 30 money more"), std::string::npos) << said();
  EXPECT_NE(said().find("Not enough gems"), std::string::npos) << said();
  Tap(*driver, "GemsOk");
  EXPECT_EQ(TextIn("GetMoneyButton"), "Get money");
  PlayerInfoManager::SetGems(2);
  Select(*driver, "Money", "Roll of Cash", kCashSmall);
  EXPECT_EQ(TextIn("GetMoneyButton"), "Get gems");
  Tap(*driver, "GetMoneyButton");
  ASSERT_TRUE(play::Shows("GemsOk"));
  EXPECT_EQ(said().find("money more"), std::string::npos) << said();
  EXPECT_EQ(said().find("exchange"), std::string::npos) << "nothing is exchanged for gems: " << said();
  const int gemsShort = ShopManager::ChargedPrice(*ItemsManager::GetItem(kCashSmall)) - 2;  // on sale too, some days
  EXPECT_NE(said().find("You need " + std::to_string(gemsShort) + " gems more"), std::string::npos) << said();
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Every dialog over the shop answers the back key as its cross or its cancel does: it goes, and the shop stays open.
TEST_F(PlayEconomyShop, EveryDialogOverTheShopLeavesByTheBackKeyAndTheShopStaysOpen) {
  auto driver = Boot(1000);
  Open(*driver);
  Select(*driver, "Powers", "Wall Climb", kWallClimb);
  Tap(*driver, "BuyButton");
  ASSERT_TRUE(ShopManager::BoughtAlredy(kWallClimb));
  auto shortOfTheJacket = [&](int gems) {
    PlayerInfoManager::SetMoney(30);
    PlayerInfoManager::SetGems(gems);
    Select(*driver, "Clothes", "Leather Jacket", kLeatherJacket);
    Tap(*driver, "GetMoneyButton");
  };
  const std::pair<const char*, std::function<void()>> dialogs[] = {
      {"PowerDialog", [&] { Tap(*driver, "EquipButton"); }},
      {"OutfitDialog", [&] { Tap(*driver, "OutfitButton"); }},
      {"ExchangePanel", [&] { shortOfTheJacket(20); }},
      {"GemsPanel", [&] { shortOfTheJacket(0); }},
  };
  for (const auto& [name, open] : dialogs) {
    SCOPED_TRACE(name);
    open();
    SceneObject* dialog = SceneObject::Find(name);
    ASSERT_TRUE(dialog && dialog->ActiveInHierarchy());
    Press(*driver, Key::Escape);
    driver->Step(2);
    EXPECT_FALSE(dialog->ActiveInHierarchy());
    EXPECT_TRUE(ShopManager::IsOpen() && play::Shows("CloseShopButton")) << "the shop stays under it";
  }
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
  // Every pack sells for less than its items bought apart, as its card says.
  for (int packId : {kStreetPack, kGunslingerPack, kSoldierPack}) {
    auto* pack = dynamic_cast<GameItemPack*>(ItemsManager::GetItem(packId));
    ASSERT_NE(pack, nullptr);
    int apart = 0;
    for (const Ref<GameItem>& packed : pack->PackedItems) apart += packed.Get()->ShopVariables.price;
    EXPECT_LT(pack->ShopVariables.price, apart) << packId;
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

// A car's card bars its top speed, acceleration and armour against the best car the shop sells, with the figure
// beside each bar, and lists what the car has besides.
TEST_F(PlayEconomyShop, ACarsCardBarsItsFiguresAgainstTheBestCarsAndNamesItsExtras) {
  auto driver = Boot(0);
  Open(*driver);
  Select(*driver, "Cars", "Taxi", kTaxi);
  auto* taxi = dynamic_cast<GameItemVehicle*>(ShopManager::SelectedShopItem());
  ASSERT_TRUE(taxi && play::OnScreen("VehicleInfo"));
  SceneObject* holder = SceneObject::Find("Stats");
  ASSERT_TRUE(holder);
  std::vector<StatViewVehicles*> bars;
  holder->GetAllInChildren(bars);
  std::vector<AdditionalFeatureVehicles*> extras;
  holder->GetAllInChildren(extras);
  ASSERT_EQ(bars.size(), taxi->StatAttributes.size()) << "one bar a figure, and the last car's bars are gone";
  const std::string names[] = {"TOP SPEED", "ACCELERATION", "ARMOUR"};
  for (size_t i = 0; i < bars.size(); ++i) {
    SCOPED_TRACE(names[i]);
    const StatViewVehicles& bar = *bars[i];
    const float value = taxi->StatAttributes[i].value;
    EXPECT_EQ(bar.nameStat->text, names[i]);
    EXPECT_EQ(bar.value->text, GeneralNumber(value));
    EXPECT_GT(value, 0);
    EXPECT_GT(bar.fillImage->FillAmount(), 0);
    EXPECT_LE(bar.fillImage->FillAmount(), 1);
    EXPECT_NEAR(bar.fillImage->FillAmount() * bar.fillImageMaxValue, value, 1e-3f);
  }
  ASSERT_EQ(extras.size(), 1u);
  EXPECT_EQ(extras[0]->description->text, "A taxi sign on the roof");
  play::ShotIfAsked(*driver, "shop_car_card");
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
