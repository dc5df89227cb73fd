#include "platform/system/spline_follower.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

void SplineFollower::OnEnable() { Place(); }

void SplineFollower::OnFrame() {
  if (!inPhysicsStep) Advance(speed * Time::Delta());
}

void SplineFollower::OnPhysicsStep() {
  if (inPhysicsStep) Advance(speed * Time::Delta());
}

void SplineFollower::SetDistance(float metres) {
  stopped = false;
  float length = spline.Length();
  distance = std::isfinite(metres) ? metres : 0.0f;
  if (spline.Closed() && length > 0) {
    distance = std::fmod(distance, length);
    if (distance < 0) distance += length;
  } else {
    distance = Clamp(distance, 0.0f, length);
  }
  Place();
}

void SplineFollower::Advance(float metres) {
  float length = spline.Length();
  if (!(length > 0) || metres == 0 || !std::isfinite(metres)) return;
  if (stopped) {
    // Stopped at an end: only a move back away from it goes on.
    bool away = (distance >= length && metres < 0) || (distance <= 0 && metres > 0);
    if (!away) return;
    stopped = false;
  }
  float d = distance + metres;
  bool pastEnd = d >= length, pastStart = d <= 0;
  if (spline.Closed()) {
    d = std::fmod(d, length);
    if (d < 0) d += length;
  } else if (pastEnd || pastStart) {
    if (endMode == EndMode::Once) {
      d = pastEnd ? length : 0;
      stopped = true;
    } else {
      d = pastEnd ? std::fmod(d, length) : length + std::fmod(d, length);
    }
  }
  distance = d;
  Place();
  // Raised after placing, so a handler sees the object where the end left it and may move it on.
  if (pastEnd) reachedEnd.Raise();
  if (pastStart) reachedStart.Raise();
}

void SplineFollower::Place() {
  // A follower given its spline after it was added stays where it is until then.
  if (spline.Points().empty()) return;
  Transform& t = GetTransform();
  Vec3 p = spline.PositionAt(distance);
  if (!orient) {
    t.SetPosition(p);
    return;
  }
  Vec3 tangent = spline.TangentAt(distance) * (speed < 0 ? -1.0f : 1.0f);
  if (SqrLength(tangent) > 0)
    t.SetPositionAndRotation(p, LookRotation(tangent, kVec3Up));
  else
    t.SetPosition(p);
}

}  // namespace bay
