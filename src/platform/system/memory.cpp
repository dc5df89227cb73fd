#include "platform/system/memory.h"

#include <malloc.h>

namespace bay {

int64_t Memory::UsedHeapBytes() {
  if (setBytes >= 0) return setBytes;
  struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

void Memory::SetUsedHeapBytes(int64_t bytes) { setBytes = bytes; }

void Memory::Collect(int) { ++fullCollections; }

void Memory::CollectIncremental(uint64_t nanoseconds) {
  ++incrementalCollections;
  lastBudget = nanoseconds;
}

void Memory::UnloadUnusedAssets() { ++assetUnloads; }

void Memory::ReleaseFreedPages() { malloc_trim(0); }

void Memory::Reset() {
  automatic = true;
  timeSliceNs = kDefaultIncrementalTimeSliceNs;
  setBytes = -1;
  fullCollections = incrementalCollections = assetUnloads = 0;
  lastBudget = 0;
}

}  // namespace bay
