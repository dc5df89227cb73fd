/*
 * Bakes the city plan into a vehicle map and a sidewalk map, reads both back from text and checks
 * them against the plan's roads, props and sectors. The suite bakes once, and the first group of
 * tests shares the result through static pointers, so those tests must leave the plan and maps
 * unchanged. Geometry is tested in the flat ground plane, mostly by distance to road centre lines,
 * while a bare traffic manager works out where the lanes run. The last test hands the maps to a
 * live manager and looks at the points it loads.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "../runtime/runtime_fixture.h"
#include "content/city/city_road_maps.h"
#include "population/roads/road_map_text.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/sectors/sector_manager.h"

namespace bay {
namespace {

constexpr int kSectorLines = CityPlan::kSectorLines;  ///< The city's streaming grid round the origin.

// Sectors are numbered row by row from the corner with the lowest x and z, and a point outside the
// grid gives -1. Flooring matters at the low edge: a point half a sector before the start comes to
// -0.5, which floors to -1 and is rejected, where a plain cast would round it to 0 and place it
// inside.
int SectorOf(Vec2 p) {
  float start = -CityPlan::kSectorSize * kSectorLines / 2;
  int x = static_cast<int>(std::floor((p.x - start) / CityPlan::kSectorSize));
  int z = static_cast<int>(std::floor((p.y - start) / CityPlan::kSectorSize));
  if (x < 0 || z < 0 || x >= kSectorLines || z >= kSectorLines) return -1;
  return x + z * kSectorLines;
}

// Plan coordinates are two-dimensional, so the world's z becomes the y of the result and height is
// dropped.
Vec2 Flat(const Vec3& p) { return {p.x, p.z}; }

float DistanceToSegment(Vec2 p, Vec2 a, Vec2 b) { return glm::distance(p, ClosestOnSegment(p, a, b)); }

class CityRoadMaps : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    plan = new CityPlan(MakeCityPlan());
    texts = new CityRoadMapTexts(BakeCityRoadMaps(*plan));
    vehicles = new RoadMap();
    sidewalks = new RoadMap();
    std::string error;
    // The second read runs only if the first succeeds, so the error kept belongs to the map that
    // failed. The outcome is stored here, and each test that uses the maps asserts it before
    // touching them.
    readOk =
        RoadMapText::Read(texts->vehicles, *vehicles, error) && RoadMapText::Read(texts->sidewalks, *sidewalks, error);
    readError = error;
  }
  static void TearDownTestSuite() {
    delete plan;
    delete texts;
    delete vehicles;
    delete sidewalks;
  }
  /// The nearest road centre line to a ground point, and that road's half paved width.
  static std::pair<float, float> NearestRoad(Vec2 p) {
    float best = 1e9f, half = 0;
    for (const RoadEdge& e : plan->edges) {
      float d = DistanceToSegment(p, plan->nodes[static_cast<size_t>(e.a)].position,
                                  plan->nodes[static_cast<size_t>(e.b)].position);
      // On a tie the edge listed first wins, so at a node where roads of different widths meet,
      // the half width is that of the earlier edge.
      if (d < best) {
        best = d;
        half = CityPlan::RoadHalfWidth(e.lineCount);
      }
    }
    return {best, half};
  }
  /// Whether a disc lies wholly on the paving: inside some road piece's rectangle, which reaches half the road's
  /// width past each end, so the squares of crossings and bends count as paved.
  static bool Paved(Vec2 p, float radius, float widening = 0) {
    for (const RoadEdge& e : plan->edges) {
      Vec2 a = plan->nodes[static_cast<size_t>(e.a)].position, b = plan->nodes[static_cast<size_t>(e.b)].position;
      // Shrinking the rectangle by the radius lets the disc be tested by its centre alone. With a
      // half width of 6, no widening and a radius of 1, h is 5: the centre may lie up to 5 to
      // either side and up to 5 past each end. The disc must fit within a single piece.
      float length = glm::distance(a, b), h = CityPlan::RoadHalfWidth(e.lineCount) + widening - radius;
      Vec2 along = (b - a) / length;
      float t = glm::dot(p - a, along), side = std::fabs(glm::dot(p - a, Vec2(-along.y, along.x)));
      if (t >= -h && t <= length + h && side <= h) return true;
    }
    return false;
  }
  /// Checks what both maps must hold: connected, two-way, no dead end, on the island at street level, edges of at
  /// most 50, points well apart.
  static void ExpectSoundGraph(const RoadMap& map, const char* name) {
    // A failed assertion leaves only this helper, and the calling test carries on. It also guards
    // the use of point 0 as the start of the search.
    ASSERT_GT(map.Size(), 0u) << name;
    std::set<const RoadPoint*> reached{&map[0]};
    std::vector<const RoadPoint*> open{&map[0]};
    while (!open.empty()) {
      const RoadPoint* p = open.back();
      open.pop_back();
      for (const RoadLink& l : p->RoadLinks)
        if (reached.insert(l.Link).second) open.push_back(l.Link);
    }
    EXPECT_EQ(reached.size(), map.Size()) << name << ": not connected";
    float closest = 1e9f;
    for (size_t i = 0; i < map.Size(); ++i) {
      const RoadPoint& p = map[i];
      EXPECT_TRUE(plan->OnIsland(Flat(p.Point))) << name << " point " << i;
      EXPECT_EQ(p.Point.y, CityPlan::kGroundHeight) << name << " point " << i;
      // A set counts distinct neighbours, so two links to the same point cannot hide a dead end.
      std::set<const RoadPoint*> neighbours;
      for (const RoadLink& l : p.RoadLinks) {
        neighbours.insert(l.Link);
        EXPECT_NE(l.Link->FindLinkTo(&p), nullptr) << name << ": one-way edge at point " << i;
        EXPECT_LE(Distance(p.Point, l.Link->Point), TrafficManager::NodesMaxDistance + 1e-3f) << name;
      }
      EXPECT_GE(neighbours.size(), 2u) << name << ": dead end at point " << i;
      // Starting at i + 1 compares each pair once and keeps a point from being measured against
      // itself, which would give 0.
      for (size_t j = i + 1; j < map.Size(); ++j) closest = std::min(closest, Distance(p.Point, map[j].Point));
    }
    EXPECT_GT(closest, 6) << name << ": points crowd together";
  }

  static inline CityPlan* plan = nullptr;
  static inline CityRoadMapTexts* texts = nullptr;
  static inline RoadMap* vehicles = nullptr;
  static inline RoadMap* sidewalks = nullptr;
  static inline bool readOk = false;
  static inline std::string readError;
};

TEST_F(CityRoadMaps, BothMapsReadBackAsSoundGraphs) {
  ASSERT_TRUE(readOk) << readError;
  ExpectSoundGraph(*vehicles, "vehicles");
  ExpectSoundGraph(*sidewalks, "sidewalks");
  EXPECT_EQ(BakeCityRoadMaps(*plan).sidewalks, texts->sidewalks);  // the same plan gives the same text
}

TEST_F(CityRoadMaps, LanesStayOnTheCarriagewayAndCarsSlowAtTurns) {
  ASSERT_TRUE(readOk) << readError;
  TrafficManager geometry;
  // The lane positions depend on this width, so it has to be set before any target point is
  // calculated.
  geometry.RoadLineSize = CityPlan::kLaneWidth;
  constexpr float kCarHalfWidth = 1;
  for (size_t i = 0; i < vehicles->Size(); ++i) {
    const RoadPoint& p = (*vehicles)[i];
    EXPECT_LT(NearestRoad(Flat(p.Point)).first, 0.01f) << "point " << i << " off the centre lines";
    // Unit vectors to the two neighbours point opposite ways on a straight road, so their dot
    // product is -1 and the sum is 0. A right-angle bend gives 0 + 1 = 1 and counts as a turn. The
    // tolerance lets bends of up to about 2.5 degrees pass as straight. The size check comes first
    // because both links are indexed.
    EXPECT_GE(p.LineCount, 1);
    bool straight = p.RoadLinks.size() == 2 && std::fabs(glm::dot(Normalize(p.RoadLinks[0].Link->Point - p.Point),
                                                                  Normalize(p.RoadLinks[1].Link->Point - p.Point)) +
                                                         1) < 1e-3f;
    if (!straight) {
      EXPECT_EQ(p.SpeedLimit, CityRoadMapSettings::kJunctionSpeedLimit) << "point " << i;
    }
    for (const RoadLink& l : p.RoadLinks) {
      EXPECT_EQ(l.SpacerLineWidth, CityPlan::kLaneSpacer);
      // Lanes count from 1, and their number comes from the point the link leads to, not the one
      // it leaves.
      for (int line = 1; line <= l.Link->LineCount; ++line) {
        Vec3 start, end;
        geometry.CalcTargetPoint(p, *l.Link, line, start, end);
        for (Vec3 q : {start, end})
          EXPECT_TRUE(Paved(Flat(q), kCarHalfWidth)) << "lane " << line << " from point " << i;
      }
    }
  }
}

TEST_F(CityRoadMaps, WalkingLinesKeepToTheSidewalksAndEverySectorWithRoadHasBothMaps) {
  ASSERT_TRUE(readOk) << readError;
  int crossings = 0;
  for (size_t i = 0; i < sidewalks->Size(); ++i) {
    const RoadPoint& p = (*sidewalks)[i];
    auto [distance, half] = NearestRoad(Flat(p.Point));
    EXPECT_GT(distance, half) << "sidewalk point " << i << " on the carriageway";
    EXPECT_TRUE(Paved(Flat(p.Point), 0, CityPlan::kSidewalkWidth)) << "sidewalk point " << i << " beyond the sidewalk";
    for (const RoadLink& l : p.RoadLinks) {
      EXPECT_EQ(l.SpacerLineWidth, CityRoadMapSettings::kSidewalkSpacer);
      // A link whose midpoint lies on the carriageway joins two sides of a street, while one
      // running along a block keeps its midpoint off the road.
      if (NearestRoad(Flat((p.Point + l.Link->Point) * 0.5f)).first < half) ++crossings;
    }
  }
  EXPECT_GT(crossings, 0);  // blocks are joined across the streets

  std::set<int> roadSectors, vehicleSectors, sidewalkSectors;
  for (const RoadEdge& e : plan->edges) {
    Vec2 a = plan->nodes[static_cast<size_t>(e.a)].position, b = plan->nodes[static_cast<size_t>(e.b)].position;
    // An edge can pass through a sector that holds neither of its ends, so it is sampled along its
    // length. Steps of 0.01 put the samples 0.5 m apart on a 50 m edge.
    for (float t = 0; t <= 1; t += 0.01f) roadSectors.insert(SectorOf(glm::mix(a, b, t)));
  }
  for (size_t i = 0; i < vehicles->Size(); ++i) vehicleSectors.insert(SectorOf(Flat((*vehicles)[i].Point)));
  for (size_t i = 0; i < sidewalks->Size(); ++i) sidewalkSectors.insert(SectorOf(Flat((*sidewalks)[i].Point)));
  EXPECT_FALSE(roadSectors.contains(-1));
  for (int s : roadSectors) {
    EXPECT_TRUE(vehicleSectors.contains(s)) << "no lane point in sector " << s;
    EXPECT_TRUE(sidewalkSectors.contains(s)) << "no sidewalk point in sector " << s;
  }
}

TEST_F(CityRoadMaps, PropsStandClearOfEveryLaneAndWalkingLine) {
  ASSERT_TRUE(readOk) << readError;
  TrafficManager geometry;
  geometry.RoadLineSize = CityPlan::kLaneWidth;
  constexpr float kCarClearance = 1.5f;     // half a car and a margin (m)
  constexpr float kWalkerClearance = 0.5f;  // a walker's radius and a margin (m)
  // Measures from each prop's position, not its outline, to the whole segment of every lane or
  // walking line, so a prop beside the middle of a long link is caught as well as one near its
  // ends.
  auto closestProp = [&](const RoadMap& map, bool sidewalk) {
    float closest = 1e9f;
    for (size_t i = 0; i < map.Size(); ++i) {
      for (const RoadLink& l : map[i].RoadLinks) {
        for (int line = 1; line <= l.Link->LineCount; ++line) {
          Vec3 a, b;
          if (sidewalk)
            geometry.CalcTargetSidewalkPoint(map[i], *l.Link, line, a, b);
          else
            geometry.CalcTargetPoint(map[i], *l.Link, line, a, b);
          for (const Prop& prop : plan->props)
            closest = std::min(closest, DistanceToSegment(prop.position, Flat(a), Flat(b)));
        }
      }
    }
    return closest;
  };
  EXPECT_GT(closestProp(*vehicles, false), kCarClearance);
  EXPECT_GT(closestProp(*sidewalks, true), kWalkerClearance);
}

class CityTraffic : public RuntimeFixture {};

TEST_F(CityTraffic, TheManagerLoadsTheCityMapsIntoTheStreamingGridWithoutComplaint) {
  CityPlan plan = MakeCityPlan();
  SectorManager& sectors = SceneObject::Create("Sectors").Add<SectorManager>();
  sectors.SectorSize = CityPlan::kSectorSize;
  sectors.SectorLineCount = CityPlan::kSectorLines;
  SceneObject& o = SceneObject::Create("Traffic");
  // The object stays inactive until its maps are assigned, so the manager is not activated without
  // them. The sector grid is also set up beforehand, with the plan's own size and line count.
  o.SetActive(false);
  TrafficManager& manager = o.Add<TrafficManager>();
  AssignCityRoadMaps(manager, plan);
  o.SetActive(true);
  manager.AwakeDeferred();
  EXPECT_EQ(CountLevel(LogLevel::Error), 0);
  EXPECT_GT(manager.listRoadPoints.size(), 100u);
  EXPECT_GT(manager.listPointsSidewalk.size(), 200u);
  EXPECT_FALSE(manager.sectorToRoadPoints.contains(-1));
  EXPECT_FALSE(manager.sectorToSidewalkPoints.contains(-1));
  // A walker dropped at the player's spawn finds a walking point of its own sector close by.
  const Landmark* spawn = plan.FindLandmark("PlayerSpawn");
  ASSERT_NE(spawn, nullptr);
  RoadPoint* nearest = manager.FindClosestPedestrianPoint({spawn->position.x, 0, spawn->position.y});
  ASSERT_NE(nearest, nullptr);
  EXPECT_LT(Distance(nearest->Point, Vec3(spawn->position.x, 0, spawn->position.y)), 50);
}

}  // namespace
}  // namespace bay
