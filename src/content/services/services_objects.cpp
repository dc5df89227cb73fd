#include "content/services/services_objects.h"

#include "content/services/services_overlay.h"

#include "content/ui/theme.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "runtime/threading/main_thread_executer.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ads_manager.h"
#include "services/ads/device_settings_manager.h"
#include "services/ads/helpfull_ads_manager.h"
#include "services/ads/in_game_ad.h"
#include "services/ads/offline_ads_fullscreen.h"
#include "services/ads/quorv_admob.h"
#include "services/ads/testing_ads.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/analytics/quorv_session_analytics_manager.h"
#include "services/analytics/tenjin_sdk_initializer.h"
#include "services/device/services_settings.h"
#include "services/help/free_money_manager.h"
#include "services/prompts/country_checker.h"
#include "services/prompts/firebase_manager.h"
#include "services/prompts/internet_check.h"
#include "services/prompts/native_popups.h"

namespace bay::services_content {

namespace {

constexpr int kServicesSortOrder = 150;  ///< Above the HUD's modal question (100), below the ads overlay.
constexpr Vec2 kCenter{0.5f, 0.5f};

/// A panel that appears unasked over play frees a captured mouse and holds back the game's keys while it shows.
void Modal(SceneObject& panel) {
  panel.Add<FreesCursor>();
  panel.Add<HoldsGameKeys>();
}

AdsControl AllOn(int delay) {
  AdsControl c;
  c.AdDelay = delay;
  c.banner = c.adaptiveBanner = c.native = c.staticAd = c.interstitialAd = c.RewardedAd = c.RewardedInterstitialAd =
      c.ApplovinAppOpenAd = c.AdmobAppOpenAd = true;
  return c;
}

SceneObject& Child(SceneObject& parent, const char* name, bool active = false) {
  SceneObject& o = SceneObject::Create(name, &parent);
  o.SetActive(active);
  return o;
}

}  // namespace

AdsSettings ShippedAdsSettings() {
  AdsSettings s;
  DeviceSettings& d = s.deviceSettings;
  AndroidDevice any;
  any.os = AndroidOS::Any;
  any.deviceHardware.threshold_SystemMemory = 2048;
  any.deviceHardware.onLowMemorySettings = {true, false};
  any.deviceHardware.threshold_GraphicsMemory = 512;
  any.deviceHardware.onlowGraphicsMemorySettings = {true, false};
  any.deviceHardware.threshold_BatteryLevel = 20;
  any.deviceHardware.onLowBatterySettings = {false, true};
  d.androidSettings.push_back(any);
  d.allDevicesSettings = AllOn(1);
  // Weak devices keep rewarded ads (they pay the player) and lose the heavy formats.
  d.lowEndDeviceSettings = AllOn(2);
  d.lowEndDeviceSettings.native = d.lowEndDeviceSettings.ApplovinAppOpenAd = d.lowEndDeviceSettings.AdmobAppOpenAd =
      false;
  d.limitadsettings = AllOn(3);
  d.limitadsettings.staticAd = d.limitadsettings.ApplovinAppOpenAd = false;
  d.lowMemorySettings = AllOn(2);
  d.lowMemorySettings.native = false;
  return s;
}

SceneObject& BuildAdsObject() {
  SceneObject& ads = SceneObject::Create("AdsPrefab");
  ads.Add<AdsPrefabController>();
  ads.Add<MainThreadExecuter>();
  SceneObject::Create(NativePopups::BridgeGoName, &ads).Add<NativePopups>();
  AdsManager& facade = ads.Add<AdsManager>();
  facade.adBreakPanel = &Child(ads, "AdBreakCanvas");
  AdController& controller = ads.Add<AdController>();
  controller.adStatus =
      ServicesSettings::Current().liveAds ? AdController::AdStatus::Live : AdController::AdStatus::Test;
  ads.Add<DeviceSettingsManager>()._adsSettingsPrefab = ShippedAdsSettings();
  ads.Add<QuorvAdmob>();
  ads.Add<TenjinSdkInitializer>();
  ads.Add<FirebaseManager>();
  QuorvAnalysisManager& analysis = ads.Add<QuorvAnalysisManager>();
  analysis.adController = &controller;
  analysis.analyticsType = AnalyticsType::HOST;
  ads.Add<QuorvSessionAnalyticsManager>().SetAll(true);
  ads.Add<InternetCheck>();
  ads.Add<Quorv_NotificationPermission>();
  ads.Add<CountryChecker>();
  BuildServicesOverlay();
  return ads;
}

namespace {

/// Left of the wallet, so the offer sits by the money it adds to.
void FreeMoneyButton(SceneObject& hudPanel) {
  using namespace theme;
  constexpr float kWalletWidth = 540, kGap = 20;
  constexpr Vec2 kSize{190, kTopBarHeight};
  Button& button = MakeButton(hudPanel, "FreeMoneyButton", "Free", ButtonStyle::Primary, {1, 1},
                              {-kMargin - kWalletWidth - kGap - kSize.x / 2, -kMargin - kSize.y / 2}, kSize,
                              static_cast<int>(Icon::Coin));
  // The plain kind: the yes/no question stops game time, which the improved kind needs to come back.
  SceneObject& holder = SceneObject::Create("FreeMoney", &hudPanel);
  FreeMoneyManager& free = holder.Add<FreeMoneyManager>();
  free.MoneyButton = button.Owner();
  Ref<FreeMoneyManager> handle(free);
  button.authoredClick.Add(nullptr, 0, [handle] {
    if (FreeMoneyManager* f = handle.Get()) f->ButtonClick();
  });
}

}  // namespace

SceneObject& BuildGameplayServices(SceneObject* hudPanel) {
  using namespace theme;
  if (hudPanel) FreeMoneyButton(*hudPanel);
  // One canvas above the HUD and its modal question: the break and the rate popup appear unasked in play.
  SceneObject& root = MakeCanvas("GameplayServices", kServicesSortOrder);
  if (!UniversalYesNoPanel::Instance()) root.Add<UniversalYesNoPanel>();
  SceneObject& helpRoot = SceneObject::Create("HelpfullAdsManager", &root);
  auto message = [&](HelpfulAds& h, const char* text) { h.Message = text; };
  message(SceneObject::Create("Heal", &helpRoot).Add<HealingAds>(), "Watch a video to restore your health?");
  message(SceneObject::Create("Time", &helpRoot).Add<TimeAds>(), "Watch a video to get more time?");
  message(SceneObject::Create("Stamina", &helpRoot).Add<SecondBreathAds>(), "Watch a video to restore your stamina?");
  message(SceneObject::Create("VehicleRepair", &helpRoot).Add<RepairAds>(), "Watch a video to repair your vehicle?");
  message(SceneObject::Create("Ammo", &helpRoot).Add<AmmoAds>(), "Watch a video to get ammo?");
  MoneyAds& money = SceneObject::Create("FreeMoney", &helpRoot).Add<MoneyAds>();
  money.AdsType = HelpfullAdsType::FreeMoney;
  money.Message = "Watch a video to get 300 money?";
  MoneyAds& gems = SceneObject::Create("FreeGems", &helpRoot).Add<MoneyAds>();
  gems.AdsType = HelpfullAdsType::FreeGems;
  gems.ByGems = true;
  gems.AddedMoney = 5;
  gems.Message = "Watch a video to get 5 gems?";
  helpRoot.Add<HelpfullAdsManager>().HelpTimerLength = 60;

  // The timed ad break: a loading cover, then a card whose button shows the interstitial.
  SceneObject& breakRoot = Fill("InGameAd", root);
  InGameAd& adBreak = breakRoot.Add<InGameAd>();
  SceneObject& loading = Fill("AdLoadingPanel", breakRoot);
  Veil(loading);
  Modal(loading);
  AddLabel(loading, "Caption", "Loading ad…", kCenter, kCenter, {0, 0}, {900, 80}, kHeadingSize);
  loading.SetActive(false);
  SceneObject& breakPanel = Fill("AdBreakPanel", breakRoot);
  Veil(breakPanel);
  Modal(breakPanel);
  SceneObject& breakCard = Element("AdBreakCard", breakPanel, {1, 0.5f}, {1, 0.5f}, {-kMargin - 60, 0}, {700, 420},
                                   {1, 0.5f});
  Panel(breakCard);
  AddLabel(breakCard, "Title", "Time for a short break", {0, 1}, {1, 1}, {0, -40}, {-60, 70}, kHeadingSize,
           TextAnchor::MiddleCenter, {0.5f, 1})
      .face = FontFace::Bold;
  AddLabel(breakCard, "Message", "A short ad keeps the game free.", {0, 0}, {1, 1}, {0, 20}, {-80, -240}, kBodySize);
  Button& carryOn = MakeButton(breakCard, "ContinueButton", "Continue", ButtonStyle::Primary, {0.5f, 0}, {0, 90},
                               {420, kButtonHeight}, static_cast<int>(Icon::Play));
  Ref<InGameAd> breakHandle(adBreak);
  carryOn.authoredClick.Add(nullptr, 0, [breakHandle] {
    if (InGameAd* a = breakHandle.Get()) a->ShowTimerInterstitial();
  });
  breakPanel.SetActive(false);
  SceneObject& counter = Element("AdCounter", breakRoot, kCenter, kCenter, {0, 0}, {300, 200});
  Label(counter, "", kDisplaySize, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  counter.SetActive(false);
  adBreak.adLoadingPanel = loading;
  adBreak.adBreakPanel = breakPanel;
  adBreak.adCounter = counter;

  // The rate popup: five stars and a way out; the thank-you card after a low rating.
  SceneObject& rate = Fill("RateUsPopup", root);
  RateUsPopup& popup = rate.Add<RateUsPopup>();
  SceneObject& bg = Fill("RateUsBG", rate);
  Veil(bg);
  Modal(bg);
  SceneObject& panel = Element("RateUsPanel", bg, kCenter, kCenter, {0, 0}, {900, 440});
  Panel(panel);
  AddLabel(panel, "Title", "Enjoying Bayline?", {0, 1}, {1, 1}, {0, -40}, {-60, 70}, kHeadingSize,
           TextAnchor::MiddleCenter, {0.5f, 1})
      .face = FontFace::Bold;
  Ref<RateUsPopup> popupHandle(popup);
  for (int i = 0; i < RateUsPopup::kStarCount; ++i) {
    Button& star = MakeButton(panel, "StarButton" + std::to_string(i), "", ButtonStyle::Icon, kCenter,
                              {(static_cast<float>(i) - 2) * 140, 0}, {120, 120}, static_cast<int>(Icon::Star));
    star.authoredClick.Add(nullptr, 0, [popupHandle, i] {
      if (RateUsPopup* p = popupHandle.Get()) p->StarClick(i);
    });
    SceneObject& lit = Element("Star" + std::to_string(i), star.Owner(), kCenter, kCenter, {0, 0}, {120, 120});
    AddIcon(lit, "Lit", Icon::Star, kCenter, {0, 0}, 100, Rgba(palette::kUiAccent)).raycastTarget = false;
    lit.SetActive(false);
    popup.stars.push_back(lit);
  }
  Button& later = MakeButton(panel, "LaterButton", "Later", ButtonStyle::Secondary, {0.5f, 0}, {0, 80},
                             {360, kButtonHeight}, static_cast<int>(Icon::Close));
  auto close = [popupHandle] {
    if (RateUsPopup* p = popupHandle.Get()) p->Close();
  };
  later.authoredClick.Add(nullptr, 0, close);
  bg.SetActive(false);
  SceneObject& thanks = Fill("ThankYouPanel", rate);
  Veil(thanks);
  Modal(thanks);
  SceneObject& thanksCard = Element("ThankYouCard", thanks, kCenter, kCenter, {0, 0}, {800, 360});
  Panel(thanksCard);
  AddLabel(thanksCard, "Title", "Thank you for your rating!", {0, 1}, {1, 1}, {0, -50}, {-60, 70}, kHeadingSize,
           TextAnchor::MiddleCenter, {0.5f, 1});
  Button& ok = MakeButton(thanksCard, "CloseButton", "Close", ButtonStyle::Primary, {0.5f, 0}, {0, 80},
                          {360, kButtonHeight}, static_cast<int>(Icon::Check));
  ok.authoredClick.Add(nullptr, 0, close);
  thanks.SetActive(false);
  popup.rateUsBG = bg;
  popup.rateUsPanel = panel;
  popup.thankYouPanel = thanks;
  // Both may come with the same minute of play: the break, which stops the game, is drawn above the popup.
  breakRoot.transform.SetSiblingIndex(rate.transform.SiblingIndex() + 1);
  return root;
}

void RegisterAdsTestScene() {
  SceneManager::Register("AdsTest", [](Scene&) {
    SceneObject& harness = SceneObject::Create("AdsHarness");
    harness.Add<TestingAds>();
    harness.Add<PluginCallbacksTest>();
    SceneObject& house = SceneObject::Create("HouseAds");
    SceneObject& full = SceneObject::Create("OfflineFullscreen", &house);
    full.Add<OfflineAdsFullscreen>().CloseButton = &Child(full, "CloseButton");
    SceneObject& link = SceneObject::Create("ExternalLinkFullscreen", &house);
    link.Add<ExternalLinkFullscreen>().CloseButton = &Child(link, "CloseButton");
    house.SetActive(false);
    OfflineAdsBanner& banner = SceneObject::Create("OfflineBanner").Add<OfflineAdsBanner>();
    banner.Land = "house_banner_land";
    banner.Port = "house_banner_port";
    SceneObject::Create("StandaloneBanner").Add<BannerAdController>();
    SceneObject::Create("RewardedButton").Add<RewardedAds>();
    SceneObject& board = SceneObject::Create("NativeAdBoard");
    board.Add<NativeAdHolder>();
    board.Add<NativeAdExitHandler>();
    board.Add<CheckLogo>();
    SceneObject& free = SceneObject::Create("FreeMoneyButtonHolder");
    free.Add<FreeMoneyManagerImproved>().MoneyButton = &Child(free, "FreeMoneyButton", true);
  });
}

}  // namespace bay::services_content
