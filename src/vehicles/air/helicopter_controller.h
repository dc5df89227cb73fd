#pragma once
/// `HelicopterController` flies the player's helicopter: "Vertical_Heli" climbs and descends, the stick tilts the
/// helicopter and pushes it that way, and the nose turns towards where the camera looks. The rotor spins up by one
/// unit a second of physics time and flight starts at 10; above the ceiling it is pushed down; in water it sinks.
/// Left in flight, the empty helicopter tips over and falls. `HelicopterGunController` fires the minigun ("Fire")
/// and the rocket pods in turn ("Fire2") through the crosshair while airborne.

#include <functional>
#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/physics/physics.h"
#include "runtime/pools/i_pooled_parts.h"
#include "vehicles/controllers/vehicle_controller.h"

namespace bay {

class DrivableHelicopter;
class HitEntity;
class Image;
class RangedWeapon;
class RangeWeaponProjectile;
class Transform;
class VehicleStatus;
class Weapon;

class HelicopterController : public VehicleController {
 public:
  static constexpr const char* kXAccelerationAxisName = "Vertical";
  static constexpr const char* kZAccelerationAxisName = "Horizontal";
  static constexpr const char* kVerticalMovementAxisName = "Vertical_Heli";
  static constexpr float kGroundCheckRayDistance = 1;
  static constexpr float kJumpOutFromHelicopterAnimationLenght = 2.7f;  ///< s.
  static constexpr float kEvacuationForce = 2;
  static constexpr float kCameraFollowDelay = 0.2f;  ///< s from the get-in to the view going over to the helicopter.
  /// 1/s: how fast a helicopter nobody flies sheds its speed to hover.
  static constexpr float kHandsOffHoverRate = 1.5f;

  int32_t GroundLayerMask = ~0;
  float TiltAngleSpeed = 1;  ///< Degrees per step at full stick.
  float MaxTiltAngle = 30;
  float VerticalMovementVelocity = 0.2f;
  float MaxVerticalVelocity = 20;
  int VerticalMovementBrakeForce = 6;
  float SideMovementForce = 0.5f;
  float MaximumSideForce = 25;
  float TorqueForce = 200000;
  float MaxBladesRotateSpeed = 20;
  float AvaibleToFlyBladesRotateSpeed = 10;
  float MaximumHelicopterY = 200;
  float RigidbodyAngularDrag = 2;
  bool isGrounded = false;
  bool avaibleToFly = false;
  Ref<DrivableHelicopter> currentHelicopter;
  float verticalMovementInput = 0, xAccelerationInput = 0, zAccelerationInput = 0;
  Ref<SceneObject> cameraTransform;
  float verticalForce = 0;
  float xTiltAngle = 0, zTiltAngle = 0;
  float zForce = 0, xForce = 0;
  std::function<void()> deInitAction;

  bool IsGrounded() const { return isGrounded; }
  bool InitializedGetter() const { return IsInitialized; }
  bay::VehicleType GetVehicleType() const override { return bay::VehicleType::Copter; }
  void Init(bay::DrivableVehicle& drivableVehicle) override;
  void DeInit(std::function<void()> callbackAfterDeInit) override;
  using VehicleController::DeInit;
  void StopVehicle(bool inMoment) override;
  /// The view goes over to the helicopter a moment after the pilot has started to climb in.
  void SetCameraFollowTarget(bay::DrivableVehicle& drivableVehicle) override;
  void Drowning() override;
  void DeferredDeInit();
  void EvacuationTilt();
  void OnPhysicsStep() override;

 private:
  float BladeSpeed() const;
  void SetBladeSpeed(float value);
  void VerticalControl();
  void TiltControl();
  void YawControl();
  bool drowned = false;
};

class HelicopterGunController : public Component, public IPooledParts {
 public:
  static constexpr const char* kMinigunShootStateName = "Fire";
  static constexpr const char* kLauncherShootStateName = "Fire2";

  Ref<SceneObject> MinigunPrefab;   ///< Template with a `RangedWeapon`.
  Ref<SceneObject> LauncherPrefab;  ///< Template with a `RangeWeaponProjectile`.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  std::vector<Ref<SceneObject>> launcherPoints;
  int currentLauncherPointIndex = 0;
  Ref<RangedWeapon> minigunInstance;
  Ref<RangeWeaponProjectile> launcherInstance;
  Ref<DrivableHelicopter> currentHelicopter;
  Ref<HelicopterController> helicopterController;
  Ref<VehicleStatus> vehStatus;
  Ref<Image> shootIndicator;
  Ref<AudioSource> audioSource;

  void Init(DrivableHelicopter& drivableHelicopter, HitEntity* driver);
  void DeInit();
  void InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vec3 hitPos, Vec3 hitVector,
                          float defenceReduction);
  void OverallWeaponAttackEvent(Weapon* weapon);
  void LauncherAttackEvent(Weapon* weapon);
  /// The shot direction from the weapon's muzzle through the crosshair, never behind the helicopter.
  Vec3 AimDirection(RangedWeapon& weapon);

  void OnCreate();
  void OnPhysicsStep();

 private:
  void ShootFromWeapon(RangedWeapon& weapon);
};

}  // namespace bay
