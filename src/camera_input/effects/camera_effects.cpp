/*
 * Runs timed disturbances on top of the pose the camera already has. EffectManager::PostUpdate
 * steps each playing effect; CameraEffect::PostUpdate advances its clock, works out the fade phase
 * and calls the class's OnUpdate, which moves the camera shared through
 * EffectManager::SetViewCamera. Rotations remember the last offset in diff and take it off before
 * adding the new one. Spring pushes take nothing off, so they need the position written afresh
 * before each step. OnPlay loads the springs, so their settings must be in place before Play.
 */
#include "camera_input/effects/camera_effects.h"

#include <algorithm>
#include <cmath>

#include "camera_input/effects/smooth_random.h"
#include "camera_input/utils/interpolation.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

namespace {
constexpr float kNoPushDistance = 1e-5f;
constexpr float kFullDipVelocity = 10;  ///< Landing speed (m/s) that allows the deepest dip.
constexpr float kMaxDip = 2;            ///< Metres.
}  // namespace

void Spring::Setup(float m, float d, float springStrength, float damp) {
  velocity = 0;
  mass = m;
  distance = d;
  springConstant = springStrength;
  damping = damp;
}

// Velocity is updated first and distance uses the new value, which keeps a stiff spring steadier.
// With mass 1, distance 1, strength 100, no damping and a step of 0.01, the force is -100,
// velocity becomes -1 and distance 0.99. An overflow puts the spring to rest.
float Spring::Calculate(float timeStep) {
  if (!(mass > 0)) return 0;
  springForce = -springConstant * distance - velocity * damping;
  acceleration = springForce / mass;
  velocity += acceleration * timeStep;
  distance += velocity * timeStep;
  if (!std::isfinite(distance)) distance = velocity = 0;
  return distance;
}

// ---- CameraEffect ----

void CameraEffect::OnStart() {
  // An effect made by EffectManager::Create was registered and given its camera there; going on
  // would list it twice.
  if (viewCamera) return;
  if (EffectManager* m = EffectManager::Instance()) m->Register(this);
  Init();
}

void CameraEffect::Init() {
  playing = false;
  viewCamera = Ref<SceneObject>(EffectManager::ViewCamera());
}

void CameraEffect::Play() {
  timeout = 0;
  playing = true;
  FadeIn = Clamp(FadeIn, 0.0f, std::max(0.0f, Length));
  FadeOut = Clamp(FadeOut, 0.0f, std::max(0.0f, Length));
  // Must come before OnPlay, where ExplosionCFX and Yes read the camera's position.
  if (!viewCamera) viewCamera = Ref<SceneObject>(EffectManager::ViewCamera());
  OnPlay();
}

void CameraEffect::Stop() {
  playing = false;
  OnStop();
}

void CameraEffect::Delete() {
  if (EffectManager* m = EffectManager::Instance()) m->Delete(this);
}

void CameraEffect::PostUpdate() {
  float dt = Time::Delta();
  // Springs would add their displacement again in every paused frame, over a pose the mode no longer rewrites.
  if (!(dt > 0) || !viewCamera) return;
  timeout += dt;
  timeoutNormalized = Length > 0 ? Clamp01(timeout / Length) : 1;
  fadeState = FadeState::Full;
  if (FadeIn > 0) {
    if (timeout < FadeIn) {
      fadeState = FadeState::FadeIn;
      fadeInNormalized = timeout / FadeIn;
    } else {
      fadeInNormalized = 1;
    }
  }
  // Tested after the fade-in, so where the two overlap the fade-out wins. With Length 1 and
  // FadeOut 0.5, a timeout of 0.75 gives (0.75 - 0.5) / 0.5 = 0.5.
  if (FadeOut > 0) {
    if (timeout > Length - FadeOut) {
      fadeState = FadeState::FadeOut;
      fadeOutNormalized = (timeout - (Length - FadeOut)) / FadeOut;
    } else {
      fadeOutNormalized = 0;
    }
  }
  if (timeout > Length) {
    if (Loop) {
      Play();
    } else {
      Stop();
    }
  }
  // Runs even in the step that called Stop, giving the effect one last update past its Length.
  OnUpdate();
}

