/*
 * Checks the text form of a road map: the exact output, reading it back, tolerance for other
 * layouts, refusal of malformed input, and very deep nesting. A point is written in full where the
 * depth-first walk first meets it, often inside another point's edge, and as a reference to its
 * label elsewhere. The reader has to join both into one point, so the tests compare link
 * addresses. `TwoWay` gives the smallest map with a cycle, and also the old content that a failed
 * read has to clear.
 */
#include <gtest/gtest.h>

#include <string>

#include "population/roads/road_map_text.h"

namespace bay {
namespace {

/// Two points joined both ways, as the baker writes them.
RoadMap TwoWay() {
  RoadMap map;
  RoadPoint& a = map.Add();
  // Links hold addresses, so the first point must stay where it is when the second is added.
  RoadPoint& b = map.Add();
  a.Point = {0, 0, 0};
  b.Point = {10, 0, 0};
  // The speed limits keep their default, which the text shows as the largest float.
  a.LineCount = b.LineCount = 1;
  a.RoadLinks.push_back({&b, 0});
  b.RoadLinks.push_back({&a, 0});
  return map;
}

TEST(RoadMapText, WritesPointsDepthFirstWithLabelsForReferencedPointsOnly) {
  const std::string record = R"("setAutoPoints":false,"sortAscending":false,"sortDescendong":false,)";
  // The second point stands in full inside the first one's edge, and its own place in the array
  // holds only a reference. A label follows the links of its point, so the nested reference to "0"
  // comes before that label does, while its record is still open.
  const std::string expected =
      R"({"$content":[{)" + record + R"("Point":{"x":0.0,"y":0.0,"z":0.0},"RoadLinks":[{"Link":{)" + record +
      R"("Point":{"x":10.0,"y":0.0,"z":0.0},"RoadLinks":[{"Link":{"$ref":"0"},"SpacerLineWidth":0.0}],)"
      R"("LineCount":1,"SpeedLimit":3.40282346638529E+38,"$id":"2"},"SpacerLineWidth":0.0}],)"
      R"("LineCount":1,"SpeedLimit":3.40282346638529E+38,"$id":"0"},{"$ref":"2"}],"$type":"Game.Traffic.RoadPoint[]"})";
  EXPECT_EQ(RoadMapText::Write(TwoWay()), expected);

  // A lone point is referred to by nothing, so it carries no label; floats keep seven digits.
  RoadMap lone;
  RoadPoint& p = lone.Add();
  p.Point = {0.1f, -2.5f, 1e-7f};
  p.SpeedLimit = 20;
  EXPECT_EQ(RoadMapText::Write(lone),
            R"({"$content":[{)" + record +
                R"("Point":{"x":0.1,"y":-2.5,"z":1E-07},"RoadLinks":[],"LineCount":0,"SpeedLimit":20.0}],)"
                R"("$type":"Game.Traffic.RoadPoint[]"})");
}

TEST(RoadMapText, ReadsBackOneAndTheSamePointForFullRecordAndReference) {
  RoadMap map;
  std::string error;
  ASSERT_TRUE(RoadMapText::Read(RoadMapText::Write(TwoWay()), map, error)) << error;
  // The second point appears twice in the text, once in full and once as a reference, yet must
  // count once.
  ASSERT_EQ(map.Size(), 2u);
  RoadPoint& a = map[0];
  RoadPoint& b = map[1];
  EXPECT_EQ(b.Point, Vec3(10, 0, 0));
  ASSERT_EQ(a.RoadLinks.size(), 1u);
  EXPECT_EQ(a.RoadLinks[0].Link, &b);  // written in full inside the edge, as a reference at its own place
  EXPECT_EQ(b.RoadLinks[0].Link, &a);  // the nested back edge closes the cycle
  EXPECT_EQ(a.SpeedLimit, RoadPoint::kNoSpeedLimit);
}

TEST(RoadMapText, AcceptsWhatOtherWritersMayProduce) {
  // Keys out of order, blanks, an integer speed limit, a float lane count, special numbers and missing keys.
  const std::string text = R"( { "$type" : "Game.Traffic.RoadPoint[]", "$content" : [
      { "$id":"5", "RoadLinks":[ {"SpacerLineWidth":1, "Link":{"$ref":"5"}} ], "LineCount": 2.0, "SpeedLimit": 40,
        "Point": {"z": 3, "x": -1} },
      { "RoadLinks":[ {"Link":{"$ref":"5"}} ], "SpeedLimit": Infinity, "setAutoPoints": true } ] } )";
  RoadMap map;
  std::string error;
  ASSERT_TRUE(RoadMapText::Read(text, map, error)) << error;
  ASSERT_EQ(map.Size(), 2u);
  EXPECT_EQ(map[0].LineCount, 2);
  EXPECT_EQ(map[0].SpeedLimit, 40);
  // The missing y reads as zero.
  EXPECT_EQ(map[0].Point, Vec3(-1, 0, 3));
  // The edge refers to the very record it stands in, so the link must lead back to the same point.
  EXPECT_EQ(map[0].RoadLinks[0].Link, &map[0]);
  EXPECT_EQ(map[0].RoadLinks[0].SpacerLineWidth, 1);
  EXPECT_TRUE(map[1].setAutoPoints);
  EXPECT_EQ(map[1].LineCount, 0);
  // Infinity stays infinite and is not turned into the largest float, which is what
  // `kNoSpeedLimit` holds.
  EXPECT_TRUE(std::isinf(map[1].SpeedLimit));
}

