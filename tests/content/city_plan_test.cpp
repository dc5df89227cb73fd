#include <gtest/gtest.h>

#include <cmath>
#include <queue>
#include <string>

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

// The military blocks hold a yard's furniture (guard posts, watch towers, containers, barriers, crates) that stands
// inside the block, off its pavement, clear of the hangar, of the pad where the mechs park and of each other.
TEST_F(CityPlanTest, TheMilitaryYardsAreDressedClearOfTheirPadTheHangarAndEachOther) {
  constexpr float kPadHalf = 18, kClearance = 2, kKerbClearance = 3;
  const CityPlan& plan = Plan();
  auto footprint = [](const Prop& p) -> Vec2 {
    Vec2 size(1.42f);  // a crate at any turn
    switch (p.kind) {
      case PropKind::Sandbags: size = {3, 0.5f}; break;
      case PropKind::Barrier: size = {2, 0.6f}; break;
      case PropKind::WatchTower: size = {2.4f, 2.4f}; break;
      case PropKind::ArmyContainer: size = {2.4f, 6}; break;
      default: break;
    }
    const bool turned = std::fmod(std::fabs(p.yaw) + 45, 180.0f) > 90;
    return turned ? Vec2(size.y, size.x) : size;
  };
  auto rect = [&](const Prop& p) {
    const Vec2 half = footprint(p) * 0.5f;
    return GroundRect{p.position - half, p.position + half};
  };
  auto overlap = [](const GroundRect& a, const GroundRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  const Landmark* pad = plan.FindLandmark("Helipad");
  ASSERT_NE(pad, nullptr);
  int yards = 0;
  for (size_t b = 0; b < plan.blocks.size(); ++b) {
    if (plan.blockDistricts[b] != District::Military) continue;
    ++yards;
    const GroundRect& block = plan.blocks[b];
    std::vector<const Prop*> dressing;
    for (const Prop& p : plan.props)
      if (block.Contains(p.position)) dressing.push_back(&p);
    auto count = [&](PropKind kind) {
      return std::count_if(dressing.begin(), dressing.end(), [&](const Prop* p) { return p->kind == kind; });
    };
    EXPECT_EQ(count(PropKind::Sandbags), 8) << "block " << b;
    EXPECT_EQ(count(PropKind::WatchTower), 2) << "block " << b;
    EXPECT_EQ(count(PropKind::ArmyContainer), 2) << "block " << b;
    EXPECT_GE(count(PropKind::Crate), 6) << "block " << b;
    const bool hasPad = block.Contains(pad->position);
    EXPECT_EQ(count(PropKind::Barrier), hasPad ? 10 : 0) << "block " << b;
    for (size_t i = 0; i < dressing.size(); ++i) {
      const GroundRect r = rect(*dressing[i]);
      const std::string what = "block " + std::to_string(b) + " prop " + std::to_string(static_cast<int>(dressing[i]->kind)) +
                               " at " + std::to_string(dressing[i]->position.x) + ", " + std::to_string(dressing[i]->position.y);
      EXPECT_TRUE(block.Contains(r.min - Vec2(kKerbClearance)) && block.Contains(r.max + Vec2(kKerbClearance))) << what;
      if (hasPad) {
        EXPECT_FALSE(overlap(r, {pad->position - Vec2(kPadHalf + kClearance), pad->position + Vec2(kPadHalf + kClearance)}))
            << what << " on the pad";
      }
      for (const Lot& lot : plan.lots) {
        if (!block.Contains(lot.area.Center())) continue;
        EXPECT_FALSE(overlap(r, {lot.Footprint().min - Vec2(kClearance), lot.Footprint().max + Vec2(kClearance)}))
            << what << " against the hangar";
      }
      for (size_t j = i + 1; j < dressing.size(); ++j) {
        if (dressing[i]->kind == PropKind::Crate && dressing[j]->kind == PropKind::Crate) continue;  // stacked close
        EXPECT_FALSE(overlap(r, rect(*dressing[j]))) << what << " and the prop at " << dressing[j]->position.x << ", "
                                                     << dressing[j]->position.y;
      }
    }
  }
  EXPECT_EQ(yards, 2);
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
