/*
 * Runs the mission tasks that count something: combos, kills, collected items, purchases and
 * repeated stretches. Most tests start a two-task mission through Start, raise the game's events
 * by hand and see whether the mission has moved to its second task. They also check what a task
 * leaves behind when it finishes or fails, such as listeners, lent weapons, highlights and money.
 * The state of the entity, faction, item and shop managers is shared within a test, so the order
 * of the steps matters.
 */
#include <gtest/gtest.h>

#include "combat/entities/entity_manager.h"
#include "combat/weapons/ranged_weapon.h"
#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/pickups/quest_pick_up.h"
#include "economy/shop/shop_manager.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "mission_fixture.h"
#include "missions/tasks/buy_game_item_task.h"
#include "missions/tasks/collect_items_task.h"
#include "missions/tasks/combo_task.h"
#include "missions/tasks/counter_task.h"
#include "missions/tasks/massacre_task.h"
#include "player/managers/player_manager.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/driver_status.h"
#include "population/factions/factions_manager.h"
#include "population/traffic/traffic_manager.h"
#include "runtime/utils/search_process.h"
#include "support/log_guard.h"

namespace bay {
namespace {

class CountingTasks : public MissionFixture {
 protected:
  /// Starts a mission of the task followed by a plain task, and answers the task.
  template <class T>
  T& Start(std::function<void(T&)> setUp = nullptr) {
    // The setup runs before the mission is adopted and started, so the task sees its final
    // settings when it begins. The returned reference stays usable because the mission, which owns
    // the task, is handed to the fixture.
    auto task = std::make_unique<T>();
    if (setUp) setUp(*task);
    T& ref = *task;
    std::vector<std::unique_ptr<BaseTask>> tasks;
    tasks.push_back(std::move(task));
    tasks.push_back(std::make_unique<BaseTask>());
    // The plain second task gives the mission somewhere to go, so finishing the first task can be
    // told from finishing the mission.
    tasks[0]->NextTask = tasks[1].get();
    auto q = std::make_unique<Qwest>(std::move(tasks));
    // A fresh number gives each mission of a test its own name, unless the test resets the
    // counter.
    q->Name = fmt::format("Q{}", counter++);
    q->StartPosition = Vec3(100, 0, 0);
    qwest = &AdoptOne(std::move(q));
    events->StartQwest(qwest);
    return ref;
  }
  // True as soon as the first task is no longer the current one. It looks at the mission started
  // last, so it must be read before another Start.
  bool Done() const { return qwest->GetCurrentTask() != qwest->TasksList[0].get(); }
  Qwest* qwest = nullptr;
  int counter = 0;
};

TEST_F(CountingTasks, ComboCompletesAtOrAboveItsGoalAndEveryRunCountsAfresh) {
  auto& combos = SceneObject::Create("Combos").Add<ComboManager>();
  // With a goal of 5, a Glock combo of 3 falls short and a Bat combo of 5 then completes it when
  // any weapon will do. When a Glock is required, a Bat combo of 9 does not count, and a Glock
  // combo of 4 is one short.
  struct Case {
    WeaponNameList required;
    std::vector<std::pair<WeaponNameList, int>> combos;
    bool done;
  } cases[] = {
      {WeaponNameList::Any, {{WeaponNameList::Glock, 3}, {WeaponNameList::Bat, 5}}, true},
      {WeaponNameList::Any, {{WeaponNameList::Glock, 7}}, true},  // jumps past the goal
      {WeaponNameList::Glock, {{WeaponNameList::Bat, 9}}, false},
      {WeaponNameList::Glock, {{WeaponNameList::Glock, 4}}, false},
  };
  for (const Case& c : cases) {
    auto& task = Start<ComboTask>([&](ComboTask& t) {
      t.RequiredWeapon = c.required;
      t.RequiredComboCount = 5;
    });
    for (auto [weapon, multiplier] : c.combos) combos.WeaponComboEvent.Raise({weapon, multiplier, nullptr});
    EXPECT_EQ(Done(), c.done) << task.TaskStatus();
    // An unfinished mission is ended by hand, so that its task cannot hear the next case's combos.
    if (!c.done) events->QwestFailed(qwest);
    EXPECT_EQ(combos.WeaponComboEvent.Count(), 0u) << "a finished task stops listening";
  }
  // The task names the weapon as the shop sells it; a combo with another weapon hid the meter.
  auto& registry = SceneObject::Create("Items").Add<ItemsManager>();
  // The shop's name "Pistol" differs from the list name Glock on purpose: the task's status must
  // show the first, while the combo meter shows the second.
  auto& pistol = SceneObject::Create("PistolItem").Add<GameItemWeapon>();
  pistol.ID = 8;
  pistol.ShopVariables.Name = "Pistol";
  Weapon& gun = SceneObject::CreateTemplate("Pistol").Add<RangedWeapon>();
  gun.WeaponNameInList = WeaponNameList::Glock;
  pistol.Weapon = gun;
  registry.AddItem(pistol);
  EXPECT_EQ(Start<ComboTask>([](ComboTask& t) { t.RequiredComboCount = 3; }).TaskStatus(),
            "\nMax combo achieved with any weapon: X0/3");
  events->QwestFailed(qwest);
  // The required count is left at its default, which the status below shows as 10.
  auto& task = Start<ComboTask>([](ComboTask& t) { t.RequiredWeapon = WeaponNameList::Glock; });
  combos.WeaponComboEvent.Raise({WeaponNameList::Glock, 2, nullptr});
  EXPECT_TRUE(combos.MeterShown());
  EXPECT_EQ(combos.MeterWeapon(), "Glock");
  EXPECT_EQ(task.TaskStatus(), "\nMax combo achieved with Pistol: X2/10");
  combos.WeaponComboEvent.Raise({WeaponNameList::Bat, 2, nullptr});
  EXPECT_FALSE(combos.MeterShown());
}

TEST_F(CountingTasks, MassacreLendsItsWeaponCountsAndGivesTheOldOneBack) {
  AllowLoggedErrors allow;  // the bare player manager finds no initializer
  auto& weapons = SceneObject::Create("Weapons").Add<WeaponController>();
  // Slot 1 holds item 8 and is of the kind that item 9 targets, so the lent weapon has to replace
  // it and later give it back.
  weapons.WeaponSet.Slots = {{WeaponSlotTypes::Melee, 0}, {WeaponSlotTypes::Additional, 8}};
  auto& players = SceneObject::Create("Players").Add<PlayerManager>();
  players.DefaultWeaponController = weapons;
  auto& traffic = SceneObject::Create("Traffic").Add<TrafficManager>();
  for (int id : {8, 9}) {
    auto& item = SceneObject::Create("Gun").Add<GameItemWeapon>();
    item.ID = id;
    item.TargetSlot = WeaponSlotTypes::Additional;
    ItemsManager::Register(item);
  }
  // Relations are soured first, so that their return to 0 when the massacre ends can be seen.
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -3);
  auto& task = Start<MassacreTask>([](MassacreTask& t) {
    t.TaskText = "Take them down";
    t.WeaponItemID = 9;
    t.RequiredVictimsCount = 3;
  });
  EXPECT_TRUE(events->MassacreTaskActive);
  // While the massacre runs no other mission may be picked.
  EXPECT_FALSE(events->TaskSelectionAvailable());
  EXPECT_EQ(weapons.WeaponSet.Slots[1].ItemId, 9);
  EXPECT_TRUE(weapons.Locked());
  auto& npc = SceneObject::Create("Npc").Add<HitEntity>();
  auto& car = SceneObject::Create("Car").Add<VehicleStatus>();
  EntityManager::Instance().PlayerKillEvent.Raise(&car);  // vehicles are not victims
  EntityManager::Instance().PlayerKillEvent.Raise(&npc);
  // The same person is raised again and still counts, as the task counts kill events and not
  // distinct victims.
  EntityManager::Instance().PlayerKillEvent.Raise(&npc);
  EXPECT_EQ(task.TaskStatus(), "Take them down\nKilled  2/3");
  // Each victim short of the goal is told in the feed; the last one by the mission's own line.
  EXPECT_TRUE(Logged(MessageType::QuestItem, "Take them down: 1/3"));
  EXPECT_TRUE(Logged(MessageType::QuestItem, "Take them down: 2/3"));
  EntityManager::Instance().PlayerKillEvent.Raise(&npc);
  EXPECT_TRUE(Done());
  EXPECT_FALSE(Logged(MessageType::QuestItem, "Take them down: 3/3"));
  EXPECT_FALSE(events->MassacreTaskActive);
  // Finishing undoes what starting did: item 8 is back in its slot, the weapons are unlocked and
  // the flag is down. The checks after this cover the clean-up around the player: police
  // relations, traffic and ragdolls.
  EXPECT_EQ(weapons.WeaponSet.Slots[1].ItemId, 8);
  EXPECT_FALSE(weapons.Locked());
  EXPECT_FLOAT_EQ(FactionsManager::Instance().GetPlayerRelationsValue(Faction::Police), 0);
  EXPECT_EQ(traffic.Calmings(), 1);
  EXPECT_FLOAT_EQ(EntityManager::Instance().LastRagdollSweep().second, 100);
  EXPECT_EQ(EntityManager::Instance().PlayerKillEvent.Count(), 0u);

