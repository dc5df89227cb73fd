#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"

namespace bay {

/// The seated, posed driver of an NPC vehicle. Only its presence, by which driver templates are told apart, and its
/// exit event exist so far.
class DummyDriver : public Component {
 public:
  Event<> DummyExitEvent;  ///< The driver left the vehicle.
};

}  // namespace bay
