/*
 * Checks that a bar floating in the world follows a CharacterStat. The stat is tied to its display
 * through StatDisplay, so a call to Set reaches the bar at once, with no frame in between. One
 * step has to run before the first check, as the bar finds its camera and children when it starts.
 */
#include "player/stats/world_stat_bar.h"

#include "../combat/combat_fixture.h"
#include "platform/render/world_text.h"
#include "player/stats/character_stat.h"

namespace bay {
namespace {

using WorldStatBarTest = CombatFixture;

TEST_F(WorldStatBarTest, ShowsOnlyWhileHurtAndAliveWithTheFillShrunkAndFacesTheCamera) {
  SceneObject& camera = SceneObject::Create("Camera");
  camera.tag = "MainCamera";
  camera.transform.SetRotation(QuatFromEuler(Vec3(10, 135, 0)));
  SceneObject& bar = SceneObject::Create("Bar");
  SceneObject& back = SceneObject::Create("Back", &bar);
  SceneObject& fill = SceneObject::Create("Fill", &bar);
  fill.transform.SetLocalScale(Vec3(1, 2, 3));
  auto& label = SceneObject::Create("Label", &bar).Add<WorldText>();
  auto& display = bar.Add<WorldStatBar>();
  display.SpriteFrontTrf = &fill;
  CharacterStat health("Health", 100, 0);
  health.StatDisplay = &display;
  health.Setup();
  Steps(1);  // the bar starts: it finds the camera and its two children
  EXPECT_FALSE(back.ActiveSelf()) << "full health shows no bar";

  // The label rounds while the fill does not: 37.6 reads 38/100 but scales to 0.376. Full and zero
  // both hide the bar, and 99 comes last to prove that a hidden bar returns.
  struct Case {
    float value;
    bool shown;
    const char* text;
  } cases[] = {{37.6f, true, "38/100"}, {100, false, ""}, {0, false, ""}, {99, true, "99/100"}};
  for (const Case& c : cases) {
    health.Set(c.value);
    EXPECT_EQ(back.ActiveSelf(), c.shown) << c.value;
    EXPECT_EQ(fill.ActiveSelf(), c.shown) << c.value;
    if (!c.shown) continue;
    EXPECT_NEAR(fill.transform.LocalScale().x, c.value / 100, 1e-5f) << c.value;
    EXPECT_EQ(fill.transform.LocalScale().z, 3) << "only the horizontal scale follows the value";
    EXPECT_EQ(label.GetText(), c.text) << "the percent, found among the children";
    EXPECT_NEAR(Dot(bar.transform.Forward(), camera.transform.Forward()), 1, 1e-4f) << "turned to the camera";
  }
}

}  // namespace
}  // namespace bay
