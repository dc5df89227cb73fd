#pragma once

#include <map>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"

namespace bay {

enum class AmmoTypes : int {
  None = -1,
  mm9 = 0,
  Magnum357 = 1,
  NATO556mm = 2,
  mm762 = 3,
  cal12 = 4,
  Rocket = 5,
  HomingRocket = 6,
  Grenade = 7,
  Battery = 8,
  HVBattery = 9
};

/// The player's ammunition reserves. Only the count of added stacks per kind exists so far.
class AmmoManager : public Component {
 public:
  /// The scene's manager, found on first use; may be nullptr.
  static AmmoManager* Instance() {
    if (!instance) instance = SceneObject::FindOfType<AmmoManager>();
    return instance.Get();
  }
  void AddAmmo(AmmoTypes type) {
    if (type != AmmoTypes::None) ++stacks[type];
  }
  int Stacks(AmmoTypes type) const {
    auto it = stacks.find(type);
    return it == stacks.end() ? 0 : it->second;
  }

 private:
  std::map<AmmoTypes, int> stacks;
  static inline Ref<AmmoManager> instance;
};

}  // namespace bay
