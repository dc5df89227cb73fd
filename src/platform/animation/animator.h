#pragma once
/// Plays an `AnimatorController` on the bones under its object: parameters, layered state machines, clip events,
/// root motion, the humanoid bone map, look-at and limb inverse kinematics. The `Animation` module evaluates it
/// once a frame; disabling it freezes the pose and keeps its state, and `Rebind` starts it afresh.

#include <array>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/animator_controller.h"
#include "platform/animation/clip_data.h"
#include "platform/core/component.h"
#include "platform/math/math.h"

namespace bay {

class Animator;

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
/// Where a knee or elbow should point while its limb reaches for the goal of the same order.
enum class AvatarIKHint { LeftKnee, RightKnee, LeftElbow, RightElbow };
/// What an animator does while none of its renderers is in any camera's view (the `Animation` module decides).
enum class AnimatorCullingMode {
  AlwaysAnimate,         ///< Posed every frame wherever it is.
  CullUpdateTransforms,  ///< Out of view: states, clip events and root motion go on; the bones keep their last pose.
  CullCompletely,        ///< Out of view: nothing advances; seen again, it plays on from where it stopped.
};
/// Which clock drives the animator: game time (stops at time scale 0) or real time (panels, menus).
enum class AnimatorUpdateMode { Normal, UnscaledTime };

/// Implemented by a component (a rigid body, say) that takes root motion in place of the transform: it is given the
/// motion when root motion is applied and nothing on the object handles `OnAnimatorMove`.
class RootMotionReceiver {
 public:
  virtual ~RootMotionReceiver() = default;
  virtual void ReceiveRootMotion(Animator& animator, const Vec3& deltaPosition, const Quat& deltaRotation,
                                 float deltaTime) = 0;
};

/// A clip playing in a layer and its share of the layer's pose.
struct AnimatorClipInfo {
  const ClipData* clip = nullptr;
  float weight = 0;
};

/// Drives the bones and animated properties under its object from a controller; see the file comment.
class Animator : public Component {
 public:
  Animator();
  /// A copy keeps the settings and the controller; bindings made at run time and the playing state start afresh.
  Animator(const Animator& other);
  ~Animator() override;

  void OnCreate();
  void OnDestroy();

  // Settings.
  bool applyRootMotion = false;  ///< Default off: root motion is still computed and reported.
  float speed = 1;               ///< Playback multiplier; negative plays backwards.
  /// Away from the views; a culled body seen again is posed before the frame's late callbacks and its drawing.
  AnimatorCullingMode cullingMode = AnimatorCullingMode::AlwaysAnimate;
  AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
  bool fireEvents = true;  ///< Clip events call their bound functions.
  /// Names the humanoid roles; without it roles are found by bone names like "LeftUpperArm".
  std::shared_ptr<const SkeletonDef> avatar;

  /// Swaps the state machine on a live animator: parameters take the new defaults and every layer restarts.
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& Controller() const { return controller; }
  /// True while the animator has a controller and its object is active.
  bool IsInitialized() const;

  // Parameters. Unknown names and mismatched types are ignored with a warning, once per name.
  void SetFloat(std::string_view name, float value);
  /// Moves towards `value` with critical damping over about `dampTime` seconds.
  void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value);
  int GetInt(std::string_view name) const;
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  /// A trigger stays set until a transition uses it or it is reset.
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool HasParameter(std::string_view name) const;

