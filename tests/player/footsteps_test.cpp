/*
 * Runs the hero through engine frames, walking him by the Vertical axis, and checks when his
 * sounds play. Footsteps are judged once by the state of his own source and once by peaks in the
 * mixed output; the stamina warning is judged by its source after the stat is set directly.
 */
#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/audio/audio_mixer.h"
#include "platform/audio/audio_source.h"
#include "player_fixture.h"

namespace bay {
namespace {

using Footsteps = PlayerScene;

// Standing still the hero makes no sound; walking, his steps play from his own source.
TEST_F(Footsteps, WalkingPlaysHisStepsFromHisOwnSourceAndStandingStillIsSilent) {
  SpawnHero(Vec3(0, 0.05f, 0));
  ASSERT_GE(player->footsteps.size(), 2u) << "the hero has his steps";
  ASSERT_FALSE(player->SwimSplashes.empty());
  Run(1);
  AudioSource* source = player->Owner().Get<AudioSource>();
  ASSERT_TRUE(source);
  EXPECT_FALSE(source->IsPlaying()) << "still: silent";

  VirtualInput::SetAxis("Vertical", 1);
  // A clip is noted only when it differs from the last one noted, so one step spanning several
  // frames counts once.
  std::vector<const AudioClip*> heard;
  for (int frame = 0; frame < 150; ++frame) {
    engine.Frame(Time::FixedDelta());
    if (source->IsPlaying() && source->clip && (heard.empty() || heard.back() != source->clip.get()))
      heard.push_back(source->clip.get());
  }
  VirtualInput::SetAxis("Vertical", 0);
  ASSERT_FALSE(heard.empty()) << "walking: steps";
  EXPECT_EQ(heard.front(), player->footsteps.front().get());
  EXPECT_GT(Length(player->GetTransform().Position()), 1) << "he did walk";
}

// Heard through the mixer, a run's steps come at one even beat: the step before has neither to end nor to be
// heard over for the next to start on time.
TEST_F(Footsteps, RunningStepsAreHeardAtAnEvenBeat) {
  Audio audio{AudioOutput::Loopback};
  engine.AddModule(&audio);
  AudioMixer::Main().Reset();
  SceneObject::Create("Ears").Add<AudioListener>();
  SpawnHero(Vec3(0, 0.05f, 0));
  Run(1);
  VirtualInput::SetAxis("Vertical", 1);
  std::vector<float> onsets;
  float before = 0, clock = 0;
  for (int frame = 0; frame < 200; ++frame) {
    engine.Frame(Time::FixedDelta());
    clock += Time::FixedDelta();
    float peak = 0;
    for (float v : audio.LastMix()) peak = std::max(peak, std::fabs(v));
    // An onset is a frame both audible and over four times as loud as the one before: 0.01 then
    // 0.05 counts, 0.03 then 0.05 does not.
    if (peak > 0.02f && peak > 4 * before) onsets.push_back(clock);
    before = peak;
  }
  VirtualInput::SetAxis("Vertical", 0);
  // The module comes off before the assertions: audio is local to this test, and a failed ASSERT
  // returns at once, with the engine still holding its address.
  engine.Shutdown();
  engine.RemoveModule(&audio);
  ASSERT_GE(onsets.size(), 6u) << "steps heard while running";
  std::vector<float> gaps;
  // Starting at 2 leaves out the gap between the first two onsets, while he is setting off; six
  // onsets give four gaps.
  for (size_t i = 2; i < onsets.size(); ++i) gaps.push_back(onsets[i] - onsets[i - 1]);
  const auto [shortest, longest] = std::minmax_element(gaps.begin(), gaps.end());
  // With a shortest gap of 0.30 s the longest must stay under 0.39 s.
  EXPECT_LT(*longest, *shortest * 1.3f) << "a run does not limp";
  EXPECT_GT(*shortest, 0.2f) << "steps, not a patter";
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

TEST_F(Footsteps, BelowFifteenPercentStaminaTheWarningSoundsUntilHeHasRecovered) {
  SpawnHero(Vec3(0, 0.05f, 0));
  Run(0.5f);
  AudioSource* warning = player->StaminaAduioSource.Get();
  ASSERT_TRUE(warning && warning->clip) << "the hero carries the warning";
  EXPECT_FALSE(warning->IsPlaying());
  // The two settings, 10% and 50%, lie well to either side of the 15% mark, so the exact point
  // where the warning stops is not pinned here.
  player->Stamina.Set(player->Stamina.Max * 0.1f);
  Run(0.1f);
  EXPECT_TRUE(warning->IsPlaying()) << "low: the warning sounds";
  player->Stamina.Set(player->Stamina.Max * 0.5f);
  Run(0.1f);
  EXPECT_FALSE(warning->IsPlaying()) << "recovered: it stops";
}

}  // namespace
}  // namespace bay
