#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "../runtime/test_preferences.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/quality/quality_manager.h"
#include "runtime/sound/ambient_sound_point.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {
namespace {

/// The real "Streets" scene with sound into memory; the test only places the hero.
class PlayRuntime : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    AudioMixer::Main().Reset();
    if (!SceneManager::Exists("Streets")) RegisterScenes();
    engine.AddModule(&physics);
    engine.AddModule(&animation);
    engine.AddModule(&audio);
    engine.LoadSceneNow("Streets", false);
  }
  void TearDown() override {
    engine.Shutdown();
    engine.RemoveModule(&audio);
    engine.RemoveModule(&animation);
    engine.RemoveModule(&physics);
  }
  float Run(float seconds) {
    double sum = 0;
    size_t n = 0;
    for (int i = 0; i < FloatToInt(seconds * 60); ++i) {
      engine.Frame(1.0f / 60.0f);
      for (float s : audio.LastMix()) {
        sum += double(s) * s;
        ++n;
      }
    }
    return n ? static_cast<float>(std::sqrt(sum / double(n))) : 0.0f;
  }
  TestPreferences prefs;
  Engine engine;
  PhysicsWorld physics;
  Animation animation;
  Audio audio{AudioOutput::Loopback};
};

TEST_F(PlayRuntime, StreetsCarryEverySoundKindAndTheParkFadesInAroundTheHero) {
  PointSoundManager* sounds = PointSoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  std::set<int> kinds;
  for (const auto& c : sounds->AudioClips) {
    EXPECT_TRUE(c.clip) << c.name;
    EXPECT_GT(c.volume, 0) << c.name;
    kinds.insert(static_cast<int>(c.type));
  }
  EXPECT_EQ(kinds.size(), static_cast<size_t>(kTypeOfSoundCount));
  EXPECT_GT(sounds->Volume, 0);
  ASSERT_NE(BackgroundMusic::Instance(), nullptr);
  EXPECT_NE(BackgroundMusic::Instance()->Owner().GetScene(), SceneManager::Active()) << "kept across loads";

  SceneObject* holder = SceneObject::Find(AmbientSoundPoint::PointsParetName);
  ASSERT_NE(holder, nullptr);
  std::vector<AmbientSoundPoint*> zones = SceneObject::FindAllOfType<AmbientSoundPoint>();
  ASSERT_EQ(zones.size(), 3u);

  const Landmark* park = SharedCityPlan().FindLandmark("Park");
  ASSERT_NE(park, nullptr);
  PlayerInteractionsManager* player = PlayerInteractionsManager::Instance();
  ASSERT_NE(player, nullptr);
  player->GetTransform().SetPosition(Vec3(park->position.x + 3, CityPlan::kKerbHeight, park->position.y));
  float quietStart = Run(0.2f);
  float later = Run(4);
  AmbientSoundPoint* parkZone = nullptr;
  for (AmbientSoundPoint* z : zones)
    if (z->Owner().name == "ParkZone") parkZone = z;
  ASSERT_NE(parkZone, nullptr);
  EXPECT_TRUE(parkZone->IsPlaing);
  EXPECT_FALSE(parkZone->Muting());
  EXPECT_GT(later, 0.005f) << "the park is heard";
  EXPECT_GT(later, quietStart * 2) << "it fades in";
  EXPECT_EQ(holder->transform.Children().size() >= 3, true) << "zone sources sit under the holder";
}

TEST_F(PlayRuntime, FirstRunBenchmarkPicksTheLevelAndReleasesTheNextScene) {
  ASSERT_TRUE(SceneManager::Exists(PerformanceDetecting::kSceneName));
  EXPECT_EQ(PerformanceDetecting::SceneAfterSplash("MainMenu"), PerformanceDetecting::kSceneName);
  engine.LoadSceneNow(PerformanceDetecting::kSceneName, false);
  auto* screen = SceneObject::FindOfType<PerformanceDetecting>();
  ASSERT_NE(screen, nullptr);
  std::string next = screen->nextScene;
  Run(12);
  EXPECT_TRUE(PerformanceDetecting::PerformanceDetected());
  EXPECT_GE(QualityManager::QualityLevel(), 6);
  Run(1);
  ASSERT_NE(SceneManager::Active(), nullptr);
  EXPECT_EQ(SceneManager::Active()->Name(), SceneManager::Resolve(next)) << "the held-back scene is released";
  EXPECT_EQ(PerformanceDetecting::SceneAfterSplash("MainMenu"), "MainMenu") << "the second launch skips it";
}

}  // namespace
}  // namespace bay
