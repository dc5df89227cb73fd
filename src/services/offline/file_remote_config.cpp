/*
 * Serves configuration values from a local file through the same two steps as a remote service.
 * `Fetch` schedules a read and puts the parsed values in a waiting set; `Activate` moves that set
 * into use, and until then the getters keep answering from the old one. Lookups try the active
 * values first and then the defaults, and the typed getters convert the stored text on each call.
 */
#include "services/offline/file_remote_config.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "runtime/profile/json_value.h"
#include "services/offline/offline_scheduler.h"

namespace bay {

FileRemoteConfig::FileRemoteConfig(OfflineScheduler& s, std::string p) : scheduler(s), path(std::move(p)) {}

// Adds to `out` without clearing it, so keys already there survive unless the text names them.
// Integers become plain digits, booleans "true" or "false", and anything else that is not a
// string, such as a fraction, null or an array, is kept as its JSON text.
bool FileRemoteConfig::ParseValues(const std::string& text, std::map<std::string, std::string>& out) {
  JsonValue root;
  try {
    root = json::Parse(text);
  } catch (const std::exception& e) {
    Log::Warning("remote values are malformed: {}", e.what());
    return false;
  }
  if (!root.IsObject()) {
    Log::Warning("remote values are not an object");
    return false;
  }
  for (auto& [key, value] : root.Members()) {
    if (value.IsString())
      out[key] = value.AsString();
    else if (value.IsBool())
      out[key] = value.AsBool() ? "true" : "false";
    else if (value.IsNumber() && value.GetKind() == JsonValue::Kind::Integer)
      out[key] = std::to_string(value.AsInteger());
    else
      out[key] = json::Write(value);
  }
  return true;
}

void FileRemoteConfig::Fetch(std::function<void(FetchEnd)> done) {
  ++fetches;
  info.lastFetchStatus = FetchStatus::Pending;
  // The callback uses `this` when the delay is over, so the object must still be alive then. The
  // file is opened at that moment too, not when the fetch is requested.
  scheduler.After(kFetchSeconds, [this, done] {
    auto finish = [&](FetchEnd end, FetchFailure failure) {
      // `info` is updated before `done` runs, so the caller can read the outcome from `Info()`
      // inside its callback.
      info.lastFetchStatus = failure == FetchFailure::None ? FetchStatus::Success : FetchStatus::Failure;
      info.failure = failure;
      if (done) done(end);
    };
    // The flag is used up by one fetch and is tested before the throttle, so a cancelled fetch is
    // reported as such even while throttled.
    if (cancelNextFetch) {
      cancelNextFetch = false;
      return finish(FetchEnd::Canceled, FetchFailure::Error);
    }
    if (throttleUntilMs > WallClock::NowMs()) {
      info.throttledUntilMs = throttleUntilMs;
      return finish(FetchEnd::Faulted, FetchFailure::Throttled);
    }
    std::ifstream in(path);
    if (!in) return finish(FetchEnd::Faulted, FetchFailure::Error);
    std::stringstream text;
    text << in.rdbuf();
    // Parsing goes into a local map, so a malformed file leaves an earlier fetched set intact and
    // still ready to activate.
    std::map<std::string, std::string> values;
    if (!ParseValues(text.str(), values)) return finish(FetchEnd::Faulted, FetchFailure::Invalid);
    fetched = std::move(values);
    hasFetched = true;
    info.fetchTimeMs = WallClock::NowMs();
    finish(FetchEnd::Completed, FetchFailure::None);
  });
}

// Replaces the active set as a whole: a key missing from the new file is no longer active. A
// second call returns false until another fetch succeeds.
bool FileRemoteConfig::Activate() {
  if (!hasFetched) return false;
  active = fetched;
  hasFetched = false;
  return true;
}

const std::string* FileRemoteConfig::Find(const std::string& key) const {
  if (auto it = active.find(key); it != active.end()) return &it->second;
  if (auto it = defaults.find(key); it != defaults.end()) return &it->second;
  return nullptr;
}

bool FileRemoteConfig::Has(const std::string& key) const { return Find(key) != nullptr; }

std::vector<std::string> FileRemoteConfig::Keys() const {
  // The map drops keys found in both sets and gives the result in sorted order.
  std::map<std::string, bool> all;
  for (auto& [k, v] : defaults) all[k] = true;
  for (auto& [k, v] : active) all[k] = true;
  std::vector<std::string> keys;
  for (auto& [k, v] : all) keys.push_back(k);
  return keys;
}

bool FileRemoteConfig::GetBool(const std::string& key, bool fallback) const {
  const std::string* v = Find(key);
  if (!v) return fallback;
  if (*v == "true" || *v == "1") return true;
  if (*v == "false" || *v == "0") return false;
  return fallback;
}

double FileRemoteConfig::GetDouble(const std::string& key, double fallback) const {
  const std::string* v = Find(key);
  // An empty text needs its own test: `strtod` would consume nothing, leave `end` on the
  // terminator and pass for a valid 0.
  if (!v || v->empty()) return fallback;
  char* end = nullptr;
  double d = std::strtod(v->c_str(), &end);
  // The whole text must be a number: "1.5" gives 1.5, while "1.5s" gives the fallback.
  return end && *end == '\0' ? d : fallback;
}

std::string FileRemoteConfig::GetString(const std::string& key, const std::string& fallback) const {
  const std::string* v = Find(key);
  return v ? *v : fallback;
}

}  // namespace bay
