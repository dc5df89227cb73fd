/*
 * Runs wandering animals over a baked floor at 60 frames a second and checks the goals they pick,
 * the swing of their legs and the recovery of agents that are stuck. Run steps the engine and
 * calls a probe after each frame, which lets a test catch a state that lasts a single frame. The
 * stuck checks count whole seconds, so those tests read shortly before and after the fifth.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/navigation/nav_mesh_agent.h"
#include "platform/navigation/navigation.h"
#include "population/animals/animals.h"

namespace bay {
namespace {

constexpr float kFrame = 1.0f / 60.0f;

/// A 40 m square floor with its top at y = 0.
class Animals : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    engine.AddModule(&nav);
    SceneManager::Register("Animals", [](Scene&) {});
    engine.LoadSceneNow("Animals", false);
    const std::vector<NavBuildSource> floor = {NavBuildSource::Box(Vec3(0, -0.5f, 0), Vec3(40, 1, 40))};
    // No agent could find a path without the mesh. A fatal failure in SetUp also keeps the test
    // body from running.
    ASSERT_TRUE(nav.Bake(floor));
  }
  void TearDown() override {
    // nav is declared after engine and so destroyed first; removing it leaves the engine no
    // pointer to a dead module.
    engine.Shutdown();
    engine.RemoveModule(&nav);
  }
  void Run(float seconds, const std::function<void()>& perFrame = {}) {
    for (float t = 0; t < seconds; t += kFrame) {
      engine.Frame(kFrame);
      if (perFrame) perFrame();
    }
  }
  SceneObject& Animal(bool walks) {
    SceneObject& o = SceneObject::Create("Dog");
    auto& agent = o.Add<NavMeshAgent>();
    agent.speed = 2;
    // A standing animal is one whose agent steers but never moves it, like one pressed against a wall.
    agent.updatePosition = walks;
    o.Add<AnimalController>();
    return o;
  }
  Engine engine;
  Navigation nav;
};

TEST_F(Animals, AWanderingAnimalWalksOnAndPicksANewGoalOnArrival) {
  SceneObject& dog = Animal(true);
  Run(0.1f);
  NavMeshAgent& agent = *dog.Get<NavMeshAgent>();
  ASSERT_TRUE(agent.HasPath()) << "a goal at start";
  const Vec3 first = agent.Destination();
  EXPECT_LE(Distance(first, Vec3(0)), 10.5f) << "within its move radius";
  int goals = 1;
  Vec3 last = first;
  int idle = 0, longestIdle = 0;
  // A goal counts as new when the destination jumps by more than 1 cm. The longest gap without a
  // path is kept rather than the total, since each arrival may cost one frame but never two in a
  // row.
  Run(20, [&] {
    if (Distance(agent.Destination(), last) > 0.01f) ++goals, last = agent.Destination();
    idle = agent.HasPath() ? 0 : idle + 1;
    longestIdle = std::max(longestIdle, idle);
  });
  EXPECT_GE(goals, 3) << "it keeps picking goals as it arrives";
  EXPECT_LE(longestIdle, 1) << "a goal reached is replaced on the next frame";
  EXPECT_GT(Distance(dog.transform.Position(), Vec3(0)), 0.5f);
}

// The first 0.1 s moves the readings clear of the checks: at 4.1 s four have raised the counter to
// 4, and by 5.1 s the fifth has chosen a new goal and set it back to 0.
TEST_F(Animals, AnAnimalThatCannotMoveGetsANewGoalAfterFiveSeconds) {
  SceneObject& dog = Animal(false);
  auto& wander = *dog.Get<AnimalController>();
  Run(0.1f);
  const Vec3 first = dog.Get<NavMeshAgent>()->Destination();
  Run(4.0f);
  EXPECT_FLOAT_EQ(wander.timeSinceLastMove, 4) << "four checks without movement";
  EXPECT_LT(Distance(dog.Get<NavMeshAgent>()->Destination(), first), 0.01f);
  Run(1.0f);
  EXPECT_EQ(wander.timeSinceLastMove, 0) << "the fifth check re-targets";
  EXPECT_GT(Distance(dog.Get<NavMeshAgent>()->Destination(), first), 0.01f);
}

TEST_F(Animals, AWanderingAnimalsLegsTrotWhileItWalksAndStandStillWhenItStops) {
  SceneObject& dog = Animal(true);
  auto& gait = dog.Add<AnimalGait>();
  for (int i = 0; i < 4; ++i) gait.legs.emplace_back(&SceneObject::Create("Leg", &dog));
  // Gives the largest tilt of the legs, forwards or backwards. An angle read back as 350 is 10
  // degrees the other way and counts as 10.
  auto swing = [&] {
    float most = 0;
    for (Ref<SceneObject>& leg : gait.legs)
    {
      float x = leg->transform.LocalEulerAngles().x;  // read back in [0, 360)
      most = std::max(most, std::abs(x > 180 ? x - 360 : x));
    }
    return most;
  };
  float walking = 0;
  // The peak over 3 s is kept, because a swinging leg passes through upright and a single sample
  // could catch it there.
  Run(3, [&] { walking = std::max(walking, swing()); });
  EXPECT_GT(walking, 10) << "its legs swing as it walks";
  dog.Get<NavMeshAgent>()->isStopped = true;
  Run(2);
  EXPECT_LT(swing(), 1) << "standing, it stands on straight legs";
}

TEST_F(Animals, AWatchdogPutsAStuckAgentBackAtItsSpotEveryFiveSeconds) {
  SceneObject& o = SceneObject::Create("Stuck");
  o.transform.SetPosition(Vec3(8, 0, 8));
  auto& agent = o.Add<NavMeshAgent>();
  auto& monitor = o.Add<NavMeshAgentMonitor>();
  monitor.newPosition = Vec3(-5, 0, 3);
  Run(4.5f);
  EXPECT_LT(Distance(o.transform.Position(), Vec3(8, 0, 8)), 0.1f);
  Run(1.0f);
  EXPECT_LT(Distance(o.transform.Position(), Vec3(-5, 0, 3)), 0.1f) << "five seconds without a step";
  EXPECT_EQ(monitor.timeSinceLastMove, 0);
  (void)agent;
}

}  // namespace
}  // namespace bay
