#include "population/traffic/traffic_driver.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "camera_input/rig/camera_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "population/roads/road_point.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/sectors/sector_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/utils/extension_methods.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
constexpr float kMinCruisePercent = 20, kMaxCruisePercent = 39;
constexpr float kSameHeading = 1e-10f;
constexpr float kTriggerCentreShare = 0.51f;
constexpr float kStopBoxFacing = 0.866f;  ///< Cosine of the widest angle between a lane and a stop box it meets.
constexpr float kSqrt2 = 1.4142135f;
/// How far inside its corner a turn's curve runs, per metre of its reach: a quadratic curve's middle lies a quarter of
/// the reach in along each lane.
constexpr float kCurveInset = 0.35355339f;
}  // namespace

void TrafficDriver::OnCreate() {
  if (PseudoObstacleLayerNumber < 0) PseudoObstacleLayerNumber = LayerNames::NameToLayer(PseudoObstaclesLayerName);
  if (!trigger) trigger = Owner().GetInChildren<BoxCollider>(true);
  slowUpdateProc = std::make_shared<SlowUpdateProc>([this] { SlowUpdate(); }, kSlowUpdatePeriod);
  all.push_back(this);
}

void TrafficDriver::OnDestroy() { std::erase(all, this); }

TrafficDriver* TrafficDriver::DriverIn(const SceneObject& car) {
  TrafficDriver* found = nullptr;
  for (TrafficDriver* driver : all) {
    if (driver->IsDestroyed()) continue;
    for (const SceneObject* o = &driver->Owner(); o; o = o->Parent()) {
      if (o != &car) continue;
      // Two in one car: the hierarchy's order decides, as the search through it does.
      if (found) return car.GetInChildren<TrafficDriver>(true);
      found = driver;
      break;
    }
  }
  return found;
}

void TrafficDriver::Init(Rigidbody& rb, Transform* initialPoint, RoadPoint& from, RoadPoint& to, int lineIndex) {
  fromPoint = &from;
  toPoint = &to;
  line = lineIndex;
  initPoint = from.Point;
  stayTimeout = 0;
  IsControlled = true;
  initTime = Time::Now();
  RootBody = &rb;
  if (initialPoint)
    GetTransform().SetPositionAndRotation(initialPoint->Position() + kVec3Up * kSeatLift, initialPoint->Rotation());
  if (trigger) {
    Vec3 size = trigger->Size();
    trigger->SetCenter(Vec3(0, size.y * kTriggerCentreShare, size.z * kTriggerCentreShare));
  }
  if (TrafficManager* traffic = TrafficManager::TryInstance())
    traffic->CalcTargetPoint(from, to, line, startLine, target);
  drivableVehicle = rb.Owner().Get<DrivableVehicle>();
  steeringWheels = rb.Owner().Get<SteeringWheels>();
  std::vector<WheelCollider*> found;
  rb.Owner().GetAllInChildren<WheelCollider>(found, true);
  wheels.assign(found.begin(), found.end());
  float maxSpeed = 100;
  if (DrivableVehicle* vehicle = drivableVehicle.Get()) {
    vehicle->ConstraintsSetup(true);
    maxSpeed = vehicle->MaxSpeed;
    if (VehicleSpecific* specific = vehicle->VehicleSpecificPrefab.Get()) {
      pullForce = specific->PullForce;
      engineTorque = specific->EngineTorque;
      rotateForce = specific->RotateForce;
      brakeTorque = specific->BrakeTorque;
      steerMaxAngle = specific->SteerMaxAngle;
      StartEngineSound(*specific);
    }
  }
  const float percent = static_cast<float>(
      Random::Shared().Range(static_cast<int>(kMinCruisePercent), static_cast<int>(kMaxCruisePercent) + 1));
  cruiseVel = std::min(maxSpeed * percent / 100, SpeedLimit);
  roadBlocked = false;
  ForgetTheCarsRound();
  turn = PlannedTurn{};
  klaxonTimeout = kKlaxonFirst;
  accelerationImitation = 1;
  CalculateSpeedForwardVehicles();
  for (const Ref<WheelCollider>& wheel : wheels) {
    wheel->motorTorque = 0;
    wheel->brakeTorque = 0;
  }
}

