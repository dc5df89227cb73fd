// The ads layer in the real scenes, by input: the app-open placeholder of the start-up, the banner from the start
// of play, rewarded offers watched to their end or closed early, the timed break, the rate popup, the free-money
// button, the session milestones, the remote values and the offline alert.

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <cmath>
#include <fstream>
#include <optional>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "content/missions/island_missions.h"
#include "content/scenes/scenes.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "hud/log/in_game_log_manager.h"
#include "platform/input/input.h"
#include "platform/sdk/ads_mediation.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/native_dialogs.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/sdk/store_review.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "missions/training/training_manager.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/player_values/player_info_manager.h"
#include "services/ads/ads_manager.h"
#include "services/ads/helpfull_ads_manager.h"
#include "services/ads/in_game_ad.h"
#include "services/ads/native_ad_board.h"
#include "services/ads/offline_ads_fullscreen.h"
#include "services/analytics/ad_constants.h"
#include "services/offline/local_analytics.h"
#include "services/offline/offline_ads_mediation.h"
#include "services/offline/offline_ads_network.h"
#include "services/offline/offline_prompts.h"
#include "services/offline/overlay_dialogs.h"
#include "services/prompts/firebase_manager.h"
#include "services/remote/quorv_remote_config.h"
#include "play/play_support.h"
#include "vehicle_probe.h"

namespace bay {
namespace {

namespace fs = std::filesystem;

using play::ActiveScene;
using play::StepPastTheFirstJobsLight;
using play::TapOrFail;

bool Shows(std::string_view name) {
  SceneObject* o = SceneObject::Find(name);
  return o && o->ActiveInHierarchy();
}

OfflineAdsMediation& Ads() { return static_cast<OfflineAdsMediation&>(*SdkRegistry::Get<AdsMediation>()); }
LocalAnalytics& Sink() { return static_cast<LocalAnalytics&>(*SdkRegistry::Get<Analytics>()); }
std::string DialogTitle() {
  auto* d = dynamic_cast<OverlayDialogs*>(SdkRegistry::Get<NativeDialogs>());
  return d && d->Current() ? d->Current()->title : "";
}

/// A data folder of the test's own: the shipped service settings with the given reachability, and the remote values
/// `remote` (an empty object leaves every remote value at its built-in default).
class DataFolder {
 public:
  explicit DataFolder(const std::string& remote, int reachability = 2) {
    path = fs::path(::testing::TempDir()) / fmt::format("bayline_play_services_{}_{}",
                                                        ::testing::UnitTest::GetInstance()->current_test_info()->name(),
                                                        ::getpid());
    fs::create_directories(path);
    std::ifstream shipped("data/services.json");
    std::string text((std::istreambuf_iterator<char>(shipped)), std::istreambuf_iterator<char>());
    const std::string online = "\"reachability\": 2";
    if (auto at = text.find(online); at != std::string::npos)
      text.replace(at, online.size(), fmt::format("\"reachability\": {}", reachability));
    std::ofstream(path / "services.json") << text;
    std::ofstream(path / "remote_config.json") << remote;
  }
  ~DataFolder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
  std::string Path() const { return path.string(); }

 private:
  fs::path path;
};

/// No picture is taken, so frames are not drawn: the minutes of play go faster.
DriverOptions Quiet(std::string profile = {}) {
  DriverOptions o;
  o.profileDir = std::move(profile);
  o.draw = false;
  return o;
}

DriverOptions WithData(const DataFolder& data, std::string profile = {}) {
  DriverOptions o = Quiet(std::move(profile));
  o.dataDir = data.Path();
  return o;
}

/// Closes the full-screen placeholder that start-up or a menu button may show, as a player does.
void CloseAnyAd(GameDriver& driver, float within = 1.5f) {
  if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, within)) TapOrFail(driver, "Close");
  driver.Step(2);
}

/// From the splash through the menu's Play into the city, as a returning player (the device is measured).
void LaunchIntoPlay(GameDriver& driver) {
  RegisterScenes();
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 12));
  CloseAnyAd(driver);
  TapOrFail(driver, "Play");
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 10));
  CloseAnyAd(driver, 2.5f);  // the play button's interstitial, when its capping allows it
}

/// The profile of a player who has been paid for a job before: the rate card, which waits for the first pay, may come.
void PaidForAJobBefore() { QwestProfile::SetQwestStatus({{std::string(missions::kYardBrawl), true}}); }

bool FeedShows300() {
  SceneObject* feed = SceneObject::Find("InGameLogPanel");
  std::vector<Text*> lines;
  if (feed) feed->GetAllInChildren<Text>(lines, false);
  for (Text* t : lines)
    if (t->text.find("300") != std::string::npos) return true;
  return false;
}

/// The banner is drawn clear of every control a tap can reach, and a tap on it goes through to the game.
void ExpectBannerClearOfControls() {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  SceneObject* banner = SceneObject::Find("BannerPlaceholder");
  ASSERT_TRUE(banner && banner->ActiveInHierarchy());
  Rect b = banner->Get<RectTransform>()->ScreenRect();
  int controls = 0;
  for (Selectable* s : SceneObject::FindAllOfType<Selectable>()) {
    SceneObject& o = s->Owner();
    if (!ui.IsVisible(o)) continue;
    Rect r = o.Get<RectTransform>()->ScreenRect();
    if (!ui.WouldReach(o, r.Center())) continue;
    ++controls;
    bool overlap = r.x < b.x + b.width && b.x < r.x + r.width && r.y < b.y + b.height && b.y < r.y + r.height;
    EXPECT_FALSE(overlap) << "the banner covers " << o.Name();
  }
  EXPECT_GT(controls, 3);
  for (SceneObject* hit : ui.RaycastAll(b.Center()))
    for (SceneObject* p = hit; p; p = p->Parent()) EXPECT_NE(p, banner) << "the banner takes a tap: " << hit->Name();
}

TEST(PlayServices, LaunchesShowTheAppOpenPlaceholderThenConsentAndProfileLeadToPlayWithAClearBanner) {
  DataFolder data("{}");
  GameDriver probe;  // only for a profile folder that outlives the first launch
  std::string profile = probe.ProfileDir();
  {
    GameDriver driver(WithData(data, profile));
    RegisterScenes();
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
    ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 12)) << "the start-up's app-open ad";
    EXPECT_EQ(Ads().Current().format, AdFormat::AppOpen);
    EXPECT_EQ(Ads().Current().placement, "AppOpenFirstTime");
    EXPECT_EQ(DialogTitle(), "") << "a local network counts as online: no alert";
    driver.Step(2);
    TapOrFail(driver, "Close");
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 12));
    driver.Step(3);
    TapOrFail(driver, "I agree");
    CloseAnyAd(driver, 3);  // the policy's interstitial
    ASSERT_TRUE(driver.WaitUntil([] { return SceneObject::Find("ConfirmAvatarButton") != nullptr; }, 12));
    driver.Wait(1);
    TapOrFail(driver, "ConfirmAvatarButton");
    CloseAnyAd(driver, 2);
    ASSERT_TRUE(driver.WaitUntil([] { return SceneObject::Find("SaveProfileButton") != nullptr; }, 12));
    driver.Wait(0.5f);
    TapOrFail(driver, "SaveProfileButton");
    CloseAnyAd(driver, 2);
    ASSERT_TRUE(driver.WaitUntil([] { return SceneObject::Find("PlayButton") != nullptr && Shows("PlayButton"); }, 12));
    driver.Wait(0.5f);
    TapOrFail(driver, "Play");
    CloseAnyAd(driver, 2);
    ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Game"; }, 12));
    CloseAnyAd(driver, 2);
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("BannerPlaceholder"); }, 5)) << "the hub asks for it at the start";
    driver.Wait(2);
    ExpectBannerClearOfControls();
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  GameDriver again(WithData(data, profile));
  ASSERT_TRUE(again.Boot());
  ASSERT_TRUE(again.WaitUntil([] { return Ads().Current().showing; }, 12));
  EXPECT_EQ(Ads().Current().placement, "AppOpenSecondTimeonward");
}

