#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/audio.h"
#include "platform/core/log.h"
#include "platform/math/math.h"

namespace bay {
namespace {

int16_t ToPcm(float s) {
  if (!(s == s)) s = 0;  // NaN plays as silence rather than as a full-scale click.
  return static_cast<int16_t>(std::lround(Clamp(s, -1.0f, 1.0f) * 32767.0f));
}

}  // namespace

AudioClip::AudioClip(const AudioClipData& data)
    : name(data.name), frequency(data.sampleRate), voiceLimit(std::max(0, data.voiceLimit)) {
  if (data.sampleRate <= 0 || data.channels <= 0) {
    Log::Warning("audio: clip \"{}\" has no valid rate or channel count; it is empty", data.name);
    frequency = 0;
    return;
  }
  int in = data.channels;
  frames = static_cast<int>(data.samples.size() / in);
  if (in <= 2) {
    channels = in;
    pcm.resize(static_cast<size_t>(frames) * in);
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = ToPcm(data.samples[i]);
    return;
  }
  // The device takes mono or stereo only: wider clips are mixed down to mono.
  channels = 1;
  pcm.resize(frames);
  for (int f = 0; f < frames; ++f) {
    float sum = 0;
    for (int c = 0; c < in; ++c) sum += data.samples[static_cast<size_t>(f) * in + c];
    pcm[f] = ToPcm(sum / static_cast<float>(in));
  }
}

AudioClip::~AudioClip() {
  if (Audio* audio = Audio::Instance(); audio && deviceBuffer) audio->ForgetBuffer(deviceBuffer, deviceGeneration);
}

}  // namespace bay
