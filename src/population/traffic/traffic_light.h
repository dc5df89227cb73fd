#pragma once

#include "platform/core/component.h"

namespace bay {

/// A traffic light of the road map. Only its presence, which stash sets switch by sector, exists so far.
class TrafficLight : public Component {};

}  // namespace bay
