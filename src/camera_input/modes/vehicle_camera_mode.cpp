#include "camera_input/modes/vehicle_camera_mode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config.h"
#include "camera_input/controls/controls.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/camera_math.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/boat/boat.h"
#include "vehicles/damage/car_damage.h"

namespace bay {

namespace {
constexpr float kLookInputGrace = 0.1f;
constexpr float kAutoTurnFrame = 1.0f / 60;  ///< s: the frame that "AutoTurnAcceleration" is the growth of.
}  // namespace

float VehicleCameraMode::Param(const char* name) const {
  Config* c = config.Get();
  return c ? c->GetFloat(name) : 0.0f;
}

float VehicleCameraMode::HeroYaw() const {
  SceneObject* t = Target.Get();
  if (!t) return rotX;
  Vec3 f = t->transform.Forward();
  return std::atan2(f.x, f.z);
}

float VehicleCameraMode::BehindPitchDown() const {
  if (!Flying()) return Param("DefaultYRotation");
  Vec3 v = velocityFilter.GetValue();
  if (SqrLength(v) <= kTinyLook) return 0;
  float pitchUp = std::atan2(v.y, std::sqrt(v.x * v.x + v.z * v.z));
  return -pitchUp * kRad2Deg;
}

void VehicleCameraMode::Init() {
  CameraMode::Init();
  if (Flying())
    if (Config* c = config.Get()) c->LoadDefault();
  SceneObject* t = Target.Get();
  Vec3 p = t ? t->transform.Position() : cameraTarget;
  if (LerpFromLastPos) targetPos = p;
  if (SceneObject* cam = ViewCamera()) {
    Vec3 look = cameraTarget - cam->transform.Position();
    if (SqrLength(look) > kTinyLook) cam->transform.SetRotation(LookRotation(look));
  }
  lastTargetPos = p;
  targetVelocity = kVec3Zero;
  targetFilter.Reset(p);
  targetFilter.AddSample(p);
  velocityFilter.Reset(kVec3Zero);
  MakeDebugRing(dbgRing);
  velocityFilter.AddSample(kVec3Zero);
  resetTimeout = 0;
  slide = shownSlide = 0;
  shownDistance = -1;
  lookAhead.Reset();
  if (targetDistance <= 0) targetDistance = Param("Distance");
  followBeforeStep = targetPos;
  distanceBeforeStep = targetDistance;
}

void VehicleCameraMode::OnActivate() {
  SetCameraConfigMode(DefaultConfiguration);
  activateTimeout = 1;
  targetVelocity = kVec3Zero;
  // A turn speed of zero could never grow: a car already fast on entry would never be followed.
  autoRotSpeed = Param("AutoTurnMinSpeed");
  // A boat sails free while afloat and its water sensor watches for the shore; a boat-marked vehicle that is no
  // boat keeps its sensor off. In anything but a boat the player's own sensor rides along, so a driver in deep
  // water drowns and the view under the surface looks it.
  Boat* boat = TargetBoat();
  const bool sailing = boat && boat->isBoat;
  SetPlayerSensorActive(!sailing);
  if (sailing) {
    if (GameManager::playerIsDrivingBoat)
      if (Rigidbody* body = boat->Owner().Get<Rigidbody>()) body->SetKinematic(false);
    if (boat->waterSensor) boat->waterSensor->Owner().SetActive(true);
  } else if (boat && boat->waterSensor) {
    boat->waterSensor->Owner().SetActive(false);
  }
}

void VehicleCameraMode::SetPlayerSensorActive(bool on) {
  GameManager* hub = GameManager::Instance();
  if (SceneObject* sensor = hub ? hub->surfaceSensor.Get() : nullptr) sensor->SetActive(on);
}

void VehicleCameraMode::OnDeactivate() {
  SetPlayerSensorActive(true);
  // A boat left behind is held where it floats; only a boarded boat moves.
  Boat* boat = TargetBoat();
  if (!boat) return;
  if (boat->isBoat)
    if (Rigidbody* body = boat->Owner().Get<Rigidbody>()) body->SetKinematic(true);
  if (boat->waterSensor) boat->waterSensor->Owner().SetActive(false);
}

Boat* VehicleCameraMode::TargetBoat() const {
  SceneObject* t = Target.Get();
  return t && !Flying() ? t->GetInParent<Boat>() : nullptr;
}

Vec3 VehicleCameraMode::GetOffsetPos() const {
  Config* c = config.Get();
  Vec3 own = offset;
  if (SceneObject* t = Target.Get(); t && !Flying())
    if (CarDamage* body = t->Get<CarDamage>(); body && body->bus) own = body->camOffset;
  Vec3 o = (c ? c->GetVector3("TargetOffset") : kVec3Zero) + (Flying() ? kVec3Zero : own);
  SceneObject* cam = ViewCamera();
  if (!cam) return kVec3Zero;
  return Math::VectorXZ(cam->transform.Rotation() * kVec3Right) * o.x + kVec3Up * o.y +
         Math::VectorXZ(cam->transform.Forward()) * o.z;
}

void VehicleCameraMode::GameUpdate() {
  CameraMode::GameUpdate();
  if (!Flying()) return;
  SceneObject* t = Target.Get();
  // Without a spring the follow point is the hero himself, unless a dead zone holds it back.
  Config* c = config.Get();
  Vec2 dz = c ? c->GetVector2("DeadZone") : Vec2(0);
  if (t && Param("Spring") <= 0 && dz.x * dz.x + dz.y * dz.y <= kSmallest) targetPos = t->transform.Position();
  float dt = Time::Delta();
  // Measured where the frame draws the follow point, which moves only in the physics steps: measured on the point
  // itself, a frame without a step would read as hanging still in the air.
  const Vec3 drawn = FollowPointDrawn(followBeforeStep, targetPos);
  if (dt > 0) {
    targetVelocity = (drawn - lastTargetPos) / dt;
    velocityFilter.AddSample(targetVelocity);
  }
  lastTargetPos = drawn;
}

void VehicleCameraMode::FixedStepUpdate() {
  SceneObject* t = Target.Get();
  if (!t) return;
  float dt = Time::Delta();
  Vec3 p = t->transform.Position();
  followBeforeStep = targetPos;
  distanceBeforeStep = targetDistance;
  velocityBeforeStep = targetVelocity;
  targetFilter.AddSample(p);
  UpdateCollision();
  Config* c = config.Get();
  Vec2 dz = c ? c->GetVector2("DeadZone") : Vec2(0);
  bool deadZone = dz.x * dz.x + dz.y * dz.y > kSmallest;
  UpdateDebugRing(dbgRing, dz, targetPos);
  SceneObject* cam = ViewCamera();
  Quat view = cam ? cam->transform.Rotation() : kQuatIdentity;
  if (Flying()) {
    Vec3 goal = targetFilter.GetValue();
    targetPos = deadZone ? DeadZoneFollow(targetPos, goal, dz, view, springVelocity, Param("Spring"), dt)
                         : SmoothDamp(targetPos, goal, springVelocity, Param("Spring"), dt);
    return;
  }
  if (dt > 0) {
    targetVelocity = (p - lastTargetPos) / dt;
    velocityFilter.AddSample(targetVelocity);
  }
  if (deadZone) {
    targetPos = DeadZoneFollow(targetPos, targetFilter.GetValue(), dz, view, springVelocity, Param("Spring"), dt);
  } else {
    targetPos = SmoothDamp(lastTargetPos, p, springVelocity, Param("Spring"), dt);
  }
  lastTargetPos = targetPos;
}

void VehicleCameraMode::UpdateCollision() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  Vec3 L = targetPos + GetOffsetPos();
  const Vec3 forward = cam->transform.Forward();
  const float distance = Param("Distance") + rollbackDistance;
  CameraCollision* col = collision.Get();
  CameraCollision::PullIn(col, L, GetTargetHeadPos(), forward, distance, collisionTargetDist, collisionDistance,
                          targetDistance, currCollisionTargetDist, collisionTargetVelocity);
  // Rounding a block or backing away from one, the view's line swings onto the building's corner: the eye comes in
  // before the corner reaches the line rather than leaping metres in at the frame it crosses. A corner seen late
  // draws it in no faster than the rig may bring it in; it is turned off the corner meanwhile.
  if (col && !Flying())
    targetDistance = std::min(targetDistance,
                              std::max(lookAhead.MostDistance(col, distanceBeforeStep, col->ProbeStart(), forward,
                                                              distance, Time::Delta()),
                                       distanceBeforeStep - kMostInRate * Time::Delta()));
}

