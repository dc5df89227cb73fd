// The hero's health and stamina bars on the game panel, in the real city, moved only by what he does, and the
// health of the vehicle he drives beneath them.

#include <cstdlib>

#include <fmt/format.h>

#include "hud/values/vehicle_health_readout.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/stats/stat_bar.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {
namespace {

class PlayPlayerBars : public play::HeroInTheCity {
 protected:
  StatBar* BarNamed(const char* name) {
    SceneObject* o = SceneObject::Find(name, true);
    return o ? o->Get<StatBar>() : nullptr;
  }
};

TEST_F(PlayPlayerBars, AJumpDrawsOnTheStaminaBarAndAHardLandingOnTheHealthBarWhichFlashes) {
  StatBar* health = BarNamed("HealthBar");
  StatBar* stamina = BarNamed("StaminaBar");
  ASSERT_TRUE(health && stamina) << "both bars sit on the game panel";
  ASSERT_TRUE(health->Owner().ActiveInHierarchy() && stamina->Owner().ActiveInHierarchy());
  EXPECT_EQ(hero->Health.StatDisplay.Get(), health);
  EXPECT_EQ(hero->Stamina.StatDisplay.Get(), stamina);
  EXPECT_FLOAT_EQ(health->GetSlider()->Value(), 1) << "he starts whole";

  // A jump costs stamina; the bar shows what is left.
  const float before = hero->Stamina.Current;
  driver.Wait(1);  // settled on the pavement
  play::Hold(driver, Key::Space, 0.15f);
  ASSERT_LT(hero->Stamina.Current, before);
  EXPECT_NEAR(stamina->GetSlider()->Value(), hero->Stamina.Current / hero->Stamina.Max, 0.02f);

  // Dropped from a height he lands hard and loses health: the bar falls and flashes.
  driver.Wait(1.5f);
  hero->GetTransform().SetPosition(hero->GetTransform().Position() + Vec3(0, 16, 0));
  float brightest = 0;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        brightest = std::max(brightest, health->blinkingImage->color.w);
        return hero->Health.Current < hero->Health.Max;
      },
      6))
      << "the landing hurts";
  for (int i = 0; i < 20; ++i) {
    driver.Step(1);
    brightest = std::max(brightest, health->blinkingImage->color.w);
  }
  play::ShotIfAsked(driver, "hero_bars");
  EXPECT_NEAR(health->GetSlider()->Value(), hero->Health.Current / hero->Health.Max, 0.01f);
  EXPECT_LT(health->GetSlider()->Value(), 1);
  EXPECT_GT(brightest, 0.3f) << "the bar flashes at the blow";
}

// At the wheel the car's health shows as a number under his bars; a blow to the car lowers it, and once he is out
// the number goes and the car no longer draws into it.
TEST_F(PlayPlayerBars, TheDrivenCarsHealthShowsUnderTheBarsWhileHeDrivesIt) {
  SceneObject* chip = SceneObject::Find("VehicleHealth", true);
  ASSERT_NE(chip, nullptr);
  StatText* number = chip->GetInChildren<StatText>(true);
  ASSERT_NE(number, nullptr);
  EXPECT_FALSE(chip->ActiveInHierarchy()) << "on foot there is no vehicle to show";
  play::TapAwayWhatHoldsTheGame(driver);
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  VehicleStatus* status = car->GetInChildren<VehicleStatus>(true);
  ASSERT_NE(status, nullptr);
  // A display the car has of its own, which it gets back once he is out.
  SceneObject& ownObject = SceneObject::Create("CarsOwnNumber");
  ownObject.Add<Text>();
  StatText& own = ownObject.Add<StatText>();
  status->Health.StatDisplay = &own;
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  play::Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "walked to the door and sat";
  driver.Step(2);
  auto shown = [&] { return number->GetText() ? number->GetText()->text : std::string("?"); };
  EXPECT_TRUE(chip->ActiveInHierarchy());
  EXPECT_EQ(shown(), fmt::format("{:.0f}", status->Health.Max));
  WearDown(*car, 0.8f);
  driver.Step(2);
  EXPECT_EQ(shown(), fmt::format("{:.0f}", status->Health.Current));
  EXPECT_LT(status->Health.Current, status->Health.Max);
  play::ShotIfAsked(driver, "vehicle_health");

  driver.Wait(5.5f);  // the get-out button comes once the seating is over
  play::Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->IsDrivingAVehicle(); }, 10)) << "out of the car";
  driver.Step(2);
  EXPECT_FALSE(chip->ActiveInHierarchy());
  EXPECT_EQ(status->Health.StatDisplay.Get(), &own) << "the car has its own display back";
  const std::string last = shown();
  WearDown(*car, 0.6f);
  driver.Step(2);
  EXPECT_EQ(shown(), last) << "the number under the bars is no longer the car's";
  EXPECT_EQ(own.GetText()->text, fmt::format("{:.0f}", status->Health.Current));
}

}  // namespace
}  // namespace bay
