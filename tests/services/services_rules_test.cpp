#include <tuple>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <thread>

#include "platform/core/random.h"
#include "platform/sdk/http_client.h"
#include "platform/storage/preferences.h"
#include "services/ads/device_settings_manager.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/analytics/tenjin_sdk_initializer.h"
#include "services/offline/file_remote_config.h"
#include "services/prompts/country_checker.h"
#include "services/prompts/internet_check.h"
#include "services/prompts/native_popups.h"
#include "services/remote/remote_config.h"
#include "services_fixture.h"

namespace bay {
namespace {

class ServiceRules : public ServicesFixture {};

TEST_F(ServiceRules, AdConstantsSwitchesAndColouring) {
  EXPECT_TRUE(AdConstants::shouldDisplayAds());
  EXPECT_TRUE(AdConstants::shouldDisplayRateMenu());
  EXPECT_TRUE(AdConstants::shouldDisplayCPMenu());
  EXPECT_EQ(AdConstants::getGameSession(), 0);
  EXPECT_TRUE(AdConstants::CanShowFirstAppOpen());
  AdConstants::CountGameSession();
  EXPECT_FALSE(AdConstants::CanShowFirstAppOpen());
  // The switch is kept in the preferences. A stored 2 turns ads off just as the 0 written by
  // disableAds does.
  Preferences::SetInt("ADS_KEY", 2);
  EXPECT_FALSE(AdConstants::shouldDisplayAds());
  AdConstants::EnableAds();
  EXPECT_TRUE(AdConstants::shouldDisplayAds());
  AdConstants::disableAds();
  // The fallback of 1 makes a missing key fail, so this proves that a 0 was really written.
  EXPECT_EQ(Preferences::GetInt("ADS_KEY", 1), 0);
  EXPECT_EQ(AdConstants::Colorize("Fetched", "Green", true), "<color=Green><b>Fetched</b></color>");
  EXPECT_EQ(AdConstants::Colorize("Fetched", "Green", false), "<color=Green>Fetched</color>");
  Reachability::Set(NetworkReachability::NotReachable);
  EXPECT_FALSE(AdConstants::isInternetReachable());
}

/// Fetches `values` (a JSON object text) through the local remote service and runs the copy pass.
void FetchAndCopy(ServicesFixture& f, const std::string& values) {
  // Needs Boot first, since the remote service is taken from the registry and used without a null
  // check. The file must be written before Fetch. The answer comes in a later frame, so up to 50
  // frames (1 s) are run, straight on the engine and without moving the wall clock. A failed
  // ASSERT leaves only this helper, not the test that called it.
  f.WriteFile("remote_config.json", values);
  RemoteValues* remote = SdkRegistry::Get<RemoteValues>();
  bool done = false, ok = false;
  remote->Fetch([&](FetchEnd end) {
    done = true;
    ok = end == FetchEnd::Completed;
  });
  for (int i = 0; i < 50 && !done; ++i) f.engine.Frame(0.02f);
  ASSERT_TRUE(done && ok);
  // The fetched set is activated before the copy pass reads it into the static fields.
  remote->Activate();
  QuorvRemoteConfig::FetchRemoteVariables();
}

TEST_F(ServiceRules, RemoteCopyPassReadsTypesAndKeepsDefaultsForMissingOrMalformedKeys) {
  Boot();
  FetchAndCopy(
      *this,
      R"({"deviceIds": ["device-under-test"], "player_max_health": "1250.7", "Rate_us_popup": -3.9, "adDelayTime_sdk": 1e12,
                          "Inter_timer_ad": "soon", "Im_all": "maybe", "Intr_chr_slct": false,
                          "Intr_chr_Cus_slct": true, "use_admob_banner": "FALSE", "Inter_setting": 0})");
  // Numbers may come as text and are cut toward zero: "1250.7" gives 1250, and -3.9 gives -3 where
  // rounding down would give -4. Text that is no number ("soon") or no truth value ("maybe")
  // leaves the default. "FALSE" in capitals and the number 0 both read as false.
  EXPECT_EQ(QuorvRemoteConfig::player_max_health, 1250);
  EXPECT_EQ(QuorvRemoteConfig::Rate_us_popup, -3);
  EXPECT_EQ(QuorvRemoteConfig::adDelayTime_sdk, 10) << "outside 32 bits: malformed, the default stays";
  EXPECT_EQ(QuorvRemoteConfig::Inter_timer_ad, 60);
  EXPECT_TRUE(QuorvRemoteConfig::Im_all);
  // The file holds true under this field's own name and false under the other key, so a false
  // result shows which key was read.
  EXPECT_FALSE(QuorvRemoteConfig::Intr_chr_Cus_slct) << "read from its remote key \"Intr_chr_slct\"";
  EXPECT_FALSE(QuorvRemoteConfig::use_admob_banner);
  EXPECT_FALSE(QuorvRemoteConfig::Inter_setting);
  EXPECT_TRUE(QuorvRemoteConfig::Intr_cheat_cls);
  EXPECT_TRUE(Logged("Remote Config key 'Intr_cheat_cls' not found."));
  // The log line carries the raw text, before it is cut to 1250.
  EXPECT_TRUE(Logged("Remote Config key 'player_max_health' found its value'1250.7'."));
}

TEST_F(ServiceRules, OlderRemoteComponentReadsItsKeysTakesDefaultsAndStopsAtABadNumber) {
  Boot();
  WriteFile("remote_config.json", R"({"game_banner": true, "immer_main_menu": false, "gameplay_TimerAd": 90,
                                       "player_max_health": "lots"})");
  RemoteConfig& older = SceneObject::Create("Remote").Add<RemoteConfig>();
  // Set against the default of false, so the check below can tell a default that was written from
  // a field left alone.
  older.mrec_loading = true;
  older.FetchFireBase();
  Real(0.5f);
  EXPECT_TRUE(older.game_banner);
  EXPECT_TRUE(Logged("RemoteRC_game_banner True"));
  EXPECT_FALSE(older.mrec_loading) << "a missing key takes its default";
  EXPECT_TRUE(Logged("RemoteRC_mrec_loading Key Doen't exists"));
  EXPECT_FALSE(older.immer_main_menu);
  EXPECT_EQ(older.gameplay_TimerAd, 90);
  EXPECT_TRUE(Logged("RemoteRC_gameplay_TimerAd 90"));
  EXPECT_EQ(older.player_max_health, 800) << "an unreadable number ends the reading";
  EXPECT_EQ(older.dependencyStatus, "unavailable, other");
  // A later copy removes the registered one and stays unregistered itself.
  Ref<SceneObject> first(&older.Owner());
  SceneObject::Create("Remote2").Add<RemoteConfig>();
  // The first component is gone after this frame, so `older` must not be used from here on. The
  // Ref turns false when its object is destroyed, which makes it the way to check the removal.
  Real(0.02f);
  EXPECT_FALSE(first);
  EXPECT_EQ(RemoteConfig::Instance(), nullptr);
}

