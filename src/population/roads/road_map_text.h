#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "population/roads/road_point.h"

namespace bay {

/// The text form of a road map: one JSON value with no blanks, the points as a general array written depth first,
/// each point in full where the writer first meets it and as a reference everywhere else.
class RoadMapText {
 public:
  static constexpr std::string_view kTypeName = "Game.Traffic.RoadPoint[]";

  /// Writes the points in array order. Targets outside the list are written in full where first met.
  static std::string Write(const std::vector<const RoadPoint*>& points);
  static std::string Write(const RoadMap& map);

  /// Reads a map text into `map` (emptied first). On failure the map stays empty, `error` says why, and false comes
  /// back. Nesting depth is not limited: the reader keeps its own stack.
  static bool Read(std::string_view text, RoadMap& map, std::string& error);
};

}  // namespace bay