void TrafficDriver::ForgetTheCarsRound() {
  heldBy = nullptr;
  passing = nullptr;
  passingLeft = 0;
  makeRoomLeft = 0;
  roomFor = nullptr;
}

void TrafficDriver::StartEngineSound(const VehicleSpecific& specific) {
  // The car's first engine clip, as its own controller plays it; the throttle below sets the pitch. Release takes
  // the clip off again, so a car handed to the player or back to its pool keeps no loop of its own.
  AudioSource* engine = EngineAudioSource.Get();
  const auto* car = dynamic_cast<const CarSpecific*>(&specific);
  if (!engine || !car || car->EngineSounds.empty() || !car->EngineSounds.front()) return;
  engine->clip = car->EngineSounds.front();
  engine->loop = true;
  engine->pitch = MinPitch;
  engine->Play();
}

void TrafficDriver::DeInit() {
  if (AudioSource* engine = EngineAudioSource.Get()) {
    engine->Stop();
    engine->clip = nullptr;
  }
  RootBody = nullptr;
  IsControlled = false;
  lastVehicle = nullptr;
  pseudoObsacleObject = nullptr;
  startWatchLeft = -1;
  calculateStartSpeed = false;
  ForgetTheCarsRound();
}

void TrafficDriver::DisableControll() {
  IsControlled = false;
  for (const Ref<WheelCollider>& wheel : wheels) {
    if (!wheel) continue;
    wheel->motorTorque = 0;
    wheel->brakeTorque = brakeTorque;
  }
}

void TrafficDriver::DestroyVehicle() {
  DrivableVehicle* vehicle = drivableVehicle.Get();
  if (!vehicle) return;
  if (TrafficManager* traffic = TrafficManager::TryInstance()) traffic->TrafficVehicleOutOfRange(*vehicle, this);
}

bool TrafficDriver::BacksOff() const { return makeRoomLeft > 0; }

float TrafficDriver::CurrentCruiseSpeed() const {
  if (BacksOff()) return -kBackOffSpeed;
  if (roadBlocked) return 0;
  float v = cruiseVel;
  if (toPoint && RootBody && Distance(RootBody->GetTransform().Position(), toPoint->Point) < SpeedLimitDistance)
    v = std::min(v, toPoint->SpeedLimit);
  return v / 3.6f;
}

void TrafficDriver::PlanTurn(const Vec3& position) {
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic || !fromPoint || !toPoint || toPoint->RoadLinks.size() == 2) return;
  turn = PlannedTurn{};
  turn.planned = true;
  turn.from = fromPoint;
  turn.to = toPoint;
  turn.line = line;
  traffic->GetNextRoute(turn.from, turn.to, turn.line);
  traffic->CalcTargetPoint(*turn.from, *turn.to, turn.line, turn.start, turn.end);
  const Vec3 in = Normalize(Vec3(target.x - startLine.x, 0, target.z - startLine.z));
  const Vec3 out = Normalize(Vec3(turn.end.x - turn.start.x, 0, turn.end.z - turn.start.z));
  const float cross = in.x * out.z - in.z * out.x;
  if (std::fabs(cross) < std::sin(glm::radians(kTurnMinAngle)) || Dot(in, out) < -0.5f) return;
  // The corner where the lane in and the lane out meet; the curve leaves the lane in before it and joins the lane
  // out after it, as far from it as there is room, so it runs inside the corner like a driver's turn.
  const Vec3 gap = turn.start - target;
  const float along = (gap.x * out.z - gap.z * out.x) / cross;
  const Vec3 corner = target + in * along;
  // Turning towards the kerb, the curve must keep clear of the corner of the pavement there: the kerb stands half a
  // lane beyond the outermost lane.
  float reach = kTurnReach;
  if (cross < 0) {
    const float lineSize = traffic->RoadLineSize;
    const int lanes = std::min(fromPoint->LineCount, turn.to->LineCount);
    const float toKerb = (static_cast<float>(std::max(lanes - std::max(line, turn.line), 0)) + 0.5f) * lineSize;
    reach = std::clamp((toKerb * kSqrt2 - kTurnKerbClearance) / kCurveInset, kTurnMinReach, kTurnReach);
  }
  const float before = std::min(reach, Dot(Vec3(corner.x - position.x, 0, corner.z - position.z), in));
  const float after = std::min(reach, Dot(Vec3(turn.end.x - corner.x, 0, turn.end.z - corner.z), out) * 0.5f);
  if (before < 1 || after < 1) return;
  const Vec3 enter = corner - in * before, leave = corner + out * after;
  for (int k = 0; k <= kTurnPieces; ++k) {
    const float u = static_cast<float>(k) / kTurnPieces;
    turn.curve[k] = enter * ((1 - u) * (1 - u)) + corner * (2 * u * (1 - u)) + leave * (u * u);
  }
  turn.pieces = kTurnPieces;
  // The lane in runs on to where the curve leaves it.
  target = enter;
}

