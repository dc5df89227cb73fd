/*
 * Draws whole UI screens into an off-screen surface, reads the pixels back and checks them at
 * chosen points. A test builds its elements through the SampleScreen helpers, clears the surface,
 * steps frames and takes a picture, which InkIn and PixelAt then probe with rectangles from
 * ScreenRect. The UI's screen size must equal the surface's, or those rectangles would miss their
 * pixels. Where no surface can be opened, a test is skipped and does not fail.
 */
#include <cmath>
#include <filesystem>

#include "platform/ui/debug_gui.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/mask.h"
#include "platform/ui/offscreen_surface.h"
#include "platform/ui/raw_image.h"
#include "platform/ui/shadow.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_material.h"
#include "ui_fixture.h"

namespace bay::testing {
namespace {

/// A white rounded square with soft edges, as the content kit paints panels.
std::shared_ptr<Sprite> RoundedSprite(int size, float radius) {
  auto image = std::make_shared<ImageData>();
  image->width = image->height = size;
  image->pixels.resize(static_cast<size_t>(size) * size * 4);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Each pixel centre is measured from the nearest point of the square inset by the radius,
      // and alpha falls from 1 to 0 over one pixel at that distance. With size 64 and radius 22,
      // pixel (0, 32) lies 21.5 away and gets full alpha, while corner pixel (0, 0) lies 30.4 away
      // and gets none. The radius must not exceed half the size, or the limits of Clamp would
      // cross.
      float px = x + 0.5f, py = y + 0.5f;
      float cx = Clamp(px, radius, size - radius), cy = Clamp(py, radius, size - radius);
      float d = std::sqrt((px - cx) * (px - cx) + (py - cy) * (py - cy));
      uint8_t* p = &image->pixels[(static_cast<size_t>(y) * size + x) * 4];
      p[0] = p[1] = p[2] = 255;
      p[3] = static_cast<uint8_t>(Clamp01(radius - d + 0.5f) * 255);
    }
  }
  // The border reaches two pixels past the curve, so slicing stretches straight parts alone: for
  // 64 and 22 that leaves 16 pixels in the middle.
  float b = radius + 2;
  return Sprite::FromImage(image, {b, b, b, b}, 1, "rounded");
}

struct DebugPanel : Component {
  // The controls edit these two through pointers, so they live in the component and keep their
  // values between frames.
  float speed = 0.5f;
  bool god = true;
  void OnDebugGui() {
    Gui::SetNextWindowPlacement({880, 20}, {360, 130});
    if (Gui::Begin("Tuning")) {
      Gui::TextF("frame {}", Time::FrameCount());
      Gui::Checkbox("God mode", &god);
      Gui::SliderFloat("Speed", &speed, 0, 1);
    }
    // End is called whatever Begin returned, so the window is closed in both cases.
    Gui::End();
  }
};

class SampleScreen : public UiWorld {
 protected:
  // Anchor and pivot are both the parent's top left corner, so pos counts from there and a
  // negative y goes down: {40, -30} is 40 in and 30 below the top.
  Text& Label(SceneObject& parent, const char* name, std::string text, Vec2 pos, Vec2 size, float fontSize,
              TextAnchor align = TextAnchor::MiddleLeft) {
    SceneObject& o = Element(name, &parent, {0, 1}, {0, 1}, pos, size, {0, 1});
    Text& t = o.Add<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = align;
    return t;
  }
  Image& Panel(SceneObject& o, Vec4 color) {
    Image& i = o.Add<Image>();
    i.sprite = rounded;
    i.type = ImageType::Sliced;
    i.color = color;
    return i;
  }
  std::shared_ptr<Sprite> rounded = RoundedSprite(64, 22);
};

// Counts the pixels of a screen rectangle that differ clearly from the background, by more than
// 0.5 summed over red, green and blue; alpha is ignored. Faint edge pixels thus do not count.
// Pixels outside the picture are skipped, so a rectangle wholly outside gives 0, and a check for
// no ink means something only when the rectangle lies inside.
int InkIn(const ImageData& img, Rect r, Vec4 background) {
  int ink = 0;
  for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y) {
    for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
      int row = img.height - 1 - y;  // Screen y grows upwards, picture rows downwards.
      if (x < 0 || row < 0 || x >= img.width || row >= img.height) continue;
      const uint8_t* p = &img.pixels[(static_cast<size_t>(row) * img.width + x) * 4];
      float diff = std::abs(p[0] / 255.0f - background.x) + std::abs(p[1] / 255.0f - background.y) +
                   std::abs(p[2] / 255.0f - background.z);
      if (diff > 0.5f) ++ink;
    }
  }
  return ink;
}

