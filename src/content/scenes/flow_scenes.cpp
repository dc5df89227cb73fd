#include "content/scenes/flow_scenes.h"
#include "content/player/hero_bars.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/art/textures.h"
#include "platform/ui/sprite.h"
#include "combat/weapons/weapon_controller.h"
#include "content/player/hero_template.h"
#include "content/scenes/phone_panel.h"
#include "economy/menu_profile/profile.h"
#include "economy/items/game_item.h"
#include "content/population/animals.h"

#include <fmt/format.h>

#include "content/city/city_respawners.h"
#include "content/missions/credits_screen.h"
#include "content/missions/daily_bonus_screen.h"
#include "content/missions/island_missions.h"
#include "content/population/city_population.h"
#include "content/races/street_races.h"
#include "content/scenes/city_scene.h"
#include "content/services/services_objects.h"
#include "content/services/services_overlay.h"
#include "content/scenes/menu_profile_screens.h"
#include "content/scenes/metro_stations.h"
#include "content/scenes/progress_screens.h"
#include "content/scenes/scene_sound.h"
#include "content/scenes/settings_rows.h"
#include "content/scenes/gameplay_world.h"
#include "content/scenes/hud_minimap.h"
#include "content/scenes/hud_marks.h"
#include "content/scenes/level_result_screens.h"
#include "content/scenes/shop_highlights.h"
#include "content/vehicles/rail_train.h"
#include "economy/shop/shop_manager.h"
#include "hud/minimap/mini_map.h"
#include "platform/render/camera.h"
#include "player/interaction/player_interactions_manager.h"
#include "content/ui/theme.h"
#include "hud/game/ui_game.h"
#include "hud/log/in_game_log_manager.h"
#include "hud/menus/back_button.h"
#include "hud/menus/enable_panel_activation.h"
#include "hud/menus/hides_touch_controls.h"
#include "hud/menus/menu_panel_manager.h"
#include "hud/menus/shop_screen_switch.h"
#include "content/shop/coins_store_screen.h"
#include "content/shop/shop_screen.h"
#include "content/shop/wardrobe.h"
#include "content/shop/weapon_booth_stand.h"
#include "content/weapons/weapon_templates.h"
#include "economy/items/items_manager.h"
#include "hud/menus/ui_menu.h"
#include "platform/storage/preferences.h"
#include "platform/ui/input_field.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "hud/settings/settings.h"
#include "hud/values/danger_indicator.h"
#include "hud/values/player_info_display.h"
#include "hud/values/ui_descriptor.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/tween.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/managers/player_die_manager.h"
#include "player/managers/player_manager.h"
#include "vehicles/damage/vehicle_status.h"
#include "player/sensors/player_surface_sensor.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/flow/load_scene_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/session/follow_us.h"
#include "runtime/session/sync_stored_data.h"
#include "camera_input/rig/camera_manager.h"
#include "platform/input/input.h"
#include "services/help/helpful_ads.h"
#include "runtime/flow/load_scene_controller.h"
#include "runtime/flow/main_menu.h"
#include "runtime/flow/splash_image_fade_switcher.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/clear_prefs_button.h"
#include "player/managers/player_debug.h"
#include "runtime/scene_tools/debug_aids.h"
#include "runtime/scene_tools/scene_effects.h"
#include "runtime/scene_tools/scene_tools.h"
#include "services/ads/ads_manager.h"

