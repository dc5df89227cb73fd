#pragma once
/// Moves its object along a spline at a signed speed (negative runs backwards), on game time, so it stops at time
/// scale 0. At an end it either stops there or starts over from the other end, and says so.

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/system/spline.h"

namespace bay {

class SplineFollower : public Component {
 public:
  enum class EndMode {
    Once,  ///< Stops at the end it reaches.
    Loop,  ///< Goes on from the other end (a closed spline simply goes round).
  };

  Spline spline;    ///< In world space.
  float speed = 0;  ///< Metres a second along the spline; negative runs towards its start.
  EndMode endMode = EndMode::Loop;
  bool orient = true;          ///< Faces the direction of travel.
  bool inPhysicsStep = false;  ///< Moves in physics steps (bodies riding it), else once a frame.

  /// Raised when the follower reaches or passes the spline's end (towards +) or its start (towards -).
  Event<> reachedEnd;
  Event<> reachedStart;

  void OnEnable();
  void OnFrame();
  void OnPhysicsStep();

  float Distance() const { return distance; }  ///< Metres from the spline's start.
  /// Places the object at a distance at once, without raising the end events; it may move on in either direction.
  void SetDistance(float metres);
  /// Advances by `metres` (signed), placing the object and raising end events; the frame or step calls it.
  void Advance(float metres);
  /// True once a follower in Once mode has come to rest at an end; a speed away from that end moves it again.
  bool Stopped() const { return stopped; }

 private:
  void Place();
  float distance = 0;
  bool stopped = false;
};

}  // namespace bay
