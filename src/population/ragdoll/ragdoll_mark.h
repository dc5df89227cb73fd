#pragma once
/// Marks a collider as a part of a lying ragdoll's body, so that blasts push it as loose limbs.

#include "platform/core/component.h"

namespace bay {

class RagdollMark : public Component {};

}  // namespace bay
