#pragma once
/// The combat brain of humanoid NPCs: gang members, police and robots run it from the start, and calm NPCs are
/// switched to it when attacked or alarmed. Twice a second it picks the nearest enemy from three target lists,
/// decides by its character and health whether to fight or flee, plans a path to the enemy, chooses its ranged or
/// melee weapon by distance, and decides whether to close in or stand and attack. Every frame it turns those
/// decisions into aiming, attacks and a smoothed move around obstacles. With nobody left it looks around a while
/// and hands the NPC back to its quiet brain.

#include <array>
#include <limits>
#include <memory>
#include <vector>

#include "camera_input/input/input_manager.h"
#include "platform/core/ref.h"
#include "platform/navigation/nav_mesh.h"
#include "player/character/attack_state.h"
#include "population/npc/base_controller_npc.h"
#include "population/smart/action_type.h"
#include "population/smart/npc_senses.h"
#include "population/smart/smart_humanoid_animation_controller.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

class BaseStatusNPC;
class Collider;
class HitEntity;
class NavMeshAgent;
class SmartHumanoidWeaponController;

enum class ActionState : int { None = 0, Waypoints = 1, Enemy = 2, RunOut = 3 };

class SmartHumanoidController : public BaseControllerNPC {
 public:
  using HumanoidSensorType = SmartHumanoidCollisionTrigger::HumanoidSensorType;
  static constexpr float TargetHeightOffset = 1.4f;
  static constexpr float LerpMult = 2;
  static constexpr float RunOutSpeedCounter = 2.5f;
  static constexpr float TargetCornersError = 1;
  static constexpr float AimDelay = 2;
  static constexpr float StrafeTime = 1;
  static constexpr float BackToTargetSearchingTime = 0.5f;
  static constexpr float BackToDummyTime = 3;
  static constexpr float EvadeTime = 1;
  static constexpr float RunOutEvadeTime = 5;
  static constexpr float AirAttackDistanceCounter = 2;
  static constexpr float SlowUpdatePeriod = 0.5f;
  static constexpr float FlyingCheckHigh = 1;
  static constexpr float kNeutralFleeShare = 0.3f;  ///< Of the maximum health.
  static constexpr float kStandTurnSpeed = 0.01f;   ///< Move factor while standing to face the enemy.
  static constexpr float kSearchRadius = 1;         ///< m around the brain for a look-around point.
  static constexpr float kDirectEvadeTime = 2.5f;   ///< s of veering while heading straight for the enemy.
  static constexpr float kOutOfReachRise = 2;       ///< m of ground above the NPC's that no walk climbs.

  bool DebugLog = false;
  ActionType NPCActionType = ActionType::Agressive;
  float WalkSpeed = 0.5f;
  float RunSpeed = 1;
  float SprintDurationTime = 2;
  float RangeAttackDistance = 15;
  float MeleeWeaponDistance = 2;
  float MeleeAttackDistance = 3.4f;
  bool IsManiac = false;  ///< Attacks every non-friendly entity it sees, not only hostile ones.
  bool VehiclesAsTargets = false;
  Ref<SmartHumanoidAnimationController> AnimationController;
  Ref<SmartHumanoidWeaponController> WeaponController;
  Ref<Collider> AutoAimTrigger;
  Ref<NavMeshAgent> NavigationAgent;

  std::vector<Ref<HitEntity>> personalTargets;
  std::vector<Ref<HitEntity>> targetInSightSensor;
  std::vector<Ref<HitEntity>> secondaryTargetInSightSensor;

  // Decisions for the per-frame layer.
  ActionState currentActionState = ActionState::None;
  bool attackEnemy = false;
  bool moveToDestination = false;
  Ref<HitEntity> enemyTarget;
  float rangeToNearestTarget = 0;  ///< Squared.
  float moveSpeed = 1;
  double startRunTime = 0;
  Vec3 enemyTargetPosition{0};
  float attackDistance = 3.4f;
  bool directApproach = false;  ///< No path on the mesh: the frame layer heads straight for `approachPoint`.
  Vec3 approachPoint{0};         ///< The enemy's ground, or the spot from which an enemy up out of reach is seen.
  /// A spot on the NPC's own level from which an enemy up out of reach (on a roof) is in sight: in range of him when
  /// there is one, else one that watches him.
  struct Vantage {
    bool searched = false;  ///< Looked for since the enemy last moved on.
    bool has = false;
    Vec3 at{0};
    Vec3 forEnemyAt{0};     ///< Where the enemy's ground was at the search.
    Vec3 searchedFrom{0};   ///< Where the NPC stood at the search.
    double searchedAt = 0;
    Vec3 failedAt{std::numeric_limits<float>::infinity()};  ///< Reached without sight: not tried again for him there.
  };
  Vantage vantage;
  AttackState currentAttackState;

