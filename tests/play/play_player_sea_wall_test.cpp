// Off a stretch of coast with no beach, by input only: the hero in the sea off the east wall swims to the nearest
// flight of sea steps, climbs it and stands on the quay.

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "play/play_support.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/motor/animation_controller.h"

namespace bay {
namespace {

using PlayPlayerSeaWall = play::HeroInTheCity;

/// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
/// On the flight's slope, seen from above: along the wall between its top and foot, and out from the wall's face.
bool OnTheFlight(const SeaSteps& s, Vec2 p) {
  const Vec2 d = p - s.top;
  const float along = glm::dot(d, s.down), across = glm::dot(d, s.out);
  return along > -0.5f && along < SeaSteps::Run() + 0.5f && across > -0.5f && across < SeaSteps::kWidth + 0.5f;
}

TEST_F(PlayPlayerSeaWall, InTheSeaOffTheEastWallHeSwimsToTheStepsAndClimbsOntoTheQuay) {
  constexpr float kOffshore = 10, kSwimTime = 40, kClimbTime = 20;
  const CityPlan& plan = SharedCityPlan();
  const float east = plan.islandHalfSize.x;
  // Halfway between two flights on the east wall, where the swim is longest.
  std::vector<const SeaSteps*> eastFlights;
  for (const SeaSteps& s : plan.seaSteps)
    if (s.out.x > 0.99f) eastFlights.push_back(&s);
  ASSERT_GE(eastFlights.size(), 2u);
  const float z = (eastFlights[0]->Foot().y + eastFlights[1]->top.y) * 0.5f;
  const Vec3 start(east + kOffshore, CityPlan::kSeaLevel - 1.6f, z);
  const SeaSteps* nearest = nullptr;
  float best = std::numeric_limits<float>::max();
  for (const SeaSteps* s : eastFlights)
    if (float d = glm::distance(Vec2(start.x, start.z), s->Foot()); d < best) best = d, nearest = s;

  auto pos = [&] { return hero->GetTransform().Position(); };
  auto flat = [&] { return Vec2(pos().x, pos().z); };
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(start, LookRotation(Vec3(-1, 0, 0)));
  driver.Wait(1);
  play::TapAwayWhatHoldsTheGame(driver);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 5)) << "he is in the sea, swimming";

  // Out past the flight's foot, then up it: the sea side of its top end is the bare wall.
  // Aims at the target again each second, as a player sets the view again while he swims or walks: he holds still
  // meanwhile, or a walk up the steps would carry him on past their top while he looks round. A timed break that
  // comes up meanwhile he answers, as a player would.
  auto headFor = [&](Vec2 target, float height, const std::function<bool()>& there, float timeout) {
    for (float t = 0; t < timeout; t += 1) {
      driver.SetKey(Key::W, false);
      play::TapAwayWhatHoldsTheGame(driver);
      play::AimAt(driver, Vec3(target.x, height, target.y));
      driver.SetKey(Key::W, true);
      if (driver.WaitUntil(there, 1)) return true;
    }
    return false;
  };
  const Vec2 offTheFoot = nearest->Foot() + nearest->down * 3.0f;
  const float sea = CityPlan::kSeaLevel;
  driver.SetKey(Key::W, true);
  ASSERT_TRUE(headFor(offTheFoot, sea, [&] { return glm::distance(flat(), offTheFoot) < 2.5f; }, kSwimTime))
      << "swims to the foot of the steps; at " << pos().x << " " << pos().y << " " << pos().z;
  play::ShotIfAsked(driver, "sea_wall_1_at_the_foot");
  const Vec2 topOfTheFlight = nearest->top + nearest->out * (SeaSteps::kWidth * 0.5f);
  ASSERT_TRUE(headFor(
      topOfTheFlight, CityPlan::kGroundHeight + 1,
      [&] { return !hero->IsSwiming && pos().y > CityPlan::kGroundHeight - 0.6f; }, kClimbTime))
      << "walks up out of the water; at " << pos().x << " " << pos().y << " " << pos().z << ", swimming "
      << hero->IsSwiming;
  EXPECT_TRUE(OnTheFlight(*nearest, flat())) << "up the steps, at " << pos().x << " " << pos().z;
  play::ShotIfAsked(driver, "sea_wall_2_up_the_steps");
  const Vec2 inland = nearest->top - nearest->out * 8.0f;
  ASSERT_TRUE(headFor(
      inland, CityPlan::kGroundHeight + 1,
      [&] {
        return plan.OnIsland(flat(), 1) && hero->animController->AnimOnGround &&
               std::fabs(pos().y - CityPlan::kGroundHeight) < 0.1f;
      },
      kClimbTime))
      << "and steps off onto the quay; at " << pos().x << " " << pos().y << " " << pos().z;
  driver.SetKey(Key::W, false);
  driver.Wait(1);
  EXPECT_TRUE(plan.OnIsland(flat(), 0.5f));
  EXPECT_NEAR(pos().y, CityPlan::kGroundHeight, 0.1f);
  EXPECT_FALSE(hero->IsSwiming);
  play::ShotIfAsked(driver, "sea_wall_3_on_the_quay");
}

// Rays down at the wall's face all round, corners included: the ground is solid just inside the edge as drawn and
// open water just outside it, and every flight bears a walker at the height its slope shows.
TEST_F(PlayPlayerSeaWall, TheCoastIsSolidJustWhereItIsDrawnAndEveryFlightIsSolidDownItsSlope) {
  constexpr float kBeside = 0.3f, kFrom = 5;
  const int32_t terrain = static_cast<int32_t>(layers::Mask({layers::kTerrain}));
  auto groundUnder = [&](Vec2 p) -> std::pair<std::string, float> {
    RaycastHit hit;
    if (!Physics::Raycast(Vec3(p.x, kFrom, p.y), Vec3(0, -1, 0), &hit, 60, terrain, TriggerQuery::Ignore) ||
        !hit.object)
      return {"", 0};
    return {hit.object->name, hit.point.y};
  };
  const std::vector<Vec2> coast = SharedCityPlan().CoastOutline();
  for (size_t i = 0; i < coast.size(); ++i) {
    const Vec2 a = coast[i], b = coast[(i + 1) % coast.size()];
    const Vec2 along = Normalize(b - a), out(along.y, -along.x);
    for (float t : {0.1f, 0.5f, 0.9f}) {
      const Vec2 p = glm::mix(a, b, t);
      const auto [inside, height] = groundUnder(p - out * kBeside);
      EXPECT_EQ(inside, "Island") << "solid inside the edge at " << p.x << " " << p.y;
      EXPECT_NEAR(height, CityPlan::kGroundHeight, 0.05f) << p.x << " " << p.y;
      EXPECT_NE(groundUnder(p + out * kBeside).first, "Island") << "open water outside it at " << p.x << " " << p.y;
    }
  }
  for (const SeaSteps& s : SharedCityPlan().seaSteps)
    for (float t : {0.1f, 0.5f, 0.9f}) {
      const Vec2 p = s.top + s.down * (SeaSteps::Run() * t) + s.out * (SeaSteps::kWidth * 0.5f);
      const auto [name, height] = groundUnder(p);
      EXPECT_EQ(name, "Flight") << p.x << " " << p.y;
      EXPECT_NEAR(height, CityPlan::kGroundHeight - SeaSteps::kFootDepth * t, 0.05f) << p.x << " " << p.y;
    }
}

}  // namespace
}  // namespace bay
