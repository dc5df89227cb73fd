// Super flight over the city from the keys and the look pad: cruise, backward and sprint speeds, the warning and the
// damage above the height limit, and the fall once flight is toggled off.

#include <gtest/gtest.h>

#include "play/play_support.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using AnimState = AnimationController::AnimState;
using PlayPlayerFlight = play::HeroInTheCity;

constexpr const char* kTooHigh = "You are too hight. \u0421ome down!";

/// The danger line on the HUD, or empty while it is hidden.
std::string DangerLine() {
  SceneObject* panel = SceneObject::Find("DangerPanel");
  SceneObject* text = SceneObject::Find("DangerText");
  return panel && panel->ActiveInHierarchy() && text && text->Get<Text>() ? text->Get<Text>()->text : std::string();
}

TEST_F(PlayPlayerFlight, CruisesSprintsIsWarnedAndHurtAboveTheLimitAndFallsWhenToggledOff) {
  auto* flight = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kFlight));
  ASSERT_NE(flight, nullptr);
  StuffManager::Instance()->EquipAbility(flight, 0);  // powers work only from their slots
  AnimationController& motor = *hero->animController;
  Rigidbody& body = *motor.Body();
  play::TapAwayWhatHoldsTheGame(driver);
  driver.Wait(0.5f);

  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimState::Fly; }, 1)) << "V takes off";
  driver.SetKey(Key::W, true);
  driver.Wait(2);
  EXPECT_NEAR(Length(body.Velocity()), motor.SuperFlySpeed * 0.8f, 0.8f) << "cruise: the full stick counts 0.8";
  driver.SetKey(Key::LeftShift, true);
  driver.Wait(1.5f);
  EXPECT_NEAR(Length(body.Velocity()), motor.SuperFlySprintSpeed, 1.5f) << "sprint";
  driver.SetKey(Key::LeftShift, false);
  EXPECT_EQ(DangerLine(), "");
  // The stick held back: half the cruise speed, away from where he looks.
  driver.SetKey(Key::W, false);
  driver.SetKey(Key::S, true);
  driver.Wait(1.5f);
  EXPECT_NEAR(Length(body.Velocity()), motor.SuperFlyBackwardsSpeed * 0.8f, 0.5f) << "backwards: 4 m/s";
  EXPECT_LT(Dot(body.Velocity(), hero->GetTransform().Forward()), 0) << "backwards";
  driver.SetKey(Key::S, false);
  driver.SetKey(Key::W, true);

  // Up over the height limit along the view, which the look pad keeps tilted to the sky.
  bool above = false;
  for (int i = 0; i < 30 && !above; ++i) {
    play::AimAt(driver, hero->GetTransform().Position() + Vec3(0, 100, 20));
    above = driver.WaitUntil([&] { return hero->GetTransform().Position().y > motor.MaxHigh + 2; }, 1);
  }
  ASSERT_TRUE(above)
      << "climbs above the limit; at " << hero->GetTransform().Position().y << " view up "
      << SceneObject::FindWithTag("MainCamera")->transform.Forward().y << " state " << static_cast<int>(motor.CurAnimState());
  driver.SetKey(Key::W, false);
  driver.Wait(0.3f);
  EXPECT_EQ(DangerLine(), kTooHigh) << "the warning shows";
  {
    // It only tells: a finger on it lands on the look pad beneath, which keeps turning the view.
    Ui& ui = *Ui::Current();
    ui.UpdateLayout();
    const Vec2 middle = SceneObject::Find("DangerPanel")->Get<RectTransform>()->ScreenRect().Center();
    SceneObject* first = ui.Raycast(middle);
    EXPECT_TRUE(first && first->Name().ends_with("LookPad")) << "taken by " << (first ? first->Name() : "nothing");
  }
  const float health = hero->Health.Current;
  driver.Wait(1);
  EXPECT_NEAR(health - hero->Health.Current, motor.OverHighDamagePerTic, 3) << "25 a second up there";

  play::Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() != AnimState::Fly; }, 2)) << "V again ends flight";
  driver.Wait(0.5f);
  EXPECT_LT(body.Velocity().y, -2) << "and he falls";
  EXPECT_NE(DangerLine(), kTooHigh) << "and the warning goes";
}

}  // namespace
}  // namespace bay
