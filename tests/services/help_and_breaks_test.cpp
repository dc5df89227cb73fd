/*
 * Runs the ads, help offers, timed breaks, rating prompts and session analytics against offline
 * services, passing simulated time and checking what is shown, paid, logged and stored. Play
 * prepares this: Launch writes the remote values, boots the services, builds the ads object, lets
 * its start-up finish and then builds the gameplay services. Tests about the start-up itself call
 * Boot and BuildAdsObject on their own, so they can change settings or swap a service in between.
 * After that a test acts through the managers or the shared yes/no panel, moves the clock with
 * Real, and reads the outcome from the mediation, the analytics sink and the log. Many
 * expectations are samples taken just before and just after a deadline, so the lengths of the Real
 * calls belong together.
 */
#include <map>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "content/services/services_objects.h"
#include "economy/menu_profile/remove_ads_panel.h"
#include "economy/shop/shop_manager.h"
#include "hud/log/in_game_log_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "missions/engine/qwest_timer_manager.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "player/stats/character_stat.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/threading/main_thread_executer.h"
#include "services/ads/ads_ids.h"
#include "services/ads/ads_manager.h"
#include "services/ads/helpfull_ads_manager.h"
#include "services/ads/in_game_ad.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/analytics/quorv_session_analytics_manager.h"
#include "services/help/free_money_manager.h"
#include "services/offline/file_remote_config.h"
#include "services/offline/offline_messaging.h"
#include "services/prompts/firebase_manager.h"
#include "services/prompts/inapp_review_manager.h"
#include "services_fixture.h"

namespace bay {
namespace {

/// The shipped ads object and gameplay service objects, started as the splash starts them.
class Play : public ServicesFixture {
 public:
  // The zero interval keeps the timed ad break from ever coming up, so tests about other features
  // can run past the 60 s mark without a panel freezing the game.
  static constexpr const char* kQuiet = R"({"Inter_timer_ad": 0, "deviceIds": ["device-under-test"]})";
  static constexpr float kLaunchSeconds = 6;  ///< Past the start-up, the splash app-open ad and the rewarded delay.

  /// The splash's ads object, then, once the services are up, the gameplay scene's objects.
  void Launch(const std::string& remote = kQuiet) {
    // The file has to be in place before the ads object is built, because that object's start-up
    // is what fetches the remote values.
    WriteFile("remote_config.json", remote);
    Boot();
    SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
    ads = &services_content::BuildAdsObject();
    Real(kLaunchSeconds);
    gameplay = &services_content::BuildGameplayServices();
    stamina = CharacterStat("Stamina", 100, 0);
    // A nearly empty bar keeps the two outcomes apart: a granted help of 50 ends at 52, while an
    // offer that was dropped or declined leaves 2.
    stamina.Current = 2;
    // The hooks capture this fixture, so stamina and feed have to outlive every call made through
    // them.
    HelpTargets::playerStamina = [this] { return &stamina; };
    // Collects help messages here for the tests to read. A test that wants them in the in-game log
    // sets this hook back to null after Launch.
    HelpTargets::feed = [this](int kind, const std::string& text) { feed.push_back({kind, text}); };
    Real(0.1f);
  }
  HelpfullAdsManager& Help() { return *HelpfullAdsManager::Instance(); }
  UniversalYesNoPanel& Panel() { return *UniversalYesNoPanel::Instance(); }
  // 4 s outlasts a simulated video, so its reward has been decided by then; a video closed after 1
  // s counts as not watched.
  void WatchToTheEnd() { Real(4); }

