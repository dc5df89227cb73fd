// The phone in the hero's hand, swimming, and the view below the surface.

#include <gtest/gtest.h>

#include <cstdlib>

#include "app/player_hands.h"
#include "combat/weapons/weapon_controller.h"
#include "content/city/city_plan.h"
#include "platform/animation/animator.h"
#include "platform/input/virtual_input.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/ui/rect_transform.h"
#include "player/motor/animation_controller.h"
#include "play/city_spots.h"
#include "play/play_runtime_fixture.h"
#include "play/shot_path.h"
#include "runtime/hub/game_manager.h"
#include "runtime/scene_tools/scene_effects.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {
namespace {

using play::Shows;

/// Open sea off one of the ports, a little further out and just under the surface.
bool SeaOffAPort(Vec3* at) {
  for (const Landmark& l : SharedCityPlan().places) {
    Vec3 sea;
    if (!l.name.starts_with("Port") || !play::OpenSeaOff(l, &sea)) continue;
    *at = Vec3(sea.x, sea.y - 0.6f, sea.z - 6);
    return true;
  }
  return false;
}

TEST_F(PlayRuntime, ThePhoneTakesTheWeaponsPlaceAndSwimmingPutsItAwayAndBelowTheSurfaceTheViewIsFog) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  GameManager* hub = GameManager::Instance();
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_TRUE(hub && hero);
  WeaponController* weapons = hero->Owner().Get<WeaponController>();
  Animator* animator = hero->Owner().Get<Animator>();
  ASSERT_TRUE(weapons && animator && weapons->phone);
  Press(driver, Key::N);  // the phone's key
  driver.Step(2);
  EXPECT_FALSE(Shows("PauseSettingsButton")) << "the phone's key is not the back key";
  EXPECT_TRUE(hub->phoneCallState);
  EXPECT_TRUE(Visible("PhonePanel"));
  EXPECT_FALSE(weapons->weaponHolder->ActiveSelf()) << "the weapon goes";
  EXPECT_TRUE(weapons->phone->ActiveSelf()) << "the phone is in his hand";
  EXPECT_EQ(animator->GetLayerWeight(2), 1.0f);
  driver.Step(2);
  ASSERT_NE(PointSoundManager::Instance(), nullptr);
  const auto& played = PointSoundManager::Instance()->PlayedSounds();
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const auto& p) { return p.clip == "PhoneWake"; }))
      << "raising the phone wakes it with a chime";
  if (std::getenv("BAYLINE_SHOTS")) {
    play::TurnViewTowards(driver, -hero->GetTransform().Forward());  // to see it, the view goes round to his front
    play::ShotIfAsked(driver, "phone_in_hand");
  }

  // Into the sea: swimming puts the phone away, and the phone's button goes while he swims; its key does nothing.
  Vec3 sea{0};
  ASSERT_TRUE(SeaOffAPort(&sea));
  hero->GetTransform().SetPosition(sea);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 4));
  driver.Step(2);
  EXPECT_FALSE(hub->phoneCallState) << "swimming closes the phone";
  EXPECT_FALSE(Visible("PhonePanel"));
  EXPECT_FALSE(weapons->phone->ActiveSelf());
  EXPECT_TRUE(weapons->weaponHolder->ActiveSelf());
  EXPECT_EQ(animator->GetLayerWeight(2), 0.0f);
  EXPECT_FALSE(Visible("PhoneButton")) << "no phone button in the water";
  Press(driver, Key::N);
  driver.Step(2);
  EXPECT_FALSE(hub->phoneCallState) << "no phone while swimming";

  // Swimming, the view stays over the water; looking up from it brings the view down behind him, under the
  // surface: it turns to the water's fog, and back on land the city's own haze returns.
  UnderwaterEffect* water = UnderwaterEffect::Instance();
  ASSERT_NE(water, nullptr);
  driver.Wait(1);
  Camera* lens = water->gameCamera.Get();
  ASSERT_NE(lens, nullptr);
  auto height = [&] { return lens->GetTransform().Position().y; };
  const float surface = CityPlan::kSeaLevel;
  EXPECT_GT(height(), surface) << "a swimmer looks over the water";
  EXPECT_FALSE(water->effectEnabled);
  play::ShotIfAsked(driver, "swimming");
  IVec2 screen = Camera::ScreenSize();
  float sense = 1;  // which way on the pad tilts the view up is found from the first drag
  for (int drag = 0; drag < 8 && height() > surface - UnderwaterEffect::kSurfaceMargin - 0.05f; ++drag) {
    const float was = height();
    play::DragOnTheLookPad(driver, {screen.x * 0.62f, screen.y * 0.5f}, {0, sense * screen.y * 0.2f}, 10);
    driver.Step(3);
    if (drag == 0 && height() > was) sense = -sense;
  }
  ASSERT_LT(height(), surface - UnderwaterEffect::kSurfaceMargin) << "the view dips under";
  EXPECT_TRUE(water->effectEnabled);
  EXPECT_TRUE(RenderSettings::Active().fog);
  EXPECT_EQ(RenderSettings::Active().fogColor, water->FogColor);
  EXPECT_EQ(lens->clear, CameraClear::SolidColor);
  play::ShotIfAsked(driver, "under_water");
  const Landmark* port = SharedCityPlan().FindLandmark("Port1");
  ASSERT_NE(port, nullptr);
  hero->GetTransform().SetPosition(Vec3(port->position.x, CityPlan::kKerbHeight + 0.3f, port->position.y));
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->IsSwiming && !water->effectEnabled; }, 4)) << "out of the water";
  driver.Step(2);
  EXPECT_TRUE(Visible("PhoneButton")) << "the phone's button is back on land";
  EXPECT_TRUE(RenderSettings::Active().fog) << "the city's haze, as before the dive";
  EXPECT_EQ(RenderSettings::Active().fogColor, water->noramalColor);
  EXPECT_EQ(lens->clear, CameraClear::Sky);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The phone stands over the right thumb's buttons and puts them away from fingers, but a keyboard is not under it:
