/*
 * Paints small pictures in memory, pixel by pixel, and wraps them as sprites. Two tables hold the
 * colours and shape choices, and each row is painted on a canvas of its own from back to front, so
 * the order of the drawing calls decides what covers what. Shapes go down through one blending
 * routine, which also does the clipping.
 */
#include "content/ui/portraits.h"

#include <algorithm>
#include <cmath>

#include "content/art/palette.h"
#include "platform/render/mesh_data.h"
#include "platform/ui/sprite.h"

namespace bay::content {
namespace {

using palette::Hex;
using palette::Srgb;

struct Canvas {
  // Four bytes a pixel, all zero at the start, so what no shape covers stays fully transparent,
  // such as the corners round an avatar's disc.
  explicit Canvas(int w, int h) { image.width = w, image.height = h, image.pixels.assign(size_t(w) * h * 4, 0); }
  ImageData image;
  /// When set (a radius over 0), nothing is drawn outside this disc: a portrait's shoulders end at its edge.
  float clipX = 0, clipY = 0, clipRadius = 0;
  /// Blends a colour into a pixel with coverage `a` (0..1).
  void Put(int x, int y, Srgb c, float a) {
    // The clip has a soft edge too: a pixel centre right on the radius keeps at most half its
    // coverage, one half a pixel further in keeps it all.
    if (clipRadius > 0)
      a = std::min(a, std::clamp(clipRadius + 0.5f - std::hypot(x + 0.5f - clipX, y + 0.5f - clipY), 0.0f, 1.0f));
    // Shapes may reach past the picture, as the shoulders do; without this test they would write
    // outside the pixel array.
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || a <= 0) return;
    uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
    a = std::min(a, 1.0f) * c.a / 255.0f;
    float keep = 1 - a;
    p[0] = uint8_t(c.r * a + p[0] * keep);
    p[1] = uint8_t(c.g * a + p[1] * keep);
    p[2] = uint8_t(c.b * a + p[2] * keep);
    p[3] = uint8_t(std::min(255.0f, 255 * a + p[3] * keep));
  }
  /// An anti-aliased ellipse; `top` limits it to rows above y = cy + top * ry (for hair caps).
  void Ellipse(float cx, float cy, float rx, float ry, Srgb c, float top = 2) {
    for (int y = int(cy - ry - 1); y <= int(cy + ry + 1); ++y)
      for (int x = int(cx - rx - 1); x <= int(cx + rx + 1); ++x) {
        float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
        if (dy > top) continue;
        // Roughly the distance to the outline in pixels, below 0 inside, and exact for a circle.
        // With a radius of 79, a pixel centre 79.25 away gives 0.25, hence a coverage of 0.25.
        float d = (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
        Put(x, y, c, std::clamp(0.5f - d, 0.0f, 1.0f));
      }
  }
  // The end column and row are left out, so boxes that share an edge neither overlap nor leave a
  // gap.
  void Box(int x0, int y0, int x1, int y1, Srgb c) {
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) Put(x, y, c, 1);
  }
};

// `hair` also colours the cap of style 3, and style 2 draws nothing with it.
struct Face {
  Srgb back, skin, hair;
  int style;  ///< 0 short, 1 long, 2 bald, 3 cap
  Srgb shirt;
};

std::shared_ptr<const Sprite> Portrait(const Face& f) {
  constexpr int kSize = 160;
  Canvas c(kSize, kSize);
  const float m = kSize / 2.0f;
  c.Ellipse(m, m, m - 1, m - 1, f.back);
  // From here on the disc's edge bounds what is drawn: the shoulders, centred at y 156.8 and 38.4
  // high to each side, would otherwise run off the round picture.
  c.clipX = c.clipY = m;
  c.clipRadius = m - 1;
  // Image rows run from the top, so the shoulders sit at large y.
  c.Ellipse(m, kSize * 0.98f, kSize * 0.36f, kSize * 0.24f, f.shirt);
  // Long hair goes down before the neck and the face, so that it shows only round them; the fringe
  // follows after the face.
  if (f.style == 1) c.Ellipse(m, kSize * 0.5f, kSize * 0.27f, kSize * 0.34f, f.hair);
  c.Ellipse(m, kSize * 0.7f, kSize * 0.08f, kSize * 0.1f, f.skin);
  c.Ellipse(m, kSize * 0.44f, kSize * 0.2f, kSize * 0.24f, f.skin);
  // The cut at -0.15 ends the hair at y 56 (60.8 - 0.15 * 32), clear of the eyes, which begin at
  // 66.5.
  if (f.style == 0 || f.style == 1) c.Ellipse(m, kSize * 0.38f, kSize * 0.215f, kSize * 0.2f, f.hair, -0.15f);
  if (f.style == 3) {
    c.Ellipse(m, kSize * 0.36f, kSize * 0.22f, kSize * 0.18f, f.hair, -0.2f);
    // The peak: from the middle to x 128, rows 48 to 53, so it juts out to the right beyond the
    // face.
    c.Box(int(m), int(kSize * 0.3f), int(m + kSize * 0.3f), int(kSize * 0.34f), f.hair);
  }
  Srgb eye = Hex(0x22262C);
  c.Ellipse(m - kSize * 0.075f, kSize * 0.45f, 4.5f, 5.5f, eye);
  c.Ellipse(m + kSize * 0.075f, kSize * 0.45f, 4.5f, 5.5f, eye);
  Srgb mouth = Hex(0x8E3B36);
  c.Ellipse(m, kSize * 0.56f, kSize * 0.05f, kSize * 0.018f, mouth);
  return Sprite::FromImage(std::make_shared<ImageData>(std::move(c.image)), {}, 1);
}

// Three equal stripes, from the left when vertical and from the top otherwise. A wider field is
// made by giving neighbouring stripes the same colour.
struct Flag {
  Srgb a, b, c;
  bool vertical;
  bool disc;
  Srgb discColor;
  float discRadius = 0.2f;  ///< Of the flag's height.
};

std::shared_ptr<const Sprite> FlagPicture(const Flag& f) {
  constexpr int kW = 120, kH = 80;
  Canvas c(kW, kH);
  for (int i = 0; i < 3; ++i) {
    Srgb col = i == 0 ? f.a : i == 1 ? f.b : f.c;
    if (f.vertical)
      c.Box(i * kW / 3, 0, (i + 1) * kW / 3, kH, col);
    else
      c.Box(0, i * kH / 3, kW, (i + 1) * kH / 3, col);
  }
  if (f.disc) c.Ellipse(kW / 2.0f, kH / 2.0f, kH * f.discRadius, kH * f.discRadius, f.discColor);
  return Sprite::FromImage(std::make_shared<ImageData>(std::move(c.image)), {}, 1);
}

}  // namespace

