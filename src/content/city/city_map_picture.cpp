/*
 * Turns a city plan into a square RGBA image by painting in layers, later ones over earlier: sea,
 * shore and land first, then the blocks, then the roads. One canvas holds the pixels, the world
 * area and the scale. Its box walk hands each painter a pixel with the world position of its
 * centre, and the painter decides whether to colour it.
 */
#include "content/city/city_map_picture.h"

#include <algorithm>
#include <cmath>

#include "content/art/palette.h"

namespace bay {

namespace {

constexpr float kSeaBand = 120;  ///< Sea shown beyond the island's edge (m).

palette::Srgb BlockColor(District d) {
  switch (d) {
    case District::Downtown: return palette::Hex(0x5B6270);
    case District::Houses: return palette::Hex(0x7C6A5C);
    case District::Park: return palette::Hex(0x4E8A4A);
    case District::GangYard: return palette::Hex(0x6A5563);
    case District::Military: return palette::Hex(0x5D6B48);
    case District::Docks: return palette::Hex(0x56606A);
    case District::Beach: return palette::Hex(0xD9C38E);
  }
  return palette::Hex(0x606060);
}

struct Canvas {
  ImageData image;
  GroundRect area;
  float metresPerPixel = 1;

  // World y grows north while rows grow downwards, so j is subtracted from the top edge; the half
  // picks the pixel's centre.
  Vec2 World(int i, int j) const {
    return {area.min.x + (static_cast<float>(i) + 0.5f) * metresPerPixel,
            area.max.y - (static_cast<float>(j) + 0.5f) * metresPerPixel};
  }
  void Put(int i, int j, palette::Srgb c) {
    uint8_t* p = &image.pixels[(static_cast<size_t>(j) * static_cast<size_t>(image.width) + static_cast<size_t>(i)) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = 255;
  }
  /// Calls `paint(i, j, world)` for every pixel whose centre lies in the world box.
  template <class F>
  void Over(Vec2 min, Vec2 max, F paint) {
    // Clamping keeps Put, which checks no bounds, inside the image. Rounding outwards can take in
    // pixels just beyond the box, so painters of exact shapes test the position again.
    int i0 = std::max(0, static_cast<int>(std::floor((min.x - area.min.x) / metresPerPixel)));
    int i1 = std::min(image.width - 1, static_cast<int>(std::ceil((max.x - area.min.x) / metresPerPixel)));
    int j0 = std::max(0, static_cast<int>(std::floor((area.max.y - max.y) / metresPerPixel)));
    int j1 = std::min(image.height - 1, static_cast<int>(std::ceil((area.max.y - min.y) / metresPerPixel)));
    for (int j = j0; j <= j1; ++j)
      for (int i = i0; i <= i1; ++i) paint(i, j, World(i, j));
  }
};

}  // namespace

GroundRect CityMapArea(const CityPlan& plan) {
  // The longer half serves both axes, keeping the area square: halves of 300 and 280 give 420 each
  // way.
  float half = std::max(plan.islandHalfSize.x, plan.islandHalfSize.y) + kSeaBand;
  return {{-half, -half}, {half, half}};
}

ImageData PaintCityMap(const CityPlan& plan, const GroundRect& area, int pixels) {
  Canvas c;
  c.area = area;
  // The scale comes from the width alone and serves both axes, so `area` must be square and
  // `pixels` above zero.
  c.metresPerPixel = area.Size().x / static_cast<float>(pixels);
  c.image.width = c.image.height = pixels;
  c.image.pixels.resize(static_cast<size_t>(pixels) * static_cast<size_t>(pixels) * 4);
  const palette::Srgb sea = palette::Hex(0x1F4F73), shore = palette::Hex(0x2F6F93), land = palette::Hex(0x3E4A3C);
  const palette::Srgb road = palette::Hex(0xD8D4CA), ring = palette::Hex(0xF2C55C), edge = palette::Hex(0x2A2F36);
  c.Over(area.min, area.max, [&](int i, int j, Vec2 w) {
    // The negative margin widens the island by 14 m for the shore; land is tested first because it
    // passes that test too.
    c.Put(i, j, plan.OnIsland(w) ? land : plan.OnIsland(w, -14) ? shore : sea);
  });
  for (size_t b = 0; b < plan.blocks.size(); ++b) {
    District d = b < plan.blockDistricts.size() ? plan.blockDistricts[b] : District::Downtown;
    const GroundRect& r = plan.blocks[b];
    c.Over(r.min, r.max, [&](int i, int j, Vec2 w) {
      if (r.Contains(w)) c.Put(i, j, BlockColor(d));
    });
  }
  // Roads: a dark rim, then the paving; the coast road in gold so it reads as the way round.
  for (int pass = 0; pass < 2; ++pass) {
    // All rims go down before any paving, so no rim cuts across a crossing road.
    for (const RoadEdge& e : plan.edges) {
      if (e.a < 0 || e.b < 0 || e.a >= static_cast<int>(plan.nodes.size()) || e.b >= static_cast<int>(plan.nodes.size()))
        continue;
      Vec2 a = plan.nodes[static_cast<size_t>(e.a)].position, b = plan.nodes[static_cast<size_t>(e.b)].position;
      float half = CityPlan::RoadHalfWidth(e.lineCount) + (pass == 0 ? c.metresPerPixel * 1.5f : 0);
      // Paving narrower than a pixel could slip between pixel centres and break up.
      half = std::max(half, c.metresPerPixel);
      Vec2 lo = glm::min(a, b) - Vec2(half), hi = glm::max(a, b) + Vec2(half);
      palette::Srgb colour = pass == 0 ? edge : e.ring ? ring : road;
      c.Over(lo, hi, [&](int i, int j, Vec2 w) {
        // Distance to the segment rounds the ends, which closes the joints between pieces.
        if (glm::length(w - ClosestOnSegment(w, a, b)) <= half) c.Put(i, j, colour);
      });
    }
  }
  return c.image;
}

}  // namespace bay
