#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "platform/storage/preferences.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay {
namespace {

constexpr float kEdgeSlack = 1;  ///< Pixels of rounding allowed at the screen edge.

/// Every control on show lies inside the screen, no two overlap, and no text needs more height than it has.
void ExpectTidy(const std::string& screen, IVec2 size) {
  Ui& ui = *Ui::Current();
  ui.UpdateLayout();
  std::string where = screen + " at " + std::to_string(size.x) + "x" + std::to_string(size.y);
  std::vector<std::pair<SceneObject*, Rect>> controls;
  for (Selectable* s : SceneObject::FindAllOfType<Selectable>()) {
    SceneObject& o = s->Owner();
    if (!ui.IsVisible(o)) continue;
    Rect r = o.Get<RectTransform>()->ScreenRect();
    EXPECT_GE(r.x, -kEdgeSlack) << where << ": " << o.Name();
    EXPECT_GE(r.y, -kEdgeSlack) << where << ": " << o.Name();
    EXPECT_LE(r.x + r.width, size.x + kEdgeSlack) << where << ": " << o.Name();
    EXPECT_LE(r.y + r.height, size.y + kEdgeSlack) << where << ": " << o.Name();
    // Only controls that a tap can reach count; a modal veil covers the rest on purpose.
    if (ui.WouldReach(o, r.Center())) controls.push_back({&o, r});
  }
  EXPECT_FALSE(controls.empty()) << where;
  for (size_t i = 0; i < controls.size(); ++i)
    for (size_t j = i + 1; j < controls.size(); ++j) {
      const Rect &a = controls[i].second, &b = controls[j].second;
      bool overlap = a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
      EXPECT_FALSE(overlap) << where << ": " << controls[i].first->Name() << " and " << controls[j].first->Name();
    }
  for (Text* t : SceneObject::FindAllOfType<Text>()) {
    if (t->text.empty() || t->bestFit || !ui.IsVisible(t->Owner())) continue;
    Rect r = t->Owner().Get<RectTransform>()->ScreenRect();
    EXPECT_GE(r.x, -kEdgeSlack) << where << ": text " << t->PlainText();
    EXPECT_LE(r.x + r.width, size.x + kEdgeSlack) << where << ": text " << t->PlainText();
    Vec2 box = t->GetRectTransform().Size();
    EXPECT_LE(t->PreferredHeight(), box.y * 1.02f + 1) << where << ": text cut off: " << t->PlainText();
  }
}

struct Size {
  int w, h;
};

class ScreenLayout : public ::testing::TestWithParam<Size> {};

TEST_P(ScreenLayout, MenuAndHudFitWithoutOverlapOrCuts) {
  Size s = GetParam();
  IVec2 size{s.w, s.h};
  RegisterScenes();
  {
    GameDriver driver({.scene = "Menu", .width = s.w, .height = s.h});
    ASSERT_TRUE(driver.Boot());
    driver.Step(2);
    ExpectTidy("consent", size);
    Preferences::SetInt("POLICY_ACCEPTED", 1);
    SceneManager::Load("Menu");
    driver.Step(3);
    ExpectTidy("menu", size);
    ASSERT_TRUE(driver.Tap("Settings"));
    driver.Step();
    ExpectTidy("settings", size);
    ASSERT_TRUE(driver.Tap("Back"));
    ASSERT_TRUE(driver.Tap("Quit"));
    driver.Step();
    ExpectTidy("quit question", size);
  }
  {
    GameDriver driver({.scene = "Game", .width = s.w, .height = s.h});
    ASSERT_TRUE(driver.Boot());
    driver.Step(2);
    ExpectTidy("hud", size);
    ASSERT_TRUE(driver.Tap("PauseButton"));
    driver.Step();
    ExpectTidy("pause", size);
    ASSERT_TRUE(driver.Tap("Resume"));
    std::string why;
    ASSERT_TRUE(driver.Tap("MissionsButton", &why)) << why;
    driver.Step();
    ExpectTidy("missions", size);
    ASSERT_TRUE(driver.Tap("AchievementsButton"));
    driver.Step();
    ExpectTidy("achievements", size);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Values(Size{1280, 720}, Size{1920, 1080}, Size{2400, 1080}, Size{1024, 768}),
                         [](const auto& info) {
                           return std::to_string(info.param.w) + "x" + std::to_string(info.param.h);
                         });

}  // namespace
}  // namespace bay
