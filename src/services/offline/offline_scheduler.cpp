/*
 * Keeps a queue of delayed actions that the engine's end-of-frame step, or RunAllNow, takes out
 * and runs in order of due time. Each entry carries its frame and a running number, which hold
 * back same-frame answers and settle ties.
 */
#include "services/offline/offline_scheduler.h"

#include <algorithm>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace bay {

void OfflineScheduler::After(float realSeconds, std::function<void()> action) {
  entries.push_back({Time::RealNow() + std::max(0.0f, realSeconds), Time::FrameCount(), sequence++, std::move(action)});
}

void OfflineScheduler::OnEndFrame() {
  // Due entries leave the queue before any of them runs, because an action may call After and so
  // change `entries` during the loop.
  std::vector<Entry> due;
  double now = Time::RealNow();
  int64_t frame = Time::FrameCount();
  for (auto it = entries.begin(); it != entries.end();) {
    // The frame test holds back even a zero delay: queued in frame 7, it runs at the end of frame
    // 8 at the earliest.
    if (it->due <= now + 1e-9 && it->frame < frame) {
      due.push_back(std::move(*it));
      it = entries.erase(it);
    } else {
      ++it;
    }
  }
  Run(due);
}

void OfflineScheduler::RunAllNow() {
  std::vector<Entry> due;
  // Actions queued while these run land in the emptied queue and wait for a later frame.
  due.swap(entries);
  Run(due);
}

void OfflineScheduler::Run(std::vector<Entry>& due) {
  std::stable_sort(due.begin(), due.end(), [](const Entry& a, const Entry& b) {
    return a.due != b.due ? a.due < b.due : a.sequence < b.sequence;
  });
  for (auto& e : due) {
    // One answer that throws a standard exception is logged, and the rest still run.
    try {
      e.action();
    } catch (const std::exception& ex) {
      Log::Error("a service answer failed: {}", ex.what());
    }
  }
}

}  // namespace bay
