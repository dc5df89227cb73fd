#pragma once
/// Inside an `Animator`: the compiled controller, the bound channels and each layer's playing states.

#include <optional>

#include "platform/animation/animator.h"
#include "platform/animation/clip_sampler.h"
#include "platform/core/scene_object.h"

namespace bay {

struct Animator::Runtime {
  enum ChannelBits : uint8_t { kPosition = 1, kRotation = 2, kScale = 4 };

  struct Param {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float f = 0;
    int i = 0;
    bool b = false;
    float dampVelocity = 0;
  };
  struct BoneChannel {
    std::string path;
    Ref<SceneObject> bone;
    Vec3 bindPosition{0};
    Quat bindRotation = kQuatIdentity;
    Vec3 bindScale{1};
  };
  struct FloatChannel {
    std::string path;
    std::string property;
    std::function<void(float)> set;
    float bindValue = 0;
    float lastValue = 0;
  };
  struct ClipBinding {
    std::shared_ptr<const ClipData> clip;
    std::vector<int> bone;   ///< Channel of each bone track, -1 when its bone is missing.
    std::vector<int> value;  ///< Channel of each float track, -1 when nothing takes it.
    int rootTrack = -1;
  };
  struct Transition {
    const StateTransition* def = nullptr;
    int to = -1;
    std::vector<std::pair<int, const TransitionCondition*>> conditions;  ///< Parameter index, condition.
  };
  struct State {
    const AnimatorState* def = nullptr;
    int32_t nameHash = 0, tagHash = 0;
    std::vector<int> clips;  ///< Bindings: the clip, or the blend tree's children in order.
    int speedParameter = -1, treeX = -1, treeY = -1;
    std::vector<std::unique_ptr<StateBehaviour>> behaviours;
    std::vector<Transition> transitions;
  };
  struct Playback {
    int state = -1;
    double time = 0;       ///< Normalised; grows past 1 with each loop.
    double before = 0;     ///< Normalised time before the last advance.
    bool fresh = true;     ///< Not advanced since entry: its start time still counts for events and exit times.
    bool wasFresh = true;  ///< The last advance started at the entry time.
  };
  struct Pose {
    std::vector<Vec3> position;
    std::vector<Quat> rotation;
    std::vector<Vec3> scale;
    std::vector<uint8_t> has;
    std::vector<float> value;
    std::vector<uint8_t> hasValue;
    void Resize(size_t bones, size_t values);
  };
  struct Pending {
    int state = -1;
    float normalizedTime = kUnset;
    float duration = -1;  ///< Below 0: jump at once.
    bool fixed = false;
  };
  struct Layer {
    const AnimatorLayer* def = nullptr;
    std::vector<State> states;
    std::vector<Transition> anyTransitions;
    std::vector<uint8_t> mask;  ///< Per bone channel; empty lets every bone through.
    float weight = 1;
    int defaultState = 0;
    Playback current, next;
    bool inTransition = false;
    bool fromSnapshot = false;  ///< An interrupted blend: the frozen pose stands in for the source.
    InterruptionSource interruption = InterruptionSource::None;
    float transitionTime = 0, transitionDuration = 0;
    Pose snapshot, pose;
    std::optional<Pending> pending;
  };
  struct FiredEvent {
    const ClipEvent* event;
  };

  explicit Runtime(Animator& owner) : self(owner) {}

  // Set-up.
  void Compile();
  void ResetParameters();
  void RestoreBindPose();
  void ResolveHumanBones();
  int BindBone(const std::string& path);
  int BindValue(const FloatTrack& track, bool warn);
  void BuildMasks();
  void BindLate();
  int FindParameter(std::string_view name, AnimatorParameterType type, bool warn) const;
  int FindState(const Layer& layer, std::string_view name) const;

  // Evaluation.
  void Evaluate(float deltaTime, bool pose);
  void UpdateLayer(int index, float deltaTime, bool pose);
  /// Samples every layer at its playing states and writes the pose, advancing nothing.
  void PoseCurrentStates();
  void ApplyPending(int index, Layer& layer);
  void Advance(int index, Layer& layer, Playback& playback, float weight, float deltaTime);
  /// How far a state's normalised time moves in `deltaTime`.
  double NormalizedStep(const State& state, float deltaTime) const;
  /// Adds the root motion `Advance` would give the playback over `deltaTime` at a share `weight`, advancing nothing.
  void AddRootAhead(const Layer& layer, const Playback& playback, float weight, float deltaTime, RootDelta& out) const;
  /// The space root motion is measured in: the parent of the first root bone of the layer's playing states.
  Transform* RootSpace(const Layer& layer) const;
  void CheckTransitions(int index, Layer& layer);
  bool TryTransitions(int index, Layer& layer, const std::vector<Transition>& list, const Playback* source, bool any);
  bool ConditionsHold(const Transition& t) const;
  bool ExitTimeReached(const Layer& layer, const Transition& t, const Playback& source) const;
  void StartTransition(int index, Layer& layer, int to, float duration, bool fixed, float offset,
                       InterruptionSource interruption);
  void FinishTransition(int index, Layer& layer);
  void SampleLayer(Layer& layer);
  void FillWithBindPose();
  void AddPlayback(const Layer& layer, const Playback& playback, float weight);
  void AddPose(const Pose& pose, float weight);
  void FinishPose(Pose& out);
  void WritePose();
  void RefuseNonFinite(const std::string& channel);

  // State queries.
  float StateLength(const State& state) const;
  float StateSpeed(const State& state) const;
  bool StateLoops(const State& state) const;
  void ChildWeights(const State& state, std::vector<float>& out) const;
  AnimatorStateInfo Info(const Layer& layer, const Playback& playback) const;
  void Enter(int index, Layer& layer, const Playback& playback);
  void Exit(int index, Layer& layer, const Playback& playback);
  void UpdateBehaviours(int index, Layer& layer, const Playback& playback);
  // Calls one hook of every behaviour of the playback's state; a throwing behaviour is reported and the rest
  // still run.
  using Hook = void (StateBehaviour::*)(Animator&, const AnimatorStateInfo&, int);
  void Notify(int index, Layer& layer, const Playback& playback, Hook hook, const char* what);

  Animator& self;
  std::vector<Param> params;
  std::vector<BoneChannel> bones;
  std::vector<FloatChannel> values;
  std::vector<ClipBinding> clips;
  std::vector<Layer> layers;
  std::array<Ref<SceneObject>, static_cast<size_t>(HumanBone::Count)> human;
  Vec3 headForward = kVec3Forward;  ///< The head's looking direction in its own space.
  Ref<SceneObject> headForwardOf;   ///< The head `headForward` was measured on, in its first pose.
  mutable std::vector<std::string> warned;

  // Per evaluation.
  RootDelta root;
  Transform* rootSpace = nullptr;
  std::vector<FiredEvent> fired;
  bool evaluating = false;
  bool bindPending = false;
  bool controllerPending = false;
  bool rebindPending = false;
  std::shared_ptr<const AnimatorController> pendingController;

  // Blend scratch.
  Pose accum;
  std::vector<float> weightP, weightR, weightS, weightV;
  mutable std::vector<float> scratchWeights;
  mutable std::vector<float> lengthWeights;  ///< Apart from `scratchWeights`: lengths are asked while those are in use.
};

}  // namespace bay
