// The streets' sound: the zones, the engines, the volume, what a stopping screen does to them, and the car radio.

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "app/player_hands.h"
#include "content/city/city_plan.h"
#include "content/population/combat_npcs.h"
#include "content/sound/sound_library.h"
#include "missions/dialogs/dialog_manager.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "play/play_runtime_fixture.h"
#include "play/shot_path.h"
#include "combat/weapons/weapon.h"
#include "population/npc/base_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/smart/npc_senses.h"
#include "population/traffic/traffic_driver.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/sound/ambient_sound_point.h"
#include "runtime/sound/background_music.h"
#include "runtime/sound/base_sound_controller.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/sound/radio_manager.h"
#include "runtime/sound/sound_manager.h"

namespace bay {
namespace {

using play::Shows;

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

/// The first walker in the streets, who says his phrases of `type` every time he is asked to; none when the streets
/// have no walker with a voice.
BaseNPC* WalkerWhoAlwaysSays(TalkingObject::PhraseType type) {
  TrafficManager& traffic = TrafficManager::Instance();
  BaseNPC* walker = traffic.spawnedNpcs.empty() ? nullptr : traffic.spawnedNpcs.front().Get();
  TalkingObject* voice = walker ? walker->NPCPhrases.Get() : nullptr;
  if (!voice) return nullptr;
  for (TalkingObject::Phrase& phrase : voice->Phrases)
    if (phrase.Type == type) phrase.ChanceToProc = 1;
  return walker;
}

// A passer-by who finds the hero in his way greets him in his own voice.
TEST_F(PlayRuntime, APasserByWhoFindsTheHeroInHisWayGreetsHim) {
  LoadStreets();
  Run(3);
  BaseNPC* greeter = WalkerWhoAlwaysSays(TalkingObject::PhraseType::Greeting);
  ASSERT_NE(greeter, nullptr);
  EXPECT_EQ(streets->audio.HeardVoices("VoiceGreeting"), 0);
  const Transform& body = greeter->Owner().transform;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(body.Position() + body.Forward() * 1.2f);
  bool greeted = false;
  for (int i = 0; i < 30 && !greeted; ++i) {
    Run(1.0f / 60);
    greeted = streets->audio.HeardVoices("VoiceGreeting") > 0;
  }
  EXPECT_TRUE(greeted);
}

// A person's cry comes from where he stands: beside the hero it is loud, and from the far end of the quarter it
// does not carry.
TEST_F(PlayRuntime, APersonsCryIsHeardFromWhereHeStands) {
  LoadStreets();
  Run(3);
  BaseNPC* crier = WalkerWhoAlwaysSays(TalkingObject::PhraseType::Alarm);
  ASSERT_NE(crier, nullptr);
  AudioSource* mouth = crier->NPCPhrases->Owner().Get<AudioSource>();
  ASSERT_NE(mouth, nullptr);
  // Only the cry is heard.
  for (AudioSource* s : SceneObject::FindAllOfType<AudioSource>(true))
    if (s != mouth) s->mute = true;
  const AudioListener* ears = AudioListener::Current();
  ASSERT_NE(ears, nullptr);
  auto cryFrom = [&](float metres) {
    Run(2);  // his last cry and its pause are over
    const Transform& head = ears->GetTransform();
    crier->Owner().transform.SetPosition(head.Position() + head.Forward() * metres);
    crier->TryTalk(TalkingObject::PhraseType::Alarm);
    return Run(0.3f);
  };
  const float near = cryFrom(2);
  const float far = cryFrom(80);
  EXPECT_GT(near, 0.001f) << "heard beside him";
  EXPECT_LT(far, near * 0.05f) << "not heard from 80 m";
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
  {
    // Every station's name, long or short, shows whole on one line in the panel.
    Text* label = SceneObject::Find("RadioName")->Get<Text>();
    const std::string shown = label->text;
    for (const auto& station : radio->Stations) {
      label->SetText(station.Name);
      driver.Step();
      const RectTransform& box = *label->Owner().Get<RectTransform>();
      EXPECT_EQ(label->Layout(box.Size().x, label->DrawnSize()).lineWidths.size(), 1u) << station.Name;
      EXPECT_LE(label->WordsScreenRect().width, box.ScreenRect().width + 0.5f) << station.Name;
    }
    label->SetText(shown);
  }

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

// A fighter's shot is placed where he stands: loud beside the hero, faint from the far end of the street, so a
// fight down the road does not sound as if it were fired in his ear.
TEST_F(PlayRuntime, AFightersShotIsLoudNearTheHeroAndFaintFarOff) {
  LoadStreets();
  Run(3);
  const Transform& h = PlayerInteractionsManager::Instance()->GetTransform();
  SceneObject& brain = SceneObject::Create("FighterBrain");
  auto& weapons = dynamic_cast<SmartHumanoidController&>(population::AddSmartBrain(brain)).WeaponController;
  AudioSource& gun = *weapons->WeaponAudio;
  const auto shot = sounds::Clip("ShotPistol");
  // What one shot adds to the mix over what the street plays meanwhile (mean square over the shot's length).
  auto shotEnergy = [&](float metres) {
    brain.transform.SetPosition(h.Position() + h.Forward() * metres);
    const float street = Run(0.6f);
    gun.PlayOneShot(shot);
    const float heard = Run(0.6f);
    return heard * heard - street * street;
  };
  const float near = shotEnergy(4), far = shotEnergy(80);
  ASSERT_GT(near, 0) << "the shot is heard";
  EXPECT_LT(far, near * 0.05f) << "80 m off, a shot is well over 13 dB quieter than at 4 m";
}

}  // namespace
}  // namespace bay