TEST_F(ServiceRules, DeviceListSetsTheLogFilter) {
  Boot();
  FetchAndCopy(*this, R"({"deviceIds": ["other", "device-under-test"]})");
  // The fixture starts the filter at Info, so Debug for a listed device and Warning for an
  // unlisted one are both real changes. The device is found although it is second in the list.
  EXPECT_EQ(Log::Filter(), LogLevel::Debug);
  EXPECT_TRUE(Logged("Id Found Enabling All logs."));
  FetchAndCopy(*this, R"({"deviceIds": []})");
  EXPECT_EQ(Log::Filter(), LogLevel::Warning);
  FetchAndCopy(*this, R"({"deviceIds": "abc"})");
  EXPECT_TRUE(QuorvRemoteConfig::deviceIds.empty()) << "a text that is not a list is malformed";
}

// Device tiers.

struct TierCase {
  const char* name;
  int memory, graphics;
  // A fraction from 0 to 1, while the template's threshold is in percent: 0.15 is 15, under the
  // mark of 20. A level of -1 means unknown.
  float battery;
  // What a low reading sets off, as a pair: the first flag marks the device as low-end, the second
  // limits its ads.
  DeviceLowMemorySettings memoryMarks, batteryMarks;
  // From here on, the flags expected in AdConstants after the pass.
  bool lowEnd, limit;
  bool banner, adaptive, admobAppOpen;
  int delay;
};

