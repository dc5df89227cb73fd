#pragma once
/// A humanoid character: a damage entity whose body is driven by the character motor, floats at the water surface,
/// drowns, can be made immune to knock-downs by counted grants, and builds the attack request of each step.

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "player/character/attack_state.h"
#include "player/damage/hit_entity.h"

namespace bay {

class AnimationController;
class AudioClip;
class AudioSource;
struct Collision;
class ParticleSystem;
class RagdollDrowning;
class Rigidbody;
class SurfaceSensor;
class WeaponController;
enum class WeaponArchetype;

class Human : public HitEntity {
 public:
  static constexpr float kBehindHitFactor = 2;   ///< A hit from behind counts twice.
  static constexpr float kBehindDot = 0.2f;      ///< Forward against hit direction above this: from behind.
  static constexpr float kBigDynamicFactor = 3;  ///< Big-dynamic collisions count 3 times (not the player).
  static constexpr float kKnockSpeed = 22;       ///< Moved faster than this: knocked down (m/s).
  static constexpr float kSpeedCheckDelay = 2;   ///< The speed check starts this long after enabling (s).
  static constexpr float kQuietFootstepFactor = 4;    ///< A slow pace steps this many times less often.
  static constexpr float kSlowFootstepPace = 0.6f;    ///< At or below this pace the steps slow down.
  static constexpr float kSilentFootstepPace = 0.1f;  ///< At or below this (after slowing) nothing plays.
  static constexpr float kCollisionThresholdExtra = 8;
  static constexpr float kMaxRagdollDamage = 35;  ///< The ragdoll's start speed uses the last damage capped here.
  static constexpr float kRagdollDamageDivisor = 5;
  static constexpr std::string_view kSwimWeaponName = "Fists";  ///< The only weapon held while swimming.

  Ref<bay::AudioSource> AudioSource;                     ///< None: the object's own, found at the first step.
  std::vector<std::shared_ptr<AudioClip>> footsteps;     ///< Played in turn while walking.
  std::vector<std::shared_ptr<AudioClip>> SwimSplashes;  ///< Played in turn while moving in water.
  bool IsSwiming = false;
  bool IsDrowning = false;
  float SwimOffset = -1.6f;  ///< The body floats this far below the water surface (m).
  float SwimLerpMult = 5;    ///< Rate of the float-to-surface easing (1/s).
  float DamagePerDrow = 10;  ///< Water damage per second while drowning.
  Ref<ParticleSystem> WaterEffect;  ///< Foam on the surface round the body in water; optional.
  float DestroyTime = 0;     ///< Above 0: a ragdoll that cannot wake up goes this long after the knock-down (s).
  double DestroyRagdollTime = 0;
  int LayerNumber = 12;  ///< Layer of a fresh ragdoll's bones.
  Ref<SceneObject> rootModel;
  Ref<SceneObject> Ragdoll;          ///< Template of this character's ragdoll (made once, by the player manager).
  Ref<SceneObject> RagdollWakeUper;  ///< Template carrying the wake-up component; none: no wake-up, no knock-down.
  bool IsTransformer = false;        ///< The player is in transformer form.
  float OnCollisionKnockingTreshold = 10;
  Ref<AnimationController> animController;

  void OnCreate() override;
  void Initialization(bool setUpHealth) override;
  void OnPhysicsStep();
  void OnEnable();
  void Drowning(float waterHeight, float multiplier) override;
  /// The base death, then, unless the object lies parked in a pool, the humanoid's own end.
  void OnDie() override;
  /// A final ragdoll (a drowning one in water) when none lies yet, then back to the pool.
  virtual void OnDieSpecific();
  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;

  Rigidbody* MainRigidbody();
  SurfaceSensor* Sensor() const;
  /// Eases the body towards the water surface, `SwimOffset` below it, with bare hands.
  virtual void Swim();
  /// One step of the footstep sounds: on ground or in water, paced by how hard the character moves; a slow walk
  /// steps less often, and standing still is silent.
  virtual void Footsteps();
  /// The attack request of this step, from the current weapon; without a weapon it is neutral.
  const AttackState& UpdateAttackState(bool attack);
  /// Queues an attack on the weapon holder.
  void Attack();
  /// The current weapon's archetype; melee without a holder.
  WeaponArchetype GetWeaponType() const;
  Ref<WeaponController> weaponController;
  const AttackState& CurrentAttackState() const { return attackState; }

