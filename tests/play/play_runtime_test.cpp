#include <fmt/format.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <set>

#include "../runtime/test_preferences.h"
#include "app/game_driver.h"
#include "app/player_hands.h"
#include "services/ads/ads_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "content/sound/sound_library.h"
#include "economy/pickups/pick_up_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "platform/animation/animation.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/render_settings.h"
#include "platform/storage/preferences.h"
#include "platform/system/screen.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "play/city_spots.h"
#include "play/play_support.h"
#include "play/shot_path.h"
#include "play/vehicle_probe.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/smart/npc_senses.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/flow/scene_loader.h"
#include "runtime/hub/game_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/quality/quality_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/respawn/pseudo_dynamic_object.h"
#include "runtime/scene_tools/scene_effects.h"
#include "runtime/sectors/sector_manager.h"
#include "runtime/sectors/stash_manager.h"
#include "runtime/sound/ambient_sound_point.h"
#include "runtime/sound/background_music.h"
#include "runtime/sound/base_sound_controller.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/sound/radio_manager.h"
#include "runtime/sound/sound_manager.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/police/police_siren.h"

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
  ASSERT_GE(zones.size(), 3u);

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

TEST_F(PlayRuntime, TheSoundVolumeReachesEnginesAndVoicesAndTheyFallSilentWhileTheHeroLiesDead) {
  LoadStreets();
  Run(3);
  struct Kind {
    const char* what;
    std::vector<AudioSource*> sources;
  };
  std::vector<Kind> kinds = {{"a traffic car's engine", {}}, {"a passer-by's voice", {}}};
  for (TrafficDriver* d : SceneObject::FindAllOfType<TrafficDriver>())
    if (AudioSource* s = d->EngineAudioSource.Get()) kinds[0].sources.push_back(s);
  for (TalkingObject* t : SceneObject::FindAllOfType<TalkingObject>())
    if (AudioSource* s = t->Owner().Get<AudioSource>()) kinds[1].sources.push_back(s);
  SoundManager& sound = SoundManager::Instance();
  const struct {
    float volume;
    bool heroDead;
    float heard;
  } steps[] = {{0.4f, false, 0.4f}, {0.4f, true, 0}, {0.4f, false, 0.4f}, {1, false, 1}};
  for (const Kind& k : kinds) ASSERT_FALSE(k.sources.empty()) << k.what << " is in the streets";
  for (const auto& step : steps) {
    sound.SetSoundValue(step.volume);
    sound.SetGameSoundMute(step.heroDead);
    // Each source at its own level (a traffic engine sits under the street) times the channel's.
    for (const Kind& k : kinds)
      for (AudioSource* s : k.sources) {
        const BaseSoundController* own = s->Owner().Get<BaseSoundController>();
        ASSERT_NE(own, nullptr) << k.what;
        EXPECT_NEAR(s->volume, step.heard * own->VolumeEffect, 1e-4f)
            << k.what << " at sound volume " << step.volume << (step.heroDead ? " with the hero dead" : "");
      }
  }
}

// A passer-by who finds the hero in his way greets him in his own voice.
TEST_F(PlayRuntime, APasserByWhoFindsTheHeroInHisWayGreetsHim) {
  LoadStreets();
  Run(3);
  TrafficManager& traffic = TrafficManager::Instance();
  ASSERT_FALSE(traffic.spawnedNpcs.empty());
  BaseNPC& walker = *traffic.spawnedNpcs.front();
  TalkingObject* voice = walker.NPCPhrases.Get();
  ASSERT_NE(voice, nullptr);
  for (TalkingObject::Phrase& phrase : voice->Phrases)
    if (phrase.Type == TalkingObject::PhraseType::Greeting) phrase.ChanceToProc = 1;  // says it every time
  EXPECT_EQ(streets->audio.HeardVoices("VoiceGreeting"), 0);
  const Transform& body = walker.Owner().transform;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(body.Position() + body.Forward() * 1.2f);
  bool greeted = false;
  for (int i = 0; i < 30 && !greeted; ++i) {
    Run(1.0f / 60);
    greeted = streets->audio.HeardVoices("VoiceGreeting") > 0;
  }
  EXPECT_TRUE(greeted);
}

// The cars of the traffic sound their engines, the pitch following the throttle; a street full of them is heard
// as its few nearest, not as a swelling drone of one clip.
TEST_F(PlayRuntime, TrafficCarsSoundTheirEnginesAndAStreetOfThemIsHeardAsItsNearest) {
  LoadStreets();
  Run(4);
  std::map<std::string, int> playing;
  int pitched = 0;
  for (TrafficDriver* d : SceneObject::FindAllOfType<TrafficDriver>()) {
    AudioSource* s = d->EngineAudioSource.Get();
    if (!d->IsControlled || !s) continue;
    EXPECT_TRUE(s->IsPlaying() && s->clip && s->loop) << d->Owner().Name() << " drives in silence";
    if (s->clip) ++playing[s->clip->Name()];
    if (s->pitch > TrafficDriver::MinPitch + 0.05f) ++pitched;
  }
  ASSERT_FALSE(playing.empty()) << "cars drive in the streets";
  EXPECT_GT(pitched, 0) << "the throttle raises the pitch";
  for (const auto& [clip, count] : playing) {
    SCOPED_TRACE(clip);
    EXPECT_LE(streets->audio.HeardVoices(clip), std::min(count, Audio::kVoicesPerSound));
  }
}

