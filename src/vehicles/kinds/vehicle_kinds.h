#pragma once
/// The vehicle kinds beyond the car: the motorbike (keeps its rider upright, throws NPC riders off), the bicycle
/// (hands hard knocks to its rider's controller), the helicopter (spins its blades down after landing, borrows the
/// guns for a flight) and the tank (borrows its turret gun, crushes people).

#include <vector>

#include "platform/audio/audio_source.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "runtime/pools/i_pooled_parts.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

class Animator;
class BikeTrigger;
class HelicopterGunController;
class MyCustomIK;
class TankGunController;

class DrivableMotorcycle : public DrivableVehicle {
 public:
  static constexpr float kSpeedForDrop = 5;  ///< Impact speed above which an NPC rider falls (m/s).
  static constexpr float kDamageForDropMultipler = 0.003f;
  static constexpr float kTipRate = 0.6f;     ///< rad/s a riderless bike let go upright starts tipping at.
  static constexpr float kUprightRoll = 0.05f;  ///< Below this |right · up| a bike stands upright.
  static constexpr float kStopBrakeTorque = 400;  ///< N·m.

  Ref<SceneObject> DriverStatPoint;
  Ref<BikeTrigger> bikeTrigger;  ///< The rider knock-off trigger.
  bool HasEnterAnim = true;
  bool HasExitAnim = true;

  VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
  bool HasEnterAnimation() const override { return HasEnterAnim; }
  bool HasExitAnimation() const override { return HasExitAnim; }
  void CheckLocationOnGround() override;
  void Init() override;
  void ConstraintsSetup(bool isIn) override;
  void Drive(Component* driver) override;
  void GetOut() override;
  void StopVehicle() override;
  void SteerStabilization(float steer) override;
  void ApplyStabilization(float /*force*/) override {}
  bool IsAbleToEnter() override;
  Vec3 GetExitPosition(bool toLeft) override;
  bool IsDoorBlockedOffset(int32_t blockedLayerMask, Transform& driver, Vec3* offset, bool horizontalCheckOnly) override;
  void OnCollisionEnter(const Collision& collision) override;
  void OnStart() override;
  /// Also listens to the seated NPC's hits, which throw him off.
  void SetDummyDriver(bay::DummyDriver* driver) override;
  /// A hit on the NPC rider drops him as a ragdoll, pushed from whoever struck him, and lets the bike fall.
  void OnDriverStatusDamageEvent(float damage, HitEntity* owner);

 private:
  void ThrowNpcRider(HitEntity* disturber, const Vec3& direction);
  /// The roll is held only while someone rides: a riderless bike tips over, towards `side` (world) when given, else
  /// to its left; one standing upright is started on its way by a slight tip.
  void LetGoOfTheRoll(const Vec3& side = kVec3Zero);
};

/// What the bicycle and the rideable animal share: the rider's animations are theirs to play, they stand on the
/// ground while a wheel is down, and their rider trigger is live only while someone rides. Their status initialises
/// itself, so `Init` does nothing.
class SaddleVehicle : public DrivableVehicle {
 public:
  Ref<SceneObject> metarig;  ///< Root of the saddle's rider bones.
  Ref<SceneObject> DriverStatPoint;
  Ref<BikeTrigger> bikeTrigger;
  bool HasEnterAnim = true;
  bool HasExitAnim = true;

  bool HasEnterAnimation() const override { return HasEnterAnim; }
  bool HasExitAnimation() const override { return HasExitAnim; }
  bool IsControlsPlayerAnimations() const override { return true; }
  void CheckLocationOnGround() override;
  void Init() override {}
  void Drive(Component* driver) override;
  void GetOut() override;
};

