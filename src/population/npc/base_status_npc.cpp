/*
 * Turns hits, collisions and sudden movement into an NPC's knock-down or death. A hard impact
 * becomes a hit and, if the body is still in use, goes on to OnCollisionSpecific, where the
 * humanoid swaps its animated body for a pooled ragdoll. Death uses the same swap with a ragdoll
 * that stays down, then drops a pickup and returns the body to its pool. The link to the current
 * ragdoll ties the two bodies together: while it is set no second swap happens, and it is cleared
 * through ForgetRagdoll or DeInit.
 */
#include "population/npc/base_status_npc.h"

#include <algorithm>
#include <stdexcept>

#include "platform/animation/animator.h"
#include "platform/physics/layer_names.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "combat/entities/entity_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_die_manager.h"
#include "player/ragdoll/ragdoll_placement.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/character_water_sensor.h"
#include "population/ragdoll/ragdoll_mark.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {

void BaseStatusNPC::OnCreate() {
  HitEntity::OnCreate();
  slowUpdateProc = std::make_shared<SlowUpdateProc>([this] { VelocityCheck(); }, kSlowUpdatePeriod);
  Shell = Owner().Get<BaseNPC>();
}

void BaseStatusNPC::OnEnable() {
  // A body fresh from the pool has just jumped to its spawn point; measuring from here keeps that
  // jump from looking like a shove.
  lastPosition = GetTransform().Position();
  checkSpeedTimer = CheckSpeedTime;
}

void BaseStatusNPC::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void BaseStatusNPC::Init() { Initialization(true); }

void BaseStatusNPC::DeInit() {}

bool BaseStatusNPC::BodyInUse() const {
  // Without a pool manager, or for a body the pools know no prefab of, there is no pool it could
  // have gone back to, so it counts as in use.
  PoolManager* pools = PoolManager::TryInstance();
  return !pools || !pools->PrefabOf(&Owner()) || pools->IsInUse(Owner());
}

void BaseStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos,
                          const Vec3& hitVector, float defenceReduction) {
  HitEntity::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void BaseStatusNPC::OnStatusAlarm(HitEntity* disturber) {
  if (BaseNPC* shell = Shell.Get()) shell->OnAlarm(disturber);
}

float BaseStatusNPC::ImpactDamage(const Collision& collision) const {
  if (collision.contacts.empty()) return 0;
  // Only the speed along the contact normal counts, so a glancing blow is weak. At 10 units/s
  // straight on, a plain object stays under 12 and gives 0, one on the BigDynamic layer gives 18,
  // and the same from behind gives 36.
  float h = Dot(collision.relativeVelocity, collision.contacts.front().normal);
  if (collision.object && collision.object->layer == LayerNames::NameToLayer("BigDynamic")) h *= kBigDynamicImpactFactor;
  // A dot product above 0.2 covers directions up to about 78 degrees off the body's forward, so
  // many slanting blows are doubled too.
  if (Dot(GetTransform().Forward(), Normalize(collision.relativeVelocity)) > kBackHitDot)
    h *= OnBackCollisionRelativeForceCouter;
  return std::abs(h) < kMinImpactDamage ? 0 : h;
}

void BaseStatusNPC::OnCollisionEnter(const Collision& collision) {
  const float h = ImpactDamage(collision);
  // Zero also covers a collision without contacts, so the first contact read below exists.
  if (h == 0) return;
  // Whoever drives the car that struck the body is the one who hurt it: his crime, his kill.
  const VehicleStatus* vehicle = collision.object ? collision.object->GetInParent<VehicleStatus>() : nullptr;
  // With no driver the hit has no owner, and the humanoid's OnHit then raises no alarm and reports
  // no attack by the player.
  HitEntity* driver = vehicle ? vehicle->GetVehicleDriver() : nullptr;
  OnHit(DamageType::Collision, driver, h, collision.contacts.front().point,
        Normalize(collision.contacts.front().normal), 0);
  // A fatal impact has already sent the body home with its corpse; a second ragdoll would lie at the pool.
  if (!BodyInUse() || !Owner().ActiveSelf()) return;
  OnCollisionSpecific(&collision);
}

void BaseStatusNPC::VelocityCheck() {
  Vec3 now = GetTransform().Position();
  Vec3 moved = now - lastPosition;
  // Height is left out, so falling or riding a lift is no shove.
  moved.y = 0;
  const float elapsed = slowUpdateProc->DeltaTime();
  // Moving 9 units in 1 s gives 9, which is above 8 and knocks the body down; an elapsed time of
  // zero gives 0 instead of a division by zero.
  const float speed = elapsed > 0 ? Length(moved) / elapsed : 0;
  // Stored before the timer's early return, so the first check after the wait measures one slow
  // step and not the whole wait.
  lastPosition = now;
  if (checkSpeedTimer > 0) {
    checkSpeedTimer -= elapsed;
    return;
  }
  if (speed > MinVelocityToFall) OnCollisionSpecific(nullptr);
}

void BaseStatusNPC::OnDie() {
  if (Dead) return;
  // The shared death handling may take this object with it, so the reference is tested before
  // another member is touched.
  Ref<BaseStatusNPC> self(this);
  HitEntity::OnDie();
  if (!self) return;
  // The drop point is worked out from the body's position, so it must come before the body goes
  // home.
  DropPickup();
  if (PoolManager* pools = PoolManager::TryInstance(); pools && pools->IsInUse(Owner())) pools->ReturnToPool(&Owner());
}

// --- humanoid ---

void HumanoidStatusNPC::Init() {
  BaseStatusNPC::Init();
  if (CharacterWaterSensor* sensor = WaterSensor.Get()) sensor->Init(*this);
  // A pooled body lives again; if the flag stayed set, its next death would return at once from
  // OnDie.
  isDeadHandled = false;
}

void HumanoidStatusNPC::OnHit(DamageType damageType, HitEntity* owner, float damage, const Vec3& hitPos,
                              const Vec3& hitVector, float defenceReduction) {
  if (owner && owner->faction == Faction::Player)
    if (FactionsManager* factions = FactionsManager::TryInstance()) factions->PlayerAttackHuman(*this);
  // The alarm goes out before the damage is applied, because a fatal hit can send the body home
  // inside the base call and its position would no longer be the place of the attack.
  if (owner) EntityManager::Instance().OverallAlarm(owner, this, GetTransform().Position(), AlarmShoutRange);
  BaseStatusNPC::OnHit(damageType, owner, damage, hitPos, hitVector, defenceReduction);
}

void HumanoidStatusNPC::DropPickup() {
  PickUpManager* pickups = PickUpManager::TryInstance();
  if (!pickups) return;
  const Vec3 feet = GetTransform().Position();
  const Vec3 at = PickUpManager::DropPointBeside(feet, feet + GetTransform().Right());
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  const HitEntity* player = interactions ? interactions->CurrentPlayer() : nullptr;
  // With a maximum of 200 the limit is 50: a player at 50 gets a health pack, one at 51 does not.
  if (player && player->Health.Current <= HealthPackHealthShare * player->Health.Max) {
    pickups->GenerateHealthPackOnPoint(at, PickUpManager::HealthPackType::Random);
    return;
  }
  const GameManager* game = GameManager::Instance();
  const bool robotGame = game && game->IsRobotGame;
  const bool robot = Shell && Shell->Owner().CompareTag("Robot");
  // Outside the robot game even a robot drops money; inside it, a body without the Robot tag drops
  // nothing.
  if (robotGame && robot) {
    pickups->GenerateEnergyOnPoint(at);
  } else if (!robotGame) {
    pickups->GenerateMoneyOnPoint(at);
  }
}

void HumanoidStatusNPC::DeInit() {
  // A body sent home while it lies knocked down takes its living ragdoll with it, or the ragdoll would later
  // stand the pooled body up inside its pool.
  if (SceneObject* ragdoll = currentRagdoll.Get())
    if (auto* status = ragdoll->Get<RagdollStatus>(); status && status->IsLiving() && status->Owner_() == this)
      status->Abandon();
  // A dead ragdoll is only forgotten and goes on lying where it is. The link must be empty for the
  // next life, since ReplaceOnRagdoll refuses to work while it is set.
  currentRagdoll = nullptr;
  IsInWater = false;
  BaseStatusNPC::DeInit();
}

void HumanoidStatusNPC::ForgetRagdoll(const SceneObject& ragdoll) {
  if (currentRagdoll.Get() == &ragdoll) currentRagdoll = nullptr;
}

void HumanoidStatusNPC::OnCollisionSpecific(const Collision* collision) {
  (void)collision;
  if (Ragdollable) ReplaceOnRagdoll(!Dead);
}

void HumanoidStatusNPC::Drowning(float waterHeight, float drowningDamageCounter) {
  // Set before the hit, because a fatal one builds the ragdoll during OnHit, and that ragdoll is
  // made to float only if this flag is on.
  IsInWater = true;
  // The water sensor passes 1 about four times a second, so deep water deals 12 per report, or
  // roughly 48 a second at face value.
  OnHit(DamageType::Water, nullptr, drowningDamageCounter * DeductedHpForDrowning, Vec3(0), Vec3(0), 0);
  LastWaterHeight = waterHeight;
}

void HumanoidStatusNPC::OnDie() {
  // The base checks Dead only at the end of this method, so a separate flag keeps the kill count,
  // the crime and the ragdoll from being handled twice.
  if (isDeadHandled) return;
  isDeadHandled = true;
  if (HitEntity* killer = LastHitOwner.Get(); killer && killer->faction == Faction::Player) {
    if (GameManager* gm = GameManager::Instance()) gm->NPCDeathByPlayer(EnumName(faction));
    if (FactionsManager* factions = FactionsManager::TryInstance()) factions->CommitedACrime();
  }
  // A body killed while knocked down already has its ragdoll: the living one is turned into a
  // corpse where it lies instead of a second being made.
  if (!currentRagdoll) {
    ReplaceOnRagdoll(false);
  } else if (auto* status = currentRagdoll->Get<RagdollStatus>(); status && status->IsLiving()) {
    status->EndAsDead(RagdollDestroyTime);
  }
  // Comes last because it sends the body home: by then the ragdoll must no longer be living, or
  // DeInit would abandon it.
  BaseStatusNPC::OnDie();
}

SceneObject* HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp) {
  const SceneObject* ragdollTemplate = Ragdoll.Get();
  // Callers must expect null, both when no template is set and when a ragdoll is already out.
  if (!ragdollTemplate || currentRagdoll) return nullptr;
  // A dead body may fall as the ragdoll that the death manager keeps for its cause; a robot keeps its own.
  const bool robot = Shell && Shell->Owner().CompareTag("Robot");
  if (!canWakeUp && !robot)
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
      if (const SceneObject* specific = deaths->GetSpecificRagdoll(LastDamageType)) ragdollTemplate = specific;
  PoolManager& pools = PoolManager::Instance();
  SceneObject* ragdoll = pools.GetFromPool(*ragdollTemplate, GetTransform().Position(), GetTransform().Rotation());
  if (!ragdoll) throw std::runtime_error("Current ragdoll for object " + Owner().name + " not inited!");
  currentRagdoll = ragdoll;
  // The event can fire long after the swap, when this NPC may be gone, so it holds a reference it
  // can test and not a bare pointer.
  Ref<HumanoidStatusNPC> self(this);
  pools.AddBeforeReturnEvent(ragdoll, PoolEventProcessor::PoolEvent::Of(this, 0, [self](SceneObject& returned) {
                               if (self) self->ForgetRagdoll(returned);
                             }));

  // Damage is capped at 30 and divided by 5: a hit of 50 scales the hit vector by 6, one of 10 by
  // 2. The recursive copy gives this velocity to each rigidbody it reaches.
  ragdollStartVelocity = LastHitVector * std::min(LastDamage, VelocityTreshold) / VelocityReduction;
  LastDamage = std::min(LastDamage, VelocityTreshold);

  // Kept inactive while the bones are placed, so that the physics doesn't act on a half-copied
  // pose.
  ragdoll->SetActive(false);
  SceneObject* model = Shell && Shell->RootModel ? Shell->RootModel.Get() : &Owner();
  // A body out of view keeps an old pose; the ragdoll starts from the one it plays now.
  if (Animator* animator = Shell ? Shell->NPCAnimator.Get() : nullptr) animator->CatchUpPose();
  CopyTransformRecurse(model->transform, *ragdoll);
  // The copy left the root at the model's place and rotation, which may differ from the entity's
  // when the model is a separate object.
  ragdoll->transform.SetPosition(GetTransform().Position());
  ragdoll->transform.SetRotation(GetTransform().Rotation());
  ragdoll->SetActive(true);
  ragdoll->SetParent(nullptr, true);
  RagdollPlacement::MoveClearOfStatics(*ragdoll);
  // The body is only hidden, not returned, so a living ragdoll can still bring it back.
  Owner().SetActive(false);

  auto* status = ragdoll->Get<RagdollStatus>();
  // A ragdoll without a RagdollStatus can't get up even when asked to: it is marked as a corpse
  // and, if the lie time is positive, sent home after it.
  if (canWakeUp && status) {
    status->Init(*this, Health.Max, Health.Current, defence, faction);
  } else if (status) {
    status->EndAsDead(RagdollDestroyTime);
  } else {
    RagdollMark::MarkCorpse(*ragdoll);
    if (RagdollDestroyTime > 0) pools.ReturnToPoolWithDelay(ragdoll, RagdollDestroyTime);
  }
  // Fallen in deep water: the body floats where the water stands.
  if (IsInWater)
    if (SceneObject* hips = ragdoll->FindChild(HipsPath))
      if (Rigidbody* body = hips->Get<Rigidbody>()) {
        RagdollDrowning* floating = ragdoll->Get<RagdollDrowning>();
        // A reused ragdoll may still carry the component from an earlier fall, so it is added only
        // when absent.
        if (!floating) floating = &ragdoll->Add<RagdollDrowning>();
        floating->Init(*body, LastWaterHeight);
      }
  return ragdoll;
}

