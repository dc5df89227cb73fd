#include "content/services/services_objects.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <memory>

#include "content/services/ad_boards.h"
#include "content/services/services_overlay.h"

#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/art/mesh_builder.h"
#include "content/art/textures.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/ui/theme.h"
#include "hud/menus/back_button.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "missions/qwest/qwest_profile.h"
#include "missions/races/race_manager.h"
#include "missions/training/training_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/input/virtual_input.h"
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_data.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/system/system_info.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "runtime/threading/main_thread_executer.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ads_manager.h"
#include "services/ads/device_settings_manager.h"
#include "services/ads/helpfull_ads_manager.h"
#include "services/ads/in_game_ad.h"
#include "services/ads/native_ad_board.h"
#include "services/ads/offline_ads_fullscreen.h"
#include "services/ads/quorv_admob.h"
#include "services/ads/testing_ads.h"
#include "services/analytics/ad_constants.h"
#include "services/analytics/analytics_manager.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/analytics/quorv_session_analytics_manager.h"
#include "services/analytics/tenjin_sdk_initializer.h"
#include "services/device/services_settings.h"
#include "services/help/free_money_manager.h"
#include "services/prompts/country_checker.h"
#include "services/prompts/firebase_manager.h"
#include "services/prompts/internet_check.h"
#include "services/prompts/native_popups.h"
#include "services/remote/remote_config.h"

namespace bay::services_content {

namespace {

using theme::kCenter;

constexpr int kServicesSortOrder = 150;  ///< Above the HUD's modal question (100), below the ads overlay.
/// A rate popup that is due waits for a timed break that comes within this much play (s).
constexpr float kBreakGoesFirstSeconds = 5;
constexpr float kReactionSeconds = 0.3f;  ///< Real time before a player answers what he sees come up (s).
constexpr float kNearAJobsLight = 10;     ///< A hero this close to a job's light is arriving at it (m).
constexpr float kFightCalmSeconds = 5;    ///< Game time after the hero's last blow or shot that a fight lasts (s).

/// Whether the hero stands within reach of a job's light that waits for him.
bool ArrivingAtAJob(const PlayerInteractionsManager& hero) {
  const Vec3 at = hero.GetPlayerPosition();
  for (QwestStart* light : SceneObject::FindAllOfType<QwestStart>())
    if (light->Qwest && light->Owner().ActiveInHierarchy() &&
        Distance(light->GetTransform().Position(), at) < kNearAJobsLight)
      return true;
  return false;
}

/// Whether the hero is in a fight: he aims or fires, struck or fired a moment ago, or the police have note of a crime
/// of his (half a star shows it).
bool InAFight() {
  if (VirtualInput::GetButton("Aim") || VirtualInput::GetButton("Fire")) return true;
  PlayerManager* players = PlayerManager::Instance();
  WeaponController* hands = players ? players->GetWeaponController() : nullptr;
  const Weapon* held = hands ? hands->CurrentWeapon() : nullptr;
  if (held && held->lastAttackTime > 0 && static_cast<float>(Time::Now()) - held->lastAttackTime < kFightCalmSeconds)
    return true;
  FactionsManager* factions = FactionsManager::TryInstance();
  return factions && factions->GetPlayerRelationsValue(Faction::Police) < 0;
}

/// Keeps how fast the hero goes, from where he is every quarter of a second of game time: on foot, in a vehicle or
/// falling alike. One frame cannot tell, for a frame without a physics step leaves a moving body where it was.
class HeroPace : public Component {
 public:
  /// Faster than a brisk walk over the last sample.
  bool Fast() const { return fast; }

  void OnFrame() {
    PlayerInteractionsManager* hero = PlayerInteractionsManager::Instance();
    if (!hero) {
      sampled = fast = false;
      return;
    }
    const Vec3 at = hero->GetPlayerPosition();
    const double now = Time::Now();
    const double since = now - sampleAt;
    if (sampled && since < kSampleSeconds) return;  // a paused game keeps the last answer
    if (sampled) fast = Distance(at, samplePosition) > kCalmSpeed * static_cast<float>(since);
    sampled = true;
    samplePosition = at;
    sampleAt = now;
  }