// With the shipped values a new player meets no full-screen ad and no offer to watch videos on his way from the
// splash through consent and his profile to the city; from the second launch on the start-up's app-open ad comes.
TEST(PlayServices, AFirstLaunchWithTheShippedValuesReachesPlayWithoutAFullScreenAdOrTheRemoveAdsOffer) {
  GameDriver probe;  // only for a profile folder that outlives the first launch
  std::string profile = probe.ProfileDir();
  {
    GameDriver driver(Quiet(profile));
    RegisterScenes();
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
    bool adSeen = false, offerSeen = false;
    auto until = [&](const std::function<bool()>& done, float seconds) {
      return driver.WaitUntil(
          [&] {
            adSeen = adSeen || Ads().Current().showing;
            offerSeen = offerSeen || Shows("RemoveAdsOffer");
            return done();
          },
          seconds);
    };
    ASSERT_TRUE(until([] { return ActiveScene() == "Menu" && Shows("AgreeButton"); }, 15));
    TapOrFail(driver, "I agree");
    ASSERT_TRUE(until([] { return Shows("ConfirmAvatarButton"); }, 12));
    TapOrFail(driver, "ConfirmAvatarButton");
    ASSERT_TRUE(until([] { return Shows("SaveProfileButton"); }, 12));
    TapOrFail(driver, "SaveProfileButton");
    ASSERT_TRUE(until([] { return Shows("PlayButton"); }, 12));
    until([] { return false; }, 3);  // a look at the menu
    EXPECT_TRUE(Shows("OpenRemoveAdsButton")) << "the offer is a tap away";
    TapOrFail(driver, "Play");
    ASSERT_TRUE(until([] { return ActiveScene() == "Game"; }, 12));
    until([] { return false; }, 3);
    EXPECT_FALSE(adSeen) << "no full-screen ad on the first launch";
    EXPECT_FALSE(offerSeen) << "no offer to watch five videos before he has played";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  GameDriver again(Quiet(profile));
  ASSERT_TRUE(again.Boot());
  ASSERT_TRUE(again.WaitUntil([] { return Ads().Current().showing; }, 12));
  EXPECT_EQ(Ads().Current().placement, "AppOpenSecondTimeonward");
}

TEST(PlayServices, TheBannerStaysClearOfTheControlsOnNarrowAndWideScreens) {
  for (IVec2 size : {IVec2{1024, 768}, IVec2{2400, 1080}}) {
    SCOPED_TRACE(fmt::format("{}x{}", size.x, size.y));
    DriverOptions o = Quiet();
    o.width = size.x;
    o.height = size.y;
    GameDriver driver(o);
    LaunchIntoPlay(driver);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("BannerPlaceholder"); }, 5));
    ExpectBannerClearOfControls();
  }
}

/// The screen rectangles of the MREC and of a named control on screen overlap.
bool MrecCovers(const char* name) {
  Ui::Current()->UpdateLayout();
  SceneObject* mrec = SceneObject::Find("MrecPlaceholder");
  SceneObject* control = SceneObject::Find(name);
  if (!mrec || !control || !control->ActiveInHierarchy()) {
    ADD_FAILURE() << name << " is not on screen";
    return false;
  }
  Rect a = mrec->Get<RectTransform>()->ScreenRect(), b = control->Get<RectTransform>()->ScreenRect();
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string CurrentTip() {
  TrainingManager* m = TrainingManager::Instance();
  TrainingBase* t = m ? m->CurrentTraining() : nullptr;
  return t ? t->TrainingName : "";
}

TEST(PlayServices, TheMrecOverATipThePauseAndTheShopCoversNoButtonThePlayerNeeds) {
  DriverOptions o = Quiet();
  o.trainings = true;
  GameDriver driver(o);
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  // The first tip points at the small map and holds the game, with the MREC up.
  ASSERT_TRUE(driver.WaitUntil([] { return CurrentTip() == "JobsTraining"; }, 10));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("MrecPlaceholder"); }, 3));
  for (const char* name : {"ShopButton", "PauseButton", "PhoneButton"})
    EXPECT_FALSE(MrecCovers(name)) << "over the tip the MREC covers " << name;
  TapOrFail(driver, "TrainingPanel");
  driver.Step(2);
  // Over the pause card: its buttons.
  TapOrFail(driver, "PauseButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("MrecPlaceholder"); }, 3));
  for (const char* name : {"ResumeButton", "PauseSettingsButton"})
    EXPECT_FALSE(MrecCovers(name)) << "over the pause the MREC covers " << name;
  TapOrFail(driver, "ResumeButton");
  driver.Step(2);
  // Over the shop: its way out, the outfit button, the wallet's way to more money and the shelves, which end
  // above it.
  Press(driver, Key::B);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("CloseShopButton"); }, 3)) << "B opens the shop";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("MrecPlaceholder"); }, 3));
  driver.Step(2);
  for (const char* name : {"CloseShopButton", "OutfitButton", "GetMoneyButton", "ItemList"})
    EXPECT_FALSE(MrecCovers(name)) << "over the shop the MREC covers " << name;
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, ReviveOfferPaysOnlyAfterTheRewardedAdIsWatchedOut) {
  GameDriver driver(Quiet());
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Wait(2);
  Player* hero = PlayerManager::Instance()->GetPlayer();
  ASSERT_NE(hero, nullptr);
  hero->Health.Set(50);
  // The debug kill key ends the hero where he stands; the revive offer stops the game.
  driver.SetKey(Key::KeypadMinus, true);
  driver.Step();
  driver.SetKey(Key::KeypadMinus, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("RevivePanel"); }, 3));
  EXPECT_EQ(Time::Scale(), 0);

  TapOrFail(driver, "ReviveButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("FullScreenAd"); }, 3)) << "the placeholder video plays";
  driver.Wait(1);
  TapOrFail(driver, "Close");  // closed early: no reward
  driver.Wait(1);
  EXPECT_TRUE(Shows("RevivePanel")) << "the offer stays after an early close";
  EXPECT_TRUE(hero->Dead || hero->Health.Current <= 0);

  driver.Wait(2);
  TapOrFail(driver, "ReviveButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("FullScreenAd"); }, 3));
  ASSERT_TRUE(driver.WaitUntil([] { return !Shows("FullScreenAd"); }, 8)) << "watched to its end, it closes";
  driver.Wait(1);
  EXPECT_FALSE(Shows("RevivePanel"));
  EXPECT_EQ(Time::Scale(), 1) << "play resumes";
  EXPECT_GE(hero->Health.Current, 799.0f) << "revived with the remote health on the spot";
  EXPECT_EQ(Sink().Count("Player_Health_Revived_Rewarded_Video"), 1);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The pause's way home: with its remote switch on, its button says it shows an ad, and the menu loads only after
// the loading cover with the interstitial behind it; with it off, neither label nor cover nor ad.
TEST(PlayServices, TheWayHomeShowsItsAdBehindTheLoadingCoverOnlyWhileItsSwitchIsOn) {
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "switch on" : "switch off");
    DataFolder data(fmt::format(R"({{"Inter_gamply_home": {}, "Inter_timer_ad": 600, "Rate_us_popup": 900,
                                   "adDelayTime_sdk": 0}})",
                                on));
    GameDriver driver(WithData(data));
    LaunchIntoPlay(driver);
    if (HasFatalFailure()) return;
    driver.Wait(2);
    TapOrFail(driver, "PauseButton");
    driver.Step(2);
    SceneObject* label = SceneObject::Find("HomeButton")->FindChild("AdLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->ActiveInHierarchy(), on);
    TapOrFail(driver, "HomeButton");
    driver.Step(2);
    EXPECT_EQ(Shows("LoadingScreen"), on);
    if (on) {
      ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 3));
      EXPECT_EQ(Ads().Current().placement, "Inter_gamply_home");
      EXPECT_EQ(ActiveScene(), "Game") << "the menu waits for the cover";
    }
    EXPECT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, on ? 10 : 2));
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