void VehicleCameraMode::PostUpdate() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  if (InputManager* in = inputManager.Get(); in && in->GetInput<bool>(InputType::Reset, false)) activateTimeout = 0.1f;
  SetFieldOfView(*cam, Param("FOV"));
  RotateCamera();
  Vec3 L = FollowPointAsDrawn(followBeforeStep, targetPos) + GetOffsetPos();
  Vec3 H = GetTargetHeadPos();
  cameraTarget = OutOfTheBody(L + (H - L) * Clamp01(1 - currCollisionTargetDist));
  UpdateDir();
  lookAhead.NoteForward(cam->transform.Forward(), Time::Delta());
}

Vec3 VehicleCameraMode::OutOfTheBody(const Vec3& point) const {
  const SceneObject* body = BodyToLookPast();
  CameraCollision* c = collision.Get();
  if (!body || !c || !IsFinite(point)) return point;
  // The first of the body's surfaces met coming down onto the point is its top there.
  for (const RaycastHit& h : Physics::RaycastAll(point + kVec3Up * kBodyTopSearch, kVec3Down, kBodyTopSearch,
                                                 ViewCollision::kQueryMask, TriggerQuery::Ignore)) {
    if (!h.collider || !c->IsPartOfBody(*h.collider, *body)) continue;
    // Under an awning or a ceiling the point rises only halfway to it, or it would end up inside that.
    float rise = kAboveTheBody;
    RaycastHit over;
    if (Physics::Raycast(h.point, kVec3Up, &over, kAboveTheBody + CameraCollision::kEyeRadius,
                         ViewCollision::kQueryMask, TriggerQuery::Ignore) &&
        over.collider && c->GetCollisionClass(*over.collider) == CollisionClass::Collision)
      rise = std::min(rise, over.distance * 0.5f);
    Vec3 raised = point;
    raised.y = std::max(point.y, h.point.y + rise);
    return raised;
  }
  return point;
}

