#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <set>

#include "../runtime/test_preferences.h"
#include "app/game_driver.h"
#include "play/vehicle_probe.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/sectors/sector_manager.h"
#include "runtime/sectors/stash_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/sound/background_music.h"
#include "runtime/sound/radio_manager.h"
#include "runtime/sound/sound_manager.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"
#include "vehicles/police/police_siren.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics_world.h"
#include "platform/storage/preferences.h"
#include "platform/system/screen.h"
#include "runtime/player_values/player_info_manager.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/flow/scene_loader.h"
#include "runtime/quality/quality_manager.h"
#include "runtime/sound/ambient_sound_point.h"
#include "runtime/sound/point_sound_manager.h"
#include "play/shot_path.h"

namespace bay {
namespace {

/// The real "Streets" scene with sound into memory (`LoadStreets`), or the whole game through `GameDriver`; the
/// test only places the hero.
class PlayRuntime : public ::testing::Test {
 protected:
  /// What a test of the "Streets" scene runs on; made only by the tests that load it.
  struct Streets {
    TestPreferences prefs;
    Engine engine;
    PhysicsWorld physics;
    Animation animation;
    Audio audio{AudioOutput::Loopback};
  };
  void LoadStreets() {
    streets = std::make_unique<Streets>();
    Time::Reset();
    AudioMixer::Main().Reset();
    if (!SceneManager::Exists("Streets")) RegisterScenes();
    engine().AddModule(&streets->physics);
    engine().AddModule(&streets->animation);
    engine().AddModule(&streets->audio);
    engine().LoadSceneNow("Streets", false);
  }
  void TearDown() override {
    if (!streets) return;
    engine().Shutdown();
    engine().RemoveModule(&streets->audio);
    engine().RemoveModule(&streets->animation);
    engine().RemoveModule(&streets->physics);
    streets.reset();
  }
  Engine& engine() { return streets->engine; }
  float Run(float seconds) {
    double sum = 0;
    size_t n = 0;
    for (int i = 0; i < FloatToInt(seconds * 60); ++i) {
      engine().Frame(1.0f / 60.0f);
      for (float s : streets->audio.LastMix()) {
        sum += double(s) * s;
        ++n;
      }
    }
    return n ? static_cast<float>(std::sqrt(sum / double(n))) : 0.0f;
  }
  std::unique_ptr<Streets> streets;
};

TEST_F(PlayRuntime, StreetsCarryEverySoundKindAndTheParkFadesInAroundTheHero) {
  LoadStreets();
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
  LoadStreets();
  ASSERT_TRUE(SceneManager::Exists(PerformanceDetecting::kSceneName));
  EXPECT_EQ(PerformanceDetecting::SceneAfterSplash("MainMenu"), PerformanceDetecting::kSceneName);
  engine().LoadSceneNow(PerformanceDetecting::kSceneName, false);
  auto* screen = SceneObject::FindOfType<PerformanceDetecting>();
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->sceneLoader.Get(), nullptr);
  std::string next = SceneLoader::NameOf(screen->sceneLoader->sceneName);
  Run(12);
  EXPECT_TRUE(PerformanceDetecting::PerformanceDetected());
  EXPECT_GE(QualityManager::QualityLevel(), 6);
  Run(1);
  ASSERT_NE(SceneManager::Active(), nullptr);
  EXPECT_EQ(SceneManager::Active()->Name(), SceneManager::Resolve(next)) << "the held-back scene is released";
  EXPECT_EQ(PerformanceDetecting::SceneAfterSplash("MainMenu"), "MainMenu") << "the second launch skips it";
}


/// A visible widget by object name or text.
bool Shows(std::string_view nameOrText) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(nameOrText) : std::nullopt;
  return w && w->reachable;
}

void Press(GameDriver& driver, Key key, float hold = 0) {
  driver.SetKey(key, true);
  hold > 0 ? driver.Wait(hold) : driver.Step();
  driver.SetKey(key, false);
  driver.Step();
}

/// Drawn on screen (whether or not it takes taps).
bool Visible(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  return o && o->ActiveInHierarchy() && Ui::Current() && Ui::Current()->IsVisible(*o);
}

/// Walks the hero to the driver's door of the parked car nearest him and gets in by the button.
SceneObject* GetInNearestCar(GameDriver& driver, PlayerInteractionsManager& interactions) {
  Player* hero = interactions.CurrentPlayer();
  SceneObject* car = hero ? NearestCar(hero->GetTransform().Position()) : nullptr;
  if (!car) return nullptr;
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  if (!driver.WaitUntil([] { return Shows("GetInVehicle"); }, 2)) return nullptr;
  Press(driver, Key::F);
  if (!driver.WaitUntil([&] { return interactions.sitInVehicle; }, 10)) return nullptr;
  return car;
}

