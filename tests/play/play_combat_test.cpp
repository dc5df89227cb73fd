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
#include "platform/physics/physics.h"
#include "platform/render/camera.h"
#include "camera_input/utils/camera_math.h"
#include "content/layers.h"
#include "hud/values/wanted_stars_display.h"
#include "platform/render/particle_system.h"
#include "player/aiming/target_manager.h"
#include "player/interaction/player_interactions_manager.h"
#include "content/city/city_plan.h"
#include "platform/physics/physics.h"
#include "platform/physics/collider.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "play/play_support.h"

namespace bay {
namespace {

using namespace play;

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

  /// A passer-by with open ground around him: the hero is put `distance` away on a spot from which the shot is
  /// clear and the view behind him has room, facing him. Returns the passer-by.
  HumanoidStatusNPC* StandFacingAPasserBy(float distance) {
    const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
    for (int tries = 0; tries < 40; ++tries) {
      for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
        if (!npc->Owner().ActiveInHierarchy() || npc->Dead) continue;
        Vec3 v = npc->GetTransform().Position();
        for (int k = 0; k < 16; ++k) {
          float a = static_cast<float>(k) / 16 * 2 * kPi;
          Vec3 d(std::sin(a), 0, std::cos(a));
          Vec3 at = v - d * distance, up(0, 1.4f, 0);
          // The line of fire and four metres behind the hero for the view, both clear.
          if (Physics::Linecast(v + up - d * 0.5f, at + up - d * 4.0f, nullptr, blockers)) continue;
          RaycastHit ground;
          // On the kerb's top, off the road and its cars.
          if (!Physics::Raycast(at + Vec3(0, 2, 0), kVec3Down, &ground, 3, blockers)) continue;
          if (ground.point.y < CityPlan::kKerbHeight - 0.02f) continue;
          // Moved as the game's own teleport does, so the jump is not taken for a blow.
          PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(ground.point, LookRotation(d, kVec3Up));
          driver->Step(3);
          return npc;
        }
      }
      driver->Wait(0.5f);
    }
    return nullptr;
  }
  /// Starts on a saved loadout that holds a pistol in the hand-gun slot, as a purchase leaves it.
  void BootWithThePistol() {
    profile = (std::filesystem::temp_directory_path() / fmt::format("bayline-combat-{}", ::getpid())).string();
    std::filesystem::remove_all(profile);
    Boot(profile);
    PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(2), content::item_ids::kPistol);
    PlayerStoreProfile::SaveLoadout();
    driver.reset();
    Boot(profile);
  }
  void TearDown() override {
    driver.reset();
    if (!profile.empty()) std::filesystem::remove_all(profile);
  }
  static int LiveParticles(const char* effect) {
    SceneObject* o = SceneObject::Find(effect);
    std::vector<ParticleSystem*> systems;
    if (o) o->GetAllInChildren(systems, true);
    int n = 0;
    for (ParticleSystem* p : systems) n += p->ParticleCount();
    return n;
  }
  static float PoliceValue() {
    FactionsManager* f = FactionsManager::TryInstance();
    return f ? f->GetPlayerRelationsValue(Faction::Police) : 0;
  }

  std::unique_ptr<GameDriver> driver;
  std::string profile;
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
  EXPECT_TRUE(WalkTo(*driver, *Hero(), [&] { return at; }, [&] { return PlayerInfoManager::Money() > before; }, 8))
      << "walking over the note takes it";
  EXPECT_GE(PlayerInfoManager::Money() - before, PickUpManager::MinMoney);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayCombat, ThePistolOfTheLoadoutIsPickedOnTheWheelAndFiresAtItsRate) {
  BootWithThePistol();
  WeaponController& weapons = *Weapons();
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(pistol) << "the loadout's pistol is in its slot at start";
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
}

