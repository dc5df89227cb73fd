// The engine of the car he drives as the mixer plays it, alone: the street, the traffic and the radio are muted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "content/sound/synth.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_source.h"
#include "play/vehicles_fixture.h"
#include "runtime/sound/point_sound_manager.h"
#include "runtime/sound/sound_manager.h"
#include "vehicles/car/car_controller.h"

namespace bay {
namespace {

/// How the engine sounds over a stretch of play.
struct Heard {
  float level = 0;      ///< RMS of the mix.
  float speaker = 0;    ///< RMS of what lies above 200 Hz, where a phone's speaker plays.
  float crossings = 0;  ///< Zero crossings a second: how high the sound sits.
};

class PlayEngineSound : public PlayVehicles {
 public:
  // The driver mixes the sound only while it records; the recording itself goes nowhere.
  static void SetUpTestSuite() { setenv("BAYLINE_RECORD", "/dev/null", 1); }
  static void TearDownTestSuite() { unsetenv("BAYLINE_RECORD"); }

 protected:
  CarController* Controller() { return dynamic_cast<CarController*>(car->Get<DrivableVehicle>()->controller.Get()); }

  Heard Listen(float seconds) {
    CarController* controller = Controller();
    AudioSource* engine = controller ? controller->EngineAudioSource.Get() : nullptr;
    synth::OnePole lowCut1(200), lowCut2(200);
    double sum = 0, sumSpeaker = 0;
    size_t n = 0, crossings = 0;
    float last = 0;
    for (int f = 0; f < FloatToInt(seconds * 60); ++f) {
      for (AudioSource* source : AudioSource::Active())
        if (source != engine) source->mute = true;
      driver.Step(1);
      const Audio* audio = Audio::Instance();
      if (!audio) continue;
      const std::span<const float> mix = audio->LastMix();
      for (size_t i = 0; i + 1 < mix.size(); i += 2) {
        const float v = 0.5f * (mix[i] + mix[i + 1]);
        const float high = lowCut2.HighPass(lowCut1.HighPass(v));
        sum += double(v) * v;
        sumSpeaker += double(high) * high;
        crossings += (v >= 0) != (last >= 0);
        last = v;
        ++n;
      }
    }
    if (n == 0) return {};
    return {.level = float(std::sqrt(sum / double(n))),
            .speaker = float(std::sqrt(sumSpeaker / double(n))),
            .crossings = float(crossings) * float(Audio::kLoopbackRate) / float(n)};
  }
};

// The pitch follows the gear and the speed; the clips carry the load. Standing, the engine idles low and quieter on
// its plain clip; on the throttle each gear brings in its own clip of the engine pulling, opened up and rougher,
// with the clunk of the gear going in.
TEST_F(PlayEngineSound, TheEngineIdlesLowAndPullsLouderAndHigherInEachGear) {
  SoundManager::Instance().SetMusicMuted(true);
  TakeThePickupOut(4);
  if (HasFatalFailure()) return;
  CarController* controller = Controller();
  ASSERT_NE(controller, nullptr);
  driver.Wait(2);
  const Heard idle = Listen(2);
  ASSERT_GT(idle.level, 0.005f) << "the engine idles";

  driver.SetKey(Key::W, true);
  ASSERT_TRUE(driver.WaitUntil([&] { return controller->currGear >= 2; }, 8)) << "the box shifts up";
  const Heard pulling = Listen(1);
  driver.SetKey(Key::W, false);
  ASSERT_NE(controller->EngineAudioSource->clip, nullptr);
  EXPECT_EQ(controller->EngineAudioSource->clip->Name(), "EngineCarGear" + std::to_string(controller->currGear));
  EXPECT_GT(pulling.level, 1.4f * idle.level) << "about 3 dB louder pulling";
  EXPECT_GT(pulling.speaker, 2.6f * idle.speaker) << "over 8 dB more of it on a speaker";
  EXPECT_GT(pulling.crossings, 2.5f * idle.crossings) << "it sits higher";
  const auto& played = PointSoundManager::Instance()->PlayedSounds();
  EXPECT_TRUE(std::any_of(played.begin(), played.end(), [](const auto& p) { return p.clip == "GearShift"; }))
      << "a gear going in is heard";
}

}  // namespace
}  // namespace bay
