#include "platform/physics/wheel_collider.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>

#include "platform/core/log.h"
#include "platform/physics/detail/physics_host.h"

namespace bay {
namespace {

// Fraction of the contact's slip velocity the tyre removes per step while it grips; below one it cannot ring.
constexpr float kGripRelaxation = 0.5f;
// Below this contact speed (m/s) the tyre holds an anchor on the ground, so nothing creeps.
constexpr float kRestSpeed = 0.1f;
// Share of the anchor offset pulled back per step.
constexpr float kAnchorPull = 0.1f;
// Farther than this from its anchor (m) the tyre lets go of it.
constexpr float kAnchorRelease = 0.05f;
// Slip speeds are measured against at least this speed (m/s), so slip stays finite at a standstill.
constexpr float kSlipSpeedFloor = 1.0f;
/// The smallest rolling radius the tyre forces are worked out with (m): a popped tyre has a radius of 0 and rolls on
/// what is left of its rim, and dividing by 0 would take the whole car to non-numbers.
constexpr float kMinRollingRadius = 0.05f;
// Stiffness past full compression, as a multiple of the spring.
constexpr float kBumpStopFactor = 10.0f;
// Share of the travel overrun the bump stop takes back per step.
constexpr float kBumpRecovery = 0.2f;

// The box a body's wheels search reaches this far (m) past their rays, and as far again as the body moves in this
// many steps, so that the probes of the next steps can keep what it found.
constexpr float kGroundSearchLead = 0.25f;
constexpr float kGroundSearchSteps = 2.0f;

// A wheel's ray that meets a static box at least this far (m) inside the edges of a face is answered exactly.
constexpr float kExactRayEdgeClearance = 0.05f;

/// What a wheel can stand on: any solid but its own car's.
bool WheelMayStandOn(const btCollisionObject* o, const btCollisionObject* own) {
  return o != own && PhysicsWorldImpl::MayBeGround(o);
}

/// Gathers the solids whose broadphase boxes meet a box: the search that all the wheels of one body share.
struct GroundNear : btBroadphaseAabbCallback {
  const btCollisionObject* own;
  std::vector<btCollisionObject*>* found;
  bool process(const btBroadphaseProxy* proxy) override {
    auto* o = static_cast<btCollisionObject*>(proxy->m_clientObject);
    if (WheelMayStandOn(o, own)) found->push_back(o);
    return true;
  }
};

struct WheelRay : btCollisionWorld::ClosestRayResultCallback {
  const btCollisionObject* own;
  int layer;
  ColliderHost* hit = nullptr;
  WheelRay(const btVector3& from, const btVector3& to, const btCollisionObject* own, int layer)
      : ClosestRayResultCallback(from, to), own(own), layer(layer) {
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return WheelMayStandOn(static_cast<const btCollisionObject*>(proxy->m_clientObject), own);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    const btCollisionObject* o = r.m_collisionObject;
    int child = o->getUserIndex() == kHostBody && r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    ColliderHost* h = PhysicsWorldImpl::ColliderOf(o, child);
    if (!h || !Physics::LayersCollide(layer, h->collider->Owner().layer)) return m_closestHitFraction;
    hit = h;
    return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
  }
};

/// Answers a wheel's ray against a static box exactly where it meets a face well inside its edges, as on most of the
/// city's ground: a general cast through the box costs many times as much. Near an edge the general cast rounds the
/// box off, and a tyre rolls over a kerb on that rounding, so there, and for a ray that starts inside the box, the
/// general cast answers (false). A ray that misses the box is answered here.
bool RayOnStaticBox(const btCollisionObject* o, const Vec3& from, const Vec3& dir, float length, WheelRay& ray) {
  if (o->getUserIndex() != kHostStatic || o->getCollisionShape()->getShapeType() != BOX_SHAPE_PROXYTYPE) return false;
  const btTransform& world = o->getWorldTransform();
  const btVector3 half = static_cast<const btBoxShape*>(o->getCollisionShape())->getHalfExtentsWithMargin();
  if (BoxHolds(world, half, from)) return false;
  float t = 0;
  Vec3 normal;
  if (!RayEntersBox(world, half, from, dir, length, &t, &normal)) return true;
  const btVector3 local = world.invXform(ToBt(from + dir * t));
  const btVector3 face = world.getBasis().transpose() * ToBt(normal);
  for (int axis = 0; axis < 3; ++axis)
    if (std::abs(face[axis]) < 0.5f && half[axis] - std::abs(local[axis]) < kExactRayEdgeClearance) return false;
  const float fraction = t / length;
  if (fraction >= ray.m_closestHitFraction) return true;
  btCollisionWorld::LocalRayResult hit(o, nullptr, ToBt(normal), fraction);
  ray.addSingleResult(hit, true);
  return true;
}

}  // namespace

float WheelFrictionCurve::Evaluate(float slip) const {
  float s = std::abs(slip);
  float v;
  if (s <= extremumSlip) {
    v = extremumSlip > 0 ? extremumValue * s / extremumSlip : extremumValue;
  } else if (s < asymptoteSlip) {
    float t = (s - extremumSlip) / (asymptoteSlip - extremumSlip);
    v = extremumValue + (asymptoteValue - extremumValue) * t;
  } else {
    v = asymptoteValue;
  }
  return v * stiffness;
}

namespace {
/// Grip available at a slip: up to the peak while the tyre has not broken away, the curve beyond.
float GripAt(const WheelFrictionCurve& c, float slip) {
  return std::abs(slip) <= c.extremumSlip ? c.extremumValue * c.stiffness : c.Evaluate(slip);
}
}  // namespace

WheelCollider::~WheelCollider() { ReleaseHost(); }

void WheelCollider::OnEnable() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().AddWheel(*this);
}

