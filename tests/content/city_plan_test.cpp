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

TEST_F(CityPlanTest, BeyondTheRoadsIsZeroOnACarriagewayAndTheGapToTheNearestEdgeOffIt) {
  const CityPlan& plan = Plan();
  for (const RoadEdge& e : plan.edges) {
    const Vec2 a = plan.nodes[e.a].position, b = plan.nodes[e.b].position, mid = (a + b) * 0.5f;
    const Vec2 side = glm::normalize(Vec2(b.y - a.y, a.x - b.x));
    const float half = CityPlan::RoadHalfWidth(e.lineCount);
    EXPECT_EQ(plan.BeyondTheRoads(a), 0);
    EXPECT_EQ(plan.BeyondTheRoads(mid + side * (half - 0.1f)), 0);
    // Another road may lie nearer on that side, never further.
    const float off = plan.BeyondTheRoads(mid + side * (half + 2));
    EXPECT_GT(off, 0);
    EXPECT_LE(off, 2.001f);
  }
  for (const Lot& lot : plan.lots) EXPECT_GT(plan.BeyondTheRoads(lot.area.Center()), 0);
}

TEST_F(CityPlanTest, LotsAndPropsKeepOffTheRoadsAndTheSameSeedGivesTheSameCity) {
  const CityPlan& plan = Plan();
  auto onRoad = [&](Vec2 p, float margin) {
    for (auto& e : plan.edges) {
      Vec2 q = ClosestOnSegment(p, plan.nodes[e.a].position, plan.nodes[e.b].position);
      if (glm::distance(q, p) < CityPlan::RoadHalfWidth(e.lineCount) + margin) return true;
    }
    return false;
  };
  for (auto& lot : plan.lots)
    for (Vec2 corner : {lot.area.min, lot.area.max, Vec2(lot.area.min.x, lot.area.max.y), Vec2(lot.area.max.x, lot.area.min.y)})
      EXPECT_FALSE(onRoad(corner, 0)) << corner.x << " " << corner.y;
  // Every corner of what a prop stands on, not its middle alone: a container's end or a bench's arm that reaches into
  // a lane stops the traffic as surely as a prop standing in it.
  std::vector<Prop> all = plan.props;
  all.insert(all.end(), plan.yardProps.begin(), plan.yardProps.end());
  for (auto& prop : all) {
    EXPECT_FALSE(onRoad(prop.position, 0.3f)) << static_cast<int>(prop.kind);
    for (Vec2 corner : prop.Corners())
      EXPECT_FALSE(onRoad(corner, 0)) << "prop " << static_cast<int>(prop.kind) << " at " << prop.position.x << " "
                                     << prop.position.y;
  }
  CityPlan again = MakeCityPlan();
  ASSERT_EQ(again.lots.size(), plan.lots.size());
  EXPECT_EQ(again.lots.back().height, plan.lots.back().height);
}