// Under a screen that stops the game (the revive offer, the pause, the shop) the streets fall back, easing down
// rather than cutting, and come back when it runs again; after the hero lay dead they rise again gently.
TEST_F(PlayRuntime, TheStreetsFallBackUnderAScreenThatStopsTheGameAndReturnAfter) {
  LoadStreets();
  Run(6);
  const float playing = Run(2);
  ASSERT_GT(playing, 0.005f) << "the streets are heard";
  Time::SetScale(0);
  Run(0.1f);
  const float easing = AudioMixer::Main().DuckDb(kWorldSoundGroup);
  EXPECT_LT(easing, -1.0f);
  EXPECT_GT(easing, -15.0f) << "eased, not cut";
  Run(0.5f);
  const float standing = Run(2);
  EXPECT_LT(standing, playing * 0.2f) << "about 20 dB down";
  EXPECT_GT(standing, 0.0f) << "lowered, not gone";
  EXPECT_EQ(AudioMixer::Main().GroupGain(kScreenSoundGroup), 1.0f) << "a screen's own sounds are not lowered";
  Time::SetScale(1);
  Run(0.5f);
  const float again = Run(2);
  EXPECT_GT(again, playing * 0.6f);
  EXPECT_LT(again, playing * 1.6f);

  // While the hero lies dead the world is silent; on his return it rises again rather than cutting in.
  SoundManager::Instance().SetGameSoundMute(true);
  Run(1);
  EXPECT_LT(Run(1), playing * 0.01f);
  SoundManager::Instance().SetGameSoundMute(false);
  const float rising = Run(0.3f);
  EXPECT_LT(rising, playing * 0.3f) << "not straight back at full";
  Run(1.5f);
  EXPECT_GT(Run(2), playing * 0.6f) << "back after a moment";
}

TEST_F(PlayRuntime, DowntownIsHeardFromTheSpawnInItsBoxAndTheSeaAndParkFromWhereTheyPlay) {
  LoadStreets();
  PlayerInteractionsManager* player = PlayerInteractionsManager::Instance();
  ASSERT_NE(player, nullptr);
  const CityPlan& plan = SharedCityPlan();
  // Where the hero stands for each zone: the spawn, inside downtown's box but 40 m from its middle; a few metres into
  // the park and the beach.
  const struct {
    const char* zone;
    const char* landmark;
    Vec3 offset;
  } cases[] = {{"DowntownZone", "PlayerSpawn", {0, 0, 0}}, {"ParkZone", "Park", {3, 0, 0}}, {"SeaZone", "Beach", {3, 0, 0}}};
  for (const auto& c : cases) {
    const Landmark* l = plan.FindLandmark(c.landmark);
    ASSERT_NE(l, nullptr) << c.landmark;
    player->GetTransform().SetPosition(Vec3(l->position.x, CityPlan::kKerbHeight, l->position.y) + c.offset);
    Run(6);
    AmbientSoundPoint* zone = nullptr;
    for (AmbientSoundPoint* z : SceneObject::FindAllOfType<AmbientSoundPoint>())
      if (z->Owner().name == c.zone) zone = z;
    ASSERT_NE(zone, nullptr) << c.zone;
    EXPECT_TRUE(zone->IsPlaing) << c.zone;
    AudioSource* source = zone->AmbientPoints.at(0).AudioSource.Get();
    AudioListener* ears = AudioListener::Current();
    ASSERT_TRUE(source && ears);
    // What the host mixes: the source's level, faded by its distance to the listener as far as it is placed.
    float distance = Distance(ears->GetTransform().Position(), source->GetTransform().Position());
    float heard = source->volume * Lerp(1.0f, AudioSource::Rolloff(distance, source->minDistance, source->maxDistance),
                                        Clamp01(source->spatialBlend));
    EXPECT_GT(heard, 0.03f) << c.zone << " from " << distance << " m";
  }
}

