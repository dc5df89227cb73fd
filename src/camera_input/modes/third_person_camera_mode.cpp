#include "camera_input/modes/third_person_camera_mode.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "camera_input/collision/camera_collision.h"
#include "camera_input/config/config.h"
#include "camera_input/modes/climb_search.h"
#include "camera_input/rig/view_lens.h"
#include "camera_input/utils/camera_math.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/animation/skeleton.h"
#include "platform/core/time.h"
#include "player/aiming/target_manager.h"
#include "player/managers/player_manager.h"
#include "player/sensors/water_sensor.h"
#include "runtime/hub/game_manager.h"

namespace bay {

namespace {
constexpr float kMoveEpsilon = 0.00001f;
constexpr float kFollowYawScale = 0.2f;
constexpr float kDriftMinSpeed = 0.1f;
constexpr float kSwingRate = 10;
}  // namespace

float ThirdPersonCameraMode::Param(const char* name) const {
  Config* c = config.Get();
  return c ? c->GetFloat(name) : 0.0f;
}

Vec3 ThirdPersonCameraMode::HeroPosition() const {
  SceneObject* t = Target.Get();
  return t ? t->transform.Position() : cameraTarget;
}

float ThirdPersonCameraMode::HeroYaw() const {
  SceneObject* t = Target.Get();
  if (!t) return rotX;
  Vec3 f = t->transform.Forward();
  return std::atan2(f.x, f.z);
}

// A frame that took long (the process held, a long load) is not the player resting the mouse for that long: as game
// time does, the clock counts such a frame as the longest frame the game plays.
float ThirdPersonCameraMode::SwingClock() const { return std::min(Time::UnscaledDelta(), Time::MaximumDelta()); }
float ThirdPersonCameraModeBIG::SwingClock() const { return Time::Delta(); }

void ThirdPersonCameraMode::OnEnable() {
  if (Type() == Modes::Type::ThirdPerson) GameManager::playerIsDriving = false;
}

void ThirdPersonCameraMode::OnDisable() {
  if (Type() == Modes::Type::ThirdPerson) GameManager::playerIsDriving = true;
}

void ThirdPersonCameraMode::Init() {
  CameraMode::Init();
  Vec3 hero = HeroPosition();
  if (LerpFromLastPos) targetPos = hero;
  followBeforeStep = targetPos;
  if (SceneObject* cam = ViewCamera()) {
    Vec3 look = cameraTarget - cam->transform.Position();
    if (SqrLength(look) > kMoveEpsilon) cam->transform.SetRotation(LookRotation(look));
  }
  lastTargetPos = lastHeroSample = hero;
  targetVelocity = 0;
  targetFilter = PositionFilter(10, 1);
  targetFilter.Reset(hero);
  targetFilter.AddSample(hero);
  resetTimeout = 0;
  climb = climbVelocity = shownClimb = climbGoal = aimHold = 0;
  posed = false;
  lookAhead.Reset();
  if (targetDistance <= 0) targetDistance = Param("Distance");
  distanceBeforeStep = targetDistance;
  MakeDebugRing(dbgRing);
}

void ThirdPersonCameraMode::OnActivate() {
  SetCameraConfigMode(DefaultConfiguration);
  targetVelocity = 0;
  activateTimeout = kActivateTimeout;
  heldBehind = false;
}

void ThirdPersonCameraMode::GameUpdate() {
  CameraMode::GameUpdate();
  Config* c = config.Get();
  Vec2 dz = c ? c->GetVector2("DeadZone") : Vec2(0);
  if (Param("Spring") <= 0 && dz.x * dz.x + dz.y * dz.y <= kSmallest) targetPos = FollowGoal();
}

Vec3 ThirdPersonCameraMode::FollowGoal() const {
  // The average of the last steps' samples trails a hero moving steadily by half their span: nothing on foot, but
  // metres in flight, where the view fell far behind him. Its span gives his pace, free of the steps' jitter.
  const Vec3 average = targetFilter.GetValue();
  const std::vector<Vec3>& samples = targetFilter.GetSamples();
  if (samples.size() < 3) return average;
  const float span = static_cast<float>(samples.size() - 2) * Time::FixedDelta();
  if (!(span > 0)) return average;
  const float pace = Distance(samples.front(), samples[samples.size() - 2]) / span;
  const Vec3 goal = Lerp(average, samples.front(), Clamp01((pace - kLeadFrom) / (kLeadFull - kLeadFrom)));
  return IsFinite(goal) ? goal : average;
}

void ThirdPersonCameraMode::FixedStepUpdate() {
  float dt = Time::Delta();
  Vec3 hero = HeroPosition();
  CutOnJump(hero);
  followBeforeStep = targetPos;
  distanceBeforeStep = targetDistance;
  targetFilter.AddSample(hero);
  Vec3 F = FollowGoal();
  UpdateCollision();
  Config* c = config.Get();
  Vec2 dz = c ? c->GetVector2("DeadZone") : Vec2(0);
  float spring = Param("Spring");
  UpdateDebugRing(dbgRing, dz, targetPos);
  if (dz.x * dz.x + dz.y * dz.y <= kSmallest) {
    targetPos = SmoothDamp(targetPos, F, springVelocity, spring, dt);
    return;
  }
  SceneObject* cam = ViewCamera();
  Quat view = cam ? cam->transform.Rotation() : kQuatIdentity;
  targetPos = DeadZoneFollow(targetPos, F, dz, view, springVelocity, spring, dt);
}

void ThirdPersonCameraMode::CutOnJump(const Vec3& hero) {
  // A hero put somewhere else (respawn, metro, a teleport) is followed by a cut, not a slide through the city.
  if (SqrLength(hero - lastHeroSample) > kJumpCut * kJumpCut) {
    targetFilter.Reset(hero);
    targetPos = lastTargetPos = followBeforeStep = hero;
    springVelocity = kVec3Zero;
    climb = climbVelocity = climbGoal = 0;
    lookAhead.Cut();
  }
  lastHeroSample = hero;
}

void ThirdPersonCameraMode::UpdateCollision() {
  SceneObject* cam = ViewCamera();
  if (!cam) return;
  Vec3 L = targetPos + GetOffsetPos();
  Vec3 H = GetTargetHeadPos();
  const Vec3 forward = cam->transform.Forward();
  const float distance = Param("Distance");
  CameraCollision* col = collision.Get();
  CameraCollision::PullIn(col, L, H, forward, distance, collisionTargetDist, collisionDistance, targetDistance,
                          currCollisionTargetDist, collisionTargetVelocity);
  if (!col) return;
  targetDistance = std::min(
      targetDistance, lookAhead.MostDistance(col, distanceBeforeStep, col->ProbeStart(), forward, distance, Time::Delta()));
}

void ThirdPersonCameraMode::PostUpdate() {
  InputManager* in = inputManager.Get();
  if (disableInput || !in || !ViewCamera()) return;
  const bool reset = in->GetInput<bool>(InputType::Reset, false);
  if (reset) activateTimeout = kResetHoldTimeout, heldBehind = false;
  // The move may come after this frame's physics steps; the view must not show the old place for a frame.
  CutOnJump(HeroPosition());
  UpdateFOV();
  const InputSlot& rotate = in->GetInput(InputType::Rotate);
  if (rotate.Valid) {
    Vec2 r = in->GetInput<Vec2>(InputType::Rotate, Vec2(0));
    RotateCamera(r.x, r.y);
    // The player's hand on the view ends the hold behind the hero that follows a switch to this mode (the rope's
    // flight ending on a wall, a car left): a mouse or finger that turns nothing for a second reads as a dead view.
    // A Reset press still holds the view behind him.
    if (rotationInput && !reset) activateTimeout = 0;
  }
  UpdateFollow();
  UpdateDistance();
  UpdateYRotation();
  UpdateDir();
  UpdateAutoAim();
  if (SceneObject* cam = ViewCamera()) {
    const Vec3 forward = cam->transform.Forward();
    lookAhead.NoteForward(forward, Time::Delta());
    poseForward = forward, posed = true;
  }
}

void ThirdPersonCameraMode::UpdateAutoAim() {
  TargetManager* aims = TargetManager::Instance();
  if (!aims || !aims->UseAutoAim) return;
  SceneObject* target = aims->AutoAimTarget.Get();
  if (target && !target->ActiveInHierarchy()) return;
  InputManager* in = inputManager.Get();
  // Aiming is a gun's: with the fists or a blade the fire button strikes, and the view stays where he looks.
  bool gun = false;
  if (PlayerManager* pm = PlayerManager::Instance())
    if (WeaponController* weapons = pm->GetWeaponController())
      gun = dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon()) != nullptr;
  bool aiming = gun && in && in->GetInput(InputType::Aim).Valid && in->GetInput<bool>(InputType::Aim, false);
  if (currentAutoAimPerformed) {
    if (aiming && target) return;
    // Aim let go or the target gone: the next press turns again.
    currentAutoAimDuration = 0;
    currentAutoAimPerformed = false;
    return;
  }
  SceneObject* cam = ViewCamera();
  if (!aiming || !target || !cam) return;
  float dt = Time::Delta();
  Vec3 toTarget = target->transform.Position() + aims->TargetLocalOffset() - cam->transform.Position();
  Vec3 forward = Lerp(cam->transform.Forward(), toTarget, Clamp01(AutoAimSensitivity * dt));
  if (IsFinite(forward) && SqrLength(forward) > 0) cam->transform.SetRotation(LookRotation(forward));
  currentAutoAimDuration += dt;
  if (currentAutoAimDuration >= AutoAimDuration) currentAutoAimPerformed = true;
}