void VehicleCameraMode::RotateCamera() {
  float h = Controls::GetAxis("Horizontal_R"), v = Controls::GetAxis("Vertical_R");
  rotationInput = h * h + v * v > kSmallest;
  rotationInputTimeout += Time::Delta();
  if (rotationInput) {
    rotationInputTimeout = 0;
    autoRotSpeed = Param("AutoTurnMinSpeed");
  }
  Math::ToSpherical(ViewCamera()->transform.Forward(), rotX, rotY);
  // The shown view looked up at the car from under an overhead solid; the line it drops from goes on from its own
  // pitch.
  rotY -= shownDuck;
  rotX -= shownSlide;
  rotY += v * Param("RotationSpeedY");
  rotX += h * Param("RotationSpeedX");
  float down = -rotY * kRad2Deg;
  down = Clamp(down, Param("RotationYMin"), Param("RotationYMax"));
  rotY = -down * kDeg2Rad;
}

void VehicleCameraMode::UpdateDir() {
  activateTimeout -= Time::Delta();
  if (activateTimeout > 0) {
    rotY = -BehindPitchDown() * kDeg2Rad;
    // A flyer steers by the view: gliding off across it, the held view and his heading spun each other round.
    if (!(Flying() && MoveSteersOffTheLine())) rotX = HeroYaw();
  }
  Vec3 dir;
  Math::ToCartesian(rotX, rotY, dir);
  UpdateAutoReset(dir);
  rollbackDistance = Param("Distance") * Clamp01(Param("SpeedRollback") * Length(velocityFilter.GetValue()));
  shownSlide = 0;
  if (!Flying()) {
    // Measured at the distance the view wants, not at the one a wall has already pulled it in to.
    UpdateSlide(cameraTarget, dir, Param("Distance") + rollbackDistance);
    if (slide != 0) {
      float yaw, pitch;
      Math::ToSpherical(dir, yaw, pitch);
      Math::ToCartesian(yaw + slide, pitch, dir);
      shownSlide = slide;
    }
  } else {
    slide = 0;
  }
  Vec3 line = cameraTarget - dir * DistanceAsDrawn();
  Vec3 pos = Flying() ? line : UnderTheOverhead(cameraTarget, line);
  if (!Flying()) KeepOffTheCut(dir, line, pos);
  Vec3 look = dir;
  shownDuck = 0;
  if (pos != line) {
    look = Normalize(cameraTarget - pos);
    float yaw, linePitch, shownPitch;
    Math::ToSpherical(dir, yaw, linePitch);
    Math::ToSpherical(look, yaw, shownPitch);
    shownDuck = shownPitch - linePitch;
  }
  if (IsFinite(pos) && IsFinite(look) && SqrLength(look) > 0)
    ViewCamera()->transform.SetPositionAndRotation(pos, LookRotation(look));
}

