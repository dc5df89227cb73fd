#pragma once
/// The player's waypoint in the streets: follows the map's user mark and gives the screen's static mark its
/// target while the waypoint is set and no race holds the mark for its next checkpoint.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class MiniMap;
class UIMarkManager;

class WaypointBeacon : public Component {
 public:
  Ref<MiniMap> map;
  Ref<UIMarkManager> marks;
  float groundHeight = 0.5f;  ///< The marked point's height over the street (m).
  float reachedDistance = 6;  ///< The waypoint clears when the player comes this close (m).

  void OnLateFrame();
};

}  // namespace bay
