/*
 * Walks an agent over a baked navigation mesh, holding its route as a Detour corridor of polygons
 * that starts under the agent. SetDestination records a target and raises `pending`; the search
 * itself waits for Step, which checks or re-places the corridor, plans while the caller's budget
 * lasts, reads the next corners, steers and then moves the transform. These stages share one
 * NavAgentState, where `onMesh` gates the rest and `meshVersion` and `bake` tell whether the
 * stored polygon references still hold. Positions in that state lie on the mesh, and the object's
 * transform sits `baseOffset` above them.
 */
#include "platform/navigation/nav_mesh_agent.h"

#include <DetourPathCorridor.h>

#include "platform/core/scene_object.h"
#include "platform/navigation/nav_detour.h"
#include "platform/navigation/navigation.h"

namespace bay {

namespace {
constexpr int kMaxCorridorPolys = 512;
// Limits how far ahead ReadCorners looks; the part of a longer path beyond these corners enters
// the remaining distance as one straight line.
constexpr int kMaxCorners = 8;
constexpr int kMaxSampleVerts = 256;
constexpr float kArrivalTolerance = 0.05f;  ///< Arrival with no stopping distance (m).
constexpr float kResyncDistance = 3.0f;     ///< A jump of the object this far (m) re-places the agent.
// A transform further than this from the last written position counts as moved by other code.
constexpr float kExternalMoveEpsilon = 1e-4f;
constexpr float kTurnMinSpeed = 0.1f;  ///< Below this speed (m/s) the agent keeps its heading.
constexpr float kPlaceExtentUp = 2.0f;
constexpr float kDestinationSearch = 2.0f;  ///< How far (m) beside a destination off the mesh the agent looks for it.
constexpr float kRetargetDistance = 1.0f;  ///< A destination moved less than this (m) slides the path's end along. ///<
                                           ///< How far (m) above or below its object the agent looks for the mesh.
}  // namespace

struct NavAgentState {
  dtPathCorridor corridor;
  bool corridorReady = false;
  bool onMesh = false;
  bool hasDestination = false;
  // A search is owed. It stays set through steps that find the budget spent, and an older path
  // that is not stale is followed meanwhile.
  bool pending = false;
  bool hasPath = false;
  // Set as `hasPath` is cleared on arrival; `hasDestination` stays set.
  bool arrived = false;
  bool stalePath = false;  ///< The corridor was lost; the last corners stand until the new search.
  NavPathStatus status = NavPathStatus::Invalid;
  // The mesh version the corridor was last checked against or placed on.
  uint32_t meshVersion = 0;
  uint32_t bake = 0;  ///< The bake the corridor's polygons belong to.
  Vec3 destination{0};
  Vec3 position{0};
  Vec3 velocity{0};
  Vec3 desired{0};
  Vec3 steering{0};
  Vec3 lastWritten{0};
  bool wroteTransform = false;
  float remaining = std::numeric_limits<float>::infinity();
  bool lastCornerIsEnd = false;
  std::vector<Vec3> corners;
};

NavMeshAgent::StateHolder::StateHolder() : state(std::make_unique<NavAgentState>()) {}
// A copy starts with a fresh state, so it has no path and no place on the mesh until it is placed
// itself.
NavMeshAgent::StateHolder::StateHolder(const StateHolder&) : state(std::make_unique<NavAgentState>()) {}
// The assigned agent keeps its own corridor and path; nothing is taken from the other.
NavMeshAgent::StateHolder& NavMeshAgent::StateHolder::operator=(const StateHolder&) { return *this; }
NavMeshAgent::StateHolder::~StateHolder() = default;

NavMeshAgent::NavMeshAgent() = default;
NavMeshAgent::NavMeshAgent(const NavMeshAgent& other) = default;
NavMeshAgent::~NavMeshAgent() { Navigation::Dismiss(*this); }

// While disabled the object may go anywhere, so an enabled agent finds its place afresh, with no path.
void NavMeshAgent::OnEnable() {
  Navigation::Enlist(*this);
  // Makes the next Step place the agent from its transform instead of trusting the old corridor.
  S().onMesh = false;
  S().wroteTransform = false;
}

void NavMeshAgent::OnDisable() {
  Navigation::Dismiss(*this);
  ResetPath();
  S().velocity = Vec3(0);
}

Vec3 NavMeshAgent::Destination() const { return S().destination; }
bool NavMeshAgent::PathPending() const { return S().pending; }
bool NavMeshAgent::HasPath() const { return S().hasPath; }
NavPathStatus NavMeshAgent::PathStatus() const { return S().status; }
float NavMeshAgent::RemainingDistance() const { return S().remaining; }
Vec3 NavMeshAgent::DesiredVelocity() const { return S().desired; }
Vec3 NavMeshAgent::Velocity() const { return S().velocity; }
Vec3 NavMeshAgent::NextPosition() const { return S().position; }
Vec3 NavMeshAgent::SteeringTarget() const { return S().steering; }
bool NavMeshAgent::IsOnNavMesh() const { return S().onMesh; }
std::vector<Vec3> NavMeshAgent::PathCorners() const { return S().corners; }

// True means that a search is queued, not that the target can be reached: that shows later in
// PathStatus. An agent off the mesh is placed first, and the call fails if no mesh is near it.
bool NavMeshAgent::SetDestination(const Vec3& target) {
  if (!IsFinite(target)) return false;
  NavAgentState& s = S();
  if (!s.onMesh) {
    Navigation* nav = Navigation::Current();
    if (!nav || !nav->Mesh().IsBaked()) return false;
    if (!PlaceOnMesh(nav->Mesh(), GetTransform().Position() - Vec3(0, baseOffset, 0))) return false;
  }
  s.destination = target;
  s.hasDestination = true;
  s.pending = true;
  s.arrived = false;
  return true;
}

// Velocity is left alone, so an enabled agent slows down through Steer at its normal acceleration.
void NavMeshAgent::ResetPath() {
  NavAgentState& s = S();
  s.hasDestination = false;
  s.pending = false;
  s.hasPath = false;
  s.arrived = false;
  s.stalePath = false;
  s.status = NavPathStatus::Invalid;
  s.corners.clear();
  s.remaining = std::numeric_limits<float>::infinity();
  s.desired = Vec3(0);
  s.steering = s.position;
  // Cuts the corridor back to the polygon underfoot, so the agent still has a valid place on the
  // mesh.
  if (s.corridorReady) s.corridor.reset(s.corridor.getFirstPoly(), Raw(s.position));
}

// Searches at once and leaves the agent's own path untouched. A partial path also returns true.
bool NavMeshAgent::CalculatePath(const Vec3& target, NavPath& path) const {
  path.Clear();
  Navigation* nav = Navigation::Current();
  if (!nav || !nav->Mesh().IsBaked() || !S().onMesh) return false;
  NavMesh::Impl& m = nav->Mesh().Internal();
  dtPolyRef start = S().corridor.getFirstPoly();
  Vec3 from = S().position;
  // Since the mesh changed the agent's polygon may be gone; it stands on whichever is there now.
  if (S().bake != m.bakes || !m.mesh->isValidPolyRef(start))
    start = m.Nearest(S().position, Vec3(std::max(radius * 2, 1.0f), kPlaceExtentUp, std::max(radius * 2, 1.0f)),
                      m.Filter(areaMask), from);
  path = m.Path(start, from, target, areaMask);
  return path.status != NavPathStatus::Invalid;
}

bool NavMeshAgent::SetPath(const NavPath& path) {
  Navigation* nav = Navigation::Current();
  if (path.status == NavPathStatus::Invalid || path.corners.empty() || !nav || !nav->Mesh().IsBaked()) return false;
  NavMesh& mesh = nav->Mesh();
  NavAgentState& s = S();
  if (!s.onMesh && !PlaceOnMesh(mesh, GetTransform().Position() - Vec3(0, baseOffset, 0))) return false;
  // For a partial path this is the reachable end, so a later replan aims there and not at the
  // point first asked for.
  s.destination = path.corners.back();
  s.hasDestination = true;
  s.arrived = false;
  // A path planned from where the agent stands, on this very mesh, is taken as it is; any other is planned again.
  bool current = path.meshVersion == mesh.Version() && s.meshVersion == mesh.Version() && !path.polygons.empty() &&
                 path.polygons.front() == s.corridor.getFirstPoly() &&
                 path.polygons.size() <= static_cast<size_t>(kMaxCorridorPolys);
  if (!current) {
    s.pending = true;
    return true;
  }
  std::vector<dtPolyRef> polys(path.polygons.begin(), path.polygons.end());
  // setCorridor replaces the polygons and target but keeps the corridor's position, which is why
  // the first polygon had to match the agent's own.
  s.corridor.setCorridor(Raw(path.corners.back()), polys.data(), static_cast<int>(polys.size()));
  s.pending = false;
  s.hasPath = true;
  s.stalePath = false;
  s.status = path.status;
  // Refreshes corners, steering and remaining distance now, so callers need not wait for the next
  // Step.
  ReadCorners(mesh);
  return true;
}

// Looks ahead along the path. `hit` is true when the path ends, or enters an area outside the
// mask, before `maxDistance`; with no usable path the answer is a hit at the agent's position,
// distance 0.
NavHit NavMeshAgent::SamplePathPosition(float maxDistance, uint32_t mask) const {
  NavHit hit;
  const NavAgentState& s = S();
  hit.hit = true;
  hit.position = s.position;
  hit.distance = 0;
  Navigation* nav = Navigation::Current();
  if (!nav || !nav->Mesh().IsBaked() || !s.onMesh || !s.hasPath) return hit;
  NavMesh::Impl& m = nav->Mesh().Internal();
  float verts[kMaxSampleVerts * 3];
  unsigned char flags[kMaxSampleVerts];
  dtPolyRef refs[kMaxSampleVerts];
  int n = 0;
  // Every polygon crossing becomes a vertex, so each leg lies in one polygon and has one area.
  m.query->findStraightPath(Raw(s.position), s.corridor.getTarget(), s.corridor.getPath(), s.corridor.getPathCount(),
                            verts, flags, refs, &n, kMaxSampleVerts, DT_STRAIGHTPATH_ALL_CROSSINGS);
  float walked = 0;
  for (int i = 0; i < n; ++i) {
    Vec3 here = FromRaw(verts + i * 3);
    // The end point enters no polygon; it lies in the last one.
    dtPolyRef ref = refs[i] ? refs[i] : (i > 0 ? refs[i - 1] : s.corridor.getFirstPoly());
    uint32_t area = m.AreaMaskOf(ref);
    hit.position = here;
    hit.distance = walked;
    hit.mask = area;
    if (!(area & mask)) return hit;
    if (i + 1 == n) break;
    Vec3 next = FromRaw(verts + (i + 1) * 3);
    float leg = Distance(here, next);
    // The distance runs out on this leg. With legs of 3 m and 4 m and a limit of 5 m, the second
    // leg gives (5 - 3) / 4, so the result lies halfway along it.
    if (walked + leg >= maxDistance) {
      hit.hit = false;
      hit.position = here + (next - here) * ((maxDistance - walked) / std::max(leg, kEpsilon));
      hit.distance = maxDistance;
      return hit;
    }
    walked += leg;
  }
  hit.hit = walked < maxDistance;
  return hit;
}

// Takes a point at mesh level, without `baseOffset`. If no mesh is near it, the agent is left off
// the mesh, as PlaceOnMesh has cleared `onMesh`.
bool NavMeshAgent::Warp(const Vec3& position) {
  Navigation* nav = Navigation::Current();
  if (!nav || !nav->Mesh().IsBaked() || !PlaceOnMesh(nav->Mesh(), position)) return false;
  NavAgentState& s = S();
  s.velocity = Vec3(0);
  s.desired = Vec3(0);
  if (s.hasDestination) s.pending = true;
  if (updatePosition) {
    GetTransform().SetPosition(s.position + Vec3(0, baseOffset, 0));
    // Read back after the write, so Step does not take the warp for a move by other code.
    s.lastWritten = GetTransform().Position();
    s.wroteTransform = true;
  }
  return true;
}

// Puts the agent on the nearest allowed polygon and shrinks the corridor to that polygon. Any path
// is lost by this, so callers raise `pending` when there is a destination.
bool NavMeshAgent::PlaceOnMesh(NavMesh& mesh, const Vec3& point) {
  NavAgentState& s = S();
  NavMesh::Impl& m = mesh.Internal();
  // A Detour corridor allocates its buffer in init, which may run once per corridor.
  if (!s.corridorReady) {
    s.corridor.init(kMaxCorridorPolys);
    s.corridorReady = true;
  }
  dtQueryFilter filter = m.Filter(areaMask);
  Vec3 onMesh;
  // The sideways reach is twice the radius but at least 1 m: a radius of 0.3 searches 1 m, a
  // radius of 0.8 searches 1.6 m.
  dtPolyRef ref =
      m.Nearest(point, Vec3(std::max(radius * 2, 1.0f), kPlaceExtentUp, std::max(radius * 2, 1.0f)), filter, onMesh);
  s.meshVersion = mesh.Version();
  s.bake = m.bakes;
  if (!ref) {
    // While this is false, Step calls Follow, which tries to place the agent again.
    s.onMesh = false;
    return false;
  }
  s.corridor.reset(ref, Raw(onMesh));
  s.position = onMesh;
  s.onMesh = true;
  // `hasPath` stays set, so the agent keeps steering for its last corner until the new search is
  // done.
  if (s.hasPath) s.stalePath = true;
  return true;
}

// Brings the agent to where its object is: a small move slides the corridor along, while a long
// jump or an outdated corridor needs a fresh placement.
void NavMeshAgent::Follow(NavMesh& mesh, const Vec3& objectPoint) {
  NavAgentState& s = S();
  NavMesh::Impl& m = mesh.Internal();
  dtQueryFilter filter = m.Filter(areaMask);
  bool valid = s.onMesh && s.meshVersion == mesh.Version() && m.mesh->isValidPolyRef(s.corridor.getFirstPoly());
  if (!valid || Distance(objectPoint, s.position) > kResyncDistance) {
    if (PlaceOnMesh(mesh, objectPoint) && s.hasDestination) s.pending = true;
    return;
  }
  // The move is confined to the mesh surface, so the agent may stop at an edge short of the
  // object's point.
  s.corridor.movePosition(Raw(objectPoint), m.query, &filter);
  s.position = FromRaw(s.corridor.getPos());
}

void NavMeshAgent::KeepOrReplace(NavMesh& mesh) {
  NavAgentState& s = S();
  NavMesh::Impl& m = mesh.Internal();
  dtQueryFilter filter = m.Filter(areaMask);
  // Rebuilt tiles renumber their polygons: a corridor through untouched tiles stays good and needs no new search.
  // A new bake numbers polygons afresh, so an old reference may name a different polygon.
  if (s.bake == m.bakes && s.corridor.isValid(s.corridor.getPathCount(), m.query, &filter)) {
    // Marks the corridor as checked, so Follow accepts it and the test is not repeated until the
    // next change.
    s.meshVersion = mesh.Version();
    return;
  }
  if (PlaceOnMesh(mesh, s.position) && s.hasDestination) s.pending = true;
}

// Clears `pending` whatever the outcome, so a failed search is not repeated until something raises
// it again.
void NavMeshAgent::Plan(NavMesh& mesh) {
  NavAgentState& s = S();
  NavMesh::Impl& m = mesh.Internal();
  dtQueryFilter filter = m.Filter(areaMask);
  s.pending = false;
  s.arrived = false;
  s.stalePath = false;
  float side = std::max(radius * 2, kDestinationSearch);
  Vec3 extents(side, kPlaceExtentUp * 2, side);
  Vec3 end;
  dtPolyRef endRef = m.Nearest(s.destination, extents, filter, end);
  dtPolyRef startRef = s.corridor.getFirstPoly();
  dtPolyRef polys[kMaxCorridorPolys];
  int count = 0;
  if (!endRef || !startRef ||
      dtStatusFailed(
          m.query->findPath(startRef, endRef, Raw(s.position), Raw(end), &filter, polys, &count, kMaxCorridorPolys)) ||
      count == 0) {
    s.hasPath = false;
    s.status = NavPathStatus::Invalid;
    s.corners.clear();
    s.remaining = std::numeric_limits<float>::infinity();
    return;
  }
  // Detour ends a path at the polygon nearest the goal when the goal is out of reach, and cuts it
  // when the buffer is full; in both cases the last polygon is not the goal's.
  bool partial = polys[count - 1] != endRef;
  if (partial) m.query->closestPointOnPoly(polys[count - 1], Raw(s.destination), &end.x, nullptr);
  // Sets the corridor's position first, since setCorridor does not.
  s.corridor.reset(startRef, Raw(s.position));
  s.corridor.setCorridor(Raw(end), polys, count);
  s.hasPath = true;
  s.status = partial ? NavPathStatus::Partial : NavPathStatus::Complete;
}

void NavMeshAgent::ReadCorners(NavMesh& mesh) {
  NavAgentState& s = S();
  NavMesh::Impl& m = mesh.Internal();
  dtQueryFilter filter = m.Filter(areaMask);
  float verts[kMaxCorners * 3];
  unsigned char flags[kMaxCorners];
  dtPolyRef refs[kMaxCorners];
  // Detour drops corners the agent is already standing on, so none may be left at the very end of
  // the path.
  int n = s.corridor.findCorners(verts, flags, refs, kMaxCorners, m.query, &filter);
  s.corners.clear();
  for (int i = 0; i < n; ++i) s.corners.push_back(FromRaw(verts + i * 3));
  Vec3 target = FromRaw(s.corridor.getTarget());
  s.lastCornerIsEnd = n == 0 || (flags[n - 1] & DT_STRAIGHTPATH_END);
  // Keeps `corners` non-empty, which the steering and distance code below relies on.
  if (n == 0) s.corners.push_back(target);
  s.steering = s.corners.front();
  float remaining = Distance(s.position, s.corners.front());
  for (size_t i = 1; i < s.corners.size(); ++i) remaining += Distance(s.corners[i - 1], s.corners[i]);
  // The unread tail is counted as a straight line, so the sum can fall short of the true path
  // length.
  if (!s.lastCornerIsEnd) remaining += Distance(s.corners.back(), target);
  s.remaining = remaining;
}

void NavMeshAgent::Steer(float delta) {
  NavAgentState& s = S();
  s.desired = Vec3(0);
  if (s.hasPath && !isStopped) {
    Vec3 to = s.steering - s.position;
    to.y = 0;
    float want = speed;
    if (autoBraking && s.lastCornerIsEnd) {
      // Speed is capped at sqrt(2 * acceleration * distance), the most that can still be braked in
      // time. With acceleration 8, 1 m remaining and no stopping distance, `left` is 1.05 and the
      // cap about 4.1 m/s. The added tolerance keeps the cap above zero at the stopping distance,
      // so the agent does not stall just before arriving.
      float left = std::max(0.0f, s.remaining - stoppingDistance + kArrivalTolerance);
      want = std::min(want, std::sqrt(2.0f * std::max(acceleration, 0.0f) * left));
    }
    s.desired = Normalize(to) * std::max(want, 0.0f);
  }
  s.velocity = MoveTowards(s.velocity, s.desired, std::max(acceleration, 0.0f) * delta);
}

void NavMeshAgent::Move(NavMesh& mesh, float delta) {
  NavAgentState& s = S();
  NavMesh::Impl& m = mesh.Internal();
  dtQueryFilter filter = m.Filter(areaMask);
  Vec3 step = s.velocity * delta;
  // The last leg ends on the destination rather than past it.
  if (s.hasPath && s.lastCornerIsEnd) {
    float toEnd = Distance(s.position, s.steering);
    // Measured to the next corner, so once the end is among the corners read, a turn before it is
    // not overshot either.
    if (Length(step) > toEnd) step = Normalize(step) * toEnd;
  }
  if (SqrLength(step) > 0) {
    Vec3 wanted = s.position + step;
    s.corridor.movePosition(Raw(wanted), m.query, &filter);
    // The corridor's result is used, not `wanted`, because the mesh edge may have shortened or
    // bent the step.
    s.position = FromRaw(s.corridor.getPos());
  }
  // An agent at rest leaves its transform alone, so bodies and caches that watch it are not disturbed.
  Transform& t = GetTransform();
  Vec3 placed = s.position + Vec3(0, baseOffset, 0);
  if (placed != t.Position()) t.SetPosition(placed);
  Vec3 flat(s.velocity.x, 0, s.velocity.z);
  // The heading follows the actual velocity, flattened so that slopes do not tilt the object.
  if (updateRotation && Length(flat) > kTurnMinSpeed)
    t.SetRotation(RotateTowards(t.Rotation(), LookRotation(flat, kVec3Up), angularSpeed * delta));
  s.lastWritten = t.Position();
  s.wroteTransform = true;
}

void NavMeshAgent::Step(NavMesh& mesh, float delta, int& planBudget) {
  NavAgentState& s = S();
  if (!mesh.IsBaked()) return;
  Vec3 objectPoint = GetTransform().Position() - Vec3(0, baseOffset, 0);
  bool movedByOthers = !s.wroteTransform || Distance(GetTransform().Position(), s.lastWritten) > kExternalMoveEpsilon;
  // Must come before Follow, which treats a version mismatch as invalid and would throw away a
  // corridor that is still good.
  if (s.onMesh && s.meshVersion != mesh.Version()) KeepOrReplace(mesh);
  // With `updatePosition` off the object leads, and the agent is pulled to it every step.
  if (!s.onMesh || !updatePosition || movedByOthers) Follow(mesh, objectPoint);
  if (!s.onMesh) {
    s.desired = Vec3(0);
    return;
  }
  if (s.pending && s.hasPath && !s.stalePath && s.status == NavPathStatus::Complete &&
      Distance(s.destination, FromRaw(s.corridor.getTarget())) < kRetargetDistance) {
    // A chased target that moves a little each frame needs no new search.
    NavMesh::Impl& m = mesh.Internal();
    dtQueryFilter filter = m.Filter(areaMask);
    // Costs no budget. A stale corridor is excluded above because it no longer reaches the old
    // target.
    s.corridor.moveTargetPosition(Raw(s.destination), m.query, &filter);
    s.pending = false;
  } else if (s.pending && planBudget > 0) {
    // Only a full search is charged; agents that find the budget empty stay pending for a later
    // step.
    --planBudget;
    Plan(mesh);
  }
  if (s.hasPath && !s.stalePath) {
    ReadCorners(mesh);
    // Tested before steering, so the arriving step already aims for zero speed. With no stopping
    // distance, 0.05 m counts as arrived.
    if (s.lastCornerIsEnd && s.remaining <= std::max(stoppingDistance, kArrivalTolerance)) {
      s.hasPath = false;
      s.arrived = true;
    }
  } else if (!s.hasDestination) {
    s.steering = s.position;
  }
  Steer(delta);
  // Stops dead instead of gliding on; without `autoBraking` the agent slows at its acceleration.
  if (s.arrived && autoBraking) s.velocity = Vec3(0);
  if (updatePosition) Move(mesh, delta);
}

}  // namespace bay