// Space still jumps and Shift still sprints while it is out, and the buttons come back with their keys once it goes.
TEST_F(PlayRuntime, WhileThePhoneIsOutTheButtonsItCoversTakeNoFingerButTheirKeysStillAct) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  play::TapAwayWhatHoldsTheGame(driver);
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  Press(driver, Key::N);
  driver.Step(3);
  ASSERT_TRUE(Visible("PhonePanel"));
  Ui& ui = *Ui::Current();
  SceneObject* jump = SceneObject::Find("Jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_FALSE(Visible("Jump")) << "the jump button goes under the phone";
  EXPECT_FALSE(ui.WouldReach(*jump, jump->Get<RectTransform>()->ScreenRect().Center())) << "and takes no finger";

  for (Key key : {Key::Space, Key::LeftShift}) {
    const char* button = key == Key::Space ? "Jump" : "Sprint";
    SCOPED_TRACE(button);
    driver.SetKey(key, true);
    driver.Step(3);
    EXPECT_TRUE(VirtualInput::GetButton(button)) << "its key presses it under the phone";
    if (key == Key::Space) {
      EXPECT_TRUE(driver.WaitUntil([&] { return !hero->animController->AnimOnGround; }, 1)) << "and he jumps";
    }
    driver.SetKey(key, false);
    driver.Step(3);
    EXPECT_FALSE(VirtualInput::GetButton(button));
  }
  EXPECT_TRUE(driver.WaitUntil([&] { return hero->animController->AnimOnGround; }, 3));

  Press(driver, Key::N);
  driver.Step(3);
  EXPECT_FALSE(Visible("PhonePanel"));
  EXPECT_TRUE(Visible("Jump")) << "the button is back once the phone goes";
  EXPECT_FALSE(jump->Get<KeyShortcut>()->actsWhileFaded);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
