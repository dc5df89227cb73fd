/*
 * Checks where target marks sit on the screen, when they hide and how they are freed, and the
 * geometry that moves a box clear of others. A mark is made from a template view and a type in the
 * marks list; each update projects its target, holds the point inside an inner rectangle and turns
 * an edge pointer when the target is out of view. Some tests call a single update directly, others
 * run whole frames, since hiding and the removal of freed entries happen there. The box tests need
 * no scene at all.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

#include "../runtime/runtime_fixture.h"
#include "hud/marks/keep_clear.h"
#include "hud/marks/ui_mark_manager.h"
#include "platform/render/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

class ScreenMarks : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    SceneObject& cam = SceneObject::Create("View");
    camera = &cam.Add<Camera>();
    SceneObject& layer = SceneObject::Create("Marks");
    layer.Add<RectTransform>();
    marks = &layer.Add<UIMarkManager>();
    marks->m_Camera = *camera;
    marks->m_MarkParent = layer;
    // Two types that differ in hide distance: one hides within 3 units of its target, the other
    // has 0, which switches hiding by distance off.
    auto list = std::make_shared<MarkListBase>();
    MarkDetails kill;
    kill.markType = "Kill";
    kill.hideDistance = 3;
    MarkDetails pickup;
    pickup.markType = "Pickup";
    pickup.hideDistance = 0;
    list->m_Details = {kill, pickup};
    marks->m_MarksData = list;
    SceneObject& sample = SceneObject::CreateTemplate("Mark");
    sample.Add<RectTransform>();
    auto& view = sample.Add<UIMarkViewBase>();
    view.group = sample.Add<CanvasGroup>();
    view.m_Image = sample.Add<Image>();
    // A child of the template, so each copy needs its reference moved to its own child.
    view.m_EdgePointer = SceneObject::Create("EdgePointer", &sample);
    marks->m_Template = view;
  }
  Camera* camera = nullptr;
  UIMarkManager* marks = nullptr;
};

TEST_F(ScreenMarks, SitOnTheTargetOrOnTheInnerRectangleTowardsIt) {
  struct Case {
    const char* what;
    Vec3 target;
    float x, y;
  };
  // The camera at the origin looks along +z; the inner rectangle is 0.1..0.9.
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, 0.5f, 0.5f},
      {"far right, level", {100, 0, 10}, 0.9f, 0.5f},
      {"far up and right, along the diagonal", {1000, 1000 / camera->Aspect(), 10}, 0.9f, 0.9f},
      {"behind and to the left", {-3, 0, -10}, 0.1f, 0.5f},
      {"behind and below the view", {0, -3, -10}, 0.5f, 0.1f},
      {"straight behind the centre", {0, 0, -10}, 0.5f, 0.1f},
  };
  // In the diagonal case the height is divided by the aspect, so the target lies equally far out
  // on both axes of the viewport and meets the rectangle at its corner. Behind the camera a plain
  // perspective division would swap the sides, yet a target on the left must still give 0.1.
  // Straight behind there is no direction to follow, and the bottom edge is taken.
  for (const Case& c : cases) {
    Vec3 v = marks->MarkViewportPoint(c.target, Vec3(0));
    EXPECT_NEAR(v.x, c.x, 1e-3f) << c.what;
    EXPECT_NEAR(v.y, c.y, 1e-3f) << c.what;
    // Depth is dropped, so the point can be used as a flat screen position.
    EXPECT_EQ(v.z, 0) << c.what;
  }
}

// On the edge a mark shows its pointer, turned the way from the middle of the picture to the target (behind the
// view, the mirrored way); over a target in view it shows none.
TEST_F(ScreenMarks, OnTheEdgeAMarkPointsTheWayToItsTarget) {
  struct Case {
    const char* what;
    Vec3 target;
    bool shown;
    float degrees;  ///< Counter-clockwise from screen right.
  };
  const Case cases[] = {
      {"straight ahead", {0, 0, 10}, false, 0},
      {"far right, level", {100, 0, 10}, true, 0},
      {"far up", {0, 100, 10}, true, 90},
      {"behind and to the left", {-3, 0, -10}, true, 180},
      {"behind, below the view: the bottom edge", {0, -3, -10}, true, 270},
      {"straight behind the centre", {0, 0, -10}, true, 270},
  };
  SceneObject& target = SceneObject::Create("Target");
  // "Pickup" never hides by distance, so only the target's direction matters here.
  auto mark = marks->AddDinamicMark(&target, "Pickup");
  SceneObject* pointer = mark->mark->m_EdgePointer.Get();
  ASSERT_NE(pointer, nullptr);
  // Were the reference still the template's, all marks would turn one shared pointer that is not
  // on their own view.
  ASSERT_NE(pointer, marks->m_Template->m_EdgePointer.Get()) << "each view has a pointer of its own";
  for (const Case& c : cases) {
    target.transform.SetPosition(c.target);
    marks->UpdateMarkPosition(*mark);
    EXPECT_EQ(pointer->ActiveSelf(), c.shown) << c.what;
    if (c.shown) {
      // Angles are compared as plain numbers, so straight down is expected as 270 and not as -90.
      EXPECT_NEAR(pointer->transform.LocalEulerAngles().z, c.degrees, 0.5f) << c.what;
    }
  }
}

TEST_F(ScreenMarks, HideNearTheirTargetAndUnderADialog) {
  SceneObject& near = SceneObject::Create("Near");
  SceneObject& far = SceneObject::Create("Far");
  // Both targets stand on the same spot, so only the type's hide distance can make the two marks
  // differ.
  near.transform.SetPosition({0, 0, 2});
  far.transform.SetPosition({0, 0, 2});
  auto kill = marks->AddDinamicMark(&near, "Kill");
  auto pickup = marks->AddDinamicMark(&far, "Pickup");  // Hide distance 0: never hides by distance.
  ASSERT_TRUE(kill->mark && pickup->mark);
  engine.Frame(0.02f);
  // Measured from half a unit in front of the camera, as there is no player.
  EXPECT_TRUE(kill->mark->Hidden());
  EXPECT_FALSE(pickup->mark->Hidden());
  // Less the half unit, the distance goes from 1.5, under the limit of 3, to 4.5, over it.
  near.transform.SetPosition({0, 0, 5});
  engine.Frame(0.02f);
  EXPECT_FALSE(kill->mark->Hidden());

  // Any one of the dialog windows on show hides every mark, which keeps its place.
  SceneObject& question = SceneObject::Create("Question");
  SceneObject& card = SceneObject::Create("Card");
  // The first window in the list is off and the second on, so a check that stopped at the first
  // entry would fail. Later the two change places.
  question.SetActive(false);
  marks->m_DialogWindows = {Ref<SceneObject>(&question), Ref<SceneObject>(&card)};
  const Vec3 at = kill->mark->Owner().transform.Position();
  engine.Frame(0.02f);
  EXPECT_TRUE(kill->mark->Hidden());
  EXPECT_TRUE(pickup->mark->Hidden());
  EXPECT_EQ(kill->mark->Owner().transform.Position(), at);
  card.SetActive(false);
  engine.Frame(0.02f);
  EXPECT_FALSE(kill->mark->Hidden());
  question.SetActive(true);
  engine.Frame(0.02f);
  EXPECT_TRUE(kill->mark->Hidden());
}

TEST_F(ScreenMarks, FreedMarksLeaveAnEmptyEntryUntilTheFrameEnds) {
  SceneObject& t = SceneObject::Create("T");
  auto a = marks->AddDinamicMark(&t, "Kill");
  auto b = marks->AddDinamicMark(&t, "Kill");
  // Taken while the mark still has its view, to see afterwards whether that object was destroyed.
  Ref<SceneObject> view(&a->mark->Owner());
  // The entry becomes null instead of being erased, so `b` keeps its index until the frame closes
  // the gap. The caller's own handle stays valid, but its target is cleared.
  marks->RemoveDinamicMarks(a);
  ASSERT_EQ(marks->DynamicMarks().size(), 2u);
  EXPECT_EQ(marks->DynamicMarks()[0], nullptr);
  EXPECT_EQ(a->target.Get(), nullptr);
  engine.Frame(0.02f);
  ASSERT_EQ(marks->DynamicMarks().size(), 1u);
  EXPECT_EQ(marks->DynamicMarks()[0], b);
  EXPECT_FALSE(view) << "the view is destroyed with the mark";
  // A type missing from the marks list throws, and no half-made entry is left behind.
  EXPECT_THROW(marks->AddDinamicMark(&t, "Teleport"), std::invalid_argument);
  EXPECT_EQ(marks->DynamicMarks().size(), 1u);
}

TEST_F(ScreenMarks, DistanceLabelShowsWholeMetresAndIsWrittenOnChange) {
  SceneObject& o = SceneObject::Create("Static");
  o.Add<RectTransform>();
  auto& view = o.Add<UIMarkView>();
  view.m_DistanceLabel = SceneObject::Create("Label", &o).Add<Text>();
  marks->m_StaticMark.mark = view;
  marks->UpdateMarkDistanceLabel(marks->m_StaticMark, 12.9f);
  EXPECT_EQ(view.m_DistanceLabel->text, "12 M");
  // A value written by hand shows whether the label is set again. 12.9 and 12.2 are both cut to
  // 12, so the text stays; 13.0 changes the whole number and replaces it.
  view.m_DistanceLabel->text = "touched";
  marks->UpdateMarkDistanceLabel(marks->m_StaticMark, 12.2f);
  EXPECT_EQ(view.m_DistanceLabel->text, "touched") << "the same whole number is not rewritten";
  marks->UpdateMarkDistanceLabel(marks->m_StaticMark, 13.0f);
  EXPECT_EQ(view.m_DistanceLabel->text, "13 M");
  // Turning NaN into a whole number is undefined in C++, so it has to be caught before the
  // conversion.
  marks->UpdateMarkDistanceLabel(marks->m_StaticMark, std::nanf(""));
  EXPECT_EQ(view.m_DistanceLabel->text, "0 M") << "an unreadable distance shows as none";
}

TEST(KeepClear, MovesTheBoxTheCheapestWayOffEveryRectangleWithinItsBounds) {
  // A 10 x 10 box at the origin; its pivot is its centre.
  const Rect box{-5, -5, 10, 10};
  // Wide enough never to limit the cases that use it.
  const Rect wide{-50, -50, 100, 100};
  struct Case {
    const char* what;
    std::vector<Rect> keepOut;
    KeepClearRules rules;
    Vec2 offset;
  };
  // The box spans -5 to 5 on both axes. A rectangle starting at x = 2 is left by moving 3 to the
  // left, or 5 with a gap of 2. With a cost of 4 on x those 3 units count 12, so going 8 down
  // wins. In the corner case, going under both needs a bottom at -30, past the bound of -22, so
  // the box goes 7 left of one and 13 down under the other. Bounds of 8 x 8 can't hold a box of
  // 10, which gives no move.
  const Case cases[] = {
      {"clear already", {{20, 0, 10, 10}}, {.bounds = wide}, {0, 0}},
      {"nearest side of one", {{2, -20, 30, 40}}, {.bounds = wide}, {-3, 0}},
      {"with a gap kept", {{2, -20, 30, 40}}, {.bounds = wide, .gap = 2}, {-5, 0}},
      {"sliding costs less than the short way", {{2, -3, 30, 10}}, {.bounds = wide, .cost = {4, 1}}, {0, -8}},
      {"into the corner between two, when the bounds stop a longer way round",
       {{-2, -20, 30, 40}, {-30, -8, 58, 48}},
       {.bounds = {-20, -22, 70, 72}},
       {-7, -13}},
      {"no room inside the bounds", {{-3, -3, 30, 30}}, {.bounds = {-4, -4, 8, 8}}, {0, 0}},
  };
  for (const Case& c : cases) {
    Vec2 d = KeepClearOffset(box, {0, 0}, c.keepOut, c.rules);
    EXPECT_NEAR(d.x, c.offset.x, 1e-4f) << c.what;
    EXPECT_NEAR(d.y, c.offset.y, 1e-4f) << c.what;
  }
}

}  // namespace
}  // namespace bay
