/*
 * Fills in animator controllers as plain data and turns blend parameters into clip weights. The
 * builder calls append parameters, layers, states and transitions, or set one option, and return a
 * reference so that calls chain. Nothing is checked here: states and parameters are referred to by
 * name and stay strings until a runtime looks them up. Blend trees keep their children in the
 * order given, and `Weights` answers in that same order.
 */
#include "platform/animation/animator_controller.h"

#include <algorithm>
#include <numeric>

namespace bay {

// FNV-1a over the bytes of the name. The arithmetic is unsigned so that overflow wraps by
// definition, and the result may be negative after the cast.
int32_t AnimatorStringToHash(std::string_view name) {
  uint32_t h = 2166136261u;
  // Reading bytes as unsigned keeps those above 127 from being sign-extended, which would change
  // the hash.
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int32_t>(h);
}

StateTransition& StateTransition::When(std::string parameter, ConditionMode mode, float threshold) {
  conditions.push_back({mode, std::move(parameter), threshold});
  return *this;
}
StateTransition& StateTransition::ExitTime(float normalised) {
  hasExitTime = true;
  exitTime = normalised;
  return *this;
}
StateTransition& StateTransition::Duration(float normalised) {
  duration = normalised;
  // Both duration setters write the same field and flip this flag, so the last one called decides
  // the unit.
  fixedDuration = false;
  return *this;
}
StateTransition& StateTransition::FixedDuration(float seconds) {
  duration = seconds;
  fixedDuration = true;
  return *this;
}
StateTransition& StateTransition::Interruption(InterruptionSource source) {
  interruption = source;
  return *this;
}
StateTransition& StateTransition::NoSelf() {
  canTransitionToSelf = false;
  return *this;
}

BlendTree BlendTree::Simple1D(std::string parameter,
                              std::vector<std::pair<std::shared_ptr<const ClipData>, float>> clips) {
  BlendTree tree;
  tree.kind = Kind::Simple1D;
  tree.parameterX = std::move(parameter);
  // The children need not come sorted, as `Weights1D` orders them by threshold itself.
  for (auto& [clip, threshold] : clips) tree.children.push_back({std::move(clip), threshold, Vec2(threshold, 0), 1});
  return tree;
}

BlendTree BlendTree::Freeform2D(std::string x, std::string y,
                                std::vector<std::pair<std::shared_ptr<const ClipData>, Vec2>> clips) {
  BlendTree tree;
  tree.kind = Kind::Freeform2D;
  tree.parameterX = std::move(x);
  tree.parameterY = std::move(y);
  for (auto& [clip, position] : clips) tree.children.push_back({std::move(clip), position.x, position, 1});
  return tree;
}

namespace {

// Expects at least one child and an `out` already zeroed to the children's count. With thresholds
// 0.5 and 1, x = 0.75 gives each child 0.5, while x = 0.2 gives the first child everything.
void Weights1D(const std::vector<BlendChild>& children, float x, std::vector<float>& out) {
  std::vector<size_t> order(children.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // Indices are sorted instead of the children, because `out` must stay in child order. The stable
  // sort keeps equal thresholds in the order they were added.
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return children[a].threshold < children[b].threshold; });
  // A NaN or infinite parameter lands on the lowest child, so no NaN weight can come from it.
  if (!std::isfinite(x) || x <= children[order.front()].threshold) {
    out[order.front()] = 1;
    return;
  }
  if (x >= children[order.back()].threshold) {
    out[order.back()] = 1;
    return;
  }
  for (size_t k = 0; k + 1 < order.size(); ++k) {
    float lo = children[order[k]].threshold, hi = children[order[k + 1]].threshold;
    if (x >= lo && x <= hi) {
      float f = hi > lo ? (x - lo) / (hi - lo) : 0.0f;
      out[order[k]] = 1 - f;
      out[order[k + 1]] = f;
      return;
    }
  }
}

/// Gradient-band interpolation: each child's influence falls off towards every other child's position.
void Weights2D(const std::vector<BlendChild>& children, Vec2 p, std::vector<float>& out) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = Vec2(0);
  float total = 0;
  for (size_t i = 0; i < children.size(); ++i) {
    float w = 1;
    // The strictest neighbour decides the weight, so the scan can stop once it has reached 0.
    for (size_t j = 0; j < children.size() && w > 0; ++j) {
      if (i == j) continue;
      // Measures how far p has moved from child i towards child j, as a fraction of their
      // distance. With children at (0,0) and (1,0) and p at (0.25,0), the weights are 0.75 and
      // 0.25.
      Vec2 edge = children[j].position - children[i].position;
      float len2 = glm::dot(edge, edge);
      // Children at the same position have no direction between them; skipping the pair avoids a
      // division by zero and lets them share the weight.
      if (len2 <= 0) continue;
      w = std::min(w, Clamp01(1 - glm::dot(p - children[i].position, edge) / len2));
    }
    out[i] = w;
    total += w;
  }
  if (total > 0) {
    for (float& w : out) w /= total;
    return;
  }
  // Reached when every child was ruled out by some neighbour; the closest one then takes all, the
  // earliest on a tie.
  size_t nearest = 0;
  for (size_t i = 1; i < children.size(); ++i)
    if (glm::length(children[i].position - p) < glm::length(children[nearest].position - p)) nearest = i;
  out[nearest] = 1;
}

}  // namespace