TEST(PlayServices, LeavingAGunStandsGunBringsAnInterstitialOnlyWhereItsButtonSaysSo) {
  struct Case {
    const char* name;
    const char* remote;  ///< nullptr: the shipped values
    bool ad;
  };
  for (const Case& c : {Case{"switch on", R"({"Inter_weapon_pnlclos": true, "Inter_timer_ad": 600,
                                              "Rate_us_popup": 900, "adDelayTime_sdk": 0})",
                             true},
                        Case{"the shipped values", nullptr, false}}) {
    SCOPED_TRACE(c.name);
    std::optional<DataFolder> data;
    if (c.remote) data.emplace(c.remote);
    GameDriver driver(data ? WithData(*data) : Quiet());
    LaunchIntoPlay(driver);
    if (HasFatalFailure()) return;
    driver.Wait(2);
    SceneObject* stand = SceneObject::Find("GunStandPark");
    ASSERT_NE(stand, nullptr);
    const Vec3 at = stand->transform.Position();
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at - Vec3(4, 0, 0),
                                                                    LookRotation(kVec3Right, kVec3Up));
    driver.Step(3);
    SceneObject& hero = PlayerManager::Instance()->GetPlayer()->Owner();
    ASSERT_TRUE(WalkTo(driver, hero, [&] { return at; }, [] { return Shows("LeaveGunButton"); }, 6));
    SceneObject* label = SceneObject::Find("LeaveGunButton")->FindChild("AdLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->ActiveInHierarchy(), c.ad);
    TapOrFail(driver, "LeaveGunButton");
    EXPECT_EQ(driver.WaitUntil([] { return Ads().Current().showing; }, 3), c.ad);
    if (c.ad) {
      EXPECT_EQ(Ads().Current().placement, "Inter_weapon_pnlclos");
    }
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

TEST(PlayServices, AnInterstitialRightAfterAnotherIsCappedAndComesAgainAfterTenSeconds) {
  // The built-in capping of 10 s, with the shipped timed break and rate popup out of the way.
  DataFolder data(R"({"Inter_timer_ad": 600, "Rate_us_popup": 900, "adDelayTime_sdk": 10})");
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Wait(11);  // past the start-up's app-open ad
  // Putting the phone away asks for an interstitial behind the ad-break notice; so does the way back from the
  // pause's settings.
  auto putThePhoneAway = [&] {
    TapOrFail(driver, "PhoneButton");
    driver.Step(2);
    TapOrFail(driver, "ClosePhone");
    driver.Step();
  };
  auto backFromSettings = [&] {
    TapOrFail(driver, "PauseButton");
    driver.Step(2);
    TapOrFail(driver, "PauseSettingsButton");
    driver.Step(2);
    TapOrFail(driver, "SettingsBackButton");
    driver.Step();
  };
  putThePhoneAway();
  ASSERT_TRUE(Shows("AdBreakNotice"));
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 2));
  EXPECT_EQ(Ads().Current().placement, "Inter_mobile_leave");
  driver.Step(2);
  TapOrFail(driver, "Close");
  driver.Step(3);
  putThePhoneAway();
  EXPECT_FALSE(Shows("AdBreakNotice")) << "within 10 s of the last ad";
  driver.Wait(2);
  EXPECT_FALSE(Ads().Current().showing);
  backFromSettings();
  EXPECT_FALSE(Shows("AdBreakNotice")) << "the capping holds for every placement";
  driver.Wait(2);
  EXPECT_FALSE(Ads().Current().showing);
  TapOrFail(driver, "ResumeButton");
  driver.Wait(6.5f);
  putThePhoneAway();
  EXPECT_TRUE(Shows("AdBreakNotice")) << "10 s on";
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 2));
  EXPECT_EQ(Ads().Current().placement, "Inter_mobile_leave");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, TheTimedBreakFreezesPlayApartFromTheRatePopupAndComesBackAMinuteAfterItsButton) {
  DataFolder data("{}");  // the built-in values: a break and a rate popup every 60 s
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  Input& input = *Input::Current();
  EXPECT_TRUE(input.CursorCaptured()) << "in play the mouse looks around";
  driver.Wait(55);
  EXPECT_FALSE(Shows("AdLoadingPanel"));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("AdLoadingPanel"); }, 8)) << "a minute of play";
  EXPECT_EQ(Time::Scale(), 0) << "the game freezes";
  EXPECT_FALSE(input.CursorCaptured()) << "the pointer is free for what comes";
  driver.Wait(1.3f);
  ASSERT_TRUE(Shows("AdBreakPanel"));
  EXPECT_TRUE(Shows("MrecPlaceholder"));
  EXPECT_FALSE(input.CursorCaptured());
  driver.SetKey(Key::W, true);
  driver.Step();
  EXPECT_FALSE(input.GetKey(Key::W)) << "the game's keys are held back";
  driver.SetKey(Key::W, false);
  // The rate popup comes due in the same minute, and lets the break that is about to come go first.
  EXPECT_FALSE(Shows("RateUsBG")) << "no popup over the break";
  TapOrFail(driver, "ContinueButton");
  EXPECT_FALSE(Shows("AdBreakPanel"));
  EXPECT_FALSE(Shows("MrecPlaceholder"));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("AdBreakNotice"); }, 0.5f)) << "the notice comes first";
  driver.Wait(1.3f);
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 1));
  EXPECT_EQ(Ads().Current().placement, "Inter_timer_ad");
  TapOrFail(driver, "Close");
  driver.Step(3);
  if (Shows("RateUsBG")) {
    EXPECT_FALSE(input.CursorCaptured()) << "the rate popup frees the pointer too";
    TapOrFail(driver, "LaterButton");
  }
  driver.Step(2);
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_TRUE(input.CursorCaptured()) << "back in play the mouse looks around again";
  driver.Wait(55);
  EXPECT_FALSE(Shows("AdLoadingPanel")) << "the next break waits a whole minute of play";
  EXPECT_TRUE(driver.WaitUntil([] { return Shows("AdLoadingPanel"); }, 8));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The shop's key pressed as the break comes: before the player could see its cover, the press is his and the shop
