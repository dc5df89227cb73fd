#include "population/ragdoll/ragdoll_status.h"

#include <algorithm>

#include "combat/entities/entity_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "player/character/human.h"
#include "player/character/player.h"
#include "player/ragdoll/game_stat.h"
#include "player/ragdoll/ragdoll_wake_uper.h"
#include "player/managers/player_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/character_water_sensor.h"
#include "population/ragdoll/ragdoll_mark.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
constexpr float kHipsAboveFeet = 0.95f;  ///< Where a standing figure's hips are above its feet (m).

bool IsSourcedBone(std::string_view name) {
  return std::find(RagdollStatus::SourcedBonesNames.begin(), RagdollStatus::SourcedBonesNames.end(), name) !=
         RagdollStatus::SourcedBonesNames.end();
}
}  // namespace

void RagdollMark::MarkCorpse(SceneObject& ragdollRoot) {
  Transform* hips = GameStat::FindHips(ragdollRoot.transform);
  if (hips && !hips->Owner().Get<RagdollMark>()) hips->Owner().Add<RagdollMark>();
}

HumanoidStatusNPC* RagdollStatus::Owner_() const { return owner.Get(); }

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
  // A ragdoll that carries a get-up stands its owner up through it.
  if (RagdollWakeUper* wake = Owner().Get<RagdollWakeUper>()) {
    wake->Init(newOwner);
    wakeUper = wake;
  }
  SetUpReceivers(newFaction);
  StartWaterSensor();
  RestartWakeCheck();
}

void RagdollStatus::RestartWakeCheck() {
  StopRoutine(wakeCheck);
  if (living && Owner().ActiveInHierarchy()) wakeCheck = StartRoutine(CheckWakeUpAbility());
}

void RagdollStatus::StopGetUp() {
  if (RagdollWakeUper* wake = wakeUper.Get(); wake && !character) wake->Stop();
}

void RagdollStatus::Init(Human& newCharacter, RagdollWakeUper& wake) {
  Initialization(true);
  mainRootObject = Owner();
  EntityManager::Instance().RegisterLivingRagdoll(this);
  owner = nullptr;
  character = newCharacter;
  wakeUper = wake;
  Health.Setup(newCharacter.Health.Current, newCharacter.Health.Max);
  defence = newCharacter.defence;
  faction = newCharacter.faction;
  Dead = false;
  living = true;
  canNotWakeUpSpeed = wake.IsPlayer() ? CanNotWakeUpSpeedPlayer : CanNotWakeUpSpeedNpc;
  CollectBodies();
  SetUpReceivers(faction);
  StartWaterSensor();
  // The wake-up component watches the bones and stands the character up itself.
  StopRoutine(wakeCheck);
}

void RagdollStatus::StartWaterSensor() {
  CharacterWaterSensor* sensor = WaterSensor.Get();
  if (!sensor) return;
  sensor->Init(*this);
  // The root stays where the body fell: the depth is the body's, where the sensor rides on it.
  sensor->DepthFrom = &sensor->Owner();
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
    receiver->Dead = false;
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
    // The receiver stays on its bone for the ragdoll's next use; without a status it ignores everything, and a
    // shot or a sight that meets the bone finds a dead body, not someone to fight.
    receiver->RdStatus = nullptr;
    receiver->Dead = true;
  }
  damageRecievers.clear();
  rigidbodies.clear();
  character = nullptr;
  wakeUper = nullptr;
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
  if (RagdollWakeUper* wake = wakeUper.Get(); wake && owner && !character) {
    wake->SetRagdollWakeUpStatus(true);
    if (wake->CurrentState == RagdollState::BlendToAnim) return;
  }
  SceneObject* hips = Owner().FindChild(HumanoidStatusNPC::HipsPath);
  Vec3 at = hips ? hips->transform.Position() : GetTransform().Position();
  at.y -= kHipsAboveFeet;
  StandUp(at);
}

