/*
 * Checks how pick-ups are placed, taken, recycled and streamed out. `PickUpManager` places drops
 * from the templates a test lists, and most tests then call `OnTouched` directly with the hero's
 * sensor or a vehicle, so no collision has to be simulated. The effect is read from the player's
 * money, health, stamina, ammunition or weapons, and from the message feed. The later tests follow
 * the list of dropped pick-ups, which must stay correct while objects move between the scene and
 * their pools.
 */
#include "economy/pickups/pick_up_manager.h"
#include "economy_fixture.h"
#include "hud/log/in_game_log_manager.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "runtime/hub/game_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

// Adds to the economy scene a feed, where each take leaves its message, and a sensor that touches
// pick-ups on the hero's behalf.
class PickUps : public EconomyFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    feed = &SceneObject::Create("Feed").Add<InGameLogManager>();
    // Made a child of the hero, so a touch by the sensor can be traced back to the player.
    sensor = &SceneObject::Create("Sensor", hero);
    sensor->Add<CharacterSensor>();
  }
  // Creates a template and lists it with the manager, then returns it so that the caller can set
  // its size or ammunition type.
  template <class T>
  T& Template(PickUpManager& manager, const std::string& name) {
    T& t = SceneObject::CreateTemplate(name).Add<T>();
    manager.Pickups.push_back(&t);
    return t;
  }
  // Runs `author` while the object is inactive, so the templates are listed before the manager
  // wakes up.
  PickUpManager& Manager(const std::function<void(PickUpManager&)>& author) {
    SceneObject& o = SceneObject::Create("PickUps");
    o.SetActive(false);
    PickUpManager& m = o.Add<PickUpManager>();
    author(m);
    o.SetActive(true);
    return m;
  }
  // The newest drop is at the back of the list. Call it only when something has been dropped, as
  // an empty list has no back.
  PickUp& Last(PickUpManager& m) { return *m.DroppedPickups().back().Get(); }
  InGameLogManager* feed = nullptr;
  SceneObject* sensor = nullptr;
};

TEST_F(PickUps, MoneyPaysEightyToOneHundredTwentyOnceAndShowsTheAmount) {
  PickUpManager& m = Manager([&](PickUpManager& pm) { Template<MoneyPickup>(pm, "Money"); });
  StartShop();
  // Fixes the VIP level, so the expected range of 80 to 120 does not depend on a stored one.
  PlayerInfoManager::SetVipLevel(0);
  m.GenerateMoneyOnPoint(Vec3(1, 0, 1));
  PickUp& drop = Last(m);
  SceneObject& npcCar = SceneObject::Create("NpcCar");
  npcCar.Add<VehicleStatus>().faction = Faction::Civilian;
  // The civilian car goes first: it must leave the drop in place for the sensor to take
  // afterwards.
  drop.OnTouched(npcCar);
  EXPECT_EQ(PlayerInfoManager::Money(), 0) << "an NPC vehicle takes nothing";
  drop.OnTouched(*sensor);
  // A second touch must pay nothing. Two payments would come to at least 160, which is above the
  // limit of 120 checked below.
  drop.OnTouched(*sensor);
  int paid = PlayerInfoManager::Money();
  EXPECT_GE(paid, 80);
  EXPECT_LE(paid, 120);
  ASSERT_EQ(feed->Messages().size(), 1u) << "taken once";
  EXPECT_EQ(feed->Messages()[0].text, std::to_string(paid));
  EXPECT_TRUE(m.PickupWasTaked(drop));
  EXPECT_TRUE(m.DroppedPickups().empty());
}

TEST_F(PickUps, APlayerVehicleTakesThemThroughAnyOfItsColliders) {
  PickUpManager& m = Manager([&](PickUpManager& pm) { Template<MoneyPickup>(pm, "Money"); });
  StartShop();
  SceneObject& car = SceneObject::Create("Car");
  car.Add<VehicleStatus>().faction = Faction::Player;
  // The status sits on the car's root and the wheel has none, so the pick-up has to look up the
  // hierarchy to find who touched it.
  SceneObject& wheel = SceneObject::Create("Wheel", &car);
  m.GenerateMoneyOnPoint(kVec3Zero);
  Last(m).OnTouched(wheel);
  EXPECT_GT(PlayerInfoManager::Money(), 0);
}

