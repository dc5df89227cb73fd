#pragma once
/// The remote configuration service the game calls: defaults, a fetch, activation, and typed values by key. Values
/// are read only from what was last activated (or the defaults), so a fetch never changes a value mid-frame.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace bay {

enum class FetchStatus { NotFetched, Pending, Success, Failure };
/// How a fetch request itself ended, apart from what the service records about the last fetch.
enum class FetchEnd { Completed, Faulted, Canceled };
enum class FetchFailure { None, Error, Throttled, Invalid };

/// What the service knows of its last fetch.
struct FetchInfo {
  FetchStatus lastFetchStatus = FetchStatus::NotFetched;
  FetchFailure failure = FetchFailure::None;
  int64_t fetchTimeMs = 0;       ///< Wall clock of the last successful fetch (ms since the epoch).
  int64_t throttledUntilMs = 0;  ///< With a throttled failure: when fetching is allowed again.
};

class RemoteValues {
 public:
  virtual ~RemoteValues() = default;
  /// Fetches values; `done` runs on the main thread in a later frame.
  virtual void Fetch(std::function<void(FetchEnd)> done) = 0;
  /// Makes the fetched values current; false when nothing new was fetched.
  virtual bool Activate() = 0;
  virtual FetchInfo Info() const = 0;

  virtual bool Has(const std::string& key) const = 0;
  virtual std::vector<std::string> Keys() const = 0;
  /// Typed reads of the text a key holds; a missing key or unreadable text gives the fallback.
  virtual bool GetBool(const std::string& key, bool fallback = false) const = 0;
  virtual double GetDouble(const std::string& key, double fallback = 0) const = 0;
  virtual std::string GetString(const std::string& key, const std::string& fallback = "") const = 0;
};

}  // namespace bay