class DeviceTiers : public ServicesFixture, public ::testing::WithParamInterface<TierCase> {};

// Builds settings whose three blocks can be told apart by their delay: 1 for all devices, 5 for
// low-end, 9 for limited ads. The delay a test ends with thus names the block that was applied
// last. The all-devices block leaves the adaptive banner and the second app-open ad unset, and a
// case shows whether those two keep an earlier block's values.
AdsSettings TierTemplate(const TierCase& c) {
  AdsSettings s;
  AndroidDevice e;
  e.os = AndroidOS::Android_11;
  e.deviceHardware.threshold_SystemMemory = 2048;
  e.deviceHardware.onLowMemorySettings = c.memoryMarks;
  e.deviceHardware.threshold_GraphicsMemory = 512;
  e.deviceHardware.threshold_BatteryLevel = 20;
  e.deviceHardware.onLowBatterySettings = c.batteryMarks;
  s.deviceSettings.androidSettings = {e};
  AdsControl all;
  all.banner = all.native = all.interstitialAd = all.RewardedAd = all.ApplovinAppOpenAd = true;
  all.AdDelay = 1;
  s.deviceSettings.allDevicesSettings = all;
  AdsControl lowEnd;
  lowEnd.banner = true;
  lowEnd.adaptiveBanner = true;
  lowEnd.AdDelay = 5;
  s.deviceSettings.lowEndDeviceSettings = lowEnd;
  AdsControl limit;
  limit.adaptiveBanner = false;
  limit.AdmobAppOpenAd = true;
  limit.AdDelay = 9;
  s.deviceSettings.limitadsettings = limit;
  return s;
}

TEST_P(DeviceTiers, Classify) {
  const TierCase& c = GetParam();
  // The text has to resolve to Android 11, the one entry in the template. All device values are
  // set before ApplyDeviceSettings, which classifies by them.
  SystemInfo::SetOperatingSystem("Android OS 11 / API-30");
  SystemInfo::SetSystemMemoryMb(c.memory);
  SystemInfo::SetGraphicsMemoryMb(c.graphics);
  SystemInfo::SetBatteryLevel(c.battery);
  SceneObject& o = SceneObject::Create("Device");
  DeviceSettingsManager& m = o.Add<DeviceSettingsManager>();
  m._adsSettingsPrefab = TierTemplate(c);
  m.ApplyDeviceSettings();
  EXPECT_EQ(AdConstants::isLowEndDevice, c.lowEnd);
  EXPECT_EQ(AdConstants::limitAds, c.limit);
  EXPECT_EQ(AdConstants::showBannerAd, c.banner);
  EXPECT_EQ(AdConstants::showAdaptiveBannerAd, c.adaptive);
  EXPECT_EQ(AdConstants::showAdmobAppOpen, c.admobAppOpen);
  EXPECT_EQ(AdConstants::adDelay, c.delay);
}