TEST_F(PickUps, HealthPacksHealAFractionAndWaitAtFullHealth) {
  PickUpManager& m = Manager([&](PickUpManager& pm) {
    Template<HealthPickup>(pm, "Small").HealthPackType = PickUpManager::HealthPackType::Small;
  });
  StartShop();
  m.GenerateHealthPackOnPoint(kVec3Zero, PickUpManager::HealthPackType::Small);
  PickUp& pack = Last(m);
  pack.OnTouched(*sensor);
  EXPECT_TRUE(pack.Owner().ActiveSelf()) << "full health leaves it lying";
  // Hurting the player lets the same pack work on the next touch, which shows that the refused one
  // did not use it up.
  player->Health.Current = 100;
  pack.OnTouched(*sensor);
  // The pack restores 160 points, from 100 to 260, while the feed prints 20, so the message is not
  // the number of points gained.
  EXPECT_FLOAT_EQ(player->Health.Current, 260);
  EXPECT_EQ(feed->Messages().back().text, "20");
  EXPECT_THROW(m.GenerateHealthPackOnPoint(kVec3Zero, PickUpManager::HealthPackType::Large), std::runtime_error);
  try {
    // Only the small size has a template, and a single random draw might pick it; fifty draws make
    // hitting a missing size practically certain.
    for (int i = 0; i < 50; ++i) m.GenerateHealthPackOnPoint(kVec3Zero, PickUpManager::HealthPackType::Random);
    ADD_FAILURE() << "a random draw of a missing size must fail";
  } catch (const std::runtime_error& e) {
    // The message names the size that was asked for, Random, and not the one that was drawn.
    EXPECT_STREQ(e.what(), "Pickup for Helathpack type of Random not assigned!");
  }
}

// A passer-by who falls leaves the badly hurt player a health pack, and anyone else his money.
TEST_F(PickUps, AFallenPasserByLeavesAHealthPackToABadlyHurtPlayerAndMoneyOtherwise) {
  PickUpManager& m = Manager([&](PickUpManager& pm) {
    Template<MoneyPickup>(pm, "Money");
    using Size = PickUpManager::HealthPackType;
    // All three sizes are listed, so whichever size the fallen passer-by leaves has a template.
    for (auto [size, name] : {std::pair{Size::Small, "Small"}, {Size::Medium, "Medium"}, {Size::Large, "Large"}})
      Template<HealthPickup>(pm, name).HealthPackType = size;
  });
  StartShop();
  SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
  HumanoidStatusNPC& passerBy = SceneObject::Create("PasserBy").Add<HumanoidStatusNPC>();
  // The limit itself still counts as badly hurt: exactly this share gives a pack, and one point
  // more gives money.
  const float share = HumanoidStatusNPC::HealthPackHealthShare * player->Health.Max;
  const struct {
    float health;
    bool pack;
  } cases[] = {{share, true}, {1, true}, {share + 1, false}, {player->Health.Max, false}};
  for (const auto& c : cases) {
    player->Health.Current = c.health;
    passerBy.DropPickup();
    EXPECT_EQ(dynamic_cast<HealthPickup*>(&Last(m)) != nullptr, c.pack) << "player health " << c.health;
    EXPECT_EQ(dynamic_cast<MoneyPickup*>(&Last(m)) != nullptr, !c.pack) << "player health " << c.health;
  }
}

// In the robots' game only a fallen robot leaves something (its energy); outside it everyone leaves money.
TEST_F(PickUps, InTheRobotsGameOnlyAFallenRobotLeavesEnergy) {
  PickUpManager& m = Manager([&](PickUpManager& pm) {
    Template<MoneyPickup>(pm, "Money");
    Template<EnergyPickup>(pm, "Energy");
  });
  StartShop();
  SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
  GameManager& hub = SceneObject::Create("Hub").Add<GameManager>();
  // Covers the four combinations of game and body. The robot tag matters just inside the robots'
  // game.
  const struct {
    bool robotGame, robot;
    const char* left;
  } cases[] = {{true, true, "energy"}, {true, false, "nothing"}, {false, true, "money"}, {false, false, "money"}};
  for (const auto& c : cases) {
    hub.IsRobotGame = c.robotGame;
    SceneObject& body = SceneObject::Create("Fallen");
    if (c.robot) body.tag = "Robot";
    HumanoidStatusNPC& status = body.Add<HumanoidStatusNPC>();
    status.Shell = &body.Add<HumanoidNPC>();
    // The count is compared because a body may leave nothing, and `Last` would then return the
    // drop of an earlier case. Four cases stay well below the cap, so a new drop does lengthen the
    // list.
    const size_t before = m.DroppedPickups().size();
    status.DropPickup();
    std::string left = "nothing";
    if (m.DroppedPickups().size() > before)
      left = dynamic_cast<EnergyPickup*>(&Last(m)) ? "energy" : dynamic_cast<MoneyPickup*>(&Last(m)) ? "money" : "?";
    EXPECT_EQ(left, c.left) << "robot game " << c.robotGame << ", robot " << c.robot;
  }
}

