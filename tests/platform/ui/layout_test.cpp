#include "platform/ui/draw_list.h"
#include "platform/ui/layout_group.h"
#include "ui_fixture.h"

namespace bay::testing {
namespace {

using LayoutTest = UiWorld;

struct ScreenCase {
  IVec2 screen;
  float scale;  ///< Pixels per layout unit for a 1920x1080 reference matched half by width, half by height.
};

TEST_F(LayoutTest, CornerButtonAndStretchedBarHoldAcrossScreens) {
  // Top-right corner, 40 units in from both edges, 200 x 100, pivot at its own top-right corner.
  SceneObject& corner = Element("Corner", nullptr, {1, 1}, {1, 1}, {-40, -40}, {200, 100}, {1, 1});
  // Across the bottom, inset 10 units left and right, 60 tall.
  SceneObject& bar = Element("Bar", nullptr, {0, 0}, {1, 0}, {0, 0}, {-20, 60}, {0.5f, 0});
  SceneObject& label = Element("Label", &corner, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 20});
  const ScreenCase cases[] = {
      {{960, 540}, 0.5f},        {{1920, 1080}, 1.0f}, {{2400, 1080}, 1.118034f},
      {{1024, 768}, 0.6158403f}, {{3840, 2160}, 2.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.screen.x << "x" << c.screen.y);
    ui.SetScreenSize(c.screen);
    ui.UpdateLayout();
    EXPECT_NEAR(canvas->CurrentScale(), c.scale, 1e-4f);
    float w = static_cast<float>(c.screen.x), h = static_cast<float>(c.screen.y), s = c.scale;
    Rect r = corner.Get<RectTransform>()->ScreenRect();
    EXPECT_NEAR(r.x + r.width, w - 40 * s, 0.01f);
    EXPECT_NEAR(r.y + r.height, h - 40 * s, 0.01f);
    EXPECT_NEAR(r.width, 200 * s, 0.01f);
    EXPECT_NEAR(r.height, 100 * s, 0.01f);
    // World position of a UI object is its pixel position.
    Vec3 pivot = corner.transform.Position();
    EXPECT_NEAR(pivot.x, w - 40 * s, 0.01f);
    EXPECT_NEAR(pivot.y, h - 40 * s, 0.01f);
    Rect b = bar.Get<RectTransform>()->ScreenRect();
    EXPECT_NEAR(b.x, 10 * s, 0.01f);
    EXPECT_NEAR(b.width, w - 20 * s, 0.02f);
    EXPECT_NEAR(b.y, 0, 0.01f);
    EXPECT_NEAR(b.height, 60 * s, 0.01f);
    EXPECT_NEAR(CenterOf(label).x, r.Center().x, 0.01f);
    EXPECT_NEAR(CenterOf(label).y, r.Center().y, 0.01f);
  }
}

// With a narrowest aspect, a screen taller than it lays out as wide as that aspect does, and gains height; wider
// screens scale as before.
TEST_F(LayoutTest, TallScreenKeepsTheNarrowestLayoutWidth) {
  canvas->narrowestAspect = 4.0f / 3.0f;
  const float fourThreeWidth = 1024 / 0.6158403f;  // layout units across a 4:3 screen
  for (IVec2 screen : {IVec2{720, 1280}, IVec2{1080, 2400}, IVec2{768, 1024}}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    ui.SetScreenSize(screen);
    ui.UpdateLayout();
    EXPECT_NEAR(screen.x / canvas->CurrentScale(), fourThreeWidth, 0.5f);
    EXPECT_GT(screen.y / canvas->CurrentScale(), fourThreeWidth * 3 / 4);
  }
  for (auto [screen, scale] : {std::pair{IVec2{2400, 1080}, 1.118034f}, std::pair{IVec2{1024, 768}, 0.6158403f}}) {
    ui.SetScreenSize(screen);
    ui.UpdateLayout();
    EXPECT_NEAR(canvas->CurrentScale(), scale, 1e-4f) << screen.x << "x" << screen.y;
  }
}

// With a widest aspect, a screen wider than it lays out as tall as that aspect does, and gains width; narrower
// screens scale as before.
TEST_F(LayoutTest, WideScreenKeepsTheWidestLayoutHeight) {
  canvas->narrowestAspect = 4.0f / 3.0f;
  canvas->widestAspect = 16.0f / 9.0f;
  for (IVec2 screen : {IVec2{2400, 1080}, IVec2{2560, 1080}, IVec2{3200, 1440}}) {
    SCOPED_TRACE(::testing::Message() << screen.x << "x" << screen.y);
    ui.SetScreenSize(screen);
    ui.UpdateLayout();
    EXPECT_NEAR(screen.y / canvas->CurrentScale(), 1080, 0.5f);
    EXPECT_GT(screen.x / canvas->CurrentScale(), 1920);
  }
  for (auto [screen, scale] : {std::pair{IVec2{1920, 1080}, 1.0f}, std::pair{IVec2{1024, 768}, 0.6158403f},
                               std::pair{IVec2{720, 1280}, 0.6158403f * 720 / 1024}}) {
    ui.SetScreenSize(screen);
    ui.UpdateLayout();
    EXPECT_NEAR(canvas->CurrentScale(), scale, 1e-4f) << screen.x << "x" << screen.y;
  }
}

TEST_F(LayoutTest, AnchoredPositionSurvivesParentResizeAndWorldMoves) {
  SceneObject& panel = Element("Panel", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300});
  SceneObject& child = Element("Child", &panel, {0, 1}, {0, 1}, {20, -20}, {50, 50}, {0, 1});
  ui.UpdateLayout();
  auto& prt = *panel.Get<RectTransform>();
  auto& crt = *child.Get<RectTransform>();
  prt.SetSizeDelta({800, 300});
  ui.UpdateLayout();
  EXPECT_NEAR(crt.ScreenRect().x, 960 - 400 + 20, 0.01f);
  EXPECT_EQ(crt.AnchoredPosition(), Vec2(20, -20));
  // Code that moves a HUD element by its pixel position moves its anchored position with it.
  child.transform.SetPosition({700, 600, 0});
  ui.UpdateLayout();
  EXPECT_NEAR(crt.ScreenRect().x, 700, 0.01f);
  EXPECT_NEAR(crt.AnchoredPosition().x, 700 - (960 - 400), 0.01f);
  // Re-parenting that keeps world placement keeps anchors and size.
  child.SetParent(canvasObject, true);
  ui.UpdateLayout();
  EXPECT_NEAR(crt.ScreenRect().x, 700, 0.01f);
  EXPECT_EQ(crt.AnchorMin(), Vec2(0, 1));
  EXPECT_EQ(crt.Size(), Vec2(50, 50));
}

