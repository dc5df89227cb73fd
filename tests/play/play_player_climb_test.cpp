// Climbing a facade in the city, by input only: the hero, with the wall climb equipped, is put before a building.

#include <gtest/gtest.h>

#include <cmath>

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "platform/physics/physics.h"
#include "play/play_support.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using PlayPlayerClimb = play::HeroInTheCity;

/// The street face of the nearest building of 6 to 25 m: a point on it at chest height and its outward normal.
bool NearestFacade(const Vec3& from, Vec3* point, Vec3* normal, float* roof) {
  float best = 300;
  bool found = false;
  for (const Lot& lot : SharedCityPlan().lots) {
    if (lot.height < 6 || lot.height > 25 || lot.shopFront) continue;
    const Vec2 c = lot.area.Center();
    const Vec3 outside(c.x, CityPlan::kGroundHeight + 1.5f, lot.area.min.y - 4);
    const float d = Distance(Vec3(from.x, 0, from.z), Vec3(outside.x, 0, outside.z));
    if (d >= best) continue;
    RaycastHit hit;
    if (!Physics::Raycast(outside, Vec3(0, 0, 1), &hit, lot.area.Size().y,
                          static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject})), TriggerQuery::Ignore) ||
        std::fabs(hit.normal.y) > 0.2f || hit.distance < 2.5f || hit.distance > 5)
      continue;
    RaycastHit top;
    if (!Physics::Raycast(hit.point + Vec3(0, 0, 1) + Vec3(0, 150, 0), kVec3Down, &top, 200,
                          static_cast<int32_t>(layers::kGroundMask), TriggerQuery::Ignore))
      continue;
    best = d;
    *point = hit.point;
    *normal = Normalize(Vec3(hit.normal.x, 0, hit.normal.z));
    *roof = top.point.y;
    found = true;
  }
  return found;
}

// With the wall climb equipped, a jump at the facade clings to it; the stick climbs it and pulls him over the
// top onto the roof, where he stands.
TEST_F(PlayPlayerClimb, AJumpAtAFacadeClingsAndTheStickClimbsItOntoTheRoof) {
  auto* climb = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kWallClimb));
  ASSERT_TRUE(climb);
  StuffManager::Instance()->EquipAbility(climb, 0);  // the climb is a passive power
  Vec3 wall(0), normal(0);
  float roof = 0;
  ASSERT_TRUE(NearestFacade(hero->GetTransform().Position(), &wall, &normal, &roof)) << "a building on a street";
  ASSERT_GT(roof, 5);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      Vec3(wall.x, CityPlan::kKerbHeight, wall.z) + normal * 1.2f, LookRotation(-normal));
  driver.Wait(1);
  play::TurnViewTowards(driver, -normal);
  AnimationController& motor = *hero->animController;
  driver.SetKey(Key::W, true);
  Press(driver, Key::Space);
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.CurAnimState() == AnimationController::AnimState::WallClimb; }, 1))
      << "clings to the face";
  const float start = hero->GetTransform().Position().y;
  driver.Wait(1);
  EXPECT_GT(hero->GetTransform().Position().y - start, 0.8f) << "the stick climbs";
  EXPECT_LT(Dot(hero->GetTransform().Position() - wall, normal), 0.6f) << "against the wall";
  ASSERT_TRUE(driver.WaitUntil([&] { return motor.AnimOnGround && hero->GetTransform().Position().y > roof - 0.3f; }, 15))
      << "over the top onto the roof";
  driver.SetKey(Key::W, false);
  driver.Wait(1);
  EXPECT_NEAR(hero->GetTransform().Position().y, roof, 0.2f) << "stands on the roof";
  EXPECT_LT(Dot(hero->GetTransform().Position() - wall, normal), 0) << "inside the face";
  EXPECT_NE(motor.CurAnimState(), AnimationController::AnimState::WallClimb);
}

}  // namespace
}  // namespace bay
