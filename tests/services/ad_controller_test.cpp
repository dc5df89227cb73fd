#include "economy/menu_profile/coins_store.h"
#include "economy/menu_profile/save_data.h"
#include "platform/sdk/remote_values.h"
#include "platform/storage/preferences.h"
#include "platform/system/screen.h"
#include "platform/ui/text.h"
#include "runtime/flow/main_menu.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/threading/main_thread_executer.h"
#include "services/ads/ads_manager.h"
#include "services/ads/in_game_ad.h"
#include "services/ads/quorv_admob.h"
#include "services/ads/testing_ads.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/prompts/inapp_review_manager.h"
#include "services_fixture.h"
#include "support/log_guard.h"

namespace bay {
namespace {

/// A started ad controller on a persistent ads object, with the facade and the main-thread queue beside it.
class Ads : public ServicesFixture {
 public:
  // Sets the app-open flag before Boot and starts the controller last, so the queue, the facade
  // and its hidden panel are already in place by then. The scene object owns the controller, and
  // the reference is good for as long as that object lives.
  AdController& Start(bool appOpen = false) {
    QuorvRemoteConfig::Use_AppOpen_Ad = appOpen;
    Boot();
    SceneObject& o = SceneObject::Create("Ads");
    o.Add<MainThreadExecuter>();
    AdsManager& facade = o.Add<AdsManager>();
    SceneObject& panel = SceneObject::Create("AdBreak", &o);
    panel.SetActive(false);
    facade.adBreakPanel = &panel;
    AdController& c = o.Add<AdController>();
    c.StartAdController();
    // Past the rewarded delay of 2 s since the formats were set up.
    Real(2.5f);
    return c;
  }
  // Ends the current ad wherever it stands, which for a rewarded video can be before its reward is
  // earned. The short wait lets the controller react before a test looks at the outcome.
  void Close() {
    Mediation().CloseFullScreen();
    Real(0.1f);
  }
};

// The delay is two to the power of the attempt, with the exponent held at 6: attempt 3 waits 8 s,
// while attempts 6, 7 and 40 all wait 64 s.
TEST(AdTiming, RetryDelayGrowsToSixtyFourSeconds) {
  const std::pair<int, float> cases[] = {{1, 2}, {2, 4}, {3, 8}, {4, 16}, {5, 32}, {6, 64}, {7, 64}, {40, 64}};
  for (auto [n, s] : cases) EXPECT_EQ(AdController::RetryDelay(n), s) << n;
  EXPECT_TRUE(AdController::Passed(AdController::kEarliest, 1'000'000'000)) << "the earliest date never overflows";
}

TEST_F(Ads, InterstitialIsCappedAfterAnyFullScreenAd) {
  AdController& c = Start();
  ASSERT_TRUE(c.IsInterstitialAdAvailable());
  c.ShowInterstitial("Inter_mobile_leave");
  Real(0.1f);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_EQ(Mediation().Current().placement, "Inter_mobile_leave");
  EXPECT_TRUE(AdConstants::IsAdWasShowing);
  Close();
  // The next request comes about 1.6 s after the close, well inside the capping time, so it is
  // dropped and logged.
  Real(1.5f);
  c.ShowInterstitial("Inter_mobile_leave");
  Real(0.1f);
  EXPECT_FALSE(Mediation().Current().showing);
  EXPECT_TRUE(Logged("--------Not Showing Inter Due To Time Capping.--------"));
  EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
  // Brings the time since the close to about 10.3 s, counting the 0.1 s in Close, the 1.5 s, the
  // 0.1 s after the refused request and these 8.6 s. The cap has run out by then.
  Real(8.6f);
  EXPECT_TRUE(AdsManager::IsInterstitialAvailable());
  c.ShowInterstitial("Inter_mobile_leave");
  Real(0.1f);
  EXPECT_TRUE(Mediation().Current().showing);
}

TEST_F(Ads, RewardIsPaidOnlyWhenTheAdClosesWithItsRewardEarned) {
  AdController& c = Start();
  int paid = 0, skipped = 0;
  AdController::cancelRewardedAdMethod.Add(nullptr, 0, [&] { ++skipped; });
  AdsManager::ShowRewardedAd("Player_Health_Revived_Rewarded_Video", [&] { ++paid; });
  // One second is too short to earn the reward, so the close raises the cancel hook and leaves the
  // payment callback uncalled.
  Real(1);
  Close();
  EXPECT_EQ(paid, 0);
  EXPECT_EQ(skipped, 1);
  EXPECT_TRUE(Logged("-------- Reward Skipped --------"));
  Real(2.5f);
  ASSERT_TRUE(c.IsRewardedAdAvailable());
  AdsManager::ShowRewardedAd("Player_Health_Revived_Rewarded_Video", [&] { ++paid; });
  // At 3.2 s the video is still up and nothing has been paid. Half a second later it has closed by
  // itself and the payment has arrived. The 5 s after that guard against a second payment for the
  // same view.
  Real(3.2f);
  EXPECT_EQ(paid, 0) << "the game pays on hidden only";
  Real(0.5f);
  EXPECT_EQ(paid, 1);
  Real(5);
  EXPECT_EQ(paid, 1);
}

// The coins store's button plays a video: a view counts, and the coins come, only once it was watched to its end.
TEST_F(Ads, ACoinsStoreViewCountsOnlyWhenItsVideoWasWatched) {
  Start();
  SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
  CoinsStore& store = SceneObject::Create("Store").Add<CoinsStore>();
  // The item pays 300 coins for two watched videos.
  store.storeItems = {{"pair", 300, 2}};
  store.InitializeStore();
  store.OnWatchAdButtonClicked(store.storeItems[0]);
  Real(0.1f);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_EQ(Mediation().Current().placement, CoinsStore::kPlacement);
  EXPECT_EQ(CoinsStore::GetWatchedAds("pair"), 0) << "nothing counts while it plays";
  Close();
  EXPECT_EQ(CoinsStore::GetWatchedAds("pair"), 0) << "a video closed early counts nothing";
  for (int view = 1; view <= 2; ++view) {
    // Gives the next rewarded video time to become available after the last one closed. The 4 s
    // below then cover a whole view, which ends by itself in under 3.7 s in the reward test above.
    Real(2.5f);
    store.OnWatchAdButtonClicked(store.storeItems[0]);
    Real(4);
  }
  // The second view reaches the required two, so the coins are paid once and the progress starts
  // again from 0.
  EXPECT_EQ(SaveData::Coins(), 300);
  EXPECT_EQ(store.storeItems[0].progressText, "Get Free (0/2)");
}

TEST_F(Ads, MissingRewardedAdShowsTheAlertAndRaisesTheHook) {
  QuorvRemoteConfig::Use_AppOpen_Ad = false;
  Boot();
  // The script has to be set between Boot and StartAdController, before the first load is
  // requested, which is why the steps of Start are written out here.
  Mediation().ScriptOf(AdFormat::Rewarded).silent = true;
  SceneObject& o = SceneObject::Create("Ads");
  o.Add<MainThreadExecuter>();
  AdController& c = o.Add<AdController>();
  c.StartAdController();
  Real(1);
  int none = 0, paid = 0;
  AdController::noRewardedVideoMethod.Add(nullptr, 0, [&] { ++none; });
  AdsManager::ShowRewardedAd("Env_vehicles", [&] { ++paid; });
  // No time passes between the request and these checks: the hook and the alert have to come
  // within the call itself.
  EXPECT_EQ(none, 1);
  ASSERT_TRUE(Dialogs().Current());
  EXPECT_EQ(Dialogs().Current()->title, "Try Later");
  EXPECT_EQ(Dialogs().Current()->message, "Ad is Not Available right now.");
  EXPECT_EQ(Dialogs().Current()->buttons, std::vector<std::string>{"OK"});
  Real(5);
  EXPECT_EQ(paid, 0);
  // A load that never answers is forgotten after 60 s, so the next request loads again.
  int before = Mediation().LoadRequests(AdFormat::Rewarded);
  // The unanswered load is about 6 s old here and still counts as under way, so a second request
  // adds none. After 61 s more it has passed the limit and the same call loads again.
  c.LoadRewardedAd();
  EXPECT_EQ(Mediation().LoadRequests(AdFormat::Rewarded), before);
  Real(61);
  c.LoadRewardedAd();
  EXPECT_EQ(Mediation().LoadRequests(AdFormat::Rewarded), before + 1);
}

TEST_F(Ads, AdsKeyOffStopsInterstitialsButNotRewards) {
  // Stored before Start so that the controller finds ads switched off from its first moment.
  Preferences::SetInt("ADS_KEY", 0);
  AdController& c = Start();
  EXPECT_FALSE(c.IsInterstitialAdAvailable());
  c.ShowAd(AdController::AdType::INTERSTITIAL, "Inter_setting", nullptr);
  Real(0.1f);
  EXPECT_FALSE(Mediation().Current().showing);
  EXPECT_TRUE(Mediation().ViewOf(AdFormat::Mrec).created) << "the MREC is still created";
  int paid = 0;
  AdsManager::ShowRewardedAd("Env_Weapons", [&] { ++paid; });
  Real(4);
  EXPECT_EQ(paid, 1);
}

TEST_F(Ads, FailedLoadsRetryWithGrowingDelays) {
  QuorvRemoteConfig::Use_AppOpen_Ad = false;
  Boot();
  Mediation().ScriptOf(AdFormat::Interstitial).failLoads = 3;
  SceneObject& o = SceneObject::Create("Ads");
  AdController& c = o.Add<AdController>();
  c.StartAdController();
  // Each failed answer takes 0.5 s; the retries then wait 2, 4 and 8 s.
  const std::pair<float, int> timeline[] = {{0.3f, 1}, {2.0f, 1}, {0.5f, 2}, {4.0f, 2},
                                            {0.5f, 3}, {8.0f, 3}, {0.5f, 4}};
  // On the running clock, load 1 fails at 0.5 s and its retry falls due at 2.5 s, load 2 fails at
  // 3 s with a retry at 7 s, and load 3 fails at 7.5 s with a retry at 15.5 s. The checks fall
  // shortly before and after each due time: 2.3 and 2.8, 6.8 and 7.3, 15.3 and 15.8 s.
  for (auto [wait, loads] : timeline) {
    Real(wait);
    EXPECT_EQ(Mediation().LoadRequests(AdFormat::Interstitial), loads);
  }
  // The fourth load is the first that may succeed, and its answer comes at about 16 s, within this
  // wait.
  Real(1);
  EXPECT_EQ(c.interstitialRetryAttempt, 0) << "a success resets the count";
  EXPECT_TRUE(c.IsInterstitialAdAvailable());
}

TEST_F(Ads, SecondStartIsIgnored) {
  AdController& c = Start();
  EXPECT_EQ(Mediation().extras.at("disable_all_logs"), "true") << "the log filter passes Info, not everything";
  EXPECT_EQ(Mediation().extras.at("pisw"), "true");
  EXPECT_FALSE(Mediation().doNotSell);
  EXPECT_EQ(Mediation().debuggerShown, 0) << "a live build opens no debugger";
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep) << "the screen stays awake while ads play";
  // A repeated start must not initialise the mediation again or register the ad callbacks a second
  // time. With two registrations the single reward below would be paid twice.
  c.StartAdController();
  Real(1);
  EXPECT_EQ(Mediation().InitializeCalls(), 1);
  int paid = 0;
  AdsManager::ShowRewardedAd("remove_Ads", [&] { ++paid; });
  Real(4);
  EXPECT_EQ(paid, 1) << "callbacks are registered once";
}

// The banner is set up with its width, placement, background and options before it is first shown, and the MREC with
// its placement; the service's revenue of a view's first load names that placement.
TEST_F(Ads, BannerAndMrecAreSetUpWithTheirLook) {
  // One row has all options off and the other all on. The alpha is the fourth component of the
  // banner's background, so 0 means that no background shows.
  struct Look {
    bool smart, adaptive, background;
    float width, alpha;
  };
  const Look looks[] = {{false, false, false, 320, 0}, {true, true, true, 1280, 1}};
  for (const Look& look : looks) {
    QuorvRemoteConfig::Use_AppOpen_Ad = false;
    Boot();
    SceneObject& o = SceneObject::Create("Ads");
    AdController& c = o.Add<AdController>();
    c.isSmartBanner = look.smart;
    c.isAdaptiveBanner = look.adaptive;
    c.shouldHaveBannerBg = look.background;
    c.StartAdController();
    Real(0.1f);
    const OfflineAdsMediation::View& banner = Mediation().ViewOf(AdFormat::Banner);
    EXPECT_EQ(banner.width, look.width);
    EXPECT_EQ(banner.placement, "Banner");
    EXPECT_EQ(banner.background[3], look.alpha);
    EXPECT_EQ(banner.extras.count("adaptive_banner"), look.adaptive ? 1u : 0u);
    EXPECT_EQ(Mediation().ViewOf(AdFormat::Mrec).placement, "MRec");
    EXPECT_FALSE(banner.visible) << "created hidden";
    // The next row needs a controller and services without leftovers, so both are taken down
    // before Boot runs again in the same test.
    SceneObject::DestroyImmediate(o);
    OfflineServices::Uninstall(engine);
  }
}

struct MrecPlaceCase {
  const char* name;
  AdController::CustomMrecPos anchor;
  bool offsetByBanner;
  bool banner;  ///< A banner unit is set, so the banner is set up before the MREC.
  float y;      ///< Density-independent units from the top.
};

class CustomMrec : public Ads, public ::testing::WithParamInterface<MrecPlaceCase> {};

// A custom MREC is centred across the screen and kept its offset from the chosen edge: 70 units, or 1.3 banner
// heights as the service lays the banner out (60 units when there is none).
TEST_P(CustomMrec, IsCreatedAtItsComputedPlace) {
  const MrecPlaceCase& c = GetParam();
  // The override clears the banner unit, which leaves the controller without a banner height to
  // measure and makes it use the fallback of 60 units.
  Boot(0, c.banner ? "{}" : R"({"bannerAdUnitId": ""})");
  // Has to come before the start, where the place is computed. At density 2 the screen is 790 by
  // 500 units.
  SystemInfo::SetScreen(1580, 1000, 2 * SystemInfo::kDefaultDpi);
  AdController& controller = SceneObject::Create("Ads").Add<AdController>();
  controller.customMrecPosition = true;
  controller.MrecPosition = c.anchor;
  controller.useBannerHeightForMrecOffset = c.offsetByBanner;
  controller.StartAdController();
  Real(1);
  const OfflineAdsMediation::View& view = Mediation().ViewOf(AdFormat::Mrec);
  // The MREC must be created at a point, not at one of the service's named positions, or x and y
  // would mean nothing.
  ASSERT_TRUE(view.created && view.atPoint);
  EXPECT_FLOAT_EQ(view.x, 245) << "(1580 - 300 x 2) / 2 pixels, at density 2";
  EXPECT_FLOAT_EQ(view.y, c.y);
}

// The screen is 500 units high and an MREC 250. Bottom gives 500 - 250 - 70 = 180 and Top the
// plain 70. TopByBanner gives 1.3 x 50 = 65 for a banner 50 units high. BottomWithoutBanner falls
// back to 1.3 x 60 = 78, so 500 - 250 - 78 = 172.
INSTANTIATE_TEST_SUITE_P(
    Cases, CustomMrec,
    ::testing::Values(MrecPlaceCase{"Bottom", AdController::CustomMrecPos::Bottom, false, true, 180},
                      MrecPlaceCase{"Top", AdController::CustomMrecPos::Top, false, true, 70},
                      MrecPlaceCase{"TopByBanner", AdController::CustomMrecPos::Top, true, true, 65},
                      MrecPlaceCase{"BottomWithoutBanner", AdController::CustomMrecPos::Bottom, true, false, 172}),
    [](const auto& info) { return std::string(info.param.name); });

// One launch: splashBefore is the stored AppOpenSplash value, 0 until a launch has set it, and
// firstTime is the remote flag that allows a splash ad on the first launch.
struct SplashCase {
  const char* name;
  int splashBefore;
  bool firstTime;
  const char* placement;  ///< Empty: no splash ad.
};

class SplashAppOpen : public Ads, public ::testing::WithParamInterface<SplashCase> {};

TEST_P(SplashAppOpen, PlacementFollowsTheLaunch) {
  const SplashCase& s = GetParam();
  // The flag and the stored value are both written before Start, because the splash ad is chosen
  // while the controller starts.
  QuorvRemoteConfig::ApOpn_first_time = s.firstTime;
  Preferences::SetInt("AppOpenSplash", s.splashBefore);
  Start(true);
  Real(0.2f);
  if (*s.placement) {
    ASSERT_TRUE(Mediation().Current().showing);
    EXPECT_EQ(Mediation().Current().format, AdFormat::AppOpen);
    EXPECT_EQ(Mediation().Current().placement, s.placement);
  } else {
    EXPECT_FALSE(Mediation().Current().showing);
  }
  // Holds for each row, also when no ad was shown: a first launch that was not allowed a splash ad
  // still counts, so the next one is treated as a later launch.
  EXPECT_EQ(Preferences::GetInt("AppOpenSplash", 0), 1);
}

// The remote flag matters for the first launch alone. With 1 stored, the later placement is used
// whether the flag is on or off.
INSTANTIATE_TEST_SUITE_P(Cases, SplashAppOpen,
                         ::testing::Values(SplashCase{"FirstLaunch", 0, true, "AppOpenFirstTime"},
                                           SplashCase{"LaterLaunch", 1, true, "AppOpenSecondTimeonward"},
                                           SplashCase{"FirstLaunchNotAllowed", 0, false, ""},
                                           SplashCase{"LaterLaunchNotAllowed", 1, false, "AppOpenSecondTimeonward"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Ads, MrecComesBackAfterAnAppOpenAd) {
  AdController& c = Start(true);
  // The start has put up the splash app-open ad, which is closed here. The 11 s that follow are
  // longer than the roughly 10 s after which the capping test sees full-screen ads allowed again.
  Real(5);
  Close();
  Real(11);
  AdsManager::ShowMrec("revive_mrec");
  EXPECT_TRUE(Mediation().ViewOf(AdFormat::Mrec).visible);
  // A return from the background shows an app-open ad over the MREC.
  Application::SetPaused(true);
  Application::SetPaused(false);
  Real(0.1f);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_EQ(Mediation().Current().placement, "AppOpenOnResume");
  // The MREC gives way while the app-open ad is up, then returns on its close with the placement
  // it was last shown with.
  EXPECT_FALSE(Mediation().ViewOf(AdFormat::Mrec).visible);
  Close();
  EXPECT_TRUE(Mediation().ViewOf(AdFormat::Mrec).visible);
  EXPECT_EQ(Mediation().ViewOf(AdFormat::Mrec).placement, "revive_mrec");
  // A hide asked for by the game also has to leave the return flag down, or the close of a later
  // app-open ad could bring back an MREC that is no longer wanted.
  c.HideMRec();
  EXPECT_FALSE(AdController::showMrecAfterAppOpen);
}

TEST_F(Ads, CountdownVariantCountsThreeTwoOneThenAsksForTheInterstitial) {
  Start();
  SceneObject& o = SceneObject::Create("Break");
  InGameAd& adBreak = o.Add<InGameAd>();
  adBreak.adCounter = &SceneObject::Create("Counter", &o);
  Text& digit = adBreak.adCounter->Add<Text>();
  adBreak.numbering = digit;
  adBreak.StartAdCounter();
  EXPECT_EQ(digit.text, "3");
  // Each wait is just long enough to move the counter on by one digit, so three of them go through
  // 3, 2 and 1 to the empty text.
  Real(0.52f);
  EXPECT_EQ(digit.text, "2");
  Real(0.52f);
  EXPECT_EQ(digit.text, "1");
  Real(0.52f);
  EXPECT_EQ(digit.text, "");
  // The end of the countdown hands over to the facade, whose notice is now up. The counter object
  // itself is switched off within the next 0.2 s.
  EXPECT_TRUE(AdsManager::AdBreakShowing());
  Real(0.2f);
  EXPECT_FALSE(adBreak.adCounter->ActiveSelf());
}

// The main menu's rate handler asks the ads controller's review flow, and does nothing before there is one.
TEST_F(Ads, TheMenusRateHandlerStartsTheControllersReviewFlow) {
  MainMenu& menu = SceneObject::Create("Menu").Add<MainMenu>();
  menu.RateUs();
  AdController& c = Start();
  // The review flow is held in iapInstance and has to exist before its count is read. The count of
  // 0 also shows that the earlier tap was not kept for later.
  ASSERT_NE(c.iapInstance.Get(), nullptr);
  EXPECT_EQ(c.iapInstance->Started(), 0) << "nothing was asked before the controller was there";
  menu.RateUs();
  EXPECT_EQ(c.iapInstance->Started(), 1);
}

TEST_F(Ads, FacadeRules) {
  AdController& c = Start();
  // The remove-ads flag drops interstitials with or without the notice.
  RemoveAdsPanel::removeAds = true;
  // The second argument chooses whether the ad break notice comes before the ad. Neither way may
  // get past the flag.
  AdsManager::ShowInterstitilAd("Inter_player_dead", true);
  AdsManager::ShowInterstitilAd("Inter_player_dead", false);
  Real(0.1f);
  EXPECT_FALSE(AdsManager::AdBreakShowing());
  EXPECT_FALSE(Mediation().Current().showing);
  // The flag is static and would block the requests below if it stayed up.
  RemoveAdsPanel::removeAds = false;
  // The notice lasts 1.5 s of real time, also at time scale 0.
  Time::SetScale(0);
  AdsManager::ShowInterstitilAd("Inter_player_dead", true);
  EXPECT_TRUE(AdsManager::AdBreakShowing());
  // Brackets the 1.5 s notice: at 1.4 s it is still up with no ad behind it, at 1.6 s it is gone,
  // and by 1.7 s the interstitial shows.
  Real(1.4f);
  EXPECT_TRUE(AdsManager::AdBreakShowing());
  EXPECT_FALSE(Mediation().Current().showing);
  Real(0.2f);
  EXPECT_FALSE(AdsManager::AdBreakShowing());
  Real(0.1f);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_EQ(Mediation().Current().placement, "Inter_player_dead");
  // This close also sets up the next check: the capping time has just begun, so no interstitial is
  // available.
  Close();
  Time::SetScale(1);
  // Nothing available: no notice.
  AdsManager::ShowInterstitilAd("Inter_player_dead", true);
  EXPECT_FALSE(AdsManager::AdBreakShowing());
  // The banner prefers the second service; hiding hides both.
  c.ShowBanner("Banner");
  AdsManager::HideBanner();
  EXPECT_FALSE(Mediation().ViewOf(AdFormat::Banner).visible);
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

// The services are booted with no AdController object, so the facade, the analytics, the second
// ads service and the remote listener are met without it.
class Facade : public ServicesFixture {};

TEST_F(Facade, WithoutControllerRewardsPayAtOnceAndEventsLoseTheirBlanks) {
  Boot();
  int paid = 0;
  // With no controller to play a video, the callback runs inside the call, before any time passes.
  // A null callback is accepted as well.
  AdsManager::ShowRewardedAd("Env_vehicles", [&] { ++paid; });
  EXPECT_EQ(paid, 1);
  AdsManager::ShowRewardedAd("Env_vehicles", nullptr);
  EXPECT_FALSE(AdsManager::IsInterstitialAvailable());
  EXPECT_FALSE(AdsManager::IsRewardedAvailable());
  // Without an analysis manager the event ends up in the log with a prefix. Once there is one, the
  // event reaches the sink without the prefix, and the count of 1 below shows that the first event
  // was not sent on afterwards.
  AdsManager::SendFirebaseEevents("Police Car_Generated");
  EXPECT_TRUE(Logged("Quorv_PoliceCar_Generated"));
  SceneObject& o = SceneObject::Create("Analysis");
  QuorvAnalysisManager& a = o.Add<QuorvAnalysisManager>();
  a.sendAnalytics = true;
  AdsManager::SendFirebaseEevents("Police Car_Generated");
  AdsManager::SendFirebaseEevents("Game_Play");
  EXPECT_EQ(Sink().Count("PoliceCar_Generated"), 1);
  EXPECT_EQ(Sink().Count("Game_Play"), 1);
}

TEST_F(Facade, AdEventsFollowTheAnalyticsType) {
  Boot();
  SceneObject& o = SceneObject::Create("Analysis");
  QuorvAnalysisManager& a = o.Add<QuorvAnalysisManager>();
  AdInfo info{"unit", "Local", "Rewarded", 0.25, ""};
  a.AdAnalysis(AdController::AdType::INTERSTITIAL);
  a.PaidAdAnalytics("Rewarded", info);
  EXPECT_TRUE(Sink().Events().empty()) << "nothing before the suite is available";
  a.sendAnalytics = true;
  a.analyticsType = AnalyticsType::HOST;
  // Both reports are made under each type, and one gets through: HOST passes the ad type and drops
  // the revenue, while FIREBASE drops the ad type and passes the revenue.
  a.AdAnalysis(AdController::AdType::INTERSTITIAL);
  a.PaidAdAnalytics("Rewarded", info);
  ASSERT_EQ(Sink().Events().size(), 1u);
  EXPECT_EQ(Sink().Events()[0].name, "Ads_Analysis");
  // The version is the name of the parameter, and the ad type is its value.
  EXPECT_EQ(Sink().Events()[0].parameters.at(0).name, Application::Version());
  EXPECT_EQ(std::get<std::string>(Sink().Events()[0].parameters.at(0).value), "ad_interstitial");
  a.analyticsType = AnalyticsType::FIREBASE;
  a.AdAnalysis(AdController::BannerAdTypes::NATIVE);
  a.PaidAdAnalytics("Rewarded", info);
  ASSERT_EQ(Sink().Events().size(), 2u);
  const auto& p = Sink().Events()[1].parameters;
  std::vector<std::string> names;
  for (auto& x : p) names.push_back(x.name);
  EXPECT_EQ(names,
            (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format", "value", "currency"}));
  EXPECT_EQ(std::get<double>(p[4].value), 0.25);
  a.analyticsType = AnalyticsType::NONE;
  // NONE silences the ad reports alone; a custom event still reaches the sink.
  a.AdAnalysis(AdController::AdType::REWARDED);
  a.CustomEvent("still_sent");
  EXPECT_TRUE(Logged("No analytics sent"));
  EXPECT_EQ(Sink().Count("still_sent"), 1);
}

TEST_F(Facade, SecondAdsServiceQueueRunsOneActionPerTick) {
  Boot();
  SceneObject& o = SceneObject::Create("Admob");
  QuorvAdmob& admob = o.Add<QuorvAdmob>();
  std::vector<int> ran;
  Real(0.1f);
  // The actions run after the loop has ended, so i is captured by value, while ran is shared by
  // reference and records the order. Fewer than five have run after 0.12 s, and all of them, in
  // the order they were queued, by 0.32 s.
  for (int i = 0; i < 5; ++i) admob.EnqueueOnMainThread([&ran, i] { ran.push_back(i); });
  Real(0.12f);
  EXPECT_LT(ran.size(), 5u);
  Real(0.2f);
  EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
  // The banner height follows the screen's density, 262.5 going to the even neighbour.
  SystemInfo::SetScreen(1280, 720, 2.625f * SystemInfo::kDefaultDpi);
  // 100 x 2.625 = 262.5, and the half goes to 262. Rounding halves away from zero would give 263.
  EXPECT_EQ(admob.GetBannerHeightDp(100), 262);
  // Show and hide before any banner do nothing; a banner that loads hides the mediation banner.
  admob.ShowBanner();
  Real(0.1f);
  EXPECT_FALSE(Network().BannerCreated());
  admob.Init();
  Real(1.5f);
  EXPECT_TRUE(Network().BannerCreated());
  EXPECT_TRUE(Network().BannerVisible());
  // A repeated Init must not initialise the second service again.
  admob.Init();
  EXPECT_EQ(Network().InitializeCalls(), 1);
}

// The ads harness's listener picks up the remote number its key names, truncated, and saturates one out of range.
TEST_F(Facade, HarnessListenerPicksUpTheRemoteValueItsKeyNames) {
  // Written before Boot so that the values are there when the services start. The numbers cover a
  // positive and a negative fraction and both ends beyond the range of int.
  WriteFile("remote_config.json", R"({"fraction": 12.9, "negative": -3.5, "huge": 1e300, "tiny": -1e300})");
  Boot();
  RemoteValues& remote = *SdkRegistry::Get<RemoteValues>();
  // Fetched values take effect only once activated, so the callback activates them, and the wait
  // below lets both steps finish before the listener reads anything.
  remote.Fetch([&remote](FetchEnd) { remote.Activate(); });
  Real(0.5f);
  {
    // Asking for a missing listener logs an error on purpose. The guard lives in its own block, so
    // errors logged later in the test are not excused.
    AllowLoggedErrors asked;
    EXPECT_EQ(PluginCallbacksTest::Instance(), nullptr);
  }
  ASSERT_FALSE(logged.empty());
  EXPECT_EQ(logged.back().first, LogLevel::Error) << "asking for the listener before there is one is an error";
  PluginCallbacksTest& harness = SceneObject::Create("Harness").Add<PluginCallbacksTest>();
  // Truncation goes towards zero, so -3.5 gives -3 and not -4. The lowest int is written as a
  // subtraction because 2147483648 does not fit an int before the minus is applied.
  const std::pair<const char*, int> cases[] = {
      {"fraction", 12}, {"negative", -3}, {"huge", 2147483647}, {"tiny", -2147483647 - 1}};
  for (auto [key, expected] : cases) {
    harness.dummyRemoteKey = key;
    // The listener reads the key when this hook is raised, so the key is changed first and the
    // hook raised again for each case.
    AdController::onFirebaseRemoteConfigSuccess.Raise({});
    EXPECT_EQ(harness.dummyDefaultRemoteValue, expected) << key;
  }
}

}  // namespace
}  // namespace bay
