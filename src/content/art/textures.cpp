/*
 * Computes images on the CPU as rows of RGBA bytes, from hashes, noise and signed distances. Most
 * generators hand a per-pixel function to Paint, which takes a buffer from Blank and stores each
 * colour through Put, where floats are clamped and rounded to bytes. Surfaces get their variation
 * from Hash, ValueNoise and Fractal, while panels and icons turn a distance into alpha through
 * Coverage. RoadMarkings differs in that it blends over an image that is already finished. Nothing
 * is remembered between calls, so the same arguments give the same picture.
 */
#include "content/art/textures.h"

#include <algorithm>
#include <cmath>

namespace bay::textures {
namespace {

using palette::Srgb;

// Mixes the two coordinates and the seed into 32 well-spread bits. The arithmetic is unsigned, so
// overflow wraps by definition and negative coordinates are valid input. Changing a constant
// changes the look of everything drawn from it.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8da6b343u ^ static_cast<uint32_t>(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  return h;
}

// Gives the random value at one lattice point, from 0 to 1 inclusive. The second modulo is for
// negative coordinates: with period 8, x = -1 gives -1, then 7, so it meets the same point as x =
// 7. A period of 0 or less turns wrapping off.
float Lattice(int x, int y, uint32_t seed, int period) {
  if (period > 0) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
  }
  // Only the low 24 bits are used because a float holds every 24-bit integer exactly.
  return static_cast<float>(Hash(x, y, seed) & 0xFFFFFFu) / static_cast<float>(0xFFFFFF);
}

struct Rgba {
  float r, g, b, a;
};

Rgba From(Srgb c) { return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f}; }

