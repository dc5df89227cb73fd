#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"

namespace bay {

class Player;
class WeaponController;

/// Through it other subsystems reach the character in control. Only the default-hero flag and the default weapon
/// controller exist so far.
class PlayerManager : public Component {
 public:
  /// The scene's manager, found on first use; may be nullptr.
  static PlayerManager* Instance() {
    if (!instance) instance = SceneObject::FindOfType<PlayerManager>();
    return instance.Get();
  }
  bool PlayerIsDefault = true;  ///< The character in control is the default hero.
  Ref<WeaponController> DefaultWeaponController;

 private:
  static inline Ref<PlayerManager> instance;
};

/// The player's death screen and respawn. Only the death notification exists so far.
class PlayerDieManager : public Component {
 public:
  static PlayerDieManager* Instance() { return instance.Get(); }
  Event<float> PlayerDiedEvent;  ///< Argument: the game time of the death (s).

  void OnCreate() {
    if (!instance) instance = this;
  }
  void OnDestroy() {
    if (instance.Get() == this) instance = nullptr;
  }

 private:
  static inline Ref<PlayerDieManager> instance;
};

}  // namespace bay
