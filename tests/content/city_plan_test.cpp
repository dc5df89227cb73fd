#include <gtest/gtest.h>

#include <queue>

#include "content/city/city_plan.h"

namespace bay {
namespace {

class CityPlanTest : public ::testing::Test {
 protected:
  static const CityPlan& Plan() {
    static CityPlan plan = MakeCityPlan();
    return plan;
  }
};

TEST_F(CityPlanTest, RoadsFormOneTwoWayNetworkOfShortEdgesOnTheIsland) {
  const CityPlan& plan = Plan();
  ASSERT_FALSE(plan.nodes.empty());
  for (auto& e : plan.edges) {
    float length = glm::distance(plan.nodes[e.a].position, plan.nodes[e.b].position);
    EXPECT_LE(length, 50.01f);
    EXPECT_GT(length, 3.0f);
  }
  std::vector<bool> seen(plan.nodes.size());
  std::queue<int> open;
  open.push(0);
  seen[0] = true;
  while (!open.empty()) {
    int n = open.front();
    open.pop();
    EXPECT_TRUE(plan.OnIsland(plan.nodes[n].position, 10)) << n;
    EXPECT_GE(plan.nodes[n].links.size(), 2u) << "dead end at node " << n;
    for (int m : plan.nodes[n].links) {
      const auto& back = plan.nodes[m].links;
      EXPECT_NE(std::find(back.begin(), back.end(), n), back.end()) << "one-way link " << n << "->" << m;
      if (!seen[m]) seen[m] = true, open.push(m);
    }
  }
  EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(plan.nodes.size()));
}

TEST_F(CityPlanTest, HasEveryDistrictAndThePlacesTheRulesNeed) {
  const CityPlan& plan = Plan();
  for (District d : {District::Downtown, District::Houses, District::Park, District::GangYard, District::Military,
                     District::Docks, District::Beach})
    EXPECT_NE(std::find(plan.blockDistricts.begin(), plan.blockDistricts.end(), d), plan.blockDistricts.end());
  for (const char* name : {"PlayerSpawn", "HomeGarage", "Hospital", "PoliceStation", "Port1", "MetroDowntown",
                           "MetroHouses", "MetroDocks", "Helipad", "RaceStartCoast", "RaceStartCentre"})
    EXPECT_NE(plan.FindLandmark(name), nullptr) << name;
  for (auto& lot : plan.lots) EXPECT_LT(lot.height, 100.0f);
  EXPECT_EQ(plan.raceTracks.size(), 2u);
}

TEST_F(CityPlanTest, LotsAndPropsKeepOffTheRoadsAndTheSameSeedGivesTheSameCity) {
  const CityPlan& plan = Plan();
  auto onRoad = [&](Vec2 p, float margin) {
    for (auto& e : plan.edges) {
      Vec2 a = plan.nodes[e.a].position, b = plan.nodes[e.b].position;
      Vec2 ab = b - a;
      float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
      if (glm::distance(a + ab * t, p) < CityPlan::RoadHalfWidth(e.lineCount) + margin) return true;
    }
    return false;
  };
  for (auto& lot : plan.lots)
    for (Vec2 corner : {lot.area.min, lot.area.max, Vec2(lot.area.min.x, lot.area.max.y), Vec2(lot.area.max.x, lot.area.min.y)})
      EXPECT_FALSE(onRoad(corner, 0)) << corner.x << " " << corner.y;
  // Every corner of what a prop stands on, not its middle alone: a container's end or a bench's arm that reaches into
  // a lane stops the traffic as surely as a prop standing in it.
  for (auto& prop : plan.props) {
    EXPECT_FALSE(onRoad(prop.position, 0.3f)) << static_cast<int>(prop.kind);
    for (Vec2 corner : prop.Corners())
      EXPECT_FALSE(onRoad(corner, 0)) << "prop " << static_cast<int>(prop.kind) << " at " << prop.position.x << " "
                                     << prop.position.y;
  }
  CityPlan again = MakeCityPlan();
  ASSERT_EQ(again.lots.size(), plan.lots.size());
  EXPECT_EQ(again.lots.back().height, plan.lots.back().height);
}

// A swimmer anywhere 10 m off the coast has a way out within a short swim: the foot of a flight of sea steps, the
// beach's shelf or the harbour's slipway. Each flight lies along one straight piece of the wall, stays in the water
// clear of the island, and keeps off the beach it would duplicate.
TEST_F(CityPlanTest, FromAnywhereJustOffTheCoastAWayOutOfTheSeaIsAShortSwimAway) {
  constexpr float kOffshore = 10, kFarthestSwim = 45;
  const CityPlan& plan = Plan();
  ASSERT_FALSE(plan.seaSteps.empty());
  const float south = -plan.islandHalfSize.y;
  const float slipX = plan.FindLandmark("Port2")->position.x;
  std::vector<Vec2> feet{{slipX, south - 14}};
  const std::vector<Vec2> coast = plan.CoastOutline();
  // Inside the outline as drawn and solid; it runs anticlockwise round a convex island.
  auto ashore = [&](Vec2 p) {
    for (size_t i = 0; i < coast.size(); ++i) {
      const Vec2 a = coast[i], e = coast[(i + 1) % coast.size()] - a, d = p - a;
      if (e.x * d.y - e.y * d.x < 0) return false;
    }
    return true;
  };
  for (const SeaSteps& s : plan.seaSteps) {
    feet.push_back(s.Foot());
    for (float t : {0.0f, 0.5f, 1.0f})
      for (float across : {0.2f, SeaSteps::kWidth - 0.2f}) {
        const Vec2 p = s.top + s.down * (SeaSteps::Run() * t) + s.out * across;
        EXPECT_FALSE(ashore(p)) << "a flight stands in the sea at " << p.x << " " << p.y;
        EXPECT_TRUE(ashore(p - s.out * (across + 0.1f))) << "and against the wall at " << p.x << " " << p.y;
      }
    EXPECT_FALSE(s.top.y < south + 1 && s.top.x > CityPlan::kBeachShelfWest && s.top.x < CityPlan::kBeachShelfEast);
  }
  auto nearestWayOut = [&](Vec2 p) {
    const Vec2 beach(std::clamp(p.x, CityPlan::kBeachShelfWest, CityPlan::kBeachShelfEast), south - 6);
    float best = glm::distance(p, beach);
    for (Vec2 f : feet) best = std::min(best, glm::distance(p, f));
    return best;
  };
  float worst = 0;
  Vec2 worstAt{0};
  for (size_t i = 0; i < coast.size(); ++i) {
    const Vec2 a = coast[i], b = coast[(i + 1) % coast.size()];
    const Vec2 along = Normalize(b - a), out(along.y, -along.x);
    for (float t = 0; t < glm::distance(a, b); t += 2) {
      const Vec2 p = a + along * t + out * kOffshore;
      if (float d = nearestWayOut(p); d > worst) worst = d, worstAt = p;
    }
  }
  EXPECT_LE(worst, kFarthestSwim) << "from " << worstAt.x << " " << worstAt.y;
}

}  // namespace
}  // namespace bay
