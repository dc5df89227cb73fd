#include <gtest/gtest.h>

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
  void BuildScene() override {
    MissionFixture::BuildScene();
    collections = &SceneObject::Create("Collections").Add<CollectionPickUpsManager>();
    SceneObject& container = SceneObject::Create("Items");
    collections->collectionsContainer = container;
    SceneObject& rope = SceneObject::CreateTemplate("RopeItem");
    rope.Add<CollectionPickup>().CollectionType = Types::Rope;
    SceneObject& biceps = SceneObject::CreateTemplate("BicepsItem");
    biceps.Add<CollectionPickup>().CollectionType = Types::Biceps;
    spots.clear();
    for (SceneObject* prefab : {&rope, &rope, &rope, &biceps}) {
      SceneObject& spot = SceneObject::Create("Spot", &container);
      spot.SetActive(false);
      spot.Add<ObjectRespawner>().ObjectPrefab = prefab;
      spot.SetActive(true);
      spots.push_back(spot.Get<ObjectRespawner>());
    }
    rope_ = &SceneObject::Create("RopeAchievement").Add<GetPellatronCollectionAchievement>();
    rope_->achievementName = "Rope";
    events->allAchievements = {rope_};
    events->activeAchievements = {rope_};
  }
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
  EXPECT_EQ(collections->TotalAmount(Types::Hook), 0);
  EXPECT_EQ(rope_->achiveParams.achiveTarget, 3);
  collections->ElementWasTaken(collections->ObjectOf(*spots[0]));
  collections->ElementWasTaken(collections->ObjectOf(*spots[3]));
  collections->ElementWasTaken(&SceneObject::Create("Stray weapon"));  // unregistered: ignored
  EXPECT_TRUE(Logged(MessageType::Collect, "You have collected 1 / 3 of Rope"));
  EXPECT_TRUE(Logged(MessageType::Collect, "You have collected 1 / 1 of Biceps"));
  EXPECT_EQ(rope_->achiveParams.achiveCounter, 1);
  EXPECT_FALSE(rope_->IsDone());
  events->OnQuit();  // quitting saves
  EXPECT_EQ(Stored(), (std::vector<bool>{true, false, false, true}));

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
  EXPECT_EQ(PlayerInfoManager::Money(), money + 300);
}

TEST_F(Collections, AnItemTakenBeforeASceneReloadStaysTaken) {
  Steps(1);
  collections->ElementWasTaken(collections->ObjectOf(*spots[0]));
  engine.LoadSceneNow("RuntimeTest", false);  // no pause, no quit: the level tried again
  BuildScene();
  Steps(1);
  EXPECT_EQ(collections->TakenAmount(Types::Rope), 1);
  EXPECT_EQ(spots[0]->ControlledObject(), nullptr) << "its item would pay a second time";
}

TEST_F(Collections, AStoredArrayOfAnotherLengthStartsAllOver) {
  BaseProfile::StoreArray(std::vector<int32_t>{1}, CollectionPickUpsManager::kCollectionsKey);
  Steps(1);
  EXPECT_EQ(Stored(), (std::vector<bool>(4, false)));
  EXPECT_EQ(collections->Flags(), (std::vector<bool>(4, false)));
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

class CollectionsInTheCity : public MissionFixture {};

TEST_F(CollectionsInTheCity, ItemsOfFarSectorsCountBecauseTheCollectionsStartBeforeTheStash) {
  SceneObject& camera = SceneObject::Create("Camera");
  camera.tag = "MainCamera";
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
  stashObject.SetActive(false);
  stashObject.Add<StashManager>().RootCity = city;
  stashObject.Add<StashHelper>();
  stashObject.SetActive(true);
  Steps(1);
  EXPECT_FALSE(spots[1]->ActiveSelf()) << "the far spot is stashed";
  EXPECT_EQ(collections.TotalAmount(Types::Rope), 2);
  EXPECT_EQ(collections.Flags().size(), 2u);
}

}  // namespace
}  // namespace bay