// Nothing is cached: each call paints new sprites, in the order of the table.
std::vector<std::shared_ptr<const Sprite>> AvatarPortraits() {
  using namespace palette;
  const Face faces[] = {
      {Hex(0xE8643C), kSkinLight, kHairBrown, 0, Hex(0x2B3A4F)}, {Hex(0x3C8DE8), kSkinFair, kHairBlond, 1, Hex(0xF2F2F2)},
      {Hex(0x3CB878), kSkinBrown, kHairBlack, 0, Hex(0xE0B43C)}, {Hex(0x9B5DE5), kSkinTan, kHairAuburn, 1, Hex(0x303030)},
      {Hex(0xF0B429), kSkinDeep, kHairBlack, 2, Hex(0xC0392B)},  {Hex(0x26A5A5), kSkinLight, Hex(0xC0392B), 3, Hex(0x1F2A36)},
      {Hex(0xE84393), kSkinFair, kHairGrey, 0, Hex(0x4A6FA5)},   {Hex(0x5D6D7E), kSkinTan, Hex(0x1F2A36), 3, Hex(0xE8643C)},
  };
  std::vector<std::shared_ptr<const Sprite>> out;
  for (const Face& f : faces) out.push_back(Portrait(f));
  return out;
}

std::vector<std::shared_ptr<const Sprite>> CountryFlags() {
  const Flag flags[] = {
      {Hex(0x1F4E9E), Hex(0xF2F2F2), Hex(0xC8102E), true, false, {}},
      {Hex(0x111111), Hex(0xD00000), Hex(0xFFCE00), false, false, {}},
      {Hex(0x009246), Hex(0xF1F2F1), Hex(0xCE2B37), true, false, {}},
      {Hex(0xF2F2F2), Hex(0xF2F2F2), Hex(0xF2F2F2), false, true, Hex(0xBC002D)},
      {Hex(0x0057B7), Hex(0x0057B7), Hex(0xFFD700), false, false, {}},
      // The wheel stays inside the white band.
      {Hex(0xFF9933), Hex(0xF2F2F2), Hex(0x138808), false, true, Hex(0x000080), 0.13f},
  };
  std::vector<std::shared_ptr<const Sprite>> out;
  for (const Flag& f : flags) out.push_back(FlagPicture(f));
  return out;
}

}  // namespace bay::content
