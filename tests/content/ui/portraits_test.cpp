#include <gtest/gtest.h>

#include <cmath>

#include "content/ui/portraits.h"
#include "platform/render/mesh_data.h"
#include "platform/ui/sprite.h"

namespace bay::content {
namespace {

// A portrait is round: nothing of it, the shoulders included, shows past its disc, and the disc is filled to its
// edge.
TEST(Portraits, EachIsRoundWithNothingDrawnPastItsDisc) {
  const auto portraits = AvatarPortraits();
  ASSERT_EQ(portraits.size(), 8u);
  for (size_t k = 0; k < portraits.size(); ++k) {
    SCOPED_TRACE(k);
    const ImageData& image = *portraits[k]->image;
    const float centre = image.width * 0.5f, radius = centre - 1;
    int outside = 0, holes = 0;
    for (int y = 0; y < image.height; ++y)
      for (int x = 0; x < image.width; ++x) {
        const float d = std::hypot(x + 0.5f - centre, y + 0.5f - centre);
        const uint8_t alpha = image.pixels[(size_t(y) * image.width + x) * 4 + 3];
        outside += d > radius + 1 && alpha != 0;
        holes += d < radius - 1 && alpha < 250;
      }
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(holes, 0);
  }
}

}  // namespace
}  // namespace bay::content
