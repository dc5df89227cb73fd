/*
 * Gives the rest of the program one object through which to steer a state machine and the bones it
 * drives. Setters and queries go to a `Runtime` that `Rt` builds on first use, while bindings,
 * inverse kinematics goals and the last root motion stay in the animator itself. `Evaluate` sets
 * the order of a frame: states and bones advance, clip events fire, root motion is applied, then
 * look-at and limbs are solved. Handlers called on the way may destroy the animator, swap its
 * controller or rebind it, so `Evaluate` checks for destruction after these steps and puts the
 * other two off until the pass ends.
 */
#include "platform/animation/animator.h"

#include <algorithm>

#include "platform/animation/animator_runtime.h"
#include "platform/animation/limb_ik.h"
#include "platform/animation/skeleton.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bay {

namespace {

std::vector<Ref<Animator>>& Registry() {
  static std::vector<Ref<Animator>> all;
  return all;
}

constexpr float kLookAtBodyShareSpine = 0.35f;  ///< Of the body's share, what the spine takes before the chest.
constexpr float kLookAtBodyShareChest = 0.5f;
constexpr float kLookAtNeckShare = 0.4f;  ///< Of the head's share, what the neck takes before the head.

// Clamped so that a value past the enum's end lands on the last goal rather than outside the array
// of four.
size_t GoalIndex(AvatarIKGoal goal) { return std::min<size_t>(static_cast<size_t>(goal), 3); }

}  // namespace

Animator::Animator() = default;

// `runtime` is left empty, since it is bound to the animator it was made for; the copy compiles
// its own on first use.
Animator::Animator(const Animator& other)
    : Component(other),
      applyRootMotion(other.applyRootMotion),
      speed(other.speed),
      cullingMode(other.cullingMode),
      updateMode(other.updateMode),
      fireEvents(other.fireEvents),
      avatar(other.avatar),
      controller(other.controller) {}

Animator::~Animator() = default;

void Animator::OnCreate() {
  auto& all = Registry();
  std::erase_if(all, [](const Ref<Animator>& r) { return r.IsNone(); });
  all.emplace_back(this);
}

void Animator::OnDestroy() {
  std::erase_if(Registry(), [this](const Ref<Animator>& r) { return r.IsNone() || r.Get() == this; });
}

std::vector<Ref<Animator>> Animator::All() {
  std::vector<Ref<Animator>> out;
  for (const Ref<Animator>& r : Registry())
    if (r) out.push_back(r);
  return out;
}

// Reached from const queries as well, hence the mutable pointer and the cast. The pointer is set
// before `Compile`, so a call back into `Rt` during compilation finds this runtime instead of
// making another.
Animator::Runtime& Animator::Rt() const {
  if (!runtime) {
    runtime = std::make_unique<Runtime>(const_cast<Animator&>(*this));
    runtime->Compile();
  }
  return *runtime;
}

// While handlers run, the clips in use belong to the present controller, so the swap waits for the
// end of `Evaluate`; of several swaps in one pass the last wins. Without a runtime only the
// pointer changes, and `Rt` compiles later.
void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
  if (runtime && runtime->evaluating) {
    runtime->pendingController = std::move(c);
    runtime->controllerPending = true;
    return;
  }
  controller = std::move(c);
  if (runtime) runtime->Compile();
}

bool Animator::IsInitialized() const { return controller && Owner().ActiveInHierarchy(); }

// ---- Parameters ----

