#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "player/damage/hit_entity.h"

namespace bay {

class CharacterWaterSensor;
class Human;
class HumanoidStatusNPC;
class RagdollWakeUper;
class RagdollDamageReciever;
class Rigidbody;
struct Collision;

/// The life of a knocked-down NPC's ragdoll: it takes the hits while the body is away, through a damage receiver
/// on each of seven main bones (the head five times as hard), pushes the bones a shot strikes, and once every
/// bone with a receiver has come to rest it stands the NPC up again where its hips lie, with the health left.
class RagdollStatus : public HitEntity {
 public:
  static constexpr float kCheckPeriod = 1;      ///< s between rest checks.
  static constexpr float CheckWakeUpAbilityPeriod = kCheckPeriod;
  static constexpr float BeginCheckWakeUpAbilityTime = 1;  ///< s from the knock-down to the first rest check.
  static constexpr float kNpcRestSpeed = 0.1f;  ///< Every bone slower than this counts as at rest (units/s).
  static constexpr float CanNotWakeUpSpeedNpc = kNpcRestSpeed;
  static constexpr float CanNotWakeUpSpeedPlayer = 0.3f;
  static constexpr float HeadDamageMultiplier = 5;
  static constexpr float DefaultDamageMultiplier = 1;
  static constexpr float ToSpecificBodyForceCounter = 1.5f;  ///< The struck bone is pushed this much harder.
  static constexpr std::string_view HeadName = "head";
  static constexpr std::string_view ChestName = "chest";
  /// The bones that get damage receivers, in this order.
  static constexpr std::array<std::string_view, 7> SourcedBonesNames = {"hips",   "head",   "chest",  "upper_arm.L",
                                                                         "upper_arm.R", "shin.L", "shin.R"};

  Ref<SceneObject> BoneSource;  ///< Template of the sensor object put on the chest; none puts nothing there.
  Ref<CharacterWaterSensor> WaterSensor;  ///< Finds deep water under the lying body, or none.
  std::vector<Ref<RagdollDamageReciever>> damageRecievers;
  float canNotWakeUpSpeed = kNpcRestSpeed;
  Ref<SceneObject> mainRootObject;
  /// The component that plays the get-up; none for a ragdoll without one (an NPC's then stands up at once).
  Ref<RagdollWakeUper> wakeUper;

  /// Starts the living ragdoll of `owner` with its health, defence and faction.
  void Init(HumanoidStatusNPC& owner, float maxHp, float currentHp, const Defence& newDefence, Faction newFaction);
  /// Starts the living ragdoll of a character whose wake-up component stands it up again (the player): hits on
  /// the bones cost the character the same health, and a death on the ground is the character's.
  void Init(Human& character, RagdollWakeUper& wake);
  /// The owner died: the ragdoll stays down as a corpse and goes home after `destroyTime` (none when <= 0).
  void EndAsDead(float destroyTime);
  /// Gets the owner up: through the get-up of the ragdoll's wake-up component when it has one, else at once, at the
  /// hips.
  void WakeUp();
  /// Stands the owner up with its feet at `at` (and turned to `rotation` when given) and sends the ragdoll home.
  void StandUp(const Vec3& at, const Quat* rotation = nullptr);
  /// Watches the bones again from now, for a body thrown back down while it got up.
  void RestartWakeCheck();
  /// Sends the ragdoll home with no death, for an owner pooled while knocked down.
  void Abandon();
  /// Ends the lying owner as dead after `delay` s of game time, for a clean-up round the player: the death is
  /// reported as any other, but nobody's blow caused it, so it is credited to nobody. An owner that gets up in
  /// between is spared.
  void DieAfter(float delay);
  /// Parts from the receivers (they stay on the bones for the next use), forgets the bodies and leaves the
  /// registry of living ragdolls.
  void DeInit();
  /// Every bone gets `force` as a change of velocity, the struck one 1.5 times as much.
  void ApplyForce(Rigidbody& appliedBodyPart, const Vec3& force);

  bool IsLiving() const { return living; }
  HumanoidStatusNPC* Owner_() const;
  /// Whether every bone with a receiver (every bone, before receivers exist) moves slower than the rest speed.
  bool AtRest() const;

  void OnHit(DamageType damageType, HitEntity* attacker, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  void OnDie() override;
  void Drowning(float waterDepth, float drowningDamageCounter) override;
  void OnDisable();

 private:
  Routine CheckWakeUpAbility();
  Routine DieAfterRoutine(float delay);
  void DieUncredited();
  void StopGetUp();
  void CollectBodies();
  void SetUpReceivers(Faction newFaction);
  void StartWaterSensor();

  Ref<HumanoidStatusNPC> owner;
  Ref<Human> character;
  std::vector<Ref<Rigidbody>> rigidbodies;
  RoutineHandle wakeCheck;
  bool living = false;
};

/// One ragdoll bone's share of the ragdoll's life: hits on the bone reach its status, times the bone's
/// multiplier, and push the bones; hard impacts on the bone hurt the status by the impact speed.
class RagdollDamageReciever : public HitEntity {
 public:
  static constexpr float kCollisionThreshold = 6;  ///< Impact speed along the normal below which nothing happens.
  static constexpr float MaxVelocityCounter = 15;  ///< Damage above this pushes no harder.
  static constexpr float AppliedForceReducer = 20;
  static constexpr int kVehicleLayer = 13;         ///< Never hurts a player's ragdoll.

  Ref<RagdollStatus> RdStatus;
  Ref<SceneObject> RecieverSensor;  ///< The chest's sensor object, or none.
  Ref<Rigidbody> rigidBody;
  Ref<SceneObject> rootParent;
  float DamageMultiplier = 1;

  float Magnitude() const;
  Rigidbody* BodyPartRigidbody() const;

  void OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  void OnDie() override {}
  void OnCollisionEnter(const Collision& collision);
};

/// Keeps a drowned body afloat: its hips are drawn to the water's height and held from drifting, and it goes back
/// to its pool once the player no longer sees it.
class RagdollDrowning : public Component {
 public:
  static constexpr float kFloatingForce = 1100;  ///< N per metre below the water's height.
  static constexpr float ClampVelocity = 0.5f;   ///< Horizontal drift (m/s) at most.
  static constexpr float kSightRadius = 50;      ///< The player sees no further (m).

  float waterHight = 0;
  Ref<Rigidbody> hips;
  bool isInit = false;

  void Init(Rigidbody& hipsBody, float hight);
  void OnPhysicsStep();
  void OnDisable() { isInit = false; }

 private:
  bool PlayerSees() const;
};

}  // namespace bay
