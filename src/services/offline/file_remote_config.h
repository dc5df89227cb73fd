#pragma once
/// A local remote-configuration service: a fetch reads a flat JSON object of keys from a file a moment later;
/// values are kept as texts and read as bool, double or string. A missing or malformed file fails the fetch.

#include <map>
#include <string>

#include "platform/sdk/remote_config.h"

namespace bay {

class OfflineScheduler;

class FileRemoteConfig : public RemoteConfig {
 public:
  static constexpr float kFetchSeconds = 0.2f;  ///< Real time a fetch takes (s).

  FileRemoteConfig(OfflineScheduler& scheduler, std::string path);
  void SetDefaults(const std::map<std::string, std::string>& defaults) override { this->defaults = defaults; }
  void Fetch(std::function<void(bool success)> done) override;
  bool Activate() override;
  FetchStatus LastFetchStatus() const override { return status; }
  bool Has(const std::string& key) const override;
  std::vector<std::string> Keys() const override;
  bool GetBool(const std::string& key, bool fallback) const override;
  double GetDouble(const std::string& key, double fallback) const override;
  std::string GetString(const std::string& key, const std::string& fallback) const override;

  /// Reads a JSON object text into texts by key; false when it is not one.
  static bool ParseValues(const std::string& text, std::map<std::string, std::string>& out);
  int FetchCount() const { return fetches; }

 private:
  const std::string* Find(const std::string& key) const;
  OfflineScheduler& scheduler;
  std::string path;
  std::map<std::string, std::string> defaults, fetched, active;
  bool hasFetched = false;
  FetchStatus status = FetchStatus::NotFetched;
  int fetches = 0;
};

}  // namespace bay
