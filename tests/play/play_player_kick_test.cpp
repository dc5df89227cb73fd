// The super kick in the real game scene: the hero is placed beside a parked car, and from then on only keys act.

#include <gtest/gtest.h>

#include <cstdlib>

#include "play/play_support.h"
#include "app/game_driver.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "content/scenes/scenes.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "player/abilities/super_kick.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "play/vehicle_probe.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {
namespace {

using play::Shows;

class PlayPlayerInCity : public play::HeroInTheCity {
 protected:

  void Press(Key key) { bay::Press(driver, key); }
  /// Stands the hero beside the car's flank, facing it, `gap` metres from its middle.
  void StandBeside(SceneObject& car, float gap) {
    Transform& c = car.transform;
    Vec3 at = c.Position() - c.Right() * gap;
    at.y = c.Position().y - 0.3f;
    hero->GetTransform().SetPositionAndRotation(at, LookRotation(c.Right(), kVec3Up));
  }

};

TEST_F(PlayPlayerInCity, KickSendsAParkedCarFlyingForFiftyStaminaAndCoolsDownForThreeSeconds) {
  // A profile with the kick bought and slotted: powers work only from their slots.
  auto* kick = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kSuperKick));
  ASSERT_NE(kick, nullptr);
  StuffManager::Instance()->EquipAbility(kick, 0);
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  SceneObject* other = NearestCar(car->transform.Position() + car->transform.Forward() * 13.0f);
  ASSERT_TRUE(other && other != car);
  Rigidbody* body = car->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);

  StandBeside(*car, 2.2f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("SuperKick"); }, 2)) << "the kick is offered beside the car";
  const float stamina = hero->Stamina.Current;
  ASSERT_GE(stamina, 50);
  const Vec3 carStart = car->transform.Position();
  Press(Key::E);
  EXPECT_TRUE(SuperKick::isInKickState);
  EXPECT_NEAR(hero->Stamina.Current, stamina - 50, 0.5f) << "the kick costs 50 stamina";
  EXPECT_FALSE(Shows("SuperKick")) << "hidden while it cools down";
  driver.Wait(0.2f);
  play::ShotIfAsked(driver, "kick_windup");
  EXPECT_EQ(hero->animController->MainAnimator->GetCurrentStateInfo(0).name, "Kick");
  EXPECT_LT(BodySpeed(*car), 0.5f) << "nothing moves before the leg lands";
  driver.Wait(0.4f);
  EXPECT_FALSE(SuperKick::isInKickState);
  EXPECT_GT(BodySpeed(*car), 10) << "flung away at the hit, half a second after the press";
  EXPECT_GT(body->Velocity().y, 2) << "and up";
  EXPECT_GT(Dot(body->Velocity(), hero->GetTransform().Forward()), 10) << "the way the hero faces";
  driver.Wait(0.3f);
  play::ShotIfAsked(driver, "kick_flight");
  EXPECT_GT(car->transform.Position().y - carStart.y, 0.5f) << "the car is in the air";

  // At the next car within the cool-down nothing is offered and the key does nothing.
  StandBeside(*other, 2.2f);
  driver.Wait(0.5f);
  EXPECT_FALSE(Shows("SuperKick"));
  const float left = hero->Stamina.Current;
  Press(Key::E);
  driver.Wait(0.7f);
  EXPECT_LT(BodySpeed(*other), 0.5f);
  EXPECT_LE(hero->Stamina.Current, left + 5) << "no second kick spent";
  EXPECT_TRUE(driver.WaitUntil([] { return Shows("SuperKick"); }, 2.5f)) << "offered again 3 s after the kick";
}

// The kick's push depends on what it meets: a motorbike takes a smaller one than a car. The push ignores mass, so
// the speed a body gains at the hit measures the factor.
TEST_F(PlayPlayerInCity, AKickedMotorbikeIsPushedLessThanACar) {
  auto* kick = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kSuperKick));
  ASSERT_NE(kick, nullptr);
  StuffManager::Instance()->EquipAbility(kick, 0);
  // Kicks `vehicle` from its flank and answers the speed it gains along the hero's facing at the hit.
  auto kickedSpeed = [&](SceneObject& vehicle) {
    StandBeside(vehicle, 1.6f);
    if (!driver.WaitUntil([] { return Shows("SuperKick"); }, 4)) return -1.0f;
    Rigidbody* body = vehicle.Get<Rigidbody>();
    if (!body) body = vehicle.GetInChildren<Rigidbody>();
    const Vec3 facing = hero->GetTransform().Forward();
    Press(Key::E);
    float gained = 0;
    driver.WaitUntil([&] { return (gained = Dot(body->Velocity(), facing)) > 3; }, 1.5f);
    return gained;
  };
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  const float carSpeed = kickedSpeed(*car);
  ASSERT_GT(carSpeed, 0) << "the car is kicked";
  driver.Wait(3.5f);  // cooled down
  SceneObject* spot = SceneObject::Find("MotorbikeSpot", true);
  ASSERT_NE(spot, nullptr);
  interactions->TeleportPlayerToPosition(spot->transform.Position() + Vec3(-7, 0.3f, 0), hero->GetTransform().Rotation());
  SceneObject* bike = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] {
    bike = NearestOfKind(spot->transform.Position(), VehicleType::Motorbike);
    return bike && Distance(bike->transform.Position(), spot->transform.Position()) < 3;
  }, 5)) << "the park's motorbike";
  const float bikeSpeed = kickedSpeed(*bike);
  ASSERT_GT(bikeSpeed, 0) << "the motorbike is kicked";
  EXPECT_NEAR(bikeSpeed / carSpeed, 1.5f / 2, 0.08f) << "factor 1.5 for a motorbike, 2 for a car";
}

}  // namespace
}  // namespace bay
