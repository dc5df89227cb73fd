// The settings card in play, tapped in the built city: each button of the screen row sets the resolution that the
// frame-rate watch keeps in the preferences and is marked while it is in force, and the auto-aim switch shows and
// stores the aiming setting.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/game_driver.h"
#include "platform/storage/preferences.h"
#include "platform/system/screen.h"
#include "platform/ui/toggle.h"
#include "player/aiming/target_manager.h"
#include "play_support.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/performance/quality_settings_adjuster_script.h"
#include "runtime/profile/base_profile.h"

namespace bay {
namespace {

using play::Shows;

struct Resolution {
  int width, height;
  bool full;
};

TEST(PlaySettingsButtons, TheScreenRowSetsTheStoredResolutions) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("PauseButton"); }, 3));
  // The watch stored the device's size at its start; a reduced size is what it leaves after a slow spell.
  driver.Step(3);
  ASSERT_TRUE(QualitySettingsAdjusterScript::instance.Get());
  ASSERT_EQ(Preferences::GetInt("GotOriginals", 0), 1);
  const Resolution original{Preferences::GetInt("OriginalResolutionWidth"), Preferences::GetInt("OriginalResolutionHeight"),
                            false};
  Preferences::SetInt("ScreenResolutionWidth", original.width * 8 / 10);
  Preferences::SetInt("ScreenResolutionHeight", original.height * 8 / 10);
  ASSERT_TRUE(driver.Tap("PauseButton"));
  driver.Wait(0.3f);
  ASSERT_TRUE(driver.Tap("PauseSettingsButton"));
  driver.Wait(0.3f);

  auto expect = [](const Resolution& r) {
    EXPECT_EQ(Screen::Width(), r.width);
    EXPECT_EQ(Screen::Height(), r.height);
    EXPECT_EQ(Screen::FullScreen(), r.full);
  };
  // The buttons whose accent bar shows: the one chosen, and no other.
  auto marked = [] {
    std::string shown;
    for (const char* button : {"ResolutionFull", "ResolutionFast", "ResolutionAuto"}) {
      SceneObject* b = SceneObject::Find(button);
      Transform* bar = b ? b->transform.Find("Selected") : nullptr;
      if (bar && bar->Owner().ActiveInHierarchy()) shown += shown.empty() ? button : std::string(" ") + button;
    }
    return shown;
  };
  EXPECT_EQ(marked(), "ResolutionAuto") << "play starts in full screen, as the watch chooses";
  struct Case {
    const char* button;
    Resolution expected;
  };
  const Case cases[] = {{"ResolutionFast", {original.width * 8 / 10, original.height * 8 / 10, false}},
                        {"ResolutionFull", original}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button);
    Screen::SetResolution(original.width / 2, original.height / 2, true);
    std::string why;
    ASSERT_TRUE(driver.Tap(c.button, &why)) << why;
    driver.Step(2);
    expect(c.expected);
    EXPECT_EQ(marked(), c.button);
  }
  // The watch's own choice comes a second of play later: with no step taken, the device's size in full screen.
  const Resolution half{original.width / 2, original.height / 2, false};
  Screen::SetResolution(half.width, half.height, half.full);
  driver.Step(2);
  EXPECT_EQ(marked(), "") << "a size that no button names";
  ASSERT_TRUE(driver.Tap("ResolutionAuto"));
  driver.Wait(1.5f);
  expect(half);
  EXPECT_EQ(marked(), "ResolutionAuto") << "the re-apply waits for play, and is already the choice";
  ASSERT_TRUE(driver.Tap("SettingsBackButton"));
  driver.Wait(0.3f);
  ASSERT_TRUE(driver.Tap("ResumeButton"));
  driver.Wait(1.5f);
  expect({original.width, original.height, true});
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST(PlaySettingsButtons, TheAutoAimSwitchShowsTheSettingAndATapFlipsAndStoresIt) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("PauseButton"); }, 3));
  driver.Step(3);
  TargetManager* aiming = TargetManager::Instance();
  ASSERT_NE(aiming, nullptr);
  ASSERT_TRUE(aiming->UseAutoAim) << "on by default";
  ASSERT_TRUE(driver.Tap("PauseButton"));
  driver.Wait(0.3f);
  ASSERT_TRUE(driver.Tap("PauseSettingsButton"));
  driver.Wait(0.3f);
  Toggle* toggle = SceneObject::Find("AutoAimToggle")->Get<Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_TRUE(toggle->IsOn()) << "the switch shows the setting";
  for (bool expected : {false, true}) {
    std::string why;
    ASSERT_TRUE(driver.Tap("AutoAimToggle", &why)) << why;
    driver.Step(2);
    EXPECT_EQ(aiming->UseAutoAim, expected);
    EXPECT_EQ(toggle->IsOn(), expected);
    EXPECT_EQ(BaseProfile::ResolveValue<bool>(TargetManager::AutoAimKey, !expected), expected) << "and it is stored";
  }
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
