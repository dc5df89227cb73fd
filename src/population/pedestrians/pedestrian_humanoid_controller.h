#pragma once

#include <memory>

#include "population/pedestrians/simple_humanoid_controller.h"
#include "runtime/ticks/slow_update_proc.h"

namespace bay {

struct RoadPoint;

/// The traffic system's pedestrian: walks the sidewalk map's lines from point to point, picks the next line at each
/// point and turns back when its way stays blocked.
class PedestrianHumanoidController : public SimpleHumanoidController {
 public:
  static constexpr float StayTimeout = 4;           ///< s of standing before it turns back.
  static constexpr float kSlowUpdatePeriod = 0.5f;  ///< s.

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
};

}  // namespace bay