void ThirdPersonCameraMode::UpdateFOV() {
  if (SceneObject* cam = ViewCamera()) SetFieldOfView(*cam, Param("FOV"));
}

void ThirdPersonCameraMode::RotateCamera(float x, float y) {
  rotationInput = x * x + y * y > kSmallest;
  if (rotationInput) {
    hasRotated = true;
    rotationInputTimeout = 0;
  } else {
    rotationInputTimeout += Time::Delta();
  }
  // While the rig blends over from the mode before, the camera shows a mix of the two poses: turns go on from this
  // mode's own, or the blend, lagging behind, would pull every turn back and the player's hand would turn nothing.
  const CameraManager* rig = CameraManager::Instance();
  const bool blending = rig && rig->InTransition() && posed;
  Math::ToSpherical(blending ? poseForward : ViewCamera()->transform.Forward(), rotX, rotY);
  // The pose shown looked further down than the player's line to clear the hero's head; the player's line is
  // where his turning goes on from.
  rotY += shownClimb;
  rotY += Param("RotationSpeedY") * y;
  rotX += Param("RotationSpeedX") * x;
  float down = PitchDown();
  float lo = Param("RotationYMin"), hi = Param("RotationYMax");
  if (down < lo) SetPitchDown(lo);
  if (down > hi) SetPitchDown(hi);
}

