#pragma once
/// The walking mechs: a plain walker, the heavy "Bigfoot" with quarter-turn buttons and the four-legged spider with a
/// turret. Each walks by the root motion of its own clips, carries two lasers and a homing-missile launcher, and
/// faces along its negative forward axis.

#include <vector>

#include "platform/core/scene_object.h"

namespace bay {

namespace content {
struct WeaponTemplates;
}

struct MechTemplates {
  SceneObject* walker = nullptr;
  SceneObject* bigfoot = nullptr;
  SceneObject* spider = nullptr;
  std::vector<SceneObject*> All() const { return {walker, bigfoot, spider}; }
};

/// Builds the three once; the missiles burst with the explosion of `weapons`' rocket when given.
MechTemplates BuildMechTemplates(const content::WeaponTemplates* weapons);

}  // namespace bay
