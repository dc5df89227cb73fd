#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "content/art/glow.h"
#include "content/art/palette.h"
#include "platform/render/material.h"
#include "platform/render/render_settings.h"

namespace bay::testing {
namespace {

/// Hue in degrees [0, 360) and saturation of a display colour.
Vec2 HueAndSaturation(Vec3 c) {
  float hi = std::max({c.x, c.y, c.z}), lo = std::min({c.x, c.y, c.z}), span = hi - lo;
  if (span <= 0) return {0, 0};
  float hue = hi == c.x ? (c.y - c.z) / span : hi == c.y ? 2 + (c.z - c.x) / span : 4 + (c.x - c.y) / span;
  hue *= 60;
  if (hue < 0) hue += 360;
  return {hue, span / hi};
}

float HueGap(float a, float b) {
  float d = std::fabs(a - b);
  return std::min(d, 360 - d);
}

float ToLight(float c) { return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }
float ToShown(float c) { return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1 / 2.4f) - 0.055f; }
Vec3 ToLight(Vec3 c) { return {ToLight(c.x), ToLight(c.y), ToLight(c.z)}; }
Vec3 ToShown(Vec3 c) { return {ToShown(c.x), ToShown(c.y), ToShown(c.z)}; }

/// What a see-through unlit material shows over a background, blended in light as the renderer blends, once for
/// each face that lies over the background (a double-sided column shows its back through its front).
Vec3 Over(const Material& m, Vec3 background) {
  const Vec3 tint = ToLight(Vec3(m.color.x, m.color.y, m.color.z));
  const float a = m.color.w;
  Vec3 light = ToLight(background);
  for (int face = 0; face < (m.doubleSided ? 2 : 1); ++face)
    light = m.blend == BlendMode::Additive ? glm::min(light + tint * a, Vec3(1)) : tint * a + light * (1 - a);
  return ToShown(light);
}

// A job's light stands high over the street, so most of it is seen against the sky: there it must still read as
// the colour of its mark (the tips call the jobs' marks orange), not as a pale pink.
TEST(LightColumn, KeepsItsHueAgainstTheSky) {
  const RenderSettings sky;
  const palette::Srgb colours[] = {palette::kUiAccent, palette::kUiStar};
  for (palette::Srgb colour : colours) {
    auto column = content::LightColumnMaterial(colour, "Column");
    const Vec2 own = HueAndSaturation(Vec3(palette::Display(colour)));
    for (Vec3 behind : {sky.skyHorizon, sky.skyTop}) {
      const Vec2 seen = HueAndSaturation(Over(*column, behind));
      EXPECT_LT(HueGap(seen.x, own.x), 12) << "hue " << seen.x << " for " << own.x;
      EXPECT_GT(seen.y, 0.4f) << "washed out to a saturation of " << seen.y;
    }
  }
}

}  // namespace
}  // namespace bay::testing
