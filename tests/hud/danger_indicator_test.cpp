/*
 * Tests the pulsing danger warning: which line it shows, how its panel fades between full and zero
 * alpha, and what a pause or hiding it midway does to the fade. The fade lives in the panel's
 * image and moves only when Frames advances it, which happens only while the panel is shown. Tests
 * therefore pass time through Frames and then read the image's alpha.
 */
#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "hud/values/danger_indicator.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

class Danger : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    SceneObject& root = SceneObject::Create("Hud");
    panel = &SceneObject::Create("DangerPanel", &root);
    panel->Add<RectTransform>();
    image = &panel->Add<Image>();
    text = &SceneObject::Create("Line", panel).Add<Text>();
    warning = &root.Add<DangerIndicator>();
    warning->Panel = *panel;
    warning->Text = *text;
    // The panel starts hidden, and one frame runs so that the warning is set up before the first
    // Activate.
    panel->SetActive(false);
    Frames(1);
  }
  /// Frames of 0.1 s; the UI module's fade pass runs for the shown panel, as the host does.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // The engine's frame comes first, so the fade advances by the time of this frame and not of
      // the one before.
      engine.Frame(0.1f);
      if (panel->ActiveInHierarchy()) image->AdvanceFades(Time::Delta(), Time::UnscaledDelta());
    }
  }
  SceneObject* panel = nullptr;
  Image* image = nullptr;
  Text* text = nullptr;
  DangerIndicator* warning = nullptr;
};

TEST_F(Danger, KeepsTheFirstLineUntilHiddenAndPulsesOnGameTime) {
  warning->Activate("You are drowning.");
  warning->Activate("You are too hight. Сome down!");
  EXPECT_EQ(text->text, "You are drowning.");
  Frames(6);
  EXPECT_NEAR(image->Alpha(), 0.5f, 0.11f) << "heading down from full";
  Time::SetScale(0);
  float held = image->Alpha();
  Frames(5);
  EXPECT_FLOAT_EQ(image->Alpha(), held) << "the pulse stands still while paused";
  Time::SetScale(1);
  // Returns the lowest or highest alpha met on the way. The pulse turns around within these
  // frames, so the last value alone would miss the bound.
  auto extreme = [&](int frames, bool low) {
    float e = image->Alpha();
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      e = low ? std::min(e, image->Alpha()) : std::max(e, image->Alpha());
    }
    return e;
  };
  EXPECT_LE(extreme(9, true), 0.01f) << "down to the lower bound";
  EXPECT_GE(extreme(13, false), 0.99f) << "and back up";
  warning->Deactivate();
  warning->Activate("You are too hight. Сome down!");
  EXPECT_EQ(text->text, "You are too hight. Сome down!");
}

// A fade cut short by hiding the panel stays pending in the graphic and goes on when the panel shows again.
TEST_F(Danger, FadeCutByHidingGoesOnWhenShownAgain) {
  warning->Activate("You are drowning.");
  Frames(5);
  warning->Deactivate();
  Frames(20);  // The hidden panel's fade stands still.
  float cut = image->Alpha();
  // Makes sure the fade was cut between its ends; at either bound there would be no pending fade
  // to resume.
  ASSERT_GT(cut, 0.05f);
  ASSERT_LT(cut, 0.95f);
  warning->Activate("You are drowning.");
  // Three seconds let the pending fade finish; the lowest alpha over the next 2.5 s then tells
  // whether the pulse still swings.
  Frames(30);
  float lowest = 1;
  for (int i = 0; i < 25; ++i) {
    Frames(1);
    lowest = std::min(lowest, image->Alpha());
  }
  EXPECT_LE(lowest, 0.11f) << "the warning pulses again instead of freezing at " << cut;
}

}  // namespace
}  // namespace bay
