// The HUD tooltip opens towards the screen's centre from the element it describes and hides after its time, which
// runs on real time and restarts with each new description.

#include <gtest/gtest.h>

#include "../runtime/runtime_fixture.h"
#include "hud/values/ui_descriptor.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

class HudTooltip : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    SceneObject& tip = SceneObject::Create("Tooltip");
    tip.Add<RectTransform>().SetSize({400, 80});
    SceneObject& box = SceneObject::Create("Box", &tip);
    box.Add<RectTransform>();
    box.SetActive(false);
    tooltip = &tip.Add<UIDescriptor>();
    tooltip->Container = box.Get<RectTransform>();
    tooltip->DescriptionText = box.Add<Text>();
  }
  RectTransform& Element(Vec2 at) {
    SceneObject& o = SceneObject::Create("Element");
    RectTransform& r = o.Add<RectTransform>();
    r.SetSize({200, 100});
    o.transform.SetPosition({at.x, at.y, 0});
    return r;
  }
  UIDescriptor* tooltip = nullptr;
};

TEST_F(HudTooltip, OpensTowardsTheCentreFromEitherQuarter) {
  struct Case {
    Vec2 element;
    Vec2 offset;  ///< Of the tooltip from the element's centre.
  };
  const Case cases[] = {{{300, 200}, {300, 90}}, {{1600, 900}, {-300, -90}}};
  for (const Case& c : cases) {
    RectTransform& target = Element(c.element);
    tooltip->ShowInfo(target, "Level 2", 3);
    EXPECT_TRUE(tooltip->Showing());
    EXPECT_EQ(tooltip->Owner().Parent(), &target.Owner());
    Vec3 at = tooltip->Owner().transform.Position();
    EXPECT_NEAR(at.x, c.element.x + c.offset.x, 0.01f);
    EXPECT_NEAR(at.y, c.element.y + c.offset.y, 0.01f);
    EXPECT_EQ(tooltip->DescriptionText->text, "Level 2");
  }
}

TEST_F(HudTooltip, HidesAfterItsRealTimeEvenWhilePausedAndANewTextRestartsIt) {
  RectTransform& target = Element({300, 200});
  Time::SetScale(0);
  tooltip->ShowInfo(target, "first", 3);
  Steps(100);  // 2 s
  tooltip->ShowInfo(target, "second", 3);
  Steps(125);  // 2.5 s
  EXPECT_TRUE(tooltip->Showing()) << "the second text has its full time";
  Steps(30);
  EXPECT_FALSE(tooltip->Showing());
  Time::SetScale(1);
}

}  // namespace
}  // namespace bay
