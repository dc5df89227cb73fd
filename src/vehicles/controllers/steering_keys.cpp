#include "vehicles/controllers/steering_keys.h"

#include <algorithm>
#include <cmath>

#include "camera_input/touch/touch_widgets.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/wheel_collider.h"
#include "player/interaction/player_interactions_manager.h"
#include "vehicles/car/car_controller.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

float SteeringKeys::Reach(float speed) const { return ReachBy(speed, KneeSpeed, FalloffPastKnee, LeastReach); }

float SteeringKeys::CornerReach(float speed) const {
  if (CornerKneeSpeed <= 0) return Reach(speed);
  return ReachBy(speed, CornerKneeSpeed, CornerFalloffPastKnee, CornerLeastReach);
}

float SteeringKeys::ReachBy(float speed, float knee, float falloffPastKnee, float least) const {
  speed = std::fabs(speed);
  if (speed <= FullLockSpeed) return 1;
  const bool pastKnee = knee > FullLockSpeed && speed > knee;
  float reach = std::pow(FullLockSpeed / (pastKnee ? knee : speed), std::max(Falloff, 0.0f));
  if (pastKnee) reach *= std::pow(knee / speed, std::max(falloffPastKnee, 0.0f));
  return Clamp(reach, Clamp01(least), 1.0f);
}

float SteeringKeys::AtCrawl(float speed, float crawl, float atSpeed) const {
  if (crawl <= 0 || FullLockSpeed <= 0) return atSpeed;
  // Eased in by the square of the speed's share, so it keeps to the crawl's moment through a walking pace.
  const float share = Clamp01(std::fabs(speed) / FullLockSpeed);
  return crawl + (atSpeed - crawl) * share * share;
}

float SteeringKeys::RampTime(float speed) const { return RampTo(speed, Reach(speed)); }

float SteeringKeys::CornerRampTime(float speed) const { return RampTo(speed, CornerReach(speed)); }

float SteeringKeys::RampTo(float speed, float reachOf) const {
  // The reach never falls to zero for a lever that turns at all; a floor keeps the ramp finite for any setting.
  constexpr float kSmallestReach = 0.01f;
  const float reach = std::max(reachOf, kSmallestReach);
  const float quickest = std::max(AtCrawl(speed, CrawlReachTime, ReachTime), 0.0f);
  const float toReach = std::min(quickest / reach, std::max(LongestReachTime, quickest));
  return toReach / reach;
}

float SteeringKeys::ReachForWheelBase(float reach, float wheelBase) const {
  if (CrossingWheelBase <= 0 || wheelBase <= 0 || wheelBase >= CrossingWheelBase) return reach;
  // A car turns on a circle of its wheelbase over the tangent of its wheels' angle: the same circle for the shorter
  // car takes a tangent shortened by the ratio of the two, and a wider one by a power of it.
  const float lock = CarController::kSteerMaxAngle * kDeg2Rad;
  const float shorter = std::pow(wheelBase / CrossingWheelBase, std::max(CrossingWheelBasePower, 0.0f));
  const float angle = std::atan(std::tan(Clamp01(reach) * lock) * shorter);
  return angle / lock;
}

float SteeringKeys::WheelBase(DrivableVehicle& vehicle) {
  if (measured.Get() == &vehicle) return measuredWheelBase;
  measured = vehicle;
  measuredWheelBase = 0;
  const SceneObject& root = vehicle.Owner();
  const SteeringWheels* steering = root.GetInChildren<SteeringWheels>(true);
  std::vector<WheelCollider*> wheels;
  root.GetAllInChildren<WheelCollider>(wheels, true);
  if (!steering || steering->Wheels.empty()) return 0;
  // Along the car, the middle of the steered wheels from the middle of the others.
  float steered = 0, others = 0;
  int steeredCount = 0, otherCount = 0;
  for (WheelCollider* wheel : wheels) {
    const float along = root.transform.InverseTransformPoint(wheel->GetTransform().Position()).z;
    const bool isSteered = std::any_of(steering->Wheels.begin(), steering->Wheels.end(),
                                       [&](const Ref<WheelCollider>& w) { return w.Get() == wheel; });
    (isSteered ? steered : others) += along;
    ++(isSteered ? steeredCount : otherCount);
  }
  if (steeredCount == 0 || otherCount == 0) return 0;
  measuredWheelBase = std::fabs(steered / float(steeredCount) - others / float(otherCount));
  return measuredWheelBase;
}

float SteeringKeys::BackTime(float speed) const { return std::max(AtCrawl(speed, CrawlReturnTime, ReturnTime), 0.0f); }

void SteeringKeys::OnFrame() {
  Joystick* lever = Lever.Get();
  if (!lever) return;
  float speed = 0, forward = 0;
  const Transform* car = nullptr;
  DrivableVehicle* vehicle = nullptr;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  if (interactions && interactions->IsDrivingAVehicle())
    if (Rigidbody* body = interactions->LastDrivableVehicle->MainRigidbody()) {
      speed = Length(body->Velocity());
      forward = Dot(body->Velocity(), body->GetTransform().Forward());
      car = &body->GetTransform();
      vehicle = interactions->LastDrivableVehicle.Get();
    }
  const bool easingCorner = EasingCorner(*lever, forward, car);
  const Input* in = Input::Current();
  const bool held = in && (in->GetKey(lever->keyLeft) || in->GetKey(lever->keyRight));
  // Eased into a crossing's corner, the wheel turns further as the car sheds speed, and over the moment it takes at
  // the corner's pace.
  const bool crossingCorner = easingCorner && atCrossing;
  const bool bends = !vehicle || !BendsBeforeACorner || BendsBeforeACorner(*vehicle);
  const bool cornering = (held && easing && heldFor >= brakeAfter) || !bends;
  const float steeredAt = crossingCorner ? speed * Clamp01(CrossingReachShare) : speed;
  const float reach = cornering || crossingCorner ? CornerReach(steeredAt) : Reach(steeredAt);
  lever->KeyReach = crossingCorner && vehicle ? ReachForWheelBase(reach, WheelBase(*vehicle)) : reach;
  if (ReachTime > 0) {
    const float rampAt = crossingCorner ? std::min(steeredAt, CornerPace) : steeredAt;
    lever->KeyRampTime = cornering || crossingCorner ? CornerRampTime(rampAt) : RampTime(rampAt);
  }
  // Let go, until a key comes down again, the wheel comes back from the corner it was last held round.
  const bool fromCrossingCorner = !held && easing && atCrossing && CrossingReturnTime > 0;
  if (ReturnTime > 0) lever->KeyReturnTime = fromCrossingCorner ? CrossingReturnTime : BackTime(speed);
  HoldTurnPace(*lever, forward, easingCorner);
}

bool SteeringKeys::EasingCorner(const Joystick& lever, float forward, const Transform* car) {
  Joystick* throttle = Throttle.Get();
  const Input* in = Input::Current();
  if (!throttle || !in) return false;
  const bool steering = in->GetKey(lever.keyLeft) || in->GetKey(lever.keyRight);
  if (!steering) return false;
  // A key of the other side taken straight after the first is a turn of its own, as the second tap of a lane change
  // is: counted on from the first, it was eased as a corner half-way through and swung the car back past its line.
  const int side = in->GetKey(lever.keyLeft) ? -1 : 1;
  const bool starting = !steeringHeld || side != steeredSide;
  steeredSide = side;
  const bool corner = TurnPaceUpTo <= 0 || forward <= TurnPaceUpTo;
  if (starting) {
    easing = corner && CornerPace > 0 && forward > CornerPace && (!EasesCorners || EasesCorners());
    atCrossing = easing && car && AtCrossing && AtCrossing(*car);
    brakeAfter = atCrossing ? std::min(CrossingBrakeAfter, CornerBrakeAfter) : CornerBrakeAfter;
    heldFor = 0;
  } else {
    heldFor += Time::FrameDelta();
  }
  // A player who lifts off the throttle into a crossing's corner means to slow for it as much as one who keeps it
  // held: coasting, the car ran on round it at the speed it came in at, across the far pavement.
  const bool pushing = in->GetKey(throttle->keyUp) || atCrossing;
  return easing && heldFor >= brakeAfter && pushing && !in->GetKey(throttle->keyDown);
}

void SteeringKeys::HoldTurnPace(const Joystick& lever, float forward, bool easingCorner) {
  Joystick* throttle = Throttle.Get();
  if (!throttle) return;
  const Input* in = Input::Current();
  const bool steering = in && (in->GetKey(lever.keyLeft) || in->GetKey(lever.keyRight));
  if (steering && !steeringHeld) {
    const bool corner = TurnPaceUpTo <= 0 || forward <= TurnPaceUpTo;
    turnPace = corner ? std::max(forward * TurnPaceShare, TurnPaceFloor) : -1.0f;
  }
  steeringHeld = steering;
  // Only the push ahead is held back: the brake key shares the lever's reach, and backing up W brakes.
  const bool braking = in && in->GetKey(throttle->keyDown);
  const float pace = easing ? std::min(turnPace, CornerPace) : turnPace;
  float reach = steering && turnPace >= 0 && !braking && forward > pace ? 0.0f : 1.0f;
  // Over a corner's pace the held throttle key brakes, as far as the brake key does; under it, it pushes again. In
  // between it coasts, so the brake does not flicker on and off at the pace.
  constexpr float kBrakeOver = 0.5f;  // m/s
  const bool over = easingCorner && forward > CornerPace + kBrakeOver;
  if (over) reach = -1;
  throttle->KeyReach = reach;
  // Coasting, no key pushes the lever: it is pulled to the brake in the key's stead.
  throttle->KeylessPush = over && !(in && in->GetKey(throttle->keyUp)) ? -1.0f : 0.0f;
}

void SteeringKeys::OnDisable() {
  steeringHeld = false;
  easing = atCrossing = false;
  if (Joystick* throttle = Throttle.Get()) {
    throttle->KeyReach = 1;
    throttle->KeylessPush = 0;
  }
  Joystick* lever = Lever.Get();
  if (!lever) return;
  lever->KeyReach = 1;
  if (ReachTime > 0) lever->KeyRampTime = ReachTime;
  if (ReturnTime > 0) lever->KeyReturnTime = ReturnTime;
}

}  // namespace bay
