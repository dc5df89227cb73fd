#pragma once
/// Point-and-click movement: a driver that walks a humanoid along a navigation path to a clicked ground point (or
/// up to a clicked enemy, which it then attacks), and the pulsing ground marker that shows where it is going.

#include "camera_input/input/input_manager.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/math/math.h"

namespace bay {

class AnimationController;
class HitEntity;
class Human;
class NavMeshAgent;
class Projector;

/// A projector above a clicked point or a chosen enemy; its field of view pulses twice and then settles.
class RTSProjector : public Component {
 public:
  static inline Ref<RTSProjector> Instance;

  float AnimTimeout = 0.6f;  ///< Length of the pulse (s).
  float Distance = 3;        ///< Height above the point (m).
  float FovMax = 40;
  float FovMin = 20;
  Ref<Projector> projector;
  float timeout = 0;  ///< Pulse time left (s).

  void OnCreate();
  void OnDestroy();
  void OnFrame();
  void Project(const Vec3& pos, const Vec4& color);
  void Enable();
  void Disable();
};

/// Drives its humanoid's motor towards a clicked point, or under the role-play preset towards a point ten metres
/// along the stick; a click beside an enemy walks up to it and attacks it with the current weapon.
class AIController : public Component {
 public:
  float AttackDistance = 5;         ///< The enemy is attacked within this (m).
  float TargetChangeTolerance = 1;  ///< A new target nearer than this to the current one is ignored (m).
  float Speed = 100;                ///< Not used: the clips' root motion sets the pace.
  float TargetLookOffset = 1.4f;    ///< Height of the look point above the steering point (m).
  Ref<NavMeshAgent> agent;
  Ref<AnimationController> animController;
  Vec3 targetPos{0};
  Ref<InputManager> inputManager;
  Ref<Human> human;
  WeightedFilter<Vec2> velocityFilter{10, 1};
  Ref<HitEntity> enemyTarget;
  bool attackEnemy = false;
  bool stickMove = false;

  void OnCreate();
  void OnFrame();
  void Activate(bool status);
  void SetTarget(const Vec3& target);
  /// The filtered horizontal direction of `v` as a unit vector, zero when it is too short.
  Vec3 SmoothVelocityVector(const Vec3& v);

 private:
  void ReadInput();
  void FollowEnemy();
  void Drive();
};

}  // namespace bay
