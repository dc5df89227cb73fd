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
  /// Layers that block the player's line of sight; 0 at creation takes `DefaultSignlineMask()`.
  int32_t PlayerSignlineMask = 0;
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
  /// Line of sight from the player: nothing of `PlayerSignlineMask` lies on the line from his position to the
  /// target's. False without a player.
  bool OnPlayerSignline(const Transform& target) const;
  /// The same from his shooting point towards the target's, over the smaller of their distance and
  /// `PlayerSignlineRadius` (or `maxDistance`).
  bool OnPlayerSignline(const HitEntity& target) const;
  bool OnPlayerSignline(const HitEntity& target, float maxDistance) const;
  /// The one sight test behind them, for callers that look from another point: nothing of `mask` lies on the
  /// segment from `from` towards `to`, cut at `maxDistance`.
  static bool SignlineClear(const Vec3& from, const Vec3& to, float maxDistance, int32_t mask);
  /// Where an entity shoots from and is aimed at: its position moved by its shooting offset.
  static Vec3 ShootPoint(const HitEntity& entity);
  /// Ground, buildings and the default layer.
  static int32_t DefaultSignlineMask();
  /// The manager's mask when there is a manager, else the default.
  static int32_t CurrentSignlineMask();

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
