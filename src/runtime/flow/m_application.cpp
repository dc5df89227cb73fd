#include "runtime/flow/m_application.h"

#include "platform/system/screen.h"

namespace bay {

// The screen never dims once the game runs: touch play has long stretches without input.
MApplication::MApplication() { Screen::SetSleepTimeout(Screen::kNeverSleep); }

}  // namespace bay