Vec3 VehicleCameraMode::ClearedEye(const Vec3& lookAt, const Vec3& eye, const Vec3& drawn) const {
  const CameraCollision* c = collision.Get();
  return c ? c->ClearEye(lookAt + drawn, eye + drawn, BodyToLookPast()) - drawn : eye;
}

Vec3 VehicleCameraMode::CutFace(const Vec3& lookAt, const Vec3& eye) const {
  CameraCollision* c = collision.Get();
  const SceneObject* body = BodyToLookPast();
  const Vec3 line = eye - lookAt;
  const float length = Length(line);
  if (!c || !(length > kTinyLook)) return kVec3Zero;
  float nearest = Physics::kInfinity;
  Vec3 normal = kVec3Zero;
  for (const RaycastHit& h : Physics::SphereCastAll(lookAt, CameraCollision::kEyeRadius, line / length, length,
                                                    ViewCollision::kQueryMask, TriggerQuery::Ignore))
    if (h.collider && h.distance > 0 && h.distance < nearest &&
        c->GetCollisionClass(*h.collider) == CollisionClass::Collision && !ViewCollision::Passing(*h.collider) &&
        !(body && c->IsPartOfBody(*h.collider, *body)))
      nearest = h.distance, normal = h.normal;
  return normal;
}

