/*
 * Checks how achievements count game events, get earned, pay out and survive a relaunch. Each is
 * put in the manager's lists before the first step, which sets its target and loads its stored
 * record; events then move its counter, and reaching the target marks it done, pays its reward and
 * takes it off the active list. Records are kept in the profile under the achievement's name, so a
 * scene built again must use the same names to find them. Progress short of the target is stored
 * when the pause panel opens or the scene is taken down.
 */
#include <gtest/gtest.h>

#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/game/hud_text.h"
#include "hud/game/ui_game.h"
#include "mission_fixture.h"
#include "missions/achievements/achievement_kinds.h"
#include "player/managers/player_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

class Achievements : public MissionFixture {
 protected:
  void BuildScene() override {
    MissionFixture::BuildScene();
    auto& hud = SceneObject::Create("Hud").Add<UIGame>();
    popup = &SceneObject::Create("Popup");
    popup->SetActive(false);
    SceneObject::Create("Picture", popup).Add<HudText>();
    // Found by this exact name, so the spelling has to stay as it is.
    SceneObject::Create("AchevmentNameText", popup).Add<HudText>();
    hud.achievmentUI = popup;
  }
  /// Adds an achievement to both lists, as the scene authors it.
  template <class A>
  A& Make(const std::string& name) {
    // Call it before the first step, or the record is not loaded with the others. The name is also
    // the key of the stored record.
    auto& a = SceneObject::Create(name).Add<A>();
    a.achievementName = name;
    a.Rewards.MoneyReward = 100;
    events->allAchievements.push_back(&a);
    events->activeAchievements.push_back(&a);
    return a;
  }
  bool IsActive(Achievement& a) const {
    // Done achievements leave this list but stay in allAchievements, so the two are checked apart.
    auto& list = events->activeAchievements;
    return std::find(list.begin(), list.end(), &a) != list.end();
  }
  SceneObject* popup = nullptr;
};

TEST_F(Achievements, CountsCompleteOnceWithPopupSoundRewardAndStoredRecord) {
  auto& die = Make<DieAchievment>("Die");
  auto& level = Make<GetLevellAchievement>("Level");
  auto& store = Make<GetStoreAchievement>("Store");
  auto& kill = Make<KillAchievement>("Kill");
  SceneObject& lines = SceneObject::Create("Lines");
  panel->ContentContainer = lines;
  SceneObject& line = SceneObject::CreateTemplate("Line");
  line.Add<QwestCompleteLineContent>();
  panel->LineWithTextSample = line;
  Steps(1);  // the manager's start: Init and load
  EXPECT_EQ(die.achiveParams.achiveTarget, 20);

  // One short of the target, to show that the twentieth death and no earlier one earns it.
  for (int i = 0; i < 19; ++i) events->Event().PlayerDeadEvent(DethType::Falling);
  EXPECT_FALSE(die.IsDone());
  int money = PlayerInfoManager::Money();
  events->Event().PlayerDeadEvent(DethType::Falling);  // the 20th death earns it
  EXPECT_TRUE(die.IsDone());
  EXPECT_FALSE(IsActive(die));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 100);
  EXPECT_TRUE(popup->ActiveSelf());
  EXPECT_EQ(popup->FindChild("AchevmentNameText")->Get<HudText>()->text, "Die");
  EXPECT_FALSE(popup->FindChild("Picture")->ActiveSelf()) << "no picture";
  ASSERT_FALSE(sounds->PlayedSounds().empty());
  EXPECT_EQ(sounds->PlayedSounds().back().clip, "GetAchievment");
  EXPECT_EQ(panel->HeaderText, "Achievment unlocked");
  // The card covers the popup while it shows, so it names what was earned above what it paid.
  ASSERT_EQ(lines.ChildCount(), 2);
  EXPECT_EQ(lines.Child(0)->Get<QwestCompleteLineContent>()->TextSample, "Die");
  EXPECT_EQ(lines.Child(1)->Get<QwestCompleteLineContent>()->TextSample, "+100 $!");
  // Nothing here asked for a save, so the unlock itself must have stored the record.
  auto stored = BaseProfile::GetValue<Achievement::SaveLoadAchievmentStruct>("Die");
  EXPECT_TRUE(stored.isDone);
  EXPECT_EQ(stored.achiveCounter, 20);
  events->Event().PlayerDeadEvent(DethType::Falling);
  EXPECT_EQ(PlayerInfoManager::Money(), money + 100) << "paid once";

  // This one looks at the level reached and not at the number of events: one event with 20 is
  // enough, one with 19 is not.
  events->Event().GetLevelEvent(19);
  EXPECT_FALSE(level.IsDone());
  events->Event().GetLevelEvent(20);
  EXPECT_TRUE(level.IsDone());

  for (int i = 0; i < 10; ++i) events->Event().GetShopEvent();
  EXPECT_TRUE(store.IsDone());

  auto& npc = SceneObject::Create("Npc").Add<HitEntity>();
  auto& car = SceneObject::Create("Car").Add<VehicleStatus>();
  // Three kills of which one counts: the first victim is a vehicle, the second killer is not the
  // player.
  events->Event().NpcKilledEvent(Vec3(0), Faction::Gang, &car, player);
  events->Event().NpcKilledEvent(Vec3(0), Faction::Gang, &npc, &npc);
  events->Event().NpcKilledEvent(Vec3(0), Faction::Gang, &npc, player);
  EXPECT_EQ(kill.achiveParams.achiveCounter, 1);
  SceneObject::Destroy(kill.Owner());
  Steps(1);
  EXPECT_FALSE(IsActive(kill)) << "a destroyed achievement leaves the lists";
  // The three earned ones remain, as only the destroyed achievement is taken out of this list.
  EXPECT_EQ(events->allAchievements.size(), 3u);
}

