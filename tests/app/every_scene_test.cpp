// Every registered scene, the debug and look-at scenes too, loads on its own and runs for a few seconds of game time
// without logging an error; the clip strips find every clip they show.

#include <gtest/gtest.h>

#include <string>

#include "app/game_driver.h"
#include "content/scenes/line_up_scenes.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"

namespace bay {
namespace {

TEST(EveryScene, LoadsAndRunsWithoutAnError) {
  RegisterScenes();
  const std::vector<std::string> names = SceneManager::Names();
  ASSERT_GE(names.size(), 10u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    GameDriver driver{{.scene = name}};
    ASSERT_TRUE(driver.Boot());
    driver.Wait(3);
    ASSERT_NE(SceneManager::Active(), nullptr);
  }
}

TEST(EveryScene, TheClipStripPosesEveryClipItShows) {
  RegisterScenes();
  GameDriver driver{{.scene = kClipStripScene}};
  ASSERT_TRUE(driver.Boot());
  driver.Step(1);
  SceneObject* first = SceneObject::Find("Frame0");
  ASSERT_TRUE(first);
  Transform* hand = first->transform.FindDeep("hand.R");
  ASSERT_TRUE(hand);
  for (const char* clip : StripClips()) {
    SCOPED_TRACE(clip);
    EXPECT_TRUE(PoseClipStrip(clip));
  }
  // A punch's first frame already has the fist up, where the idle's hangs at the side.
  ASSERT_TRUE(PoseClipStrip("Idle"));
  const Vec3 resting = hand->Position();
  ASSERT_TRUE(PoseClipStrip("Punch"));
  EXPECT_GT(Distance(hand->Position(), resting), 0.1f);
  EXPECT_FALSE(PoseClipStrip("NoSuchClip"));
}

}  // namespace
}  // namespace bay