void ThirdPersonCameraMode::UpdateFollow() {
  float dt = Time::Delta();
  // Measured where the frame draws the follow point: measured on the point itself, which moves only in the physics
  // steps, a frame without a step would read as standing and the next as a rush, and the yaw would follow by fits.
  const Vec3 drawn = FollowPointDrawn(followBeforeStep, targetPos);
  Vec3 step = drawn - lastTargetPos;
  float moved = std::min(std::sqrt(step.x * step.x + step.z * step.z), kMaxFollowStep);
  targetVelocity = dt > kSmallest ? moved / dt : 0;
  InputManager* in = inputManager.Get();
  if (!in || !in->GetInput(InputType::Move).Valid) return;
  Vec2 m = in->GetInput<Vec2>(InputType::Move, Vec2(0));
  float len = std::sqrt(m.x * m.x + m.y * m.y);
  m = len > kMoveEpsilon ? m / len : Vec2(0);
  float s = std::sin(std::atan2(m.x, m.y));
  // With a wall at his back the view has no room behind him and climbs over his head; along the wall it has the
  // room again, so while climbed it turns along with his walk the faster.
  const float alongTheWall = 1 + kClimbFollow * Clamp01(climb / kClimbFollowFull);
  rotX += Clamp01(rotationInputTimeout) * targetVelocity * Param("FollowCoef") * s * dt * kFollowYawScale * alongTheWall;
}

bool ThirdPersonCameraMode::WalkingOffTheLine(const Vec3& line) const {
  if (MoveSteersOffTheLine()) return true;
  InputManager* in = inputManager.Get();
  if (!in || !in->GetInput(InputType::Move).Valid) return false;
  Vec2 m = in->GetInput<Vec2>(InputType::Move, Vec2(0));
  if (std::sqrt(m.x * m.x + m.y * m.y) <= kMoveEpsilon) return false;
  // Sent on along a view turned aside, he turns onto its line first. A swing meanwhile would chase his old heading
  // and take the way he turns to with it; at a low frame rate it lands in a frame, and he walks off where he faced.
  float lineYaw, linePitch;
  Math::ToSpherical(line, lineYaw, linePitch);
  return std::fabs(Math::WrapPi(HeroYaw() - lineYaw)) > kSwingLanded;
}

bool ThirdPersonCameraMode::AimHeld() const {
  InputManager* in = inputManager.Get();
  return in && in->GetInput(InputType::Aim).Valid && in->GetInput<bool>(InputType::Aim, false);
}