// Graphics memory is 4000 against a mark of 512 in every case, so system memory and battery alone
// decide. In LimitByBattery the limit block sets a delay of 9 and the all-devices block then puts
// 1 over it. In BothMarks that second step is left out and 9 stays. The trailing lambda names each
// test after its case, so case names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DeviceTiers,
    ::testing::Values(
        // Exactly at the threshold counts as low; the all-devices block then overwrites eight switches.
        TierCase{"LowEndAtThreshold", 2048, 4000, 1, {true, false}, {}, true, false, true, true, false, 1},
        // Low battery marks limit-ads: the adaptive banner and second app-open keep the limit block's values.
        TierCase{"LimitByBattery", 3000, 4000, 0.15f, {}, {false, true}, false, true, true, false, true, 1},
        // Both marks: the limit block wins and the all-devices block is not applied.
        TierCase{"BothMarks", 1000, 4000, 0.1f, {true, false}, {false, true}, true, true, false, false, true, 9},
        // Nothing fires: only the all-devices block applies over the built-in flags.
        TierCase{"Healthy", 8000, 4000, 1, {true, false}, {false, true}, false, false, true, true, true, 1},
        // An unknown battery level counts as low.
        TierCase{"UnknownBattery", 8000, 4000, -1, {}, {false, true}, false, true, true, false, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceRules, DeviceSettingsTextSkipsBadEntriesAndTakesNumbers) {
  SystemInfo::SetOperatingSystem("Android OS 9.0");
  SystemInfo::SetSystemMemoryMb(1000);
  auto parsed = DeviceSettingsManager::Parse(R"({"platform": 0, "androidSettings": [
      {"os": "Android_13", "deviceHardware": {}},
      {"os": 8, "deviceHardware": {"threshold_SystemMemory": 1500, "onLowMemorySettings": {"lowEndDevice": true}}},
      {"os": "Any"}],
    "allDevicesSettings": {"banner": true, "AdDelay": 4}})");
  ASSERT_TRUE(parsed);
  // Three entries go in and two come out. The one named "Android_13" is dropped, the numeric 8
  // becomes Android_9_0 at index 0, and "Any" moves up to index 1. There the memory threshold is
  // the default 2048, not the 1500 of its neighbour.
  ASSERT_EQ(parsed->androidSettings.size(), 2u);
  EXPECT_EQ(parsed->androidSettings[0].os, AndroidOS::Android_9_0);
  EXPECT_EQ(parsed->androidSettings[0].deviceHardware.threshold_BatteryLevel, 20) << "the entry's default";
  EXPECT_EQ(parsed->androidSettings[1].deviceHardware.threshold_SystemMemory, 2048);
  EXPECT_FALSE(DeviceSettingsManager::Parse("{not json"));
  // A malformed text leaves the flags alone and start-up goes on.
  SceneObject& o = SceneObject::Create("Device");
  DeviceSettingsManager& m = o.Add<DeviceSettingsManager>();
  // The text breaks off inside a list, so parsing fails. The banner flag and the delay of 1
  // checked below are the values the fixture's reset left.
  m.deviceSettingsJson = "[1, 2";
  m.ApplyDeviceSettings();
  EXPECT_TRUE(AdConstants::showBannerAd);
  EXPECT_EQ(AdConstants::adDelay, 1);
  // The round trip of the template keeps its content.
  AdsSettings s;
  s.deviceSettings.androidSettings.push_back({AndroidOS::Android_12, {}});
  auto again = DeviceSettingsManager::Parse(AdsSettings::SaveJson(s.deviceSettings));
  ASSERT_TRUE(again);
  EXPECT_EQ(again->androidSettings.at(0).os, AndroidOS::Android_12);
}

TEST_F(ServiceRules, LowEndModelListIgnoresCase) {
  SystemInfo::SetDeviceModel("oppo cph1853 (emulated)");
  SceneObject& o = SceneObject::Create("Device");
  DeviceSettingsManager& m = o.Add<DeviceSettingsManager>();
  // The list is the one a default LowEndDevicesRoot holds, passed as JSON text. A match marks the
  // device as low-end but does not limit its ads.
  m.ApplyDeviceModelSettings(AdsSettings::SaveLowEndJson(LowEndDevicesRoot{}));
  EXPECT_TRUE(AdConstants::isLowEndDevice);
  EXPECT_FALSE(AdConstants::limitAds);
}

