#pragma once
/// The gun stands of the city and the loaned guns they offer: each stand shows one of the loaned guns, and taking
/// it (after a rewarded video) opens that gun's wheel slot for good.

#include <vector>

#include "platform/math/math.h"

namespace bay {

class SceneObject;
class WeaponController;

namespace content {

struct WeaponTemplates;

/// Hangs the loaned guns in the hero's loan slots and places the stands at their landmarks; returns the stands.
std::vector<SceneObject*> PlaceGunStands(const WeaponTemplates& weapons, WeaponController& heroWeapons);
/// A stand at `at` showing copies of the models of `guns`, the slot of each in `slots`.
SceneObject& BuildGunStand(const char* name, const Vec3& at, const std::vector<SceneObject*>& guns,
                           const std::vector<int>& slots);

}  // namespace content
}  // namespace bay
