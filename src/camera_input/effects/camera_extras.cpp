/*
 * Moves cameras and overlay objects without the effect manager. The swipe camera rebuilds its
 * whole pose from two stored angles; the shake jitters a local position around a remembered rest
 * point, timed by two static values that callers set; the speed effect reads the player's body
 * each frame and slides its own object along local z.
 */
#include "camera_input/effects/camera_extras.h"

#include <algorithm>

#include "platform/animation/animator.h"
#include "platform/core/random.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/physics/rigidbody.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"

namespace bay {

void CameraSwipeFollow::OnStart() {
  y = Owner().transform.EulerAngles().x;
  x = 290;
  // Keeps physics from turning the body, since OnLateFrame sets the rotation itself.
  if (auto* body = Owner().Get<Rigidbody>()) body->SetLocks(body->Locks() | kLockRotation);
}

float CameraSwipeFollow::ClampAngle(float angle, float min, float max) {
  if (angle < -360) angle += 360;
  // 400 becomes 40, but 800 becomes 440 and is then cut to max.
  if (angle > 360) angle -= 360;
  return std::clamp(angle, min, max);
}

void CameraSwipeFollow::OnLateFrame() {
  if (!target) return;
  if (Input* in = Input::Current(); in && in->TouchCount() > 0 && in->Touches()[0].phase == TouchPhase::Moved) {
    Vec2 d = in->Touches()[0].deltaPosition;
    x += d.x * xSpeed * 0.01f;
    y -= d.y * ySpeed * 0.01f;
  }
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  Quat rotation = QuatFromEuler(Vec3(y, x, 0));
  Owner().transform.SetRotation(rotation);
  Owner().transform.SetPosition(rotation * Vec3(0, 0, -distance) + target->transform.Position());
}

void CameraShake::OnCreate() {
  if (!camTransform) camTransform = Ref<SceneObject>(Owner());
}

void CameraShake::OnEnable() {
  // The rest point is taken only here, and OnFrame writes it back once the shake is over, so a
  // later move of camTransform is undone while this is enabled.
  if (camTransform) originalPos = camTransform->transform.LocalPosition();
}

void CameraShake::OnFrame() {
  if (!camTransform) return;
  const float dt = Time::Delta();
  if (shakeDuration > 0) {
    camTransform->transform.SetLocalPosition(originalPos + Random::Shared().InsideUnitSphere() * shakeAmount);
    shakeDuration -= dt * decreaseFactor;
  }
  // The amount runs down beside the duration. Started with 0.08 s and 0.1 at decreaseFactor 1, the
  // jitter ends with about 0.02 left, and the rest position returns once that is used up too.
  if (shakeAmount > 0) {
    shakeAmount -= dt * decreaseFactor;
  } else {
    shakeDuration = 0;
    shakeAmount = 0;
    camTransform->transform.SetLocalPosition(originalPos);
  }
}

void CameraShakeProjectile::ShakeCamera() {
  if (CamerShakeAnimator) CamerShakeAnimator->SetTrigger("CameraShakeTrigger");
}

float SpeedEffect::ZFor(float speed) const {
  if (speed <= velocityForEnableEffect) return minZPos;
  const float span = velocityForMaxEffect - velocityForEnableEffect;
  // A range of no width is the full effect at once, not a division by zero.
  const float f = span > 0 ? (std::clamp(speed, velocityForEnableEffect, velocityForMaxEffect) - velocityForEnableEffect) / span : 1;
  // With the defaults, 12.5 is halfway from 5 to 20, giving -8 + 0.5 * 4 = -6.
  return minZPos + std::clamp(f, 0.0f, 1.0f) * (maxZPos - minZPos);
}

void SpeedEffect::OnFrame() {
  Rigidbody* body = nullptr;
  if (PlayerManager* pm = PlayerManager::Instance())
    if (bay::Player* p = pm->GetPlayer()) body = p->MainRigidbody();
  Transform& t = Owner().transform;
  Vec3 local = t.LocalPosition();
  // No player, no body or an inactive one counts as standing still, which sends the effect back to
  // minZPos.
  const float speed = body && body->Owner().ActiveInHierarchy() ? Length(body->Velocity()) : 0;
  if (speed > velocityForEnableEffect) {
    local.z = ZFor(speed);
    t.SetLocalPosition(local);
    Random& r = Random::Shared();
    t.SetRotation(AngleAxis(r.Range(-deltaRot, deltaRot), kVec3Forward));
    for (Ref<SceneObject>& line : lines) {
      if (!line) continue;
      Vec3 p = line->transform.LocalPosition();
      // Measured from lineLocalZPos, not from the current z, so the jitter cannot add up.
      p.z = lineLocalZPos + r.Range(-deltaZ, deltaZ);
      line->transform.SetLocalPosition(p);
    }
  } else {
    local.z = minZPos;
    t.SetLocalPosition(local);
  }
}

}  // namespace bay