// An achievement's done mark and its reward land in one save: a game killed as it is earned comes back with it
// open and unpaid, to be earned again, or done and paid, never done with its reward lost.
TEST_F(Achievements, AKilledUnlockKeepsTheRewardWithTheDoneMark) {
  constexpr int kMoney = 5000;
  // The callbacks in turn store the starting profile, build the scene, do the one action under
  // test and check what is left in the profile. The check learns whether the action was cut short.
  KillAtEverySave(
      [] {
        BaseProfile::StoreValue(int32_t{kMoney}, PlayerInfoManager::Key(PlayerInfoType::Money));
        // Open at 19 of 20, so a single death is the whole action.
        BaseProfile::StoreValue(Achievement::SaveLoadAchievmentStruct{false, 19, 20}, "Die");
      },
      [&] {
        Make<DieAchievment>("Die");
        Steps(1);
      },
      [&] { events->Event().PlayerDeadEvent(DethType::Falling); },
      [&](bool cutShort) {
        const bool done = BaseProfile::GetValue<Achievement::SaveLoadAchievmentStruct>("Die").isDone;
        // A cut run may end either way, so the done mark is demanded only of a run that finished.
        if (!cutShort) {
          EXPECT_TRUE(done) << "an unlock that had ended is kept";
        }
        // Only two results are allowed: open with 5000, or done with 5100. Done with 5000 would be
        // a lost reward, open with 5100 one that can be earned twice.
        EXPECT_EQ(PlayerInfoManager::Money(), kMoney + (done ? 100 : 0)) << (done ? "done" : "open");
      });
}

