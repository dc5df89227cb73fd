#include <gtest/gtest.h>

#include "app/game_driver.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon.h"
#include "play/play_support.h"
#include "platform/core/scene_object.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/npc/base_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

SmartHumanoidWeaponController* WeaponsOf(SceneObject& npc) {
  auto* brain = dynamic_cast<SmartHumanoidController*>(npc.Get<BaseNPC>()->CurrentController());
  return brain ? brain->WeaponController.Get() : nullptr;
}

// Held weapons sit in the hand's grip and fists reach out from the chest: a gang member who opens fire on the hero
// has his gun's barrel on the hero at each shot, and a townsperson's punches land at chest height in front of him.
TEST(PlayPopulation, AnNpcsGunPointsAtWhomHeShootsAndHisPunchesReachFromTheChest) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  Player* hero = PlayerInteractionsManager::Instance()->CurrentPlayer();
  const Transform& h = hero->GetTransform();
  PoolManager& pools = PoolManager::Instance();
  const Vec3 spot = h.Position() + h.Forward() * 6.0f - h.Right() * 2.0f;
  SceneObject* shooter = pools.GetFromPool(*play::CityMixTemplate("GangStreetMember"), spot, h.Rotation());
  SceneObject* walker = pools.GetFromPool(*play::CityMixTemplate("Civilian"), spot + h.Right() * 4.0f, h.Rotation());
  ASSERT_TRUE(shooter && walker);
  driver.Wait(0.5f);
  shooter->Get<BaseNPC>()->OnAlarm(hero);
  walker->Get<BaseNPC>()->OnAlarm(hero);

  int shots = 0;
  int lastAmmo = -1;
  for (int i = 0; i < 60 && shots < 3; ++i) {
    driver.Wait(0.05f);
    SmartHumanoidWeaponController* weapons = WeaponsOf(*shooter);
    auto* gun = weapons ? dynamic_cast<RangedWeapon*>(weapons->CurrentWeapon()) : nullptr;
    ASSERT_NE(gun, nullptr) << "he draws his pistol";
    ASSERT_NE(gun->MuzzleTransform(), nullptr);
    const int ammo = gun->AmmoInCartridgeCount();
    // Once he has turned to the hero (the first shot may leave as he turns), each shot leaves along the barrel.
    if (lastAmmo >= 0 && ammo < lastAmmo && Dot(shooter->transform.Forward(), Normalize(h.Position() - spot)) > 0.9f) {
      const Transform& muzzle = *gun->MuzzleTransform();
      const Vec3 toHero = Normalize(h.Position() + Vec3(0, 1.2f, 0) - muzzle.Position());
      EXPECT_GT(Dot(muzzle.Forward(), toHero), 0.85f) << "the barrel points at the hero";
      ++shots;
    }
    lastAmmo = ammo;
  }
  EXPECT_GE(shots, 2) << "he kept firing";

  SmartHumanoidWeaponController* fists = WeaponsOf(*walker);
  ASSERT_NE(fists, nullptr);
  int triggers = 0;
  for (const Ref<Weapon>& w : fists->Weapons)
    for (Transform* reach : w ? w->Owner().transform.Children() : std::vector<Transform*>{}) {
      const Vec3 at = walker->transform.InverseTransformPoint(reach->Position());
      EXPECT_GT(at.y, 0.9f);
      EXPECT_LT(at.y, 1.5f) << "a punch reaches at chest height";
      EXPECT_GT(at.z, 0.3f) << "in front of him";
      ++triggers;
    }
  EXPECT_GT(triggers, 0);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