TEST_F(PlayRuntime, DowntownsBoxIsHeardEvenlyFromItsSpawnToItsCornersAndNotOutsideIt) {
  LoadStreets();
  PlayerInteractionsManager* player = PlayerInteractionsManager::Instance();
  ASSERT_NE(player, nullptr);
  AmbientSoundPoint* zone = nullptr;
  for (AmbientSoundPoint* z : SceneObject::FindAllOfType<AmbientSoundPoint>())
    if (z->Owner().name == "DowntownZone") zone = z;
  ASSERT_NE(zone, nullptr);
  ASSERT_EQ(zone->CurrZoneType, AmbientSoundPoint::ZoneType::Box);
  const Landmark* spawn = SharedCityPlan().FindLandmark("PlayerSpawn");
  ASSERT_NE(spawn, nullptr);
  const Vec3 middle = zone->GetTransform().Position();
  const Vec3 half = zone->BoxRect * 0.5f;
  constexpr float kInFromTheCorner = 3;  // m
  // What the host mixes for the zone's source: nothing once it has stopped, else its level, the mixer's and the
  // listener's, faded by distance as far as the source is placed.
  auto heard = [&] {
    AudioSource* source = zone->AmbientPoints.at(0).AudioSource.Get();
    AudioListener* ears = AudioListener::Current();
    if (!source || !ears || !source->IsPlaying()) return 0.0f;
    float distance = Distance(ears->GetTransform().Position(), source->GetTransform().Position());
    return source->volume * AudioMixer::Main().GroupGain(source->mixerGroup) * AudioListener::Volume() *
           Lerp(1.0f, AudioSource::Rolloff(distance, source->minDistance, source->maxDistance),
                Clamp01(source->spatialBlend));
  };
  auto standAt = [&](Vec3 at, float seconds) {
    player->GetTransform().SetPosition(Vec3(at.x, CityPlan::kKerbHeight, at.z));
    Run(seconds);
  };
  const float full = zone->AmbientPoints.at(0).MaxVolume * SoundManager::Instance().GetSoundValue();
  standAt(Vec3(spawn->position.x, 0, spawn->position.y), 14);
  ASSERT_TRUE(zone->IsPlaing) << "he spawns inside the box";
  EXPECT_NEAR(heard(), full, 0.02f) << "faded up to the zone's level at the spawn";
  // A few metres in from each corner of the box (one lies over the harbour, where he drifts a little as he swims).
  for (Vec2 corner : {Vec2(-1, -1), Vec2(-1, 1), Vec2(1, -1), Vec2(1, 1)}) {
    standAt(middle + Vec3(corner.x * (half.x - kInFromTheCorner), 0, corner.y * (half.z - kInFromTheCorner)), 1);
    EXPECT_TRUE(zone->IsPlaing) << corner.x << " " << corner.y;
    EXPECT_NEAR(heard(), full, 0.02f) << "as loud in the corner " << corner.x << " " << corner.y;
  }
  standAt(middle + Vec3(half.x + 10, 0, 0), 20);
  EXPECT_FALSE(zone->IsPlaing);
  EXPECT_EQ(heard(), 0.0f) << "stepping out of the box, it fades down and stops";
}

