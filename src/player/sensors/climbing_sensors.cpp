/*
 * Casts an upper and a lower ray forward and turns the two hits into a wall answer and a
 * climb-over answer. CheckWall carries prevHasWall, timer and lastCheckTime from call to call, so
 * its answer depends on being called steadily. DisableSensorsForJumpOffTheWall silences it until a
 * delayed call turns it on again.
 */
#include "player/sensors/climbing_sensors.h"

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include <fmt/format.h>

#include "platform/ui/debug_gui.h"

namespace bay {

void ClimbingSensors::CheckWall(bool& hasWall, bool& shouldClimbToTop) {
  float now = static_cast<float>(Time::Now());
  if (now - lastCheckTime > kStaleCheck) prevHasWall = false;
  if (disabled) {
    hasWall = shouldClimbToTop = false;
    // Without this the grace below could bring the old wall back once the sensors are on again.
    prevHasWall = false;
    return;
  }
  SceneObject* facing = playerTransform.Get();
  if (!facing) facing = Owner().Parent() ? Owner().Parent() : &Owner();
  Vec3 forward = facing->transform.Forward();
  bool top = TopPoint && Physics::Raycast(TopPoint->transform.Position(), forward, nullptr, RaycastLength,
                                          HookLayerMask, TriggerQuery::Ignore);
  bool bottom = BottomPoint && Physics::Raycast(BottomPoint->transform.Position(), forward, nullptr, RaycastLength,
                                                HookLayerMask, TriggerQuery::Ignore);
  shouldClimbToTop = bottom && !top;
  hasWall = bottom && top;
  // From a timer of 0 and a maxNoWallTick of 10, ten missed checks still report a wall and the
  // eleventh reports none. shouldClimbToTop stays as the rays gave it, so both answers can be true
  // here.
  if (!hasWall && prevHasWall) {
    // The grace steps of successive gaps add up until they run out; only then does the count start again.
    if (timer < maxNoWallTick) {
      ++timer;
      hasWall = true;
    } else {
      timer = 0;
    }
  }
  prevHasWall = hasWall;
  lastCheckTime = now;
}

void ClimbingSensors::DisableSensorsForJumpOffTheWall() {
  disabled = true;
  Invoke("EnableSensors", disableTime, [this] { EnableSensors(); });
}

void ClimbingSensors::OnDebugGui() {
  if (!DrawDebug) return;
  Gui::Text(fmt::format("wall sensors: {} timer {}", disabled ? "off" : (prevHasWall ? "wall" : "none"), timer));
}

}  // namespace bay
