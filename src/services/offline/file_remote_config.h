#pragma once
/// A local remote-configuration service: a fetch reads a flat JSON object of keys from a file a moment later;
/// values are kept as texts and read as bool, double or string. A missing file fails the fetch with an error, a
/// malformed one as invalid. Tests can script a throttled or a cancelled fetch.

#include <map>
#include <string>

#include "platform/sdk/remote_values.h"

namespace bay {

class OfflineScheduler;

class FileRemoteConfig : public RemoteValues {
 public:
  static constexpr float kFetchSeconds = 0.2f;  ///< Real time a fetch takes (s).

  FileRemoteConfig(OfflineScheduler& scheduler, std::string path);
  void Fetch(std::function<void(FetchEnd)> done) override;
  bool Activate() override;
  FetchInfo Info() const override { return info; }
  bool Has(const std::string& key) const override;
  std::vector<std::string> Keys() const override;
  bool GetBool(const std::string& key, bool fallback) const override;
  double GetDouble(const std::string& key, double fallback) const override;
  std::string GetString(const std::string& key, const std::string& fallback) const override;

  /// Reads a JSON object text into texts by key; false when it is not one.
  static bool ParseValues(const std::string& text, std::map<std::string, std::string>& out);
  int64_t throttleUntilMs = 0;  ///< Above the wall clock, the next fetch is refused as throttled until then.
  bool cancelNextFetch = false;

 private:
  const std::string* Find(const std::string& key) const;
  OfflineScheduler& scheduler;
  std::string path;
  std::map<std::string, std::string> defaults, fetched, active;
  bool hasFetched = false;
  FetchInfo info;
  int fetches = 0;
};

}  // namespace bay
