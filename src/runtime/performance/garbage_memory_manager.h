#pragma once

#include <cstdint>

#include "platform/core/component.h"

namespace bay {

/// Switches automatic collection off and collects in small incremental steps once 8 MiB more is in use than after
/// the last freeing collection, and fully above 128 MiB, so play sees no long collection pauses.
class GarbageMemoryManager : public Component {
 public:
  static constexpr int64_t kCollectAfterAllocating = 8388608;  ///< Bytes.
  static constexpr int64_t kHighWater = 134217728;             ///< Bytes.

  void OnStart();
  void OnFrame();

 private:
  int64_t lastFrameMemory = 0;
  int64_t nextCollectAt = 0;
};

/// Tells whether the device has enough memory; scenes bind `CheckDeviceRam`.
class CheckRAM : public Component {
 public:
  int minRAMRequired = 2048;  ///< MB.
  bool highEndDevice = false;
  void CheckDeviceRam();
};

/// Collects garbage and unloads unused assets when its scene starts.
class ClearGC : public Component {
 public:
  void OnStart();
};

}  // namespace bay
