/*
 * Collects the workloads that register themselves during static initialisation, then runs those
 * the command line selects by workload or figure name, or all of them without arguments. Each run
 * prints its figures as they are reported.
 */
#include <algorithm>
#include <cstdio>

#include "bench.h"
#include "platform/core/log.h"

namespace bay {

void BenchReport::Figure(const std::string& name, double value) {
  figures.emplace_back(name, value);
  std::printf("%s %.4g\n", name.c_str(), value);
  std::fflush(stdout);
}

BenchWorkload::BenchWorkload(std::string n, std::vector<std::string> f, std::function<void(BenchReport&)> r)
    : name(std::move(n)), figures(std::move(f)), run(std::move(r)) {
  // The list keeps a bare pointer, so a workload must outlive every use of the list.
  BenchWorkloads().push_back(this);
}

std::vector<BenchWorkload*>& BenchWorkloads() {
  // Built on first call, so registration works whichever source file's statics are initialised
  // first.
  static std::vector<BenchWorkload*> list;
  return list;
}

double MedianMs(int iterations, int warmup, const std::function<void()>& body) {
  for (int i = 0; i < warmup; ++i) body();
  std::vector<double> times;
  for (int i = 0; i < iterations; ++i) {
    auto t0 = std::chrono::steady_clock::now();
    body();
    auto t1 = std::chrono::steady_clock::now();
    times.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
  }
  std::sort(times.begin(), times.end());
  // With an even count this is the upper middle value: 200 samples give index 100.
  return times.empty() ? 0.0 : times[times.size() / 2];
}

}  // namespace bay

int main(int argc, char** argv) {
  using namespace bay;
  Log::SetFilter(LogLevel::Warning);
  std::vector<std::string> wanted(argv + 1, argv + argc);
  auto workloads = BenchWorkloads();
  // Registration order across source files is unspecified; sorting this copy by name makes the run
  // order repeatable.
  std::sort(workloads.begin(), workloads.end(), [](auto* a, auto* b) { return a->name < b->name; });
  int ran = 0;
  for (BenchWorkload* w : workloads) {
    bool match = wanted.empty();
    for (auto& name : wanted)
      if (name == w->name || std::find(w->figures.begin(), w->figures.end(), name) != w->figures.end()) match = true;
    if (!match) continue;
    BenchReport report;
    w->run(report);
    ++ran;
  }
  if (ran == 0) {
    std::fprintf(stderr, "no workload matches; known:");
    for (BenchWorkload* w : workloads) std::fprintf(stderr, " %s", w->name.c_str());
    std::fprintf(stderr, "\n");
    return 1;
  }
  return 0;
}