// Wherever he walks, the island sounds: the city's hum in the streets between the zones, and the sea along every
// coast, not only at the beach.
TEST_F(PlayRuntime, NoStreetIsSilentAndEveryCoastSoundsOfTheSea) {
  LoadStreets();
  PlayerInteractionsManager* player = PlayerInteractionsManager::Instance();
  ASSERT_NE(player, nullptr);
  const CityPlan& plan = SharedCityPlan();
  auto at = [&](const char* landmark) {
    const Landmark* l = plan.FindLandmark(landmark);
    return l ? Vec3(l->position.x, 0, l->position.y) : Vec3(0);
  };
  constexpr float kInland = 15;  // m from the coast
  const Vec2 half = plan.islandHalfSize;
  const struct {
    const char* where;
    Vec3 at;
    bool sea;
  } places[] = {{"the houses", at("MetroHouses"), false},
                {"the gang's yard", at("GangYard"), false},
                {"the docks", at("Port1") + Vec3(0, 0, 12), true},
                {"the north coast", Vec3(0, 0, half.y - kInland), true},
                {"the east coast", Vec3(half.x - kInland, 0, 60), true},
                {"the west coast", Vec3(-half.x + kInland, 0, -60), true}};
  // What the host mixes of the ambience: every playing zone source's level, faded as far as it is placed.
  auto ambience = [](bool seaOnly) {
    float heard = 0;
    AudioListener* ears = AudioListener::Current();
    for (AmbientSoundPoint* z : SceneObject::FindAllOfType<AmbientSoundPoint>())
      for (const AmbientSoundPoint::AmbientPoint& p : z->AmbientPoints) {
        AudioSource* s = p.AudioSource.Get();
        if (!s || !ears || !s->IsPlaying() || (seaOnly && p.Name != "AmbientSea")) continue;
        float distance = Distance(ears->GetTransform().Position(), s->GetTransform().Position());
        heard += s->volume * Lerp(1.0f, AudioSource::Rolloff(distance, s->minDistance, s->maxDistance),
                                  Clamp01(s->spatialBlend));
      }
    return heard;
  };
  for (const auto& place : places) {
    player->GetTransform().SetPosition(place.at + Vec3(0, CityPlan::kKerbHeight, 0));
    Run(6);
    EXPECT_GT(ambience(false), 0.15f) << place.where;
    if (place.sea) {
      EXPECT_GT(ambience(true), 0.15f) << "the sea at " << place.where;
    }
  }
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
using play::Shows;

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

  SceneObject* car = GetInNearestCar(driver, *interactions);
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(radio->IsPlaying());
  AudioSource* source = BackgroundMusic::Instance()->GetAudioSource();
  ASSERT_NE(source, nullptr);
  driver.Wait(0.5f);
  EXPECT_TRUE(source->IsPlaying());
  ASSERT_TRUE(Visible("RadioPanel"));
  ASSERT_TRUE(Visible("RadioNext"));
  driver.Shot(play::ShotPath("radio_panel"));
  {
    // The panel stands clear of the car he drives, where his eyes are, and of the bars and the minimap.
    Ui::Current()->UpdateLayout();
    const Rect panel = SceneObject::Find("RadioPanel")->Get<RectTransform>()->ScreenRect();
    auto apart = [&](const Rect& r) {
      return r.x >= panel.x + panel.width || panel.x >= r.x + r.width || r.y >= panel.y + panel.height ||
             panel.y >= r.y + r.height;
    };
    std::vector<MeshRenderer*> parts;
    car->GetAllInChildren<MeshRenderer>(parts);
    Vec2 lo(1e9f), hi(-1e9f);
    for (MeshRenderer* part : parts) {
      const Aabb b = part->WorldBounds();
      for (int k = 0; k < 8; ++k) {
        const Vec3 corner((k & 1) ? b.max.x : b.min.x, (k & 2) ? b.max.y : b.min.y, (k & 4) ? b.max.z : b.min.z);
        const Vec2 at(Camera::Main()->WorldToScreenPoint(corner));
        lo = glm::min(lo, at);
        hi = glm::max(hi, at);
      }
    }
    ASSERT_LT(lo.x, hi.x) << "the car is drawn";
    EXPECT_TRUE(apart(Rect::FromMinMax(lo, hi))) << "the radio covers the car he drives";
    for (const char* readout : {"HealthBar", "StaminaBar", "LevelBadge", "MiniMapFrame"}) {
      SceneObject* o = SceneObject::Find(readout);
      if (o && Ui::Current()->IsVisible(*o)) {
        EXPECT_TRUE(apart(o->Get<RectTransform>()->ScreenRect())) << "the radio covers " << readout;
      }
    }
  }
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

  // Lines spoken to the driver take the screen as the rest of the play view goes; the panel is back after them.
  DialogManager& dialogs = DialogManager::Instance();
  dialogs.StartDialog(R"({"DialogName":"RadioCheck","Replics":[{"Actor":"Marco","Replica":"Stop here."}]})");
  driver.Step(3);
  ASSERT_TRUE(dialogs.Playing());
  EXPECT_FALSE(Visible("RadioPanel")) << "over the lines";
  for (int taps = 0; taps < 10 && dialogs.Playing(); ++taps) {
    driver.Tap("DialogPanel");
    driver.Step(2);
  }
  ASSERT_FALSE(dialogs.Playing());
  EXPECT_TRUE(Visible("RadioPanel"));
  EXPECT_TRUE(radio->IsPlaying());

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
  int money = 0;
  {
    GameDriver driver(DriverOptions{.profileDir = profile, .scene = "Game"});
    ASSERT_TRUE(driver.Boot());
    Preferences::SetInt("POLICY_ACCEPTED", 1);  // accepted on an earlier launch, so the menu asks nothing
    driver.Wait(1);
    // A note dropped in the street, as a downed passer-by leaves one; the hero walks over it.
    Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
    ASSERT_NE(hero, nullptr);
    const int before = PlayerInfoManager::Money();
    const Vec3 note = hero->GetTransform().Position() + hero->GetTransform().Forward() * 2.5f;
    PickUpManager::Instance().GenerateMoneyOnPoint(note);
    ASSERT_TRUE(WalkTo(
        driver, hero->Owner(), [&] { return note; }, [&] { return PlayerInfoManager::Money() > before; }, 6))
        << "the note is picked up";
    money = PlayerInfoManager::Money();
    EXPECT_GE(money - before, PickUpManager::MinMoney);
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
    EXPECT_EQ(PlayerInfoManager::Money(), money) << "the wallet too";
    driver.Shot(play::ShotPath("menu_settings"));
    // Play again from the menu: the city's HUD works as before.
    ASSERT_TRUE(driver.Tap("BackButton"));
    driver.Step(2);
    ASSERT_TRUE(driver.Tap("PlayButton"));
    ASSERT_TRUE(driver.WaitUntil([] { return SceneManager::Active()->Name() == "Game" && Shows("PauseButton"); }, 12));
    EXPECT_NEAR(SoundManager::Instance().GetSoundValue(), 0.3f, 0.04f);
    EXPECT_EQ(PlayerInfoManager::Money(), money);
    ASSERT_TRUE(driver.Tap("PauseButton"));
    driver.Step(2);
    EXPECT_TRUE(Shows("PauseSettingsButton")) << "the pause opens";
    EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
  }
  {
    GameDriver driver(DriverOptions{.profileDir = profile, .scene = "Game"});
    ASSERT_TRUE(driver.Boot());
    driver.Wait(1);
    EXPECT_NEAR(SoundManager::Instance().GetSoundValue(), 0.3f, 0.04f);
    EXPECT_EQ(QualityManager::QualityLevel(), QualityManager::LowQualityLevelIndex);
    EXPECT_EQ(PlayerInfoManager::Money(), money) << "the money picked up is kept";
    TrafficManager* traffic = TrafficManager::TryInstance();
    ASSERT_NE(traffic, nullptr);
    EXPECT_EQ(traffic->MaxCountVehicles, 3) << "Low caps the traffic at 3 cars";
    EXPECT_EQ(traffic->MaxCountPedestrians, 3) << "and 3 people";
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
  // The offer asks first; declined, it waits on its button again.
  ASSERT_TRUE(driver.Tap("HealthOfferButton"));
  driver.Step(2);
  ASSERT_TRUE(Shows("HealthWatchButton"));
  play::ShotIfAsked(driver, "health_offer");
  EXPECT_EQ(AdsManager::MrecPlacement(), "Health_popup");
  EXPECT_FALSE(Shows("HealthOfferButton"));
  ASSERT_TRUE(driver.Tap("HealthLaterButton"));
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("HealthOfferButton"); }, 1));
  EXPECT_FALSE(Shows("HealthWatchButton"));
  EXPECT_FALSE(AdsManager::MrecShown());
  ASSERT_TRUE(driver.Tap("HealthOfferButton"));
  driver.Step(2);
  ASSERT_TRUE(WatchOffer(driver, "HealthWatchButton"));
  driver.Step(2);
  EXPECT_GE(hero->Health.Current, hero->Health.Max * 0.95f);
  EXPECT_FALSE(Shows("HealthOfferButton"));
  EXPECT_EQ(Time::Scale(), 1);

  // Killed where he stands (the debug kill key), he is offered a revive with the game stopped; watched out, it
  // brings him back on the spot with the remote health.
  driver.Wait(2);
  hero->Health.Set(50);
  const Vec3 fellAt = hero->GetTransform().Position();
  Press(driver, Key::KeypadMinus);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("RevivePanel"); }, 3));
  EXPECT_EQ(Time::Scale(), 0) << "time stops";
  ASSERT_TRUE(WatchOffer(driver, "ReviveButton"));
  driver.Step(2);
  EXPECT_FALSE(Shows("RevivePanel"));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_FALSE(hero->Dead);
  EXPECT_NEAR(hero->Health.Current, std::min(800.0f, hero->Health.Max), 1.0f) << "the revive adds 800";
  EXPECT_LT(Distance(hero->GetTransform().Position(), fellAt), 1.5f) << "on the spot";
  driver.Wait(1);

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

