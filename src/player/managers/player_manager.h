#pragma once

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"

namespace bay {

class Player;
class WeaponController;
class AnimationController;
class StuffHelper;

/// Through it other subsystems reach the character in control: the default hero, or a replacement a power-up
/// switched in. Only what the missions and the economy use exists so far.
class PlayerManager : public Component {
 public:
  static constexpr int kExecutionOrder = -600;  ///< Before the shop re-equips the hero.

  /// The scene's manager, found on first use; may be nullptr.
  static PlayerManager* Instance() {
    if (!instance) instance = SceneObject::FindOfType<PlayerManager>();
    return instance.Get();
  }
  bool PlayerIsDefault = true;  ///< The character in control is the default hero.
  Ref<WeaponController> DefaultWeaponController;
  Ref<SceneObject> DefaultPlayerObject;
  Ref<StuffHelper> DefaultStuffHelper;
  Ref<StuffHelper> DefaultRagdollStuffHelper;  ///< May be none.
  Ref<AnimationController> DefaulAnimationController;

  Player* GetPlayer() const;
  WeaponController* GetWeaponController() const;
  AnimationController* GetAnimationController() const;
  /// Puts a copy of the template in control in the hero's place.
  void SwitchPlayer(const SceneObject& prefab);
  /// Gives control back to the hero and discards the replacement.
  void ResetPlayer();
  SceneObject* Replacement() const { return replacement.Get(); }

 private:
  Ref<SceneObject> replacement;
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