  bool RDCollInvul() const { return rdCollInvulCount > 0; }
  void SetRDCollInvul(bool on) { Count(rdCollInvulCount, on); }
  bool RDExpInvul() const { return rdExpInvulCount > 0; }
  void SetRDExpInvul(bool on) { Count(rdExpInvulCount, on); }
  bool RDFullInvul() const { return RDCollInvul() && RDExpInvul(); }
  void SetRDFullInvul(bool on) { SetRDCollInvul(on), SetRDExpInvul(on); }

  /// Speed check: horizontal speed since the last check over `elapsed` seconds; fast movers are knocked down.
  virtual void VelocityCheck(float elapsed);
  /// Whether a fast move knocks this character down now; the speed is measured and the start delay runs either way.
  virtual bool SpeedKnocksDown() const { return true; }
  /// A knock-down by a collision or by moving too fast: a wakeable ragdoll unless immune.
  virtual void OnCollisionSpecific();
  int KnockDowns() const { return knockDowns; }

  /// The collision-contact hook: a hard enough contact hurts and knocks down. A vehicle's blow is its driver's; a
  /// boat's contact is never one.
  void OnCollisionEnter(const Collision& collision);
  virtual bool IgnoresCollision(const Collision& /*collision*/) { return false; }
  /// Replaces the animated body by its ragdoll, posed as the body is; a wakeable one gets up again. A final one is
  /// the death manager's ragdoll for the last damage type when it has one. A drowning one floats at the surface.
  /// A transformer only falls dead, in robot form; otherwise nothing happens and nullptr comes back.
  virtual SceneObject* ReplaceOnRagdoll(bool canWakeUp, bool isDrowning);
  /// A transformer folded into its car.
  bool InCarForm() const;
  SceneObject* CurrentRagdoll() const { return currentRagdoll.Get(); }
  void ClearCurrentRagdoll();
  /// The ragdoll this character uses; the player's comes from the player manager.
  virtual SceneObject* RagdollInstance();
  /// The death manager's ragdoll for the last damage type, taken from its pool, or nullptr when none is set.
  SceneObject* CauseSpecificRagdoll();
  /// The ragdoll lies as a corpse: its bones no longer stand in for the character, and a blast throws it as it
  /// throws any dead body.
  static void LayDead(SceneObject& ragdoll);
  Vec3 VelocityDamage() const { return velocityDamage; }
  /// When set, a ragdoll started now has its bones move off with this velocity in place of the blow's push: the
  /// body's own motion carried on (a hard landing hands over its fall). Set around the knock-down by its caller.
  std::optional<Vec3> CarriedVelocity;
  /// Holds the ragdoll's hips at the water surface `surface` (m): a drowned body floats there.
  void FloatDrownedRagdoll(SceneObject& ragdoll, float surface);

  /// Remote: an outside driver moves the character and the player's own input is skipped.
  bool Remote = false;

 protected:
  static void Count(int& counter, bool on) { counter = on ? counter + 1 : std::max(0, counter - 1); }

  AttackState attackState;
  Ref<Rigidbody> mainRigidbody;
  int rdCollInvulCount = 0;
  int rdExpInvulCount = 0;
  Vec3 lastPosition{0};
  float checkSpeedTimer = 0;
  float slowTimer = 0;
  int knockDowns = 0;
  Ref<SceneObject> currentRagdoll;
  Ref<SceneObject> ownRagdoll;
  Ref<SceneObject> specificRagdoll;  ///< Template of the cause-specific ragdoll in use, taken from its pool.
  Ref<RagdollDrowning> ragdollDrowning;  ///< Holds a drowned ragdoll at the surface; none on land.
  Vec3 velocityDamage{0};
  float timeToClipEnd = 0;
  size_t footstepIndex = 0;
  size_t SplashIndex = 0;

 private:
  void CopyTransformRecurse(Transform& source, Transform& ragdoll);
};

}  // namespace bay