void VehicleCameraMode::KeepOffTheCut(Vec3& dir, Vec3& line, Vec3& pos) {
  CameraCollision* c = collision.Get();
  const float dt = Time::Delta();
  if (!c || !c->Enabled || !IsFinite(pos) || !IsFinite(cameraTarget) || !(dt > 0)) {
    shownDistance = -1;
    return;
  }
  // Where the frame draws the body, as the rig keeps the eye clear.
  const Vec3 drawn = CameraManager::DrawOffsetOf(Target.Get());
  auto shows = [&](const Vec3& eye) { return Distance(ClearedEye(cameraTarget, eye, drawn), cameraTarget); };
  const float now = shows(pos);
  // The mode's own pull-in is its own business.
  const float least = std::min(shownDistance - kMostInRate * dt, Distance(pos, cameraTarget));
  if (!(shownDistance >= 0) || now >= least) {
    shownDistance = now;
    return;
  }
  // The eye comes in towards where the rig would put it as fast as it may, and is turned off the wall that cuts the
  // line, or dropped under it, meanwhile, so that it stands in the open at every frame on its way in. Turned only
  // away from that wall: slipped past its corner the other way, the line is cut again as soon as the car comes on.
  const float in = std::max(now, least);
  const Vec3 face = CutFace(cameraTarget + drawn, pos + drawn);
  // A face that looks mostly up or down (an awning's underside) leaves both ways open.
  const Vec3 across = std::fabs(face.y) <= kUprightWall ? Vec3(face.x, 0, face.z) : kVec3Zero;
  struct Dodge {
    float move, turn, drop;
  };
  std::vector<Dodge> dodges;
  for (float t : kDodgeTurns)
    for (float side : {-1.0f, 1.0f}) dodges.push_back({in * t * kDeg2Rad, side * t * kDeg2Rad, 0});
  if (face.y <= kUprightWall)
    for (float d : kDodgeDrops) dodges.push_back({d, 0, d});
  std::stable_sort(dodges.begin(), dodges.end(), [](const Dodge& a, const Dodge& b) { return a.move < b.move; });
  const Vec3 nearer = cameraTarget + (pos - cameraTarget) * (in / Distance(pos, cameraTarget));
  auto dodged = [&](const Dodge& d) {
    return cameraTarget + AngleAxis(d.turn * kRad2Deg, kVec3Up) * (nearer - cameraTarget) - kVec3Up * d.drop;
  };
  constexpr float kHeld = 0.01f;  // m the rig may still take off a dodged eye
  const Dodge* found = nullptr;
  for (const Dodge& d : dodges) {
    const Vec3 eye = dodged(d);
    if (d.turn != 0 && (Dot(eye - nearer, across) < 0 || std::fabs(slide + d.turn) > kMostDodgedSlide)) continue;
    if (shows(eye) >= Distance(eye, cameraTarget) - kHeld) {
      found = &d;
      break;
    }
  }
  if (!found) {
    // Nowhere near keeps it out: it comes in, as it must.
    shownDistance = now;
    return;
  }
  if (found->turn != 0) {
    const Quat turn = AngleAxis(found->turn * kRad2Deg, kVec3Up);
    slide += found->turn;
    shownSlide += found->turn;
    dir = turn * dir;
  }
  duck += found->drop;
  pos = dodged(*found);
  line = cameraTarget - dir * in;
  EyeHeldShort(in);
  shownDistance = Distance(pos, cameraTarget);
}

bool VehicleCameraMode::WallOnTheLine(const Vec3& lookAt, const Vec3& dir, float reach) const {
  CameraCollision* c = collision.Get();
  const SceneObject* body = BodyToLookPast();
  // Swept as wide as the gap kept, so that a wall the line only grazes counts too: the rig keeps the eye's own
  // sphere off it, and at a glancing angle that pulls the eye in as fast as a wall on the line. Walls only: an
  // underside over the line is the drop's, the ground under it the pitch's, and what the sphere holds from the
  // start is beside the look-at point, not on the line.
  for (const RaycastHit& h :
       Physics::SphereCastAll(lookAt, kSlideGap, -dir, reach, ViewCollision::kQueryMask, TriggerQuery::Ignore))
    if (h.collider && h.distance > 0 && std::fabs(h.normal.y) <= kUprightWall &&
        c->GetCollisionClass(*h.collider) == CollisionClass::Collision && !ViewCollision::Passing(*h.collider) &&
        !(body && c->IsPartOfBody(*h.collider, *body)))
      return true;
  return false;
}

