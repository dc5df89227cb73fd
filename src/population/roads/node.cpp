/*
 * Answers questions about a node's links by scanning `NodeLinks` and comparing target pointers;
 * the older `Links` list plays no part, so a link kept just there is not found.
 */
#include "population/roads/node.h"

namespace bay {

std::vector<Node*> Node::GetLinkedNodesList() const {
  std::vector<Node*> out;
  out.reserve(NodeLinks.size());
  for (const NodeLink& link : NodeLinks) out.push_back(link.Link);
  return out;
}

float Node::GetSpaceLineWidthToNode(const Node* toNode) const {
  for (const NodeLink& link : NodeLinks)
    if (link.Link == toNode) return link.SpacerLineWidth;
  return 0;
}

NodeLink* NodeHelper::FindLink(std::vector<NodeLink>& linkList, const Node* exampleNode) {
  for (size_t i = linkList.size(); i-- > 0;)
    if (linkList[i].Link == exampleNode) return &linkList[i];
  return nullptr;
}

}  // namespace bay
