// What stands over the pavement is as solid as it looks: a shop's awning holds a hero who drops onto it and lets him
// walk off its edge, and the weapon stand's roof and posts and the metro entrances' canopies and signs stop what
// meets them.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "play/play_support.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/render/mesh_renderer.h"

namespace bay {
namespace {

using PlayStreetFurniture = play::HeroInTheCity;

/// The street side of the downtown shop nearest the hero, with nothing else over that stretch of pavement.
std::optional<Lot> NearestShopFront(const Vec3& from) {
  std::optional<Lot> best;
  float bestDistance = 1e9f;
  for (const Lot& lot : SharedCityPlan().lots) {
    if (!lot.shopFront) continue;
    const Vec2 front(lot.area.Center().x, lot.area.min.y);
    bool clear = true;
    for (const Prop& p : SharedCityPlan().props)
      if (glm::length(p.position - front) < 3) clear = false;
    const float d = glm::length(front - Vec2(from.x, from.z));
    if (clear && d < bestDistance) {
      best = lot;
      bestDistance = d;
    }
  }
  return best;
}

TEST_F(PlayStreetFurniture, AHeroDroppedOnAShopAwningStandsOnItAndWalksOffItsEdgeDownToThePavement) {
  auto shop = NearestShopFront(hero->GetTransform().Position());
  ASSERT_TRUE(shop) << "a shop front downtown";
  const float pavement = CityPlan::kKerbHeight;
  // A metre over the middle of the awning, facing the shop: what he carries of the drop takes him towards the wall.
  const Vec3 over(shop->area.Center().x, pavement + 5, shop->area.min.y - 0.7f);
  RaycastHit below;
  ASSERT_TRUE(Physics::Raycast(over, kVec3Down, &below, 10, Physics::CollisionMaskOf(layers::kCharacter),
                               TriggerQuery::Ignore));
  EXPECT_GT(below.point.y, pavement + 3.4f) << "a cast down on what people meet finds the awning";
  ASSERT_TRUE(PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(over, LookRotation(Vec3(0, 0, 1))));
  driver.Wait(2.5f);
  const float standing = hero->GetTransform().Position().y;
  EXPECT_GT(standing, pavement + 3.4f) << "he lands on the awning, not through it onto the pavement";
  EXPECT_LT(standing, pavement + 4) << "on its top";
  play::ShotIfAsked(driver, "street_awning");

  // Walking on towards the road takes him over its edge and down; nothing holds him up there.
  const Vec3 road(over.x, pavement, shop->area.min.y - CityPlan::kSidewalkWidth + 0.5f);
  WalkTo(driver, hero->Owner(), [&] { return road; },
         [&] { return hero->GetTransform().Position().y < pavement + 0.5f; }, 6);
  driver.Wait(1.5f);
  EXPECT_LT(hero->GetTransform().Position().y, pavement + 0.3f) << "down on the pavement";
  EXPECT_LT(hero->GetTransform().Position().z, shop->area.min.y - 1.4f) << "in front of the awning";
}

// Each part has a solid box of its own where it is drawn, on a layer that people and vehicles meet.
TEST_F(PlayStreetFurniture, TheStandsAndTheMetroEntrancesAreSolidWhereTheyAreDrawn) {
  struct Part {
    const char* owner;  ///< Name of the piece's parent, or its prefix.
    const char* name;
  };
  const Part parts[] = {{"WeaponBooth", "Awning"}, {"WeaponBooth", "PostLeft"}, {"WeaponBooth", "PostRight"},
                        {"Metro", "Canopy"},       {"Metro", "Sign"}};
  for (const Part& part : parts) {
    int checked = 0;
    for (MeshRenderer* r : SceneObject::FindAllOfType<MeshRenderer>()) {
      SceneObject& o = r->Owner();
      if (o.Name() != part.name || !o.Parent() || !o.Parent()->Name().starts_with(part.owner)) continue;
      const Aabb drawn = r->WorldBounds();
      const Collider* own = nullptr;
      for (Collider* c : Physics::OverlapSphere(drawn.Center(), 0.01f, static_cast<int32_t>(layers::kObstacleMask)))
        if (&c->Owner() == &o && !c->IsTrigger()) own = c;
      ASSERT_NE(own, nullptr) << part.owner << " " << part.name << " under " << o.Parent()->Name();
      const Bounds solid = own->WorldBounds();
      for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(solid.Min()[axis], drawn.min[axis], 0.02f) << part.name << " axis " << axis;
        EXPECT_NEAR(solid.Max()[axis], drawn.max[axis], 0.02f) << part.name << " axis " << axis;
      }
      ++checked;
    }
    EXPECT_GT(checked, 0) << part.owner << " " << part.name << " is in the game";
  }
}

// The blue square where a walker takes the metro lies flat on the pavement before the stairs, at every station:
// no corner of it hangs over the road beside the kerb.
TEST_F(PlayStreetFurniture, EachMetroEntranceMarkLiesOnThePavement) {
  int stations = 0;
  for (MeshRenderer* r : SceneObject::FindAllOfType<MeshRenderer>()) {
    SceneObject& mark = r->Owner();
    if (mark.Name() != "EntranceMark") continue;
    ++stations;
    const Aabb drawn = r->WorldBounds();
    for (float fx : {0.05f, 0.95f})
      for (float fz : {0.05f, 0.95f}) {
        const Vec3 corner(glm::mix(drawn.min.x, drawn.max.x, fx), drawn.max.y + 1, glm::mix(drawn.min.z, drawn.max.z, fz));
        RaycastHit below;
        ASSERT_TRUE(Physics::Raycast(corner, kVec3Down, &below, 5, Physics::CollisionMaskOf(layers::kCharacter),
                                     TriggerQuery::Ignore))
            << mark.Parent()->Parent()->Name();
        EXPECT_NEAR(below.point.y, drawn.min.y, 0.03f)
            << mark.Parent()->Parent()->Name() << ": the mark's corner at " << corner.x << ", " << corner.z
            << " is not on the ground under it";
      }
  }
  EXPECT_EQ(stations, 3);
}

}  // namespace
}  // namespace bay