Vec3 ThirdPersonCameraMode::GetOffsetPos() const {
  Config* c = config.Get();
  Vec3 o = UsesOffsetOverride() && offsetBool ? targetOffset : (c ? c->GetVector3("TargetOffset") : kVec3Zero);
  SceneObject* cam = ViewCamera();
  if (!cam) return kVec3Zero;
  Vec3 f = Math::VectorXZ(cam->transform.Forward());
  Vec3 r = Math::VectorXZ(cam->transform.Rotation() * kVec3Right);
  return r * o.x + kVec3Up * o.y + f * o.z;
}

void ThirdPersonCameraMode::UpdateDistance() {
  Vec3 L = FollowPointAsDrawn(followBeforeStep, targetPos) + GetOffsetPos();
  Vec3 H = GetTargetHeadPos();
  cameraTarget = L + (H - L) * Clamp01(1 - currCollisionTargetDist);
}

void ThirdPersonCameraMode::UpdateYRotation() {
  if (rotationInput || targetVelocity <= kDriftMinSpeed) return;
  float t = Clamp01(Clamp01(rotationInputTimeout) * Clamp01(targetVelocity * Param("AutoYRotation") * Time::Delta()));
  float down = PitchDown();
  SetPitchDown(down + (Param("DefaultYRotation") - down) * t);
}

void ThirdPersonCameraMode::UpdateDir() {
  activateTimeout -= Time::Delta();
  const bool held = activateTimeout > 0;
  if (held) {
    SetPitchDown(Param("DefaultYRotation"));
    // Walking off across the view, his heading and the held view flicked from side to side every frame. Once the
    // view has come up behind him it turns after his heading at a bounded rate: a fighter turns at once to the man
    // he strikes, and the view jerked round with every blow.
    if (!MoveSteersOffTheLine()) {
      const float turn = Math::WrapPi(HeroYaw() - rotX);
      const float most = kHoldTurnRate * Time::Delta();
      rotX += heldBehind ? std::clamp(turn, -most, most) : turn;
    }
  }
  heldBehind = held;
  Vec3 line;
  Math::ToCartesian(rotX, rotY, line);
  UpdateAutoReset(line);
  UpdateClimb(line);
  const Vec3 dir = Climbed(line, climb);
  SceneObject* cam = ViewCamera();
  Vec3 pos = cameraTarget - dir * ClimbedReach(climb);
  // Behind a swimmer the view rests just above the surface, however close the walls or the water's edge pull it
  // in. Only a player who looks up takes it under, into the water's fog.
  if (std::optional<float> surface = SwimmingSurface(); surface && dir.y <= 0)
    pos.y = std::max(pos.y, *surface + kAboveSurface);
  // While he aims, the climb lifts the eye over his head and the view still looks along his own line: the sights
  // stay where he put them.
  aimHold = MoveTowards(aimHold, AimHeld() ? 1.0f : 0.0f, Time::Delta() / kAimHoldBlend);
  const float ownLine = std::max(aimHold, RaisedShare(line));
  const Vec3 look = Climbed(line, LookClimb(line, climb * (1 - ownLine), ClearedEye(pos)));
  float lineYaw, linePitch, shownYaw, shownPitch;
  Math::ToSpherical(line, lineYaw, linePitch);
  Math::ToSpherical(look, shownYaw, shownPitch);
  shownClimb = linePitch - shownPitch;
  // The view never takes a pose that is not finite; it keeps the last good one.
  if (IsFinite(look) && IsFinite(pos) && SqrLength(look) > 0)
    cam->transform.SetPositionAndRotation(pos, LookRotation(look));
  lastTargetPos = FollowPointDrawn(followBeforeStep, targetPos);
}

float ThirdPersonCameraMode::RaisedShare(const Vec3& line) const {
  float yaw, pitch;
  Math::ToSpherical(line, yaw, pitch);
  const float rest = -Param("DefaultYRotation") * kDeg2Rad;
  return Clamp01((pitch - rest) / kRaiseToOwnLine);
}

Vec3 ThirdPersonCameraMode::PlayersLine(const Vec3& shown) const {
  if (!(shownClimb > 0)) return shown;
  float yaw, pitch;
  Math::ToSpherical(shown, yaw, pitch);
  Vec3 out;
  Math::ToCartesian(yaw, std::min(pitch + shownClimb, kPi / 2), out);
  return out;
}

