/*
 * Draws templates by weight and merges several weighted mixes into one. Weights need no fixed sum,
 * since a draw adds them up anew. The blend by distance scales normalised copies of its inputs and
 * hands them to AverageDistribution, which sums them per template and normalises the result.
 */
#include "population/traffic/prefab_distribution.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/core/random.h"

namespace bay {

namespace {
constexpr double kPercent = 100;
constexpr double kDecimals = 100;  ///< Two decimals.
/// Blended weights below this are dropped, so a far marker leaves no trace.
constexpr float kBlendCutOff = 0.1f;
}  // namespace

SceneObject* PrefabDistribution::GetRandomPrefab() const { return GetRandomPrefab(Random::Shared()); }

SceneObject* PrefabDistribution::GetRandomPrefab(Random& random) const {
  if (Chances.empty()) return nullptr;
  float total = 0;
  for (const Chance& c : Chances) total += c.Percent;
  float r = random.Range(0.0f, total);
  float sum = 0;
  for (const Chance& c : Chances) {
    sum += c.Percent;
    // Strictly greater, so a zero weight is not picked here even at r = 0. With weights 20, 30 and
    // 50, r = 35 passes the sum 20 and stops at 50, the second entry.
    if (sum > r) return c.Prefab.Get();
  }
  // Reached when no running sum exceeds r, as when all weights are zero.
  return Chances.back().Prefab.Get();
}

PrefabDistribution& PrefabDistribution::Normalize() {
  double total = 0;
  for (const Chance& c : Chances) total += c.Percent;
  // A mix of zero weights stays as it is: dividing would make every weight NaN.
  if (total == 0) return *this;
  // Each entry is rounded by itself, so the sum can miss 100: three equal weights become 33.33
  // each, 99.99 together.
  for (Chance& c : Chances)
    c.Percent = static_cast<float>(std::nearbyint(kPercent * c.Percent / total * kDecimals) / kDecimals);
  return *this;
}

std::string PrefabDistribution::GetStatusForLog() const {
  std::string out;
  for (const Chance& c : Chances) {
    SceneObject* prefab = c.Prefab.Get();
    out += fmt::format("{}% - {}\n", c.Percent, prefab ? prefab->name : std::string("null"));
  }
  return out;
}

PrefabDistribution PrefabDistribution::AverageDistribution(
    const std::vector<const PrefabDistribution*>& distributions) {
  PrefabDistribution result;
  for (const PrefabDistribution* d : distributions) {
    for (const Chance& c : d->Chances) {
      bool merged = false;
      for (Chance& r : result.Chances) {
        if (r.Prefab.Get() == c.Prefab.Get()) {
          r.Percent += c.Percent;
          merged = true;
          break;
        }
      }
      if (!merged) result.Chances.push_back(c);
    }
  }
  // Normalize returns a reference, so without the move the list would be copied.
  return std::move(result.Normalize());
}

PrefabDistribution PrefabDistribution::AverageDistanceDistribution(
    const std::vector<std::pair<const PrefabDistribution*, float>>& distributionToDistance) {
  float inverseSum = 0;
  for (const auto& [d, distance] : distributionToDistance) inverseSum += 1 / distance;
  std::vector<PrefabDistribution> copies;
  copies.reserve(distributionToDistance.size());
  for (const auto& [d, distance] : distributionToDistance) {
    PrefabDistribution copy = *d;
    // Brings the inputs to about equal totals, so that distance and not the size of the raw
    // weights sets their shares.
    copy.Normalize();
    for (Chance& c : copy.Chances) {
      // Distances must be above zero. Distances 10 and 30 give shares of 0.75 and 0.25.
      c.Percent *= (1 / distance) / inverseSum;
      if (c.Percent < kBlendCutOff) c.Percent = 0;
    }
    copies.push_back(std::move(copy));
  }
  std::vector<const PrefabDistribution*> inputs;
  // Pointers are taken only once copies is complete, as growth of the vector could move its
  // elements.
  for (const PrefabDistribution& c : copies) inputs.push_back(&c);
  return AverageDistribution(inputs);
}

}  // namespace bay
