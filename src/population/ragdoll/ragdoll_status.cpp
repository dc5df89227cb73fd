#include "population/ragdoll/ragdoll_status.h"

#include <algorithm>

#include "combat/entities/entity_manager.h"
#include "platform/core/scene_object.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "population/npc/base_npc.h"
#include "runtime/pools/pool_manager.h"

namespace bay {

namespace {
constexpr float kHipsAboveFeet = 0.95f;  ///< Where a standing figure's hips are above its feet (m).

bool IsSourcedBone(std::string_view name) {
  return std::find(RagdollStatus::SourcedBonesNames.begin(), RagdollStatus::SourcedBonesNames.end(), name) !=
         RagdollStatus::SourcedBonesNames.end();
}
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
  mainRootObject = Owner();
  EntityManager::Instance().RegisterLivingRagdoll(this);
  owner = &newOwner;
  canNotWakeUpSpeed = CanNotWakeUpSpeedNpc;
  Health.Setup(currentHp, maxHp);
  defence = newDefence;
  faction = newFaction;
  Dead = false;
  living = true;
  CollectBodies();
  SetUpReceivers(newFaction);
  StopRoutine(wakeCheck);
  if (Owner().ActiveInHierarchy()) wakeCheck = StartRoutine(CheckWakeUpAbility());
}

void RagdollStatus::SetUpReceivers(Faction newFaction) {
  damageRecievers.clear();
  PoolManager* pools = PoolManager::TryInstance();
  for (const Ref<Rigidbody>& ref : rigidbodies) {
    Rigidbody* body = ref.Get();
    if (!body || !IsSourcedBone(body->Owner().name)) continue;
    SceneObject& bone = body->Owner();
    RagdollDamageReciever* receiver = bone.Get<RagdollDamageReciever>();
    if (!receiver) receiver = &bone.Add<RagdollDamageReciever>();
    damageRecievers.emplace_back(receiver);
    receiver->RdStatus = this;
    receiver->faction = newFaction;
    receiver->SetNPCShootVectorOffset(kVec3Zero);
    receiver->rigidBody = body;
    receiver->rootParent = Owner();
    receiver->DamageMultiplier = bone.name == HeadName ? HeadDamageMultiplier : DefaultDamageMultiplier;
    if (bone.name != ChestName || !BoneSource) continue;
    SceneObject* sensor = pools ? pools->GetFromPool(*BoneSource) : nullptr;
    // Without a sensor the set-up stops here, as the bones after the chest have nothing to report to.
    if (!sensor) break;
    sensor->SetParent(&bone, false);
    sensor->transform.SetLocalPosition(kVec3Zero);
    sensor->transform.SetLocalRotation(kQuatIdentity);
    receiver->RecieverSensor = sensor;
  }
}

void RagdollStatus::DeInit() {
  PoolManager* pools = PoolManager::TryInstance();
  for (const Ref<RagdollDamageReciever>& ref : damageRecievers) {
    RagdollDamageReciever* receiver = ref.Get();
    if (!receiver) continue;
    if (SceneObject* sensor = receiver->RecieverSensor.Get(); sensor && pools && pools->IsInUse(*sensor))
      pools->ReturnToPool(sensor);
    receiver->RecieverSensor = nullptr;
    // The receiver stays on its bone for the ragdoll's next use; without a status it ignores everything.
    receiver->RdStatus = nullptr;
  }
  damageRecievers.clear();
  rigidbodies.clear();
  EntityManager::Instance().UnregisterRagdoll(this);
}

void RagdollStatus::ApplyForce(Rigidbody& appliedBodyPart, const Vec3& force) {
  for (const Ref<Rigidbody>& ref : rigidbodies) {
    Rigidbody* body = ref.Get();
    if (!body) continue;
    body->AddForce(body == &appliedBodyPart ? force * ToSpecificBodyForceCounter : force, ForceMode::VelocityChange);
  }
}

bool RagdollStatus::AtRest() const {
  bool any = false;
  for (const Ref<RagdollDamageReciever>& ref : damageRecievers)
    if (const RagdollDamageReciever* receiver = ref.Get()) {
      any = true;
      if (receiver->Magnitude() > canNotWakeUpSpeed) return false;
    }
  if (any) return true;
  for (const auto& body : rigidbodies)
    if (body && Length(body->Velocity()) > canNotWakeUpSpeed) return false;
  return true;
}

Routine RagdollStatus::CheckWakeUpAbility() {
  co_await Seconds(BeginCheckWakeUpAbilityTime);
  while (!AtRest()) co_await Seconds(kCheckPeriod);
  WakeUp();
}

void RagdollStatus::WakeUp() {
  HumanoidStatusNPC* status = owner.Get();
  living = false;
  owner = nullptr;
  DeInit();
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
  DeInit();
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
  DeInit();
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

void RagdollStatus::Drowning(float waterDepth, float drowningDamageCounter) {
  (void)waterDepth;
  (void)drowningDamageCounter;
  if (Dead) return;
  // Deep water ends a living ragdoll at once; its bones stop where they are and the corpse floats.
  std::vector<Ref<Rigidbody>> bodies = rigidbodies;
  OnDie();
  for (const Ref<Rigidbody>& ref : bodies)
    if (Rigidbody* body = ref.Get()) {
      body->SetVelocity(kVec3Zero);
      body->SetAngularVelocity(kVec3Zero);
    }
}

void RagdollStatus::OnDisable() {
  StopRoutine(wakeCheck);
  CancelInvoke();
  // Sent home from outside (a sweep round the player) while its owner still lay in it: the owner goes too.
  HumanoidStatusNPC* status = living ? owner.Get() : nullptr;
  living = false;
  owner = nullptr;
  DeInit();
  if (!status) return;
  status->ForgetRagdoll(Owner());
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(status->Owner()))
    pools->ReturnToPool(&status->Owner());
}

// ---- The bones ----

Rigidbody* RagdollDamageReciever::BodyPartRigidbody() const { return rigidBody.Get(); }

float RagdollDamageReciever::Magnitude() const {
  const Rigidbody* body = rigidBody.Get();
  return body ? Length(body->Velocity()) : 0.0f;
}

void RagdollDamageReciever::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos,
                                  const Vec3& hitVector, float defenceReduction) {
  RagdollStatus* status = RdStatus.Get();
  if (!status) return;
  Ref<RagdollDamageReciever> self(this);
  status->OnHit(damageType, owner, damage * DamageMultiplier, hitPos, hitVector, defenceReduction);
  if (!self) return;
  // The push follows the weapon's own damage, not the bone's multiple of it.
  if (Rigidbody* body = rigidBody.Get(); body && RdStatus)
    RdStatus->ApplyForce(*body, Normalize(hitVector) * std::min(damage, MaxVelocityCounter) / AppliedForceReducer);
  SpecifficEffect(hitPos);
}

void RagdollDamageReciever::OnCollisionEnter(const Collision& collision) {
  RagdollStatus* status = RdStatus.Get();
  if (!status || !collision.collider) return;
  SceneObject& other = collision.collider->Owner();
  if (SceneObject* root = rootParent.Get(); root && (&other == root || other.transform.IsChildOf(root->transform)))
    return;
  // Ground and walls count only while the body lies loose; an NPC's ragdoll has no blend back into animation,
  // so while it lives it always does, and only the impact speed below decides.
  if (collision.contacts.empty()) return;
  const ContactPoint& contact = collision.contacts.front();
  const float h = Dot(collision.relativeVelocity, contact.normal);
  if (std::abs(h) < kCollisionThreshold) return;
  if (faction == Faction::Player && other.layer == kVehicleLayer) return;
  status->OnHit(DamageType::Collision, nullptr, h, contact.point, Normalize(contact.normal), 0);
}

}  // namespace bay
