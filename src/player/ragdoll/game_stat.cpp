/*
 * Looks up the hips in two stages, the rig root first and the hips beneath it, with nullptr for a
 * miss.
 */
#include "player/ragdoll/game_stat.h"

#include "platform/core/transform.h"

namespace bay {

Transform* GameStat::FindHipsChild(const Transform& parent) {
  if (Transform* t = parent.Find(ragdollName.hipsTransform)) return t;
  return parent.Find(kHipsBone);
}

Transform* GameStat::FindHips(const Transform& figureRoot) {
  Transform* rig = figureRoot.Find(ragdollName.metaRig);
  return rig ? FindHipsChild(*rig) : nullptr;
}

}  // namespace bay
