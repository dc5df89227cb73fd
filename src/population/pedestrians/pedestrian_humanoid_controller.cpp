#include "population/pedestrians/pedestrian_humanoid_controller.h"

#include <utility>

#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "population/npc/base_npc.h"
#include "population/npc/dummy_npc_sensor.h"
#include "population/roads/road_point.h"
#include "population/traffic/traffic_manager.h"

namespace bay {

void PedestrianHumanoidController::OnCreate() {
  slowUpdateProc = std::make_shared<SlowUpdateProc>([this] { PedestrianTick(); }, kSlowUpdatePeriod);
}

void PedestrianHumanoidController::OnPhysicsStep() {
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate();
}

void PedestrianHumanoidController::Init(BaseNPC& controlledNPC) {
  SimpleHumanoidController::Init(controlledNPC);
  if (currentFromPoint) return;
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic) return;
  currentFromPoint = traffic->FindClosestPedestrianPoint(controlledNPC.Owner().transform.Position());
  if (!currentFromPoint || currentFromPoint->RoadLinks.empty()) {
    currentFromPoint = nullptr;
    return;
  }
  currentLine = Random::Shared().Range(0, currentFromPoint->LineCount) + 1;
  currentToPoint = TrafficManager::BestDestinationPoint(*currentFromPoint);
  RecalculateMovePoint();
}

void PedestrianHumanoidController::InitPedestrianPath(RoadPoint* fromPoint, RoadPoint* toPoint, int line) {
  currentFromPoint = fromPoint;
  currentToPoint = toPoint;
  currentLine = line;
  turnedBack = false;
  RecalculateMovePoint();
}

void PedestrianHumanoidController::RecalculateMovePoint() {
  stayingTime = 0;
  headwayKnown = false;
  steppingAside = false;
  roundedFixed = false;
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic || !currentFromPoint || !currentToPoint) return;
  Vec3 start, end;
  traffic->CalcTargetSidewalkPoint(*currentFromPoint, *currentToPoint, currentLine, start, end);
  MovePoint = end;
  HeadBackToLine(start, end);
}

void PedestrianHumanoidController::HeadBackToLine(const Vec3& start, const Vec3& end) {
  BaseNPC* npc = CurrentControlledNpc.Get();
  if (!npc) return;
  const Vec3 at = npc->Owner().transform.Position();
  const Vec3 onLine = ClosestOnSegment(at, start, end);
  if (Distance(at, onLine) <= StoppingDistance || OnPavement(at)) return;
  MovePoint = onLine;
  steppingAside = true;
}

void PedestrianHumanoidController::DeInit() {
  headwayKnown = false;
  turnedBack = false;
  steppingAside = false;
  roundedFixed = false;
  currentFromPoint = nullptr;
  currentToPoint = nullptr;
  SimpleHumanoidController::DeInit();
}

void PedestrianHumanoidController::FrameStep() {
  // Where there is no room beside it, it walks on against the thing and turns back once it has stood long enough.
  if (IsInited() && currentFromPoint && !roundedFixed && ObstacleSensor && ObstacleSensor->FixedAhead()) {
    roundedFixed = true;
    StepAside();
  }
  SimpleHumanoidController::FrameStep();
}

void PedestrianHumanoidController::PedestrianTick() {
  if (!currentFromPoint || !IsInited()) return;
  BaseNPC* npc = CurrentControlledNpc.Get();
  const bool clear = !ObstacleSensor || ObstacleSensor->CanMove();
  // Before its first frame step a new walker reads as standing; only a walker at its line end has arrived.
  const bool arrived = npc && Distance(npc->Owner().transform.Position(), MovePoint) <= StoppingDistance;
  if (!isMoving && clear && arrived) {
    // Once beside what blocked it, or back on its line, it goes on to the line's end: from the road by its line.
    if (steppingAside) {
      RecalculateMovePoint();
    } else if (TrafficManager* traffic = TrafficManager::TryInstance()) {
      traffic->GetNextRoute(currentFromPoint, currentToPoint, currentLine);
      turnedBack = false;
      RecalculateMovePoint();
    }
  }
  if (stayingTime > StayTimeout) GetRoundOrTurnBack();
  // A walker pressing against what it cannot get over (a kerb, a wall) plays its walk on the spot: that is standing
  // too, or it would walk there for ever.
  const Vec3 at = npc ? npc->Owner().transform.Position() : MovePoint;
  const bool gettingOn = !headwayKnown || Distance(at, lastTickPosition) >= kMinHeadway;
  lastTickPosition = at;
  headwayKnown = true;
  if (isMoving && gettingOn)
    stayingTime = 0;
  else
    stayingTime += slowUpdateProc->DeltaTime();
}

void PedestrianHumanoidController::GetRoundOrTurnBack() {
  if (turnedBack && StepAside()) return;
  std::swap(currentFromPoint, currentToPoint);
  RecalculateMovePoint();
  turnedBack = true;
  if (LiesAhead(MovePoint)) StepAside();
}

bool PedestrianHumanoidController::StepAside() {
  BaseNPC* npc = CurrentControlledNpc.Get();
  if (!npc) return false;
  const Transform& body = npc->Owner().transform;
  const Vec3 right = Normalize(Vec3(body.Right().x, 0, body.Right().z));
  // Out in the road already, a step aside in the road leaves it no worse off, and gets it round.
  const bool inRoad = !OnPavement(body.Position());
  for (const float sign : {sideSign, -sideSign}) {
    const Vec3 spot = body.Position() + right * (sign * kSideStep);
    if (!(inRoad || OnPavement(spot)) || Physics::CheckSphere(spot + Vec3(0, kSideRoomHeight, 0), kSideRoomRadius,
                                                              LayerMask::kDefaultRaycast, TriggerQuery::Ignore))
      continue;
    // A walker stops its stopping distance short of where it heads.
    MovePoint = spot + right * (sign * StoppingDistance);
    steppingAside = true;
    sideSign = sign;  // blocked again, it keeps to this side to get on round
    stayingTime = 0;
    headwayKnown = false;
    return true;
  }
  return false;
}

bool PedestrianHumanoidController::LiesAhead(const Vec3& point) const {
  BaseNPC* npc = CurrentControlledNpc.Get();
  if (!npc) return false;
  const Transform& body = npc->Owner().transform;
  const Vec3 to = Normalize(Vec3(point.x - body.Position().x, 0, point.z - body.Position().z));
  return Dot(to, Normalize(Vec3(body.Forward().x, 0, body.Forward().z))) > kAheadCos;
}

bool PedestrianHumanoidController::OnPavement(const Vec3& spot) const {
  const TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic) return false;
  for (const RoadPoint* point : {currentFromPoint, currentToPoint})
    if (point && traffic->NearSidewalkLines(spot, *point, kPavementBeyondLines)) return true;
  return false;
}

}  // namespace bay
