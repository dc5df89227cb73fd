#pragma once

#include "platform/core/ref.h"
#include "platform/math/math.h"
#include "population/npc/base_controller_npc.h"

namespace bay {

class DummyNPCSensor;
class HitEntity;

/// The quiet brain that walks its NPC to one point with the walk animation and stops there; a hit hands the NPC to
/// the combat brain with the attacker as its target.
class SimpleHumanoidController : public BaseControllerNPC {
 public:
  static constexpr const char* kWalkParameter = "Walk";

  bool DebugLog_SimpleHumanoidController = false;
  float StoppingDistance = 1;  ///< Distance to the move point at which it stops (units).
  float RotateSpeed = 1;       ///< Turning speed factor.
  Ref<DummyNPCSensor> ObstacleSensor;
  Vec3 MovePoint{0};

  bool IsMoving() const { return isMoving; }

  void Init(BaseNPC& controlledNPC) override;
  void DeInit() override;
  void FrameStep() override;

  void SetMovePoint(const Vec3& newPoint) { MovePoint = newPoint; }
  void MoveToPoint(const Vec3& point);
  void StayOnPosition();
  /// Turns the body towards `point` at its own height; the nearer it already faces it, the larger the step.
  void RotateTowards(const Vec3& point, float deltaTime);

 protected:
  void BecomeSmartOnHit(HitEntity* disturber);
  bool isMoving = false;
};

}  // namespace bay
