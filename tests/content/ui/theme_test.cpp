/*
 * Draws themed widgets into an offscreen surface and judges them by the pixels that result, so a
 * look that is set but then covered by another layer still fails. Each test opens the surface,
 * sets the matching screen size, builds its widgets, runs frames and only then reads the picture
 * back. Widget rectangles in screen space say where to sample, and a colour difference above a
 * threshold counts as visible.
 */
#include "content/ui/theme.h"
#include "platform/ui/offscreen_surface.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_fixture.h"

namespace bay::testing {
namespace {

Vec4 PixelAt(const ImageData& img, Vec2 screen) {
  // Screen y grows upwards while image rows run downwards, so the row is flipped: in a picture 720
  // high, y 0 reads row 719. The point must lie inside the picture, as nothing clamps it.
  int x = static_cast<int>(screen.x), row = img.height - 1 - static_cast<int>(screen.y);
  const uint8_t* p = &img.pixels[(static_cast<size_t>(row) * img.width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

using ThemeButtons = UiWorld;

// A slot that cannot take the item, or a button that waits for something, must look it: each style's disabled
// button is drawn visibly unlike its enabled twin, whatever the style lays over its fill.
TEST_F(ThemeButtons, EveryStyleDrawsItsDisabledLookWhereTheButtonIsSeen) {
  OffscreenSurface surface;
  // A machine that cannot open the surface skips the test instead of failing it.
  if (!surface.Open(1280, 720)) GTEST_SKIP() << surface.Error();
  ui.SetScreenSize({1280, 720});
  const theme::ButtonStyle styles[] = {theme::ButtonStyle::Primary, theme::ButtonStyle::Secondary,
                                       theme::ButtonStyle::Danger, theme::ButtonStyle::Icon};
  std::vector<std::pair<Button*, Button*>> pairs;
  // Styles stand at x -450, -150, 150 and 450, enabled above and disabled below. At 160 wide they
  // leave gaps of 140, so no button covers another's centre.
  float x = -450;
  for (theme::ButtonStyle style : styles) {
    Button& on = theme::MakeButton(*canvasObject, "On", "", style, {0.5f, 0.5f}, {x, 120}, {160, 160});
    Button& off = theme::MakeButton(*canvasObject, "Off", "", style, {0.5f, 0.5f}, {x, -120}, {160, 160});
    off.interactable = false;
    pairs.emplace_back(&on, &off);
    x += 300;
  }
  for (int i = 0; i < 20; ++i) {
    // Clearing before every frame keeps translucent parts from piling up over earlier frames; the
    // picture read back holds the last frame alone.
    surface.Clear({0.1f, 0.12f, 0.15f, 1});
    Frame();
  }
  ImageData picture = surface.ReadPixels();
  for (size_t i = 0; i < pairs.size(); ++i) {
    Vec4 on = PixelAt(picture, pairs[i].first->Owner().Get<RectTransform>()->ScreenRect().Center());
    Vec4 off = PixelAt(picture, pairs[i].second->Owner().Get<RectTransform>()->ScreenRect().Center());
    // Adds up the red, green and blue differences on a 0 to 1 scale. A shift of 0.04 in each gives
    // 0.12 and passes; alpha does not count.
    float apart = std::abs(on.x - off.x) + std::abs(on.y - off.y) + std::abs(on.z - off.z);
    EXPECT_GT(apart, 0.1f) << "style " << i << ": enabled " << on.x << "," << on.y << "," << on.z << " disabled "
                           << off.x << "," << off.y << "," << off.z;
  }
}

// A read-out bar (health, loading, a stat) shows how much is left: its empty part stands out from the card under it.
TEST_F(ThemeButtons, GaugeKeepsItsEmptyPartInSight) {
  OffscreenSurface surface;
  if (!surface.Open(1280, 720)) GTEST_SKIP() << surface.Error();
  ui.SetScreenSize({1280, 720});
  SceneObject& card = theme::Element("Card", *canvasObject, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1200, 400});
  theme::Panel(card);
  Image& fill = theme::MakeBar(card, "Bar", {0.5f, 0.5f}, {0, 0}, {900, 34}, theme::Rgba(palette::kUiAccent));
  fill.type = ImageType::Simple;
  // The fill's parent is the bar's track, so the gauge is given the track first and the fill
  // second.
  Slider& gauge = theme::Gauge(*fill.Owner().Parent(), fill.Owner());
  gauge.SetValueWithoutNotify(0.5f);
  for (int i = 0; i < 20; ++i) {
    surface.Clear({0.1f, 0.12f, 0.15f, 1});
    Frame();
  }
  ImageData picture = surface.ReadPixels();
  Rect bar = fill.Owner().Parent()->Get<RectTransform>()->ScreenRect();
  // With the gauge at one half, a point 80% along lies well inside the empty part. The point
  // compared with it has the same x but sits 30 pixels above the bar's top edge, on the card.
  Vec4 empty = PixelAt(picture, {bar.x + bar.width * 0.8f, bar.Center().y});
  Vec4 beside = PixelAt(picture, {bar.x + bar.width * 0.8f, bar.y + bar.height + 30});
  float apart = std::abs(empty.x - beside.x) + std::abs(empty.y - beside.y) + std::abs(empty.z - beside.z);
  EXPECT_GT(apart, 0.1f) << "empty part " << empty.x << "," << empty.y << "," << empty.z << " card " << beside.x
                         << "," << beside.y << "," << beside.z;
}

}  // namespace
}  // namespace bay::testing