// Blends all four channels, alpha included. t is not clamped, so callers keep it within 0 to 1 or
// accept a colour beyond either end.
Rgba Mix(const Rgba& x, const Rgba& y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

// Changes brightness only and leaves alpha alone. A factor above 1 may push a channel past 1,
// which Put later clamps.
Rgba Scale(const Rgba& c, float k) { return {c.r * k, c.g * k, c.b * k, c.a}; }

// Does no bounds check: x and y must lie inside the image. Adding 0.5 before the cast rounds to
// nearest instead of down, so 0.5 is stored as 128.
void Put(ImageData& img, int x, int y, const Rgba& c) {
  size_t i = (static_cast<size_t>(y) * static_cast<size_t>(img.width) + static_cast<size_t>(x)) * 4;
  auto b = [](float v) { return static_cast<uint8_t>(Clamp01(v) * 255.0f + 0.5f); };
  img.pixels[i] = b(c.r);
  img.pixels[i + 1] = b(c.g);
  img.pixels[i + 2] = b(c.b);
  img.pixels[i + 3] = b(c.a);
}

// Calls shade once per pixel, row by row from y = 0. If w or h is zero or less the loops do not
// run, and the caller gets the minimum-size image that Blank returns, still in its fill colour.
template <class F>
ImageData Paint(int w, int h, F shade) {
  ImageData img = Blank(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) Put(img, x, y, shade(x, y));
  return img;
}

/// Signed distance to a rounded box centred at the origin with half-size `half` and corner radius `r`.
float RoundedBoxDistance(float px, float py, float hx, float hy, float r) {
  // Folding p into one quadrant with fabs lets a single corner stand for all four. q is then
  // measured from the centre of that corner's arc, so both parts positive means the point is in
  // the corner region.
  float qx = std::fabs(px) - hx + r, qy = std::fabs(py) - hy + r;
  float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
  // The root covers points outside the inner box, the min term those within it, and subtracting r
  // pushes the surface out to the rounded edge. With half-sizes 10, r = 2 and p = (13, 0), q is
  // (5, -8) and the result is 5 + 0 - 2 = 3.
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

/// Coverage of a pixel by a shape given its signed distance in pixels.
float Coverage(float distance) { return Clamp01(0.5f - distance); }

}  // namespace

// Blends the four lattice values around the point, first along x and then along y. floor is needed
// because a bare cast rounds towards zero and would fold the cells on both sides of 0 together.
// SmoothStep on the fractions hides the creases that straight blending leaves at lattice lines.
// The period counts lattice cells, not pixels.
float ValueNoise(float x, float y, uint32_t seed, int period) {
  int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  float fx = SmoothStep(x - x0), fy = SmoothStep(y - y0);
  float a = Lattice(x0, y0, seed, period), b = Lattice(x0 + 1, y0, seed, period);
  float c = Lattice(x0, y0 + 1, seed, period), d = Lattice(x0 + 1, y0 + 1, seed, period);
  return LerpUnclamped(LerpUnclamped(a, b, fx), LerpUnclamped(c, d, fx), fy);
}

// Sums octaves of noise, each at twice the frequency and half the weight of the one before, then
// divides by the total weight so the range stays 0 to 1. Three octaves weigh 0.5 + 0.25 + 0.125 =
// 0.875. Zero octaves return 0 rather than dividing by zero.
float Fractal(float x, float y, uint32_t seed, int octaves, int period) {
  float sum = 0, weight = 0.5f, total = 0;
  for (int o = 0; o < octaves; ++o) {
    // Each octave has its own seed, otherwise the same lattice values would show up again at a
    // smaller scale.
    sum += ValueNoise(x, y, seed + static_cast<uint32_t>(o) * 101u, period) * weight;
    total += weight;
    x *= 2;
    y *= 2;
    // The period must double along with the coordinates so that every octave repeats over the same
    // stretch of the picture. Without this the finer octaves would repeat too often.
    if (period > 0) period *= 2;
    weight *= 0.5f;
  }
  return total > 0 ? sum / total : 0;
}

ImageData Blank(int width, int height, Srgb fill) {
  ImageData img;
  // Sizes below 1 are raised to 1, so the buffer always holds at least one pixel and the stored
  // size matches it.
  img.width = std::max(width, 1);
  img.height = std::max(height, 1);
  img.pixels.resize(static_cast<size_t>(img.width) * static_cast<size_t>(img.height) * 4);
  for (size_t i = 0; i < img.pixels.size(); i += 4) {
    img.pixels[i] = fill.r;
    img.pixels[i + 1] = fill.g;
    img.pixels[i + 2] = fill.b;
    img.pixels[i + 3] = fill.a;
  }
  return img;
}

// Splits the square into bays by floors and paints each cell in layers: wall, band, frame, glass,
// mullion, sill shadow. Later layers overwrite earlier ones, so their order matters. Both counts
// must be at least 1, since the cell size is divided by them.
ImageData Facade(const FacadeStyle& s, int size) {
  const Rgba wall = From(s.wall), glass = From(s.glass), frame = From(s.frame), lit = From(palette::kWindowLit);
  const Rgba sky = From(palette::kSkyHorizon);
  const float cellW = static_cast<float>(size) / s.bays, cellH = static_cast<float>(size) / s.floors;
  return Paint(size, size, [&](int x, int y) {
    int bay = static_cast<int>(x / cellW), floor = static_cast<int>(y / cellH);
    float u = (x - bay * cellW) / cellW, v = (y - floor * cellH) / cellH;  // Within the cell, v down.
    float grain = 0.92f + 0.08f * Fractal(x * 0.08f, y * 0.08f, s.seed, 3, static_cast<int>(size * 0.08f));
    Rgba c = Scale(wall, grain);
    if (s.bands && v > 0.9f) c = Scale(Mix(wall, frame, 0.6f), grain);
    // The window is centred across the cell and starts 0.22 down from its top. With windowWidth
    // 0.8, gx is 0.1 and the glass spans u from 0.1 to 0.9. With windowHeight 0.62 the bottom is
    // at 0.84.
    float gx = (1.0f - s.windowWidth) * 0.5f, top = 0.22f, bottom = top + s.windowHeight;
    float fw = 0.05f;
    // Fills the whole window area with frame colour first; the glass painted next leaves only its
    // border visible. The border is 0.05 of a cell wide, but 0.08 below the glass, which forms the
    // sill.
    if (u > gx - fw && u < 1 - gx + fw && v > top - fw && v < bottom + fw * 1.6f) c = frame;
    if (u > gx && u < 1 - gx && v > top && v < bottom) {
      // The hash takes the cell and not the pixel, so a window is lit or dark as a whole. A
      // litShare of 0.2 gives a limit of 51, which 51 of the 256 byte values pass.
      bool on = (Hash(bay, floor, s.seed) & 0xFF) < static_cast<uint32_t>(s.litShare * 255);
      // Glass picks up the sky at the top and darkens below; a lit room is warm and flat.
      float reflect = Clamp01(1.0f - (v - top) / s.windowHeight) * 0.35f;
      c = on ? Scale(lit, 0.95f + 0.05f * grain) : Mix(glass, sky, reflect);
      float mid = (gx + 1 - gx) * 0.5f;
      if (std::fabs(u - mid) < 0.015f) c = frame;  // Mullion.
      // Blending and scaling carry the alpha of the palette colours along, so the glass is made
      // opaque here whatever they hold.
      c.a = 1;
    }
    if (v > bottom + fw * 1.6f && v < bottom + fw * 2.6f && u > gx - fw * 2 && u < 1 - gx + fw * 2)
      c = Scale(frame, 0.85f);  // Sill shadow.
    return c;
  });
}

// Blends two greys by noise, then lightens or darkens single pixels as grit. The noise has one
// lattice cell per 16 pixels and a period of size / 16, so the pattern joins up across the edges
// when size is a multiple of 16.
ImageData Asphalt(int size, uint32_t seed) {
  const Rgba base = From(palette::kAsphalt), dark = From(palette::kAsphaltDark);
  int period = size / 16;
  return Paint(size, size, [&](int x, int y) {
    float n = Fractal(x / 16.0f, y / 16.0f, seed, 4, period);
    float speck = (Hash(x, y, seed) & 0xFF) / 255.0f;
    Rgba c = Mix(dark, base, n);
    // About 7% of the pixels (bytes 238 to 255) turn lighter and about 5% (bytes 0 to 12) darker.
    // One hash decides both, so no pixel gets the two changes.
    if (speck > 0.93f) c = Scale(c, 1.18f);
    if (speck < 0.05f) c = Scale(c, 0.85f);
    return c;
  });
}

// Draws two white edge lines and a dashed yellow centre line over finished asphalt. The lines run
// along y and the dash pattern fits the height, so copies stacked along y form a continuous road.
// size must be at least 2, because the dash test takes a remainder by size / 2.
ImageData RoadMarkings(int size, uint32_t seed) {
  ImageData img = Asphalt(size, seed);
  const Rgba white = From(palette::kRoadMarkWhite), yellow = From(palette::kRoadMarkYellow);
  // Reads the pixel back and mixes paint into it, so partly covered edges and worn spots show the
  // asphalt beneath. wear runs from 0.75 to 1, so even a fully covered pixel may keep up to a
  // quarter of the road colour.
  auto blend = [&](int x, int y, const Rgba& paint, float k) {
    size_t i = (static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4;
    Rgba under{img.pixels[i] / 255.0f, img.pixels[i + 1] / 255.0f, img.pixels[i + 2] / 255.0f, 1};
    float wear = 0.75f + 0.25f * ValueNoise(x * 0.2f, y * 0.2f, seed + 7, size / 5);
    Put(img, x, y, Mix(under, paint, k * wear));
  };
  float edge = size * 0.06f, line = size * 0.025f;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float fx = x + 0.5f;
      // Distances are taken from the pixel centre to each line's centre. Subtracting half the line
      // width turns them into signed distances for Coverage, which softens the edges. At size 200
      // the edge lines are centred 12 pixels in from the sides and are 5 wide.
      float dl = std::fabs(fx - edge), dr = std::fabs(fx - (size - edge)), dc = std::fabs(fx - size * 0.5f);
      float k = std::max(Coverage(dl - line * 0.5f), Coverage(dr - line * 0.5f));
      if (k > 0) blend(x, y, white, k);
      // The cycle is half the image and the paint covers half a cycle. At size 256 that means
      // dashes at rows 0 to 63 and 128 to 191.
      bool dash = (y % (size / 2)) < size / 4;
      if (dash) {
        float kc = Coverage(dc - line * 0.5f);
        if (kc > 0) blend(x, y, yellow, kc);
      }
    }
  return img;
}

// Lays a 4 by 4 grid of slabs, each with its own tone from a hash of its grid position, with fine
// noise on top.
ImageData SidewalkTiles(int size, uint32_t seed) {
  const Rgba slab = From(palette::kSidewalk), joint = From(palette::kSidewalkJoint);
  const int tiles = 4;
  float cell = static_cast<float>(size) / tiles;
  return Paint(size, size, [&](int x, int y) {
    int tx = static_cast<int>(x / cell), ty = static_cast<int>(y / cell);
    float u = x - tx * cell, v = y - ty * cell;
    float tone = 0.94f + 0.08f * ((Hash(tx, ty, seed) & 0xFF) / 255.0f);
    float n = 0.95f + 0.05f * Fractal(x / 8.0f, y / 8.0f, seed, 3, size / 8);
    Rgba c = Scale(slab, tone * n);
    // d is the distance in pixels to the nearest slab edge. The joint fills the first 1.5 pixels
    // and fades out by 3, so d = 2.25 is an even mix. Neighbouring slabs each draw their own half,
    // also at the image border, so the joint stays whole where copies meet.
    float d = std::min({u, v, cell - u, cell - v});
    if (d < 1.5f)
      c = joint;
    else if (d < 3.0f)
      c = Mix(joint, c, (d - 1.5f) / 1.5f);
    return c;
  });
}

ImageData Grass(int size, uint32_t seed) {
  const Rgba light = From(palette::kGrass), dark = From(palette::kGrassDark), leaf = From(palette::kLeafLight);
  return Paint(size, size, [&](int x, int y) {
    float n = Fractal(x / 32.0f, y / 32.0f, seed, 4, size / 32);
    // Stretches the noise around its middle for more contrast: 0.5 stays 0.5, while values below
    // about 0.14 become fully dark and those above about 0.86 fully light.
    Rgba c = Mix(dark, light, Clamp01(n * 1.4f - 0.2f));
    uint32_t h = Hash(x, y, seed + 3);
    // Bytes 236 to 255, about 8% of the pixels, become bright blades, and bytes 0 to 17, about 7%,
    // become shadows. The ranges do not overlap.
    if ((h & 0xFF) > 235) c = Mix(c, leaf, 0.6f);
    if ((h & 0xFF) < 18) c = Scale(c, 0.82f);
    return c;
  });
}

ImageData Sand(int size, uint32_t seed) {
  const Rgba dry = From(palette::kSand), wet = From(palette::kSandWet);
  return Paint(size, size, [&](int x, int y) {
    // Eight whole sine waves fit the height, so the ripples meet at the top and bottom edges. The
    // noise shifts each point by up to 6 pixels along y, which bends the otherwise straight lines.
    float ripple =
        0.5f + 0.5f * std::sin((y + 6.0f * ValueNoise(x / 24.0f, y / 24.0f, seed, size / 24)) * (2 * kPi * 8 / size));
    float n = Fractal(x / 16.0f, y / 16.0f, seed + 1, 3, size / 16);
    // The weights add up to 1 at most, so the blend runs from 0.55 to 1 and stays nearer the dry
    // colour.
    Rgba c = Mix(wet, dry, 0.55f + 0.3f * n + 0.15f * ripple);
    if ((Hash(x, y, seed) & 0xFF) > 240) c = Scale(c, 1.08f);
    return c;
  });
}

// Builds a normal map from a noise height field. Coordinates are wrapped before sampling, so
// pixels on the border take their slope from the opposite side and the map can repeat.
ImageData WaterNormals(int size, uint32_t seed) {
  auto height = [&](int x, int y) {
    x = ((x % size) + size) % size;
    y = ((y % size) + size) % size;
    return Fractal(x / 32.0f, y / 32.0f, seed, 4, size / 32);
  };
  constexpr float kSteepness = 6.0f;
  return Paint(size, size, [&](int x, int y) {
    // Takes the slope from the neighbours on both sides. kSteepness sets how strong the waves
    // look: a height difference of 0.05 becomes a slope of 0.3.
    float dx = (height(x + 1, y) - height(x - 1, y)) * kSteepness;
    float dy = (height(x, y + 1) - height(x, y - 1)) * kSteepness;
    Vec3 n = Normalize(Vec3(-dx, -dy, 1));
    // Moves each component from -1..1 to 0..1 for storage. Flat water, (0, 0, 1), is stored as
    // bytes 128, 128, 255, and a reader must undo this mapping.
    return Rgba{n.x * 0.5f + 0.5f, n.y * 0.5f + 0.5f, n.z * 0.5f + 0.5f, 1};
  });
}

// Draws a filled panel with a rim from one distance field. Adding the border to d moves the edge
// inwards, so with border 3 the rim colour holds until about 3 pixels inside and the fill takes
// over there.
ImageData RoundedPanel(int size, int radius, int border, Srgb fill, Srgb edge) {
  const Rgba inside = From(fill), rim = From(edge);
  float half = size * 0.5f;
  return Paint(size, size, [&](int x, int y) {
    float d =
        RoundedBoxDistance(x + 0.5f - half, y + 0.5f - half, half - 0.5f, half - 0.5f, static_cast<float>(radius));
    float outer = Coverage(d);
    float inner = Coverage(d + static_cast<float>(border));
    Rgba c = Mix(rim, inside, inner);
    // Only alpha is faded at the outside edge; the colour is not multiplied by it, so the result
    // needs ordinary, non-premultiplied blending.
    c.a *= outer;
    return c;
  });
}

// White everywhere, with alpha falling smoothly from the centre to zero at the inscribed circle.
// The clamp keeps the corners, where r exceeds 1, fully transparent.
ImageData SoftCircle(int size) {
  float half = size * 0.5f;
  return Paint(size, size, [&](int x, int y) {
    float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
    float r = std::sqrt(dx * dx + dy * dy);
    float a = Clamp01(1.0f - r);
    return Rgba{1, 1, 1, SmoothStep(a)};
  });
}

namespace {

/// Signed distance (in units of the icon, -1..1 across) to a convex or star polygon, by edge crossing and distance.
float PolygonDistance(const std::vector<Vec2>& poly, Vec2 p) {
  float d = 1e9f;
  bool inside = false;
  // j trails i and starts at the last point, so the closing edge is included and outlines need not
  // repeat their first point.
  for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    Vec2 a = poly[j], b = poly[i];
    d = std::min(d, glm::length(p - ClosestOnSegment(p, a, b)));
    // Flips inside for each edge that crosses the horizontal line through p to the right of p; an
    // odd count means inside. The winding direction does not matter and concave outlines work too.
    // Horizontal edges fail the first test, so the division never meets a zero height.
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
  }
  return inside ? -d : d;
}

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
float Box(Vec2 p, Vec2 c, Vec2 half, float r = 0) {
  return RoundedBoxDistance(p.x - c.x, p.y - c.y, half.x, half.y, r);
}
// In these helpers negative means inside, so the smaller distance wins when joining shapes. 1e9
// serves as an empty shape to start a loop of unions.
float Union(float a, float b) { return std::min(a, b); }
// Keeps what is in a and not in b. For the coin at 0.7 from the centre, a = -0.2 and b = -0.06, so
// the result is 0.06, which is outside: the point falls in the gap.
float Cut(float a, float b) { return std::max(a, -b); }
/// A stroke of half-width `w` from a to b, with round ends.
float Segment(Vec2 p, Vec2 a, Vec2 b, float w) {
  return glm::length(p - ClosestOnSegment(p, a, b)) - w;
}
/// A ring of outer radius `r` and width `w`.
float Ring(Vec2 p, Vec2 c, float r, float w) { return std::abs(glm::length(p - c) - (r - w * 0.5f)) - w * 0.5f; }

/// Signed distance of an icon at p (x right, y up, both in -1..1).
float IconDistance(Icon icon, Vec2 p) {
  switch (icon) {
    case Icon::Star: {
      std::vector<Vec2> star;
      for (int i = 0; i < 10; ++i) {
        // Ten points alternate between the outer and inner radius in steps of 36 degrees. Starting
        // at 90 degrees puts a tip straight up.
        float a = kPi * 0.5f + i * kPi / 5, r = i % 2 ? 0.38f : 0.92f;
        star.push_back({r * std::cos(a), r * std::sin(a) - 0.04f});
      }
      return PolygonDistance(star, p);
    }
    case Icon::Heart: {
      float lobes = Union(Circle(p, {-0.38f, 0.3f}, 0.42f), Circle(p, {0.38f, 0.3f}, 0.42f));
      return Union(lobes, PolygonDistance({{-0.78f, 0.18f}, {0.78f, 0.18f}, {0, -0.82f}}, p));
    }
    case Icon::Coin:
      // Three radii make a rim from 0.76 to 0.9, a clear gap, and a solid disc out to 0.58.
      return Union(Cut(Circle(p, {0, 0}, 0.9f), Circle(p, {0, 0}, 0.76f)), Circle(p, {0, 0}, 0.58f));
    case Icon::Gem:
      return PolygonDistance({{-0.85f, 0.3f}, {-0.45f, 0.75f}, {0.45f, 0.75f}, {0.85f, 0.3f}, {0, -0.85f}}, p);
    case Icon::Play:
      return PolygonDistance({{-0.55f, 0.8f}, {0.8f, 0}, {-0.55f, -0.8f}}, p);
    case Icon::Pause:
      return Union(Box(p, {-0.35f, 0}, {0.18f, 0.75f}, 0.06f), Box(p, {0.35f, 0}, {0.18f, 0.75f}, 0.06f));
    case Icon::Close: {
      // Turns the point by 45 degrees (0.7071 is its sine and cosine), so two upright bars come
      // out as a diagonal cross.
      Vec2 q((p.x + p.y) * 0.7071f, (p.y - p.x) * 0.7071f);
      return Union(Box(q, {0, 0}, {0.9f, 0.14f}, 0.06f), Box(q, {0, 0}, {0.14f, 0.9f}, 0.06f));
    }
    case Icon::Check:
      return PolygonDistance(
          {{-0.85f, 0.05f}, {-0.6f, 0.3f}, {-0.25f, -0.05f}, {0.6f, 0.8f}, {0.85f, 0.55f}, {-0.25f, -0.6f}}, p);
    case Icon::Plus:
      return Union(Box(p, {0, 0}, {0.8f, 0.15f}, 0.06f), Box(p, {0, 0}, {0.15f, 0.8f}, 0.06f));
    case Icon::ArrowUp:
      return Union(PolygonDistance({{-0.75f, 0.05f}, {0, 0.85f}, {0.75f, 0.05f}}, p),
                   Box(p, {0, -0.35f}, {0.2f, 0.5f}));
    case Icon::Map:
      return Cut(PolygonDistance({{-0.85f, -0.7f},
                                  {-0.85f, 0.75f},
                                  {-0.3f, 0.9f},
                                  {0.3f, 0.72f},
                                  {0.85f, 0.88f},
                                  {0.85f, -0.6f},
                                  {0.3f, -0.8f},
                                  {-0.3f, -0.6f}},
                                 p),
                 Union(Box(p, {-0.3f, 0.1f}, {0.04f, 0.7f}), Box(p, {0.3f, -0.02f}, {0.04f, 0.7f})));
    case Icon::Phone:
      return Cut(Box(p, {0, 0}, {0.45f, 0.88f}, 0.14f), Box(p, {0, 0.06f}, {0.34f, 0.64f}, 0.03f));
    case Icon::Car: {
      // The body reaches up to 0.15 and the cabin starts at 0.1; parts that should read as one
      // piece must overlap like this, or a seam shows.
      float body = Box(p, {0, -0.1f}, {0.9f, 0.25f}, 0.12f);
      float cabin = PolygonDistance({{-0.5f, 0.1f}, {-0.3f, 0.55f}, {0.35f, 0.55f}, {0.6f, 0.1f}}, p);
      float wheels = Union(Circle(p, {-0.5f, -0.38f}, 0.2f), Circle(p, {0.5f, -0.38f}, 0.2f));
      return Union(Union(body, cabin), wheels);
    }
    case Icon::Gun: {
      float slide = Box(p, {0.05f, 0.25f}, {0.75f, 0.16f}, 0.04f);
      float grip = PolygonDistance({{-0.55f, 0.12f}, {-0.2f, 0.12f}, {-0.3f, -0.75f}, {-0.7f, -0.7f}}, p);
      float guard =
          Cut(Box(p, {-0.02f, -0.05f}, {0.2f, 0.16f}, 0.08f), Box(p, {-0.02f, -0.02f}, {0.11f, 0.08f}, 0.04f));
      return Union(Union(slide, grip), guard);
    }
    case Icon::Ammo: {
      float d = 1e9f;
      for (float x : {-0.5f, 0.0f, 0.5f}) {
        float shell = Box(p, {x, -0.25f}, {0.16f, 0.5f}, 0.03f);
        float tip = Union(Circle(p, {x, 0.3f}, 0.16f), PolygonDistance({{x - 0.16f, 0.3f}, {x, 0.72f}, {x + 0.16f, 0.3f}}, p));
        // The slot is 0.2 in half-width against the shell's 0.16, so it cuts right through. The
        // tip is joined after the cut and keeps its full outline.
        d = Union(d, Union(Cut(shell, Box(p, {x, 0.12f}, {0.2f, 0.04f})), tip));
      }
      return d;
    }
    case Icon::Cash:
      return Cut(Box(p, {0, 0}, {0.9f, 0.5f}, 0.08f),
                 Union(Cut(Circle(p, {0, 0}, 0.3f), Circle(p, {0, 0}, 0.18f)),
                       Union(Circle(p, {-0.62f, 0}, 0.08f), Circle(p, {0.62f, 0}, 0.08f))));
    case Icon::Crown:
      // The base bar ends at -0.52 and the points begin at -0.45, which leaves a thin clear stripe
      // between them.
      return Union(PolygonDistance({{-0.85f, -0.45f}, {-0.85f, 0.55f}, {-0.42f, 0.1f}, {0, 0.75f}, {0.42f, 0.1f},
                                    {0.85f, 0.55f}, {0.85f, -0.45f}},
                                   p),
                   Box(p, {0, -0.62f}, {0.85f, 0.1f}, 0.04f));
    case Icon::Lock:
      // The corner radius equals the half-width, so the shackle's top is a half circle. Its hole
      // reaches down into the body, but the body is joined after the cut and fills that part
      // again.
      return Union(Box(p, {0, -0.3f}, {0.65f, 0.5f}, 0.1f),
                   Cut(Box(p, {0, 0.35f}, {0.45f, 0.5f}, 0.45f), Box(p, {0, 0.3f}, {0.27f, 0.45f}, 0.27f)));
    case Icon::Cart:
      return Union(Union(PolygonDistance({{-0.9f, 0.7f}, {-0.6f, 0.7f}, {-0.45f, 0.45f}, {0.85f, 0.45f}, {0.6f, -0.25f},
                                          {-0.3f, -0.25f}, {-0.62f, 0.58f}, {-0.9f, 0.58f}},
                                         p),
                         Circle(p, {-0.25f, -0.6f}, 0.14f)),
                   Circle(p, {0.45f, -0.6f}, 0.14f));
    case Icon::Motorbike: {
      float wheels = Union(Ring(p, {-0.55f, -0.35f}, 0.3f, 0.12f), Ring(p, {0.55f, -0.35f}, 0.3f, 0.12f));
      float body = PolygonDistance({{-0.45f, -0.2f}, {-0.2f, 0.15f}, {0.35f, 0.15f}, {0.5f, -0.2f}}, p);
      float bars = Box(p, {0.5f, 0.3f}, {0.08f, 0.22f}, 0.03f);
      return Union(Union(wheels, body), bars);
    }
    case Icon::Bicycle: {
      float wheels = Union(Ring(p, {-0.5f, -0.3f}, 0.34f, 0.09f), Ring(p, {0.5f, -0.3f}, 0.34f, 0.09f));
      float frame = Cut(PolygonDistance({{-0.5f, -0.3f}, {-0.1f, 0.3f}, {0.45f, 0.3f}, {0.05f, -0.3f}}, p),
                        PolygonDistance({{-0.3f, -0.22f}, {-0.08f, 0.16f}, {0.27f, 0.16f}, {0.05f, -0.18f}}, p));
      float seat = Box(p, {-0.12f, 0.42f}, {0.14f, 0.05f}, 0.02f);
      return Union(Union(wheels, frame), seat);
    }
    case Icon::Helicopter: {
      float cabin = Box(p, {-0.15f, -0.1f}, {0.38f, 0.27f}, 0.25f);
      float tail = PolygonDistance({{0.15f, 0.0f}, {0.85f, 0.08f}, {0.85f, -0.04f}, {0.15f, -0.2f}}, p);
      float rotor = Union(Box(p, {-0.15f, 0.5f}, {0.75f, 0.04f}), Box(p, {-0.15f, 0.3f}, {0.05f, 0.16f}));
      float skid = Box(p, {-0.15f, -0.55f}, {0.45f, 0.04f});
      return Union(Union(cabin, tail), Union(rotor, skid));
    }
    case Icon::Tank: {
      float tracks = Box(p, {0, -0.4f}, {0.85f, 0.2f}, 0.2f);
      float hull = Box(p, {0, -0.08f}, {0.65f, 0.14f}, 0.04f);
      float turret = Box(p, {-0.1f, 0.2f}, {0.32f, 0.16f}, 0.1f);
      float barrel = Box(p, {0.5f, 0.24f}, {0.4f, 0.05f});
      return Union(Union(tracks, hull), Union(turret, barrel));
    }
    case Icon::Mech: {
      float head = Cut(Box(p, {0, 0.45f}, {0.3f, 0.22f}, 0.08f), Box(p, {0, 0.47f}, {0.18f, 0.05f}));
      float body = Box(p, {0, 0.02f}, {0.45f, 0.2f}, 0.06f);
      float legs = Union(Box(p, {-0.3f, -0.5f}, {0.1f, 0.3f}), Box(p, {0.3f, -0.5f}, {0.1f, 0.3f}));
      // The arms start at 0.52 from the middle and the body ends at 0.45, so a gap keeps them
      // apart.
      float arms = Union(Box(p, {-0.62f, -0.05f}, {0.1f, 0.28f}, 0.04f), Box(p, {0.62f, -0.05f}, {0.1f, 0.28f}, 0.04f));
      return Union(Union(head, body), Union(legs, arms));
    }
    case Icon::Boat: {
      float hull = PolygonDistance({{-0.85f, -0.2f}, {0.85f, -0.2f}, {0.55f, -0.6f}, {-0.55f, -0.6f}}, p);
      float sail = PolygonDistance({{-0.05f, -0.1f}, {-0.05f, 0.8f}, {0.55f, -0.1f}}, p);
      float mast = Box(p, {-0.12f, 0.3f}, {0.04f, 0.5f});
      return Union(Union(hull, sail), mast);
    }
    case Icon::Train: {
      // A long bonnet ahead of a tall cab, its wheels, and the rail under them.
      float body = Union(Box(p, {0.12f, -0.12f}, {0.62f, 0.22f}, 0.06f), Box(p, {-0.5f, 0.12f}, {0.3f, 0.46f}, 0.06f));
      float window = Box(p, {-0.5f, 0.32f}, {0.17f, 0.14f}, 0.03f);
      float stack = Box(p, {0.45f, 0.2f}, {0.08f, 0.14f});
      float wheels = 1e9f;
      for (float x : {-0.5f, -0.05f, 0.4f}) wheels = Union(wheels, Circle(p, {x, -0.46f}, 0.15f));
      float rail = Box(p, {0, -0.68f}, {0.9f, 0.05f});
      return Union(Union(Cut(body, window), stack), Union(wheels, rail));
    }
    case Icon::Horse:
      // The head down to the muzzle on the right, the ears up, the neck sweeping down to a base.
      return Cut(Union(PolygonDistance({{-0.45f, -0.6f}, {-0.5f, 0.05f}, {-0.3f, 0.5f}, {-0.12f, 0.85f}, {0.0f, 0.62f},
                                        {0.2f, 0.58f}, {0.72f, 0.1f}, {0.7f, -0.08f}, {0.5f, -0.12f}, {0.1f, 0.05f},
                                        {0.3f, -0.6f}},
                                       p),
                       Box(p, {-0.08f, -0.72f}, {0.62f, 0.12f}, 0.04f)),
                 Circle(p, {0.12f, 0.38f}, 0.07f));
    case Icon::Climb: {
      // Four courses of bricks on the left, each offset half a brick from the last, and a bold arrow up beside.
      float wall = Box(p, {-0.4f, 0}, {0.45f, 0.85f}, 0.04f);
      float joints = 1e9f;
      for (int course = 0; course < 4; ++course) {
        // Course centres are 0.425 apart, from -0.6375 to 0.6375. The joint below each lies half a
        // course lower, at -0.425, 0 and 0.425; the first course has none because its lower edge
        // is the bottom of the wall.
        const float y = -0.6375f + 0.425f * static_cast<float>(course);
        if (course > 0) joints = Union(joints, Box(p, {-0.4f, y - 0.2125f}, {0.5f, 0.03f}));
        joints = Union(joints, Box(p, {course % 2 ? -0.62f : -0.2f, y}, {0.03f, 0.22f}));
      }
      float arrow = Union(PolygonDistance({{0.2f, 0.25f}, {0.58f, 0.85f}, {0.96f, 0.25f}}, p),
                          Box(p, {0.58f, -0.25f}, {0.14f, 0.55f}));
      return Union(Cut(wall, joints), arrow);
    }
    case Icon::Rope: {
      // A ring to tie on, the shank, and two curved prongs; the line runs off to the left and up.
      float ring = Ring(p, {0.2f, 0.62f}, 0.2f, 0.09f);
      float shank = Box(p, {0.2f, 0.05f}, {0.08f, 0.42f});
      // The box covers everything from y = -0.25 up to 0.65, so only the lower half of the ring
      // remains as the hook's curve.
      float bowl = Cut(Cut(Ring(p, {0.2f, -0.25f}, 0.5f, 0.14f), Box(p, {0.2f, 0.2f}, {0.6f, 0.45f})),
                       Box(p, {0.2f, -0.25f}, {0.6f, 0.0f}));
      float prongs = Union(PolygonDistance({{-0.37f, -0.25f}, {-0.24f, -0.25f}, {-0.44f, 0.05f}}, p),
                           PolygonDistance({{0.64f, -0.25f}, {0.77f, -0.25f}, {0.84f, 0.05f}}, p));
      float line = Union(Segment(p, {0.02f, 0.66f}, {-0.45f, 0.35f}, 0.05f),
                         Segment(p, {-0.45f, 0.35f}, {-0.88f, 0.62f}, 0.05f));
      return Union(Union(Union(ring, shank), Union(bowl, prongs)), line);
    }
  }
  // Reached only for a value with no case. A distance of 1 is far enough outside for MakeIcon to
  // give a fully transparent image.
  return 1;
}

}  // namespace

