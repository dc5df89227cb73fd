#include "population/smart/smart_humanoid_controller.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "combat/weapons/ranged_weapon.h"
#include "economy/pickups/pick_up_manager.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/driver_status.h"
#include "population/ragdoll/ragdoll_status.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "runtime/hub/game_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
constexpr float kOffMeshSearch = 40;  ///< m around an enemy off the walkable mesh searched for its nearest point.
constexpr float kMeshEdgeReach = 1.5f;  ///< m from that point within which the NPC counts as there.
/// m from the walkable mesh within which an NPC off it counts as back on it. Well inside the metre the agent
/// looks round itself for the mesh: standing 1.4 m off it, an officer counted as back on it while his agent still
/// found no mesh, so that he planned no way anywhere and stood for good.
constexpr float kBackOnMesh = 0.5f;
// Spots to see an enemy up out of reach from: rings round the ground below him, out to the distance the NPC
// stands and fights at and in to half of it, with the nearest few that show him tried for a way there.
constexpr int kVantageRings = 6;
constexpr int kVantageBearings = 16;
constexpr float kVantageInside = 1;          ///< m inside the fighting distance.
constexpr float kVantageWatchShare = 1.5f;   ///< Of the fighting distance: how far off a spot may watch him from.
constexpr float kVantageInnerShare = 0.5f;   ///< Of the radius in range: the innermost ring.
constexpr float kVantageOutOfRangeRank = 1000;  ///< m added to a spot's distance when it is out of range.
constexpr int kVantageTries = 6;
constexpr float kVantageLevel = 1;           ///< m off the NPC's own level that ground may lie.
constexpr float kVantageBodyLow = 0.5f, kVantageBodyHigh = 1.6f, kVantageBodyRadius = 0.35f;  ///< m.
constexpr float kVantageReached = 1;         ///< m.
constexpr float kVantageWaist = 0.8f;        ///< m: the height a way there is swept at.
constexpr float kVantageOffMesh = 6;         ///< m off the walkable mesh a spot may lie, reached in the open.
constexpr float kVantageEnemyMoves = 3;      ///< m he moves before the spot is looked for again.
constexpr float kVantageNpcMoves = 4;        ///< m the NPC moves before the spot is looked for again.
constexpr float kVantageSearchAgain = 2;     ///< s before a search that found nothing runs again.
constexpr float kVantageApart = 1.5f;        ///< m between the spots of two NPCs.
constexpr float kHoldBackShare = 1.5f;       ///< Of his height above the NPC: how far off it may watch him from,
constexpr float kHoldBackOut = 4;            ///< and m beyond that.

float FlatDistance(const Vec3& a, const Vec3& b) { return Length(Vec3(a.x - b.x, 0, a.z - b.z)); }

Relations RelationOf(Faction own, Faction other) {
  FactionsManager* factions = FactionsManager::TryInstance();
  return factions ? factions->GetRelations(own, other) : Relations::Neutral;
}

bool IsActive(const HitEntity& e) { return e.Enabled() && e.Owner().ActiveInHierarchy(); }

bool Contains(const std::vector<Ref<HitEntity>>& list, const HitEntity* t) {
  return std::any_of(list.begin(), list.end(), [t](const Ref<HitEntity>& r) { return r.Get() == t; });
}

void Erase(std::vector<Ref<HitEntity>>& list, const HitEntity* t) {
  std::erase_if(list, [t](const Ref<HitEntity>& r) { return !r || r.Get() == t; });
}

/// The entity standing for the player, when `e` does: the hero, the player's seat or the hero's ragdoll.
bool StandsForPlayer(const HitEntity& e) {
  if (e.Owner().CompareTag("Player") || dynamic_cast<const Player*>(&e)) return true;
  if (const auto* driver = dynamic_cast<const DriverStatus*>(&e)) return driver->IsPlayer;
  return false;
}

}  // namespace

void SmartHumanoidController::OnCreate() {
  templateIsManiac = IsManiac;
  velocityFilter = InputFilter(10, 1);
  slowUpdateProc = std::make_shared<SlowUpdateProc>([this] { SlowUpdate(); }, SlowUpdatePeriod);
}

