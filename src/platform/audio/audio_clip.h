#pragma once
/// A sound as samples in memory: content synthesises them at start-up.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace bay {

struct AudioClipData {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  ///< Interleaved, in [-1, 1].
  int voiceLimit = 0;          ///< Copies of this sound heard at once; 0 takes the sound module's default.
  float Length() const {
    return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
  }
};

/// A sound ready to play: the samples as 16-bit PCM, handed to the sound device when first played there.
class AudioClip {
 public:
  explicit AudioClip(const AudioClipData& data);
  ~AudioClip();
  AudioClip(const AudioClip&) = delete;
  static std::shared_ptr<AudioClip> Create(const AudioClipData& data) { return std::make_shared<AudioClip>(data); }

  const std::string& Name() const { return name; }
  float Length() const { return frequency > 0 ? static_cast<float>(frames) / frequency : 0.0f; }  ///< Seconds.
  int Samples() const { return frames; }  ///< Sample frames per channel.
  int Frequency() const { return frequency; }
  int Channels() const { return channels; }
  int VoiceLimit() const { return voiceLimit; }  ///< 0: the sound module's default.

  /// Host side: the samples, interleaved, and the device buffer made from them.
  const std::vector<int16_t>& Pcm() const { return pcm; }
  unsigned deviceBuffer = 0;
  uint64_t deviceGeneration = 0;  ///< Which opened device the buffer belongs to; 0 is none.

 private:
  std::string name;
  int frequency = 0;
  int channels = 1;
  int frames = 0;
  int voiceLimit = 0;
  std::vector<int16_t> pcm;
};

}  // namespace bay
