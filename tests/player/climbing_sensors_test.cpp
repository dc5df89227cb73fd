// The wall sensors' two rays and their grace over missed steps, against a wall that comes and goes.

#include <string>

#include "player/player_fixture.h"
#include "player/sensors/climbing_sensors.h"

namespace bay {
namespace {

class ClimbingSensorsTest : public PlayerScene {
 protected:
  void SetUp() override {
    PlayerScene::SetUp();
    SceneObject& body = SceneObject::Create("Body");
    SceneObject& o = SceneObject::Create("ClimbingSensors", &body);
    sensors = &o.Add<ClimbingSensors>();
    sensors->TopPoint = &Point("TopPoint", o, 1.5f);
    sensors->BottomPoint = &Point("BottomPoint", o, 0.5f);
    sensors->playerTransform = &body;
    sensors->HookLayerMask = static_cast<int32_t>(layers::Mask({layers::kSimpleStaticObject}));
    // A face half a metre ahead: a low part both rays meet, and an upper part only the top ray meets.
    low = &StaticBox("WallLow", Vec3(0, 0.75f, 1), Vec3(4, 1, 1), layers::kSimpleStaticObject);
    high = &StaticBox("WallHigh", Vec3(0, 2.25f, 1), Vec3(4, 2, 1), layers::kSimpleStaticObject);
  }
  static SceneObject& Point(const char* name, SceneObject& parent, float height) {
    SceneObject& p = SceneObject::Create(name, &parent);
    p.transform.SetLocalPosition(Vec3(0, height, 0));
    return p;
  }
  /// One check a physics step after the wall was set: '#' the whole face, '^' only its lower part (the top edge at
  /// hand), '.' none. Answers '1' where a wall is reported, '0' where not.
  char Check(char wall) {
    low->SetActive(wall != '.');
    high->SetActive(wall == '#');
    Run(Time::FixedDelta());
    bool hasWall = false, toTop = false;
    sensors->CheckWall(hasWall, toTop);
    lastToTop = toTop;
    return hasWall ? '1' : '0';
  }
  std::string Checks(const std::string& walls) {
    std::string out;
    for (char w : walls) out += Check(w);
    return out;
  }
  ClimbingSensors* sensors = nullptr;
  SceneObject* low = nullptr;
  SceneObject* high = nullptr;
  bool lastToTop = false;
};

// A lost wall still counts for up to ten steps; the grace steps of successive gaps add up, and once they run out
// the count starts again for the next gap.
TEST_F(ClimbingSensorsTest, AGapKeepsTheWallForTenStepsSpreadOverSuccessiveGaps) {
  const struct {
    const char* walls;
    const char* reported;
  } cases[] = {
      {"#.#", "111"},                                               // one missed step
      {"#...........", "111111111110"},                             // the eleventh miss drops it
      {"#......#.....", "1111111111110"},                           // 6 + 4 graced, the fifth of the second gap not
      {"#...........#...........", "111111111110111111111110"},      // after running out: ten again
      {"..#", "001"},                                               // no grace without a wall before
  };
  for (const auto& c : cases) {
    sensors->timer = 0;
    sensors->prevHasWall = false;
    EXPECT_EQ(Checks(c.walls), c.reported) << c.walls;
  }
}

TEST_F(ClimbingSensorsTest, OnlyTheBottomRayMeetingIsTheTopEdgeAndAPauseForgetsTheWall) {
  EXPECT_EQ(Check('^'), '0');
  EXPECT_TRUE(lastToTop) << "the top edge is at hand";
  EXPECT_EQ(Check('#'), '1');
  EXPECT_FALSE(lastToTop);
  // Checks more than half a second apart: the previous wall is forgotten, so a miss gets no grace.
  Run(0.6f);
  EXPECT_EQ(Check('.'), '0');
}

TEST_F(ClimbingSensorsTest, AJumpOffTheWallBlindsThemForASecond) {
  EXPECT_EQ(Check('#'), '1');
  sensors->DisableSensorsForJumpOffTheWall();
  EXPECT_EQ(Checks("#####"), "00000");
  Run(1.0f);
  EXPECT_EQ(Check('#'), '1') << "awake again after a second";
}

}  // namespace
}  // namespace bay
