#include <gtest/gtest.h>

#include "../platform/physics/physics_fixture.h"
#include "camera_input/rig/camera_manager.h"
#include "content/layers.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/physics/layer_names.h"
#include "platform/render/camera.h"
#include "runtime/pools/pool_manager.h"
#include "runtime_fixture.h"
#include "support/log_guard.h"

namespace bay {
namespace {

struct Counter : Component, IInitable {
  int inits = 0, deinits = 0;
  bool activeAtInit = false;
  void Init() override {
    ++inits;
    activeAtInit = Owner().ActiveInHierarchy();
  }
  void DeInit() override { ++deinits; }
};

struct Plain : Component {};

/// Counts its wake-ups, as a sound or an effect that starts whenever its object comes on would.
struct Waker : Component {
  int creates = 0, enables = 0;
  void OnCreate() { ++creates; }
  void OnEnable() { ++enables; }
};

/// An initable whose set-up or reset fails while told to.
struct Faulty : Component, IInitable {
  bool failInit = false, failDeInit = false;
  void Init() override {
    if (failInit) throw std::runtime_error("set-up failed");
  }
  void DeInit() override {
    if (failDeInit) throw std::runtime_error("reset failed");
  }
};

struct Owner : Component {
  std::vector<std::string>* order = nullptr;
  std::string label;
  void Note(SceneObject&) { order->push_back(label); }
  void Throw(SceneObject&) { throw std::runtime_error("callback failed"); }
};

class Pools : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    prefab = &SceneObject::CreateTemplate("Car");
    prefab->Add<Counter>();
    prefab->Add<Plain>();
  }
  SceneObject* Take(const Vec3& at = kVec3Zero) { return pools->GetFromPool(*prefab, at, kQuatIdentity); }
  PoolManager* pools = nullptr;
  SceneObject* prefab = nullptr;
};

TEST_F(Pools, TakeActivatesInitsAndPlacesAndReturnParksUnderTheHolder) {
  SceneObject* car = Take({5, 0, 7});
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->name, "Car(Clone)");
  EXPECT_TRUE(car->ActiveInHierarchy());
  EXPECT_EQ(car->Parent(), nullptr);
  EXPECT_EQ(car->transform.Position(), Vec3(5, 0, 7));
  auto* counter = car->Get<Counter>();
  EXPECT_EQ(counter->inits, 1);
  EXPECT_TRUE(counter->activeAtInit);
  EXPECT_EQ(pools->PrefabOf(car), prefab);
  EXPECT_EQ(pools->ItemInUseCount, 1);
  EXPECT_EQ(pools->GetConfig("Car")->ItemsInUse, 1);

  EXPECT_TRUE(pools->ReturnToPool(car));
  EXPECT_FALSE(car->ActiveSelf());
  EXPECT_EQ(counter->deinits, 1);
  EXPECT_EQ(car->Parent()->name, "Car_Pool");
  EXPECT_EQ(car->transform.Position(), kVec3Zero);
  EXPECT_EQ(pools->ItemInUseCount, 0);
  EXPECT_EQ(pools->PrefabOf(car), nullptr);
  // The warm instance is the next one handed out.
  EXPECT_EQ(Take(), car);
}

// A wreck starts its bang whenever it comes on: an instance only being made must not wake, or the bang would
// start at the world origin and be cut off again at once.
TEST_F(Pools, InstancesMadeAheadWakeFirstWhenTakenAndOnEachTakeAfter) {
  prefab->Add<Waker>();
  pools->InitPoolingPrefab(*prefab, 3);
  pools->FillUpTo(*prefab, 4);
  Steps(40);
  SceneObject* holder = pools->Owner().FindChild("Car_Pool");
  ASSERT_NE(holder, nullptr);
  ASSERT_EQ(holder->transform.ChildCount(), 4);
  for (int i = 0; i < 4; ++i) {
    const Waker* waker = holder->Child(i)->Get<Waker>();
    EXPECT_EQ(waker->creates + waker->enables, 0) << "instance " << i << " woke while it was made";
  }

  SceneObject* car = Take();
  const Waker* waker = car->Get<Waker>();
  EXPECT_EQ(waker->creates, 1);
  EXPECT_EQ(waker->enables, 1);
  EXPECT_TRUE(car->Get<Counter>()->activeAtInit);
  pools->ReturnToPool(car);
  ASSERT_EQ(Take(), car);
  EXPECT_EQ(waker->creates, 1);
  EXPECT_EQ(waker->enables, 2);
}

