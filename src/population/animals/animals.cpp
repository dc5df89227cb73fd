/*
 * Steers roaming animals, recovers agents that stand still and swings legs to match the pace.
 * AnimalController and NavMeshAgentMonitor both use StuckAfterCheck, each with its own timer,
 * reference position and still time; the controller answers a stuck result with a new target, the
 * monitor with a warp. AnimalGait stands apart from both and reads only a velocity. OnStart has to
 * run first, since it finds the components without which the frame methods do nothing.
 */
#include "population/animals/animals.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/rigidbody.h"

namespace bay {

namespace {
Vec3 AgentPosition(const NavMeshAgent& agent) { return agent.Owner().transform.Position(); }

/// One stuck check: while the agent stays within `threshold` of where it was last seen moving, its still time
/// grows by `interval`, and reaching `stuckFor` answers true and starts the count over; once it moves, the count
/// starts over from where it is.
bool StuckAfterCheck(const Vec3& at, Vec3& last, float& still, float threshold, float interval, float stuckFor) {
  // Negated so that a NaN distance counts as movement and starts the count over.
  if (!(Distance(at, last) < threshold)) {
    still = 0;
    last = at;
    return false;
  }
  still += interval;
  // With an interval of 1 and a limit of 5, the fifth still check in a row answers true.
  if (still < stuckFor) return false;
  still = 0;
  Log::Info("{}", kAgentStuckMessage);
  return true;
}
}  // namespace

void AnimalController::OnStart() {
  agent = Owner().Get<NavMeshAgent>();
  lastPosition = Owner().transform.Position();
  ChangeTargetPosition();
  timeSinceLastMove = 0;
  checkTimer = 0;
}

void AnimalController::ChangeTargetPosition() {
  NavMeshAgent* own = agent.Get();
  Navigation* navigation = Navigation::Current();
  if (!own || !navigation) return;
  const Vec3 around = Owner().transform.Position() + random.InsideUnitSphere() * moveRadius;
  // The random point lies in a ball, often above or below the ground, so it is snapped to the
  // mesh. Both steps reach up to moveRadius, so with 10 the target can be as far as 20 m away.
  const NavHit hit = navigation->Mesh().SamplePosition(around, moveRadius, kNavAllAreas);
  if (hit.hit) own->SetDestination(hit.position);
}

void AnimalController::OnFrame() {
  NavMeshAgent* own = agent.Get();
  if (!own) return;
  checkTimer += Time::Delta();
  const Vec3 position = Owner().transform.Position();
  distanceTraveled = Distance(lastPosition, position);
  if (distanceTraveled >= changeDistance || !own->HasPath()) {
    ChangeTargetPosition();
    lastPosition = position;
  }
  if (checkTimer < checkInterval) return;
  checkTimer = 0;
  // The check moves lastPosition too whenever it finds movement, so distanceTraveled also counts
  // from there and not only from the last change of target.
  if (StuckAfterCheck(AgentPosition(*own), lastPosition, timeSinceLastMove, positionThreshold, checkInterval,
                      stuckDuration)) {
    ChangeTargetPosition();
    lastPosition = position;
  }
}

void NavMeshAgentMonitor::OnStart() {
  if (!agent) agent = Owner().Get<NavMeshAgent>();
  if (NavMeshAgent* own = agent.Get()) lastPosition = AgentPosition(*own);
  timeSinceLastMove = 0;
  checkTimer = 0;
}

void NavMeshAgentMonitor::OnFrame() {
  NavMeshAgent* own = agent.Get();
  if (!own) return;
  checkTimer += Time::Delta();
  if (checkTimer < checkInterval) return;
  // The time past the interval is dropped, and the still time grows by checkInterval whatever the
  // frame rate was.
  checkTimer = 0;
  if (StuckAfterCheck(AgentPosition(*own), lastPosition, timeSinceLastMove, positionThreshold, checkInterval,
                      stuckDuration))
    own->Warp(newPosition);
}

void AnimalGait::OnStart() {
  if (!body) body = Owner().Get<Rigidbody>();
  if (!agent) agent = Owner().Get<NavMeshAgent>();
}

void AnimalGait::OnFrame() {
  if (legs.empty()) return;
  Vec3 v;
  if (Rigidbody* own = body.Get()) {
    v = own->Velocity();
  } else if (NavMeshAgent* walker = agent.Get(); walker && walker->Enabled()) {
    v = walker->Velocity();
  } else {
    return;
  }
  // Only the sign is used: moving backwards runs the leg cycle in reverse.
  const float forward = Dot(v, GetTransform().Forward());
  v.y = 0;
  const float speed = Length(v);
  // At 2.4 m/s with a stride of 2.4 m the phase makes one whole turn a second. The remainder keeps
  // the number small, so it loses no precision on long walks; it can be negative after walking
  // backwards.
  phase = std::fmod(phase + (forward >= 0 ? 1.0f : -1.0f) * speed / strideLength * 2 * kPi * Time::Delta(), 2 * kPi);
  // Half of fullStrideSpeed gives half the swing, 14 of 28 degrees. A speed of zero or less there
  // means a full swing at any pace and avoids the division.
  const float reach = fullStrideSpeed > 0 ? std::min(speed / fullStrideSpeed, 1.0f) : 1.0f;
  for (size_t i = 0; i < legs.size(); ++i) {
    SceneObject* leg = legs[i].Get();
    if (!leg) continue;
    // Front left with hind right, front right with hind left.
    const float offset = (i == 0 || i == 3) ? 0.0f : kPi;
    leg->transform.SetLocalRotation(QuatFromEuler(Vec3(std::sin(phase + offset) * swingAngle * reach, 0, 0)));
  }
}

void AnimalSpecific::OnCreate() { rb = Owner().Get<Rigidbody>(); }

void AnimalSpecific::HandleRB() {
  // A kinematic body is no longer moved by forces, and nothing in this class undoes it.
  if (Rigidbody* body = rb.Get()) body->SetKinematic(true);
}

}  // namespace bay