void Animator::SetFloat(std::string_view name, float value) {
  Runtime& rt = Rt();
  int p = rt.FindParameter(name, AnimatorParameterType::Float, true);
  if (p < 0) return;
  if (rt.params[p].type == AnimatorParameterType::Int) {
    rt.params[p].i = FloatToInt(value);
  } else {
    rt.params[p].f = value;
  }
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  Runtime& rt = Rt();
  int p = rt.FindParameter(name, AnimatorParameterType::Float, true);
  if (p < 0) return;
  Runtime::Param& param = rt.params[p];
  // Written as a negation so that NaN also counts as no damping. The velocity is cleared, or the
  // next damped call would start with the speed of an abandoned movement.
  if (!(dampTime > 0)) {
    param.f = value;
    param.dampVelocity = 0;
    return;
  }
  param.f = SmoothDamp(param.f, value, param.dampVelocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
  Runtime& rt = Rt();
  int p = rt.FindParameter(name, AnimatorParameterType::Float, true);
  if (p < 0) return 0;
  return rt.params[p].type == AnimatorParameterType::Int ? static_cast<float>(rt.params[p].i) : rt.params[p].f;
}

void Animator::SetInt(std::string_view name, int value) {
  Runtime& rt = Rt();
  int p = rt.FindParameter(name, AnimatorParameterType::Int, true);
  if (p < 0) return;
  if (rt.params[p].type == AnimatorParameterType::Float) {
    rt.params[p].f = static_cast<float>(value);
  } else {
    rt.params[p].i = value;
  }
}

int Animator::GetInt(std::string_view name) const {
  Runtime& rt = Rt();
  int p = rt.FindParameter(name, AnimatorParameterType::Int, true);
  if (p < 0) return 0;
  return rt.params[p].type == AnimatorParameterType::Float ? FloatToInt(rt.params[p].f) : rt.params[p].i;
}

void Animator::SetBool(std::string_view name, bool value) {
  Runtime& rt = Rt();
  if (int p = rt.FindParameter(name, AnimatorParameterType::Bool, true); p >= 0) rt.params[p].b = value;
}

bool Animator::GetBool(std::string_view name) const {
  Runtime& rt = Rt();
  int p = rt.FindParameter(name, AnimatorParameterType::Bool, true);
  return p >= 0 && rt.params[p].b;
}

void Animator::SetTrigger(std::string_view name) {
  Runtime& rt = Rt();
  if (int p = rt.FindParameter(name, AnimatorParameterType::Trigger, true); p >= 0) rt.params[p].b = true;
}

void Animator::ResetTrigger(std::string_view name) {
  Runtime& rt = Rt();
  if (int p = rt.FindParameter(name, AnimatorParameterType::Trigger, true); p >= 0) rt.params[p].b = false;
}

bool Animator::HasParameter(std::string_view name) const {
  for (const auto& p : Rt().params)
    if (p.name == name) return true;
  return false;
}

// ---- Layers and states ----

std::string Animator::LayerName(int layer) const {
  const Runtime& rt = Rt();
  return layer >= 0 && layer < static_cast<int>(rt.layers.size()) ? rt.layers[layer].def->name : std::string();
}

float Animator::GetLayerWeight(int layer) const {
  const Runtime& rt = Rt();
  if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return 0;
  // The base layer reports full weight whatever is stored, and `SetLayerWeight` leaves index 0
  // alone to match.
  return layer == 0 ? 1.0f : rt.layers[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  Runtime& rt = Rt();
  if (layer > 0 && layer < static_cast<int>(rt.layers.size()) && std::isfinite(weight))
    rt.layers[layer].weight = Clamp01(weight);
}

AnimatorStateInfo Animator::GetCurrentStateInfo(int layer) const {
  const Runtime& rt = Rt();
  if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return {};
  return rt.Info(rt.layers[layer], rt.layers[layer].current);
}

AnimatorStateInfo Animator::GetNextStateInfo(int layer) const {
  const Runtime& rt = Rt();
  if (!IsInTransition(layer)) return {};
  return rt.Info(rt.layers[layer], rt.layers[layer].next);
}

bool Animator::IsInTransition(int layer) const {
  const Runtime& rt = Rt();
  return layer >= 0 && layer < static_cast<int>(rt.layers.size()) && rt.layers[layer].inTransition;
}

namespace {
// Child weights run parallel to the state's clips; children with a negative clip index or no
// weight are left out. The clip pointers are borrowed from the runtime, so callers should not keep
// them across a change of controller.
std::vector<AnimatorClipInfo> ClipsOf(const Animator::Runtime& rt, const Animator::Runtime::Layer& layer, int state) {
  std::vector<AnimatorClipInfo> out;
  if (state < 0 || state >= static_cast<int>(layer.states.size())) return out;
  const auto& s = layer.states[state];
  std::vector<float> w;
  rt.ChildWeights(s, w);
  for (size_t i = 0; i < s.clips.size(); ++i)
    if (s.clips[i] >= 0 && w[i] > 0) out.push_back({rt.clips[s.clips[i]].clip.get(), w[i]});
  return out;
}
}  // namespace

std::vector<AnimatorClipInfo> Animator::GetCurrentClipInfo(int layer) const {
  const Runtime& rt = Rt();
  if (layer < 0 || layer >= static_cast<int>(rt.layers.size())) return {};
  const auto& l = rt.layers[layer];
  return ClipsOf(rt, l, l.current.state >= 0 ? l.current.state : l.defaultState);
}

std::vector<AnimatorClipInfo> Animator::GetNextClipInfo(int layer) const {
  if (!IsInTransition(layer)) return {};
  const Runtime& rt = Rt();
  return ClipsOf(rt, rt.layers[layer], rt.layers[layer].next.state);
}

float Animator::TransitionProgress(int layer) const {
  if (!IsInTransition(layer)) return 0;
  const auto& l = Rt().layers[layer];
  // A transition of 0.4 s that has run 0.1 s gives 0.25; one without duration counts as complete.
  return l.transitionDuration > 0 ? Clamp01(l.transitionTime / l.transitionDuration) : 1.0f;
}

bool Animator::HasState(int layer, std::string_view state) const {
  const Runtime& rt = Rt();
  return layer >= 0 && layer < static_cast<int>(rt.layers.size()) && rt.FindState(rt.layers[layer], state) >= 0;
}

namespace {
// Leaves a request in the layer's one `pending` slot, so a later request for that layer replaces
// an earlier one not yet taken up. With layer -1 the search stops at the first layer that has the
// state; with an index past the last layer the loop never runs and the call ends in the warning.
void Queue(Animator::Runtime& rt, const Animator& self, std::string_view state, int layer, float normalizedTime,
           float duration, bool fixed) {
  int first = layer < 0 ? 0 : layer;
  int last = layer < 0 ? static_cast<int>(rt.layers.size()) - 1 : layer;
  for (int i = first; i <= last && i < static_cast<int>(rt.layers.size()); ++i) {
    int s = rt.FindState(rt.layers[i], state);
    if (s < 0) continue;
    rt.layers[i].pending = Animator::Runtime::Pending{s, normalizedTime, duration, fixed};
    return;
  }
  Log::Warning("{}: animator has no state \"{}\"", self.Owner().Path(), state);
}
}  // namespace

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  Queue(Rt(), *this, state, layer, normalizedTime, -1, false);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTime) {
  Queue(Rt(), *this, state, layer, normalizedTime, seconds, true);
}

std::vector<StateBehaviour*> Animator::Behaviours() const {
  std::vector<StateBehaviour*> out;
  for (const auto& layer : Rt().layers)
    for (const auto& state : layer.states)
      for (const auto& b : state.behaviours) out.push_back(b.get());
  return out;
}

// ---- Events and properties ----

void Animator::BindEvent(std::string function, std::function<void()> handler, Component* owner) {
  if (!handler) return;
  // `owned` is kept beside the reference because a destroyed owner and no owner at all both read
  // as none; only the first must silence the handler.
  eventHandlers.push_back(
      {std::move(function), [h = std::move(handler)](const ClipEvent&) { h(); }, owner, owner != nullptr});
}

void Animator::BindEvent(std::string function, std::function<void(const ClipEvent&)> handler, Component* owner) {
  if (!handler) return;
  eventHandlers.push_back({std::move(function), std::move(handler), owner, owner != nullptr});
}

void Animator::BindProperty(std::string path, std::string property, std::function<void(float)> setter) {
  propertyBindings.push_back({std::move(path), std::move(property), std::move(setter)});
  if (!runtime) return;
  for (auto& v : runtime->values)
    if (v.path == propertyBindings.back().path && v.property == propertyBindings.back().property)
      v.set = propertyBindings.back().set;
  runtime->bindPending = true;
}

void Animator::DispatchEvent(const ClipEvent& event) {
  bool handled = false;
  // Handlers may bind more handlers; only those present now hear this event.
  size_t count = eventHandlers.size();
  for (size_t i = 0; i < count && i < eventHandlers.size(); ++i) {
    if (eventHandlers[i].function != event.function) continue;
    if (eventHandlers[i].owned && eventHandlers[i].owner.IsNone()) continue;
    handled = true;
    // Called through a copy, since a handler that binds another can make the vector reallocate and
    // destroy the function while it runs.
    auto call = eventHandlers[i].call;
    // An exception is reported and the remaining handlers still run; `handled` is set already, so
    // a handler that throws does not bring up the missing-receiver warning.
    try {
      call(event);
    } catch (const std::exception& e) {
      Engine::ReportException(*this, event.function.c_str(), &e);
    }
  }
  if (!handled) {
    auto& warned = Rt().warned;
    std::string key = "event:" + event.function;
    if (std::find(warned.begin(), warned.end(), key) == warned.end()) {
      warned.push_back(key);
      Log::Warning("{}: clip event \"{}\" has no receiver", Owner().Path(), event.function);
    }
  }
}

// ---- Evaluation ----

void Animator::Rebind() {
  Runtime& rt = Rt();
  if (rt.evaluating) {
    rt.rebindPending = true;
    return;
  }
  // Bones return to the bind pose while the runtime still refers to the old ones; only then are
  // they looked up again by path. A path that finds nothing keeps its former bone.
  rt.RestoreBindPose();
  Transform& root = Owner().transform;
  for (auto& c : rt.bones)
    if (Transform* t = FindBone(root, c.path)) c.bone = &t->Owner();
  rt.Compile();
  deltaPosition = Vec3(0);
  deltaRotation = kQuatIdentity;
  velocity = angularVelocity = Vec3(0);
  // The bind pose is no pose to keep out of view: the next play poses wherever the body is.
  cullFrame = -1;
}

// Returns at once for a time that is not finite and for calls from inside its own handlers:
// `evaluating` stands from before the first event until inverse kinematics is done.
void Animator::Evaluate(float deltaTime, bool pose) {
  Runtime& rt = Rt();
  if (rt.evaluating || !std::isfinite(deltaTime)) return;
  // Handlers can destroy this animator, and `rt` with it. After each step that calls out, a dead
  // reference ends the pass before another member is touched.
  Ref<Animator> alive(this);
  // Held for the whole pass: handlers may swap the controller, which would free the clips being read.
  std::shared_ptr<const AnimatorController> playing = controller;
  rt.Evaluate(deltaTime, pose);
  poseCurrent = pose;
  rt.evaluating = true;
  if (fireEvents) {
    std::vector<Runtime::FiredEvent> fired = rt.fired;
    for (const auto& f : fired) {
      DispatchEvent(*f.event);
      if (!alive) return;
    }
  }
  ApplyRootMotionStep(deltaTime);
  if (!alive) return;
  // An unposed pass leaves the bones as the last solve left them; blending towards the goals again
  // from there would count their weights twice.
  if (pose) RunIkPass();
  if (!alive) return;
  // Cleared before the held requests run, since `SetController` and `Rebind` would otherwise put
  // them off again. The controller goes first, so a rebind in the same pass compiles the new one.
  rt.evaluating = false;
  if (rt.controllerPending) {
    rt.controllerPending = false;
    SetController(std::move(rt.pendingController));
  }
  if (rt.rebindPending) {
    rt.rebindPending = false;
    Rebind();
  }
}

void Animator::CatchUpPose() {
  if (poseCurrent || !controller) return;
  Runtime& rt = Rt();
  if (rt.evaluating) return;
  rt.PoseCurrentStates();
  poseCurrent = true;
}

void Animator::ApplyRootMotionStep(float deltaTime) {
  Runtime& rt = Rt();
  Transform* space = rt.rootSpace ? rt.rootSpace : &Owner().transform;
  deltaPosition = space->TransformVector(rt.root.position);
  deltaRotation = AngleAxis(rt.root.yaw, kVec3Up);
  if (!IsFinite(deltaPosition) || !std::isfinite(rt.root.yaw)) {
    Log::Error("{}: root motion is not finite; ignored", Owner().Path());
    deltaPosition = Vec3(0);
    deltaRotation = kQuatIdentity;
  }
  lastDeltaTime = deltaTime;
  // A zero time step gives zero velocities in place of a division by zero. A step of 0.1 m in 0.02
  // s gives 5 m/s, and a yaw of 3 degrees in that time about 2.6 rad/s.
  velocity = deltaTime > 0 ? deltaPosition / deltaTime : Vec3(0);
  angularVelocity = deltaTime > 0 ? kVec3Up * (rt.root.yaw * kDeg2Rad / deltaTime) : Vec3(0);
  bool handled = false;
  for (const auto& c : Owner().Components())
    if (c->Type().onAnimatorMove && c->IsActiveAndEnabled()) handled = true;
  // An active move handler takes the motion over entirely, even with `applyRootMotion` on; it can
  // still call `ApplyBuiltinRootMotion`, for which the time step was stored above.
  if (handled) {
    Owner().SendAnimatorMove();
  } else if (applyRootMotion) {
    ApplyBuiltinRootMotion();
  }
}

Vec3 Animator::RootMotionAhead(float deltaTime) const {
  if (!IsInitialized() || !(deltaTime > 0)) return Vec3(0);
  const Runtime& rt = Rt();
  if (rt.layers.empty() || rt.layers[0].states.empty()) return Vec3(0);
  const Runtime::Layer& layer = rt.layers[0];
  RootDelta ahead;
  if (layer.inTransition) {
    // The blend as the evaluation would weigh it after this step's advance.
    float done = layer.transitionTime + std::fabs(deltaTime * speed);
    // With 0.05 s of a 0.2 s blend done and a step of 0.05 s at speed 1, `done` is 0.1 and `w`
    // 0.5. The absolute value lets the blend advance in backward playback too.
    float w = layer.transitionDuration > 0 ? Clamp01(done / layer.transitionDuration) : 1.0f;
    // A blend that starts from a snapshot gets nothing from the outgoing state, so only the share
    // `w` of the next one counts.
    rt.AddRootAhead(layer, layer.current, layer.fromSnapshot ? 0.0f : 1 - w, deltaTime, ahead);
    rt.AddRootAhead(layer, layer.next, w, deltaTime, ahead);
  } else {
    rt.AddRootAhead(layer, layer.current.state >= 0 ? layer.current : Runtime::Playback{layer.defaultState}, 1,
                    deltaTime, ahead);
  }
  const Transform* space = rt.RootSpace(layer);
  Vec3 d = (space ? *space : Owner().transform).TransformVector(ahead.position);
  return IsFinite(d) ? d : Vec3(0);
}

Vec3 Animator::RootPosition() const { return Owner().transform.Position() + deltaPosition; }

Quat Animator::RootRotation() const { return NormalizeQuat(Owner().transform.Rotation() * deltaRotation); }

void Animator::ApplyBuiltinRootMotion() {
  // The first active receiver takes the motion and the transform stays untouched here; otherwise
  // the object could be moved twice.
  for (const auto& c : Owner().Components()) {
    auto* receiver = dynamic_cast<RootMotionReceiver*>(c.get());
    if (receiver && c->IsActiveAndEnabled()) {
      receiver->ReceiveRootMotion(*this, deltaPosition, deltaRotation, lastDeltaTime);
      return;
    }
  }
  Transform& t = Owner().transform;
  t.SetPositionAndRotation(t.Position() + deltaPosition, NormalizeQuat(t.Rotation() * deltaRotation));
}

// ---- Humanoid ----

Transform* Animator::GetBoneTransform(HumanBone bone) const {
  auto i = static_cast<size_t>(bone);
  if (i >= Rt().human.size()) return nullptr;
  SceneObject* o = Rt().human[i].Get();
  return o ? &o->transform : nullptr;
}

void Animator::SetIKPosition(AvatarIKGoal goal, const Vec3& position) {
  // A value that is not finite is dropped and the earlier goal stays. Goals persist between
  // evaluations, so a weight must be set back to 0 to release the limb.
  if (IsFinite(position)) ikGoals[GoalIndex(goal)].position = position;
}
void Animator::SetIKRotation(AvatarIKGoal goal, const Quat& rotation) {
  if (IsFinite(rotation)) ikGoals[GoalIndex(goal)].rotation = NormalizeQuat(rotation);
}
void Animator::SetIKPositionWeight(AvatarIKGoal goal, float weight) {
  if (std::isfinite(weight)) ikGoals[GoalIndex(goal)].positionWeight = Clamp01(weight);
}
Vec3 Animator::GetIKPosition(AvatarIKGoal goal) const { return ikGoals[GoalIndex(goal)].position; }
float Animator::GetIKPositionWeight(AvatarIKGoal goal) const { return ikGoals[GoalIndex(goal)].positionWeight; }

void Animator::SetIKHintPosition(AvatarIKHint hint, const Vec3& position) {
  // Hints share the slot of the goal with the same index (left knee with left foot, both 0), so
  // the two enums must keep the same order.
  if (IsFinite(position)) ikGoals[std::min<size_t>(static_cast<size_t>(hint), 3)].hint = position;
}
void Animator::SetIKHintPositionWeight(AvatarIKHint hint, float weight) {
  if (std::isfinite(weight)) ikGoals[std::min<size_t>(static_cast<size_t>(hint), 3)].hintWeight = Clamp01(weight);
}

void Animator::SetLookAtPosition(const Vec3& position) {
  if (IsFinite(position)) lookAtPosition = position;
}

void Animator::SetLookAtWeight(float weight, float bodyWeight, float headWeight, float eyesWeight, float clampWeight) {
  auto ok = [](float v) { return std::isfinite(v) ? Clamp01(v) : 0.0f; };
  lookAtWeight = ok(weight);
  lookAtBody = ok(bodyWeight);
  lookAtHead = ok(headWeight);
  lookAtEyes = ok(eyesWeight);
  lookAtClamp = ok(clampWeight);
}

void Animator::RunIkPass() {
  const Runtime& rt = Rt();
  // Handlers go first, so goals they set are used in this same pass. Look-at comes before the
  // limbs because turning the spine and chest carries the arms along; solved earlier, the hands
  // would be pulled off their goals.
  for (size_t i = 0; i < rt.layers.size(); ++i)
    if (rt.layers[i].def->ikPass) Owner().SendAnimatorIK(static_cast<int>(i));
  ApplyLookAt();
  ApplyLimbIk();
}

void Animator::ApplyLookAt() {
  if (!(lookAtWeight > 0)) return;
  Transform* head = GetBoneTransform(HumanBone::Head);
  if (!head) return;
  LookAtChain chain;
  // Missing bones and empty shares are passed over, so the chain holds only usable entries,
  // parents before children. With body 0.5 and head 1 the shares are 0.175, 0.25, 0.4 and 1.
  auto add = [&](HumanBone bone, float share) {
    if (Transform* t = GetBoneTransform(bone); t && share > 0) {
      chain.bones[chain.count] = t;
      chain.share[chain.count++] = share;
    }
  };
  add(HumanBone::Spine, lookAtBody * kLookAtBodyShareSpine);
  add(HumanBone::Chest, lookAtBody * kLookAtBodyShareChest);
  add(HumanBone::Neck, lookAtHead * kLookAtNeckShare);
  add(HumanBone::Head, lookAtHead);
  float maxDegrees = 180.0f * (1 - lookAtClamp);
  bay::ApplyLookAt(chain, *head, Rt().headForward, lookAtPosition, lookAtWeight, maxDegrees);
  if (!(lookAtEyes > 0)) return;
  for (HumanBone eye : {HumanBone::LeftEye, HumanBone::RightEye}) {
    Transform* t = GetBoneTransform(eye);
    if (!t) continue;
    LookAtChain single;
    single.bones[0] = t;
    single.share[0] = 1;
    single.count = 1;
    // The head's forward direction in the eye's own axes, since an eye bone need not share the
    // head's orientation.
    Vec3 forward = Normalize(Inverse(t->Rotation()) * (head->Rotation() * Rt().headForward));
    bay::ApplyLookAt(single, *t, forward, lookAtPosition, lookAtWeight * lookAtEyes, maxDegrees);
  }
}

void Animator::ApplyLimbIk() {
  struct Limb {
    AvatarIKGoal goal;
    HumanBone upper, lower, end;
    float poleSign;  ///< Knees bend forward, elbows back.
  };
  static constexpr Limb kLimbs[] = {
      {AvatarIKGoal::LeftFoot, HumanBone::LeftUpperLeg, HumanBone::LeftLowerLeg, HumanBone::LeftFoot, 1},
      {AvatarIKGoal::RightFoot, HumanBone::RightUpperLeg, HumanBone::RightLowerLeg, HumanBone::RightFoot, 1},
      {AvatarIKGoal::LeftHand, HumanBone::LeftUpperArm, HumanBone::LeftLowerArm, HumanBone::LeftHand, -1},
      {AvatarIKGoal::RightHand, HumanBone::RightUpperArm, HumanBone::RightLowerArm, HumanBone::RightHand, -1},
  };
  for (const Limb& limb : kLimbs) {
    const IkGoal& g = ikGoals[GoalIndex(limb.goal)];
    if (!(g.positionWeight > 0) && !(g.rotationWeight > 0)) continue;
    Transform* upper = GetBoneTransform(limb.upper);
    Transform* lower = GetBoneTransform(limb.lower);
    Transform* end = GetBoneTransform(limb.end);
    if (!upper || !lower || !end) continue;
    if (g.positionWeight > 0) {
      // The target is blended, not the solved angles: with the hand at x 0, a goal at x 2 and
      // weight 0.25, the limb reaches for x 0.5.
      Vec3 target = Lerp(end->Position(), g.position, g.positionWeight);
      Vec3 pole = Owner().transform.Forward() * limb.poleSign;
      if (g.hintWeight > 0) pole = g.hint - upper->Position();
      SolveTwoBoneIK(*upper, *lower, *end, target, pole, g.hintWeight);
    }
    // Set after the solve, which turns the bones above and so the end with them.
    if (g.rotationWeight > 0) end->SetRotation(Slerp(end->Rotation(), g.rotation, g.rotationWeight));
  }
}

}  // namespace bay