void SmartHumanoidController::OnPhysicsStep() {
  if (IsInited() && slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

std::vector<SmartHumanoidController*>& SmartHumanoidController::Running() {
  static std::vector<SmartHumanoidController*> running;
  return running;
}

bool SmartHumanoidController::SpotTaken(const Vec3& p) const {
  for (const SmartHumanoidController* other : Running())
    if (other != this && other->vantage.has && FlatDistance(other->vantage.at, p) < kVantageApart) return true;
  return false;
}

void SmartHumanoidController::Init(BaseNPC& npc) {
  BaseControllerNPC::Init(npc);
  if (std::find(Running().begin(), Running().end(), this) == Running().end()) Running().push_back(this);
  if (SpecificNPCLinks* links = npc.SpecificNpcLinks.Get()) {
    NPCActionType = links->SmartActionType;
    SprintDurationTime = links->SmartSprintTime;
    RunSpeed = links->SmartRunSpeed;
  }
  currentStatus = npc.StatusNpc.Get();
  if (BaseStatusNPC* status = currentStatus.Get()) {
    status->OnHitEvent.Add(this, &SmartHumanoidController::AggroOnHitEvent);
    status->DiedEvent.Add(this, &SmartHumanoidController::DropGunOnDeath);
  }
  rootObject = &npc.Owner();
  if (SmartHumanoidAnimationController* animation = AnimationController.Get()) animation->Init(npc);
  if (SmartHumanoidWeaponController* weapons = WeaponController.Get()) weapons->Init(npc);
  attackDistance = MeleeAttackDistance;
  if (Collider* trigger = AutoAimTrigger.Get()) trigger->SetEnabled(true);
  if (NavMeshAgent* agent = NavigationAgent.Get()) agent->SetEnabled(true);
  if (SmartHumanoidWeaponController* weapons = WeaponController.Get())
    for (const Ref<Weapon>& w : weapons->Weapons)
      if (const auto* ranged = dynamic_cast<const RangedWeapon*>(w.Get())) RangeAttackDistance = ranged->RangedFireDistanceNPC;
  bigDynamicLM = LayerMask::Of(LayerNames::NameToLayer("BigDynamic"));
  smallDynamicLM = LayerMask::Of(LayerNames::NameToLayer("SmallDynamic"));
}

void SmartHumanoidController::DeInit() {
  BaseStatusNPC* status = currentStatus.Get();
  if (changeOnDummy) {
    if (status) status->OnHitEvent.Remove(this, &SmartHumanoidController::ResetSearchTimer);
    changeOnDummy = false;
    BackToTargetSearching = 0;
  }
  if (status) {
    status->OnHitEvent.Remove(this, &SmartHumanoidController::AggroOnHitEvent);
    status->DiedEvent.Remove(this, &SmartHumanoidController::DropGunOnDeath);
  }
  currentStatus = nullptr;
  rootObject = nullptr;
  previousAim = false;
  stashedMoveVector = kVec3Zero;
  evadeTimer = 0;
  detour = Detour();
  DropSensorStatus();
  targetInSightSensor.clear();
  secondaryTargetInSightSensor.clear();
  // The next NPC taking this brain starts calm: no grudges, no search, the template's character.
  personalTargets.clear();
  enemyTarget = nullptr;
  SearchingStartTime = 0;
  IsManiac = templateIsManiac;
  currentActionState = ActionState::None;
  attackEnemy = moveToDestination = directApproach = false;
  vantage = Vantage();
  strafeTimer = 0;
  smoothedSpeed = 0;
  if (SmartHumanoidAnimationController* animation = AnimationController.Get()) animation->DeInit();
  if (SmartHumanoidWeaponController* weapons = WeaponController.Get()) weapons->DeInit();
  if (Collider* trigger = AutoAimTrigger.Get()) trigger->SetEnabled(false);
  if (NavMeshAgent* agent = NavigationAgent.Get()) agent->SetEnabled(false);
  path.Clear();
  std::erase(Running(), this);
  BaseControllerNPC::DeInit();
}

void SmartHumanoidController::InitBackToDummyLogic() {
  if (!IsInited() || changeOnDummy) return;
  if (BaseStatusNPC* status = currentStatus.Get()) status->OnHitEvent.Add(this, &SmartHumanoidController::ResetSearchTimer);
  BackToTargetSearching = BackToTargetSearchingTime;
  changeOnDummy = true;
}

void SmartHumanoidController::ResetSearchTimer(HitEntity*) { BackToTargetSearching = BackToTargetSearchingTime; }

void SmartHumanoidController::AggroOnHitEvent(HitEntity* disturber) { AddPersonalTarget(disturber); }

void SmartHumanoidController::UpdateSensorInfo(HumanoidSensorType type, Collider& touched) {
  UpdateSensorInfo(type);
  if (type != HumanoidSensorType::Front || touched.IsTrigger()) return;
  for (Ref<Collider>& slot : frontTouched) {
    if (slot.Get() == &touched) return;
    if (!slot) {
      slot = &touched;
      return;
    }
  }
}

void SmartHumanoidController::DropSensorStatus() {
  frontBlocked = rightBlocked = leftBlocked = false;
  for (Ref<Collider>& slot : frontTouched) slot = nullptr;
}

void SmartHumanoidController::UpdateSensorInfo(HumanoidSensorType type) {
  switch (type) {
    case HumanoidSensorType::Front:
      frontBlocked = true;
      break;
    case HumanoidSensorType::Right:
      rightBlocked = true;
      break;
    case HumanoidSensorType::Left:
      leftBlocked = true;
      break;
  }
}

// ---------------------------------------------------------------------------------------------------------------
// Target lists

void SmartHumanoidController::AddTarget(HitEntity* t, bool toSecondary) {
  if (!IsInited() || !t) return;
  BaseStatusNPC* own = currentStatus.Get();
  if (own && RelationOf(own->faction, t->faction) == Relations::Friendly) return;
  if (t == own) return;
  if (rootObject && t->Owner().transform.IsChildOf(rootObject->transform)) return;
  auto& list = toSecondary ? secondaryTargetInSightSensor : targetInSightSensor;
  if (Contains(list, t)) return;
  list.emplace_back(t);
}

void SmartHumanoidController::AddPersonalTarget(HitEntity* t) {
  if (!IsInited() || !t) return;
  BaseStatusNPC* own = currentStatus.Get();
  if (own && RelationOf(own->faction, t->faction) == Relations::Friendly) return;
  if (!Contains(personalTargets, t)) personalTargets.emplace_back(t);
  AddTarget(t, false);
}

void SmartHumanoidController::RemoveTarget(HitEntity* t, bool fromSighnLine) {
  if (!IsInited() || !t) return;
  if (fromSighnLine && dynamic_cast<Player*>(t)) return;
  if (currentActionState != ActionState::RunOut) Erase(targetInSightSensor, t);
  Erase(secondaryTargetInSightSensor, t);
}

bool SmartHumanoidController::Passes(HitEntity* t, bool personal) const {
  if (!t) return false;
  const BaseStatusNPC* own = currentStatus.Get();
  if (personal) return own && RelationOf(own->faction, t->faction) != Relations::Friendly;
  const Relations r = own ? RelationOf(own->faction, t->faction) : Relations::Neutral;
  return IsManiac ? r != Relations::Friendly : r == Relations::Hostile;
}

void SmartHumanoidController::RemoveEverywhere(HitEntity* t) {
  Erase(personalTargets, t);
  Erase(targetInSightSensor, t);
  Erase(secondaryTargetInSightSensor, t);
}

float SmartHumanoidController::RangeTo(const HitEntity& target) const {
  const Vec3 from = rootObject ? rootObject->transform.Position() : GetTransform().Position();
  Vec3 nearest = target.GetTransform().Position();
  if (const Collider* c = target.MainCollider.Get()) {
    const Bounds b = c->WorldBounds();
    nearest = glm::clamp(from, b.Min(), b.Max());
  }
  const Vec3 d = nearest - from;
  return Dot(d, d);
}

float SmartHumanoidController::TrueDistanceTo(const HitEntity& target) const { return std::sqrt(RangeTo(target)); }

HitEntity* SmartHumanoidController::SearchPass(std::vector<Ref<HitEntity>>& source, std::vector<Ref<HitEntity>>& scratch,
                                               bool personal, int pass, float& minRange) {
  scratch.clear();
  for (const Ref<HitEntity>& r : source) {
    HitEntity* t = r.Get();
    if (!t || Passes(t, personal)) scratch.push_back(r);
  }
  HitEntity* best = nullptr;
  for (const Ref<HitEntity>& r : scratch) {
    HitEntity* t = r.Get();
    if (!t) {
      std::erase_if(personalTargets, [](const Ref<HitEntity>& x) { return !x; });
      std::erase_if(targetInSightSensor, [](const Ref<HitEntity>& x) { return !x; });
      std::erase_if(secondaryTargetInSightSensor, [](const Ref<HitEntity>& x) { return !x; });
      continue;
    }
    if (!IsActive(*t)) {
      const bool isPlayer = StandsForPlayer(*t);
      HitEntity* form = nullptr;
      if (isPlayer) {
        PlayerManager* players = PlayerManager::Instance();
        form = players ? players->PlayerAsTarget() : nullptr;
        if (form && form != t) {
          if (pass == 0)
            AddPersonalTarget(form);
          else
            AddTarget(form, pass == 2);
        }
      }
      bool keep = false;
      bool waitForHim = false;
      if (auto* hero = dynamic_cast<Player*>(t)) {
        PlayerManager* players = PlayerManager::Instance();
        bay::AnimationController* motor = players ? players->GetAnimationController() : nullptr;
        keep = motor && motor->IsGettingInOrOut();
        // Knocked down, he lies as a ragdoll that no damage entity stands for: nothing can take the grudge over,
        // so he stays listed, though no candidate, until he is on his feet again.
        const SceneObject* ragdoll = hero->CurrentRagdoll();
        waitForHim = !keep && !hero->IsDead() && (!form || form == t) && ragdoll && ragdoll->ActiveInHierarchy();
      }
      if (!keep && !waitForHim) RemoveEverywhere(t);
      if (t->IsDead()) continue;
      if (!keep) continue;
    }
    if (t->IsDead()) {
      RemoveEverywhere(t);
      continue;
    }
    const float range = RangeTo(*t);
    if (range < minRange) {
      minRange = range;
      best = t;
    }
  }
  return best;
}

HitEntity* SmartHumanoidController::FindNearesEnemyTarget(float& minRange) {
  minRange = std::numeric_limits<float>::infinity();
  if (personalTargets.empty() && targetInSightSensor.empty() && secondaryTargetInSightSensor.empty()) {
    if (DebugLog) Log::Info("Around not a soul");
    return nullptr;
  }
  personalTargetsToAttack.clear();
  targetsToAttack.clear();
  secondaryTargetsToAttack.clear();
  // Each pass walks a copy: a pass may add the player's current form to the lists.
  std::vector<Ref<HitEntity>> source = personalTargets;
  HitEntity* chosen = SearchPass(source, personalTargetsToAttack, true, 0, minRange);
  if (!chosen) {
    source = targetInSightSensor;
    chosen = SearchPass(source, targetsToAttack, false, 1, minRange);
  }
  if (!chosen) {
    source = secondaryTargetInSightSensor;
    chosen = SearchPass(source, secondaryTargetsToAttack, false, 2, minRange);
  }
  HitEntity* result = chosen;
  if (auto* driver = dynamic_cast<DriverStatus*>(chosen); driver && driver->InArmoredVehicle)
    if (DrivableVehicle* vehicle = driver->Owner().GetInParent<DrivableVehicle>())
      if (VehicleStatus* status = vehicle->GetVehicleStatus()) result = status;
  if (DebugLog) {
    if (result)
      Log::Info("Выбрал целью {}", result->Owner().name);
    else
      Log::Info("Не нашел подходящей цели");
  }
  return result;
}

// ---------------------------------------------------------------------------------------------------------------
// Decisions

void SmartHumanoidController::SlowUpdate() {
  if (!IsInited() || !rootObject) return;
  float range = 0;
  HitEntity* target = FindNearesEnemyTarget(range);
  enemyTarget = target;
  rangeToNearestTarget = range;
  attackEnemy = false;
  moveToDestination = false;
  if (!target) {
    directApproach = false;
    if (changeOnDummy && BackToTargetSearching <= 0) {
      SearchForTarget();
    } else if (BackToTargetSearching > 0) {
      BackToTargetSearching -= Time::Delta();
    }
    if (!IsInited()) return;  // the search handed the NPC back
    if (currentActionState == ActionState::Enemy) {
      const Vec3 d = rootObject->transform.Position() - enemyTargetPosition;
      if (Dot(d, d) <= 1) {
        currentActionState = ActionState::None;
      } else {
        moveToDestination = true;
        moveSpeed = RunSpeed;
      }
    } else {
      currentActionState = ActionState::None;
    }
    return;
  }
  BackToTargetSearching = BackToTargetSearchingTime;
  switch (NPCActionType) {
    case ActionType::Agressive:
      UpdateEnemyState(range);
      break;
    case ActionType::Neutral: {
      const BaseStatusNPC* status = currentStatus.Get();
      if (status && status->Health.Current > kNeutralFleeShare * status->Health.Max)
        UpdateEnemyState(range);
      else
        RunAwayFromTarget(*target);
      break;
    }
    case ActionType::Coward:
      RunAwayFromTarget(*target);
      break;
  }
}

bool SmartHumanoidController::CalculatePath(const Vec3& to) {
  NavMeshAgent* agent = NavigationAgent.Get();
  if (!agent || !agent->IsOnNavMesh()) return false;
  return agent->CalculatePath(to, path) && path.status != NavPathStatus::Invalid && !path.corners.empty();
}

bool SmartHumanoidController::PathToTheMeshNear(const Vec3& enemy) {
  Navigation* navigation = Navigation::Current();
  if (!navigation || !navigation->Mesh().IsBaked()) return false;
  const NavHit nearest = navigation->Mesh().SamplePosition(enemy, kOffMeshSearch, kNavLandAreas);
  const Vec3 at = rootObject ? rootObject->transform.Position() : GetTransform().Position();
  // Already there: the rest of the way is off the mesh.
  if (!nearest.hit || Length(Vec3(nearest.position.x - at.x, 0, nearest.position.z - at.z)) < kMeshEdgeReach)
    return false;
  return CalculatePath(nearest.position);
}

void SmartHumanoidController::SetNavMeshPath(const NavPath& newPath) {
  if (NavMeshAgent* agent = NavigationAgent.Get()) agent->SetPath(newPath);
  evadeTimer = 0;
  stashedMoveVector = kVec3Zero;
  moveToDestination = true;
  moveSpeed = RunSpeed;
}

void SmartHumanoidController::UpdateEnemyState(float minRangeToTarget) {
  HitEntity* target = enemyTarget.Get();
  if (!target) return;
  const Vec3 targetPosition = target->GetTransform().Position();
  int32_t groundMask = LayerMask::kDefaultRaycast;
  if (PlayerManager* players = PlayerManager::Instance())
    if (bay::AnimationController* motor = players->GetAnimationController()) groundMask = motor->ObstaclesLayerMask;
  RaycastHit hit;
  // Over bottomless ground the enemy's own position serves.
  enemyTargetPosition = Physics::Raycast(targetPosition + kVec3Up * 0.01f, -kVec3Up, &hit, Physics::kInfinity, groundMask,
                                         TriggerQuery::Ignore)
                            ? hit.point
                            : targetPosition;
  const Vec3 up = targetPosition - enemyTargetPosition;
  const float heightSqr = Dot(up, up);
  SmartHumanoidWeaponController* weapons = WeaponController.Get();
  if (weapons && weapons->HoldsRanged())
    attackDistance = RangeAttackDistance * (heightSqr >= FlyingCheckHigh ? AirAttackDistanceCounter : 1);
  directApproach = false;
  approachPoint = enemyTargetPosition;
  const bool reachable = heightSqr < FlyingCheckHigh || heightSqr <= attackDistance * attackDistance;
  const bool onMesh = NavigationAgent && NavigationAgent->IsOnNavMesh();
  const bool pathFound = CalculatePath(enemyTargetPosition);
  // His ground lies well above the NPC's (a roof) and no path climbs there.
  const float rise = enemyTargetPosition.y - rootObject->transform.Position().y;
  const bool upOutOfReach =
      rise > kOutOfReachRise && !(pathFound && path.status == NavPathStatus::Complete &&
                                  std::fabs(path.corners.back().y - enemyTargetPosition.y) < kOutOfReachRise);
  // Cast once, and only when asked for.
  int sight = -1;
  const auto inSight = [&] {
    if (sight < 0) sight = TargetInSightLine(*target) ? 1 : 0;
    return sight == 1;
  };
  bool offPath = false;  // the NPC follows no path of the agent's this tick
  if (!upOutOfReach) vantage = Vantage();
  if (upOutOfReach) {
    // Also when nothing in hand reaches him up there (fists): rather than wait at the foot of the wall, the NPC
    // holds back where it sees him, ready for when he comes down.
    offPath = MoveForEnemyOutOfReach(*target, minRangeToTarget, inSight());
  } else if (pathFound && reachable) {
    SetNavMeshPath(path);
  } else if (reachable && onMesh && PathToTheMeshNear(enemyTargetPosition)) {
    // An enemy off the walkable mesh (on a lawn, in a yard): along it to where it comes nearest him. Standing where
    // no path led, the NPC waited there for good, out of range.
    SetNavMeshPath(path);
  } else if (reachable) {
    // Off the walkable mesh (a plaza, a yard, beside its own car), or at its edge nearest an enemy off it: run
    // straight at the enemy.
    directApproach = true;
    moveToDestination = true;
    moveSpeed = RunSpeed;
  } else {
    moveToDestination = false;
  }
  SwitchOnComfortWeapon(TrueDistanceTo(*target), heightSqr >= FlyingCheckHigh);
  if (minRangeToTarget < attackDistance * attackDistance && inSight()) {
    bool nearEnd = false;
    // Heading straight for him, a path the agent still holds from before is no way the NPC follows.
    if (const NavMeshAgent* agent = NavigationAgent.Get(); agent && agent->HasPath() && !directApproach && !offPath) {
      const Vec3 d = agent->SteeringTarget() - agent->Destination();
      nearEnd = Dot(d, d) < TargetCornersError * TargetCornersError;
    } else {
      nearEnd = true;  // no path to follow: the NPC is where it can get
    }
    attackEnemy = heightSqr >= FlyingCheckHigh || nearEnd;
    const float follow = FollowDistance();
    if (minRangeToTarget < follow * follow && attackEnemy) moveToDestination = false;
    TryTalk(TalkingObject::PhraseType::Attack);
  } else {
    TryTalk(TalkingObject::PhraseType::Alarm);
  }
  currentActionState = ActionState::Enemy;
}

void SmartHumanoidController::SwitchOnComfortWeapon(float distance, bool enemyAloft) {
  SmartHumanoidWeaponController* weapons = WeaponController.Get();
  if (!weapons) return;
  // At an enemy up in the air the gun reaches twice as far, as the engagement reckons it: with the fists still up
  // from a fight close in, an officer whose enemy leapt off beyond the gun's range on the ground stood by, out of a
  // punch's reach and with no way up to him, until he came down.
  const float gunReach = RangeAttackDistance * (enemyAloft ? AirAttackDistanceCounter : 1);
  if (MeleeWeaponDistance < distance && distance < gunReach && !weapons->HoldsRanged()) {
    if (weapons->ActivateWeaponByType(WeaponArchetype::Ranged)) attackDistance = gunReach;
  } else if (distance < MeleeWeaponDistance && !weapons->HoldsMelee()) {
    if (weapons->ActivateWeaponByType(WeaponArchetype::Melee)) {
      previousAim = false;
      attackDistance = MeleeAttackDistance;
    }
  }
}

int32_t SmartHumanoidController::SightMask(const HitEntity& target) const {
  int32_t mask = AnimationController ? AnimationController->GroundLayerMask : LayerMask::kDefaultRaycast;
  if (dynamic_cast<const VehicleStatus*>(&target) || dynamic_cast<const DriverStatus*>(&target)) mask &= ~bigDynamicLM;
  if (dynamic_cast<const RagdollStatus*>(&target)) mask &= ~smallDynamicLM;
  return mask;
}

bool SmartHumanoidController::TargetInSightLine(HitEntity& target) const {
  const BaseStatusNPC* own = currentStatus.Get();
  const Vec3 from = GetTransform().Position() + (own ? own->NPCShootVectorOffset() : kVec3Zero);
  const Vec3 to = target.GetTransform().Position() + target.NPCShootVectorOffset();
  return !Physics::Linecast(from, to, nullptr, SightMask(target), TriggerQuery::Ignore);
}

bool SmartHumanoidController::MoveForEnemyOutOfReach(HitEntity& target, float minRangeToTarget, bool inSight) {
  const Vec3 at = rootObject->transform.Position();
  const bool there = vantage.has && FlatDistance(vantage.at, at) < kVantageReached;
  const bool moved = FlatDistance(vantage.forEnemyAt, enemyTargetPosition) > kVantageEnemyMoves;
  // Seen from here and in range, or seen from the spot chosen to watch him from while he stays about where he was:
  // stand, and fight when he is in range.
  if (inSight && (minRangeToTarget < attackDistance * attackDistance || (there && !moved))) return true;
  if (there && !inSight) vantage.failedAt = vantage.at;  // there, and no sight of him after all
  if (moved) vantage.failedAt = Vec3(std::numeric_limits<float>::infinity());
  // Looked for again once he or the NPC has moved on, once the spot let it down, and now and then while none was found.
  if (!vantage.searched || moved || there || FlatDistance(vantage.searchedFrom, at) > kVantageNpcMoves ||
      (!vantage.has && Time::Now() - vantage.searchedAt > kVantageSearchAgain))
    FindVantagePoint(target);
  if (vantage.has) {
    switch (WayTo(vantage.at)) {
      case Way::Straight:
        directApproach = true;
        approachPoint = vantage.at;
        moveToDestination = true;
        moveSpeed = RunSpeed;
        return true;
      case Way::Path:
        SetNavMeshPath(path);
        return false;
      case Way::None:
        vantage.has = false;
        break;
    }
  }
  // Nowhere to see him from: wait on the walkable ground nearest him, facing him, rather than run at the wall. Off
  // that ground, the NPC first goes back onto it.
  if (NavigationAgent && NavigationAgent->IsOnNavMesh()) {
    if (!PathToTheMeshNear(enemyTargetPosition)) return true;
    SetNavMeshPath(path);
    return false;
  }
  Navigation* navigation = Navigation::Current();
  const NavHit back = navigation && navigation->Mesh().IsBaked()
                          ? navigation->Mesh().SamplePosition(at, kOffMeshSearch, kNavLandAreas)
                          : NavHit();
  if (back.hit && FlatDistance(back.position, at) > kBackOnMesh) {
    directApproach = true;
    approachPoint = back.position;
    moveToDestination = true;
    moveSpeed = RunSpeed;
  }
  return true;
}

SmartHumanoidController::Way SmartHumanoidController::WayTo(const Vec3& spot) {
  const Vec3 at = rootObject->transform.Position();
  const int32_t solid = AnimationController ? AnimationController->GroundLayerMask : LayerMask::kDefaultRaycast;
  const Vec3 way = spot - at;
  const float length = Length(way);
  // Over open ground in a straight line.
  if (length < 1e-3f || !Physics::SphereCast(at + kVec3Up * kVantageWaist, kVantageBodyRadius, way / length, nullptr,
                                             length, solid, TriggerQuery::Ignore))
    return Way::Straight;
  if (CalculatePath(spot) && path.status == NavPathStatus::Complete &&
      FlatDistance(path.corners.back(), spot) < kVantageReached)
    return Way::Path;
  // Along the mesh to where it comes nearest the spot, which lies in the open beyond.
  Navigation* navigation = Navigation::Current();
  if (!navigation || !navigation->Mesh().IsBaked()) return Way::None;
  const NavHit edge = navigation->Mesh().SamplePosition(spot, kVantageOffMesh, kNavLandAreas);
  if (!edge.hit) return Way::None;
  const Vec3 last = spot - edge.position;
  const float lastLength = Length(last);
  if (lastLength > 1e-3f && Physics::SphereCast(edge.position + kVec3Up * kVantageWaist, kVantageBodyRadius,
                                                last / lastLength, nullptr, lastLength, solid, TriggerQuery::Ignore))
    return Way::None;
  if (CalculatePath(edge.position) && path.status == NavPathStatus::Complete) return Way::Path;
  return Way::None;
}

bool SmartHumanoidController::FindVantagePoint(HitEntity& target) {
  const Vec3 at = rootObject->transform.Position();
  vantage.has = false;
  vantage.searched = true;
  vantage.forEnemyAt = enemyTargetPosition;
  vantage.searchedFrom = at;
  vantage.searchedAt = Time::Now();
  const Vec3 enemyAt = target.GetTransform().Position();
  const float rise = enemyAt.y - at.y;
  // Out to where he is in range, and on to where he is only watched, for when he comes nearer the edge.
  // A brain whose weapon does not reach up there watches him from far enough out that the roof's edge hides
  // little of it.
  const float inRange = attackDistance - kVantageInside;
  const float watched = std::max(attackDistance * kVantageWatchShare, rise * kHoldBackShare + kHoldBackOut);
  if (watched <= rise + 1) return false;
  const float outer = std::sqrt(watched * watched - rise * rise);
  const float inner = inRange > rise + 1 ? std::sqrt(inRange * inRange - rise * rise) * kVantageInnerShare : outer * 0.5f;
  const BaseStatusNPC* own = currentStatus.Get();
  const Vec3 eye = own ? own->NPCShootVectorOffset() : Vec3(0, TargetHeightOffset, 0);
  const Vec3 sightTo = enemyAt + target.NPCShootVectorOffset();
  const int32_t sight = SightMask(target);
  const int32_t solid = AnimationController ? AnimationController->GroundLayerMask : LayerMask::kDefaultRaycast;
  const Vec3 centre(enemyTargetPosition.x, at.y, enemyTargetPosition.z);
  struct Spot {
    Vec3 at;
    float rank;  ///< Metres from the NPC, the spots out of range after all of those in range.
  };
  std::array<Spot, kVantageRings * kVantageBearings> seen;
  size_t count = 0;
  for (int ring = 0; ring < kVantageRings; ++ring) {
    const float radius = inner + (outer - inner) * static_cast<float>(ring) / (kVantageRings - 1);
    const bool reaches = radius * radius + rise * rise < inRange * inRange;
    for (int k = 0; k < kVantageBearings; ++k) {
      const float a = static_cast<float>(k) / kVantageBearings * 2 * kPi;
      const Vec3 p = centre + Vec3(std::sin(a), 0, std::cos(a)) * radius;
      if (FlatDistance(p, vantage.failedAt) < kVantageReached * 2 || SpotTaken(p)) continue;
      if (Physics::Linecast(p + eye, sightTo, nullptr, sight, TriggerQuery::Ignore)) continue;
      seen[count++] = {p, FlatDistance(p, at) + (reaches ? 0 : kVantageOutOfRangeRank)};
    }
  }
  std::sort(seen.begin(), seen.begin() + static_cast<std::ptrdiff_t>(count),
            [](const Spot& a, const Spot& b) { return a.rank < b.rank; });
  int tried = 0;
  for (size_t i = 0; i < count && tried < kVantageTries; ++i) {
    Vec3 p = seen[i].at;
    // Ground to stand on at the NPC's own level, room for the body, and in sight still from where he would stand.
    RaycastHit ground;
    if (!Physics::Raycast(p + kVec3Up * kOutOfReachRise, -kVec3Up, &ground, kOutOfReachRise * 2, solid,
                          TriggerQuery::Ignore) ||
        std::fabs(ground.point.y - at.y) > kVantageLevel)
      continue;
    p = ground.point;
    if (SpotTaken(p) || Physics::CheckCapsule(p + kVec3Up * kVantageBodyLow, p + kVec3Up * kVantageBodyHigh, kVantageBodyRadius, solid,
                              TriggerQuery::Ignore) ||
        Physics::Linecast(p + eye, sightTo, nullptr, sight, TriggerQuery::Ignore))
      continue;
    ++tried;
    if (const Way way = WayTo(p); way != Way::None) {
      vantage.has = true;
      vantage.at = p;
      return true;
    }
  }
  return false;
}

void SmartHumanoidController::RunAwayFromTarget(HitEntity& target) {
  if (currentActionState != ActionState::RunOut) {
    startRunTime = Time::Now();
    TryTalk(TalkingObject::PhraseType::RunOut);
  }
  SectorManager* sectors = SectorManager::TryInstance();
  if (!sectors || sectors->IsInActiveSector(rootObject->transform.Position())) {
    moveToDestination = true;
    previousAim = false;
    currentActionState = ActionState::RunOut;
    moveSpeed = RunSpeed * (Time::Now() < startRunTime + SprintDurationTime ? RunOutSpeedCounter : 1);
  } else {
    RemoveTarget(&target, false);
    IsManiac = false;
    moveSpeed = WalkSpeed;
  }
}

void SmartHumanoidController::SearchForTarget() {
  if (SearchingStartTime == 0) SearchingStartTime = Time::Now();
  if (Time::Now() - SearchingStartTime >= BackToDummyTime) {
    SearchingStartTime = 0;
    if (BaseNPC* npc = CurrentControlledNpc.Get()) npc->ChangeController(npc->QuietControllerType);
    return;  // this brain is released
  }
  Random& random = Random::Shared();
  const Vec3 at = GetTransform().Position() +
                  Vec3(random.Range(-kSearchRadius, kSearchRadius), 0, random.Range(-kSearchRadius, kSearchRadius));
  if (CalculatePath(at)) {
    SetNavMeshPath(path);
    moveToDestination = true;
  }
}

void SmartHumanoidController::DropGunOnDeath() {
  if (!rootObject) return;
  const Transform& t = rootObject->transform;
  const Vec3 at = PickUpManager::DropPointBeside(t.Position(), t.Position() - t.Right());
  const GameManager* game = GameManager::Instance();
  const bool robotGame = game && game->IsRobotGame;
  const BaseStatusNPC* status = currentStatus.Get();
  const auto* humanoid = status ? status->Shell.Get() : nullptr;
  const bool transformer = humanoid && humanoid->Owner().CompareTag("Robot");
  if (transformer && robotGame) {
    PickUpManager::Instance().GenerateEnergyOnPoint(at);
    return;
  }
  if (robotGame) return;
  if (SmartHumanoidWeaponController* weapons = WeaponController.Get())
    if (const auto* ranged = dynamic_cast<const RangedWeapon*>(weapons->CurrentWeapon()))
      PickUpManager::Instance().GenerateBulletsOnPoint(at, ranged->AmmoType);
}

void SmartHumanoidController::TryTalk(TalkingObject::PhraseType type) {
  if (BaseNPC* npc = CurrentControlledNpc.Get()) npc->TryTalk(type);
}

}  // namespace bay