void RagdollStatus::StandUp(const Vec3& at, const Quat* rotation) {
  HumanoidStatusNPC* status = owner.Get();
  StopGetUp();
  living = false;
  owner = nullptr;
  DeInit();
  if (status && !status->Dead) {
    SceneObject& body = status->Owner();
    body.transform.SetPosition(at);
    if (rotation) body.transform.SetRotation(*rotation);
    const float health = Health.Current;
    body.SetActive(true);
    status->Health.Setup(health, status->Health.Max);
    status->ForgetRagdoll(Owner());
  }
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner())) pools->ReturnToPool(&Owner());
}

void RagdollStatus::EndAsDead(float destroyTime) {
  StopGetUp();
  living = false;
  owner = nullptr;
  DeInit();
  // Every bone of the corpse is a dead body's, also on a ragdoll that never lay alive.
  std::vector<RagdollDamageReciever*> bones;
  Owner().GetAllInChildren<RagdollDamageReciever>(bones, true);
  for (RagdollDamageReciever* bone : bones) bone->Dead = true;
  RagdollMark::MarkCorpse(Owner());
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
  StopGetUp();
  living = false;
  owner = nullptr;
  StopRoutine(wakeCheck);
  DeInit();
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner())) pools->ReturnToPool(&Owner());
}

void RagdollStatus::DieAfter(float delay) {
  if (living && owner && Owner().ActiveInHierarchy()) StartRoutine(DieAfterRoutine(delay));
}

Routine RagdollStatus::DieAfterRoutine(float delay) {
  co_await Seconds(delay);
  DieUncredited();
}

void RagdollStatus::DieUncredited() {
  HumanoidStatusNPC* status = living ? owner.Get() : nullptr;
  if (!status || status->Dead || Dead) return;
  Dead = true;
  EntityManager::Instance().MarkKilled(this);
  // Whoever knocked the body down earlier did not kill it: no kill, no crime, no mission count for him.
  LastHitOwner = nullptr;
  status->LastHitOwner = nullptr;
  status->Health.Current = 0;
  // The owner's death ends this ragdoll as its corpse, which lies for the owner's destroy time.
  status->OnDie();
}

void RagdollStatus::OnHit(DamageType damageType, HitEntity* attacker, float damage, const Vec3& hitPos,
                          const Vec3& hitVector, float defenceReduction) {
  if (HumanoidStatusNPC* status = owner.Get()) status->KilledByAbillity = KilledByAbillity;
  if (Human* human = character.Get()) human->KilledByAbillity = KilledByAbillity;
  const bool wasDead = Dead;
  Ref<RagdollStatus> self(this);
  HitEntity::OnHit(damageType, attacker, damage, hitPos, hitVector, defenceReduction);
  // A lying character loses what its body loses; an NPC's body keeps it until it gets up.
  if (!self || wasDead || !living) return;
  if (Human* human = character.Get(); human && !human->Dead) human->Health.Change(-LastDamage);
  // A townsperson hit while the get-up plays goes down again (the blend into it is not stopped).
  if (RagdollWakeUper* wake = wakeUper.Get(); wake && owner && wake->CurrentState == RagdollState::Animated)
    wake->SetRagdollWakeUpStatus(false);
}

void RagdollStatus::OnDie() {
  if (Dead) return;
  HumanoidStatusNPC* status = owner.Get();
  Human* human = character.Get();
  if (!status && !human) {
    HitEntity::OnDie();
    return;
  }
  // The lying body stands in for its owner: the death is the owner's, announced once as it dies below. Announced
  // here as well, one kill would count twice for the kill chain, the achievements and the missions.
  Dead = true;
  EntityManager::Instance().MarkKilled(this);
  if (human) {
    // The character's own death flow takes the body over from here.
    living = false;
    character = nullptr;
    human->KilledByAbillity = KilledByAbillity;
    if (!human->Dead) human->Die(LastHitOwner.Get());
    return;
  }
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
  // A townsperson's rig and the hero's name their hips alike under the rig's root.
  Transform* hipsBone = GameStat::FindHips(Owner().transform);
  if (Rigidbody* hipsBody = hipsBone ? hipsBone->Owner().Get<Rigidbody>() : nullptr) {
    RagdollDrowning* floating = Owner().Get<RagdollDrowning>();
    if (!floating) floating = &Owner().Add<RagdollDrowning>();
    floating->Init(*hipsBody, waterDepth);
  }
}