TEST_F(PickUps, EnergyFillsStaminaUpToItsMaximum) {
  PickUpManager& m = Manager([&](PickUpManager& pm) { Template<EnergyPickup>(pm, "Energy"); });
  StartShop();
  // Only 10 points fit below the maximum of 100, yet the feed reports the full 35.
  player->Stamina.Current = 90;
  m.GenerateEnergyOnPoint(kVec3Zero);
  Last(m).OnTouched(*sensor);
  EXPECT_FLOAT_EQ(player->Stamina.Current, 100);
  EXPECT_EQ(feed->Messages().back().text, "35");
}

TEST_F(PickUps, TheTwentyFirstDropRecyclesTheOldestAndAReusedObjectCountsOnce) {
  PickUpManager& m = Manager([&](PickUpManager& pm) { Template<MoneyPickup>(pm, "Money"); });
  StartShop();
  m.GenerateMoneyOnPoint(kVec3Zero);
  PickUp& oldest = Last(m);
  // One drop and nineteen more make twenty, which fills the list without recycling anything.
  for (int i = 0; i < 19; ++i) m.GenerateMoneyOnPoint(kVec3Zero);
  m.RegisterPickup(Last(m));  // a streamed-out drop that the pool hands out again
  EXPECT_EQ(m.DroppedPickups().size(), 20u);
  EXPECT_EQ(m.DroppedPickups().front().Get(), &oldest) << "re-registration recycled nothing";
  // This is the drop that exceeds the cap. The oldest leaves the list and is deactivated, not
  // destroyed, so the reference to it can still be checked.
  m.GenerateMoneyOnPoint(kVec3Zero);
  EXPECT_EQ(m.DroppedPickups().size(), 20u);
  EXPECT_TRUE(m.PickupWasTaked(oldest));
  EXPECT_FALSE(oldest.Owner().ActiveSelf()) << "back in its pool";
}

// A drop that streamed away waits in its pool, still counted among the drops; a respawn point that lays the same
// kind may get that very object, and it is then the point's: twenty drops later the cap must not take it away.
TEST_F(PickUps, ASpotsPickUpFromThePoolIsNoLongerCountedAsADrop) {
  PickUpManager& m = Manager([&](PickUpManager& pm) { Template<MoneyPickup>(pm, "Money"); });
  StartShop();
  m.GenerateMoneyOnPoint(kVec3Zero);
  PickUp& streamed = Last(m);
  // Stands in for streaming out: the object goes back to its pool, but the manager has not been
  // told that it was taken.
  ASSERT_TRUE(PoolManager::Instance().ReturnToPool(&streamed.Owner()));
  SceneObject& spot = SceneObject::Create("Spot");
  spot.transform.SetPosition({10, 0, 0});
  spot.SetActive(false);
  ObjectRespawner& respawner = spot.Add<ObjectRespawner>();
  // The very template the manager uses, so that the spot draws from the same pool and can receive
  // the waiting object.
  respawner.ObjectPrefab = &m.Pickups.front()->Owner();
  respawner.ObjectType = RespawnedObjectType::Pickup;
  spot.SetActive(true);
  ASSERT_TRUE(streamed.Owner().ActiveSelf()) << "the pool handed the spot the streamed drop";
  // Exactly as many drops as the cap allows. If the spot's object were still counted, it would be
  // the oldest of twenty-one and the last drop would recycle it.
  for (int i = 0; i < PickUpManager::MaxPlacedPickups; ++i) m.GenerateMoneyOnPoint(kVec3Zero);
  EXPECT_TRUE(streamed.Owner().ActiveSelf()) << "the spot's pick-up stays where the spot laid it";
  EXPECT_FALSE(m.PickupWasTaked(streamed));
  streamed.OnTouched(*sensor);
  EXPECT_TRUE(m.PickupWasTaked(streamed)) << "taken, so the spot starts its wait";
}

