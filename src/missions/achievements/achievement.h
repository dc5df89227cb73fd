#pragma once
/// A long-running goal that listens to the game events while it is active.

#include "missions/events/i_event.h"

namespace bay {

class Achievement : public IEvent {};

}  // namespace bay
