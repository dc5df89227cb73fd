#include "content/services/ads_test_scene.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include <fmt/format.h>

#include "content/art/textures.h"
#include "content/services/ad_boards.h"
#include "content/services/services_objects.h"
#include "content/ui/theme.h"
#include "hud/menus/back_button.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/mesh_data.h"
#include "platform/system/system_info.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "services/ads/native_ad_board.h"
#include "services/ads/offline_ads_fullscreen.h"
#include "services/ads/testing_ads.h"
#include "services/help/free_money_manager.h"
#include "services/prompts/firebase_manager.h"
#include "services/remote/remote_config.h"

namespace bay::services_content {

namespace {

using theme::kCenter;

constexpr int kHouseAdSortOrder = 60;  ///< Above the harness and its waiting panel.

/// A wide picture for the house banner: the board's ground colour, its white star at the left and the yellow band.
ImageData HouseBannerPicture(int width, int height) {
  ImageData image = textures::Blank(width, height, palette::kUiAccent);
  ImageData star = textures::MakeIcon(textures::Icon::Star, height * 3 / 4);
  const int off = (height - star.height) / 2;
  for (int y = 0; y < star.height; ++y)
    for (int x = 0; x < star.width; ++x) {
      const uint8_t* src = &star.pixels[static_cast<size_t>(y * star.width + x) * 4];
      uint8_t* dst = &image.pixels[static_cast<size_t>((y + off) * width + x + off) * 4];
      const float a = src[3] / 255.0f;
      for (int c = 0; c < 3; ++c) dst[c] = static_cast<uint8_t>(dst[c] * (1 - a) + 255 * a);
    }
  const palette::Srgb band = palette::kUiStar;
  for (int y = height / 8; y < height / 4; ++y)
    for (int x = height; x < width - height / 4; ++x) {
      uint8_t* dst = &image.pixels[static_cast<size_t>(y * width + x) * 4];
      dst[0] = band.r;
      dst[1] = band.g;
      dst[2] = band.b;
    }
  return image;
}

/// A full-screen house ad: a shaded page with a card, the board's poster as the ad's click, and the close button
/// that the ad itself brings up after its wait. Built hidden under `house`.
template <class Ad>
Ad& HouseAd(SceneObject& house, const std::string& name, const std::string& title, const std::string& note) {
  using namespace theme;
  SceneObject& page = Fill(name, house);
  page.Add<Image>().color = {0.02f, 0.03f, 0.05f, 0.85f};  // takes the clicks meant for the harness below
  Ad& ad = page.Add<Ad>();
  SceneObject& card = Element("Card", page, kCenter, kCenter, {0, 0}, {900, 640});
  Panel(card);
  AddLabel(card, "Title", title, {0, 1}, {1, 1}, {0, -70}, {-240, 70}, kHeadingSize).face = FontFace::Bold;
  SceneObject& poster = Element(name + "Poster", card, kCenter, kCenter, {0, 0}, {320, 320});
  poster.Add<Image>().sprite = Sprite::FromImage(std::make_shared<ImageData>(Poster(256)), {}, 1, "house_ad");
  Ref<Ad> handle(ad);
  OnClick(poster.Add<Button>(), [handle] {
    if (Ad* a = handle.Get()) a->Click();
  });
  AddLabel(card, "Note", note, {0, 0}, {1, 0}, {0, 80}, {-80, 60}, kBodySize).color = Rgba(palette::kUiTextMuted);
  Button& close = MakeButton(card, name + "Close", "", ButtonStyle::Icon, {1, 1}, {-76, -76},
                             {kSmallButtonSize * 0.8f, kSmallButtonSize * 0.8f}, static_cast<int>(Icon::Close));
  OnClick(close, [handle] {
    if (Ad* a = handle.Get()) a->CloseButtonClick();
  });
  close.Owner().Add<BackButton>();  // the back key closes it too, once the ad brings its cross up
  close.Owner().SetActive(false);
  ad.CloseButton = close.Owner();
  page.SetActive(false);
  return ad;
}

/// The house ads, the house banner, the stand-alone banner of the second network and the rewarded button that only
/// logs, each with its buttons: a column under the MREC and a row under the harness's grid.
/// `first` is the column's top button and `step` the distance between columns (x) and rows (y).
void HouseAdsOfTheTestScene(SceneObject& canvas, Vec2 first, Vec2 step, Vec2 buttonSize) {
  using namespace theme;
  SceneObject& house = MakeCanvas("HouseAds", kHouseAdSortOrder);
  OfflineAdsFullscreen& full = HouseAd<OfflineAdsFullscreen>(house, "HouseAd", "Bayline", "The bay is waiting.");
  ExternalLinkFullscreen& link =
      HouseAd<ExternalLinkFullscreen>(house, "LinkHouseAd", "Bayline", "Tap the picture to visit the store.");
  link.ExternalLink = FirebaseManager::kStorePrefix + FirebaseManager::applicationIdentifier;
  auto closed = [](AdsResult r) { Log::Info("house ad closed: {}", r == AdsResult::Skipped ? "Skipped" : "other"); };

  // Bottom left, beside the banner's place.
  SceneObject& bannerObject = Element("HouseBanner", canvas, {0, 0}, {0, 0}, {310, 62}, {560, 84});
  bannerObject.Add<Image>();
  OfflineAdsBanner& banner = bannerObject.Add<OfflineAdsBanner>();
  banner.Land = Sprite::FromImage(std::make_shared<ImageData>(HouseBannerPicture(512, 80)), {}, 1, "house_banner_land");
  banner.Port = Sprite::FromImage(std::make_shared<ImageData>(HouseBannerPicture(256, 80)), {}, 1, "house_banner_port");
  bannerObject.SetActive(false);

  BannerAdController& own = SceneObject::Create("StandaloneBanner").Add<BannerAdController>();
  Ref<OfflineAdsFullscreen> fullHandle(full);
  Ref<ExternalLinkFullscreen> linkHandle(link);
  Ref<OfflineAdsBanner> bannerHandle(banner);
  Ref<BannerAdController> ownHandle(own);
  const std::pair<const char*, std::function<void()>> column[] = {
      {"House ad", [fullHandle, closed] { if (auto* a = fullHandle.Get()) a->ShowAd(closed); }},
      {"Link house ad", [linkHandle, closed] { if (auto* a = linkHandle.Get()) a->ShowAd(closed); }},
      {"House banner",
       [bannerHandle] {
         OfflineAdsBanner* b = bannerHandle.Get();
         if (!b) return;
         b->Owner().SetActive(true);
         const bool wide = SystemInfo::ScreenWidth() >= SystemInfo::ScreenHeight();
         b->SetOrientation(wide ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait);
       }},
      {"Reward button", {}}};
  const std::pair<const char*, void (BannerAdController::*)()> row[] = {
      {"Load own banner", &BannerAdController::RequestBanner},
      {"Show own banner", &BannerAdController::ShowBanner},
      {"Hide own banner", &BannerAdController::HideBanner},
      {"Drop own banner", &BannerAdController::DestroyBanner}};
  for (int i = 0; i < static_cast<int>(std::size(column)); ++i) {
    Button& b = MakeButton(canvas, fmt::format("House{}", i), column[i].first, ButtonStyle::Secondary, kCenter,
                           {first.x, first.y - step.y * static_cast<float>(i)}, buttonSize);
    if (column[i].second) {
      OnClick(b, column[i].second);
    } else {
      // The button that only logs carries its component itself.
      Ref<RewardedAds> logs(b.Owner().Add<RewardedAds>());
      OnClick(b, logs, &RewardedAds::Click);
    }
  }
  const float rowY = first.y - step.y * static_cast<float>(std::size(column));
  for (int i = 0; i < static_cast<int>(std::size(row)); ++i) {
    Button& b = MakeButton(canvas, fmt::format("OwnBanner{}", i), row[i].first, ButtonStyle::Secondary, kCenter,
                           {first.x + step.x * static_cast<float>(i), rowY}, buttonSize);
    OnClick(b, ownHandle, row[i].second);
  }
}

}  // namespace

void RegisterAdsTestScene() {
  SceneManager::Register("AdsTest", [](Scene&) {
    using namespace theme;
    BuildAdsObject();  // started here directly, the scene brings the services of the splash
    SceneObject& harness = SceneObject::Create("AdsHarness");
    TestingAds& testing = harness.Add<TestingAds>();
    harness.Add<PluginCallbacksTest>();
    // The harness's buttons: three columns of requests and shows, each a call of the harness, clear of the MREC at
    // the top left; under them the last line of the log.
    SceneObject& canvas = MakeCanvas("AdsHarnessCanvas");
    Panel(Fill("Backdrop", canvas), Opaque(palette::kUiPanel));
    AddLabel(canvas, "Title", "Ads test", {0, 1}, {1, 1}, {0, -40}, {-80, 70}, kHeadingSize, TextAnchor::MiddleCenter,
             {0.5f, 1})
        .face = FontFace::Bold;
    Ref<TestingAds> t(testing);
    const std::pair<const char*, void (TestingAds::*)()> calls[] = {
        {"Show app-open", &TestingAds::ShowAppOpen},
        {"Show banner", &TestingAds::ShowBanner},
        {"Show adapt. banner", &TestingAds::ShowAdaptiveBanner},
        {"Hide banner", &TestingAds::HideBanner},
        {"Show MREC", &TestingAds::ShowNativeBanner},
        {"Hide MREC", &TestingAds::HideNativeBanner},
        {"Load static ad", &TestingAds::RequestStaticAd},
        {"Load interstitial", &TestingAds::RequestInterstitilAd},
        {"Show static ad", &TestingAds::ShowStaticAd},
        {"Show interstitial", &TestingAds::ShowInterstitilAd},
        {"Load rewarded", &TestingAds::RequestRewardedAd},
        {"Show rewarded", &TestingAds::ShowRewardedAd},
        {"Load rewarded inter.", &TestingAds::RequestRewardedInterstitialAd},
        {"Show rewarded inter.", &TestingAds::ShowRewardedInterstitialAd},
        {"Rewarded ready?", &TestingAds::CheckAndShowRewardedAd},
        {"Rate us", &TestingAds::ShowRateUs},
        {"Test event", &TestingAds::TestEvent},
        {"Debugger", &TestingAds::ShowDebugger}};
    constexpr int kColumns = 3;
    constexpr float kColumnStep = 420, kRowStep = 96, kTopRow = 300;
    constexpr Vec2 kButtonSize{380, 84};
    for (int i = 0; i < static_cast<int>(std::size(calls)); ++i) {
      // Pushed right as the wide cards are, clear of the MREC that the harness brings up on the left.
      Vec2 at{kWideCardOffset.x + static_cast<float>(i % kColumns - 1) * kColumnStep,
              kTopRow - kRowStep * static_cast<float>(i / kColumns)};
      Button& b = MakeButton(canvas, fmt::format("Harness{}", i), calls[i].first, ButtonStyle::Secondary, kCenter, at,
                             kButtonSize);
      OnClick(b, t, calls[i].second);
    }
    // A column left of the grid, under the MREC, and a row under it.
    HouseAdsOfTheTestScene(canvas, {kWideCardOffset.x - 2 * kColumnStep, kTopRow - 2 * kRowStep},
                           {kColumnStep, kRowStep}, kButtonSize);
    Text& log = AddLabel(canvas, "DebugText", "", {0.5f, 0}, {0.5f, 0}, {0, 110}, {1600, 200}, kCaptionSize,
                         TextAnchor::UpperCenter);
    log.color = Rgba(palette::kUiTextMuted);
    testing.debugText = log;
    SceneObject& board = SceneObject::Create("NativeAdBoard");
    board.Add<NativeAdHolder>();
    board.Add<NativeAdExitHandler>();
    board.Add<CheckLogo>();
    SceneObject& free = SceneObject::Create("FreeMoneyButtonHolder");
    free.Add<FreeMoneyManagerImproved>().MoneyButton = &SceneObject::Create("FreeMoneyButton", &free);
    // The small ad components that have no part in play yet.
    SceneObject& small = SceneObject::Create("SmallAdComponents");
    SceneObject::Create("IdleMrecManager", &small).Add<IdleMrecManager>();
    SceneObject::Create("LowIntersititialManager", &small).Add<LowIntersititialManager>();
    SceneObject::Create("AdmobRewardedInterstitialManager", &small).Add<AdmobRewardedInterstitialManager>();
    SceneObject::Create("AdmobInitlizationManager", &small).Add<AdmobInitlizationManager>();
    SceneObject::Create("AppOpenAdLauncher", &small).Add<AppOpenAdLauncher>();
    small.Add<LogEventFirebase>();
    small.Add<HandleHealthRewardedVideo>();
    // The older remote-values component; nothing starts it.
    SceneObject::Create("RemoteConfig").Add<RemoteConfig>();
    // The short waiting panel of the store's rating: it holds the game still until its OK is tapped. It sits in
    // the corner below the harness's columns, so the buttons stay free while it waits.
    SceneObject& waitingCanvas = MakeCanvas("RateWaitingCanvas", 50);
    SceneObject& waiting = Element("RateWaitingPanel", waitingCanvas, {1, 0}, {1, 0}, {-40, 40}, {360, 150}, {1, 0});
    Panel(waiting);
    IOSRateMenuSupportManager& panel = waiting.Add<IOSRateMenuSupportManager>();
    Text& loading = AddLabel(waiting, "LoadingText", "Please wait...", {0, 0}, {1, 1}, {0, 0}, {0, 0}, kBodySize);
    panel.txt_Loading = &loading.Owner();
    Button& ok = MakeButton(waiting, "RateWaitingOk", "OK", ButtonStyle::Primary, kCenter, {0, 0}, {240, 84});
    OnClick(ok, Ref<IOSRateMenuSupportManager>(panel), &IOSRateMenuSupportManager::okButtonCLicked);
    panel.txt_Ok = &ok.Owner();
    ok.Owner().SetActive(false);
  });
}

}  // namespace bay::services_content
