/*
 * Drives timed power-ups through buying, running, switching off, cooldown, killed launches and the
 * status display. A purchase refills the time left and stores it, equipping toggles the item on
 * and off, and physics steps count the time down, while the cooldown follows the wall clock. Tests
 * therefore move two clocks: Play for use and WallClock::Advance for waiting. Tests that relaunch
 * reopen the preferences and reload the owned counts, so that what they check next comes from the
 * store.
 */
#include "economy/items/power_up_time_status.h"
#include "economy_fixture.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/session/time_manager.h"

namespace bay {
namespace {

class PowerUps : public EconomyFixture {
 protected:
  // Prices the item at 200 and lifts its purchase limit: a MaxAmount of 0 means unlimited, so a
  // test can buy the same power-up twice.
  template <class T = GameItemPowerUp>
  T& PowerUp(int id) {
    T& p = Item<T>("Boost", id, 200);
    p.ShopVariables.MaxAmount = 0;
    return p;
  }
  /// Game seconds of physics steps.
  void Play(float seconds) { Steps(static_cast<int>(seconds / Time::FixedDelta() + 0.5f)); }
  static int Stored(const std::string& key) { return BaseProfile::GetValue<int32_t>(key); }
};

// The time follows the units owned: one gives 60 s and two give 2 x 60 = 120. The same figure goes
// to the store under a key that ends in the item's ID.
TEST_F(PowerUps, EachPurchaseRefillsForEveryUnitOwned) {
  GameItemPowerUp& p = PowerUp(5);
  StartShop();
  shop->Give(&p, true);
  EXPECT_EQ(p.RemainingDuration, 60);
  shop->Give(&p, true);
  EXPECT_EQ(p.RemainingDuration, 120);
  EXPECT_EQ(Stored("duration5"), 120);
  EXPECT_TRUE(p.CanBeEquiped()) << "bought power-ups start off cooldown";
}

// Follows one full use. The counter moves only in whole steps of 3: after 2.9 s it still says 60,
// after 3.1 s it says 57. The last count must use up the time, switch the item off and take it out
// of ActivePowerUps together.
TEST_F(PowerUps, CountdownRunsInThreeSecondStepsOfGameTimeAndEndsInTheSameStep) {
  GameItemPowerUp& p = PowerUp(5);
  StartShop();
  shop->Give(&p, true);
  shop->Equip(&p, false);
  ASSERT_TRUE(p.IsActive());
  Play(2.9f);
  EXPECT_EQ(p.RemainingDuration, 60);
  // At scale 0 these steps must not bring the next count nearer; the 0.2 s that follow complete
  // the 3 s begun before the pause.
  Time::SetScale(0);
  Play(10);
  Time::SetScale(1);
  Play(0.2f);
  EXPECT_EQ(p.RemainingDuration, 57) << "no count while paused";
  // 2.9 + 0.2 + 56.9 makes 60 s of play, on the edge of the twentieth count: nineteen have landed,
  // 60 - 19 x 3 = 3, and the next half second brings the last.
  Play(56.9f);
  EXPECT_EQ(p.RemainingDuration, 3);
  EXPECT_TRUE(p.IsActive());
  Play(0.5f);
  EXPECT_FALSE(p.IsActive());
  EXPECT_LE(p.RemainingDuration, 0);
  EXPECT_TRUE(StuffManager::ActivePowerUps.empty());
  EXPECT_FALSE(p.CanBeEquiped()) << "600 s of cooldown with no time left";
  // Advance takes milliseconds, so this is the whole 600 s cooldown.
  WallClock::Advance(600 * 1000);
  EXPECT_TRUE(p.CanBeEquiped());
  p.UpdateItem();
  EXPECT_EQ(p.RemainingDuration, 60) << "selection after the cooldown refills";
}

// Switching off stores the 30 s left and starts the cooldown at the current time. 100 s later 600
// - 100 = 500 s of cooldown remain, yet the item can be equipped, since leftover time may be used
// during a cooldown.
TEST_F(PowerUps, SwitchingOffKeepsTheTimeLeftForTheNextUseWithinTheCooldown) {
  GameItemPowerUp& p = PowerUp(5);
  StartShop();
  shop->Give(&p, true);
  // Set by hand in place of playing 30 s, and activated directly so that the Equip below is the
  // toggle that switches it off.
  p.RemainingDuration = 30;
  p.Activate();
  shop->Equip(&p, true);
  EXPECT_FALSE(p.IsActive()) << "equipping a running power-up toggles it off";
  EXPECT_EQ(Stored("duration5"), 30);
  EXPECT_EQ(BaseProfile::GetValue<int64_t>("cdStart5"), TimeManager::Now());
  WallClock::Advance(100 * 1000);
  p.UpdateItem();
  EXPECT_EQ(p.RemainingDuration, 30);
  EXPECT_EQ(p.RemainingCooldawn, 500);
  EXPECT_TRUE(p.CanBeEquiped());
}

// Equipping a running power-up switches it off, so a second instant-equip purchase must not end
// the run. 400 buys exactly two at 200.
TEST_F(PowerUps, BuyingMoreOfARunningInstantPowerUpKeepsItRunning) {
  GameItemPowerUp& p = PowerUp(5);
  p.ShopVariables.InstantEquip = true;
  StartShop();
  PlayerInfoManager::SetMoney(400);
  shop->Buy(&p);
  ASSERT_TRUE(p.IsActive());
  shop->Buy(&p);
  EXPECT_TRUE(p.IsActive());
  EXPECT_EQ(p.RemainingDuration, 120);
}

// A power-up's price, its owned count and its stored times land in one save: a game killed during the purchase
// comes back with the money and nothing bought, or with it paid for, owned and ready to run.
TEST_F(PowerUps, AKilledPurchaseKeepsThePowerUpWithItsPrice) {
  GameItemPowerUp& p = PowerUp(5);
  p.ShopVariables.InstantEquip = true;
  StartShop();
  // Each round lets one more save reach the disk than the round before, so the kill moves through
  // the purchase save by save. The loop ends at the first round whose purchase finished uncut; the
  // limit of 20 only keeps it from running forever.
  for (int cut = 0;; ++cut) {
    SCOPED_TRACE("killed after " + std::to_string(cut) + " saves");
    ASSERT_LT(cut, 20) << "the purchase never ended";
    // One item object serves all rounds and the purchase equips it at once, so a run left from the
    // last round is ended before the store is wiped.
    if (p.IsActive()) p.Deactivate();
    Preferences::DeleteAll();
    ShopManager::LoadBI();
    PlayerInfoManager::SetMoney(1000);
    // Puts the 1000 on disk before the cut is set: a round that loses the purchase must come back
    // to this sum.
    info->SaveAllInfoValues();
    Preferences::CutOffDiskAfter(cut);
    ASSERT_TRUE(shop->Buy(&p));
    const bool whole = !Preferences::DiskWasCutOff();
    Preferences::CutOffDiskAfter(0);
    // Memory already holds the finished purchase, so ownership and money are judged by what
    // reopening and LoadBI bring back.
    prefs->Reopen();
    ShopManager::LoadBI();
    const bool owned = ShopManager::BoughtAlredy(p);
    EXPECT_EQ(BaseProfile::GetValue<int32_t>(PlayerInfoManager::Key(PlayerInfoType::Money)), owned ? 800 : 1000);
    EXPECT_EQ(BaseProfile::HasKey("duration5"), owned);
    EXPECT_EQ(BaseProfile::HasKey("cdStart5"), owned);
    if (owned) {
      // Clears what the purchase left in the object, so that its old values cannot satisfy the
      // checks below.
      p.RemainingDuration = 0;
      p.cdStartTime = 0;
      p.UpdateItem();
      EXPECT_EQ(p.RemainingDuration, 60);
      EXPECT_TRUE(p.CanBeEquiped());
    }
    if (whole) {
      EXPECT_TRUE(owned) << "a purchase that had ended is kept";
      break;
    }
  }
}

// A game killed while a power-up runs comes back as if it had been switched off at its last countdown step: the
// time used stays used, and the cooldown runs from then.
TEST_F(PowerUps, AGameKilledMidUseKeepsTheTimeUsedAndStartsTheCooldown) {
  struct Case {
    const char* name;
    int resumeAfterS;  ///< Wall-clock seconds off before the killed use; below 0: the first use after purchase.
    float playedS;     ///< Game seconds of the killed use.
    int left;          ///< Seconds left after the kill.
  };
  // Counts come every 3 s: 30.5 s of play makes ten, 60 - 30 = 30 left, and 15.5 s makes five, 30
  // - 15 = 15 left. In the second case 590 s of the old cooldown have passed; without a new start,
  // the 20 s after the kill would take it to 610 and refill the item.
  const Case cases[] = {{"first use after purchase", -1, 30.5f, 30},
                        {"use resumed late in an earlier cooldown", 590, 15.5f, 15}};
  StartShop();
  int id = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new ID for each case keeps the stored duration and cooldown of one case out of the other.
    GameItemPowerUp& p = PowerUp(++id);
    shop->Give(&p, true);
    if (c.resumeAfterS >= 0) {
      p.RemainingDuration = 30;
      shop->Equip(&p, false);
      shop->Equip(&p, false);  // switched off with 30 s left
      WallClock::Advance(c.resumeAfterS * 1000);
    }
    shop->Equip(&p, false);
    ASSERT_TRUE(p.IsActive());
    Play(c.playedS);
    WallClock::Advance(20 * 1000);  // killed, and launched again a little later
    prefs->Reopen();
    ShopManager::LoadBI();
    // Plays the part of the item that the next launch builds: same ID, but fresh fields, so the
    // time left has to come from the store.
    GameItemPowerUp& next = Item<GameItemPowerUp>("Boost", id, 200, &SceneObject::Create("NextLaunch"));
    next.Init();
    EXPECT_EQ(next.RemainingDuration, c.left) << "the time used is not given back";
    EXPECT_FALSE(next.IsActive());
    EXPECT_TRUE(next.CanBeEquiped()) << "the time left can still be used";
    // 600 - 20: the cooldown counts from the killed use, so another 580 s end it.
    EXPECT_EQ(next.RemainingCooldawn, 580);
    WallClock::Advance(580 * 1000);
    next.UpdateItem();
    EXPECT_EQ(next.RemainingDuration, 60) << "refilled once the cooldown is over";
    p.Deactivate();  // the old launch's item is gone
  }
}

// A changer hides the hero and puts a replacement in his place. A second changer must undo the
// first before its own swap, so that switching it off brings back the hero and not the first
// replacement.
TEST_F(PowerUps, TheChangerSwapsTheHeroAndGivesHimBackWithHisPowers) {
  GameItemFly& fly = Item<GameItemFly>("Fly", 1);
  fly.IsActive = true;
  fly.FlyButton = &SceneObject::Create("FlyButton");
  GameItemPlayerChanger& robot = PowerUp<GameItemPlayerChanger>(5);
  SceneObject& robotTemplate = SceneObject::CreateTemplate("Robot");
  robotTemplate.Add<Player>();
  robotTemplate.Add<AnimationController>();
  robot.NewPlayerPrefab = &robotTemplate;
  GameItemPlayerChanger& other = PowerUp<GameItemPlayerChanger>(6);
  other.NewPlayerPrefab = &robotTemplate;
  StartShop();
  stuffManager->EquipAbility(&fly, 0);
  shop->Give(&robot, true);
  shop->Give(&other, true);
  shop->Equip(&robot, false);
  ASSERT_FALSE(playerManager->PlayerIsDefault);
  EXPECT_FALSE(hero->ActiveSelf());
  shop->Equip(&other, false);
  EXPECT_FALSE(robot.IsActive()) << "a second changer first gives the hero back from the first";
  EXPECT_TRUE(other.IsActive());
  fly.FlyButton->SetActive(false);  // the replacement's own controls
  shop->Equip(&other, false);
  EXPECT_TRUE(playerManager->PlayerIsDefault);
  EXPECT_TRUE(hero->ActiveSelf());
  EXPECT_TRUE(fly.FlyButton->ActiveSelf()) << "the hero's powers come back with him";
  EXPECT_TRUE(animation->UseSuperFly);
}

// Fill is the share of time used, 1 - remaining / Duration: with a Duration of 200, 119 s left
// gives 1 - 0.595 = 0.405. From 60 s up the text shows whole minutes, so 119 reads 1m; below that
// it shows two-digit seconds.
TEST_F(PowerUps, StatusItemsShowMinutesThenSecondsAndAPooledOneStartsClean) {
  GameItemPowerUp& p = PowerUp(5);
  p.Duration = 200;
  StartShop();
  SceneObject& itemTemplate = SceneObject::CreateTemplate("StatusItem");
  PowerUpTimeStatusItem& prefab = itemTemplate.Add<PowerUpTimeStatusItem>();
  struct Case {
    int remaining;
    std::string text;
    float fill;
  };
  const Case cases[] = {{119, "1m", 0.405f}, {60, "1m", 0.7f}, {59, "59", 0.705f}, {0, "00", 1}};
  for (const Case& c : cases) {
    PowerUpTimeStatusItem& item = *PoolManager::Instance().GetFromPool<PowerUpTimeStatusItem>(prefab);
    // Imitates an item that went back to the pool with old text and remembered times. If Init kept
    // those, the tick could see no change and leave the stale text.
    item.TimerText = "stale";
    item.lastRemMin = 1;
    item.lastRemSec = c.remaining % 60;
    p.RemainingDuration = c.remaining;
    item.Init(p);
    item.Tick(0);
    EXPECT_EQ(item.TimerText, c.text) << c.remaining;
    EXPECT_NEAR(item.FillAmount, c.fill, 1e-4f) << c.remaining;
    PoolManager::Instance().ReturnToPool(&item.Owner());
  }
  PowerUpTimeStatusItem& item = *PoolManager::Instance().GetFromPool<PowerUpTimeStatusItem>(prefab);
  p.RemainingDuration = 60;
  item.Init(p);
  // 60 - 0.5 = 59.5 is cut down to 59, in the text and in the description's clock alike.
  item.Tick(0.5f);
  EXPECT_EQ(item.TimerText, "59") << "59.5 s left";
  p.ShopVariables.Description = "Faster";
  item.ShowDescriptionOnClick = true;
  EXPECT_EQ(item.ShowDescription(), "Faster (00:59)");
}

// The threshold itself counts as near the end: 45 is above 30 and stays out, exactly 30 comes in.
// Check is called by hand after each change, and it also has to drop an item that was switched
// off.
TEST_F(PowerUps, TheStatusPanelTracksActivePowerUpsNearTheirEnd) {
  GameItemPowerUp& p = PowerUp(5);
  StartShop();
  SceneObject& itemTemplate = SceneObject::CreateTemplate("StatusItem");
  SceneObject& panelObject = SceneObject::Create("StatusPanel");
  PowerUpTimeStatusPanel& panel = panelObject.Add<PowerUpTimeStatusPanel>();
  panel.StatusItemPrefab = &itemTemplate.Add<PowerUpTimeStatusItem>();
  panel.ContentContainer = &panelObject;
  panel.MinRemainingDurationToShow = 30;
  shop->Give(&p, true);
  p.RemainingDuration = 45;
  p.Activate();
  panel.Check();
  EXPECT_TRUE(panel.Tracked().empty()) << "45 s left is above the 30 s threshold";
  EXPECT_FALSE(panel.Shown);
  p.RemainingDuration = 30;
  panel.Check();
  EXPECT_EQ(panel.Tracked().size(), 1u);
  EXPECT_TRUE(panel.Shown);
  EXPECT_FLOAT_EQ(panel.AspectRatio, 1.5f);
  p.Deactivate();
  panel.Check();
  EXPECT_TRUE(panel.Tracked().empty());
}

}  // namespace
}  // namespace bay