TEST_F(Pools, AnExistingPoolKeepsItsCountAndACloneIsRefused) {
  pools->InitPoolingPrefab(*prefab, 5);
  Take();
  EXPECT_EQ(pools->VacantCount("Car"), 4);

  SceneObject& clone = Instantiate(*prefab);
  EXPECT_THROW(
      {
        try {
          pools->InitPoolingPrefab(clone, 2);
        } catch (const std::runtime_error& e) {
          EXPECT_STREQ(e.what(), "Prefab based objects are only allowed");
          throw;
        }
      },
      std::runtime_error);
  EXPECT_EQ(pools->GetConfig(clone.name), nullptr);
}

TEST_F(Pools, ASecondLiveTemplateOfAPooledNameIsLoggedOnceAndOneMadeAgainTakesOver) {
  std::vector<std::string> errors;
  int listener = Log::AddListener([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) errors.emplace_back(message);
  });
  {
    AllowLoggedErrors allow;  // the clash is reported
    Take();
    SceneObject& other = SceneObject::CreateTemplate("Car");
    other.Add<Plain>();
    EXPECT_NE(pools->PrefabOf(pools->GetFromPool(other)), &other);  // still the first template's copies
    pools->GetFromPool(other);
    pools->GetFromPool(*prefab);  // the first template itself is no clash
  }
  Log::RemoveListener(listener);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Car"), std::string::npos);

  // Once the first template is gone, one of its name made again is the pool's template, without an error.
  Engine::Current().DestroyNow(*prefab);
  SceneObject& again = SceneObject::CreateTemplate("Car");
  again.Add<Plain>();
  SceneObject* made = nullptr;
  do made = pools->GetFromPool(again);  // the old copies still vacant go out first
  while (made && made->Get<Counter>());
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(pools->PrefabOf(made), &again);
  EXPECT_EQ(made->Get<Counter>(), nullptr);
  EXPECT_EQ(pools->GetConfig("Car")->InitableComponents.size(), 0u);
}

TEST_F(Pools, RefillMakesOnePerTickAndServesRequestsOldestFirst) {
  SceneObject& bike = SceneObject::CreateTemplate("Bike");
  Take();
  Take();  // the pool of 2 is empty now: a request of 3
  pools->GetFromPool(bike);
  pools->GetFromPool(bike);
  ASSERT_EQ(pools->FillRequests().size(), 2u);
  Steps(1);  // both ticks fire on the first step
  EXPECT_EQ(pools->VacantCount("Car"), 1);
  EXPECT_EQ(pools->VacantCount("Bike"), 0);
  Steps(35);  // one refill tick (0.6 s) each
  Steps(35);
  EXPECT_EQ(pools->VacantCount("Car"), 3);
  EXPECT_EQ(pools->VacantCount("Bike"), 0);
  ASSERT_EQ(pools->FillRequests().size(), 1u);
  EXPECT_EQ(pools->FillRequests()[0].pool, "Bike");
  Steps(35);
  EXPECT_EQ(pools->VacantCount("Bike"), 1);
}

TEST_F(Pools, APoolEmptiedAgainWhileItsRefillWaitsIsQueuedOnceAndGetsItsThree) {
  for (int i = 0; i < 7; ++i) ASSERT_NE(Take(), nullptr);  // the pool of 2 empties, then each take makes its own
  ASSERT_EQ(pools->FillRequests().size(), 1u);
  EXPECT_EQ(pools->InstanceCount(), 7);
  Steps(1);
  for (int tick = 0; tick < 5; ++tick) Steps(35);
  EXPECT_EQ(pools->VacantCount("Car"), 3);
  EXPECT_TRUE(pools->FillRequests().empty());
}

// Filling up to a count counts the instances in use with the vacant ones, asks nothing more of a refill queued for
// as many already, and leaves alone a pool that has made as many and one that does not exist.
TEST_F(Pools, FillingUpToACountMakesTheMissingOnesInTheBackground) {
  SceneObject* out = Take();  // the pool of 2, one of them in use
  pools->FillUpTo(*prefab, 5);
  pools->FillUpTo(*prefab, 5);
  ASSERT_EQ(pools->FillRequests().size(), 1u);
  EXPECT_EQ(pools->FillRequests()[0].ToFillCount, 3);
  Steps(1);
  for (int tick = 0; tick < 3; ++tick) Steps(35);
  EXPECT_EQ(pools->VacantCount("Car") + 1, 5);
  EXPECT_TRUE(pools->FillRequests().empty());
  pools->FillUpTo(*prefab, 5);
  pools->FillUpTo(SceneObject::CreateTemplate("Bike"), 5);
  EXPECT_TRUE(pools->FillRequests().empty());
  pools->ReturnToPool(out);
}

