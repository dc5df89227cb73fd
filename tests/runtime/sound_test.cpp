/*
 * Runs the sound code over simulated frames, from volume channels to point sounds, radio, menu
 * music and ambient zones. The Sound fixture clears the channel singleton before a test, and the
 * later fixtures derive from it to add pools, stations or a hero. Levels travel from the manager
 * through announcements to controllers and sources, so tests set a channel and read the result on
 * a source, the play history, a mixer group or the loopback mix. Time passes by stepping the
 * engine, and waits are chosen against clip lengths, so changing one means checking the other.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "combat/explosions/explosion_sfx.h"
#include "platform/animation/animation.h"
#include "platform/animation/animator.h"
#include "platform/animation/animator_controller.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/scene.h"
#include "platform/input/virtual_input.h"
#include "platform/physics/collider.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/sound/ambient_sound_point.h"
#include "runtime/sound/base_sound_controller.h"
#include "runtime/sound/play_sound_on_animation.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/sound/radio_manager.h"
#include "runtime/sound/sound_manager.h"
#include "runtime/sound/world_sound_duck.h"
#include "vehicles/controllers/vehicle_specific.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "runtime_fixture.h"
#include "test_preferences.h"

namespace bay {
namespace {

// Shared by Tone's default and the loopback device, so clips made without a rate match the output;
// a 0.02 s frame spans 160 samples.
constexpr int kRate = 8000;

// A sine of amplitude 0.5, so its RMS is about 0.35 before volumes apply. The sample count is cut
// to a whole number: 0.3 s at 8000 gives 2400. With hz equal to rate, as the radio's songs have,
// each sample falls on a whole cycle and the clip is practically silent, so such clips suit checks
// of playback state, not of loudness.
std::shared_ptr<AudioClip> Tone(const std::string& name, float seconds, float hz = 440, int rate = kRate) {
  AudioClipData d;
  d.name = name;
  d.sampleRate = rate;
  int n = static_cast<int>(seconds * static_cast<float>(rate));
  d.samples.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i)
    d.samples[static_cast<size_t>(i)] = 0.5f * std::sin(2 * std::numbers::pi_v<float> * hz * i / rate);
  return AudioClip::Create(d);
}

// Keeps the announced values in order. It is a component so that a test can destroy its owner and
// then announce again.
struct Listener : Component {
  std::vector<float> heard;
  void Hear(float v) { heard.push_back(v); }
};

class Sound : public StoredRuntimeFixture {
 protected:
  void SetUp() override {
    StoredRuntimeFixture::SetUp();
    // The manager is a singleton, so levels and mutes from an earlier test would otherwise still
    // be there.
    SoundManager::Reset();
  }
  SoundManager& M() { return SoundManager::Instance(); }
};

// Sound and GameSound share one level but have separate mutes; an announcement carries 0 for a
// muted channel while the getters go on giving the stored level.
TEST_F(Sound, ChannelsAnnounceMutedAsZeroAndKeepTheStoredVolume) {
  EXPECT_EQ(M().GetSoundValue(), 1);
  EXPECT_EQ(M().GetMusicValue(), 1);
  EXPECT_TRUE(Preferences::HasKey("SoundVolume")) << "a first launch stores its defaults";
  EXPECT_TRUE(Preferences::HasKey("MusicVolume"));

  auto& sound = SceneObject::Create("S").Add<Listener>();
  auto& game = SceneObject::Create("G").Add<Listener>();
  auto& music = SceneObject::Create("M").Add<Listener>();
  M().AddValueChangeByType(SoundManager::SoundType::Sound, &sound, &Listener::Hear);
  M().AddValueChangeByType(SoundManager::SoundType::GameSound, &game, &Listener::Hear);
  M().AddValueChangeByType(SoundManager::SoundType::Music, &music, &Listener::Hear);
  M().AddValueChangeByType(static_cast<SoundManager::SoundType>(7), &music, &Listener::Hear);  // adds nothing

  // Muting the game sounds announces both sound channels: Sound hears 1, as its own mute is off,
  // and GameSound hears 0. The new level then gives 0.5 and 0 again, while Music hears nothing but
  // its own mute.
  M().SetGameSoundMute(true);
  M().SetSoundValue(0.5f);
  M().SetMusicMuted(true);
  EXPECT_EQ(sound.heard, (std::vector<float>{1, 0.5f}));
  EXPECT_EQ(game.heard, (std::vector<float>{0, 0}));
  EXPECT_EQ(music.heard, (std::vector<float>{0}));
  // GameSound answers with the 0.5 set through SetSoundValue although it is muted; the mute shows
  // in announcements, not here.
  EXPECT_EQ(M().GetValueByType(SoundManager::SoundType::GameSound), 0.5f);
  EXPECT_EQ(M().GetValueByType(SoundManager::SoundType::Music), 1);

  // The mute change that follows announces to Sound as well, so it has to pass over the destroyed
  // listener and still reach the living one.
  SceneObject::DestroyImmediate(sound.Owner());
  M().SetGameSoundMute(false);
  EXPECT_EQ(game.heard.back(), 0.5f);
  // Reopening the store and dropping the manager stand for a relaunch: the next manager can know
  // 0.5 from the preferences alone.
  prefs->Reopen();
  SoundManager::Reset();
  EXPECT_EQ(M().GetSoundValue(), 0.5f) << "kept across launches";
  EXPECT_FALSE(M().GameSoundMuted()) << "mutes are not stored";
}

TEST_F(Sound, ToggleRestoresHalfVolumeMovesItsSliderAndShowsAMuteWithoutStoringIt) {
  // The level is brought to 0 directly and not by the switch, so there is no silenced level to
  // bring back and turning the switch on gives 0.5.
  M().SetSoundValue(0);
  SceneObject& sliderObject = SceneObject::Create("Slider");
  Slider& slider = sliderObject.Add<Slider>();
  sliderObject.Add<SoundSliderController>();
  SceneObject& toggleObject = SceneObject::Create("Toggle");
  Toggle& toggle = toggleObject.Add<Toggle>();
  SoundButtonToggle& button = toggleObject.Add<SoundButtonToggle>();
  button.ValueSlider = &slider;
  // This is the path from the switch to the channel. The channel moves the switch too, so the two
  // directions must not feed each other.
  toggle.onValueChanged.Add(&button, &SoundButtonToggle::ToggleAction);
  Steps(1);
  EXPECT_FALSE(toggle.IsOn()) << "stored volume 0 shows off";
  EXPECT_EQ(slider.Value(), 0);

  toggle.SetIsOn(true);
  EXPECT_EQ(M().GetSoundValue(), 0.5f);
  EXPECT_EQ(slider.Value(), 0.5f);
  toggle.SetIsOn(false);
  EXPECT_EQ(M().GetSoundValue(), 0);
  EXPECT_EQ(slider.Value(), 0);

  // From here the channel drives the switch. If the switch answered the announced 0 by running its
  // own action, it would store 0 and the 0.8 would be lost.
  M().SetSoundValue(0.8f);
  EXPECT_TRUE(toggle.IsOn());
  M().SetSoundMuted(true);  // announces 0
  EXPECT_FALSE(toggle.IsOn());
  EXPECT_EQ(M().GetSoundValue(), 0.8f) << "showing a mute must not store volume 0";
}

TEST_F(Sound, ASwitchTurnedOffAndOnAgainBringsBackTheLevelItSilencedAlsoAfterARelaunch) {
  // Builds a slider and a switch for the music channel and returns pointers to them; the scene
  // owns both. The second call adds a new pair beside the first, standing for the settings after a
  // relaunch.
  auto makeSwitch = [] {
    SceneObject& sliderObject = SceneObject::Create("MusicSlider");
    sliderObject.SetActive(false);  // built asleep, as a settings card is, so the channel is set before it reads
    Slider& slider = sliderObject.Add<Slider>();
    sliderObject.Add<SoundSliderController>().SoundType = SoundManager::SoundType::Music;
    sliderObject.SetActive(true);
    SceneObject& toggleObject = SceneObject::Create("MusicToggle");
    Toggle& toggle = toggleObject.Add<Toggle>();
    SoundButtonToggle& button = toggleObject.Add<SoundButtonToggle>();
    button.Type = SoundManager::SoundType::Music;
    button.ValueSlider = &slider;
    toggle.onValueChanged.Add(&button, &SoundButtonToggle::ToggleAction);
    return std::pair<Toggle*, Slider*>{&toggle, &slider};
  };
  // Set before the switch is built, so it comes up on. 0.3 differs from the 0.5 fallback, which
  // lets the later checks tell the two apart.
  M().SetMusicValue(0.3f);
  auto [toggle, slider] = makeSwitch();
  Steps(1);
  ASSERT_TRUE(toggle->IsOn());
  toggle->SetIsOn(false);
  EXPECT_EQ(M().GetMusicValue(), 0);
  toggle->SetIsOn(true);
  EXPECT_FLOAT_EQ(M().GetMusicValue(), 0.3f) << "the level chosen before, not half volume";
  EXPECT_FLOAT_EQ(slider->Value(), 0.3f);

  // The relaunch happens while the channel is silent, so its stored volume is 0 and the 0.3 has to
  // come from a separately stored level.
  toggle->SetIsOn(false);
  prefs->Reopen();
  SoundManager::Reset();
  auto [again, againSlider] = makeSwitch();
  Steps(1);
  ASSERT_FALSE(again->IsOn());
  again->SetIsOn(true);
  EXPECT_FLOAT_EQ(M().GetMusicValue(), 0.3f) << "kept across launches";
  EXPECT_FLOAT_EQ(againSlider->Value(), 0.3f);
}

// A source's volume is its channel's announced level times VolumeEffect, and it follows later
// changes without a frame being run.
TEST_F(Sound, SourcesFollowTheirChannelTimesTheirFactor) {
  M().SetMusicValue(0.5f);
  SceneObject& o = SceneObject::Create("Radio");
  AudioSource& source = o.Add<AudioSource>();
  BaseSoundController& c = o.Add<BaseSoundController>();  // made with the defaults: sound channel
  EXPECT_EQ(source.volume, 1);
  // The controller reads its channel as soon as it is added to a live object, as the check above
  // shows. Setting the fields on a template first means that the copy wakes with them already in
  // place.
  SceneObject& p = SceneObject::CreateTemplate("MusicPlayer");
  p.Add<AudioSource>();
  BaseSoundController& pc = p.Add<BaseSoundController>();
  pc.VolumeEffect = 0.5f;
  pc.IsInGameSound = true;
  pc.IsMusicPlayer = true;
  AudioSource& player = *Instantiate(p).Get<AudioSource>();
  // Music at 0.5 times the factor 0.5.
  EXPECT_FLOAT_EQ(player.volume, 0.25f);
  // IsInGameSound puts the music player under the game sounds' mute although its level comes from
  // the music channel. The other source listens to the plain sound channel and stays at 1.
  M().SetGameSoundMute(true);
  EXPECT_EQ(player.volume, 0);
  EXPECT_EQ(source.volume, 1) << "the sound channel is not muted";
  M().SetSoundValue(0.4f);
  EXPECT_FLOAT_EQ(source.volume, 0.4f);
  (void)c;
}

// Adds a loopback device, an ear at the origin, a pool and a manager with four clips of 0.3 s.
// Three are explosions at full volume and one is a klaxon at half; the manager's own factor is
// 0.5.
class PointSounds : public Sound {
 protected:
  void SetUp() override {
    Sound::SetUp();
    engine.AddModule(&audio);
    AudioMixer::Main().Reset();
    SceneObject::Create("Ears").Add<AudioListener>();
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject& t = SceneObject::CreateTemplate("PointSound");
    t.Add<AudioSource>();
    // The manager is filled in as a template and then instantiated, so its source prefab, factor
    // and clips are set before the live copy wakes.
    SceneObject& h = SceneObject::CreateTemplate("Manager");
    auto& m = h.Add<PointSoundManager>();
    m.pointSound = t;
    m.Volume = 0.5f;
    for (const char* name : {"a", "b", "c"})
      m.AudioClips.push_back({name, {}, Tone(name, 0.3f), 1, TypeOfSound::Explosion});
    m.AudioClips.push_back({"klaxon", {}, Tone("klaxon", 0.3f), 0.5f, TypeOfSound::Klaxon});
    manager = Instantiate(h).Get<PointSoundManager>();
  }
  void TearDown() override {
    // The audio module is a member of this fixture and is destroyed before the base's engine, so
    // the engine is shut down and lets go of the pointer first.
    engine.Shutdown();
    engine.RemoveModule(&audio);
    Sound::TearDown();
  }
  // Returns the RMS of all samples mixed over the given time, or 0 if nothing was mixed. It also
  // moves the game on, so callers that ignore the result are waiting: 0.1 s is 5 frames of 0.02 s.
  float Loudness(float seconds) {
    double sum = 0;
    size_t n = 0;
    for (int f = 0; f < FloatToInt(seconds * 50); ++f) {
      engine.Frame(0.02f);
      for (float s : audio.LastMix()) {
        sum += double(s) * s;
        ++n;
      }
    }
    return n ? static_cast<float>(std::sqrt(sum / double(n))) : 0.0f;
  }
  Audio audio{AudioOutput::Loopback, kRate};
  PoolManager* pools = nullptr;
  PointSoundManager* manager = nullptr;
};

TEST_F(PointSounds, KindsPickEveryClipNamesPlayOnceAndObjectsGoBackAfterTheClip) {
  std::set<std::string> heard;
  // The pick within a kind is random. If the three clips are equally likely, 40 draws miss one of
  // them about 3 times in ten million.
  for (int i = 0; i < 40; ++i) {
    manager->PlaySoundAtPoint(Vec3(0), TypeOfSound::Explosion);
    heard.insert(manager->PlayedSounds().back().clip);
  }
  EXPECT_EQ(heard, (std::set<std::string>{"a", "b", "c"}));
  // The fixture has no clip of this kind, so the call ends in a warning and not in a sound.
  manager->PlaySoundAtPoint(Vec3(0), TypeOfSound::Fail);
  EXPECT_EQ(CountLogged(LogLevel::Warning, "Wrong type"), 1);
  manager->PlaySoundAtPoint(Vec3(0), "Klaxon");
  EXPECT_EQ(CountLogged(LogLevel::Warning, "Wrong sound name"), 1) << "names match exactly";
  manager->PlaySoundAtPoint(Vec3(0), "klaxon");
  EXPECT_FLOAT_EQ(manager->PlayedSounds().back().volume, 0.25f) << "current 1 x 0.5 times the config's 0.5";

  // The pool goes by the name of the source template, so renaming that template breaks this
  // lookup.
  const PoolManager::PoolConfig* pool = pools->GetConfig("PointSound");
  ASSERT_NE(pool, nullptr);
  EXPECT_GT(pool->ItemsInUse, 0);
  // The two waits add up to 0.4 s, longer than the 0.3 s clips; the first ends while they still
  // play, the second after they are over.
  EXPECT_GT(Loudness(0.2f), 0.01f);
  Loudness(0.2f);
  EXPECT_EQ(pools->GetConfig("PointSound")->ItemsInUse, 0) << "returned after the clip's length";
  EXPECT_EQ(Loudness(0.1f), 0);
}

// A car grinding along a wall strikes it anew every few steps: the sounds heard at once stay at the most, each new
// one cutting the oldest short, and the pool makes no more objects than that (one spare) however long it goes on.
TEST_F(PointSounds, AtMostSoManySoundsPlayAtOnceAndANewOneCutsTheOldestShort) {
  // Four strikes a step, for less time than a clip lasts.
  for (int i = 0; i < 3 * PointSoundManager::kMostPlaying; ++i) {
    manager->PlaySoundAtPoint(Vec3(0), TypeOfSound::Explosion);
    if (i % 4 == 3) engine.Frame(0.02f);
  }
  EXPECT_EQ(pools->GetConfig("PointSound")->ItemsInUse, PointSoundManager::kMostPlaying);
  EXPECT_EQ(pools->InstanceCount(), PointSoundManager::kMostPlaying + 1) << "the pool did not grow";
  EXPECT_EQ(manager->PlayedSounds().size(), PointSoundManager::kPlayedHistory) << "every one was played";
  // Outlasts the 0.3 s clips, so even a sound started in the last step has ended.
  Loudness(0.4f);
  EXPECT_EQ(pools->GetConfig("PointSound")->ItemsInUse, 0) << "the last ones went home after their clip";
}

// A blast is heard through the point sounds, so it follows the sound level and the game sounds' mute like every
// other sound in the world: a kind's clip by default, a caller's own clip at its volume.
TEST_F(PointSounds, AnExplosionSoundsThroughThePointSoundsAndFallsSilentWithTheGameSounds) {
  // The effect is given no manager; it finds the point sounds by itself. The position is away from
  // the origin so that a dropped position would show up.
  auto& blasts = SceneObject::Create("ExplosionFx").Add<ExplosionSFX>();
  const Vec3 at(5, 0, -2);
  blasts.Emit(at, nullptr);
  ASSERT_FALSE(manager->PlayedSounds().empty());
  const PointSoundManager::Played kind = manager->PlayedSounds().back();
  EXPECT_TRUE(kind.clip == "a" || kind.clip == "b" || kind.clip == "c") << kind.clip;
  EXPECT_EQ(kind.position, at);
  EXPECT_FLOAT_EQ(kind.volume, 0.5f);
  // This clip is not in the manager's list. It is played as given, and its volume argument takes
  // the place of the config's volume in the product.
  blasts.Emit(at, nullptr, Tone("boom", 0.2f), 0.4f);
  EXPECT_EQ(manager->PlayedSounds().back().clip, "boom");
  EXPECT_FLOAT_EQ(manager->PlayedSounds().back().volume, 0.2f) << "the manager's 0.5 times the caller's 0.4";
  SoundManager::Instance().SetGameSoundMute(true);
  // A muted blast is still played and recorded, with volume 0, so the history alone does not show
  // that something was audible.
  blasts.Emit(at, nullptr);
  EXPECT_FLOAT_EQ(manager->PlayedSounds().back().volume, 0) << "silent while the game sounds are muted";
  SoundManager::Instance().SetGameSoundMute(false);
}

// Follows a sound from a state's behaviour to the point sounds: the behaviour is told of the entry
// and plays at the figure's position.
TEST_F(PointSounds, AStateWithASoundPlaysItWhereTheFigureStandsOnEachEntry) {
  Animation animation;
  engine.AddModule(&animation);
  auto controller = std::make_shared<AnimatorController>();
  controller->Trigger("Ring");
  AnimatorLayer& base = controller->Layer("Base");
  // The states carry no clip data, since entering them is what matters here.
  base.State("Idle", std::shared_ptr<const ClipData>());
  base.Default("Idle");
  base.State("Ringing", std::shared_ptr<const ClipData>()).Behaviour<PlaySoundOnAnimation>(Tone("ring", 0.2f));
  // The trigger leads to Ringing without a blend, and exit time 0 leads back to Idle unasked, so a
  // second trigger causes a second entry.
  base.Transition("Idle", "Ringing").If("Ring").FixedDuration(0);
  base.Transition("Ringing", "Idle").ExitTime(0).FixedDuration(0);
  SceneObject& figure = SceneObject::Create("Figure");
  figure.transform.SetPosition({3, 0, 4});
  Animator& animator = figure.Add<Animator>();
  animator.SetController(controller);
  // Lets the animator start in Idle before the count is taken; comparing against that count leaves
  // out anything played earlier.
  engine.Frame(0.02f);
  const size_t before = manager->PlayedSounds().size();
  for (int ring = 0; ring < 2; ++ring) {
    animator.SetTrigger("Ring");
    // Five frames leave room to enter Ringing and return to Idle before the next trigger is set.
    for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  }
  ASSERT_EQ(manager->PlayedSounds().size(), before + 2) << "once per entry";
  EXPECT_EQ(manager->PlayedSounds().back().clip, "ring");
  EXPECT_EQ(manager->PlayedSounds().back().position, Vec3(3, 0, 4));
  EXPECT_FLOAT_EQ(manager->PlayedSounds().back().volume, 0.5f) << "the point sounds' own level";
  // The module is a local of this test while the engine belongs to the fixture, so it is taken out
  // before it goes out of scope.
  engine.RemoveModule(&animation);
}

TEST_F(PointSounds, GameSoundMuteSilencesPointSoundsAndUnmuteRestoresTheLevel) {
  // The klaxon now plays at 0.5 for the channel, 0.5 for the manager and 0.5 for its config, which
  // is 0.125.
  M().SetSoundValue(0.5f);
  manager->PlaySoundAtPoint(Vec3(0), "klaxon");
  float level = Loudness(0.1f);
  // Without this floor a silent first sound would let the last comparison pass as 0 against 0.
  ASSERT_GT(level, 0.005f);
  // Waits for the klaxon to end, or its tail would be counted in the muted measurement.
  Loudness(0.4f);
  M().SetGameSoundMute(true);
  manager->PlaySoundAtPoint(Vec3(0), "klaxon");
  EXPECT_EQ(Loudness(0.1f), 0);
  Loudness(0.4f);
  M().SetGameSoundMute(false);
  EXPECT_FLOAT_EQ(manager->CurrentVolume(), 0.25f);
  manager->PlaySoundAtPoint(Vec3(0), "klaxon");
  // Both measurements cover the first 0.1 s of the same clip, so they can be compared within 5
  // percent.
  EXPECT_NEAR(Loudness(0.1f), level, level * 0.05f);
}

// One source serves the radio, the mission's music and the menu's music, so tests tell them apart
// by clip, loop flag or the radio's own state. Two stations hold three songs of 200 s.
class Radio : public Sound {
 protected:
  void SetUp() override {
    Sound::SetUp();
    SceneObject& m = SceneObject::Create("Music");
    source = &m.Add<AudioSource>();
    source->mixerGroup = "Music";
    music = &m.Add<BackgroundMusic>();
    music->InPlayGroup = "WorldMusic";
    radio = &SceneObject::Create("Radio").Add<RadioManager>();
    for (const char* station : {"One", "Two"}) {
      RadioManager::RadioStation s;
      s.Name = station;
      for (int i = 0; i < 3; ++i) s.AudioClips.push_back(Tone(std::string(station) + std::to_string(i), 200, 100, 100));
      radio->Stations.push_back(s);
    }
  }
  /// Runs `seconds` of frames of a quarter second.
  void Run(float seconds) {
    for (int i = 0; i < FloatToInt(seconds * 4); ++i) engine.Frame(0.25f);
  }
  AudioSource* source = nullptr;
  BackgroundMusic* music = nullptr;
  RadioManager* radio = nullptr;
};

// A station keeps its place in time while another one is tuned in, and picks a different song once
// the elapsed time passes the song's end.
TEST_F(Radio, AStationRunsOnWhileNotListenedToAndMovesOnWhenItsSongWouldHaveEnded) {
  radio->EnableRadio();
  ASSERT_TRUE(radio->IsPlaying());
  int first = radio->CurrentRadioIndex();
  RadioManager::RadioStation& station = radio->Stations[static_cast<size_t>(first)];
  // The song is left at 20 s and 30 s pass, so it should resume at 50 s; the tolerance of 0.3
  // allows for one frame of 0.25 s.
  source->SetTime(20);
  auto song = source->clip;
  radio->NextStation();
  Run(30);
  radio->PrevStation();
  EXPECT_EQ(source->clip, song);
  EXPECT_NEAR(source->Time(), 50, 0.3f);

  // From 50 s another 190 s lead to 240 s, past the 200 s length.
  radio->NextStation();
  Run(190);
  radio->PrevStation();
  EXPECT_NE(source->clip, song) << "the song would have ended";
  EXPECT_TRUE(station.StationEnabled);
}

TEST_F(Radio, TheAxisChangesStationOnceOnReleaseAndATimedMissionBlocksTheRadio) {
  VirtualInput::RegisterAxis("Radio");
  radio->EnableRadio();
  int start = radio->CurrentRadioIndex();
  // Holding the axis for four frames changes nothing; the station moves when the axis returns to
  // 0, and by one station however long it was held.
  VirtualInput::SetAxis("Radio", 1);
  Run(1);
  EXPECT_EQ(radio->CurrentRadioIndex(), start);
  VirtualInput::SetAxis("Radio", 0);
  Run(1);
  EXPECT_EQ(radio->CurrentRadioIndex(), (start + 1) % 2);
  VirtualInput::SetAxis("Radio", -1);
  Run(0.5f);
  VirtualInput::SetAxis("Radio", 0);
  Run(0.5f);
  EXPECT_EQ(radio->CurrentRadioIndex(), start);
  // Axes are registered statically, so this one would otherwise remain for later tests.
  VirtualInput::UnregisterAxis("Radio");

  music->TimeQuestClip = Tone("mission", 5, 100, 100);
  music->PlayTimeQuestClip();
  EXPECT_FALSE(radio->IsPlaying());
  EXPECT_TRUE(music->TimeQuestClipPlaying());
  radio->EnableRadio();
  EXPECT_FALSE(radio->IsPlaying()) << "blocked while the mission runs";
  // Stopping the mission must also clear the loop on the shared source, or a radio song would
  // repeat and never move on.
  music->StopTimeQuestClip();
  EXPECT_FALSE(source->loop);
  radio->EnableRadio();
  EXPECT_TRUE(radio->IsPlaying());
  EXPECT_EQ(RadioManager::GetRandomIndex(0, 1, 0), 0);
}

TEST_F(Radio, ATimedMissionEndingInTheSaddleLeavesTheRadioOffAndInACarTurnsItOn) {
  SceneObject& hero = SceneObject::Create("Hero");
  PlayerInteractionsManager& interactions = hero.Add<PlayerInteractionsManager>();
  music->TimeQuestClip = Tone("mission", 5, 100, 100);
  // The radio is never enabled by the test itself, so whatever plays after the mission was started
  // by its end. What decides is HasRadio on the ride's specific part, not merely sitting in a
  // vehicle.
  for (bool radioAboard : {false, true}) {
    SceneObject& part = SceneObject::CreateTemplate(radioAboard ? "CarPart" : "Saddle");
    VehicleSpecific& specific = part.Add<VehicleSpecific>();
    specific.HasRadio = radioAboard;
    SceneObject& ride = SceneObject::Create(radioAboard ? "Car" : "Horse");
    DrivableVehicle& vehicle = ride.Add<DrivableVehicle>();
    vehicle.VehicleSpecificPrefab = specific;
    interactions.LastDrivableVehicle = vehicle;
    interactions.inVehicle = true;
    music->PlayTimeQuestClip();
    music->StopTimeQuestClip();
    EXPECT_EQ(radio->IsPlaying(), radioAboard) << ride.name;
    // Puts the radio off again, so that a pass does not inherit a playing radio.
    radio->DisableRadio();
  }
}

// Under a screen that stops the game the radio and a mission's music go down with the world's sounds and come back
// after; the menu's music and the settings' music level are left alone.
TEST_F(Radio, TheMusicOfPlayGoesDownUnderAStandingGameAndTheMenuMusicDoesNot) {
  AudioMixer& mixer = AudioMixer::Main();
  mixer.Reset();
  mixer.SetFloat("MusicVolume", -6);
  SceneObject::Create("Duck").Add<WorldSoundDuck>();
  // Dividing by the Music group's gain cancels the -6 dB of the settings and leaves the lowering
  // alone. The group is read anew each time because the source can be moved between groups.
  auto heard = [&] { return mixer.GroupGain(source->mixerGroup) / mixer.GroupGain("Music"); };
  music->TimeQuestClip = Tone("mission", 5, 100, 100);
  for (bool mission : {false, true}) {
    SCOPED_TRACE(mission ? "the mission's music" : "the radio");
    if (mission)
      music->PlayTimeQuestClip();
    else
      radio->EnableRadio();
    ASSERT_TRUE(source->IsPlaying());
    Run(1);
    EXPECT_FLOAT_EQ(heard(), 1) << "full while the game runs";
    // The frames go on with a time scale of 0, so the fade has to run on unscaled time. A drop of
    // 20 dB is a gain of 0.1.
    Time::SetScale(0);
    Run(1);
    EXPECT_NEAR(heard(), AudioMixer::DbToGain(-20), 1e-3f) << "20 dB down under a standing game";
    Time::SetScale(1);
    Run(1);
    EXPECT_FLOAT_EQ(heard(), 1) << "back when it runs";
    if (mission) music->StopTimeQuestClip();
  }
  float musicLevel = 0;
  ASSERT_TRUE(mixer.GetFloat("MusicVolume", musicLevel));
  EXPECT_FLOAT_EQ(musicLevel, -6) << "the settings' level stays";

  // The menu has a duck of its own, so the check below shows one that is present and still leaves
  // the menu's music at full level.
  SceneManager::Register("Menu", [](Scene&) { SceneObject::Create("Duck").Add<WorldSoundDuck>(); });
  // Menu music does not start until this value has been stored.
  BaseProfile::StoreValue(true, "PerformanceDetected");
  music->Clips = {Tone("m0", 1, 100, 100), Tone("m1", 1, 100, 100)};
  engine.LoadSceneNow("Menu", false);
  Run(1);
  ASSERT_TRUE(source->IsPlaying() && source->clip && source->clip->Name()[0] == 'm');
  Time::SetScale(0);
  Run(1);
  EXPECT_FLOAT_EQ(heard(), 1) << "the menu's music is not lowered";
  Time::SetScale(1);
  // The mixer is shared between tests, so the -6 dB must not stay behind.
  mixer.Reset();
}

TEST_F(Radio, MenuMusicWaitsForTheBenchmarkAndALoadClearsTheMissionLoop) {
  // A second BackgroundMusic removes itself, so the fixture's copy has to be gone before the test
  // builds its own.
  SceneObject::DestroyImmediate(music->Owner());
  SceneManager::Register("Menu", [](Scene&) {});
  // Each call also points source at the new object. After the later duplicate has removed itself
  // that pointer is stale, which is why the loop below asks the surviving music for its source.
  auto build = [this] {
    SceneObject& m = SceneObject::Create("Music");
    source = &m.Add<AudioSource>();
    BackgroundMusic& b = m.Add<BackgroundMusic>();
    b.Clips = {Tone("m0", 1, 100, 100), Tone("m1", 1, 100, 100), Tone("m2", 1, 100, 100)};
    b.TimeQuestClip = Tone("mission", 5, 100, 100);
    return &b;
  };
  music = build();
  music->PlayTimeQuestClip();
  engine.LoadSceneNow("Menu", false);
  EXPECT_FALSE(source->loop) << "the mission's loop does not outlive the load";
  EXPECT_FALSE(music->PlayClips()) << "not before the benchmark has run";
  Run(1);
  EXPECT_FALSE(source->IsPlaying());

  BaseProfile::StoreValue(true, "PerformanceDetected");
  engine.LoadSceneNow("Menu", false);
  EXPECT_EQ(BackgroundMusic::Instance(), music) << "survives the load";
  build();
  Steps(1);
  EXPECT_EQ(SceneObject::FindAllOfType<BackgroundMusic>().size(), 1u) << "a second copy removes itself";
  std::vector<std::shared_ptr<AudioClip>> order;
  // Ten seconds of clips that last 1 s give about ten songs, so six leaves slack for gaps. A clip
  // is noted when it differs from the one before, so a repeated song would lower the count.
  for (int i = 0; i < 40; ++i) {
    engine.Frame(0.25f);
    AudioSource* s = music->GetAudioSource();
    if (s->clip && (order.empty() || order.back() != s->clip)) order.push_back(s->clip);
  }
  EXPECT_GE(order.size(), 6u);
  for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i], order[i - 1]);
}

// Zones stand at the origin while the hero starts 100 units away, outside them, so playback begins
// when a test moves him or calls a trigger handler.
class Ambient : public Sound {
 protected:
  void SetUp() override {
    Sound::SetUp();
    SceneObject::Create("Pools").Add<PoolManager>();
    SceneObject::Create(AmbientSoundPoint::PointsParetName);
    hero = &SceneObject::Create("Hero");
    hero->Add<PlayerInteractionsManager>();
    hero->transform.SetPosition({100, 0, 0});
    SceneObject& t = SceneObject::CreateTemplate("AmbientSource");
    t.Add<AudioSource>();
    prefab = &t;
  }
  AmbientSoundPoint& Zone(const char* name, SceneObject* parent = nullptr) {
    SceneObject& o = SceneObject::Create(name, parent);
    AmbientSoundPoint& z = o.Add<AmbientSoundPoint>();
    z.AmbiantPointPrefab = *prefab;
    // The fields are filled in after the component is added but before a frame runs; the source
    // itself is made later.
    z.AmbientPoints.push_back({.Name = "sea", .AmbientSound = Tone("sea", 2), .MaxVolume = 1, .MinVolume = 0.1f});
    return z;
  }
  // Valid only after the zone has run and made its source, so run some frames before calling it.
  AudioSource& SourceOf(AmbientSoundPoint& z) { return *z.AmbientPoints[0].AudioSource.Get(); }
  void Run(float seconds) {
    for (int i = 0; i < FloatToInt(seconds * 50); ++i) engine.Frame(0.02f);
  }
  SceneObject* hero = nullptr;
  SceneObject* prefab = nullptr;
};

TEST_F(Ambient, SphereZoneStartsFadesByDistanceAndStopsAtOnceOutside) {
  AmbientSoundPoint& zone = Zone("Sea");
  // The zone needs time to notice where the hero is, so moves are followed by at least 0.6 s
  // before the checks.
  Run(0.6f);
  ASSERT_TRUE(zone.AmbientPoints[0].AudioSource);
  EXPECT_EQ(SourceOf(zone).Owner().name, "Sea_0");
  EXPECT_EQ(SourceOf(zone).maxDistance, 10);
  EXPECT_FALSE(zone.IsPlaing);

  // The radius is 10, so muting begins beyond 9. At 9.5 the zone plays but is held down, at 8 it
  // fades up, and at 10.5 it stops.
  hero->transform.SetPosition({9.5f, 0, 0});
  Run(0.6f);
  EXPECT_TRUE(zone.IsPlaing);
  EXPECT_TRUE(zone.Muting()) << "beyond 0.9 of the radius";
  EXPECT_TRUE(SourceOf(zone).IsPlaying());
  hero->transform.SetPosition({8, 0, 0});
  Run(3);
  EXPECT_FALSE(zone.Muting());
  float up = SourceOf(zone).volume;
  EXPECT_GT(up, 0.5f);
  hero->transform.SetPosition({10.5f, 0, 0});
  Run(0.6f);
  EXPECT_FALSE(zone.IsPlaing);
  EXPECT_FALSE(SourceOf(zone).IsPlaying());
}

// A nested zone mutes its parent without stopping it. A box zone is driven by its trigger handlers
// and fades out on exit, where a sphere stops at once.
TEST_F(Ambient, NestedZoneTakesOverAndBoxReentryCancelsTheSoftStop) {
  AmbientSoundPoint& outer = Zone("City");
  // At 1 unit from the centre the hero is inside both radii, 50 and 5, so nesting decides which
  // zone is heard.
  outer.SwitchingDistance = 50;
  AmbientSoundPoint& inner = Zone("Square", &outer.Owner());
  inner.SwitchingDistance = 5;
  hero->transform.SetPosition({1, 0, 0});
  Run(2);
  EXPECT_TRUE(outer.IsPlaing);
  EXPECT_TRUE(inner.IsPlaing);
  EXPECT_TRUE(outer.Muting()) << "the nested zone plays";
  EXPECT_FALSE(inner.Muting());

  AmbientSoundPoint& box = Zone("Park");
  box.CurrZoneType = AmbientSoundPoint::ZoneType::Box;
  box.BoxRect = Vec3(30);
  // The first run turns the box's size into its switching distance and makes the source that is
  // read further down.
  Run(0.6f);
  EXPECT_EQ(box.SwitchingDistance, 30);
  Collider& other = hero->Add<BoxCollider>();
  box.OnTriggerEnter(other);
  Run(2);
  float level = SourceOf(box).volume;
  // Leaving clears the playing flag at once while the source is still fading, so re-entry 0.1 s
  // later meets a stop that is still pending.
  box.OnTriggerExit(other);
  EXPECT_FALSE(box.IsPlaing);
  Run(0.1f);
  box.OnTriggerEnter(other);
  // Ten seconds give a stop left over from the exit time to strike if it was not cancelled.
  Run(10);
  EXPECT_TRUE(box.IsPlaing);
  EXPECT_TRUE(SourceOf(box).IsPlaying()) << "the old soft stop must not stop a playing zone";
  EXPECT_GE(SourceOf(box).volume, level);
}

}  // namespace
}  // namespace bay
