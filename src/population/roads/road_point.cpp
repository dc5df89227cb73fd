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

int RoadMap::IndexOf(const RoadPoint* point) const {
  for (size_t i = 0; i < points.size(); ++i)
    if (points[i] == point) return static_cast<int>(i);
  return -1;
}

}  // namespace bay