void TrafficDriver::TakeNextSegment() {
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic) return;
  if (turn.planned && turn.piece + 1 < turn.pieces) {
    ++turn.piece;
    startLine = turn.curve[turn.piece];
    target = turn.curve[turn.piece + 1];
    return;
  }
  if (turn.planned) {
    fromPoint = turn.from;
    toPoint = turn.to;
    line = turn.line;
    startLine = turn.start;
    target = turn.end;
    turn = PlannedTurn{};
    return;
  }
  if (line == kOverTheCentreLine) line = 1;
  traffic->GetNextRoute(fromPoint, toPoint, line);
  traffic->CalcTargetPoint(*fromPoint, *toPoint, line, startLine, target);
}

bool TrafficDriver::PassedLaneEnd(const Vec3& position) const {
  const Vec3 lane(target.x - startLine.x, 0, target.z - startLine.z);
  return Length(lane) > 1e-3f && Dot(Vec3(position.x - target.x, 0, position.z - target.z), lane) > 0;
}

bool TrafficDriver::IsBraking(float accel) const { return (accel >= 0 && speed < 0) || (accel < 0 && speed >= 0); }

void TrafficDriver::OnFrame() {
  const float dt = Time::Delta();
  if (slowUpdateProc) slowUpdateProc->ProceedOnFixedUpdate(dt);
  DrivableVehicle* vehicle = drivableVehicle.Get();
  if (startWatchLeft >= 0) {
    startWatchLeft -= dt;
    CheckStartSpeed();
  }
  if (!IsControlled || !vehicle || !vehicle->OnGround) return;
  if (roadBlocked) {
    klaxonTimeout -= dt;
    if (klaxonTimeout < 0) {
      if (PointSoundManager* sounds = PointSoundManager::Instance())
        sounds->PlaySoundAtPoint(GetTransform().Position(), TypeOfSound::Klaxon);
      klaxonTimeout = Random::Shared().Range(kKlaxonMin, kKlaxonMax);
    }
  } else {
    klaxonTimeout = kKlaxonFirst;
  }
  if (stayTimeout < 0) {
    roadBlocked = false;
    heldBy = nullptr;
    stayTimeout = 0;
  } else if (stayTimeout > 0) {
    stayTimeout -= dt;
  }
  Rigidbody* body = RootBody.Get();
  if (!body) return;
  Transform& t = body->GetTransform();
  const Vec3 position = t.Position();
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (line == kOverTheCentreLine) {
    const DrivableVehicle* standing = passing.Get();
    const Vec3 way = Normalize(target - startLine);
    if (passingLeft <= 0 || !standing ||
        Dot(standing->MainRigidbodyPosition() - position, way) < -kPassedBy)
      EndDetour();
  }
  if (traffic && toPoint && line != kOverTheCentreLine && !turn.planned &&
      Distance(position, target) < kTurnPlanDistance)
    PlanTurn(position);
  // Round a turn's curve the car holds each short piece to its end, or it would cut the corner.
  const float reachEnd = turn.piece >= 0 ? kTurnPieceReach : kTargetReachDistance;
  if (traffic && toPoint && (Distance(position, target) < reachEnd || PassedLaneEnd(position))) TakeNextSegment();
  // Aim at the lane end, bent back towards the lane when the car has drifted off it.
  const Vec3 lane = target - startLine;
  const Vec3 L = Normalize(lane);
  Vec3 T = Normalize(target - position);
  float heading = Dot(T, t.Forward());
  const float laneLength = Length(lane);
  const float offLane = laneLength > 1e-5f ? Length(Cross(lane, target - position)) / laneLength : 0;
  const float lineSize = traffic ? traffic->RoadLineSize : 3;
  if (passingLeft > 0) passingLeft -= dt;
  if (makeRoomLeft > 0) makeRoomLeft -= dt;
  // Pulling out round it, the car being passed can come before a corner of the nose before the box ahead (as wide
  // as the box, and grown with the speed only twice a second) reports it: look each frame, and back off in time.
  if (passingLeft > 0 && !BacksOff())
    if (const DrivableVehicle* standing = passing.Get(); standing && DeadAhead(*standing)) {
      makeRoomLeft = kBackOffToSteer;
      roomFor = nullptr;
    }
  if (offLane > lineSize * LineFollowAccuracy) {
    if (passingLeft > 0) {
      // Pulling out round a standing car: aim a little way ahead on the new lane, so the car clears it.
      const Vec3 alongLane = startLine + L * Dot(position - startLine, L);
      T = Normalize(alongLane + L * kDetourLead - position);
    } else {
      Vec3 n = Cross(L, kVec3Up);
      T = Normalize(T + n * (ReturnToLineSpeed * Dot(n, T)));
    }
    heading *= 0.5f;
  }
  speed = Dot(body->Velocity(), t.Forward());
  const float wanted = CurrentCruiseSpeed();
  const float delta = std::max(MinSpeedValue, std::fabs(heading)) * wanted - speed;
  const float accel = delta > SpeedAccuracy ? 1.f : delta < -SpeedAccuracy ? -1.f : 0.f;
  const bool braking = IsBraking(accel);
  if (wanted == 0)
    accelerationImitation = 0;
  else
    accelerationImitation = Lerp(accelerationImitation, 1, dt * AccelerationImitationRate);
  onBrakeForceMultiplier = braking ? Lerp(onBrakeForceMultiplier, OnBrakeForceMultiplier, dt * OnBrakeForceRate) : 0;
  if (AudioSource* engine = EngineAudioSource.Get())
    engine->pitch = Lerp(engine->pitch, std::clamp(accelerationImitation + MinPitch, MinPitch, MaxPitch), dt);
  const float m = braking ? onBrakeForceMultiplier : accelerationImitation;
  body->AddRelativeForce(kVec3Forward * (m * dt * accel * static_cast<float>(pullForce)));
  if (!wheels.empty()) {
    const float torque = accelerationImitation * dt * accel * static_cast<float>(engineTorque) /
                         static_cast<float>(wheels.size());
    for (const Ref<WheelCollider>& wheel : wheels)
      if (wheel) wheel->motorTorque = torque;
  }
  const Vec3 local = t.InverseTransformDirection(T);
  steer = Length(local) > 1e-5f ? Normalize(local).x : 0;
  // Rolling backwards the turn reverses, as with steered wheels. Backing off to steer round a car before the nose,
  // the wheels turn away from the way round, as a driver pulling out of a tight gap turns them, so that the nose
  // swings out towards it.
  const bool swingOut = passingLeft > 0 && BacksOff();
  if (swingOut && steer != 0) steer = steer > 0 ? 1.f : -1.f;  // at full lock, with so little room
  const float sign = speed >= 0 || swingOut ? 1.f : -1.f;
  body->AddRelativeTorque(kVec3Up * (dt * sign * steer * static_cast<float>(rotateForce)));
  if (SteeringWheels* steering = steeringWheels.Get()) {
    const float k = 1 - std::fabs(speed) / (vehicle->MaxSpeed * 1.2f / 3.6f);
    const float angle = k * (swingOut ? -steer : steer) * static_cast<float>(steerMaxAngle);
    vehicle->SteerStabilization(angle);
    for (const Ref<WheelCollider>& wheel : steering->Wheels)
      if (wheel) wheel->steerAngle = angle;
  }
  vehicle->ApplyStabilization(dt * StabilizationForce);
}