TEST_F(LayoutTest, GroupsPlaceChildrenAndFitterSizesToContent) {
  SceneObject& column = Element("Column", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {300, 10}, {0.5f, 1});
  auto& v = column.Add<VerticalLayoutGroup>();
  v.padding = {10, 10, 5, 5};
  v.spacing = 4;
  v.childForceExpandWidth = true;
  column.Add<ContentSizeFitter>().verticalFit = FitMode::PreferredSize;
  std::vector<SceneObject*> rows;
  for (int i = 0; i < 3; ++i) {
    SceneObject& row = Element("Row", &column, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
    row.Add<LayoutElement>().preferredHeight = 40.0f + 10.0f * i;
    rows.push_back(&row);
  }
  rows[1]->SetActive(false);  // Inactive children take no room.
  ui.UpdateLayout();
  Rect c = column.Get<RectTransform>()->ScreenRect();
  EXPECT_NEAR(c.height, 5 + 40 + 4 + 60 + 5, 0.01f);
  Rect first = rows[0]->Get<RectTransform>()->ScreenRect();
  Rect third = rows[2]->Get<RectTransform>()->ScreenRect();
  EXPECT_NEAR(first.y + first.height, c.y + c.height - 5, 0.01f);
  EXPECT_NEAR(first.x, c.x + 10, 0.01f);
  EXPECT_NEAR(first.width, 280, 0.01f);  // Controlled width: the column's inner width.
  EXPECT_NEAR(third.y + third.height, first.y - 4, 0.01f);
  EXPECT_NEAR(third.height, 60, 0.01f);

  SceneObject& grid = Element("Grid", nullptr, {0, 1}, {0, 1}, {0, 0}, {250, 400}, {0, 1});
  auto& g = grid.Add<GridLayoutGroup>();
  g.cellSize = {100, 50};
  g.cellSpacing = {10, 20};
  std::vector<SceneObject*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&Element("Cell", &grid, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1, 1}));
  ui.UpdateLayout();
  Rect cell4 = cells[4]->Get<RectTransform>()->ScreenRect();  // Third row, first column: two fit per row.
  EXPECT_NEAR(cell4.x, 0, 0.01f);
  EXPECT_NEAR(cell4.y + cell4.height, 1080 - 2 * (50 + 20), 0.01f);
  EXPECT_NEAR(cells[1]->Get<RectTransform>()->ScreenRect().x, 110, 0.01f);
}

}  // namespace
}  // namespace bay::testing

namespace bay::testing {
namespace {

TEST_F(LayoutTest, FittersAndImagesKeepTheirAspect) {
  SceneObject& frame = Element("Frame", nullptr, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {800, 400});
  SceneObject& photo = Element("Photo", &frame, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, 10});
  auto& fitter = photo.Add<AspectRatioFitter>();
  fitter.aspectMode = AspectMode::FitInParent;
  fitter.aspectRatio = 1;
  ui.UpdateLayout();
  EXPECT_EQ(photo.Get<RectTransform>()->Size(), Vec2(400, 400));
  fitter.aspectMode = AspectMode::EnvelopeParent;
  ui.UpdateLayout();
  EXPECT_EQ(photo.Get<RectTransform>()->Size(), Vec2(800, 800));

  // A 2:1 picture with its aspect kept sits centred in a square, full width and half height.
  auto picture = std::make_shared<ImageData>();
  picture->width = 64;
  picture->height = 32;
  picture->pixels.assign(64 * 32 * 4, 255);
  SceneObject& icon = Element("Icon", nullptr, {0, 0}, {0, 0}, {100, 100}, {100, 100});
  Image& image = icon.Add<Image>();
  image.sprite = Sprite::FromImage(picture);
  image.preserveAspect = true;
  ui.UpdateLayout();
  UiDrawList list;
  ui.BuildDrawList(list);
  ASSERT_EQ(list.Vertices().size(), 6u);
  Vec2 lo{1e9f}, hi{-1e9f};
  for (const UiVertex& v : list.Vertices()) lo = glm::min(lo, v.position), hi = glm::max(hi, v.position);
  EXPECT_EQ(lo, Vec2(50, 75));
  EXPECT_EQ(hi, Vec2(150, 125));
}

}  // namespace
}  // namespace bay::testing
