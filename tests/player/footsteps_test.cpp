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
  player->Stamina.Set(player->Stamina.Max * 0.1f);
  Run(0.1f);
  EXPECT_TRUE(warning->IsPlaying()) << "low: the warning sounds";
  player->Stamina.Set(player->Stamina.Max * 0.5f);
  Run(0.1f);
  EXPECT_FALSE(warning->IsPlaying()) << "recovered: it stops";
}

}  // namespace
}  // namespace bay