void TrafficDriver::CalculateSpeedForwardVehicles() {
  calculateStartSpeed = true;
  lastVehicle = nullptr;
  pseudoObsacleObject = nullptr;
  startWatchLeft = CalculateStartSpeedTime;
  CheckStartSpeed();
}

bool TrafficDriver::CheckStartSpeed() {
  Rigidbody* body = RootBody.Get();
  if (!body) {
    FinishStartSpeed(true);
    return true;
  }
  if (DrivableVehicle* seen = lastVehicle.Get()) {
    Rigidbody* other = seen->MainRigidbody();
    Vec3 d = body->GetTransform().Forward() - seen->GetTransform().Forward();
    if (other && Dot(d, d) < kSameHeading) {
      body->SetVelocity(other->Velocity());
      FinishStartSpeed(true);
      return true;
    }
  }
  if (pseudoObsacleObject) {
    body->SetVelocity(kVec3Zero);
    FinishStartSpeed(true);
    return true;
  }
  if (startWatchLeft < 0) {
    FinishStartSpeed(false);
    return true;
  }
  return false;
}

void TrafficDriver::FinishStartSpeed(bool seen) {
  if (!seen)
    if (Rigidbody* body = RootBody.Get()) body->SetVelocity(Normalize(target - startLine) * (cruiseVel / 3.6f));
  startWatchLeft = -1;
  calculateStartSpeed = false;
}

