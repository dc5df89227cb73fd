#include "population/sharks/shark_attack_manager.h"

#include "hud/values/danger_indicator.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/physics/collider.h"
#include "player/character/player.h"
#include "player/damage/hit_entity.h"
#include "player/managers/player_manager.h"
#include "runtime/hub/game_manager.h"
#include "runtime/pools/pool_manager.h"
#include "vehicles/damage/vehicle_status.h"

namespace bay {

namespace {

constexpr int kWaterLayer = 4;
constexpr std::string_view kPlayerTag = "Player";
constexpr const char* kDeathCountdown = "SharkDeath";
constexpr float kReplanDistance = 0.5f;  ///< m the prey moves before the hunt's path is planned again.

Player* ThePlayer() {
  PlayerManager* players = PlayerManager::Instance();
  return players ? players->Player.Get() : nullptr;
}

}  // namespace

// ---- The probe ----

void SharkWaterCheck::OnEnable() {
  temp = false;
  InWater = false;
}

void SharkWaterCheck::OnTriggerEnter(Collider& other) {
  InWater = other.Owner().layer == kWaterLayer;
  if (temp) return;
  temp = true;
  Decide();
}

void SharkWaterCheck::Decide() {
  PoolManager* pools = PoolManager::TryInstance();
  if (!pools) return;
  if (InWater) {
    Player* player = ThePlayer();
    if (player && controllerShark) {
      const Transform& t = player->GetTransform();
      // Level with the water the probe met, not with the player on his quay: a shark in the air would hang
      // there, since it wakes only when it touches water.
      Vec3 at = t.Position() + t.Forward() * kControllerSharkAhead;
      at.y = GetTransform().Position().y;
      pools->GetFromPool(*controllerShark, at, kQuatIdentity);
    }
  } else if (enemyShark) {
    pools->GetFromPool(*enemyShark, GetTransform().Position(), kQuatIdentity);
  }
  if (pools->IsInUse(Owner())) pools->ReturnToPool(&Owner());
}

// ---- The hunting shark ----

void SharkAttackManager::OnCreate() {
  if (Animator* animator = animatorController.Get()) {
    animator->BindEvent("AttackStart", [this] { AttackStart(); }, this);
    animator->BindEvent("AttackEnded", [this] { AttackEnded(); }, this);
  }
}

void SharkAttackManager::OnEnable() { ResetShark(); }

void SharkAttackManager::OnDisable() {
  CancelInvoke(kDeathCountdown);
  ClearWarning();
}

void SharkAttackManager::ResetShark() {
  followPlayer = false;
  isDead = false;
  if (NavMeshAgent* own = agent.Get()) own->SetEnabled(true);
  if (SceneObject* bite = attackTrigger.Get()) bite->SetActive(false);
  if (Animator* animator = animatorController.Get()) {
    animator->SetBool(kAttackParameter, false);
    animator->SetBool(kDieParameter, false);
  }
  CancelInvoke(kDeathCountdown);
}

void SharkAttackManager::OnTriggerEnter(Collider& other) {
  if (other.Owner().CompareTag(kPlayerTag)) followPlayer = true;
}

void SharkAttackManager::OnFrame() {
  NavMeshAgent* own = agent.Get();
  if (!followPlayer || !own || !own->Enabled()) return;
  Player* player = ThePlayer();
  if (!player) return;
  // Planning again only when the prey has moved keeps the path, and its remaining length, standing meanwhile.
  const Vec3 target = player->GetTransform().Position();
  if (Distance(own->Destination(), target) > kReplanDistance) own->SetDestination(target);
  Animator* animator = animatorController.Get();
  // Until a path is planned the remaining distance reads as infinite, so a fresh hunt never bites at once.
  const bool close = own->RemainingDistance() <= kAttackDistance;
  own->isStopped = close;
  if (animator) animator->SetBool(kAttackParameter, close);
}

void SharkAttackManager::AttackStart() {
  if (DangerIndicator* danger = DangerIndicator::Instance(); danger && !danger->IsActive()) {
    danger->Activate("");
    raisedWarning = true;
  }
  if (SceneObject* bite = attackTrigger.Get()) bite->SetActive(true);
  if (isDead) return;
  isDead = true;
  Invoke(kDeathCountdown, kDeathDelay, [this] { DieNow(); });
}

void SharkAttackManager::AttackEnded() {
  if (SceneObject* bite = attackTrigger.Get()) bite->SetActive(false);
}

void SharkAttackManager::ClearWarning() {
  if (!raisedWarning) return;
  raisedWarning = false;
  if (DangerIndicator* danger = DangerIndicator::Instance()) danger->Deactivate();
}

void SharkAttackManager::DieNow() {
  followPlayer = false;
  ClearWarning();
  if (NavMeshAgent* own = agent.Get()) own->SetEnabled(false);
  if (SceneObject* bite = attackTrigger.Get()) bite->SetActive(false);
  if (Animator* animator = animatorController.Get()) {
    animator->SetBool(kAttackParameter, false);
    animator->SetBool(kDieParameter, true);
  }
  if (GameManager* gm = GameManager::Instance()) {
    // Counted under the kind's own name, not the pooled copy's.
    std::string_view name = Owner().name;
    if (const size_t clone = name.find("(Clone)"); clone != std::string_view::npos) name = name.substr(0, clone);
    gm->SharkKilledByPlayer(name);
  }
  if (VehicleStatus* status = vehicleStatus.Get()) status->CustomDeadNow();
}

// ---- The bite ----

void SharkAttackOnTrigger::OnTriggerEnter(Collider& other) {
  if (!other.Owner().CompareTag(kPlayerTag)) return;
  // A player in a vehicle (the rideable shark too) sits out of reach of the bite.
  if (GameManager::playerIsDriving) return;
  HitEntity* entity = other.Owner().Get<HitEntity>();
  if (!entity) entity = other.Owner().GetInParent<HitEntity>();
  if (entity) entity->OnHitCustom(damageAmount);
}

void SharkWaterCheck::ListPooledParts(std::vector<PooledPart>& parts) const {
  parts.insert(parts.end(), {{enemyShark.Get()}, {controllerShark.Get()}});
}

}  // namespace bay