void VehicleCameraMode::UpdateSlide(const Vec3& lookAt, const Vec3& dir, float distance) {
  CameraCollision* c = collision.Get();
  if (!c || !c->Enabled || !IsFinite(lookAt) || !IsFinite(dir) || !(distance > kTinyLook)) {
    slide = 0;
    return;
  }
  // The line reaches past the eye by the gap the rig keeps before a wall: that end must stay off the wall too.
  const float reach = distance + ViewCollision::kWallClearance;
  float yaw, pitch;
  Math::ToSpherical(dir, yaw, pitch);
  auto clearAt = [&](float by) {
    Vec3 turned;
    Math::ToCartesian(yaw + by, pitch, turned);
    return !WallOnTheLine(lookAt, turned, reach);
  };
  // Let go at an easy pace as far as the walls allow, or hold...
  const float eased = MoveTowards(slide, 0.0f, kSlideRelease * Time::Delta());
  if (clearAt(eased)) {
    slide = eased;
    return;
  }
  if (slide != 0 && clearAt(slide)) return;
  // ...or turn on by the least that clears the line, within what a frame may turn. A wall met head on asks for
  // more: the turn stays where it is and the pull-in takes the eye in short of the wall.
  // A turn that keeps the eye off a corner may have taken it beyond the farthest; it comes back from there only by
  // letting go.
  const float away = slide > 0 ? 1.0f : -1.0f, most = std::max(kMostSlide, std::fabs(slide));
  for (float step : kSlideSteps)
    for (float side : {away, -away}) {
      const float by = Clamp(slide + side * step * kDeg2Rad, -most, most);
      if (by != slide && clearAt(by)) {
        slide = by;
        return;
      }
    }
}

float VehicleCameraMode::DropUnder(const Vec3& lookAt, const Vec3& eye, float raise) const {
  CameraCollision* c = collision.Get();
  const Vec3 end = eye + kVec3Up * raise;
  const float length = Distance(lookAt, end);
  if (!c || !(length > kTinyLook)) return 0;
  RaycastHit first;
  first.distance = Physics::kInfinity;
  for (const RaycastHit& h : Physics::RaycastAll(lookAt, (end - lookAt) / length, length, ViewCollision::kQueryMask,
                                                 TriggerQuery::Ignore))
    if (h.collider && h.distance < first.distance && c->GetCollisionClass(*h.collider) == CollisionClass::Collision &&
        !ViewCollision::Passing(*h.collider))
      first = h;
  constexpr float kUnderside = -0.7f;  // a face looking this far down is an underside, not a wall
  if (!first.collider) return 0;
  // A line that meets the front edge or the top of a slab held up over the look-at point (an awning seen from a
  // little above it) passes under it as well as one that meets its underside: the slab's bottom is the underside.
  float underside = first.point.y;
  if (first.normal.y > kUnderside) {
    const float bottom = first.collider->WorldBounds().Min().y;
    if (!(bottom > lookAt.y + kUnderClearance)) return 0;
    underside = bottom;
  }
  // Room beneath it for the eye, no lower than the point it looks at.
  const float below = underside - kUnderClearance;
  if (below < lookAt.y) return 0;
  return std::max(eye.y - below, 0.0f);
}

Vec3 VehicleCameraMode::UnderTheOverhead(const Vec3& lookAt, const Vec3& eye) {
  CameraCollision* c = collision.Get();
  if (!c || !c->Enabled || !IsFinite(lookAt) || !IsFinite(eye)) {
    duck = 0;
    return eye;
  }
  // What the line needs now, and what a line a little higher needs: the eye is on its way down before the line
  // reaches the underside, and goes back up at the same pace once it has passed.
  const float now = DropUnder(lookAt, eye, 0), soon = DropUnder(lookAt, eye, kDuckLead);
  duck = std::max(now, MoveTowards(duck, std::max(now, soon), kDuckRate * Time::Delta()));
  if (!(duck > 0)) return eye;
  const Vec3 low = eye - kVec3Up * duck;
  // Only into the open: a line still cut there leaves the eye to the pull-in.
  const Vec3 line = low - lookAt;
  const float length = Length(line);
  if (length > kTinyLook)
    for (const RaycastHit& h : Physics::RaycastAll(lookAt, line / length, length + CameraCollision::kEyeRadius,
                                                   ViewCollision::kQueryMask, TriggerQuery::Ignore))
      if (h.collider && c->GetCollisionClass(*h.collider) == CollisionClass::Collision &&
          !ViewCollision::Passing(*h.collider))
        return eye;
  return low;
}

