#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "content/player/hero_animator.h"
#include "content/sound/music.h"
#include "content/sound/sound_library.h"
#include "content/sound/synth.h"

namespace bay {
namespace {

using namespace synth;

float Quantile(std::vector<float> v, float q) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[static_cast<size_t>(q * (v.size() - 1))];
}

/// A seam is clean when the jump and the change of slope across it are ordinary for this clip.
void ExpectSeamless(const std::vector<float>& s, const std::string& name) {
  ASSERT_GT(s.size(), 8u);
  std::vector<float> steps, bends;
  for (size_t i = 1; i + 1 < s.size(); ++i) {
    steps.push_back(std::fabs(s[i] - s[i - 1]));
    bends.push_back(std::fabs(s[i + 1] - 2 * s[i] + s[i - 1]));
  }
  size_t n = s.size();
  float seamStep = std::fabs(s[0] - s[n - 1]);
  float seamBend = std::fabs(s[0] - 2 * s[n - 1] + s[n - 2]);
  float seamBend2 = std::fabs(s[1] - 2 * s[0] + s[n - 1]);
  EXPECT_LE(seamStep, Quantile(steps, 0.995f) + 1e-4f) << name;
  EXPECT_LE(std::max(seamBend, seamBend2), Quantile(bends, 0.995f) + 1e-4f) << name;
}

TEST(Synth, FiltersEnvelopesAndLoops) {
  auto tone = [](float hz, auto filter) {
    Oscillator o(Wave::Sine);
    Buffer b(Samples(0.5f));
    for (float& v : b) v = filter(o.Next(hz));
    return Rms(Buffer(b.begin() + 2000, b.end()));
  };
  OnePole lowA(200), lowB(200), highA(2000), highB(2000);
  EXPECT_GT(tone(50, [&](float x) { return lowA.LowPass(x); }), 0.6f);
  EXPECT_LT(tone(8000, [&](float x) { return lowB.LowPass(x); }), 0.03f);
  EXPECT_GT(tone(12000, [&](float x) { return highA.HighPass(x); }), 0.6f);
  EXPECT_LT(tone(60, [&](float x) { return highB.HighPass(x); }), 0.05f);

  Adsr env{0.1f, 0.1f, 0.5f, 0.2f};
  EXPECT_NEAR(env.Gain(0.05f, 1), 0.5f, 1e-4f);
  EXPECT_NEAR(env.Gain(0.1f, 1), 1.0f, 1e-4f);
  EXPECT_NEAR(env.Gain(0.5f, 1), 0.5f, 1e-4f);
  EXPECT_NEAR(env.Gain(1.1f, 1), 0.25f, 1e-4f);
  EXPECT_EQ(env.Gain(1.3f, 1), 0.0f);

  // A tone whose period does not divide the loop clicks unless the seam is crossfaded.
  Oscillator o(Wave::Saw);
  OnePole soft(800);
  Buffer raw(Samples(1.2f));
  for (float& v : raw) v = soft.LowPass(o.Next(113.7f));
  Buffer cut(raw.begin(), raw.begin() + static_cast<long>(Samples(1.0f)));
  Buffer loop = MakeLoop(raw, Samples(1.0f));
  EXPECT_EQ(loop.size(), Samples(1.0f));
  ExpectSeamless(loop, "crossfaded saw");
  EXPECT_GT(std::fabs(cut.front() - cut.back()), 0.05f);  // The check above would have caught the plain cut.

  Buffer loud(1000);
  for (size_t i = 0; i < loud.size(); ++i) loud[i] = (i % 50 == 0) ? 1.0f : 0.01f;
  Normalise(loud, 0.5f);
  EXPECT_LE(Peak(loud), kPeakLimit);
}

// The loudest moments of a fight stack effects at full level: the hero's shot and a blast starting together stay
// under full scale, so the device never cuts their peaks.
TEST(SoundLibrary, TheHerosShotOverABlastStaysUnderFullScale) {
  Buffer mix;
  for (const char* name : {"ShotRifle", "Explosion"}) {
    const sounds::Entry* e = sounds::Find(name);
    ASSERT_NE(e, nullptr) << name;
    MixInto(mix, e->clip.samples, 1);
  }
  EXPECT_LE(Peak(mix), 1.0f);
}

TEST(SoundLibrary, EveryClipIsCleanLevelledAndNamedOnce) {
  std::set<std::string> names;
  for (const sounds::Entry& e : sounds::All()) {
    // A silent tail that sets a clip's length (a step's cadence) is left out of its level.
    std::vector<float> s = e.clip.samples;
    if (e.category == sounds::Category::Light)
      while (!s.empty() && s.back() == 0.0f) s.pop_back();
    EXPECT_TRUE(names.insert(e.clip.name).second) << e.clip.name;
    ASSERT_FALSE(s.empty()) << e.clip.name;
    EXPECT_EQ(e.clip.sampleRate, kSampleRate);
    EXPECT_TRUE(std::all_of(s.begin(), s.end(), [](float v) { return std::isfinite(v); })) << e.clip.name;
    EXPECT_LE(Peak(s), kPeakLimit) << e.clip.name;
    float target = sounds::TargetRms(e.category);
    EXPECT_LE(Rms(s), target * 1.02f) << e.clip.name;
    EXPECT_GE(Rms(s), target * 0.55f) << e.clip.name;
    if (e.loop) {
      ExpectSeamless(s, e.clip.name);
    } else {
      EXPECT_LT(std::fabs(s.front()), 0.02f) << e.clip.name;
      EXPECT_LT(std::fabs(s.back()), 0.02f) << e.clip.name;
    }
  }
  for (const char* needed : {"EngineCar", "FootstepConcrete1", "ShotPistol", "ShotRifle", "ShotShotgun", "HitPunch",
                             "Explosion", "Siren", "Horn", "Klaxon", "UiClick", "AmbientCity", "AmbientSea",
                             "AmbientPark", "MenuTheme", "QwestFailed", "RopeShoot", "Splash"})
    EXPECT_NE(sounds::Find(needed), nullptr) << needed;
}

// The engines and the siren repeat their tone through the seam, head and tail in step: the crossfade over the seam
// keeps their level where it was, with no swell (a faint bump once a loop) in the middle of it. The stretch over the
// seam is held against the same stretch a repeat of the tone later (the engines' waver, the siren's sweep).
TEST(SoundLibrary, TonalLoopsKeepTheirLevelOverTheSeam) {
  constexpr float kSeam = 0.12f;  // s of crossfade at the clip's start
  const std::pair<const char*, float> loops[] = {
      {"EngineCar", 1 / 3.0f}, {"EngineCarGear3", 1 / 3.0f}, {"EngineBikeGear6", 1 / 3.0f}, {"Siren", 1.5f}};
  for (const auto& [name, repeat] : loops) {
    const sounds::Entry* e = sounds::Find(name);
    ASSERT_NE(e, nullptr) << name;
    const std::vector<float>& s = e->clip.samples;
    ASSERT_GT(s.size(), Samples(repeat + kSeam)) << name;
    auto level = [&](size_t from) {
      return Rms(Buffer(s.begin() + static_cast<long>(from), s.begin() + static_cast<long>(from + Samples(kSeam))));
    };
    EXPECT_LT(level(0), level(Samples(repeat)) * 1.08f) << name;
  }
}

float ClipRms(const char* name) {
  const sounds::Entry* e = sounds::Find(name);
  return e ? Rms(e->clip.samples) : 0;
}

// A step is well under a shot or a punch, and a step clip's length paces the hero's steps (he steps again each time
// his pace has played one through): about two a second walking and four sprinting, not a patter.
TEST(SoundLibrary, StepsAreQuietAndPacedLikeFeet) {
  for (const char* step : {"FootstepConcrete1", "FootstepGrass2", "FootstepWater1"}) {
    SCOPED_TRACE(step);
    for (const char* loud : {"ShotPistol", "HitPunch", "CarCrash"})
      EXPECT_LT(ClipRms(step), ClipRms(loud) * 0.35f) << loud;
    const sounds::Entry* e = sounds::Find(step);
    ASSERT_NE(e, nullptr);
    const float length = e->clip.Length();
    EXPECT_GT(2 * kHeroWalkForward / length, 1.4f) << "steps a second walking";
    EXPECT_LT(2 * kHeroWalkForward / length, 2.4f) << "steps a second walking";
    EXPECT_GT(2 * kHeroSprintForward / length, 3.0f) << "steps a second sprinting";
    EXPECT_LT(2 * kHeroSprintForward / length, 5.0f) << "steps a second sprinting";
  }
  EXPECT_GT(ClipRms("MechStomp1"), ClipRms("FootstepMetal1") * 2) << "a walking machine stomps";
}

// An engine is heard on a phone's speaker too: most of its loudness lies above the sub-bass, where a speaker plays,
// rather than in a rumble that only uses up the level the clip is made to.
TEST(SoundLibrary, EnginesSoundAboveTheRumble) {
  int engines = 0;
  for (const sounds::Entry& e : sounds::All()) {
    if (!e.clip.name.starts_with("Engine")) continue;
    ++engines;
    OnePole floor(150);
    std::vector<float> heard;
    for (float v : e.clip.samples) heard.push_back(floor.HighPass(v));
    EXPECT_GT(Rms(heard), 0.6f * Rms(e.clip.samples)) << e.clip.name;
  }
  EXPECT_GE(engines, 7);
}

TEST(SoundLibrary, RadioStationsHoldThreeTunesOfTenToTwentySeconds) {
  for (const char* station : {"BayFM_", "HarbourGroove_"}) {
    int tunes = 0;
    for (const sounds::Entry& e : sounds::All()) {
      if (e.clip.name.rfind(station, 0) != 0) continue;
      ++tunes;
      EXPECT_EQ(e.category, sounds::Category::Music);
      EXPECT_GE(e.clip.Length(), 10.0f) << e.clip.name;
      EXPECT_LE(e.clip.Length(), 21.0f) << e.clip.name;
    }
    EXPECT_EQ(tunes, 3) << station;
  }
  const sounds::Entry* menu = sounds::Find("MenuTheme");
  ASSERT_NE(menu, nullptr);
  EXPECT_TRUE(menu->loop);
}

TEST(SoundLibrary, MusicIsDeterministic) {
  const music::Song& song = music::Songs()[1];
  EXPECT_EQ(music::Render(song), music::Render(song));
}

}  // namespace
}  // namespace bay
