#pragma once
/// `Routine` is a coroutine owned by a component: `co_await Seconds(2)`, `RealSeconds`, `NextFrame`, `EndOfFrame`,
/// `Until(...)`, or another `Routine`. It takes its arguments by value and is never a capturing lambda, since its
/// frame outlives the caller. Timed routines end when their object goes inactive.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace bay {

class Component;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Until, Child };

struct RoutineState;

/// What a suspended routine waits for.
struct WaitRequest {
  WaitKind kind = WaitKind::NextFrame;
  double until = 0;                      ///< Deadline for the timed kinds (s).
  std::function<bool()> condition;       ///< For `Until`.
  std::shared_ptr<RoutineState> child;   ///< For a nested routine.
};

struct RoutineState {
  std::coroutine_handle<> handle;
  WaitRequest wait;
  bool done = false;
  bool stopRequested = false;
  bool running = false;
  ~RoutineState();
};

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;  ///< Owned by the routine's shared state, which owns this frame.
    Routine get_return_object() {
      auto shared = std::make_shared<RoutineState>();
      shared->handle = std::coroutine_handle<promise_type>::from_promise(*this);
      state = shared.get();
      return Routine(shared);
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept {
      state->done = true;
      return {};
    }
    void return_void() {}
    void unhandled_exception() { throw; }
  };

  Routine() = default;
  explicit Routine(std::shared_ptr<RoutineState> s) : state(std::move(s)) {}
  bool IsDone() const { return !state || state->done; }
  const std::shared_ptr<RoutineState>& State() const { return state; }

  // Awaiting a routine starts it at once and resumes the caller when it ends.
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) noexcept;
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<RoutineState> state;
};

/// A handle for stopping a started routine.
struct RoutineHandle {
  std::weak_ptr<RoutineState> state;
  bool IsRunning() const;
};

namespace detail {
void SetCurrentWait(WaitRequest request);
}

struct WaitAwaiter {
  WaitRequest request;
  bool await_ready() const noexcept { return false; }
  void await_suspend(std::coroutine_handle<>) { detail::SetCurrentWait(std::move(request)); }
  void await_resume() const noexcept {}
};

WaitAwaiter Seconds(float seconds);       ///< Game time; stops at time scale 0.
WaitAwaiter RealSeconds(float seconds);   ///< Real time; goes on at time scale 0.
WaitAwaiter NextFrame();
WaitAwaiter EndOfFrame();
WaitAwaiter Until(std::function<bool()> condition);
WaitAwaiter While(std::function<bool()> condition);

}  // namespace bay