TEST(RoadMapText, RefusesMalformedMapsAndLeavesThemEmpty) {
  // Accepted as a record by itself, so the first two cases below can fail only because of the
  // type.
  const std::string point = R"({"RoadLinks":[],"LineCount":1})";
  // Each case breaks one rule. The "dead point" is written in full inside an edge but has no place
  // in the top array, so the map would link to a point it does not list.
  const std::pair<const char*, std::string> cases[] = {
      {"no type", R"({"$content":[)" + point + "]}"},
      {"another type", R"({"$content":[)" + point + R"(],"$type":"Game.Traffic.Node[]"})"},
      {"not JSON", R"({"$content":[)"},
      {"no links array", R"({"$content":[{"LineCount":1}],"$type":"Game.Traffic.RoadPoint[]"})"},
      {"reference before its record",
       R"({"$content":[{"$ref":"0"},{"RoadLinks":[],"$id":"0"}],"$type":"Game.Traffic.RoadPoint[]"})"},
      {"edge to nowhere", R"({"$content":[{"RoadLinks":[{"Link":null}]}],"$type":"Game.Traffic.RoadPoint[]"})"},
      {"edge to a dead point",
       R"({"$content":[{"RoadLinks":[{"Link":{"RoadLinks":[]}}]}],"$type":"Game.Traffic.RoadPoint[]"})"},
      {"text for a number", R"({"$content":[{"RoadLinks":[],"LineCount":"1"}],"$type":"Game.Traffic.RoadPoint[]"})"},
      {"lane count beyond 32 bits",
       R"({"$content":[{"RoadLinks":[],"LineCount":99999999999}],"$type":"Game.Traffic.RoadPoint[]"})"},
      {"lane count not a number", R"({"$content":[{"RoadLinks":[],"LineCount":NaN}],"$type":"Game.Traffic.RoadPoint[]"})"},
      {"trailing text", R"({"$content":[],"$type":"Game.Traffic.RoadPoint[]"} x)"},
      // Millions of tiny values: refused as they are read, before they fill the memory.
      {"too many values", R"({"$content":[)" + [] {
         // Builds 1.2 million empty arrays, about 3.6 MB of text.
         std::string many;
         for (int i = 0; i < 1200000; ++i) many += i ? ",[]" : "[]";
         return many;
       }() + R"(],"$type":"Game.Traffic.RoadPoint[]"})"},
  };
  for (const auto& [name, text] : cases) {
    // Starts with two points, so an empty map afterwards shows that the failed read cleared it.
    RoadMap map = TwoWay();
    std::string error;
    EXPECT_FALSE(RoadMapText::Read(text, map, error)) << name;
    EXPECT_TRUE(map.Empty()) << name;
    EXPECT_FALSE(error.empty()) << name;
    // Empty arrays are no point records either, so the message is checked to show that the limit
    // on values refused the text.
    if (std::string_view(name) == "too many values") {
      EXPECT_NE(error.find("too many values"), std::string::npos) << error;
    }
  }
}

TEST(RoadMapText, DeepChainsRoundTripWithoutDepthLimit) {
  // A long two-way road nests three levels per point when written depth first.
  constexpr int kPoints = 20000;
  // At three levels per point the text nests about 60000 deep, where a reader or writer that
  // recursed per level could exhaust the stack.
  RoadMap map;
  for (int i = 0; i < kPoints; ++i) map.Add().Point = {static_cast<float>(i) * 10, 0, 0};
  // Each round gives point i its link ahead and the next point its link back. An inner point thus
  // has the link back first and the link ahead last, the order the checks below rely on.
  for (int i = 0; i + 1 < kPoints; ++i) {
    map[static_cast<size_t>(i)].RoadLinks.push_back({&map[static_cast<size_t>(i + 1)], 0.5f});
    map[static_cast<size_t>(i + 1)].RoadLinks.push_back({&map[static_cast<size_t>(i)], 0.5f});
  }
  RoadMap read;
  std::string error;
  ASSERT_TRUE(RoadMapText::Read(RoadMapText::Write(map), read, error)) << error;
  ASSERT_EQ(read.Size(), static_cast<size_t>(kPoints));
  for (size_t i = 0; i + 1 < read.Size(); ++i) {
    ASSERT_EQ(read[i].RoadLinks.back().Link, &read[i + 1]);
    ASSERT_EQ(read[i + 1].RoadLinks.front().Link, &read[i]);
  }
  // 199990 is a whole number that a float holds exactly, so plain equality will do.
  EXPECT_EQ(read[kPoints - 1].Point.x, (kPoints - 1) * 10.0f);
}

}  // namespace
}  // namespace bay
