/*
 * Records component callbacks as text and compares the sequence with the one the engine should
 * give for loading, disabling, cloning and destroying objects. Recorder writes through a global
 * pointer that the fixture aims at its own log for each test. Loading the "Test" scene runs
 * whatever the test put in `build`, and engine.Frame then moves time on by a fixed step. Timed
 * routines, calls by name and a throwing callback are checked against those same steps.
 */
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "support/log_guard.h"

namespace bay {
namespace {

// Valid only between SetUp and TearDown. A Recorder callback outside that span would write through
// null.
std::vector<std::string>* journal = nullptr;

struct Recorder : Component {
  std::string label;
  Ref<SceneObject> target;
  explicit Recorder(std::string l = "r") : label(std::move(l)) {}
  void OnCreate() { journal->push_back(label + ".create"); }
  void OnEnable() { journal->push_back(label + ".enable"); }
  void OnStart() { journal->push_back(label + ".start"); }
  void OnFrame() { journal->push_back(label + ".frame"); }
  void OnDisable() {
    // A component switched off by itself still has an active owner, while SetActive(false) on the
    // object has already made the hierarchy inactive when this runs, which is how the two cases
    // are told apart.
    journal->push_back(label + (Owner().ActiveInHierarchy() ? ".disable(component)" : ".disable(object)"));
  }
  void OnDestroy() { journal->push_back(label + ".destroy"); }
};

struct Early : Recorder {
  static constexpr int kExecutionOrder = -100;
  Early() : Recorder("early") {}
};

// `step` shows how far the routine got: 1 means waiting on the seconds, 2 waiting for the next
// frame, 3 finished.
struct Waiter : Component {
  int step = 0;
  Routine Run(float seconds) {
    step = 1;
    co_await Seconds(seconds);
    step = 2;
    co_await NextFrame();
    step = 3;
  }
};

class ObjectModel : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    journal = &log;
    SceneManager::Register("Test", [this](Scene&) {
      // Tests that leave `build` empty get an empty scene; calling an empty std::function would
      // throw.
      if (build) build();
    });
  }
  void TearDown() override {
    // Shutdown comes first because components still alive may write their destroy entry through
    // `journal`.
    engine.Shutdown();
    journal = nullptr;
  }
  std::vector<std::string> log;
  std::function<void()> build;
  Engine engine;
};

TEST_F(ObjectModel, CallbackOrderFollowsExecutionOrderAtLoadAndStartWaitsForTheFrame) {
  build = [] {
    SceneObject::Create("a").Add<Recorder>("late");
    SceneObject::Create("b").Add<Early>();
  };
  engine.LoadSceneNow("Test", false);
  // "b" is built second but its lower order puts it first, and each component is enabled right
  // after its own create, before the next one is created. No start appears until a frame runs.
  EXPECT_EQ(log, (std::vector<std::string>{"early.create", "early.enable", "late.create", "late.enable"}));
  log.clear();
  engine.Frame(0.016f);
  EXPECT_EQ(log, (std::vector<std::string>{"early.start", "late.start", "early.frame", "late.frame"}));
}

TEST_F(ObjectModel, DisableTellsObjectFromComponentAndRefsReadNoneAfterDestroy) {
  engine.LoadSceneNow("Test", false);
  SceneObject& o = SceneObject::Create("o");
  auto& r = o.Add<Recorder>();
  Ref<Recorder> ref(r);
  r.SetEnabled(false);
  r.SetEnabled(true);
  o.SetActive(false);
  EXPECT_EQ(log, (std::vector<std::string>{"r.create", "r.enable", "r.disable(component)", "r.enable",
                                           "r.disable(object)"}));
  SceneObject::Destroy(o);
  EXPECT_TRUE(ref);  // destruction waits for the end of the frame
  engine.Frame(0.016f);
  EXPECT_FALSE(ref);
  // A reference to a destroyed component tests false and throws on access instead of reading freed
  // memory.
  EXPECT_THROW(ref->label, NullReferenceError);
}

