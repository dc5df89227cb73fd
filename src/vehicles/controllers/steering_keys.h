#pragma once
/// `SteeringKeys` sits on a vehicle panel's steering lever and eases how far and how quickly A and D turn the wheel
/// as the car goes faster: full lock at a crawl, less the faster it goes, as a driver's hands turn the wheel less at
/// speed, and more slowly, so a short tap at speed turns the wheel a little rather than all the way it goes. The car
/// still turns its wheels by the lever's axis alone; only the keys' push on the lever changes.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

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
  /// Seconds a held key takes to turn the wheel as far as it goes at a crawl; 0 leaves the lever's own ramp. Past
  /// `FullLockSpeed` the moment grows as the reach shrinks, up to `LongestReachTime`.
  float ReachTime = 0;
  float LongestReachTime = 0;  ///< Seconds: the longest a held key takes to its reach at any speed.

  /// The share of full lock a held key gives at `speed` (m/s): all of it up to `FullLockSpeed`, then falling
  /// by `Falloff` as the speed grows, and past `KneeSpeed` by `FalloffPastKnee`, never under `LeastReach`.
  float Reach(float speed) const;
  /// The lever's ramp for a held key at `speed` (m/s): seconds from straight to full lock, such that the speed's
  /// reach takes `ReachTime` divided by that reach, within `LongestReachTime`.
  float RampTime(float speed) const;
  void OnFrame();
  void OnDisable();
};

}  // namespace bay
