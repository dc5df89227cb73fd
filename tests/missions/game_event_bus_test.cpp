/*
 * Checks how the event bus passes game events to missions and achievements. Three missions and one
 * achievement write to a shared log when they hear an event, so the log shows both who was reached
 * and in what order. The tests raise events through Event() and compare the log, including cases
 * where a handler changes the bus during delivery.
 */
#include <gtest/gtest.h>

#include "missions/achievements/achievement.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"

namespace bay {
namespace {

// A task that logs its mission's name and then runs onEvent, through which a test can change the
// bus in the middle of a delivery.
struct RecordingTask : BaseTask {
  std::vector<std::string>* log = nullptr;
  std::string name;
  std::function<void()> onEvent;
  void GetIntoVehicleEvent(DrivableVehicle*) override {
    log->push_back(name);
    if (onEvent) onEvent();
  }
  void PlayerDeadEvent(DethType type) override { log->push_back(fmt::format("{}:{}", name, int(type))); }
  void GetShopEvent() override { log->push_back(fmt::format("{}:shop", name)); }
};

struct RecordingAchievement : Achievement {
  std::vector<std::string>* log = nullptr;
  void PlayerDeadEvent(DethType type) override { log->push_back(fmt::format("ach:{}", int(type))); }
  void GetShopEvent() override { log->push_back("ach:shop"); }
};

// Loads a scene that holds just the bus and registers "q0", "q1", "q2" and the achievement with
// it. The bus keeps plain pointers to these fixture members, and TearDown shuts the engine down
// while they still exist.
class GameEventBus : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register("BusScene", [](Scene&) { SceneObject::Create("bus").Add<GameEventManager>(); });
    engine.LoadSceneNow("BusScene", false);
    for (int i = 0; i < 3; ++i) {
      auto task = std::make_unique<RecordingTask>();
      task->log = &log;
      task->name = fmt::format("q{}", i);
      // The plain pointer is taken before the move; afterwards the mission owns the task.
      tasks[i] = task.get();
      quests[i].TasksList.push_back(std::move(task));
      quests[i].SetCurrentTask(tasks[i]);
      bus().ActiveQwests.push_back(&quests[i]);
    }
    achievement.log = &log;
    bus().activeAchievements.push_back(&achievement);
  }
  void TearDown() override { engine.Shutdown(); }
  GameEventManager& bus() { return GameEventManager::Instance(); }
  Engine engine;
  Qwest quests[3];
  RecordingTask* tasks[3] = {};
  RecordingAchievement achievement;
  std::vector<std::string> log;
};

TEST_F(GameEventBus, TimedMissionAloneHearsEventsAndSnapshotsSurviveChangesDuringDelivery) {
  bus().CurrentTimeQwest = &quests[1];
  bus().Event().GetIntoVehicleEvent(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"q1"}));
  log.clear();
  // Cancelling the timed mission while it handles the event lets the later missions of the snapshot hear it.
  tasks[1]->onEvent = [this] { bus().CurrentTimeQwest = nullptr; };
  bus().Event().GetIntoVehicleEvent(nullptr);
  // "q0" was passed over while the timed mission was still set, and it is not visited again. "q2"
  // is reached after the change, so the timed mission is looked up anew for each one.
  EXPECT_EQ(log, (std::vector<std::string>{"q1", "q2"}));
  log.clear();
  // A mission removed by an earlier handler still hears the event delivered over the snapshot.
  tasks[1]->onEvent = nullptr;
  tasks[0]->onEvent = [this] { bus().ActiveQwests.pop_back(); };
  bus().Event().GetIntoVehicleEvent(nullptr);
  EXPECT_EQ(log, (std::vector<std::string>{"q0", "q1", "q2"}));
}

TEST_F(GameEventBus, RoutesEachEventToItsSides) {
  bus().Event().PlayerDeadEvent(DethType::Explosion);
  bus().Event().GetShopEvent();
  // The achievement receives Explosion as 3 while the missions receive 0, and missions come first.
  // The shop event reaches the achievement alone.
  EXPECT_EQ(log, (std::vector<std::string>{"q0:0", "q1:0", "q2:0", "ach:3", "ach:shop"}));
}

// Uses no fixture, so no scene has created a manager. FAIL is reached if Instance returns instead
// of throwing.
TEST(GameEventBusMissing, AccessorNamesTheMissingManager) {
  Engine engine;
  try {
    GameEventManager::Instance();
    FAIL();
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "GameEventManager is not initialized");
  }
}

}  // namespace
}  // namespace bay
