#include "platform/system/memory.h"

#include <malloc.h>

#if defined(__SANITIZE_ADDRESS__)
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

#include "platform/core/time.h"

namespace bay {

int64_t Memory::UsedHeapBytes() {
  if (setBytes >= 0) return setBytes;
  // The allocator counts by walking every free block it holds, which in a busy scene costs a good part of a
  // frame; the count is kept for a short while instead of being taken at every frame.
  const double now = Time::RealNow();
  if (heapReadAt < 0 || now < heapReadAt || now - heapReadAt >= kHeapReadPeriod) {
#if defined(__SANITIZE_ADDRESS__)
    // The checking build hands every block out from its own allocator, which the plain one knows nothing of.
    heapBytes = static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    struct mallinfo2 info = mallinfo2();
    heapBytes = static_cast<int64_t>(info.uordblks + info.hblkhd);
#endif
    heapReadAt = now;
  }
  return heapBytes;
}

void Memory::SetUsedHeapBytes(int64_t bytes) {
  setBytes = bytes;
  heapReadAt = -1;
}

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
  heapReadAt = -1;
  fullCollections = incrementalCollections = assetUnloads = 0;
  lastBudget = 0;
}

}  // namespace bay
