#pragma once

#include "platform/core/component.h"

namespace bay {

/// An area that affects what enters it. Only its presence, which stash sets switch by sector, exists so far.
class EffectArea : public Component {};

}  // namespace bay
