#include "camera_input/collision/line_look_ahead.h"

#include <algorithm>
#include <cmath>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/collision/view_probes.h"
#include "platform/physics/physics.h"

namespace bay {

namespace {
constexpr float kStill = 0.00001f;  // metres (or radians) over the look ahead that count as no sweep
}  // namespace

void LineLookAhead::Reset() {
  steps = 0;
  turnRate = kVec3Zero;
  noted = false;
}

void LineLookAhead::NoteForward(const Vec3& forward, float dt) {
  const Vec3 rate = noted && dt > 0 ? (forward - lastForward) / dt : kVec3Zero;
  turnRate = IsFinite(rate) ? Lerp(turnRate, rate, kTurnRateShare) : kVec3Zero;
  lastForward = forward;
  noted = true;
}

float LineLookAhead::MostDistance(CameraCollision* col, float before, const Vec3& start, const Vec3& forward,
                                  float length, float dt) {
  constexpr int kRing = kSweepSteps + 1;
  if (steps > 0 && Distance(start, starts[static_cast<size_t>(at)]) > kSweepMost) steps = 0;
  at = (at + 1) % kRing;
  starts[static_cast<size_t>(at)] = start;
  steps = std::min(steps + 1, kRing);
  if (steps < kRing || !col || !col->Enabled || !(dt > 0) || !IsFinite(start) || !IsFinite(forward) ||
      !IsFinite(turnRate))
    return Physics::kInfinity;
  const Vec3 startPace = (start - starts[static_cast<size_t>((at + 1) % kRing)]) / (kSweepSteps * dt);
  // The view turns about the axis across its forward and the way that forward moves.
  const Vec3 spin = Cross(forward, turnRate);
  const float spinRate = Length(spin);
  // A line that holds still is the probe's own.
  if (SqrLength(startPace) * kAhead * kAhead < kStill && spinRate * kAhead < kStill) return Physics::kInfinity;
  auto solidAt = [&](int i) {
    const float lead = kAhead * static_cast<float>(i) / static_cast<float>(kSamples);
    const Vec3 from = start + startPace * lead;
    const Vec3 ahead = spinRate > kStill ? AngleAxis(spinRate * lead * kRad2Deg, spin / spinRate) * forward : forward;
    return col->StandingSolidOn(from, from - ahead * length);
  };
  // Out in the open, the line half-way and all the way through the look ahead meets nothing, and the lines between
  // are not tried: the walls it could meet between are far broader than its sweep there.
  const float last = solidAt(kSamples);
  if (!std::isfinite(last) && !std::isfinite(solidAt(kSamples / 2))) return Physics::kInfinity;
  // The pace the eye must come in at for it to stand short of each wall a little before the line meets it; the
  // wall met soonest for its depth sets it. As the line comes on, the same wall asks much the same pace again, so
  // the eye comes in evenly.
  float pace = 0;
  for (int i = 1; i <= kSamples; ++i) {
    const float lead = kAhead * static_cast<float>(i) / static_cast<float>(kSamples);
    const float solid = i == kSamples ? last : solidAt(i);
    if (!std::isfinite(solid)) continue;
    const float shortOfIt = std::max(solid - ViewCollision::kWallClearance, 0.0f);
    if (shortOfIt < before) pace = std::max(pace, (before - shortOfIt) / (lead * kArrival));
  }
  return pace > 0 ? before - pace * dt : Physics::kInfinity;
}

}  // namespace bay