float CameraEffect::Faded(float x) const {
  switch (fadeState) {
    case FadeState::FadeIn:
      return Interpolation::LerpS3(0.0f, x, 1 - fadeInNormalized);
    case FadeState::FadeOut:
      return Interpolation::LerpS2(x, 0.0f, fadeOutNormalized);
    default:
      return x;
  }
}

Vec3 CameraEffect::WorldAngles() const { return EulerFromQuat(viewCamera->transform.Rotation()); }
void CameraEffect::SetWorldAngles(const Vec3& a) const {
  if (IsFinite(a)) viewCamera->transform.SetRotation(QuatFromEuler(a));
}

// ---- Shakes ----

void SprintShake::Shake(float shakeSize) {
  Vec3 n = SmoothRandom::GetVector3(Speed) * shakeSize;
  // With diff 0.3 and n 0.5 on an axis the view turns by only 0.2 more, so a rotation kept between
  // frames does not pile up noise.
  SetWorldAngles(WorldAngles() - diff + n);
  diff = n;
}

void SprintShake::OnUpdate() {
  size = Faded(Size);
  Shake(size);
}

void ExplosionCFX::OnPlay() {
  posSpring.Setup(Mass, Distance, Strength, Damping);
  Vec3 to = position - viewCamera->transform.Position();
  float len = bay::Length(to);
  // Unit direction from the camera to the blast, fixed for the whole run: a positive spring
  // distance moves the view towards it, a negative one away. A blast at the camera itself gives no
  // push, only the shake.
  v0 = len > kNoPushDistance ? to / len : kVec3Zero;
  diff = kVec3Zero;
}

void ExplosionCFX::OnUpdate() {
  float d = posSpring.Calculate(Time::Delta());
  float w = 1;
  size = Size;
  if (fadeState == FadeState::FadeIn) {
    w = Interpolation::LerpS3(0.0f, d, 1 - fadeInNormalized);
    size = Interpolation::LerpS3(0.0f, Size, 1 - fadeInNormalized);
  } else if (fadeState == FadeState::FadeOut) {
    w = Interpolation::LerpS2(d, 0.0f, fadeOutNormalized);
    size = Interpolation::LerpS2(Size, 0.0f, fadeOutNormalized);
  }
  Shake(size);
  Vec3 p = viewCamera->transform.Position() + v0 * (w * d);
  if (IsFinite(p)) viewCamera->transform.SetPosition(p);
}

void Stomp::OnUpdate() {
  float d = spring.Calculate(Time::Delta());
  float w = 1;
  if (fadeState == FadeState::FadeOut) w = Interpolation::LerpS2(d, 0.0f, fadeOutNormalized);
  if (fadeState == FadeState::FadeIn) w = Interpolation::LerpS3(0.0f, d, 1 - fadeInNormalized);
  Vec3 p = viewCamera->transform.Position() + kVec3Up * (w * d);
  if (IsFinite(p)) viewCamera->transform.SetPosition(p);
}

void Fall::Init() {
  CameraEffect::Init();
  spring.Setup(Mass, Distance, Strength, Damping);
}

void Fall::OnPlay() {
  frameCounter = static_cast<float>(ForceFrames);
  spring.Setup(Mass, Distance, Strength, Damping);
}

void Fall::OnUpdate() {
  if (frameCounter > 0) {
    // Goes straight into velocity without the time step: Force 2 over 3 ForceFrames adds 6 in
    // total at any frame rate.
    spring.AddForce(Force);
    frameCounter -= 1;
  }
  float d = spring.Calculate(Time::Delta());
  float w = 1;
  if (fadeState == FadeState::FadeOut) w = Interpolation::LerpS2(d, 0.0f, fadeOutNormalized);
  if (fadeState == FadeState::FadeIn) w = Interpolation::LerpS3(0.0f, d, 1 - fadeInNormalized);
  // An ImpactVelocity of 5 gives 2 * 0.5 = 1 metre. Only the downward side is limited; a negative
  // d, the rebound, lifts the view uncapped.
  float distanceMax = kMaxDip * Clamp01(ImpactVelocity / kFullDipVelocity);
  d = std::min(d, distanceMax);
  Vec3 p = viewCamera->transform.Position() - kVec3Up * (w * d);
  if (IsFinite(p)) viewCamera->transform.SetPosition(p);
}

