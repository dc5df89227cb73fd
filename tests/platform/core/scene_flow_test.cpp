#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/event.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "support/log_guard.h"

namespace bay {
namespace {

std::vector<std::string>* journal = nullptr;

struct Marker : Component {
  std::string label;
  explicit Marker(std::string l = "m") : label(std::move(l)) {}
  void OnEnable() { journal->push_back(label + ".enable"); }
  void OnStart() { journal->push_back(label + ".start"); }
  void OnDestroy() { journal->push_back(label + ".destroy"); }
};

/// A manager reached through a static instance, as game singletons are.
struct Manager : Component {
  static inline Ref<Manager> instance;
  void OnCreate() { instance = this; }
};

class SceneFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    journal = &log;
    SceneManager::Register("First", [](Scene&) {
      SceneObject::Create("a").Add<Marker>("first");
      SceneObject::Create("manager").Add<Manager>();
    });
    SceneManager::Register("Second", [](Scene&) { SceneObject::Create("b").Add<Marker>("second"); });
    SceneManager::Register("Overlay", [](Scene&) { SceneObject::Create("c").Add<Marker>("overlay"); });
    loaded = SceneManager::sceneLoaded.Count();
    unloadedHandle = 0;
    SceneManager::sceneLoaded.Add(nullptr, 77, [this](Scene& s) { log.push_back("loaded " + s.Name()); });
    SceneManager::sceneUnloaded.Add(nullptr, 77, [this](Scene& s) { log.push_back("unloaded " + s.Name()); });
  }
  void TearDown() override {
    engine.Shutdown();
    SceneManager::sceneLoaded.Remove(nullptr, 77);
    SceneManager::sceneUnloaded.Remove(nullptr, 77);
    journal = nullptr;
  }
  std::vector<std::string> log;
  size_t loaded = 0;
  int unloadedHandle = 0;
  Engine engine;
};

TEST_F(SceneFlow, SwitchDestroysOldThenNotifiesThenBuildsNewAndStartsNextFrame) {
  engine.LoadSceneNow("First", false);
  engine.Frame(0.02f);
  SceneObject& kept = SceneObject::Create("kept");
  kept.Add<Marker>("kept");
  SceneManager::KeepAcrossLoads(kept);
  engine.Frame(0.02f);
  log.clear();
  ASSERT_TRUE(SceneManager::Load("Second"));
  engine.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"first.destroy", "unloaded First", "second.enable", "loaded Second"}));
  EXPECT_FALSE(Manager::instance);  // a dead manager reads as none in a static
  log.clear();
  engine.Frame(0.02f);
  EXPECT_EQ(log, (std::vector<std::string>{"second.start"}));
  EXPECT_NE(SceneObject::Find("kept"), nullptr);
}

TEST_F(SceneFlow, HeldBackLoadWaitsAtNinetyPercentAndAdditiveLoadKeepsTheScene) {
  engine.LoadSceneNow("First", false);
  auto load = SceneManager::LoadAsync("Second");
  ASSERT_TRUE(load);
  load->allowActivation = false;
  for (int i = 0; i < 5; ++i) engine.Frame(0.02f);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_NE(SceneObject::Find("a"), nullptr);
  load->allowActivation = true;
  engine.Frame(0.02f);
  EXPECT_TRUE(load->done);
  EXPECT_EQ(SceneObject::Find("a"), nullptr);
  SceneManager::Load("Overlay", true);
  engine.Frame(0.02f);
  EXPECT_NE(SceneObject::Find("b"), nullptr);
  EXPECT_NE(SceneObject::Find("c"), nullptr);
  EXPECT_EQ(SceneManager::Active()->Name(), "Second");
}

TEST_F(SceneFlow, UnknownSceneNamesTheValidOnes) {
  AllowLoggedErrors allow;  // the unknown scene is reported
  std::string seen;
  int h = Log::AddListener([&](LogLevel, std::string_view m) { seen = std::string(m); });
  Log::SetEcho(false);
  EXPECT_FALSE(SceneManager::Load("Nowhere"));
  Log::SetEcho(true);
  Log::RemoveListener(h);
  EXPECT_NE(seen.find("First, Second, Overlay"), std::string::npos);
}