// opens once the break is over, with play stopped as the shop stops it; a press made on the cover he saw is lost.
TEST(PlayServices, TheShopKeyPressedAsTheTimedBreakComesOpensTheShopAfterTheBreak) {
  DataFolder data(R"({"Inter_timer_ad": 20, "Rate_us_popup": 900, "adDelayTime_sdk": 0})");
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  struct Case {
    const char* name;
    int downFrame;  ///< Frames after the break comes due (negative: before).
    bool shop;
  };
  const Case cases[] = {{"down just before, up under the cover", -2, true},
                        {"down as the cover comes", 1, true},
                        {"down on the cover, after a look at it", 40, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InGameAd* adBreak = InGameAd::Instance();
    ASSERT_NE(adBreak, nullptr);
    const float lead = static_cast<float>(std::max(0, -c.downFrame)) / 60;
    ASSERT_TRUE(driver.WaitUntil([&] { return adBreak->SecondsToBreak() <= lead + 0.001f; }, 40));
    driver.Step(std::max(0, c.downFrame));
    driver.SetKey(Key::B, true);
    driver.Step(6);
    driver.SetKey(Key::B, false);
    driver.Step(2);
    EXPECT_FALSE(ShopManager::IsOpen()) << "nothing opens under the break";
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("ContinueButton"); }, 3));
    TapOrFail(driver, "ContinueButton");
    ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 3));
    ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("Close"); }, 6));
    TapOrFail(driver, "Close");
    // A rate card may follow the break: the shop waits for it as well.
    for (int frame = 0; frame < 60 && !ShopManager::IsOpen(); ++frame) {
      if (play::Shows("LaterButton")) TapOrFail(driver, "LaterButton");
      driver.Step();
    }
    EXPECT_EQ(ShopManager::IsOpen(), c.shop);
    if (ShopManager::IsOpen()) {
      EXPECT_EQ(Time::Scale(), 0) << "the shop stops play";
      TapOrFail(driver, "CloseShopButton");
      driver.Step(2);
    }
    EXPECT_EQ(Time::Scale(), 1);
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A break that comes due in the middle of a job against the clock (a race's time to get back into its car too), a
// brush with the police or a drive waits for it to be over, and then comes at once.
TEST(PlayServices, ADueTimedBreakWaitsOutAJobAgainstTheClockAChaseAndADriveThenComes) {
  DataFolder data(R"({"Inter_timer_ad": 20, "Rate_us_popup": 900, "adDelayTime_sdk": 0})");
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  InGameAd* adBreak = InGameAd::Instance();
  ASSERT_NE(adBreak, nullptr);
  PlayerInteractionsManager* hero = PlayerInteractionsManager::Instance();
  ASSERT_NE(hero, nullptr);
  const Vec3 spot = hero->GetPlayerPosition();
  Qwest* job = nullptr;
  auto police = [](float value) {
    FactionsManager* f = FactionsManager::TryInstance();
    if (f) f->ChangePlayerRelations(Faction::Police, value - f->GetPlayerRelationsValue(Faction::Police));
  };
  struct Case {
    const char* name;
    std::function<void()> start, during, end;
  };
  const Case cases[] = {
      {"a job against the clock", [] { QwestTimerManager::TryInstance()->StartCountdown(120, nullptr); }, [] {},
       [] { QwestTimerManager::TryInstance()->EndCountdown(); }},
      // Short of a star, so that no patrol comes; held there against the police's cooling off.
      {"the police onto him", [] {}, [&] { police(-1.5f); }, [&] { police(0); }},
      // A job without a clock, such as a drive to the beach that stops at a junction, is still under way.
      {"a job without a clock",
       [&] {
         GameEventManager* events = GameEventManager::TryInstance();
         ASSERT_NE(events, nullptr);
         job = events->FindQwest(missions::kFirstWheels);
         ASSERT_NE(job, nullptr);
         ASSERT_FALSE(job->IsTimeQwest());
         events->StartQwest(job);
         ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{job});
         for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {  // the giver's lines
           driver.Tap("DialogPanel");
           driver.Step();
         }
         ASSERT_EQ(Time::Scale(), 1);
       },
       [] {}, [&] { GameEventManager::TryInstance()->QwestCancel(job); }},
      {"carried round a ring at 12 m/s, as in a car", [] {},
       [&] {
         const float a = static_cast<float>(Time::Now()) * 1.2f;  // 10 m out
         hero->TeleportPlayerToPosition(spot + Vec3{10 * std::cos(a), 0, 10 * std::sin(a)});
       },
       [] {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    ASSERT_TRUE(driver.WaitUntil(
        [&] {
          c.during();
          return adBreak->SecondsToBreak() == 0;
        },
        25));
    EXPECT_FALSE(driver.WaitUntil(
        [&] {
          c.during();
          return Shows("AdLoadingPanel") || Shows("AdBreakPanel");
        },
        5))
        << "no break in the middle of it";
    EXPECT_EQ(Time::Scale(), 1);
    c.end();
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("AdLoadingPanel"); }, 1)) << "once it is over the break comes";
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("ContinueButton"); }, 3));
    TapOrFail(driver, "ContinueButton");
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("Close"); }, 6));
    TapOrFail(driver, "Close");
    driver.Step(3);
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, TheSharedHelperTapsAwayTheTimedBreakItsAdAndTheRatePopupSoPlayGoesOn) {
  DataFolder data("{}");  // the built-in values: a break and a rate popup at a minute of play
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  PaidForAJobBefore();
  bool breakSeen = false, rateSeen = false;
  const double start = Time::Now();
  // Walking the whole time but for the last seconds: a rate popup that falls due waits for the keys to rest, which
  // the break's card may bring about first; the helper then taps it away before a frame shows it, so whether it came
  // is read from its stored flag.
  Player* hero = PlayerManager::Instance()->GetPlayer();
  ASSERT_NE(hero, nullptr);
  StepPastTheFirstJobsLight(driver, hero->GetTransform().Position());
  driver.SetKey(Key::W, true);
  for (int frame = 0; frame < 75 * 60; ++frame) {
    if (frame == 70 * 60) driver.SetKey(Key::W, false);
    driver.Step();
    breakSeen = breakSeen || Shows("AdLoadingPanel") || Shows("AdBreakPanel");
    rateSeen = rateSeen || Shows("RateUsBG");
    play::TapAwayWhatHoldsTheGame(driver);
  }
  driver.SetKey(Key::W, false);
  EXPECT_TRUE(breakSeen);
  EXPECT_TRUE(rateSeen || RateUsPopup::IsFirstTimeRateUsDisplayed());
  for (const char* holder : {"AdLoadingPanel", "AdBreakPanel", "AdBreakNotice", "FullScreenAd", "RateUsBG"})
    EXPECT_FALSE(Shows(holder)) << holder << " still holds the game";
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_GT(Time::Now() - start, 70) << "play ran on but for the break's moments";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, ALowRatingThanksAndComesBackAMinuteLaterAFiveStarRatingEndsThePopupForGood) {
  DataFolder data(R"({"Inter_timer_ad": 0})");
  GameDriver probe;
  std::string profile = probe.ProfileDir();
  {
    GameDriver driver(WithData(data, profile));
    LaunchIntoPlay(driver);
    if (HasFatalFailure()) return;
  PaidForAJobBefore();
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("RateUsBG"); }, 65)) << "a minute of play";
    TapOrFail(driver, "StarButton1");
    driver.Wait(0.3f);
    EXPECT_FALSE(Shows("ThankYouPanel"));
    driver.Wait(0.4f);
    ASSERT_TRUE(Shows("ThankYouPanel"));
    EXPECT_EQ(Sink().Count("Rate_US_Less_Then_4"), 1);
    TapOrFail(driver, "CloseButton");
    driver.Wait(55);
    EXPECT_FALSE(Shows("RateUsBG"));
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("RateUsBG"); }, 8)) << "a minute after it was closed";
    TapOrFail(driver, "StarButton4");
    driver.Wait(1.2f);
    EXPECT_EQ(Sink().Count("Rate_US_5_Star"), 1);
    EXPECT_EQ(SceneObject::Find("RateUsPopup"), nullptr);
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  GameDriver again(WithData(data, profile));
  LaunchIntoPlay(again);
  if (HasFatalFailure()) return;
  again.Step(3);
  EXPECT_EQ(SceneObject::Find("RateUsPopup"), nullptr) << "rated, it never returns";
}

