// The city's buildings are solid where they are drawn and nowhere else: rays meet the drawn walls and roofs, the
// gardens round the houses are open, and a hero walked by the keys, or a car driven, into a house front stops at
// the wall he sees.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using PlayCityWalls = play::HeroInTheCity;

constexpr float kAgree = 0.1f;  ///< Drawn and solid surfaces agree this closely (m): window and door insets stand out.

struct Triangle {
  Vec3 a, b, c;
};

/// The triangles of the city's building meshes (walls, roofs, towers and what stands on them) near one lot.
class DrawnBuildings {
 public:
  DrawnBuildings() {
    SceneObject* city = SceneObject::Find("RootCity");
    if (!city) return;
    for (Transform* child : city->transform.Children()) {
      const std::string& name = child->Owner().name;
      if (name != "Houses" && name != "Roofs" && name.rfind("Towers", 0) != 0) continue;
      if (auto* r = child->Owner().Get<MeshRenderer>(); r && r->mesh) meshes.push_back(&r->mesh->Data());
    }
  }
  bool Found() const { return !meshes.empty(); }

  /// Keeps only the triangles that reach over `area` grown by `margin`.
  std::vector<Triangle> Near(const GroundRect& area, float margin) const {
    std::vector<Triangle> out;
    for (const MeshData* m : meshes) {
      for (size_t i = 0; i + 2 < m->indices.size(); i += 3) {
        Triangle t{m->positions[m->indices[i]], m->positions[m->indices[i + 1]], m->positions[m->indices[i + 2]]};
        const Vec3 lo = glm::min(t.a, glm::min(t.b, t.c)), hi = glm::max(t.a, glm::max(t.b, t.c));
        if (hi.x >= area.min.x - margin && lo.x <= area.max.x + margin && hi.z >= area.min.y - margin &&
            lo.z <= area.max.y + margin)
          out.push_back(t);
      }
    }
    return out;
  }

 private:
  std::vector<const MeshData*> meshes;
};

/// The nearest drawn surface along a ray, either side of each triangle.
std::optional<float> FirstDrawn(const std::vector<Triangle>& triangles, const Vec3& from, const Vec3& dir) {
  std::optional<float> best;
  for (const Triangle& t : triangles) {
    const Vec3 e1 = t.b - t.a, e2 = t.c - t.a, p = Cross(dir, e2);
    const float det = Dot(e1, p);
    if (std::fabs(det) < 1e-9f) continue;
    const Vec3 s = from - t.a;
    const float u = Dot(s, p) / det;
    if (u < 0 || u > 1) continue;
    const Vec3 q = Cross(s, e1);
    const float v = Dot(dir, q) / det;
    if (v < 0 || u + v > 1) continue;
    const float d = Dot(e2, q) / det;
    if (d > 0 && (!best || d < *best)) best = d;
  }
  return best;
}

/// The first building collider along a ray, or none if the first solid thing met is not a building.
std::optional<float> FirstSolid(const Vec3& from, const Vec3& dir, float range) {
  RaycastHit hit;
  if (!Physics::Raycast(from, dir, &hit, range, static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject})),
                        TriggerQuery::Ignore) ||
      !hit.object || hit.object->name != "Buildings")
    return std::nullopt;
  return hit.distance;
}

