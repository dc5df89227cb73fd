/*
 * Takes over garbage collection from the runtime, checking the used heap each frame to choose
 * between no collection, an incremental step and a full one.
 */
#include "runtime/performance/garbage_memory_manager.h"

#include "platform/core/log.h"
#include "platform/system/memory.h"
#include "platform/system/system_info.h"

namespace bay {

namespace {
constexpr uint64_t kNanosecondsPerMillisecond = 1000000;
}

void GarbageMemoryManager::OnStart() { Memory::SetAutomaticCollection(false); }

void GarbageMemoryManager::OnFrame() {
  int64_t mem = Memory::UsedHeapBytes();
  // A fall in use means memory was freed, so the next threshold is counted from there: a drop from
  // 60 to 40 MiB sets it to 48. Until the first drop it is 0, so each frame collects.
  if (mem < lastFrameMemory) nextCollectAt = mem + kCollectAfterAllocating;
  if (mem > kHighWater)
    Memory::Collect(0);
  else if (mem >= nextCollectAt)
    Memory::CollectIncremental(Memory::IncrementalTimeSliceNs() / kNanosecondsPerMillisecond);
  lastFrameMemory = mem;
}

void CheckRAM::CheckDeviceRam() {
  int memory = SystemInfo::SystemMemoryMb();
  if (memory < minRAMRequired)
    Log::Info("Device does not meet the minimum RAM requirements.");
  else
    Log::Info("Device has sufficient RAM.");
  highEndDevice = memory >= minRAMRequired;
}

void ClearGC::OnStart() {
  Memory::Collect(0);
  Memory::UnloadUnusedAssets();
}

}  // namespace bay
