/*
 * Steps the engine through scene changes and menu screens and checks what is on show after a given
 * time; fifty steps make one second. The fixture registers empty scenes under the names the tests
 * load, so that only the switch itself is observed. Components that need their fields when they
 * wake are added to an inactive object, wired, and only then activated. The menu state outlives a
 * scene, so the fixture sets it back before the next test.
 */
#include <gtest/gtest.h>

#include "hud/menus/menu_panel_manager.h"
#include "platform/core/scene.h"
#include "platform/system/screen.h"
#include "platform/ui/image.h"
#include "platform/ui/sprite.h"
#include "platform/ui/text.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/flow/load_scene_controller.h"
#include "runtime/flow/m_application.h"
#include "runtime/flow/scene_loader.h"
#include "runtime/flow/splash_image_fade_switcher.h"
#include "runtime/profile/base_profile.h"
#include "runtime_fixture.h"
#include "test_preferences.h"

namespace bay {
namespace {

class GameFlow : public StoredRuntimeFixture {
 protected:
  void SetUp() override {
    StoredRuntimeFixture::SetUp();
    for (const char* name : {"Menu", "Game", "PerformanceDetecting"}) SceneManager::Register(name, [](Scene&) {});
  }
  void TearDown() override {
    MApplication::SetMenuState(Constants::MenuState::None);
    StoredRuntimeFixture::TearDown();
  }
  std::string Active() const {
    // With no active scene a comparison simply fails, instead of the test dereferencing null.
    Scene* s = SceneManager::Active();
    return s ? s->Name() : "";
  }
};

TEST_F(GameFlow, AHeldBackLoadWaitsForItsReleaseOrForItsOwnFullBar) {
  // Left at its defaults, the loader only gets Menu ready. 200 steps are four seconds, ample to
  // reach the ready mark, yet the active scene may not change until ActivateScene is called.
  SceneLoader& held = SceneObject::Create("Loader").Add<SceneLoader>();
  Steps(200);
  ASSERT_NE(held.Load(), nullptr);
  EXPECT_GE(held.Load()->progress, SceneLoader::kReadyProgress);
  EXPECT_EQ(Active(), "RuntimeTest") << "ready for long, still held back";
  held.ActivateScene();
  Steps(3);
  EXPECT_EQ(Active(), "Menu");

  // A gameplay screen ignores the release and shows its scene once its bar has passed 99.9.
  SceneObject& screen = SceneObject::Create("GameLoader");
  Text& percent = SceneObject::Create("Percent", &screen).Add<Text>();
  // Inactive until isGamePlay, sceneName and m_Text are set; otherwise the loader would wake with
  // its defaults, which lead to Menu.
  screen.SetActive(false);
  SceneLoader& bar = screen.Add<SceneLoader>();
  bar.isGamePlay = true;
  bar.sceneName = SceneLoader::SceneName::Game;
  bar.m_Text = percent;
  screen.SetActive(true);
  bar.ActivateScene();
  Steps(10);
  EXPECT_EQ(Active(), "Menu");
  // Early on, the label is padded to three digits plus the sign, in a form such as 007%.
  EXPECT_EQ(percent.text.size(), 4u);
  EXPECT_EQ(percent.text.back(), '%');
  EXPECT_EQ(percent.text[0], '0') << "three digits: " << percent.text;
  // The bar goes with the menu scene, so its last value is read before each step.
  float shown = 0;
  // The limit of 400 steps, eight seconds, makes a stuck bar fail the test rather than hang it.
  // Active() is checked before bar is read, because bar is gone once Game has replaced the menu
  // scene.
  for (int i = 0; i < 400 && Active() != "Game"; ++i) {
    shown = bar.current;
    Steps(1);
  }
  EXPECT_EQ(Active(), "Game");
  EXPECT_GE(shown, SceneLoader::kFullBar);
}

TEST_F(GameFlow, AButtonLoadHandsTheMenuStateOnOnlyWithoutALoader) {
  LoadSceneController& direct = SceneObject::Create("Levels").Add<LoadSceneController>();
  direct.SceneToLoad = Constants::Scenes::Menu;
  direct.MenuState = Constants::MenuState::Levels;
  // Bracketed by the steps below: 20 steps are 0.4 s, too early, and 10 more make 0.6 s, just past
  // the delay.
  direct.Delay = 0.5f;
  direct.Load();
  Steps(20);
  EXPECT_EQ(Active(), "RuntimeTest") << "not before the delay";
  Steps(10);
  EXPECT_EQ(Active(), "Menu");
  EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::Levels);

