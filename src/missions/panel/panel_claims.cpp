/*
 * Adds to a panel the two components that claim the pointer and the keys, each only if missing.
 */
#include "missions/panel/panel_claims.h"

#include "platform/core/scene_object.h"
#include "platform/input/input.h"

namespace bay {

void ClaimPointerAndKeys(SceneObject& panel) {
  if (!panel.Get<FreesCursor>()) panel.Add<FreesCursor>();
  if (!panel.Get<HoldsGameKeys>()) panel.Add<HoldsGameKeys>();
}

}  // namespace bay
