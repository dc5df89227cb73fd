#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

int startClicks = 0;
int hiddenClicks = 0;

void BuildMenu(Scene&) {
  SceneObject& canvas = SceneObject::Create("Canvas");
  canvas.Add<RectTransform>();
  canvas.Add<Canvas>();
  auto button = [&](const char* name, const char* label, Vec2 at, int* counter) -> SceneObject& {
    SceneObject& b = SceneObject::Create(name, &canvas);
    b.Add<RectTransform>().Place({0.5f, 0.5f}, {0.5f, 0.5f}, at, {300, 100});
    b.Add<Image>();
    b.Add<Button>().onClick.Add(nullptr, 1, [counter] { ++*counter; });
    SceneObject& l = SceneObject::Create("Label", &b);
    l.Add<RectTransform>().Stretch();
    l.Add<Text>().text = label;
    return b;
  };
  button("StartButton", "Start", {0, 100}, &startClicks);
  button("SecretButton", "Secret", {0, -100}, &hiddenClicks).SetActive(false);
}

TEST(DriverInput, TapsVisibleWidgetsByNameOrTextOnly) {
  startClicks = hiddenClicks = 0;
  SceneManager::Register("DriverMenu", &BuildMenu);
  GameDriver driver({.scene = "DriverMenu"});
  ASSERT_TRUE(driver.Boot());
  driver.Step();
  std::string why;
  EXPECT_TRUE(driver.Tap("Start", &why)) << why;
  EXPECT_TRUE(driver.Tap("StartButton", &why)) << why;
  EXPECT_EQ(startClicks, 2);
  EXPECT_FALSE(driver.Tap("Secret", &why));
  EXPECT_NE(why.find("no visible widget"), std::string::npos);
  EXPECT_EQ(hiddenClicks, 0);
  driver.SetKey(Key::P, true);
  driver.Step();
  EXPECT_TRUE(driver.App().GetInput()->GetKey(Key::P));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
