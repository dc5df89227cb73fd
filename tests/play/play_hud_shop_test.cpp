// The shop's guidance in play: the job after the coast cruise asks for a baseball bat. The shop button rings, the
// moving ring points at the bat's tab and then at the bat, the buy button glows once the bat is chosen, and after
// the purchase (its reward card taken, its weapon-slot offer declined by the back key) the way out rings until the
// shop is left. Played as a level from the menu's list, the same job wins the level.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "content/missions/island_missions.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_element.h"
#include "hud/game/winner_stars_controller.h"
#include "missions/levels/level_select.h"
#include "platform/core/time.h"
#include "economy/shop/shop_manager.h"
#include "economy/shop/shop_sounds.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "runtime/player_values/player_info_manager.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/rect_transform.h"
#include "play_support.h"
#include "player/interaction/player_interactions_manager.h"
#include "support/scratch_folder.h"

namespace bay {
namespace {

bool Lit(const Ref<SceneObject>& highlight) { return highlight.Get() && highlight->ActiveInHierarchy(); }

using play::TapOn;

// The city holds one shop, the screen's: the bare one that other scenes get from the arsenal would load the loadout
// and wake the powers a second time.
TEST(PlayHudShop, TheCityHasOneShopTheScreens) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  const auto shops = SceneObject::FindAllOfType<ShopManager>(true);
  ASSERT_EQ(shops.size(), 1u);
  EXPECT_EQ(ShopManager::Instance(), shops.front());
  EXPECT_TRUE(shops.front()->Links.Categories) << "the one with the screen";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Every button of the shop clicks, the close button too as the screen goes; a purchase rings the till instead.
TEST(PlayHudShop, TheShopsButtonsClickAndAPurchaseRingsTheTill) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerInfoManager::SetMoney(5000);
  auto* sounds = SceneObject::FindOfType<ShopSounds>();
  ASSERT_NE(sounds, nullptr);
  AudioSource* click = sounds->ClickSource.Get();
  AudioSource* till = sounds->PurchaseSource.Get();
  ASSERT_TRUE(click && till);
  auto playing = [](AudioSource* s, const char* clip) { return s->IsPlaying() && s->clip && s->clip->Name() == clip; };
  std::string why;
  ASSERT_TRUE(driver.Tap("ShopButton", &why)) << why;
  driver.Wait(1);
  ASSERT_TRUE(driver.Tap("Weapons", &why)) << why;
  EXPECT_TRUE(playing(click, "UiClick")) << "a tab clicks";
  driver.Wait(0.3f);
  ASSERT_TRUE(driver.Tap("Pistol", &why)) << why;
  EXPECT_TRUE(playing(click, "UiClick")) << "an entry clicks";
  driver.Wait(0.3f);
  ASSERT_TRUE(driver.Tap("BuyButton", &why)) << why;
  EXPECT_TRUE(playing(till, "Purchase")) << "the purchase rings the till";
  EXPECT_FALSE(click->IsPlaying()) << "with no click over it";
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("CloseDialog"); }, 2));
  driver.Wait(0.3f);
  ASSERT_TRUE(driver.Tap("CloseDialog", &why)) << why;
  EXPECT_TRUE(playing(click, "UiClick")) << "a dialog's button clicks";
  driver.Wait(0.3f);
  ASSERT_TRUE(driver.Tap("CloseShopButton", &why)) << why;
  EXPECT_FALSE(ShopManager::IsOpen());
  EXPECT_TRUE(playing(click, "UiClick")) << "the way out clicks, heard after the screen has gone";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// The frame lies round the whole of `target` on screen.
bool GoesRound(const SceneObject& frame, const SceneObject& target) {
  const Rect outer = frame.Get<RectTransform>()->ScreenRect(), inner = target.Get<RectTransform>()->ScreenRect();
  return outer.Contains(inner.Min()) && outer.Contains(inner.Max());
}

