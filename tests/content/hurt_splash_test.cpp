#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "combat/effects/screen_effects.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/ui/image.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"

namespace bay {
namespace {

// In the city a blow to the hero turns his view red, which fades within a second; a second blow half-way
// through starts the fade again, so two blows 0.5 s apart keep it showing for about 1.5 s.
TEST(HurtSplash, TheHurtHerosViewFlashesRedAndFades) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions ? interactions->CurrentPlayer() : nullptr;
  BloodScreenSplash* splash = BloodScreenSplash::Instance();
  ASSERT_TRUE(hero && splash);
  ASSERT_EQ(splash->Watched.Get(), hero);
  Image* red = splash->bloodTexture.Get();
  ASSERT_TRUE(red);
  EXPECT_EQ(red->color.w, 0) << "clear before any hit";

  auto blow = [&] {
    hero->Health.Set(hero->Health.Max);
    hero->OnHit(DamageType::MeleeHit, nullptr, 5, hero->GetTransform().Position(), kVec3Zero, 0);
  };
  blow();
  driver.Step(1);
  EXPECT_GT(red->color.w, 0.4f);
  driver.Wait(0.5f);
  blow();
  driver.Wait(0.8f);
  EXPECT_GT(red->color.w, 0.05f) << "1.3 s after the first blow, 0.8 s after the second";
  driver.Wait(0.4f);
  EXPECT_EQ(red->color.w, 0) << "faded a second after the last blow";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
