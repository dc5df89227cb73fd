/*
 * `Run` and `OnFrame` share one locked deque: posts go in at the back and each frame takes from
 * the front. An action posted by a running action can still run in the same frame if
 * `RunsPerFrame` is not used up.
 */
#include "runtime/threading/main_thread_executer.h"

#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace bay {

void MainThreadExecuter::OnCreate() {
  if (instance) {
    SceneObject::Destroy(Owner());
    return;
  }
  if (!Owner().Parent()) SceneManager::KeepAcrossLoads(Owner());
  instance = this;
  registered = true;
}

void MainThreadExecuter::OnDestroy() {
  // A rejected copy never sets `registered`, so destroying it leaves the first copy's registration
  // in place.
  if (registered && instance.Get() == this) instance = nullptr;
}

void MainThreadExecuter::Run(Runnable action) {
  std::lock_guard guard(lock);
  runnables.push_back(std::move(action));
}

size_t MainThreadExecuter::Pending() const {
  std::lock_guard guard(lock);
  return runnables.size();
}

void MainThreadExecuter::OnFrame() {
  for (int i = 0; i < RunsPerFrame; ++i) {
    Runnable action;
    {
      std::lock_guard guard(lock);
      if (runnables.empty()) return;
      action = std::move(runnables.front());
      runnables.pop_front();
    }
    // Outside the lock, so an action may post another; a throw ends this frame's draining.
    if (action) action();
  }
}

}  // namespace bay
