#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "app/mix_recorder.h"

namespace bay {
namespace {

uint32_t Read32(const std::vector<char>& b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b.data() + at, 4);
  return v;
}

// A recording is a plain float WAV file whose header counts what was appended, so sound tools read every frame,
// the loud ones past full scale included.
TEST(MixRecorder, WritesAFloatWavFileThatCountsItsFrames) {
  const auto path = (std::filesystem::temp_directory_path() / "bayline-mix-recorder-test.wav").string();
  const std::vector<float> first{0.25f, -0.25f, 1.5f, -1.5f}, second{0.0f, 0.5f};
  {
    MixRecorder recorder(path, 48000);
    ASSERT_TRUE(recorder.Ok());
    recorder.Append(first);
    recorder.Append({});
    recorder.Append(second);
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(path);
  ASSERT_EQ(bytes.size(), 58u + 6 * sizeof(float));
  EXPECT_EQ(std::string(bytes.data(), 4), "RIFF");
  EXPECT_EQ(Read32(bytes, 4), bytes.size() - 8);
  EXPECT_EQ(std::string(bytes.data() + 8, 8), "WAVEfmt ");
  // A float format chunk carries the size of its extension (none), and a fact chunk counts the frames.
  EXPECT_EQ(Read32(bytes, 16), 18u);
  EXPECT_EQ(Read32(bytes, 20) & 0xffff, 3u) << "float samples";
  EXPECT_EQ(Read32(bytes, 20) >> 16, 2u) << "stereo";
  EXPECT_EQ(Read32(bytes, 24), 48000u);
  EXPECT_EQ(Read32(bytes, 36) & 0xffff, 0u);
  EXPECT_EQ(std::string(bytes.data() + 38, 4), "fact");
  EXPECT_EQ(Read32(bytes, 42), 4u);
  EXPECT_EQ(Read32(bytes, 46), 3u) << "frames";
  EXPECT_EQ(std::string(bytes.data() + 50, 4), "data");
  EXPECT_EQ(Read32(bytes, 54), 6 * sizeof(float));
  float samples[6];
  std::memcpy(samples, bytes.data() + 58, sizeof samples);
  EXPECT_EQ(samples[2], 1.5f) << "a sample past full scale is kept";
  EXPECT_EQ(samples[5], 0.5f);
}

TEST(MixRecorder, AFileThatCannotBeWrittenIsReported) {
  MixRecorder recorder("/nonexistent-folder/mix.wav", 48000);
  EXPECT_FALSE(recorder.Ok());
  recorder.Append(std::vector<float>{1, 1});
}

}  // namespace
}  // namespace bay