SceneObject* HumanoidStatusNPC::ReplaceOnRagdoll(bool canWakeUp, const Vec3& forceVector) {
  SceneObject* ragdoll = ReplaceOnRagdoll(canWakeUp);
  if (!ragdoll) return nullptr;
  // The impulse comes on top of the start velocity already set; without a hips bone or its
  // rigidbody the ragdoll is returned unpushed.
  if (SceneObject* hips = ragdoll->FindChild(HipsPath))
    if (auto* body = hips->Get<Rigidbody>()) body->AddForce(forceVector, ForceMode::Impulse);
  return ragdoll;
}

SceneObject* HumanoidStatusNPC::GetRagdollHips() const {
  SceneObject* ragdoll = currentRagdoll.Get();
  if (!ragdoll) return nullptr;
  // Two bone names are tried, since ragdolls may be built on either rig.
  if (SceneObject* hips = ragdoll->FindChild("rig:Hips")) return hips;
  if (SceneObject* hips = ragdoll->FindChild(HipsPath)) return hips;
  Log::Error("{}: No Hips bone found on ragdoll!", Owner().name);
  return nullptr;
}

void HumanoidStatusNPC::CopyTransformRecurse(const Transform& model, SceneObject& ragdoll) {
  ragdoll.transform.SetPosition(model.Position());
  ragdoll.transform.SetRotation(model.Rotation());
  // A negative layer number, as for an unknown name, becomes layer 0.
  ragdoll.layer = std::max(0, LayerNames::NameToLayer("SmallDynamic"));
  if (auto* body = ragdoll.Get<Rigidbody>()) body->SetVelocity(ragdollStartVelocity);
  // Bones are paired by name at each level, and the first namesake wins. A ragdoll bone without
  // one keeps its own pose, layer and velocity, as does everything beneath it.
  for (Transform* childTransform : ragdoll.transform.Children()) {
    SceneObject& child = childTransform->Owner();
    for (const Transform* source : model.Children()) {
      if (source->Owner().name != child.name) continue;
      CopyTransformRecurse(*source, child);
      break;
    }
  }
}

}  // namespace bay