void TrafficDriver::OnTriggerStay(Collider& other) {
  if (!IsControlled) {
    lastVehicle = other.Owner().GetInParent<DrivableVehicle>();
    pseudoObsacleObject = nullptr;
    return;
  }
  const int layer = other.Owner().layer;
  // A collider on an ignored layer neither blocks nor releases the road: another one may be blocking it.
  if (ExtensionMethods::LayerInMask(ignore4RoadBlock, layer)) return;
  // A red light's stop box holds the lane it lies on; one over another street's lanes, which the box ahead sweeps
  // in the middle of a turn, does not stop the car inside the crossing.
  if (layer == PseudoObstacleLayerNumber && !calculateStartSpeed && !OnThisLane(other)) return;
  TrafficDriver* ahead = nullptr;
  DrivableVehicle* car = other.Owner().GetInParent<DrivableVehicle>();
  if (car && car != drivableVehicle.Get()) {
    if (car == passing.Get()) {
      if (InThisLane(*car)) {
        // On the next edge the car being passed stands in the lane now driven: it is met afresh.
        passing = nullptr;
        passingLeft = 0;
      } else if (DeadAhead(*car)) {
        // Beside the lane but right before the nose (a turn swung the car onto it): it is not looked through, or
        // the car would push it along. While the pass is on, back off a little to steer round it; then wait.
        if (passingLeft > 0) {
          makeRoomLeft = kBackOffToSteer;
          roomFor = nullptr;
        }
        heldBy = nullptr;
        stayTimeout = StayTimeout;
        roadBlocked = true;
        return;
      } else if (passingLeft > 0) {
        return;
      }
    }
    ahead = DriverIn(car->Owner());
    if (ahead && (ahead == this || !ahead->IsControlled || !ahead->RootBody)) ahead = nullptr;
    // The car that makes room goes on doing so while this one drives on, even once backing off has taken its box
    // off this car (it then holds nothing, and the ring is no longer to be seen).
    if (ahead && (GoesFirstInARingWith(*ahead) || (ahead->BacksOff() && ahead->roomFor.Get() == this))) {
      heldBy = nullptr;
      ahead->makeRoomLeft = kMakeRoomHold;
      ahead->roomFor = this;
      return;
    }
    if (!ahead && !calculateStartSpeed && PassStandingCar(*car)) return;
    // The car ahead backs off (to steer round a parked car, say) and a car waiting nose to tail behind it would
    // leave it no room: this one backs off with it, and so on down the queue.
    if (ahead && ahead->BacksOff() && ahead->roomFor.Get() != this) {
      makeRoomLeft = kMakeRoomHold;
      roomFor = nullptr;
    }
  }
  heldBy = ahead;
  stayTimeout = StayTimeout;
  roadBlocked = true;
  if (calculateStartSpeed) {
    lastVehicle = other.Owner().GetInParent<DrivableVehicle>();
    pseudoObsacleObject = layer == PseudoObstacleLayerNumber ? &other.Owner() : nullptr;
  }
}