// A pool that ran dry before its users were counted (the one-shot sounds in the first seconds) has its refill of
// three queued: filling it up to their count raises that refill, which then makes all that is missing.
TEST_F(Pools, FillingUpToACountRaisesARefillQueuedAlready) {
  SceneObject* out[] = {Take(), Take()};
  ASSERT_EQ(pools->FillRequests().size(), 1u);
  ASSERT_EQ(pools->FillRequests()[0].ToFillCount, PoolManager::kRefillRequestCount);
  pools->FillUpTo(*prefab, 10);
  ASSERT_EQ(pools->FillRequests().size(), 1u);
  EXPECT_EQ(pools->FillRequests()[0].ToFillCount, 8);
  Steps(1);
  for (int tick = 0; tick < 8; ++tick) Steps(35);
  EXPECT_EQ(pools->InstanceCount(), 10);
  EXPECT_TRUE(pools->FillRequests().empty());
  for (SceneObject* o : out) pools->ReturnToPool(o);
}

TEST_F(Pools, APoolThatHasMadeItsMaximumHoldsUpNoOtherRefill) {
  constexpr int kMaximum = PoolManager::kDefaultMaximumCount;
  pools->InitPoolingPrefab(*prefab, kMaximum);
  std::vector<SceneObject*> taken;
  for (int i = 0; i < kMaximum; ++i) taken.push_back(Take());  // the last one queues a refill the cap forbids
  pools->ReturnToPool(taken.back());
  SceneObject& bike = SceneObject::CreateTemplate("Bike");
  pools->GetFromPool(bike);
  pools->GetFromPool(bike);  // a request of 3, behind the car's
  Steps(1);
  Steps(35);
  Steps(35);  // three refill ticks
  EXPECT_EQ(pools->VacantCount("Bike"), 3);
  EXPECT_EQ(pools->VacantCount("Car"), 1);
  EXPECT_TRUE(pools->FillRequests().empty());
}

TEST_F(Pools, AFullPoolWarnsAndYieldsNoneButVacantOnesStillGoOut) {
  pools->InitPoolingPrefab(*prefab, 120);  // an initial count above the cap makes them all
  EXPECT_EQ(pools->VacantCount("Car"), 120);
  std::vector<SceneObject*> taken;
  for (int i = 0; i < 120; ++i) taken.push_back(Take());
  EXPECT_EQ(CountLevel(LogLevel::Warning), 0);  // 120 made in advance are handed out past the cap
  EXPECT_EQ(Take(), nullptr);
  EXPECT_EQ(CountLogged(LogLevel::Warning, "PoolManager: pool, named Car exceed maximum object count 100"), 1);
  for (int i = 0; i < 21; ++i) pools->ReturnToPool(taken[i]);
  EXPECT_NE(Take(), nullptr);
}

TEST_F(Pools, ReturnsOfStrangersAndRepeatsAreTold) {
  SceneObject* car = Take();
  int calls = 0;
  auto& owner = SceneObject::Create("owner").Add<Owner>();
  pools->AddBeforeReturnEvent(car, PoolEventProcessor::PoolEvent::Of(&owner, 1, [&](SceneObject&) { ++calls; }));
  EXPECT_TRUE(pools->ReturnToPool(car));
  EXPECT_TRUE(pools->ReturnToPool(car));  // already in a pool: no second callback
  EXPECT_EQ(calls, 1);
  SceneObject& stranger = SceneObject::Create("stranger");
  EXPECT_FALSE(pools->ReturnToPool(&stranger));
  EXPECT_TRUE(stranger.ActiveSelf());
  EXPECT_FALSE(pools->ReturnToPool(static_cast<SceneObject*>(nullptr)));
  EXPECT_FALSE(pools->AddBeforeReturnEvent(car, PoolEventProcessor::PoolEvent::Of(&owner, 2, [](SceneObject&) {})));
}

TEST_F(Pools, BeforeReturnCallbacksRunLastFirstOnceEachAndSurviveAThrow) {
  AllowLoggedErrors allow;  // the throwing callback is reported
  std::vector<std::string> order;
  auto& a = SceneObject::Create("a").Add<Owner>();
  auto& b = SceneObject::Create("b").Add<Owner>();
  a.order = b.order = &order;
  a.label = "A";
  b.label = "B";
  SceneObject* car = Take();
  using E = PoolEventProcessor::PoolEvent;
  pools->AddBeforeReturnEvent(car, E::Of(&a, &Owner::Note));
  pools->AddBeforeReturnEvent(car, E::Of(&a, &Owner::Throw));
  pools->AddBeforeReturnEvent(car, E::Of(&b, &Owner::Note));
  pools->AddBeforeReturnEvent(car, E::Of(&a, &Owner::Note));  // same target and method: not again
  EXPECT_TRUE(pools->ReturnToPool(car));
  EXPECT_EQ(order, (std::vector<std::string>{"B", "A"}));
  EXPECT_EQ(CountLevel(LogLevel::Error), 1);
  EXPECT_FALSE(car->ActiveSelf());
  order.clear();
  Take();
  pools->ReturnToPool(car);
  EXPECT_TRUE(order.empty());  // callbacks hold for one return only
}

