#pragma once
/// Tweens drive a value to a setter over time with an easing, or call something after a delay; sequences chain
/// them. The frame loop advances them once a frame, right after the scheduled calls, in game time or, for UI that
/// must move while the game is paused, in real time.

#include <cstdint>
#include <functional>

#include "platform/core/object.h"
#include "platform/math/math.h"

namespace bay {

enum class Ease {
  Linear,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
};

/// The eased fraction for a linear fraction `t` in [0, 1]; back and elastic overshoot on the way.
float EaseValue(Ease ease, float t);

enum class LoopType {
  Restart,  ///< Each cycle starts again from the start value.
  Yoyo,     ///< Every second cycle runs backwards.
};

/// Refers to a tween or sequence; it reads as inactive once the tween ends or is killed. Settings return the handle
/// so they chain, and they only apply before the tween starts running.
class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(uint64_t id) : id(id) {}

  bool IsActive() const;
  uint64_t Id() const { return id; }

  TweenHandle& SetEase(Ease ease);                                      ///< Default OutQuad.
  TweenHandle& SetDelay(float seconds);                                 ///< Default 0 (s).
  TweenHandle& SetLoops(int count, LoopType type = LoopType::Restart);  ///< Default 1; -1 repeats for ever.
  TweenHandle& SetRealTime(bool real = true);                           ///< Default off: game time, stops at scale 0.
  /// The tween dies with this object and `Tween::KillOwner` ends it.
  TweenHandle& SetOwner(const Object& owner);
  TweenHandle& OnComplete(std::function<void()> call);

  /// On a sequence: adds a tween after everything so far, alongside the last step, or at a time (s).
  TweenHandle& Append(TweenHandle step);
  TweenHandle& Join(TweenHandle step);
  TweenHandle& Insert(float at, TweenHandle step);
  TweenHandle& AppendInterval(float seconds);
  TweenHandle& AppendCallback(std::function<void()> call);

  /// Ends it; with `complete` the value jumps to its end and the completion call runs.
  void Kill(bool complete = false);

 private:
  uint64_t id = 0;
};

class Tween {
 public:
  static TweenHandle Float(float from, float to, float duration, std::function<void(float)> setter);
  static TweenHandle Vector2(const Vec2& from, const Vec2& to, float duration, std::function<void(Vec2)> setter);
  static TweenHandle Vector3(const Vec3& from, const Vec3& to, float duration, std::function<void(Vec3)> setter);
  /// Linear RGBA.
  static TweenHandle Color(const Vec4& from, const Vec4& to, float duration, std::function<void(Vec4)> setter);
  /// Calls `call` after `delay` seconds.
  static TweenHandle DelayedCall(float delay, std::function<void()> call);
  /// An empty sequence; fill it with `Append`, `Join`, `Insert`...
  static TweenHandle Sequence();

  /// Ends every tween owned by `owner`; returns how many.
  static int KillOwner(const Object& owner, bool complete = false);
  static void KillAll();
  static int ActiveCount();

  /// Host side: advances every tween by the frame's time; the frame loop calls it after the scheduled calls.
  static void Step();
};

}  // namespace bay
