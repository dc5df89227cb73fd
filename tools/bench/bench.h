#pragma once
/// Named workloads for `bench`: each prints `name value` lines. Add one by defining a `BenchWorkload` at file scope.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace bay {

class BenchReport {
 public:
  void Figure(const std::string& name, double value);
  const std::vector<std::pair<std::string, double>>& Figures() const { return figures; }

 private:
  std::vector<std::pair<std::string, double>> figures;
};

struct BenchWorkload {
  /// `figures` are the names it reports; `bench NAME` runs the workloads that report NAME.
  BenchWorkload(std::string name, std::vector<std::string> figures, std::function<void(BenchReport&)> run);
  std::string name;
  std::vector<std::string> figures;
  std::function<void(BenchReport&)> run;
};

std::vector<BenchWorkload*>& BenchWorkloads();

/// Median of the per-iteration times in milliseconds, after `warmup` untimed iterations.
double MedianMs(int iterations, int warmup, const std::function<void()>& body);

}  // namespace bay
