// A tower on a podium is solid as drawn: the podium's low block over the whole lot and the slimmer tower on it. A
// passer-by who flees along the podium's wall runs clear of it, and a hero who climbs the podium stands on its roof
// beside the tower.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "play/play_support.h"
#include "player/motor/animation_controller.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"

namespace bay {
namespace {

using PlayCityPodium = play::HeroInTheCity;

/// A podium tower and the face of its podium along one of its long sides, the west one, which has no awning.
struct PodiumSide {
  const Lot* lot = nullptr;
  float x = 0;       ///< Of the west face.
  float roof = 0;    ///< Height of the podium's roof.
  float towerX = 0;  ///< Of the tower's west face.
};

PodiumSide NearestPodium(const Vec3& from) {
  PodiumSide side;
  float best = 1e9f;
  for (const Lot& lot : SharedCityPlan().lots) {
    if (!lot.HasPodium()) continue;
    const float d = glm::length(lot.area.Center() - Vec2(from.x, from.z));
    if (d >= best) continue;
    best = d;
    side.lot = &lot;
  }
  if (!side.lot) return side;
  const GroundRect& a = side.lot->area;
  side.x = a.min.x;
  side.towerX = a.Center().x - a.Size().x * Lot::kPodiumTowerShare * 0.5f;
  side.roof = CityPlan::kKerbHeight + side.lot->PodiumHeight();
  return side;
}

/// The first building collider straight down from high over `at`, or NaN.
float SolidTop(const Vec2& at) {
  RaycastHit hit;
  if (!Physics::Raycast(Vec3(at.x, 200, at.y), kVec3Down, &hit, 250,
                        static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject})), TriggerQuery::Ignore))
    return NAN;
  return hit.point.y;
}

// Over the podium beside the tower the ground is the podium's roof; over the tower it is the tower's.
TEST_F(PlayCityPodium, ThePodiumsRoofIsSolidBesideTheTowerAtItsDrawnHeight) {
  const PodiumSide side = NearestPodium(hero->GetTransform().Position());
  ASSERT_TRUE(side.lot) << "a podium tower in the city";
  const float z = side.lot->area.Center().y;
  EXPECT_NEAR(SolidTop(Vec2((side.x + side.towerX) * 0.5f, z)), side.roof + 0.3f, 0.05f) << "the podium's roof";
  EXPECT_GT(SolidTop(Vec2(side.towerX + 1, z)), side.lot->height) << "the tower";
}

// A passer-by by the podium's long wall, alarmed by a swing, runs off along it at full pace and gets away; he does
// not stick against the wall.
TEST_F(PlayCityPodium, APasserByFleeingAlongThePodiumsWallGetsAway) {
  const PodiumSide side = NearestPodium(hero->GetTransform().Position());
  ASSERT_TRUE(side.lot);
  const GroundRect& a = side.lot->area;
  // He stands near the south end of the face; the hero, behind him and a little out, sends him north at a slant
  // into the wall.
  const Vec3 spot(side.x - 0.8f, CityPlan::kKerbHeight + 0.05f, glm::mix(a.min.y, a.max.y, 0.2f));
  const Vec3 away = Normalize(Vec3(std::sin(0.7f), 0, std::cos(0.7f)));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(spot - away * 3.0f, LookRotation(away, kVec3Up));
  driver.Wait(1);
  HumanoidStatusNPC* found = nullptr;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>())
          // One of the traffic's walkers: he is set down by the podium and must take to his heels from there.
          if (!found && npc->Owner().ActiveInHierarchy() && !npc->Dead && npc->faction == Faction::Civilian &&
              !play::StandsAtABench(*npc) && npc->Shell &&
              npc->Shell->CurrentControllerType() != NPCControllerType::Smart)
            found = npc;
        return found != nullptr;
      },
      20))
      << "a calm passer-by";
  BaseNPC& shell = *found->Shell;
  Ref<HumanoidStatusNPC> walker(found);
  Rigidbody* body = shell.NPCRigidbody.Get();
  ASSERT_TRUE(body);
  body->Teleport(spot, LookRotation(-away, kVec3Up), true);
  driver.Step(3);
  Press(driver, Key::X);
  ASSERT_TRUE(driver.WaitUntil([&] { return walker && shell.CurrentControllerType() == NPCControllerType::Smart; }, 1))
      << "the swing alarms him";
  const Vec3 start = shell.Owner().transform.Position();
  float closest = 1e9f;
  driver.WaitUntil(
      [&] {
        const Vec3 p = shell.Owner().transform.Position();
        if (p.z < a.max.y) closest = std::min(closest, side.x - p.x);
        return !walker || p.z - start.z > 12;
      },
      5);  // a bolt of a second, then his run, slower than the hero's
  ASSERT_TRUE(walker);
  EXPECT_GT(shell.Owner().transform.Position().z - start.z, 12) << "he runs on along the wall at a run's pace";
  EXPECT_GT(closest, 0.2f) << "outside the wall all the way";
}

// With the wall climb, a jump at the podium's wall clings to it; the stick climbs it and over the top, and he
// stands on the podium's roof beside the tower, not on a roof at the tower's height.
TEST_F(PlayCityPodium, AHeroWhoClimbsThePodiumStandsOnItsRoofBesideTheTower) {
  auto* climb = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kWallClimb));
  ASSERT_TRUE(climb);
  StuffManager::Instance()->EquipAbility(climb, 0);
  const PodiumSide side = NearestPodium(hero->GetTransform().Position());
  ASSERT_TRUE(side.lot);
  const Vec3 east(1, 0, 0);
  const float z = side.lot->area.Center().y;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(Vec3(side.x - 1.2f, CityPlan::kKerbHeight, z),
                                                                  LookRotation(east));
  driver.Wait(1);
  play::TurnViewTowards(driver, east);
  AnimationController& motor = *hero->animController;
  driver.SetKey(Key::W, true);
  Press(driver, Key::Space);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimationController::AnimState::WallClimb; }, 1))
      << "clings to the podium's wall";
  ASSERT_TRUE(
      driver.WaitUntil([&] { return motor.AnimOnGround && hero->GetTransform().Position().y > side.roof - 0.3f; }, 20))
      << "over the top onto the podium";
  driver.Wait(0.5f);
  driver.SetKey(Key::W, false);
  driver.Wait(1);
  const Vec3 p = hero->GetTransform().Position();
  play::ShotIfAsked(driver, "city_podium_roof");
  EXPECT_NEAR(p.y, side.roof + 0.3f, 0.2f) << "on the podium's roof";
  EXPECT_GT(p.x, side.x) << "inside its edge";
  EXPECT_LT(p.x, side.towerX) << "beside the tower";
}

}  // namespace
}  // namespace bay