namespace bay {
namespace {

using namespace theme;

constexpr palette::Srgb kBackdrop = palette::Hex(0x10151C);
constexpr int kGlyphDialpad = 0xe0bc;
constexpr int kGlyphWarning = 0xe002;  ///< A triangle with an exclamation mark.
constexpr int kGlyphSpinner = 0xe863;  ///< Two arrows chasing round a circle.
constexpr int kGlyphSpeed = 0xe9e4;    ///< A speedometer.
constexpr float kDeviceTestDelay = 0.2f;
/// The layout of the stored progress; a new value carries old progress over once at the next launch.
constexpr const char* kStoredDataVersion = "bayline-1";
constexpr palette::Srgb kBackdropBand = palette::Hex(0x18202A);
constexpr int kModalSortOrder = 100;
constexpr float kSplashBarSeconds = 3;
constexpr float kFeedGapSeconds = 0.6f;  ///< Between two feed lines coming up.
constexpr float kFeedLifeSeconds = 2.4f;  ///< A feed line's stay.
constexpr float kFeedLineHeight = 48;
/// A feed line's box: from the right of the video offers it stays clear of the cards and the danger warning centred
/// on a 4:3 screen; a longer line runs on past it.
constexpr float kFeedLineWidth = 300;
/// As wide as a card may be: the last row holds the tips and auto-aim switches and the screen buttons.
constexpr Vec2 kSettingsCardSize = kWideCardSize;
constexpr float kSettingsTop = 250;  ///< The first settings row, from the card's centre.
// A line rises more than its own height in one gap, so consecutive lines never cover each other.
constexpr float kFeedRise = kFeedLineHeight * 1.2f * kFeedLifeSeconds / kFeedGapSeconds;

/// The wallet and progress service lives across scenes; whichever scene comes first makes it. The stored sound
/// switches reach the mixer before anything plays.
void EnsurePlayerValues() {
  if (!PlayerInfoManager::Instance()) SceneObject::Create("PlayerInfo").Add<PlayerInfoManager>();
  Settings::ApplyStored();
}

/// The island's pictures, one for each mood.
const std::vector<std::shared_ptr<const Sprite>>& Postcards() {
  static const std::vector<std::shared_ptr<const Sprite>> all = [] {
    std::vector<std::shared_ptr<const Sprite>> made;
    for (auto [mood, name] : {std::pair{textures::Postcard::Dusk, "postcard_dusk"},
                              std::pair{textures::Postcard::Beach, "postcard_beach"},
                              std::pair{textures::Postcard::Night, "postcard_night"}})
      made.push_back(Sprite::FromImage(std::make_shared<ImageData>(textures::MakePostcard(mood)), {}, 1, name));
    return made;
  }();
  return all;
}

/// A full-screen picture that turns through the postcards under a shade, so the texts over it stay legible.
void PostcardBackground(SceneObject& parent) {
  SceneObject& picture = Fill("Picture", parent);
  Image& image = picture.Add<Image>();
  image.raycastTarget = false;
  SplashImageFadeSwitcher& switcher = picture.Add<SplashImageFadeSwitcher>();
  switcher.loadingImage = image;
  switcher.backgroundSprites = Postcards();
  SceneObject& shade = Fill("Shade", parent);
  Image& dark = shade.Add<Image>();
  dark.color = Vec4(0, 0, 0, 0.45f);
  dark.raycastTarget = false;
}

/// A full-screen backdrop with a lighter diagonal band, so flat screens still have depth.
void Backdrop(SceneObject& canvas) {
  SceneObject& back = Fill("Backdrop", canvas);
  back.Add<Image>().color = Rgba(kBackdrop);
  SceneObject& band = Element("Band", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {260, -40}, {900, 2600});
  band.Add<Image>().color = Rgba(kBackdropBand);
  band.transform.SetLocalRotation(QuatFromEuler({0, 0, -24}));
  SceneObject& glow = Element("Accent", back, {0.5f, 0.5f}, {0.5f, 0.5f}, {780, -40}, {26, 2600});
  glow.Add<Image>().color = Rgba(palette::kUiAccent);
  glow.transform.SetLocalRotation(QuatFromEuler({0, 0, -24}));
}

/// The game's name as a word mark: a bold display line with an accent underline.
SceneObject& WordMark(SceneObject& parent, Vec2 anchor, Vec2 position, float size, Vec2 pivot) {
  SceneObject& mark = Element("WordMark", parent, anchor, anchor, position, {size * 6.2f, size * 1.5f}, pivot);
  Text& t = Label(mark, "BAYLINE", size, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  t.raycastTarget = false;
  SceneObject& line = Element("Underline", mark, {0.5f, 0}, {0.5f, 0}, {0, -size * 0.05f}, {size * 2.2f, size * 0.09f});
  Panel(line, Rgba(palette::kUiAccent)).raycastTarget = false;
  return mark;
}

/// The modal yes/no question on its own canvas above everything else of the scene.
void YesNoPanel(SceneObject& owner) {
  SceneObject& canvas = MakeCanvas("ModalCanvas", kModalSortOrder);
  (void)owner;
  UniversalYesNoPanel& panel = canvas.Add<UniversalYesNoPanel>();
  // The pointer is free for the answer, also over play.
  SceneObject& content = OverPlayPanel("YesNoContent", canvas, "Veil", GameKeys::Left);
  SceneObject& dialog = Element("Dialog", content, kCenter, kCenter, {0, 0}, {940, 440});
  Panel(dialog);
  SceneObject& header = Element("Header", dialog, {0, 1}, {1, 1}, {0, -36}, {-80, 70}, {0.5f, 1});
  Text& headerText = Label(header, "", kHeadingSize, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold);
  SceneObject& message = Element("Message", dialog, {0, 0}, {1, 1}, {0, 50}, {-100, -260});
  Text& messageText = Label(message, "", kHeadingSize * 0.85f);
  Button& yes = MakeButton(dialog, "YesButton", "Yes", ButtonStyle::Primary, {0.5f, 0}, {170, 100},
                           {300, kButtonHeight}, static_cast<int>(Icon::Check));
  Button& no = MakeButton(dialog, "NoButton", "No", ButtonStyle::Secondary, {0.5f, 0}, {-170, 100},
                          {300, kButtonHeight}, static_cast<int>(Icon::Close));
  no.Owner().Add<BackButton>();  // the back key declines
  Ref<UniversalYesNoPanel> handle(panel);
  OnClick(yes, handle, &UniversalYesNoPanel::YesClick);
  OnClick(no, handle, &UniversalYesNoPanel::NoClick);
  panel.Content = content;
  panel.HeaderContent = header;
  panel.HeaderText = headerText;
  panel.MessageText = messageText;
  panel.YesButton = yes;
  content.SetActive(false);
}

/// A full-screen loading cover with a caption and a bar; returns the cover and, through `bar`, its fill.
SceneObject& LoadingCover(SceneObject& parent, const std::string& name, Image*& bar) {
  SceneObject& cover = Fill(name, parent);
  cover.Add<Image>().color = Rgba(kBackdrop);
  PostcardBackground(cover);
  WordMark(cover, kCenter, {0, 120}, kTitleSize * 1.3f, kCenter);
  AddLabel(cover, "Caption", "Loading the city…", kCenter, kCenter, {0, -30}, {900, 60}, kBodySize).color =
      Rgba(palette::kUiTextMuted);
  bar = &MakeBar(cover, "LoadingBar", kCenter, {0, -110}, {900, 34}, Rgba(palette::kUiAccent));
  bar->SetFillAmount(0);
  return cover;
}

/// Binds the top bar's counts to the player's money and gems.
void BindWallet(SceneObject& bar) {
  for (auto [value, name] :
       {std::pair{PlayerInfoType::Money, "MoneyText"}, std::pair{PlayerInfoType::Gems, "GemsText"}}) {
    SceneObject* t = bar.FindDeep(name);
    if (!t) continue;
    auto& d = t->Add<PlayerIntInfoDisplay>();
    d.InfoType = value;
    d.TextLink = t->Get<Text>();
  }
}

/// The analytics events of the main menu's side buttons.
constexpr const char* kShopButtonEvent = "Menu_Shop_Btn_Pressed";
constexpr const char* kLevelsButtonEvent = "Menu_Levels_Btn_Pressed";

/// Where the privacy policy is read; empty opens nothing.
constexpr const char* kPrivacyAddress = "";
// The makers' two social pages; none is set for this build, so following pays the bonus and opens nothing.
constexpr const char* kFollowFirstPage = "";
constexpr const char* kFollowSecondPage = "";

/// The first-run privacy question over the whole menu: the policy's gist, a link to it and the way on.
void BuildConsentPanel(SceneObject& canvas, UIMenu& menu) {
  SceneObject& panel = Fill("PolicyPanel", canvas);
  panel.Add<Image>().color = Rgba(kBackdrop);
  // Top right: the start-up's 300x250 box stands in the top left corner over this screen.
  WordMark(panel, {1, 1}, {-kMargin - 40, -kMargin - 20}, kDisplaySize * 0.8f, {1, 1});
  // Pushed right clear of that box, and low enough to stay under the word mark on the shortest screens.
  SceneObject& card = TitledCard(panel, "PolicyCard", "Your privacy", {1180, 560});
  card.Get<RectTransform>()->SetAnchoredPosition({kWideCardOffset.x, 0});
  AddLabel(card, "PolicyText",
           "Bayline keeps your progress and settings on this device. Ads and anonymous usage figures help keep the "
           "game free. By playing you accept our privacy policy.",
           {0, 0.5f}, {1, 0.5f}, {0, 40}, {-140, 240}, kBodySize)
      .color = Rgba(palette::kUiTextMuted);
  Button& link = MakeButton(card, "PrivacyLinkButton", "Privacy policy", ButtonStyle::Secondary, {0.5f, 0},
                            {-260, 110}, {440, kButtonHeight}, kGlyphPolicy);
  Button& agree = MakeButton(card, "AgreeButton", "I agree", ButtonStyle::Primary, {0.5f, 0}, {260, 110},
                             {440, kButtonHeight}, static_cast<int>(Icon::Check));
  menu.policyadText = AdLabel(agree.Owner());
  SceneObject& black = Fill("BlackScreen", canvas);
  black.Add<Image>().color = {0, 0, 0, 1};
  Image* bar = nullptr;
  SceneObject& loading = LoadingCover(canvas, "PolicyLoading", bar);
  // This cover leads to the profile card and back to the menu, never into the city.
  if (SceneObject* caption = loading.FindChild("Caption"))
    if (Text* t = caption->Get<Text>()) t->text = "Just a moment…";
  menu.loadingFill = *bar;
  menu.policyPanel = panel;
  menu.blackscrene = black;
  menu.loadingscrene = loading;
  Ref<UIMenu> m(menu);
  OnClick(agree, m, &UIMenu::policyIAgree);
  OnClick(link, m, &UIMenu::OpenPrivacyLink);
  panel.SetActive(false);
  black.SetActive(false);
  loading.SetActive(false);
}

/// What the rewarded help offers act on in this scene: the hero's health and stamina and the message feed.
void FillHelpTargets() {
  HelpTargets::Reset();
  auto hero = [] {
    PlayerManager* m = PlayerManager::Instance();
    return m ? m->Player.Get() : nullptr;
  };
  HelpTargets::playerHealth = [hero]() -> CharacterStat* {
    Player* p = hero();
    return p ? &p->Health : nullptr;
  };
  HelpTargets::addPlayerHealth = [hero](float amount) {
    if (Player* p = hero()) p->AddHealth(amount);
  };
  HelpTargets::playerStamina = [hero]() -> CharacterStat* {
    Player* p = hero();
    return p ? &p->Stamina : nullptr;
  };
  HelpTargets::repairLastVehicleOfMax = &VehicleStatus::RepairPlayersLastVehicle;
  // One stack of rounds for the gun in the hero's hands.
  HelpTargets::addAmmoForCurrentWeapon = [hero] {
    if (Player* p = hero()) p->AddAmmoForCurrentWeapon();
  };
  HelpTargets::feed = [](int kind, const std::string& text) {
    if (InGameLogManager* f = InGameLogManager::TryInstance())
      f->RegisterNewMessage(static_cast<MessageType>(kind), text);
  };
}

/// Between two video offers in their column.
constexpr float kOfferGap = 24;
/// The left of the HUD, under the second row of buttons: the message feed stands right of this column.
constexpr float kOfferColumnTop = kMargin + 2 * kSmallButtonSize + 24 + 24;

/// The column of video offers on the left edge, under the second row of buttons, clear of the right thumb's
/// cluster and the round map; it steps down under the MREC when one comes up beside play.
SceneObject& OfferColumn(SceneObject& panel) {
  SceneObject& column = Element("VideoOffers", panel, {0, 1}, {0, 1}, {kMargin, -kOfferColumnTop},
                                {kSmallButtonSize, 3 * kSmallButtonSize + 2 * kOfferGap}, {0, 1});
  column.Add<StepsAsideForMrec>();
  return column;
}

/// An offer button in the column, `slot` places from its top: a round icon with a small "AD" tag.
Button& OfferButton(SceneObject& column, const std::string& name, Icon icon, int slot) {
  const float y = -kSmallButtonSize / 2 - static_cast<float>(slot) * (kSmallButtonSize + kOfferGap);
  Button& b = MakeButton(column, name, "", ButtonStyle::Icon, {0.5f, 1}, {0, y}, {kSmallButtonSize, kSmallButtonSize},
                         static_cast<int>(icon));
  SceneObject& tag = Element("AdTag", b.Owner(), {0.5f, 0}, {0.5f, 0}, {0, 6}, {64, 30}, {0.5f, 0});
  Panel(tag, Rgba(palette::kUiAccent)).raycastTarget = false;
  Label(tag, "AD", kCaptionSize * 0.8f, TextAnchor::MiddleCenter, Rgba(palette::kUiText), FontFace::Bold)
      .raycastTarget = false;
  b.Owner().SetActive(false);
  return b;
}

/// A question over play that a video answers.
struct VideoQuestion {
  SceneObject& panel;
  Button& yes;
  Button& no;
};

/// The question's panel over the canvas: a veil, a card (`stem` + "Card") with the message, the yes button on the
/// right and "No thanks" on the left. It frees the cursor and holds the game's keys while it shows; the caller wires
/// the buttons and puts it away.
VideoQuestion VideoQuestionPanel(SceneObject& canvas, const std::string& panelName, const std::string& stem,
                                 const char* title, const char* message, const char* yesName, const char* yesText,
                                 Icon yesIcon, const char* noName) {
  SceneObject& panel = OverPlayPanel(panelName, canvas, stem + "Veil");
  SceneObject& card = TitledCard(panel, stem + "Card", title, {860, 480});
  AddLabel(card, "Message", message, {0, 0}, {1, 1}, {0, 30}, {-100, -260}, kBodySize);
  Button& yes = MakeButton(card, yesName, yesText, ButtonStyle::Primary, {0.5f, 0}, {170, 100}, {300, kButtonHeight},
                           static_cast<int>(yesIcon));
  Button& no = MakeButton(card, noName, "No thanks", ButtonStyle::Secondary, {0.5f, 0}, {-170, 100},
                          {300, kButtonHeight}, static_cast<int>(Icon::Close));
  return {panel, yes, no};
}

/// The hub on its own object, with the revive offer and the rewarded refill and police buttons it shows.
GameManager& HubPanels(SceneObject& canvas, SceneObject& gamePanel, SceneObject& hero) {
  GameManager& hub = SceneObject::Create("GameManager").Add<GameManager>();
  hub.Characters = hero;
  if (PlayerSurfaceSensor* sensor = hero.GetInChildren<PlayerSurfaceSensor>(true)) hub.surfaceSensor = sensor->Owner();
  hub.CM = CameraManager::Instance();
  if (CameraManager* rig = hub.CM.Get()) rig->SetCameraTarget(&hero);
  Ref<GameManager> h(hub);
  auto bind = [h](Button& b, void (GameManager::*handler)()) {
    OnClick(b, [h, handler] {
      if (GameManager* g = h.Get()) (g->*handler)();
    });
  };
  SceneObject& offers = OfferColumn(gamePanel);
  bind(OfferButton(offers, "HealthOfferButton", Icon::Heart, 0), &GameManager::WatchVideoHealthPOpup);
  bind(OfferButton(offers, "StaminaOfferButton", Icon::ArrowUp, 1), &GameManager::ShowRewardedStamina);
  bind(OfferButton(offers, "PoliceOfferButton", Icon::Star, 2),
       &GameManager::ShowRewardedPolice);
  hub.healthButton = gamePanel.FindDeep("HealthOfferButton");
  hub.staminaButton = gamePanel.FindDeep("StaminaOfferButton");
  hub.policeButton = gamePanel.FindDeep("PoliceOfferButton");
  // The train's button and panel join the touch controls, beside the on-foot panel they replace.
  if (auto* interactions = hero.Get<PlayerInteractionsManager>(); interactions && interactions->GetInButton) {
    hub.getInBtnAdText = AdLabel(*interactions->GetInButton);
    hub.getInBtnAdText->SetActive(false);
  }
  if (auto* interactions = hero.Get<PlayerInteractionsManager>())
    if (SceneObject* onFoot = interactions->GetInButton ? interactions->GetInButton->Parent() : nullptr)
      if (SceneObject* controls = onFoot->Parent()) {
        PlaceRailTrain(hub, *controls, onFoot);
        population::BuildAnimalRidePanel(hub, *controls);
      }

  VideoQuestion revive = VideoQuestionPanel(canvas, "RevivePanel", "Revive", "You are down",
                                            "Watch a short video to get back up on the spot?", "ReviveButton",
                                            "Revive", Icon::Heart, "NoReviveButton");
  bind(revive.yes, &GameManager::ShowPlayerHealthRewardedVideo);
  OnClick(revive.no, [] { GameManager::ShowPlayerHealthInterstatialVideo(); });
  revive.no.Owner().Add<BackButton>();  // the back key declines, as it leaves the other video questions
  revive.panel.SetActive(false);
  hub.revivePanel = revive.panel;

  // The health offer asks first: a video fills the hero up, or the offer waits on its button.
  VideoQuestion health = VideoQuestionPanel(canvas, "HealthVideoPopup", "HealthVideo", "Low on health",
                                            "Watch a short video to fill your health?", "HealthWatchButton", "Watch",
                                            Icon::Heart, "HealthLaterButton");
  health.no.Owner().Add<BackButton>();
  bind(health.yes, &GameManager::ShowRewardedHealth);
  bind(health.no, &GameManager::WatchVideoHealthPOpupClose);
  health.panel.SetActive(false);
  hub.healthVideoPopup = health.panel;

  // A gun stand's offer: the world stands still until the player takes the gun or walks on.
  VideoQuestion gun = VideoQuestionPanel(canvas, "GunPickUpPanel", "GunPickUp", "Free gun",
                                         "Watch a short video to take this gun? Its wheel slot stays open for good.",
                                         "TakeGunButton", "Take it", Icon::Check, "LeaveGunButton");
  bind(gun.yes, &GameManager::RewardedVideoGunPickUp);
  bind(gun.no, &GameManager::GunPickUpNo);
  gun.no.Owner().Add<BackButton>();
  gun.panel.SetActive(false);
  hub.pickupGunPanel = gun.panel;
  return hub;
}

/// Right of the back button in the settings card's foot row: the first-run device test once more, which picks the
/// graphics level again and comes back to the menu. A cover with a turning ring shows while it loads.
void DeviceTestButton(SceneObject& canvas, SceneObject& settingsCard) {
  Image* bar = nullptr;
  SceneObject& cover = LoadingCover(canvas, "DeviceTestCover", bar);
  if (SceneObject* caption = cover.FindChild("Caption"))
    if (Text* t = caption->Get<Text>()) t->text = "Getting the device test ready…";
  bar->Owner().Parent()->SetActive(false);
  Text& ring = AddGlyph(cover, "Spinner", kGlyphSpinner, kCenter, {0, -130}, 96, Rgba(palette::kUiAccent));
  AsyncSceneLoader& loader = cover.Add<AsyncSceneLoader>();
  loader.spinner = ring.Owner();
  cover.SetActive(false);

  Button& test = MakeButton(settingsCard, "DeviceTestButton", "Test device", ButtonStyle::Secondary, {0.5f, 0},
                            {370, 90}, {280, 80}, kGlyphSpeed);
  LoadSceneController& load = test.Owner().Add<LoadSceneController>();
  load.SceneToLoad = Constants::Scenes::PerformanceDetecting;
  load.Loader = loader;
  load.Delay = kDeviceTestDelay;
  Ref<LoadSceneController> loadRef(load);
  Ref<SceneObject> coverRef(cover);
  OnClick(test, [loadRef, coverRef] {
    if (SceneObject* c = coverRef.Get()) c->SetActive(true);
    if (LoadSceneController* l = loadRef.Get()) l->Load();
  });
}

/// The scene's look under water and its turning sky, and the debug tools of the debug windows (F1) with the
/// on-screen log they write to.
void SceneEffectsAndDebugTools(SceneObject& canvas) {
  SceneObject& effects = SceneObject::Create("SceneEffects");
  UnderwaterEffect& water = effects.Add<UnderwaterEffect>();
  water.FogColor = Vec3(0.05f, 0.24f, 0.30f);
  water.FogStartDistance = 22;
  effects.Add<SkyboxRotate>();

  SceneObject& debug = SceneObject::Create("DebugTools");
  debug.Add<TestsHelper>();
  debug.Add<ClearPrefsButton>();
  debug.Add<PlayerHealthInfinite>();
  debug.Add<PlayerKiller>();
  // The debug window's character switch tries the robot in the hero's place.
  debug.Add<PlayerSwitchTest>().NewPlayerPref = &RobotHeroTemplate();
  debug.Add<DebugController>();
  debug.Add<TestUI>();
  debug.Add<TestItemSystem>();
  SceneObject& log = Element("DebugLog", canvas, {0, 0}, {0, 0}, {kMargin, 260}, {900, 360}, {0, 0});
  Text& logText = Label(log, "", kCaptionSize, TextAnchor::LowerLeft, Rgba(palette::kUiText));
  logText.raycastTarget = false;
  UITemplate::Debug::logText = logText;
}

/// The death screen, which takes the HUD's place while the hero lies dead: the view darkens to grey under a veil,
/// a line says where he will come round, and a black cover hides the cut to the respawn point and clears again
/// over his first moments back. The game's keys are held meanwhile, so nothing he presses acts on the dead, and the
/// touch controls, which a dead hero cannot use, go with the HUD until he is back.
void DeathScreen(SceneObject& canvas, MenuPanelManager& panels, PlayerDieManager& deaths, GameManager& hub) {
  constexpr float kVeilLevel = 0.55f;  // opacity the death's veil darkens the greyed view to
  SceneObject& panel = OverPlayPanel("DeadPanel", canvas, "BlackScreen");
  panel.Add<HidesTouchControls>();
  Image* veil = panel.FindChild("BlackScreen")->Get<Image>();
  veil->color = Vec4(0, 0, 0, 0);
  AddLabel(panel, "DeadTitle", "Knocked out", kCenter, kCenter, {0, 50}, {1200, 120}, kDisplaySize)
      .face = FontFace::Bold;
  Text& message = AddLabel(panel, "DeadMessage", "", kCenter, kCenter, {0, -50}, {1200, 60}, kHeadingSize);
  message.color = Rgba(palette::kUiTextMuted);
  panel.SetActive(false);
  deaths.Links.MenuManager = panels;
  deaths.Links.DeadPanel = panel;
  deaths.Links.BlackScreen = *veil;
  deaths.Links.DeadMessageText = message;
  deaths.BlackScreenLevel = kVeilLevel;

  SceneObject& cover = Fill("FadeInImage", canvas);
  Image& black = cover.Add<Image>();
  black.color = Vec4(0, 0, 0, 0);
  cover.SetActive(false);
  hub.fadeInImage = black;
}

/// The upgrade screen opens from its HUD button (or U) and pauses play until it is closed (or P).
void ProgressPanels(SceneObject& canvas, SceneObject& gamePanel, SceneObject& hero, MenuPanelManager& panels,
                    UIGame& game) {
  ProgressScreens progress = BuildProgressScreens(canvas, gamePanel);
  AddLevelUpEffect(hero, *progress.levels);
  Ref<UIGame> g(game);
  Ref<MenuPanelManager> p(panels);
  Ref<SceneObject> gameRef(gamePanel), upgradeRef(progress.upgradePanel);
  OnClick(*progress.upgradesButton->Get<Button>(), [g, p, upgradeRef] {
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(upgradeRef.Get());
    if (UIGame* x = g.Get()) x->Pause();
  });
  progress.closeButton->Add<BackButton>();
  OnClick(*progress.closeButton->Get<Button>(), [g, p, gameRef] {
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(gameRef.Get());
    if (UIGame* x = g.Get()) x->Resume();
  });
}

}  // namespace

void BuildSplashScene(Scene&) {
  EnsurePlayerValues();
  // The services live from the splash on: the ads object keeps itself, its overlay and the main-thread queue.
  services_content::BuildAdsObject();
  SceneObject& flow = SceneObject::Create("SplashFlow");
  flow.Add<SplashManager>();
  flow.Add<LoadSceneManager>();
  // Progress stored under an older layout is carried over once, money and experience one for one.
  SyncStoredData& sync = flow.Add<SyncStoredData>();
  sync.work = true;
  sync.VersionKey = kStoredDataVersion;
  sync.MoneyExchangeRate = 1;
  sync.ExpExchangeRate = 1;
  SceneObject& canvas = MakeCanvas("SplashCanvas");
  Backdrop(canvas);
  PostcardBackground(canvas);
  WordMark(canvas, kCenter, {0, 60}, kDisplaySize * 1.4f, kCenter);
  AddLabel(canvas, "Tagline", "An island city that never sleeps", kCenter, kCenter, {0, -90}, {1200, 60},
           kHeadingSize * 0.8f)
      .color = Rgba(palette::kUiTextMuted);
  Image& bar = MakeBar(canvas, "SplashBar", {0.5f, 0}, {0, 120}, {640, 14}, Rgba(palette::kUiAccent));
  bar.SetFillAmount(0);
  Ref<Image> fill(bar);
  Tween::Float(0, 1, kSplashBarSeconds,
               [fill](float f) {
                 if (Image* i = fill.Get()) i->SetFillAmount(f);
               })
      .SetEase(Ease::InOutQuad)
      .SetOwner(bar);
}

void BuildMenuScene(Scene&) {
  EnsurePlayerValues();
  // A launch that skips the benchmark meets the music here first; later visits keep the one that lives on.
  BuildBackgroundMusic();
  SceneObject& canvas = MakeCanvas("MenuCanvas");
  Backdrop(canvas);
  MenuPanelManager& panels = canvas.Add<MenuPanelManager>();
  AddPanelClick(canvas);
  MainMenu& menu = canvas.Add<MainMenu>();
  canvas.Add<PerformanceDetectingManager>().MenuPanelManager = panels;

  // The first panel holds the main panel, so opening it leaves the consent flow's hiding of the main panel alone.
  SceneObject& menuRoot = Fill("MenuRoot", canvas);
  // The main panel: word mark, the three main buttons down the left, the wallet top right, the player bottom left.
  SceneObject& main = Fill("MainPanel", menuRoot);
  // The profile and quit dialogs over the menu bring the MREC up in the top-left corner, over the mark.
  WordMark(main, kTopLeft, {kMargin + 40, -kMargin - 20}, kDisplaySize, {0, 1}).Add<HidesUnderMrec>();
  SceneObject& bar = MakeTopBar(main);
  BindWallet(bar);
  services_content::BuildMenuRateButton(main);
  constexpr float kColumnX = kMargin + 40, kColumnWidth = 560;
  constexpr float kRow = kButtonHeight + 20;
  Button& play =
      MakeButton(main, "PlayButton", "Play", ButtonStyle::Primary, {0, 0.5f}, {kColumnX + kColumnWidth / 2, 150},
                 {kColumnWidth, kButtonHeight * 1.3f}, static_cast<int>(Icon::Play));
  Button& newGame =
      MakeButton(main, "NewGameButton", "New game", ButtonStyle::Secondary, {0, 0.5f}, {kColumnX + kColumnWidth / 2, 0},
                 {kColumnWidth, kButtonHeight}, static_cast<int>(Icon::Plus));
  Button& settings = MakeButton(main, "SettingsButton", "Settings", ButtonStyle::Secondary, {0, 0.5f},
                                {kColumnX + kColumnWidth / 2, -kRow}, {kColumnWidth, kButtonHeight}, kGlyphSettings);
  Button& quit = MakeButton(main, "QuitButton", "Quit", ButtonStyle::Secondary, {0, 0.5f},
                            {kColumnX + kColumnWidth / 2, -2 * kRow}, {kColumnWidth, kButtonHeight}, kGlyphExit);
  // The right block stands on the banner's band: two rows of buttons (the wardrobe and free coins below, added
  // with their screens) under the island card.
  Button& shop = MakeButton(main, "MenuShopButton", "Shop", ButtonStyle::Secondary, {1, 0},
                            {-kMenuBlockRight - kMenuBlockButtonWidth / 2, kMenuBlockUpperRow},
                            {kMenuBlockButtonWidth, kMenuBlockButtonHeight}, static_cast<int>(Icon::Cart));
  Button& levelsButton = MakeButton(
      main, "LevelsButton", "Levels", ButtonStyle::Secondary, {1, 0},
      {-kMenuBlockRight - kMenuBlockButtonWidth * 1.5f - kMenuBlockGap, kMenuBlockUpperRow},
      {kMenuBlockButtonWidth, kMenuBlockButtonHeight}, kGlyphLevels);
  // Narrow enough to stay left of the banner on a 4:3 screen.
  SceneObject& player = Element("PlayerCard", main, kBottomLeft, kBottomLeft, {kMargin, kMargin}, {460, 110}, {0, 0});
  Panel(player);
  Button& profileButton = player.Add<Button>();
  SceneObject& avatar = Element("Avatar", player, {0, 0.5f}, {0, 0.5f}, {20, 0}, {80, 80}, {0, 0.5f});
  Image& avatarDisc = avatar.Add<Image>();
  avatarDisc.sprite = CircleSprite();
  avatarDisc.color = Rgba(palette::kUiAccent);
  avatarDisc.raycastTarget = false;
  SceneObject& face = Element("Face", avatar, kCenter, kCenter, {0, 0}, {80, 80});
  Image& avatarImage = face.Add<Image>();
  avatarImage.preserveAspect = true;
  avatarImage.raycastTarget = false;
  Text& name = AddLabel(player, "PlayerName", "Player", {0, 0}, {1, 1}, {60, 0}, {-140, 0}, kHeadingSize * 0.8f,
                        TextAnchor::MiddleLeft);
  name.face = FontFace::Bold;
  name.raycastTarget = false;

  // Feature card on the right: what waits on the island.
  // Low enough to stay under the rate button on the shortest screens (20:9).
  constexpr float kCardHeight = 400;
  SceneObject& card = Element("IslandCard", main, {1, 0}, {1, 0}, {-kMenuBlockRight, kMenuBlockUpperRow + kMenuBlockButtonHeight / 2 + kMenuBlockGap},
                              {kMenuBlockButtonWidth * 2 + kMenuBlockGap, kCardHeight}, {1, 0});
  Panel(card, Opaque(palette::kUiPanelLight));
  AddLabel(card, "Heading", "Bay Island", {0, 1}, {1, 1}, {0, -20}, {-60, 64}, kHeadingSize, TextAnchor::MiddleLeft,
           {0.5f, 1})
      .face = FontFace::Bold;
  const std::pair<Icon, const char*> features[] = {{Icon::Car, "Drive anything on wheels"},
                                                   {Icon::Gun, "Fight the gangs of the docks"},
                                                   {Icon::Map, "Explore six districts"},
                                                   {Icon::Star, "Take on missions for cash"}};
  float y = -116;
  for (auto [icon, text] : features) {
    AddIcon(card, "FeatureIcon", icon, {0, 1}, {60, y}, 46, Rgba(palette::kUiAccent));
    AddLabel(card, "Feature", text, {0, 1}, {1, 1}, {60, y}, {-160, 54}, kBodySize * 0.9f, TextAnchor::MiddleLeft);
    y -= 62;
  }
  // The social row along the card's foot: two pages of ours and a one-time bonus for following.
  SceneObject& follow = Element("FollowUs", card, {0, 0}, {1, 0}, {0, 44}, {-40, 64}, {0.5f, 0.5f});
  FollowUs& followUs = follow.Add<FollowUs>();
  followUs.firstPageAddress = kFollowFirstPage;
  followUs.secondPageAddress = kFollowSecondPage;
  Text& followLabel = AddLabel(follow, "FollowUsText", "", {0, 0}, {1, 1}, {-70, 0}, {-160, 0}, kCaptionSize,
                               TextAnchor::MiddleLeft);
  followLabel.color = Rgba(palette::kUiAccent);
  followUs.bonusText = followLabel;
  Ref<FollowUs> followRef(followUs);
  Button& firstPage = MakeButton(follow, "FollowPageOne", "", ButtonStyle::Icon, {1, 0.5f}, {-116, 0}, {64, 64},
                                 static_cast<int>(Icon::Heart));
  Button& secondPage = MakeButton(follow, "FollowPageTwo", "", ButtonStyle::Icon, {1, 0.5f}, {-36, 0}, {64, 64},
                                  static_cast<int>(Icon::Star));
  OnClick(firstPage, followRef, &FollowUs::openVkPage);
  OnClick(secondPage, followRef, &FollowUs::openFBPage);

  // Settings: music and sound switches, and the way back.
  SceneObject& settingsPanel = Fill("SettingsPanel", canvas);
  Veil(settingsPanel, "SettingsVeil");
  SceneObject& settingsCard = TitledCard(settingsPanel, "SettingsCard", "Settings", kSettingsCardSize);
  settingsCard.Get<RectTransform>()->SetAnchoredPosition(kWideCardOffset);
  Settings& soundSettings = settingsPanel.Add<Settings>();
  BuildSoundAndQualityRows(settingsCard, soundSettings, kSettingsTop, false);
  Button& back = MakeButton(settingsCard, "BackButton", "Back", ButtonStyle::Primary, {0.5f, 0}, {0, 90},
                            {420, kButtonHeight}, static_cast<int>(Icon::Check));
  back.Owner().Add<BackButton>();
  settingsPanel.SetActive(false);
  missions::BuildCreditsPanel(canvas, settingsPanel, settingsCard, panels);
  DeviceTestButton(canvas, settingsCard);

  // The loading cover of the play button.
  Image* fill = nullptr;
  SceneObject& loading = LoadingCover(canvas, "LoadingPanel", fill);
  loading.SetActive(false);
  SceneObject& levelsPanel = missions::BuildLevelSelect(canvas, menuRoot, loading, panels);
  MenuPreSetter& preSetter = canvas.Add<MenuPreSetter>();
  preSetter.MenuPanelManager = panels;
  preSetter.LevelsPanel = levelsPanel;
  {
    Ref<MenuPanelManager> lp(panels);
    Ref<SceneObject> levelsRef(levelsPanel);
    OnClick(levelsButton, [lp, levelsRef] {
      if (MenuPanelManager* x = lp.Get()) x->OpenPanel(levelsRef.Get());
    });
  }

  UIMenu& uiMenu = canvas.Add<UIMenu>();
  uiMenu.PanelManager = panels;
  uiMenu.menuPanel = menuRoot;
  uiMenu.LoadingPanel = loading;
  uiMenu.mainpanel = main;
  uiMenu.avatarImage = avatarImage;
  uiMenu.playerNameText = name;
  uiMenu.pplink = kPrivacyAddress;
  content::BuildRemoveAdsPanel(main, uiMenu);
  content::BuildPlayerProfileScreens(canvas, main, uiMenu);
  content::BuildProfilePanel(canvas, uiMenu);
  BuildConsentPanel(canvas, uiMenu);
  if (SceneObject* black = uiMenu.blackscrene.Get()) content::SetProfileCovers(*black);
  uiMenu.playadText = AdLabel(play.Owner());
  uiMenu.settingadText = AdLabel(settings.Owner());
  uiMenu.UpdateProfile();

  YesNoPanel(canvas);

  panels.FirstOpen = menuRoot;
  menu.loadingPanel = loading;
  menu.loadingFillBar = fill;
  menu.avatarImage = avatarImage;
  menu.playerNameText = name;
  menu.profile = canvas.GetInChildren<Profile>(true);
  Ref<UIMenu> ui(uiMenu);
  OnClick(profileButton, ui, &UIMenu::openprofilepanel);
  Ref<MainMenu> m(menu);
  Ref<MenuPanelManager> p(panels);
  Ref<SceneObject> mainRef(main), settingsRef(settingsPanel);
  // The play button's ad and event go once per load: a second tap while the bar runs loads nothing more.
  OnClick(play, [m, ui] {
    MainMenu* x = m.Get();
    if (!x || x->Loading()) return;
    if (UIMenu* u = ui.Get()) u->PlayButton();
    x->LoadGamePlay();
  });
  OnClick(shop, [m] {
    // The shop lives in the city: the game loads and opens it on arrival.
    ShopScreenSwitch::openOnArrival = true;
    if (MainMenu* x = m.Get()) x->LoadGamePlay();
  });
  // The menu's settings handler shows and hides the panel with its ads and events; the switcher then keeps it
  // the one open panel.
  OnClick(settings, [p, ui, settingsRef] {
    SceneObject* panel = settingsRef.Get();
    if (UIMenu* u = ui.Get(); u && panel && !panel->ActiveSelf()) u->settingsButton(*panel);
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(panel);
  });
  Ref<SceneObject> rootRef(menuRoot);
  OnClick(back, [p, ui, settingsRef, mainRef = rootRef] {
    SceneObject* panel = settingsRef.Get();
    if (UIMenu* u = ui.Get(); u && panel && panel->ActiveSelf()) u->settingsButton(*panel);
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(mainRef.Get());
  });
  // A new game clears the progress and then loads the city the way the play button does.
  uiMenu.onNewGameLoading = [m] {
    if (MainMenu* x = m.Get()) x->LoadGamePlay();
  };
  OnClick(newGame, ui, &UIMenu::StartNewGame);
  OnClick(quit, ui, &UIMenu::CloseApplication);
  // The menu's side buttons carry their own analytics event.
  for (auto [button, event] : {std::pair{&shop, kShopButtonEvent}, std::pair{&levelsButton, kLevelsButtonEvent}})
    OnClick(*button, [ui, event] {
      if (UIMenu* x = ui.Get()) x->HandleEvents(event);
    });
  content::BuildWardrobe(canvas, main, uiMenu);
  content::BuildCoinsStore(canvas, main, menuRoot, panels);
}

void BuildGameScene(Scene& scene) {
  EnsurePlayerValues();
  GameplayWorld world = BuildGameplayWorld(scene);
  SceneObject& hero = *world.hero;
  SceneObject* view = world.view;
  missions::BuildMissionWorld();
  population::AddCityPopulation(SharedCityPlan());
  races::BuildRaceWorld(scene);
  if (!PoolManager::TryInstance()) SceneObject::Create("Pools").Add<PoolManager>();
  SceneObject& canvas = MakeCanvas("HudCanvas");
  MenuPanelManager& panels = canvas.Add<MenuPanelManager>();
  AddPanelClick(canvas);
  UIGame& game = canvas.Add<UIGame>();

  // The game panel: the pause control top left and the wallet top right.
  SceneObject& gamePanel = Fill("GamePanel", canvas);
  Button& pauseButton = MakeButton(gamePanel, "PauseButton", "", ButtonStyle::Icon, kTopLeft,
                                   {kMargin + kSmallButtonSize / 2, -kMargin - kSmallButtonSize / 2},
                                   {kSmallButtonSize, kSmallButtonSize}, static_cast<int>(Icon::Pause));
  pauseButton.Owner().Add<BackButton>();
  KeyCap(pauseButton.Owner(), "P");
  Button& shopButton = MakeButton(gamePanel, "ShopButton", "", ButtonStyle::Icon, kTopLeft,
                                  {kMargin + kSmallButtonSize * 1.5f + 24, -kMargin - kSmallButtonSize / 2},
                                  {kSmallButtonSize, kSmallButtonSize}, static_cast<int>(Icon::Cart));
  // On a desktop the mouse looks round during play, so the shop has a key of its own.
  shopButton.Owner().Add<KeyShortcut>(Key::B);
  SceneObject& bar = MakeTopBar(gamePanel);
  BindWallet(bar);
  SceneObject& underBars = BuildUnderBarsColumn(gamePanel);
  if (Player* player = hero.Get<Player>()) BuildHeroBars(gamePanel, underBars, *player);
  MiniMap* miniMap = nullptr;
  if (Camera* camera = view ? view->Get<Camera>() : nullptr) {
    miniMap = &BuildHudMinimap(gamePanel, hero, *camera);
    BuildScreenMarks(gamePanel, *camera, miniMap);
  }

  // The message feed: lines come up on the left, right of the video offers' column, under the second row of
  // buttons and over the move stick, and rise as they fade, never higher than the buttons. A tip, an offer or a
  // card brings the MREC up into that gap: the lines it covers, and those a card would cut, wait out of sight, and
  // new lines wait in the queue until the place where they come up is clear again.
  constexpr float kFeedTop = kMargin + 2 * kSmallButtonSize + 24 + 16;
  constexpr float kFeedLeft = kMargin + kSmallButtonSize + kOfferGap;
  SceneObject& feedPanel = Element("InGameLogPanel", gamePanel, {0, 1}, {0, 1}, {kFeedLeft, -kFeedTop},
                                   {kFeedLineWidth, kFeedRise + kFeedLineHeight}, {0, 1});
  SceneObject& start = Element("StartTextPosition", feedPanel, {0, 0}, {0, 0}, {0, kFeedLineHeight / 2},
                               {kFeedLineWidth, kFeedLineHeight}, {0, 0.5f});
  feedPanel.Add<FeedWaitsUnderCover>().start = start;
  SceneObject& sample = SceneObject::CreateTemplate("FeedLine");
  sample.Add<RectTransform>().Place({0, 0}, {0, 0}, {0, 0}, {kFeedLineWidth, kFeedLineHeight}, {0, 0.5f});
  Text& sampleText =
      Label(sample, "", kHeadingSize * 0.8f, TextAnchor::MiddleLeft, Rgba(palette::kUiText), FontFace::Bold);
  sampleText.horizontalOverflow = HorizontalOverflow::Overflow;
  Shadow& shade = sample.Add<Shadow>();
  shade.effectDistance = {2, -2};
  shade.outline = true;
  shade.effectColor = {0, 0, 0, 0.8f};
  FeedLineMotion& motion = sample.Add<FeedLineMotion>();
  sample.Add<HidesLineUnderCover>();
  InGameLogManager& feed = canvas.Add<InGameLogManager>();
  feed.TextSample = sampleText;
  feed.InGameLogPanel = feedPanel;
  feed.StartTextPosition = start.Get<RectTransform>();
  feed.StartedShowTime = kFeedGapSeconds;
  feed.MessageLifeTime = kFeedLifeSeconds;
  motion.lifeTime = kFeedLifeSeconds;
  motion.rise = kFeedRise;

  // The danger warning, red and pulsing.
  // Under the kill-chain meter and the power-up strip, clear of the bars and the weapon button on a 4:3 screen.
  // It only tells: a finger on the look pad beneath it still turns the view.
  SceneObject& danger = Element("DangerPanel", gamePanel, {0.5f, 1}, {0.5f, 1}, {0, -434}, {720, 80}, {0.5f, 1});
  Panel(danger, Rgba(palette::kUiNegative)).raycastTarget = false;
  Text& dangerText = AddLabel(danger, "DangerText", "", {0, 0}, {1, 1}, {0, 0}, {-40, 0}, kHeadingSize * 0.9f);
  dangerText.face = FontFace::Bold;
  dangerText.raycastTarget = false;
  // A shark's bite comes with no words: a warning sign stands in the middle of the bar instead.
  Text& sign = AddGlyph(danger, "DangerSign", kGlyphWarning, kCenter, {0, 0}, 56, Rgba(palette::kUiText));
  sign.raycastTarget = false;
  sign.Owner().SetActive(false);
  DangerIndicator& warning = canvas.Add<DangerIndicator>();
  warning.Panel = danger;
  warning.Text = dangerText;
  warning.Sign = sign.Owner();
  danger.SetActive(false);

  // The tooltip, drawn over the HUD wherever it is shown.
  SceneObject& tip = Element("Tooltip", canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {520, 140});
  Canvas& tipLayer = tip.Add<Canvas>();
  tipLayer.overrideSorting = true;
  tipLayer.sortOrder = kModalSortOrder - 10;
  SceneObject& tipBox = Fill("TooltipBox", tip);
  Panel(tipBox, Opaque(palette::kUiPanelLight)).raycastTarget = false;
  Text& tipText = AddLabel(tipBox, "TooltipText", "", {0, 0}, {1, 1}, {0, 0}, {-40, -20}, kCaptionSize);
  tipText.raycastTarget = false;
  UIDescriptor& tooltip = tip.Add<UIDescriptor>();
  tooltip.Container = tipBox.Get<RectTransform>();
  tooltip.DescriptionText = tipText;
  tipBox.SetActive(false);

  // The pause panel: the world stands still behind a veil.
  SceneObject& pausePanel = OverPlayPanel("PausePanel", canvas, "PauseVeil", GameKeys::Left);
  SceneObject& card = TitledCard(pausePanel, "PauseCard", "Paused", {760, 820});
  card.Get<RectTransform>()->SetAnchoredPosition(kHudCardOffset);
  Button& resume = MakeButton(card, "ResumeButton", "Resume", ButtonStyle::Primary, kCenter, {0, 170},
                              {520, kButtonHeight * 1.15f}, static_cast<int>(Icon::Play));
  resume.Owner().Add<BackButton>();
  Button& pauseSettings = MakeButton(card, "PauseSettingsButton", "Settings", ButtonStyle::Secondary, kCenter,
                                     {0, 40}, {520, kButtonHeight}, kGlyphSettings);
  Button& pauseCheats = MakeButton(card, "PauseCheatsButton", "Vehicle codes", ButtonStyle::Secondary, kCenter,
                                   {0, -80}, {520, kButtonHeight}, kGlyphDialpad);
  Button& home = MakeButton(card, "HomeButton", "Main menu", ButtonStyle::Secondary, kCenter, {0, -200},
                            {520, kButtonHeight}, kGlyphHome);
  // Its closing is told however it happens: resuming, the back key, or a screen opened from it.
  pausePanel.Add<EnablePanelActivation>().disableEvent.Add(nullptr, 0, [] {
    if (GameManager* h = GameManager::Instance()) h->OnPausePanelClosed();
  });
  pausePanel.SetActive(false);

  // Settings from the pause: the same rows as the menu's, applied at once; back returns to the pause card.
  SceneObject& settingsPanel = OverPlayPanel("PauseSettingsPanel", canvas, "SettingsVeil", GameKeys::Left);
  SceneObject& settingsCard = TitledCard(settingsPanel, "SettingsCard", "Settings", kSettingsCardSize);
  settingsCard.Get<RectTransform>()->SetAnchoredPosition(kWideCardOffset);
  Settings& switches = settingsPanel.Add<Settings>();
  // Its opening and closing are told however they happen: its buttons or the back key.
  EnablePanelActivation& shown = settingsPanel.Add<EnablePanelActivation>();
  shown.enableEvent.Add(nullptr, 0, [] {
    if (GameManager* h = GameManager::Instance()) h->OnSettingsPanelOpened();
  });
  shown.disableEvent.Add(nullptr, 0, [] {
    if (GameManager* h = GameManager::Instance()) h->OnSettingsPanelClosed();
  });
  BuildSoundAndQualityRows(settingsCard, switches, kSettingsTop, true);
  Button& settingsBack = MakeButton(settingsCard, "SettingsBackButton", "Back", ButtonStyle::Primary, {0.5f, 0},
                                    {0, 90}, {420, kButtonHeight}, static_cast<int>(Icon::Check));
  settingsBack.Owner().Add<BackButton>();
  settingsPanel.SetActive(false);

  SceneObject& black = Fill("BlackScreen", canvas);
  black.Add<Image>().color = {0, 0, 0, 1};
  black.SetActive(false);

  Image* fill = nullptr;
  SceneObject& loading = LoadingCover(canvas, "LoadingScreen", fill);
  // This cover only ever leads out of the city.
  if (SceneObject* caption = loading.FindChild("Caption"))
    if (Text* t = caption->Get<Text>()) t->text = "Back to the menu…";
  // The fake loading moves a slider; its fill is the bar.
  SceneObject& barObject = fill->Owner();
  Slider& slider = Gauge(*barObject.Parent(), barObject);
  fill->type = ImageType::Simple;
  Text& percent = AddLabel(loading, "Percent", "0%", kCenter, kCenter, {0, -180}, {400, 60}, kBodySize);
  loading.SetActive(false);

  missions::BuildMissionHud(gamePanel, panels);
  game.achievmentUI = missions::BuildAchievementPopup(gamePanel);
  // The shop screen, a panel of its own over the preview room. Its shop takes over from the bare one the arsenal
  // stands in a scene without this screen: two would each load the loadout and wake the powers.
  for (SceneObject* root : scene.Roots())
    if (root->Get<ShopManager>()) SceneObject::DestroyImmediate(*root);
  content::ShopParts shopParts = content::BuildShop(canvas, world.weapons, world.hero, CityCarTemplates());
  shopParts.panel->SetActive(false);
  if (auto* heroWeapons = hero.Get<WeaponController>();
      heroWeapons && hero::kGemSlot < static_cast<int>(heroWeapons->WeaponSet.Slots.size()))
    heroWeapons->WeaponSet.Slots[hero::kGemSlot].BuyToUnlock = shopParts.weaponSlot;
  content::BuildPowerUpStatus(underBars);
  content::PlaceWeaponBooth(world.weapons, gamePanel, world.controls);
  BindWallet(*shopParts.panel->FindDeep("TopBar"));
  ShopScreenSwitch& shopSwitch = canvas.Add<ShopScreenSwitch>();
  shopSwitch.Panels = panels;
  shopSwitch.UIGame = game;
  shopSwitch.ShopPanel = shopParts.panel;
  shopSwitch.GamePanel = gamePanel;
  if (shopParts.shop) BuildShopHighlights(canvas, shopButton.Owner(), *shopParts.panel, *shopParts.shop, *shopParts.close);
  Ref<ShopScreenSwitch> shopRef(shopSwitch);
  OnClick(shopButton, shopRef, &ShopScreenSwitch::Open);
  OnClick(*shopParts.close, [shopRef] {
    if (ShopScreenSwitch* x = shopRef.Get()) x->Close();
  });

  // Tapping the round map (or M) opens the full map.
  if (SceneObject* frame = miniMap ? gamePanel.FindDeep("MiniMapFrame") : nullptr) {
    SceneObject& fullMap = BuildFullMapPanel(canvas, *miniMap);
    if (Image* rim = frame->Get<Image>()) rim->raycastTarget = true;
    Button& openMap = frame->Add<Button>();
    frame->Add<KeyShortcut>(Key::M);
    Ref<MenuPanelManager> pm(panels);
    Ref<SceneObject> fullRef(fullMap), gameRef(gamePanel);
    OnClick(openMap, [pm, fullRef] {
      if (MenuPanelManager* x = pm.Get(); x && fullRef) x->OpenPanel(*fullRef.Get());
    });
    if (SceneObject* close = fullMap.FindDeep("CloseMapButton"))
      if (Button* b = close->Get<Button>())
        OnClick(*b, [pm, gameRef] {
          if (MenuPanelManager* x = pm.Get(); x && gameRef) x->OpenPanel(*gameRef.Get());
        });
  }

  YesNoPanel(canvas);
  races::BuildRaceHud(scene, canvas, gamePanel);
  GameManager& hub = HubPanels(canvas, gamePanel, hero);
  content::BuildPhone(canvas, gamePanel, hub, world);
  // The pause card's way to the delivery numbers: a rewarded video the first time in a visit to the city.
  if (Text* mark = AdLabel(pauseCheats.Owner())->GetInChildren<Text>(true)) hub.adtext = mark;
  // The pause's ways out that ask for an interstitial say so while their remote switches are on.
  hub.HomeAdText = AdLabel(home.Owner());
  hub.settingAdText = AdLabel(pauseSettings.Owner());
  OnClick(pauseCheats, [] {
    if (GameManager* h = GameManager::Instance()) {
      h->OnPauseCheat();
      h->opencheatpanel();
    }
  });
  content::BuildOutfitButtons(canvas, card, pausePanel, hero, hub, panels);
  ProgressPanels(canvas, gamePanel, hero, panels, game);
  if (world.deaths) DeathScreen(canvas, panels, *world.deaths, hub);
  BuildLevelResultPanels(canvas, gamePanel, panels, game);
  SceneEffectsAndDebugTools(canvas);
  BuildMetro(canvas, gamePanel);
  // Part of the play view: it goes with the HUD under the pause, the other screens and a dialog's lines, and
  // comes back with it while the radio still plays.
  BuildRadioPanel(scene, gamePanel);
  services_content::BuildGameplayServices(&gamePanel);
  missions::BuildTrainings(scene);
  missions::BuildCutscenes(scene, canvas, gamePanel, panels);
  missions::BuildDailyBonus(canvas);
  FillHelpTargets();
  PlaceGangPosts(SharedCityPlan());
  PlaceStreetPeople(SharedCityPlan());
  // The scene is not loaded while it is built, so its city root is looked up among its own objects.
  for (SceneObject* root : scene.Roots())
    if (root->name == "RootCity") {
      PlaceStashSets(*root);
      break;
    }
  // Screen marks keep off the HUD built above and off the touch controls.
  for (SceneObject* root : scene.Roots())
    if (root->name == "UI") KeepMarksClearOfHud(gamePanel, *root);
  // The touch controls and the HUD's buttons name their keys for a player at a keyboard.
  AddKeyCaps(canvas);
  for (SceneObject* root : scene.Roots())
    if (root->name == "UI") AddKeyCaps(*root);

  panels.FirstOpen = gamePanel;
  game.PanelManager = panels;
  game.PausePanel = pausePanel;
  game.blackscrene = black;
  game.loadingScreen = loading;
  game.loadingSlider = slider;
  game.loadingText = percent;
  game.pause = pausePanel;
  Ref<UIGame> g(game);
  Ref<MenuPanelManager> p(panels);
  Ref<SceneObject> gameRef(gamePanel), pauseRef(pausePanel);
  slider.onValueChanged.Add(nullptr, 0, [g](float) {
    if (UIGame* x = g.Get()) x->UpdateSlider();
  });
  OnClick(pauseButton, [g, p, pauseRef] {
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(pauseRef.Get());
    if (UIGame* x = g.Get()) x->Pause();
    if (GameManager* h = GameManager::Instance()) h->OnPausePanelOpened();
  });
  OnClick(resume, [g, p, gameRef] {
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(gameRef.Get());
    if (UIGame* x = g.Get()) x->Resume();
    if (GameManager* h = GameManager::Instance()) h->OnPauseResume();
  });
  Ref<SceneObject> settingsRef(settingsPanel);
  OnClick(pauseSettings, [p, settingsRef] {
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(settingsRef.Get());
    if (GameManager* h = GameManager::Instance()) h->OnPauseSettings();
  });
  OnClick(settingsBack, [p, pauseRef] {
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(pauseRef.Get());
    if (GameManager* h = GameManager::Instance()) h->OnPauseSettingsBack();
  });
  OnClick(home, [g] {
    if (GameManager* h = GameManager::Instance()) h->OnPauseHome();
    if (UIGame* x = g.Get()) x->ExitInMenu();
  });
}

}  // namespace bay
