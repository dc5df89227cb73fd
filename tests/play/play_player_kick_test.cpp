// The super kick in the real game scene: the hero is placed beside a parked car, and from then on only keys act.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "content/layers.h"
#include "play/play_support.h"
#include "app/game_driver.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "content/scenes/scenes.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "player/abilities/super_kick.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_status_npc.h"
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

// A passer-by in front of the hero is kicked as a player would kick one: he is thrown down as a ragdoll and sent
// flying the way the hero faces, hurt by the kick, and a kill by it counts as the power's.
TEST_F(PlayPlayerInCity, AKickedPasserByIsThrownDownAndFlungAway) {
  auto* kick = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kSuperKick));
  ASSERT_NE(kick, nullptr);
  StuffManager::Instance()->EquipAbility(kick, 0);
  HumanoidStatusNPC* walker = nullptr;
  ASSERT_TRUE(driver.WaitUntil([&] {
    float best = 80;
    walker = nullptr;
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
      if (!npc->Owner().ActiveInHierarchy() || npc->Dead || npc->faction != Faction::Civilian) continue;
      const float d = Distance(npc->GetTransform().Position(), hero->GetTransform().Position());
      if (d < best) best = d, walker = npc;
    }
    return walker != nullptr;
  }, 10)) << "a passer-by near the hero";
  Ref<HumanoidStatusNPC> target(walker);
  // Brought a step before the hero on the open pavement, facing him, as one walks up to a player.
  Transform& me = hero->GetTransform();
  target->GetTransform().SetPositionAndRotation(me.Position() + me.Forward() * 1.5f,
                                               LookRotation(-me.Forward(), kVec3Up));
  SuperKick* kickZone = hero->Owner().GetInChildren<SuperKick>();
  ASSERT_NE(kickZone, nullptr);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("SuperKick"); }, 2)) << "the kick is offered before him";
  ASSERT_TRUE(kickZone->lastTarget && kickZone->lastTarget->GetInParent<HumanoidStatusNPC>() == target.Get())
      << "he is what the kick would strike";
  const float health = target->Health.Current;
  const Vec3 facing = hero->GetTransform().Forward();
  Press(Key::E);
  ASSERT_TRUE(target);
  // The body he falls as: the ragdoll's parts about the spot where he stood, the fastest of them along the kick.
  const Vec3 stood = target->GetTransform().Position();
  float speed = 0;
  driver.WaitUntil([&] {
    for (Rigidbody* part : SceneObject::FindAllOfType<Rigidbody>()) {
      if (part->Owner().layer != layers::kSmallDynamic || !part->Owner().ActiveInHierarchy()) continue;
      if (Distance(part->Position(), stood) > 4) continue;
      speed = std::max(speed, Dot(part->Velocity(), facing));
    }
    return speed > 5;
  }, 1.5f);
  play::ShotIfAsked(driver, "kick_passer_by");
  ASSERT_TRUE(target);
  EXPECT_GT(speed, 5) << "thrown down as a ragdoll and flung the way the hero faces";
  EXPECT_LE(target->Health.Current, health - 100 + 0.5f) << "hurt by the kick";
  if (target->Dead) {
    EXPECT_EQ(target->KilledByAbillity, WeaponNameList::Ability) << "the power's kill";
  }
}

}  // namespace
}  // namespace bay
