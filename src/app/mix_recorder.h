#pragma once
/// Writes what the sound mixer plays into a WAV file (stereo, 32-bit float, so a mix that goes past full scale is
/// kept as it is rather than cut), for listening to and measuring a scripted stretch of play.

#include <cstdint>
#include <cstdio>
#include <span>
#include <string>

namespace bay {

class MixRecorder {
 public:
  /// Opens the file for writing; `Ok` says whether it could.
  MixRecorder(const std::string& path, int sampleRate);
  ~MixRecorder();
  MixRecorder(const MixRecorder&) = delete;
  MixRecorder& operator=(const MixRecorder&) = delete;

  bool Ok() const { return file != nullptr; }
  /// Appends interleaved stereo frames.
  void Append(std::span<const float> stereo);

 private:
  void WriteHeader();

  std::FILE* file = nullptr;
  int rate;
  uint64_t samples = 0;  ///< Floats written, both channels counted.
};

}  // namespace bay