// The military yards are fenced, open by gates onto their streets, and dressed inside the fence: nothing stands on
// the pad where the mechs park or in the mechs' way off it east, against the hangar or before its door, in a way in
// from a gate, or in another piece.
TEST_F(CityPlanTest, TheMilitaryYardsAreFencedAndDressedClearOfTheirWaysInThePadTheHangarAndEachOther) {
  constexpr float kPadHalf = 18, kClearance = 1, kWayHalf = 4;
  const CityPlan& plan = Plan();
  auto rect = [](const Prop& p) {
    GroundRect r{p.position, p.position};
    for (Vec2 c : p.Corners()) r.min = glm::min(r.min, c), r.max = glm::max(r.max, c);
    return r;
  };
  auto overlap = [](const GroundRect& a, const GroundRect& b) {
    return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
  };
  auto grown = [](GroundRect r, float by) { return GroundRect{r.min - Vec2(by), r.max + Vec2(by)}; };
  const Landmark* pad = plan.FindLandmark("Helipad");
  ASSERT_NE(pad, nullptr);
  int yards = 0;
  for (size_t b = 0; b < plan.blocks.size(); ++b) {
    if (plan.blockDistricts[b] != District::Military) continue;
    ++yards;
    const GroundRect& block = plan.blocks[b];
    const bool hasPad = block.Contains(pad->position);
    const GroundRect inside{block.min + Vec2(CityPlan::kFenceInset), block.max - Vec2(CityPlan::kFenceInset)};
    // The fence: runs along the inset edge whose lengths leave a gate's gap on each side that has a gate.
    float fenced = 0;
    for (const auto& [from, to] : plan.fences)
      if (block.Contains(from) && block.Contains(to)) {
        EXPECT_TRUE(from.x == to.x || from.y == to.y);
        EXPECT_TRUE(std::fabs(from.x - inside.min.x) < 1e-3f || std::fabs(from.x - inside.max.x) < 1e-3f ||
                    std::fabs(from.y - inside.min.y) < 1e-3f || std::fabs(from.y - inside.max.y) < 1e-3f);
        fenced += glm::distance(from, to);
      }
    const int gates = 3;  // west, north and south
    EXPECT_NEAR(fenced, 2 * (inside.Size().x + inside.Size().y) - gates * CityPlan::kGateWidth, 0.01f) << "block " << b;
    // The ways in: from each gate straight to the block's middle.
    const Vec2 c = block.Center();
    std::vector<GroundRect> keepClear{{{inside.min.x, c.y - kWayHalf}, {c.x, c.y + kWayHalf}},
                                      {{c.x - kWayHalf, c.y}, {c.x + kWayHalf, inside.max.y}},
                                      {{c.x - kWayHalf, inside.min.y}, {c.x + kWayHalf, c.y}}};
    if (hasPad) {
      keepClear.push_back(grown({pad->position - Vec2(kPadHalf), pad->position + Vec2(kPadHalf)}, kClearance));
      // The mechs stand in a row across the pad, facing east, and walk off it that way.
      keepClear.push_back({{pad->position.x, pad->position.y - kPadHalf}, {inside.max.x, pad->position.y + kPadHalf}});
    }
    for (const Lot& lot : plan.lots)
      if (block.Contains(lot.area.Center())) {
        keepClear.push_back(grown(lot.Footprint(), kClearance));
        // The apron before its door, on the south side.
        keepClear.push_back({{lot.area.Center().x - 6, inside.min.y}, {lot.area.Center().x + 6, lot.area.min.y}});
      }
    std::vector<const Prop*> dressing;
    for (const Prop& p : plan.yardProps)
      if (block.Contains(p.position)) dressing.push_back(&p);
    auto count = [&](PropKind kind) {
      return std::count_if(dressing.begin(), dressing.end(), [&](const Prop* p) { return p->kind == kind; });
    };
    EXPECT_EQ(count(PropKind::WatchTower), 2) << "block " << b;
    EXPECT_EQ(count(PropKind::Sandbags), 4) << "block " << b;
    EXPECT_EQ(count(PropKind::GuardHut), gates) << "block " << b;
    EXPECT_EQ(count(PropKind::FloodLight), 2) << "block " << b;
    EXPECT_EQ(count(PropKind::ArmyContainer), 2) << "block " << b;
    EXPECT_GE(count(PropKind::ArmyTruck), 2) << "block " << b;
    EXPECT_GE(count(PropKind::Crate), 3) << "block " << b;
    for (size_t i = 0; i < dressing.size(); ++i) {
      const Prop& p = *dressing[i];
      const GroundRect r = rect(p);
      const std::string what = "block " + std::to_string(b) + ", prop " + std::to_string(static_cast<int>(p.kind)) +
                               " at " + std::to_string(p.position.x) + " " + std::to_string(p.position.y);
      EXPECT_TRUE(inside.Contains(r.min - Vec2(kClearance)) && inside.Contains(r.max + Vec2(kClearance)))
          << what << " inside the fence";
      for (const GroundRect& clear : keepClear) EXPECT_FALSE(overlap(r, clear)) << what << " in the way";
      for (size_t j = i + 1; j < dressing.size(); ++j) {
        if (p.kind == PropKind::Crate && dressing[j]->kind == PropKind::Crate) continue;  // stacked close
        EXPECT_FALSE(overlap(r, rect(*dressing[j]))) << what << " and the one at " << dressing[j]->position.x << " "
                                                     << dressing[j]->position.y;
      }
    }
  }
  EXPECT_EQ(yards, 2);
  size_t inYards = 0;
  for (const Prop& p : plan.yardProps)
    for (size_t b = 0; b < plan.blocks.size(); ++b)
      if (plan.blockDistricts[b] == District::Military && plan.blocks[b].Contains(p.position)) ++inYards;
  EXPECT_EQ(inYards, plan.yardProps.size()) << "the dressing keeps to the yards";
}

// A swimmer anywhere 10 m off the coast has a way out within a short swim: the foot of a flight of sea steps, the
// beach's shelf, a bank or the harbour's slipway. Each flight lies along one straight piece of the wall, stays in the
// water clear of the island, and keeps off the beach and the banks it would duplicate.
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
  // A bank is a way out all along it, where the water reaches as deep as on the beach.
  auto toSegment = [](Vec2 p, Vec2 a, Vec2 b) { return glm::distance(p, ClosestOnSegment(p, a, b)); };
  ASSERT_FALSE(plan.banks.empty());
  for (const SeaSteps& s : plan.seaSteps)
    for (const auto& [a, b] : plan.banks) EXPECT_GT(toSegment(s.top, a, b), 1) << "no flight down a bank";
  auto nearestWayOut = [&](Vec2 p) {
    const Vec2 beach(std::clamp(p.x, CityPlan::kBeachShelfWest, CityPlan::kBeachShelfEast), south - 6);
    float best = glm::distance(p, beach);
    for (Vec2 f : feet) best = std::min(best, glm::distance(p, f));
    for (const auto& [a, b] : plan.banks) {
      const Vec2 along = Normalize(b - a), shallows = Vec2(along.y, -along.x) * 6.0f;
      best = std::min(best, toSegment(p, a + shallows, b + shallows));
    }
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