/// The pedalled bicycle: it hands hard knocks to its rider's bicycle controller. Nobody on it, it stands on its stand
/// (its roll held) until a throw lets it fall.
class DrivableBike : public SaddleVehicle {
 public:
  Ref<SceneObject> sitPos;  ///< The seat.
  /// The pedal crank, turned about its own right axis while the rider pedals; each of its pedals is turned back
  /// the other way so that it stays level.
  Ref<SceneObject> crank;
  std::vector<Ref<SceneObject>> pedals;
  /// The fork, stem and bar, turned about their own up axis with the front wheel's steering; the grips ride on it.
  Ref<SceneObject> handlebar;
  /// The rider's arms reaching for the grips and legs for the pedals ("LeftArm", "RightArm", "LeftLeg",
  /// "RightLeg"); the ride binds the rider's bones to them once he is seated.
  Ref<MyCustomIK> riderLimbs;

  VehicleType GetVehicleType() const override { return VehicleType::Bicycle; }
  /// Puts it back on its stand.
  void Init() override;
  void OnCollisionEnter(const Collision& collision) override;
  /// The animator among the children, none of the rider's.
  Animator* GetAnimator();
};

/// A rideable animal: it walks on hidden wheels under a ground controller and hands hard knocks, like the bicycle,
/// to a bicycle controller when one rides it.
class DrivableAnimal : public SaddleVehicle {
 public:
  VehicleType GetVehicleType() const override { return VehicleType::Motorbike; }
  void OnCollisionEnter(const Collision& collision) override;
  /// The animator on the animal itself.
  Animator* GetAnimator();
};

class DrivableHelicopter : public DrivableVehicle, public IPooledParts {
 public:
  Ref<SceneObject> GunController;  ///< Template of the pooled gun controller.
  void ListPooledParts(std::vector<PooledPart>& parts) const override { parts.push_back({GunController.Get()}); }
  Ref<SceneObject> MinigunPoint;
  std::vector<Ref<SceneObject>> RocketsPoints;
  Ref<SceneObject> BigBlade;
  Ref<SceneObject> SmallBlade;
  Ref<SceneObject> AdditionalObstacles;
  float RigidbodyMaxDrag = 1;
  float bladesRotateSpeed = 0;  ///< Degrees per physics step.
  Ref<HelicopterGunController> gunControllerLocal;
  Ref<AudioSource> bladesAudioSource;
  float maxBladeRotateSpeed = 20;
  bool HasEnterAnim = true;
  bool HasExitAnim = true;

  VehicleType GetVehicleType() const override { return VehicleType::Copter; }
  bool HasEnterAnimation() const override { return HasEnterAnim; }
  bool HasExitAnimation() const override { return HasExitAnim; }
  float CurrentBladesRotateSpeed() const { return bladesRotateSpeed; }
  void SetCurrentBladesRotateSpeed(float value) { bladesRotateSpeed = value; }
  /// True unless a helicopter controller is attached and reports the helicopter airborne.
  bool IsGrounded() const;
  void Init() override;
  void Drive(Component* driver) override;
  void GetOut() override;
  bool AddObstacle() override;
  void RemoveObstacle() override;
  void OnCreate() override;
  void OnPhysicsStep() override;

 private:
  void ReturnGuns();
};

class DrivableTank : public DrivableVehicle, public IPooledParts {
 public:
  static constexpr float kCrushDamage = 100;

  Ref<SceneObject> GunController;  ///< Template of the pooled turret gun controller.
  std::vector<Ref<SceneObject>> WheelTransformLeft, WheelTransformsRight;
  std::vector<Ref<WheelCollider>> WheelCollidersLeft, WheelCollidersRight;
  std::vector<Ref<SceneObject>> UselessGearTransformsLeft, UselessGearTransformsRight;
  std::vector<Ref<SceneObject>> TrackBoneTransformsLeft, TrackBoneTransformsRight;
  Ref<SceneObject> ExhaustGasPoint, Tower, MainGun, MainGunOut;
  Ref<TankGunController> gunControll;

  /// The turret's gun and what its controller takes for a ride.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  VehicleType GetVehicleType() const override { return VehicleType::Tank; }
  bool HasEnterAnimation() const override { return false; }
  bool HasExitAnimation() const override { return false; }
  void CheckLocationOnGround() override;
  void Drive(Component* driver) override;
  void GetOut() override;
  void DeInit() override;
  void OnCollisionSpecific(const Collision& collision) override;

 private:
  void ReturnGun();
};

}  // namespace bay
