#include "player/ragdoll/ragdoll_wake_uper.h"

#include <algorithm>

#include "camera_input/rig/camera_manager.h"

#include "combat/weapons/weapon_controller.h"
#include "platform/animation/animator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/layer_names.h"
#include "platform/physics/rigidbody.h"
#include "player/character/human.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/ragdoll/game_stat.h"
#include "player/ragdoll/ragdoll_placement.h"
#include "population/npc/base_status_npc.h"
#include "population/ragdoll/ragdoll_status.h"

namespace bay {

Transform* RagdollWakeUper::RootTransform() const { return anim ? &anim->Owner().transform : nullptr; }

Transform* RagdollWakeUper::Bone(std::string_view name) const {
  Transform* root = RootTransform();
  if (!root) return nullptr;
  if (name == GameStat::kHipsBone) return GameStat::FindHips(*root);
  return root->FindDeep(name);
}

bool RagdollWakeUper::IsPlayer() const { return dynamic_cast<Player*>(mainHuman.Get()) != nullptr; }

void RagdollWakeUper::Prepare() {
  anim = Owner().GetInParent<Animator>();
  if (anim) {
    anim->SetEnabled(false);
  }
  CurrentState = RagdollState::Ragdolled;
  knockdownTime = Time::Now();
  rdEndTime = -100;
  bodyParts.clear();
  bodies.clear();
  if (Transform* root = RootTransform()) {
    std::vector<Transform*> stack{root};
    while (!stack.empty()) {
      Transform* t = stack.back();
      stack.pop_back();
      if (t->Owner().tag != "Untweakable") bodyParts.push_back({&t->Owner()});
      if (Rigidbody* b = t->Owner().Get<Rigidbody>()) bodies.push_back(b);
      for (Transform* c : t->Children()) stack.push_back(c);
    }
  }
}

void RagdollWakeUper::Init(Human& character) {
  Stop();
  mainHuman = &character;
  humanoidNPC = nullptr;
  Prepare();
  InvokeRepeating("CheckStill", kCheckPeriod, kCheckPeriod, [this] { CheckStill(); });
}

void RagdollWakeUper::Init(HumanoidStatusNPC& npc) {
  Stop();
  mainHuman = nullptr;
  humanoidNPC = &npc;
  Prepare();
}

void RagdollWakeUper::Stop() {
  CancelInvoke("CheckStill");
  CancelInvoke("DeInit");
  if (Animator* a = anim.Get()) {
    if (CurrentState == RagdollState::BlendToAnim) {
      a->SetBool(GetUpFromBackParameter, false);
      a->SetBool(GetUpFromChestParameter, false);
    }
    a->SetEnabled(false);
  }
  CurrentState = RagdollState::Ragdolled;
  humanoidNPC = nullptr;
}

void RagdollWakeUper::CheckStill() {
  if (CurrentState != RagdollState::Ragdolled) return;
  // A living body's status watches its main bones, the trunk, head, upper arms and shins: a forearm or a thigh
  // that goes on swinging at its joint (one that never settles there) must not keep the hero down for good.
  const RagdollStatus* lying = Owner().GetInParent<RagdollStatus>();
  const bool moving = lying && lying->IsLiving()
                          ? !lying->AtRest()
                          : std::any_of(bodies.begin(), bodies.end(), [](const Ref<Rigidbody>& b) {
                              return b && Length(b->Velocity()) > kStillSpeed;
                            });
  if (moving)
    TryWakeup();
  else
    SetRagdollWakeUpStatus(true);
}

void RagdollWakeUper::TryWakeup() {
  if (!IsPlayer() || Time::Now() - knockdownTime <= kStuckTime) return;
  // Still moving long after the fall: the hero is caught (under a car, between bodies that keep pushing, or in
  // concrete that something drove him into, which lets no limb rest until he is out of it).
  if (Transform* root = RootTransform())
    RagdollPlacement::MoveClearOfStatics(root->Owner(), RagdollPlacement::kStuckReach);
  const Vec3 at = GetTransform().Position();
  static const int bigDynamic = LayerNames::NameToLayer("BigDynamic");
  if (bigDynamic >= 0) {
    std::vector<Rigidbody*> pushed;
    for (Collider* c : Physics::OverlapSphere(at, kStuckPushRadius, LayerMask::Of(bigDynamic))) {
      Rigidbody* body = c ? c->AttachedRigidbody() : nullptr;
      if (!body || std::find(pushed.begin(), pushed.end(), body) != pushed.end()) continue;
      pushed.push_back(body);
      Vec3 away = body->GetTransform().Position() - at;
      float distance = Length(away);
      if (distance > kStuckPushRadius || distance < 1e-4f) continue;
      body->AddForce(away / distance * (kStuckPushForce * (1 - distance / kStuckPushRadius)));
    }
  }
  if (RagdollStatus* lying = Owner().GetInParent<RagdollStatus>())
    lying->OnHit(DamageType::Instant, nullptr, kStuckDamage, at, kVec3Zero, 0);
  // Now and then the limbs are eased back towards their rest pose, which frees a body tangled up in itself.
  if (Time::Now() - resistTime > kResistPeriod) {
    for (const Ref<Rigidbody>& b : bodies)
      if (b) b->GetTransform().SetLocalRotation(Slerp(b->GetTransform().LocalRotation(), kQuatIdentity, 0.5f));
    resistTime = Time::Now();
  }
}

void RagdollWakeUper::SetRagdollWakeUpStatus(bool wakeUp) {
  // An idle one stands for nobody: a push or a rest check on the body must not stand it up.
  if (!mainHuman && !humanoidNPC) return;
  if (!wakeUp) {
    if (CurrentState != RagdollState::Animated) return;
    StopAllRoutines();
    CancelInvoke("DeInit");
    if (anim) anim->SetEnabled(false);
    CurrentState = RagdollState::Ragdolled;
    // A townsperson's rest check ended when it asked for the get-up; it watches the bones again.
    if (humanoidNPC)
      if (RagdollStatus* lying = Owner().GetInParent<RagdollStatus>()) lying->RestartWakeCheck();
    return;
  }
  if (CurrentState != RagdollState::Ragdolled || !anim) return;
  rdEndTime = Time::Now();
  rootPlaced = false;
  for (BodyPart& p : bodyParts) {
    if (!p.transform) continue;
    p.StoredPosition = p.transform->transform.Position();
    p.StoredRotation = p.transform->transform.Rotation();
  }
  Transform *hips = Bone(GameStat::kHipsBone), *head = Bone("head"), *toeL = Bone("toe.L"), *toeR = Bone("toe.R");
  if (toeL && toeR) rdFeetPosition = (toeL->Position() + toeR->Position()) * 0.5f;
  if (head) rdHeadPosition = head->Position();
  if (hips) rdHipPosition = hips->Position();
  bool onBack = hips && hips->Forward().y > 0;
  currentReplaceTime = onBack ? WakeUpFromBackAnimationLength : WakeUpFromChestAnimLength;
  // A ragdoll used before still holds the state it stood up in (or was thrown down from): each get-up starts from
  // the lying state.
  if (const auto& controller = anim->Controller())
    for (size_t i = 0; i < controller->layers.size(); ++i) {
      const AnimatorLayer& layer = controller->layers[i];
      const std::string& first = !layer.defaultState.empty() || layer.states.empty() ? layer.defaultState
                                                                                     : layer.states.front().name;
      if (!first.empty()) anim->Play(first, static_cast<int>(i), 0);
    }
  anim->SetEnabled(true);
  anim->SetBool(onBack ? GetUpFromBackParameter : GetUpFromChestParameter, true);
  CurrentState = RagdollState::BlendToAnim;
  knockdownTime = Time::Now();
}

void RagdollWakeUper::OnLateFrame() {
  if (CurrentState != RagdollState::BlendToAnim) return;
  Transform* root = RootTransform();
  Transform* hips = Bone(GameStat::kHipsBone);
  if (!root || !hips) return;
  float since = static_cast<float>(Time::Now() - rdEndTime);
  if (since <= kSettleTime || !rootPlaced) {
    rootPlaced = true;
    Vec3 p = rdHipPosition - hips->Position() + root->Position();
    float height = p.y;  // A missed ground ray keeps the hips' height.
    bool found = false;
    for (const RaycastHit& h : Physics::RaycastAll(Vec3(p.x, rdHipPosition.y + kGroundProbeRise, p.z), kVec3Down,
                                                   Physics::kInfinity, RayLayerMask, TriggerQuery::Ignore)) {
      if (h.object && h.object->transform.IsChildOf(*root)) continue;
      height = found ? std::max(height, h.point.y) : h.point.y;
      found = true;
    }
    root->SetPosition(Vec3(p.x, height, p.z));
    Transform *head = Bone("head"), *toeL = Bone("toe.L"), *toeR = Bone("toe.R");
    if (head && toeL && toeR) {
      Vec3 animated = head->Position() - (toeL->Position() + toeR->Position()) * 0.5f;
      Vec3 stored = rdHeadPosition - rdFeetPosition;
      animated.y = stored.y = 0;
      if (Length(animated) > 1e-4f && Length(stored) > 1e-4f)
        root->SetRotation(NormalizeQuat(FromToRotation(Normalize(animated), Normalize(stored)) * root->Rotation()));
    }
  }
  float w = Clamp01(1 - (since - kSettleTime) / BlendTime);
  for (BodyPart& part : bodyParts) {
    SceneObject* o = part.transform.Get();
    if (!o || &o->transform == root) continue;
    if (&o->transform == hips) o->transform.SetPosition(Lerp(o->transform.Position(), part.StoredPosition, w));
    o->transform.SetRotation(Slerp(o->transform.Rotation(), part.StoredRotation, w));
  }
  if (w <= 0) {
    root->SetRotation(YawOnly(root->Rotation()));
    anim->SetBool(GetUpFromBackParameter, false);
    anim->SetBool(GetUpFromChestParameter, false);
    CurrentState = RagdollState::Animated;
    Invoke("DeInit", currentReplaceTime, [this] { DeInitRagdoll(false, false); });
  }
}

void RagdollWakeUper::DeInitRagdoll(bool mainObjectDead, bool instantly) {
  Transform* root = RootTransform();
  if (humanoidNPC) {
    humanoidNPC = nullptr;
    Stop();
    // The townsperson stands where the get-up left the ragdoll's root, facing its way.
    RagdollStatus* lying = Owner().GetInParent<RagdollStatus>();
    if (!mainObjectDead && lying && root) {
      const Quat facing = YawOnly(root->Rotation());
      lying->StandUp(root->Position(), &facing);
    }
    return;
  }
  Human* human = mainHuman.Get();
  if (!human) return;
  Transform* hips = Bone(GameStat::kHipsBone);
  Transform& body = human->Owner().transform;
  if (root) {
    // Stood up at once where the body lies (a revive on the spot): a body squeezed into a building would put him
    // inside its walls, so it is moved out first.
    if (instantly && !mainObjectDead)
      RagdollPlacement::MoveClearOfStatics(root->Owner(), RagdollPlacement::kStuckReach);
    Vec3 at = (mainObjectDead || instantly) && hips ? hips->Position() : root->Position();
    body.SetPositionAndRotation(at, YawOnly(root->Rotation()));
  }
  if (anim) anim->SetEnabled(false);
  CancelInvoke("CheckStill");
  mainHuman = nullptr;
  if (!mainObjectDead) {
    human->ClearCurrentRagdoll();
    // He gets up with a loaded gun if he went down with an empty one.
    if (WeaponController* weapons = human->weaponController.Get()) weapons->CheckReloadOnWakeUp();
    human->Owner().SetActive(true);
    if (Player* p = dynamic_cast<Player*>(human)) {
      p->SetEnabled(true);
      p->ResetRotation();
      // The wall he flew into before he fell is no longer beside him.
      if (AnimationController* motor = p->animController.Get()) motor->ResetCollisionNormal();
      // A view that followed the tumbling body (a rider thrown off) goes back to the hero as he stands up.
      CameraManager* rig = CameraManager::Instance();
      SceneObject* followed = rig ? rig->CameraTarget.Get() : nullptr;
      if (followed && ((hips && followed == &hips->Owner()) || (root && followed == &root->Owner()))) {
        rig->SetCameraTarget(&p->Owner());
        if (CameraMode* mode = rig->GetCurrentCameraMode()) mode->Reset();
      }
    }
  }
  // Idle under the hips until the next fall of this ragdoll takes it again: a fresh one each time would leave an
  // empty object behind on the shared ragdoll at every get-up.
  CancelInvoke("DeInit");
  CurrentState = RagdollState::Ragdolled;
}

}  // namespace bay
