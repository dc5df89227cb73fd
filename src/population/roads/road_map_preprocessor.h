#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "population/roads/node.h"
#include "population/roads/road_point.h"

namespace bay {

/// Bakes an authored node network into a road map: every link two-way, broken links dropped, lane counts and speed
/// limits copied, and edges longer than the traffic's limit split into even pieces, so that traffic follows the
/// network closely and spawning finds points everywhere.
class RoadMapPreprocessor {
 public:
  /// Repairs a network in place: drops empty links and links to the node itself, and adds every missing way back.
  static void CureNodes(const std::vector<Node*>& nodes);

  /// The map text of a (repaired) network; empty text for no nodes.
  std::string PrebuildRoadPoints(const std::vector<Node*>& nodes);
  /// The same map as points, in the order they were made.
  RoadMap PrebuildRoadMap(const std::vector<Node*>& nodes);

 private:
  void MakePoints(Node* root, RoadMap& map);
  void SplitLongEdges(RoadPoint* p, RoadMap& map);

  std::set<const Node*> usedNodes;
  std::set<const RoadPoint*> usedRPs;
  std::map<const Node*, RoadPoint*> nodeToPoints;
};

}  // namespace bay