void TrafficDriver::OnTriggerExit(Collider& other) {
  lastVehicle = nullptr;
  if (ExtensionMethods::LayerInMask(ignore4RoadBlock, other.Owner().layer)) return;
  if (other.Owner().layer == PseudoObstacleLayerNumber && !OnThisLane(other)) return;
  if (other.Owner().layer == PseudoObstacleLayerNumber) pseudoObsacleObject = nullptr;
  roadBlocked = false;
  heldBy = nullptr;
}

bool TrafficDriver::GoesBefore(const TrafficDriver& other) const {
  if (initTime != other.initTime) return initTime < other.initTime;
  return std::less<const TrafficDriver*>()(this, &other);
}

bool TrafficDriver::GoesFirstInARingWith(const TrafficDriver& ahead) const {
  bool first = GoesBefore(ahead);
  const TrafficDriver* at = &ahead;
  for (int k = 0; k < kLongestWaitChain; ++k) {
    const TrafficDriver* next = at->roadBlocked ? at->heldBy.Get() : nullptr;
    if (!next) return false;
    if (next == this) return first;
    first = first && GoesBefore(*next);
    at = next;
  }
  return false;
}

bool TrafficDriver::PassStandingCar(DrivableVehicle& standing) {
  if (!fromPoint || !toPoint) return false;
  const int lanes = std::min(fromPoint->LineCount, toPoint->LineCount);
  // Still beside it (held up in the new lane, say): keep looking through it, never swerve back. Back in the only
  // lane with the car still ahead, it is gone round again.
  if (&standing == passing.Get() && (lanes >= 2 || line == kOverTheCentreLine)) {
    passingLeft = kPassingTime;
    return true;
  }
  Rigidbody* body = standing.MainRigidbody();
  if (!body || Length(body->Velocity()) > kStandingCarSpeed) return false;
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!traffic || lanes < 1 || line == kOverTheCentreLine) return false;
  // Only a car in this lane is passed; one in the next lane that the box sweeps on a bend holds the car as before.
  if (!InThisLane(standing)) return false;
  turn = PlannedTurn{};
  if (lanes >= 2) {
    line = line > 1 ? line - 1 : line + 1;
    traffic->CalcTargetPoint(*fromPoint, *toPoint, line, startLine, target);
  } else {
    Vec3 detourStart, detourEnd;
    traffic->CalcTargetPoint(*fromPoint, *toPoint, kOverTheCentreLine, detourStart, detourEnd);
    if (!WayRoundIsClear(standing, detourStart, detourEnd)) return false;
    line = kOverTheCentreLine;
    startLine = detourStart;
    target = detourEnd;
  }
  passing = &standing;
  passingLeft = kPassingTime;
  return true;
}

bool TrafficDriver::WayRoundIsClear(const DrivableVehicle& standing, const Vec3& detourStart,
                                    const Vec3& detourEnd) const {
  Rigidbody* body = RootBody.Get();
  TrafficManager* traffic = TrafficManager::TryInstance();
  if (!body || !traffic) return false;
  const Vec3 along = Normalize(Vec3(detourEnd.x - detourStart.x, 0, detourEnd.z - detourStart.z));
  if (Length(along) < 0.5f) return false;
  // The strip between the centre line and the far kerb of the other way's lane, from a car's length behind.
  const Vec3 position = body->GetTransform().Position();
  const float from = Dot(position - detourStart, along) - kPassedBy;
  const float to = std::min(from + kPassedBy + kOncomingClearAhead, Length(detourEnd - detourStart));
  if (to <= from) return false;
  const Vec3 centre = detourStart + along * ((from + to) * 0.5f) + kVec3Up;
  const Vec3 half(traffic->RoadLineSize * 0.55f, 1, (to - from) * 0.5f);
  for (Collider* c : Physics::OverlapBox(centre, half, LookRotation(along))) {
    if (c->IsTrigger()) continue;
    const DrivableVehicle* car = c->Owner().GetInParent<DrivableVehicle>();
    if (car && car != &standing && car != drivableVehicle.Get()) return false;
  }
  return true;
}