/// A picture for the tour's reader, when BAYLINE_SHOTS names a folder.
TEST_F(PlayRuntime, TheParkHorseIsMountedRiddenAndLeftAndTheHeroWalksOn) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  auto* interactions = PlayerInteractionsManager::Instance();
  GameManager* hub = GameManager::Instance();
  ASSERT_TRUE(interactions && hub);
  Player* hero = interactions->CurrentPlayer();
  SceneObject* stall = SceneObject::Find("HorseSpot", true);
  ASSERT_TRUE(hero && stall);
  ObjectRespawner* spot = stall->Get<ObjectRespawner>();
  ASSERT_NE(spot, nullptr);

  // The hero is placed by the paddock; the horse comes out with its sector.
  Vec3 paddock = stall->transform.Position();
  hero->GetTransform().SetPosition(paddock + stall->transform.Right() * 6.0f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(
      driver.WaitUntil([&] { return spot->ControlledObject() && spot->ControlledObject()->ActiveInHierarchy(); }, 8));
  SceneObject& horse = *spot->ControlledObject();
  ASSERT_NE(horse.Get<DrivableAnimal>(), nullptr);
  SceneObject* side = horse.FindChild("EnterFirst");
  ASSERT_NE(side, nullptr);
  ASSERT_TRUE(WalkTo(
      driver, hero->Owner(), [&] { return side->transform.Position(); }, [] { return Shows("GetInVehicle"); }, 10))
      << "walking up to the horse offers a ride";
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle && Visible("AnimalPanel"); }, 10))
      << "in the saddle, with the riding controls";
  const float mounted = Time::Now();
  EXPECT_FALSE(Shows("AnimalRideButton")) << "no dismount at once";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("AnimalRideButton"); }, 4));
  EXPECT_NEAR(Time::Now() - mounted, 2.5f, 0.3f) << "the dismount button comes 2.5 s after mounting";

  const Vec3 before = horse.transform.Position();
  Hold(driver, Key::W, 3);
  EXPECT_GT(Distance(horse.transform.Position(), before), 5.0f) << "the horse carries him";
  EXPECT_LT(Distance(hero->GetTransform().Position(), horse.transform.Position()), 3.0f) << "he rides on it";
  play::ShotIfAsked(driver, "horse_ride");

  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && !interactions->sitInVehicle; }, 6))
      << "the dismount button brings him down";
  driver.Wait(1.5f);
  EXPECT_FALSE(Visible("AnimalPanel"));
  const Vec3 left = horse.transform.Position();
  const Vec3 off = hero->GetTransform().Position();
  Hold(driver, Key::W, 2);
  EXPECT_GT(Distance(hero->GetTransform().Position(), off), 2.0f) << "he walks on";
  EXPECT_LT(Distance(horse.transform.Position(), left), 1.0f) << "the horse stands where it was left";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// Open sea off one of the ports, a little further out and just under the surface.
