#pragma once
/// `VehicleStatus` is the damage entity of a vehicle (and of the large creatures): on top of health it shows smoke
/// that worsens in four steps, sets the vehicle on fire at the last one, reports the player's attacks on drivers,
/// offers the player a rewarded repair of his own car, and finally blows the vehicle up into a pooled wreck.
/// `DestroyedCar` is the wreck: it throws its wheels off and takes them back before it is handed out again.

#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/math/math.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class Collider;
class DrivableVehicle;
class ParticleSystem;
class Rigidbody;
class SceneObject;

/// Marks the root of a large creature whose damage entity is a `VehicleStatus`.
class SpecificDamage : public Component {};

class VehicleStatus : public HitEntity, public IPooledParts {
 public:
  enum class SmokeState { None = 0, Low = 1, Medium = 2, Critical = 3 };
  struct Smoke {
    VehicleStatus::SmokeState State = VehicleStatus::SmokeState::None;
    Ref<SceneObject> SmokeParticle;  ///< Template of the effect.
  };

  static constexpr float DeadVelocity = 250000;  ///< Upward push and torque range of the wreck.
  static constexpr float CorpseVelocityPower = 10;
  static constexpr float kFireDamage = 10;    ///< Each second while burning.
  static constexpr float kFirePeriod = 1;     ///< s.
  static constexpr float kLeastPredicted = 0.1f;
  static constexpr const char* kExplodedLog = "vehicle is exploded";
  /// Health fractions above which each state holds, in this order.
  static constexpr std::pair<float, SmokeState> SmokeRates[] = {
      {0.7f, SmokeState::None}, {0.5f, SmokeState::Low}, {0.2f, SmokeState::Medium}, {0.0f, SmokeState::Critical}};

  bool IsArmored = false;                          ///< The driver cannot be hurt through the vehicle.
  std::vector<Ref<Collider>> AdditionalColliders;  ///< Further colliders the camera ignores while the player drives.
  Ref<SceneObject> DestroyReplace;                 ///< Template of the wreck.
  Vec3 DestroyOffset{0};
  Ref<SceneObject> SmokePoint;  ///< Where smoke is attached; without it there is none, and no fire.
  std::vector<Smoke> CarSmokes;
  Ref<SceneObject> Explosion;  ///< Template of the blast.
  /// The smokes, the blast and the wreck, which the first one blown up in play would otherwise pool on the spot.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  float ReplacementDestroyTime = 5;  ///< s the wreck stays before it goes back to its pool.
  /// s longer at most that a wreck stays while the camera's view holds it: none vanishes before the player's eyes,
  /// and yet a fight watched from one spot does not pile them up.
  static constexpr float kWreckMostInSight = 20;
  Ref<DrivableVehicle> rootDrivableVehicle;
  SmokeState currentSmokeState = SmokeState::None;
  Ref<SceneObject> rootObject;
  Ref<SceneObject> destroyedObject;
  Ref<SceneObject> currentSmoke;
  std::vector<Ref<ParticleSystem>> currentSmokeParticleSystems;
  bool burned = false;

  /// Health fraction rounded to one decimal place, halves to even.
  float HealthProcent() const;
  static float RoundFraction(float fraction);

  void OnCreate() override;
  void OnStart() override;
  void OnEnable();
  void OnDisable();
  void Initialization(bool setUpHealth) override;
  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  void SpecifficEffect(const Vec3& hitPos) override;
  void OnDie() override;
  /// The explosion; nothing when `notDie` (it also answers help offers: accepted means no explosion).
  void OnDieAction(bool notDie);
  /// Ends a death inside the vehicle that the player was not revived from.
  void PlayerInVehicleDead() { OnDieAction(false); }
  void CustomDeadNow() { OnDie(); }
  void Repair(float amount);
  /// The rewarded repair: the player's last vehicle gets back this share of its maximum health.
  static void RepairPlayersLastVehicle(float fraction);
  HitEntity* GetVehicleDriver() const;

  /// The chase camera passes through the vehicle while the player drives it.
  void SetCameraIgnoreCollision();
  void RemoveCameraIgnoreCollision();

  void UpdateSmokeState();
  SmokeState CalculateSmokeState(float currentHpProcent) const;
  SceneObject* GetCurrentSmoke(SmokeState newSmokeState) const;
  void IgniteCar();
  /// The damage step for the current health fraction.
  SmokeState GetSmokeState() const { return currentSmokeState; }

 private:
  bool IsPlayersVehicle() const;
  void FindRoot();
  void OnRootReturn();
  void ClearSmoke();
  void WorsenRelations();
  void DeInitOnExplosion();
  void ReturnRoot();
  Routine CarBurned();

  std::vector<Ref<Component>> ignoreCollisionsInstance;
  bool rootFound = false;
  bool returnHooked = false;
};

class DestroyedCar : public Component {
 public:
  struct StartedTranform {
    Ref<SceneObject> Object;
    Vec3 LocalPosition{0};
    Quat LocalRotation = kQuatIdentity;
  };
  std::vector<Ref<Rigidbody>> LeftWheels, RightWheels;
  float WheelPushStrength = 10;
  std::vector<StartedTranform> startedTranforms;

  void Init();
  /// The wreck goes back to its pool `delay` s later, once out of the camera's view (`kWreckMostInSight` at most),
  /// its wheels back on it.
  void DeInitWithDelay(float delay);

 private:
  void PutWheelsBack();
};

}  // namespace bay
