// Every registered scene, the debug and look-at scenes too, loads on its own and runs for a few seconds of game time
// without logging an error; the clip strips find every clip they show.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "content/scenes/line_up_scenes.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/render/camera.h"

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

// Figures that lie or fly are long along the row: each keeps clear of the next, and the camera takes them all in.
TEST(EveryScene, TheClipStripKeepsLongFiguresApartAndInThePicture) {
  RegisterScenes();
  GameDriver driver{{.scene = kClipStripScene}};
  ASSERT_TRUE(driver.Boot());
  driver.Step(1);
  Camera* camera = SceneObject::Find("Main Camera")->Get<Camera>();
  ASSERT_TRUE(camera);
  for (const char* clip : {"Idle", "Glide", "Swim", "Fly", "GetUpFromChest"}) {
    SCOPED_TRACE(clip);
    ASSERT_TRUE(PoseClipStrip(clip));
    float lastEnd = -1e9f;
    for (int i = 0; SceneObject* frame = SceneObject::Find(fmt::format("Frame{}", i).c_str()); ++i) {
      float start = 1e9f, end = -1e9f;
      std::vector<const Transform*> bones{frame->transform.FindDeep("metarig")};
      ASSERT_TRUE(bones.front());
      for (size_t b = 0; b < bones.size(); ++b)
        for (const Transform* child : bones[b]->Children()) bones.push_back(child);
      for (const Transform* bone : bones) {
        const Vec3 at = bone->Position();
        start = std::min(start, at.x);
        end = std::max(end, at.x);
        const Vec3 seen = camera->WorldToViewportPoint(at);
        EXPECT_TRUE(seen.x > 0 && seen.x < 1 && seen.y > 0 && seen.y < 1 && seen.z > 0) << "frame " << i;
        // The body reaches past its bones: a hand's fingers, held out towards the camera, are seen wider still.
        constexpr float kOutline = 0.15f;
        for (float side : {-kOutline, kOutline}) {
          const float x = camera->WorldToViewportPoint(at + Vec3(side, 0, -kOutline)).x;
          EXPECT_TRUE(x > 0 && x < 1) << "frame " << i << " outline at " << x;
        }
      }
      EXPECT_GT(start, lastEnd + 0.2f) << "frame " << i << " reaches into the one before";
      lastEnd = end;
    }
  }
}

}  // namespace
}  // namespace bay
