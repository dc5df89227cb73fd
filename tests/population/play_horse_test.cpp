#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "play/play_support.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/animals/animals.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/kinds/vehicle_kinds.h"

namespace bay {
namespace {

DrivableAnimal* Horse() {
  for (DrivableAnimal* a : SceneObject::FindAllOfType<DrivableAnimal>())
    if (a->Owner().ActiveInHierarchy()) return a;
  return nullptr;
}

// The saddled horse by the park: the hero gets on as onto any vehicle, rides it at a gallop with the stick he walks
// by, pulls up by letting go, and gets off by the ride button that shows a while after mounting; then he walks on.
// Riding shows no car's controls: no steering wheel, pedals or speed readout.
TEST(PlayPopulation, TheHeroRidesTheHorseAndGetsOffByItsButton) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  // Getting off, the on-foot stick and look pad take back the axes that the riding panel held.
  std::string axisClashes;
  const int listener = Log::AddListener([&](LogLevel level, std::string_view message) {
    if (level == LogLevel::Warning && message.find("virtual axis") != std::string_view::npos)
      axisClashes += std::string(message) + "\n";
  });
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions->CurrentPlayer();
  GameManager* hub = GameManager::Instance();
  ASSERT_NE(hub, nullptr);
  SceneObject* stall = SceneObject::Find("HorseSpot", true);
  ASSERT_NE(stall, nullptr);
  // Near the park the horse comes out into its paddock.
  hero->GetTransform().SetPosition(stall->transform.Position() + Vec3(-8, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return Horse() != nullptr; }, 3)) << "no horse in the park";
  DrivableAnimal& horse = *Horse();
  Transform& h = horse.GetTransform();
  hero->GetTransform().SetPosition(h.Position() - h.Right() * 1.6f + Vec3(0, 0.3f, 0));
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 4)) << "the ride is not offered";
  driver.Wait(1);  // lands on his feet first
  play::ShotIfAsked(driver, "horse_offered");
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) << "never got on";
  EXPECT_EQ(hero->GetTransform().Parent(), &h) << "sits on the horse";
  ASSERT_FALSE(hub->animalComponents.empty());
  EXPECT_TRUE(hub->animalComponents[0]->ActiveSelf()) << "the riding panel shows";
  EXPECT_FALSE(play::Shows("AnimalRideButton")) << "no way off at once";
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("AnimalRideButton"); }, 3)) << "the ride button never came";
  driver.Wait(1);
  EXPECT_FALSE(play::Shows("GetOutVehicle")) << "one way off, not two";
  EXPECT_TRUE(play::Shows("Move")) << "no stick to ride by";
  for (const char* carControl : {"SteeringWheel", "Pedals", "Speedometer"})
    EXPECT_FALSE(play::Shows(carControl)) << carControl << " shows on a horse";
  // Its health reads under its own picture, not under a car's.
  SceneObject* chip = SceneObject::Find("VehicleHealth", true);
  ASSERT_TRUE(chip && chip->ActiveInHierarchy()) << "the horse's health is not shown";
  Transform* icon = chip->transform.Find("Icon");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->Owner().Get<Image>()->sprite, horse.Owner().GetInChildren<AnimalSpecific>(true)->getInSprite);

  const Vec3 start = h.Position();
  const Vec3 heading = h.Forward();
  Hold(driver, Key::W, 4);
  play::ShotIfAsked(driver, "horse_ride");
  EXPECT_GT(Dot(h.Position() - start, heading), 8) << "gallops along its head";
  EXPECT_NEAR(h.Up().y, 1, 0.02f) << "stays upright";
  EXPECT_NE(horse.Owner().Get<AnimalGait>()->phase, 0) << "its legs walked";

  EXPECT_TRUE(driver.WaitUntil([&] { return Length(horse.MainRigidbody()->Velocity()) < 1; }, 4))
      << "ran on once let go";
  ASSERT_TRUE(driver.Tap("AnimalRideButton"));
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && hero->GetTransform().Parent() == nullptr; },
                               4))
      << "never got off";
  EXPECT_FALSE(hub->animalComponents[0]->ActiveSelf());
  EXPECT_TRUE(horse.MainRigidbody()->IsKinematic()) << "the horse stands where it was left";
  driver.Wait(1.5f);
  const Vec3 off = hero->GetTransform().Position();
  Hold(driver, Key::W, 1.5f);
  EXPECT_GT(Distance(hero->GetTransform().Position(), off), 2) << "walks on";
  Log::RemoveListener(listener);
  EXPECT_EQ(axisClashes, "");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
