#pragma once

#include "platform/core/component.h"

namespace bay {

/// Marks a vehicle whose first entry goes through a rewarded offer, or the player's free home vehicle.
class RewardedVideoCheck : public Component {
 public:
  bool rewardedVideoBool = false;  ///< The entry is already granted.
  bool homeVehicle = false;
};

}  // namespace bay