void WheelCollider::OnDisable() {
  ReleaseHost();
  grounded = false;
  groundHit = {};
  compression = 0;
  previousCompression = -1;
  surfaceBefore = false;
  anchored = false;
}

void WheelCollider::OnDestroy() { ReleaseHost(); }

void WheelCollider::ReleaseHost() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->Impl().RemoveWheel(*this);
  hostBody.ptr = nullptr;
}

Rigidbody* WheelCollider::AttachedRigidbody() const { return GetInParent<Rigidbody>(); }

Vec3 WheelCollider::TopWorld() const { return GetTransform().TransformPoint(center); }

bool WheelCollider::GetGroundHit(WheelHit* hit) const {
  if (!grounded) return false;
  if (hit) {
    *hit = groundHit;
    hit->collider = groundCollider.Get();
  }
  return true;
}

void WheelCollider::WorldPose(Vec3* position, Quat* rotation) const {
  const Transform& t = GetTransform();
  Vec3 up = t.Up();
  if (position) *position = TopWorld() - up * (suspensionDistance - compression);
  if (rotation) *rotation = t.Rotation() * AngleAxis(steerAngle, kVec3Up) * AngleAxis(spinAngle * kRad2Deg, kVec3Right);
}

namespace {
/// The order the solids joined the world in, not the broadphase's: of two surfaces at one height (a seam between
/// road tiles) a ray keeps the first it meets.
uint64_t JoinedAs(const btCollisionObject* o) {
  return o->getUserIndex() == kHostBody ? static_cast<const BodyHost*>(o->getUserPointer())->serial
                                        : static_cast<const ColliderHost*>(o->getUserPointer())->serial;
}

bool Inside(const btVector3& lo, const btVector3& hi, const btVector3& outerLo, const btVector3& outerHi) {
  return outerLo.x() <= lo.x() && outerLo.y() <= lo.y() && outerLo.z() <= lo.z() && hi.x() <= outerHi.x() &&
         hi.y() <= outerHi.y() && hi.z() <= outerHi.z();
}

/// Adds the solids whose leaves grew into the body's searched box since it last looked, and whether it added any.
bool AddGrownGround(BodyHost& body) {
  const PhysicsWorldImpl& world = *body.world;
  const btDbvtVolume searched = btDbvtVolume::FromMM(body.groundLo, body.groundHi);
  bool added = false;
  for (size_t i = body.groundLogRead - world.grownLeavesBase; i < world.grownLeaves.size(); ++i) {
    btCollisionObject* o = world.grownLeaves[i];
    if (!WheelMayStandOn(o, body.body.get())) continue;
    const auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    if (!proxy || !Intersect(proxy->leaf->volume, searched)) continue;
    if (std::find(body.ground.begin(), body.ground.end(), o) != body.ground.end()) continue;
    body.ground.push_back(o);
    added = true;
  }
  return added;
}
}  // namespace

