/*
 * Builds the level run's clock on the game panel and two hidden result panels on the canvas, then
 * wires their buttons to the game's flow. ResultPanel makes the parts both results share and hands
 * back the card, which BuildLevelResultPanels fills with stars, texts and buttons. At the end the
 * finished pieces are passed to UIGame and to a LevelRun component added to the canvas. The button
 * callbacks run long after the build, so they hold Refs and check them before use.
 */
#include "content/scenes/level_result_screens.h"

#include <functional>

#include "content/scenes/scene_sound.h"
#include "content/sound/sound_library.h"
#include "content/ui/theme.h"
#include "hud/game/level_run.h"
#include "hud/game/ui_game.h"
#include "hud/game/winner_stars_controller.h"
#include "hud/menus/back_button.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "runtime/flow/constants.h"
#include "runtime/flow/m_application.h"

namespace bay {
namespace {

using namespace theme;

// In layout units, shared by both results. The two 340-wide buttons centred at -200 and 200 span
// -370 to 370, inside the card's half width of 450.
constexpr Vec2 kResultCard{900, 640};

/// A result panel: veil, card, title and a sound that its opening plays.
SceneObject& ResultPanel(SceneObject& canvas, const char* name, const char* title, const char* clip,
                         SceneObject*& card) {
  SceneObject& panel = OverPlayPanel(name, canvas, "ResultVeil", GameKeys::Left);
  card = &Element("ResultCard", panel, kCenter, kCenter, {0, 0}, kResultCard);
  Panel(*card);
  AddLabel(*card, "Title", title, {0, 1}, {1, 1}, {0, -40}, {-80, 80}, kTitleSize, TextAnchor::MiddleCenter,
           {0.5f, 1})
      .face = FontFace::Bold;
  AudioSource& sound = panel.Add<AudioSource>();
  sound.clip = SharedClip(clip);
  sound.mixerGroup = kScreenSoundGroup;
  FollowSoundVolume(sound);
  panel.SetActive(false);
  return panel;
}

}  // namespace

void BuildLevelResultPanels(SceneObject& canvas, SceneObject& gamePanel, MenuPanelManager& panels, UIGame& game) {
  // The run's clock right of the bars, under the wanted stars: the column under the level badge belongs to the
  // power-up strip, the left edge to the message feed and the top centre to the banners. Narrow enough to stay clear
  // of the weapon box on a 4:3 screen.
  constexpr float kClockLeft = kMargin + 3 * kSmallButtonSize + 72 + 400 + 16;  // past the bars' right end
  constexpr Vec2 kClockSize{250, 64};
  SceneObject& clock = Element("LevelTimer", gamePanel, {0, 1}, {0, 1}, {kClockLeft, -kMargin - kSmallButtonSize - 20},
                               kClockSize, {0, 1});
  Panel(clock).raycastTarget = false;
  // The level number is read once, during the build. The name takes the left 42% of the clock, 105
  // of 250 units, and the time gets the other 145 less 10.
  AddLabel(clock, "LevelName", "LEVEL " + std::to_string(MApplication::CurrentLevel()), {0, 0}, {0.42f, 1}, {6, 0},
           {0, 0}, kCaptionSize * 0.85f)
      .color = Rgba(palette::kUiTextMuted);
  Text& time = AddLabel(clock, "LevelTime", "00:00.0", {0.42f, 0}, {1, 1}, {0, 0}, {-10, 0}, kBodySize,
                        TextAnchor::MiddleCenter);
  time.face = FontFace::Bold;
  time.raycastTarget = false;

  Ref<UIGame> g(game);
  Ref<MenuPanelManager> p(panels);
  Ref<SceneObject> gameRef(gamePanel);
  // Shared by both panels. The menu state is set before the exit, so it is already in place when
  // the menu is entered.
  auto toLevels = [g] {
    MApplication::SetMenuState(Constants::MenuState::Levels);
    if (UIGame* x = g.Get()) x->ExitInMenu();
  };

  SceneObject* card = nullptr;
  SceneObject& win = ResultPanel(canvas, "WinPanel", "Level complete", "MissionComplete", card);
  WinnerStarsController& stars = win.Add<WinnerStarsController>();
  constexpr float kStarSize = 130, kStarGap = 170;
  for (int i = 0; i < 3; ++i) {
    // Gives -170, 0 and 170, which leaves 40 units between stars 130 wide.
    float x = (i - 1) * kStarGap;
    float y = i == 1 ? 110 : 80;  // the middle star stands a little higher
    AddIcon(*card, "StarSlot", Icon::Star, kCenter, {x, y}, kStarSize, Rgba(palette::kUiDisabled)).raycastTarget =
        false;
    // Added after the grey slot on the same spot, so it covers it; with the lit star inactive, the
    // slot shows.
    Image& lit = AddIcon(*card, "Star", Icon::Star, kCenter, {x, y}, kStarSize, Rgba(palette::kUiStar));
    lit.raycastTarget = false;
    stars.Stars.push_back(lit.Owner());
  }
  Text& winTime = AddLabel(*card, "WinTime", "", kCenter, kCenter, {0, -40}, {700, 60}, kBodySize);
  winTime.color = Rgba(palette::kUiTextMuted);
  Button& levels = MakeButton(*card, "WinLevelsButton", "Levels", ButtonStyle::Secondary, {0.5f, 0}, {-200, 100},
                              {340, kButtonHeight}, static_cast<int>(Icon::Star));
  Button& playOn = MakeButton(*card, "PlayOnButton", "Play on", ButtonStyle::Primary, {0.5f, 0}, {200, 100},
                              {340, kButtonHeight}, static_cast<int>(Icon::Play));
  // On a win the back key means playing on, while on a loss it leads to the level list.
  playOn.Owner().Add<BackButton>();
  OnClick(levels, toLevels);
  OnClick(playOn, [g, p, gameRef] {
    if (MenuPanelManager* x = p.Get()) x->OpenPanel(gameRef.Get());
    if (UIGame* x = g.Get()) x->Resume();
  });

  // Repoints card at the losing panel, so whatever belongs on the winning card must be added
  // above.
  SceneObject& lose = ResultPanel(canvas, "LoosePanel", "Level failed", "QwestFailed", card);
  AddLabel(*card, "LoseMessage", "The mission was lost. Try the level again?", kCenter, kCenter, {0, 50}, {760, 140},
           kBodySize)
      .color = Rgba(palette::kUiTextMuted);
  Button& loseLevels = MakeButton(*card, "LoseLevelsButton", "Levels", ButtonStyle::Secondary, {0.5f, 0},
                                  {-200, 100}, {340, kButtonHeight}, static_cast<int>(Icon::Star));
  Button& retry = MakeButton(*card, "RetryButton", "Try again", ButtonStyle::Primary, {0.5f, 0}, {200, 100},
                             {340, kButtonHeight}, static_cast<int>(Icon::Play));
  loseLevels.Owner().Add<BackButton>();
  OnClick(loseLevels, toLevels);
  OnClick(retry, [] {
    // Requested before the load, so the request stands when the active scene, loaded again by its
    // own name, is rebuilt.
    MApplication::RequestLevelRun(true);
    if (Scene* s = SceneManager::Active()) SceneManager::LoadAsync(s->Name());
  });

  game.WinPanel = win;
  game.LoosePanel = lose;
  game.Timer = time;
  // Sits on the canvas because the result panels start inactive.
  LevelRun& run = canvas.Add<LevelRun>();
  run.Game = game;
  run.TimerPanel = clock;
  run.ResultTime = winTime;
}

}  // namespace bay
