// The park's horse: mounted, ridden and left.

#include <gtest/gtest.h>

#include "app/player_hands.h"
#include "play/play_runtime_fixture.h"
#include "play/shot_path.h"
#include "platform/ui/image.h"
#include "population/animals/animals.h"
#include "runtime/hub/game_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

using play::Shows;

/// A picture for the tour's reader, when BAYLINE_SHOTS names a folder.
TEST_F(PlayRuntime, TheParkHorseIsMountedRiddenAndLeftAndTheHeroWalksOn) {
  GameDriver driver{{.scene = "Game"}};
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  auto* interactions = PlayerInteractionsManager::Instance();
  GameManager* hub = GameManager::Instance();
  ASSERT_TRUE(interactions && hub);
  Player* hero = interactions->CurrentPlayer();
  SceneObject* stall = SceneObject::Find("HorseSpot", true);
  ASSERT_TRUE(hero && stall);
  ObjectRespawner* spot = stall->Get<ObjectRespawner>();
  ASSERT_NE(spot, nullptr);

  // The hero is placed by the paddock; the horse comes out with its sector.
  Vec3 paddock = stall->transform.Position();
  hero->GetTransform().SetPosition(paddock + stall->transform.Right() * 6.0f + Vec3(0, 0.2f, 0));
  // The respawner may hold no object yet, so the pointer is tested before the active flag. The
  // reference to the horse below can only be taken once this wait has succeeded.
  ASSERT_TRUE(
      driver.WaitUntil([&] { return spot->ControlledObject() && spot->ControlledObject()->ActiveInHierarchy(); }, 8));
  SceneObject& horse = *spot->ControlledObject();
  ASSERT_NE(horse.Get<DrivableAnimal>(), nullptr);
  SceneObject* side = horse.FindChild("EnterFirst");
  ASSERT_NE(side, nullptr);
  // The goal is a lambda, so the mount point's position can be read afresh if the horse shifts.
  // The walk has 10 s to bring up the get-in button.
  ASSERT_TRUE(WalkTo(
      driver, hero->Owner(), [&] { return side->transform.Position(); }, [] { return Shows("GetInVehicle"); }, 10))
      << "walking up to the horse offers a ride";
  const AnimalSpecific* rider = horse.Get<AnimalSpecific>();
  // Both pointers must be set first, or two null sprites would compare equal below.
  ASSERT_TRUE(rider && rider->getInSprite && interactions->GetInButtonImage);
  EXPECT_EQ(interactions->GetInButtonImage->sprite, rider->getInSprite) << "the button offers a horse";
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle && Visible("AnimalPanel"); }, 10))
      << "in the saddle, with the riding controls";
  // The clock starts once he is seated and the panel is up. The wait below allows 4 s, more than
  // the 2.2 to 2.8 s accepted, so a button that comes after 3.5 s passes the wait but fails the
  // timing check.
  const float mounted = Time::Now();
  EXPECT_FALSE(Shows("AnimalRideButton")) << "no dismount at once";
  ASSERT_TRUE(driver.WaitUntil([] { return Shows("AnimalRideButton"); }, 4));
  EXPECT_NEAR(Time::Now() - mounted, 2.5f, 0.3f) << "the dismount button comes 2.5 s after mounting";

  const Vec3 before = horse.transform.Position();
  Hold(driver, Key::W, 3);
  // Over 5 m in 3 s is an average above 1.6 m/s. A hero left behind at the start would then break
  // the 3 m limit below.
  EXPECT_GT(Distance(horse.transform.Position(), before), 5.0f) << "the horse carries him";
  EXPECT_LT(Distance(hero->GetTransform().Position(), horse.transform.Position()), 3.0f) << "he rides on it";
  play::ShotIfAsked(driver, "horse_ride");

  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && !interactions->sitInVehicle; }, 6))
      << "the dismount button brings him down";
  driver.Wait(1.5f);
  EXPECT_FALSE(Visible("AnimalPanel"));
  // Both places are noted after the 1.5 s pause, so movement during the dismount does not count.
  // The key that drove the horse must now move the hero alone.
  const Vec3 left = horse.transform.Position();
  const Vec3 off = hero->GetTransform().Position();
  Hold(driver, Key::W, 2);
  EXPECT_GT(Distance(hero->GetTransform().Position(), off), 2.0f) << "he walks on";
  EXPECT_LT(Distance(horse.transform.Position(), left), 1.0f) << "the horse stands where it was left";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
