#pragma once
/// Live resources of one kind (meshes, textures) and the bytes they hold: a long game that keeps making them, or
/// keeps copies it no longer needs, shows here.

#include <atomic>
#include <cstdint>

namespace bay {

struct ResourceTotals {
  int64_t count = 0;
  int64_t bytes = 0;  ///< The CPU copies and the uploaded buffers together.
};

class ResourceTally {
 public:
  ResourceTotals Live() const { return {count.load(), bytes.load()}; }

  /// One resource's place in its tally: counted while it lives, with the bytes it last reported.
  class Entry {
   public:
    explicit Entry(ResourceTally& kind) : kind(kind) { ++kind.count; }
    ~Entry() {
      Set(0, 0);
      --kind.count;
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    void Set(int64_t cpuBytes, int64_t uploadedBytes) {
      kind.bytes += cpuBytes + uploadedBytes - cpu - uploaded;
      cpu = cpuBytes;
      uploaded = uploadedBytes;
    }
    int64_t Cpu() const { return cpu; }
    int64_t Uploaded() const { return uploaded; }

   private:
    ResourceTally& kind;
    int64_t cpu = 0, uploaded = 0;
  };

 private:
  std::atomic<int64_t> count{0};
  std::atomic<int64_t> bytes{0};
};

}  // namespace bay
