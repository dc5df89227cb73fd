#pragma once
/// What a state machine reports about a playing state, and the base of objects that follow a state's life.

#include <cstdint>
#include <string>
#include <string_view>

namespace bay {

class Animator;

/// Deterministic 32-bit hash of a state, tag or parameter name.
int32_t AnimatorStringToHash(std::string_view name);

/// A snapshot of one state as a layer plays it.
struct AnimatorStateInfo {
  std::string name;
  std::string tag;
  std::string fullPath;  ///< "Layer.State".
  int32_t nameHash = 0;
  int32_t tagHash = 0;
  int32_t fullPathHash = 0;
  float normalizedTime = 0;  ///< Loops count on past 1: 2.25 is a quarter into the third pass.
  float length = 0;          ///< Seconds of one pass at speed 1.
  float speed = 1;           ///< The state's speed times its parameter multiplier.
  bool loop = false;
  /// True for the state's own name or its full path.
  bool IsName(std::string_view n) const { return name == n || fullPath == n; }
  bool IsTag(std::string_view t) const { return tag == t; }
};

/// Follows a state's life on one animator: each animator gets its own instance of every state's behaviours.
/// Enter runs on every entry, re-entry into the same state included, before that state's first update.
class StateBehaviour {
 public:
  virtual ~StateBehaviour() = default;
  virtual void OnStateEnter(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
  virtual void OnStateUpdate(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
  virtual void OnStateExit(Animator&, const AnimatorStateInfo&, int /*layer*/) {}
};

}  // namespace bay
