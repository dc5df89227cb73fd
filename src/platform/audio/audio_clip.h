#pragma once
/// A sound as samples in memory: content synthesises them at start-up.

#include <string>
#include <vector>

namespace bay {

struct AudioClipData {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  ///< Interleaved, in [-1, 1].
  float Length() const {
    return sampleRate > 0 && channels > 0 ? static_cast<float>(samples.size()) / (sampleRate * channels) : 0.0f;
  }
};

}  // namespace bay