bool SeaOffAPort(Vec3* at) {
  for (const Landmark& l : SharedCityPlan().places) {
    Vec3 sea;
    if (!l.name.starts_with("Port") || !play::OpenSeaOff(l, &sea)) continue;
    *at = Vec3(sea.x, sea.y - 0.6f, sea.z - 6);
    return true;
  }
  return false;
}

TEST_F(PlayRuntime, ThePhoneTakesTheWeaponsPlaceAndSwimmingPutsItAwayAndBelowTheSurfaceTheViewIsFog) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  GameManager* hub = GameManager::Instance();
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_TRUE(hub && hero);
  WeaponController* weapons = hero->Owner().Get<WeaponController>();
  Animator* animator = hero->Owner().Get<Animator>();
  ASSERT_TRUE(weapons && animator && weapons->phone);
  Press(driver, Key::N);  // the phone's key
  driver.Step(2);
  EXPECT_FALSE(Shows("PauseSettingsButton")) << "the phone's key is not the back key";
  EXPECT_TRUE(hub->phoneCallState);
  EXPECT_TRUE(Visible("PhonePanel"));
  EXPECT_FALSE(weapons->weaponHolder->ActiveSelf()) << "the weapon goes";
  EXPECT_TRUE(weapons->phone->ActiveSelf()) << "the phone is in his hand";
  EXPECT_EQ(animator->GetLayerWeight(2), 1.0f);
  driver.Step(2);
  ASSERT_NE(PointSoundManager::Instance(), nullptr);
  const auto& played = PointSoundManager::Instance()->PlayedSounds();
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const auto& p) { return p.clip == "PhoneWake"; }))
      << "raising the phone wakes it with a chime";
  if (std::getenv("BAYLINE_SHOTS")) {
    play::TurnViewTowards(driver, -hero->GetTransform().Forward());  // to see it, the view goes round to his front
    play::ShotIfAsked(driver, "phone_in_hand");
  }

  // Into the sea: swimming puts the phone away, and the phone button does nothing while he swims.
  Vec3 sea{0};
  ASSERT_TRUE(SeaOffAPort(&sea));
  hero->GetTransform().SetPosition(sea);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsSwiming; }, 4));
  driver.Step(2);
  EXPECT_FALSE(hub->phoneCallState) << "swimming closes the phone";
  EXPECT_FALSE(Visible("PhonePanel"));
  EXPECT_FALSE(weapons->phone->ActiveSelf());
  EXPECT_TRUE(weapons->weaponHolder->ActiveSelf());
  EXPECT_EQ(animator->GetLayerWeight(2), 0.0f);
  ASSERT_TRUE(driver.Tap("PhoneButton"));
  driver.Step(2);
  EXPECT_FALSE(hub->phoneCallState) << "no phone while swimming";

  // Swimming, the view stays over the water; looking up from it brings the view down behind him, under the
  // surface: it turns to the water's fog, and back on land it clears.
  UnderwaterEffect* water = UnderwaterEffect::Instance();
  ASSERT_NE(water, nullptr);
  driver.Wait(1);
  Camera* lens = water->gameCamera.Get();
  ASSERT_NE(lens, nullptr);
  auto height = [&] { return lens->GetTransform().Position().y; };
  const float surface = CityPlan::kSeaLevel;
  EXPECT_GT(height(), surface) << "a swimmer looks over the water";
  EXPECT_FALSE(water->effectEnabled);
  play::ShotIfAsked(driver, "swimming");
  IVec2 screen = Camera::ScreenSize();
  float sense = 1;  // which way on the pad tilts the view up is found from the first drag
  for (int drag = 0; drag < 8 && height() > surface - UnderwaterEffect::kSurfaceMargin - 0.05f; ++drag) {
    const float was = height();
    play::DragOnTheLookPad(driver, {screen.x * 0.62f, screen.y * 0.5f}, {0, sense * screen.y * 0.2f}, 10);
    driver.Step(3);
    if (drag == 0 && height() > was) sense = -sense;
  }
  ASSERT_LT(height(), surface - UnderwaterEffect::kSurfaceMargin) << "the view dips under";
  EXPECT_TRUE(water->effectEnabled);
  EXPECT_TRUE(RenderSettings::Active().fog);
  EXPECT_EQ(RenderSettings::Active().fogColor, water->FogColor);
  EXPECT_EQ(lens->clear, CameraClear::SolidColor);
  play::ShotIfAsked(driver, "under_water");
  const Landmark* port = SharedCityPlan().FindLandmark("Port1");
  ASSERT_NE(port, nullptr);
  hero->GetTransform().SetPosition(Vec3(port->position.x, CityPlan::kKerbHeight + 0.3f, port->position.y));
  ASSERT_TRUE(driver.WaitUntil([&] { return !hero->IsSwiming && !water->effectEnabled; }, 4)) << "out of the water";
  EXPECT_FALSE(RenderSettings::Active().fog);
  EXPECT_EQ(lens->clear, CameraClear::Sky);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