// Over every lot, rays from above on a grid (gardens, roof slopes, flat roofs and what stands on them) and rays at
// chest height from the street at each side: each meets a building collider exactly where it meets a drawn
// building, and none where it meets no drawn one. The lip of a roof's eaves past its walls, left open for climbers,
// lies between the rays.
TEST_F(PlayCityWalls, EveryBuildingIsSolidWhereItIsDrawnAndNowhereElse) {
  const DrawnBuildings drawn;
  ASSERT_TRUE(drawn.Found()) << "the city's building meshes";
  constexpr float kFrom = 150, kOut = 2, kChest = 1.5f;
  // Clear of the ridge line, the middle of a roof and its mast, and of each footprint's edge.
  constexpr float kAcross[] = {0.04f, 0.25f, 0.45f, 0.6f, 0.8f, 0.96f};
  int rays = 0, open = 0, houses = 0, disagree = 0;
  std::vector<std::string> wrong;
  auto compare = [&](const std::vector<Triangle>& near, const Vec3& from, const Vec3& dir, float range) {
    const std::optional<float> sees = FirstDrawn(near, from, dir), meets = FirstSolid(from, dir, range);
    ++rays;
    if (!sees) ++open;
    const bool agree = sees ? meets && std::fabs(*meets - *sees) < kAgree : !meets;
    disagree += !agree;
    if (!agree && wrong.size() < 4)
      wrong.push_back(fmt::format("from ({:.1f} {:.1f} {:.1f}) along ({:.0f} {:.0f} {:.0f}): drawn {} solid {}",
                                  from.x, from.y, from.z, dir.x, dir.y, dir.z, sees ? fmt::format("{:.2f}", *sees) : "-",
                                  meets ? fmt::format("{:.2f}", *meets) : "-"));
  };
  for (const Lot& lot : SharedCityPlan().lots) {
    const GroundRect& a = lot.area;
    const std::vector<Triangle> near = drawn.Near(a, kOut + 1);
    houses += lot.district == District::Houses || lot.district == District::Beach;
    for (float u : kAcross)
      for (float v : kAcross)
        compare(near, Vec3(glm::mix(a.min.x, a.max.x, u), kFrom, glm::mix(a.min.y, a.max.y, v)), kVec3Down,
                kFrom);
    const float y = CityPlan::kKerbHeight + kChest;
    for (float u : {0.3f, 0.7f}) {
      const float x = glm::mix(a.min.x, a.max.x, u), z = glm::mix(a.min.y, a.max.y, u);
      compare(near, Vec3(x, y, a.min.y - kOut), Vec3(0, 0, 1), a.Size().y * 0.5f + kOut);
      compare(near, Vec3(x, y, a.max.y + kOut), Vec3(0, 0, -1), a.Size().y * 0.5f + kOut);
      compare(near, Vec3(a.min.x - kOut, y, z), Vec3(1, 0, 0), a.Size().x * 0.5f + kOut);
      compare(near, Vec3(a.max.x + kOut, y, z), Vec3(-1, 0, 0), a.Size().x * 0.5f + kOut);
    }
  }
  ASSERT_GT(houses, 50) << "the houses districts";
  EXPECT_GT(open, rays / 20) << "some rays fall in gardens and between buildings";
  EXPECT_EQ(disagree, 0) << "of " << rays << " rays; the first: " << fmt::format("{}", fmt::join(wrong, "; "));
}

/// The house nearest `from` whose front (its south face) has nothing but open ground before it.
std::optional<Lot> NearestOpenHouseFront(const Vec3& from) {
  std::optional<Lot> best;
  float bestDistance = 1e9f;
  for (const Lot& lot : SharedCityPlan().lots) {
    if (lot.district != District::Houses) continue;
    const GroundRect walls = lot.Footprint();
    const Vec2 front(walls.Center().x, walls.min.y);
    bool clear = true;
    for (const Prop& p : SharedCityPlan().props)
      if (std::fabs(p.position.x - front.x) < 3 && p.position.y < front.y && p.position.y > front.y - 12) clear = false;
    for (const Landmark& l : SharedCityPlan().places)
      if (glm::length(l.position - front) < 15) clear = false;
    const float d = glm::length(front - Vec2(from.x, from.z));
    if (clear && d < bestDistance) {
      best = lot;
      bestDistance = d;
    }
  }
  return best;
}

// Walked by the keys up the garden path at a house's front, he stops against the wall he sees, not at the garden's
// edge a couple of metres short of it.
TEST_F(PlayCityWalls, AHeroWalkedIntoAHouseFrontStopsAtItsWall) {
  auto house = NearestOpenHouseFront(hero->GetTransform().Position());
  ASSERT_TRUE(house) << "a house with an open front";
  const GroundRect walls = house->Footprint();
  const float x = walls.Center().x + 2;  // beside the door
  const Vec3 north(0, 0, 1);
  ASSERT_TRUE(PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      Vec3(x, CityPlan::kKerbHeight + 0.2f, walls.min.y - 5), LookRotation(north)));
  driver.Wait(1.5f);
  play::TurnViewTowards(driver, north);
  driver.SetKey(Key::W, true);
  float last = hero->GetTransform().Position().z;
  int still = 0;
  for (int frame = 0; frame < 60 * 6 && still < 20; ++frame) {
    driver.Step();
    const float z = hero->GetTransform().Position().z;
    still = z - last < 0.002f && z > walls.min.y - 3 ? still + 1 : 0;
    last = z;
  }
  play::ShotIfAsked(driver, "city_house_front");
  driver.SetKey(Key::W, false);
  driver.Wait(0.3f);
  const Vec3 p = hero->GetTransform().Position();
  const float gap = walls.min.y - (p.z + hero->animController->Capsule()->Radius());
  EXPECT_LT(gap, 0.5f) << "up against the drawn wall";
  EXPECT_GT(gap, -0.05f) << "and not into it";
  EXPECT_NEAR(p.x, x, 1.5f) << "at the front, not round its corner";
}