  // The first half left Levels behind; without this reset the final check for None could not tell
  // the two paths apart.
  MApplication::SetMenuState(Constants::MenuState::None);
  // The switch comes in the frame of the first turn; the screen is kept across it, so that it can still be read.
  SceneObject& screen = SceneObject::Create("LoadingScreen");
  SceneManager::KeepAcrossLoads(screen);
  SceneObject& spinner = SceneObject::Create("Spinner", &screen);
  AsyncSceneLoader& async = screen.Add<AsyncSceneLoader>();
  async.spinner = spinner;
  LoadSceneController& viaLoader = screen.Add<LoadSceneController>();
  viaLoader.SceneToLoad = Constants::Scenes::PerformanceDetecting;
  viaLoader.MenuState = Constants::MenuState::Levels;
  viaLoader.Loader = async;
  viaLoader.Load();
  Steps(20);  // 0.4 s: the loader's own half second has not passed
  EXPECT_EQ(async.Async(), nullptr);
  EXPECT_FLOAT_EQ(async.angle, 0);
  Steps(10);  // 0.6 s: the spinner has turned once
  EXPECT_FLOAT_EQ(async.angle, -AsyncSceneLoader::kSpinStep);
  // A turn of -5 degrees reads back as 360 - 5 = 355.
  EXPECT_NEAR(spinner.transform.LocalEulerAngles().z, 355, 0.01f);
  Steps(5);
  EXPECT_EQ(Active(), "PerformanceDetecting");
  EXPECT_EQ(MApplication::MenuState(), Constants::MenuState::None) << "the loader's path leaves it alone";
}

// CurrentLevel is called for its side effect alone and its result is dropped. Since Screen::Reset
// does not undo the setting, later tests in the same process cannot count on the default timeout.
TEST_F(GameFlow, TheScreenNeverDimsOnceTheLevelHolderIsInUse) {
  (void)MApplication::CurrentLevel();
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep);
  Screen::Reset();
  EXPECT_EQ(Screen::SleepTimeout(), Screen::kNeverSleep) << "for the rest of the process";
}

TEST_F(GameFlow, OnePictureFadesOutAndInAgainEverySwitchTime) {
  SceneObject& o = SceneObject::Create("Splash");
  Image& image = o.Add<Image>();
  o.SetActive(false);
  SplashImageFadeSwitcher& s = o.Add<SplashImageFadeSwitcher>();
  s.loadingImage = image;
  auto picture = Sprite::FromImage(std::make_shared<ImageData>(ImageData{1, 1, {255, 255, 255, 255}}));
  s.backgroundSprites = {picture};
  // Starting at 0.2 makes the later reading of 1 meaningful: activation itself must set the sprite
  // and make it opaque, as no step runs in between.
  image.color = {1, 1, 1, 0.2f};
  o.SetActive(true);
  EXPECT_EQ(image.sprite, picture);
  EXPECT_FLOAT_EQ(image.color.w, 1);
  Steps(100);  // 2 s: the fade-out begins
  // 13 steps are 0.26 s. With half a second for the way down, alpha is about 1 - 0.26 / 0.5 =
  // 0.48, inside the window checked below.
  Steps(13);   // a quarter second into it
  EXPECT_LT(image.color.w, 0.6f);
  EXPECT_GT(image.color.w, 0.4f);
  Steps(13);  // through the bottom and back up
  EXPECT_LT(image.color.w, 0.2f);
  Steps(30);
  EXPECT_FLOAT_EQ(image.color.w, 1);
  EXPECT_EQ(s.currentIndex, 0);
  EXPECT_TRUE(s.Switching());
  o.SetActive(false);
  EXPECT_FALSE(s.Switching());

  SceneObject& bare = SceneObject::Create("NoPictures");
  // This object is active, so the switcher wakes inside Add, with neither image nor sprites
  // assigned yet. The warning is therefore expected without running a step.
  bare.Add<SplashImageFadeSwitcher>().loadingImage = bare.Add<Image>();
  EXPECT_EQ(CountLogged(LogLevel::Warning, "Assign Image and Sprites in the inspector!"), 1);
  EXPECT_FALSE(bare.Get<SplashImageFadeSwitcher>()->Switching());
}

TEST_F(GameFlow, UntilMeasuredTheMenuOpensNoPanel) {
  for (bool detected : {false, true}) {
    BaseProfile::StoreValue(detected, PerformanceDetecting::kPerformanceDetectedKey);
    SceneObject& menu = SceneObject::Create("Menu");
    SceneObject& first = SceneObject::Create("MainPanel", &menu);
    // Both managers must be wired before either wakes, since the stored flag decides at that point
    // whether FirstOpen survives.
    menu.SetActive(false);
    MenuPanelManager& panels = menu.Add<MenuPanelManager>();
    panels.FirstOpen = first;
    menu.Add<PerformanceDetectingManager>().MenuPanelManager = panels;
    menu.SetActive(true);
    Steps(2);
    EXPECT_EQ(first.ActiveSelf(), detected);
    EXPECT_EQ(panels.FirstOpen.Get() != nullptr, detected);
    // Destroyed at once, so that the second pass starts without the first pass's menu.
    SceneObject::DestroyImmediate(menu);
  }
}

}  // namespace
}  // namespace bay