// Draws a white shape whose outline lives in alpha alone. The colour stays white under transparent
// pixels too, so filtering brings in no dark fringe.
ImageData MakeIcon(Icon icon, int size) {
  float scale = 2.0f / size;  // Pixels to icon units.
  return Paint(size, size, [&](int x, int y) {
    // Samples at the pixel centre and flips y, since rows run down while icon space runs up. At
    // size 64 the first pixel maps to (-0.984, 0.984).
    Vec2 p((x + 0.5f) * scale - 1.0f, 1.0f - (y + 0.5f) * scale);
    // Scaling p by 1.08 shrinks the icon, so a shape reaching 1 ends at about 0.93 of the
    // half-width and leaves a margin. Dividing by scale gives the pixel units that Coverage
    // expects.
    float d = IconDistance(icon, p * 1.08f) / scale;
    return Rgba{1, 1, 1, Coverage(d)};
  });
}

// Paints a skyline over water, with v running from 0 at the top to 1 at the bottom. Each pixel is
// settled by layers, far to near: sky, sun and glow, stars, towers and windows above the horizon;
// water, glints and beach below it.
ImageData MakePostcard(Postcard mood, int width, int height) {
  struct Mood {
    Srgb zenith, horizon, sun, skyline, window, seaNear, seaFar;
    float sunHeight;  ///< Above the horizon, in picture heights.
    float litShare;   ///< Share of windows lit.
  };
  using palette::Hex;
  // Sky from the top to the horizon, the sun (or moon), the towers and their lit windows, the water near and far.
  static const Mood kMoods[] = {
      {Hex(0x2B2F5C), Hex(0xF09A5A), Hex(0xFFD38A), Hex(0x2A2436), Hex(0xFFC870), Hex(0x1E2A48), Hex(0x9A5A5E), 0.08f,
       0.25f},
      {palette::kSkyZenith, palette::kSkyHorizon, Hex(0xFFF6D8), Hex(0x6E8398), Hex(0xB9D3E6), Hex(0x1F7A8C),
       Hex(0x5FB2C8), 0.3f, 0.0f},
      {Hex(0x070B1A), Hex(0x1C2A4A), Hex(0xE8ECF4), Hex(0x0E1220), Hex(0xFFD27A), Hex(0x060A14), Hex(0x16223C), 0.22f,
       0.4f},
  };
  // The mood is used directly as an index, so the table rows must stay in the order of the enum's
  // values, and a new mood needs a row of its own.
  const Mood& m = kMoods[static_cast<size_t>(mood)];
  const float horizon = 0.64f;
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // Horizontal positions are in picture heights as well, which keeps the sun round at any aspect.
  // With sunHeight 0.08 its centre is at 0.56, and its radius of 0.07 ends at 0.63, just above the
  // horizon at 0.64.
  const Vec2 sunAt(0.72f * aspect, horizon - m.sunHeight);
  // The skyline: towers of hashed width and height standing on the far shore.
  auto tower = [&](float u, int* column) {
    int c = static_cast<int>(u * 38.0f);
    *column = c;
    // Heights run from 0.05 to just under 0.35 of the picture. The hash takes only the column
    // number, so all pixels of a tower agree on its roof.
    float h = 0.05f + 0.3f * (static_cast<float>(Hash(c, 7, 41) % 1000) / 1000.0f);
    if (c % 7 == 3) h += 0.12f;  // A few tall ones.
    return h;
  };
  ImageData img = Paint(width, height, [&](int x, int y) {
    const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(width);
    const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
    const Vec2 p(u * aspect, v);
    if (v < horizon) {
      // The power holds the upper colour further down: halfway to the horizon the mix is about
      // 0.33 instead of 0.5.
      Rgba c = Mix(From(m.zenith), From(m.horizon), std::pow(v / horizon, 1.6f));
      float sun = glm::length(p - sunAt);
      // The distance is multiplied by the height because Coverage works in pixels; this gives the
      // disc an edge about one pixel soft at any size.
      c = Mix(c, From(m.sun), Coverage((sun - 0.07f) * static_cast<float>(height)));
      c = Mix(c, From(m.sun), 0.35f * std::exp(-sun * 9.0f));
      // Roughly one pixel in 997 becomes a star. This comes before the towers, so they hide the
      // stars behind them.
      if (mood == Postcard::Night && Hash(x, y, 5) % 997 == 0) c = From(palette::Hex(0xFFFFFF));
      int column = 0;
      float top = horizon - tower(u, &column);
      if (v > top) {
        c = From(m.skyline);
        // Windows on a grid inside each tower, some lit.
        int wx = static_cast<int>(u * 38.0f * 5.0f), wy = static_cast<int>(v * 90.0f);
        // Each tower is five cells wide. The first is left as wall, which separates it from its
        // neighbour, and every second row is wall between floors.
        bool cell = wx % 5 != 0 && wy % 2 == 0;
        // The hash takes the window cell, so a window is one colour throughout. A litShare of 0.25
        // lights about 25 in 100; Beach has 0, so its windows always take the faint tint below.
        if (cell && Hash(wx, wy, 3) % 100 < static_cast<uint32_t>(m.litShare * 100.0f)) c = From(m.window);
        else if (cell && mood == Postcard::Beach) c = Mix(c, From(m.window), 0.4f);
      }
      return c;
    }
    // The water: darker near, with shimmering bands and the sun's path.
    float depth = (v - horizon) / (1.0f - horizon);
    // The root brings in the near colour early: a quarter of the way down the mix is already a
    // half.
    Rgba c = Mix(From(m.seaFar), From(m.seaNear), std::sqrt(depth));
    // The frequency is far higher along v than along u, which stretches the noise into flat
    // horizontal bands.
    float shimmer = Fractal(u * 6.0f, v * 80.0f, 9, 3);
    // The falloff rate grows from 6 at the horizon to 36 at the bottom, so the sun's path is
    // widest in the distance.
    float path = std::exp(-std::fabs(p.x - sunAt.x) * (6.0f + 30.0f * depth));
    // Shimmer up to 0.55 adds nothing and about 0.88 gives full strength. The glint's weight is
    // close to 0.25 far from the path and 0.85 at its centre.
    c = Mix(c, From(m.sun), Clamp01((shimmer - 0.55f) * 3.0f) * (0.25f + 0.6f * path));
    if (mood == Postcard::Beach && v > 0.9f - 0.03f * std::sin(u * 9.0f)) c = From(palette::kSand);
    return c;
  });
  return img;
}

