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
  for (auto& lot : plan.lots) EXPECT_FALSE(onRoad(lot.area.Center(), 0));
  for (auto& prop : plan.props) EXPECT_FALSE(onRoad(prop.position, 0.3f)) << static_cast<int>(prop.kind);
  CityPlan again = MakeCityPlan();
  ASSERT_EQ(again.lots.size(), plan.lots.size());
  EXPECT_EQ(again.lots.back().height, plan.lots.back().height);
}

}  // namespace
}  // namespace bay
