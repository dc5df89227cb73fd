#pragma once
/// The game's view of the heap: bytes in use and the collector's switches. Native code has no collector, so the
/// collection requests only count; they exist so that the game's memory pacing runs unchanged.

#include <cstdint>

namespace bay {

class Memory {
 public:
  static constexpr uint64_t kDefaultIncrementalTimeSliceNs = 3000000;  ///< 3 ms.

  /// Seconds of real time for which one count of the allocator's bytes in use stands.
  static constexpr double kHeapReadPeriod = 0.25;

  /// Bytes of heap in use by the process (0 when the allocator cannot tell), as the allocator counted them at most
  /// `kHeapReadPeriod` ago; a set value wins.
  static int64_t UsedHeapBytes();
  static void SetUsedHeapBytes(int64_t bytes);  ///< Tests and tools; below 0 reads the allocator again.

  static bool AutomaticCollection() { return automatic; }
  static void SetAutomaticCollection(bool on) { automatic = on; }
  static uint64_t IncrementalTimeSliceNs() { return timeSliceNs; }
  static void Collect(int generation = 0);
  static void CollectIncremental(uint64_t nanoseconds);
  static void UnloadUnusedAssets();
  /// Hands the heap's free pages back to the system. The allocator otherwise keeps what a process once held, so
  /// its resident size stays at the largest scene it ever had.
  static void ReleaseFreedPages();

  static int FullCollections() { return fullCollections; }
  static int IncrementalCollections() { return incrementalCollections; }
  static uint64_t LastIncrementalBudgetNs() { return lastBudget; }
  static void Reset();

 private:
  static inline bool automatic = true;
  static inline uint64_t timeSliceNs = kDefaultIncrementalTimeSliceNs;
  static inline int64_t setBytes = -1;
  static inline int64_t heapBytes = 0;
  static inline double heapReadAt = -1;  ///< `Time::RealNow()` of the last count; below 0, none yet.
  static inline int fullCollections = 0;
  static inline int incrementalCollections = 0;
  static inline uint64_t lastBudget = 0;
  static inline int assetUnloads = 0;
};

}  // namespace bay