TEST_F(PlayRuntime, TheCarRadioPlaysAStationChangesOnReleaseKeepsTimeAndStopsOnLeaving) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  auto* interactions = PlayerInteractionsManager::Instance();
  RadioManager* radio = RadioManager::Instance();
  ASSERT_TRUE(interactions && radio);
  ASSERT_GE(radio->Stations.size(), 2u);
  EXPECT_FALSE(Visible("RadioPanel"));

  ASSERT_NE(GetInNearestCar(driver, *interactions), nullptr);
  ASSERT_TRUE(radio->IsPlaying());
  AudioSource* source = BackgroundMusic::Instance()->GetAudioSource();
  ASSERT_NE(source, nullptr);
  driver.Wait(0.5f);
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_TRUE(Visible("RadioPanel"));
  ASSERT_TRUE(Visible("RadioNext"));
  driver.Shot(play::ShotPath("radio_panel"));
  int first = radio->CurrentRadioIndex();
  const Text* name = SceneObject::Find("RadioName")->Get<Text>();
  EXPECT_EQ(name->text, radio->Stations[static_cast<size_t>(first)].Name) << "the panel names the station";

  // Held for a while, the next-station key changes nothing until it is let go.
  driver.SetKey(Key::Period, true);
  driver.Wait(0.5f);
  EXPECT_EQ(radio->CurrentRadioIndex(), first);
  float leftAt = source->Time();
  driver.SetKey(Key::Period, false);
  driver.Step(2);
  int second = radio->CurrentRadioIndex();
  EXPECT_NE(second, first);
  EXPECT_EQ(name->text, radio->Stations[static_cast<size_t>(second)].Name);

  // Ten seconds later the first station has played on while nobody listened.
  driver.Wait(10);
  Press(driver, Key::Comma);
  driver.Step();
  EXPECT_EQ(radio->CurrentRadioIndex(), first);
  const auto& station = radio->Stations[static_cast<size_t>(first)];
  if (station.AudioClips[static_cast<size_t>(station.CurrentClipIndex)]->Length() > leftAt + 12) {
    EXPECT_NEAR(source->Time(), leftAt + 10, 0.6f) << "the song is ten seconds on";
  }
  EXPECT_TRUE(source->IsPlaying());

  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 5));
  driver.Step(2);
  EXPECT_FALSE(radio->IsPlaying());
  EXPECT_FALSE(source->IsPlaying()) << "getting out stops it";
  EXPECT_FALSE(Visible("RadioPanel"));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// Taps a slider's track at a fraction of its length, as a finger would.
bool SetSlider(GameDriver& driver, std::string_view name, float fraction) {
  Ui* ui = Ui::Current();
  auto w = ui ? ui->FindWidget(name) : std::nullopt;
  if (!w || !w->reachable) return false;
  Rect r = w->screenRect;
  Vec2 at{r.x + r.width * fraction, r.y + r.height * 0.5f};
  driver.Touch(0, InputEvent::Kind::FingerDown, at);
  driver.Step();
  driver.Touch(0, InputEvent::Kind::FingerUp, at);
  driver.Step();
  return true;
}

TEST_F(PlayRuntime, SoundAndQualitySetInThePauseSettingsHoldAcrossTheMenuAndARelaunch) {
  std::string profile = ::testing::TempDir() + "bayline_runtime_settings-" + std::to_string(::getpid());
  std::filesystem::remove_all(profile);
  {
    GameDriver driver(DriverOptions{.profileDir = profile, .scene = "Game"});
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);  // accepted on an earlier launch, so the menu asks nothing
    driver.Wait(1);
    ASSERT_TRUE(driver.Tap("PauseButton"));
    driver.Wait(0.3f);
    ASSERT_TRUE(driver.Tap("PauseSettingsButton"));
    driver.Wait(0.3f);
    ASSERT_TRUE(SetSlider(driver, "SoundVolume", 0.3f));
    driver.Shot(play::ShotPath("pause_settings"));
    EXPECT_NEAR(SoundManager::Instance().GetSoundValue(), 0.3f, 0.04f);
    ASSERT_TRUE(driver.Tap("QualityLow"));
    driver.Wait(0.5f);
    EXPECT_EQ(QualityManager::QualityLevel(), QualityManager::LowQualityLevelIndex);
    EXPECT_TRUE(driver.Tap("SettingsBackButton"));
    driver.Wait(0.3f);
    ASSERT_TRUE(driver.Tap("HomeButton"));
    ASSERT_TRUE(driver.WaitUntil([] { return Shows("PlayButton"); }, 20)) << "back in the menu";
    ASSERT_TRUE(driver.Tap("SettingsButton"));
    driver.Wait(0.3f);
    ASSERT_NE(SceneObject::Find("SoundVolume"), nullptr);
    EXPECT_NEAR(SceneObject::Find("SoundVolume")->Get<Slider>()->Value(), 0.3f, 0.04f) << "the menu shows it";
    driver.Shot(play::ShotPath("menu_settings"));
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  {
    GameDriver driver(DriverOptions{.profileDir = profile, .scene = "Game"});
    ASSERT_TRUE(driver.Boot());
    driver.Wait(1);
    EXPECT_NEAR(SoundManager::Instance().GetSoundValue(), 0.3f, 0.04f);
    EXPECT_EQ(QualityManager::QualityLevel(), QualityManager::LowQualityLevelIndex);
    TrafficManager* traffic = TrafficManager::TryInstance();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->MaxCountVehicles, QualityManager::MinCountVehicles);
    EXPECT_TRUE(Shows("PauseButton")) << "the HUD works";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  std::filesystem::remove_all(profile);
}

