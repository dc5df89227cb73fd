#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "platform/core/random.h"
#include "population/traffic/traffic_manager.h"

namespace bay {
namespace {

void ExpectNear(const Vec3& a, const Vec3& b) {
  EXPECT_NEAR(a.x, b.x, 1e-4f);
  EXPECT_NEAR(a.y, b.y, 1e-4f);
  EXPECT_NEAR(a.z, b.z, 1e-4f);
}

/// A small graph whose points the cases wire up; the manager only lends its width settings.
struct Graph {
  RoadMap map;
  TrafficManager manager;
  RoadPoint& At(Vec3 p, int lines = 2) {
    RoadPoint& r = map.Add();
    r.Point = p;
    r.LineCount = lines;
    return r;
  }
  static void Join(RoadPoint& a, RoadPoint& b, float spacerAB = 0, float spacerBA = 0) {
    a.RoadLinks.push_back({&b, spacerAB});
    b.RoadLinks.push_back({&a, spacerBA});
  }
};

TEST(LaneGeometry, StraightRoadKeepsRightWithLanesAtHalfWidths) {
  Graph g;
  RoadPoint& a = g.At({0, 0, 0});
  RoadPoint& b = g.At({10, 0, 0});
  Graph::Join(a, b);
  const struct {
    RoadPoint* from;
    RoadPoint* to;
    int line;
    Vec3 start, end;
  } cases[] = {
      {&a, &b, 1, {0, 0.5f, -1.5f}, {10, 0.5f, -1.5f}},
      {&a, &b, 2, {0, 0.5f, -4.5f}, {10, 0.5f, -4.5f}},
      {&b, &a, 1, {10, 0.5f, 1.5f}, {0, 0.5f, 1.5f}},
      {&b, &a, 2, {10, 0.5f, 4.5f}, {0, 0.5f, 4.5f}},
  };
  for (const auto& c : cases) {
    Vec3 start, end;
    g.manager.CalcTargetPoint(*c.from, *c.to, c.line, start, end);
    ExpectNear(start, c.start);
    ExpectNear(end, c.end);
  }
  // Sidewalks use their own spacing and stay on the ground.
  Vec3 start, end;
  g.manager.CalcTargetSidewalkPoint(a, b, 1, start, end);
  ExpectNear(start, {0, 0, -0.15f});
  ExpectNear(end, {10, 0, -0.15f});
}

TEST(LaneGeometry, SpacerIsTheMeanOfBothDirections) {
  Graph g;
  RoadPoint& a = g.At({0, 0, 0});
  RoadPoint& b = g.At({10, 0, 0});
  RoadPoint& c = g.At({0, 0, 10});
  Graph::Join(a, b, 1, 3);
  c.RoadLinks.push_back({&a, 4});  // one way only
  EXPECT_FLOAT_EQ(TrafficManager::CalculateSpacerLineWidth(a, b), 2);
  EXPECT_FLOAT_EQ(TrafficManager::CalculateSpacerLineWidth(b, a), 2);
  EXPECT_FLOAT_EQ(TrafficManager::CalculateSpacerLineWidth(c, a), 4);
  EXPECT_FLOAT_EQ(TrafficManager::CalculateSpacerLineWidth(b, c), 0);
  Vec3 start, end;
  g.manager.CalcTargetPoint(a, b, 1, start, end);
  ExpectNear(start, {0, 0.5f, -3.5f});
}

TEST(LaneGeometry, BendsWidenAndHubsPullLaneEndsBack) {
  Graph g;
  // A right-angle bend at b: a -> b -> c.
  RoadPoint& a = g.At({-10, 0, 0});
  RoadPoint& b = g.At({0, 0, 0});
  RoadPoint& c = g.At({0, 0, 10});
  Graph::Join(a, b);
  Graph::Join(b, c);
  float k = 0;
  TrafficManager::LineNormal(b, a, k);
  EXPECT_NEAR(k, std::sqrt(2.0f), 1e-5f);
  Vec3 start, end;
  g.manager.CalcTargetPoint(a, b, 1, start, end);
  EXPECT_NEAR(Length(Vec3(end.x, 0, end.z) - b.Point), 1.5f * std::sqrt(2.0f), 1e-4f);

  // A hub of five edges with two lanes keeps every lane end 2 units back along the road.
  Graph h;
  RoadPoint& hub = h.At({0, 0, 0}, 2);
  RoadPoint& far = h.At({20, 0, 0});
  Graph::Join(hub, far);
  for (int i = 0; i < 4; ++i) Graph::Join(hub, h.At({0, 0, static_cast<float>(i + 1) * 7}));
  h.manager.CalcTargetPoint(far, hub, 1, start, end);
  ExpectNear(end, {2, 0.5f, 1.5f});
  EXPECT_EQ(TrafficManager::CrossRoadShift(far, {1, 0, 0}), Vec3(0));

  // Both ends at one place collapse the lane onto the point.
  Graph z;
  RoadPoint& p = z.At({3, 0, 3});
  RoadPoint& q = z.At({3, 0, 3});
  Graph::Join(p, q);
  z.manager.CalcTargetPoint(p, q, 2, start, end);
  ExpectNear(start, {3, 0.5f, 3});
  ExpectNear(end, {3, 0.5f, 3});
}

TEST(LaneGeometry, NextRouteNeverTurnsBackOnARoadAndPicksLanesByCount) {
  Graph g;
  Random random(3);
  RoadPoint& a = g.At({0, 0, 0}, 3);
  RoadPoint& b = g.At({10, 0, 0}, 3);
  RoadPoint& end = g.At({-10, 0, 0}, 3);
  Graph::Join(end, a);
  Graph::Join(a, b);
  // A dead end sends the traveller back along its edge.
  RoadPoint* from = &a;
  RoadPoint* to = &end;
  int line = 1;
  g.manager.GetNextRoute(from, to, line, random);
  EXPECT_EQ(from, &end);
  EXPECT_EQ(to, &a);
  // Two edges: always onwards.
  for (int i = 0; i < 20; ++i) {
    from = &end;
    to = &a;
    g.manager.GetNextRoute(from, to, line, random);
    EXPECT_EQ(to, &b);
  }
  const struct {
    int nextLines;
    std::set<int> lanes;
  } cases[] = {{2, {2}}, {3, {3}}, {4, {1, 2, 3, 4}}};
  for (const auto& c : cases) {
    b.LineCount = c.nextLines;
    std::set<int> seen;
    for (int i = 0; i < 200; ++i) {
      from = &end;
      to = &a;
      line = 3;
      g.manager.GetNextRoute(from, to, line, random);
      seen.insert(line);
    }
    EXPECT_EQ(seen, c.lanes) << c.nextLines;
  }
  // The widest count a map can hold: the lane is drawn without passing the integer range.
  b.LineCount = std::numeric_limits<int>::max();
  from = &end;
  to = &a;
  g.manager.GetNextRoute(from, to, line, random);
  EXPECT_GE(line, 1);
  EXPECT_EQ(TrafficManager::BestDestinationPoint(end, random), &a);
}

}  // namespace
}  // namespace bay