TEST_F(PlayCombat, APistolShotOverTheShoulderDropsAPasserByAndTheGunReloads) {
  BootWithThePistol();
  WeaponController& weapons = *Weapons();
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(pistol);
  ASSERT_TRUE(PickOnTheWheel(*driver, 2));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1));
  driver->Step(10);
  HumanoidStatusNPC* found = StandFacingAPasserBy(7);
  ASSERT_TRUE(found) << "a passer-by on open pavement";
  Ref<HumanoidStatusNPC> victim(found);
  TurnViewTowards(*driver, victim->GetTransform().Position() - Hero()->transform.Position());

  // Aim and fire with the one button, keeping the view on him as a player would.
  driver->SetKey(Key::X, true);
  SceneObject* camera = SceneObject::FindWithTag("MainCamera");
  float sideOffset = 0;
  int lastCartridge = pistol->AmmoInCartridgeCount(), shots = 0;
  bool flash = false, trace = false, blood = false, ragdoll = false;
  Vec3 fell{0};
  for (int frame = 0; frame < 8 * 60 && victim && !victim->Dead; ++frame) {
    if (frame % 10 == 0) TurnViewTowards(*driver, victim->GetTransform().Position() - Hero()->transform.Position());
    driver->Step(1);
    if (pistol->AmmoInCartridgeCount() < lastCartridge) {
      ++shots;
      flash = flash || LiveParticles("GunShotSfx") > 0;
      trace = trace || LiveParticles("TraceSFX") > 0;
      if (shots == 3) driver->Shot("/tmp/pistol_shot.png");
    }
    lastCartridge = pistol->AmmoInCartridgeCount();
    if (victim && !victim->Dead) fell = victim->GetTransform().Position();
    blood = blood || LiveParticles("BloodHitEffect") > 0;
    sideOffset = Hero()->transform.InverseTransformPoint(camera->transform.Position()).x;
  }
  ASSERT_TRUE(victim);
  EXPECT_GT(sideOffset, 0.45f) << "aiming, the view sits over the right shoulder";
  ASSERT_TRUE(victim->Dead) << "pistol shots bring him down; shots fired: " << shots;
  // The body he leaves is a ragdoll lying where he stood.
  for (RagdollStatus* body : SceneObject::FindAllOfType<RagdollStatus>())
    ragdoll = ragdoll || (body->Owner().ActiveInHierarchy() && Length(body->GetTransform().Position() - fell) < 2);
  EXPECT_TRUE(ragdoll) << "he falls as a ragdoll";
  driver->Step(20);
  driver->Shot("/tmp/pistol_down.png");
  EXPECT_TRUE(flash) << "a muzzle flash at each shot";
  EXPECT_TRUE(trace) << "a tracer along each shot";
  EXPECT_TRUE(blood) << "blood where the bullets strike";
  EXPECT_GE(FactionsManager::WantedStars(PoliceValue()), 1) << "shooting a passer-by: a wanted star";
  auto* stars = SceneObject::FindOfType<WantedStarsDisplay>();
  ASSERT_TRUE(stars);
  EXPECT_EQ(stars->Shown(), FactionsManager::WantedStars(PoliceValue())) << "and the HUD shows it";
  EXPECT_TRUE(stars->Row->ActiveInHierarchy());

  // Firing on empties the cartridge; the gun reloads from the reserve by itself and fires again.
  const int reserve = pistol->Reserve();
  ASSERT_GT(reserve, 0);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->IsRecharging; }, 8)) << "an empty cartridge starts a reload";
  EXPECT_EQ(pistol->AmmoInCartridgeCount(), 0);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoInCartridgeCount() > 0; }, pistol->RechargeDelay + 1));
  driver->SetKey(Key::X, false);
  EXPECT_EQ(pistol->AmmoInCartridgeCount() + pistol->Reserve(), reserve) << "rounds move, none are lost";
  EXPECT_EQ(pistol->AmmoCountText(), fmt::format("{} / {}", pistol->AmmoInCartridgeCount(), pistol->Reserve()));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay
