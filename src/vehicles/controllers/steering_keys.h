#pragma once
/// `SteeringKeys` sits on a vehicle panel's steering lever and eases how far and how quickly A and D turn the wheel
/// as the car goes faster: full lock at a crawl, less the faster it goes, as a driver's hands turn the wheel less at
/// speed, and more slowly, so a short tap at speed turns the wheel a little rather than all the way it goes. The car
/// still turns its wheels by the lever's axis alone; only the keys' push on the lever changes. While a steering key
/// is held it also keeps a held throttle key from speeding the car up round the turn, and eases a corner taken too
/// fast, with the throttle key held or, at a crossing, lifted.

#include <functional>

#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace bay {

class DrivableVehicle;
class Joystick;

class SteeringKeys : public Component {
 public:
  Ref<Joystick> Lever;
  float FullLockSpeed = 6;  ///< m/s up to which a held key gives full lock.
  float LeastReach = 0.3f;  ///< The share of full lock a held key still gives at any speed.
  /// How steeply the share falls past `FullLockSpeed`, as a power of `FullLockSpeed` / speed: 1 keeps the car's
  /// turn rate about even as it speeds up, 2 its sideways pull; in between a corner taken slowly turns tighter
  /// than a bend taken fast, as it does for a driver.
  float Falloff = 1;
  /// m/s past which the share falls by `FalloffPastKnee` instead, so a car can turn at an even pace through town
  /// speeds and still steer gently on an open road; 0 keeps `Falloff` at every speed.
  float KneeSpeed = 0;
  float FalloffPastKnee = 1;
  /// Once a key held into a corner has been down long enough to be told from a lane change (a turn begun over
  /// `CornerPace`, down `CornerBrakeAfter` seconds, or `CrossingBrakeAfter` at a crossing), the knee, the steeper
  /// falloff and the least share the reach takes instead of the three above, so that a car braked into the corner
  /// comes round as tightly as its speed lets it. A `CornerKneeSpeed` of 0 keeps the three above.
  float CornerKneeSpeed = 0;
  float CornerFalloffPastKnee = 1;
  float CornerLeastReach = 0;
  /// Whether the keys bend the driven vehicle by the three first ones before a corner is told; one that does not
  /// turns by the corner's reach from the first moment. None: every vehicle does.
  std::function<bool(const DrivableVehicle&)> BendsBeforeACorner;
  /// Seconds a held key takes to turn the wheel as far as it goes at a crawl; 0 leaves the lever's own ramp. Past
  /// `FullLockSpeed` the moment grows as the reach shrinks, up to `LongestReachTime`.
  float ReachTime = 0;
  float LongestReachTime = 0;  ///< Seconds: the longest a held key takes to its reach at any speed.
  /// Seconds a held key takes to full lock at a standstill, and a let-go wheel back to straight, easing into
  /// `ReachTime` and `ReturnTime` by the square of the speed's share of `FullLockSpeed`. At a walking pace the car
  /// turns little for each moment the wheel is turned, so a tap must turn the wheel at once and leave it turned a
  /// moment longer, as a wheel that hardly comes back by itself at a crawl does; at speed it comes back at once.
  /// 0: as at speed.
  float CrawlReachTime = 0;
  float CrawlReturnTime = 0;
  float ReturnTime = 0;  ///< Seconds a let-go wheel takes back to straight from `FullLockSpeed` on; 0 leaves the lever's.
  /// The throttle lever its keys share the panel with. While a steering key is held, its throttle key pushes only
  /// while the car goes slower than `TurnPaceShare` of its speed when the steering key came down, or than
  /// `TurnPaceFloor`: the held key turns the car at an even pace, so W held through a corner would carry it faster
  /// and ever wider round it, off the road. The brake key and a finger on the lever are never held back. None leaves
  /// the throttle alone.
  Ref<Joystick> Throttle;
  float TurnPaceFloor = 0;  ///< m/s a held throttle key may always take the car up to, turning or not.
  /// Of the speed a turn began at, what a held throttle key keeps the car at round it: under 1, the car eases off
  /// into the corner as a driver does.
  float TurnPaceShare = 1;
  /// m/s above which a turn is a bend or a change of lane on an open road, not a corner: a turn begun faster leaves
  /// the throttle key alone, so a car held on its line by the keys still speeds up along it. 0: no limit.
  float TurnPaceUpTo = 0;
  /// m/s at which a corner takes the car round within its street. A turn begun faster than it and up to
  /// `TurnPaceUpTo`, with the throttle key still held, is a corner taken too fast: once the steering key has been
  /// down `CornerBrakeAfter` seconds the throttle key brakes while the car is over this pace and pushes again once
  /// it is under it, as a driver brakes into a corner. Only held back, a car begun into a corner at 65 km/h coasted
  /// round it at 62. 0: a corner is only held to its pace.
  float CornerPace = 0;
  /// Seconds the steering key is down before a corner is eased: the taps of a lane change leave the pace alone.
  float CornerBrakeAfter = 0;
  /// Seconds the steering key is down before a corner begun at a crossing (`AtCrossing`) is eased: there a held key
  /// is a turn into the crossing road, and the braking cannot wait for a lane change's tap to be told apart.
  float CrossingBrakeAfter = 0;
  /// While a corner begun at a crossing is eased, a held key turns the wheel as far as at this share of the car's
  /// speed, and as quickly as at `CornerPace`: under 1, the wheel turns further as the car sheds speed into the
  /// corner, and it comes round tighter than by the reach of its speed alone.
  float CrossingReachShare = 1;
  /// m: while a corner begun at a crossing is eased, a car whose wheels stand closer than this, front to back, has
  /// its wheel turned less, so that it comes round on the line of a car of this wheelbase. At one lock a short car
  /// turns faster than a long one: the hatchback came round a metre tighter than the pickup, into the oncoming lane,
  /// and ran on over the kerb inside the corner. 0: by the speed alone.
  float CrossingWheelBase = 0;
  /// How much less the wheel of a car shorter than `CrossingWheelBase` is turned: the tangent of its angle is cut by
  /// the ratio of the two wheelbases raised to this power. 1 puts it on the reference car's circle; more puts it on
  /// a wider one, for a short car that is also light and sheds its speed into the corner within a shorter run, so
  /// that it starts round sooner.
  float CrossingWheelBasePower = 1;
  /// Seconds a let-go wheel takes back to straight from a crossing's corner that was eased; 0: as from any turn. Let
  /// go at the corner's quarter turn, the car turns on round by the wheel's return, into the kerb inside the corner.
  float CrossingReturnTime = 0;
  /// Whether the car, at this pose, is at a crossing or about to enter one. None: never.
  std::function<bool(const Transform&)> AtCrossing;
  /// Whether a corner begun now is eased: a racer takes his corners at his own pace. None: always.
  std::function<bool()> EasesCorners;

  /// The share of full lock a held key gives at `speed` (m/s): all of it up to `FullLockSpeed`, then falling
  /// by `Falloff` as the speed grows, and past `KneeSpeed` by `FalloffPastKnee`, never under `LeastReach`.
  float Reach(float speed) const;
  /// The same for a key held round a corner, by the corner's knee, falloff and least share.
  float CornerReach(float speed) const;
  /// The lever's ramp for a held key at `speed` (m/s): seconds from straight to full lock, such that the speed's
  /// reach takes `ReachTime` divided by that reach, within `LongestReachTime`.
  float RampTime(float speed) const;
  /// The same for a key held round a corner, whose reach is `CornerReach`.
  float CornerRampTime(float speed) const;
  /// Seconds a let-go wheel takes from full lock back to straight at `speed` (m/s).
  float BackTime(float speed) const;
  /// Of `reach` (share of full lock), what turns a car of `wheelBase` (m) round a crossing's corner on the line that
  /// `reach` takes a car of `CrossingWheelBase` on: the same for a car at least as long, or with either unknown.
  float ReachForWheelBase(float reach, float wheelBase) const;
  void OnFrame();
  void OnDisable();

 private:
  /// Lets the throttle key push or not, by whether a steering key is held and the car's forward speed (m/s).
  void HoldTurnPace(const Joystick& lever, float forward, bool easingCorner);
  bool steeringHeld = false;
  float heldFor = 0;    ///< s the steering key has been down.
  int steeredSide = 0;  ///< -1 while the left key turns the car, 1 the right.
  bool easing = false;  ///< The turn began over `CornerPace`, at a corner's speed.
  bool atCrossing = false;  ///< The corner being eased was begun at a crossing.
  float brakeAfter = 0;     ///< s the corner begun is eased after.
  /// Whether a corner taken too fast is being eased down to `CornerPace`, by the keys held, the forward speed and,
  /// when the car is known, where it is.
  bool EasingCorner(const Joystick& lever, float forward, const Transform* car);
  float ReachBy(float speed, float knee, float falloffPastKnee, float least) const;
  /// The ramp at `speed` (m/s) to a reach of `reach`.
  float RampTo(float speed, float reach) const;
  /// At `speed` (m/s) under `FullLockSpeed`, `crawl` eased into `atSpeed` as the speed comes up; `atSpeed` past it
  /// or when `crawl` is not set.
  float AtCrawl(float speed, float crawl, float atSpeed) const;
  /// m/s the throttle key may take the car up to while the steering key stays down; below 0, as fast as it goes.
  float turnPace = -1;
  /// The driven car's wheelbase (m), found once for each car; 0 when it has no steered wheels ahead of others.
  float WheelBase(DrivableVehicle& vehicle);
  Ref<DrivableVehicle> measured;
  float measuredWheelBase = 0;
};

}  // namespace bay