void Yes::OnPlay() {
  diff = 0;
  origPos = viewCamera->transform.Position();
}

// Holds the camera where it stood at Play and swings its angle by a sine. Speed is in radians per
// second, so at 10 the first peak comes after about 0.16 s. During the fade-out the position
// blends from the held point to the one found on the camera.
void Yes::OnUpdate() {
  Transform& t = viewCamera->transform;
  currPos = origPos;
  if (fadeState == FadeState::FadeIn) {
    size = Interpolation::LerpS3(0.0f, Angle, 1 - fadeInNormalized);
  } else if (fadeState == FadeState::FadeOut) {
    size = Interpolation::LerpS2(Angle, 0.0f, fadeOutNormalized);
    currPos = Interpolation::LerpS2(origPos, t.Position(), fadeOutNormalized);
  } else {
    size = Angle;
  }
  float next = size * std::sin(timeout * Speed);
  t.SetPosition(currPos);
  // No answers true and turns local yaw; Yes turns world pitch.
  if (Shake()) {
    Vec3 a = EulerFromQuat(t.LocalRotation());
    a.y = a.y - diff + next;
    t.SetLocalRotation(QuatFromEuler(a));
  } else {
    Vec3 a = WorldAngles();
    a.x = a.x - diff + next;
    SetWorldAngles(a);
  }
  diff = next;
}

void FireKick::OnPlay() {
  // A burst plays the one kick again before the last has eased off. The view keeps what it was given, so the tilt
  // still on it stays counted: the new kick rises from it to its angle. Counted as none, each round would leave its
  // rest behind for good and the aim would climb off the target.
  KickTime = Clamp(KickTime, 0.0f, std::max(0.0f, Length));
}

void FireKick::OnUpdate() {
  float k;
  // Never true with KickTime 0, so the division is not reached then. With KickTime 0.1 and Length
  // 0.5, a timeout of 0.3 is (0.3 - 0.1) / 0.4 = 0.5 of the way back.
  if (timeout < KickTime) {
    k = Interpolation::LerpS2(0.0f, KickAngle, timeout / KickTime);
  } else if (Length > KickTime) {
    k = Interpolation::LerpS(KickAngle, 0.0f, (timeout - KickTime) / (Length - KickTime));
  } else {
    k = 0;  // no return phase: the kick is over once its time has passed
  }
  float next = -k;
  Vec3 a = WorldAngles();
  a.x = a.x - diff + next;
  SetWorldAngles(a);
  diff = next;
}

// ---- EffectManager ----

void EffectManager::OnCreate() {
  instance = Ref<EffectManager>(this);
  effects.clear();
}

void EffectManager::Register(CameraEffect* effect) {
  if (effect) effects.emplace_back(effect);
}

void EffectManager::Delete(CameraEffect* effect) {
  auto it = std::find_if(effects.begin(), effects.end(), [&](const Ref<CameraEffect>& e) { return e.Get() == effect; });
  if (it != effects.end()) effects.erase(it);
}

// Idle effects get Stop too, so an OnStop must not assume that its effect was playing.
void EffectManager::StopAll() {
  for (size_t i = 0; i < effects.size(); ++i)
    if (CameraEffect* e = effects[i].Get()) e->Stop();
}

// Hands out the manager's one instance of the class, so settings from an earlier use are still on
// it. Fall has no Type and is made through the template.
CameraEffect* EffectManager::Create(CameraEffects::Type type) {
  switch (type) {
    case CameraEffects::Type::Explosion:
      return &Create<ExplosionCFX>();
    case CameraEffects::Type::Stomp:
      return &Create<Stomp>();
    case CameraEffects::Type::Earthquake:
      return &Create<Earthquake>();
    case CameraEffects::Type::Yes:
      return &Create<Yes>();
    case CameraEffects::Type::No:
      return &Create<No>();
    case CameraEffects::Type::FireKick:
      return &Create<FireKick>();
    case CameraEffects::Type::SprintShake:
      return &Create<SprintShake>();
  }
  return nullptr;
}

void EffectManager::PostUpdate() {
  for (size_t i = 0; i < effects.size(); ++i)
    if (CameraEffect* e = effects[i].Get(); e && e->Playing()) e->PostUpdate();
}

}  // namespace bay