TEST_F(ObjectModel, InstantiateRemapsInnerReferencesAndKeepsOuterOnes) {
  engine.LoadSceneNow("Test", false);
  SceneObject& outside = SceneObject::Create("outside");
  SceneObject& tmpl = SceneObject::CreateTemplate("Car");
  SceneObject& wheel = SceneObject::CreateTemplate("Wheel", &tmpl);
  auto& inner = tmpl.Add<Recorder>("inner");
  inner.target = &wheel;
  auto& outer = wheel.Add<Recorder>("outer");
  outer.target = &outside;
  EXPECT_TRUE(log.empty());  // templates never run

  SceneObject& copy = Instantiate(tmpl);
  EXPECT_EQ(copy.name, "Car(Clone)");
  auto* copiedInner = copy.Get<Recorder>();
  ASSERT_NE(copiedInner, nullptr);
  // The wheel lies inside the copied tree, so the reference moves to the cloned wheel; `outside`
  // is not part of the tree, so that reference stays as it was.
  EXPECT_EQ(copiedInner->target.Get(), copy.FindChild("Wheel"));
  EXPECT_EQ(copy.FindChild("Wheel")->Get<Recorder>()->target.Get(), &outside);
  EXPECT_EQ(log, (std::vector<std::string>{"inner.create", "inner.enable", "outer.create", "outer.enable"}));
}

TEST_F(ObjectModel, TimedRoutinesStopAtScaleZeroAndEndWhenTheObjectGoesInactive) {
  engine.LoadSceneNow("Test", false);
  SceneObject& o = SceneObject::Create("o");
  auto& w = o.Add<Waiter>();
  w.StartRoutine(w.Run(0.1f));
  // StartRoutine runs the body at once up to its first co_await, so step is 1 before any frame.
  EXPECT_EQ(w.step, 1);
  Time::SetScale(0);
  for (int i = 0; i < 20; ++i) engine.Frame(0.02f);
  EXPECT_EQ(w.step, 1);
  Time::SetScale(1);
  // Six frames of 0.02 s make 0.12 s, just past the 0.1 s wait, which leaves the routine parked at
  // NextFrame with step 2.
  for (int i = 0; i < 6; ++i) engine.Frame(0.02f);
  EXPECT_EQ(w.step, 2);
  o.SetActive(false);
  // Going inactive ends the routine for good: activating the object again doesn't resume it, so
  // step stays 2 and the engine holds no routines.
  o.SetActive(true);
  engine.Frame(0.02f);
  EXPECT_EQ(w.step, 2);
  EXPECT_EQ(engine.RoutineCount(), 0u);
}

TEST_F(ObjectModel, CallsByNameRunWhileInactiveAndOneCancelRemovesAllOfAName) {
  engine.LoadSceneNow("Test", false);
  SceneObject& o = SceneObject::Create("o");
  auto& r = o.Add<Recorder>();
  int a = 0, b = 0;
  r.Invoke("A", 0.05f, [&] { ++a; });
  r.Invoke("A", 0.05f, [&] { ++a; });
  r.Invoke("B", 0.05f, [&] { ++b; });
  r.CancelInvoke("A");
  o.SetActive(false);
  // Five frames make 0.1 s, past the 0.05 s delay, so "B" fires although its object is inactive.
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 1);
}

TEST_F(ObjectModel, ExceptionInACallbackIsLoggedWithThePathAndTheFrameGoesOn) {
  AllowLoggedErrors allow;  // the failing callback is reported
  struct Thrower : Component {
    void OnFrame() { throw std::runtime_error("boom"); }
  };
  engine.LoadSceneNow("Test", false);
  SceneObject& parent = SceneObject::Create("Parent");
  SceneObject::Create("Child", &parent).Add<Thrower>();
  SceneObject::Create("other").Add<Recorder>();
  std::string seen;
  int h = Log::AddListener([&](LogLevel l, std::string_view m) {
    if (l == LogLevel::Error) seen = std::string(m);
  });
  Log::SetEcho(false);
  engine.Frame(0.02f);
  Log::SetEcho(true);
  Log::RemoveListener(h);
  EXPECT_NE(seen.find("Parent/Child"), std::string::npos);
  // The throw in Child must not keep another object's OnFrame from running in the same frame.
  EXPECT_NE(std::find(log.begin(), log.end(), "r.frame"), log.end());
}

}  // namespace
}  // namespace bay