  // Layers and states.
  std::string LayerName(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);
  AnimatorStateInfo GetCurrentStateInfo(int layer) const;
  /// The state being blended into; empty (`nameHash` 0) outside a transition.
  AnimatorStateInfo GetNextStateInfo(int layer) const;
  bool IsInTransition(int layer) const;
  /// The clips of the current state (a blend tree's children with a share) and of the next one.
  std::vector<AnimatorClipInfo> GetCurrentClipInfo(int layer) const;
  std::vector<AnimatorClipInfo> GetNextClipInfo(int layer) const;
  /// How far the layer's transition has blended (0 to 1); 0 outside a transition.
  float TransitionProgress(int layer) const;
  bool HasState(int layer, std::string_view state) const;
  /// Jumps to a state at the next evaluation. `layer` -1 means the first layer that has it; the normalised time
  /// defaults to the start.
  void Play(std::string_view state, int layer = -1, float normalizedTime = kUnset);
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedTime = kUnset);

  // Root motion of the last evaluation, computed whether or not it is applied.
  Vec3 DeltaPosition() const { return deltaPosition; }      ///< World space (m).
  Quat DeltaRotation() const { return deltaRotation; }      ///< About world up.
  Vec3 Velocity() const { return velocity; }                ///< m/s.
  Vec3 AngularVelocity() const { return angularVelocity; }  ///< rad/s.
  /// Where root motion would put the object: its current pose moved by the last delta.
  Vec3 RootPosition() const;
  Quat RootRotation() const;
  /// The root motion (world space, m) the base layer would give over the next `deltaTime` at the parameters as they
  /// stand now, advancing nothing: for a mover that acts before the evaluation and would otherwise lag it a step.
  Vec3 RootMotionAhead(float deltaTime) const;
  /// Applies the last root motion to the transform (or the object's `RootMotionReceiver`).
  void ApplyBuiltinRootMotion();

  // Clip events call every handler bound to the event's function name. A handler bound with an owner stops when
  // the owner is destroyed.
  void BindEvent(std::string function, std::function<void()> handler, Component* owner = nullptr);
  void BindEvent(std::string function, std::function<void(const ClipEvent&)> handler, Component* owner = nullptr);

  /// Lets a float track with this path and property call `setter`; takes precedence over other bindings.
  void BindProperty(std::string path, std::string property, std::function<void(float)> setter);

  // Humanoid.
  Transform* GetBoneTransform(HumanBone bone) const;
  void SetIKPosition(AvatarIKGoal goal, const Vec3& position);
  void SetIKRotation(AvatarIKGoal goal, const Quat& rotation);
  void SetIKPositionWeight(AvatarIKGoal goal, float weight);
  Vec3 GetIKPosition(AvatarIKGoal goal) const;
  float GetIKPositionWeight(AvatarIKGoal goal) const;
  void SetIKHintPosition(AvatarIKHint hint, const Vec3& position);
  /// How far the joint turns towards its hint (0 to 1, default 0: the limb keeps the side it bends to).
  void SetIKHintPositionWeight(AvatarIKHint hint, float weight);
  void SetLookAtPosition(const Vec3& position);
  /// Overall weight, then the share of the body, head and eyes, and how much the turn is limited (0 free,
  /// 1 none, 0.5 up to 90 degrees).
  void SetLookAtWeight(float weight, float bodyWeight = 0, float headWeight = 1, float eyesWeight = 0,
                       float clampWeight = 0.5f);

  /// Finds the bones again by path, restores the bind pose, resets parameters and restarts every layer.
  void Rebind();
  /// Advances by `deltaTime` seconds (times `speed`) and poses the bones; the module calls it every frame.
  void Evaluate(float deltaTime) { Evaluate(deltaTime, true); }
  /// With `pose` false the states, clip events and root motion advance but the bones and animated properties keep
  /// their last values and inverse kinematics does not run.
  void Evaluate(float deltaTime, bool pose);
  /// False once an evaluation has left the bones behind the states, until they are posed again.
  bool PoseIsCurrent() const { return poseCurrent; }
  /// Brings bones left behind by unposed evaluations to the pose of the current states (without inverse
  /// kinematics), for a reader that takes the whole pose at once, such as a ragdoll; nothing when they are current.
  void CatchUpPose();

  /// This animator's own instance of a state behaviour of type T, or nullptr.
  template <class T>
  T* GetBehaviour() const {
    for (StateBehaviour* b : Behaviours())
      if (auto* t = dynamic_cast<T*>(b)) return t;
    return nullptr;
  }
  std::vector<StateBehaviour*> Behaviours() const;

  /// Every animator created so far that is still alive, in creation order.
  static std::vector<Ref<Animator>> All();

  static constexpr float kUnset = -std::numeric_limits<float>::infinity();

  struct Runtime;

 private:
  friend struct Runtime;
  struct IkGoal {
    Vec3 position{0};
    Quat rotation = kQuatIdentity;
    float positionWeight = 0;
    float rotationWeight = 0;
    Vec3 hint{0};
    float hintWeight = 0;
  };
  struct EventHandler {
    std::string function;
    std::function<void(const ClipEvent&)> call;
    Ref<Component> owner;
    bool owned = false;
  };
  struct PropertyBinding {
    std::string path;
    std::string property;
    std::function<void(float)> set;
  };

  Runtime& Rt() const;
  void DispatchEvent(const ClipEvent& event);
  void ApplyRootMotionStep(float deltaTime);
  void RunIkPass();
  void ApplyLookAt();
  void ApplyLimbIk();

  std::shared_ptr<const AnimatorController> controller;
  mutable std::unique_ptr<Runtime> runtime;
  std::vector<EventHandler> eventHandlers;
  std::vector<PropertyBinding> propertyBindings;
  std::array<IkGoal, 4> ikGoals{};
  Vec3 lookAtPosition{0};
  float lookAtWeight = 0, lookAtBody = 0, lookAtHead = 1, lookAtEyes = 0, lookAtClamp = 0.5f;
  Vec3 deltaPosition{0};
  Quat deltaRotation = kQuatIdentity;
  Vec3 velocity{0};
  Vec3 angularVelocity{0};
  float lastDeltaTime = 0;
  bool poseCurrent = true;

 public:
  // Kept by the `Animation` module.
  int64_t cullFrame = -1;  ///< Frame it was last played on; a gap means it was off and must be posed when back.
  bool cullHidden = false;  ///< Out of every view when last played: posed at once when seen again.
  std::vector<Ref<Component>> cullRenderers;  ///< Renderers judged for the view, gathered now and then.
  int64_t cullRenderersFrame = -1;
};

}  // namespace bay