void GatherWheelGround(BodyHost& body) {
  PhysicsWorldImpl& world = *body.world;
  btVector3 lo(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT), hi = -lo;
  bool any = false;
  for (WheelCollider* w : body.wheels) {
    if (!w->IsActiveAndEnabled()) continue;
    Vec3 top, bottom;
    w->ProbeRay(&top, &bottom);
    lo.setMin(ToBt(glm::min(top, bottom)));
    hi.setMax(ToBt(glm::max(top, bottom)));
    any = true;
  }
  const uint64_t logEnd = world.grownLeavesBase + world.grownLeaves.size();
  if (!any) {
    body.ground.clear();
    body.groundMembers = ~uint64_t{0};
    return;
  }
  // A probe meets only the leaves that its ray passes through, so any superset of what a search of its box would
  // find gives the same hits. What the last search found, with what grew into its box since, is one while the rays
  // lie in that box and nothing the list names has left the broadphase.
  if (body.groundMembers == world.broadphaseMembers && body.groundLogRead >= world.grownLeavesBase &&
      Inside(lo, hi, body.groundLo, body.groundHi)) {
    if (AddGrownGround(body))
      std::sort(body.ground.begin(), body.ground.end(), [](auto* a, auto* b) { return JoinedAs(a) < JoinedAs(b); });
    body.groundLogRead = logEnd;
    return;
  }
  // The box searched reaches past the rays by what the body may cover in a few steps, so the probes after the next
  // steps find their rays still inside it.
  const btVector3& v = body.body->getLinearVelocity();
  const btScalar reach = kGroundSearchLead + v.length() * body.world->lastStep * kGroundSearchSteps;
  body.groundLo = lo - btVector3(reach, reach, reach);
  body.groundHi = hi + btVector3(reach, reach, reach);
  body.groundLogRead = logEnd;
  body.groundMembers = world.broadphaseMembers;
  body.ground.clear();
  GroundNear near;
  near.own = body.body.get();
  near.found = &body.ground;
  world.broadphase->aabbTest(body.groundLo, body.groundHi, near);
  std::sort(body.ground.begin(), body.ground.end(), [](auto* a, auto* b) { return JoinedAs(a) < JoinedAs(b); });
}

void WheelCollider::ProbeRay(Vec3* top, Vec3* bottom) const {
  *top = TopWorld();
  *bottom = *top - GetTransform().Up() * (suspensionDistance + radius);
}

