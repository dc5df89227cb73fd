/*
 * Checks the geometry helpers, the layer mask test, the copying of transforms and the search that
 * hangs marks on pooled objects. The geometry test needs no engine, while the others run on
 * RuntimeFixture, where scene objects live and time moves by frames or steps. The Search fixture
 * links a pool, a mark manager and a SearchProcess. Its tests adjust the process and spawn objects
 * first, then call Init, step the engine and read the result back from the marks' targets.
 */
#include <gtest/gtest.h>

#include "runtime/utils/extension_methods.h"
#include "runtime/utils/fast_math.h"
#include "runtime/utils/search_process.h"
#include "runtime/utils/utils.h"
#include "runtime_fixture.h"

namespace bay {
namespace {

TEST(FastMathGeometry, SegmentsRectanglesAndLengths) {
  const ScreenRect rect{0, 0, 100, 50};
  EXPECT_TRUE(FastMath::PointInRect({100, 50, 0}, rect));  // edges included
  EXPECT_FALSE(FastMath::PointInRect({100.01f, 10, 0}, rect));
  // From the centre towards the top-right corner's outside: it crosses the right edge first in the test order.
  EXPECT_EQ(FastMath::LineIntersectionRect({50, 25, 0}, {150, 75, 0}, rect), Vec3(100, 50, 0));
  // The segment rises 10 over a run of 200, so it meets x = 100 a quarter of the way along, at y =
  // 25 + 2.5 = 27.5.
  Vec3 right = FastMath::LineIntersectionRect({50, 25, 0}, {250, 35, 0}, rect);
  EXPECT_FLOAT_EQ(right.x, 100);
  EXPECT_FLOAT_EQ(right.y, 27.5f);
  // A segment that lies wholly inside crosses no edge, and the zero vector stands for no crossing.
  EXPECT_EQ(FastMath::LineIntersectionRect({10, 10, 0}, {20, 20, 0}, rect), kVec3Zero);

  // Starts away from zero so that the check below proves a failed call resets the output instead
  // of leaving it alone.
  Vec3 point{1, 1, 1};
  EXPECT_FALSE(FastMath::Intersects({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, point));  // parallel
  EXPECT_EQ(point, kVec3Zero);
  // The crossing is found in x and y at (1, 1), halfway along both segments. Its z is taken from
  // the first one, halfway from 0 to 4, although the second lies at z = 0.
  EXPECT_TRUE(FastMath::Intersects({0, 0, 0}, {2, 2, 4}, {0, 2, 0}, {2, 0, 0}, point));
  EXPECT_EQ(point, Vec3(1, 1, 2));
  EXPECT_FALSE(FastMath::Intersects({0, 0, 0}, {1, 1, 0}, {3, 0, 0}, {2, 1, 0}, point));  // would meet beyond the ends

  EXPECT_EQ(FastMath::SetVectorLength({3, 4, 0}, 10), Vec3(6, 8, 0));
  // A vector this short counts as having no direction, so it becomes zero rather than being
  // stretched to length 10.
  EXPECT_EQ(FastMath::SetVectorLength({0.000005f, 0, 0}, 10), kVec3Zero);
  EXPECT_TRUE(ExtensionMethods::LayerInMask(1 << 8, 8));
  // Layer 40 passes as layer 8 because the shift count wraps at 32: 40 - 32 = 8.
  EXPECT_TRUE(ExtensionMethods::LayerInMask(1 << 8, 40));
  EXPECT_FALSE(ExtensionMethods::LayerInMask(1 << 8, 9));
}

class Utilities : public RuntimeFixture {};

TEST_F(Utilities, CopyTransformsMatchesChildrenByNameWhateverTheirOrder) {
  SceneObject& source = SceneObject::Create("Src");
  SceneObject& hips = SceneObject::Create("Hips", &source);
  SceneObject& spine = SceneObject::Create("Spine", &source);
  SceneObject::Create("Extra", &source).transform.SetLocalPosition({9, 9, 9});
  hips.transform.SetLocalPosition({0, 1, 0});
  spine.transform.SetLocalPosition({0, 2, 0});
  spine.transform.SetLocalScale({2, 2, 2});
  source.transform.SetLocalPosition({5, 0, 0});
  SceneObject& target = SceneObject::Create("Dst");
  // Created in the opposite order to the source's children, so a copy by index would give this one
  // the position of hips.
  SceneObject& tSpine = SceneObject::Create("Spine", &target);
  SceneObject& tHips = SceneObject::Create("Hips", &target);
  Utils::CopyTransforms(source.transform, target.transform);
  EXPECT_EQ(target.transform.LocalPosition(), Vec3(5, 0, 0));
  EXPECT_EQ(tHips.transform.LocalPosition(), Vec3(0, 1, 0));
  EXPECT_EQ(tSpine.transform.LocalPosition(), Vec3(0, 2, 0));
  EXPECT_EQ(tSpine.transform.LocalScale(), Vec3(2, 2, 2));

  ExtensionMethods::DestroyChildrens(target.transform);
  // The count must drop before any frame has run, while the lookup by name below waits for one.
  EXPECT_EQ(target.ChildCount(), 0);
  engine.Frame(0.02f);
  EXPECT_EQ(SceneObject::Find("Hips"), &hips);  // only the source's remains
  EXPECT_EQ(ExtensionMethods::MyGetComponent<Component>(nullptr), nullptr);
}

// The Condition of the search reads wanted and its Preferred reads alone, so a test steers the
// choice by setting these flags on spawned objects.
struct Enemy : Component {
  bool wanted = true;
  bool alone = false;
};

class Search : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    marks = &SceneObject::Create("Marks").Add<UIMarkManager>();
    auto types = std::make_shared<MarkListBase>();
    types->m_Details.push_back(MarkDetails{.markType = "Kill"});
    marks->m_MarksData = types;
    SceneObject::Create("Player").Add<PlayerInteractionsManager>();
    prefab = &SceneObject::CreateTemplate("Enemy");
    prefab->Add<Enemy>();
    SceneObject& o = SceneObject::Create("SearchProcessing_KillTask");
    search = &o.Add<SearchProcessing>();
    process = std::make_shared<SearchProcess<Enemy>>();
    process->Condition = [](const Enemy& e) { return e.wanted; };
    search->process = process;
  }
  // Takes an object from the pool, so the order of the calls is also the order of taking. Objects
  // differ by x alone.
  SceneObject* Spawn(float x) { return pools->GetFromPool(*prefab, {x, 0, 0}, kQuatIdentity); }
  // Lists one entry per mark in mark order, with null for a mark that has no target, so its size
  // is the number of marks.
  std::vector<SceneObject*> Targets() const {
    std::vector<SceneObject*> out;
    for (auto& m : process->Marks()) out.push_back(m->target.Get());
    return out;
  }
  PoolManager* pools = nullptr;
  UIMarkManager* marks = nullptr;
  SceneObject* prefab = nullptr;
  SearchProcessing* search = nullptr;
  std::shared_ptr<SearchProcess<Enemy>> process;
};

TEST_F(Search, MarksGoToTheNearestMatchingObjectsInUseAndFollowReturns) {
  SceneObject* far = Spawn(30);
  SceneObject* near = Spawn(-5);
  SceneObject* middle = Spawn(10);
  // Nearer than the other three but failing the condition, so it must not take the first mark.
  Spawn(1)->Get<Enemy>()->wanted = false;
  search->Init();
  ASSERT_EQ(marks->DynamicMarks().size(), 10u);
  Steps(1);
  std::vector<SceneObject*> expected(10, nullptr);
  expected[0] = near;
  expected[1] = middle;
  expected[2] = far;
  EXPECT_EQ(Targets(), expected);
  pools->ReturnToPool(middle);
  Steps(16);  // the next search, 0.3 s later
  expected = std::vector<SceneObject*>(10, nullptr);
  expected[0] = near;
  expected[1] = far;
  EXPECT_EQ(Targets(), expected);
  SceneObject::DestroyImmediate(search->Owner());
  for (auto& m : marks->DynamicMarks()) EXPECT_EQ(m, nullptr);
}

// While any matching object is preferred, only preferred ones are marked, however near the others; once none is
// left, the others are marked again.
TEST_F(Search, PreferredObjectsAloneAreMarkedWhileThereAreAnyElseTheRest) {
  // Two marks for one preferred match: the second has to stay empty even though near and next pass
  // the condition.
  process->countMarks = 2;
  process->Preferred = [](const Enemy& e) { return e.alone; };
  SceneObject* near = Spawn(2);
  SceneObject* next = Spawn(4);
  SceneObject* far = Spawn(40);
  far->Get<Enemy>()->alone = true;
  SceneObject* unwanted = Spawn(60);
  unwanted->Get<Enemy>()->alone = true;
  unwanted->Get<Enemy>()->wanted = false;  // preferred, but fails the condition: it neither takes a mark nor counts
  search->Init();
  Steps(1);
  EXPECT_EQ(Targets(), (std::vector<SceneObject*>{far, nullptr}));
  pools->ReturnToPool(far);
  Steps(16);
  EXPECT_EQ(Targets(), (std::vector<SceneObject*>{near, next}));
}

// The 200 earlier objects stand at x = 100 to 299 and fill the limit, so the object at 0 is left
// out and the first mark goes to the one at 100.
TEST_F(Search, OnlyTheFirstTwoHundredTakenAreConsidered) {
  for (int i = 0; i < 200; ++i) Spawn(100 + static_cast<float>(i));
  SceneObject* nearest = Spawn(0);  // the 201st taken
  search->Init();
  Steps(1);
  std::vector<SceneObject*> targets = Targets();
  EXPECT_EQ(std::find(targets.begin(), targets.end(), nearest), targets.end());
  EXPECT_EQ(targets[0]->transform.Position().x, 100);
}

}  // namespace
}  // namespace bay
