#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "camera_input/effects/smooth_random.h"
#include "platform/core/random.h"
#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/input/virtual_input.h"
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

/// Counts the physics steps that see the "Fire" button go down.
struct FirePresses : Component {
  static inline int seen = 0;
  void OnPhysicsStep() {
    if (VirtualInput::GetButtonDown("Fire")) ++seen;
  }
};

void BuildRange(Scene&) { SceneObject::Create("Range").Add<FirePresses>(); }

// Button edges are stamped with the physics clock, which a new game starts again from zero: a press from the last
// game must not show up again in the next one when its clock passes the same time, nor a button stay held.
TEST(DriverInput, ANewGameStartsWithNoButtonPressedOrHeldFromTheLastOne) {
  SceneManager::Register("DriverRange", &BuildRange);
  double pressedAt = 0;
  {
    GameDriver first({.scene = "DriverRange"});
    ASSERT_TRUE(first.Boot());
    first.Wait(0.5f);
    FirePresses::seen = 0;
    pressedAt = Time::FixedNow();
    VirtualInput::PressButton("Fire");
    first.Step(3);
    EXPECT_EQ(FirePresses::seen, 1);
    VirtualInput::PressButton("Sprint");  // still held when this game ends
  }
  GameDriver second({.scene = "DriverRange"});
  ASSERT_TRUE(second.Boot());
  FirePresses::seen = 0;
  EXPECT_TRUE(second.WaitUntil([&] { return Time::FixedNow() > pressedAt + 0.2; }, 2));
  EXPECT_EQ(FirePresses::seen, 0) << "the last game's press is seen again";
  EXPECT_FALSE(VirtualInput::GetButton("Sprint"));
}

// The camera shake draws its noise table from the game's numbers on first use. A new game in the same process
// draws it again, so its numbers after the first shake are those of a first launch with the same seed.
TEST(DriverInput, ANewGameDrawsTheShakeNoiseAgainAsAFirstLaunchDoes) {
  SceneManager::Register("DriverRange", &BuildRange);
  auto nextAfterAShake = [] {
    GameDriver game({.seed = 5, .scene = "DriverRange"});
    EXPECT_TRUE(game.Boot());
    game.Step(1);
    SmoothRandom::GetVector3(10);
    return Random::Shared().NextU32();
  };
  const uint32_t first = nextAfterAShake();
  EXPECT_EQ(nextAfterAShake(), first);
}

}  // namespace
}  // namespace bay