bool TrafficDriver::InThisLane(const DrivableVehicle& other) const {
  const Vec3 lane = target - startLine;
  const float laneLength = Length(lane);
  if (laneLength < 1e-3f) return false;
  const TrafficManager* traffic = TrafficManager::TryInstance();
  const float lineSize = traffic ? traffic->RoadLineSize : 3;
  return Length(Cross(lane, target - other.MainRigidbodyPosition())) / laneLength <= lineSize * 0.5f;
}

bool TrafficDriver::OnThisLane(const Collider& stopBox) const {
  const auto* box = dynamic_cast<const BoxCollider*>(&stopBox);
  const Vec3 lane = target - startLine;
  const float laneLength = Length(Vec3(lane.x, 0, lane.z));
  if (!box || laneLength < 1e-3f) return true;
  const Transform& t = box->GetTransform();
  const Vec3 centre = t.TransformPoint(box->Center());
  const Vec3 across = t.TransformVector(Vec3(box->Size().x * 0.5f, 0, 0));
  const TrafficManager* traffic = TrafficManager::TryInstance();
  const float lineSize = traffic ? traffic->RoadLineSize : 3;
  const Vec3 flatLane(lane.x, 0, lane.z), off(centre.x - target.x, 0, centre.z - target.z);
  // A box holds the traffic that comes at it along its own length; one that another approach's lane, or a turn's
  // short lane through the crossing, runs across or points at is not this car's.
  const Vec3 facing = t.TransformDirection(kVec3Forward);
  if (Dot(Normalize(Vec3(facing.x, 0, facing.z)), flatLane / laneLength) < kStopBoxFacing) return false;
  return Length(Cross(flatLane, off)) / laneLength <= Length(Vec3(across.x, 0, across.z)) + lineSize * 0.5f;
}

bool TrafficDriver::DeadAhead(const DrivableVehicle& standing) const {
  const BoxCollider* box = trigger.Get();
  if (!box) return false;
  const Transform& t = box->GetTransform();
  const float reach = kNoseClearance + std::fabs(speed) * kNoseClearancePerSpeed;
  const Vec3 half = Vec3(box->Size().x * 0.5f + kNoseCornerClearance / std::max(t.LossyScale().x, 1e-3f),
                         box->Size().y * 0.5f, reach * 0.5f) *
                    t.LossyScale();
  const Vec3 centre = t.TransformPoint(Vec3(0, box->Center().y, reach * 0.5f));
  for (Collider* c : Physics::OverlapBox(centre, half, t.Rotation(), LayerMask::kAll, TriggerQuery::Ignore))
    if (c->Owner().GetInParent<DrivableVehicle>() == &standing) return true;
  return false;
}

void TrafficDriver::EndDetour() {
  TrafficManager* traffic = TrafficManager::TryInstance();
  turn = PlannedTurn{};
  line = 1;
  if (traffic && fromPoint && toPoint) traffic->CalcTargetPoint(*fromPoint, *toPoint, line, startLine, target);
}

void TrafficDriver::SlowUpdate() {
  const float length = std::max(std::fabs(speed) * CollideTriggerSpeedCoef, MinTriggerSize);
  if (BoxCollider* box = trigger.Get()) {
    Vec3 size = box->Size();
    Vec3 centre = box->Center();
    box->SetSize(Vec3(size.x, size.y, length));
    box->SetCenter(Vec3(centre.x, centre.y, length * 0.5f));
  }
  Rigidbody* body = RootBody.Get();
  SectorManager* sectors = SectorManager::TryInstance();
  if (!body || !sectors) return;
  const Vec3 position = body->GetTransform().Position();
  if (sectors->IsInActiveSector(position)) return;
  if (Time::Now() - initTime < kStartPointGrace && sectors->IsInActiveSector(initPoint)) return;
  if (!CameraManager::IsInCameraFrustrum(position)) DestroyVehicle();
}

}  // namespace bay