// The rate popup and the timed break may come due in the same minute; the one that comes second waits for the
// first to be closed rather than come up on it.
TEST(PlayServices, ABreakDueWhileTheRatePopupShowsWaitsForItToBeClosed) {
  DataFolder data(R"({"Inter_timer_ad": 70, "Rate_us_popup": 900, "adDelayTime_sdk": 0})");
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  PaidForAJobBefore();
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("RateUsBG"); }, 65)) << "a minute of play";
  EXPECT_EQ(Time::Scale(), 1) << "the popup does not stop the game";
  driver.Wait(15);  // the break is due meanwhile
  EXPECT_FALSE(Shows("AdLoadingPanel") || Shows("AdBreakPanel")) << "no break over the popup";
  EXPECT_TRUE(Shows("LaterButton"));
  TapOrFail(driver, "LaterButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("AdLoadingPanel"); }, 1)) << "the break comes once it is gone";
  EXPECT_FALSE(Shows("RateUsBG"));
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, TheBackKeyClosesTheRatePopupAndItsThanksWithoutPausingTheGame) {
  DataFolder data(R"({"Inter_timer_ad": 0})");
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  PaidForAJobBefore();
  auto back = [&driver] {
    driver.SetKey(Key::P, true);
    driver.Step();
    driver.SetKey(Key::P, false);
    driver.Step(3);
  };
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("RateUsBG"); }, 65)) << "a minute of play";
  back();
  EXPECT_FALSE(Shows("RateUsBG")) << "the back key says later";
  EXPECT_FALSE(Shows("ResumeButton")) << "the same press does not pause the game as well";
  EXPECT_EQ(Time::Scale(), 1);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("RateUsBG"); }, 65)) << "a minute after it was put off";
  TapOrFail(driver, "StarButton1");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("ThankYouPanel"); }, 2));
  back();
  EXPECT_FALSE(Shows("ThankYouPanel"));
  EXPECT_FALSE(Shows("ResumeButton"));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, TheRatePopupDueInAFightWaitsUntilTheHeroHasStoppedStriking) {
  DataFolder data(R"({"Inter_timer_ad": 0})");
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  PaidForAJobBefore();
  driver.Wait(50);
  ASSERT_FALSE(Shows("RateUsBG")) << "the popup is due only a minute into play";
  // Twenty seconds of blows round the moment the popup falls due, a minute into play.
  bool cameMidFight = false;
  for (int blow = 0; blow < 40 && !cameMidFight; ++blow) {
    driver.SetKey(Key::X, true);
    driver.Step(2);
    driver.SetKey(Key::X, false);
    driver.Wait(0.45f);
    cameMidFight = Shows("RateUsBG");
  }
  EXPECT_FALSE(cameMidFight) << "the card landed on the hero's blows";
  EXPECT_TRUE(driver.WaitUntil([] { return Shows("RateUsBG"); }, 10)) << "it comes once his hands rest";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, RemoteValuesTurnTheBreakOffAndSetTheHeroHealthAndTheFirstMilestoneComesAtAMinute) {
  DataFolder data(R"({"Inter_timer_ad": 0, "player_max_health": 1250})");
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  Player* hero = PlayerManager::Instance()->GetPlayer();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->Health.Max, 1250);
  bool breakSeen = false;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        breakSeen = breakSeen || Shows("AdLoadingPanel") || Shows("AdBreakPanel");
        return Sink().Count("Session_1_Minutes") > 0;
      },
      75));
  EXPECT_NEAR(Time::RealNow(), 61.5, 1.5) << "the milestones count from the splash";
  EXPECT_FALSE(breakSeen);
  EXPECT_EQ(Sink().Count("Session_1_Minutes"), 1);
}

// Started straight in the city, past the splash whose services fetch them, the game still plays by the data
// folder's remote values: the break comes at their interval, not at the built-in minute.
TEST(PlayServices, AGameStartedInTheCityPlaysByTheRemoteValuesToo) {
  DataFolder data(R"({"Inter_timer_ad": 90, "player_max_health": 1250})");
  DriverOptions options = WithData(data);
  options.scene = "Game";
  options.remoteValuesPastTheSplash = true;  // as the game itself starts there
  GameDriver driver(options);
  RegisterScenes();
  ASSERT_TRUE(driver.Boot());
  Player* hero = PlayerManager::Instance()->GetPlayer();
  ASSERT_NE(hero, nullptr);
  EXPECT_EQ(hero->Health.Max, 1250);
  auto breakShows = [] { return Shows("AdLoadingPanel") || Shows("AdBreakPanel"); };
  EXPECT_FALSE(driver.WaitUntil(breakShows, 80)) << "no break at the built-in minute";
  EXPECT_TRUE(driver.WaitUntil(breakShows, 20)) << "the break at the remote interval";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, OfflineTheAlertReturnsAtEachTryAgain) {
  DataFolder data("{}", 0);
  GameDriver driver(WithData(data));
  RegisterScenes();
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil([] { return DialogTitle() == "No Internet Connection"; }, 3));
  for (int attempt = 0; attempt < 2; ++attempt) {
    TapOrFail(driver, "Try Again");
    driver.Step(3);
    EXPECT_EQ(DialogTitle(), "No Internet Connection") << "still offline";
  }
}

