// The modal question in play: a car worn down to critical offers a repair for an ad; refused, the car dies with the
// hero in it and the revive offer that follows holds the world still, as a question answered must not set time
// running under the next one.

#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {
namespace {

TEST(PlayHudOffers, RefusingTheRepairLeavesTheReviveOfferWithTheWorldStill) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Wait(2);
  play::TapAwayWhatHoldsTheGame(driver);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  ASSERT_NE(interactions, nullptr);
  Player* hero = interactions->CurrentPlayer();
  SceneObject* car = NearestCar(hero->GetTransform().Position());
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  hero->GetTransform().SetPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f - Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) << "the get-in button is offered";
  play::Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "walked to the door and sat";

  // An earlier fight has worn the car down; the next blow makes it critical and the repair is offered.
  WearDown(*car, 0.4f);
  driver.Step(2);
  WearDown(*car, 0.07f);
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("YesNoContent"); }, 2)) << "the repair offer";
  EXPECT_EQ(Time::Scale(), 0) << "the question holds the world";
  std::string why;
  ASSERT_TRUE(driver.Tap("NoButton", &why)) << why;
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("RevivePanel"); }, 10)) << "the car dies, and the hero in it";
  EXPECT_FALSE(play::Shows("YesNoContent")) << "the refused question is gone";
  driver.Step(10);
  EXPECT_EQ(Time::Scale(), 0) << "the revive offer holds the world too";
  ASSERT_TRUE(driver.Tap("NoReviveButton", &why)) << why;
  driver.Step(3);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
