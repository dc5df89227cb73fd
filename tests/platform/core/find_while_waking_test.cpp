/*
 * Checks that a creation callback can already find another object by type, name and tag, although
 * the scene's builder makes that object after the seeker.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"

namespace bay {
namespace {

struct Target : Component {};

struct Seeker : Component {
  // The negative order puts this OnCreate early in the load, yet the target built second must be
  // found, so callbacks have to wait until the builder has returned.
  static constexpr int kExecutionOrder = -100;
  static inline bool foundByType = false, foundByName = false, foundByTag = false;
  void OnCreate() {
    foundByType = SceneObject::FindOfType<Target>() != nullptr;
    foundByName = SceneObject::Find("target") != nullptr;
    foundByTag = SceneObject::FindWithTag("MainCamera") != nullptr;
  }
};

TEST(FindWhileWaking, CreationCallbacksSeeTheSceneBeingLoaded) {
  Time::Reset();
  Engine engine;
  SceneManager::Register("Waking", [](Scene&) {
    SceneObject::Create("seeker").Add<Seeker>();
    SceneObject& target = SceneObject::Create("target");
    target.tag = "MainCamera";
    target.Add<Target>();
  });
  engine.LoadSceneNow("Waking", false);
  EXPECT_TRUE(Seeker::foundByType);
  EXPECT_TRUE(Seeker::foundByName);
  EXPECT_TRUE(Seeker::foundByTag);
  engine.Shutdown();
}

}  // namespace
}  // namespace bay