TEST_F(Achievements, ProgressIsSavedWhereTheGameSavesAndDoneOnesStayDoneAfterARelaunch) {
  auto& taxi = Make<TaxiDriverAchievement>("Taxi");
  auto& thief = Make<CarThiefAchievement>("Thief");
  thief.carsYouNeed = {VehicleList::Van, VehicleList::Jeep};
  auto& tank = Make<DrownTankAchievement>("Tank");
  Steps(1);
  DrivableVehicle& cab = Vehicle(VehicleList::Taxi);
  events->Event().GetIntoVehicleEvent(&cab);
  Steps(50);  // 1 s at the wheel
  events->Event().GetOutVehicleEvent(&cab);
  // A second outside the cab must not count, so 600 less the one second driven leaves 599.
  Steps(50);
  EXPECT_NEAR(taxi.TimeLeft(), 599, 0.01f);
  DrivableVehicle& van = Vehicle(VehicleList::Van);
  events->Event().GetIntoVehicleEvent(&van);
  events->Event().GetIntoVehicleEvent(&van);
  EXPECT_EQ(thief.achiveParams.achiveCounter, 1) << "a model counts once";
  DrivableVehicle& car = Vehicle(VehicleList::Jeep);
  // A drowned car that is no tank leaves the achievement open.
  events->Event().VehicleDrawingEvent(&car);
  EXPECT_FALSE(tank.IsDone());
  auto& tankVehicle = SceneObject::Create("Tank").Add<DrivableTank>();
  events->Event().VehicleDrawingEvent(&tankVehicle);
  EXPECT_TRUE(tank.IsDone());
  UIGame::OnPausePanelOpen.Raise();  // the pause panel saves progress

  Relaunch();
  auto& taxi2 = Make<TaxiDriverAchievement>("Taxi");
  auto& thief2 = Make<CarThiefAchievement>("Thief");
  // The list is authored in full again, as a fresh scene would have it. Loading has to strike off
  // the van already taken and leave just the jeep.
  thief2.carsYouNeed = {VehicleList::Van, VehicleList::Jeep};
  auto& tank2 = Make<DrownTankAchievement>("Tank");
  Steps(1);
  // The record holds whole seconds, so the time left may come back up to a second lower.
  EXPECT_TRUE(taxi2.TimeLeft() >= 598 && taxi2.TimeLeft() <= 599) << taxi2.TimeLeft();
  EXPECT_EQ(thief2.carsYouNeed, std::vector<VehicleList>{VehicleList::Jeep});
  EXPECT_EQ(thief2.achiveParams.achiveCounter, 1);
  EXPECT_TRUE(tank2.IsDone());
  EXPECT_FALSE(IsActive(tank2));
  EXPECT_TRUE(IsActive(taxi2));
  int money = PlayerInfoManager::Money();
  auto& tankVehicle2 = SceneObject::Create("Tank").Add<DrivableTank>();
  // The done achievement was left out of the active list when it was loaded, so the same event
  // finds nothing to pay.
  events->Event().VehicleDrawingEvent(&tankVehicle2);
  EXPECT_EQ(PlayerInfoManager::Money(), money) << "no reward twice";
}

TEST_F(Achievements, AQuitBeforeTheFirstFrameLeavesTheStoredProgressAlone) {
  auto& store = Make<GetStoreAchievement>("Store");
  Steps(1);
  for (int i = 0; i < 3; ++i) events->Event().GetShopEvent();
  UIGame::OnPausePanelOpen.Raise();
  EXPECT_EQ(store.achiveParams.achiveCounter, 3);

  Relaunch();  // quit again at once: the records in memory are still the authored ones
  Make<GetStoreAchievement>("Store");
  // No step has run since the relaunch, so nothing is loaded yet. A save made now would write an
  // empty count over the stored 3.
  UIGame::OnPausePanelOpen.Raise();
  Relaunch();
  auto& store2 = Make<GetStoreAchievement>("Store");
  Steps(1);
  EXPECT_EQ(store2.achiveParams.achiveCounter, 3);
  EXPECT_EQ(store2.achiveParams.achiveTarget, 10);
  events->Event().GetShopEvent();
  EXPECT_FALSE(store2.IsDone()) << "a record with no target would be earned by any purchase";
}

