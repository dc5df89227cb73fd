#pragma once
/// Runs the local service stand-ins' answers on the main thread, in real time, never inside the call that asked:
/// an answer queued in a frame runs at the end of a later frame once its delay has passed.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/engine.h"

namespace bay {

class OfflineScheduler : public EngineModule {
 public:
  void OnEndFrame() override;

  /// Runs `action` at the end of the first later frame at least `realSeconds` after now.
  void After(float realSeconds, std::function<void()> action);
  size_t Pending() const { return entries.size(); }
  /// Runs every queued answer at once, in the order they fall due: for a start that needs the answers before its
  /// first frame.
  void RunAllNow();
  void Clear() { entries.clear(); }

 private:
  struct Entry {
    double due;
    int64_t frame;
    uint64_t sequence;
    std::function<void()> action;
  };
  static void Run(std::vector<Entry>& due);
  std::vector<Entry> entries;
  uint64_t sequence = 0;
};

}  // namespace bay