void RagdollStatus::OnDisable() {
  StopRoutine(wakeCheck);
  CancelInvoke();
  // Sent home from outside (a sweep round the player) while its owner still lay in it: the owner goes too.
  HumanoidStatusNPC* status = living ? owner.Get() : nullptr;
  StopGetUp();
  living = false;
  owner = nullptr;
  DeInit();
  if (!status) return;
  status->ForgetRagdoll(Owner());
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(status->Owner()))
    pools->ReturnToPool(&status->Owner());
}

// ---- Floating ----

void RagdollDrowning::Init(Rigidbody& hipsBody, float hight) {
  waterHight = hight;
  isInit = true;
  hips = hipsBody;
  hipsBody.SetVelocity(kVec3Zero);
}

bool RagdollDrowning::PlayerSees() const {
  PlayerManager* players = PlayerManager::Instance();
  Player* player = players ? players->Player.Get() : nullptr;
  if (!player) return true;
  const Vec3 eyes = PlayerManager::ShootPoint(*player);
  const float reach = players->PlayerSignlineRadius > 0 ? players->PlayerSignlineRadius : kSightRadius;
  if (Length(GetTransform().Position() - eyes) > reach) return false;
  return PlayerManager::SignlineClear(eyes, GetTransform().Position(), reach, players->PlayerSignlineMask);
}

void RagdollDrowning::OnPhysicsStep() {
  Rigidbody* body = hips.Get();
  if (!isInit || !body) return;
  if (!PlayerSees()) {
    if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner())) pools->ReturnToPool(&Owner());
    return;
  }
  const float dt = Time::Delta();
  Vec3 at = body->Position();
  body->AddForce(kVec3Up * (kFloatingForce * (waterHight - at.y)));
  Vec3 v = body->Velocity();
  v.x = std::clamp(v.x, -ClampVelocity, ClampVelocity);
  v.z = std::clamp(v.z, -ClampVelocity, ClampVelocity);
  body->SetVelocity(v);
  Vec3 w = body->AngularVelocity();
  w.y = 0;
  body->SetAngularVelocity(w);
  at.y += (waterHight - at.y) * std::min(std::max(dt, 0.0f), 1.0f);
  body->GetTransform().SetPosition(at);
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
  // Ground and walls count only while the body lies loose, not while it blends back into its get-up or plays it.
  if (RagdollWakeUper* wake = status->wakeUper.Get(); wake && wake->CurrentState != RagdollState::Ragdolled) {
    // The get-up moves the bones through the ground it lies on: nothing that stands still hurts them then, on
    // whatever layer it lies.
    if (!collision.collider->AttachedRigidbody()) return;
    static const int statics[] = {LayerNames::NameToLayer("Terrain"), LayerNames::NameToLayer("SimpleStaticObject"),
                                  LayerNames::NameToLayer("ComplexStaticObject")};
    for (int layer : statics)
      if (layer >= 0 && other.layer == layer) return;
  }
  if (collision.contacts.empty()) return;
  const ContactPoint& contact = collision.contacts.front();
  const float h = Dot(collision.relativeVelocity, contact.normal);
  if (std::abs(h) < kCollisionThreshold) return;
  if (faction == Faction::Player && other.layer == kVehicleLayer) return;
  // A car that runs over the lying body is its driver's blow, as it is to one standing: his crime, his kill.
  const DrivableVehicle* vehicle = other.GetInParent<DrivableVehicle>();
  HitEntity* driver = vehicle ? vehicle->CurrentDriver.Get() : nullptr;
  status->OnHit(DamageType::Collision, driver, h, contact.point, Normalize(contact.normal), 0);
}

}  // namespace bay
