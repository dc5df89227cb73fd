// After the animation: the head and body turn towards the look point, and the feet stand on the ground under
// them, so a step or a kerb takes a foot at its own height.

#include <algorithm>

#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"

namespace bay {

namespace {
constexpr float kFootProbeRise = 0.6f;    ///< The foot ray starts this far above the body's feet (m).
constexpr float kFootProbeDepth = 0.35f;  ///< And looks this far below them (m).
constexpr float kFootLiftMax = 0.45f;     ///< Highest step a foot is lifted onto (m).
constexpr float kPelvisSmoothing = 12;    ///< Rate the model settles onto the body where it is to stand (1/s).
constexpr float kKneeAhead = 1;           ///< The knee hint lies this far ahead of the body (m).
}  // namespace

void AnimationController::OnAnimatorIK(int layer) {
  Animator* a = MainAnimator.Get();
  if (!a || layer != BaseLayer) return;
  if (useIKLook && lookAtEnabled) {
    const AttackState& atk = input.attackState;
    LookAtWeights w = advancedSettings.IdlelookAtWeights;
    Vec2 offset(0);
    if (atk.Aim || atk.CanAttack) {
      w = IsSuperFlying ? advancedSettings.FlyAimlookAtWeights : advancedSettings.AimlookAtWeights;
      if (PlayerManager* pm = PlayerManager::Instance())
        if (WeaponController* wc = pm->GetWeaponController())
          if (Weapon* weapon = wc->CurrentWeapon()) offset = weapon->AimOffset;
    }
    a->SetLookAtWeight(w.weight, w.bodyWeight, w.headWeight, w.eyesWeight, w.clampWeight);
    Transform& t = Owner().transform;
    float dist = Distance(t.Position(), lookPos);
    a->SetLookAtPosition(lookPos + t.Right() * offset.x * dist + kVec3Up * offset.y * dist);
  } else {
    // The animator keeps the weights it was last given: left alone, the head would go on turning.
    a->SetLookAtWeight(0);
  }
  PlaceFeet();
}

void AnimationController::PlaceFeet() {
  Animator* a = MainAnimator.Get();
  SceneObject* model = CharacterModel.Get();
  bool grounded = footPlacement && AnimOnGround && !IsSuperFlying && !Swimming() &&
                  (animState == AnimState::Move || animState == AnimState::MoveAim || animState == AnimState::Crouch);
  struct Foot {
    HumanBone bone;
    AvatarIKGoal goal;
    AvatarIKHint hint;
  };
  const Foot feet[] = {{HumanBone::LeftFoot, AvatarIKGoal::LeftFoot, AvatarIKHint::LeftKnee},
                       {HumanBone::RightFoot, AvatarIKGoal::RightFoot, AvatarIKHint::RightKnee}};
  Transform& body = Owner().transform;
  float groundY = body.Position().y;
  float offsets[2] = {0, 0};
  Vec3 animated[2];
  bool found[2] = {false, false};
  for (int i = 0; i < 2 && grounded; ++i) {
    Transform* bone = a->GetBoneTransform(feet[i].bone);
    if (!bone) continue;
    animated[i] = bone->Position();
    Vec3 from(animated[i].x, groundY + kFootProbeRise, animated[i].z);
    RaycastHit hit;
    if (!Physics::Raycast(from, kVec3Down, &hit, kFootProbeRise + kFootProbeDepth, advancedSettings.GroundLayerMask,
                          TriggerQuery::Ignore))
      continue;
    offsets[i] = std::min(hit.point.y - groundY, kFootLiftMax);
    found[i] = true;
  }
  // The model sinks for a foot on lower ground; the other foot is then lifted by the difference. A model left
  // behind by a jump of the body (a step up, the rope's hold) catches it up the same way.
  float pelvis = grounded ? std::min({0.0f, offsets[0], offsets[1]}) : 0;
  float shownPelvis = 0;  ///< The model's sink the animated bones were read with.
  if (model) {
    const Vec3 p = model->transform.LocalPosition();
    shownPelvis = p.y;
    const float settle = Clamp01(Time::Delta() * kPelvisSmoothing);
    model->transform.SetLocalPosition(Vec3(Lerp(p.x, 0.0f, settle), Lerp(p.y, pelvis, settle), Lerp(p.z, 0.0f, settle)));
  }
  for (int i = 0; i < 2; ++i) {
    bool on = grounded && found[i];
    a->SetIKPositionWeight(feet[i].goal, on ? 1.0f : 0.0f);
    if (!on) continue;
    // The animated lift of the foot is kept: only the ground under it changes.
    a->SetIKPosition(feet[i].goal, animated[i] + kVec3Up * (offsets[i] - shownPelvis));
    a->SetIKHintPosition(feet[i].hint, animated[i] + body.Forward() * kKneeAhead + kVec3Up * 0.5f);
  }
}

}  // namespace bay
