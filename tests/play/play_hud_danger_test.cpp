// The danger warning in play: a motorbike in deep water off the port raises "You are drowning.", whose panel
// pulses, down in a second and up in the next, and stands still while the game is paused; the bike's radio goes quiet,
// and the warning goes once the rider is off.

#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/city_scene.h"
#include "hud/values/danger_indicator.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/physics/physics.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "play/city_spots.h"
#include "play/vehicle_probe.h"
#include "play_support.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/sound/radio_manager.h"
#include "vehicles/drivable/vehicle_type.h"

namespace bay {
namespace {

/// Open sea off a landmark, a little further out and just over the water.
bool SeaNear(const Landmark& l, Vec3* at) {
  Vec3 sea;
  if (!play::OpenSeaOff(l, &sea)) return false;
  *at = Vec3(sea.x, sea.y + 0.5f, sea.z - 10);
  return true;
}

TEST(PlayHudDanger, ABikeInDeepWaterRaisesTheDrowningWarningWhichPulsesOnGameTime) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  ASSERT_NE(interactions, nullptr);
  Player* hero = interactions->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  // The park's motorbike comes out with its sector once the hero is near.
  SceneObject* spot = SceneObject::Find("MotorbikeSpot", true);
  ASSERT_NE(spot, nullptr);
  hero->GetTransform().SetPosition(spot->transform.Position() + Vec3(-7, 0.3f, 0));
  SceneObject* bike = nullptr;
  driver.WaitUntil([&] { return (bike = NearestOfKind(spot->transform.Position(), VehicleType::Motorbike)) != nullptr; }, 5);
  ASSERT_NE(bike, nullptr);
  Transform& b = bike->transform;
  hero->GetTransform().SetPosition(b.Position() - b.Right() * 1.6f - Vec3(0, 0.2f, 0));
  driver.Wait(0.5f);
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 2));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "got on";
  driver.Wait(0.5f);
  RadioManager* radio = RadioManager::Instance();
  ASSERT_NE(radio, nullptr);
  EXPECT_TRUE(radio->IsPlaying()) << "the bike's radio comes on with the ride";

  // Rider and bike go off the port together, as if ridden over its edge.
  const Landmark* port = SharedCityPlan().FindLandmark("Port1");
  ASSERT_NE(port, nullptr);
  Vec3 sea;
  ASSERT_TRUE(SeaNear(*port, &sea));
  Rigidbody* body = bike->Get<Rigidbody>();
  ASSERT_NE(body, nullptr);
  body->Teleport(sea, b.Rotation(), true);
  DangerIndicator* warning = DangerIndicator::Instance();
  ASSERT_NE(warning, nullptr);
  ASSERT_TRUE(driver.WaitUntil([&] { return warning->IsActive(); }, 6)) << "deep water stops the bike";
  SceneObject* panel = SceneObject::Find("DangerPanel");
  ASSERT_TRUE(panel && panel->ActiveInHierarchy());
  EXPECT_EQ(SceneObject::Find("DangerText")->Get<Text>()->text, "You are drowning.");
  EXPECT_FALSE(radio->IsPlaying()) << "and goes quiet as the bike goes under";
  play::ShotIfAsked(driver, "drowning");

  // From full, down to nothing in a second and back up in the next.
  Image* image = panel->Get<Image>();
  driver.Wait(1);
  EXPECT_LT(image->Alpha(), 0.1f);
  driver.Wait(1);
  EXPECT_GT(image->Alpha(), 0.9f);

  // A pause holds the pulse where it is.
  ASSERT_TRUE(driver.Tap("PauseButton"));
  driver.Step(2);
  float held = image->Alpha();
  driver.Wait(0.5f);
  EXPECT_FLOAT_EQ(image->Alpha(), held);

  // Off the sunk bike, the warning goes with the ride.
  ASSERT_TRUE(driver.Tap("ResumeButton"));
  driver.Step(2);
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetOutVehicle"); }, 3));
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle; }, 6)) << "got off";
  EXPECT_TRUE(driver.WaitUntil([&] { return !warning->IsActive(); }, 1));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Flying above the height limit raises the hero's own warning, its text to the byte (the capital Es of "Come" is
// the Cyrillic one, as the game has always shown it), and leaving the flight takes it away.
TEST(PlayHudDanger, FlyingAboveTheLimitWarnsInItsOwnWordsUntilTheFlightEnds) {
  GameDriver driver(play::At("Game"));
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  ASSERT_NE(hero, nullptr);
  const Landmark* park = SharedCityPlan().FindLandmark("Park");
  ASSERT_NE(park, nullptr);
  hero->GetTransform().SetPosition(Vec3(park->position.x, 1, park->position.y));
  // The flight power, as the shop grants it.
  AnimationController* motor = hero->Owner().Get<AnimationController>();
  ASSERT_NE(motor, nullptr);
  motor->UseSuperFly = true;
  for (Ref<SceneObject>& b : motor->FlyInputs)
    if (SceneObject* o = b.Get()) o->SetActive(true);
  driver.Wait(1);
  play::TapAwayWhatHoldsTheGame(driver);
  Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return hero->IsFlying(); }, 2)) << "V takes off";
  DangerIndicator* warning = DangerIndicator::Instance();
  ASSERT_NE(warning, nullptr);
  // Forward along a view that the player keeps turned up, as the flight view levels out by itself.
  driver.SetKey(Key::W, true);
  bool warned = false;
  for (int tries = 0; tries < 60 && !warned; ++tries) {
    play::AimAt(driver, hero->GetTransform().Position() + Vec3(0, 300, 40));
    warned = driver.WaitUntil([&] { return warning->IsActive(); }, 0.3f);
  }
  driver.SetKey(Key::W, false);
  ASSERT_TRUE(warned) << "up to " << hero->GetTransform().Position().y << " m";
  EXPECT_GT(hero->GetTransform().Position().y, 100);
  SceneObject* panel = SceneObject::Find("DangerPanel");
  ASSERT_TRUE(panel && panel->ActiveInHierarchy());
  EXPECT_EQ(SceneObject::Find("DangerText")->Get<Text>()->text, "You are too hight. \xD0\xA1ome down!");
  play::ShotIfAsked(driver, "too_high");

  // Out of the flight he is no longer too high to fly: the warning goes at once, while he still drops.
  driver.Wait(1.2f);  // the flight toggle's cool-down
  Press(driver, Key::V);
  ASSERT_TRUE(driver.WaitUntil([&] { return !warning->IsActive(); }, 0.5f));
  EXPECT_GT(hero->GetTransform().Position().y, 100);
  EXPECT_FALSE(panel->ActiveInHierarchy());
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
