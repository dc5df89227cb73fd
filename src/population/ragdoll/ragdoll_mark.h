#pragma once

#include "platform/core/component.h"

namespace bay {

/// Marks the hips of a dead ragdoll, so that blasts push the corpse as loose limbs.
class RagdollMark : public Component {
 public:
  /// Marks the hips of the ragdoll under `ragdollRoot` once; a ragdoll without hips stays unmarked.
  static void MarkCorpse(SceneObject& ragdollRoot);
};

}  // namespace bay