// The yards' fences keep a hero out away from their gates: walked at a run's middle from the street, he stops at
// the wire on the street's side.
TEST_F(PlayCityWalls, AHeroWalkedIntoAYardFenceStopsOnTheStreetSide) {
  const CityPlan& plan = SharedCityPlan();
  const Vec3 from = hero->GetTransform().Position();
  // The longest run near the hero: its middle lies well away from any gate.
  const std::pair<Vec2, Vec2>* run = nullptr;
  for (const auto& r : plan.fences)
    if (glm::distance(r.first, r.second) > 20 &&
        (!run || glm::distance(Vec2(from.x, from.z), (r.first + r.second) * 0.5f) <
                     glm::distance(Vec2(from.x, from.z), (run->first + run->second) * 0.5f)))
      run = &r;
  ASSERT_NE(run, nullptr) << "a yard fence";
  const Vec2 mid = (run->first + run->second) * 0.5f, along = Normalize(run->second - run->first);
  // The runs go round their yard clockwise seen from above, so the street lies to their left.
  const Vec2 out2(-along.y, along.x);
  const Vec3 out(out2.x, 0, out2.y), in = -out;
  ASSERT_TRUE(PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      Vec3(mid.x, CityPlan::kKerbHeight + 0.3f, mid.y) + out * 5.0f, LookRotation(in)));
  driver.Wait(1.5f);
  play::TurnViewTowards(driver, in);
  driver.SetKey(Key::W, true);
  driver.Wait(5);
  driver.SetKey(Key::W, false);
  driver.Wait(0.3f);
  play::ShotIfAsked(driver, "city_yard_fence");
  const Vec3 p = hero->GetTransform().Position();
  const float side = Dot(p - Vec3(mid.x, p.y, mid.y), out);
  EXPECT_GT(side, 0.0f) << "still on the street's side of the fence at " << p.x << " " << p.z;
  EXPECT_LT(side, 1.0f) << "and up against it";
}

// Driven slowly at a house front, a car stops with its nose at the wall.
TEST_F(PlayCityWalls, ACarDrivenAtAHouseFrontStopsWithItsNoseAtTheWall) {
  auto house = NearestOpenHouseFront(hero->GetTransform().Position());
  ASSERT_TRUE(house) << "a house with an open front";
  const GroundRect walls = house->Footprint();
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  Rigidbody* body = car->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  const float x = walls.Center().x + 2;
  const Vec3 start(x, CityPlan::kKerbHeight + 0.5f, walls.min.y - 7);
  const Quat north = LookRotation(Vec3(0, 0, 1));
  car->transform.SetPositionAndRotation(start, north);
  body->Teleport(start, north, true);
  driver.Wait(1);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "sat at the wheel";
  // A crawl on the accelerator until the car stands against the wall.
  int still = 0;
  for (int frame = 0; frame < 60 * 10 && still < 30; ++frame) {
    driver.SetKey(Key::W, BodySpeed(*car) < 2);
    driver.Step();
    still = BodySpeed(*car) < 0.05f && c.Position().z > start.z + 1 ? still + 1 : 0;
  }
  driver.SetKey(Key::W, false);
  driver.Wait(0.5f);
  // From just inside the wall, which a ray leaves unmet, back towards the car at bumper height: what is met first
  // is the car's nose.
  constexpr float kInside = 0.05f;
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(x, CityPlan::kKerbHeight + 0.6f, walls.min.y + kInside), Vec3(0, 0, -1), &hit, 8,
                               LayerMask::kAll, TriggerQuery::Ignore));
  EXPECT_LT(hit.distance - kInside, 0.5f) << "the nose is at the wall, on " << (hit.object ? hit.object->name : "?");
  EXPECT_LT(std::fabs(c.Position().x - x), 1) << "straight on";
}

}  // namespace
}  // namespace bay