bool WheelCollider::Probe(BodyHost& body) {
  Vec3 top, bottom;
  ProbeRay(&top, &bottom);
  probeDistance = suspensionDistance + radius;
  WheelRay ray(ToBt(top), ToBt(bottom), body.body.get(), Owner().layer);
  // The body's wheels share one search of the broadphase (see StepWheels); each ray then meets the boxes of what it
  // gathered as a ray through the broadphase would, and is cast against the shapes whose boxes it passes through.
  const btVector3& from = ray.m_rayFromWorld;
  const btVector3& to = ray.m_rayToWorld;
  btVector3 dir = (to - from).normalized();
  btVector3 inverse(dir.x() == 0 ? BT_LARGE_FLOAT : 1 / dir.x(), dir.y() == 0 ? BT_LARGE_FLOAT : 1 / dir.y(),
                    dir.z() == 0 ? BT_LARGE_FLOAT : 1 / dir.z());
  unsigned signs[3] = {inverse.x() < 0, inverse.y() < 0, inverse.z() < 0};
  const btScalar lambdaMax = dir.dot(to - from);
  const btTransform fromPose(btQuaternion::getIdentity(), from), toPose(btQuaternion::getIdentity(), to);
  for (btCollisionObject* o : body.ground) {
    if (ray.m_closestHitFraction == 0) break;
    auto* proxy = static_cast<const btDbvtProxy*>(o->getBroadphaseHandle());
    const btVector3 bounds[2] = {proxy->leaf->volume.Mins(), proxy->leaf->volume.Maxs()};
    btScalar enter;
    if (!btRayAabb2(from, inverse, signs, bounds, enter, 0, lambdaMax)) continue;
    if (RayOnStaticBox(o, top, FromBt(dir), lambdaMax, ray)) continue;
    btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(), ray);
  }
  grounded = ray.hasHit() && ray.hit;
  if (!grounded) {
    groundHit = {};
    groundCollider = nullptr;
    compression = 0;
    previousCompression = -1;
    surfaceBefore = false;
    groundBody = nullptr;
    anchored = false;
    return false;
  }
  float d = ray.m_closestHitFraction * probeDistance;
  compression = suspensionDistance - (d - radius);
  groundHit.collider = nullptr;
  groundCollider = ray.hit->collider;
  groundHit.point = FromBt(ray.m_hitPointWorld);
  groundHit.normal = Normalize(FromBt(ray.m_hitNormalWorld));
  groundBody = ray.hit->body ? ray.hit->body->rb : nullptr;
  return true;
}

