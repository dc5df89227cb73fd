#pragma once

#include <vector>

#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "player/damage/hit_entity.h"

namespace bay {

class HumanoidStatusNPC;
class Rigidbody;

/// The life of a knocked-down NPC's ragdoll: it takes the hits while the body is away, and once every bone has
/// come to rest it stands the NPC up again where its hips lie, with the health left.
class RagdollStatus : public HitEntity {
 public:
  static constexpr float kCheckPeriod = 1;      ///< s between rest checks.
  static constexpr float kNpcRestSpeed = 0.1f;  ///< Every bone slower than this counts as at rest (units/s).

  /// Starts the living ragdoll of `owner` with its health, defence and faction.
  void Init(HumanoidStatusNPC& owner, float maxHp, float currentHp, const Defence& newDefence, Faction newFaction);
  /// The owner died: the ragdoll stays down as a corpse and goes home after `destroyTime` (none when <= 0).
  void EndAsDead(float destroyTime);
  /// Stands the owner up at the hips and sends the ragdoll home.
  void WakeUp();
  /// Sends the ragdoll home with no death, for an owner pooled while knocked down.
  void Abandon();

  bool IsLiving() const { return living; }
  HumanoidStatusNPC* Owner_() const { return owner.Get(); }
  /// Whether every bone moves slower than `kNpcRestSpeed`.
  bool AtRest() const;

  void OnHit(DamageType damageType, HitEntity* attacker, float damage, const Vec3& hitPos, const Vec3& hitVector,
             float defenceReduction) override;
  void OnDie() override;
  void OnDisable();

 private:
  Routine CheckWakeUpAbility();
  void CollectBodies();

  Ref<HumanoidStatusNPC> owner;
  std::vector<Ref<Rigidbody>> rigidbodies;
  RoutineHandle wakeCheck;
  bool living = false;
};

}  // namespace bay
