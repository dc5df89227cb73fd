#pragma once

#include "platform/core/component.h"

namespace bay {

/// The seated, posed driver of an NPC vehicle. Only its presence, by which driver templates are told apart, exists
/// so far.
class DummyDriver : public Component {};

}  // namespace bay
