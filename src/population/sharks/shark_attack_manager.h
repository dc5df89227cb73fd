#pragma once
/// Sharks. `SharkWaterCheck` is a one-shot probe dropped where a shark is wanted: if the first thing it lands on is
/// water the player gets a rideable shark in front of him, otherwise a hunting shark is let loose where it landed.
/// `SharkAttackManager` is the hunting shark's mind: it follows the player once he comes into its detection
/// trigger, bites within 3 m through its animation and dies 5 s after its first bite. `SharkAttackOnTrigger` is the
/// bite itself, a trigger that takes health from a player on foot.

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "runtime/pools/i_pooled_parts.h"

namespace bay {

class Animator;
class Collider;
class NavMeshAgent;
class SceneObject;
class VehicleStatus;

class SharkWaterCheck : public Component, public IPooledParts {
 public:
  static constexpr float kControllerSharkAhead = 15;  ///< A rideable shark comes this far ahead of the player (m).

  Ref<SceneObject> enemyShark;       ///< Template of the hunting shark.
  Ref<SceneObject> controllerShark;  ///< Template of the rideable shark.
  void ListPooledParts(std::vector<PooledPart>& parts) const override;
  bool temp = false;                 ///< Already decided.
  bool InWater = false;              ///< The deciding contact was water.
  int vehicleType = 0;               ///< The phone's spawnable kind that asked for the probe.

  void OnEnable();
  void OnTriggerEnter(Collider& other);

 private:
  void Decide();
};

class SharkAttackManager : public Component {
 public:
  static constexpr float kAttackDistance = 3;  ///< Path length left at which the shark stops and bites (m).
  static constexpr float kDeathDelay = 5;      ///< s from the first bite to the shark's death.
  static constexpr const char* kAttackParameter = "Attack";
  static constexpr const char* kDieParameter = "Die";

  Ref<Animator> animatorController;  ///< Bools "Attack" and "Die"; its bite clip calls `AttackStart`/`AttackEnded`.
  Ref<NavMeshAgent> agent;
  bool followPlayer = false;
  bool isDead = false;  ///< The death countdown runs.
  float damageAmount = 50;
  Ref<VehicleStatus> vehicleStatus;  ///< The shark's health.
  Ref<SceneObject> attackTrigger;    ///< The bite, active only during a bite.

  void OnCreate();
  void OnEnable();
  /// A shark sent home before its countdown ran out must not die later inside its pool, nor leave its warning up.
  void OnDisable();
  void OnFrame();
  /// The detection trigger on the shark's own object.
  void OnTriggerEnter(Collider& other);
  /// Back to idle: not hunting, agent on, no bite, no countdown.
  void ResetShark();
  /// A bite: the danger warning goes up, and stays until the shark dies or goes home.
  void AttackStart();
  void AttackEnded();

 private:
  void DieNow();
  /// Takes down the danger warning if this shark put it up: nothing else takes a shark's warning down.
  void ClearWarning();
  bool raisedWarning = false;
};

class SharkAttackOnTrigger : public Component {
 public:
  float damageAmount = 50;

  void OnTriggerEnter(Collider& other);
};

}  // namespace bay