// A component that throws while its object is taken or returned: the caller hears of it, the other components are
// still told, and the object lies in its pool afterwards, ready for the next take.
TEST_F(Pools, ASetUpOrResetThatThrowsStillLeavesTheObjectInItsPool) {
  SceneObject& faultyPrefab = SceneObject::CreateTemplate("Van");
  faultyPrefab.Add<Faulty>();
  faultyPrefab.Add<Counter>();
  pools->InitPoolingPrefab(faultyPrefab, 1);
  const std::string van = "Van";
  struct Case {
    const char* what;
    bool failInit;
  };
  for (const Case c : {Case{"reset", false}, Case{"set-up", true}}) {
    SCOPED_TRACE(c.what);
    SceneObject* taken = pools->GetFromPool(faultyPrefab);
    ASSERT_NE(taken, nullptr);
    taken->Get<Faulty>()->failInit = c.failInit;
    taken->Get<Faulty>()->failDeInit = !c.failInit;
    SceneObject* expected = taken;
    if (c.failInit) {
      ASSERT_TRUE(pools->ReturnToPool(taken));
      EXPECT_THROW(pools->GetFromPool(faultyPrefab), std::runtime_error);
    } else {
      EXPECT_THROW(pools->ReturnToPool(taken), std::runtime_error);
    }
    EXPECT_FALSE(pools->IsInUse(*expected));
    EXPECT_FALSE(expected->ActiveSelf());
    ASSERT_NE(expected->Parent(), nullptr);
    EXPECT_EQ(expected->Parent()->name, "Van_Pool");
    EXPECT_EQ(pools->GetConfig(van)->ItemsInUse, 0);
    EXPECT_EQ(pools->ItemInUseCount, 0);
    EXPECT_EQ(pools->VacantCount(van), 1);
    EXPECT_EQ(expected->Get<Counter>()->deinits, expected->Get<Counter>()->inits);
    std::array<Counter*, 2> buffer{};
    EXPECT_EQ(pools->GetItemInUse<Counter>(std::span<Counter*>(buffer)), 0);
    expected->Get<Faulty>()->failInit = expected->Get<Faulty>()->failDeInit = false;
    EXPECT_EQ(pools->GetFromPool(faultyPrefab), expected);
    ASSERT_TRUE(pools->ReturnToPool(expected));
  }
}

TEST_F(Pools, ADelayedReturnLapsesWhenTheObjectWasReturnedOrKeptMeanwhile) {
  SceneObject* car = Take();
  EXPECT_TRUE(pools->ReturnToPoolWithDelay(car, 1));
  pools->ReturnToPool(car);
  ASSERT_EQ(Take(), car);  // the next user
  for (int i = 0; i < 60; ++i) engine.Frame(0.02f);
  EXPECT_TRUE(car->ActiveSelf());
  EXPECT_TRUE(pools->IsInUse(*car));

  // Taken by the player meanwhile, it stays his.
  EXPECT_TRUE(pools->ReturnToPoolWithDelay(car, 0.5f));
  pools->KeepFromDelayedReturn(*car);
  for (int i = 0; i < 30; ++i) engine.Frame(0.02f);
  EXPECT_TRUE(pools->IsInUse(*car));

  EXPECT_TRUE(pools->ReturnToPoolWithDelay(car, 0.5f));
  for (int i = 0; i < 30; ++i) engine.Frame(0.02f);
  EXPECT_FALSE(pools->IsInUse(*car));
  EXPECT_FALSE(pools->ReturnToPoolWithDelay(car, 0.5f));
}