TEST_F(PlayRuntime, AGuardLeftBehindIsPooledWithHisSectorAndStandsAgainOnReturn) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  StashManager* stash = StashManager::Instance();
  ASSERT_NE(stash, nullptr);
  SceneObject* postObject = SceneObject::Find("GuardPost1", true);  // stashed while the hero is away
  ASSERT_NE(postObject, nullptr);
  ObjectRespawner* post = postObject->Get<ObjectRespawner>();
  ASSERT_NE(post, nullptr);
  EXPECT_EQ(postObject->transform.Children().size(), 0u) << "the placeholder is gone";
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  Vec3 yard = postObject->transform.Position();

  hero->GetTransform().SetPosition(yard + Vec3(0, 0.2f, 8));
  ASSERT_TRUE(driver.WaitUntil([&] { return post->ControlledObject() && post->ControlledObject()->ActiveInHierarchy(); },
                               8))
      << "the guard comes out";
  SceneObject* guard = post->ControlledObject();
  driver.Wait(1);
  driver.Shot(play::ShotPath("gang_posts"));
  EXPECT_TRUE(guard->ActiveInHierarchy());

  // Far off, the yard's sector is stashed: the post is off and its guard goes home, not killed.
  hero->GetTransform().SetPosition(yard + Vec3(300, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return !postObject->ActiveSelf(); }, 10)) << "the post is stashed";
  ASSERT_TRUE(driver.WaitUntil([&] { return post->ControlledObject() == nullptr; }, 20)) << "the guard is pooled";

  hero->GetTransform().SetPosition(yard + Vec3(0, 0.2f, 8));
  ASSERT_TRUE(driver.WaitUntil([&] { return postObject->ActiveSelf() && post->ControlledObject(); }, 10))
      << "back at once, since nobody killed him";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// The police around: officers on foot and the police cars sent out for him that the player does not drive. The
/// police car parked empty at the kerb of the spawn's street is no patrol.
int PoliceAround() {
  int n = 0;
  for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>())
    if (npc->faction == Faction::Police && !npc->Dead) ++n;
  for (PoliceSiren* siren : SceneObject::FindAllOfType<PoliceSiren>())
    if (!siren->playerIsdDriving && PoolManager::Instance().IsInUse(siren->Owner())) ++n;
  return n;
}

/// Taps an offer and sits through its placeholder video until it closes by itself.
/// While the next video is still loading a tap shows nothing, so the player taps again a little later.
::testing::AssertionResult WatchOffer(GameDriver& driver, std::string_view button) {
  std::string why;
  bool shown = false;
  for (int attempt = 0; attempt < 4 && !shown; ++attempt) {
    if (attempt > 0) driver.Wait(2);
    shown = Shows("FullScreenAd");  // a late video of the last tap
    if (!shown && !driver.Tap(button, &why)) {
      // The "not available" note of the last tap covers it: closed as a player does, then the offer again.
      if (!driver.Tap("OK", &why)) return ::testing::AssertionFailure() << why;
      driver.Step(2);
      if (!driver.Tap(button, &why)) return ::testing::AssertionFailure() << why;
    }
    shown = shown || driver.WaitUntil([] { return Shows("FullScreenAd"); }, 3);
  }
  if (!shown) return ::testing::AssertionFailure() << "no video after " << button;
  if (!driver.WaitUntil([] { return !Shows("FullScreenAd"); }, 10))
    return ::testing::AssertionFailure() << "the video does not end";
  return ::testing::AssertionSuccess();
}

/// From the splash through the menu's play button into the city, on a profile past its first launch.
void LaunchIntoPlay(GameDriver& driver) {
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  auto active = [] { return SceneManager::Active() ? SceneManager::Active()->Name() : std::string(); };
  ASSERT_TRUE(driver.WaitUntil([&] { return active() == "Menu"; }, 12));
  // The start-up's app-open video may still cover the menu: close it as a player does.
  if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, 1.5f)) {
    ASSERT_TRUE(driver.Tap("Close"));
  }
  driver.Step(2);
  ASSERT_TRUE(driver.Tap("Play"));
  ASSERT_TRUE(driver.WaitUntil([&] { return active() == "Game"; }, 10));
  driver.Wait(1);
}

