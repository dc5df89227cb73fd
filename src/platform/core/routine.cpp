/*
 * Connects coroutines to the engine by recording what a suspended routine waits for. An awaiter
 * writes its request into the current routine's state, and awaiting another routine starts that
 * one and makes the parent wait for it.
 */
#include "platform/core/routine.h"

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {

namespace detail {
thread_local RoutineState* currentRoutine = nullptr;
thread_local Component* currentOwner = nullptr;

void SetCurrentWait(WaitRequest request) {
  // Outside a running routine there is nowhere to store the request, so it is dropped.
  if (currentRoutine) currentRoutine->wait = std::move(request);
}
}  // namespace detail

RoutineState::~RoutineState() {
  // The final suspend keeps a finished frame alive, so it is freed here.
  if (handle) handle.destroy();
}

bool RoutineHandle::IsRunning() const {
  auto s = state.lock();
  return s && !s->done && !s->stopRequested;
}

void Routine::await_suspend(std::coroutine_handle<>) noexcept {
  RoutineState* parent = detail::currentRoutine;
  if (!parent || !detail::currentOwner) return;
  WaitRequest w;
  w.kind = WaitKind::Child;
  // Sharing the child's state keeps its frame alive while the parent waits.
  w.child = state;
  parent->wait = w;
  Engine::Current().StartRoutine(*detail::currentOwner, *this);
  // Starting the child may change the current routine, so the parent is put back.
  detail::currentRoutine = parent;
}

WaitAwaiter Seconds(float seconds) {
  // The deadline is fixed when Seconds is called, not when it is awaited: at time 10, Seconds(2)
  // waits until 12.
  return {WaitRequest{WaitKind::GameSeconds, Time::Now() + static_cast<double>(seconds), {}, {}}};
}
WaitAwaiter RealSeconds(float seconds) {
  return {WaitRequest{WaitKind::RealSeconds, Time::RealNow() + static_cast<double>(seconds), {}, {}}};
}
WaitAwaiter NextFrame() { return {WaitRequest{WaitKind::NextFrame, 0, {}, {}}}; }
WaitAwaiter EndOfFrame() { return {WaitRequest{WaitKind::EndOfFrame, 0, {}, {}}}; }
WaitAwaiter Until(std::function<bool()> condition) {
  return {WaitRequest{WaitKind::Until, 0, std::move(condition), {}}};
}
WaitAwaiter While(std::function<bool()> condition) {
  // Stored as an Until with the condition negated, so no separate wait kind is needed.
  return {WaitRequest{WaitKind::Until, 0, [c = std::move(condition)] { return !c(); }, {}}};
}

}  // namespace bay
