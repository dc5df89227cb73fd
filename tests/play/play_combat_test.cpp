// Fighting in the real gameplay scene: the hero is placed next to a passer-by and from then on only keys act.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/scenes/flow_scenes.h"
#include "content/scenes/scenes.h"
#include "content/shop/shop_catalogue.h"
#include "content/weapons/arsenal.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/pickups/pick_up_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/storage/preferences.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"

namespace bay {
namespace {

class PlayCombat : public ::testing::Test {
 protected:
  void Boot(const std::string& profile = {}) {
    RegisterScenes();
    DriverOptions o;
    o.scene = kGameScene;
    o.profileDir = profile;
    driver = std::make_unique<GameDriver>(o);
    ASSERT_TRUE(driver->Boot());
    ASSERT_TRUE(driver->WaitUntil([&] { return Hero() && Weapons() && Weapons()->CurrentWeapon(); }, 5));
  }
  SceneObject* Hero() { return SceneObject::Find("Hero"); }
  WeaponController* Weapons() { return Hero() ? Hero()->Get<WeaponController>() : nullptr; }
  Vec3 CamForward() {
    SceneObject* cam = SceneObject::FindWithTag("MainCamera");
    Vec3 f = cam ? cam->transform.Forward() : kVec3Forward;
    f.y = 0;
    return Normalize(f);
  }
  /// A walking passer-by, with the hero put `distance` behind it along the view, facing the way the view looks.
  HumanoidStatusNPC* StandBehindAPasserBy(float distance) {
    HumanoidStatusNPC* victim = nullptr;
    driver->WaitUntil(
        [&] {
          for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>())
            if (npc->Owner().ActiveInHierarchy() && !npc->Dead) victim = npc;
          return victim != nullptr;
        },
        20);
    if (!victim) return nullptr;
    Vec3 f = CamForward();
    Vec3 at = victim->GetTransform().Position() - f * distance;
    Hero()->transform.SetPositionAndRotation(at, LookRotation(f, kVec3Up));
    return victim;
  }

  /// Walks with the view-relative keys until the condition holds; the keys are chosen each frame from where the
  /// goal lies as the view sees it.
  bool WalkTo(const std::function<Vec3()>& goal, const std::function<bool()>& done, float seconds) {
    const int frames = static_cast<int>(seconds * 60);
    Key held[2] = {Key::None, Key::None};
    bool ok = false;
    for (int i = 0; i < frames && !(ok = done()); ++i) {
      Vec3 d = goal() - Hero()->transform.Position();
      d.y = 0;
      Vec3 f = CamForward(), r(f.z, 0, -f.x);
      float along = Dot(d, f), side = Dot(d, r);
      Key want[2] = {along > 0.15f ? Key::W : along < -0.15f ? Key::S : Key::None,
                     side > 0.15f ? Key::D : side < -0.15f ? Key::A : Key::None};
      for (int k = 0; k < 2; ++k)
        if (want[k] != held[k]) {
          if (held[k] != Key::None) driver->SetKey(held[k], false);
          if (want[k] != Key::None) driver->SetKey(want[k], true);
          held[k] = want[k];
        }
      driver->Step(1);
    }
    for (Key k : held)
      if (k != Key::None) driver->SetKey(k, false);
    return ok;
  }
  static float PoliceValue() {
    FactionsManager* f = FactionsManager::TryInstance();
    return f ? f->GetPlayerRelationsValue(Faction::Police) : 0;
  }

  std::unique_ptr<GameDriver> driver;
};

TEST_F(PlayCombat, PunchesAPasserByDownAndPicksUpTheMoneyHeDrops) {
  Boot();
  HumanoidStatusNPC* victim = StandBehindAPasserBy(0.8f);
  ASSERT_TRUE(victim);
  Ref<HumanoidStatusNPC> ref(victim);
  driver->SetKey(Key::X, true);
  driver->SetKey(Key::W, true);
  bool down = driver->WaitUntil([&] { return !ref || ref->Dead || ref->Health.Current < ref->Health.Max; }, 6);
  ASSERT_TRUE(down) << "a punch lands";
  driver->Shot("/tmp/punch.png");
  bool dead = driver->WaitUntil([&] { return !ref || ref->Dead; }, 10);
  driver->SetKey(Key::X, false);
  driver->SetKey(Key::W, false);
  ASSERT_TRUE(dead) << "three punches put him down";
  EXPECT_GE(FactionsManager::WantedStars(PoliceValue()), 1) << "hurting and killing a passer-by: a wanted star";

  ASSERT_FALSE(PickUpManager::Instance().DroppedPickups().empty()) << "he drops money";
  Ref<PickUp> money = PickUpManager::Instance().DroppedPickups().back();
  ASSERT_TRUE(money);
  const int before = PlayerInfoManager::Money();
  Vec3 at = money->Owner().transform.Position();
  EXPECT_TRUE(WalkTo([&] { return at; }, [&] { return PlayerInfoManager::Money() > before; }, 8))
      << "walking over the note takes it";
  EXPECT_GE(PlayerInfoManager::Money() - before, PickUpManager::MinMoney);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayCombat, ThePistolOfTheLoadoutIsPickedOnTheWheelAndFiresAtItsRate) {
  const std::string profile =
      (std::filesystem::temp_directory_path() / fmt::format("bayline-combat-{}", ::getpid())).string();
  std::filesystem::remove_all(profile);
  {
    Boot(profile);
    // The saved loadout holds a pistol in the hand-gun slot, as a purchase leaves it.
    PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(2), content::item_ids::kPistol);
    PlayerStoreProfile::SaveLoadout();
  }
  driver.reset();
  Boot(profile);
  WeaponController& weapons = *Weapons();
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(pistol) << "the loadout's pistol is in its slot at start " << weapons.WeaponSet.Slots[2].ItemId << " " << bool(weapons.WeaponSet.Slots[2].WeaponPrefab) << " " << PlayerStoreProfile::CurrentLoadout().Weapons.size();
  EXPECT_EQ(weapons.CurrentWeapon()->Name, "Fists");

  driver->SetKey(Key::Tab, true);
  driver->Step(2);
  driver->SetKey(Key::Tab, false);
  driver->Step(2);
  EXPECT_EQ(Time::Scale(), 0) << "the open wheel pauses the game";
  std::string why;
  ASSERT_TRUE(driver->Tap("WeaponSlot2", &why)) << why;
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1));
  driver->Step(2);
  EXPECT_GT(Time::Scale(), 0) << "choosing closes the wheel and the game runs on";

  const int cartridge = pistol->AmmoInCartridgeCount();
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoInCartridgeCount() < cartridge; }, 3))
      << "the fire button aims and shoots";
  driver->Wait(1);
  driver->SetKey(Key::X, false);
  const int fired = cartridge - pistol->AmmoInCartridgeCount();
  EXPECT_GE(fired, 2) << "holding fire shoots again after each cooldown";
  EXPECT_LE(fired, static_cast<int>(1.5f / pistol->AttackDelay) + 1) << "no faster than the gun's rate";
  EXPECT_EQ(pistol->AmmoCountText(), fmt::format("{} / {}", pistol->AmmoInCartridgeCount(), pistol->Reserve()));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  driver.reset();
  std::filesystem::remove_all(profile);
}

}  // namespace
}  // namespace bay
