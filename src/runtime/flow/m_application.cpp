#include "runtime/flow/m_application.h"

namespace bay {

// The screen never dims once the game runs: touch play has long stretches without input.
MApplication::MApplication() : screenAwake(true) {}

}  // namespace bay
