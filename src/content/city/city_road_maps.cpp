#include "content/city/city_road_maps.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <vector>

#include "population/roads/road_map_preprocessor.h"
#include "population/traffic/traffic_manager.h"

namespace bay {

namespace {

constexpr float kStraightDot = 0.999f;  ///< Cosine above which two edges count as one straight road.

Vec3 OnGround(Vec2 p) { return {p.x, CityPlan::kGroundHeight, p.y}; }

void LinkBoth(Node& a, Node& b, float spacer) {
  a.NodeLinks.push_back({&b, spacer});
  b.NodeLinks.push_back({&a, spacer});
}

std::vector<Node*> Pointers(std::deque<Node>& nodes) {
  std::vector<Node*> out;
  for (Node& n : nodes) out.push_back(&n);
  return out;
}

/// A point where roads cross, end or bend, so cars slow down there.
bool IsTurn(const CityPlan& plan, const RoadNode& node) {
  if (node.links.size() != 2) return true;
  Vec2 a = glm::normalize(plan.nodes[static_cast<size_t>(node.links[0])].position - node.position);
  Vec2 b = glm::normalize(plan.nodes[static_cast<size_t>(node.links[1])].position - node.position);
  return glm::dot(a, -b) < kStraightDot;
}

std::string BakeVehicles(const CityPlan& plan) {
  std::deque<Node> nodes;
  for (const RoadNode& rn : plan.nodes) {
    Node& n = nodes.emplace_back();
    n.position = OnGround(rn.position);
    n.LineCount = 0;
  }
  std::vector<float> approachLimit(plan.nodes.size(), 0);
  for (const RoadEdge& e : plan.edges) {
    Node& a = nodes[static_cast<size_t>(e.a)];
    Node& b = nodes[static_cast<size_t>(e.b)];
    LinkBoth(a, b, CityPlan::kLaneSpacer);
    // Where a wide road meets a narrow one the narrow count wins, so no lane runs onto a pavement.
    for (Node* n : {&a, &b}) n->LineCount = n->LineCount == 0 ? e.lineCount : std::min(n->LineCount, e.lineCount);
    for (int end : {e.a, e.b}) {
      float& limit = approachLimit[static_cast<size_t>(end)];
      limit = std::max(limit, e.speedLimit);
    }
  }
  for (size_t i = 0; i < plan.nodes.size(); ++i)
    nodes[i].SpeedLimit = IsTurn(plan, plan.nodes[i]) ? CityRoadMapSettings::kJunctionSpeedLimit : approachLimit[i];
  std::vector<Node*> list = Pointers(nodes);
  RoadMapPreprocessor::CureNodes(list);
  return RoadMapPreprocessor().PrebuildRoadPoints(list);
}

/// Where a ring-side block corner faces the coast road, a crossing leads to the promenade on its outer side.
float PerimeterParameter(Vec2 p, Vec2 lo, Vec2 hi) {
  Vec2 size = hi - lo;
  if (std::fabs(p.y - lo.y) < 0.01f) return p.x - lo.x;                      // south, eastwards
  if (std::fabs(p.x - hi.x) < 0.01f) return size.x + (p.y - lo.y);           // east, northwards
  if (std::fabs(p.y - hi.y) < 0.01f) return size.x + size.y + (hi.x - p.x);  // north, westwards
  return 2 * size.x + size.y + (hi.y - p.y);                                 // west, southwards
}

/// The walking line on the sea side of the coast road: a loop round the whole city, joined to the blocks.
void LayPromenade(const CityPlan& plan, std::deque<Node>& nodes, const std::vector<std::array<Node*, 4>>& corners) {
  Vec2 ringLo(1e9f), ringHi(-1e9f);
  int ringLines = 1;
  for (const RoadEdge& e : plan.edges) {
    if (!e.ring) continue;
    ringLines = e.lineCount;
    for (int end : {e.a, e.b}) {
      ringLo = glm::min(ringLo, plan.nodes[static_cast<size_t>(end)].position);
      ringHi = glm::max(ringHi, plan.nodes[static_cast<size_t>(end)].position);
    }
  }
  if (ringLo.x > ringHi.x) return;
  float offset =
      CityPlan::RoadHalfWidth(ringLines) + CityPlan::kSidewalkWidth - CityRoadMapSettings::kWalkLineFromBlock;
  Vec2 lo = ringLo - Vec2(offset), hi = ringHi + Vec2(offset);
  std::vector<std::pair<float, Node*>> loop;
  auto add = [&](Vec2 at) {
    Node& n = nodes.emplace_back();
    n.position = OnGround(at);
    n.LineCount = CityRoadMapSettings::kSidewalkLineCount;
    loop.emplace_back(PerimeterParameter(at, lo, hi), &n);
    return &n;
  };
  for (Vec2 c : {lo, Vec2(hi.x, lo.y), hi, Vec2(lo.x, hi.y)}) add(c);
  const float facing = offset * 2 + 1;  ///< A block corner this near a ring line faces it across the road.
  for (const auto& ring : corners) {
    for (Node* corner : ring) {
      Vec2 c(corner->position.x, corner->position.z);
      const std::pair<bool, Vec2> feet[] = {{c.x - lo.x < facing, {lo.x, c.y}},
                                            {hi.x - c.x < facing, {hi.x, c.y}},
                                            {c.y - lo.y < facing, {c.x, lo.y}},
                                            {hi.y - c.y < facing, {c.x, hi.y}}};
      for (auto [faces, foot] : feet)
        if (faces) LinkBoth(*corner, *add(foot), CityRoadMapSettings::kSidewalkSpacer);
    }
  }
  std::sort(loop.begin(), loop.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t k = 0; k < loop.size(); ++k)
    LinkBoth(*loop[k].second, *loop[(k + 1) % loop.size()].second, CityRoadMapSettings::kSidewalkSpacer);
}

/// Walking loops round each block (corners south-west, south-east, north-east, north-west), with crossings to the
/// facing corners of the blocks east and north.
std::string BakeSidewalks(const CityPlan& plan) {
  std::deque<Node> nodes;
  std::vector<std::array<Node*, 4>> corners;
  const float out = CityRoadMapSettings::kWalkLineFromBlock;
  const float spacer = CityRoadMapSettings::kSidewalkSpacer;
  for (const GroundRect& block : plan.blocks) {
    Vec2 lo = block.min - Vec2(out), hi = block.max + Vec2(out);
    std::array<Vec2, 4> at{Vec2(lo.x, lo.y), Vec2(hi.x, lo.y), Vec2(hi.x, hi.y), Vec2(lo.x, hi.y)};
    std::array<Node*, 4> ring{};
    for (size_t k = 0; k < 4; ++k) {
      Node& n = nodes.emplace_back();
      n.position = OnGround(at[k]);
      n.LineCount = CityRoadMapSettings::kSidewalkLineCount;
      ring[k] = &n;
    }
    for (size_t k = 0; k < 4; ++k) LinkBoth(*ring[k], *ring[(k + 1) % 4], spacer);
    corners.push_back(ring);
  }
  // Blocks lie in rows of equal south edges; a neighbour is the nearest block across one road.
  auto neighbour = [&](size_t i, Vec2 direction) -> int {
    int best = -1;
    float bestDistance = 1e9f;
    Vec2 c = plan.blocks[i].Center();
    for (size_t j = 0; j < plan.blocks.size(); ++j) {
      Vec2 d = plan.blocks[j].Center() - c;
      if (j == i || glm::dot(d, direction) < glm::length(d) * kStraightDot) continue;
      if (glm::length(d) < bestDistance) {
        bestDistance = glm::length(d);
        best = static_cast<int>(j);
      }
    }
    return best;
  };
  for (size_t i = 0; i < plan.blocks.size(); ++i) {
    if (int east = neighbour(i, {1, 0}); east >= 0) {
      LinkBoth(*corners[i][1], *corners[static_cast<size_t>(east)][0], spacer);
      LinkBoth(*corners[i][2], *corners[static_cast<size_t>(east)][3], spacer);
    }
    if (int north = neighbour(i, {0, 1}); north >= 0) {
      LinkBoth(*corners[i][3], *corners[static_cast<size_t>(north)][0], spacer);
      LinkBoth(*corners[i][2], *corners[static_cast<size_t>(north)][1], spacer);
    }
  }
  LayPromenade(plan, nodes, corners);
  std::vector<Node*> list = Pointers(nodes);
  RoadMapPreprocessor::CureNodes(list);
  return RoadMapPreprocessor().PrebuildRoadPoints(list);
}

}  // namespace

CityRoadMapTexts BakeCityRoadMaps(const CityPlan& plan) { return {BakeVehicles(plan), BakeSidewalks(plan)}; }

void AssignCityRoadMaps(TrafficManager& manager, const CityPlan& plan) {
  CityRoadMapTexts texts = BakeCityRoadMaps(plan);
  manager.SerializedMapForVehicle = std::move(texts.vehicles);
  manager.SerializedMapForPedestrian = std::move(texts.sidewalks);
  manager.RoadLineSize = CityPlan::kLaneWidth;
}

}  // namespace bay