// Native pop-ups.

TEST_F(ServiceRules, DialogAnswersArriveOnceByRequestId) {
  Boot();
  // Counters instead of flags, so an answer delivered twice shows up.
  int falses = 0, trues = 0;
  NativePopups::ShowConfirm("Quit?", "Really?", "Yes", "No", [&](bool v) { (v ? trues : falses)++; });
  ASSERT_TRUE(Dialogs().Current());
  EXPECT_TRUE(Dialogs().Press(1));
  EXPECT_EQ(falses, 0) << "answers come in a later frame";
  Real(0.06f);
  EXPECT_EQ(falses, 1);
  // Registers callbacks without opening a dialog, so the test can hand in the answer itself as
  // "id|answer" text. The first result uses the id up; the same text sent again finds no request
  // and trues stays at 1.
  std::string id = NativePopups::NewRequest(
      nullptr, [&](bool v) { (v ? trues : falses)++; }, nullptr);
  SceneObject& bridge = SceneObject::Create("Bridge");
  NativePopups& popups = bridge.Add<NativePopups>();
  popups.OnConfirmResult(id + "|OK");
  popups.OnConfirmResult(id + "|OK");
  EXPECT_EQ(trues, 1);
  // With the bar in first place there is no id to split off, so the whole text comes back as the
  // first part and the second is empty.
  auto [whole, empty] = NativePopups::SplitPayload("|x");
  EXPECT_EQ(whole, "|x");
  EXPECT_EQ(empty, "");
  bool promptOk = true;
  std::string text = "unset";
  std::string pid = NativePopups::NewRequest(nullptr, nullptr, [&](bool ok, const std::string& t) {
    promptOk = ok;
    text = t;
  });
  // A payload with no bar carries no answer and counts as a cancel with empty text. Both variables
  // start with other values, so this also proves that the callback ran.
  popups.OnPromptResult(pid);
  EXPECT_FALSE(promptOk);
  EXPECT_EQ(text, "");
  // A prompt answers its text entry's text with the positive button only.
  for (auto [button, wantOk, wantText] : {std::tuple{0, true, "Sam"}, std::tuple{1, false, ""}}) {
    NativePopups::ShowPrompt("Name", "Your name", "OK", "Cancel", [&](bool ok, const std::string& t) {
      promptOk = ok;
      text = t;
    });
    ASSERT_TRUE(Dialogs().Current());
    EXPECT_TRUE(Dialogs().Current()->textField);
    EXPECT_EQ(Dialogs().Current()->hint, "Your name");
    // "Sam" is passed with either button. The cancel button must drop it, which is why the second
    // case expects an empty text.
    Dialogs().Press(button, "Sam");
    Real(0.06f);
    EXPECT_EQ(promptOk, wantOk);
    EXPECT_EQ(text, wantText);
  }
  // Opening a dialog draws nothing from the game's random numbers, so play goes on as it would have without it.
  Random::Shared().Seed(7);
  // A twin with the same seed. If opening a dialog drew even one number, the shared generator
  // would be a step ahead and the two next values would differ.
  Random untouched(7);
  NativePopups::ShowAlert("Note", "Saved", "OK", [] {});
  NativePopups::ShowConfirm("Rate?", "Enjoying it?", "Yes", "No", [](bool) {});
  EXPECT_EQ(Random::Shared().NextU32(), untouched.NextU32());
  // Both dialogs are still waiting, and each press answers one of them.
  for (int i = 0; i < 2; ++i) EXPECT_TRUE(Dialogs().Press(0));
  Real(0.06f);
  // A cancelled confirm delivers nothing.
  NativePopups::ShowConfirm("a", "b", "Yes", "No", [&](bool) { ++trues; });
  EXPECT_TRUE(Dialogs().Cancel());
  Real(0.1f);
  // The 1 is left from the bridge answer further up, so an unchanged count means the cancelled
  // confirm stayed silent.
  EXPECT_EQ(trues, 1);
}