void WheelCollider::Simulate(BodyHost& body, float dt, int groundedWheels) {
  if (!std::isfinite(motorTorque) || !std::isfinite(brakeTorque) || !std::isfinite(steerAngle)) {
    Log::Error("physics: wheel '{}' refused a non-finite motor, brake or steer; they are zeroed", Owner().Path());
    motorTorque = std::isfinite(motorTorque) ? motorTorque : 0;
    brakeTorque = std::isfinite(brakeTorque) ? brakeTorque : 0;
    steerAngle = std::isfinite(steerAngle) ? steerAngle : 0;
  }
  Rigidbody& rb = *body.rb;
  btRigidBody& bb = *body.body;
  const float rolls = std::max(radius, kMinRollingRadius);
  float inertia = std::max(0.5f * mass * rolls * rolls, 1e-3f);
  float brake = std::max(0.0f, brakeTorque);
  if (!grounded) {
    // Free in the air: motor, brake (never reversing) and bearing damping act on the spin alone.
    float next = spin + (motorTorque - wheelDampingRate * spin) / inertia * dt;
    float brakeStep = brake / inertia * dt;
    next = std::abs(next) <= brakeStep ? 0.0f : next - std::copysign(brakeStep, next);
    spin = next;
    spinAngle = std::fmod(spinAngle + spin * dt, 2 * kPi);
    return;
  }
  if (rb.IsKinematic()) {
    previousCompression = compression;
    return;
  }
  // New commands wake a resting car: a motor drives it, and a released brake lets it roll.
  bool commanded = motorTorque != lastMotor || brakeTorque < lastBrake || steerAngle != lastSteer;
  lastMotor = motorTorque, lastBrake = brakeTorque, lastSteer = steerAngle;
  if (!bb.isActive()) {
    if (motorTorque == 0 && !commanded) {
      spin = 0;
      previousCompression = compression;
      return;
    }
    bb.activate(true);
  }

  const Transform& t = GetTransform();
  Vec3 up = t.Up();
  Vec3 n = groundHit.normal;
  Quat steer = t.Rotation() * AngleAxis(steerAngle, kVec3Up);
  Vec3 forward = Normalize(ProjectOnPlane(steer * kVec3Forward, n));
  Vec3 side = Normalize(Cross(n, forward));
  Vec3 p = groundHit.point;
  Vec3 com = FromBt(bb.getCenterOfMassPosition());
  Vec3 v = FromBt(bb.getLinearVelocity()) + Cross(FromBt(bb.getAngularVelocity()), p - com);
  if (groundBody) v -= groundBody->PointVelocity(p);
  float vLong = Dot(v, forward);
  float vLat = Dot(v, side);

  // Suspension: a spring about the resting point plus the weight it carries, so the car rests at the target.
  float wheelsOnBody = static_cast<float>(std::max<size_t>(1, body.wheels.size()));
  float sprung = rb.Mass() / wheelsOnBody;
  Vec3 g = rb.UseGravity() ? body.world->gravity : Vec3(0);
  float x = Clamp(compression, 0.0f, suspensionDistance);
  float rate = previousCompression < 0 ? 0.0f : (compression - previousCompression) / dt;
  previousCompression = compression;
  const float steady = sprung * std::max(0.0f, Dot(-g, up)) +
                       suspensionSpring.spring * (x - suspensionSpring.targetPosition * suspensionDistance);
  const float overTravel = std::max(0.0f, compression - suspensionDistance);
  float damping = suspensionSpring.damper * rate;
  // Past the end of its travel the damper and the bump stop act like a contact: they stop the wheel closing on what
  // is under it and ease it back out, never more. When the ray's hit jumps up in one step (a fallen pole or a piece
  // of another car under the arch), the compression leaps while nothing closes, and the stiff terms alone would give
  // ten times the car's weight: it would hop, and the thing beneath, pushed back as hard, be shot off at hundreds of
  // m/s or pinned and struck again each step, dragging the car after it by the tyre.
  const btRigidBody* under =
      groundBody && groundBody->host.ptr && !groundBody->IsKinematic() ? groundBody->host.ptr->body.get() : nullptr;
  float upDenominator = bb.computeImpulseDenominator(ToBt(p), ToBt(up));
  if (under) upDenominator += under->computeImpulseDenominator(ToBt(p), ToBt(up));
  const float pair = upDenominator > 0 ? std::min(sprung, 1.0f / upDenominator) : sprung;
  const float closing = std::max(0.0f, -Dot(v, up));
  // The same leap within the travel, onto a loose body (a pole rolling under the tyre), is no closing either: the
  // damper answering it alone would give twenty times a wheel's load for a step, throwing the car's corner up and the
  // pole off spinning, to come back under the next wheel. On a loose body the damper stops only what really closes.
  if (under) damping = std::min(damping, pair * closing / dt);
  // A step in the ground (a kerb's edge) makes the same leap on solid ground: the ray meets the kerb's top at once,
  // and a damper answering the leap's speed gave ten times a wheel's load for one step, kicking the car's corner up
  // and off its tyre for the steps after. Like a damper that blows off at speed, it answers what really closes at
  // full strength (a landing, a dive under the brakes, the body's own bounce), but a leap that nothing closes no
  // harder than the spring can push at full compression: the spring takes the step, the wheel rides up it. What
  // closes is the speed onto the ground the wheel stood on the step before, along the travel. Not along the body's
  // own up, which tilts as the car pitches, so that at speed the forward motion would hide a dive or make up a
  // closing; and not onto the ground met now, whose normal leans back at a kerb's rounded edge.
  const Vec3 across = surfaceBefore && Dot(up, normalBefore) > 0.5f ? normalBefore : up;
  const float nearing = std::max(0.0f, -Dot(v, across)) / Dot(up, across);
  const float fullSpring = sprung * std::max(0.0f, Dot(-g, up)) +
                           suspensionSpring.spring * (1 - suspensionSpring.targetPosition) * suspensionDistance;
  damping = std::min(damping, std::max(suspensionSpring.damper * nearing, fullSpring - steady));
  normalBefore = n;
  surfaceBefore = true;
  float fz = steady + damping + kBumpStopFactor * suspensionSpring.spring * overTravel;
  if (overTravel > 0) fz = std::min(fz, steady + pair * (closing + kBumpRecovery * overTravel / dt) / dt);
  fz = std::max(0.0f, fz);

  // Tyre: forces that would remove the slip (and the pull of gravity along the ground), within the grip.
  // The mass this tyre moves: its share of the car, but no more than the body's response at the contact allows.
  float share = rb.Mass() / static_cast<float>(std::max(1, groundedWheels));
  auto shareAlong = [&](const Vec3& dir) {
    float denominator = bb.computeImpulseDenominator(ToBt(p), ToBt(dir));
    return denominator > 0 ? std::min(share, 1.0f / denominator) : share;
  };
  float speed = Length(v);
  bool atRest = speed < kRestSpeed && motorTorque == 0;
  if (!atRest) anchored = false;
  if (atRest && !anchored) anchor = p, anchored = true;
  Vec3 offset = anchored ? ProjectOnPlane(p - anchor, n) : Vec3(0);
  if (Length(offset) > kAnchorRelease) anchored = false, offset = Vec3(0);
  auto holding = [&](float vel, float along, float gravityAlong, const Vec3& dir) {
    float target = -along * kAnchorPull / dt;
    return -shareAlong(dir) * kGripRelaxation * (vel - target) / dt - share * gravityAlong;
  };

  float sideSlip = vLat / std::max(std::abs(vLong), kSlipSpeedFloor);
  float latGrip = fz * GripAt(sidewaysFriction, sideSlip);
  float fLat = Clamp(holding(vLat, Dot(offset, side), Dot(g, side), side), -latGrip, latGrip);

  float drive = motorTorque / rolls;
  float brakeForce = brake / rolls;
  float fLong = drive;
  if (brakeForce > 0) {
    float needed = holding(vLong, Dot(offset, forward), Dot(g, forward), forward);
    fLong = drive + Clamp(needed - drive, -brakeForce, brakeForce);
  }
  float rolling = vLong / rolls;
  float forwardSlip = (spin * rolls - vLong) / std::max(std::abs(vLong), kSlipSpeedFloor);
  float longGrip = fz * GripAt(forwardFriction, forwardSlip);
  if (std::abs(fLong) > longGrip) {
    // The tyre breaks away: the wheel spins up under drive or locks under the brake.
    float sliding = fz * forwardFriction.Evaluate(std::max(std::abs(forwardSlip), forwardFriction.asymptoteSlip));
    fLong = std::copysign(std::min(longGrip, std::max(sliding, 0.0f)), fLong);
    float net = motorTorque - fLong * rolls - wheelDampingRate * spin;
    float next = spin + net / inertia * dt;
    float brakeStep = brake / inertia * dt;
    next = std::abs(next) <= brakeStep ? 0.0f : next - std::copysign(brakeStep, next);
    spin = next;
  } else {
    spin = rolling;
  }
  float total = std::sqrt(fLong * fLong + fLat * fLat);
  float circle = fz * std::max(forwardFriction.extremumValue * forwardFriction.stiffness,
                               sidewaysFriction.extremumValue * sidewaysFriction.stiffness);
  if (total > circle && total > 0) {
    fLong *= circle / total;
    fLat *= circle / total;
  }
  spinAngle = std::fmod(spinAngle + spin * dt, 2 * kPi);

  Vec3 force = up * fz + forward * fLong + side * fLat;
  if (IsFinite(force)) {
    bb.applyForce(ToBt(force), ToBt(p - com));
    if (groundBody && groundBody->host.ptr && !groundBody->IsKinematic()) {
      btRigidBody& gb = *groundBody->host.ptr->body;
      gb.activate(true);
      gb.applyForce(ToBt(-force), ToBt(p) - gb.getCenterOfMassPosition());
    }
  }
  groundHit.forwardDir = forward;
  groundHit.sidewaysDir = side;
  groundHit.force = fz;
  groundHit.forwardSlip = forwardSlip;
  groundHit.sidewaysSlip = sideSlip;
}

}  // namespace bay