void BlendTree::Weights(float x, float y, std::vector<float>& out) const {
  // Clears old contents too, since the helpers write only some of the entries. The empty case must
  // return before `Weights1D` takes the front of its order.
  out.assign(children.size(), 0.0f);
  if (children.empty()) return;
  if (kind == Kind::Simple1D) {
    Weights1D(children, x, out);
  } else {
    Weights2D(children, Vec2(x, y), out);
  }
}

AnimatorState& AnimatorState::Tag(std::string t) {
  tag = std::move(t);
  return *this;
}
AnimatorState& AnimatorState::Speed(float s) {
  speed = s;
  return *this;
}
AnimatorState& AnimatorState::SpeedParameter(std::string parameter) {
  speedParameter = std::move(parameter);
  return *this;
}

// States live in a deque, so the returned reference stays valid while more states are appended.
AnimatorState& AnimatorLayer::State(std::string stateName, std::shared_ptr<const ClipData> clip) {
  AnimatorState& s = states.emplace_back();
  s.name = std::move(stateName);
  s.clip = std::move(clip);
  return s;
}
AnimatorState& AnimatorLayer::State(std::string stateName, BlendTree tree) {
  AnimatorState& s = states.emplace_back();
  s.name = std::move(stateName);
  s.tree = std::make_shared<const BlendTree>(std::move(tree));
  return s;
}
StateTransition& AnimatorLayer::Transition(std::string from, std::string to) {
  StateTransition& t = transitions.emplace_back();
  t.from = std::move(from);
  t.to = std::move(to);
  return t;
}
StateTransition& AnimatorLayer::AnyTransition(std::string to) { return Transition("", std::move(to)); }
AnimatorLayer& AnimatorLayer::Weight(float w) {
  weight = w;
  return *this;
}
AnimatorLayer& AnimatorLayer::Additive() {
  blending = LayerBlending::Additive;
  return *this;
}
AnimatorLayer& AnimatorLayer::Mask(std::vector<std::string> bones) {
  mask = std::move(bones);
  return *this;
}
AnimatorLayer& AnimatorLayer::IkPass() {
  ikPass = true;
  return *this;
}
AnimatorLayer& AnimatorLayer::Default(std::string state) {
  defaultState = std::move(state);
  return *this;
}

AnimatorController& AnimatorController::Float(std::string parameter, float value) {
  // The three values after the type are the float, int and bool defaults; only the one matching
  // the type is filled.
  parameters.push_back({std::move(parameter), AnimatorParameterType::Float, value, 0, false});
  return *this;
}
AnimatorController& AnimatorController::Int(std::string parameter, int value) {
  parameters.push_back({std::move(parameter), AnimatorParameterType::Int, 0, value, false});
  return *this;
}
AnimatorController& AnimatorController::Bool(std::string parameter, bool value) {
  parameters.push_back({std::move(parameter), AnimatorParameterType::Bool, 0, 0, value});
  return *this;
}
AnimatorController& AnimatorController::Trigger(std::string parameter) {
  parameters.push_back({std::move(parameter), AnimatorParameterType::Trigger, 0, 0, false});
  return *this;
}
AnimatorLayer& AnimatorController::Layer(std::string layerName) {
  AnimatorLayer& l = layers.emplace_back();
  l.name = std::move(layerName);
  return l;
}

}  // namespace bay
