/*
 * Checks how the game picks and applies its graphics settings: quality levels, view distance and
 * fog, traffic caps, frame rate, memory collection, screen resolution, and the benchmark that
 * chooses a level by itself. Tests describe a pretend device through static setters such as those
 * of SystemInfo and Memory, add the component under test to a scene object, step the engine, then
 * read back the live state and the stored preferences. Those statics outlive a single test, so the
 * Quality fixture resets them before and after. Fields and listeners are mostly set before the
 * first step, because that is when the components start to act.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "platform/core/scene.h"
#include "platform/core/wall_clock.h"
#include "platform/render/camera.h"
#include "platform/render/render_settings.h"
#include "platform/storage/preferences.h"
#include "platform/system/application.h"
#include "platform/system/memory.h"
#include "platform/system/screen.h"
#include "platform/system/system_info.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/benchmark/performance_test.h"
#include "population/traffic/traffic_slider.h"
#include "runtime/performance/auto_frame_rate_manager.h"
#include "runtime/performance/garbage_memory_manager.h"
#include "runtime/performance/quality_settings_adjuster_script.h"
#include "runtime/profile/base_profile.h"
#include "runtime/quality/quality_manager.h"
#include "runtime_fixture.h"
#include "test_preferences.h"

namespace bay {
namespace {

class Quality : public RuntimeFixture {
 protected:
  // The preferences object is created before the base fixture starts and, in TearDown, released
  // after everything else, so it is in place for whatever the base fixture or a dying component
  // reads or writes.
  void SetUp() override {
    prefs = std::make_unique<TestPreferences>();
    RuntimeFixture::SetUp();
    SystemInfo::Reset();
    Screen::Reset();
    Memory::Reset();
  }
  void TearDown() override {
    RuntimeFixture::TearDown();
    SystemInfo::Reset();
    Screen::Reset();
    Memory::Reset();
    Application::Reset();
    prefs.reset();
  }
  std::unique_ptr<TestPreferences> prefs;
};

// No manager is in the scene here: Instance() throws, yet the static getters and setters still
// work on the stored values. That is why the calls to ChangeQuality pass false, which stores a
// level without applying it.
TEST_F(Quality, FreshProfileDefaultsLevelsAndTrafficCaps) {
  EXPECT_THROW(QualityManager::Instance(), std::runtime_error);
  EXPECT_EQ(QualityManager::QualityLevel(), 7);
  EXPECT_EQ(QualityManager::FarClipPlane(), 50);
  EXPECT_EQ(QualityManager::CountVehicles(), 4);
  EXPECT_EQ(QualityManager::CountPedestrians(), 3);
  EXPECT_TRUE(Preferences::HasKey("QualityLevel")) << "defaults are written back";

  // Low lowers the vehicle cap from 4 to 3, but going up to High afterwards does not bring the 4
  // back. Raising the level leaves the stored counts as they are.
  QualityManager::ChangeQuality(QualityLvls::Low, false);
  EXPECT_EQ(QualityManager::QualityLevel(), 6);
  EXPECT_EQ(QualityManager::CountVehicles(), 3);
  EXPECT_EQ(QualityManager::CountPedestrians(), 3);
  QualityManager::ChangeQuality(QualityLvls::High, false);
  EXPECT_EQ(QualityManager::QualityLvl(), QualityLvls::High);
  EXPECT_EQ(QualityManager::CountVehicles(), 3) << "the stored counts stay";
  QualityManager::ChangeQuality(static_cast<QualityLvls>(4), false);
  EXPECT_EQ(QualityManager::QualityLevel(), 8) << "outside Low..Ultra does nothing";

  struct Case {
    int level, stored;
  };
  // The overload taking a number accepts 6 to 9. Anything else is stored as 6 and not as the
  // nearest bound, so 10 ends at 6 and not at 9. This differs from the enum overload above, which
  // ignores a value out of range and keeps the old level.
  for (Case c : {Case{5, 6}, Case{7, 7}, Case{9, 9}, Case{10, 6}}) {
    QualityManager::ChangeQuality(c.level, false);
    EXPECT_EQ(QualityManager::QualityLevel(), c.stored) << c.level;
  }
  // The setters clamp: 10 vehicles become 4, and 0 pedestrians become 2, so pedestrians cannot be
  // switched off through this call.
  QualityManager::SetCountVehicles(10);
  QualityManager::SetCountPedestrians(0);
  EXPECT_EQ(QualityManager::CountVehicles(), 4);
  EXPECT_EQ(QualityManager::CountPedestrians(), 2);
  EXPECT_EQ(Preferences::GetInt("CamFar"), 15000);
}

// Two rules meet here. Ultra turns fog off and a later High does not turn it on again, while the
// fog distances follow the far clip only when that lies within the slider's range, which starts at
// 100.
TEST_F(Quality, FogFollowsTheNewLevelButsUltraSwitchesItOff) {
  SceneObject& o = SceneObject::Create("Quality");
  o.Add<QualityManager>();
  Steps(1);
  RenderSettings& fog = RenderSettings::Active();
  fog.fog = true;
  QualityManager::ChangeQuality(QualityLvls::Ultra, true);
  EXPECT_FALSE(fog.fog) << "applied with the new level, stored first";
  EXPECT_EQ(QualityManager::EngineQualityLevel(), 9);
  // Values that no far clip in this test would produce, so finding them unchanged after the next
  // call proves that the distances were not written.
  fog.fogStart = 150;
  fog.fogEnd = 700;
  QualityManager::ChangeQuality(QualityLvls::High, true);
  EXPECT_FALSE(fog.fog) << "High leaves fog off";
  EXPECT_EQ(fog.fogEnd, 700) << "a fresh profile's far clip (50) is below the slider's range: the scene's haze stands";
  EXPECT_EQ(fog.fogStart, 150);
  // The start of the fog is a quarter of its end: a far clip of 200 gives 50.
  QualityManager::SetFarClipPlane(200);
  QualityManager::ChangeQuality(QualityLvls::High, true);
  EXPECT_EQ(fog.fogEnd, 200) << "a far clip chosen on the slider sets the distances";
  EXPECT_EQ(fog.fogStart, 50);

  SceneObject& camera = SceneObject::Create("Camera");
  camera.tag = "MainCamera";
  camera.Add<Camera>();
  // The fraction is dropped before the value is used, so the camera and the preference both hold
  // 321. The fog then starts at 321 / 4 = 80.25, cut to 80.
  QualityManager::Instance().ChangeCameraCliping(321.7f);
  EXPECT_EQ(camera.Get<Camera>()->farClip, 321);
  EXPECT_EQ(QualityManager::FarClipPlane(), 321);
  EXPECT_EQ(fog.fogStart, 80);
}

// Follows a click on a quality button through to the engine. The level is applied a few frames
// late so that the waiting panel can appear first, and the panel goes away some steps after the
// level has changed.
TEST_F(Quality, ButtonsSliderAndWaitingPanel) {
  SceneObject& o = SceneObject::Create("Quality");
  o.Add<QualityManager>();
  SceneObject& panel = SceneObject::Create("Waiting");
  panel.SetActive(false);
  o.Add<WaitingPanelController>().PanelWaiting = panel;
  SceneObject& on = SceneObject::Create("On");
  SceneObject& off = SceneObject::Create("Off");
  QualityButton& low = SceneObject::Create("Low").Add<QualityButton>();
  low.OnStateObject = on;
  low.OffStateObject = off;
  low.ApplyNow = true;
  SceneObject& sliderHolder = SceneObject::Create("FarClip");
  Slider& slider = SceneObject::Create("Slider", &sliderHolder).Add<Slider>();
  QualitySlider& far = sliderHolder.Add<QualitySlider>();
  // Connected before the first step on purpose: when the slider takes its range, its value is
  // clamped from 50 to 100. If that clamp reached ChangeValue, the stored 50 would be overwritten
  // without the player having touched anything.
  slider.onValueChanged.Add(&far, &QualitySlider::ChangeValue);
  Steps(3);
  EXPECT_FALSE(on.ActiveSelf());
  EXPECT_EQ(slider.MinValue(), 100);
  EXPECT_EQ(slider.Value(), 100) << "the default 50 cannot be shown";
  EXPECT_EQ(QualityManager::FarClipPlane(), 50) << "showing it must not store the clamped value";

  low.SetQualityLvl();
  EXPECT_EQ(CountLogged(LogLevel::Info, "Quorv_Quality_Selected_Low"), 1) << "the choice goes to the analytics";
  EXPECT_TRUE(on.ActiveSelf());
  EXPECT_FALSE(off.ActiveSelf());
  EXPECT_TRUE(panel.ActiveSelf());
  // Read straight after the click, while the panel is already up. If the level were applied in the
  // same call, this would already be 6 and the check for the delay would fail.
  int before = QualityManager::EngineQualityLevel();
  EXPECT_NE(before, 6);
  Steps(3);
  EXPECT_EQ(QualityManager::EngineQualityLevel(), 6) << "two frame ends later";
  EXPECT_TRUE(panel.ActiveSelf());
  Steps(10);
  EXPECT_FALSE(panel.ActiveSelf());
  slider.SetValue(250);
  EXPECT_EQ(QualityManager::FarClipPlane(), 250);
}

// The settings card is built hidden, so the far-clip slider comes to life, listened to, when it is first opened.
TEST_F(Quality, FirstOpeningTheFarClipSliderChangesNoViewDistance) {
  SceneObject& o = SceneObject::Create("Quality");
  o.Add<QualityManager>();
  SceneObject& camera = SceneObject::Create("Camera");
  camera.tag = "MainCamera";
  Camera& lens = camera.Add<Camera>();
  lens.farClip = 900;
  Steps(1);
  RenderSettings& fog = RenderSettings::Active();
  fog.fogStart = 150;
  fog.fogEnd = 700;

  // Under an inactive parent the slider does not start until SetActive(true) below, by which time
  // its listener is attached. With ApplyNow set, a stray notification would show at once in the
  // camera and the fog, not just in the preferences.
  SceneObject& panel = SceneObject::Create("Settings");
  panel.SetActive(false);
  SceneObject& holder = SceneObject::Create("FarClip", &panel);
  Slider& slider = SceneObject::Create("Slider", &holder).Add<Slider>();
  QualitySlider& far = holder.Add<QualitySlider>();
  far.ApplyNow = true;
  slider.onValueChanged.Add(&far, &QualitySlider::ChangeValue);
  panel.SetActive(true);
  Steps(1);
  EXPECT_EQ(slider.MinValue(), 100);
  EXPECT_EQ(slider.Value(), 100);
  EXPECT_EQ(QualityManager::FarClipPlane(), 50) << "the range's clamp is no choice of the player";
  EXPECT_EQ(lens.farClip, 900);
  EXPECT_EQ(fog.fogEnd, 700);
  EXPECT_EQ(fog.fogStart, 150);
  slider.SetValue(400);
  EXPECT_EQ(lens.farClip, 400) << "a move still applies";
}

// One slider drives two caps with different ranges: pedestrians 2 to 3, vehicles 3 to 4. The
// slider itself runs from 2 to 4 to cover both, and shows the pedestrian cap.
TEST_F(Quality, TheTrafficSliderShowsThePedestrianCapAndMovedStoresBothCaps) {
  SceneObject& holder = SceneObject::Create("Traffic");
  Slider& slider = SceneObject::Create("Slider", &holder).Add<Slider>();
  holder.Add<TrafficSlider>();
  int moves = 0;
  // ChangeDensity is wrapped so that the test can count how often the slider notifies its
  // listeners.
  slider.onValueChanged.Add(nullptr, 0, [&](float value) {
    ++moves;
    TrafficSlider::ChangeDensity(value);
  });
  Steps(1);
  EXPECT_EQ(slider.MinValue(), 2);
  EXPECT_EQ(slider.MaxValue(), 4);
  EXPECT_EQ(slider.Value(), 3) << "the stored pedestrian cap";

  struct Case {
    float moved;
    int pedestrians, vehicles;
  };
  // Moving to 4 stores 4 vehicles but clamps pedestrians to 3, and the slider falls back to 3.
  // That correction must not notify again: a second pass with 3 would lower the vehicles from 4 to
  // 3. Moving to 2 is the mirror case, where vehicles are held at 3.
  for (Case c : {Case{4, 3, 4}, Case{2, 2, 3}, Case{3, 3, 3}}) {
    slider.SetValue(c.moved);
    EXPECT_EQ(QualityManager::CountPedestrians(), c.pedestrians) << c.moved;
    EXPECT_EQ(QualityManager::CountVehicles(), c.vehicles) << c.moved;
    EXPECT_EQ(slider.Value(), c.pedestrians) << "it shows the pedestrian cap it stored";
  }
  TrafficSlider::ChangeDensity(3.9f);
  EXPECT_EQ(QualityManager::CountVehicles(), 3) << "truncated, not rounded";
  // A cap set elsewhere moves the slider without passing through it again.
  QualityManager::SetCountVehicles(4);
  // The vehicle cap was just set to 4 as a marker. Had the slider's move to 2 gone through
  // ChangeDensity, vehicles would have dropped to 3.
  moves = 0;
  QualityManager::SetCountPedestrians(2);
  EXPECT_EQ(slider.Value(), 2);
  EXPECT_EQ(moves, 0);
  EXPECT_EQ(QualityManager::CountVehicles(), 4);
}

TEST_F(Quality, FrameRateFollowsTheDeviceTierAndTheDisplay) {
  struct Case {
    int memory, cores;
    AutoFrameRateManager::DeviceTier tier;
    int fps;
  };
  using T = AutoFrameRateManager::DeviceTier;
  // The weaker of memory and core count decides the tier. With 4096 MB, 6 cores give MidRange and
  // 8 give HighEnd, while 8192 MB with 4 cores is still LowEnd.
  for (Case c : {Case{2048, 8, T::LowEnd, 30}, Case{3072, 8, T::MidRange, 45}, Case{4096, 6, T::MidRange, 45},
                 Case{4096, 8, T::HighEnd, 60}, Case{8192, 8, T::Ultra, 90}, Case{8192, 4, T::LowEnd, 30}}) {
    SystemInfo::SetSystemMemoryMb(c.memory);
    SystemInfo::SetProcessorCount(c.cores);
    EXPECT_EQ(AutoFrameRateManager::GetDeviceTier(), c.tier) << c.memory << " " << c.cores;
    EXPECT_EQ(AutoFrameRateManager::GetFrameRateForTier(c.tier), c.fps);
  }
  // A value outside the enum gets the lowest rate instead of failing.
  EXPECT_EQ(AutoFrameRateManager::GetFrameRateForTier(static_cast<T>(9)), 30);
  // The display is slower than the manual target, so 120 is cut to 60. The log line still names
  // the 120 that was asked for.
  SystemInfo::SetRefreshRate(60);
  AutoFrameRateManager& m = SceneObject::Create("Fps").Add<AutoFrameRateManager>();
  m.manualTargetFrameRate = 120;
  Steps(1);
  EXPECT_EQ(Application::TargetFrameRate(), 60);
  EXPECT_EQ(CountLogged(LogLevel::Info, "[AutoFrameRate] Manual override: 120 FPS (clamped to display refresh)"), 1);
  engine.LoadSceneNow("RuntimeTest", false);
  EXPECT_EQ(SceneObject::FindAllOfType<AutoFrameRateManager>().size(), 1u) << "survives loads";
  // The scene's next load brings another, which chooses again and takes the place of the first.
  SystemInfo::SetRefreshRate(50);
  // The refresh rate was changed to 50 so that the two managers can be told apart. A target of 50
  // shows that the newcomer made the choice; had it given way to the older one, the target would
  // still be 60.
  SceneObject::Create("Fps").Add<AutoFrameRateManager>().manualTargetFrameRate = 120;
  Steps(1);
  EXPECT_EQ(Application::TargetFrameRate(), 50);
  EXPECT_EQ(SceneObject::FindAllOfType<AutoFrameRateManager>().size(), 1u) << "one at a time";

  Camera& camera = SceneObject::Create("Cam").Add<Camera>();
  SceneObject::Create("Culling").Add<DistanceCullingManager>().mainCamera = &camera;
  Steps(1);
  EXPECT_EQ(camera.layerCullDistances[0], 500);
  EXPECT_EQ(camera.layerCullDistances[8], 15000);
  EXPECT_EQ(camera.layerCullDistances[12], 200);
  EXPECT_EQ(camera.layerCullDistances[14], 1800);
  EXPECT_EQ(camera.layerCullDistances[27], 400);
  EXPECT_EQ(camera.layerCullDistances[30], 15000);
}

// The manager switches automatic collection off and takes over: small incremental collections each
// frame until the heap shrinks, then a pause until it has grown by 8 MB from that lower point.
TEST_F(Quality, MemoryManagerStepsUntilAFreeingCollectionThenWaitsForEightMegabytes) {
  SceneObject::Create("Gc").Add<GarbageMemoryManager>();
  Memory::SetUsedHeapBytes(50 << 20);
  Steps(3);
  EXPECT_FALSE(Memory::AutomaticCollection());
  EXPECT_EQ(Memory::IncrementalCollections(), 3) << "every frame until memory is freed";
  EXPECT_EQ(Memory::LastIncrementalBudgetNs(), Memory::IncrementalTimeSliceNs() / 1000000);
  // Falling from 50 to 40 MB counts as a collection that freed something. The 40 MB becomes the
  // new baseline, and the count of collections stays at 3.
  Memory::SetUsedHeapBytes(40 << 20);
  Steps(1);
  // One byte short of 8 MB of growth does nothing; exactly 8 MB, in the next step, starts a
  // collection. The limit is inclusive.
  Memory::SetUsedHeapBytes((40 << 20) + (8 << 20) - 1);
  Steps(1);
  EXPECT_EQ(Memory::IncrementalCollections(), 3);
  Memory::SetUsedHeapBytes((40 << 20) + (8 << 20));
  Steps(1);
  EXPECT_EQ(Memory::IncrementalCollections(), 4);
  // Past 128 MB the manager goes over to a full collection.
  Memory::SetUsedHeapBytes((128 << 20) + 1);
  Steps(1);
  EXPECT_EQ(Memory::FullCollections(), 1);
}

// No heap size is set here, so the count comes from the real allocator. It is read once per period
// and cached, which means a caller may see a figure that is up to one period old.
TEST_F(Quality, TheAllocatorsCountStandsForAQuarterSecondThenSeesTheHeapGrow) {
  const int64_t before = Memory::UsedHeapBytes();
  ASSERT_GT(before, 0);
  // Far above the allocator's mapping threshold, so the block counts in full as soon as it exists.
  constexpr size_t kBlock = 64u << 20;
  auto block = std::make_unique_for_overwrite<char[]>(kBlock);
  block[kBlock - 1] = 1;
  engine.Frame(static_cast<float>(Memory::kHeapReadPeriod) / 2);
  EXPECT_EQ(Memory::UsedHeapBytes(), before) << "within the period the last count stands";
  // Together with the half period before it, this frame passes the end of the period, so the heap
  // is counted again.
  engine.Frame(static_cast<float>(Memory::kHeapReadPeriod));
  EXPECT_GE(Memory::UsedHeapBytes(), before + static_cast<int64_t>(kBlock)) << "the next count sees the block";
}

// Slow frames lower the resolution in steps, and the resolution found on the very first run is
// remembered so that it can be restored later, even by another instance.
TEST_F(Quality, ResolutionStepsDownFourTimesAndKeepsTheFirstResolution) {
  SystemInfo::SetScreen(1000, 500);
  auto make = [this] {
    auto& a = SceneObject::Create("Adjuster").Add<QualitySettingsAdjusterScript>();
    a.timerForFPS_Low = 1;
    return &a;
  };
  QualitySettingsAdjusterScript* a = make();
  Steps(1);
  EXPECT_EQ(Preferences::GetInt("OriginalResolutionWidth"), 1000);
  // 10 frames a second for a long while.
  for (int i = 0; i < 120; ++i) engine.Frame(0.1f);
  EXPECT_EQ(a->Counter(), 4);
  EXPECT_EQ(Screen::Width(), 600);
  EXPECT_EQ(Screen::Height(), 300);
  EXPECT_EQ(Preferences::GetInt("ScreenResolutionWidth"), 550);
  EXPECT_EQ(a->QualityLabel(), "Low");

  // A different screen size for the second instance, to tell the remembered 1000 from a fresh
  // reading of 800.
  SystemInfo::SetScreen(800, 400);
  engine.LoadSceneNow("RuntimeTest", false);
  a = make();
  Steps(1);
  EXPECT_EQ(Preferences::GetInt("OriginalResolutionWidth"), 1000) << "never overwritten";
  // Restores the remembered width, 1000, and not the 800 the device now reports. The counter key
  // is removed, but the height key stays, so the presence of that key does not mean the resolution
  // is still reduced.
  a->QualityChange();
  EXPECT_EQ(Screen::Width(), 1000);
  EXPECT_FALSE(Preferences::HasKey("ScreenResolutionCounter"));
  EXPECT_TRUE(Preferences::HasKey("ScreenResolutionHeight"));

  Time::SetScale(0);
  for (int i = 0; i < 60; ++i) engine.Frame(0.1f);
  EXPECT_EQ(a->Counter(), 0) << "a paused window is not slow";
  Time::SetScale(1);
}

class Benchmark : public Quality {
 protected:
  // Stands in for a real benchmark test: it reports a given score after a given time. Time is
  // counted from Init and not from creation, so a test in a later group does not run down while it
  // waits for its turn.
  struct Fixed : PerformanceTest {
    float score = 0;
    float after = 0;
    float elapsed = 0;
    bool running = false;
    void Init() override { running = true; }
    void EndTesting() override { CallEndTestingEvent(score, this); }
    void OnPhysicsStep() {
      // Without the IsEnd check, each later step would pass the time limit again and report the
      // score once more.
      if (!running || IsEnd) return;
      elapsed += Time::Delta();
      if (elapsed >= after) EndTesting();
    }
  };
  // Tests are children of the screen, so destroying the screen's owner removes them too. Note that
  // counted is stored inverted, as IsNotReturnResults.
  Fixed& Test(SceneObject& screen, float score, float after, bool counted = true) {
    Fixed& t = SceneObject::Create("Test", &screen).Add<Fixed>();
    t.score = score;
    t.after = after;
    t.DetectingTime = after;
    t.IsNotReturnResults = !counted;
    return t;
  }
  // Builds a benchmark screen from scores: each inner list is one group, and each number is one
  // test of 0.1 s. The result panel starts hidden, so finding it active means the benchmark opened
  // it.
  PerformanceDetecting& Screen(std::vector<std::vector<float>> groups, bool counted = true) {
    SceneObject& screen = SceneObject::Create("Benchmark");
    PerformanceDetecting& d = screen.Add<PerformanceDetecting>();
    for (auto& g : groups) {
      PerformanceDetecting::TestGroup group;
      for (float score : g) group.PerformanceTests.push_back(&Test(screen, score, 0.1f, counted));
      d.TestGroups.push_back(group);
    }
    SceneObject& panel = SceneObject::Create("Result", &screen);
    panel.SetActive(false);
    d.ResultPanel = panel;
    return d;
  }
};

TEST_F(Benchmark, MeanScorePicksTheLevelWithStrictThresholds) {
  SystemInfo::SetSystemMemoryMb(4096);
  struct Case {
    std::vector<std::vector<float>> groups;
    int level;
    bool detected;
  };
  // A mean of 95 gives level 8 and 96 gives 9, so the limit itself belongs to the lower level. A
  // mean of 20 gives level 6 without counting as detected. The last two cases conclude after their
  // first group, below 50: averaging 30 with the 0 would give 15 and fail detection, yet the case
  // passes on 30 alone.
  const Case cases[] = {
      {{{95, 95}}, 8, true},         {{{96}}, 9, true},      {{{100, 60}, {20}}, 7, true}, {{{20}}, 6, false},
      {{{40}, {100, 100}}, 6, true}, {{{30}, {0}}, 6, true},
  };
  for (const Case& c : cases) {
    // Both results persist between cases. Without clearing them, a case could pass on what the one
    // before it stored.
    BaseProfile::ClearValue("PerformanceDetected");
    QualityManager::SetQualityLevel(0);
    PerformanceDetecting& d = Screen(c.groups);
    Steps(30);
    EXPECT_TRUE(d.TestEnded());
    EXPECT_EQ(QualityManager::QualityLevel(), c.level) << d.CalcResult();
    EXPECT_EQ(PerformanceDetecting::PerformanceDetected(), c.detected) << d.CalcResult();
    EXPECT_EQ(d.ResultPanel->ActiveSelf(), !c.detected);
    SceneObject::DestroyImmediate(d.Owner());
  }
  // The bar reads full on the step that concludes, before the released scene can replace the screen.
  PerformanceDetecting& shown = Screen({{100}});
  shown.ProgressText = SceneObject::Create("Percent", &shown.Owner()).Add<Text>();
  for (int i = 0; i < 30 && !shown.TestEnded(); ++i) Steps(1);
  ASSERT_TRUE(shown.TestEnded());
  EXPECT_EQ(shown.ProgressText->text, "100%");
  SceneObject::DestroyImmediate(shown.Owner());
  // A first group below 50 concludes at once: the later group never ran.
  PerformanceDetecting& early = Screen({{40}, {100}});
  Steps(30);
  EXPECT_EQ(early.Index(), 1);
  EXPECT_FLOAT_EQ(early.CalcResult(), 40);
}

// Covers the two ways to end without a usable score. Both open the panel, and the player may then
// go on regardless.
TEST_F(Benchmark, NoCountedScoreOrTooLittleMemoryShowsThePanelAndPlayAnywayReleasesTheScene) {
  SystemInfo::SetSystemMemoryMb(4096);
  // The test runs but its score is not counted, so there is nothing to average and the result is
  // NaN. Code that compares this result with a limit must allow for that, since such comparisons
  // are false.
  PerformanceDetecting& d = Screen({{100}}, false);
  Steps(30);
  EXPECT_TRUE(std::isnan(d.CalcResult()));
  EXPECT_TRUE(d.ResultPanel->ActiveSelf());
  EXPECT_EQ(QualityManager::QualityLevel(), 6);
  EXPECT_FALSE(PerformanceDetecting::PerformanceDetected());
  // The benchmark comes after the splash only if its scene exists; otherwise the requested scene
  // is returned, so the expected value depends on the scenes present.
  EXPECT_EQ(PerformanceDetecting::SceneAfterSplash("MainMenu"),
            SceneManager::Exists(PerformanceDetecting::kSceneName) ? PerformanceDetecting::kSceneName : "MainMenu");
  d.PlayAnyway();
  EXPECT_EQ(PerformanceDetecting::SceneAfterSplash("MainMenu"), "MainMenu") << "the second launch skips it";
  EXPECT_FALSE(d.ResultPanel->ActiveSelf());
  EXPECT_TRUE(PerformanceDetecting::PerformanceDetected());
  SceneObject::DestroyImmediate(d.Owner());

  // Memory is checked before the tests run: a single step is enough to end the benchmark, although
  // its one test would need 0.1 s.
  SystemInfo::SetSystemMemoryMb(500);
  PerformanceDetecting& poor = Screen({{100}});
  Steps(1);
  EXPECT_TRUE(poor.TestEnded());
  EXPECT_TRUE(poor.ResultPanel->ActiveSelf());
}

// The listener and all fields are set before Init, which starts the run. Interval, object limit
// and final score are then checked against exact step counts.
TEST_F(Benchmark, LoadTestCreatesOnePerStepAfterItsIntervalAndCpuTestScoresItsLeadTime) {
  SceneObject& box = SceneObject::CreateTemplate("Box");
  SceneObject& point = SceneObject::Create("Point");
  InstantiateTest& load = SceneObject::Create("Load").Add<InstantiateTest>();
  load.InstantiateObjects = {box};
  load.InstantiatePoints = {point};
  // 10 s divided by 100 objects gives the interval of 0.1 s before the first object. After that
  // the interval no longer holds back creation, and each step adds one: 1 after 6 steps, 11 after
  // 16.
  load.DetectingTime = 10;
  load.InstantiateObjectsCount = 100;
  load.MaxObjectOnScene = 30;
  load.Result = 77;
  float reported = 0;
  load.EndTestingEvent.Add(&load, 1, [&](float r, PerformanceTest*) { reported = r; });
  load.Init();
  Steps(5);
  EXPECT_EQ(load.Created(), 0) << "the first after 0.1 s";
  Steps(1);
  EXPECT_EQ(load.Created(), 1);
  Steps(10);
  EXPECT_EQ(load.Created(), 11) << "then one per step";
  // More steps than the 89 objects still due, to show that creation stops at 100. Created() counts
  // everything ever made, while Alive() is held at 30 by MaxObjectOnScene.
  Steps(100);
  EXPECT_TRUE(load.IsEnd);
  EXPECT_EQ(load.Created(), 100);
  EXPECT_EQ(load.Alive(), 30u);
  EXPECT_EQ(reported, 77);

  // A load test that creates nothing still ends: none asked for ends at once, and a test whose template is gone
  // ends after its tries with ten points off for each.
  struct Ends {
    float objects;
    bool withTemplate;
    int steps;
    float result;
  };
  // With no objects asked for, the test ends in one step and keeps its 50. With 5 asked for and no
  // template, 5 failed tries at 10 points each bring 50 down to 0.
  for (const Ends& e : {Ends{0, true, 1, 50}, Ends{5, false, 30, 0}}) {
    InstantiateTest& idle = SceneObject::Create("Idle").Add<InstantiateTest>();
    if (e.withTemplate) idle.InstantiateObjects = {box};
    idle.InstantiatePoints = {point};
    idle.DetectingTime = 0.1f;
    idle.InstantiateObjectsCount = e.objects;
    idle.Result = 50;
    idle.Init();
    Steps(e.steps);
    EXPECT_TRUE(idle.IsEnd) << e.objects;
    EXPECT_FLOAT_EQ(idle.Result, e.result) << e.objects;
    EXPECT_EQ(idle.Created(), 0);
  }

  CPUTest& cpu = SceneObject::Create("Cpu").Add<CPUTest>();
  cpu.DetectingTime = 0.1f;
  cpu.Init();
  Steps(6);
  EXPECT_TRUE(cpu.IsEnd);
  // Two points are lost for each unit of mean lead time, so a mean of 10 would score 80. The real
  // clock makes the exact figure vary, which is why it is compared with the formula and not with a
  // constant.
  EXPECT_FLOAT_EQ(cpu.Result, static_cast<float>(100 - 2 * cpu.MeanLeadTime()));
  EXPECT_GT(cpu.Result, 0) << "empty input: the main thread's share is cheap";
  // On a fixed clock, as the test driver runs the game, the work takes no time however busy the machine, so the
  // quality the benchmark picks, and the traffic with it, is the same from run to run.
  WallClock::Set(1798761600000);
  CPUTest& fixed = SceneObject::Create("CpuOnAFixedClock").Add<CPUTest>();
  fixed.DetectingTime = 0.1f;
  fixed.Init();
  Steps(6);
  WallClock::Set(-1);
  EXPECT_TRUE(fixed.IsEnd);
  EXPECT_FLOAT_EQ(fixed.Result, 100);
  EXPECT_EQ(Variants::variantsCopy().size(), 9u);
  // The text is split into one chunk per processor: 10 / 4 gives chunks of 2, and the last one
  // also takes the remainder, hence "ghij".
  SystemInfo::SetProcessorCount(4);
  EXPECT_EQ(CPUTest::Chunks("abcdefghij"), (std::vector<std::string>{"ab", "cd", "ef", "ghij"}));
}

}  // namespace
}  // namespace bay