// Renders one sample of each texture under a fixed name, the icons last. Facade fields that are
// not listed keep their defaults from FacadeStyle, and those listed must follow its declaration
// order.
std::vector<Named> Gallery() {
  std::vector<Named> all;
  all.push_back({"facade_office", Facade({.wall = palette::kFacadeSlate,
                                          .glass = palette::kGlassDark,
                                          .frame = palette::kFacadeConcrete,
                                          .floors = 4,
                                          .bays = 4,
                                          .windowWidth = 0.8f,
                                          .windowHeight = 0.62f,
                                          .litShare = 0.2f})});
  all.push_back({"facade_house", Facade({.wall = palette::kFacadeTerracotta,
                                         .glass = palette::kGlass,
                                         .frame = palette::kTrim,
                                         .floors = 2,
                                         .bays = 2,
                                         .windowWidth = 0.4f,
                                         .windowHeight = 0.5f,
                                         .litShare = 0.1f,
                                         .bands = true,
                                         .seed = 4})});
  all.push_back({"facade_block", Facade({.wall = palette::kFacadeCream,
                                         .glass = palette::kGlass,
                                         .frame = palette::kWindowFrame,
                                         .floors = 4,
                                         .bays = 3,
                                         .bands = true,
                                         .seed = 9})});
  all.push_back({"asphalt", Asphalt()});
  all.push_back({"road", RoadMarkings()});
  all.push_back({"sidewalk", SidewalkTiles()});
  all.push_back({"grass", Grass()});
  all.push_back({"sand", Sand()});
  all.push_back({"postcard_dusk", MakePostcard(Postcard::Dusk)});
  all.push_back({"postcard_beach", MakePostcard(Postcard::Beach)});
  all.push_back({"postcard_night", MakePostcard(Postcard::Night)});
  all.push_back({"water_normals", WaterNormals()});
  all.push_back({"panel", RoundedPanel(64, 16, 3, palette::kUiPanel, palette::kUiBorder)});
  all.push_back({"soft_circle", SoftCircle()});
  // The table is written by hand: a new icon needs an entry here as well as a case in
  // IconDistance.
  const std::pair<Icon, const char*> icons[] = {{Icon::Star, "star"},       {Icon::Heart, "heart"},
                                                {Icon::Coin, "coin"},       {Icon::Gem, "gem"},
                                                {Icon::Play, "play"},       {Icon::Pause, "pause"},
                                                {Icon::Close, "close"},     {Icon::Check, "check"},
                                                {Icon::Plus, "plus"},       {Icon::ArrowUp, "arrow_up"},
                                                {Icon::Map, "map"},         {Icon::Phone, "phone"},
                                                {Icon::Car, "car"},         {Icon::Gun, "gun"},
                                                {Icon::Ammo, "ammo"},       {Icon::Cash, "cash"},
                                                {Icon::Crown, "crown"},     {Icon::Lock, "lock"},
                                                {Icon::Cart, "cart"},       {Icon::Motorbike, "motorbike"},
                                                {Icon::Bicycle, "bicycle"}, {Icon::Helicopter, "helicopter"},
                                                {Icon::Tank, "tank"},       {Icon::Mech, "mech"},
                                                {Icon::Boat, "boat"},       {Icon::Climb, "climb"},
                                                {Icon::Rope, "rope"},       {Icon::Train, "train"},
                                                {Icon::Horse, "horse"}};
  for (auto [icon, name] : icons) all.push_back({std::string("icon_") + name, MakeIcon(icon)});
  return all;
}

}  // namespace bay::textures