TEST(PlayServices, ACriticalCarIsRepairedByAWatchedAdAndAnAdClosedEarlyLetsItDie) {
  GameDriver driver(Quiet());
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Wait(2);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  ASSERT_NE(interactions, nullptr);
  Player* hero = interactions->CurrentPlayer();
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  driver.SetKey(Key::F, true);
  driver.Step();
  driver.SetKey(Key::F, false);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "walked to the door and sat";
  // An earlier fight has worn the car down; the next hit would make it critical.
  WearDown(*car, 0.4f);
  driver.Step(2);
  ASSERT_FALSE(Shows("YesNoContent"));
  WearDown(*car, 0.07f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("YesNoContent"); }, 2)) << "the repair offer";
  EXPECT_NEAR(HealthFraction(*car), 0.4f, 0.01f) << "the offer holds the blow off";
  TapOrFail(driver, "YesButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 2));
  ASSERT_TRUE(driver.WaitUntil([] { return !Ads().Current().showing; }, 6));
  driver.Step(3);
  EXPECT_NEAR(HealthFraction(*car), 0.9f, 0.01f) << "half its maximum back";
  WearDown(*car, 0.6f);
  driver.Step(2);
  EXPECT_NEAR(HealthFraction(*car), 0.6f, 0.01f) << "and it can be hurt again";

  driver.Wait(2.5f);  // past the rewarded delay
  WearDown(*car, 0.07f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("YesNoContent"); }, 2));
  TapOrFail(driver, "YesButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 2));
  driver.Step(2);
  TapOrFail(driver, "Close");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("RevivePanel"); }, 10)) << "the car dies, and the hero in it";
  TapOrFail(driver, "NoReviveButton");  // ends the death, which the next launch in this process would find open
  driver.Step(3);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The beach tank is a video's reward: its get-in button carries the ad mark, the first press plays the rewarded
// video and seats the hero only once it has paid, and later entries need none.
TEST(PlayServices, TheBeachTankIsBoardedAfterAWatchedVideoAndFreelyFromThenOn) {
  GameDriver driver(Quiet());
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Wait(2);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  ASSERT_NE(interactions, nullptr);
  Player* hero = interactions->CurrentPlayer();
  SceneObject* spot = SceneObject::Find("BeachTankSpot", true);
  ASSERT_NE(spot, nullptr);
  const Vec3 at = spot->transform.Position();
  interactions->TeleportPlayerToPosition(at + Vec3(-8, 0.3f, 0), hero->GetTransform().Rotation());
  SceneObject* tank = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] {
    tank = NearestOfKind(at, VehicleType::Tank);
    return tank && Distance(tank->transform.Position(), at) < 3;
  }, 5)) << "the tank waits on the beach";
  auto press = [&](Key key) {
    driver.SetKey(key, true);
    driver.Step();
    driver.SetKey(key, false);
  };
  auto adMark = [] {
    SceneObject* button = SceneObject::Find("GetInVehicle");
    SceneObject* mark = button ? button->FindDeep("AdLabel") : nullptr;
    return mark && mark->ActiveInHierarchy();
  };
  Transform& t = tank->transform;
  hero->GetTransform().SetPosition(t.Position() - t.Right() * 2.8f - Vec3(0, 0.4f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3)) << "the get-in button is offered";
  EXPECT_TRUE(adMark()) << "the button says a video comes first";
  press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 2)) << "the rewarded video";
  EXPECT_EQ(Ads().Current().placement, "Env_vehicles");
  EXPECT_FALSE(interactions->inVehicle) << "not in before the video has paid";
  ASSERT_TRUE(driver.WaitUntil([] { return !Ads().Current().showing; }, 6));
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "seated once it paid";

  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  press(Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4));
  driver.Wait(1);
  hero->GetTransform().SetPosition(t.Position() - t.Right() * 2.8f - Vec3(0, 0.4f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetInVehicle"); }, 4)) << "offered again beside it";
  EXPECT_FALSE(adMark()) << "no video the second time";
  press(Key::F);
  driver.Step(2);
  EXPECT_FALSE(Ads().Current().showing);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "boarded with no video";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, AnAdBoardInTheParkShowsItsAdWhenTheHeroComesNearAndFetchesAgainAfterHeLeft) {
  GameDriver driver(Quiet());
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Step(3);
  SceneObject* board = SceneObject::Find("AdBoardPark");
  ASSERT_TRUE(board && board->ActiveInHierarchy()) << "the break puts the boards up";
  NativeAdHolder* holder = board->GetInChildren<NativeAdHolder>();
  ASSERT_NE(holder, nullptr);
  Player* hero = PlayerManager::Instance()->GetPlayer();
  Transform& b = board->transform;
  auto standAt = [&](float distance) {
    hero->GetTransform().SetPosition(b.Position() + b.Forward() * distance + Vec3(0, 0.1f, 0));
    driver.Wait(1);
  };
  standAt(20);
  EXPECT_TRUE(Shows("AdSpace"));
  EXPECT_FALSE(Shows("BigPicture"));
  standAt(5);
  EXPECT_TRUE(Shows("BigPicture")) << "an ad without an icon shows its big picture";
  EXPECT_FALSE(holder->armed);
  standAt(20);
  driver.Wait(7);
  EXPECT_EQ(holder->rearms, 1) << "7 s after the hero left";
  EXPECT_TRUE(holder->armed);
  standAt(5);
  EXPECT_FALSE(holder->armed) << "it fetched again";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, TheMenuRateButtonAsksForStarsThenTheStoreReviewAndAfterThatOpensTheStorePage) {
  GameDriver driver(Quiet());
  RegisterScenes();
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  ASSERT_TRUE(driver.WaitUntil([] { return ActiveScene() == "Menu"; }, 12));
  CloseAnyAd(driver);
  TapOrFail(driver, "RateUsButton");
  driver.Step(2);
  ASSERT_TRUE(Shows(FirebaseManager::kDialogTemplate));
  EXPECT_EQ(Time::Scale(), 0);
  EXPECT_FALSE(driver.Tap("RateButton")) << "no star chosen yet";
  TapOrFail(driver, "3");
  EXPECT_TRUE(Shows("FinalPanel")) << "four stars";
  TapOrFail(driver, "RateButton");
  driver.Step(2);
  EXPECT_FALSE(Shows(FirebaseManager::kDialogTemplate));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
  driver.Wait(0.5f);
  EXPECT_EQ(static_cast<OfflineStoreReview&>(*SdkRegistry::Get<StoreReview>()).requests, 1);
  TapOrFail(driver, "RateUsButton");
  driver.Step(2);
  EXPECT_FALSE(Shows(FirebaseManager::kDialogTemplate)) << "rated: the store page instead";
  EXPECT_NE(Application::LastOpenedUrl().find(FirebaseManager::applicationIdentifier), std::string::npos);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// An MREC that stays up while play goes on covers the place where the feed's lines come up: a line posted then
// waits, instead of coming up under the ad and running out its time unseen, and comes up in sight once the ad goes.
TEST(PlayServices, ALinePostedUnderAnMrecThatStaysUpInPlayWaitsAndComesUpOnceTheAdGoes) {
  GameDriver driver(Quiet());
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Wait(1);
  AdsManager::ShowMrec("test_mrec");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("MrecPlaceholder"); }, 3));
  ASSERT_GT(Time::Scale(), 0) << "play goes on beside the ad";
  InGameLogManager& feed = InGameLogManager::Instance();
  feed.RegisterNewMessage(MessageType::Money, "250");
  driver.Wait(4);  // longer than a line's stay
  EXPECT_EQ(feed.Shown(), 0u) << "no line comes up under the ad";
  EXPECT_EQ(feed.Queued(), 1u) << "the line waits";

  AdsManager::HideMrec();
  ASSERT_TRUE(driver.WaitUntil([&] { return feed.Shown() == 1; }, 2)) << "and comes up once the ad goes";
  SceneObject* line = feed.ShownMessages().front().Get();
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Get<Text>()->text, "250$");
  driver.Step(2);
  EXPECT_TRUE(Ui::Current()->IsVisible(*line)) << "in sight";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Lines on show when an MREC comes up beside play go out of sight beneath it and keep their time, and lines posted
