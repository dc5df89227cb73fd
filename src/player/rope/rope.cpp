/*
 * Draws a rope from a hook to a target as a line that grows in a spiral, pulls straight and is
 * then held or drawn in. The shoot methods choose the target and go through CommonStart, which
 * builds the curve, starts the clock and shows the line; OnFrame then moves the state on. A hit is
 * held until Decrease, Disable or a new shot, while a miss retracts and switches itself off.
 * OnCreate has to run first, since it finds the line and gives the curve maker its sizes.
 */
#include "player/rope/rope.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/line_renderer.h"
#include "platform/render/material.h"

namespace bay::RopeNamespace {

namespace {
constexpr float kPhiSpeed = 0.62831855f;  ///< Ten points per turn.
constexpr float kMaxR = 0.1f;
constexpr float kMaxL = 20;
// At ten points per turn, this spacing makes one turn of the spiral 1 m long.
constexpr float kDz = 0.1f;
constexpr const char* kProgress = "_Progress";
}  // namespace

// Builds the spiral along z as radius, angle and depth, widest near the hook and narrowing to
// nothing at its end. Past maxL the rest is one straight piece: at 30 m the spiral covers 20 m and
// the last point closes the gap. The returned points are overwritten by the next call.
const std::vector<Vec3>& RopePointsMaker::CreateCurve(float dist) {
  float slope = std::tan(maxR / maxL);
  float length = std::min(maxL, dist);
  int n = dz > 0 ? static_cast<int>(length / dz) : 0;
  curR = curPhi = curZ = 0;
  list.clear();
  list.emplace_back(0.0f, 0.0f, 0.0f);
  for (int i = 0; i < n; ++i) {
    curZ += dz;
    curPhi += phiSpeed;
    curR = curR < 0 ? 0 : slope * (length - curZ);
    list.emplace_back(curR, curPhi, curZ);
  }
  list.emplace_back(0.0f, 0.0f, dist);
  points.clear();
  for (const CPoint& p : list) points.push_back(p.ToVector3());
  return points;
}

// Works from the curve stored by CreateCurve, not from the previous result, so progress is
// absolute and does not build up from frame to frame.
std::vector<Vec3> RopePointsMaker::straighteningPoints(float progress) const {
  std::vector<Vec3> out;
  out.reserve(list.size());
  for (const CPoint& p : list) out.push_back(p.decreaseR(progress).ToVector3());
  return out;
}

void Rope::OnCreate() {
  state = State::disabled;
  lr = Owner().Get<LineRenderer>();
  if (LineRenderer* line = lr.Get()) {
    // A material already on the line is kept, and progress is written to that one.
    if (!line->material) line->material = Material::Create(Vec4(1), "Rope");
    mat = line->material;
    line->SetEnabled(false);
  }
  maker.phiSpeed = kPhiSpeed;
  maker.maxR = kMaxR;
  maker.maxL = kMaxL;
  maker.dz = kDz;
}

// The offset is added in world axes and does not turn with the moving target. Without a moving
// target the last fixed point is used.
Vec3 Rope::target() const {
  if (SceneObject* m = movingTarget.Get()) return m->transform.Position() + offset;
  return staticTarget;
}

bool Rope::RopeEnabled() const { return lr && lr->Enabled(); }

LineRenderer* Rope::Line() const { return lr.Get(); }

void Rope::SetRopeExpandProgress(float n) {
  if (mat) mat->floats[kProgress] = n;
}

void Rope::FollowHook() {
  Transform& self = Owner().transform;
  if (SceneObject* hook = HookPlaceholder.Get()) self.SetPosition(hook->transform.Position());
  // The position is set before the target is read, because after a miss the target is measured
  // from the rope object itself.
  Vec3 to = target() - self.Position();
  if (SqrLength(to) > 1e-10f) self.SetRotation(LookRotation(Normalize(to), kVec3Up));
}

void Rope::CommonStart(float incTime, float strTime) {
  FollowHook();
  increasingTime = incTime;
  straighteningTime = strTime;
  // The length is measured after FollowHook has moved the rope to the hook. The curve is built
  // once per shot; while it grows, only the rope's position and rotation follow the target.
  const std::vector<Vec3>& curve = maker.CreateCurve(Distance(Owner().transform.Position(), target()));
  startTime = static_cast<float>(Time::Now());
  state = State::increasing;
  SetRopeExpandProgress(0);
  if (LineRenderer* line = lr.Get()) {
    line->positions = curve;
    line->SetEnabled(true);
  }
}

void Rope::ShootTarget(const Vec3& at, float incTime, float strTime, bool) {
  // Cleared because target() prefers a moving target over the fixed point.
  movingTarget = Ref<SceneObject>();
  Vec3 hook = HookPlaceholder ? HookPlaceholder->transform.Position() : Owner().transform.Position();
  // A target within 1 m of the hook starts no new rope.
  if (Distance(hook, at) <= 1) return;
  staticTarget = at;
  failShoot = false;
  CommonStart(incTime, strTime);
}

void Rope::ShootMovingTarget(SceneObject& at, const Vec3& off, float incTime, float strTime, bool) {
  movingTarget = Ref<SceneObject>(at);
  offset = off;
  failShoot = false;
  CommonStart(incTime, strTime);
}

void Rope::ShootFail(const Vec3& direction, float maxDistance, float incTime, float strTime, bool) {
  failShoot = true;
  Transform& self = Owner().transform;
  if (SceneObject* hook = HookPlaceholder.Get()) self.SetPosition(hook->transform.Position());
  if (SqrLength(direction) > 1e-10f) self.SetRotation(LookRotation(Normalize(direction), kVec3Up));
  // The target travels with the rope object, so the miss spirals out along the aim.
  movingTarget = Ref<SceneObject>(Owner());
  offset = direction * maxDistance;
  CommonStart(incTime, strTime);
}

void Rope::Decrease() {
  // Restarts the clock, so the retraction is timed from this call.
  startTime = static_cast<float>(Time::Now());
  state = State::dragDecreasing;
}

void Rope::Disable() {
  state = State::disabled;
  if (LineRenderer* line = lr.Get()) line->SetEnabled(false);
}

void Rope::OnFrame() {
  if (state == State::disabled || state == State::fail) return;
  LineRenderer* line = lr.Get();
  if (!line) return;
  FollowHook();
  float now = static_cast<float>(Time::Now());
  // Straight, the line runs from the hand to the target in the rope's own frame.
  auto onTarget = [&] { line->positions[1] = Owner().transform.InverseTransformPoint(target()); };
  switch (state) {
    case State::increasing:
      // A time of zero or less finishes the phase at once instead of dividing by it.
      t = increasingTime > 0 ? Clamp01((now - startTime) / increasingTime) : 1;
      SetRopeExpandProgress(t);
      if (t >= 1) state = State::straightening;
      break;
    case State::straightening:
      // The clock still counts from the shot, so the growing time is taken off: with 0.5 s to grow
      // and 0.25 s to straighten, 0.625 s gives 0.5.
      t = straighteningTime > 0 ? Clamp01((now - startTime - increasingTime) / straighteningTime) : 1;
      line->positions = maker.straighteningPoints(t);
      if (t >= 1) {
        state = failShoot ? State::dragDecreasing : State::decreasing;
        // Cut to its two ends in this very frame, so that its second point lies on the target and not at the hand.
        line->positions.resize(2);
        line->positions[0] = Vec3(0);
        onTarget();
      }
      break;
    case State::decreasing:
      // The far end is set again each frame, so a held rope stays on a target that moves.
      if (line->positions.size() >= 2) onTarget();
      break;
    case State::dragDecreasing:
      t = dragDecreasingTime > 0 ? Clamp01((now - startTime) / dragDecreasingTime) : 1;
      SetRopeExpandProgress(1 - t);
      if (t >= 1) Disable();
      break;
    default:
      break;
  }
}

}  // namespace bay::RopeNamespace
