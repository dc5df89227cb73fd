// Shot dead by the police at the wheel of a car, in the city and by input only. The hero is seeded weak and
// wanted; from then on only keys and the revive card act.

#include <gtest/gtest.h>

#include "camera_input/controls/control_panel.h"
#include "camera_input/controls/controls_panel_manager.h"
#include "content/city/city_plan.h"
#include "hud/menus/hides_touch_controls.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/managers/player_die_manager.h"
#include "population/factions/factions_manager.h"

namespace bay {
namespace {

using PlayPlayerPoliceDeath = play::HeroInTheCity;

/// The touch controls that draw something and show now.
int ControlsShown() {
  int shown = 0;
  for (SceneObject* control : HidesTouchControls::DrawnControls())
    if (Ui::Current()->IsVisible(*control)) ++shown;
  return shown;
}

int Stars() { return FactionsManager::WantedStars(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police)); }

// Wanted and weak, he sits in a parked car: the officers who come shoot him through it and time stops at the revive
// offer. Declined, his body is thrown out of the car, and the touch controls, which the dead cannot use, are off the
// screen; he comes back at the police station with no stars, full bars and the on-foot controls, and walks off on
// the pavement.
TEST_F(PlayPlayerPoliceDeath, ShotAtTheWheelAndDecliningHeIsThrownOutAndComesBackAtThePoliceStation) {
  PlayerDieManager* deaths = PlayerDieManager::Instance();
  ASSERT_TRUE(deaths && deaths->PoliceRessurectPoint);
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  hero->Health.Set(20);
  Transform& c = car->transform;
  interactions->TeleportPlayerToPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f, c.Rotation());
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) << "the car is offered";
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "he sits at the wheel";
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -8.0f);
  FactionsManager::Instance().CommitedACrime();
  ASSERT_GT(Stars(), 0);

  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("NoReviveButton"); }, 40)) << "shot down in the car";
  EXPECT_EQ(Time::Scale(), 0) << "time stops at the offer";
  play::ShotIfAsked(driver, "death_police_offer");
  EXPECT_TRUE(interactions->inVehicle);
  ASSERT_TRUE(hero->LastHitOwner);
  EXPECT_EQ(hero->LastHitOwner->faction, Faction::Police) << "by an officer";
  std::string why;
  ASSERT_TRUE(driver.Tap("NoReviveButton", &why)) << why;

  ASSERT_TRUE(driver.WaitUntil([&] { return hero->Dead && !interactions->inVehicle; }, 1)) << "dead and out";
  EXPECT_EQ(hero->GetTransform().Parent(), nullptr) << "the body left the car";
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 2)) << "thrown out as a body";
  EXPECT_FALSE(hero->CurrentRagdoll()->transform.IsChildOf(car->transform)) << "the body lies outside the car";
  driver.Wait(1);
  play::ShotIfAsked(driver, "death_police_body");
  EXPECT_EQ(ControlsShown(), 0) << "no controls over the death screen";

  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->Dead; }, 10)) << "comes back after the fade";
  const Vec3 point = deaths->PoliceRessurectPoint->transform.Position();
  EXPECT_LT(Distance(hero->GetTransform().Position(), point), 0.5f) << "at the police station";
  EXPECT_EQ(Stars(), 0) << "with no stars";
  EXPECT_FLOAT_EQ(hero->Health.Current, hero->Health.Max);
  EXPECT_FLOAT_EQ(hero->Stamina.Current, hero->Stamina.Max);
  ASSERT_TRUE(driver.WaitUntil([] { return Time::Scale() == 1; }, 3));
  driver.Wait(2);  // the fade lifts
  play::ShotIfAsked(driver, "death_police_respawned");
  EXPECT_EQ(ControlsPanelManager::Instance()->ActivePanel()->GetPanelType(), ControlsType::Character)
      << "the on-foot controls";
  SceneObject* jump = ControlsPanelManager::Instance()->Owner().FindDeep("Jump");
  ASSERT_NE(jump, nullptr);
  EXPECT_TRUE(Ui::Current()->IsVisible(*jump)) << "the controls are back on screen";
  EXPECT_FALSE(play::Shows("GetOutVehicle"));
  EXPECT_GT(hero->GetTransform().Position().y, CityPlan::kKerbHeight - 0.1f) << "standing on the pavement";
  const Vec3 before = hero->GetTransform().Position();
  Hold(driver, Key::W, 1);
  EXPECT_GT(Distance(hero->GetTransform().Position(), before), 1) << "walks off";
  EXPECT_GT(hero->GetTransform().Position().y, CityPlan::kKerbHeight - 0.3f) << "on the ground, not through it";
}

}  // namespace
}  // namespace bay