TEST_F(PlayRuntime, LowHealthAndTwoStarsOfferRefillAndCalmingThatPayOnAWatchedVideo) {
  GameDriver driver;
  LaunchIntoPlay(driver);
  if (HasFatalFailure()) return;
  Player* hero = PlayerManager::Instance()->GetPlayer();
  ASSERT_NE(hero, nullptr);
  EXPECT_FALSE(Shows("HealthOfferButton"));
  EXPECT_FALSE(Shows("PoliceOfferButton"));

  // Badly hurt, the hero is offered a refill; watched out, it fills him up and the offer goes.
  hero->Health.Set(hero->Health.Max * 0.25f);
  driver.Wait(0.5f);
  EXPECT_FALSE(Shows("HealthOfferButton")) << "a quarter is not low enough";
  hero->Health.Set(hero->Health.Max * 0.15f);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("HealthOfferButton"); }, 2)) << "below a fifth it shows";
  ASSERT_TRUE(WatchOffer(driver, "HealthOfferButton"));
  driver.Step(2);
  EXPECT_GE(hero->Health.Current, hero->Health.Max * 0.95f);
  EXPECT_FALSE(Shows("HealthOfferButton"));
  EXPECT_EQ(Time::Scale(), 1);

  // Two stars bring the police and the calming offer; watched out, the stars and the police are gone.
  FactionsManager& factions = FactionsManager::Instance();
  factions.ChangePlayerRelations(Faction::Police, -2 * PlayerRelations::OneStarWeight - 0.5f);
  auto stars = [&] { return FactionsManager::WantedStars(factions.GetPlayerRelationsValue(Faction::Police)); };
  ASSERT_EQ(stars(), 2);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("PoliceOfferButton"); }, 2));
  ASSERT_TRUE(driver.WaitUntil([] { return PoliceAround() > 0; }, 40)) << "the police come for him";
  ASSERT_GT(stars(), 0) << "still wanted when he takes the offer";
  ASSERT_TRUE(WatchOffer(driver, "PoliceOfferButton"));
  driver.Step(2);
  EXPECT_EQ(stars(), 0);
  EXPECT_EQ(PoliceAround(), 0) << "the police are sent away";
  EXPECT_FALSE(Shows("PoliceOfferButton"));
  driver.Wait(3);
  EXPECT_EQ(PoliceAround(), 0) << "and do not come back at no stars";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayRuntime, FollowingPaysOnceInTheMenuAndTheScreenshotKeySavesTheFrame) {
  std::string profile = ::testing::TempDir() + "bayline_runtime_follow-" + std::to_string(::getpid());
  std::filesystem::remove_all(profile);
  GameDriver driver(DriverOptions{.profileDir = profile});
  ASSERT_TRUE(driver.Boot());
  Preferences::SetInt(PerformanceDetecting::kPerformanceDetectedKey, 1);
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("FollowPageOne"); }, 15));
  if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, 1.5f)) {
    ASSERT_TRUE(driver.Tap("Close"));
  }
  driver.Shot(play::ShotPath("menu_follow_us"));
  const Text* label = SceneObject::Find("FollowUsText")->Get<Text>();
  EXPECT_EQ(label->text, "follow us to get bonuses 2000");
  const int money = PlayerInfoManager::Money();
  ASSERT_TRUE(driver.Tap("FollowPageOne"));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 2000);
  EXPECT_EQ(label->text, "follow us");
  ASSERT_TRUE(driver.Tap("FollowPageTwo"));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 2000) << "paid once across both pages";

  ASSERT_TRUE(driver.Tap("Play"));
  ASSERT_TRUE(driver.WaitUntil([] { return SceneObject::Find("PauseButton") != nullptr; }, 15));
  driver.Wait(1);
  Press(driver, Key::Keypad0);
  driver.Step(2);
  std::vector<std::filesystem::path> shots;
  for (const auto& entry : std::filesystem::directory_iterator(profile))
    if (entry.path().filename().string().starts_with("screen-")) shots.push_back(entry.path());
  ASSERT_EQ(shots.size(), 1u) << "the screenshot key writes one picture to the data folder";
  EXPECT_TRUE(shots[0].filename().string().starts_with(fmt::format("screen-{}x{}-", Screen::Width(), Screen::Height())));
  EXPECT_GT(std::filesystem::file_size(shots[0]), 10000u);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  std::filesystem::remove_all(profile);
}

}  // namespace
}  // namespace bay
