#pragma once
/// The scene's way to the player: the current `Player` and its motor. At creation it finds the player in the
/// scene and sets it up.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/scene_object.h"
#include "player/managers/player_die_manager.h"

namespace bay {

class AnimationController;
class CameraMode;
class HitEntity;
class PlayerSetuperHelper;
class Player;
class WeaponController;
class StuffHelper;

class PlayerManager : public Component {
 public:
  float PlayerSignlineRadius = 50;  ///< Default line-of-sight reach (m).
  bool PlayerIsDefault = true;      ///< The character in control is the default hero.
  Ref<WeaponController> DefaultWeaponController;

  Ref<bay::Player> Player;
  Ref<bay::AnimationController> AnimationController;
  Ref<SceneObject> DefaultPlayerObject;  ///< None: the player found at creation.
  Ref<StuffHelper> DefaultStuffHelper;
  Ref<StuffHelper> DefaultRagdollStuffHelper;               ///< May be none.
  Ref<bay::AnimationController> DefaulAnimationController;  ///< None: the one found at creation.

  /// The cached instance, else the scene's, cached; may be nullptr.
  static PlayerManager* Instance();

  /// The current player's one pre-made ragdoll, made from its template on first use. A replacement has its own,
  /// which goes with it; the hero's waits, deactivated, until he is back.
  SceneObject* PlayerRagdoll();

  /// The character in control, its weapon controller and its motor.
  bay::Player* GetPlayer() const;
  WeaponController* GetWeaponController() const;
  /// The dressable model of the character in control (its arm bones among others), else the hero's.
  StuffHelper* CurrentStuffHelper() const;
  /// What enemies aim at: seated, the vehicle's driver proxy that passes hits on to him; else his ragdoll while he
  /// lies in it; else the hero.
  HitEntity* PlayerAsTarget() const;
  bay::AnimationController* GetAnimationController() const;
  /// The current weapon is a gun in the middle of a reload.
  bool WeaponIsRecharging() const;
  /// The hero's set-up record.
  PlayerSetuperHelper* GetDefaultHelper();
  /// Puts a copy of the template in control in the hero's place: the player first leaves any vehicle at once and
  /// rises from any ragdoll.
  void SwitchPlayer(const SceneObject& prefab);
  /// Gives control back to the hero and discards the replacement and its ragdoll.
  void ResetPlayer();
  SceneObject* Replacement() const { return replacement.Get(); }

  void OnCreate();
  void OnStart();
  void OnDestroy();

 private:
  void SetUpPlayer(bool required);
  static inline Ref<PlayerManager> instance;
  Ref<SceneObject> defaultPlayerInstance;
  Ref<SceneObject> playerRagdollInstance;
  Ref<SceneObject> defaultRagdollInstance;
  Ref<PlayerSetuperHelper> defaultHelper;
  Ref<CameraMode> defaulCameraMode;  ///< The rig's start mode before any switch.
  /// Out of any vehicle and any ragdoll, as the character in control is about to change.
  void LeaveVehicleAndRagdoll();
  Ref<SceneObject> replacement;
  SceneObject* Hero() const { return DefaultPlayerObject ? DefaultPlayerObject.Get() : defaultPlayerInstance.Get(); }
};

}  // namespace bay
