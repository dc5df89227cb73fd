#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/scenes/scenes.h"
#include "economy/pickups/pick_up_manager.h"
#include "platform/core/engine.h"
#include "platform/core/scene_object.h"
#include "services/help/helpful_ads.h"

namespace bay {
namespace {

// Whoever falls with a gun drops a box of its rounds, whatever kind it takes; the hero walking over one of the
// pistol's kind gains a stack for it.
TEST(Arsenal, EveryKindOfRoundHasABoxToDropAndTheHeroTakesOne) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  PickUpManager& pickups = PickUpManager::Instance();
  SceneObject* hero = SceneObject::FindWithTag("Player");
  ASSERT_TRUE(hero);
  const Vec3 far = hero->transform.Position() + Vec3(30, 0, 30);
  for (int t = static_cast<int>(AmmoTypes::mm9); t <= static_cast<int>(AmmoTypes::HVBattery); ++t)
    EXPECT_NO_THROW(pickups.GenerateBulletsOnPoint(far, static_cast<AmmoTypes>(t))) << EnumName(AmmoTypes(t));

  AmmoManager* ammo = AmmoManager::Instance();
  ASSERT_TRUE(ammo && ammo->GetContainer(AmmoTypes::mm9));
  const int before = ammo->Reserve(AmmoTypes::mm9);
  pickups.GenerateBulletsOnPoint(hero->transform.Position(), AmmoTypes::mm9);
  driver.Step(10);
  EXPECT_GT(ammo->Reserve(AmmoTypes::mm9), before);

  // A return from the menu builds the city again, and its boxes with it.
  Engine::Current().LoadSceneNow("Game", false);
  driver.Step(3);
  for (int t = static_cast<int>(AmmoTypes::mm9); t <= static_cast<int>(AmmoTypes::HVBattery); ++t)
    EXPECT_NO_THROW(PickUpManager::Instance().GenerateBulletsOnPoint(far, static_cast<AmmoTypes>(t)))
        << "after a reload: " << EnumName(AmmoTypes(t));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The city's rewarded ammunition help fills the kind that the gun in the hero's hands fires, and nothing while he
// holds his fists.
TEST(Arsenal, AmmoHelpFillsTheHeldGunsKindOnly) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  AmmoAds* help = SceneObject::FindOfType<AmmoAds>(true);
  ASSERT_TRUE(help);
  SceneObject* hero = SceneObject::FindWithTag("Player");
  ASSERT_TRUE(hero);
  WeaponController* weapons = hero->Get<WeaponController>();
  AmmoManager* ammo = AmmoManager::Instance();
  ASSERT_TRUE(weapons && ammo && ammo->GetContainer(AmmoTypes::mm9));

  weapons->ActivateFists();
  int before = ammo->Reserve(AmmoTypes::mm9);
  help->HelpAccepted();
  EXPECT_EQ(ammo->Reserve(AmmoTypes::mm9), before) << "fists fire nothing";

  RangedWeapon& gun = SceneObject::Create("Gun").Add<RangedWeapon>();
  gun.AmmoType = AmmoTypes::mm9;
  gun.Muzzle = &SceneObject::Create("Muzzle");
  ASSERT_GT(weapons->WeaponSet.Slots.size(), 1u);
  weapons->WeaponSet.Slots[1].WeaponInstance = &gun;
  weapons->ChooseSlot(1);
  ASSERT_EQ(weapons->CurrentWeapon(), &gun);
  before = ammo->Reserve(AmmoTypes::mm9);
  help->HelpAccepted();
  EXPECT_GT(ammo->Reserve(AmmoTypes::mm9), before);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
