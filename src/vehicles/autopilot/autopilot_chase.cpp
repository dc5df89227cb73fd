// The chase tactic of the autopilot: hunting the player by the roads and by direct pursuit, and pulling up beside
// him to let the crew out.
#include <algorithm>
#include <cmath>

#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "vehicles/autopilot/autopilot.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
constexpr float kKmh = 3.6f;
constexpr float kTargetSlowSpeed = Autopilot::MaxTargetVelocityToDrop / kKmh;  ///< 1.388889 m/s.
constexpr float kPullUpDeceleration = 4;  ///< m/s² a chasing car plans to brake at when closing on a stopped target.
constexpr float kPullUpGap = 7;           ///< m short of a stopped target where that braking would end.
/// m from a stopped target within which a car pulls up behind a police car parked in its way.
constexpr float kPullUpReach = 45;
constexpr float kBehindWantedShare = 0.1f;
constexpr float kStoppedShortSpeed = 5;  ///< m/s under which a car held up short of a stopped target stops there.

float Flat(const Vec3& a, const Vec3& b) { return std::hypot(a.x - b.x, a.z - b.z); }
}  // namespace

void Autopilot::InitChase(Rigidbody& vehicleBody) {
  Init(Tactic::Chase, vehicleBody);
  cruiseVel = MaxSpeed();
  vehicleBody.SetVelocity(vehicleBody.GetTransform().Forward() * (std::min(cruiseVel, SpeedLimit) / kKmh));
  trail.clear();
  hasRoadGoal = false;
  lastRoadGoalTime = -1e9;
  lastOnTheRoads = vehicleBody.Position();
  crewByTheFarSide = false;
  wedgeFrom = vehicleBody.Position();
  wedgeSince = Time::Now();
  tailingSince = -1;
}

void Autopilot::RefreshRoadGoal(const Vec3& point) {
  if (Time::Now() - lastRoadGoalTime < kRoadGoalPeriod) return;
  lastRoadGoalTime = Time::Now();
  Navigation* navigation = Navigation::Current();
  if (!navigation || !navigation->Mesh().IsBaked()) {
    hasRoadGoal = false;
    return;
  }
  const NavMeshAgent* agent = NavigationAgent.Get();
  const NavHit hit = navigation->Mesh().SamplePosition(point, kRoadSearch, agent ? agent->areaMask : kNavLandAreas);
  hasRoadGoal = hit.hit;
  if (hit.hit) roadGoal = hit.position;
}

void Autopilot::RecordTrail(const Vec3& own) {
  const NavMeshAgent* agent = NavigationAgent.Get();
  if (!agent || agent->IsOnNavMesh()) {
    trail.clear();
    lastOnTheRoads = own;
    return;
  }
  if (trail.empty()) trail.push_back(lastOnTheRoads);
  // Back where it has been: the loop since then is no way out.
  for (size_t i = 0; i + 1 < trail.size(); ++i)
    if (Flat(trail[i], own) < kTrailSpacing) {
      trail.resize(i + 1);
      return;
    }
  if (Flat(trail.back(), own) >= kTrailSpacing && trail.size() < kTrailLength) trail.push_back(own);
}

bool Autopilot::AtTheRoadsEnd(const Vec3& own) const {
  const NavMeshAgent* agent = NavigationAgent.Get();
  return hasRoadGoal && agent && agent->IsOnNavMesh() && Flat(own, roadGoal) < kRoadEndReach;
}

Vec3 Autopilot::ChaseWay(const Vec3& point, const Vec3& own) {
  NavMeshAgent* agent = NavigationAgent.Get();
  if (!agent) return point - own;
  if (agent->IsOnNavMesh()) {
    // A quarry off the roads (in a yard, on a lawn) is sought where the roads come nearest to him: the agent finds
    // no way to a point away from them, and straight at him the car runs into the buildings between.
    SetDestination(hasRoadGoal ? roadGoal : point, 1);
    const Vec3 dir = agent->DesiredVelocity();
    return Length(dir) < 0.00001f ? (hasRoadGoal ? roadGoal : point) - own : dir;
  }
  // Just off the roads (thrown wide round a corner) the agent still steers along the way it planned.
  const Vec3 planned = agent->DesiredVelocity();
  if (Length(planned) > 0.00001f) return planned;
  // With no way left, the car goes back the way it came, which it could drive.
  while (trail.size() > 1 && Flat(trail.back(), own) < kTrailSpacing) trail.pop_back();
  if (!trail.empty() && Flat(trail.back(), own) >= kTrailSpacing) return trail.back() - own;
  return (hasRoadGoal ? roadGoal : point) - own;
}