TEST_F(ServiceRules, OfflineAlertReturnsAtEachTryAgain) {
  Boot();
  Reachability::Set(NetworkReachability::NotReachable);
  SceneObject::Create("Check").Add<InternetCheck>();
  Real(0.1f);
  ASSERT_TRUE(Dialogs().Current());
  EXPECT_EQ(Dialogs().Current()->title, "No Internet Connection");
  EXPECT_EQ(Dialogs().Current()->message, "Check Your Internet Connection And Try Again.");
  // It can't be dismissed, so the button is the one way on, and each press checks the connection
  // again.
  EXPECT_FALSE(Dialogs().Current()->cancelable);
  Dialogs().Press(0);
  Real(0.1f);
  // Shown counts every dialog opened so far: the first alert and its return after the press made
  // while still offline.
  EXPECT_EQ(Dialogs().Shown(), 2);
  Reachability::Set(NetworkReachability::ViaLocalAreaNetwork);
  Dialogs().Press(0);
  // The alert came back within 0.1 s before, so 0.5 s without a third one shows that the check has
  // ended.
  Real(0.5f);
  EXPECT_FALSE(Dialogs().Current());
  EXPECT_EQ(Dialogs().Shown(), 2);
}

struct PermissionCase {
  // API level 33 (Android 13) is the first where notifications need a permission asked at run
  // time.
  int api, countBefore;
  bool asks;
  int countAfter;
};

class Permission : public ServicesFixture, public ::testing::WithParamInterface<PermissionCase> {};

TEST_P(Permission, AskedAtFirstAndEveryFifthStart) {
  const PermissionCase& c = GetParam();
  Boot();
  SystemInfo::SetApiLevel(c.api);
  // The key is spelled this way in storage, so the spelling has to stay as it is for saved counts
  // to be found.
  Preferences::SetInt("PremissionCount", c.countBefore);
  SceneObject::Create("Permission").Add<Quorv_NotificationPermission>();
  Real(0.1f);
  auto& p = static_cast<OfflineNotificationPermission&>(*SdkRegistry::Get<NotificationPermission>());
  EXPECT_EQ(p.requests, c.asks ? 1 : 0);
  EXPECT_EQ(AdConstants::IsAdWasShowing, c.asks);
  EXPECT_EQ(Preferences::GetInt("PremissionCount", 0), c.countAfter);
}

// The request is made when the count before the start is a multiple of five: 0 and 5 ask, 1 and 4
// do not. The count goes up by one either way. Below API 33 nothing is asked and the count stays
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, Permission,
                         ::testing::Values(PermissionCase{33, 0, true, 1}, PermissionCase{33, 1, false, 2},
                                           PermissionCase{33, 4, false, 5}, PermissionCase{33, 5, true, 6},
                                           PermissionCase{32, 0, false, 0}));

TEST_F(ServiceRules, GrantedPermissionOnlyCounts) {
  Boot();
  SystemInfo::SetApiLevel(34);
  auto& p = static_cast<OfflineNotificationPermission&>(*SdkRegistry::Get<NotificationPermission>());
  // Must be set before the component is added, because it looks at the status when it starts.
  p.status = PermissionStatus::Granted;
  SceneObject::Create("Permission").Add<Quorv_NotificationPermission>();
  Real(0.1f);
  EXPECT_EQ(p.requests, 0);
  EXPECT_FALSE(AdConstants::IsAdWasShowing);
  EXPECT_EQ(Preferences::GetInt("PremissionCount", 0), 1);
}

