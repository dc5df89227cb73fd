/*
 * Checks the weighted prefab mixes behind traffic: scaling weights to percentages, blending
 * several mixes, drawing at random and choosing a driver for a vehicle. The fixture makes three
 * objects named A, B and C, `Mix` builds a distribution from them, and `Weights` turns one back
 * into a map from name to weight, so a whole result is compared at once. The random generators
 * have fixed seeds, so the draws repeat from run to run.
 */
#include <gtest/gtest.h>

#include <map>

#include "../runtime/runtime_fixture.h"
#include "platform/core/random.h"
#include "population/traffic/prefab_distribution.h"
#include "population/traffic/vehicle_drivers_weight.h"
#include "vehicles/driver/dummy_driver.h"

namespace bay {
namespace {

class Distributions : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    a = &SceneObject::Create("A");
    b = &SceneObject::Create("B");
    c = &SceneObject::Create("C");
  }
  // Keeps the weights as given, unscaled and in order, zeros included; the tests of degenerate
  // mixes and of the last entry rely on that.
  PrefabDistribution Mix(std::initializer_list<std::pair<SceneObject*, float>> entries) {
    PrefabDistribution d;
    for (auto [o, w] : entries) d.Chances.push_back({Ref<SceneObject>(o), w});
    return d;
  }
  // Keyed by name, so two entries with the same name would show only the later weight.
  static std::map<std::string, float> Weights(const PrefabDistribution& d) {
    std::map<std::string, float> out;
    for (auto& ch : d.Chances) out[ch.Prefab->name] = ch.Percent;
    return out;
  }
  SceneObject *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(Distributions, NormaliseSumAndBlendByDistance) {
  using W = std::map<std::string, float>;
  // The sum is 4, so a weight of 1 becomes 25 and 2 becomes 50.
  EXPECT_EQ(Weights(Mix({{a, 1}, {b, 1}, {c, 2}}).Normalize()), (W{{"A", 25}, {"B", 25}, {"C", 50}}));
  // Shares are rounded to two decimals, so three thirds add up to 99.99 and not to 100.
  EXPECT_EQ(Weights(Mix({{a, 1}, {b, 1}, {c, 1}}).Normalize()), (W{{"A", 33.33f}, {"B", 33.33f}, {"C", 33.33f}}));
  // Halves go to the even neighbour: 1/8 of 100 is 12.5 exactly, 3/8 is 37.5.
  EXPECT_EQ(Weights(Mix({{a, 1}, {b, 3}, {c, 4}}).Normalize()), (W{{"A", 12.5f}, {"B", 37.5f}, {"C", 50}}));

  PrefabDistribution ab = Mix({{a, 50}, {b, 50}}), onlyB = Mix({{b, 100}}), onlyA = Mix({{a, 100}});
  // A prefab missing from one mix counts as zero there: A is (50 + 0) / 2 = 25 and B is (50 + 100)
  // / 2 = 75.
  EXPECT_EQ(Weights(PrefabDistribution::AverageDistribution({&ab, &onlyB})), (W{{"A", 25}, {"B", 75}}));
  EXPECT_EQ(Weights(ab), (W{{"A", 50}, {"B", 50}}));  // inputs stay unchanged
  EXPECT_EQ(Weights(PrefabDistribution::AverageDistanceDistribution({{&onlyA, 2}, {&onlyB, 2}})),
            (W{{"A", 50}, {"B", 50}}));
  // The nearer mix weighs more: at distances 1 and 3 it gets three parts of four.
  EXPECT_EQ(Weights(PrefabDistribution::AverageDistanceDistribution({{&onlyA, 1}, {&onlyB, 3}})),
            (W{{"A", 75}, {"B", 25}}));
  EXPECT_EQ(Mix({{a, 1}, {b, 2}}).Normalize().GetStatusForLog(), "33.33% - A\n66.67% - B\n");
}

TEST_F(Distributions, RandomPickFollowsTheWeightsAndHandlesDegenerateMixes) {
  Random random(11);
  PrefabDistribution mix = Mix({{a, 10}, {b, 0}, {c, 30}});
  std::map<SceneObject*, int> counts;
  for (int i = 0; i < 4000; ++i) ++counts[mix.GetRandomPrefab(random)];
  EXPECT_EQ(counts[b], 0);
  // A's share is 10 of 40. Over 4000 draws the standard deviation is about 0.007, so 0.03 leaves
  // more than four of them.
  EXPECT_NEAR(counts[a] / 4000.0, 0.25, 0.03);
  // An empty mix has nothing to give, and the caller gets null.
  EXPECT_EQ(PrefabDistribution().GetRandomPrefab(random), nullptr);
  // All weights zero: the last entry, and normalising leaves the zeros alone instead of dividing by zero.
  PrefabDistribution zero = Mix({{a, 0}, {b, 0}});
  zero.Normalize();
  EXPECT_EQ(zero.Chances[0].Percent, 0);
  EXPECT_EQ(zero.GetRandomPrefab(random), b);
}

TEST_F(Distributions, DriversComeFromTheFirstEntryOfTheirVehicleOrTheDefault) {
  Random random(5);
  SceneObject& taxi = SceneObject::CreateTemplate("Taxi");
  SceneObject& van = SceneObject::CreateTemplate("Van");
  SceneObject& cabbie = SceneObject::CreateTemplate("Cabbie");
  SceneObject& other = SceneObject::CreateTemplate("Other");
  SceneObject& fallback = SceneObject::CreateTemplate("Fallback");
  DummyDriver& cabbieDriver = cabbie.Add<DummyDriver>();
  other.Add<DummyDriver>();
  VehicleDriversWeight weights;
  weights.DefaultDriver = Ref<DummyDriver>(&fallback.Add<DummyDriver>());
  weights.VehicleDistributions = {{Ref<SceneObject>(&taxi), Mix({{&cabbie, 1}})},
                                  {Ref<SceneObject>(&taxi), Mix({{&other, 1}})},  // a second entry is never read
                                  {Ref<SceneObject>(&van), Mix({{a, 1}})}};       // no driver on the template
  // One draw could hit the right driver by luck; ten make it unlikely that a choice between both
  // taxi entries goes unnoticed.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(weights.GetVehicleDriver(taxi, random), &cabbieDriver);
  EXPECT_EQ(weights.GetVehicleDriver(van, random), weights.DefaultDriver.Get());
  // The cabbie has no entry as a vehicle, which is the other way to end at the default driver.
  EXPECT_EQ(weights.GetVehicleDriver(cabbie, random), weights.DefaultDriver.Get());
}

}  // namespace
}  // namespace bay