// The level's "Try again" reloads the city without a pause: what was counted since the last save must survive it,
// whether the scene takes the achievements down before their manager (they live under it) or after.
TEST_F(Achievements, AReloadOfTheSceneWithoutAPauseKeepsTheProgressCountedSince) {
  // Used before and after the reload, as the first pair of objects dies with its scene. One
  // achievement stands on its own and the other under the manager, which gives both orders of
  // teardown.
  auto build = [this] {
    auto& store = Make<GetStoreAchievement>("Store");
    auto& kill = SceneObject::Create("Kill", eventsObject).Add<KillAchievement>();
    kill.achievementName = "Kill";
    events->allAchievements.push_back(&kill);
    events->activeAchievements.push_back(&kill);
    return std::pair<GetStoreAchievement*, KillAchievement*>(&store, &kill);
  };
  build();
  Steps(1);
  for (int i = 0; i < 3; ++i) events->Event().GetShopEvent();
  auto& npc = SceneObject::Create("Npc").Add<HitEntity>();
  for (int i = 0; i < 2; ++i) events->Event().NpcKilledEvent(Vec3(0), Faction::Gang, &npc, player);

  // Nothing raises the pause event here, so the counts have to be stored while the old scene is
  // taken down.
  engine.LoadSceneNow("RuntimeTest", false);
  // The load leaves none of the fixture's objects, so they are built again before the achievements
  // that use them.
  BuildScene();
  auto [store2, kill2] = build();
  Steps(1);
  EXPECT_EQ(store2->achiveParams.achiveCounter, 3);
  EXPECT_EQ(kill2->achiveParams.achiveCounter, 2);
}

TEST_F(Achievements, ATaxiRecordRoundsItsSecondsAsStored) {
  auto& taxi = Make<TaxiDriverAchievement>("Taxi");
  Steps(1);
  DrivableVehicle& cab = Vehicle(VehicleList::Taxi);
  events->Event().GetIntoVehicleEvent(&cab);
  // 413 frames of 0.3 s make 123.9 s, which rounds to 124; cutting it would give 123.
  for (int i = 0; i < 413; ++i) engine.Frame(0.3f);  // 123.9 s at the wheel
  events->Event().GetOutVehicleEvent(&cab);
  EXPECT_EQ(taxi.achiveParams.achiveCounter, 124) << "the panel's counter follows the ride before any save";
  taxi.SaveAchiev();
  EXPECT_EQ(BaseProfile::GetValue<Achievement::SaveLoadAchievmentStruct>("Taxi").achiveCounter, 124);
  // Loading replaces the exact 476.1 s left with 600 - 124 = 476, so the time left and the counter
  // agree again.
  taxi.LoadAchiev();
  EXPECT_FLOAT_EQ(taxi.TimeLeft(), 476);
}

// Each way of dying counts once; the ways met stay met across a relaunch, and the last one earns it.
TEST_F(Achievements, TheDaredevilIsEarnedByTheLastWayOfDyingStillToMeet) {
  const std::vector<DethType> ways{DethType::Drowing, DethType::Falling, DethType::Shooting};
  auto& dare = Make<SuicideAchievment>("Dare");
  dare.deathYouNeed = ways;
  Steps(1);
  // The target is the length of the authored list and not a fixed number.
  EXPECT_EQ(dare.achiveParams.achiveTarget, 3);
  events->Event().PlayerDeadEvent(DethType::Falling);
  events->Event().PlayerDeadEvent(DethType::Falling);
  // None stands for no way of dying and must not be counted as one.
  events->Event().PlayerDeadEvent(DethType::None);
  events->Event().PlayerDeadEvent(DethType::Explosion);  // not asked for
  EXPECT_EQ(dare.achiveParams.achiveCounter, 1) << "a way counts once, and only a way asked for";
  events->Event().PlayerDeadEvent(DethType::Drowing);
  UIGame::OnPausePanelOpen.Raise();

  Relaunch();
  auto& dare2 = Make<SuicideAchievment>("Dare");
  dare2.deathYouNeed = ways;
  Steps(1);
  // Kept in the order they were met, not in the order of the authored list.
  EXPECT_EQ(dare2.DeathList, (std::vector<DethType>{DethType::Falling, DethType::Drowing}));
  EXPECT_EQ(dare2.achiveParams.achiveCounter, 2);
  const int money = PlayerInfoManager::Money();
  // Already met before the relaunch, so the count stays at 2 of 3 until the shooting.
  events->Event().PlayerDeadEvent(DethType::Drowing);
  EXPECT_FALSE(dare2.IsDone());
  events->Event().PlayerDeadEvent(DethType::Shooting);
  EXPECT_TRUE(dare2.IsDone());
  EXPECT_FALSE(IsActive(dare2));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 100) << "its reward is paid";
}

}  // namespace
}  // namespace bay
