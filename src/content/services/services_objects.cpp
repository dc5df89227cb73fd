#include "content/services/services_objects.h"

#include "content/services/services_overlay.h"

#include "hud/panels/universal_yes_no_panel.h"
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

SceneObject& BuildGameplayServices() {
  SceneObject& root = SceneObject::Create("GameplayServices");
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

  SceneObject& breakRoot = SceneObject::Create("InGameAd", &root);
  InGameAd& adBreak = breakRoot.Add<InGameAd>();
  adBreak.adLoadingPanel = &Child(breakRoot, "AdLoadingPanel");
  adBreak.adBreakPanel = &Child(breakRoot, "AdBreakPanel");
  adBreak.adCounter = &Child(breakRoot, "AdCounter");

  SceneObject& rate = SceneObject::Create("RateUsPopup", &root);
  RateUsPopup& popup = rate.Add<RateUsPopup>();
  popup.rateUsBG = &Child(rate, "RateUsBG");
  popup.rateUsPanel = &Child(*popup.rateUsBG, "RateUsPanel");
  popup.thankYouPanel = &Child(rate, "ThankYouPanel");
  for (int i = 0; i < RateUsPopup::kStarCount; ++i)
    popup.stars.push_back(&Child(*popup.rateUsPanel, ("Star" + std::to_string(i)).c_str()));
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
