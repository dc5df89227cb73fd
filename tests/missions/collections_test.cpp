/*
 * Tests sets of collectable items: counting them per type, paying a set's reward, and keeping the
 * taken flags across relaunches, scene reloads and interrupted saves. Each spot is an
 * ObjectRespawner under one container, and the manager keeps one flag per spot, in the order the
 * spots were created. Taking a spot's object sets its flag and moves the matching achievement
 * forward. The last test builds its own city, to show that spots put away by the stash still
 * count.
 */
#include <gtest/gtest.h>

#include <memory>
#include <span>

#include "mission_fixture.h"
#include "missions/achievements/achievement_kinds.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/sectors/sector_manager.h"
#include "runtime/sectors/stash_manager.h"

namespace bay {
namespace {

using Types = CollectionPickUpsManager::CollectionTypes;

class Collections : public MissionFixture {
 protected:
  // Builds three rope spots and one biceps spot, so indexes 0 to 2 are rope and 3 is biceps in
  // both the spots vector and the stored flags.
  void BuildScene() override {
    MissionFixture::BuildScene();
    collections = &SceneObject::Create("Collections").Add<CollectionPickUpsManager>();
    SceneObject& container = SceneObject::Create("Items");
    collections->collectionsContainer = container;
    SceneObject& rope = SceneObject::CreateTemplate("RopeItem");
    rope.Add<CollectionPickup>().CollectionType = Types::Rope;
    SceneObject& biceps = SceneObject::CreateTemplate("BicepsItem");
    biceps.Add<CollectionPickup>().CollectionType = Types::Biceps;
    // The same fixture builds its scene more than once, as the reload test does, and pointers from
    // the earlier scene must not stay in the list.
    spots.clear();
    for (SceneObject* prefab : {&rope, &rope, &rope, &biceps}) {
      SceneObject& spot = SceneObject::Create("Spot", &container);
      // The spot is switched off while the respawner is added, so that the component has its
      // prefab before it first becomes active.
      spot.SetActive(false);
      spot.Add<ObjectRespawner>().ObjectPrefab = prefab;
      spot.SetActive(true);
      spots.push_back(spot.Get<ObjectRespawner>());
    }
    rope_ = &SceneObject::Create("RopeAchievement").Add<GetPellatronCollectionAchievement>();
    // The tests read the saved achievement back from the profile under this name, so the two must
    // match.
    rope_->achievementName = "Rope";
    events->allAchievements = {rope_};
    events->activeAchievements = {rope_};
  }
  // Reads the flags from the profile rather than from the manager. A missing array comes back
  // empty, which differs from four false flags.
  static std::vector<bool> Stored() {
    return BaseProfile::ResolveArray<bool>(CollectionPickUpsManager::kCollectionsKey).value_or(std::vector<bool>{});
  }
  CollectionPickUpsManager* collections = nullptr;
  std::vector<ObjectRespawner*> spots;
  GetPellatronCollectionAchievement* rope_ = nullptr;
};

TEST_F(Collections, TakingTheLastItemOfASetCompletesItOnceAndTheFlagsOutliveALaunch) {
  Steps(1);
  EXPECT_EQ(collections->TotalAmount(Types::Rope), 3);
  // A type without any spot has a total of zero.
  EXPECT_EQ(collections->TotalAmount(Types::Hook), 0);
  // The target is not set by the scene: it follows from the three rope spots found.
  EXPECT_EQ(rope_->achiveParams.achiveTarget, 3);
  collections->ElementWasTaken(collections->ObjectOf(*spots[0]));
  collections->ElementWasTaken(collections->ObjectOf(*spots[3]));
  collections->ElementWasTaken(&SceneObject::Create("Stray weapon"));  // unregistered: ignored
  EXPECT_TRUE(Logged(MessageType::Collect, "You have collected 1 / 3 of Rope"));
  EXPECT_TRUE(Logged(MessageType::Collect, "You have collected 1 / 1 of Biceps"));
  EXPECT_EQ(rope_->achiveParams.achiveCounter, 1);
  EXPECT_FALSE(rope_->IsDone());
  events->OnQuit();  // quitting saves
  // Flags follow the spot order: spots 0 and 3 were taken, and the stray object added no entry.
  EXPECT_EQ(Stored(), (std::vector<bool>{true, false, false, true}));

  // After this the members point into the newly built scene, and what the manager knows of earlier
  // takes has to come from the profile.
  Relaunch();
  Steps(1);
  EXPECT_EQ(collections->ObjectOf(*spots[0]), nullptr) << "a taken item is not spawned again";
  EXPECT_EQ(spots[0]->ControlledObject(), nullptr);
  EXPECT_TRUE(spots[0]->isTaken);
  EXPECT_EQ(collections->TakenAmount(Types::Rope), 1);
  EXPECT_EQ(rope_->achiveParams.achiveCounter, 1);
  int money = PlayerInfoManager::Money();
  rope_->Rewards.MoneyReward = 300;
  collections->ElementWasTaken(collections->ObjectOf(*spots[1]));
  collections->ElementWasTaken(collections->ObjectOf(*spots[2]));
  EXPECT_TRUE(Logged(MessageType::Collect, "You have collected 3 / 3 of Rope"));
  EXPECT_TRUE(rope_->IsDone());
  // Two items were taken but the money rises by 300 once, which is the set's reward. Calling
  // ElementWasTaken directly adds no pay for the item itself, unlike TakePickUp in the test of the
  // killed take.
  EXPECT_EQ(PlayerInfoManager::Money(), money + 300);
}

TEST_F(Collections, AnItemTakenBeforeASceneReloadStaysTaken) {
  Steps(1);
  collections->ElementWasTaken(collections->ObjectOf(*spots[0]));
  // OnQuit is not called here, so the flag must already have been kept when the item was taken.
  engine.LoadSceneNow("RuntimeTest", false);  // no pause, no quit: the level tried again
  BuildScene();
  Steps(1);
  EXPECT_EQ(collections->TakenAmount(Types::Rope), 1);
  EXPECT_EQ(spots[0]->ControlledObject(), nullptr) << "its item would pay a second time";
}

// An item's pay, its taken flag and, for the last of a set, the set's reward land in one save: a game killed as
// the item is taken comes back with it lying there and nothing paid, or taken and paid, never paid and back again.
TEST_F(Collections, AKilledTakeKeepsThePayWithTheTakenFlag) {
  // The item pay is not configured in this test, so it has to agree with what TakePickUp really
  // pays. The set pay is handed to the achievement below. Taking the last rope should end at 5000
  // + 300 + 1000 = 6300.
  constexpr int kMoney = 5000, kItemPay = 300, kSetPay = 1000;
  struct Case {
    const char* why;
    std::vector<bool> before;
    int spot;
    bool completesTheSet;
  };
  for (const Case& c : {Case{"the first rope", {false, false, false, false}, 0, false},
                        Case{"the last rope", {true, true, false, false}, 2, true}}) {
    SCOPED_TRACE(c.why);
    // The callbacks run as stages: seed the profile, ready the scene, take the item, then check
    // what was kept. The last one learns whether the take was cut short.
    KillAtEverySave(
        [&] {
          BaseProfile::StoreValue(int32_t{kMoney}, PlayerInfoManager::Key(PlayerInfoType::Money));
          // A std::vector<bool> packs its bits and has no bool array to point a span at, so the
          // flags are copied into a real one first.
          std::unique_ptr<bool[]> flags(new bool[c.before.size()]);
          std::copy(c.before.begin(), c.before.end(), flags.get());
          BaseProfile::StoreArray(std::span<const bool>(flags.get(), c.before.size()),
                                  CollectionPickUpsManager::kCollectionsKey);
        },
        [&] {
          rope_->Rewards.MoneyReward = kSetPay;
          Steps(1);
        },
        [&] {
          SceneObject* item = collections->ObjectOf(*spots[static_cast<size_t>(c.spot)]);
          ASSERT_NE(item, nullptr);
          // Goes through the pickup itself, so that the item's pay, the flag and the set's reward
          // all take part.
          item->Get<CollectionPickup>()->TakePickUp();
        },
        [&](bool cutShort) {
          // After a cut the flag may have either value. The checks below only demand that the
          // achievement and the money agree with whichever was kept.
          const bool taken = Stored().at(static_cast<size_t>(c.spot));
          if (!cutShort) {
            EXPECT_TRUE(taken) << "a take that had ended is kept";
          }
          const bool setDone = BaseProfile::GetValue<Achievement::SaveLoadAchievmentStruct>("Rope").isDone;
          // Taking the first rope must never finish the set, and taking the last must finish it in
          // the same save as the flag.
          EXPECT_EQ(setDone, taken && c.completesTheSet);
          EXPECT_EQ(PlayerInfoManager::Money(), kMoney + (taken ? kItemPay : 0) + (setDone ? kSetPay : 0))
              << (taken ? "taken" : "not taken");
        });
  }
}

TEST_F(Collections, AStoredArrayOfAnotherLengthStartsAllOver) {
  // One stored entry against four spots: the array is replaced by four false flags, and its single
  // value is not carried over to the first spot.
  BaseProfile::StoreArray(std::vector<int32_t>{1}, CollectionPickUpsManager::kCollectionsKey);
  Steps(1);
  EXPECT_EQ(Stored(), (std::vector<bool>(4, false)));
  EXPECT_EQ(collections->Flags(), (std::vector<bool>(4, false)));
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

// Leaves out the four spots of the other fixture, as they would add to the rope total checked
// here.
class CollectionsInTheCity : public MissionFixture {};

TEST_F(CollectionsInTheCity, ItemsOfFarSectorsCountBecauseTheCollectionsStartBeforeTheStash) {
  SceneObject& camera = SceneObject::Create("Camera");
  camera.tag = "MainCamera";
  // The camera stands about 14 units from the first spot and about 566 from the second, so only
  // the second is far enough to be stashed.
  camera.transform.SetPosition({-50, 0, -50});
  SceneObject::Create("Sectors").Add<SectorManager>();
  SceneObject& city = SceneObject::Create("RootCity");
  SceneObject& rope = SceneObject::CreateTemplate("RopeItem");
  rope.Add<CollectionPickup>().CollectionType = Types::Rope;
  std::vector<SceneObject*> spots;
  for (Vec3 at : {Vec3(-40, 0, -60), Vec3(-450, 0, -450)}) {
    SceneObject& spot = SceneObject::Create("Spot", &city);
    spots.push_back(&spot);
    spot.transform.SetPosition(at);
    spot.SetActive(false);
    spot.Add<ObjectRespawner>().ObjectPrefab = rope;
    spot.SetActive(true);
  }
  auto& collections = SceneObject::Create("Collections").Add<CollectionPickUpsManager>();
  collections.collectionsContainer = city;
  SceneObject& stashObject = SceneObject::Create("Stash");
  // Kept inactive until RootCity is set and the helper is added, so the stash does not wake half
  // set up.
  stashObject.SetActive(false);
  stashObject.Add<StashManager>().RootCity = city;
  stashObject.Add<StashHelper>();
  stashObject.SetActive(true);
  Steps(1);
  EXPECT_FALSE(spots[1]->ActiveSelf()) << "the far spot is stashed";
  // The far spot is inactive by now but was counted before it was put away. Were the stash to go
  // first, the total could come out as 1 and the flags would no longer match the spots.
  EXPECT_EQ(collections.TotalAmount(Types::Rope), 2);
  EXPECT_EQ(collections.Flags().size(), 2u);
}

}  // namespace
}  // namespace bay
