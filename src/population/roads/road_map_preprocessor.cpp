/*
 * Turns authored nodes into road points in three passes. `MakePoints` follows the links and makes
 * one point per linked node, the edges are then copied over through `nodeToPoints`, and
 * `SplitLongEdges` cuts the long ones into chains. The passes share the member sets and the map,
 * which `PrebuildRoadMap` clears before use so that one object can bake again. `CureNodes` belongs
 * before the bake: splitting an edge also redirects its way back, which a one-way link does not
 * have.
 */
#include "population/roads/road_map_preprocessor.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "population/roads/road_map_text.h"
#include "population/traffic/traffic_manager.h"

namespace bay {

void RoadMapPreprocessor::CureNodes(const std::vector<Node*>& nodes) {
  for (Node* node : nodes) {
    if (!node) continue;
    std::vector<size_t> broken;
    for (size_t i = 0; i < node->NodeLinks.size(); ++i)
      if (!node->NodeLinks[i].Link || node->NodeLinks[i].Link == node) broken.push_back(i);
    // The indices were gathered in rising order, so erasing from the last one keeps the remaining
    // ones valid.
    for (size_t i = broken.size(); i-- > 0;)
      node->NodeLinks.erase(node->NodeLinks.begin() + static_cast<std::ptrdiff_t>(broken[i]));
    // Index loop: appending to a target may grow this very list when a node is listed twice.
    for (size_t i = 0; i < node->NodeLinks.size(); ++i) {
      NodeLink link = node->NodeLinks[i];
      Node* target = link.Link;
      bool linkedBack = std::any_of(target->NodeLinks.begin(), target->NodeLinks.end(),
                                    [&](const NodeLink& l) { return l.Link == node; });
      // The way back takes the same spacer width; a target that is not in `nodes` gets one too.
      if (!linkedBack) target->NodeLinks.push_back({node, link.SpacerLineWidth});
    }
  }
}

std::string RoadMapPreprocessor::PrebuildRoadPoints(const std::vector<Node*>& nodes) {
  if (nodes.empty()) return {};
  return RoadMapText::Write(PrebuildRoadMap(nodes));
}

RoadMap RoadMapPreprocessor::PrebuildRoadMap(const std::vector<Node*>& nodes) {
  usedNodes.clear();
  nodeToPoints.clear();
  RoadMap map;
  for (Node* node : nodes) MakePoints(node, map);
  // Edges are filled once every node has its point, which is what a depth-first walk would have given.
  std::vector<RoadPoint*> made = map.Points();
  for (const auto& [node, point] : nodeToPoints) {
    for (const NodeLink& link : node->NodeLinks) {
      auto target = nodeToPoints.find(link.Link);
      if (target == nodeToPoints.end()) {
        Log::Error("RoadMapPreprocessor: a link leads to a node without links; repair the network first");
        continue;
      }
      point->RoadLinks.push_back({target->second, node->GetSpaceLineWidthToNode(link.Link)});
    }
  }
  usedRPs.clear();
  for (RoadPoint* p : made) SplitLongEdges(p, map);
  return map;
}

void RoadMapPreprocessor::MakePoints(Node* root, RoadMap& map) {
  auto make = [&](Node* node) {
    if (!node || usedNodes.contains(node) || node->NodeLinks.empty()) return false;
    usedNodes.insert(node);
    RoadPoint& p = map.Add();
    p.Point = node->position;
    p.LineCount = node->LineCount;
    p.SpeedLimit = std::isinf(node->SpeedLimit) ? RoadPoint::kNoSpeedLimit : node->SpeedLimit;
    p.RoadLinks.reserve(node->NodeLinks.size());
    nodeToPoints[node] = &p;
    return true;
  };
  struct Frame {
    Node* node;
    size_t next;
  };
  if (!make(root)) return;
  std::vector<Frame> open{{root, 0}};
  while (!open.empty()) {
    Frame& top = open.back();
    if (top.next >= top.node->NodeLinks.size()) {
      open.pop_back();
      continue;
    }
    // `top` refers into `open`, so its index moves on before the push, which may reallocate the
    // vector.
    Node* target = top.node->NodeLinks[top.next++].Link;
    if (make(target)) open.push_back({target, 0});
  }
}

void RoadMapPreprocessor::SplitLongEdges(RoadPoint* p, RoadMap& map) {
  if (!usedRPs.insert(p).second) return;
  for (size_t e = 0; e < p->RoadLinks.size(); ++e) {
    RoadPoint* t = p->RoadLinks[e].Link;
    // A point already in `usedRPs` has dealt with this edge from its own end.
    if (!t || usedRPs.contains(t)) continue;
    float d = Distance(p->Point, t->Point);
    if (d <= TrafficManager::NodesMaxDistance) continue;
    // An edge 2.5 limits long gives k = 2: pieces at 1/3 and 2/3 of the way, leaving three
    // stretches of about 0.83 limits.
    int k = std::max(1, FloorToInt(d / TrafficManager::NodesMaxDistance));
    float w = (t->GetSpaceLineWidthToNode(p) + p->GetSpaceLineWidthToNode(t)) / 2;
    RoadPoint* previous = p;
    std::vector<RoadPoint*> pieces;
    for (int i = 1; i <= k; ++i) {
      RoadPoint& n = map.Add();
      n.Point = p->Point + (t->Point - p->Point) * (static_cast<float>(i) / static_cast<float>(k + 1));
      n.LineCount = p->LineCount;
      n.SpeedLimit = RoadPoint::kNoSpeedLimit;
      n.RoadLinks.push_back({previous, w});
      // Marking the piece as done keeps `t` from looking at its new edge to the chain again.
      usedRPs.insert(&n);
      pieces.push_back(&n);
      previous = &n;
    }
    p->RoadLinks[e] = {pieces.front(), w};
    for (size_t i = 0; i + 1 < pieces.size(); ++i) pieces[i]->RoadLinks.push_back({pieces[i + 1], w});
    // The way back must enter the chain at its far end, or it would still jump past the pieces
    // straight to `p`.
    for (RoadLink& back : t->RoadLinks) {
      if (back.Link == p) {
        back = {pieces.back(), w};
        break;
      }
    }
    pieces.back()->RoadLinks.push_back({t, w});
  }
}

}  // namespace bay