Vec3 ThirdPersonCameraMode::Climbed(const Vec3& direction, float by) const {
  if (!(by > 0)) return direction;
  float yaw, pitch;
  Math::ToSpherical(direction, yaw, pitch);
  const float lowest = -Param("RotationYMax") * kDeg2Rad;
  Vec3 out;
  Math::ToCartesian(yaw, pitch < lowest ? pitch : std::max(pitch - by, lowest), out);
  return out;
}

Vec3 ThirdPersonCameraMode::HeadMiddle() {
  SceneObject* target = Target.Get();
  if (!target) return GetTargetHeadPos();
  if (headOf.Get() != target) {
    headOf = Ref<SceneObject>(target);
    Transform* bone = FindBone(target->transform, kHeadBone);
    headBone = Ref<SceneObject>(bone ? &bone->Owner() : nullptr);
  }
  SceneObject* bone = headBone.Get();
  return bone ? bone->transform.Position() + bone->transform.Up() * kHeadCentre : GetTargetHeadPos();
}

Vec3 ThirdPersonCameraMode::ClearedEye(const Vec3& eye) const {
  const CameraCollision* col = collision.Get();
  return col && climb > 0 ? col->ClearEye(cameraTarget, eye) : eye;
}

float ThirdPersonCameraMode::LookClimb(const Vec3& direction, float by, const Vec3& eye) {
  if (!(by > 0)) return 0;
  float yaw, pitch;
  Math::ToSpherical(direction, yaw, pitch);
  // How far down the view must look for his head to stand inside the bottom edge of the picture.
  const Vec3 toHead = HeadMiddle() - eye;
  const float ahead = Dot(toHead, Vec3(std::sin(yaw), 0, std::cos(yaw)));
  SceneObject* cam = ViewCamera();
  const float halfView = (cam ? ViewLens::Of(*cam).fieldOfView : Param("FOV")) * 0.5f - kHeadInsideTheEdge;
  const float headDown = -std::atan2(toHead.y, ahead) - halfView * kDeg2Rad;
  // No further: looking on down the climbed line, at the point over his shoulders, a view high on the wall behind
  // him showed the pavement at his feet and little of the street he walks along. Clinging to a wall with the view
  // turned out from it, the eye stands right over his head and the street lies far below: there the view looks as
  // far down as keeps the middle of his head in the picture, where before it showed only the pavement.
  const Config* c = config.Get();
  const bool clinging = c && c->GetCurrentMode() == kClingingSet;
  const float steepest =
      clinging ? std::max(kClimbLookSteepestForHead,
                          headDown * kRad2Deg - (kHeadInsideTheEdge - kHeadInsideTheEdgeAtLeast)) * kDeg2Rad
               : kClimbLookSteepestForHead * kDeg2Rad;
  const float wanted = std::min(headDown, steepest) + pitch;
  return std::clamp(std::isfinite(wanted) ? wanted : by, 0.0f, by);
}

float ThirdPersonCameraMode::ClimbGoal(const Vec3& direction) const {
  const CameraCollision* col = collision.Get();
  if (!col || !col->Enabled || !IsFinite(cameraTarget)) return 0;
  const Vec3 head = GetTargetHeadPos();
  EyeClearance clearance(*col, cameraTarget);
  auto room = [&](float by, float length) {
    return Distance(clearance.Clear(cameraTarget - Climbed(direction, by) * length), head);
  };
  // A climbed view comes down only to a tilt that leaves clearly more room than it needs, or it would hunt up and
  // down about the tilt that just gives it.
  auto enough = [&](float by, float r) { return r >= kHeadRoom + (by < climb ? kClimbHysteresis : 0.0f); };
  const float straight = room(0, DistanceAsDrawn());
  if (enough(0, straight)) return 0;
  // The tilts are tried at one length, so the goal does not follow the pull-in, which follows the tilt shown.
  const int steps = ClimbSteps(direction);
  ClimbSearch search(kClimbStep, steps, kClimbRefinements, [&](float by) { return enough(by, room(by, kClimbReach)); });
  if (const float found = search.Find(climbGoal); found > 0) return found;
  // Under a low ceiling no tilt gives the room: the one that comes nearest serves.
  float best = 0, bestRoom = straight;
  for (int k = 1; k <= steps; ++k)
    if (const float r = room(k * kClimbStep, kClimbReach); r > bestRoom) best = k * kClimbStep, bestRoom = r;
  return best;
}