  // Per-frame state.
  InputFilter velocityFilter{10, 1};
  float smoothedSpeed = 0;
  SmartHumanoidAnimationController::Input input;
  bool previousAim = false;
  double lastAimTime = 0;
  bool smoothAim = false;
  float strafeTimer = 0;
  bool frontBlocked = false, rightBlocked = false, leftBlocked = false;
  Vec3 stashedMoveVector{0};
  float evadeTimer = 0;
  /// Solid shapes the front sensor met since the last move (a car's hull and cabin, another officer).
  static constexpr int kTouchedShapes = 8;
  std::array<Ref<Collider>, kTouchedShapes> frontTouched;
  /// The way round what stands across the NPC's way to its goal, until that way is clear: the shapes met on the
  /// way round, taken together, and the side they are passed on.
  struct Detour {
    static constexpr int kShapes = 8;
    std::array<Ref<Collider>, kShapes> around;
    int count = 0;
    int side = 0;  ///< +1: by the left of the line to the goal, -1: by its right; 0 while no detour runs.
    double since = 0;
    double restUntil = 0;  ///< After a way round given up, none starts before this time.
  };
  Detour detour;

  // Return to the quiet brain.
  float BackToTargetSearching = 0;
  bool changeOnDummy = false;
  double SearchingStartTime = 0;

  void OnCreate();
  void OnPhysicsStep();
  void OnDestroy() { std::erase(Running(), this); }

  void Init(BaseNPC& controlledNPC) override;
  void DeInit() override;
  void FrameStep() override;

  void AddTarget(HitEntity* newTarget, bool toSecondary);
  void AddPersonalTarget(HitEntity* newTarget);
  void RemoveTarget(HitEntity* oldTarget, bool fromSighnLine);
  void InitBackToDummyLogic();
  void UpdateSensorInfo(HumanoidSensorType sensorType);
  /// As `UpdateSensorInfo`, with the shape the sensor touches.
  void UpdateSensorInfo(HumanoidSensorType sensorType, Collider& touched);
  float FollowDistance() const { return attackDistance - 2; }

  /// The decision tick, twice a second.
  void SlowUpdate();
  /// The nearest enemy over the three lists, with its squared distance in `minRange`.
  HitEntity* FindNearesEnemyTarget(float& minRange);
  void UpdateEnemyState(float minRangeToTarget);
  /// The gun beyond a punch's reach and within its own (twice as far at an enemy up in the air), the fists up close.
  void SwitchOnComfortWeapon(float distance, bool enemyAloft = false);
  bool TargetInSightLine(HitEntity& target) const;
  /// Looks for a spot on the NPC's own level from which `target` (up where the NPC cannot walk) is in sight and
  /// which the NPC can get to: the nearest to the NPC in range of him, else the nearest that only watches him.
  bool FindVantagePoint(HitEntity& target);
  void RunAwayFromTarget(HitEntity& target);
  void SearchForTarget();

  void UpdateAttack(AttackState& attackState);
  void ProceedMove();
  Vec3 SmoothVelocityVector(const Vec3& v);
  Vec3 CalculateMoveVectorWithObstaclesAvoid(Vec3 currentMoveVector, bool resetEvade, float evadeTime);
  void DropSensorStatus();
  /// Where to head for now on the way to `goal`: `goal` itself, or, while something the front sensor met stands
  /// across the straight line there, the near corner of it on the side that makes the shorter way round.
  /// Sets `detouring`.
  Vec3 DetourGoal(const Vec3& pos, const Vec3& goal, bool& detouring);

 private:
  bool Passes(HitEntity* target, bool personal) const;
  /// Walks one source list into `scratch`; gives the nearest accepted candidate.
  HitEntity* SearchPass(std::vector<Ref<HitEntity>>& source, std::vector<Ref<HitEntity>>& scratch, bool personal,
                        int pass, float& minRange);
  void RemoveEverywhere(HitEntity* target);
  float RangeTo(const HitEntity& target) const;
  float TrueDistanceTo(const HitEntity& target) const;
  void SetNavMeshPath(const NavPath& newPath);
  bool CalculatePath(const Vec3& to);
  /// Plans into `path` the way along the walkable mesh to its point nearest `enemy`, who stands off it; false when
  /// the mesh has no point near him or this NPC already stands at it.
  bool PathToTheMeshNear(const Vec3& enemy);
  /// Moves for an enemy whose ground lies up out of reach: stands where he is in sight, else goes to a spot from
  /// which he is, else waits at the walkable ground nearest him. Gives whether the NPC follows no path.
  bool MoveForEnemyOutOfReach(HitEntity& target, float minRangeToTarget, bool inSight);
  int32_t SightMask(const HitEntity& target) const;
  enum class Way { None, Straight, Path };
  /// How the NPC gets to `spot`: over open ground, or along a path (left in `path`) to it or to the walkable ground
  /// nearest it, with open ground beyond.
  Way WayTo(const Vec3& spot);
  void AggroOnHitEvent(HitEntity* disturber);
  void ResetSearchTimer(HitEntity* disturber);
  void DropGunOnDeath();
  void TryTalk(TalkingObject::PhraseType type);

  Ref<BaseStatusNPC> currentStatus;
  Ref<SceneObject> rootObject;
  int32_t bigDynamicLM = 0, smallDynamicLM = 0;
  std::vector<Ref<HitEntity>> personalTargetsToAttack, targetsToAttack, secondaryTargetsToAttack;
  NavPath path;
  std::shared_ptr<SlowUpdateProc> slowUpdateProc;
  bool templateIsManiac = false;  ///< The template's value, restored when the brain goes home.
  /// The brains running now, so that no two stand at one watched spot.
  static std::vector<SmartHumanoidController*>& Running();
  /// Whether another running brain has taken a spot this near `p`.
  bool SpotTaken(const Vec3& p) const;
};

}  // namespace bay
