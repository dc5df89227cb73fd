#pragma once

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/math.h"

namespace bay {

struct RoadPoint;

/// A directed edge of a road map: travel goes from the point holding it to `Link`.
struct RoadLink {
  RoadPoint* Link = nullptr;  ///< Target point; none is a broken edge.
  float SpacerLineWidth = 0;  ///< Extra distance of every lane from the line between the two points (units).
};

/// One point of a road map: a lane centre point on the vehicle map, a walking point on the sidewalk map.
struct RoadPoint {
  static constexpr float kNoSpeedLimit = std::numeric_limits<float>::max();

  bool setAutoPoints = false;   ///< Authoring flag, kept for the text.
  bool sortAscending = false;   ///< Authoring flag, kept for the text.
  bool sortDescendong = false;  ///< Authoring flag, kept for the text.
  Vec3 Point{0};                ///< World position (units).
  std::vector<RoadLink> RoadLinks;
  int LineCount = 0;                 ///< Lanes (walking lines) in each direction of travel.
  float SpeedLimit = kNoSpeedLimit;  ///< km/h for vehicles approaching this point.

  /// The spacer width of the first edge leading to `toNode`, or 0.
  float GetSpaceLineWidthToNode(const RoadPoint* toNode) const;
  /// The first edge leading to `toNode`, or nullptr.
  const RoadLink* FindLinkTo(const RoadPoint* toNode) const;
};

/// The points of one road map. Points never move in memory, so edges and travellers hold plain pointers.
class RoadMap {
 public:
  RoadMap() = default;
  RoadMap(RoadMap&&) = default;
  RoadMap& operator=(RoadMap&&) = default;

  /// A new point at the end of the map's list.
  RoadPoint& Add();
  /// A new point owned by the map but not (yet) in its list; `SetOrder` lists it.
  RoadPoint& AddUnlisted();
  /// Replaces the list with points this map owns, in the given order.
  void SetOrder(std::vector<RoadPoint*> order) { points = std::move(order); }
  size_t Size() const { return points.size(); }
  bool Empty() const { return points.empty(); }
  RoadPoint& operator[](size_t i) { return *points[i]; }
  const RoadPoint& operator[](size_t i) const { return *points[i]; }
  /// The listed points in order.
  const std::vector<RoadPoint*>& Points() const { return points; }
  void Clear() {
    points.clear();
    owned.clear();
  }

 private:
  std::vector<std::unique_ptr<RoadPoint>> owned;
  std::vector<RoadPoint*> points;
};

}  // namespace bay
