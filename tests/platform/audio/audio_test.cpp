/*
 * Plays sounds through the engine into a loopback device and checks what was mixed, by loudness,
 * left-right balance and the step between neighbouring samples. The fixture starts the engine with
 * one listener; a test places sources, runs whole frames and gathers the mix of each frame as it
 * goes. Mixer, listener volume and time are global, so they are reset before the tests that use
 * the fixture. The last two tests set up an engine by hand to check that play positions advance by
 * the clock when there is no device or it goes away mid-play.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string_view>

#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {
namespace {

constexpr int kRate = Audio::kLoopbackRate;
constexpr float kFrame = 1.0f / 60.0f;
// Samples per channel in one frame; measurements skip this many so that the start of a sound, or
// the end of the one before, does not count.
constexpr int kFrameSamples = kRate / 60;

// A whole number of samples is made, so a loop is seamless only if the caller picks a length that
// holds whole cycles.
std::shared_ptr<AudioClip> Sine(float hz, float seconds, int rate = kRate, float amplitude = 0.5f) {
  AudioClipData d;
  d.name = "sine";
  d.sampleRate = rate;
  int n = static_cast<int>(std::lround(seconds * static_cast<float>(rate)));
  for (int i = 0; i < n; ++i)
    d.samples.push_back(amplitude * static_cast<float>(std::sin(2 * std::numbers::pi * hz * i / rate)));
  return AudioClip::Create(d);
}

struct Stereo {
  std::vector<float> left, right;
  // Returns 0 when nothing is left after the skipped samples, instead of dividing by zero, so an
  // empty recording reads as silence.
  static float Rms(const std::vector<float>& v, size_t from = 0) {
    double sum = 0;
    for (size_t i = from; i < v.size(); ++i) sum += double(v[i]) * v[i];
    return v.size() > from ? static_cast<float>(std::sqrt(sum / double(v.size() - from))) : 0.0f;
  }
};

class AudioLoopback : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    AudioMixer::Main().Reset();
    AudioListener::SetVolume(1);
    SceneManager::Register("AudioTest", [](Scene&) {});
    engine.AddModule(&audio);
    engine.LoadSceneNow("AudioTest", false);
    ASSERT_TRUE(audio.HasDevice()) << "the loopback device must open";
    listener = &SceneObject::Create("Ears").Add<AudioListener>();
  }
  // The engine shuts down while the audio module is still attached, and the module is detached
  // after that. Group volumes set by a test are cleared so they do not carry over.
  void TearDown() override {
    engine.Shutdown();
    engine.RemoveModule(&audio);
    AudioMixer::Main().Reset();
  }
  // The source is set up but not started, and the caller destroys its object when done. The
  // distances 1 and 50 match the arguments given to Rolloff below.
  AudioSource& Source(Vec3 position, float blend, std::shared_ptr<AudioClip> clip) {
    auto& o = SceneObject::Create("Speaker");
    o.transform.SetPosition(position);
    auto& s = o.Add<AudioSource>();
    s.clip = std::move(clip);
    s.spatialBlend = blend;
    s.minDistance = 1;
    s.maxDistance = 50;
    return s;
  }
  /// Runs frames and collects the sound each one mixed.
  Stereo Run(float seconds) {
    Stereo out;
    int frames = static_cast<int>(std::lround(seconds / kFrame));
    for (int f = 0; f < frames; ++f) {
      engine.Frame(kFrame);
      // The mix is read after each frame, before the next one replaces it. Samples alternate left
      // and right.
      auto mix = audio.LastMix();
      for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        out.left.push_back(mix[i]);
        out.right.push_back(mix[i + 1]);
      }
    }
    return out;
  }
  // Measures one looping source on its own: twelve frames, the first skipped, both channels added.
  // The source is destroyed at the end, so calls can be compared with each other; the skipped
  // frame also hides the fade of a source destroyed just before.
  float Loudness(Vec3 position, float blend) {
    auto& s = Source(position, blend, Sine(440, 1));
    s.loop = true;
    s.Play();
    Stereo st = Run(0.2f);
    SceneObject::DestroyImmediate(s.Owner());
    return Stereo::Rms(st.left, kFrameSamples) + Stereo::Rms(st.right, kFrameSamples);
  }

  Engine engine;
  Audio audio{AudioOutput::Loopback};
  AudioListener* listener = nullptr;
};

TEST_F(AudioLoopback, PlacedSoundIsLouderOnItsSideAndFlatSoundIsCentred) {
  struct Case {
    const char* what;
    Vec3 position;
    float blend;
    float listenerYaw;
    // Infinity allows the far ear to be fully silent; 1/3 is the mirror image of the 3 asked for
    // on the other side.
    float minRightOverLeft, maxRightOverLeft;
  };
  const Case cases[] = {
      {"3D on the right", {5, 0, 0}, 1, 0, 3.0f, std::numeric_limits<float>::infinity()},
      {"3D on the left", {-5, 0, 0}, 1, 0, 0, 1 / 3.0f},
      {"3D ahead", {0, 0, 5}, 1, 0, 0.9f, 1.1f},
      {"2D on the right", {5, 0, 0}, 0, 0, 0.95f, 1.05f},
      {"3D on the right of a listener turned round", {5, 0, 0}, 1, 180, 0, 1 / 3.0f},
  };
  for (const Case& c : cases) {
    listener->GetTransform().SetEulerAngles({0, c.listenerYaw, 0});
    auto& s = Source(c.position, c.blend, Sine(440, 1));
    s.loop = true;
    s.Play();
    Stereo st = Run(0.25f);
    float ratio = Stereo::Rms(st.right, kFrameSamples) / Stereo::Rms(st.left, kFrameSamples);
    EXPECT_GE(ratio, c.minRightOverLeft) << c.what;
    EXPECT_LE(ratio, c.maxRightOverLeft) << c.what;
    EXPECT_GT(Stereo::Rms(st.right) + Stereo::Rms(st.left), 0.05f) << c.what;
    SceneObject::DestroyImmediate(s.Owner());
  }
}

TEST_F(AudioLoopback, DistanceMixerGroupsAndListenerVolumeScaleLoudness) {
  // The reference for the ratios below: a distance of 1 is the minimum distance, where there is no
  // falloff yet.
  float near = Loudness({0, 0, 1}, 1);
  ASSERT_GT(near, 0.1f);
  EXPECT_NEAR(Loudness({0, 0, 4}, 1) / near, AudioSource::Rolloff(4, 1, 50), 0.03f);
  EXPECT_LT(AudioSource::Rolloff(4, 1, 50), AudioSource::Rolloff(2, 1, 50));
  EXPECT_EQ(Loudness({0, 0, 60}, 1), 0.0f) << "beyond the maximum distance";
  EXPECT_NEAR(Loudness({0, 0, 60}, 0) / near, 1.0f, 0.03f) << "a flat source ignores distance";

  // Volumes are in decibels: -6 gives 10^(-6/20), about 0.501.
  ASSERT_TRUE(AudioMixer::Main().SetFloat("MasterVolume", -6));
  EXPECT_NEAR(Loudness({0, 0, 1}, 1) / near, 0.501f, 0.02f);
  // The group is also known without the Volume ending, and -80 dB is treated as true silence: the
  // plain formula would leave 0.0001.
  ASSERT_TRUE(AudioMixer::Main().SetFloat("Master", -80));
  EXPECT_EQ(Loudness({0, 0, 1}, 1), 0.0f);
  AudioMixer::Main().Reset();

  // A source routed to Music follows that group; one in Sound does not.
  AudioMixer::Main().SetFloat("MusicVolume", -80);
  auto& music = Source({0, 0, 1}, 1, Sine(440, 1));
  music.mixerGroup = "Music";
  music.loop = true;
  music.Play();
  EXPECT_EQ(Stereo::Rms(Run(0.1f).left, kFrameSamples), 0.0f);
  music.mixerGroup = "Sound";
  EXPECT_GT(Stereo::Rms(Run(0.1f).left, kFrameSamples), 0.05f);
  SceneObject::DestroyImmediate(music.Owner());
  float db = 0;
  EXPECT_TRUE(AudioMixer::Main().GetFloat("Music", db));
  EXPECT_EQ(db, -80);
  EXPECT_FALSE(AudioMixer::Main().SetFloat("NoSuchGroupVolume", 0));

  AudioListener::SetVolume(0.5f);
  EXPECT_NEAR(Loudness({0, 0, 1}, 1) / near, 0.5f, 0.02f);
}

TEST_F(AudioLoopback, LoopHasNoClickAtTheSeamAtTheDeviceRateOrResampled) {
  // At 44100 the wave is 441 Hz and the clip 4800 samples, about 0.109 s, so the half second below
  // crosses the seam four times.
  for (int rate : {kRate, 44100}) {
    float hz = static_cast<float>(rate) / 100;  // Exactly 100 samples a cycle, and the clip holds 48 whole cycles.
    auto& s = Source({0, 0, 0}, 0, Sine(hz, 48 / hz, rate));
    s.loop = true;
    s.Play();
    Stereo st = Run(0.5f);
    // Neighbouring samples of a clean sine differ by at most amplitude × 2π f / rate.
    float peak = 0, maxStep = 0, minWindowRms = 1;
    for (size_t i = 1; i < st.right.size(); ++i) {
      peak = std::max(peak, std::abs(st.right[i]));
      maxStep = std::max(maxStep, std::abs(st.right[i] - st.right[i - 1]));
    }
    // A sine's RMS is about 0.707 of its peak. Silence for half a window would drop it to 0.5,
    // below the 0.6 asked for.
    for (size_t w = 0; w + 200 <= st.right.size(); w += 200)
      minWindowRms =
          std::min(minWindowRms, Stereo::Rms(std::vector<float>(st.right.begin() + w, st.right.begin() + w + 200)));
    // Uses the device rate, not the clip's, because the steps are measured in the mixed output.
    float cleanStep = peak * 2 * std::numbers::pi_v<float> * hz / kRate;
    EXPECT_GT(peak, 0.1f) << rate;
    EXPECT_LT(maxStep, cleanStep * 1.15f) << rate;
    EXPECT_GT(minWindowRms, peak * 0.6f) << "no gap in the sound at rate " << rate;
    EXPECT_TRUE(s.IsPlaying());
    SceneObject::DestroyImmediate(s.Owner());
    Run(0.1f);  // the stopped loop fades out before the next rate is heard
  }
}

// A sound cut off mid-wave clicks: a loop stopped, or started again over itself, fades out within a frame instead,
// and is not heard after it; its voice is soon free for the next sound.
TEST_F(AudioLoopback, AStoppedOrRestartedSoundFadesOutInsteadOfClicking) {
  constexpr float kHz = 137;  // the wave is far from a zero crossing where a frame ends
  auto& s = Source({0, 0, 0}, 0, Sine(kHz, 1, kRate, 0.9f));
  s.loop = true;
  // Neighbouring samples of the clean wave differ by at most amplitude x 2 pi f / rate; a cut jumps by up to it all.
  auto largestStep = [](const Stereo& st, float from) {
    // The first step is taken from the last sample of the run before, so a jump exactly between
    // two runs is caught too.
    float step = st.left.empty() ? 0 : std::abs(st.left[0] - from);
    for (size_t i = 1; i < st.left.size(); ++i) step = std::max(step, std::abs(st.left[i] - st.left[i - 1]));
    return step;
  };
  for (const char* how : {"stopped", "restarted"}) {
    s.Play();
    Stereo before = Run(0.3f);
    const float clean = 0.9f * 2 * std::numbers::pi_v<float> * kHz / kRate;
    ASSERT_GT(Stereo::Rms(before.left), 0.3f) << how;
    if (std::string_view(how) == "stopped") {
      s.Stop();
    } else {
      // Silence in the new clip means that whatever is heard next can only be the tail of the old
      // one.
      s.clip = Sine(kHz, 1, kRate, 0.0f);  // the same source starts a silent clip over its loud one
      s.Play();
    }
    Stereo fade = Run(kFrame);
    EXPECT_LT(largestStep(fade, before.left.back()), clean * 1.2f) << how << ": no jump as it ends";
    EXPECT_LT(std::abs(fade.left.back()), 0.01f) << how << ": faded out within the frame";
    EXPECT_LT(Stereo::Rms(Run(0.1f).left), 1e-4f) << how << ": not heard afterwards";
    s.Stop();
    s.clip = Sine(kHz, 1, kRate, 0.9f);
  }
}

// Many copies of one sound (say a street of one engine) sound as the few loudest do; a nearer copy takes the place of
// the quietest, which comes back once the nearer one ends; other sounds are not held back.
TEST_F(AudioLoopback, CopiesOfOneSoundBeyondItsLimitPlaySilently) {
  auto named = [](const char* name, int limit) {
    AudioClipData d;
    d.name = name;
    d.sampleRate = kRate;
    d.voiceLimit = limit;
    for (int i = 0; i < kRate; ++i)
      d.samples.push_back(0.2f * static_cast<float>(std::sin(2 * std::numbers::pi * 330 * i / kRate)));
    return AudioClip::Create(d);
  };
  // Hides the fixture's engine inside this test; Run is a member and still drives the real one.
  // The limit of 0 selects the default, kVoicesPerSound, as the counts below show.
  auto engine = named("engine", 0);
  auto copies = [&](int n, Vec3 at) {
    std::vector<AudioSource*> list;
    for (int i = 0; i < n; ++i) {
      AudioSource& s = Source(at, 1, engine);
      s.loop = true;
      s.Play();
      list.push_back(&s);
    }
    return list;
  };
  // Two frames are skipped, leaving time for one voice to fade out and another to take over.
  auto leftRms = [&] { return Stereo::Rms(Run(0.2f).left, 2 * kFrameSamples); };

  // Started together, the copies run in step: what is heard adds up wave on wave.
  auto one = copies(1, {-3, 0, 0});
  const float single = leftRms();
  ASSERT_GT(single, 0.01f);
  // These start 0.2 s after the first copy, which is 66 whole cycles at 330 Hz, so they still run
  // in step with it. With four more copies than the limit in all, the level is the limit times a
  // single one.
  auto more = copies(Audio::kVoicesPerSound + 3, {-3, 0, 0});
  EXPECT_NEAR(leftRms() / single, Audio::kVoicesPerSound, 0.1f);
  EXPECT_EQ(audio.HeardVoices("engine"), Audio::kVoicesPerSound);

  AudioSource& other = Source({-3, 0, 0}, 1, named("horn", 0));
  other.loop = true;
  other.Play();
  Run(0.1f);
  EXPECT_EQ(audio.HeardVoices("horn"), 1) << "another sound has a limit of its own";
  SceneObject::DestroyImmediate(other.Owner());

  // Placed on the right, so it adds little to the left channel that is measured: the level drops
  // by the one far copy that lost its place.
  AudioSource& nearer = *copies(1, {1, 0, 0}).front();
  EXPECT_NEAR(leftRms() / single, Audio::kVoicesPerSound - 1, 0.15f) << "a far copy gave way to the nearer one";
  EXPECT_EQ(audio.HeardVoices("engine"), Audio::kVoicesPerSound);
  nearer.Stop();
  EXPECT_NEAR(leftRms() / single, Audio::kVoicesPerSound, 0.15f) << "and is heard again once it ends";
  for (AudioSource* s : more) SceneObject::DestroyImmediate(s->Owner());
  SceneObject::DestroyImmediate(one.front()->Owner());
  SceneObject::DestroyImmediate(nearer.Owner());

  // A one-shot started on top of a copy of itself is not heard; one started a moment later is.
  auto hit = named("hit", 0);
  // Unlike the engine copies, these two do not loop; when they start in the same frame, only one
  // of them gets a voice.
  AudioSource& first = Source({-3, 0, 0}, 1, hit);
  AudioSource& second = Source({-3, 0, 0}, 1, hit);
  first.Play();
  const float alone = leftRms();
  first.Stop();
  Run(0.1f);
  first.Play();
  second.Play();
  EXPECT_NEAR(leftRms() / alone, 1, 0.05f) << "started together, two hits sound as one";
  EXPECT_EQ(audio.HeardVoices("hit"), 1);
  first.Stop();
  second.Stop();
  Run(0.1f);
  first.Play();
  Run(0.1f);
  second.Play();
  Run(kFrame);
  EXPECT_EQ(audio.HeardVoices("hit"), 2) << "a tenth of a second apart they are two";
  SceneObject::DestroyImmediate(first.Owner());
  SceneObject::DestroyImmediate(second.Owner());

  // A clip may set a limit of its own: here a single voice.
  AudioSource& a = Source({0, 0, 2}, 1, named("siren", 1));
  AudioSource& b = Source({0, 0, 3}, 1, a.clip);
  a.loop = b.loop = true;
  a.Play();
  b.Play();
  Run(0.1f);
  EXPECT_EQ(audio.HeardVoices("siren"), 1);
  EXPECT_TRUE(a.IsPlaying() && b.IsPlaying()) << "the silenced copy still plays, and keeps its place in the clip";
}

// A duck lowers a group and its children for a while, easing on the real clock, and leaves the group's volume (the
// player's setting) alone.
TEST_F(AudioLoopback, ADuckEasesAGroupDownAndUpOnTheRealClockAndLeavesItsVolume) {
  AudioMixer& mixer = AudioMixer::Main();
  ASSERT_TRUE(mixer.SetFloat("Sound", -6));
  const float sound = mixer.GroupGain("Sound");
  EXPECT_FLOAT_EQ(mixer.GroupGain("World"), sound) << "World lies under Sound";
  // The fade is even in decibels: half of 0.4 s takes it to half of -20.
  ASSERT_TRUE(mixer.Duck("World", -20, 0.4f));
  Run(0.2f);
  EXPECT_NEAR(mixer.DuckDb("World"), -10, 0.5f) << "half-way after half the fade";
  Run(0.3f);
  // A duck of -20 dB is a factor of 0.1, on top of what Sound passes down.
  EXPECT_NEAR(mixer.GroupGain("World"), sound * 0.1f, 1e-3f);
  EXPECT_FLOAT_EQ(mixer.GroupGain("Sound"), sound) << "the parent is not ducked";
  float db = 0;
  ASSERT_TRUE(mixer.GetFloat("World", db));
  EXPECT_EQ(db, 0) << "the volume is untouched";
  mixer.Duck("World", 0, 0.4f);
  Run(0.5f);
  EXPECT_FLOAT_EQ(mixer.GroupGain("World"), sound) << "lifted again";
  EXPECT_FALSE(mixer.Duck("Nowhere", -20, 0.4f));
}

TEST_F(AudioLoopback, PlayPositionReadsAndSetsAndRunsOnAtTimeScaleZero) {
  Time::SetScale(0);
  auto& s = Source({0, 0, 0}, 0, Sine(440, 1));
  s.SetTimeSamples(kRate / 4);  // While stopped: applies at the next play.
  EXPECT_NEAR(s.Time(), 0.25f, 1e-4f);
  s.Play();
  Run(0.25f);
  EXPECT_TRUE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 0.5f, 0.02f);
  s.SetTime(0.9f);
  EXPECT_NEAR(static_cast<float>(s.TimeSamples()), 0.9f * kRate, 0.01f * kRate);
  s.Pause();
  Run(0.2f);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_NEAR(s.Time(), 0.9f, 0.01f);
  s.UnPause();
  // From 0.9 only 0.1 s of the clip is left, so this run holds the end of the sound and then
  // silence; the position goes back to 0 after it.
  Stereo tail = Run(0.2f);
  EXPECT_FALSE(s.IsPlaying()) << "a clip without loop ends";
  EXPECT_GT(Stereo::Rms(tail.left), 0.01f);
  EXPECT_EQ(Stereo::Rms(Run(0.05f).left), 0.0f);
  EXPECT_EQ(s.Time(), 0.0f);
  EXPECT_EQ(Time::Now(), 0.0) << "game time stood still meanwhile";

  s.pitch = 2;
  s.Play();
  Run(0.2f);
  EXPECT_NEAR(s.Time(), 0.4f, 0.03f) << "twice the pitch, twice the pace";
}

TEST_F(AudioLoopback, DelayedOneShotMuteAndDeactivation) {
  auto& s = Source({0, 0, 0}, 0, Sine(440, 1));
  s.PlayDelayed(0.3f);
  Stereo early = Run(0.25f);
  EXPECT_TRUE(s.IsPlaying()) << "a delayed source counts as playing";
  EXPECT_EQ(Stereo::Rms(early.left), 0.0f);
  // The sound begins at 0.3 s and this run covers 0.25 to 0.45 s, so its second half is all sound
  // and the position ends near 0.15.
  Stereo late = Run(0.2f);
  EXPECT_GT(Stereo::Rms(late.left, late.left.size() / 2), 0.1f);
  EXPECT_NEAR(s.Time(), 0.15f, 0.04f);

  AudioSource* shot = AudioSource::PlayClipAtPoint(Sine(440, 0.2f), {5, 0, 0});
  ASSERT_NE(shot, nullptr);
  // The one-shot's object is destroyed once its clip has played, so shot may not be used after
  // that; the Ref can still be asked whether it is gone.
  Ref<SceneObject> shotObject(shot->Owner());
  Stereo placed = Run(0.1f);
  EXPECT_GT(Stereo::Rms(placed.right), 0.02f);
  Run(0.35f);
  EXPECT_TRUE(shotObject.IsNone()) << "the one-shot object goes once its clip has played";

  // The source is still playing, at about 0.6 s of its 1 s clip, so the silence comes from the
  // mute and not from the end of the sound.
  s.mute = true;
  EXPECT_EQ(Stereo::Rms(Run(0.1f).left, kFrameSamples), 0.0f);
  s.mute = false;
  s.Stop();
  s.PlayOneShot(Sine(660, 0.5f));
  EXPECT_FALSE(s.IsPlaying()) << "one-shots do not count as the source's play";
  EXPECT_GT(Stereo::Rms(Run(0.1f).left), 0.1f);
  s.Stop();
  EXPECT_EQ(Stereo::Rms(Run(0.1f).left, kFrameSamples), 0.0f) << "stop ends one-shots too";

  s.loop = true;
  s.Play();
  s.Owner().SetActive(false);
  EXPECT_FALSE(s.IsPlaying());
  EXPECT_EQ(Stereo::Rms(Run(0.1f).left, kFrameSamples), 0.0f) << "deactivation silences";
}

TEST_F(AudioLoopback, CopyOfATemplatePlaysOnEnableWithTheTemplatesSettings) {
  auto& prefab = SceneObject::CreateTemplate("Siren");
  auto& t = prefab.Add<AudioSource>();
  t.clip = Sine(440, 0.5f);
  t.loop = true;
  t.playOnEnable = true;
  t.mixerGroup = "Sfx";
  Run(0.1f);
  EXPECT_FALSE(t.IsPlaying()) << "a template never runs";
  // The copy is enabled as it is made, so it plays before any frame has run.
  auto& copy = *Instantiate(prefab).Get<AudioSource>();
  EXPECT_TRUE(copy.IsPlaying());
  EXPECT_EQ(copy.mixerGroup, "Sfx");
  EXPECT_GT(Stereo::Rms(Run(0.6f).left, kFrameSamples), 0.1f) << "loops past the clip's length";
  EXPECT_TRUE(copy.IsPlaying());
}

TEST(AudioSilent, WithoutADeviceSourcesKeepTheirPositionOnTheRealClock) {
  Time::Reset();
  Engine engine;
  Audio audio(AudioOutput::Silent);
  engine.AddModule(&audio);
  SceneManager::Register("AudioSilent", [](Scene&) {});
  engine.LoadSceneNow("AudioSilent", false);
  EXPECT_FALSE(audio.HasDevice());
  Time::SetScale(0);
  auto& once = SceneObject::Create("a").Add<AudioSource>();
  once.clip = Sine(440, 1);
  auto& looped = SceneObject::Create("b").Add<AudioSource>();
  looped.clip = once.clip;
  looped.loop = true;
  looped.pitch = 2;
  once.Play();
  looped.Play();
  // Twenty frames are 1/3 s. The looped source runs at double pitch and reaches 2/3 of the same 1
  // s clip.
  for (int i = 0; i < 20; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(once.IsPlaying());
  EXPECT_NEAR(once.Time(), 1 / 3.0f, 1e-3f);
  EXPECT_NEAR(looped.Time(), 2 / 3.0f, 1e-3f) << "twice as fast";
  // Seventy frames in all are 7/6 s: past the end for the first source, and 7/3 s of clip for the
  // looped one, which leaves 1/3 after two rounds.
  for (int i = 0; i < 50; ++i) engine.Frame(kFrame);
  EXPECT_FALSE(once.IsPlaying());
  EXPECT_TRUE(looped.IsPlaying());
  EXPECT_NEAR(looped.Time(), 1 / 3.0f, 1e-3f) << "round twice";
  // Set after the clip has ended: the next play starts there, not at 0.
  once.SetTime(0.75f);
  once.Play();
  engine.Frame(kFrame);
  EXPECT_NEAR(once.Time(), 0.75f + kFrame, 1e-3f);
  engine.Shutdown();
  engine.RemoveModule(&audio);
}

TEST(AudioDeviceLoss, PlayingAndPausedSourcesKeepTheirPositionsSilently) {
  Time::Reset();
  Engine engine;
  auto audio = std::make_unique<Audio>(AudioOutput::Loopback);
  engine.AddModule(audio.get());
  SceneManager::Register("AudioLoss", [](Scene&) {});
  engine.LoadSceneNow("AudioLoss", false);
  auto clip = Sine(440, 1);
  auto& playing = SceneObject::Create("a").Add<AudioSource>();
  auto& paused = SceneObject::Create("b").Add<AudioSource>();
  auto& ended = SceneObject::Create("c").Add<AudioSource>();
  playing.clip = paused.clip = clip;
  ended.clip = Sine(440, 0.19f);  // Ends inside the last mix before the device goes.
  for (AudioSource* s : {&playing, &paused, &ended}) s->Play();
  for (int i = 0; i < 12; ++i) engine.Frame(kFrame);
  paused.Pause();
  float pausedAt = paused.Time();
  EXPECT_NEAR(pausedAt, 0.2f, 0.02f);
  // Detached before it is destroyed, because the engine was given a plain pointer.
  engine.RemoveModule(audio.get());
  audio.reset();
  EXPECT_FALSE(ended.IsPlaying()) << "a sound that had ended does not start again";
  // No audio module is attached now. Twelve frames more add 0.2 s to the 0.2 s already played.
  for (int i = 0; i < 12; ++i) engine.Frame(kFrame);
  EXPECT_TRUE(playing.IsPlaying());
  EXPECT_NEAR(playing.Time(), 0.4f, 0.03f);
  EXPECT_EQ(paused.Time(), pausedAt);
  paused.UnPause();
  engine.Frame(kFrame);
  EXPECT_NEAR(paused.Time(), pausedAt + kFrame, 1e-3f);
  engine.Shutdown();
}

}  // namespace
}  // namespace bay