/// A lamp post of the city with a clear run of pavement behind it: the lamp and the run's direction.
bool LampWithARunUp(const Vec3& near, PseudoDynamicObject** lamp, Vec3* along) {
  std::vector<PseudoDynamicObject*> props = SceneObject::FindAllOfType<PseudoDynamicObject>();
  auto isLamp = [](PseudoDynamicObject* p) {
    BoxCollider* box = p->Owner().Get<BoxCollider>();
    return box && box->Size().y > 5 && box->Size().y < 5.8f;
  };
  std::sort(props.begin(), props.end(), [&](PseudoDynamicObject* a, PseudoDynamicObject* b) {
    return Distance(a->Owner().transform.Position(), near) < Distance(b->Owner().transform.Position(), near);
  });
  for (PseudoDynamicObject* candidate : props) {
    if (!isLamp(candidate) || !candidate->Owner().ActiveInHierarchy()) continue;
    Vec3 at = candidate->Owner().transform.Position();
    for (PseudoDynamicObject* next : props) {
      Vec3 d = next->Owner().transform.Position() - at;
      d.y = 0;
      if (next == candidate || !isLamp(next) || Length(d) > 27 || Length(d) < 20) continue;
      Vec3 dir = -Normalize(d);  // the run-up lies between the two lamps
      bool clear = true;
      for (PseudoDynamicObject* other : props) {
        if (other == candidate || other == next) continue;
        Vec3 o = other->Owner().transform.Position() - at;
        float t = -Dot(o, dir);
        Vec3 side = o + dir * t;
        side.y = 0;
        if (t > 0 && t < 20 && Length(side) < 2) clear = false;
      }
      if (!clear) continue;
      *lamp = candidate;
      *along = dir;
      return true;
    }
  }
  return false;
}

TEST_F(PlayRuntime, ARammedLampPostFliesTheCarDrivesOnAndThePostStandsAgainAfterItsSectorSlept) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  auto* interactions = PlayerInteractionsManager::Instance();
  ASSERT_NE(interactions, nullptr);
  SceneObject* car = GetInNearestCar(driver, *interactions);
  ASSERT_NE(car, nullptr);
  Rigidbody* body = car->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  PseudoDynamicObject* lamp = nullptr;
  Vec3 along{0};
  ASSERT_TRUE(LampWithARunUp(car->transform.Position(), &lamp, &along));
  const Vec3 stands = lamp->Owner().transform.Position();

  // The car is placed on the pavement 18 m short of the post, facing it; from here the player drives.
  Vec3 start = stands - along * 18.0f + Vec3(0, 0.4f, 0);
  car->transform.SetPositionAndRotation(start, LookRotation(along));
  body->SetVelocity(kVec3Zero);
  driver.Step(10);
  driver.SetKey(Key::W, true);
  float speedBefore = 0;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        if (!lamp->IsDynamic()) speedBefore = Length(body->Velocity());
        return lamp->IsDynamic();
      },
      8))
      << "the car reaches the post";
  driver.Step(6);
  driver.SetKey(Key::W, false);
  EXPECT_GT(speedBefore, 8.0f) << "at town speed";
  EXPECT_GT(Length(body->Velocity()), speedBefore * 0.7f) << "the post does not stop the car";
  ASSERT_NE(lamp->OwnRigidbody(), nullptr);
  driver.Wait(1);
  EXPECT_GT(Distance(lamp->Owner().transform.Position(), stands), 1.0f) << "the post flies";
  play::ShotIfAsked(driver, "lamp_knocked");

  // Far away its sector sleeps; on the way back the post stands in its place again.
  driver.SetKey(Key::S, true);
  driver.WaitUntil([&] { return Length(body->Velocity()) < 1; }, 6);
  driver.SetKey(Key::S, false);
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 5));
  Player* hero = interactions->CurrentPlayer();
  hero->GetTransform().SetPosition(stands + Vec3(300, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return !lamp->Owner().ActiveInHierarchy(); }, 10)) << "stashed with its sector";
  hero->GetTransform().SetPosition(stands - along * 6.0f + Vec3(0, 0.2f, 0));
  ASSERT_TRUE(driver.WaitUntil([&] { return lamp->Owner().ActiveInHierarchy(); }, 10));
  driver.Step(2);
  EXPECT_FALSE(lamp->IsDynamic());
  EXPECT_LT(Distance(lamp->Owner().transform.Position(), stands), 0.01f) << "back on its foot";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

