/*
 * Checks how road nodes become the baked road map: links are repaired, long edges are cut into
 * pieces, and points are made in depth-first order. Each test lays out a small network, runs the
 * repair or the baker over its node list, and then follows the links from point to point. Links
 * are compared by address, so they show which point is joined to which and not just equal values.
 */
#include <gtest/gtest.h>

#include <deque>

#include "population/roads/road_map_preprocessor.h"
#include "population/roads/road_map_text.h"
#include "population/traffic/traffic_manager.h"

namespace bay {
namespace {

// Owns the nodes of one test. A deque leaves earlier elements in place when it grows at the end,
// so the references from `At` and the links between nodes stay valid; a vector could move them.
struct Network {
  std::deque<Node> nodes;
  Node& At(Vec3 p, int lines = 1) {
    Node& n = nodes.emplace_back();
    n.position = p;
    n.LineCount = lines;
    return n;
  }
  std::vector<Node*> List() {
    std::vector<Node*> out;
    for (Node& n : nodes) out.push_back(&n);
    return out;
  }
};

TEST(RoadMapBaking, RepairMakesLinksTwoWayAndDropsBrokenOnes) {
  Network net;
  Node& a = net.At({0, 0, 0});
  Node& b = net.At({10, 0, 0});
  // A link to itself, a link to nothing and a one-way link: only the last survives, and b gains
  // its mirror with the same spacer width.
  a.NodeLinks = {{&a, 0}, {nullptr, 0}, {&b, 1.5f}};
  RoadMapPreprocessor::CureNodes(net.List());
  ASSERT_EQ(a.NodeLinks.size(), 1u);
  EXPECT_EQ(a.NodeLinks[0].Link, &b);
  ASSERT_EQ(b.NodeLinks.size(), 1u);
  EXPECT_EQ(b.NodeLinks[0].Link, &a);
  EXPECT_EQ(b.NodeLinks[0].SpacerLineWidth, 1.5f);
  // The older link lists are converted on each run.
  a.Links = {&b};
  TrafficManager::ProblemFixer(net.List());
  TrafficManager::ProblemFixer(net.List());
  // The repaired link plus one for each of the two runs, because a run does not check whether the
  // link is already there.
  EXPECT_EQ(a.NodeLinks.size(), 3u);
  // With several links to the same node, the last one is found.
  EXPECT_EQ(NodeHelper::FindLink(a.NodeLinks, &b), &a.NodeLinks.back());
}

TEST(RoadMapBaking, LongEdgesSplitIntoEvenPiecesOfAtMostFifty) {
  // Above 50 m there is one new point for each full 50 m: 100 gives two points and pieces of 33.3
  // m, 151 gives three and 37.75 m. Exactly 50 stays whole.
  const struct {
    float length;
    int newPoints;
  } cases[] = {{50, 0}, {50.1f, 1}, {120, 2}, {100, 2}, {149, 2}, {151, 3}};
  for (const auto& c : cases) {
    Network net;
    Node& a = net.At({0, 0, 0}, 3);
    Node& b = net.At({c.length, 0, 0}, 1);
    // The spacers differ by direction, 1 and 3, so the mean of 2 on the new pieces can be told
    // from either.
    a.NodeLinks.push_back({&b, 1});
    b.NodeLinks.push_back({&a, 3});
    b.SpeedLimit = 30;
    RoadMap map = RoadMapPreprocessor().PrebuildRoadMap(net.List());
    ASSERT_EQ(map.Size(), static_cast<size_t>(2 + c.newPoints)) << c.length;
    EXPECT_EQ(map[0].SpeedLimit, RoadPoint::kNoSpeedLimit);  // infinity bakes to the largest float
    EXPECT_EQ(map[1].SpeedLimit, 30);
    // Walk from a to b: evenly spaced, each piece two-way with the mean spacer, lane count of a.
    const RoadPoint* from = &map[0];
    const RoadPoint* at = map[0].RoadLinks[0].Link;
    float piece = c.length / static_cast<float>(c.newPoints + 1);
    for (int i = 0; i < c.newPoints; ++i) {
      EXPECT_NEAR(at->Point.x, piece * static_cast<float>(i + 1), 1e-3f);
      EXPECT_EQ(at->LineCount, 3);
      EXPECT_EQ(at->SpeedLimit, RoadPoint::kNoSpeedLimit);
      ASSERT_EQ(at->RoadLinks.size(), 2u);
      // A new point's first link leads back and its second leads on, which is what the walk steps
      // along.
      EXPECT_EQ(at->RoadLinks[0].Link, from);
      EXPECT_EQ(at->RoadLinks[1].SpacerLineWidth, c.newPoints ? 2 : 1);
      from = at;
      at = at->RoadLinks[1].Link;
    }
    EXPECT_EQ(at, &map[1]);
    // The way back from b ends at the last new point, or at a itself when the edge was not split.
    EXPECT_EQ(map[1].RoadLinks[0].Link, from);
  }
}

TEST(RoadMapBaking, PointsAreMadeDepthFirstAndNodesWithoutLinksLeftOut) {
  Network net;
  Node& a = net.At({0, 0, 0});
  net.At({5, 0, 5});  // no links, so no point
  Node& b = net.At({10, 0, 0});
  Node& c = net.At({0, 0, 10});
  Node& d = net.At({10, 0, 10});
  a.NodeLinks = {{&c, 0}, {&b, 0}};
  c.NodeLinks = {{&d, 0}};
  // Gives b and d their links back; without any they would be left out like the lone node.
  RoadMapPreprocessor::CureNodes(net.List());
  RoadMapPreprocessor baker;
  RoadMap map = baker.PrebuildRoadMap(net.List());
  ASSERT_EQ(map.Size(), 4u);
  // a's first link leads to c and from there to d, so both come before b, the second link of a.
  const Vec3 order[] = {a.position, c.position, d.position, b.position};
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(map[i].Point, order[i]);
  EXPECT_EQ(baker.PrebuildRoadPoints({}), "");
  // The text reads back as the same graph.
  RoadMap read;
  std::string error;
  ASSERT_TRUE(RoadMapText::Read(baker.PrebuildRoadPoints(net.List()), read, error)) << error;
  ASSERT_EQ(read.Size(), 4u);
  EXPECT_EQ(read[0].RoadLinks[0].Link, &read[1]);
  EXPECT_EQ(read[0].RoadLinks[1].Link, &read[3]);
}

}  // namespace
}  // namespace bay