  // Under another player model the task waits, and failing it leaves the weapons and the flag alone.
  players.PlayerIsDefault = false;
  // Locked by hand here. As this task never lent a weapon, failing it must not release a lock that
  // it does not own.
  weapons.LockWeponSet();
  Start<MassacreTask>([](MassacreTask& t) { t.WeaponItemID = 9; });
  EXPECT_FALSE(events->MassacreTaskActive);
  events->QwestFailed(qwest);
  EXPECT_TRUE(weapons.Locked());
  EXPECT_EQ(weapons.WeaponSet.Slots[1].ItemId, 8);
}

// The marks are tested through the search's own condition, without running the search over the
// scene.
TEST_F(CountingTasks, AMassacreMarksOnlyTheLivingPeopleItWouldCountOfItsFactions) {
  auto npc = [](const char* name, Faction faction) -> HitEntity& {
    auto& status = SceneObject::Create(name).Add<HumanoidStatusNPC>();
    status.faction = faction;
    return status;
  };
  HitEntity& person = npc("Person", Faction::Civilian);
  HitEntity& gunman = npc("Gunman", Faction::Gang);
  HitEntity& boss = npc("Boss", Faction::Boss);
  HitEntity& down = npc("Down", Faction::Civilian);
  // A dead person of a wanted faction must be left out in every case, including the one that names
  // no faction.
  down.Dead = true;
  auto& driver = SceneObject::Create("Driver").Add<DriverStatus>();
  // Driver and car share the gunman's faction, so a filter that went by faction alone would
  // wrongly mark them.
  driver.faction = Faction::Gang;
  auto& car = SceneObject::Create("Car").Add<VehicleStatus>();
  car.faction = Faction::Gang;
  // An empty list marks all the living people, drivers included. A named list narrows that to its
  // factions and drops the driver: with Gang and Boss, the gunman and the boss are marked and the
  // Gang driver is not.
  struct Case {
    std::vector<Faction> factions;
    bool person, gunman, boss, driver;
  };
  const Case cases[] = {
      {{}, true, true, true, true},
      {{Faction::Civilian}, true, false, false, false},
      // The yard's men and the boss who comes out to them.
      {{Faction::Gang, Faction::Boss}, false, true, true, false},
  };
  for (const Case& c : cases) {
    Start<MassacreTask>([&c](MassacreTask& t) { t.MarksFactions = c.factions; });
    // The marks are found by object name, which ends in the task's type, so renaming either breaks
    // this lookup.
    SceneObject* marks = SceneObject::Find("SearchProcessing_MassacreTask");
    SearchProcessing* processing = marks ? marks->Get<SearchProcessing>() : nullptr;
    ASSERT_NE(processing, nullptr);
    auto* search = dynamic_cast<SearchProcess<HitEntity>*>(processing->process.get());
    ASSERT_NE(search, nullptr);
    // A search without a condition accepts everyone, so a missing one counts as marked here.
    auto marked = [search](const HitEntity& e) { return !search->Condition || search->Condition(e); };
    const std::string factions = fmt::format("factions {}", c.factions.size());
    EXPECT_EQ(marked(person), c.person) << factions;
    EXPECT_EQ(marked(gunman), c.gunman) << factions;
    EXPECT_EQ(marked(boss), c.boss) << factions << ": the boss is marked with his men";
    EXPECT_EQ(marked(driver), c.driver) << factions << ": of named factions, only those on foot";
    EXPECT_FALSE(marked(down)) << factions;
    EXPECT_FALSE(marked(car)) << "a car cannot count, so it is not pointed at";
    events->QwestFailed(qwest);
    // Without this frame the next case could find the old marks under the same name and test the
    // wrong condition.
    engine.Frame(0.02f);  // its marks go at the frame's end
  }
}

TEST_F(CountingTasks, AMassacreLeftRunningStopsListeningWhenItsSceneGoes) {
  Start<MassacreTask>();
  EXPECT_EQ(EntityManager::Instance().PlayerKillEvent.Count(), 1u);
  // The mission is neither finished nor failed first, so the shutdown itself has to remove the
  // listener from the event.
  engine.Shutdown();
  EXPECT_EQ(EntityManager::Instance().PlayerKillEvent.Count(), 0u);
}

// Follows an item from the kill that drops it, through the pickup, to the count, and checks that
// foreign items are ignored.
TEST_F(CountingTasks, CollectDropsForTheFactionAndCountsOnlyItsOwnItems) {
  SceneObject& drop = SceneObject::CreateTemplate("Case");
  drop.Add<QuestPickUp>().PickupType = QwestPickupType::Case;
  events->questPickUps = {drop};
  auto& task = Start<CollectItemsTask>([](CollectItemsTask& t) {
    t.TaskText = "Take the cases";
    t.InitialCountToCollect = 2;
    t.PickupType = QwestPickupType::Case;
    t.TargetFaction = Faction::Gang;
  });
  events->Event().NpcKilledEvent(Vec3(5, 0, 5), Faction::Civilian, nullptr, nullptr);
  // The civilian is not of the target faction, so nothing drops.
  EXPECT_TRUE(SceneObject::FindAllOfType<QuestPickUp>().empty());
  events->Event().NpcKilledEvent(Vec3(5, 0, 5), Faction::Gang, nullptr, nullptr);
  auto drops = SceneObject::FindAllOfType<QuestPickUp>();
  ASSERT_EQ(drops.size(), 1u);
  Vec3 at = drops[0]->GetTransform().Position();
  // The victim fell at (5, 0, 5): the item lies one unit higher and at most one unit to the side.
  EXPECT_FLOAT_EQ(at.y, 1);
  EXPECT_LE(Length(Vec3(at.x - 5, 0, at.z - 5)), 1.0f);
  events->Event().PickedQwestItemEvent(at, QwestPickupType::Case, nullptr);  // another task's item
  // The right task with the wrong kind of item must not count either, so both the task and the
  // type have to match.
  events->Event().PickedQwestItemEvent(at, QwestPickupType::Phone, &task);
  EXPECT_EQ(task.ItemsCollected(), 0);
  EXPECT_FALSE(Logged(MessageType::QuestItem, "Take the cases: 1/2")) << "nothing counted, nothing told";
  // Taking the real drop reports it with its own task attached, so this one counts.
  drops[0]->Take();
  EXPECT_EQ(task.TaskStatus(), "Take the cases\nItem collected 1/2");
  EXPECT_TRUE(Logged(MessageType::QuestItem, "Take the cases: 1/2"));
  EXPECT_EQ(drops[0]->RelatedTask, nullptr) << "back in its pool";
  events->Event().PlayerDeadEvent(DethType::Drowing);
  // The player's death takes the count back to zero, which is why two more items are needed to
  // finish.
  EXPECT_EQ(task.ItemsCollected(), 0);
  events->Event().PickedQwestItemEvent(at, QwestPickupType::Case, &task);
  events->Event().PickedQwestItemEvent(at, QwestPickupType::Case, &task);
  EXPECT_TRUE(Done());
}

TEST_F(CountingTasks, BuyingGrantsMoneyHighlightsTheItemAndCompletesOnThePurchase) {
  auto& highlights = SceneObject::Create("Highlights").Add<UIHighlightsManager>();
  auto& item = SceneObject::Create("Hat").Add<GameItem>();
  item.ID = 40;
  item.ShopVariables.price = 300;
  ItemsManager::Register(item);
  ShopManager::ForgetOwnedItems();
  // The player starts with nothing and the grant equals the price, so the purchase is possible
  // only with the granted money and leaves exactly 0.
  PlayerInfoManager::SetMoney(0);
  Start<BuyGameItemTask>([](BuyGameItemTask& t) {
    t.ItemID = 40;
    t.AddMoneyBeforeStartTask = 300;
  });
  EXPECT_EQ(PlayerInfoManager::Money(), 300);
  // Given up and started again before the purchase: the money went out once.
  events->QwestFailed(qwest);
  events->StartQwest(qwest);
  ASSERT_FALSE(Done());
  EXPECT_EQ(PlayerInfoManager::Money(), 300);
  EXPECT_EQ(highlights.TargetItem(), &item);
  EXPECT_TRUE(highlights.ShopButtonsHighlighted());
  // The purchase completes the task through the shop's own event, and the highlight moves from the
  // item and the shop buttons to the exit buttons.
  EXPECT_TRUE(ShopManager::Buy(&item));
  EXPECT_TRUE(Done());
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
  EXPECT_EQ(highlights.TargetItem(), nullptr);
  EXPECT_FALSE(highlights.ShopButtonsHighlighted());
  EXPECT_TRUE(highlights.ExitShopButtonsHighlighted());
  // A single item already owned: skipped at once, no grant.
  Start<BuyGameItemTask>([](BuyGameItemTask& t) {
    t.ItemID = 40;
    t.AddMoneyBeforeStartTask = 300;
  });
  EXPECT_TRUE(Done());
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
}

TEST_F(CountingTasks, TheMoneyForAPurchaseGoesOutOnceThoughTheGameIsRelaunchedMidJob) {
  // Sets up the item and the mission anew for each launch, since a relaunch drops the scene
  // objects. The returned item is valid only until the next relaunch.
  auto job = [this] {
    auto& item = SceneObject::Create("Rounds").Add<GameItem>();
    item.ID = 41;
    item.ShopVariables.price = 300;
    // Being able to hold more than one sets this item apart from the hat above, which is skipped
    // once owned.
    item.ShopVariables.MaxAmount = 10;  // bought again and again, as ammunition is
    ItemsManager::Register(item);
    // Start builds the name from this counter, so the mission is called Q0 at every launch.
    counter = 0;  // the same mission each launch
    Start<BuyGameItemTask>([](BuyGameItemTask& t) {
      t.ItemID = 41;
      t.AddMoneyBeforeStartTask = 300;
    });
    return &item;
  };
  ShopManager::ForgetOwnedItems();
  PlayerInfoManager::SetMoney(0);
  job();
  EXPECT_EQ(PlayerInfoManager::Money(), 300);
  PlayerInfoManager::Instance()->OnQuit();
  Relaunch();
  GameItem* rounds = job();
  ASSERT_FALSE(Done());
  EXPECT_EQ(PlayerInfoManager::Money(), 300) << "paid again after the relaunch";
  EXPECT_TRUE(ShopManager::Buy(rounds));
  EXPECT_TRUE(Done());
  EXPECT_EQ(PlayerInfoManager::Money(), 0);
  // The purchase came: a later launch that asks for it again pays again.
  Relaunch();
  job();
  // The purchase had brought the money down to 0, so 300 here is a new grant.
  EXPECT_EQ(PlayerInfoManager::Money(), 300);
}

// Plays a stretch task followed by a counter that either sends the mission back to the stretch or
// lets it end.
TEST_F(CountingTasks, ACounterRunsItsStretchTheGivenNumberOfTimes) {
  struct Case {
    int checks;
    bool withReturn;
    int expectedRuns;
    bool completed;
  } cases[] = {{3, true, 3, true}, {1, true, 1, true}, {0, true, 1, true}, {3, false, 1, true}};
  for (const Case& c : cases) {
    auto stretch = std::make_unique<BaseTask>();
    auto count = std::make_unique<CounterTask>();
    // The number makes the text differ between cases, so the feed lines of earlier cases are not
    // picked up when the messages are filtered below.
    count->TaskText = fmt::format("Laps {}", counter);
    count->TaskChecksCount = c.checks;
    if (c.withReturn) count->ReturnTask = stretch.get();
    // Kept as a raw pointer because the list takes ownership of the stretch next.
    BaseTask* s = stretch.get();
    std::vector<std::unique_ptr<BaseTask>> tasks;
    tasks.push_back(std::move(stretch));
    tasks.push_back(std::move(count));
    tasks[0]->NextTask = tasks[1].get();
    auto q = std::make_unique<Qwest>(std::move(tasks));
    q->Name = fmt::format("Counter{}", counter++);
    Qwest* raw = &AdoptOne(std::move(q));
    events->StartQwest(raw);
    int runs = 1;
    // The limit of 10 ends the loop if the counter keeps sending the mission back, so a fault
    // shows up as a wrong count and not as a hang.
    while (raw->GetCurrentTask() == s && runs < 10) {
      // Stands in for finishing the stretch: the counter becomes current and at once decides where
      // the mission goes.
      raw->MoveToTask(s->NextTask);
      if (raw->GetCurrentTask() == s) ++runs;
    }
    EXPECT_EQ(runs, c.expectedRuns) << c.checks;
    // Each stretch run again is told in the feed, as far as the count has got.
    const std::string& text = raw->TasksList[1]->TaskText;
    std::vector<std::string> told, expected;
    for (auto& m : log->Messages())
      if (m.type == MessageType::QuestItem && m.text.starts_with(text + ":")) told.push_back(m.text);
    // The last run has no line of its own: three checks give "1/3" and "2/3", while one or zero
    // checks give none.
    for (int run = 1; c.withReturn && run < c.expectedRuns; ++run)
      expected.push_back(fmt::format("{}: {}/{}", text, run, c.checks));
    EXPECT_EQ(told, expected) << c.checks;
    bool active =
        std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), raw) != events->ActiveQwests.end();
    // A completed mission has left the active list, also when the counter had nowhere to return
    // to.
    EXPECT_EQ(!active, c.completed) << c.checks;
  }
}

}  // namespace
}  // namespace bay