TEST_F(PlayRuntime, AGuardKnockedDownIsBackOnlyOnAReturnAMinuteAfterHeWasPooled) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  SceneObject* postObject = SceneObject::Find("GuardPost1", true);
  ASSERT_NE(postObject, nullptr);
  ObjectRespawner* post = postObject->Get<ObjectRespawner>();
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_TRUE(post && hero);
  const Vec3 yard = postObject->transform.Position();
  // In the yard, on the landward side of the post (the other side is the harbour).
  auto back = [&] { PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(yard + Vec3(0, 0.2f, -4), kQuatIdentity); };
  // Away means on land in another part of the city, by the park, where he can wait as long as he likes.
  const Landmark* park = SharedCityPlan().FindLandmark("Park");
  ASSERT_NE(park, nullptr);
  const Vec3 lawn(park->position.x + 3, CityPlan::kKerbHeight + 0.2f, park->position.y);
  ASSERT_GT(Distance(lawn, yard), 200.0f) << "out of the yard's sectors";
  // Put there as a teleport is, so the body's guard against tunnelling does not pull him back.
  auto away = [&] { PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(lawn, kQuatIdentity); };
  back();
  ASSERT_TRUE(driver.WaitUntil([&] { return post->ControlledObject() && post->ControlledObject()->ActiveInHierarchy(); },
                               8));
  Ref<HumanoidStatusNPC> guard(post->ControlledObject()->Get<HumanoidStatusNPC>());
  ASSERT_TRUE(guard);

  // Fists: he closes in with the movement keys and holds the punch once the guard is in reach. The guard fights
  // back (a pistol at range, fists up close).
  bool punching = false;
  for (int i = 0; i < 60 * 40 && guard && !guard->Dead && !hero->Dead; ++i) {
    play::TapAwayWhatHoldsTheGame(driver);
    Vec3 d = guard->GetTransform().Position() - hero->GetTransform().Position();
    d.y = 0;
    const bool close = Length(d) < 1.1f;
    if (close != punching) driver.SetKey(Key::X, punching = close);
    if (close) {
      // The view kept on him as he steps about: the fists strike where the hero looks.
      if (i % 10 == 0) play::TurnViewTowards(driver, d);
      driver.Step();
      continue;
    }
    const Vec3 goal = guard->GetTransform().Position();
    WalkTo(
        driver, hero->Owner(), [&] { return goal; },
        [&] { return !guard || Length(guard->GetTransform().Position() - hero->GetTransform().Position()) < 0.9f; },
        0.25f, 0.3f);
  }
  driver.SetKey(Key::X, false);
  ASSERT_TRUE(guard && guard->Dead) << "the guard is knocked down";

  // Far off, the yard sleeps and the body goes back to its pool.
  away();
  ASSERT_TRUE(driver.WaitUntil([&] { return !postObject->ActiveSelf() && post->ControlledObject() == nullptr; }, 20));
  const double pooled = post->LostControlTime();

  // Game time runs on as a player waits; a timed ad break that stops it is closed as he would.
  auto waitUntilGameTime = [&](double t) {
    for (int i = 0; i < 400 && Time::Now() < t; ++i) {
      if (Shows("Continue")) driver.Tap("Continue");  // the timed break's notice, over the rate question
      play::TapAwayWhatHoldsTheGame(driver);
      driver.Wait(0.5f);
    }
    return Time::Now() >= t;
  };

  // Back within the minute: the yard stands empty.
  ASSERT_TRUE(waitUntilGameTime(pooled + 20));
  back();
  ASSERT_TRUE(driver.WaitUntil([&] { return postObject->ActiveSelf(); }, 10));
  driver.Wait(2);
  EXPECT_EQ(post->ControlledObject(), nullptr) << "too soon for a new guard";

  // Away again and back after the minute: a new guard stands there.
  away();
  ASSERT_TRUE(driver.WaitUntil([&] { return !postObject->ActiveSelf(); }, 10));
  ASSERT_TRUE(waitUntilGameTime(pooled + post->RespawnTime + 1));
  back();
  ASSERT_TRUE(driver.WaitUntil([&] { return postObject->ActiveSelf() && post->ControlledObject(); }, 10))
      << "a minute on, the post has its guard again";
  EXPECT_FALSE(post->ControlledObject()->Get<HumanoidStatusNPC>()->Dead);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
