#include "population/ragdoll/ragdoll_status.h"

#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "population/npc/base_npc.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

namespace {
constexpr float kHipsAboveFeet = 0.95f;  ///< Where a standing figure's hips are above its feet (m).
}  // namespace

void RagdollStatus::CollectBodies() {
  if (!rigidbodies.empty()) return;
  std::vector<Rigidbody*> found;
  Owner().GetAllInChildren<Rigidbody>(found, true);
  for (Rigidbody* body : found) rigidbodies.emplace_back(body);
}

void RagdollStatus::Init(HumanoidStatusNPC& newOwner, float maxHp, float currentHp, const Defence& newDefence,
                         Faction newFaction) {
  Initialization(true);
  owner = &newOwner;
  Health.Setup(currentHp, maxHp);
  defence = newDefence;
  faction = newFaction;
  Dead = false;
  living = true;
  CollectBodies();
  StopRoutine(wakeCheck);
  if (Owner().ActiveInHierarchy()) wakeCheck = StartRoutine(CheckWakeUpAbility());
}

bool RagdollStatus::AtRest() const {
  for (const auto& body : rigidbodies)
    if (body && Length(body->Velocity()) > kNpcRestSpeed) return false;
  return true;
}

Routine RagdollStatus::CheckWakeUpAbility() {
  co_await Seconds(kCheckPeriod);
  while (!AtRest()) co_await Seconds(kCheckPeriod);
  WakeUp();
}

void RagdollStatus::WakeUp() {
  HumanoidStatusNPC* status = owner.Get();
  living = false;
  owner = nullptr;
  if (status && !status->Dead) {
    SceneObject& body = status->Owner();
    SceneObject* hips = Owner().FindChild(HumanoidStatusNPC::HipsPath);
    Vec3 at = hips ? hips->transform.Position() : GetTransform().Position();
    at.y -= kHipsAboveFeet;
    body.transform.SetPosition(at);
    const float health = Health.Current;
    body.SetActive(true);
    status->Health.Setup(health, status->Health.Max);
    status->ForgetRagdoll(Owner());
  }
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner())) pools->ReturnToPool(&Owner());
}

void RagdollStatus::EndAsDead(float destroyTime) {
  living = false;
  owner = nullptr;
  StopRoutine(wakeCheck);
  CancelInvoke();
  if (destroyTime > 0) {
    Ref<SceneObject> self(&Owner());
    Invoke("ReturnCorpse", destroyTime, [self] {
      if (PoolManager* pools = PoolManager::TryInstance(); self && pools && pools->IsInUse(*self))
        pools->ReturnToPool(self.Get());
    });
  }
}

void RagdollStatus::Abandon() {
  if (HumanoidStatusNPC* status = owner.Get()) status->ForgetRagdoll(Owner());
  living = false;
  owner = nullptr;
  StopRoutine(wakeCheck);
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner())) pools->ReturnToPool(&Owner());
}

void RagdollStatus::OnHit(DamageType damageType, HitEntity* attacker, float damage, const Vec3& hitPos,
                          const Vec3& hitVector, float defenceReduction) {
  if (HumanoidStatusNPC* status = owner.Get()) status->KilledByAbillity = KilledByAbillity;
  HitEntity::OnHit(damageType, attacker, damage, hitPos, hitVector, defenceReduction);
}

void RagdollStatus::OnDie() {
  if (Dead) return;
  HitEntity::OnDie();
  HumanoidStatusNPC* status = owner.Get();
  if (!status) return;
  status->KilledByAbillity = KilledByAbillity;
  // The owner's death ends this ragdoll as its corpse (its `OnDie` finds it in use and still living).
  status->Die(LastHitOwner.Get());
}

void RagdollStatus::OnDisable() {
  StopRoutine(wakeCheck);
  CancelInvoke();
}

}  // namespace bay
