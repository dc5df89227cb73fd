/*
 * Generates small pictures and checks properties of their pixels instead of comparing them with
 * stored images, so the art can be retuned without touching the tests. Ground textures must come
 * out the same for the same arguments and must tile, normal maps must decode to unit vectors, and
 * panels and icons must be opaque and clear in the right places. The helpers above the tests read
 * single pixels and measure how much two columns or rows differ.
 */
#include <gtest/gtest.h>

#include "content/art/textures.h"

namespace bay {
namespace {

using namespace textures;

// Four bytes a pixel, rows packed without padding. There is no range check, so callers keep x and
// y inside the image.
const uint8_t* Pixel(const ImageData& img, int x, int y) { return &img.pixels[size_t((y * img.width + x) * 4)]; }

// Sums the differences of the three colour channels and averages them over the rows; alpha is left
// out. Two columns that differ by 2 in each channel give 6.
float ColumnStep(const ImageData& img, int a, int b) {
  double sum = 0;
  for (int y = 0; y < img.height; ++y)
    for (int k = 0; k < 3; ++k) sum += std::abs(int(Pixel(img, a, y)[k]) - int(Pixel(img, b, y)[k]));
  return static_cast<float>(sum / img.height);
}
float RowStep(const ImageData& img, int a, int b) {
  double sum = 0;
  for (int x = 0; x < img.width; ++x)
    for (int k = 0; k < 3; ++k) sum += std::abs(int(Pixel(img, x, a)[k]) - int(Pixel(img, x, b)[k]));
  return static_cast<float>(sum / img.width);
}

TEST(Textures, NoiseIsBoundedAndTilesOnItsPeriod) {
  for (float x = -5; x < 5; x += 0.37f)
    for (float y = -5; y < 5; y += 0.41f) {
      float n = Fractal(x, y, 3, 4, 8);
      EXPECT_GE(n, 0.0f);
      EXPECT_LE(n, 1.0f);
      // The last argument is the period: x moves one period on and y two periods back, so both
      // calls must land on the same lattice values, negative coordinates included.
      EXPECT_NEAR(ValueNoise(x, y, 3, 8), ValueNoise(x + 8, y - 16, 3, 8), 1e-5f);
    }
  EXPECT_NE(ValueNoise(0.5f, 0.5f, 1), ValueNoise(0.5f, 0.5f, 2));
}

TEST(Textures, GroundTexturesAreDeterministicAndSeamless) {
  struct Case {
    const char* name;
    ImageData a, b;
  };
  std::vector<Case> cases;
  cases.push_back({"asphalt", Asphalt(128, 5), Asphalt(128, 5)});
  cases.push_back({"sidewalk", SidewalkTiles(128, 5), SidewalkTiles(128, 5)});
  cases.push_back({"grass", Grass(128, 5), Grass(128, 5)});
  cases.push_back({"sand", Sand(128, 5), Sand(128, 5)});
  cases.push_back({"water", WaterNormals(128, 5), WaterNormals(128, 5)});
  cases.push_back({"facade", Facade({}, 128), Facade({}, 128)});
  for (const Case& c : cases) {
    ASSERT_EQ(c.a.pixels.size(), size_t(128 * 128 * 4)) << c.name;
    EXPECT_EQ(c.a.pixels, c.b.pixels) << c.name;
    // Across the wrap the step is no bigger than a typical step inside the picture.
    float inside = 0;
    for (int x = 10; x < 118; x += 9) inside = std::max(inside, ColumnStep(c.a, x, x + 1));
    // Columns 127 and 0 become neighbours when the texture repeats. The bound scales with the
    // largest sampled inner step and adds 2 so that a nearly flat picture still has some slack: an
    // inner step of 6 allows 11 at the wrap.
    EXPECT_LE(ColumnStep(c.a, 127, 0), inside * 1.5f + 2) << c.name;
    float insideRows = 0;
    for (int y = 10; y < 118; y += 9) insideRows = std::max(insideRows, RowStep(c.a, y, y + 1));
    EXPECT_LE(RowStep(c.a, 127, 0), insideRows * 1.5f + 2) << c.name;
  }
}

TEST(Textures, WaterNormalsPointOutOfTheSurface) {
  ImageData n = WaterNormals(64, 2);
  for (size_t i = 0; i < n.pixels.size(); i += 4) {
    // Maps a byte to [-1, 1]: 0 gives -1 and 255 gives 1. Rounding to whole bytes shifts the
    // length a little, hence the tolerance below.
    Vec3 v(n.pixels[i] / 127.5f - 1, n.pixels[i + 1] / 127.5f - 1, n.pixels[i + 2] / 127.5f - 1);
    EXPECT_GT(v.z, 0.3f);
    EXPECT_NEAR(Length(v), 1.0f, 0.03f);
  }
}

TEST(Textures, PanelHasClearCornersABorderAndAFill) {
  ImageData p = RoundedPanel(64, 16, 3, palette::Hex(0x102030), palette::Hex(0xA0B0C0));
  EXPECT_EQ(Pixel(p, 0, 0)[3], 0);
  EXPECT_EQ(Pixel(p, 63, 63)[3], 0);
  EXPECT_EQ(Pixel(p, 32, 32)[3], 255);
  EXPECT_EQ(Pixel(p, 32, 32)[0], 0x10);
  EXPECT_EQ(Pixel(p, 32, 1)[0], 0xA0);  // Border along the straight edge.
  ImageData soft = SoftCircle(32);
  EXPECT_GT(Pixel(soft, 16, 16)[3], 240);
  EXPECT_EQ(Pixel(soft, 0, 0)[3], 0);
}

TEST(Textures, IconsCoverTheirShapeOnly) {
  ImageData plus = MakeIcon(Icon::Plus, 64);
  EXPECT_EQ(Pixel(plus, 32, 32)[3], 255);
  EXPECT_EQ(Pixel(plus, 4, 4)[3], 0);
  ImageData coin = MakeIcon(Icon::Coin, 64);
  EXPECT_EQ(Pixel(coin, 32, 32)[3], 255);
  for (Icon i : {Icon::Star,    Icon::Heart,      Icon::Gem,   Icon::Play,  Icon::Pause, Icon::Close,
                 Icon::Check,   Icon::ArrowUp,    Icon::Map,   Icon::Phone, Icon::Car,   Icon::Gun,
                 Icon::Ammo,    Icon::Cash,       Icon::Crown, Icon::Lock,  Icon::Cart,  Icon::Motorbike,
                 Icon::Bicycle, Icon::Helicopter, Icon::Tank,  Icon::Mech,  Icon::Boat,  Icon::Climb,
                 Icon::Rope,    Icon::Train,      Icon::Horse}) {
    ImageData img = MakeIcon(i, 48);
    int covered = 0;
    // Starts at 3 and steps by 4 to visit alpha alone. Of 2304 pixels, 231 to 1842 must be more
    // than half opaque, which catches both an empty icon and a filled square.
    for (size_t k = 3; k < img.pixels.size(); k += 4) covered += img.pixels[k] > 128;
    EXPECT_GT(covered, 48 * 48 / 10) << int(i);
    EXPECT_LT(covered, 48 * 48 * 8 / 10) << int(i);
  }
}

}  // namespace
}  // namespace bay
