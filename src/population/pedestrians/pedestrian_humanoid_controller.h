#pragma once

#include <memory>

#include "population/pedestrians/simple_humanoid_controller.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

struct RoadPoint;

/// The traffic system's pedestrian: walks the sidewalk map's lines from point to point, picks the next line at each
/// point and turns back when its way stays blocked: by a sensed obstacle, or by a solid that it walks against
/// without getting on.
class PedestrianHumanoidController : public SimpleHumanoidController {
 public:
  static constexpr float StayTimeout = 4;           ///< s of standing before it turns back.
  static constexpr float kSlowUpdatePeriod = 0.5f;  ///< s.
  /// Ground covered in one tick below which a walker counts as standing (m); a third of a stroll's pace.
  static constexpr float kMinHeadway = 0.25f;

  void OnCreate();
  void OnPhysicsStep();

  void Init(BaseNPC& controlledNPC) override;
  void DeInit() override;
  void InitPedestrianPath(RoadPoint* fromPoint, RoadPoint* toPoint, int line);

  RoadPoint* FromPoint() const { return currentFromPoint; }
  RoadPoint* ToPoint() const { return currentToPoint; }
  int Line() const { return currentLine; }
  /// The pedestrian tick; run by the 0.5 s slow tick.
  void PedestrianTick();

 private:
  void RecalculateMovePoint();

  std::shared_ptr<SlowUpdateProc> slowUpdateProc;  ///< Remade by each copy's `OnCreate`.
  RoadPoint* currentFromPoint = nullptr;
  RoadPoint* currentToPoint = nullptr;
  int currentLine = 1;
  float stayingTime = 0;
  Vec3 lastTickPosition{0};
  bool headwayKnown = false;  ///< False until a tick has noted where the walker stood.
};

}  // namespace bay