TEST(PlayHudShop, ABuyingJobRingsTheWayToItsItemAndOutAgain) {
  ScratchFolder profile("play_hud_shop");
  GameDriver driver(play::At("Menu", profile));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  QwestProfile::SetQwestStatus({{std::string(missions::kCoastCruise), true}});  // the cruise is done
  SceneManager::Load("Game");
  driver.Step(3);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* gear = events->FindQwest(missions::kBatRun);
  ASSERT_NE(gear, nullptr);
  ASSERT_NE(UIHighlightsManager::Instance(), nullptr);
  UIHighlightsManager& h = *UIHighlightsManager::Instance();
  ASSERT_EQ(h.m_ShopButtons.size(), 1u);
  EXPECT_FALSE(Lit(h.m_ShopButtons[0]));

  SceneObject& hero = PlayerInteractionsManager::Instance()->Owner();
  hero.transform.SetPosition(missions::BatRunStart() + Vec3(0, 0, 4));
  driver.Step(3);
  ASSERT_TRUE(WalkTo(driver, hero, [] { return missions::BatRunStart(); },
                     [&] { return std::ranges::find(events->ActiveQwests, gear) != events->ActiveQwests.end(); }, 15))
      << "walking into the light starts the job";
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    driver.Tap("DialogPanel");
    driver.Step();
  }
  ASSERT_TRUE(driver.WaitUntil([&] { return Lit(h.m_ShopButtons[0]); }, 2)) << "the shop button rings";

  std::string why;
  ASSERT_TRUE(driver.Tap("ShopButton", &why)) << why;
  driver.Wait(1);
  ShopManager* shop = ShopManager::Instance();
  ASSERT_NE(shop, nullptr);
  ShopItem* bat = nullptr;
  ShopCategory* batTab = nullptr;
  ASSERT_TRUE(shop->GetShopItem(content::item_ids::kBat, bat, batTab));
  ASSERT_TRUE(bat && batTab);
  SceneObject* guide = h.m_DinamicHighLights.Get();
  ASSERT_NE(guide, nullptr);
  if (shop->activeCategory.Get() != batTab) {
    ASSERT_TRUE(guide->ActiveInHierarchy()) << "the ring points the way";
    EXPECT_LT(Distance(guide->transform.Position(), batTab->Owner().transform.Position()), 1.0f) << "at the tab";
    EXPECT_TRUE(GoesRound(*guide, batTab->Owner())) << "round the tab, over none of its words";
    play::ShotIfAsked(driver, "shop_guide_tab");
    TapOn(driver, batTab->Owner());
  }
  if (shop->currentItem.Get() != bat) {
    ASSERT_TRUE(guide->ActiveInHierarchy());
    EXPECT_LT(Distance(guide->transform.Position(), bat->Owner().transform.Position()), 1.0f) << "then at the bat";
    EXPECT_TRUE(GoesRound(*guide, bat->Owner())) << "round the whole entry, over none of its words";
    EXPECT_FALSE(Lit(h.m_BuyShopButton));
    play::ShotIfAsked(driver, "shop_guide_entry");
    TapOn(driver, bat->Owner());
  }
  ASSERT_EQ(shop->currentItem.Get(), bat);
  EXPECT_FALSE(guide->ActiveInHierarchy());
  EXPECT_TRUE(Lit(h.m_BuyShopButton)) << "the buy button glows for the chosen bat";
  play::ShotIfAsked(driver, "shop_guide_buy");

  ASSERT_TRUE(driver.Tap("BuyButton", &why)) << why;
  driver.Step(3);
  EXPECT_TRUE(ShopManager::BoughtAlredy(bat->GameItem.Get()));
  EXPECT_FALSE(Lit(h.m_ShopButtons[0]));
  EXPECT_TRUE(Lit(h.m_ExitShopButton)) << "then the way out rings";
  // The job's reward card comes up over the shop; the player takes it. Then the shop offers a weapon slot for the
  // bat, which the back key declines.
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("CompleteOkButton"); }, 3));
  ASSERT_TRUE(driver.Tap("CompleteOkButton", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("CloseDialog"); }, 2));
  Press(driver, Key::P);
  driver.Step(2);
  EXPECT_FALSE(play::Shows("CloseDialog"));
  ASSERT_TRUE(driver.Tap("CloseShopButton", &why)) << why;
  driver.Step(2);
  EXPECT_FALSE(Lit(h.m_ExitShopButton)) << "leaving the shop puts it out";
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kBatRun)));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A job that asks for rounds leaves only their tab and the money's: the shop opens on a tab the player can see,
// not on the hidden weapons' list with no tab lit, and the ring goes round the rounds' tab.
TEST(PlayHudShop, AGuidedShopOpensOnATabThatShows) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  driver.Step(3);
  ASSERT_NE(UIHighlightsManager::Instance(), nullptr);
  UIHighlightsManager& h = *UIHighlightsManager::Instance();
  h.SetTargetItem(ItemsManager::GetItem(content::item_ids::kRounds9mm));
  h.ActivateShopButtonsHighlights(true);
  std::string why;
  ASSERT_TRUE(driver.Tap("ShopButton", &why)) << why;
  driver.Wait(1);
  ShopManager* shop = ShopManager::Instance();
  ASSERT_NE(shop, nullptr);
  ShopCategory* open = shop->activeCategory.Get();
  ASSERT_NE(open, nullptr);
  EXPECT_TRUE(open->Owner().ActiveInHierarchy()) << open->Owner().Name() << "'s list shows under no tab";
  ShopItem* rounds = nullptr;
  ShopCategory* roundsTab = nullptr;
  ASSERT_TRUE(shop->GetShopItem(content::item_ids::kRounds9mm, rounds, roundsTab));
  if (open != roundsTab) {
    SceneObject* guide = h.m_DinamicHighLights.Get();
    ASSERT_TRUE(guide && guide->ActiveInHierarchy());
    EXPECT_TRUE(GoesRound(*guide, roundsTab->Owner()));
  }
  h.SetTargetItem(nullptr);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayHudShop, ALevelRunWonByTheBuyingJobShowsItsStarsAndOpensTheNextLevel) {
  ScratchFolder profile("play_hud_level_win");
  GameDriver driver(play::At("Menu", profile));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  QwestProfile::SetQwestStatus({{std::string(missions::kCoastCruise), true}});
  driver.Step(3);
  ASSERT_NO_FATAL_FAILURE(play::PlayTheFirstLevelFromTheList(driver));
  std::string why;
  Qwest* gear = GameEventManager::Instance().FindQwest(missions::kBatRun);
  ASSERT_NE(gear, nullptr);
  SceneObject& hero = PlayerInteractionsManager::Instance()->Owner();
  hero.transform.SetPosition(missions::BatRunStart() + Vec3(0, 0, 4));
  driver.Step(3);
  auto& active = GameEventManager::Instance().ActiveQwests;
  ASSERT_TRUE(WalkTo(driver, hero, [] { return missions::BatRunStart(); },
                     [&] { return std::ranges::find(active, gear) != active.end(); }, 15));
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    driver.Tap("DialogPanel");
    driver.Step();
  }

  // Into the shop, the bat, the purchase; the reward card and the slot offer answered.
  ASSERT_TRUE(driver.Tap("ShopButton", &why)) << why;
  driver.Wait(1);
  ShopManager* shop = ShopManager::Instance();
  ShopItem* bat = nullptr;
  ShopCategory* batTab = nullptr;
  ASSERT_TRUE(shop && shop->GetShopItem(content::item_ids::kBat, bat, batTab));
  if (shop->activeCategory.Get() != batTab) TapOn(driver, batTab->Owner());
  if (shop->currentItem.Get() != bat) TapOn(driver, bat->Owner());
  ASSERT_TRUE(driver.Tap("BuyButton", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("CompleteOkButton"); }, 3));
  EXPECT_FALSE(play::Shows("WinLevelsButton")) << "the result waits for the reward card";
  ASSERT_TRUE(driver.Tap("CompleteOkButton", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("CloseDialog"); }, 2));
  Press(driver, Key::P);
  driver.Step(2);
  ASSERT_TRUE(driver.Tap("CloseShopButton", &why)) << why;

  // Time runs again, and the level is judged: three stars for a quick win, and the next level opens.
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("WinLevelsButton"); }, 3)) << "the win card";
  auto* stars = SceneObject::FindOfType<WinnerStarsController>();
  ASSERT_NE(stars, nullptr);
  EXPECT_EQ(stars->Shown(), 3);
  EXPECT_EQ(LevelsProfile::GetLevelInfo(1).StarsCount(), 3);
  EXPECT_TRUE(LevelsProfile::GetLevelInfo(2).IsAvailable());
  EXPECT_EQ(Time::Scale(), 0);
  play::ShotIfAsked(driver, "level_won");
  ASSERT_TRUE(driver.Tap("WinLevelsButton", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([] { return play::ActiveScene() == "Menu"; }, 7));
  driver.Step(3);
  EXPECT_TRUE(play::Shows("LevelsBackButton")) << "the list, with level 2 open";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
