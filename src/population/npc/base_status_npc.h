#pragma once

#include <memory>
#include <string>

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "player/damage/hit_entity.h"
#include "runtime/pools/i_initable.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class BaseNPC;
class CharacterWaterSensor;
class SceneObject;
struct Collision;

/// An NPC's life: takes hits, turns hard impacts and shoves into knock-downs, alarms its shell and sends the body
/// home when it dies.
class BaseStatusNPC : public HitEntity, public IInitable {
 public:
  static constexpr float AlarmShoutRange = 20;                    ///< Radius of the alarm raised when hit (units).
  static constexpr float OnBackCollisionRelativeForceCouter = 2;  ///< Impact factor for a hit from behind.
  static constexpr float MinVelocityToFall = 8;                   ///< Shove speed that knocks down (units/s).
  static constexpr float CheckSpeedTime = 2;                      ///< s after activation before shoves count.
  static constexpr float MinPlayerHealthProcentForHealthPack = 0.25f;
  static constexpr float kBigDynamicImpactFactor = 1.8f;
  static constexpr float kBackHitDot = 0.2f;     ///< Forward · impact direction above this is a hit from behind.
  static constexpr float kMinImpactDamage = 12;  ///< Impacts weaker than this are ignored.
  static constexpr float kSlowUpdatePeriod = 1;  ///< s.

  Ref<BaseNPC> Shell;

  void OnCreate() override;
  void OnEnable();
  void OnPhysicsStep();
  void OnCollisionEnter(const Collision& collision);

  void Init() override;
  void DeInit() override;
  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  void OnDie() override;
  virtual void OnStatusAlarm(HitEntity* disturber);
  /// The impact damage of a collision; below `kMinImpactDamage` in size it is ignored.
  float ImpactDamage(const Collision& collision) const;
  virtual void OnCollisionSpecific(const Collision* collision) { (void)collision; }
  virtual void DropPickup() {}

 protected:
  void VelocityCheck();
  /// Whether the body is still out of its pool (a fatal hit may already have sent it home).
  bool BodyInUse() const;

  std::shared_ptr<SlowUpdateProc> slowUpdateProc;  ///< Remade by each copy's `OnCreate`.
  Vec3 lastPosition{0};
  float checkSpeedTimer = 0;
};

/// A humanoid NPC's life: on top of the base it swaps the animated body for a pooled physics ragdoll, alive to
/// get up again or dead.
class HumanoidStatusNPC : public BaseStatusNPC {
 public:
  static constexpr float AlarmShoutRange = 20;  ///< Radius of the alarm raised when hit (m).
  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  /// One step to the body's right: a health pack while the player is badly hurt, else money (none in the robot game,
  /// whose robots drop energy with their guns).
  void DropPickup() override;
  static constexpr float HealthPackHealthShare = 0.25f;  ///< Player's health share at or below which a pack drops.
  static constexpr float DeductedHpForDrowning = 12;
  static constexpr float VelocityTreshold = 30;
  static constexpr float VelocityReduction = 5;
  static constexpr const char* HipsPath = "metarig/hips";

  bool Ragdollable = true;
  Ref<CharacterWaterSensor> WaterSensor;  ///< Tells the body when it stands in deep water.
  Ref<SceneObject> Ragdoll;       ///< Template of the ragdoll body.
  float RagdollDestroyTime = 10;  ///< s a dead ragdoll lies before going home; 0 or less keeps it.
  float LastWaterHeight = 0;

  void Init() override;
  void DeInit() override;
  void OnDie() override;
  void Drowning(float waterHeight, float drowningDamageCounter) override;
  void OnCollisionSpecific(const Collision* collision) override;

  SceneObject* ReplaceOnRagdoll(bool canWakeUp);
  SceneObject* ReplaceOnRagdoll(bool canWakeUp, const Vec3& forceVector);
  SceneObject* ReplaceOnRagdoll(float health) { return ReplaceOnRagdoll(health > 0); }
  SceneObject* GetRagdollHips() const;
  SceneObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
  /// Called by the living ragdoll when it gets up or dies; forgets it only while it is still the one in use.
  void ForgetRagdoll(const SceneObject& ragdoll);

 private:
  void CopyTransformRecurse(const Transform& model, SceneObject& ragdoll);

  Ref<SceneObject> currentRagdoll;
  Vec3 ragdollStartVelocity{0};
  bool isDeadHandled = false;
};

}  // namespace bay
