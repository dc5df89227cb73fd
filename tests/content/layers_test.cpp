/*
 * Pins down the layer table from three sides: the numbers and names, the pairwise collision rules,
 * and the masks and tags. The first test fixes names to numbers both ways, the second walks the
 * whole matrix and then the rows with exact rules, and the third checks mask bits and tag
 * uniqueness. The tests share no state, so each can run alone.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/layers.h"

namespace bay {
namespace {

using namespace layers;

TEST(Layers, NumbersTheRulesRelyOnCarryTheirNames) {
  const std::pair<int, const char*> fixed[] = {{4, "Water"},       {8, "Terrain"},  {12, "SmallDynamic"},
                                               {13, "BigDynamic"}, {21, "MiniMap"}, {30, "Skyline"}};
  for (auto [number, name] : fixed) {
    EXPECT_EQ(LayerName(number), name);
    EXPECT_EQ(LayerNumber(name), number);
  }
  for (const char* name :
       {"Character", "AmbiantSound", "TrafficPseudoObstacles", "CollisionSensor", "SimpleStaticObject"})
    EXPECT_GE(LayerNumber(name), 0) << name;
  EXPECT_EQ(LayerNumber("NoSuchLayer"), -1);
  std::set<int> numbers;
  std::set<std::string_view> names;
  for (const LayerInfo& l : AllLayers()) {
    // The insert reports false for a value already held, so a number or name used twice fails
    // here.
    EXPECT_TRUE(numbers.insert(l.number).second) << l.number;
    EXPECT_TRUE(names.insert(l.name).second) << l.name;
    EXPECT_LT(l.number, kLayerCount);
  }
}

TEST(Layers, MatrixIsSymmetricAndKeepsTheRulesApart) {
  int calls = 0;
  ApplyCollisionMatrix([&](int a, int b, bool collide) {
    ++calls;
    EXPECT_LE(a, b);
    // The arguments are swapped against the callback's order, so this compares each pair with its
    // mirror image.
    EXPECT_EQ(collide, Collides(b, a));
  });
  // One call per unordered pair, a layer with itself included: 32 layers would give 32 * 33 / 2 =
  // 528.
  EXPECT_EQ(calls, kLayerCount * (kLayerCount + 1) / 2);
  for (int other = 0; other < kLayerCount; ++other) {
    EXPECT_FALSE(Collides(kMiniMap, other)) << other;
    EXPECT_FALSE(Collides(kCameraOnly, other)) << "only the camera's casts meet it: " << other;
    // Comparing against the condition fixes the whole row: the named partner must collide and
    // every other layer must not.
    EXPECT_EQ(Collides(kOverhead, other), other == kCharacter) << "an awning holds people only: " << other;
    EXPECT_EQ(Collides(kAmbientSound, other), other == kPlayerSensor) << other;
    EXPECT_EQ(Collides(kTrafficPseudoObstacles, other), other == kTrafficSensor) << other;
    EXPECT_EQ(Collides(kBoatSurface, other), other == kBoatWheel) << other;
    EXPECT_EQ(Collides(kKickSensor, other), other == kCharacter || other == kSmallDynamic || other == kBigDynamic)
        << "the kick meets people, loose things and vehicles: " << other;
  }
  for (int sensed : {kTerrain, kWater, kSightTrigger, kSimpleStaticObject})
    EXPECT_FALSE(Collides(kCollisionSensor, sensed));
  EXPECT_TRUE(Collides(kCollisionSensor, kCharacter));
  for (int seen : {kCharacter, kBigDynamic, kTrafficPseudoObstacles}) EXPECT_TRUE(Collides(kTrafficSensor, seen));
  EXPECT_FALSE(Collides(kTrafficSensor, kTerrain));
  EXPECT_TRUE(Collides(kCharacter, kTerrain));
  EXPECT_TRUE(Collides(kBigDynamic, kSmallDynamic));
  EXPECT_FALSE(Collides(kCharacter, kBoatSurface));
  EXPECT_FALSE(Collides(kBigDynamic, kBoatSurface)) << "a car driven into the sea sinks";
  EXPECT_TRUE(Collides(kBoatWheel, kTerrain)) << "a boat runs aground";
  // Numbers outside the table must answer false.
  EXPECT_FALSE(Collides(-1, kTerrain));
  EXPECT_FALSE(Collides(kTerrain, 32));
}

TEST(Layers, MasksAndTags) {
  EXPECT_EQ(Mask({kWater, kTerrain}), (1u << 4) | (1u << 8));
  EXPECT_FALSE(kGroundMask & (1u << kCharacter));  // Ground probes must not see people (it also blocks sight).
  EXPECT_TRUE(kSurfaceMask & (1u << kWater));
  std::set<std::string_view> tags(tags::AllTags().begin(), tags::AllTags().end());
  // The set drops repeats, so equal sizes mean no tag is listed twice.
  EXPECT_EQ(tags.size(), tags::AllTags().size());
  EXPECT_TRUE(tags.count("Player") && tags.count("Robot") && tags.count("GunPickUp"));
}

}  // namespace
}  // namespace bay