// meanwhile wait. Once the ad goes, the lines that were up are each in sight for as long as the feed's rhythm gives
// any line, rather than being pushed out by the waiting ones the moment they show again.
TEST(PlayServices, LinesUpWhenAnMrecComesAreReadOnceItGoesBeforeTheWaitingOnesPushThemOut) {
  GameDriver driver(Quiet());
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Wait(1);
  InGameLogManager& feed = InGameLogManager::Instance();
  const std::vector<std::string> first = {"100$", "200$", "300$"};
  std::vector<float> inSight(first.size(), 0);
  Ui& ui = *Ui::Current();
  auto watch = [&](float seconds) {
    for (int frame = 0; frame < static_cast<int>(seconds * 60); ++frame) {
      driver.Step();
      ui.UpdateLayout();
      for (const Ref<SceneObject>& line : feed.ShownMessages())
        for (size_t i = 0; i < first.size(); ++i)
          if (line->Get<Text>()->text == first[i] && ui.IsVisible(*line.Get())) inSight[i] += 1.0f / 60;
    }
  };
  for (const char* sum : {"100", "200", "300"}) feed.RegisterNewMessage(MessageType::Money, sum);
  watch(1.4f);
  ASSERT_EQ(feed.Shown(), 3u);
  AdsManager::ShowMrec("test_mrec");
  watch(0.5f);
  ASSERT_TRUE(Shows("MrecPlaceholder"));
  for (const char* sum : {"400", "500", "600"}) feed.RegisterNewMessage(MessageType::Money, sum);
  watch(3.5f);
  ASSERT_EQ(feed.Queued(), 3u) << "the lines posted under the ad wait";
  ASSERT_EQ(feed.Shown(), 3u) << "those up keep their time";
  AdsManager::HideMrec();
  watch(6);
  const float share = (feed.MaxMessageCount - 1) * feed.StartedShowTime - 0.1f;
  for (size_t i = 0; i < first.size(); ++i) EXPECT_GE(inSight[i], share) << first[i] << " in sight for its share";
  EXPECT_EQ(feed.Queued(), 0u) << "the waiting lines came up";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, FreeMoneyPaysAfterTheWatchedAdAndRightAfterItTheOfferIsRefused) {
  GameDriver driver(Quiet());  // the shipped values
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Wait(2);
  int money = PlayerInfoManager::Money();
  TapOrFail(driver, "FreeMoneyButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("YesNoContent"); }, 2));
  TapOrFail(driver, "YesButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 2));
  EXPECT_EQ(Ads().Current().format, AdFormat::Rewarded);
  ASSERT_TRUE(driver.WaitUntil([] { return !Ads().Current().showing; }, 6)) << "watched to its end";
  driver.Step(3);
  EXPECT_EQ(PlayerInfoManager::Money(), money + 300);
  EXPECT_TRUE(driver.WaitUntil(FeedShows300, 2)) << "the feed shows it";

  Press(driver, Key::G);  // the button's key, for a mouse that looks round
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("YesNoContent"); }, 2));
  TapOrFail(driver, "YesButton");
  ASSERT_TRUE(driver.WaitUntil([] { return DialogTitle() == "Try Later"; }, 1)) << "within 2 s of the last ad";
  auto* dialogs = dynamic_cast<OverlayDialogs*>(SdkRegistry::Get<NativeDialogs>());
  EXPECT_EQ(dialogs->Current()->message, "Ad is Not Available right now.");
  TapOrFail(driver, "OK");
  driver.Step(3);
  EXPECT_EQ(PlayerInfoManager::Money(), money + 300) << "nothing paid";

  // The shipped remote values keep the break and the rate popup's repeats rare: the first popup comes with the
  // first minute, as the rules have it, and no break comes with it.
  EXPECT_GE(QuorvRemoteConfig::Inter_timer_ad, 600);
  EXPECT_GE(QuorvRemoteConfig::Rate_us_popup, 600);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

std::string OfferMessage() {
  SceneObject* m = SceneObject::Find("Message");
  Text* t = m ? m->GetInChildren<Text>() : nullptr;
  return t ? t->text : "";
}

