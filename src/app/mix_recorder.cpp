#include "app/mix_recorder.h"

#include <algorithm>
#include <limits>

#include "platform/core/log.h"

namespace bay {
namespace {

constexpr uint16_t kFloatFormat = 3;
constexpr uint16_t kChannels = 2;
constexpr uint16_t kBytesPerSample = 4;
// RIFF, a format chunk with its (empty) extension, the frame count that a sample format other than PCM carries,
// and the data chunk's own header.
constexpr uint32_t kHeaderBytes = 12 + 26 + 12 + 8;

void Put16(std::FILE* f, uint16_t v) {
  unsigned char b[2] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

void Put32(std::FILE* f, uint32_t v) {
  unsigned char b[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                        static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
  std::fwrite(b, 1, 4, f);
}

}  // namespace

MixRecorder::MixRecorder(const std::string& path, int sampleRate) : rate(sampleRate) {
  file = std::fopen(path.c_str(), "wb");
  if (!file) {
    Log::Warning("record: cannot write \"{}\"", path);
    return;
  }
  WriteHeader();
}

MixRecorder::~MixRecorder() {
  if (!file) return;
  // The sizes are known only now; the header is written again over the first one.
  std::fseek(file, 0, SEEK_SET);
  WriteHeader();
  std::fclose(file);
}

void MixRecorder::Append(std::span<const float> stereo) {
  if (!file || stereo.empty()) return;
  // Little-endian float samples, as the machines the game runs on store them.
  std::fwrite(stereo.data(), sizeof(float), stereo.size(), file);
  samples += stereo.size();
}

void MixRecorder::WriteHeader() {
  // A WAV file counts its data in 32 bits; a longer recording keeps its samples but says the largest size.
  const uint64_t limit = std::numeric_limits<uint32_t>::max() - kHeaderBytes;
  const auto data = static_cast<uint32_t>(std::min<uint64_t>(samples * kBytesPerSample, limit));
  std::fwrite("RIFF", 1, 4, file);
  Put32(file, data + kHeaderBytes - 8);
  std::fwrite("WAVEfmt ", 1, 8, file);
  Put32(file, 18);
  Put16(file, kFloatFormat);
  Put16(file, kChannels);
  Put32(file, static_cast<uint32_t>(rate));
  Put32(file, static_cast<uint32_t>(rate) * kChannels * kBytesPerSample);
  Put16(file, kChannels * kBytesPerSample);
  Put16(file, kBytesPerSample * 8);
  Put16(file, 0);
  std::fwrite("fact", 1, 4, file);
  Put32(file, 4);
  Put32(file, data / (kChannels * kBytesPerSample));
  std::fwrite("data", 1, 4, file);
  Put32(file, data);
}

}  // namespace bay
