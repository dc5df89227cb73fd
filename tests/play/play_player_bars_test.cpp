// The hero's health and stamina bars on the game panel, in the real city, moved only by what he does.

#include <cstdlib>

#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "play/play_support.h"
#include "player/stats/stat_bar.h"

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

}  // namespace
}  // namespace bay
