#include <cmath>

#include "bench.h"
#include "platform/audio/audio.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace bay {
namespace {

constexpr int kSources = 64;  ///< About what a busy street plays at once.

/// The end of one frame with many placed sources playing: placing them all and mixing a sixtieth of a second.
BenchWorkload audio("audio", {"audio_ms"}, [](BenchReport& report) {
  Engine engine;
  Audio module(AudioOutput::Loopback);
  engine.AddModule(&module);
  SceneManager::Register("BenchAudio", [](Scene&) {
    AudioClipData d;
    d.name = "hum";
    for (int i = 0; i < 48000; ++i) d.samples.push_back(0.3f * std::sin(static_cast<float>(i) * 0.05f));
    auto clip = AudioClip::Create(d);
    SceneObject::Create("Ears").Add<AudioListener>();
    for (int i = 0; i < kSources; ++i) {
      auto& o = SceneObject::Create("Speaker");
      o.transform.SetPosition(Vec3(std::cos(i * 0.7f), 0, std::sin(i * 0.7f)) * (2.0f + i));
      auto& s = o.Add<AudioSource>();
      s.clip = clip;
      s.loop = true;
      s.spatialBlend = 1;
      s.maxDistance = 100;
      s.Play();
    }
  });
  engine.LoadSceneNow("BenchAudio", false);
  engine.Frame(1 / 60.0f);
  report.Figure("audio_ms", MedianMs(200, 20, [&] { module.OnEndFrame(); }));
  engine.Shutdown();
  engine.RemoveModule(&module);
});

}  // namespace
}  // namespace bay
