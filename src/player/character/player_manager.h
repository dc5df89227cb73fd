#pragma once

#include "platform/core/component.h"

namespace bay {

class Player;
class AnimationController;
class WeaponController;
class StuffHelper;
class SceneObject;

/// Which character the player controls: the default hero, or a replacement a power-up switched in. Only what the
/// economy uses exists so far.
class PlayerManager : public Component {
 public:
  static constexpr int kExecutionOrder = -600;  ///< Before the shop re-equips the hero.

  Ref<SceneObject> DefaultPlayerObject;
  Ref<StuffHelper> DefaultStuffHelper;
  Ref<StuffHelper> DefaultRagdollStuffHelper;  ///< May be none.
  Ref<WeaponController> DefaultWeaponController;
  Ref<AnimationController> DefaulAnimationController;

  /// The registered manager, else the scene's one; may be none.
  static PlayerManager* Instance();
  Player* GetPlayer() const;
  WeaponController* GetWeaponController() const;
  AnimationController* GetAnimationController() const;
  bool PlayerIsDefault() const { return !replacement; }
  /// Puts a copy of the template in control in the hero's place.
  void SwitchPlayer(const SceneObject& prefab);
  /// Gives control back to the hero and discards the replacement.
  void ResetPlayer();
  SceneObject* Replacement() const { return replacement.Get(); }

  void OnCreate() { instance = this; }
  void OnDestroy();

 private:
  Ref<SceneObject> replacement;
  static inline Ref<PlayerManager> instance;
};

}  // namespace bay