float ThirdPersonCameraMode::ClimbedReach(float by) const {
  // A climbed view stands back along its steeper line as far as the head room needs; the rig keeps it off the wall.
  const float distance = DistanceAsDrawn();
  return distance + std::max(kClimbReach - distance, 0.0f) * Clamp01(by / kClimbBlend);
}

float ThirdPersonCameraMode::EyeRoom(const Vec3& direction, float by) const {
  const CameraCollision* col = collision.Get();
  const Vec3 eye = cameraTarget - Climbed(direction, by) * ClimbedReach(by);
  return Distance(col ? col->ClearEye(cameraTarget, eye) : eye, GetTargetHeadPos());
}

int ThirdPersonCameraMode::ClimbSteps(const Vec3& direction) const {
  int steps = 0;
  Vec3 last = direction;
  for (float by = kClimbStep; by < kPi; by += kClimbStep, ++steps) {
    const Vec3 line = Climbed(direction, by);
    if (Distance(line, last) < kMoveEpsilon) break;
    last = line;
  }
  return steps;
}

void ThirdPersonCameraMode::UpdateClimb(const Vec3& direction) {
  const float goal = climbGoal = ClimbGoal(direction);
  const float dt = Time::Delta();
  if (goal > climb) {
    // Climbing comes at a bounded rate, so a goal that jumps (a corner met side on) still moves the view smoothly,
    // unless the tilt reached so far would put the eye in his head: turned round from a wall he faces, or with a
    // view tilted up, the climb has far to go, and the view is better cut over his head than drawn through it.
    climb = std::min(goal, climb + kClimbRise * dt);
    if (climb < goal && EyeRoom(direction, climb) < kHeadClip) climb = goal;
    climbVelocity = 0;
  } else {
    climb = SmoothDamp(climb, goal, climbVelocity, kClimbSettle, dt);
  }
  if (climb < kClimbStep * 0.01f) climb = climbVelocity = 0;
}

std::optional<float> ThirdPersonCameraMode::SwimmingSurface() {
  SceneObject* target = Target.Get();
  if (!target) return std::nullopt;
  if (targetWaterOf.Get() != target) {
    targetWaterOf = Ref<SceneObject>(target);
    targetWater = Ref<WaterSensor>(target->GetInChildren<WaterSensor>());
  }
  WaterSensor* sensor = targetWater.Get();
  if (!sensor || !sensor->InWater()) return std::nullopt;
  const float surface = sensor->CurrWaterSurfaceHeight();
  if (surface - target->transform.Position().y > kSurfaceReach) return std::nullopt;
  return surface;
}

void ThirdPersonCameraMode::UpdateAutoReset(Vec3& dir) {
  if (!AutoReset) return;
  resetTimeout -= SwingClock();
  // The stick steers him relative to the view: walking across it or at it, he heads off its line by the stick's
  // angle, and a swing round behind him would turn that heading with it, so he would turn again and the two would
  // chase each other round, the view spinning about him as fast as he can turn. The swing waits until he stops or
  // walks on along the view's line.
  // Nor while he aims: a second after the mouse stops it would drop the sights towards the default pitch, off the
  // man he has in them.
  if (rotationInputTimeout < kLookInputGrace || WalkingOffTheLine(dir) || AimHeld())
    resetTimeout = AutoResetTimeout;
  if (!(resetTimeout < 0 && hasRotated)) {
    swingSpeed = 0;
    return;
  }
  float goalYaw = HeroYaw();
  float goalPitch = -Param("DefaultYRotation") * kDeg2Rad;
  float yaw, pitch;
  Math::ToSpherical(dir, yaw, pitch);
  if (std::fabs(Math::WrapPi(goalYaw - yaw)) < kSwingLanded && std::fabs(goalPitch - pitch) < kSwingLanded)
    hasRotated = false;
  Vec3 goal;
  Math::ToCartesian(goalYaw, goalPitch, goal);
  // The swing closes a share of the angle left each frame, and so it set off at its fastest: boarding a machine
  // parked across the view, the view leapt round by a fifth of a turn a frame. It gathers speed from rest instead.
  const Quat rest = FromToRotation(dir, goal);
  const float left = Angle(kQuatIdentity, rest) * kDeg2Rad;
  const float dt = Time::Delta();
  swingSpeed += kSwingGather * dt;
  const float share = Clamp01(dt * AutoResetSpeed * kSwingRate);
  const float fraction = left > kSmallest ? std::min(share, swingSpeed * dt / left) : share;
  dir = Slerp(kQuatIdentity, rest, fraction) * dir;
}

}  // namespace bay
