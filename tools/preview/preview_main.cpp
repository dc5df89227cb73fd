// Writes generated content to files for looking at it on its own: the textures as PNG pictures and one sheet, the
// sounds as WAV files, and the baked road maps drawn from above. The picture tour draws the models and clips.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "content/art/palette.h"
#include "content/art/textures.h"
#include "content/sound/sound_library.h"

namespace bay {
// main takes the kind of output from its first argument and the target directory from its second,
// then hands each generated item to a writer. Textures go through Image one by one and again
// through Sheet, which blends them in linear colour on a Canvas that converts to sRGB when saved.
// Sounds go through Wav, and the road maps through this function, defined in road_map_view.cpp.
// The directory must exist already, since the writers do not create it.
void RoadMapPictures(const std::string& dir);
namespace {

struct Canvas {
  int w, h;
  std::vector<Vec3> color;
  std::vector<float> depth;
  Canvas(int width, int height, Vec3 background)
      : w(width), h(height), color(size_t(w * h), background), depth(size_t(w * h), 1e30f) {}
  void Save(const std::string& path) const {
    std::vector<uint8_t> px(size_t(w * h * 3));
    for (size_t i = 0; i < color.size(); ++i)
      for (int k = 0; k < 3; ++k) {
        float v = Clamp01(color[i][k]);
        // Colours are kept linear until here, so the sRGB curve is applied just before rounding to
        // a byte: 0.2 becomes about 0.485 and is stored as 124.
        v = v <= 0.0031308f ? v * 12.92f : 1.055f * std::pow(v, 1 / 2.4f) - 0.055f;
        px[i * 3 + size_t(k)] = static_cast<uint8_t>(v * 255 + 0.5f);
      }
    stbi_write_png(path.c_str(), w, h, 3, px.data(), w * 3);
  }
};

void Image(const ImageData& img, const std::string& path) {
  stbi_write_png(path.c_str(), img.width, img.height, 4, img.pixels.data(), img.width * 4);
}

/// Every generated picture on one sheet over a checkerboard, so transparency shows.
void Sheet(const std::string& path) {
  auto all = textures::Gallery();
  const int cell = 160, cols = 7;
  // Rounds up so that a part-filled last row gets its space: 15 pictures need (15 + 6) / 7 = 3
  // rows.
  int rows = static_cast<int>((all.size() + cols - 1) / cols);
  Canvas c(cell * cols, cell * rows, Vec3(0.2f));
  for (size_t i = 0; i < all.size(); ++i) {
    const ImageData& img = all[i].image;
    int ox = static_cast<int>(i % cols) * cell, oy = static_cast<int>(i / cols) * cell;
    for (int y = 0; y < cell - 8; ++y)
      for (int x = 0; x < cell - 8; ++x) {
        // Nearest-pixel sampling that stretches a picture to 152 by 152, whatever its shape. The
        // largest x, 151, times the width over 152 stays below the width, so no read passes the
        // edge.
        int sx = x * img.width / (cell - 8), sy = y * img.height / (cell - 8);
        const uint8_t* p = &img.pixels[size_t((sy * img.width + sx) * 4)];
        float bg = ((x / 12 + y / 12) % 2) ? 0.35f : 0.55f;
        float a = p[3] / 255.0f;
        Vec3 col;
        for (int k = 0; k < 3; ++k) col[k] = palette::ToLinear(p[k]) * a + bg * (1 - a);
        c.color[size_t((oy + y + 4) * c.w + ox + x + 4)] = col;
      }
  }
  c.Save(path);
}

/// A 16-bit mono WAV file, for listening to a synthesised clip.
void Wav(const AudioClipData& clip, const std::string& path) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  auto u32 = [&](uint32_t v) { std::fwrite(&v, 4, 1, f); };
  auto u16 = [&](uint16_t v) { std::fwrite(&v, 2, 1, f); };
  uint32_t bytes = static_cast<uint32_t>(clip.samples.size() * 2);
  std::fwrite("RIFF", 1, 4, f);
  // Counts what follows the first 8 bytes: the other 36 of the 44-byte header, then the samples.
  u32(36 + bytes);
  std::fwrite("WAVEfmt ", 1, 8, f);
  u32(16);
  u16(1);
  u16(static_cast<uint16_t>(clip.channels));
  u32(static_cast<uint32_t>(clip.sampleRate));
  u32(static_cast<uint32_t>(clip.sampleRate * clip.channels * 2));
  u16(static_cast<uint16_t>(clip.channels * 2));
  u16(16);
  std::fwrite("data", 1, 4, f);
  u32(bytes);
  for (float v : clip.samples) {
    // Clamping first keeps loud samples from wrapping round in 16 bits; 1.0 and -1.0 become 32767
    // and -32767.
    int16_t s = static_cast<int16_t>(std::lround(Clamp(v, -1.0f, 1.0f) * 32767.0f));
    std::fwrite(&s, 2, 1, f);
  }
  std::fclose(f);
}

}  // namespace
}  // namespace bay

int main(int argc, char** argv) {
  using namespace bay;
  // Without arguments this stays empty, matches no kind and ends in the usage text with exit code
  // 1.
  std::string what = argc > 1 ? argv[1] : "";
  std::string dir = argc > 2 ? argv[2] : ".";
  if (what == "sounds") {
    for (const auto& e : sounds::All()) Wav(e.clip, dir + "/" + e.clip.name + ".wav");
  } else if (what == "textures") {
    for (const auto& t : textures::Gallery()) Image(t.image, dir + "/tex_" + t.name + ".png");
    Sheet(dir + "/textures.png");
  } else if (what == "roadmaps") {
    RoadMapPictures(dir);
  } else {
    std::fprintf(stderr, "usage: preview textures|sounds|roadmaps DIR\n");
    return 1;
  }
  return 0;
}