  // Both pointers stay null in tests that boot by themselves instead of calling Launch.
  SceneObject* ads = nullptr;
  SceneObject* gameplay = nullptr;
  CharacterStat stamina;
  std::vector<std::pair<int, std::string>> feed;
};

TEST_F(Play, StartupOrderAndRemoteValues) {
  // The game is stopped before anything boots, so whatever starts later in this test did so
  // without scaled time.
  Time::SetScale(0);
  WriteFile("remote_config.json",
            R"({"Inter_timer_ad": 0, "player_max_health": 1250, "deviceIds": ["device-under-test"]})");
  Boot();
  services_content::BuildAdsObject();
  // The two samples, at 0.5 s and 1.1 s, lie on either side of the controller's 1 s wait: at the
  // first only the second ads service has started, at the second both have.
  Real(0.5f);
  EXPECT_EQ(Network().InitializeCalls(), 1) << "the second ads service starts first";
  EXPECT_EQ(Mediation().InitializeCalls(), 0);
  Real(0.6f);
  EXPECT_EQ(Mediation().InitializeCalls(), 1) << "the controller starts 1 s of real time later, also at scale 0";
  EXPECT_EQ(QuorvRemoteConfig::Inter_timer_ad, 0);
  EXPECT_EQ(QuorvRemoteConfig::player_max_health, 1250);
  EXPECT_TRUE(QuorvAnalysisManager::InstanceIfAny()->sendAnalytics);
  const AnalyticsConsent& consent = Sink().consent;
  EXPECT_TRUE(consent.analyticsStorage && consent.adStorage && consent.adUserData && consent.adPersonalization);
  EXPECT_EQ(Preferences::GetInt("GameSession", 0), 1);
  // A second copy of the ads object gives way and leaves the first registered.
  Ref<SceneObject> copy(&services_content::BuildAdsObject());
  // A Ref reads as false once its object has been destroyed, which a plain pointer could not show.
  // The short run gives the duplicate time to go.
  Real(0.1f);
  EXPECT_FALSE(copy);
  EXPECT_EQ(QuorvAnalysisManager::InstanceIfAny()->Owner().Name(), "AdsPrefab");
}

// A test build says so in the ads object's name, once, and opens the mediation debugger when the service is ready.
TEST_F(Play, TestAdsMarkTheAdsObjectAndOpenTheDebugger) {
  WriteFile("remote_config.json", kQuiet);
  Boot(0, R"({"adStatus": "Test"})");
  SceneObject& ads = services_content::BuildAdsObject();
  EXPECT_EQ(ads.Name(), "AdsPrefab(** Test ADs **)");
  Real(3);
  EXPECT_EQ(Mediation().debuggerShown, 1);
  AdController& controller = *ads.Get<AdController>();
  // The settings are applied again with nothing changed, so a marker appended on each pass would
  // now stand in the name twice.
  controller.OnSettingsChanged();
  EXPECT_EQ(ads.Name(), "AdsPrefab(** Test ADs **)");
  // Going live has to take the marker off again and leave the plain object name.
  controller.adStatus = AdController::AdStatus::Live;
  controller.OnSettingsChanged();
  EXPECT_EQ(ads.Name(), "AdsPrefab");
}

TEST_F(Play, KeysComeFromTheSettingsAndAreNeverLogged) {
  // The filter is opened before the start-up so that debug lines are among those searched for
  // keys.
  Log::SetFilter(LogLevel::Debug);
  WriteFile("remote_config.json", R"({"deviceIds": ["device-under-test"]})");
  Boot(0, R"({"sdkKey": "MEDIATION-SECRET-0123", "tenjinKey": "ATTRIBUTIONSECRET456", "rewardedAdUnitId": ""})");
  services_content::BuildAdsObject();
  Real(3);
  EXPECT_EQ(AdsIds::SDKKey(), "MEDIATION-SECRET-0123");
  // Only the leading part of each key is looked for, so a line that prints the key cut short
  // behind that part fails as well.
  for (auto& [level, line] : logged) {
    EXPECT_EQ(line.find("MEDIATION-SECRET"), std::string::npos) << line;
    EXPECT_EQ(line.find("ATTRIBUTIONSECRET"), std::string::npos) << line;
  }
  EXPECT_FALSE(AdController::InstanceIfAny()->IsRewardedAdReadyToLoad()) << "an empty unit id switches its format off";
  EXPECT_EQ(Mediation().LoadRequests(AdFormat::Rewarded), 0);
}

// One way for a fetch to end without success, with the log lines it leaves. The test compares
// reasonLine only with the unknown-reason text, so "throttled" just means that this text must be
// absent; the actual throttle line contains a time and is built in the test.
struct FailedFetchCase {
  const char* name;
  const char* file;  ///< Null: no remote file at all.
  bool throttled, canceled;
  const char* taskLine;
  const char* reasonLine;  ///< Null: no reason is logged.
};

class FailedFetch : public Play, public ::testing::WithParamInterface<FailedFetchCase> {};

TEST_P(FailedFetch, KeepsTheDefaultsAndSaysWhy) {
  const FailedFetchCase& c = GetParam();
  if (c.file) WriteFile("remote_config.json", c.file);
  Boot();
  // The fetch starts with the ads object, so the service has to be prepared here, after Boot has
  // made it available and before BuildAdsObject.
  auto& remote = static_cast<FileRemoteConfig&>(*SdkRegistry::Get<RemoteValues>());
  // 60'000 ms is a minute ahead of the wall clock, far beyond the 2 s this test runs, so the
  // throttle cannot expire during it.
  if (c.throttled) remote.throttleUntilMs = WallClock::NowMs() + 60'000;
  remote.cancelNextFetch = c.canceled;
  services_content::BuildAdsObject();
  Real(2);
  // 60 is the value that holds when no remote value replaces it; a test whose fetch brings 0 would
  // read 0 here.
  EXPECT_EQ(QuorvRemoteConfig::Inter_timer_ad, 60);
  EXPECT_TRUE(Logged(c.taskLine));
  EXPECT_TRUE(Logged(AdConstants::Colorize("Firebase Local Json Activated", "Red", true)));
  std::string throttledLine = fmt::format("Fetch throttled until {}", remote.throttleUntilMs);
  EXPECT_EQ(Logged(throttledLine), c.throttled);
  EXPECT_EQ(Logged("Fetch failed for unknown reason"),
            c.reasonLine && std::string_view(c.reasonLine) == "Fetch failed for unknown reason");
  EXPECT_EQ(Log::Filter(), LogLevel::Info) << "the log filter stays without a successful fetch";
}

// Throttled and Canceled use a readable, empty JSON object, so that the failure comes from the
// flag and not from the file. Canceled is the one case with a different task line. The names
// become part of the test names, where googletest accepts only letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Remote, FailedFetch,
    ::testing::Values(FailedFetchCase{"Malformed", "{broken", false, false, "Fetch encountered an error.", nullptr},
                      FailedFetchCase{"Missing", nullptr, false, false, "Fetch encountered an error.",
                                      "Fetch failed for unknown reason"},
                      FailedFetchCase{"Throttled", "{}", true, false, "Fetch encountered an error.", "throttled"},
                      FailedFetchCase{"Canceled", "{}", false, true, "Fetch canceled.",
                                      "Fetch failed for unknown reason"}),
    [](const auto& info) { return std::string(info.param.name); });

/// An analytics suite that breaks while it checks itself.
struct ThrowingAnalytics : LocalAnalytics {
  ThrowingAnalytics() : LocalAnalytics("") {}
  // Start-up meets the exception when it asks whether the suite can be used; analytics then stay
  // switched off while ads and the remote fetch go on.
  bool IsAvailable() const override { throw std::runtime_error("dependency check crashed"); }
};

/// A remote service whose fetch request itself throws.
struct ThrowingRemote : RemoteValues {
  // Throws before the completion callback is called, so a start of the ads that waited for that
  // callback alone would never happen.
  void Fetch(std::function<void(FetchEnd)>) override { throw std::runtime_error("remote fetch refused"); }
  bool Activate() override { return false; }
  FetchInfo Info() const override { return {}; }
  bool Has(const std::string&) const override { return false; }
  std::vector<std::string> Keys() const override { return {}; }
  // The getters hand back the caller's fallback, so whoever reads values from this service keeps
  // the defaults, such as 60 s for the timed break.
  bool GetBool(const std::string&, bool fallback) const override { return fallback; }
  double GetDouble(const std::string&, double fallback) const override { return fallback; }
  std::string GetString(const std::string&, const std::string& fallback) const override { return fallback; }
};

/// True: the analytics suite throws; false: the remote fetch throws.
class BrokenService : public Play, public ::testing::WithParamInterface<bool> {};

TEST_P(BrokenService, AdsAndTheOtherServiceStillStart) {
  const bool brokenSuite = GetParam();
  WriteFile("remote_config.json", kQuiet);
  Boot();
  // The replacement goes in after Boot, which would otherwise install its own service over it, and
  // before the ads object looks the service up.
  if (brokenSuite)
    SdkRegistry::Install<Analytics>(std::make_shared<ThrowingAnalytics>());
  else
    SdkRegistry::Install<RemoteValues>(std::make_shared<ThrowingRemote>());
  services_content::BuildAdsObject();
  Real(2);
  EXPECT_EQ(Mediation().InitializeCalls(), 1);
  EXPECT_EQ(QuorvAnalysisManager::InstanceIfAny()->sendAnalytics, !brokenSuite);
  EXPECT_TRUE(Logged("FetchFireBase Start")) << "the fetch is asked for whatever the suite did";
  // A broken suite does not stop the fetch, so the 0 from the file arrives; a refused fetch leaves
  // the default 60.
  EXPECT_EQ(QuorvRemoteConfig::Inter_timer_ad, brokenSuite ? 0 : 60);
  EXPECT_EQ(Logged("remote fetch refused"), !brokenSuite);
  // The success line depends on the suite alone: it is logged when the suite works, even in the
  // case where the remote fetch throws.
  EXPECT_EQ(Logged("=================> Firebase Initialized Successfully =================>"), !brokenSuite);
}

INSTANTIATE_TEST_SUITE_P(Services, BrokenService, ::testing::Bool(),
                         [](const auto& info) { return std::string(info.param ? "Analytics" : "RemoteFetch"); });

TEST_F(Play, CrashReportsAreSwitchedOnAndMessagesAreLoggedButNeverTheToken) {
  Launch();
  EXPECT_TRUE(static_cast<OfflineCrashReporting&>(*SdkRegistry::Get<CrashReporting>()).collectionEnabled);
  // The arrival of the token is logged once, as a fixed line; the loop at the end of the test
  // checks that its text is nowhere in the log.
  EXPECT_EQ(Count("Received Registration Token"), 1);
  auto& messaging = static_cast<OfflineMessaging&>(*SdkRegistry::Get<CloudMessaging>());
  messaging.Deliver({"Bay news", "A new district opened", {{"district", "docks"}, {"reward", "500"}}});
  // Title and body are empty here, so only the data part of this message may leave lines in the
  // log.
  messaging.Deliver({"", "", {{"silent", "1"}}});
  Real(0.1f);
  EXPECT_EQ(Count("Received a new message"), 2);
  EXPECT_EQ(Count("Title: Bay news"), 1);
  EXPECT_EQ(Count("Body: A new district opened"), 1);
  EXPECT_EQ(Count("Message data:"), 2);
  EXPECT_TRUE(Logged("district: docks") && Logged("reward: 500") && Logged("silent: 1"));
  // Count matches whole lines: "Title: Bay news" from the first message is not counted here, so
  // zero means that the second message did not log an empty title.
  EXPECT_EQ(Count("Title: "), 0) << "a data-only message has no notification lines";
  for (auto& [level, line] : logged) EXPECT_EQ(line.find("local-device-under-test"), std::string::npos) << line;
}

TEST_F(Play, ThrowingFetchCompletionStartsAdsOnlyOnce) {
  // Has to be set before Launch, because the fetch and its completion run inside it.
  QuorvAnalysisManager::failNextFetchCompletion = true;
  Launch();
  // Launch has already run well past the normal start of both services; these 2 s more are there
  // to bring out a second start.
  Real(2);
  EXPECT_EQ(Mediation().InitializeCalls(), 1);
  EXPECT_EQ(Network().InitializeCalls(), 1);
}

TEST_F(Play, DeclinedStaminaOfferIsNotRepeatedForTheHelpPeriod) {
  Launch();
  // A yes adds 10 and a no adds 1, so a total of 3 can only be three refusals; one yes among them
  // would give 12.
  int answers = 0;
  for (int i = 0; i < 3; ++i)
    Help().OfferAssistance(HelpfullAdsType::Stamina, [&](bool ok) { answers += ok ? 10 : 1; });
  // Three offers were asked for but one question is open. The other two wait behind it and are
  // settled by the same single answer below.
  ASSERT_TRUE(Panel().IsOpen());
  EXPECT_EQ(Panel().Message(), "Watch a video to restore your stamina?");
  EXPECT_EQ(Time::Scale(), 0) << "the panel pauses the game";
  Panel().Answer(false);
  EXPECT_EQ(answers, 3) << "offers that waited behind the declined one are of a quiet kind now: they answer no";
  EXPECT_FALSE(Panel().IsOpen());
  EXPECT_EQ(Time::Scale(), 1);
  Real(0.1f);
  // Still inside the quiet period that the refusal began, so no question opens although the panel
  // is free.
  Help().OfferAssistance(HelpfullAdsType::Stamina, {});
  EXPECT_FALSE(Panel().IsOpen());
  // Runs the whole quiet period out; together with the 0.1 s above, the time since the refusal is
  // now longer than HelpTimerLength.
  Real(Help().HelpTimerLength);
  Help().OfferAssistance(HelpfullAdsType::Stamina, {});
  ASSERT_TRUE(Panel().IsOpen());
  Panel().Answer(true);
  WatchToTheEnd();
  // 2 at the start plus the 50 of this help. The declined offers have added nothing.
  EXPECT_FLOAT_EQ(stamina.Current, 52);
}

TEST_F(Play, OfferWithoutCallbackIsDroppedWhileAnAdRuns) {
  Launch();
  bool repaired = false;
  int answers = 0;
  // The flag is set only for a repair of exactly one half, a value a float holds without rounding,
  // so the comparison is exact.
  HelpTargets::repairLastVehicleOfMax = [&](float f) { repaired = f == 0.5f; };
  // A yes counts 1 and a no counts 100, so the final sum also shows a double answer: 2 would be
  // two yeses and 101 one of each.
  Help().OfferAssistance(HelpfullAdsType::VehicleRepair, [&](bool ok) { answers += ok ? 1 : 100; });
  Panel().Answer(true);
  Real(0.5f);
  // This offer has nobody waiting for an answer, so it may be dropped. Had it taken the place of
  // the running one, the video would have raised stamina to 52 and repaired nothing.
  Help().OfferAssistance(HelpfullAdsType::Stamina, {});
  EXPECT_FALSE(Panel().IsOpen());
  WatchToTheEnd();
  EXPECT_TRUE(repaired) << "the accepted offer keeps its own help";
  EXPECT_EQ(answers, 1);
  EXPECT_FLOAT_EQ(stamina.Current, 2);
}

TEST_F(Play, NoOfferComesUpOverAVideoShownForSomethingElse) {
  Launch();
  HelpTargets::repairLastVehicleOfMax = [](float) {};
  int answers = 0;
  // A video that belongs to no help offer, so the help manager has to notice it by what is on
  // screen and not by its own state.
  AdsManager::ShowRewardedAd("Env_Weapons", {});
  Real(0.5f);
  ASSERT_TRUE(Mediation().Current().showing);
  // Stamina is asked for first on purpose: if offers without a callback were queued too, its
  // question would be the one that opens when the video ends.
  Help().OfferAssistance(HelpfullAdsType::Stamina, {});
  Help().OfferAssistance(HelpfullAdsType::VehicleRepair, [&](bool ok) { answers += ok ? 1 : 100; });
  EXPECT_FALSE(Panel().IsOpen()) << "the video is on screen";
  WatchToTheEnd();
  ASSERT_FALSE(Mediation().Current().showing);
  ASSERT_TRUE(Panel().IsOpen()) << "the offer that waits for an answer comes once the video has gone";
  EXPECT_EQ(Panel().Message(), "Watch a video to repair your vehicle?");
  Panel().Answer(false);
  EXPECT_EQ(answers, 100);
  EXPECT_FALSE(Panel().IsOpen()) << "the stamina offer came again by itself or not at all";
}

// Another feature's question (a race start, a slot to buy) stays on screen until it is answered, whether the offer
// is asked for while it shows or has waited behind a video that ends under it: the offer that waits for an answer
// comes after it, the one that comes again by itself is dropped, and each asker hears its own answer once.
struct AnotherQuestionCase {
  const char* name;
  // True: the offers are asked for first, under a running video, and the other question opens
  // after them. False: the other question is already open when the offers are made.
  bool queuedBehindAVideo;
  bool otherAnswer;
};
class AnotherQuestion : public Play, public ::testing::WithParamInterface<AnotherQuestionCase> {};

TEST_P(AnotherQuestion, IsNeverReplacedByAHelpOffer) {
  const AnotherQuestionCase& c = GetParam();
  Launch();
  HelpTargets::repairLastVehicleOfMax = [](float) {};
  // Each asker has counters of its own, so an answer delivered to the wrong one shows up as well
  // as a missing or doubled one.
  int helpAnswers = 0, otherYes = 0, otherNo = 0;
  auto askTheOther = [&] {
    Panel().DisplayOffer("Buy slot?", "Do you realy want to buy Slot 3 for 50 gems?", [&] { ++otherYes; },
                         [&] { ++otherNo; }, false);
  };
  auto offer = [&] {
    Help().OfferAssistance(HelpfullAdsType::Stamina, {});
    Help().OfferAssistance(HelpfullAdsType::VehicleRepair, [&](bool ok) { helpAnswers += ok ? 1 : 100; });
  };
  if (c.queuedBehindAVideo) {
    AdsManager::ShowRewardedAd("Env_Weapons", {});
    Real(0.5f);
    ASSERT_TRUE(Mediation().Current().showing);
    // The order matters: the offers are already waiting when the other question opens, so at the
    // end of the video they find the panel taken and must wait once more.
    offer();
    askTheOther();
    WatchToTheEnd();
    ASSERT_FALSE(Mediation().Current().showing);
  } else {
    askTheOther();
    offer();
    Real(0.5f);
  }
  ASSERT_TRUE(Panel().IsOpen());
  EXPECT_EQ(Panel().Message(), "Do you realy want to buy Slot 3 for 50 gems?") << "the question being read stays";
  Panel().Answer(c.otherAnswer);
  EXPECT_EQ(otherYes, c.otherAnswer ? 1 : 0);
  EXPECT_EQ(otherNo, c.otherAnswer ? 0 : 1);
  Real(0.1f);
  ASSERT_TRUE(Panel().IsOpen()) << "the offer that waits for an answer comes next";
  EXPECT_EQ(Panel().Message(), "Watch a video to repair your vehicle?");
  // The game is stopped again, or still, for the second question; it may run only when both have
  // been answered, as the last check shows.
  EXPECT_EQ(Time::Scale(), 0);
  Panel().Answer(false);
  EXPECT_EQ(helpAnswers, 100);
  // Answering the help question must not reach the callbacks of the question that used the panel
  // before it.
  EXPECT_EQ(otherYes + otherNo, 1);
  Real(0.1f);
  EXPECT_FALSE(Panel().IsOpen()) << "the stamina offer was dropped, to come again by itself";
  EXPECT_EQ(Time::Scale(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Help, AnotherQuestion,
    ::testing::Values(AnotherQuestionCase{"AskedWhileItShowsAnsweredYes", false, true},
                      AnotherQuestionCase{"AskedWhileItShowsAnsweredNo", false, false},
                      AnotherQuestionCase{"QueuedBehindAVideoThatEndsUnderIt", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Play, FailedOrSkippedAdAnswersNoExactlyOnce) {
  Launch();
  int yes = 0, no = 0;
  HelpTargets::repairLastVehicleOfMax = [](float) {};
  Help().OfferAssistance(HelpfullAdsType::VehicleRepair, [&](bool ok) { (ok ? yes : no)++; });
  Panel().Answer(true);
  Real(1);
  // Closes the video after 1 s, before its end, so the accepted offer has to end with a no.
  Mediation().CloseFullScreen();
  // Leaves time for a late second answer, which would raise one of the counters checked next.
  Real(3);
  EXPECT_EQ(no, 1);
  EXPECT_EQ(yes, 0);
  // Asked again within 2 s of that ad: no ad is ready yet, the alert shows and the answer is no.
  Help().OfferAssistance(HelpfullAdsType::VehicleRepair, [&](bool ok) { (ok ? yes : no)++; });
  Real(0.1f);
  Panel().Answer(true);
  Real(0.5f);
  EXPECT_EQ(no, 1) << "the offer still waits for its ad";
}

TEST_F(Play, HelpKindsGrantTheirHelp) {
  Launch();
  CharacterStat health("Health", 100, 0);
  // Starts below zero to cover a hero already past dead: the result is 26, as if healing began at
  // 1, and not the 20 that -5 + 25 would give.
  health.Current = -5;
  HelpTargets::playerHealth = [&] { return &health; };
  std::vector<float> heals;  // through the player, so what stands in for him is healed too
  // Records each amount and then applies it, so the test sees both that the heal came through this
  // hook and that it came once.
  HelpTargets::addPlayerHealth = [&](float amount) {
    heals.push_back(amount);
    health.Change(amount);
  };
  bool answered = false;
  Help().OfferAssistance(HelpfullAdsType::Heal, [&](bool ok) { answered = ok; });
  Panel().Answer(true);
  WatchToTheEnd();
  EXPECT_TRUE(answered);
  EXPECT_FLOAT_EQ(health.Current, 26);
  EXPECT_EQ(heals, std::vector<float>{25});
  ASSERT_FALSE(feed.empty());
  EXPECT_EQ(feed.back().second, "25% ");
  // Read after the heal, so the difference checked below is the free money alone.
  int money = PlayerInfoManager::Money();
  ShopManager& shop = SceneObject::Create("Shop").Add<ShopManager>();
  int shopRefreshes = 0;
  shop.InfoUpdated.Add(nullptr, 0, [&] { ++shopRefreshes; });
  // The next rewarded ad is not ready within 2 s of the last one; without this pause the money
  // offer would find no ad.
  Real(2.5f);
  Help().OfferAssistance(HelpfullAdsType::FreeMoney, {});
  Panel().Answer(true);
  WatchToTheEnd();
  EXPECT_EQ(PlayerInfoManager::Money(), money + 300);
  // Reads the stored profile and not the manager's value, so a payment held only in memory would
  // fail here.
  EXPECT_EQ(BaseProfile::GetValue<int32_t>(PlayerInfoManager::Key(PlayerInfoType::Money)), money + 300)
      << "what the video paid is stored at once";
  EXPECT_EQ(feed.back(), (std::pair<int, std::string>{HelpTargets::kFeedMoney, "300"}));
  EXPECT_EQ(shopRefreshes, 1) << "the shop shows the new money at once";
  EXPECT_EQ(Help().GetAdsByType(HelpfullAdsType::FreeGems)->Owner().Name(), "FreeGems");
}

TEST_F(Play, FreeMoneyPaysOnceAndTheNextAskWithinTwoSecondsSaysTryLater) {
  Launch();
  SceneObject& holder = SceneObject::Create("Free");
  SceneObject& button = SceneObject::Create("Button", &holder);
  FreeMoneyManager& free = holder.Add<FreeMoneyManager>();
  free.MoneyButton = &button;
  int money = PlayerInfoManager::Money();
  free.ButtonClick();
  EXPECT_EQ(Panel().Message(), "Watch a video to get 300 money?");
  Panel().Answer(true);
  WatchToTheEnd();
  EXPECT_EQ(PlayerInfoManager::Money(), money + 300);
  // Asked straight after the first video, before another ad is ready. The question still opens;
  // only the yes finds out that there is nothing to show.
  free.ButtonClick();
  Panel().Answer(true);
  Real(0.1f);
  ASSERT_TRUE(Dialogs().Current());
  EXPECT_EQ(Dialogs().Current()->title, "Try Later");
  // Long enough for a whole video, so an ad that turned up late and paid after the notice would be
  // caught.
  Real(4);
  EXPECT_EQ(PlayerInfoManager::Money(), money + 300) << "nothing paid without an ad";
}

TEST_F(Play, RemoteValuesArriveBeforeTheSecondAdsServiceStarts) {
  WriteFile("remote_config.json", R"({"use_admob_banner": false, "deviceIds": ["device-under-test"]})");
  Boot();
  services_content::BuildAdsObject();
  // Goes past the start of both ads services, so a banner request by the second one would have
  // happened by now.
  Real(3);
  EXPECT_FALSE(QuorvRemoteConfig::use_admob_banner);
  EXPECT_FALSE(Network().BannerCreated()) << "the second service never requests a banner";
  AdsManager::ShowBanner();
  EXPECT_TRUE(Mediation().ViewOf(AdFormat::Banner).visible) << "the mediation banner serves instead";
  EXPECT_EQ(Mediation().ViewOf(AdFormat::Banner).placement, "Banner");
}

// Collects the ad impressions of a start-up and one rewarded video, and checks that the format in
// each event fits its ad unit. The placement of the video differs from its format on purpose, so
// an event that reported the placement would fail.
TEST_F(Play, PaidImpressionsNameTheFormatOfTheAdThatEarnedThem) {
  WriteFile("remote_config.json",
            R"({"use_admob_banner": false, "Inter_timer_ad": 0, "deviceIds": ["device-under-test"]})");
  Boot();
  services_content::BuildAdsObject();
  // Set before the clock moves, so that the first impressions of the splash already go out in this
  // mode.
  QuorvAnalysisManager::InstanceIfAny()->analyticsType = AnalyticsType::FIREBASE;
  Real(kLaunchSeconds);
  AdsManager::ShowRewardedAd("Player_Health_Revived_Rewarded_Video", [] {});
  WatchToTheEnd();
  // Lets each event be checked by its own unit id, without relying on the order in which the ads
  // were shown.
  const std::map<std::string, std::string> formatOfUnit = {{AdsIds::BannerAdUnitId(), "banner"},
                                                           {AdsIds::MRECBannerAdUnitId(), "mrec"},
                                                           {AdsIds::InterstitialAdUnitId(), "interstitial"},
                                                           {AdsIds::RewardedAdUnitId(), "rewarded"},
                                                           {AdsIds::AppOpenAdUnitId_MAX(), "app_open"}};
  std::set<std::string> seen;
  for (const auto& e : Sink().Events()) {
    if (e.name != "ad_impression") continue;
    ASSERT_EQ(e.parameters.size(), 6u);
    // Parameter 2 holds the ad unit and parameter 3 the format, both as strings; std::get throws
    // if the value has another type.
    std::string unit = std::get<std::string>(e.parameters[2].value);
    std::string format = std::get<std::string>(e.parameters[3].value);
    ASSERT_TRUE(formatOfUnit.contains(unit)) << unit;
    EXPECT_EQ(format, formatOfUnit.at(unit)) << "not the placement of the ad";
    seen.insert(format);
  }
  // Comparing the whole set also keeps the loop above from passing on no events at all.
  // Interstitial is missing from it because none is shown in this test.
  EXPECT_EQ(seen, (std::set<std::string>{"app_open", "banner", "mrec", "rewarded"}))
      << "the splash shows an app-open ad";
}

TEST_F(Play, TimeHelpExtendsTheMissionCountdownAndMoneyReachesTheFeed) {
  Launch();
  // With no hook set, help messages go to the in-game log created on the next line, which the end
  // of the test reads.
  HelpTargets::feed = nullptr;
  InGameLogManager& log = SceneObject::Create("Log").Add<InGameLogManager>();
  QwestTimerManager& timer = SceneObject::Create("Timer").Add<QwestTimerManager>();
  timer.StartCountdown(40, nullptr);
  Real(0.1f);
  float before = timer.CurrentTimerValue();
  Help().OfferAssistance(HelpfullAdsType::Time, {});
  Panel().Answer(true);
  WatchToTheEnd();
  // Half a minute of countdown is not at stake here, only a few seconds: had it run on through the
  // 4 s of watching, the value would be about 4 lower and far outside the 0.6 tolerance, which
  // covers the moments around the video.
  EXPECT_NEAR(timer.CurrentTimerValue(), before + 10, 0.6f)
      << "a quarter of 40 s; the countdown stands while the video is in front of the game";
  Real(2.5f);
  Help().OfferAssistance(HelpfullAdsType::FreeMoney, {});
  Panel().Answer(true);
  WatchToTheEnd();
  ASSERT_FALSE(log.Messages().empty());
  EXPECT_EQ(log.Messages().back().type, MessageType::Money);
  EXPECT_EQ(log.Messages().back().text, "300");
}

TEST_F(Play, MissingHelpKindIsAConfigurationError) {
  Launch();
  SceneObject& bare = SceneObject::Create("BareHelp");
  // The manager added last is the one Instance returns here. It has no help kinds beneath it,
  // unlike the one built by Launch.
  bare.Add<HelpfullAdsManager>();
  try {
    HelpfullAdsManager::Instance()->OfferAssistance(HelpfullAdsType::Time, {});
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "HelpfullAds for Time type not found!");
  }
}

TEST_F(Play, FreeMoneyButtonComesBackOnTheNextTick) {
  Launch();
  // Both rounds run in one scene. The refusal that ends the first round must not keep the second
  // round's click from opening the question.
  for (bool hide : {false, true}) {
    SCOPED_TRACE(hide ? "hidden after a click" : "disabled after a click");
    // The button itself sits under the object the manager shows and hides, and is given after creation.
    SceneObject& holder = SceneObject::Create("Free");
    SceneObject& shown = SceneObject::Create("MoneyButton", &holder);
    Button& button = SceneObject::Create("Face", &shown).Add<Button>();
    FreeMoneyManagerImproved& free = holder.Add<FreeMoneyManagerImproved>();
    free.MoneyButton = &shown;
    free.HideOnDeactivate = hide;
    // MoneyButton was set after the component was added, so the manager needs time to find the
    // Button below it; clicking earlier would leave free.button unset.
    Real(0.1f);
    ASSERT_EQ(free.button.Get(), &button);
    free.ButtonClick();
    ASSERT_TRUE(Panel().IsOpen());
    // With hide set, the object disappears and its button stays interactable; without it, the
    // object stays and the button is disabled.
    EXPECT_EQ(shown.ActiveSelf(), !hide);
    EXPECT_EQ(button.interactable, hide) << "only one of the two ways is taken";
    Panel().Answer(false);
    Real(1.1f);
    EXPECT_TRUE(shown.ActiveSelf());
    EXPECT_TRUE(button.interactable);
    // Removes this round's manager and button, so the next round does not run beside them.
    SceneObject::Destroy(holder);
  }
}

TEST_F(Play, TimedAdBreakFreezesPlayEverySixtySeconds) {
  // An empty remote file leaves the break interval at its default of 60 s.
  Launch("{}");
  RateUsPopup::SetIsRated(true);  // the break alone: a rate popup on screen would hold a due break back
  InGameAd& adBreak = *InGameAd::Instance();
  // Launch has already run 0.1 s in the gameplay scene, so this sample is at about 59.9 s and the
  // next at about 60.1 s, one on each side of the deadline.
  Real(59.8f);
  EXPECT_FALSE(adBreak.adLoadingPanel->ActiveSelf());
  EXPECT_NEAR(adBreak.SecondsToBreak(), 0.2f, 0.1f) << "the break is due by the next 0.2 s";
  Real(0.2f);
  EXPECT_TRUE(adBreak.adLoadingPanel->ActiveSelf());
  EXPECT_EQ(Time::Scale(), 0);
  // By now the loading panel has given way to the break itself; the two are not up together, so
  // other tests look at both to tell whether a break is on.
  Real(1.25f);
  EXPECT_FALSE(adBreak.adLoadingPanel->ActiveSelf());
  EXPECT_TRUE(adBreak.BreakShowing());
  EXPECT_EQ(AdsManager::MrecPlacement(), "mrec_adBreak");
  EXPECT_TRUE(Mediation().ViewOf(AdFormat::Mrec).visible);
  Real(30);
  EXPECT_TRUE(adBreak.BreakShowing()) << "frozen until the button";
  // A negative value stands for no interval running, so 30 s in front of the break do not bring
  // the next one closer.
  EXPECT_LT(adBreak.SecondsToBreak(), 0) << "no interval counts down while the break shows";
  // Stands for the player's button: it ends the freeze, starts a new interval of 60 s at once and
  // puts up the notice for the interstitial.
  adBreak.ShowTimerInterstitial();
  EXPECT_NEAR(adBreak.SecondsToBreak(), 60, 0.05f);
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_TRUE(AdsManager::AdBreakShowing()) << "the 1.5 s notice precedes the interstitial";
  Real(1.6f);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_EQ(Mediation().Current().placement, "Inter_timer_ad");
  Real(4);
  EXPECT_FALSE(adBreak.BreakShowing());
  // The bound is 57.4 s: the 1.6 s of notice count as play, with 1 s to spare. Had the 4 s of the
  // interstitial counted too, about 54.4 s would be left.
  EXPECT_GT(adBreak.SecondsToBreak(), 60 - 1.6f - 1) << "the seconds of the interstitial itself are no play";
  // Stops 0.2 s short of the next deadline and then passes it by 0.2 s, measured by the break's
  // own count.
  Real(adBreak.SecondsToBreak() - 0.2f);
  EXPECT_FALSE(adBreak.adLoadingPanel->ActiveSelf());
  Real(0.4f);
  EXPECT_TRUE(adBreak.adLoadingPanel->ActiveSelf()) << "the next break comes 60 s of play after the button";
}

TEST_F(Play, ADueBreakWaitsForTheVideoOnScreenAndItsReward) {
  Launch("{}");
  RateUsPopup::SetIsRated(true);  // the break alone, as above
  InGameAd& adBreak = *InGameAd::Instance();
  // A break shows first as the loading panel and then as itself, so either one counts as being up.
  auto breakUp = [&] { return adBreak.adLoadingPanel->ActiveSelf() || adBreak.BreakShowing(); };
  // Covers most of the interval in one go. The loop then creeps up in frames of 0.01 s until at
  // most 0.015 s are left, so that the break falls due just as the video starts.
  Real(58);
  while (adBreak.SecondsToBreak() > 0.015f) Real(0.01f, 0.01f);
  // Stays at -1 if the reward is never paid, which the check below tells apart from 0, the scale
  // under a break.
  float scaleAtReward = -1;
  // A reward that lets the game run again, as the gun stand's does, must not run it under a break.
  AdsManager::ShowRewardedAd("Env_Weapons", [&] {
    scaleAtReward = Time::Scale();
    Time::SetScale(1);
  });
  Real(2);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_FALSE(breakUp()) << "the break came due as the video came up";
  EXPECT_EQ(Time::Scale(), 1);
  Real(2);
  ASSERT_FALSE(Mediation().Current().showing);
  EXPECT_EQ(scaleAtReward, 1) << "the reward was paid before the break stopped the game";
  Real(0.1f);
  EXPECT_TRUE(breakUp()) << "the break comes once the video has gone";
  // The reward set the scale to 1 and the break has stopped the game since, so the break came
  // after the reward and not before it.
  EXPECT_EQ(Time::Scale(), 0);
}

// The notice before an interstitial and a help offer never meet: an offer asked for while the notice shows waits
// for its ad, and a notice asked for while an offer is open waits for the offer's answer and its video.
TEST_F(Play, AHelpOfferAndAnInterstitialNoticeNeverMeet) {
  Launch("{}");
  RateUsPopup::SetIsRated(true);  // the break alone, as above
  HelpTargets::repairLastVehicleOfMax = [](float) {};
  InGameAd& adBreak = *InGameAd::Instance();
  int answers = 0;
  // The break is due at 60 s and its loading panel takes up to 1.25 s, so the break itself is
  // showing by now.
  Real(61.5f);
  ASSERT_TRUE(adBreak.BreakShowing());
  adBreak.ShowTimerInterstitial();
  // A third of the way into the 1.5 s notice. The 1.2 s further down bring it to 1.7 s, when the
  // interstitial has replaced it.
  Real(0.5f);
  ASSERT_TRUE(AdsManager::AdBreakShowing());
  Help().OfferAssistance(HelpfullAdsType::Stamina, {});
  Help().OfferAssistance(HelpfullAdsType::VehicleRepair, [&](bool ok) { answers += ok ? 1 : 100; });
  EXPECT_FALSE(Panel().IsOpen()) << "no question under the notice";
  Real(1.2f);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_EQ(Mediation().Current().placement, "Inter_timer_ad");
  EXPECT_FALSE(Panel().IsOpen()) << "nor under its interstitial";
  Real(4);
  ASSERT_FALSE(Mediation().Current().showing);
  ASSERT_TRUE(Panel().IsOpen()) << "the offer that waits for an answer comes once the interstitial has gone";
  EXPECT_EQ(Panel().Message(), "Watch a video to repair your vehicle?");

  WallClock::Advance(600'000);  // past the interstitial's capping
  // Asked for while the help question is open, so this interstitial has to wait for the answer and
  // then for the video the answer starts.
  AdsManager::ShowInterstitilAd("Inter_player_dead", true);
  Real(2);
  EXPECT_FALSE(AdsManager::AdBreakShowing()) << "no notice over the open question";
  EXPECT_FALSE(Mediation().Current().showing) << "nor its ad";
  Panel().Answer(true);
  // Runs past the 1.5 s of a notice, so an interstitial let through by the answer would be on
  // screen in place of the help's video.
  Real(2);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_EQ(Mediation().Current().placement, "Help_VehicleRepair");
  EXPECT_FALSE(AdsManager::AdBreakShowing()) << "nor over the help's video";
  // The video ends in these 4 s, which gives the waiting interstitial its first free moment; the
  // capping makes it go without a trace.
  Real(4);
  EXPECT_EQ(answers, 1) << "the video was watched to the end";
  EXPECT_FALSE(AdsManager::AdBreakShowing()) << "the video started the interstitials' capping: no empty notice";
  EXPECT_FALSE(Mediation().Current().showing);
}

TEST_F(Play, ABreakDueUnderAnInterstitialNoticeWaitsForItsAd) {
  Launch(R"({"adDelayTime_sdk": 0, "deviceIds": ["device-under-test"]})");
  RateUsPopup::SetIsRated(true);  // the break alone, as above
  InGameAd& adBreak = *InGameAd::Instance();
  auto breakUp = [&] { return adBreak.adLoadingPanel->ActiveSelf() || adBreak.BreakShowing(); };
  // With the 0.1 s of Launch this is 59.6 s. The notice asked for next lasts until about 61.1 s,
  // so the break falls due in the middle of it, at 60 s.
  Real(59.5f);
  AdsManager::ShowInterstitilAd("Inter_mobile_leave", true);
  Real(1);
  ASSERT_TRUE(AdsManager::AdBreakShowing());
  EXPECT_FALSE(breakUp()) << "the break came due under the notice";
  // At about 61.6 s the notice has turned into its interstitial, and the break, overdue since 60
  // s, still holds back.
  Real(1);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_FALSE(breakUp());
  Real(4);
  ASSERT_FALSE(Mediation().Current().showing);
  Real(0.1f);
  EXPECT_TRUE(breakUp()) << "the break once the interstitial has gone";
}

// An offer that waited behind a video and a break that came due under it are both free to come once it has gone:
// the break comes first, and the question once it is over.
TEST_F(Play, AnOfferWaitingBehindAVideoDoesNotComeUpWithTheBreak) {
  Launch("{}");
  RateUsPopup::SetIsRated(true);  // the break alone, as above
  HelpTargets::repairLastVehicleOfMax = [](float) {};
  InGameAd& adBreak = *InGameAd::Instance();
  auto breakUp = [&] { return adBreak.adLoadingPanel->ActiveSelf() || adBreak.BreakShowing(); };
  Real(58);
  while (adBreak.SecondsToBreak() > 0.015f) Real(0.01f, 0.01f);
  AdsManager::ShowRewardedAd("Env_Weapons", {});
  Real(1);
  ASSERT_TRUE(Mediation().Current().showing);
  int answers = 0;
  // Has a callback, so it is kept waiting behind the video instead of being dropped and competes
  // with the break for the same moment.
  Help().OfferAssistance(HelpfullAdsType::VehicleRepair, [&](bool ok) { answers += ok ? 1 : 100; });
  Real(3.1f);
  ASSERT_FALSE(Mediation().Current().showing);
  ASSERT_TRUE(breakUp());
  EXPECT_FALSE(Panel().IsOpen()) << "no question with the break";
  // Long enough for the loading panel to give way to the break, so the question is shown to wait
  // through both stages.
  Real(2);
  ASSERT_TRUE(adBreak.BreakShowing());
  EXPECT_FALSE(Panel().IsOpen());
  // The button normally leads to a notice. Here the rewarded video has just started the capping,
  // so the screen is free at once and the question can open.
  adBreak.ShowTimerInterstitial();
  Real(0.1f);
  EXPECT_FALSE(AdsManager::AdBreakShowing()) << "the video started the interstitials' capping";
  EXPECT_TRUE(Panel().IsOpen()) << "the question once the break is over";
  Panel().Answer(false);
  EXPECT_EQ(answers, 100);
}

TEST_F(Play, ABreakCalledUpBeforeItsTimeLeavesOneIntervalCounting) {
  Launch("{}");
  RateUsPopup::SetIsRated(true);  // the break alone, as above
  InGameAd& adBreak = *InGameAd::Instance();
  auto breakUp = [&] { return adBreak.adLoadingPanel->ActiveSelf() || adBreak.BreakShowing(); };
  // Half of the first interval has passed when the break is called up by hand, so an interval that
  // was left running would bring another break 30 s later.
  Real(30);
  adBreak.ActiveAdBreakPanel();
  adBreak.ShowTimerInterstitial();
  // About 75.7 s since the scene began: the old interval would have ended at 60 s, while the new
  // one, counted from the button, still has about 14.4 s to go.
  Real(45.6f);
  EXPECT_FALSE(breakUp()) << "the interval that was running when the break came up early is over";
  EXPECT_GT(adBreak.SecondsToBreak(), 14) << "the next break counts 60 s of play from the button";
  Real(adBreak.SecondsToBreak() + 0.1f);
  EXPECT_TRUE(breakUp());
}

struct NoBreakCase {
  const char* name;
  const char* remote;
  bool adsRemoved;  ///< The player has switched interstitials off for this run.
};
class NoTimedBreak : public Play, public ::testing::WithParamInterface<NoBreakCase> {};

TEST_P(NoTimedBreak, InTheWholeScene) {
  // Set before Launch, so the gameplay services start with interstitials already removed.
  RemoveAdsPanel::removeAds = GetParam().adsRemoved;
  Launch(GetParam().remote);
  RateUsPopup::SetIsRated(true);  // the break alone, as above
  // 125 s hold two full default intervals, so a break that was only put off once would still show.
  Real(125);
  EXPECT_FALSE(InGameAd::Instance()->adLoadingPanel->ActiveSelf());
  EXPECT_FALSE(InGameAd::Instance()->BreakShowing());
  EXPECT_FALSE(InGameAd::Instance()->Waiting());
}

// The second case keeps the default interval of 60 s, so the removed ads alone account for the
// missing break.
INSTANTIATE_TEST_SUITE_P(Breaks, NoTimedBreak,
                         ::testing::Values(NoBreakCase{"RemoteIntervalZero", Play::kQuiet, false},
                                           NoBreakCase{"AdsRemovedForTheRun", "{}", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Play, RatePopupLowAndHighRatings) {
  Launch(R"({"Inter_timer_ad": 0, "Rate_us_popup": 90, "deviceIds": ["device-under-test"]})");
  RateUsPopup& popup = *gameplay->GetInChildren<RateUsPopup>(true);
  // Keeps track of the popup's object beyond its destruction; the plain reference must not be used
  // once the five-star rating has removed it.
  Ref<SceneObject> popupObject(&popup.Owner());
  // The first showing comes at 60 s whatever Rate_us_popup says; its 90 s count only between a
  // close and the next showing.
  Real(59.8f);
  EXPECT_FALSE(popup.rateUsBG->ActiveSelf());
  Real(0.3f);
  ASSERT_TRUE(popup.rateUsBG->ActiveSelf()) << "first shown after 60 s of play";
  // Stars are numbered from 0, so 2 is the third star and lights three of them. Likewise 4 is the
  // full five-star rating further down.
  popup.StarClick(2);
  int lit = 0;
  for (auto& s : popup.stars) lit += s->ActiveSelf();
  EXPECT_EQ(lit, 3);
  // The thanks come about half a second after the tap: not yet at 0.4 s, there at 0.6 s.
  Real(0.4f);
  EXPECT_FALSE(popup.thankYouPanel->ActiveSelf());
  Real(0.2f);
  EXPECT_TRUE(popup.thankYouPanel->ActiveSelf());
  EXPECT_EQ(Sink().Count("Rate_US_Less_Then_4"), 1);
  popup.Close();
  // 89 s and then 1.2 s more put the two samples on either side of 90 s after the close.
  Real(89);
  EXPECT_FALSE(popup.rateUsBG->ActiveSelf());
  Real(1.2f);
  ASSERT_TRUE(popup.rateUsBG->ActiveSelf()) << "then every Rate_us_popup seconds";
  popup.StarClick(4);
  Real(1.1f);
  EXPECT_EQ(Sink().Count("Rate_US_5_Star"), 1);
  EXPECT_TRUE(RateUsPopup::IsRated());
  EXPECT_FALSE(popupObject) << "the popup is gone for good";
  // Reads the preferences anew, as a restart would, so a rating kept only in memory would be lost
  // here.
  prefs.Reopen();
  EXPECT_TRUE(RateUsPopup::IsRated()) << "never again, also after a restart";
}

TEST_F(Play, ADoubleTapOnTheStarsRatesOnce) {
  Launch();
  RateUsPopup& popup = *gameplay->GetInChildren<RateUsPopup>(true);
  InappReviewManager& review = *AdController::InstanceIfAny()->iapInstance;
  Real(60.3f);
  ASSERT_TRUE(popup.rateUsBG->ActiveSelf());
  popup.StarClick(1);
  popup.StarClick(1);
  Real(0.6f);
  EXPECT_EQ(Sink().Count("Rate_US_Less_Then_4"), 1);
  popup.Close();
  // A low rating does not retire the popup, so it can be shown again by hand without waiting for
  // its interval.
  popup.Show();
  // Two taps on the fifth star and one on the fourth arrive before the first is acted on; only the
  // first may produce an event.
  popup.StarClick(4);
  popup.StarClick(4);
  popup.StarClick(3);
  Real(1.1f);
  EXPECT_EQ(Sink().Count("Rate_US_5_Star"), 1);
  EXPECT_EQ(Sink().Count("Rate_US_4_Star"), 0) << "the first star chosen is the rating";
  Real(1);
  EXPECT_EQ(review.Started(), 1) << "the store's review opens once";
}

// An interstitial asked for while the rate card or its thanks shows (the hero killed behind it) waits with its notice
// until the card is answered, rather than come up on it.
TEST_F(Play, AnInterstitialAskedForOverTheRatePopupWaitsForItsAnswer) {
  Launch(R"({"Inter_timer_ad": 0, "adDelayTime_sdk": 0, "deviceIds": ["device-under-test"]})");
  RateUsPopup& popup = *gameplay->GetInChildren<RateUsPopup>(true);
  Real(60.3f);
  ASSERT_TRUE(popup.rateUsBG->ActiveSelf());
  AdsManager::ShowInterstitilAd("Inter_player_dead", true);
  // Twice the length of a notice, so an interstitial that ignored the card would have come up by
  // now.
  Real(3);
  EXPECT_FALSE(AdsManager::AdBreakShowing()) << "no notice over the stars";
  EXPECT_FALSE(Mediation().Current().showing) << "nor its ad";
  // Two stars lead to the thanks panel, which stays up until it is closed and has to hold the
  // interstitial back just as the stars did.
  popup.StarClick(1);
  Real(3);
  ASSERT_TRUE(popup.thankYouPanel->ActiveSelf());
  EXPECT_FALSE(AdsManager::AdBreakShowing()) << "nor over the thanks";
  EXPECT_FALSE(Mediation().Current().showing);
  popup.Close();
  Real(0.1f);
  EXPECT_TRUE(AdsManager::AdBreakShowing()) << "once the card is answered, the notice";
  Real(1.6f);
  ASSERT_TRUE(Mediation().Current().showing);
  EXPECT_EQ(Mediation().Current().placement, "Inter_player_dead");
}

TEST_F(Play, ADueRatePopupWaitsWhileTheHeroDrives) {
  Launch(R"({"Inter_timer_ad": 0})");
  RateUsPopup& popup = *gameplay->GetInChildren<RateUsPopup>(true);
  bool driving = true;
  // The popup asks this hook when it is due, and it reads the test's own variable, so changing
  // driving takes effect at the next question.
  popup.holdBack = [&] { return driving; };
  // 15 s past the first due time, which shows that a due popup is held for as long as the hook
  // says so and is not skipped.
  Real(75);
  EXPECT_FALSE(popup.rateUsBG->ActiveSelf());
  driving = false;
  Real(0.05f);
  EXPECT_TRUE(popup.rateUsBG->ActiveSelf()) << "on foot, at once";
  EXPECT_TRUE(RateUsPopup::IsFirstTimeRateUsDisplayed());
  popup.Close();
  Real(59);
  EXPECT_FALSE(popup.rateUsBG->ActiveSelf()) << "the next one counts from the close";
}

TEST_F(Play, RateDialogFollowsRateKey) {
  Launch();
  AdsManager::Instance()->PromptRateMenu();
  SceneObject* dialog = FirebaseManager::Instance()->Dialog();
  ASSERT_TRUE(dialog);
  Real(0.1f);
  auto& listener = *dialog->Get<NativeAndroidRateDialogListener>();
  EXPECT_EQ(listener.title, "Enjoying Bayline");
  EXPECT_EQ(Time::Scale(), 0);
  // The dialog reports the chosen star as text, numbered from 0: "2" means three stars and "4"
  // means five.
  listener.starsClicked("2");
  listener.rateInStoreClicked();
  EXPECT_TRUE(AdConstants::shouldDisplayRateMenu()) << "three stars only close the dialog";
  EXPECT_EQ(Time::Scale(), 1);
  AdsManager::Instance()->PromptRateMenu();
  Real(0.1f);
  // The first dialog has closed and the second prompt makes a new one, so its listener has to be
  // looked up again.
  auto& again = *FirebaseManager::Instance()->Dialog()->Get<NativeAndroidRateDialogListener>();
  again.starsClicked("4");
  again.rateInStoreClicked();
  Real(0.5f);
  EXPECT_FALSE(AdConstants::shouldDisplayRateMenu());
  EXPECT_EQ(static_cast<OfflineStoreReview&>(*SdkRegistry::Get<StoreReview>()).requests, 1);
  // Once the player has rated, the same prompt opens the store page in place of the dialog.
  AdsManager::Instance()->PromptRateMenu();
  EXPECT_EQ(Application::LastOpenedUrl(), "https://play.google.com/store/apps/details?id=com.bayline.game");
}

TEST_F(Play, SessionMilestonesInRealTime) {
  Launch();
  QuorvSessionAnalyticsManager& m = *QuorvSessionAnalyticsManager::Instance();
  int twoMinutes = 0;
  QuorvSessionAnalyticsManager::on2minuteMethod.Add(nullptr, 0, on2minute([&] { ++twoMinutes; }));
  Time::SetScale(0);
  // 54.8 s on top of the 6.1 s of Launch make 60.9 s, just before the first milestone; the next
  // second passes it.
  Real(61.0f - kLaunchSeconds - 0.2f, 0.1f);
  EXPECT_EQ(Sink().Count("Session_1_Minutes"), 0);
  Real(1.0f, 0.1f);
  EXPECT_EQ(Sink().Count("Session_1_Minutes"), 1) << "about 61.5 s after the start, time scale 0 included";
  EXPECT_EQ(m.currentMinutes, 1);
  // Ends at about 122.9 s, past the two-minute mark and well before the third, so both counters
  // have one exact value.
  Real(61, 0.1f);
  EXPECT_EQ(twoMinutes, 1);
  EXPECT_EQ(m.currentMinutes, 2);
  // The event is static and its handler refers to a local counter, so it has to be emptied before
  // this test returns.
  QuorvSessionAnalyticsManager::on2minuteMethod.Clear();
}

TEST_F(Play, OnlyTheChosenMilestonesGoOutAtTheirMarksAlsoWithUnevenFrames) {
  Launch();
  QuorvSessionAnalyticsManager& m = *QuorvSessionAnalyticsManager::Instance();
  // Everything is switched off first, so the two events counted at the end come from the
  // milestones chosen on the next line.
  m.SetAll(false);
  m.for5minutes = m.for10minutes = true;
  // Frames of 0.07 s end each one-second wait up to 0.07 s late; the marks must not drift with them.
  std::vector<std::pair<double, int>> sent;  // (real time, minutes) at each event
  // Index of the first event not yet looked at. New events are read after every frame, so each
  // recorded time is at most one frame later than the sending.
  size_t seen = 0;
  while (Time::RealNow() < 605) {
    Real(0.07f, 0.07f);
    for (; seen < Sink().Events().size(); ++seen)
      if (Sink().Events()[seen].name.starts_with("Session_")) sent.push_back({Time::RealNow(), m.currentMinutes});
  }
  ASSERT_EQ(sent.size(), 2u);
  // A wait of 1 s takes 15 frames of 0.07 s, which is 1.05 s. If that lateness added up, the 300
  // waits before this mark would make it about 15 s late; the tolerance allows two frames.
  EXPECT_NEAR(sent[0].first, 301.5, 0.15);
  EXPECT_EQ(sent[0].second, 5);
  EXPECT_NEAR(sent[1].first, 601.5, 0.15);
  EXPECT_EQ(sent[1].second, 10);
  EXPECT_EQ(Sink().Count("Session_5_Minutes"), 1);
  EXPECT_EQ(Sink().Count("Session_10_Minutes"), 1);
}

TEST_F(Play, HouseAdClosesAfterFiveSecondsWithSkipped) {
  Boot();
  SceneObject& parent = SceneObject::Create("House");
  SceneObject& full = SceneObject::Create("Full", &parent);
  SceneObject& close = SceneObject::Create("Close", &full);
  OfflineAdsFullscreen& ad = full.Add<OfflineAdsFullscreen>();
  ad.CloseButton = &close;
  // The ad's parent is switched off beforehand, so ShowAd has to activate it too; making only the
  // ad active would leave it invisible.
  parent.SetActive(false);
  int skipped = 0;
  ad.ShowAd([&](AdsResult r) { skipped += r == AdsResult::Skipped; });
  EXPECT_TRUE(full.ActiveInHierarchy());
  // The samples at 4.9 s and 5.1 s enclose the moment the close button appears.
  Real(4.9f);
  EXPECT_FALSE(close.ActiveSelf());
  Real(0.2f);
  EXPECT_TRUE(close.ActiveSelf());
  ad.CloseButtonClick();
  // A second tap on the button must not report the result again.
  ad.CloseButtonClick();
  EXPECT_EQ(skipped, 1);
  EXPECT_FALSE(full.ActiveSelf());
}

TEST_F(Play, HouseBannerTakesThePictureOfItsOrientation) {
  Boot();
  auto land = Sprite::FromImage(std::make_shared<ImageData>(), {}, 1, "land");
  auto port = Sprite::FromImage(std::make_shared<ImageData>(), {}, 1, "port");
  // All three pictures are built alike, but shared pointers compare by address, so the test can
  // still tell which one the banner took.
  auto earlier = Sprite::FromImage(std::make_shared<ImageData>(), {}, 1, "earlier");
  const std::pair<ScreenOrientation, std::shared_ptr<const Sprite>> cases[] = {
      {ScreenOrientation::LandscapeLeft, land},
      {ScreenOrientation::Portrait, port},
      {ScreenOrientation::LandscapeRight, earlier},
      {ScreenOrientation::PortraitUpsideDown, earlier}};
  for (const auto& [orientation, expected] : cases) {
    SceneObject& o = SceneObject::Create("HouseBanner");
    Image& image = o.Add<Image>();
    // The picture that is already there has to survive the two orientations for which the banner
    // brings none of its own.
    image.sprite = earlier;
    OfflineAdsBanner& banner = o.Add<OfflineAdsBanner>();
    banner.Land = land;
    banner.Port = port;
    banner.SetOrientation(orientation);
    EXPECT_EQ(image.sprite, expected) << static_cast<int>(orientation);
  }
}

}  // namespace
}  // namespace bay
