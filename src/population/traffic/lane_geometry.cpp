/*
 * Turns the graph of linked road points into lines to travel along, and picks the way on at each
 * point. CalcLine places road and pavement lines alike: it pulls the ends in at hubs, moves them
 * sideways by line number and widens that offset on sharp bends. GetNextRoute moves a traveller's
 * from, to and line one link on; the line's ends are not touched, so a caller has to compute them
 * afterwards. The random choices take a generator or fall back on the shared one.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/random.h"
#include "population/traffic/traffic_manager.h"

namespace bay {

namespace {
constexpr int kHubEdgeCount = 4;  ///< Points with more edges are junction hubs.
constexpr float kStraightFactor = 1;

// Height is dropped, so a path on another level than a road still counts as crossing it.
Vec2 OnPlan(const Vec3& p) { return {p.x, p.z}; }

/// Twice the signed area of the triangle a, b, c on the ground plan: which side of a to b the point c lies.
float Turn(const Vec2& a, const Vec2& b, const Vec2& c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

/// Whether two segments cross each other; segments that only touch or run along each other do not.
bool SegmentsCross(const Vec2& a, const Vec2& b, const Vec2& c, const Vec2& d) {
  // A product is negative only when two ends lie on opposite sides of the other segment. With a
  // (0,0), b (4,0), c (2,-1) and d (2,1) both are -16, a crossing; with d at (2,0) the first is 0,
  // a mere touch.
  return Turn(a, b, c) * Turn(a, b, d) < 0 && Turn(c, d, a) * Turn(c, d, b) < 0;
}
}  // namespace

Vec3 TrafficManager::CrossRoadShift(const RoadPoint& atPoint, const Vec3& lineDirection, float /*shiftValue*/) {
  // The line count serves directly as a length: a hub with 2 lines moves the line's end 2 units
  // into the link.
  if (atPoint.RoadLinks.size() > kHubEdgeCount) return lineDirection * static_cast<float>(atPoint.LineCount);
  return Vec3(0);
}

// On a bend the normal stands square to the mean direction of both links, so the same line of two
// adjoining links meets in one point there if their spacers are equal.
Vec3 TrafficManager::LineNormal(const RoadPoint& normalPoint, const RoadPoint& oppositePoint, float& turnRadius) {
  Vec3 a = Normalize(normalPoint.Point - oppositePoint.Point);
  if (normalPoint.RoadLinks.size() != 2) {
    turnRadius = kStraightFactor;
    return Cross(a, kVec3Up);
  }
  const RoadPoint* other =
      normalPoint.RoadLinks[0].Link == &oppositePoint ? normalPoint.RoadLinks[1].Link : normalPoint.RoadLinks[0].Link;
  // Without a second neighbour b is zero, which gives the same normal and factor as a straight
  // run.
  Vec3 b = other ? Normalize(other->Point - normalPoint.Point) : Vec3(0);
  // For unit vectors the difference is 0 on a straight run, raised to 1, and 1.41 at a right
  // angle, where the corner lies that much farther out.
  turnRadius = std::max(kStraightFactor, Length(a - b));
  return Cross(Normalize(a + b), kVec3Up);
}

float TrafficManager::CalculateSpacerLineWidth(const RoadPoint& firsPoint, const RoadPoint& secondPoint) {
  const RoadLink* there = firsPoint.FindLinkTo(&secondPoint);
  const RoadLink* back = secondPoint.FindLinkTo(&firsPoint);
  // The average makes both directions of travel agree: 2 one way and 4 the other give 3 for
  // either.
  if (there && back) return (there->SpacerLineWidth + back->SpacerLineWidth) / 2;
  if (there) return there->SpacerLineWidth;
  if (back) return back->SpacerLineWidth;
  return 0;
}

void TrafficManager::CalcLine(const RoadPoint& from, const RoadPoint& to, int line, float width, float lift,
                              Vec3& startLine, Vec3& endLine) const {
  Vec3 d = Normalize(to.Point - from.Point);
  Vec3 shiftFrom = CrossRoadShift(from, d);
  Vec3 shiftTo = CrossRoadShift(to, d);
  float kFrom = 1, kTo = 1;
  Vec3 nFrom = LineNormal(from, to, kFrom);
  Vec3 nTo = LineNormal(to, from, kTo);
  float s = CalculateSpacerLineWidth(from, to);
  float c = static_cast<float>(line) - 0.5f;
  Vec3 up = kVec3Up * lift;
  startLine = from.Point + shiftFrom + nFrom * (c * width * kFrom + s) + up;
  // nTo was taken looking from the other end, so it points opposite to nFrom; subtracting it keeps
  // both ends on one side of the road.
  endLine = to.Point - shiftTo - nTo * (c * width * kTo + s) + up;
}

