/*
 * Keeps a list of callbacks per object id and runs it once, just before that object returns to its
 * pool. Adding skips a callback already listed, and each run empties the list first.
 */
#include "runtime/pools/pool_event_processor.h"

#include <exception>

#include "platform/core/log.h"
#include "platform/core/scene_object.h"

namespace bay {

void PoolEventProcessor::AddBeforeReturnToPoolEvent(const SceneObject& object, PoolEvent event) {
  auto& list = beforeReturnToPoolEvent[object.Id()];
  for (const PoolEvent& e : list)
    if (e.SameAs(event)) return;
  list.push_back(std::move(event));
}

void PoolEventProcessor::InvokeBeforeReturnToPoolEvents(SceneObject& object) {
  auto found = beforeReturnToPoolEvent.find(object.Id());
  if (found == beforeReturnToPoolEvent.end()) return;
  // A callback may add callbacks for the next return; those must not run now nor be wiped.
  std::vector<PoolEvent> run;
  run.swap(found->second);
  for (auto it = run.rbegin(); it != run.rend(); ++it) {
    if (!it->call) continue;
    // A callback whose owner is gone is skipped; one without an owner id runs regardless.
    if (!it->ownerId.IsNone() && !ObjectRegistry::Resolve(it->ownerId)) continue;
    try {
      it->call(object);
    } catch (const std::exception& e) {
      // Logged and swallowed, so the remaining callbacks still run and the return goes on.
      Log::Error("{}\n{}", e.what(), object.Path());
    }
  }
}

}  // namespace bay
