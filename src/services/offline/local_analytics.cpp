/*
 * Records events in memory and, when a folder was given, also writes them to disk. An event is
 * stored in memory first, so it counts even if the file cannot be opened. While the service is
 * switched off, events are dropped from both.
 */
#include "services/offline/local_analytics.h"

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/core/wall_clock.h"
#include "runtime/profile/json_value.h"

namespace bay {

LocalAnalytics::LocalAnalytics(std::string folder)
    : path(folder.empty() ? "" : (std::filesystem::path(folder) / kFileName).string()) {}

int LocalAnalytics::Count(std::string_view name) const {
  int n = 0;
  for (auto& e : events)
    if (e.name == name) ++n;
  return n;
}

void LocalAnalytics::LogEvent(std::string_view name, std::span<const AnalyticsParameter> parameters) {
  if (!available) return;
  events.push_back({std::string(name), {parameters.begin(), parameters.end()}});
  if (path.empty()) return;
  // Parameters are written as an array of pairs, such as [["level",3],["mode","hard"]], which
  // keeps their order and any repeated names.
  std::string line =
      fmt::format("{{\"time\":{},\"event\":{},\"parameters\":[", WallClock::NowMs(), json::QuoteText(name));
  for (size_t i = 0; i < parameters.size(); ++i) {
    const AnalyticsParameter& p = parameters[i];
    std::string value;
    if (auto* n = std::get_if<int64_t>(&p.value))
      value = fmt::format("{}", *n);
    else if (auto* d = std::get_if<double>(&p.value))
      value = json::FormatDouble(*d);
    else
      value = json::QuoteText(std::get<std::string>(p.value));
    line += fmt::format("{}[{},{}]", i ? "," : "", json::QuoteText(p.name), value);
  }
  line += "]}\n";
  // Opened in append mode for each event, so earlier lines stay and the line is flushed when the
  // stream closes on return.
  std::ofstream out(path, std::ios::app);
  if (out) out << line;
}

}  // namespace bay