/// Answers one GET with a fixed body.
class OneShotServer {
 public:
  // The port is left at 0, so the system picks a free one and getsockname reads it back; tests
  // running side by side can't collide. The thread copies the body, as the parameter is gone once
  // the constructor returns. It also holds `this`, so the object must stay where it was built.
  explicit OneShotServer(std::string body) {
    fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t len = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
    port = ntohs(a.sin_port);
    ::listen(fd, 1);
    thread = std::thread([this, body] {
      int c = ::accept(fd, nullptr, nullptr);
      // Reached when the destructor shuts the socket down before a client came.
      if (c < 0) return;
      char buf[2048];
      ssize_t n = ::recv(c, buf, sizeof buf - 1, 0);
      path = n > 0 ? std::string(buf, static_cast<size_t>(n)) : "";
      std::string reply =
          "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
      ::send(c, reply.data(), reply.size(), 0);
      ::close(c);
    });
  }
  // On Linux the shutdown wakes an accept that is still waiting; without it, join would hang when
  // no request was made. The descriptor is closed only after the thread has ended and can't use it
  // any more.
  ~OneShotServer() {
    ::shutdown(fd, SHUT_RDWR);
    thread.join();
    ::close(fd);
  }
  int fd = -1, port = 0;
  // The whole request text, not just its path. It is filled before the reply is sent, so it is
  // there once the client has its answer.
  std::string path;
  std::thread thread;
};

