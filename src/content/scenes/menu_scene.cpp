#include "content/scenes/menu_scene.h"

#include <memory>
#include <utility>
#include <vector>

#include "content/art/textures.h"
#include "content/missions/credits_screen.h"
#include "content/missions/island_missions.h"
#include "content/scenes/flow_screens.h"
#include "content/scenes/menu_profile_screens.h"
#include "content/scenes/scene_sound.h"
#include "content/scenes/settings_rows.h"
#include "content/services/services_objects.h"
#include "content/services/services_overlay.h"
#include "content/shop/coins_store_screen.h"
#include "content/shop/wardrobe.h"
#include "content/ui/theme.h"
#include "economy/menu_profile/profile.h"
#include "hud/menus/back_button.h"
#include "hud/menus/menu_panel_manager.h"
#include "hud/menus/shop_screen_switch.h"
#include "hud/menus/ui_menu.h"
#include "hud/settings/settings.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "player/character/player.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/flow/load_scene_controller.h"
#include "runtime/flow/main_menu.h"
#include "runtime/session/follow_us.h"

namespace bay {
namespace {

using namespace theme;
using namespace flow_screens;

constexpr int kGlyphSpinner = 0xe863;  ///< Two arrows chasing round a circle.

constexpr int kGlyphSpeed = 0xe9e4;    ///< A speedometer.

constexpr float kDeviceTestDelay = 0.2f;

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

}  // namespace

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
  Button& back = MakeButton(settingsCard, "BackButton", "Back", ButtonStyle::Primary, {0.5f, 0}, {0, kSettingsBackLift},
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


}  // namespace bay
