/*
 * Tests machine figures and the device id, application-wide calls such as links, quitting and
 * pausing, and curves measured by distance together with the component that moves objects along
 * them. SystemInfo and Application keep static state, so the tests reset it to avoid passing
 * settings on to the next. Tests that need a running scene register an empty one, load it and step
 * the engine by hand with a fixed frame time, which makes the expected positions simple products
 * of speed and time.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <numbers>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/system/application.h"
#include "platform/system/spline_follower.h"
#include "platform/system/system_info.h"

namespace bay {
namespace {

namespace fs = std::filesystem;

TEST(SystemInfoTest, RefreshRateNeverReadsZeroAndMachineFiguresAreSane) {
  SystemInfo::Reset();
  EXPECT_GT(SystemInfo::RefreshRate(), 0);
  // Zero and negative rates fall back to 60, while a usable one is kept as given.
  for (auto [set, expected] : {std::pair{0, 60}, {-5, 60}, {144, 144}}) {
    SystemInfo::SetRefreshRate(set);
    EXPECT_EQ(SystemInfo::RefreshRate(), expected) << set;
  }
  EXPECT_GE(SystemInfo::ProcessorCount(), 1);
  EXPECT_GT(SystemInfo::SystemMemoryMb(), 64);
  EXPECT_FALSE(SystemInfo::OperatingSystem().empty());
  EXPECT_FALSE(SystemInfo::DeviceModel().empty());
  EXPECT_EQ(SystemInfo::BatteryLevel(), 1.0f);
  SystemInfo::SetScreen(1920, 1080, 144);
  EXPECT_EQ(SystemInfo::ScreenWidth(), 1920);
  EXPECT_EQ(SystemInfo::ScreenDpi(), 144.0f);
  SystemInfo::Reset();
}

TEST(SystemInfoTest, DeviceIdIsRandomPerInstallAndKeptInTheDataFolder) {
  fs::path base = fs::temp_directory_path() / ("bay-device-" + std::to_string(::getpid()));
  fs::remove_all(base);
  // Stands in for a fresh start: Reset comes between choosing the folder and asking, so an id that
  // comes back the same has been read from that folder and not from memory.
  auto idIn = [&](const char* profile) {
    Application::SetDataPath((base / profile).string());
    SystemInfo::Reset();
    return SystemInfo::DeviceId();
  };
  std::string first = idIn("a");
  // 32 lowercase hex digits carry 128 bits.
  EXPECT_EQ(first.size(), 32u);
  EXPECT_EQ(first.find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_EQ(idIn("a"), first) << "kept across runs";
  EXPECT_NE(idIn("b"), first) << "another install gets another id";
  Application::Reset();
  SystemInfo::Reset();
  fs::remove_all(base);
}

TEST(ApplicationTest, OpensOnlyWebLinks) {
  struct Case {
    const char* url;
    bool opens;
  };
  const Case cases[] = {
      {"https://bayline.example/rate?x=1", true},
      {"HTTP://Bayline.example", true},
      {"", false},
      {"https://", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://a b", false},
      {"https://x\n; rm -rf /", false},
      {"ftp://x", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Application::OpenUrl(c.url), c.opens) << c.url;
  // Two links are accepted, and the refused ones after them leave the last opened link unchanged.
  // The scheme is matched whatever its letter case.
  EXPECT_EQ(Application::LastOpenedUrl(), "HTTP://Bayline.example");
  Application::SetTargetFrameRate(0);
  // A target of 0 gives the interval for 60 frames a second instead of a division by zero.
  EXPECT_FLOAT_EQ(Application::TargetFrameInterval(), 1 / 60.0f);
  Application::Reset();
}

struct Quitter : Component {
  bool ranAfterQuit = false;
  int pauses = 0, resumes = 0;
  void OnFrame() {
    // Quit only marks the request and returns, so the rest of this method still runs; ranAfterQuit
    // records that.
    Application::Quit();
    ranAfterQuit = true;
  }
  void OnPause(bool paused) { ++(paused ? pauses : resumes); }
};

TEST(ApplicationTest, QuitEndsTheFrameFirstAndPauseIsSentOncePerChange) {
  Time::Reset();
  Engine engine;
  SceneManager::Register("AppTest", [](Scene&) {});
  engine.LoadSceneNow("AppTest", false);
  auto& q = SceneObject::Create("q").Add<Quitter>();
  EXPECT_FALSE(Application::IsQuitting());
  engine.Frame(0.016f);
  EXPECT_TRUE(q.ranAfterQuit);
  EXPECT_TRUE(Application::IsQuitting());
  // Repeating a state sends nothing: four calls hold two changes, so one pause and one resume
  // arrive.
  for (bool p : {true, true, false, false}) Application::SetPaused(p);
  EXPECT_EQ(q.pauses, 1);
  EXPECT_EQ(q.resumes, 1);
  engine.Shutdown();
  Application::Reset();
}

TEST(SplineTest, ArcLengthIsTrueOnLinesAndCircles) {
  // The points lie 3 and 7 apart, so stepping evenly by point index would miss these positions;
  // only true distance puts 2.5 at z = 2.5.
  Spline line({{0, 0, 0}, {0, 0, 3}, {0, 0, 10}});
  EXPECT_NEAR(line.Length(), 10, 1e-3f);
  for (float d : {0.0f, 2.5f, 7.0f, 10.0f}) EXPECT_NEAR(line.PositionAt(d).z, d, 1e-3f) << d;
  // An open spline clamps: distances below 0 give its start and those past its length give its
  // end.
  EXPECT_EQ(line.PositionAt(-4), Vec3(0, 0, 0));
  EXPECT_NEAR(line.PositionAt(40).z, 10, 1e-4f);

  std::vector<Vec3> ring;
  const float radius = 20;
  for (int i = 0; i < 12; ++i) {
    float a = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / 12;
    ring.push_back({radius * std::cos(a), 0, radius * std::sin(a)});
  }
  Spline circle(ring, true);
  // The circumference is about 125.7, and the curve through 12 points may differ from it by 1%.
  EXPECT_NEAR(circle.Length(), 2 * std::numbers::pi_v<float> * radius, 0.01f * circle.Length());
  // Equal steps of distance give equal chords: speed along the curve is even.
  float step = circle.Length() / 200, minChord = 1e9f, maxChord = 0;
  for (int i = 0; i < 200; ++i) {
    float chord = Distance(circle.PositionAt(step * static_cast<float>(i)), circle.PositionAt(step * (i + 1.0f)));
    minChord = std::min(minChord, chord);
    maxChord = std::max(maxChord, chord);
  }
  EXPECT_GT(minChord / maxChord, 0.97f);
  for (const Vec3& p : ring) EXPECT_LT(Distance(circle.PositionAt(circle.NearestDistance(p)), p), 0.2f);
  // A closed spline wraps instead of clamping, so -1 is the same place as one unit before the full
  // length.
  EXPECT_NEAR(Distance(circle.PositionAt(-1), circle.PositionAt(circle.Length() - 1)), 0, 1e-3f) << "wraps";
  // Too few points give a defined zero result, for position on an empty spline and for tangent on
  // a single point.
  EXPECT_EQ(Spline().PositionAt(3), Vec3(0));
  EXPECT_EQ(Spline({{1, 2, 3}}).TangentAt(0), Vec3(0));
}

class Follower : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    SceneManager::Register("FollowTest", [](Scene&) {});
    engine.LoadSceneNow("FollowTest", false);
    auto& train = SceneObject::Create("train");
    train.transform.SetPosition({3, 4, 5});
    follower = &train.Add<SplineFollower>();
    EXPECT_EQ(train.transform.Position(), Vec3(3, 4, 5)) << "no spline yet: not moved";
    // A straight track 20 units long on the x axis, so distance along it and x are the same
    // number.
    follower->spline = Spline({{0, 0, 0}, {10, 0, 0}, {20, 0, 0}});
    // The handlers write to this fixture's counters; TearDown shuts the engine down while those
    // still exist.
    follower->reachedEnd.Add(nullptr, 1, [this] { ++ends; });
    follower->reachedStart.Add(nullptr, 2, [this] { ++starts; });
  }
  void TearDown() override { engine.Shutdown(); }
  // Each frame lasts 0.1 s, so ten frames move a follower by its speed in units.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) engine.Frame(0.1f);
  }
  Vec3 Position() const { return follower->GetTransform().Position(); }
  Engine engine;
  SplineFollower* follower = nullptr;
  int ends = 0, starts = 0;
};

TEST_F(Follower, SignedSpeedOnceStopsAtEachEndAndFacesTravel) {
  follower->endMode = SplineFollower::EndMode::Once;
  follower->speed = 5;
  Frames(10);
  EXPECT_NEAR(Position().x, 5, 1e-3f);
  EXPECT_GT(follower->GetTransform().Forward().x, 0.99f);
  // Forty frames would add 20 units to the 5 covered; the follower stops at 20 with about ten
  // frames to spare, which would expose a repeated event.
  Frames(40);
  EXPECT_NEAR(Position().x, 20, 1e-3f);
  EXPECT_TRUE(follower->Stopped());
  EXPECT_EQ(ends, 1) << "raised once, not every frame at the end";
  // A reversed speed is enough to leave the stop: 20 - 10 * 0.5 = 15.
  follower->speed = -10;
  Frames(5);
  EXPECT_NEAR(Position().x, 15, 1e-3f);
  EXPECT_LT(follower->GetTransform().Forward().x, -0.99f) << "backwards faces backwards";
  Frames(20);
  EXPECT_NEAR(Position().x, 0, 1e-3f);
  EXPECT_EQ(starts, 1);
  // The scale is shared by the whole process; Time::Reset in the next SetUp follows it.
  Time::SetScale(0);
  follower->speed = 10;
  Frames(5);
  EXPECT_NEAR(Position().x, 0, 1e-3f) << "stands still at time scale 0";
}

TEST_F(Follower, LoopStartsOverFromTheOtherEndInBothDirections) {
  follower->endMode = SplineFollower::EndMode::Loop;
  follower->SetDistance(18);
  follower->speed = 40;
  // One frame goes 4 units, from 18 to 22, and the 2 past the end carry over to the start.
  Frames(1);
  EXPECT_NEAR(follower->Distance(), 2, 1e-3f);
  EXPECT_EQ(ends, 1);
  follower->speed = -30;
  // Backwards, 2 - 3 = -1 wraps to 19, and the start event is raised instead of the end event.
  Frames(1);
  EXPECT_NEAR(follower->Distance(), 19, 1e-3f);
  EXPECT_EQ(starts, 1);
  EXPECT_NEAR(Position().x, 19, 1e-3f);
}

}  // namespace
}  // namespace bay
