#include "content/scenes/game_scene.h"

#include <memory>
#include <utility>
#include <vector>

#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "content/art/textures.h"
#include "content/city/city_respawners.h"
#include "content/missions/daily_bonus_screen.h"
#include "content/missions/island_missions.h"
#include "content/player/hero_bars.h"
#include "content/player/hero_template.h"
#include "content/population/animals.h"
#include "content/population/city_population.h"
#include "content/races/street_races.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/flow_screens.h"
#include "content/scenes/gameplay_world.h"
#include "content/scenes/hud_marks.h"
#include "content/scenes/hud_minimap.h"
#include "content/scenes/level_result_screens.h"
#include "content/scenes/metro_stations.h"
#include "content/scenes/phone_panel.h"
#include "content/scenes/progress_screens.h"
#include "content/scenes/scene_sound.h"
#include "content/scenes/settings_rows.h"
#include "content/scenes/shop_highlights.h"
#include "content/services/services_objects.h"
#include "content/services/services_overlay.h"
#include "content/shop/shop_screen.h"
#include "content/shop/wardrobe.h"
#include "content/shop/weapon_booth_stand.h"
#include "content/ui/theme.h"
#include "content/vehicles/rail_train.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/game/ui_game.h"
#include "hud/log/in_game_log_manager.h"
#include "hud/menus/back_button.h"
#include "hud/menus/enable_panel_activation.h"
#include "hud/menus/hides_touch_controls.h"
#include "hud/menus/menu_panel_manager.h"
#include "hud/menus/shop_screen_switch.h"
#include "hud/minimap/mini_map.h"
#include "hud/settings/settings.h"
#include "hud/values/danger_indicator.h"
#include "hud/values/ui_descriptor.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_debug.h"
#include "player/managers/player_die_manager.h"
#include "player/managers/player_manager.h"
#include "player/sensors/player_surface_sensor.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/clear_prefs_button.h"
#include "runtime/scene_tools/debug_aids.h"
#include "runtime/scene_tools/scene_effects.h"
#include "runtime/scene_tools/scene_tools.h"
#include "services/help/helpful_ads.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {
namespace {

using namespace theme;
using namespace flow_screens;

constexpr int kGlyphDialpad = 0xe0bc;

constexpr int kGlyphWarning = 0xe002;  ///< A triangle with an exclamation mark.

constexpr float kFeedGapSeconds = 0.6f;  ///< Between two feed lines coming up.

constexpr float kFeedLifeSeconds = 2.4f;  ///< A feed line's stay.

constexpr float kFeedLineHeight = 48;

/// A line rises one row in one gap; its box is a row high, so consecutive lines never cover each other.
constexpr float kFeedRowHeight = kFeedLineHeight * 1.2f;
constexpr float kFeedRise = kFeedRowHeight * kFeedLifeSeconds / kFeedGapSeconds;

/// A feed line's words: one line at the heading's size, or smaller for a long one, down to two lines of the
/// smallest size that the row holds (layout units).
constexpr float kFeedTextSize = kHeadingSize * 0.8f;
constexpr float kFeedTextMinSize = 22;

/// The feed's column starts right of the strip where marks for targets off to the left stand, and ends short of
/// the kill-chain meter, which a knock-down brings up while its count comes up in the feed.
constexpr float kFeedLeft = kMarksEdgeHalfWidth + 16;
constexpr float kFeedRightOfCentre = kComboMeterAt.x - kComboMeterSize.x / 2 - 24;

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
  hub.GunpickupnoAdText = AdLabel(gun.no.Owner());  // leaving may bring an interstitial: the button says so
  gun.panel.SetActive(false);
  hub.pickupGunPanel = gun.panel;
  return hub;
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
/// a line says where he will come round, and a black cover hides the people and vehicles round him going home and
/// the cut to the respawn point, and clears again over his first moments back. The game's keys are held meanwhile,
/// so nothing he presses acts on the dead, and the touch controls, which a dead hero cannot use, go with the HUD
/// until he is back.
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

  // The message feed: lines come up on the left, right of the video offers' column and of the screen marks on the
  // left edge, under the second row of buttons and over the move stick, and rise as they fade, never higher than
  // the buttons. A tip, an offer or a card brings the MREC up into that gap: the lines it covers, and those a card
  // would cut, wait out of sight, and new lines wait in the queue until the place where they come up is clear again.
  constexpr float kFeedTop = kMargin + 2 * kSmallButtonSize + 24 + 16;
  SceneObject& feedPanel = Element("InGameLogPanel", gamePanel, {kMarksLeftEdge, 1}, {0.5f, 1}, {kFeedLeft, -kFeedTop},
                                   {kFeedRightOfCentre - kFeedLeft, kFeedRise + kFeedLineHeight}, {0, 1});
  SceneObject& start = Element("StartTextPosition", feedPanel, {0, 0}, {1, 0}, {0, kFeedLineHeight / 2},
                               {0, kFeedRowHeight}, {0, 0.5f});
  FeedWaitsUnderCover& waits = feedPanel.Add<FeedWaitsUnderCover>();
  waits.start = start;
  SceneObject& sample = SceneObject::CreateTemplate("FeedLine");
  sample.Add<RectTransform>().Place({0, 0}, {1, 0}, {0, 0}, {0, kFeedRowHeight}, {0, 0.5f});
  Text& sampleText = Label(sample, "", kFeedTextSize, TextAnchor::MiddleLeft, Rgba(palette::kUiText), FontFace::Bold);
  sampleText.bestFit = true;
  sampleText.bestFitMaxSize = kFeedTextSize;
  sampleText.bestFitMinSize = kFeedTextMinSize;
  Shadow& shade = sample.Add<Shadow>();
  shade.effectDistance = {2, -2};
  shade.outline = true;
  shade.effectColor = {0, 0, 0, 0.8f};
  FeedLineMotion& motion = sample.Add<FeedLineMotion>();
  sample.Add<HidesLineUnderCover>();
  SceneObject& gauge = Instantiate(sample, &feedPanel);
  gauge.name = "FeedGauge";
  gauge.SetActive(false);
  gauge.Get<RectTransform>()->SetAnchoredPosition(start.Get<RectTransform>()->AnchoredPosition());
  waits.gauge = gauge.Get<Text>();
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
  Button& settingsBack =
      MakeButton(settingsCard, "SettingsBackButton", "Back", ButtonStyle::Primary, {0.5f, 0},
                 {kSettingsColumnsEdge - kPlaySettingsBackWidth / 2, kSettingsBackLift},
                 {kPlaySettingsBackWidth, kButtonHeight}, static_cast<int>(Icon::Check));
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
  // They hide under the questions, cards and maps that show over play.
  for (SceneObject* root : scene.Roots()) HideMarksUnderScreensOverPlay(gamePanel, *root);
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