void VehicleCameraMode::UpdateAutoReset(Vec3& dir) {
  Config* c = config.Get();
  if (!c || !c->GetBool("AutoReset")) return;
  float dt = Time::Delta();
  resetTimeout -= dt;
  if (rotationInputTimeout < kLookInputGrace) resetTimeout = Param("AutoResetTimeout");
  if (resetTimeout > 0) {
    autoCameraVelocityTurn = false;
    return;
  }
  resetTimeout = 0;
  // On the road the travel is measured in the physics steps: the view turns after it as far between the last two
  // measures as the car is drawn between its last two poses, or it would turn by fits at the beat of the two rates.
  const Vec3 travel = Flying() ? targetVelocity : Lerp(velocityBeforeStep, targetVelocity, Physics::InterpolationAlpha());
  float s = Length(travel) * kKmhPerMps, W = Param("WhenRotateSpeed");
  // A car rocking on a kerb or bumping over grass moves by fits between steps; its average over the last samples
  // says whether it is really rolling, where one step's speed would now and then read it as standing.
  float rolling = Length(velocityFilter.GetValue()) * kKmhPerMps;
  float goalYaw = rotX;
  if (s > W || (autoCameraVelocityTurn && s > kFollowHysteresis * W)) {
    goalYaw = std::atan2(travel.x, travel.z);
    autoCameraVelocityTurn = true;
  } else if (s > kFollowHysteresis * W || rolling > kFollowHysteresis * W) {
    // Slower than the view follows the travel, a target that moves, forwards or backing up, still has the view ease
    // in behind it: left where it stood, the view would watch a car turn away under it at every slow corner, and
    // after a fast reverse stay before the bonnet, so that the keys' way on screen kept changing.
    goalYaw = HeroYaw();
    if (autoCameraVelocityTurn && s < kFollowHysteresis * W) autoCameraVelocityTurn = false;
  } else {
    autoRotSpeed = Param("AutoTurnMinSpeed");
    if (autoCameraVelocityTurn && s < kFollowHysteresis * W) autoCameraVelocityTurn = false;
  }
  float goalPitch = -BehindPitchDown() * kDeg2Rad;
  Vec3 goal;
  Math::ToCartesian(goalYaw, goalPitch, goal);
  // The exact remaining angle: a cut-off on the quaternions' dot would count every slow turn as none.
  float a = Angle(dir, goal);
  float low = autoRotSpeed;
  // The growth is set per frame of a full frame rate and taken by the frame's time: counted per frame, a machine that
  // draws five frames a second turned the view twelve times slower, and a view left before a car that drives on took
  // many seconds to come round behind it.
  const float growth = std::pow(std::max(Param("AutoTurnAcceleration"), 1.0f), dt / kAutoTurnFrame);
  float high = std::min(Param("AutoTurnMaxSpeed"), autoRotSpeed * growth);
  autoRotSpeed = std::min(std::max(a, low), high);
  Math::ToSpherical(dir, rotX, rotY);
  if (a > 0) {
    // Round the target, not over it: the shortest arc between two headings that both look down passes under
    // the horizon, and for a half turn (reversing) straight through the ground.
    float f = std::min(1.0f, autoRotSpeed * dt / a);
    float yawStep = std::remainder(goalYaw - rotX, 2 * kPi);
    rotX += yawStep * f;
    rotY += (goalPitch - rotY) * f;
    Math::ToCartesian(rotX, rotY, dir);
  } else {
    autoRotSpeed = Param("AutoTurnMinSpeed");
  }
}

}  // namespace bay