 private:
  static constexpr float kCalmSpeed = 4;          ///< Above a brisk walk (m/s): a sprint, a drive, a fall or a flight.
  static constexpr double kSampleSeconds = 0.25;  ///< Game time over which the pace is taken (s).
  bool sampled = false;
  bool fast = false;
  Vec3 samplePosition{};
  double sampleAt = 0;
};

/// Whether the hero is in the middle of something that a frozen game and a card would cut into: a race, a job (one
/// without a clock too: a drive to the beach that stops at a junction is still the job), a clock that counts down, a
/// fight or a chase, a question on screen, a card that holds the game's keys (the pay for the job just done) or another
/// screen in place of the play view, a video ad or an interstitial's notice in front of the game (a video's reward may
/// let the game run again), getting into or out of a vehicle, or going faster than a walk.
bool InTheMiddleOfSomething(const Ref<SceneObject>& playView, bool hasPlayView, const HeroPace* pace) {
  if (AdConstants::resumeFromAds || AdsManager::AdBreakShowing()) return true;
  if (RaceManager* races = RaceManager::TryInstance(); races && races->Running()) return true;
  if (QwestTimerManager* clock = QwestTimerManager::TryInstance(); clock && clock->Counting()) return true;
  if (GameEventManager* jobs = GameEventManager::TryInstance(); jobs && !jobs->ActiveQwests.empty()) return true;
  if (InAFight()) return true;
  if (UniversalYesNoPanel* question = UniversalYesNoPanel::Instance(); question && question->IsOpen()) return true;
  if (Input* input = Input::Current(); input && input->GameKeysHeld()) return true;
  if (hasPlayView && !(playView && playView->ActiveInHierarchy())) return true;
  if (pace && pace->Fast()) return true;
  PlayerInteractionsManager* hero = PlayerInteractionsManager::Instance();
  return hero && hero->TakingOrLeavingVehicle();
}

AdsControl AllOn(int delay) {
  AdsControl c;
  c.AdDelay = delay;
  c.banner = c.adaptiveBanner = c.native = c.staticAd = c.interstitialAd = c.RewardedAd = c.RewardedInterstitialAd =
      c.ApplovinAppOpenAd = c.AdmobAppOpenAd = true;
  return c;
}

SceneObject& BuildRateDialog();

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
  controller.OnSettingsChanged();
  ads.Add<DeviceSettingsManager>()._adsSettingsPrefab = ShippedAdsSettings();
  ads.Add<QuorvAdmob>();
  ads.Add<TenjinSdkInitializer>();
  ads.Add<FirebaseManager>().rateDialogMaker = BuildRateDialog;
  // A find-or-create singleton gives way by destroying its own object, so it has one of its own.
  SceneObject::Create("AnalyticsManager", &ads).Add<AnalyticsManager>();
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

constexpr int kRateDialogSortOrder = 900;  ///< Above the menu and the HUD, below the ads overlay.

/// The star picture tinted: bright for a chosen star, dim for the others.
std::shared_ptr<const Sprite> StarPicture(Vec4 tint) {
  auto image = std::make_shared<ImageData>(textures::MakeIcon(textures::Icon::Star, 128));
  for (size_t i = 0; i + 3 < image->pixels.size(); i += 4)
    for (int c = 0; c < 3; ++c)
      image->pixels[i + c] = static_cast<uint8_t>(std::clamp(image->pixels[i + c] * tint[c], 0.0f, 255.0f));
  return Sprite::FromImage(image, {}, 1, "rate_star");
}

/// The star dialog of the rate button: five stars named by their index, the rate and later buttons, and the
/// closing note that a good rating brings up.
SceneObject& BuildRateDialog() {
  using namespace theme;
  static const std::shared_ptr<const Sprite> kActive = StarPicture(Opaque(palette::kUiStar));
  static const std::shared_ptr<const Sprite> kPassive = StarPicture({0.35f, 0.38f, 0.42f, 1});
  SceneObject& root = MakeCanvas(FirebaseManager::kDialogTemplate, kRateDialogSortOrder);
  Veil(root);
  // It appears unasked over play: the mouse is let go and the game's keys wait while it shows.
  root.Add<FreesCursor>();
  root.Add<HoldsGameKeys>();
  NativeAndroidRateDialogListener& listener = root.Add<NativeAndroidRateDialogListener>();
  listener.activeStar = kActive;
  listener.passiveStar = kPassive;
  SceneObject& card = Element("RateCard", root, kCenter, kCenter, {0, 0}, {980, 600});
  Panel(card);
  listener.titleText = AddLabel(card, "Title", "", {0, 1}, {1, 1}, {0, -60}, {-80, 70}, kTitleSize * 0.8f);
  listener.titleText->face = FontFace::Bold;
  AddLabel(card, "Message", "Tap a star to rate the game.", {0, 1}, {1, 1}, {0, -130}, {-80, 50}, kBodySize).color =
      Rgba(palette::kUiTextMuted);
  Ref<NativeAndroidRateDialogListener> handle(listener);
  for (int i = 0; i < NativeAndroidRateDialogListener::kStarCount; ++i) {
    std::string name = std::to_string(i);
    SceneObject& star = Element(name, card, kCenter, kCenter, {(static_cast<float>(i) - 2) * 150, 20}, {130, 130});
    Image& picture = star.Add<Image>();
    picture.sprite = kPassive;
    picture.preserveAspect = true;
    listener.stars.push_back(picture);
    star.Add<Button>().authoredClick.Add(nullptr, 0, [handle, name] {
      if (NativeAndroidRateDialogListener* l = handle.Get()) l->starsClicked(name);
    });
  }
  SceneObject& note = Element("FinalPanel", card, kCenter, kCenter, {0, -90}, {900, 56});
  Label(note, "Thank you! Tap Rate to tell the store too.", kBodySize, TextAnchor::MiddleCenter,
        Rgba(palette::kUiPositive), FontFace::Bold);
  note.SetActive(false);
  listener.finalPanel = note;
  listener.rateButton = MakeButton(card, "RateButton", "Rate", ButtonStyle::Primary, {0.5f, 0}, {190, 90},
                                   {340, kButtonHeight}, static_cast<int>(Icon::Star));
  listener.exitButton = MakeButton(card, "RateLaterButton", "Later", ButtonStyle::Secondary, {0.5f, 0}, {-190, 90},
                                   {340, kButtonHeight}, static_cast<int>(Icon::Close));
  listener.rateButton->authoredClick.Add(nullptr, 0, [handle] {
    if (NativeAndroidRateDialogListener* l = handle.Get()) l->rateInStoreClicked();
  });
  listener.exitButton->authoredClick.Add(nullptr, 0, [handle] {
    if (NativeAndroidRateDialogListener* l = handle.Get()) l->laterBtnClicked();
  });
  listener.exitButton->Owner().Add<BackButton>();  // the back key says later here too
  return root;
}

/// Left of the wallet, so the offer sits by the money it adds to.
void FreeMoneyButton(SceneObject& hudPanel) {
  using namespace theme;
  constexpr float kWalletWidth = 540, kGap = 20;
  constexpr Vec2 kSize{190, kTopBarHeight};
  Button& button = MakeButton(hudPanel, "FreeMoneyButton", "Free", ButtonStyle::Primary, {1, 1},
                              {-kMargin - kWalletWidth - kGap - kSize.x / 2, -kMargin - kSize.y / 2}, kSize,
                              static_cast<int>(Icon::Coin));
  // On a desktop the mouse looks round during play, so the offer has a key of its own.
  button.Owner().Add<KeyShortcut>(Key::G);
  // Its key cap on the top corner: the wanted stars come up just under the button on a narrow screen.
  KeyCap(button.Owner(), "G", kTopRight);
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

void BuildMenuRateButton(SceneObject& menuPanel) {
  using namespace theme;
  // Under the wallet's right end, above the island card.
  constexpr float kGap = 20;
  Button& button = MakeButton(menuPanel, "RateUsButton", "", ButtonStyle::Icon, {1, 1},
                              {-kMargin - kTopBarHeight / 2, -kMargin - kTopBarHeight - kGap - kTopBarHeight / 2},
                              {kTopBarHeight, kTopBarHeight}, static_cast<int>(Icon::Star));
  Ref<RateUs> rate(button.Owner().Add<RateUs>());
  button.authoredClick.Add(nullptr, 0, [rate] {
    if (RateUs* r = rate.Get()) r->ShowRateUsPanel();
  });
}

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
  // Said no to, an offer keeps quiet longer than a drowning from full health lasts: a hero tiring far out at sea is
  // asked once, not again as he goes under.
  helpRoot.Add<HelpfullAdsManager>().HelpTimerLength = 150;

  // The timed ad break: a loading cover, then a card whose button shows the interstitial.
  SceneObject& breakRoot = Fill("InGameAd", root);
  InGameAd& adBreak = breakRoot.Add<InGameAd>();
  if (hudPanel) adBreak.Im_all = BuildAdBoards();
  SceneObject& loading = OverPlayPanel("AdLoadingPanel", breakRoot);
  // A press the player began before he could see the cover, such as the shop's key, is carried out once the break
  // is over.
  HoldsGameKeys& coverHold = *loading.Get<HoldsGameKeys>();
  coverHold.keepsCaughtPresses = true;
  coverHold.keepNewFor = kReactionSeconds;
  AddLabel(loading, "Caption", "Loading ad…", kCenter, kCenter, {0, 0}, {900, 80}, kHeadingSize);
  loading.SetActive(false);
  SceneObject& breakPanel = OverPlayPanel("AdBreakPanel", breakRoot);
  breakPanel.Get<HoldsGameKeys>()->keepsCaughtPresses = true;  // a key still down when the card takes over
  // In the middle, over the hero: clear of the MREC at the left edge and of the thumbs' buttons at the right.
  SceneObject& breakCard = Element("AdBreakCard", breakPanel, kCenter, kCenter, {0, 0}, {700, 420});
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
  carryOn.Owner().Add<BackButton>();  // the back key goes on, as it leaves every other card over play
  breakPanel.SetActive(false);
  SceneObject& counter = Element("AdCounter", breakRoot, kCenter, kCenter, {0, 0}, {300, 200});
  adBreak.numbering =
      Label(counter, "", kDisplaySize, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  counter.SetActive(false);
  adBreak.adLoadingPanel = loading;
  adBreak.adBreakPanel = breakPanel;
  adBreak.adCounter = counter;

  // The rate popup: five stars and a way out; the thank-you card after a low rating.
  SceneObject& rate = Fill("RateUsPopup", root);
  RateUsPopup& popup = rate.Add<RateUsPopup>();
  // A card that is due waits while the hero drives or walks: it takes the keys, and a key held when it comes up
  // is lost to the game. It waits for a hint on screen too, which would sit under it half hidden, with its own
  // tap taken by the card. It waits while a job runs, so that it never comes between a giver's last line and the
  // first step of his job, nor in the middle of one, nor as he comes up to a job's light (the first one lies about
  // a minute's walk from where he comes in, so the first card was due just as he reached it and stopped to find
  // its ring), and while a dialog or another screen stands in place of the play view or a card holds the game's
  // keys (the pay for a finished job, whose button it would cover). It waits out a fight too, a brawl or a chase,
  // where the card would land on his blows and leave him standing under the police. In a city with jobs it waits
  // for the first one to be paid: a new player asked a minute in, before he has done anything, has nothing to rate
  // yet and only learns to wave the card away. It shows at the first moment the player's hands rest between jobs.
  Ref<SceneObject> playView(hudPanel);
  popup.holdBack = [playView, hasPlayView = hudPanel != nullptr, breakHandle, jobDone = false]() mutable {
    if (!jobDone) {
      if (GameEventManager::TryInstance() && QwestProfile::QwestStatus().empty()) return true;
      jobDone = true;
    }
    PlayerInteractionsManager* hero = PlayerInteractionsManager::Instance();
    if (hero && hero->IsDrivingAVehicle()) return true;
    if (hero && ArrivingAtAJob(*hero)) return true;
    if (InAFight()) return true;
    if (TrainingManager* hints = TrainingManager::Instance(); hints && hints->CurrentTraining()) return true;
    if (GameEventManager* jobs = GameEventManager::TryInstance(); jobs && !jobs->ActiveQwests.empty()) return true;
    if (hasPlayView && !(playView && playView->ActiveInHierarchy())) return true;
    if (Input* input = Input::Current(); input && input->GameKeysHeld()) return true;
    if (AdsManager::AdBreakShowing()) return true;
    // A break about to come goes first: the popup would only stand in its way.
    if (InGameAd* due = breakHandle.Get(); due && due->Waiting() && due->SecondsToBreak() < kBreakGoesFirstSeconds)
      return true;
    return VirtualInput::GetAxis("Vertical") != 0 || VirtualInput::GetAxis("Horizontal") != 0;
  };
  SceneObject& bg = OverPlayPanel("RateUsBG", rate);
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
  later.Owner().Add<BackButton>();  // the back key says later, as it leaves every other card
  bg.SetActive(false);
  SceneObject& thanks = OverPlayPanel("ThankYouPanel", rate);
  SceneObject& thanksCard = Element("ThankYouCard", thanks, kCenter, kCenter, {0, 0}, {800, 360});
  Panel(thanksCard);
  AddLabel(thanksCard, "Title", "Thank you for your rating!", {0, 1}, {1, 1}, {0, -50}, {-60, 70}, kHeadingSize,
           TextAnchor::MiddleCenter, {0.5f, 1});
  Button& ok = MakeButton(thanksCard, "CloseButton", "Close", ButtonStyle::Primary, {0.5f, 0}, {0, 80},
                          {360, kButtonHeight}, static_cast<int>(Icon::Check));
  ok.authoredClick.Add(nullptr, 0, close);
  ok.Owner().Add<BackButton>();
  thanks.SetActive(false);
  popup.rateUsBG = bg;
  popup.rateUsPanel = panel;
  popup.thankYouPanel = thanks;
  // Both may come due in the same minute of play; neither comes up on the other. The popup waits for the break
  // (whose panels hold the game's keys), for one about to come, and for the notice before an interstitial; a break
  // that comes due while the popup or its thank-you card shows waits for it to be closed. Should both ever show, the
  // break, which stops the game, is drawn above.
  // A break that comes due in the middle of a race, a job, a chase or a drive at speed waits for it to be over: the
  // frozen game would cut into it, and the keys he holds would be lost to it.
  Ref<SceneObject> rateUp(bg), thanksUp(thanks);
  Ref<HeroPace> pace(breakRoot.Add<HeroPace>());
  adBreak.holdBack = [rateUp, thanksUp, playView, hasPlayView = hudPanel != nullptr, pace] {
    if ((rateUp && rateUp->ActiveInHierarchy()) || (thanksUp && thanksUp->ActiveInHierarchy())) return true;
    return InTheMiddleOfSomething(playView, hasPlayView, pace.Get());
  };
  breakRoot.transform.SetSiblingIndex(rate.transform.SiblingIndex() + 1);
  return root;
}

}  // namespace bay::services_content
