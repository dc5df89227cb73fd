#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "combat/weapons/weapon_wheel.h"
#include "content/scenes/scenes.h"
#include "platform/animation/animator.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/core/time.h"

namespace bay {
namespace {

struct WheelView {
  ChooseWeaponPanel* panel = nullptr;
  Transform* ring = nullptr;
};

WheelView OpenTheWheel(GameDriver& driver) {
  driver.SetKey(Key::Tab, true);
  driver.Step(1);
  driver.SetKey(Key::Tab, false);
  driver.Step(2);
  WheelView v;
  v.panel = SceneObject::FindOfType<ChooseWeaponPanel>(true);
  if (v.panel) v.ring = v.panel->GetTransform().FindDeep("Slots");
  return v;
}

// The wheel's ring swings open the first time it is ever shown, and settles at its size; from then on, this
// session and the next, it shows at once.
TEST(WeaponWheel, TheIntroPlaysOnTheFirstShowingOnly) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);

  WheelView first = OpenTheWheel(driver);
  ASSERT_TRUE(first.panel && first.ring);
  ASSERT_TRUE(first.panel->Owner().ActiveInHierarchy());
  Animator* intro = first.panel->animator.Get();
  ASSERT_NE(intro, nullptr) << "the wheel has no intro";
  EXPECT_TRUE(intro->Enabled());
  EXPECT_LT(first.ring->LocalScale().x, 0.9f) << "the ring should still be opening";
  driver.Step(60);
  EXPECT_FALSE(intro->Enabled()) << "the intro stops its animator when it ends";
  EXPECT_NEAR(first.ring->LocalScale().x, 1, 1e-3f);
  EXPECT_NEAR(first.ring->LocalScale().y, 1, 1e-3f);
  const float turn = first.ring->LocalEulerAngles().z;  // read back in [0, 360)
  EXPECT_NEAR(turn > 180 ? turn - 360 : turn, 0, 1e-2f);
  first.panel->ClosePanel();
  driver.Step(2);

  // Back from the menu the city and its wheel are built again; the profile remembers the intro was seen.
  Engine::Current().LoadSceneNow("Game", false);
  driver.Step(3);
  WheelView later = OpenTheWheel(driver);
  ASSERT_TRUE(later.panel && later.ring && later.panel->animator);
  EXPECT_FALSE(later.panel->animator->Enabled());
  EXPECT_NEAR(later.ring->LocalScale().x, 1, 1e-3f);
  later.panel->ClosePanel();
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The key that opens the wheel shuts it again, as the close button does, and the game runs on; the press that
// shut it does not open it once more behind the player's back.
TEST(WeaponWheel, TabOpensAndClosesIt) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);

  WheelView open = OpenTheWheel(driver);
  ASSERT_TRUE(open.panel);
  ASSERT_TRUE(open.panel->Owner().ActiveInHierarchy());
  EXPECT_EQ(Time::Scale(), 0) << "the open wheel holds the game";
  driver.SetKey(Key::Tab, true);
  driver.Step(1);
  driver.SetKey(Key::Tab, false);
  driver.Step(10);
  EXPECT_FALSE(open.panel->Owner().ActiveInHierarchy()) << "Tab shuts the wheel";
  EXPECT_EQ(Time::Scale(), 1);

  // And opens it again.
  WheelView again = OpenTheWheel(driver);
  ASSERT_TRUE(again.panel);
  EXPECT_TRUE(again.panel->Owner().ActiveInHierarchy());
  again.panel->ClosePanel();
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
