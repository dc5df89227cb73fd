/*
 * Checks that the player's death and a shop purchase reach both the running mission's task and an
 * active achievement, with the right arguments and in the right order. Two listeners append a line
 * each to one shared log, so a single vector comparison covers content, order and any extra call.
 * The death is raised by hand on PlayerDiedEvent after the hero's last damage and last hitter are
 * set, while the purchase goes through ShopManager::Buy.
 */
#include <gtest/gtest.h>

#include "combat/entities/entity_manager.h"
#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "mission_fixture.h"
#include "missions/achievements/achievement.h"
#include "player/managers/player_manager.h"

namespace bay {
namespace {

struct Heard : Achievement {
  // Must be set before the first event arrives, as the handlers write through it without a null
  // check.
  std::vector<std::string>* log = nullptr;
  void PlayerDeadEvent(DethType type) override { log->push_back(fmt::format("ach dead {}", int(type))); }
  void GetShopEvent() override { log->push_back("ach shop"); }
};

struct HeardTask : BaseTask {
  std::vector<std::string>* log = nullptr;
  void PlayerDeadEvent(DethType type) override { log->push_back(fmt::format("task dead {}", int(type))); }
  void BuyItemEvent(GameItem* item) override {
    // Reads the owned amount while the event is running, so the logged line also shows that the
    // item was already counted when the task heard of it.
    log->push_back(fmt::format("task bought {} owned {}", item->ID, ShopManager::OwnedAmount(item)));
  }
};

class BusRaisers : public MissionFixture {
 protected:
  void BuildScene() override {
    MissionFixture::BuildScene();
    deaths = &SceneObject::Create("Deaths").Add<PlayerDieManager>();
  }
  PlayerDieManager* deaths = nullptr;
};

TEST_F(BusRaisers, ThePlayersDeathAndAPurchaseReachTheirSides) {
  std::vector<std::string> log;
  auto& achievement = SceneObject::Create("A").Add<Heard>();
  achievement.log = &log;
  events->activeAchievements.push_back(&achievement);
  auto task = std::make_unique<HeardTask>();
  task->log = &log;
  auto q = std::make_unique<Qwest>();
  q->TasksList.push_back(std::move(task));
  q->Name = "Q";
  Steps(1);  // the manager starts and listens to the player's death
  // The fixture takes over the mission, so a raw pointer is kept for starting it.
  Qwest* raw = &AdoptOne(std::move(q));
  events->StartQwest(raw);

  auto& hero = SceneObject::Create("Victim").Add<HitEntity>();
  EntityManager::Instance().RegisterPlayer(&hero);
  auto& driver = SceneObject::Create("Driver").Add<HitEntity>();
  // A collision that nobody dealt is a fall; one dealt by a driver runs him down.
  struct Case {
    DamageType last;
    HitEntity* by;
    DethType expected;
  } cases[] = {{DamageType::Water, nullptr, DethType::Drowing},
               {DamageType::Explosion, nullptr, DethType::Explosion},
               {DamageType::Bullet, &driver, DethType::Shooting},
               {DamageType::Collision, &driver, DethType::CarAccident},
               {DamageType::Collision, nullptr, DethType::Falling},
               {DamageType::Instant, nullptr, DethType::Falling},
               {DamageType::MeleeHit, nullptr, DethType::None}};
  for (const Case& c : cases) {
    log.clear();
    hero.LastDamageType = c.last;
    hero.LastHitOwner = c.by;
    deaths->PlayerDiedEvent.Raise(1.0f);
    // The task is told 0 whatever the damage was, and it is told before the achievement, which
    // gets the derived type. A Collision by the driver gives CarAccident, the same Collision
    // without a hitter gives Falling, and MeleeHit gives None.
    EXPECT_EQ(log, (std::vector<std::string>{"task dead 0", fmt::format("ach dead {}", int(c.expected))}));
  }

  auto& item = SceneObject::Create("Item").Add<GameItem>();
  item.ID = 12;
  item.ShopVariables.price = 50;
  // The log below expects "owned 1", so the count has to start from nothing.
  ShopManager::ForgetOwnedItems();
  PlayerInfoManager::SetMoney(40);
  log.clear();
  // With 40 against a price of 50 the purchase is refused and neither side may hear of it. With 60
  // it goes through and leaves 10.
  EXPECT_FALSE(ShopManager::Buy(&item));
  EXPECT_TRUE(log.empty());
  PlayerInfoManager::SetMoney(60);
  EXPECT_TRUE(ShopManager::Buy(&item));
  EXPECT_EQ(PlayerInfoManager::Money(), 10);
  EXPECT_EQ(log, (std::vector<std::string>{"ach shop", "task bought 12 owned 1"}));
}

}  // namespace
}  // namespace bay
