/*
 * Exercises the respawners against a real pool manager, NPC and item templates and a parent block.
 * Spot builds each respawner while its object is off, so the first spawn happens as it is switched
 * on. The tests then take the object away by returning it to the pool, let time pass with Wait,
 * and see whether an enabling, the passing time or a quest task brings a new one. A death is
 * reported to the EntityManager, and a taking to the PickUpManager, before the return; without
 * such a report the next enabling replaces the object at once.
 */
#include <gtest/gtest.h>

#include "combat/entities/entity_manager.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "missions/engine/qwest.h"
#include "missions/events/game_event_manager.h"
#include "population/npc/base_npc.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime_fixture.h"
#include "vehicles/entry/rewarded_video_check.h"

namespace bay {
namespace {

class Respawners : public RuntimeFixture {
 protected:
  void SetUp() override {
    RuntimeFixture::SetUp();
    // The pool manager is made before any spot, because spots spawn as soon as they are enabled
    // and the tests hand objects back through this pointer.
    pools = &SceneObject::Create("Pools").Add<PoolManager>();
    guard = &SceneObject::CreateTemplate("Guard");
    guard->Add<HumanoidStatusNPC>();
    LinkBrains(guard->Add<BaseNPC>());
    block = &SceneObject::Create("Block");
  }
  /// Gives an NPC template a quiet and a combat brain.
  static void LinkBrains(BaseNPC& npc) {
    SceneObject& simple = SceneObject::CreateTemplate("SimpleBrain");
    simple.Add<BaseControllerNPC>();
    SceneObject& smart = SceneObject::CreateTemplate("SmartBrain");
    smart.Add<SmartHumanoidController>();
    // Both kinds are linked because the first test expects a spawned guard to keep Simple as his
    // quiet type while the Smart brain is the one running.
    npc.Controllers = {{NPCControllerType::Simple, &simple}, {NPCControllerType::Smart, &smart}};
  }
  /// A respawner under the city block with a placeholder child, set up before it wakes.
  template <class R = ObjectRespawner>
  R& Spot(SceneObject* prefab, const Vec3& at, const std::type_identity_t<std::function<void(R&)>>& configure = {}) {
    SceneObject& spot = SceneObject::Create("Spot", block);
    spot.transform.SetPosition(at);
    SceneObject::Create("Placeholder", &spot);
    // Off while the component is added and its fields are filled; the switching on below is then
    // the first enabling, and it already finds the prefab and the settings.
    spot.SetActive(false);
    R& r = spot.Add<R>();
    r.ObjectPrefab = prefab;
    // An empty function leaves the respawner's defaults. The type_identity_t in the signature
    // keeps this argument out of template deduction, so a plain lambda converts to the
    // std::function and R comes from the call or its default.
    if (configure) configure(r);
    spot.SetActive(true);
    return r;
  }
  // Runs frames of 0.25 s until at least the given time has passed: Wait(0.5f) is two frames,
  // Wait(30) is 120, and a time between two quarters is rounded up.
  void Wait(float seconds) {
    for (float t = 0; t < seconds; t += 0.25f) engine.Frame(0.25f);
  }
  /// A mission of one task, active in `events`, whose task reads `taskText`.
  static std::unique_ptr<Qwest> ActiveQuest(GameEventManager& events, const char* name, const char* taskText) {
    // The manager is handed a bare pointer, so the caller has to hold on to the returned quest for
    // as long as frames run against it.
    auto quest = std::make_unique<Qwest>();
    quest->Name = name;
    quest->TasksList.push_back(std::make_unique<BaseTask>());
    quest->TasksList[0]->TaskText = taskText;
    quest->SetCurrentTask(quest->TasksList[0].get());
    events.ActiveQwests.push_back(quest.get());
    return quest;
  }
  // Off and on again with no frame between, so the respawner gets a fresh enabling while no time
  // passes.
  static void Toggle(Component& c) {
    c.Owner().SetActive(false);
    c.Owner().SetActive(true);
  }
  PoolManager* pools = nullptr;
  SceneObject* guard = nullptr;
  SceneObject* block = nullptr;
};

TEST_F(Respawners, TheFirstEnablingSpawnsAtTheSpotUnderTheRespawnersParent) {
  auto& r = Spot(guard, {3, 0, 4}, [](ObjectRespawner& r) { r.SpawnGuardNpc = true; });
  SceneObject* npc = r.ControlledObject();
  ASSERT_NE(npc, nullptr);
  EXPECT_EQ(r.Owner().ChildCount(), 0);  // the placeholder is gone
  // He is a sibling of the spot and not its child, which is why switching the spot off further
  // down does not hide him.
  EXPECT_EQ(npc->Parent(), block);
  EXPECT_EQ(npc->transform.Position(), Vec3(3, 0, 4));
  EXPECT_TRUE(npc->ActiveInHierarchy());
  EXPECT_EQ(npc->Get<BaseNPC>()->QuietControllerType, NPCControllerType::Simple);
  EXPECT_EQ(npc->Get<BaseNPC>()->CurrentControllerType(), NPCControllerType::Smart);
  auto* smart = npc->GetInChildren<SmartHumanoidController>(true);
  ASSERT_NE(smart, nullptr);
  EXPECT_TRUE(smart->IsManiac);
  r.Owner().SetActive(false);
  EXPECT_TRUE(npc->ActiveInHierarchy());  // switching the spot off leaves its guard alone
}

TEST_F(Respawners, AKilledEntityComesBackOnlyAnEnablingAfterTheRespawnTime) {
  auto& r = Spot(guard, {});
  SceneObject* npc = r.ControlledObject();
  // The death has to be reported while the man is still out; the return to the pool alone counts
  // as being sent home, as the last part of this test shows.
  EntityManager::Instance().OnDeath(npc->Get<HumanoidStatusNPC>());
  pools->ReturnToPool(npc);
  EXPECT_EQ(r.ControlledObject(), nullptr);
  // No RespawnTime is set, so the default applies. It has to lie above 30 s and no higher than 61
  // s for the first enabling to bring nobody and the second to bring a man.
  Wait(30);
  Toggle(r);
  EXPECT_EQ(r.ControlledObject(), nullptr);
  Wait(31);
  Toggle(r);
  ASSERT_NE(r.ControlledObject(), nullptr);
  EntityManager::Instance().Register(r.ControlledObject()->Get<HumanoidStatusNPC>());

  // Sent home without being killed: replaced at the next enabling.
  pools->ReturnToPool(r.ControlledObject());
  Toggle(r);
  EXPECT_NE(r.ControlledObject(), nullptr);
}

TEST_F(Respawners, ACollectedItemIsNeverSpawnedAndTheCollectionHearsOfLiveOnes) {
  auto& collections = SceneObject::Create("Collections").Add<CollectionPickUpsManager>();
  SceneObject& item = SceneObject::CreateTemplate("Star");
  item.Add<CollectionPickup>();
  // Marked as taken before the spot wakes, so not even the first enabling brings the star out.
  auto& taken = Spot(&item, {}, [](ObjectRespawner& r) { r.SetIsTaken(true); });
  // The test sets no type: the respawner holds CollectionItem by itself for this prefab, even
  // though it spawned nothing.
  EXPECT_EQ(taken.ObjectType, RespawnedObjectType::CollectionItem);
  EXPECT_EQ(taken.ControlledObject(), nullptr);
  EXPECT_EQ(collections.ObjectOf(taken), nullptr);
  auto& open = Spot(&item, {});
  ASSERT_NE(open.ControlledObject(), nullptr);
  EXPECT_EQ(collections.ObjectOf(open), open.ControlledObject());
}

TEST_F(Respawners, ATakenPickUpWaitsTheRespawnTime) {
  SceneObject& money = SceneObject::CreateTemplate("Money");
  money.Add<PickUp>();
  auto& r = Spot(&money, {}, [](ObjectRespawner& r) {
    r.ObjectType = RespawnedObjectType::Pickup;
    r.RespawnTime = 5;
  });
  // Marked while the respawner still holds the object; after the return to the pool
  // ControlledObject is null and there would be nothing left to mark.
  PickUpManager::Instance().MarkTaken(*r.ControlledObject()->Get<PickUp>());
  pools->ReturnToPool(r.ControlledObject());
  Toggle(r);
  EXPECT_EQ(r.ControlledObject(), nullptr);
  // 22 frames, half a second past the RespawnTime of 5.
  Wait(5.5f);
  Toggle(r);
  EXPECT_NE(r.ControlledObject(), nullptr);
}

// A hero who waits beside a spot sees its pick-up again after the respawn time, also when he left its sector for a
// moment; a killed guard and a spot still switched off wait for the next enabling.
TEST_F(Respawners, ATakenPickUpComesBackWhileItsSpotStaysInAndNothingElseDoes) {
  SceneObject& money = SceneObject::CreateTemplate("Money");
  money.Add<PickUp>();
  auto configure = [](ObjectRespawner& r) {
    r.ObjectType = RespawnedObjectType::Pickup;
    r.RespawnTime = 5;
  };
  auto take = [&](ObjectRespawner& r) {
    PickUpManager::Instance().MarkTaken(*r.ControlledObject()->Get<PickUp>());
    pools->ReturnToPool(r.ControlledObject());
  };
  auto& staying = Spot(&money, {}, configure);
  auto& revisited = Spot(&money, {2, 0, 0}, configure);
  auto& away = Spot(&money, {-2, 0, 0}, configure);
  auto& guarded = Spot(guard, {4, 0, 0}, [](ObjectRespawner& r) { r.RespawnTime = 5; });
  for (ObjectRespawner* r : {&staying, &revisited, &away}) take(*r);
  EntityManager::Instance().OnDeath(guarded.ControlledObject()->Get<HumanoidStatusNPC>());
  pools->ReturnToPool(guarded.ControlledObject());
  // One spot is off only for the first 2 s, the other past the fifth second, so the first is on
  // when its time runs out and the second is not.
  revisited.Owner().SetActive(false);
  away.Owner().SetActive(false);
  // Counted from the taking, the checks fall at 4.5 s and 5.5 s, on either side of the respawn
  // time of 5 s.
  Wait(2);
  revisited.Owner().SetActive(true);
  Wait(2.5f);
  EXPECT_EQ(staying.ControlledObject(), nullptr) << "not before its time";
  EXPECT_EQ(revisited.ControlledObject(), nullptr) << "not before its time";
  Wait(1);
  for (ObjectRespawner* r : {&staying, &revisited}) {
    // The position printed on a failure tells the spots apart: x is 0 for the one that stayed on
    // and 2 for the revisited one.
    ASSERT_NE(r->ControlledObject(), nullptr) << r->Owner().transform.Position().x;
    EXPECT_TRUE(r->ControlledObject()->ActiveInHierarchy());
  }
  EXPECT_EQ(guarded.ControlledObject(), nullptr);
  EXPECT_EQ(away.ControlledObject(), nullptr);
  // The time ran out while this spot was off, so the enabling alone is enough and no frame has to
  // run.
  away.Owner().SetActive(true);
  EXPECT_NE(away.ControlledObject(), nullptr);
}

TEST_F(Respawners, TheGarageSwapsTheVehicleAtOnceAndVehicleMarkersAreSet) {
  SceneObject& car = SceneObject::CreateTemplate("Car");
  SceneObject& van = SceneObject::CreateTemplate("Van");
  auto& r = Spot<ControlableObjectRespawner>(&car, {}, [](ControlableObjectRespawner& r) { r.homeVehicle = true; });
  SceneObject* first = r.GetControlledObject();
  ASSERT_NE(first, nullptr);
  // The car template carries no RewardedVideoCheck, so the one read here was added on the way out
  // of the respawner.
  EXPECT_TRUE(first->Get<RewardedVideoCheck>()->rewardedVideoBool);
  EXPECT_TRUE(first->Get<RewardedVideoCheck>()->homeVehicle);
  // The swap needs neither an enabling nor a frame. Passing None leaves the type to the respawner,
  // which ends up with Entity.
  r.SetNewObject(&van, RespawnedObjectType::None, true);
  EXPECT_FALSE(first->ActiveSelf());
  ASSERT_NE(r.GetControlledObject(), nullptr);
  EXPECT_EQ(pools->PrefabOf(r.GetControlledObject()), &van);
  EXPECT_EQ(r.ObjectType, RespawnedObjectType::Entity);

  // With rewardedVehicle set the flag comes out false, where the home vehicle above has it true.
  auto& paid = Spot(&car, {}, [](ObjectRespawner& r) { r.rewardedVehicle = true; });
  EXPECT_FALSE(paid.ControlledObject()->Get<RewardedVideoCheck>()->rewardedVideoBool);
}

TEST_F(Respawners, ABossComesOutOnceItsTaskIsCurrent) {
  SceneObject& boss = SceneObject::CreateTemplate("Boss");
  boss.Add<HumanoidStatusNPC>().faction = Faction::Boss;
  LinkBrains(boss.Add<BaseNPC>());
  auto& events = SceneObject::Create("Events").Add<GameEventManager>();
  auto& anyTask = Spot<ObjectBossRespawner>(&boss, {});
  auto& named = Spot<ObjectBossRespawner>(&boss, {}, [](ObjectBossRespawner& r) {
    r.QuestName = "Showdown";
    r.TaskName = "Kill the boss";
  });
  engine.Frame(0.02f);
  EXPECT_NE(anyTask.ControlledObject(), nullptr);  // an empty task name matches at the first check
  EXPECT_EQ(named.ControlledObject(), nullptr);
  auto quest = ActiveQuest(events, "Showdown", "Reach the pier");
  Wait(1.5f);
  EXPECT_EQ(named.ControlledObject(), nullptr);
  // A post switched off with its sector brings nobody out where nobody is about; it looks again once back on.
  named.Owner().SetActive(false);
  // The same task object gets a new text: the names are compared as text, so the current task need
  // not change.
  quest->GetCurrentTask()->TaskText = "Kill the boss";
  Wait(1.5f);
  EXPECT_EQ(named.ControlledObject(), nullptr);
  named.Owner().SetActive(true);
  Wait(0.5f);
  EXPECT_NE(named.ControlledObject(), nullptr);
  EXPECT_FALSE(named.IsInvoking(ObjectBossRespawner::kCheckName));
}

TEST_F(Respawners, APostNamingATaskBringsAFallenManBackWhileItRunsThoughItStaysOn) {
  auto& events = SceneObject::Create("Events").Add<GameEventManager>();
  auto& post = Spot(guard, {}, [](ObjectRespawner& r) {
    r.RespawnTime = 10;
    r.QuestName = "Sweep";
    r.TaskName = "Clear the yard";
  });
  ASSERT_NE(post.ControlledObject(), nullptr) << "out at its enabling, as any post";
  SceneObject* npc = post.ControlledObject();
  EntityManager::Instance().OnDeath(npc->Get<HumanoidStatusNPC>());
  pools->ReturnToPool(npc);
  ASSERT_EQ(post.ControlledObject(), nullptr);
  auto quest = ActiveQuest(events, "Sweep", "Reach the yard");
  // 12 s is past the RespawnTime of 10, so from here on only the task's text holds him back.
  Wait(12);
  EXPECT_EQ(post.ControlledObject(), nullptr) << "another task: nobody comes while the post stays on";
  quest->GetCurrentTask()->TaskText = "Clear the yard";
  // No Toggle here: the post has been on throughout and has to notice the task by itself within
  // 1.5 s.
  Wait(1.5f);
  EXPECT_NE(post.ControlledObject(), nullptr) << "the task brings him back";
}

}  // namespace
}  // namespace bay
