// The animator's layered state machines: compiling a controller, advancing states, transitions and blending.
#include <algorithm>

#include "platform/animation/animated_property.h"
#include "platform/animation/animator_runtime.h"
#include "platform/animation/skeleton.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

namespace bay {

namespace {

// `StateLength` already turns a length of zero into 1, so this floor matters for tiny positive
// lengths.
constexpr float kMinStateLength = 1e-4f;  ///< Shortest state length (s) that normalised time is divided by.

using Runtime = Animator::Runtime;

// Accepts exactly the prefix, a dot and one axis letter: "localPosition.y" with prefix
// "localPosition" sets `axis` to 1. `axis` means something only when the result is true.
bool IsTransformProperty(std::string_view property, std::string_view prefix, int& axis) {
  if (property.size() != prefix.size() + 2 || property.substr(0, prefix.size()) != prefix ||
      property[prefix.size()] != '.')
    return false;
  char c = property.back();
  axis = c == 'x' ? 0 : c == 'y' ? 1 : c == 'z' ? 2 : -1;
  return axis >= 0;
}

}  // namespace

// Clears everything even when the sizes stay the same, which `SampleLayer` relies on before
// summing. Rotations start as zero quaternions, not identity, because weighted terms are added to
// them.
void Runtime::Pose::Resize(size_t boneCount, size_t valueCount) {
  position.assign(boneCount, Vec3(0));
  rotation.assign(boneCount, Quat(0, 0, 0, 0));
  scale.assign(boneCount, Vec3(0));
  has.assign(boneCount, 0);
  value.assign(valueCount, 0);
  hasValue.assign(valueCount, 0);
}

// ---- Set-up ----

int Runtime::FindParameter(std::string_view name, AnimatorParameterType type, bool warn) const {
  // Bools and triggers answer for each other, as do floats and ints, so callers ask for Bool or
  // Float and then read the actual type from the parameter.
  for (size_t i = 0; i < params.size(); ++i) {
    if (params[i].name != name) continue;
    bool boolish = type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    bool pBoolish = params[i].type == AnimatorParameterType::Bool || params[i].type == AnimatorParameterType::Trigger;
    bool numeric = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
    bool pNumeric = params[i].type == AnimatorParameterType::Float || params[i].type == AnimatorParameterType::Int;
    if ((boolish && pBoolish) || (numeric && pNumeric)) return static_cast<int>(i);
    // The first parameter with the name settles the search; a later one with the same name is not
    // considered.
    break;
  }
  // Each name is reported once per runtime, as lookups are repeated.
  if (warn && std::find(warned.begin(), warned.end(), name) == warned.end()) {
    warned.emplace_back(name);
    Log::Warning("{}: animator has no parameter \"{}\" of that kind", self.Owner().Path(), name);
  }
  return -1;
}

// With duplicate names the first state wins; -1 means there is none.
int Runtime::FindState(const Layer& layer, std::string_view name) const {
  for (size_t i = 0; i < layer.states.size(); ++i)
    if (layer.states[i].def->name == name) return static_cast<int>(i);
  return -1;
}

// Keeps the controller's parameter order. States, conditions and value setters hold indices into
// this list, so it must not be reordered while they are in use.
void Runtime::ResetParameters() {
  params.clear();
  if (!self.controller) return;
  for (const AnimatorParameter& p : self.controller->parameters)
    params.push_back({p.name, p.type, p.defaultFloat, p.defaultInt, p.defaultBool, 0});
}

// Puts back what each channel held when it was first bound. Bones whose object is gone are
// skipped.
void Runtime::RestoreBindPose() {
  for (BoneChannel& c : bones)
    if (SceneObject* o = c.bone.Get()) {
      o->transform.SetLocalPose(c.bindPosition, c.bindRotation);
      o->transform.SetLocalScale(c.bindScale);
    }
  for (FloatChannel& v : values)
    if (v.set) v.set(v.bindValue);
}

// Finds the object for each human role under the animator, taking the avatar's bone name over the
// standard one when it has an entry. A role that cannot be found now keeps the object found
// earlier.
void Runtime::ResolveHumanBones() {
  Transform& root = self.Owner().transform;
  for (size_t i = 0; i < human.size(); ++i) {
    auto role = static_cast<HumanBone>(i);
    std::string_view name = HumanBoneName(role);
    if (self.avatar)
      for (const auto& [r, bone] : self.avatar->human)
        if (r == role) name = bone;
    Transform* t = FindBone(root, name);
    if (t)
      human[i] = &t->Owner();
    else if (!human[i])
      human[i] = nullptr;
  }
  Transform* head =
      human[static_cast<size_t>(HumanBone::Head)] ? &human[static_cast<size_t>(HumanBone::Head)]->transform : nullptr;
  // Measured once per head, in the pose it had when first found, so a later animated pose does not skew it.
  if (!head || headForwardOf.Get() == &head->Owner()) return;
  headForwardOf = &head->Owner();
  // Expresses the animator's forward direction in the head's own axes, so a head bone whose axes
  // point elsewhere still yields the right looking direction.
  headForward = Normalize(Inverse(head->Rotation()) * root.Forward());
  if (headForward == kVec3Zero) headForward = kVec3Forward;
}

// Rebuilds layers, clip bindings and value channels from the controller. `bones` is deliberately
// not cleared: its entries carry the bind poses, and capturing them again now could record an
// animated pose. The compiled entries point straight into the controller's data, so that data must
// stay alive and unchanged until the next compile.
void Runtime::Compile() {
  layers.clear();
  clips.clear();
  values.clear();
  // Parameters must exist before anything is bound, as states, conditions and float tracks all
  // look them up below.
  ResetParameters();
  ResolveHumanBones();
  if (!self.controller) return;
  const AnimatorController& c = *self.controller;

  // Gives every distinct clip one binding, shared by the states that play it. A null clip yields
  // -1, which the evaluation code skips.
  auto bind = [&](const std::shared_ptr<const ClipData>& clip) {
    if (!clip) return -1;
    for (size_t i = 0; i < clips.size(); ++i)
      if (clips[i].clip == clip) return static_cast<int>(i);
    ClipBinding b;
    b.clip = clip;
    for (const BoneTrack& t : clip->bones) b.bone.push_back(BindBone(t.bone));
    // Misses stay silent here because `BindLate` tries them again and warns then.
    for (const FloatTrack& t : clip->floats) b.value.push_back(BindValue(t, false));
    b.rootTrack = clip->rootMotion ? RootTrackIndex(*clip) : -1;
    clips.push_back(std::move(b));
    return static_cast<int>(clips.size() - 1);
  };

  for (const AnimatorLayer& ld : c.layers) {
    Layer& layer = layers.emplace_back();
    layer.def = &ld;
    layer.weight = ld.weight;
    for (const AnimatorState& sd : ld.states) {
      State& s = layer.states.emplace_back();
      s.def = &sd;
      s.nameHash = AnimatorStringToHash(sd.name);
      s.tagHash = AnimatorStringToHash(sd.tag);
      if (sd.tree) {
        // Null children are kept as -1 so that `s.clips`, the tree's children and the weights
        // share one index.
        for (const BlendChild& child : sd.tree->children) s.clips.push_back(bind(child.clip));
        // A parameter that is not found leaves -1, which `ChildWeights` reads as 0.
        s.treeX = FindParameter(sd.tree->parameterX, AnimatorParameterType::Float, !sd.tree->parameterX.empty());
        if (sd.tree->kind == BlendTree::Kind::Freeform2D)
          s.treeY = FindParameter(sd.tree->parameterY, AnimatorParameterType::Float, true);
      } else if (sd.clip) {
        s.clips.push_back(bind(sd.clip));
      }
      if (!sd.speedParameter.empty())
        s.speedParameter = FindParameter(sd.speedParameter, AnimatorParameterType::Float, true);
      // Behaviours are made afresh from their factories on each compile, so animators sharing a
      // controller do not share instances through this list.
      for (const auto& make : sd.behaviours)
        if (auto b = make ? make() : nullptr) s.behaviours.push_back(std::move(b));
    }
    // A layer without states still occupies its place, so layer indices match the controller's.
    // Evaluation passes over it.
    if (layer.states.empty()) continue;
    // An unknown default name gives -1, which the maximum turns into the first state.
    layer.defaultState = ld.defaultState.empty() ? 0 : std::max(0, FindState(layer, ld.defaultState));
    for (const StateTransition& td : ld.transitions) {
      Transition t;
      t.def = &td;
      t.to = FindState(layer, td.to);
      if (t.to < 0) {
        Log::Error("{}: controller \"{}\" has a transition to unknown state \"{}\"", self.Owner().Path(), c.name,
                   td.to);
        continue;
      }
      for (const TransitionCondition& cond : td.conditions) {
        bool boolish = cond.mode == ConditionMode::If || cond.mode == ConditionMode::IfNot;
        // Asking for Bool also finds triggers, and asking for Float also finds ints. A missing
        // parameter is stored as -1, which makes the condition fail for good instead of being
        // ignored.
        int p =
            FindParameter(cond.parameter, boolish ? AnimatorParameterType::Bool : AnimatorParameterType::Float, true);
        t.conditions.emplace_back(p, &cond);
      }
      if (td.from.empty()) {
        layer.anyTransitions.push_back(std::move(t));
      } else if (int from = FindState(layer, td.from); from >= 0) {
        layer.states[from].transitions.push_back(std::move(t));
      } else {
        Log::Error("{}: controller \"{}\" has a transition from unknown state \"{}\"", self.Owner().Path(), c.name,
                   td.from);
      }
    }
  }
  // Masks and pose buffers are sized by the channel counts, so this has to follow all binding.
  BuildMasks();
  bindPending = true;
}

// Returns the channel for a path, creating it on first use, or -1 when no such bone exists yet.
// The bind pose is whatever the transform holds at that first use.
int Runtime::BindBone(const std::string& path) {
  Transform& root = self.Owner().transform;
  for (size_t i = 0; i < bones.size(); ++i)
    if (bones[i].path == path) {
      // A known path looks up its object again, which picks up a replaced bone, but the recorded
      // bind pose stays.
      if (Transform* t = FindBone(root, path)) bones[i].bone = &t->Owner();
      return static_cast<int>(i);
    }
  Transform* t = FindBone(root, path);
  if (!t) return -1;
  bones.push_back({path, &t->Owner(), t->LocalPosition(), t->LocalRotation(), t->LocalScale()});
  return static_cast<int>(bones.size() - 1);
}

// Finds something to receive a float track, in this order: a registered property binding, a
// transform axis, the active flag, a component's animated property, and last, for an empty path,
// an animator parameter. Tracks with equal path and property share one channel.
int Runtime::BindValue(const FloatTrack& track, bool warn) {
  Transform& root = self.Owner().transform;
  for (size_t i = 0; i < values.size(); ++i)
    if (values[i].path == track.path && values[i].property == track.property) return static_cast<int>(i);
  FloatChannel ch{track.path, track.property, nullptr, 0};
  // There is no early exit, so among equal bindings the last one applies. Their bind value stays
  // 0, as a setter offers nothing to read.
  for (const auto& b : self.propertyBindings)
    if (b.path == track.path && b.property == track.property) ch.set = b.set;
  Transform* t = ch.set ? nullptr : FindBone(root, track.path);
  int axis = 0;
  if (t) {
    // The setters hold a `Ref` and check it on each call, so a channel may outlive its object and
    // then does nothing.
    Ref<SceneObject> target(t->Owner());
    if (IsTransformProperty(track.property, "localPosition", axis)) {
      ch.bindValue = t->LocalPosition()[axis];
      ch.set = [target, axis](float v) {
        if (SceneObject* o = target.Get()) {
          // Only one axis is replaced, so separate x, y and z tracks can drive the same vector
          // without erasing each other.
          Vec3 p = o->transform.LocalPosition();
          p[axis] = v;
          o->transform.SetLocalPosition(p);
        }
      };
    } else if (IsTransformProperty(track.property, "localScale", axis)) {
      ch.bindValue = t->LocalScale()[axis];
      ch.set = [target, axis](float v) {
        if (SceneObject* o = target.Get()) {
          Vec3 s = o->transform.LocalScale();
          s[axis] = v;
          o->transform.SetLocalScale(s);
        }
      };
    } else if (IsTransformProperty(track.property, "localEulerAngles", axis)) {
      ch.bindValue = t->LocalEulerAngles()[axis];
      ch.set = [target, axis](float v) {
        if (SceneObject* o = target.Get()) {
          Vec3 e = o->transform.LocalEulerAngles();
          e[axis] = v;
          o->transform.SetLocalEulerAngles(e);
        }
      };
    } else if (track.property == "active") {
      ch.bindValue = t->Owner().ActiveSelf() ? 1.0f : 0.0f;
      ch.set = [target](float v) {
        // Blending can produce values between 0 and 1; anything above one half counts as active.
        if (SceneObject* o = target.Get()) o->SetActive(v > 0.5f);
      };
    } else {
      // The first component that knows the property takes it; later ones are not asked.
      for (const auto& comp : t->Owner().Components()) {
        auto* prop = dynamic_cast<AnimatedProperty*>(comp.get());
        if (!prop || !prop->HasAnimatedProperty(track.property)) continue;
        ch.bindValue = prop->GetAnimatedProperty(track.property);
        Ref<Component> owner(comp.get());
        std::string name = track.property;
        ch.set = [owner, name](float v) {
          if (auto* p = dynamic_cast<AnimatedProperty*>(owner.Get())) p->SetAnimatedProperty(name, v);
        };
        break;
      }
    }
  }
  if (!ch.set && track.path.empty()) {
    int p = FindParameter(track.property, AnimatorParameterType::Float, false);
    if (p >= 0) {
      ch.bindValue = params[p].f;
      // The setter keeps an index, not a pointer, because `ResetParameters` rebuilds the list. The
      // bound check covers a list that has become shorter.
      ch.set = [this, p](float v) {
        if (p < static_cast<int>(params.size())) params[p].f = v;
      };
    }
  }
  if (!ch.set) {
    if (warn)
      Log::Warning("{}: nothing takes animated property \"{}\" at \"{}\"", self.Owner().Path(), track.property,
                   track.path);
    return -1;
  }
  ch.lastValue = ch.bindValue;
  values.push_back(std::move(ch));
  return static_cast<int>(values.size() - 1);
}

// Marks, for each masked layer, the bone channels it may move, and resizes the pose buffers to the
// current channel counts. It has to run whenever channels have been added, since the masks are
// indexed by bone channel.
void Runtime::BuildMasks() {
  Transform& root = self.Owner().transform;
  for (Layer& layer : layers) {
    if (!layer.def->mask.empty()) {
      layer.mask.assign(bones.size(), 0);
      for (size_t i = 0; i < bones.size(); ++i) {
        // Climbs from the bone towards the animator, so a mask name covers its whole subtree: with
        // "Spine" in the mask, a hand below it is found by way of the arm. The climb stops before
        // the animator's own object.
        for (Transform* t = bones[i].bone ? &bones[i].bone->transform : nullptr; t && t != &root; t = t->Parent()) {
          const std::string& n = t->Owner().name;
          if (std::find(layer.def->mask.begin(), layer.def->mask.end(), n) != layer.def->mask.end()) {
            layer.mask[i] = 1;
            break;
          }
        }
      }
    }
    layer.pose.Resize(bones.size(), values.size());
    layer.snapshot.Resize(bones.size(), values.size());
  }
  accum.Resize(bones.size(), values.size());
}

// Retries only the tracks still at -1, leaving working channels as they are. This time an
// unclaimed float track is reported.
void Runtime::BindLate() {
  bindPending = false;
  ResolveHumanBones();
  for (ClipBinding& b : clips) {
    for (size_t i = 0; i < b.bone.size(); ++i)
      if (b.bone[i] < 0) b.bone[i] = BindBone(b.clip->bones[i].bone);
    for (size_t i = 0; i < b.value.size(); ++i)
      if (b.value[i] < 0) b.value[i] = BindValue(b.clip->floats[i], true);
  }
  // The retries may have added channels, which the masks and pose buffers do not cover yet.
  BuildMasks();
}

// ---- State queries ----

void Runtime::ChildWeights(const State& state, std::vector<float>& out) const {
  // Fills `out` with one weight per entry of `state.clips`; a plain clip gets 1, and a state with
  // nothing to play gets an empty list.
  out.clear();
  if (state.def->tree) {
    float x = state.treeX >= 0 ? params[state.treeX].f : 0;
    float y = state.treeY >= 0 ? params[state.treeY].f : 0;
    state.def->tree->Weights(x, y, out);
  } else if (!state.clips.empty()) {
    out.assign(1, 1.0f);
  }
}

// Averages the playing clips' lengths by weight, in seconds. Clips of 1 s and 0.5 s at equal
// weight give 0.75 s, so both finish a cycle together while they blend. A time scale of 2 halves
// that child's share.
float Runtime::StateLength(const State& state) const {
  if (state.clips.empty()) return 1;
  std::vector<float>& w = lengthWeights;
  ChildWeights(state, w);
  float length = 0;
  for (size_t i = 0; i < state.clips.size(); ++i) {
    if (state.clips[i] < 0 || w[i] <= 0) continue;
    float scale = state.def->tree ? state.def->tree->children[i].timeScale : 1.0f;
    length += w[i] * clips[state.clips[i]].clip->length / (scale > 0 ? scale : 1.0f);
  }
  // Without a usable length the state counts as one second long, so its normalised time still
  // moves and exit times can be reached.
  return length > 0 ? length : 1;
}

// The result may be negative, which plays the state backwards. A non-finite product stops the
// state instead of spoiling its time.
float Runtime::StateSpeed(const State& state) const {
  float s = state.def->speed;
  if (state.speedParameter >= 0) s *= params[state.speedParameter].f;
  return std::isfinite(s) ? s : 0.0f;
}

// The first bound clip speaks for the whole state, so a blend tree is treated as looping or not as
// one.
bool Runtime::StateLoops(const State& state) const {
  for (int c : state.clips)
    if (c >= 0) return clips[c].clip->loop;
  return false;
}

AnimatorStateInfo Runtime::Info(const Layer& layer, const Playback& p) const {
  AnimatorStateInfo info;
  // Before the layer's first update no state has been entered, so the default state is described
  // instead. If there is none, the info stays at its defaults.
  int index = p.state >= 0 ? p.state : layer.defaultState;
  if (index < 0 || index >= static_cast<int>(layer.states.size())) return info;
  const State& s = layer.states[index];
  info.name = s.def->name;
  info.tag = s.def->tag;
  info.fullPath = layer.def->name + "." + s.def->name;
  info.nameHash = s.nameHash;
  info.tagHash = s.tagHash;
  info.fullPathHash = AnimatorStringToHash(info.fullPath);
  info.normalizedTime = static_cast<float>(p.time);
  info.length = StateLength(s);
  info.speed = StateSpeed(s);
  info.loop = StateLoops(s);
  return info;
}

void Runtime::Notify(int index, Layer& layer, const Playback& p, Hook hook, const char* what) {
  if (p.state < 0) return;
  State& s = layer.states[p.state];
  // Returns before `Info` is built, which saves string copies, a hash and a length calculation for
  // states without behaviours.
  if (s.behaviours.empty()) return;
  // Taken once before the loop, so all behaviours of the state receive the same values even if one
  // of them changes a parameter.
  AnimatorStateInfo info = Info(layer, p);
  for (auto& b : s.behaviours) {
    try {
      ((*b).*hook)(self, info, index);
    } catch (const std::exception& e) {
      Engine::ReportException(self, what, &e);
    }
  }
}

void Runtime::Enter(int index, Layer& layer, const Playback& p) {
  Notify(index, layer, p, &StateBehaviour::OnStateEnter, "OnStateEnter");
}

void Runtime::Exit(int index, Layer& layer, const Playback& p) {
  Notify(index, layer, p, &StateBehaviour::OnStateExit, "OnStateExit");
}

void Runtime::UpdateBehaviours(int index, Layer& layer, const Playback& p) {
  Notify(index, layer, p, &StateBehaviour::OnStateUpdate, "OnStateUpdate");
}

// ---- Evaluation ----

void Runtime::Evaluate(float deltaTime, bool pose) {
  // Bones, UI elements and handlers made after the controller was set are found at the first evaluation.
  if (bindPending) BindLate();
  // Stays set while layers advance, hooks run and the pose is written, and is dropped only after
  // that.
  evaluating = true;
  root = {};
  rootSpace = nullptr;
  // The list holds pointers to the clips' own events and covers one evaluation only.
  fired.clear();
  for (size_t i = 0; i < layers.size(); ++i) UpdateLayer(static_cast<int>(i), deltaTime, pose);
  // Writing waits until every layer is sampled, because upper layers are blended over the lower
  // ones for each bone.
  if (pose) WritePose();
  evaluating = false;
}

// Layers that have not entered a state are not sampled, so their last pose buffer is what takes
// part in the writing.
void Runtime::PoseCurrentStates() {
  if (bindPending) BindLate();
  for (Layer& layer : layers)
    if (!layer.states.empty() && layer.current.state >= 0) SampleLayer(layer);
  WritePose();
}

// The order matters: requested jumps come first, then time advances, then transitions are tested
// against the span just played. Behaviours run after a finished blend has been folded away, so
// they see the states that remain. Sampling comes last and shows the result of all of it.
void Runtime::UpdateLayer(int index, float dt, bool pose) {
  Layer& layer = layers[index];
  if (layer.states.empty()) return;
  ApplyPending(index, layer);
  if (layer.current.state < 0) {
    layer.current = {layer.defaultState, 0, 0, true, true};
    Enter(index, layer, layer.current);
  }
  float step = dt * self.speed;
  if (layer.inTransition) {
    // The blend clock uses the size of the step, so a transition also completes when the animator
    // plays backwards. A state's own speed does not affect it.
    layer.transitionTime += std::fabs(step);
    // At 0.1 s into a 0.25 s blend the destination has 0.4 and the source 0.6.
    float w = layer.transitionDuration > 0 ? Clamp01(layer.transitionTime / layer.transitionDuration) : 1.0f;
    // After an interruption the frozen pose is the source, so this state contributes no root
    // motion or events. Its time still runs, because exit times may depend on it.
    Advance(index, layer, layer.current, layer.fromSnapshot ? 0.0f : 1 - w, dt);
    Advance(index, layer, layer.next, w, dt);
  } else {
    Advance(index, layer, layer.current, 1, dt);
  }
  CheckTransitions(index, layer);
  // A transition started just above has its clock at 0 and a positive duration, so it cannot
  // finish in the same update.
  if (layer.inTransition && layer.transitionTime >= layer.transitionDuration) FinishTransition(index, layer);
  UpdateBehaviours(index, layer, layer.current);
  if (layer.inTransition) UpdateBehaviours(index, layer, layer.next);
  if (pose) SampleLayer(layer);
}

// Carries out a requested state change at the start of the update, either as a cross-fade or as a
// jump.
void Runtime::ApplyPending(int index, Layer& layer) {
  if (!layer.pending) return;
  Pending p = *layer.pending;
  // Cleared before any hook runs, so a request made by a hook during the change is not wiped out
  // afterwards.
  layer.pending.reset();
  // Any non-finite time counts as not given. Such a request for the state already playing alone is
  // dropped, so repeating it does not restart the state; an explicit time does restart it.
  bool unset = !std::isfinite(p.normalizedTime);
  if (unset && !layer.inTransition && p.state == layer.current.state) return;
  float start = unset ? 0.0f : p.normalizedTime;
  if (p.duration > 0 && layer.current.state >= 0) {
    StartTransition(index, layer, p.state, p.duration, p.fixed, start, InterruptionSource::None);
    return;
  }
  // A jump during a blend leaves both states, so both get their exit call before either playback
  // is overwritten.
  if (layer.inTransition) Exit(index, layer, layer.next);
  Exit(index, layer, layer.current);
  layer.inTransition = false;
  layer.fromSnapshot = false;
  layer.current = {p.state, start, start, true, true};
  Enter(index, layer, layer.current);
}

namespace {
/// The clip's playback seconds at two normalised state times. Whole loops already played are taken off in double,
/// so hours of looping keep single-precision steps exact.
void ClipSpan(const ClipData& clip, double from, double to, double& t0, double& t1) {
  t0 = from * clip.length;
  t1 = to * clip.length;
  if (clip.loop && clip.length > 0) {
    // Both ends shift by the same whole loops, so the span survives and t1 may pass the clip's
    // end. For a 2 s clip going from 2.9 to 3.2 the times are 5.8 and 6.4; taking off 4 leaves 1.8
    // and 2.4. The minimum makes this work for backward steps too.
    double played = std::floor(std::min(t0, t1) / clip.length) * clip.length;
    t0 -= played;
    t1 -= played;
  }
}

/// Adds one clip's root motion between two of its playback times, at a share `k`; playing backwards subtracts it.
void AddClipRoot(RootDelta& root, const ClipData& clip, double t0, double t1, float k) {
  // The delta is requested with its times in ascending order, and the sign is turned afterwards
  // for backward playback.
  bool forward = t1 >= t0;
  RootDelta d = ClipRootDelta(clip, static_cast<float>(forward ? t0 : t1), static_cast<float>(forward ? t1 : t0));
  if (!forward) k = -k;
  root.position += d.position * k;
  root.yaw += d.yaw * k;
}
}  // namespace

// A step of 0.1 s at speed 1 in a 0.5 s state moves 0.2. The result is negative when the speeds
// multiply to a negative number.
double Runtime::NormalizedStep(const State& s, float dt) const {
  double step = static_cast<double>(dt) * self.speed * StateSpeed(s);
  return step == 0 ? 0 : step / std::max(StateLength(s), kMinStateLength);
}

// Follows the root motion part of `Advance` without moving time or firing events, so changes to
// one usually belong in the other.
void Runtime::AddRootAhead(const Layer& layer, const Playback& p, float weight, float dt, RootDelta& out) const {
  // Written as a negated comparison so that a NaN weight is turned away as well.
  if (p.state < 0 || !(weight > 0)) return;
  const State& s = layer.states[p.state];
  double step = NormalizedStep(s, dt);
  if (step == 0 || s.clips.empty()) return;
  std::vector<float> w;
  ChildWeights(s, w);
  for (size_t i = 0; i < s.clips.size(); ++i) {
    if (s.clips[i] < 0 || w[i] <= 0) continue;
    const ClipBinding& b = clips[s.clips[i]];
    if (b.rootTrack < 0) continue;
    double t0 = 0, t1 = 0;
    ClipSpan(*b.clip, p.time, p.time + step, t0, t1);
    AddClipRoot(out, *b.clip, t0, t1, weight * w[i]);
  }
}

// The current state is asked before the next one. Null results when no playing clip has a bound
// root bone, and also when that bone has no parent.
Transform* Runtime::RootSpace(const Layer& layer) const {
  for (const Playback* p : {&layer.current, &layer.next}) {
    if (p->state < 0) continue;
    for (int c : layer.states[p->state].clips) {
      if (c < 0) continue;
      const ClipBinding& b = clips[c];
      if (b.rootTrack >= 0 && b.bone[b.rootTrack] >= 0)
        if (SceneObject* bone = bones[b.bone[b.rootTrack]].bone.Get()) return bone->transform.Parent();
    }
  }
  return nullptr;
}

// Moves one playback forward or back, and collects the root motion and events of the span it
// covers. `weight` is the playback's share in a transition; at 0 only the time moves.
void Runtime::Advance(int index, Layer& layer, Playback& p, float weight, float dt) {
  const State& s = layer.states[p.state];
  double step = NormalizedStep(s, dt);
  double from = p.time;
  // Recorded even for a step of zero, so that `ExitTimeReached` sees an empty span and not the
  // previous one again. `fresh` survives such a step, so the entry point still counts at the first
  // real movement.
  p.before = from;
  p.wasFresh = p.fresh;
  if (step == 0) return;
  p.time += step;
  bool fresh = p.fresh;
  p.fresh = false;
  if (s.clips.empty()) return;

  std::vector<float>& w = scratchWeights;
  ChildWeights(s, w);
  // Only the child with the most weight fires events; otherwise a blend of walk and run would
  // report the footsteps of both.
  size_t heaviest = 0;
  for (size_t i = 1; i < w.size(); ++i)
    if (w[i] > w[heaviest]) heaviest = i;
  for (size_t i = 0; i < s.clips.size(); ++i) {
    if (s.clips[i] < 0 || w[i] <= 0) continue;
    const ClipBinding& b = clips[s.clips[i]];
    const ClipData& clip = *b.clip;
    double t0 = 0, t1 = 0;
    ClipSpan(clip, from, p.time, t0, t1);
    // Only the base layer moves the character, so layers above it add no root motion.
    if (index == 0 && b.rootTrack >= 0 && weight > 0) {
      AddClipRoot(root, clip, t0, t1, weight * w[i]);
      if (!rootSpace && b.bone[b.rootTrack] >= 0)
        if (SceneObject* bone = bones[b.bone[b.rootTrack]].bone.Get()) rootSpace = bone->transform.Parent();
    }
    if (!self.fireEvents || !(weight > 0) || i != heaviest || !(t1 > t0) || clip.events.empty()) continue;
    // Once a clip that does not loop has run out, both ends clamp to its length. The span is then
    // empty, and an event at the very end does not fire again.
    if (!clip.loop) {
      t0 = std::clamp(t0, 0.0, static_cast<double>(clip.length));
      t1 = std::clamp(t1, 0.0, static_cast<double>(clip.length));
    }
    for (const ClipEvent& e : clip.events) {
      if (!clip.loop) {
        // The span excludes its start and includes its end. An event at 0.1 fires in the step from
        // 0 to 0.1 but not in the next one; only a fresh playback counts its start as well.
        if ((e.time > t0 || (fresh && e.time >= t0)) && e.time <= t1) fired.push_back({&e});
        continue;
      }
      if (clip.length <= 0) continue;
      // Every pass over the event between t0 and t1 counts, so a long step still fires once per loop.
      double first = std::ceil((t0 - e.time) / clip.length);
      // For a 1 s clip with an event at 0.2 and a span from 0.9 to 2.3, k starts at 1 and the
      // event fires at 1.2 and 2.2.
      for (double k = first; e.time + k * clip.length <= t1; k += 1) {
        double at = e.time + k * clip.length;
        if (at > t0 || (fresh && at >= t0)) fired.push_back({&e});
      }
    }
  }
}

// All conditions must hold, so a transition without conditions passes at once and depends on its
// exit time alone.
bool Runtime::ConditionsHold(const Transition& t) const {
  for (const auto& [p, cond] : t.conditions) {
    // An unresolved parameter fails the test in every mode, IfNot included.
    if (p < 0) return false;
    const Param& param = params[p];
    float v = param.type == AnimatorParameterType::Int ? static_cast<float>(param.i) : param.f;
    bool ok = false;
    switch (cond->mode) {
      case ConditionMode::If:
        ok = param.b;
        break;
      case ConditionMode::IfNot:
        ok = !param.b;
        break;
      case ConditionMode::Greater:
        ok = v > cond->threshold;
        break;
      case ConditionMode::Less:
        ok = v < cond->threshold;
        break;
      case ConditionMode::Equals:
        // Ints are compared with the rounded threshold, which avoids matching an integer against
        // an inexact float. Floats need exact equality.
        ok = param.type == AnimatorParameterType::Int ? param.i == RoundToInt(cond->threshold) : v == cond->threshold;
        break;
      case ConditionMode::NotEqual:
        ok = param.type == AnimatorParameterType::Int ? param.i != RoundToInt(cond->threshold) : v != cond->threshold;
        break;
    }
    if (!ok) return false;
  }
  return true;
}

// Tells whether the source has played far enough to leave. Without an exit time there is nothing
// to wait for.
bool Runtime::ExitTimeReached(const Layer& layer, const Transition& t, const Playback& source) const {
  if (!t.def->hasExitTime) return true;
  if (source.state < 0) return false;
  double e = t.def->exitTime;
  // Here the exit stays open once passed, so conditions that become true later can still use it.
  if (e >= 1 || !StateLoops(layer.states[source.state])) return source.time >= e;
  // Below 1 a looping state offers the exit once in every pass.
  double k = std::floor(source.time - e);
  // This is the latest exit point at or before the current time. With an exit time of 0.8 and a
  // step from 1.7 to 1.9, k is 1 and the point 1.8 lies inside the step. In the next step, up to
  // 2.1, it is still 1.8 and no longer counts.
  double at = k + e;
  // A negative k means the first exit point has not been reached yet. A playback that has just
  // been entered also accepts a point exactly at its start.
  return k >= 0 && (at > source.before || (source.wasFresh && at >= source.before));
}

// Starts the first transition in list order that is allowed, so earlier definitions take priority.
// A null `source` measures exit times against the layer's current state.
bool Runtime::TryTransitions(int index, Layer& layer, const std::vector<Transition>& list, const Playback* source,
                             bool any) {
  for (const Transition& t : list) {
    if (any) {
      // During a blend the destination counts as the state being played. An any-state transition
      // to it is refused then, whatever `canTransitionToSelf` says, or a lasting condition would
      // restart the blend on every update.
      int busy = layer.inTransition ? layer.next.state : layer.current.state;
      if (t.to == busy && (layer.inTransition || !t.def->canTransitionToSelf)) continue;
    } else if (layer.inTransition && t.to == layer.next.state) {
      continue;
    }
    if (!ConditionsHold(t)) continue;
    if (!ExitTimeReached(layer, t, source ? *source : layer.current)) continue;
    // Triggers are used up only by the transition that is taken. One that is still waiting for its
    // exit time leaves them set.
    for (const auto& [p, cond] : t.conditions)
      if (p >= 0 && params[p].type == AnimatorParameterType::Trigger) params[p].b = false;
    StartTransition(index, layer, t.to, t.def->duration, t.def->fixedDuration, t.def->offset, t.def->interruption);
    return true;
  }
  return false;
}

// Starts at most one transition per update. Any-state transitions go first and may cut into a
// running blend whatever its interruption setting; that setting governs only the transitions
// belonging to the two states.
void Runtime::CheckTransitions(int index, Layer& layer) {
  if (TryTransitions(index, layer, layer.anyTransitions, nullptr, true)) return;
  auto from = [&](Playback& p) {
    return p.state >= 0 && TryTransitions(index, layer, layer.states[p.state].transitions, &p, false);
  };
  if (!layer.inTransition) {
    from(layer.current);
    return;
  }
  switch (layer.interruption) {
    case InterruptionSource::None:
      break;
    case InterruptionSource::Source:
      from(layer.current);
      break;
    case InterruptionSource::Destination:
      from(layer.next);
      break;
    case InterruptionSource::SourceThenDestination:
      // The second state is tried only if the first started nothing, as a successful start
      // rearranges `current` and `next`.
      if (!from(layer.current)) from(layer.next);
      break;
    case InterruptionSource::DestinationThenSource:
      if (!from(layer.next)) from(layer.current);
      break;
  }
}

void Runtime::StartTransition(int index, Layer& layer, int to, float duration, bool fixed, float offset,
                              InterruptionSource interruption) {
  // Measured before an interruption replaces `current`, so a relative duration refers to the
  // source that was playing until now.
  float sourceLength = layer.current.state >= 0 ? StateLength(layer.states[layer.current.state]) : 1.0f;
  if (layer.inTransition) {
    // The blend so far freezes into the new source; the old destination is what plays on as "current".
    layer.snapshot = layer.pose;
    // The interrupted source leaves here, since after the copy below nothing refers to it any
    // more. The old destination stays entered.
    Exit(index, layer, layer.current);
    layer.current = layer.next;
    layer.fromSnapshot = true;
    layer.inTransition = false;
  }
  // A relative duration of 0.25 from a 2 s state gives a blend of 0.5 s.
  float seconds = fixed ? duration : duration * sourceLength;
  Playback dest{to, offset, offset, true, true};
  // Zero, negative and NaN durations all switch at once, which also keeps a running blend's length
  // above zero for the divisions elsewhere.
  if (!(seconds > 0)) {
    Exit(index, layer, layer.current);
    layer.current = dest;
    layer.fromSnapshot = false;
    Enter(index, layer, layer.current);
    return;
  }
  layer.next = dest;
  layer.inTransition = true;
  layer.transitionTime = 0;
  layer.transitionDuration = seconds;
  layer.interruption = interruption;
  // Source and destination are both active from here on; the source gets its exit call when the
  // blend finishes, is interrupted or is cut off by a jump.
  Enter(index, layer, layer.next);
}

void Runtime::FinishTransition(int index, Layer& layer) {
  // The exit call reads the state from `current`, so it has to come before the overwrite. The
  // destination keeps the time it has reached during the blend.
  Exit(index, layer, layer.current);
  layer.current = layer.next;
  layer.inTransition = false;
  layer.fromSnapshot = false;
}

// ---- Blending ----

void Runtime::AddPlayback(const Layer& layer, const Playback& p, float weight) {
  if (!(weight > 0) || p.state < 0) return;
  const State& s = layer.states[p.state];
  std::vector<float>& w = scratchWeights;
  ChildWeights(s, w);
  for (size_t i = 0; i < s.clips.size(); ++i) {
    if (s.clips[i] < 0 || w[i] <= 0) continue;
    const ClipBinding& b = clips[s.clips[i]];
    const ClipData& clip = *b.clip;
    double played = p.time * clip.length;
    // Whole loops are removed in double before the cast, as a float would lose fine steps after
    // long playback.
    if (clip.loop && clip.length > 0) played -= std::floor(played / clip.length) * clip.length;
    float t = ClipLocalTime(clip, static_cast<float>(played));
    float k = weight * w[i];
    for (size_t ti = 0; ti < clip.bones.size(); ++ti) {
      int ch = b.bone[ti];
      if (ch < 0) continue;
      const BoneTrack& track = clip.bones[ti];
      const BoneChannel& c = bones[ch];
      Vec3 pos = SampleKeys(track.position, t, c.bindPosition);
      Quat rot = SampleKeys(track.rotation, t, c.bindRotation);
      // `Advance` collects this track's travel separately for the base layer, so it is taken out
      // of the bone's pose to avoid moving it twice.
      if (static_cast<int>(ti) == b.rootTrack)
        StripRootMotion(track, pos, rot, clip.rootMotionVertical, clip.rootMotionYaw);
      // Channels without keys add neither value nor weight, so they do not pull the blend towards
      // the bind pose here.
      if (!track.position.empty()) {
        accum.position[ch] += pos * k;
        weightP[ch] += k;
      }
      if (!track.rotation.empty()) {
        // A quaternion and its negative are the same rotation. Without matching signs two nearly
        // equal rotations could cancel out in the sum.
        if (glm::dot(accum.rotation[ch], rot) < 0) rot = -rot;
        accum.rotation[ch] += rot * k;
        weightR[ch] += k;
      }
      if (!track.scale.empty()) {
        accum.scale[ch] += SampleKeys(track.scale, t, c.bindScale) * k;
        weightS[ch] += k;
      }
    }
    for (size_t vi = 0; vi < clip.floats.size(); ++vi) {
      int ch = b.value[vi];
      if (ch < 0 || clip.floats[vi].keys.empty()) continue;
      accum.value[ch] += SampleKeys(clip.floats[vi].keys, t, 0.0f) * k;
      weightV[ch] += k;
    }
  }
}

// Adds a frozen pose the way `AddPlayback` adds clips, counting only the channels the pose
// actually holds.
void Runtime::AddPose(const Pose& pose, float weight) {
  if (!(weight > 0)) return;
  for (size_t ch = 0; ch < pose.has.size(); ++ch) {
    uint8_t bits = pose.has[ch];
    if (bits & kPosition) {
      accum.position[ch] += pose.position[ch] * weight;
      weightP[ch] += weight;
    }
    if (bits & kRotation) {
      Quat rot = pose.rotation[ch];
      if (glm::dot(accum.rotation[ch], rot) < 0) rot = -rot;
      accum.rotation[ch] += rot * weight;
      weightR[ch] += weight;
    }
    if (bits & kScale) {
      accum.scale[ch] += pose.scale[ch] * weight;
      weightS[ch] += weight;
    }
  }
  for (size_t ch = 0; ch < pose.hasValue.size(); ++ch)
    if (pose.hasValue[ch]) {
      accum.value[ch] += pose.value[ch] * weight;
      weightV[ch] += weight;
    }
}

void Runtime::FillWithBindPose() {
  for (size_t ch = 0; ch < bones.size(); ++ch) {
    const BoneChannel& c = bones[ch];
    // A position that no clip keys is left alone altogether, while a partly keyed one is topped up
    // with the bind pose.
    if (float rest = 1 - weightP[ch]; rest > 0 && weightP[ch] > 0) {
      accum.position[ch] += c.bindPosition * rest;
      weightP[ch] += rest;
    }
    // Rotations are filled even at a total of 0. If the clips supply 0.4, the bind rotation
    // supplies the other 0.6. Scales get no filling in this method.
    if (float rest = 1 - weightR[ch]; rest > 0) {
      Quat rot = c.bindRotation;
      if (glm::dot(accum.rotation[ch], rot) < 0) rot = -rot;
      accum.rotation[ch] += rot * rest;
      weightR[ch] += rest;
    }
  }
}

// Dividing by the weight collected means a channel keyed on only one side of a blend takes that
// side's full value: 0.3 times v, divided by 0.3, is v. Rotations need only normalising, since the
// length of the sum carries no meaning.
void Runtime::FinishPose(Pose& out) {
  size_t nb = bones.size(), nv = values.size();
  out.Resize(nb, nv);
  for (size_t ch = 0; ch < nb; ++ch) {
    if (weightP[ch] > 0) {
      out.position[ch] = accum.position[ch] / weightP[ch];
      out.has[ch] |= kPosition;
    }
    if (weightR[ch] > 0) {
      out.rotation[ch] = NormalizeQuat(accum.rotation[ch]);
      out.has[ch] |= kRotation;
    }
    if (weightS[ch] > 0) {
      out.scale[ch] = accum.scale[ch] / weightS[ch];
      out.has[ch] |= kScale;
    }
  }
  for (size_t ch = 0; ch < nv; ++ch)
    if (weightV[ch] > 0) {
      out.value[ch] = accum.value[ch] / weightV[ch];
      out.hasValue[ch] = 1;
    }
}

void Runtime::SampleLayer(Layer& layer) {
  size_t nb = bones.size(), nv = values.size();
  accum.Resize(nb, nv);
  weightP.assign(nb, 0);
  weightR.assign(nb, 0);
  weightS.assign(nb, 0);
  weightV.assign(nv, 0);
  // Outside a transition this is 0, which gives the current state the full weight.
  float w = layer.inTransition && layer.transitionDuration > 0
                ? Clamp01(layer.transitionTime / layer.transitionDuration)
                : 0.0f;
  if (layer.fromSnapshot && layer.inTransition) {
    AddPose(layer.snapshot, 1 - w);
  } else {
    AddPlayback(layer, layer.current, 1 - w);
  }
  if (layer.inTransition) AddPlayback(layer, layer.next, w);
  // The base layer poses every bone of the controller: what the playing clips leave out takes the bind pose for
  // its share, or a bone keyed only by the clip played before would keep that pose (a knee left bent after a walk).
  if (&layer == &layers.front()) FillWithBindPose();
  FinishPose(layer.pose);
}

void Runtime::RefuseNonFinite(const std::string& channel) {
  // The prefix keeps these entries apart from the parameter names in the same list, so neither
  // kind of warning silences the other.
  std::string key = "nan:" + channel;
  if (std::find(warned.begin(), warned.end(), key) != warned.end()) return;
  warned.push_back(key);
  Log::Error("{}: animated value of \"{}\" is not finite; the last one is kept", self.Owner().Path(), channel);
}

// Stacks the layers in order for every channel and writes the result to the scene. Only components
// supplied by some layer are written; the others keep what the object has.
void Runtime::WritePose() {
  for (size_t ch = 0; ch < bones.size(); ++ch) {
    SceneObject* o = bones[ch].bone.Get();
    if (!o) continue;
    const BoneChannel& c = bones[ch];
    Transform& t = o->transform;
    // The object's present pose is the starting point, which matters for components that the base
    // layer does not supply.
    Vec3 pos = t.LocalPosition(), scl = t.LocalScale();
    Quat rot = t.LocalRotation();
    uint8_t have = 0;
    for (size_t li = 0; li < layers.size(); ++li) {
      const Layer& layer = layers[li];
      if (layer.states.empty() || ch >= layer.pose.has.size()) continue;
      // The base layer ignores its weight setting; the others are limited to the range 0 to 1.
      float lw = li == 0 ? 1.0f : Clamp01(layer.weight);
      uint8_t bits = layer.pose.has[ch];
      if (!(lw > 0) || !bits || (!layer.mask.empty() && !layer.mask[ch])) continue;
      if (li > 0 && layer.def->blending == LayerBlending::Additive) {
        // Additive layers contribute their difference from the bind pose. With a bind value of 1,
        // a layer value of 1.2 and a weight of 0.5, the bone moves by 0.1.
        if (bits & kPosition) pos += (layer.pose.position[ch] - c.bindPosition) * lw;
        // The rotation relative to the bind pose is scaled by moving from identity towards it,
        // then applied in the bone's local space on top of the layers below.
        if (bits & kRotation) rot = rot * Slerp(kQuatIdentity, Inverse(c.bindRotation) * layer.pose.rotation[ch], lw);
        if (bits & kScale) scl += (layer.pose.scale[ch] - c.bindScale) * lw;
      } else {
        // At full weight the layer's value is taken directly, so nothing from the layers below
        // enters the result.
        bool full = lw >= 1;
        if (bits & kPosition) pos = full ? layer.pose.position[ch] : Lerp(pos, layer.pose.position[ch], lw);
        if (bits & kRotation) rot = full ? layer.pose.rotation[ch] : Slerp(rot, layer.pose.rotation[ch], lw);
        if (bits & kScale) scl = full ? layer.pose.scale[ch] : Lerp(scl, layer.pose.scale[ch], lw);
      }
      have |= bits;
    }
    if (!IsFinite(pos) || !IsFinite(rot) || !IsFinite(scl)) {
      RefuseNonFinite(bones[ch].path);
      // The whole bone is skipped, because one bad component in a transform would spread to
      // everything below it.
      continue;
    }
    if ((have & kPosition) && (have & kRotation)) {
      t.SetLocalPose(pos, rot);
    } else if (have & kPosition) {
      t.SetLocalPosition(pos);
    } else if (have & kRotation) {
      t.SetLocalRotation(rot);
    }
    if (have & kScale) t.SetLocalScale(scl);
  }
  for (size_t ch = 0; ch < values.size(); ++ch) {
    FloatChannel& c = values[ch];
    // Float channels start from the last value written, as a setter gives no way to read the
    // target back.
    float v = c.lastValue;
    bool have = false;
    for (size_t li = 0; li < layers.size(); ++li) {
      const Layer& layer = layers[li];
      if (layer.states.empty() || ch >= layer.pose.hasValue.size() || !layer.pose.hasValue[ch]) continue;
      // Bone masks play no part for float values; only the layer's weight limits them.
      float lw = li == 0 ? 1.0f : Clamp01(layer.weight);
      if (!(lw > 0)) continue;
      if (li > 0 && layer.def->blending == LayerBlending::Additive) {
        v += (layer.pose.value[ch] - c.bindValue) * lw;
      } else {
        v = Lerp(v, layer.pose.value[ch], lw);
      }
      have = true;
    }
    if (!have || !c.set) continue;
    if (!std::isfinite(v)) {
      RefuseNonFinite(c.path + "." + c.property);
      continue;
    }
    // Stored only after the finite check, so the value the next evaluation starts from is finite.
    c.lastValue = v;
    c.set(v);
  }
}

}  // namespace bay
