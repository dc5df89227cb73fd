#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/game_driver.h"
#include "content/scenes/scenes.h"
#include "hud/menus/menu_panel_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene_object.h"
#include "runtime/sound/sound_manager.h"

namespace bay {
namespace {

// The screens that sound when they open (the level-up banner and the achievement popup among them) follow the
// sound volume the player chose, and, being no sound of the world, stay heard while the hero lies dead.
TEST(ScreenSounds, FollowTheSoundVolumeAndStayHeardWhileTheHeroLiesDead) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  std::vector<SceneObject*> screens;
  for (AudioSource* s : SceneObject::FindAllOfType<AudioSource>(true)) {
    const std::string& name = s->Owner().name;
    if (name == "LevelUpBanner" || name == "AchievementPopup") screens.push_back(&s->Owner());
  }
  ASSERT_EQ(screens.size(), 2u) << "the banner and the popup carry their sounds";
  SoundManager& sound = SoundManager::Instance();
  sound.SetSoundValue(0.4f);
  // A screen takes up the channel once it has been shown.
  for (SceneObject* o : screens) o->SetActive(true);
  driver.Step(1);
  const struct {
    float volume;
    bool heroDead;
  } steps[] = {{0.4f, false}, {0.4f, true}, {0.7f, true}, {0.7f, false}};
  for (const auto& step : steps) {
    sound.SetSoundValue(step.volume);
    sound.SetGameSoundMute(step.heroDead);
    for (SceneObject* o : screens)
      EXPECT_NEAR(o->Get<AudioSource>()->volume, step.volume, 1e-4f)
          << o->name << " at " << step.volume << (step.heroDead ? " with the hero dead" : "");
  }
  sound.SetSoundValue(1);
  for (SceneObject* o : screens) o->SetActive(false);
  driver.Step(1);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Switching a screen's panel (the menu's settings, the HUD's pause card) clicks, at the sound volume the player chose.
TEST(ScreenSounds, TheMenuAndTheHudClickAsTheyOpenAPanel) {
  RegisterScenes();
  for (const char* scene : {"MainMenu", "Game"}) {
    SCOPED_TRACE(scene);
    GameDriver driver({.scene = scene});
    ASSERT_TRUE(driver.Boot());
    driver.Step(3);
    MenuPanelManager* panels = nullptr;
    for (MenuPanelManager* m : SceneObject::FindAllOfType<MenuPanelManager>())
      if (m->Owner().name == "MenuCanvas" || m->Owner().name == "HudCanvas") panels = m;
    ASSERT_NE(panels, nullptr);
    AudioSource* click = panels->Owner().Get<AudioSource>();
    ASSERT_NE(click, nullptr);
    ASSERT_TRUE(click->clip);
    EXPECT_EQ(click->clip->Name(), "UiClick");
    SoundManager::Instance().SetSoundValue(0.5f);
    EXPECT_NEAR(click->volume, 0.5f, 1e-4f);
    SoundManager::Instance().SetSoundValue(1);
    SceneObject* open = panels->CurrentPanel();
    ASSERT_NE(open, nullptr) << "the screen has opened its first panel";
    driver.Wait(1);
    EXPECT_FALSE(click->IsPlaying());
    panels->OpenPanel(nullptr);
    EXPECT_TRUE(click->IsPlaying()) << "closing " << open->name;
    panels->OpenPanel(open);
    driver.Step(1);
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
}

}  // namespace
}  // namespace bay
