#pragma once

#include <limits>
#include <vector>

#include "platform/math/math.h"

namespace bay {

struct Node;

/// An authored link of a road network, with the spacer width its lanes keep from the centre line.
struct NodeLink {
  Node* Link = nullptr;
  float SpacerLineWidth = 0;  ///< Units.
};

/// A point of an authored road network (vehicle lanes or sidewalks), before baking into a road map. The caller owns
/// the nodes and keeps them in place while links point at them.
struct Node {
  Vec3 position{0};                                           ///< World position (units).
  int LineCount = 1;                                          ///< Lanes (walking lines) per direction.
  float SpeedLimit = std::numeric_limits<float>::infinity();  ///< km/h; infinity means none.
  float DebugSize = 10;                                       ///< Marker size in debug views.
  Vec4 DebugColor{1, 1, 0, 0.5f};                             ///< Marker colour (r, g, b, a).
  std::vector<Node*> Links;                                   ///< Links in the older form, without spacer widths.
  std::vector<NodeLink> NodeLinks;                            ///< The links that are baked.

  std::vector<Node*> GetLinkedNodesList() const;
  /// Spacer width of the first link to `toNode`, else 0.
  float GetSpaceLineWidthToNode(const Node* toNode) const;
};

/// Helpers for editing link lists.
struct NodeHelper {
  /// The last link of the list whose target is `exampleNode`, or nullptr.
  static NodeLink* FindLink(std::vector<NodeLink>& linkList, const Node* exampleNode);
};

}  // namespace bay