TEST_F(PickUps, AmmunitionDropsNeedTheirTypesTemplate) {
  GameItemAmmo& shells = Item<GameItemAmmo>("Shells", 7, 50);
  shells.AmmoType = AmmoTypes::cal12;
  // The reserve of 16 expected below is two stacks of 8. A `MaxAmount` of 0 does not hold the
  // stored count down.
  shells.ShopVariables.PerStackAmount = 8;
  shells.ShopVariables.MaxAmount = 0;
  PickUpManager& m =
      Manager([&](PickUpManager& pm) { Template<BulletsPickup>(pm, "Shells").BulletType = AmmoTypes::cal12; });
  StartShop();
  m.GenerateBulletsOnPoint(kVec3Zero, AmmoTypes::cal12);
  Last(m).OnTouched(*sensor);
  EXPECT_EQ(ammo->Reserve(AmmoTypes::cal12), 16);
  EXPECT_EQ(ShopManager::GetBIValue(7, false), 16) << "picked rounds are stored";
  try {
    // No template is listed for rockets, so the manager throws and names the missing type instead
    // of dropping other rounds.
    m.GenerateBulletsOnPoint(kVec3Zero, AmmoTypes::Rocket);
    ADD_FAILURE();
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Pickup bullets for weapon Rocket not assigned!");
  }
}

TEST_F(PickUps, AWeaponPickUpGivesAndEquipsTheWeaponOrItsAmmunition) {
  GameItemAmmo& rounds = Item<GameItemAmmo>("Rounds", 7, 50);
  rounds.AmmoType = AmmoTypes::mm9;
  rounds.ShopVariables.PerStackAmount = 12;
  rounds.ShopVariables.MaxAmount = 0;
  GameItemWeapon& pistol = Item<GameItemWeapon>("Pistol", 1);
  pistol.Weapon = &WeaponTemplate(WeaponTypes::Pistol, 10, 0.5f, AmmoTypes::mm9);
  SceneObject::Create("Collections").Add<CollectionPickUpsManager>();
  StartShop();
  PickUpManager& m = Manager([](PickUpManager&) {});
  // Makes a new gun on each call, placed by hand since the manager has no templates here. Its id,
  // 1, is the one the pistol was registered under.
  auto place = [&] {
    SceneObject& o = SceneObject::Create("Gun");
    WeaponPickup& w = o.Add<WeaponPickup>();
    w.GameItemWeaponId = 1;
    return &w;
  };
  place()->OnTouched(*sensor);
  EXPECT_TRUE(ShopManager::BoughtAlredy(pistol));
  EXPECT_EQ(weapons->WeaponSet.Slots[1].WeaponPrefab.Get(), &pistol.Weapon->Owner());
  EXPECT_EQ(feed->Messages().back().text, "Pistol");
  place()->OnTouched(*sensor);
  // The pistol is already owned by now, so the second gun adds no weapon. The 24 rounds held after
  // both takes are twice the stack size of 12.
  EXPECT_EQ(ammo->Reserve(AmmoTypes::mm9), 24) << "a second one gives a stack of its rounds";
  (void)m;
}

}  // namespace
}  // namespace bay

#include "runtime/sectors/sector_manager.h"

namespace bay {
namespace {

TEST_F(PickUps, ADropThatStreamsOutGoesBackToItsPoolButStaysCounted) {
  SceneObject& camera = SceneObject::Create("Camera");
  camera.tag = "MainCamera";
  // Stands 10 m above the first drop, while the second lies 450 m away along both axes, roughly
  // 636 m in all, so just the far one streams out.
  camera.transform.SetPosition({-50, 10, -50});
  SceneObject::Create("Sectors").Add<SectorManager>();
  PickUpManager& m = Manager([&](PickUpManager& pm) { Template<MoneyPickup>(pm, "Money"); });
  StartShop();
  m.GenerateMoneyOnPoint(Vec3(-50, 0, -50));
  m.GenerateMoneyOnPoint(Vec3(400, 0, 400));
  // The indices follow the order of placing: the near drop was generated first, the far one
  // second.
  PickUp& near = *m.DroppedPickups()[0].Get();
  PickUp& far = *m.DroppedPickups()[1].Get();
  Steps(3);
  EXPECT_TRUE(near.Owner().ActiveSelf());
  EXPECT_FALSE(far.Owner().ActiveSelf());
  // Streaming out is not taking: the far drop is inactive but keeps its place in the list, so it
  // still counts towards the cap.
  EXPECT_EQ(m.DroppedPickups().size(), 2u);
  EXPECT_FALSE(m.PickupWasTaked(far));
}

}  // namespace
}  // namespace bay