TEST_F(ServiceRules, CountryLookupOverLoopbackAndOffline) {
  HttpClient http;
  engine.AddModule(&http);
  WriteFile("services.json", "{}");
  // Repeats the steps of Boot by hand, because Boot installs the services without an HTTP client.
  OfflineServices::Install(engine, {.dataFolder = data.string(), .profileFolder = "", .http = &http});
  if (SceneManager::Count() == 0) SceneManager::Register("Scene0", [](Scene&) {});
  SceneManager::Register(SceneManager::NameAt(0), [](Scene&) {});
  engine.LoadSceneNow(SceneManager::NameAt(0), false);
  CountryChecker::russiaCountry = false;
  {
    OneShotServer server("RU\n");
    SceneObject& o = SceneObject::Create("Country");
    // Set once the server has its port and before the component that uses the address is added.
    ServicesSettings::Current().countryUrl = "http://127.0.0.1:" + std::to_string(server.port) + "/";
    CountryChecker& c = o.Add<CountryChecker>();
    // The answer comes over a real socket, so simulated frames alone would run out before it
    // arrives. The 5 ms sleeps give it up to about 1.5 s of real time.
    for (int i = 0; i < 300 && !c.Finished(); ++i) {
      engine.Frame(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(c.Finished());
    EXPECT_TRUE(CountryChecker::russiaCountry);
    // The address ends in a slash and the request still has just one. The closing space shows that
    // the path ends after "country".
    EXPECT_NE(server.path.find("GET /country "), std::string::npos);
  }
  CountryChecker::russiaCountry = false;
  // The answer "RU" with a line break set the flag, but this text does not.
  CountryChecker::OnAnswer(true, " ru ", "");
  EXPECT_FALSE(CountryChecker::russiaCountry);
  {
    // A request that fails (here nobody listens any more) is a warning, and the flag stays.
    int port = OneShotServer("").port;
    ServicesSettings::Current().countryUrl = "http://127.0.0.1:" + std::to_string(port);
    CountryChecker& c = SceneObject::Create("Refused").Add<CountryChecker>();
    for (int i = 0; i < 300 && !c.Finished(); ++i) {
      engine.Frame(0.02f);
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(c.Finished());
    bool warned = false;
    for (auto& [level, line] : logged)
      warned |= level == LogLevel::Warning && line.starts_with("Error fetching country: ");
    EXPECT_TRUE(warned);
    EXPECT_FALSE(CountryChecker::russiaCountry);
  }
  ServicesSettings::Current().countryUrl.clear();
  // No address set: nothing leaves the machine, the error is logged and the flag stays.
  SceneObject::Create("Offline").Add<CountryChecker>();
  // No frame has run since the component was added, so the error is logged during the add itself.
  EXPECT_TRUE(Logged("Error fetching country: no country service address is set"));
  EXPECT_FALSE(CountryChecker::russiaCountry);
  // The client lives on this test's stack, while the engine belongs to the fixture and outlives
  // it. It has to be out of the engine before the test returns.
  engine.Shutdown();
  engine.RemoveModule(&http);
}

TEST_F(ServiceRules, AttributionSubscriptionsNeedAConnectedInitializer) {
  Boot(0, R"({"tenjinKey": "K3Y0F7HEATTR1BUT1ONSERV1CE000042"})");
  auto& attribution = static_cast<OfflineAttribution&>(*SdkRegistry::Get<InstallAttribution>());
  TenjinSdkInitializer::AdmobBannerSubscription("unit-a");
  // With no initializer in the scene the subscription is dropped, not kept for later: the list of
  // calls below has no trace of it.
  EXPECT_TRUE(attribution.subscriptions.empty());
  SceneObject::Create("Attribution").Add<TenjinSdkInitializer>();
  Real(0.05f);
  EXPECT_EQ(attribution.apiKey, "K3J1X7IAZOHO9ZKR7WIXCQG9HN944180") << "the client is made for the settings' key";
  EXPECT_EQ(attribution.calls,
            (std::vector<std::string>{"SetApiKey", "SetAppStore", "Start", "SubscribeAdImpressions"}));
  EXPECT_EQ(attribution.starts, 1);
  EXPECT_EQ(attribution.appStore, "googleplay");
  TenjinSdkInitializer::AdmobAdaptiveBannerViewSubscription("unit-b");
  EXPECT_EQ(attribution.subscriptions.back(), "admob_adaptive_banner:unit-b");
  EXPECT_FALSE(GoogleAppTrackingConstants::hasShownGpAppTrackiing());
  GoogleAppTrackingConstants::setAppTracking(true);
  // Reopening the preferences before the read shows that the flag was stored and not just held in
  // memory.
  prefs.Reopen();
  EXPECT_TRUE(GoogleAppTrackingConstants::hasShownGpAppTrackiing());
}

}  // namespace
}  // namespace bay

#include "services/ads/native_ad_board.h"

namespace bay {
namespace {

TEST_F(ServiceRules, NativeAdBoardRearmsAndHidesItsBigPictureBehindALogo) {
  Boot();
  SceneObject& board = SceneObject::Create("Board");
  NativeAdHolder& holder = board.Add<NativeAdHolder>();
  NativeAdExitHandler& exit = board.Add<NativeAdExitHandler>();
  SceneObject& picture = SceneObject::Create("BigPicture", &board);
  CheckLogo& logo = picture.Add<CheckLogo>();
  EXPECT_EQ(logo.nativeAdHolder.Get(), &holder) << "found among the parents";
  EXPECT_EQ(logo.bigImgAlpha, 0);
  holder.adLoaded.Raise();
  Real(0.6f);
  EXPECT_EQ(logo.bigImgAlpha, 1) << "an ad without an icon picture shows the big picture";
  holder.iconHasPicture = true;
  holder.adLoaded.Raise();
  Real(0.6f);
  EXPECT_EQ(logo.bigImgAlpha, 0);
  // Exits come at 0 s and 3 s, so the re-arms are due at 7 s and 10 s. At 7.1 s there is one and
  // at 10.1 s there are two. The second exit neither restarts nor cancels the first one's wait.
  exit.PlayerLeft();
  Real(3);
  exit.PlayerLeft();
  Real(4.1f);
  EXPECT_EQ(holder.rearms, 1);
  Real(3);
  EXPECT_EQ(holder.rearms, 2) << "each exit re-arms once, 7 s later";
}

}  // namespace
}  // namespace bay
