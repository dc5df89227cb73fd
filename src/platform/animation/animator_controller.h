#pragma once
/// A state machine for an animator, as data: parameters, layers of states (clips or blend trees) and the
/// transitions between them. Builder methods chain, so content can write a controller like a table:
///   c.Float("Forward").Trigger("Jump");
///   auto& base = c.Layer("Base");
///   base.State("Idle", idle);
///   base.State("Move", BlendTree::Simple1D("Forward", {{walk, 0.5f}, {run, 1}}));
///   base.Transition("Idle", "Move").Greater("Forward", 0.1f).Duration(0.2f);
///   base.AnyTransition("Jump").If("Jump").FixedDuration(0.1f);

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/clip_data.h"
#include "platform/animation/state_behaviour.h"

namespace bay {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
  std::string name;
  AnimatorParameterType type = AnimatorParameterType::Float;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

/// One test on a parameter. If/IfNot read bools and triggers; the rest compare floats or ints with `threshold`.
struct TransitionCondition {
  ConditionMode mode = ConditionMode::If;
  std::string parameter;
  float threshold = 0;
};

/// Which transitions may cut into a running transition: those leaving its source, its destination, or both.
enum class InterruptionSource { None, Source, Destination, SourceThenDestination, DestinationThenSource };

struct StateTransition {
  std::string from;  ///< Source state; "" for any state (checked first, also during transitions).
  std::string to;
  std::vector<TransitionCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1;      ///< Normalised source time; below 1 it is checked once in every loop.
  float duration = 0.25f;  ///< Blend length: a fraction of the source's length, or seconds when `fixedDuration`.
  bool fixedDuration = false;
  float offset = 0;  ///< Normalised time the destination starts at.
  InterruptionSource interruption = InterruptionSource::None;
  bool canTransitionToSelf = true;  ///< Any-state transitions only: may restart the state already playing.

  StateTransition& When(std::string parameter, ConditionMode mode, float threshold = 0);
  StateTransition& If(std::string parameter) { return When(std::move(parameter), ConditionMode::If); }
  StateTransition& IfNot(std::string parameter) { return When(std::move(parameter), ConditionMode::IfNot); }
  StateTransition& Greater(std::string p, float v) { return When(std::move(p), ConditionMode::Greater, v); }
  StateTransition& Less(std::string p, float v) { return When(std::move(p), ConditionMode::Less, v); }
  StateTransition& Equals(std::string p, float v) { return When(std::move(p), ConditionMode::Equals, v); }
  StateTransition& NotEqual(std::string p, float v) { return When(std::move(p), ConditionMode::NotEqual, v); }
  StateTransition& ExitTime(float normalised);
  StateTransition& Duration(float normalised);
  StateTransition& FixedDuration(float seconds);
  StateTransition& Interruption(InterruptionSource source);
  StateTransition& NoSelf();
};

/// One clip of a blend tree, placed by a threshold (1D) or a position (2D).
struct BlendChild {
  std::shared_ptr<const ClipData> clip;
  float threshold = 0;
  Vec2 position{0};
  float timeScale = 1;  ///< Multiplies this child's playback speed.
};

/// Mixes clips by one or two float parameters. Children play in step: one normalised time for all.
struct BlendTree {
  enum class Kind { Simple1D, Freeform2D };
  Kind kind = Kind::Simple1D;
  std::string parameterX;
  std::string parameterY;
  std::vector<BlendChild> children;

  static BlendTree Simple1D(std::string parameter,
                            std::vector<std::pair<std::shared_ptr<const ClipData>, float>> clips);
  static BlendTree Freeform2D(std::string x, std::string y,
                              std::vector<std::pair<std::shared_ptr<const ClipData>, Vec2>> clips);
  /// Child weights for the parameter values, summing to 1 (all zero without children).
  void Weights(float x, float y, std::vector<float>& out) const;
};

using StateBehaviourFactory = std::function<std::unique_ptr<StateBehaviour>()>;

struct AnimatorState {
  std::string name;
  std::string tag;
  std::shared_ptr<const ClipData> clip;  ///< Plays when there is no blend tree; none leaves the pose alone.
  std::shared_ptr<const BlendTree> tree;
  float speed = 1;
  std::string speedParameter;  ///< A float parameter multiplying `speed`, or "".
  std::vector<StateBehaviourFactory> behaviours;

  AnimatorState& Tag(std::string t);
  AnimatorState& Speed(float s);
  AnimatorState& SpeedParameter(std::string parameter);
  template <class T, class... Args>
  AnimatorState& Behaviour(Args... args) {
    behaviours.push_back([args...]() -> std::unique_ptr<StateBehaviour> { return std::make_unique<T>(args...); });
    return *this;
  }
};

enum class LayerBlending { Override, Additive };

struct AnimatorLayer {
  std::string name;
  float weight = 1;  ///< Starting weight; the base layer always counts fully.
  LayerBlending blending = LayerBlending::Override;
  /// Bones this layer may move, each with everything below it; empty moves all.
  std::vector<std::string> mask;
  bool ikPass = false;       ///< Calls `OnAnimatorIK(layer)` on the animator's object after evaluation.
  std::string defaultState;  ///< "" for the first state.
  std::deque<AnimatorState> states;
  std::deque<StateTransition> transitions;

  AnimatorState& State(std::string name, std::shared_ptr<const ClipData> clip);
  AnimatorState& State(std::string name, BlendTree tree);
  StateTransition& Transition(std::string from, std::string to);
  StateTransition& AnyTransition(std::string to);
  AnimatorLayer& Weight(float w);
  AnimatorLayer& Additive();
  AnimatorLayer& Mask(std::vector<std::string> bones);
  AnimatorLayer& IkPass();
  AnimatorLayer& Default(std::string state);
};

struct AnimatorController {
  std::string name;
  std::vector<AnimatorParameter> parameters;
  std::deque<AnimatorLayer> layers;

  AnimatorController& Float(std::string parameter, float value = 0);
  AnimatorController& Int(std::string parameter, int value = 0);
  AnimatorController& Bool(std::string parameter, bool value = false);
  AnimatorController& Trigger(std::string parameter);
  AnimatorLayer& Layer(std::string layerName);
};

}  // namespace bay
