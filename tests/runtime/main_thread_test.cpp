/*
 * Checks the queue that carries work from other code and threads to the engine's frame, and the
 * singleton base class. Actions posted with Run wait until engine.Frame drains them in order, up
 * to a limit per frame, so results may be read only after a frame. The singleton tests turn on the
 * order in which creation steps run while a scene wakes.
 */
#include <gtest/gtest.h>

#include <thread>

#include "runtime/threading/generic_singleton_class.h"
#include "runtime/threading/main_thread_executer.h"
#include "runtime_fixture.h"
#include "support/log_guard.h"

namespace bay {
namespace {

class MainThread : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    executer = &SceneObject::Create("MainThreadExecuter").Add<MainThreadExecuter>();
  }
  MainThreadExecuter* executer = nullptr;
};

TEST_F(MainThread, ActionsRunAtMostFivePerFrameInPostingOrder) {
  std::vector<int> ran;
  std::vector<size_t> perFrame;
  // i is captured by value because the action runs in a later frame, when the loop variable is
  // gone.
  for (int i = 0; i < 12; ++i) executer->Run([&ran, i] { ran.push_back(i); });
  for (int f = 0; f < 3; ++f) {
    size_t before = ran.size();
    engine.Frame(0.016f);
    perFrame.push_back(ran.size() - before);
  }
  EXPECT_EQ(perFrame, (std::vector<size_t>{5, 5, 2}));
  for (int i = 0; i < 12; ++i) EXPECT_EQ(ran[i], i);
}

TEST_F(MainThread, AnActionMayPostAndAThrowEndsOnlyThatFramesDraining) {
  AllowLoggedErrors allow;  // the throwing action is reported
  std::vector<std::string> ran;
  executer->Run([&] {
    ran.push_back("a");
    // Posted while the queue is being drained, this goes to the end and still runs in the same
    // frame, since three actions are below the limit of five.
    executer->Run([&] { ran.push_back("posted"); });
  });
  executer->Run([&] { ran.push_back("b"); });
  engine.Frame(0.016f);
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "posted"}));

  ran.clear();
  executer->Run([] { throw std::runtime_error("action failed"); });
  executer->Run([&] { ran.push_back("after"); });
  engine.Frame(0.016f);
  EXPECT_TRUE(ran.empty());
  EXPECT_EQ(CountLevel(LogLevel::Error), 1);
  // The throwing action has left the queue, so this frame carries on with the next one instead of
  // throwing again.
  engine.Frame(0.016f);
  EXPECT_EQ(ran, (std::vector<std::string>{"after"}));
}

TEST_F(MainThread, PostsFromOtherThreadsAllArriveInEachThreadsOrder) {
  constexpr int kPerThread = 500;
  std::vector<std::pair<int, int>> ran;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([this, t, &ran] {
      for (int i = 0; i < kPerThread; ++i) executer->Run([&ran, t, i] { ran.emplace_back(t, i); });
    });
  // Joined before the first frame: the threads only post, and ran is touched by the main thread
  // alone, so it needs no lock.
  for (auto& th : threads) th.join();
  // 4 x 500 = 2000 actions then take exactly two frames.
  executer->RunsPerFrame = 1000;
  engine.Frame(0.016f);
  engine.Frame(0.016f);
  ASSERT_EQ(ran.size(), 4u * kPerThread);
  std::array<int, 4> next{};
  // Threads may interleave freely, but each one's own numbers must come as 0, 1, 2 and so on.
  for (auto [t, i] : ran) EXPECT_EQ(i, next[t]++);
}

TEST_F(MainThread, ASecondExecuterDestroysItselfAndSurvivesNothing) {
  Ref<SceneObject> second = SceneObject::Create("Again");
  second->Add<MainThreadExecuter>();
  engine.Frame(0.016f);
  EXPECT_TRUE(second.IsNone());
  EXPECT_EQ(MainThreadExecuter::Instance(), executer);
  SceneManager::Register("Next", [](Scene&) {});
  engine.LoadSceneNow("Next", false);
  EXPECT_EQ(MainThreadExecuter::Instance(), executer);  // kept across the load
}

struct Service : GenericSingletonClass<Service> {
  static inline int created = 0;
  void OnCreate() {
    // Counts only the copy that is accepted as the singleton; one that gives way is not counted.
    if (OnCreateSingleton()) ++created;
  }
};

/// Reaches the service while the scene is still waking, before the service's own creation step.
struct EarlyCaller : Component {
  // Lower numbers wake earlier, which puts this component's creation step ahead of the service's.
  static constexpr int kExecutionOrder = -5000;
  static inline Service* seen = nullptr;
  void OnCreate() { seen = &Service::Instance(); }
};

TEST_F(MainThread, TheSingletonIsFoundOrMadeOnceAndAnEarlyFindGivesWay) {
  Service::created = 0;
  Service& made = Service::Instance();
  EXPECT_EQ(made.Owner().name, "Service");
  EXPECT_EQ(&Service::Instance(), &made);
  EXPECT_EQ(Service::created, 1);
  // Removed at once, so that the scene below starts with no registered service.
  SceneObject::DestroyImmediate(made.Owner());

  SceneManager::Register("Services", [](Scene&) {
    SceneObject::Create("Caller").Add<EarlyCaller>();
    SceneObject::Create("Placed").Add<Service>();
  });
  engine.LoadSceneNow("Services", false);
  // The early caller registered the placed copy before its creation step, so that copy gave way.
  ASSERT_NE(EarlyCaller::seen, nullptr);
  // Reading through seen is valid only because no frame has run since the load: the object is
  // marked for destruction but still exists. Instance() must already pass it over and make a new
  // one.
  EXPECT_EQ(EarlyCaller::seen->Owner().name, "Placed");
  EXPECT_TRUE(EarlyCaller::seen->Owner().IsPendingDestroy());
  Service& next = Service::Instance();
  EXPECT_NE(&next, EarlyCaller::seen);
  EXPECT_EQ(next.Owner().name, "Service");
  EXPECT_EQ(&Service::Instance(), &next);
}

}  // namespace
}  // namespace bay