void Autopilot::ChaseStep() {
  Rigidbody* body = rootBody.Get();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  target = nullptr;
  if (interactions && !interactions->IsDrivingAVehicle()) {
    if (Player* player = interactions->Player.Get()) target = player->Owner().Get<Rigidbody>();
  } else if (interactions && interactions->LastDrivableVehicle) {
    target = interactions->LastDrivableVehicle->MainRigidbody();
  }
  Rigidbody* aimBody = target.Get();
  const float dt = Time::Delta();
  if (!aimBody) {
    // Nobody to chase: stand.
    float throttle = 0, steer = 0;
    ProceedSensors(throttle, steer, 0);
    ThrottleFixedUpdate(throttle);
    SteeringFixedUpdate(0);
    if (exitBlockTime > 0) exitBlockTime -= dt;
    return;
  }
  Transform& t = body->GetTransform();
  const Vec3 own = t.Position();
  const Vec3 aim = aimBody->Position();
  const float d = std::hypot(own.x - aim.x, own.z - aim.z);
  const Vec3 point = aim + aimBody->GetTransform().Forward() * TargetForwardShift;
  RecordTrail(own);
  RefreshRoadGoal(point);
  const bool targetSlow = Length(aimBody->Velocity()) < kTargetSlowSpeed;
  // A car that has got nowhere for a while, for all its backing out and trying again (hung on a kerb, boxed in by
  // other cars, its doors shut by cars on both sides), would stand there for good: the crew goes on on foot, once
  // there is room for them to stand outside.
  if (Flat(own, wedgeFrom) > kWedgeReach) {
    wedgeFrom = own;
    wedgeSince = Time::Now();
  } else if (Time::Now() - wedgeSince > kWedgedSeconds && exitBlockTime <= 0) {
    if (CrewHasRoom()) {
      isWorking = false;
      DropPassangers();
      return;
    }
    exitBlockTime = ExitBlockedCheckFreq;
  }
  // A man on foot who keeps going is never slow enough to be pulled up beside: the car closes in, its front sensor
  // holds it behind him at his own pace, and it would tail him for as long as he walks. Kept that close for a while,
  // he is caught up with all the same.
  const bool onFoot = interactions && !interactions->IsDrivingAVehicle();
  if (!onFoot || d >= MaxDistanceToDrop)
    tailingSince = -1;
  else if (tailingSince < 0)
    tailingSince = Time::Now();
  const bool caughtUp = targetSlow || (tailingSince >= 0 && Time::Now() - tailingSince >= kTailingSeconds);
  float throttle = 0, steer = 0;
  // Closing on a quarry who has stopped, the car stops behind a police car that has pulled up by him and let its
  // crew out: the front sensor alone only eases off the throttle, and a car coming on at speed ran into the parked
  // one and shoved it on. Stopped there, the crew goes on on foot.
  const bool blockedNear = targetSlow && frontCrewOutS && d < kPullUpReach;
  const bool stoppedShort = blockedNear && std::fabs(speed) < kStoppedShortSpeed;
  // The throttle that brakes hard to a stop, whatever the sensors eased it to.
  const float brakeToStop = std::clamp(-speed * kKmh / SpeedAccuracy, -1.f, 0.f);
  // Where the roads end short of a quarry who stands off them the car gets no nearer: the crew goes on on foot.
  if ((d < MaxDistanceToDrop || AtTheRoadsEnd(own) || stoppedShort) && caughtUp) {
    steer = t.InverseTransformDirection(aimBody->GetTransform().Forward()).x;
    const bool stacked = isStacked;
    isStacked = false;
    ProceedSensors(throttle, steer, 0);
    isStacked = stacked;
    // Pulling up beside someone: the front sensor that sees him must not soften the stop into a ram.
    throttle = std::min(throttle, brakeToStop);
    if (speed < 5 && exitBlockTime <= 0) {
      exitBlockTime = ExitBlockedCheckFreq;
      DrivableVehicle* vehicle = drivableVehicle.Get();
      Vec3 offset{0};
      bool blocked = vehicle->IsDoorBlockedOffset(DropPassengersBlockingLayer, t, &offset, true);
      // With the driver's door against another car or a wall, the crew gets out on the other side when that is
      // free: a car pulled up alongside stays there, and waiting for it would be waiting for good.
      const bool farSideFree = blocked && Dot(offset, t.Right()) > 0;
      bool water = vehicle->DeepInWater;
      // A short or missing path ahead is no reason to wait; only a blocked one or water ahead is.
      if (NavMeshAgent* agent = NavigationAgent.Get(); agent && agent->HasPath()) {
        NavHit probe = agent->SamplePathPosition(kPathProbeLength);
        if (probe.mask & waterMask) water = true;
      }
      if ((!blocked || farSideFree) && !water) {
        crewByTheFarSide = blocked;
        isWorking = false;
        DropPassangers();
        return;
      }
      // Water ahead keeps the crew in however long it takes.
      if (water) wedgeSince = Time::Now();
    }
  } else {
    const Vec3 dir = d > NavigatorToUseDistance ? ChaseWay(point, own) : point - own;
    const float length = Length(dir);
    steer = length > 0.00001f ? t.InverseTransformDirection(dir).x / length : 0;
    float wanted = cruiseVel;
    if (Dot(t.Forward(), dir) < 0) {
      steer = steer >= 0 ? 1.f : -1.f;
      wanted = cruiseVel * kBehindWantedShare;
    }
    // On the way by the roads, slowing for each bend ahead keeps the car on the road round the corners.
    if (NavMeshAgent* agent = NavigationAgent.Get();
        agent && d > NavigatorToUseDistance && agent->IsOnNavMesh() && agent->HasPath())
      wanted = std::min(wanted, BendSpeedAlong(agent->PathCorners(), own, t.Forward(), wanted));
    if (Distance(Vec3(own.x, 0, own.z), point) < CheckChaseDistance) wanted = 0;
    // A target that has stopped is closed on no faster than the car can stop short of him from, however far off he
    // is: capped only once near, a car at full speed came on too fast to stop for what stood by him.
    if (targetSlow)
      wanted = std::min(wanted, std::sqrt(2 * kPullUpDeceleration * std::max(d - kPullUpGap, 0.f)) * kKmh);
    ProceedSensors(throttle, steer, wanted);
    if (blockedNear) throttle = std::min(throttle, brakeToStop);
    ProceedStack(throttle, steer);
  }
  ThrottleFixedUpdate(throttle);
  SteeringFixedUpdate(steer);
  if (exitBlockTime > 0) exitBlockTime -= dt;
}

}  // namespace bay