// Does no range check: the point must lie inside the picture. Screen y from 0 up to 1 maps to the
// last row.
Vec4 PixelAt(const ImageData& img, Vec2 screen) {
  int x = static_cast<int>(screen.x), row = img.height - 1 - static_cast<int>(screen.y);
  const uint8_t* p = &img.pixels[(static_cast<size_t>(row) * img.width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

TEST_F(SampleScreen, DrawsRoundedPanelsCrispTextAndDebugWindows) {
  OffscreenSurface surface;
  if (!surface.Open(1280, 720)) GTEST_SKIP() << surface.Error();
  ui.SetScreenSize({1280, 720});
  DebugGui debug;
  debug.SetVisible(true);
  engine.AddModule(&debug);
  canvasObject->Add<DebugPanel>();

  const Vec4 background{0.08f, 0.10f, 0.14f, 1};
  const Vec4 panelColor{0.93f, 0.94f, 0.96f, 1};
  SceneObject& panel = Element("Settings", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {-200, 0}, {900, 820});
  Panel(panel, panelColor);
  Label(panel, "Title", "Настройки · Settings", {40, -30}, {820, 70}, 52).color = {0.1f, 0.12f, 0.2f, 1};
  Label(panel, "Price", "Cost: <color=#d02020>35</color> <b>coins</b>, <color=#2a7a2a>+15%</color> today", {40, -110},
        {820, 50}, 34)
      .color = {0.2f, 0.2f, 0.25f, 1};
  Text& icons = Label(panel, "Icons", IconText(0xe88a) + IconText(0xe8b8) + IconText(0xe7fd) + IconText(0xe55f),
                      {40, -170}, {400, 70}, 56);
  icons.face = FontFace::Icons;
  icons.color = {0.15f, 0.35f, 0.75f, 1};

  // A slider with a fill and a handle.
  SceneObject& sliderObject = Element("Volume", &panel, {0, 1}, {0, 1}, {60, -280}, {500, 24}, {0, 0.5f});
  Panel(sliderObject, {0.75f, 0.77f, 0.82f, 1});
  Slider& slider = sliderObject.Add<Slider>();
  SceneObject& fill = Element("Fill", &sliderObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Panel(fill, {0.2f, 0.5f, 0.95f, 1});
  SceneObject& area = Element("HandleArea", &sliderObject, {0, 0}, {1, 1}, {0, 0}, {0, 0});
  // Size is added to what the anchors span: none across and the area's 24 upwards, so the handle
  // is 44 wide and 24 + 24 = 48 high.
  SceneObject& handle = Element("Handle", &area, {0, 0}, {0, 1}, {0, 0}, {44, 24});
  Panel(handle, {1, 1, 1, 1});
  slider.fillRect = fill.Get<RectTransform>();
  slider.handleRect = handle.Get<RectTransform>();
  slider.SetValue(0.65f);

  // A toggle with its check mark, and a radial timer.
  SceneObject& toggleObject = Element("Subtitles", &panel, {0, 1}, {0, 1}, {620, -256}, {48, 48}, {0, 1});
  Panel(toggleObject, {0.75f, 0.77f, 0.82f, 1});
  Toggle& toggle = toggleObject.Add<Toggle>();
  SceneObject& check = Element("Check", &toggleObject, {0, 0}, {1, 1}, {0, 0}, {-14, -14});
  Panel(check, {0.2f, 0.5f, 0.95f, 1});
  toggle.graphic = check.Get<Graphic>();
  Label(panel, "SubtitlesLabel", "Субтитры", {690, -256}, {200, 48}, 30).color = {0.2f, 0.2f, 0.25f, 1};
  SceneObject& timer = Element("Timer", &panel, {1, 1}, {1, 1}, {-40, -30}, {100, 100}, {1, 1});
  Image& dial = timer.Add<Image>();
  // A radius of 31.5 in a square of 64 leaves almost no straight side, so the sprite is a disc.
  dial.sprite = RoundedSprite(64, 31.5f);
  dial.type = ImageType::Filled;
  dial.fillMethod = FillMethod::Radial360;
  dial.fillOrigin = 2;
  dial.SetFillAmount(0.7f);
  dial.color = {0.95f, 0.55f, 0.1f, 1};

  // A scroll list of grid cells, masked by its own rounded shape.
  SceneObject& list = Element("Shop", &panel, {0, 0}, {1, 0}, {0, 60}, {-80, 380}, {0.5f, 0});
  Image& listImage = Panel(list, {0.85f, 0.87f, 0.9f, 1});
  listImage.sprite = RoundedSprite(128, 50);
  list.Add<Mask>();
  SceneObject& content = Element("Content", &list, {0, 1}, {1, 1}, {0, -20}, {0, 600}, {0.5f, 1});
  // Four cells with their gaps take 4 * 180 + 3 * 16 = 768 of the list's 820 units and a fifth
  // would need 964, so twelve cells make three rows. These are 482 high against the list's 380,
  // which leaves the last row for the mask to cut.
  auto& grid = content.Add<GridLayoutGroup>();
  grid.cellSize = {180, 150};
  grid.cellSpacing = {16, 16};
  grid.padding = {20, 20, 0, 0};
  const char* names[] = {"Taxi", "Bike", "Truck", "Boat", "Jet", "Bus", "Van", "Tank", "Cab", "Quad", "Heli", "Ship"};
  for (int i = 0; i < 12; ++i) {
    // The grid gives the cell its place and size; 1 by 1 is just a start.
    SceneObject& cell = Element(names[i], &content, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1});
    Panel(cell, i % 2 ? Vec4{0.98f, 0.85f, 0.3f, 1} : Vec4{0.45f, 0.75f, 0.95f, 1});
    cell.Add<Button>();
    Text& t = Label(cell, "Name", names[i], {0, 0}, {180, 150}, 36, TextAnchor::MiddleCenter);
    t.face = FontFace::Medium;
  }
  Text& cyr = Element("Warning", nullptr, {1, 0}, {1, 0}, {-40, 40}, {480, 80}, {1, 0}).Add<Text>();
  cyr.text = "Высота: С";
  cyr.fontSize = 48;
  cyr.alignment = TextAnchor::LowerRight;
  cyr.color = {1, 0.8f, 0.2f, 1};

  // A map picture shown through a window on its right half, and an outlined HUD clock.
  auto map = std::make_shared<ImageData>();
  map->width = map->height = 64;
  map->pixels.resize(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      uint8_t* px = &map->pixels[(y * 64 + x) * 4];
      px[0] = x < 32 ? 220 : 40, px[1] = x < 32 ? 40 : 200, px[2] = static_cast<uint8_t>(y * 4), px[3] = 255;
    }
  RawImage& minimap = Element("Minimap", nullptr, {1, 0}, {1, 0}, {-40, 160}, {240, 240}, {1, 0}).Add<RawImage>();
  minimap.image = map;
  minimap.uvRect = {0.5f, 0, 0.5f, 1};
  Text& clock = Element("Clock", nullptr, {0, 1}, {0, 1}, {40, -40}, {400, 70}, {0, 1}).Add<Text>();
  clock.text = "<i>12:30</i> <b>HUD</b>";
  clock.fontSize = 56;
  auto& outline = clock.Owner().Add<Shadow>();
  outline.outline = true;
  outline.effectDistance = {2, 2};
  outline.effectColor = {0, 0, 0, 1};

  for (int i = 0; i < 3; ++i) {
    // Cleared before each frame, so the picture read below holds the last frame alone.
    surface.Clear(background);
    Frame();
  }
  ImageData picture = surface.ReadPixels();
  std::string path = (std::filesystem::path(::testing::TempDir()) / "bayline-ui-sample.png").string();
  ASSERT_TRUE(OffscreenSurface::SavePng(picture, path));
  std::cout << "sample screen: " << path << "\n";

  Rect p = panel.Get<RectTransform>()->ScreenRect();
  // 0.62 of the panel's 820 units is 508 up, on the bare strip between the list's top at 60 + 380
  // = 440 and the slider's lower edge at 528.
  Vec4 centre = PixelAt(picture, {p.x + p.width * 0.5f, p.y + p.height * 0.62f});
  EXPECT_NEAR(centre.x, panelColor.x, 0.02f);
  Vec4 corner = PixelAt(picture, {p.x + 1, p.y + p.height - 2});
  EXPECT_NEAR(corner.x, background.x, 0.02f) << "the panel's corners are rounded";
  Vec4 edge = PixelAt(picture, {p.x + 1, p.y + p.height * 0.5f});
  EXPECT_NEAR(edge.x, panelColor.x, 0.02f) << "the panel's sides are straight";
  Rect title = panel.FindChild("Title")->Get<RectTransform>()->ScreenRect();
  EXPECT_GT(InkIn(picture, title, panelColor), 400);
  EXPECT_GT(InkIn(picture, cyr.GetRectTransform().ScreenRect(), background), 300);
  EXPECT_GT(debug.FramesDrawn(), 0);
  // The right half of the map has red 40 / 255 = 0.16 and green 200 / 255 = 0.78; the left half
  // would fail both limits.
  Vec4 mapCentre = PixelAt(picture, minimap.GetRectTransform().ScreenRect().Center());
  EXPECT_LT(mapCentre.x, 0.3f) << "only the green half of the map shows";
  EXPECT_GT(mapCentre.y, 0.7f);
  // The third row of cells reaches past the list's rectangle and is clipped there.
  Rect listRect = list.Get<RectTransform>()->ScreenRect();
  Rect cell = content.FindChild("Heli")->Get<RectTransform>()->ScreenRect();
  // Makes sure the cell really reaches below the strip tested next, since otherwise finding no ink
  // there would prove nothing. A cell showing through would count: its blue differs from the panel
  // by 0.48 + 0.19 + 0.01 = 0.68.
  ASSERT_LT(cell.y, listRect.y - 20);
  Rect below{cell.x, listRect.y - 20, cell.width, 18};
  EXPECT_EQ(InkIn(picture, below, panelColor), 0);
  // The clipped cell in the corner follows the list's rounded shape: there the panel shows, not the cell.
  Rect first = content.FindChild("Cab")->Get<RectTransform>()->ScreenRect();
  Vec4 cornerOfList = PixelAt(picture, {first.x + 1, listRect.y + 1});
  EXPECT_NEAR(cornerOfList.x, panelColor.x, 0.05f);
  // Heli is number 10, an even one, so it has the blue colour with red 0.45.
  Vec4 insideCell = PixelAt(picture, {cell.x + cell.width * 0.5f, listRect.y + 4});
  EXPECT_NEAR(insideCell.x, 0.45f, 0.05f);
}

}  // namespace
}  // namespace bay::testing

namespace bay::testing {
namespace {

TEST_F(SampleScreen, AShineBandLightsOnlyItsOwnGraphic) {
  OffscreenSurface surface;
  if (!surface.Open(640, 360)) GTEST_SKIP() << surface.Error();
  ui.SetScreenSize({640, 360});
  const Vec4 grey{0.4f, 0.4f, 0.4f, 1};
  // The written return type keeps this a reference; a deduced one would try to copy the Image.
  auto quad = [&](const char* name, float x) -> Image& {
    Image& i = Element(name, nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {x, 0}, {160, 160}).Add<Image>();
    i.color = grey;
    return i;
  };
  quad("Before", -200);
  Image& shiny = quad("Shiny", 0);
  // Comes after the shiny quad, so it would show a material that stays in force for later draws.
  quad("After", 200);
  shiny.material = std::make_shared<UiMaterial>(UiShaders::Find("UI/Shine"));
  shiny.material->SetFloat("_ShineLocation", 0.5f);
  shiny.material->SetFloat("_ShineWidth", 0.3f);
  shiny.material->SetFloat("_EmissionGain", 0.5f);
  surface.Clear({0, 0, 0, 1});
  Frame();
  ImageData picture = surface.ReadPixels();
  auto at = [&](const char* name) { return PixelAt(picture, CenterOf(*SceneObject::Find(name))); };
  EXPECT_GT(at("Shiny").x, grey.x + 0.3f) << "the band adds light across the middle";
  EXPECT_NEAR(at("Before").x, grey.x, 0.02f);
  EXPECT_NEAR(at("After").x, grey.x, 0.02f) << "the graphic drawn after the band has none";
}

}  // namespace
}  // namespace bay::testing