TEST_F(Pools, ItemsInUseAreListedInOrderOfTakingUpToTheBuffer) {
  std::vector<SceneObject*> taken;
  for (int i = 0; i < 10; ++i) taken.push_back(Take());
  std::array<Counter*, 4> buffer{};
  EXPECT_EQ(pools->GetItemInUse<Counter>(std::span<Counter*>(buffer)), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(buffer[i], taken[i]->Get<Counter>());
}

// Borrowed parts (a vehicle's controller, its guns) sit at their holder's origin whether they came from a pool or,
// in a scene without pools, were copied; going back, a pooled one is parked and a copy is destroyed.
TEST_F(Pools, TakeOrInstantiateSitsAtTheHolderAndGoesBackOrIsDestroyed) {
  SceneObject& holder = SceneObject::Create("Holder");
  holder.transform.SetPosition({3, 1, -2});
  holder.transform.SetRotation(QuatFromEuler(Vec3(0, 90, 0)));
  for (bool withPools : {true, false}) {
    SCOPED_TRACE(withPools ? "pools" : "no pools");
    if (!withPools) {
      SceneObject::DestroyImmediate(pools->Owner());
      pools = nullptr;
    }
    SceneObject& part = TakeFromPoolOrInstantiate(*prefab, holder);
    EXPECT_EQ(part.Parent(), &holder);
    EXPECT_EQ(part.transform.LocalPosition(), kVec3Zero);
    EXPECT_LT(Length(part.transform.Position() - Vec3(3, 1, -2)), 1e-5f);
    EXPECT_LT(Length(part.transform.Forward() - holder.transform.Forward()), 1e-5f);
    EXPECT_EQ(withPools, pools != nullptr && pools->IsInUse(part));
    Ref<SceneObject> kept(&part);
    ReturnToPoolOrDestroy(part);
    Steps(1);
    if (withPools) {
      ASSERT_FALSE(kept.IsNone());
      EXPECT_EQ(part.Parent()->name, "Car_Pool");
      EXPECT_EQ(pools->VacantCount("Car"), 2);
    } else {
      EXPECT_TRUE(kept.IsNone());
    }
  }
}

/// Pools in a world with walls and a camera looking down +z from 10 m back.
class PoolsInSight : public PhysicsFixture {
 protected:
  void SetUp() override {
    PhysicsFixture::SetUp();
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    officer = &SceneObject::CreateTemplate("Officer");
    SceneObject& eye = SceneObject::Create("Eye");
    eye.tag = "MainCamera";
    eye.Add<Camera>();
    eye.transform.SetPosition(Vec3(0, 2, -10));
    LayerNames::Set(layers::kSimpleStaticObject, layers::LayerName(layers::kSimpleStaticObject));
    StaticBox("Building", Vec3(6, 5, 10), Vec3(4, 10, 4)).layer = layers::kSimpleStaticObject;
  }
  void TearDown() override {
    LayerNames::Clear();
    PhysicsFixture::TearDown();
  }
  PoolManager* pools = nullptr;
  SceneObject* officer = nullptr;
  static constexpr Vec3 kInPlainView{0, 0, 10};
  static constexpr Vec3 kBehindTheBuilding{9, 0, 17.5f};
};

// When the stars run out, an officer in the player's plain view is called off and walks away: he goes once a
// building hides him, as one whom a building hides already goes at once, though both stand in the view's cone.
TEST_F(PoolsInSight, OneCalledOffInPlainViewGoesOnceABuildingHidesHimAndOneHiddenAtOnce) {
  for (const Vec3& at : {kInPlainView, kBehindTheBuilding})
    ASSERT_TRUE(CameraManager::IsInCameraFrustrum(at, CameraManager::BodyBounds));
  SceneObject* hidden = pools->GetFromPool(*officer, kBehindTheBuilding, kQuatIdentity);
  EXPECT_TRUE(pools->ReturnToPoolOutOfSight(hidden));
  EXPECT_FALSE(pools->IsInUse(*hidden));

  SceneObject* seen = pools->GetFromPool(*officer, kInPlainView, kQuatIdentity);
  EXPECT_FALSE(pools->ReturnToPoolOutOfSight(seen));
  Steps(100);
  EXPECT_TRUE(pools->IsInUse(*seen)) << "gone before his eyes";
  seen->transform.SetPosition(kBehindTheBuilding);
  Steps(static_cast<int>(PoolManager::kSightRecheck / Time::FixedDelta()) + 2);
  EXPECT_FALSE(pools->IsInUse(*seen)) << "kept behind the building";
}

TEST_F(Pools, TheAccessorThrowsWithoutAManagerAndTheTestAccessorDoesNot) {
  EXPECT_EQ(&PoolManager::Instance(), pools);
  SceneObject::DestroyImmediate(pools->Owner());
  EXPECT_EQ(PoolManager::TryInstance(), nullptr);
  try {
    PoolManager::Instance();
    FAIL();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "PoolManager is not initialized");
  }
}

}  // namespace
}  // namespace bay