// A scene's builder makes its templates each time it runs: a reload replaces them instead of adding a second set,
// while a template made in play stays, and so does another scene's.
TEST_F(SceneFlow, ReloadingASceneReplacesTheTemplatesItsBuildMade) {
  static Ref<SceneObject> made;
  SceneManager::Register("WithTemplates", [](Scene&) {
    made = &SceneObject::CreateTemplate("Car");
    SceneObject::CreateTemplate("Wheel", made.Get());
    SceneObject::Create("user");
  });
  SceneManager::Register("OtherWithTemplate", [](Scene&) { SceneObject::CreateTemplate("Boat"); });
  auto templates = [&] { return engine.TemplateScene().Roots().size(); };
  engine.LoadSceneNow("OtherWithTemplate", true);
  engine.LoadSceneNow("WithTemplates", true);
  Ref<SceneObject> first = made;
  SceneObject& inPlay = SceneObject::CreateTemplate("Rocket");
  Ref<SceneObject> kept = &inPlay;
  const size_t before = templates();
  const size_t objects = ObjectRegistry::LiveCount();
  engine.LoadSceneNow("WithTemplates", false);
  EXPECT_FALSE(first) << "the earlier build's template is gone";
  EXPECT_TRUE(made) << "the new build made its own";
  EXPECT_EQ(made->transform.ChildCount(), 1);
  EXPECT_TRUE(kept) << "a template made in play stays";
  EXPECT_EQ(templates(), before);
  EXPECT_LE(ObjectRegistry::LiveCount(), objects) << "nothing piles up";
}

// Aliases take no build index, so a loaded scene's index is its place among scenes; a build order puts the named
// scenes first, ahead of one registered earlier, and leaves the rest in their order.
TEST_F(SceneFlow, BuildIndicesCountScenesOnlyAndABuildOrderPutsTheNamedOnesFirst) {
  const std::vector<std::string> before = SceneManager::Names();
  SceneManager::RegisterAlias("SecondAgain", "Second");
  const int second = SceneManager::BuildIndexOf("Second");
  ASSERT_GE(second, 0);
  EXPECT_EQ(SceneManager::BuildIndexOf("SecondAgain"), -1);
  EXPECT_EQ(SceneManager::NameAt(second), "Second");
  EXPECT_EQ(SceneManager::NameAt(SceneManager::Count()), "") << "past the last scene";
  engine.LoadSceneNow("SecondAgain", false);
  ASSERT_NE(SceneManager::Active(), nullptr);
  EXPECT_EQ(SceneManager::Active()->BuildIndex(), second);

  SceneManager::SetBuildOrder({"Overlay", "NoSuchScene", "First"});
  EXPECT_EQ(SceneManager::NameAt(0), "Overlay");
  EXPECT_EQ(SceneManager::NameAt(1), "First");
  EXPECT_GT(SceneManager::BuildIndexOf("Second"), 1);
  SceneManager::SetBuildOrder(before);  // the other tests of this process see the table as it was
  EXPECT_EQ(SceneManager::Names().front(), before.front());
}

// A game that has shut down hands its slots out again lowest first, as a fresh process does, whatever order they
// were freed in; an id from before the rewind never reads the new object in its slot.
TEST(ObjectRegistryTest, AfterARewindSlotsComeLowestFirstAndOldIdsStayNone) {
  std::vector<ObjectId> first;
  for (int i = 0; i < 5; ++i) first.push_back(ObjectRegistry::Reserve());
  for (int i : {3, 0, 4, 1, 2}) ObjectRegistry::Release(first[static_cast<size_t>(i)]);
  ObjectRegistry::Rewind();
  std::vector<ObjectId> again;
  for (int i = 0; i < 5; ++i) again.push_back(ObjectRegistry::Reserve());
  for (size_t i = 1; i < again.size(); ++i) EXPECT_LT(again[i - 1].slot, again[i].slot);
  for (const ObjectId& old : first)
    for (const ObjectId& now : again) EXPECT_FALSE(old == now);
  for (const ObjectId& id : again) ObjectRegistry::Release(id);
}

TEST(EventTest, RaisesOverACopyRemovesByIdentityAndSkipsDestroyedOwners) {
  Engine engine;
  SceneManager::Register("EventScene", [](Scene&) {});
  engine.LoadSceneNow("EventScene", false);
  struct Listener : Component {
    int calls = 0;
    Event<int>* source = nullptr;
    void Hear(int v) {
      calls += v;
      source->Remove(this, &Listener::Hear);  // removing itself during the raise is safe
    }
  };
  Event<int> event;
  auto& a = SceneObject::Create("a").Add<Listener>();
  auto& b = SceneObject::Create("b").Add<Listener>();
  a.source = b.source = &event;
  event.Add(&a, &Listener::Hear);
  event.Add(&b, &Listener::Hear);
  EXPECT_TRUE(event.Contains(&a, &Listener::Hear));
  SceneObject::DestroyImmediate(b.Owner());
  event.Raise(2);
  EXPECT_EQ(a.calls, 2);
  event.Raise(2);
  EXPECT_EQ(a.calls, 2);
  EXPECT_EQ(event.Count(), 1u);  // the destroyed owner's listener stays but is silent
}

}  // namespace
}  // namespace bay