TEST(PlayServices, OutOfBreathOneOfferNoLetsPlayGoOnAndAYesLaterRestoresHalfTheStamina) {
  DataFolder data(R"({"Inter_timer_ad": 0, "Rate_us_popup": 900})");  // no break or rate popup over the wait
  GameDriver driver(WithData(data));
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  driver.Wait(1);
  Player* hero = PlayerManager::Instance()->GetPlayer();
  ASSERT_NE(hero, nullptr);
  hero->Stamina.Set(6);  // a long sprint behind him
  HelpfullAdsManager* help = HelpfullAdsManager::Instance();
  ASSERT_NE(help, nullptr);
  StepPastTheFirstJobsLight(driver, hero->GetTransform().Position());
  driver.SetKey(Key::W, true);
  driver.SetKey(Key::LeftShift, true);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("YesNoContent"); }, 6)) << "below 5 the offer comes";
  EXPECT_LT(hero->Stamina.Current, hero->StaminaPerJump);
  EXPECT_EQ(OfferMessage(), "Watch a video to restore your stamina?");
  EXPECT_EQ(Time::Scale(), 0) << "the question holds the game";
  TapOrFail(driver, "NoButton");
  driver.Wait(4);  // still sprinting, still out of breath
  EXPECT_LT(hero->Stamina.Current, hero->StaminaPerJump);
  EXPECT_FALSE(Shows("YesNoContent")) << "one offer, not one per step";
  EXPECT_EQ(Time::Scale(), 1) << "play goes on";

  // He runs on, out of breath: the help period after the No the offer is back, and watched it pays.
  const double declined = Time::Now() - 4;
  // So long a sprint would take him to the sea wherever the street leads: he is set back where he set off from
  // whenever he has run 40 m, so that the offer finds him out of breath on land.
  const Vec3 setOff = hero->GetTransform().Position();
  const Quat facing = hero->GetTransform().Rotation();
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        if (Distance(hero->GetTransform().Position(), setOff) > 40)
          PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(setOff, facing);
        return Shows("YesNoContent");
      },
      help->HelpTimerLength + 2));
  EXPECT_NEAR(Time::Now() - declined, help->HelpTimerLength, 1.5);
  EXPECT_FALSE(hero->IsSwiming);
  EXPECT_EQ(OfferMessage(), "Watch a video to restore your stamina?");
  const float low = hero->Stamina.Current;
  if (Shows("RateUsBG")) TapOrFail(driver, "LaterButton");  // the rate popup's first minute ends with it
  TapOrFail(driver, "YesButton");
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 2));
  EXPECT_EQ(Ads().Current().format, AdFormat::Rewarded);
  ASSERT_TRUE(driver.WaitUntil([] { return !Ads().Current().showing; }, 6)) << "watched to its end";
  driver.Step(3);
  EXPECT_NEAR(hero->Stamina.Current, low + hero->Stamina.Max / 2, 2) << "half the maximum back";
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::LeftShift, false);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, TheAdsTestScenesWaitingPanelHoldsTheGameUntilItsOkIsTapped) {
  RegisterScenes();
  DataFolder data(R"({})");
  DriverOptions o = WithData(data);
  o.scene = "AdsTest";
  GameDriver driver(o);
  ASSERT_TRUE(driver.Boot());
  driver.Step(30);
  EXPECT_TRUE(Shows("LoadingText"));
  EXPECT_FALSE(Shows("RateWaitingOk")) << "the OK comes after the short wait";
  driver.Step(60);
  const double held = Time::Now();
  EXPECT_LT(held, 0.1) << "the panel holds the game still";
  TapOrFail(driver, "RateWaitingOk");
  driver.Step(30);
  EXPECT_FALSE(Shows("RateWaitingPanel"));
  EXPECT_GT(Time::Now() - held, 0.3) << "the game runs on after the OK";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, TheAdsTestSceneShowsEachFormatFromItsButtons) {
  RegisterScenes();
  DataFolder data(R"({"adDelayTime_sdk": 10})");  // the built-in capping
  DriverOptions o = WithData(data);
  o.scene = "AdsTest";
  GameDriver driver(o);
  ASSERT_TRUE(driver.Boot());
  driver.Wait(5);  // the services start as after the splash, and load their first ads
  // The harness's banner is the mediation's (the second network may hold its own in the same place).
  TapOrFail(driver, "Show banner");
  EXPECT_TRUE(driver.WaitUntil([] { return Ads().ViewOf(AdFormat::Banner).visible; }, 2));
  EXPECT_TRUE(Shows("BannerPlaceholder"));
  TapOrFail(driver, "Hide banner");
  EXPECT_TRUE(driver.WaitUntil([] { return !Ads().ViewOf(AdFormat::Banner).visible; }, 1));
  TapOrFail(driver, "Show MREC");
  EXPECT_TRUE(driver.WaitUntil([] { return Shows("MrecPlaceholder"); }, 2));
  TapOrFail(driver, "Hide MREC");
  EXPECT_TRUE(driver.WaitUntil([] { return !Shows("MrecPlaceholder"); }, 1));
  TapOrFail(driver, "Show rewarded");
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 2));
  EXPECT_EQ(Ads().Current().format, AdFormat::Rewarded);
  ASSERT_TRUE(driver.WaitUntil([] { return !Ads().Current().showing; }, 6)) << "watched to its end";
  driver.Step(3);
  TapOrFail(driver, "Show interstitial");
  driver.Wait(2);
  EXPECT_FALSE(Ads().Current().showing) << "capped right after the rewarded one";
  driver.Wait(10);
  TapOrFail(driver, "Show interstitial");
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 3));
  EXPECT_EQ(Ads().Current().placement, "interstitial_test");
  TapOrFail(driver, "Close");
  driver.Step(3);
  TapOrFail(driver, "Test event");
  driver.Step(2);
  EXPECT_EQ(Sink().Count("Test Event Sent"), 1);
  // The rewarded interstitial has its own button and reward line, and the log's last line shows under the buttons.
  driver.Wait(3);
  TapOrFail(driver, "Show rewarded inter.");
  ASSERT_TRUE(driver.WaitUntil([] { return Ads().Current().showing; }, 2));
  EXPECT_EQ(Ads().Current().placement, "reward_test");
  ASSERT_TRUE(driver.WaitUntil([] { return !Ads().Current().showing; }, 6));
  driver.Step(3);
  std::string last;
  const LogLevel filter = Log::Filter();
  Log::SetFilter(LogLevel::Info);  // the harness's answer is an information line
  const int listener = Log::AddListener([&last](LogLevel, std::string_view m) { last = m; });
  TapOrFail(driver, "Rewarded ready?");
  driver.Step();
  Log::RemoveListener(listener);
  Log::SetFilter(filter);
  EXPECT_NE(last.find("Rewarded Ad Available"), std::string::npos) << last;
  EXPECT_EQ(play::TextOf("DebugText"), "\n======================================\n" + last);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlayServices, TheAdsTestScenesHouseAdsAndItsOwnBannerComeUpFromTheirButtons) {
  RegisterScenes();
  DataFolder data(R"({})");
  DriverOptions o = WithData(data);
  o.scene = "AdsTest";
  GameDriver driver(o);
  ASSERT_TRUE(driver.Boot());
  driver.Wait(2);
  int skipped = 0, rewardLogs = 0, ownLoaded = 0;
  const LogLevel filter = Log::Filter();
  Log::SetFilter(LogLevel::Info);
  const int listener = Log::AddListener([&](LogLevel, std::string_view m) {
    skipped += m == "house ad closed: Skipped";
    rewardLogs += m == "Show Reward Ad";
    ownLoaded += m == "Banner loaded.";
  });

  // The house ad's cross comes up after five seconds, and closing it answers Skipped once.
  TapOrFail(driver, "House ad");
  EXPECT_TRUE(Shows("HouseAd"));
  driver.Wait(4.5f);
  EXPECT_FALSE(Shows("HouseAdClose")) << "no way out before the ad's wait";
  driver.Wait(1);
  TapOrFail(driver, "HouseAdClose");
  EXPECT_FALSE(Shows("HouseAd"));
  EXPECT_EQ(skipped, 1);

  // The linked one opens the game's store page from its picture. The back key closes it as its cross does: not
  // before the cross shows.
  TapOrFail(driver, "Link house ad");
  TapOrFail(driver, "LinkHouseAdPoster");
  EXPECT_EQ(Application::LastOpenedUrl(),
            std::string(FirebaseManager::kStorePrefix) + FirebaseManager::applicationIdentifier);
  Press(driver, Key::Escape);
  EXPECT_TRUE(Shows("LinkHouseAd"));
  driver.Wait(5.5f);
  Press(driver, Key::Escape);
  EXPECT_FALSE(Shows("LinkHouseAd"));
  EXPECT_EQ(skipped, 2);

  // The house banner takes its landscape picture on this wide screen.
  TapOrFail(driver, "House banner");
  SceneObject* houseBanner = SceneObject::Find("HouseBanner");
  ASSERT_TRUE(houseBanner && houseBanner->ActiveInHierarchy());
  ASSERT_TRUE(houseBanner->Get<Image>()->sprite);
  EXPECT_EQ(houseBanner->Get<Image>()->sprite, houseBanner->Get<OfflineAdsBanner>()->Land);

  TapOrFail(driver, "Reward button");
  EXPECT_EQ(rewardLogs, 1);

  // The second network's stand-alone banner: loaded, hidden, shown and dropped by its four buttons.
  auto* network = dynamic_cast<OfflineAdsNetwork*>(SdkRegistry::Get<AdsNetwork>());
  ASSERT_NE(network, nullptr);
  TapOrFail(driver, "Load own banner");
  EXPECT_TRUE(driver.WaitUntil([network] { return network->BannerVisible(); }, 2));
  EXPECT_EQ(ownLoaded, 1);
  driver.Step(2);
  EXPECT_TRUE(Shows("BannerPlaceholder"));
  TapOrFail(driver, "Hide own banner");
  EXPECT_FALSE(network->BannerVisible());
  TapOrFail(driver, "Show own banner");
  EXPECT_TRUE(network->BannerVisible());
  TapOrFail(driver, "Drop own banner");
  EXPECT_FALSE(network->BannerCreated());
  Log::RemoveListener(listener);
  Log::SetFilter(filter);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
