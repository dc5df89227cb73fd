/*
 * Finds edges by linear search over a point's links, and adds points whose ownership is kept apart
 * from the ordered list, so one can exist before it is listed.
 */
#include "population/roads/road_point.h"

namespace bay {

const RoadLink* RoadPoint::FindLinkTo(const RoadPoint* toNode) const {
  for (const RoadLink& link : RoadLinks)
    if (link.Link == toNode) return &link;
  return nullptr;
}

float RoadPoint::GetSpaceLineWidthToNode(const RoadPoint* toNode) const {
  const RoadLink* link = FindLinkTo(toNode);
  return link ? link->SpacerLineWidth : 0;
}

RoadPoint& RoadMap::Add() {
  RoadPoint& p = AddUnlisted();
  points.push_back(&p);
  return p;
}

RoadPoint& RoadMap::AddUnlisted() {
  owned.push_back(std::make_unique<RoadPoint>());
  return *owned.back();
}


}  // namespace bay