void TrafficManager::CalcTargetPoint(const RoadPoint& from, const RoadPoint& to, int line, Vec3& startLine,
                                     Vec3& endLine) const {
  CalcLine(from, to, line, RoadLineSize, LinePointUpShift, startLine, endLine);
}

void TrafficManager::CalcTargetSidewalkPoint(const RoadPoint& from, const RoadPoint& to, int line, Vec3& startLine,
                                             Vec3& endLine) const {
  CalcLine(from, to, line, SideWalkLineSize, 0, startLine, endLine);
}

bool TrafficManager::CrossesRoad(const RoadPoint& from, const RoadPoint& to) const {
  for (const RoadPoint* lane : listRoadPoints)
    for (const RoadLink& link : lane->RoadLinks)
      if (link.Link &&
          SegmentsCross(OnPlan(from.Point), OnPlan(to.Point), OnPlan(lane->Point), OnPlan(link.Link->Point)))
        return true;
  return false;
}

bool TrafficManager::NearSidewalkLines(const Vec3& spot, const RoadPoint& point, float margin) const {
  const Vec2 at = OnPlan(spot), a = OnPlan(point.Point);
  for (const RoadLink& link : point.RoadLinks) {
    // A crossing's lines run over the carriageway, which is no pavement.
    if (!link.Link || CrossesRoad(point, *link.Link)) continue;
    const RoadPoint& other = *link.Link;
    // The outer side of the outermost line, either way of travel, from the line between the two points.
    const float band = CalculateSpacerLineWidth(point, other) +
                       static_cast<float>(std::max(point.LineCount, other.LineCount)) * SideWalkLineSize;
    const Vec2 b = OnPlan(other.Point);
    // With a spacer of 1, two lines of width 1.5 and a margin of 0.5, a spot up to 4.5 from the
    // link is near.
    if (glm::length(at - ClosestOnSegment(at, a, b)) <= band + margin) return true;
  }
  return false;
}

void TrafficManager::GetNextRoute(RoadPoint*& from, RoadPoint*& to, int& line) const {
  GetNextRoute(from, to, line, Random::Shared());
}

void TrafficManager::GetNextRoute(RoadPoint*& from, RoadPoint*& to, int& line, Random& random) const {
  RoadPoint* reached = to;
  int count = static_cast<int>(reached->RoadLinks.size());
  if (count == 0) return;  // a loaded map has no such point; stay put rather than index an empty list
  int index = random.Range(0, count);
  // Steps past the link just travelled: with three links and the way back at 1, draws 0, 1, 2 give
  // 0, 2, 2. At a dead end (0 + 1) % 1 is 0 again, so the traveller turns back.
  if (reached->RoadLinks[static_cast<size_t>(index)].Link == from) index = (index + 1) % count;
  RoadPoint* next = reached->RoadLinks[static_cast<size_t>(index)].Link;
  from = reached;
  to = next;
  // A junction, a dead end or a widening road draws a new line from 1 up to the count. Otherwise
  // the line is kept within what the next point has: 3 becomes 2 where there are 2.
  if (next->LineCount > reached->LineCount || count != 2)
    line = random.Range(0, next->LineCount) + 1;
  else
    line = std::min(line, next->LineCount);
}

RoadPoint* TrafficManager::BestDestinationPoint(const RoadPoint& point) {
  return BestDestinationPoint(point, Random::Shared());
}

// Nothing is ranked: each link is equally likely, and a lone link is returned without using up a
// random number.
RoadPoint* TrafficManager::BestDestinationPoint(const RoadPoint& point, Random& random) {
  if (point.RoadLinks.empty()) return nullptr;
  if (point.RoadLinks.size() < 2) return point.RoadLinks[0].Link;
  return point.RoadLinks[static_cast<size_t>(random.Range(0, static_cast<int>(point.RoadLinks.size())))].Link;
}

}  // namespace bay
