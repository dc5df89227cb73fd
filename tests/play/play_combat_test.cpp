// Fighting in the real gameplay scene: the hero is placed next to a passer-by and from then on only keys act.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "runtime/sound/point_sound_manager.h"
#include "combat/areas/effect_area.h"
#include "combat/combo/combo_effects.h"
#include "combat/combo/combo_manager.h"
#include "combat/fx/base_fx.h"
#include "combat/weapons/melee_weapon.h"
#include "platform/animation/skeleton.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "vehicles/drivable/drivable_car.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/special_ranged_weapons.h"
#include "combat/ammo/activate_gun.h"
#include "missions/engine/qwest_start.h"
#include "combat/debug/debug_tools.h"
#include "combat/demo/demo_enemies.h"
#include "combat/effects/screen_effects.h"
#include "content/scenes/combat_lab.h"
#include "platform/ui/image.h"
#include "economy/items/game_item_ammo.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "runtime/hub/game_manager.h"
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "content/player/hero_template.h"
#include "economy/items/items_manager.h"
#include "platform/physics/rigidbody.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/items/game_item_ability.h"
#include "economy/shop/shop_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "runtime/player_values/player_info_manager.h"
#include "combat/effects/laser_tracer.h"
#include "platform/render/line_renderer.h"
#include "player/character/player.h"
#include "combat/weapons/weapon_controller.h"
#include "combat/weapons/weapon_wheel.h"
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
#include "player/motor/animation_controller.h"
#include "player/interaction/player_interactions_manager.h"
#include "content/city/city_plan.h"
#include "platform/physics/physics.h"
#include "platform/physics/collider.h"
#include "player/stats/world_stat_bar.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "population/ragdoll/ragdoll_status.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/metro/metro_manager.h"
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
  /// Walking into a mission's start opens its dialog, which stops the game: fights keep clear of them.
  static bool NearAMissionStart(const Vec3& at) {
    for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>())
      if (start->Owner().ActiveInHierarchy() && Length(start->GetTransform().Position() - at) < 12) return true;
    return false;
  }
  /// A walking passer-by, with the hero put `distance` behind it along the view, facing the way the view looks.
  /// With `awayFrom`, only one at least `farther` metres from that point.
  HumanoidStatusNPC* StandBehindAPasserBy(float distance, Vec3 awayFrom = Vec3(0), float farther = 0) {
    HumanoidStatusNPC* victim = nullptr;
    driver->WaitUntil(
        [&] {
          for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>())
            if (npc->Owner().ActiveInHierarchy() && !npc->Dead && npc->faction == Faction::Civilian &&
                (farther <= 0 || Length(npc->GetTransform().Position() - awayFrom) >= farther) &&
                !NearAMissionStart(npc->GetTransform().Position()))
              victim = npc;
          return victim != nullptr;
        },
        20);
    if (!victim) return nullptr;
    Vec3 f = CamForward();
    Vec3 at = victim->GetTransform().Position() - f * distance;
    // Moved as the game's own teleport does, so the body goes along.
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at, LookRotation(f, kVec3Up));
    driver->Step(1);
    return victim;
  }

  /// A passer-by with open ground around him: the hero is put `distance` away on a spot from which the shot is
  /// clear and the view behind him has room, facing him. Returns the passer-by.
  HumanoidStatusNPC* StandFacingAPasserBy(float distance) {
    const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
    for (int tries = 0; tries < 40; ++tries) {
      for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
        // A passer-by, not one of the gang's guards at their yard.
        if (!npc->Owner().ActiveInHierarchy() || npc->Dead || npc->faction != Faction::Civilian) continue;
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
  /// Starts on a saved loadout that holds `item` in wheel slot `slot`, as a purchase leaves it.
  void BootWith(int slot, int item) {
    profile = (std::filesystem::temp_directory_path() / fmt::format("bayline-combat-{}", ::getpid())).string();
    std::filesystem::remove_all(profile);
    Boot(profile);
    PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(slot), item);
    PlayerStoreProfile::SaveLoadout();
    driver.reset();
    Boot(profile);
  }
  void BootWithThePistol() { BootWith(2, content::item_ids::kPistol); }
  /// As BootWith, for several slots at once.
  void BootWithLoadout(std::initializer_list<std::pair<int, int>> slotItems) {
    profile = (std::filesystem::temp_directory_path() / fmt::format("bayline-combat-{}", ::getpid())).string();
    std::filesystem::remove_all(profile);
    Boot(profile);
    for (auto [slot, item] : slotItems) PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(slot), item);
    PlayerStoreProfile::SaveLoadout();
    driver.reset();
    Boot(profile);
  }
  /// Strikes the passer-by until he is dead, running after him when he flees (see play::StrikeDown).
  bool StrikeDown(HumanoidStatusNPC* npc, float seconds, float reach = 1.1f,
                  const std::function<void()>& eachFrame = {}) {
    SceneObject* hero = Hero();
    if (!hero) return false;
    const bool down = play::StrikeDown(*driver, *hero, npc, seconds, reach, eachFrame);
    driver->Step(2);
    play::TapAwayWhatHoldsTheGame(*driver);
    return down;
  }
  /// Pictures go where `BAYLINE_SHOTS` says, for looking at; without it none are taken.
  void Picture(const char* name) {
    if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver->Shot(fmt::format("{}/{}.png", dir, name));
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
  WeaponController& weapons = *Weapons();
  bool sound = false, blood = false;
  auto look = [&] {
    sound = sound || (weapons.AudioSource && weapons.AudioSource->IsPlaying());
    blood = blood || LiveParticles("BloodHitEffect") > 0;
  };
  driver->SetKey(Key::X, true);
  bool down = driver->WaitUntil(
      [&] {
        look();
        return !ref || ref->Dead || ref->Health.Current < ref->Health.Max;
      },
      6);
  driver->SetKey(Key::X, false);
  ASSERT_TRUE(down) << "a punch lands";
  if (ref && !ref->Dead && ref->Owner().ActiveInHierarchy()) {
    auto* bar = ref->Owner().GetInChildren<WorldStatBar>(true);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(bar->isSetActive) << "a bar over his head shows what health he has left";
    EXPECT_NEAR(bar->percentage, ref->Health.Current / ref->Health.Max, 1e-4f);
  }
  driver->Shot(play::ShotPath("punch"));
  // Struck, he runs: the hero goes after him.
  const bool dead = !ref || ref->Dead || StrikeDown(ref.Get(), 15, 1.1f, look);
  ASSERT_TRUE(dead) << "three punches put him down";
  EXPECT_TRUE(sound) << "a punch is heard";
  EXPECT_TRUE(blood) << "and draws blood";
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

// A bought bat in the melee slot: each swing lands at most one blow, with its sound and blood, and the passer-by
// goes down as a ragdoll.
TEST_F(PlayCombat, ABatSwingLandsOneBlowWithSoundAndBloodAndDropsAPasserBy) {
  BootWith(1, content::item_ids::kBat);
  WeaponController& weapons = *Weapons();
  auto* bat = dynamic_cast<MeleeWeapon*>(weapons.WeaponSet.Slots[1].WeaponInstance.Get());
  ASSERT_TRUE(bat) << "the loadout's bat is in the melee slot";
  ASSERT_TRUE(PickOnTheWheel(*driver, 1));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == bat; }, 1));
  HumanoidStatusNPC* found = StandBehindAPasserBy(0.8f);
  ASSERT_TRUE(found);
  Ref<HumanoidStatusNPC> victim(found);

  int swings = 0, blows = 0;
  bool sound = false, blood = false;
  constexpr int kTag = 5104;
  bat->PerformAttackEvent.Add(bat, kTag, [&](Weapon*) { ++swings; });
  bat->InflictDamageEvent.Add(bat, kTag, [&](Weapon*, HitEntity*, HitEntity* hit, Vec3, Vec3, float) {
    blows += hit == victim.Get();
  });
  Vec3 fell{0};
  // He runs once struck: the hero goes after him.
  ASSERT_TRUE(bat->SoundHit);
  bool hitHeard = false;  // the blow itself, placed where it lands
  StrikeDown(found, 15, 1.3f, [&] {
    sound = sound || (weapons.AudioSource && weapons.AudioSource->IsPlaying());
    if (PointSoundManager* placed = PointSoundManager::Instance())
      for (const PointSoundManager::Played& p : placed->PlayedSounds()) hitHeard |= p.clip == bat->SoundHit->Name();
    blood = blood || LiveParticles("BloodHitEffect") > 0;
    if (victim && !victim->Dead) fell = victim->GetTransform().Position();
  });
  ASSERT_TRUE(victim && victim->Dead) << "the bat brings him down; swings " << swings << ", blows " << blows;
  EXPECT_GE(blows, 1);
  EXPECT_LE(blows, swings) << "never two blows from one swing";
  EXPECT_TRUE(sound) << "a swing is heard";
  EXPECT_TRUE(hitHeard) << "and so is a blow";
  EXPECT_TRUE(blood) << "a blow draws blood";
  bool ragdoll = false;
  for (RagdollStatus* body : SceneObject::FindAllOfType<RagdollStatus>())
    ragdoll = ragdoll || (body->Owner().ActiveInHierarchy() && Length(body->GetTransform().Position() - fell) < 2);
  EXPECT_TRUE(ragdoll) << "he falls as a ragdoll";
  Picture("bat_down");
  bat->PerformAttackEvent.Remove(bat, kTag);
  bat->InflictDamageEvent.Remove(bat, kTag);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

/// The way along the road nearest to `at` that lies closer to `heading`: a run that way keeps to the street, where
/// a car can come up to him.
Vec3 DownTheNearestStreet(const Vec3& at, const Vec3& heading) {
  const CityPlan& plan = SharedCityPlan();
  const Vec2 p(at.x, at.z);
  Vec2 best(heading.x, heading.z);
  float nearest = 1e30f;
  for (const RoadEdge& e : plan.edges) {
    if (e.a < 0 || e.b < 0 || e.a >= static_cast<int>(plan.nodes.size()) || e.b >= static_cast<int>(plan.nodes.size()))
      continue;
    const Vec2 a = plan.nodes[e.a].position, ab = plan.nodes[e.b].position - a;
    const float length2 = glm::dot(ab, ab);
    if (length2 <= 0) continue;
    const float t = std::clamp(glm::dot(p - a, ab) / length2, 0.0f, 1.0f);
    if (float d = glm::distance(p, a + ab * t); d < nearest) nearest = d, best = ab;
  }
  const Vec3 along = Normalize(Vec3(best.x, 0, best.y));
  return Dot(along, heading) < 0 ? -along : along;
}

/// The combat brain of a police officer on foot, with the ranged weapon in his hand, or none.
SmartHumanoidController* ArmedOfficer(RangedWeapon** gun) {
  for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>()) {
    if (!npc->StatusNpc || npc->StatusNpc->faction != Faction::Police) continue;
    auto* brain = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
    if (!brain || !brain->WeaponController) continue;
    *gun = dynamic_cast<RangedWeapon*>(brain->WeaponController->CurrentWeapon());
    return brain;
  }
  return nullptr;
}

// A swing of the fists alarms the cowards near it: a passer-by three metres off, in sight, takes to his heels. He
// runs on until he is out of the city's waking part and goes home, and new walkers fill the streets again.
TEST_F(PlayCombat, ASwingOfTheFistsSendsAPasserByInSightRunning) {
  Boot();
  // A passer-by with the pavement clear behind him, so he has somewhere to run; the hero three metres off.
  const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
  HumanoidStatusNPC* found = nullptr;
  for (int tries = 0; tries < 40 && !found; ++tries) {
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
      if (found || !npc->Owner().ActiveInHierarchy() || npc->Dead || npc->faction != Faction::Civilian) continue;
      if (NearAMissionStart(npc->GetTransform().Position())) continue;
      const Vec3 v = npc->GetTransform().Position(), up(0, 1.2f, 0);
      for (int k = 0; k < 16 && !found; ++k) {
        const float a = static_cast<float>(k) / 16 * 2 * kPi;
        const Vec3 d(std::sin(a), 0, std::cos(a)), at = v - d * 3.0f;
        if (Physics::Linecast(v + up + d * 0.5f, v + up + d * 8.0f, nullptr, blockers)) continue;
        if (Physics::Linecast(v + up - d * 0.5f, at + up - d * 4.0f, nullptr, blockers)) continue;
        RaycastHit ground;
        if (!Physics::Raycast(at + Vec3(0, 2, 0), kVec3Down, &ground, 3, blockers)) continue;
        if (ground.point.y < CityPlan::kKerbHeight - 0.02f) continue;
        PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(ground.point, LookRotation(d, kVec3Up));
        driver->Step(3);
        found = npc;
      }
    }
    if (!found) driver->Wait(0.5f);
  }
  ASSERT_TRUE(found);
  Ref<HumanoidStatusNPC> bystander(found);
  auto stirred = [&] {
    const BaseNPC* shell = bystander ? bystander->Shell.Get() : nullptr;
    return shell && shell->CurrentControllerType() == NPCControllerType::Smart;
  };
  ASSERT_FALSE(stirred()) << "he walks calmly before the swing";
  auto apart = [&] {
    Vec3 d = bystander->GetTransform().Position() - Hero()->transform.Position();
    d.y = 0;
    return Length(d);
  };
  const float before = apart();
  ASSERT_LT(before, MeleeWeapon::AlarmRange);
  Press(*driver, Key::X);
  ASSERT_TRUE(driver->WaitUntil(stirred, 1)) << "the swing alarms him";
  EXPECT_TRUE(driver->WaitUntil([&] { return bystander && apart() > 10; }, 5)) << "and he runs well away";
  // He runs on out of the waking part of the city and goes home; the street is not left empty for good.
  EXPECT_TRUE(driver->WaitUntil([&] { return !stirred(); }, 120)) << "he never stops running";
  // Going home he gives his place up: the city's walkers, all calm, come up to their full number.
  TrafficManager& traffic = TrafficManager::Instance();
  auto calmWalkers = [&] {
    int n = 0;
    for (const auto& ref : traffic.spawnedNpcs) {
      const BaseNPC* shell = ref.Get();
      const auto* status = shell ? shell->Owner().Get<HumanoidStatusNPC>() : nullptr;
      n += status && !status->Dead && shell->Owner().ActiveInHierarchy() &&
           shell->CurrentControllerType() != NPCControllerType::Smart;
    }
    return n;
  };
  EXPECT_TRUE(driver->WaitUntil([&] { return calmWalkers() >= traffic.MaxCountPedestrians; }, 150))
      << "the streets stay short of walkers: " << calmWalkers() << " of " << traffic.MaxCountPedestrians;
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A passer-by punched to death brings a police car; its officer gets out, takes the hero for his enemy and opens
// fire on him, and his shots wound the hero.
TEST_F(PlayCombat, AfterAKillAnOfficerComesAndShootsTheHero) {
  Boot();
  HumanoidStatusNPC* found = StandBehindAPasserBy(0.8f);
  ASSERT_TRUE(found);
  Ref<HumanoidStatusNPC> victim(found);
  ASSERT_TRUE(StrikeDown(found, 15)) << "never put him down";
  ASSERT_GE(FactionsManager::WantedStars(PoliceValue()), 1);
  // A police car comes out only in a free car slot. The chase has taken him off his start, and the street's cars
  // keep theirs until they fall out of the city's waking part: he runs on down the street until a police car has
  // come out, and then stands and waits for it. Down the street, not on where the chase left him looking: that
  // may be into a yard between the buildings, where no car comes.
  {
    const Vec3 from = Hero()->transform.Position();
    const Vec3 away = DownTheNearestStreet(from, CamForward());
    driver->SetKey(Key::LeftShift, true);
    play::WalkTo(*driver, *Hero(), [&] { return from + away * 80.0f; }, [] { return !ProbePolice().empty(); }, 15);
    driver->SetKey(Key::LeftShift, false);
  }

  // A timed ad break and what it brings up are tapped away as a player would.
  ASSERT_TRUE(driver->WaitUntil(
      [&] {
        play::TapAwayWhatHoldsTheGame(*driver);
        return PoliceOnFoot() > 0;
      },
      40))
      << "no officer got out";
  HitEntity* hero = Hero()->Get<HitEntity>();
  ASSERT_TRUE(hero);
  RangedWeapon* gun = nullptr;
  ASSERT_TRUE(driver->WaitUntil([&] {
    SmartHumanoidController* officer = ArmedOfficer(&gun);
    return officer && officer->enemyTarget.Get() == hero && gun;
  }, 10)) << "the officer takes the hero on with his pistol";
  const int rounds = gun->AmmoInCartridgeCount();
  const float health = hero->Health.Current;
  ASSERT_TRUE(driver->WaitUntil([&] { return gun->AmmoInCartridgeCount() < rounds; }, 8)) << "he fires";
  driver->Step(6);
  if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver->Shot(std::string(dir) + "/police_gunfight.png");
  EXPECT_TRUE(driver->WaitUntil([&] { return hero->Health.Current < health; }, 8)) << "and his shots land";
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

// A pistol and a box of rounds bought in the shop; the wheel pauses the game and closes a moment after the pick; the
// gun fires at its rate. Rounds fired are gone, the rest come back whole after a trip to the menu.
TEST_F(PlayCombat, ABoughtPistolFiresFromTheWheelAndItsRoundsOutlastATripToTheMenu) {
  BootWithLoadout({});
  Preferences::SetInt("POLICY_ACCEPTED", 1);  // consent was given on an earlier launch
  std::string why;
  auto tap = [&](const std::string& what) {
    ASSERT_TRUE(driver->Tap(what, &why)) << what << ": " << why;
    driver->Step(2);
  };
  PlayerInfoManager::SetMoney(1000);
  for (const char* t : {"ShopButton", "Weapons", "Pistol", "BuyButton", "Slot2", "Ammo", "9mm Rounds", "BuyButton",
                        "CloseShopButton"})
    tap(t);
  WeaponController& weapons = *Weapons();
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(pistol) << "the bought pistol hangs in its slot";
  GameItem* box = ItemsManager::GetItem(content::item_ids::kRounds9mm);
  ASSERT_TRUE(box);

  driver->SetKey(Key::Tab, true);
  driver->Step(2);
  driver->SetKey(Key::Tab, false);
  driver->Step(2);
  EXPECT_EQ(Time::Scale(), 0) << "the open wheel pauses the game";
  tap("WeaponSlot2");
  int frames = 0;
  while (Time::Scale() == 0 && frames < 60) driver->Step(1), ++frames;
  EXPECT_NEAR(frames / 60.0f, UIWeaponHelper::kSelectDelay, 0.1f) << "the wheel closes a moment after the pick";
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1));
  const int bought = pistol->AmmoCount();
  EXPECT_GE(bought, box->ShopVariables.PerStackAmount) << "the box's rounds are his";

  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoCount() < bought; }, 3)) << "fire shoots";
  driver->Wait(1);
  driver->SetKey(Key::X, false);
  driver->Step(5);
  const int fired = bought - pistol->AmmoCount();
  EXPECT_GE(fired, 2) << "holding fire shoots again after each cooldown";
  EXPECT_LE(fired, static_cast<int>(1.2f / pistol->AttackDelay) + 1) << "no faster than the gun's rate";
  const int left = pistol->AmmoCount();
  ASSERT_GT(pistol->AmmoInCartridgeCount(), 0) << "some rounds are still in the cartridge";

  tap("PauseButton");
  tap("Main menu");
  ASSERT_TRUE(driver->WaitUntil([] { return ActiveScene() == "Menu"; }, 8));
  // The menu may open on an ad, which he closes.
  ASSERT_TRUE(driver->WaitUntil(
      [&] {
        play::TapAwayWhatHoldsTheGame(*driver);
        return Shows("Play");
      },
      4));
  tap("Play");
  ASSERT_TRUE(driver->WaitUntil([&] { return ActiveScene() == "Game" && Weapons() && Weapons()->CurrentWeapon(); }, 8));
  driver->Step(3);
  play::TapAwayWhatHoldsTheGame(*driver);
  ASSERT_TRUE(PickOnTheWheel(*driver, 2, &why)) << why;
  auto* again = dynamic_cast<RangedWeapon*>(Weapons()->WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(again);
  ASSERT_TRUE(driver->WaitUntil([&] { return Weapons()->CurrentWeapon() == again; }, 1));
  EXPECT_EQ(again->AmmoCount(), left) << "the same rounds, the cartridge's included";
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
      if (shots == 3) driver->Shot(play::ShotPath("pistol_shot"));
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
    ragdoll = ragdoll || (body->Owner().ActiveInHierarchy() && Length(body->GetTransform().Position() - fell) < 6);
  EXPECT_TRUE(ragdoll) << "he falls as a ragdoll, carried on a little by his run";
  driver->Step(20);
  driver->Shot(play::ShotPath("pistol_down"));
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

// The hero's aim at a passer-by: the crosshair finds him and turns red within half a second, and aim plus fire hits.
using PlayPlayerAim = PlayCombat;

TEST_F(PlayPlayerAim, TheCrosshairTurnsRedOnAPasserByWithinHalfASecondAndAimedFireHitsHim) {
  BootWithThePistol();
  WeaponController& weapons = *Weapons();
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(pistol);
  ASSERT_TRUE(PickOnTheWheel(*driver, 2));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1));
  TargetManager* targets = TargetManager::Instance();
  ASSERT_TRUE(targets && targets->CrosshairImage);
  HumanoidStatusNPC* found = StandFacingAPasserBy(7);
  ASSERT_TRUE(found) << "a passer-by on open pavement";
  Ref<HumanoidStatusNPC> victim(found);
  // He walks on: the view is brought back onto him until the crosshair has had half a second on him.
  bool red = false;
  for (int attempt = 0; attempt < 4 && !red && victim; ++attempt) {
    play::AimAt(*driver, victim->GetTransform().Position() + Vec3(0, 1.2f, 0));
    red = driver->WaitUntil([&] { return targets->CrosshairImage->color == TargetManager::kTargetColor; }, 0.5f);
  }
  ASSERT_TRUE(red) << "red on him within half a second of the view settling on him";
  SceneObject* target = targets->AutoAimTarget.Get();
  while (target && target != &victim->Owner()) target = target->Parent();
  EXPECT_TRUE(target) << "the target is the passer-by";
  const float health = victim->Health.Current;
  driver->SetKey(Key::X, true);
  EXPECT_TRUE(driver->WaitUntil([&] { return !victim || victim->Health.Current < health; }, 3)) << "aimed fire hits";
  driver->SetKey(Key::X, false);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Beside a parked car with a pistol: while the gun, fired dry, reloads the get-in button goes and get-in does
// nothing; once the reload is done the car is offered again and boarded.
TEST_F(PlayPlayerAim, NoCarIsTakenWhileTheGunReloads) {
  BootWithThePistol();
  WeaponController& weapons = *Weapons();
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(pistol);
  ASSERT_TRUE(PickOnTheWheel(*driver, 2));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1));
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  SceneObject* car = NearestCar(Hero()->transform.Position());
  ASSERT_TRUE(interactions && car);
  Transform& c = car->transform;
  // Beside the driver's door, facing away from the car down the pavement.
  interactions->TeleportPlayerToPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f,
                                         LookRotation(-c.Right()));
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 2)) << "the car is offered";
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->IsRecharging; }, 15)) << "fired dry, it reloads";
  driver->SetKey(Key::X, false);
  EXPECT_TRUE(driver->WaitUntil([] { return !play::Shows("GetInVehicle"); }, 0.3f)) << "no get-in while reloading";
  play::Press(*driver, Key::F);
  driver->Step(5);
  EXPECT_FALSE(interactions->inVehicle || Hero()->Get<Player>()->MoveToCar) << "get-in does nothing";
  ASSERT_TRUE(driver->WaitUntil([&] { return !pistol->IsRecharging; }, 3)) << "the reload ends";
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 0.5f)) << "offered again";
  play::Press(*driver, Key::F);
  EXPECT_TRUE(driver->WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "and taken";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The rope shot at a passer-by: half a second after the shot his body is pulled in towards the hero.
using PlayPlayerRope = PlayCombat;

TEST_F(PlayPlayerRope, ARopeShotAtAPasserByPullsHisBodyInAfterHalfASecond) {
  Boot();
  auto* rope = dynamic_cast<GameItemAbility*>(ItemsManager::GetItem(content::item_ids::kRope));
  ASSERT_TRUE(rope);
  StuffManager::Instance()->EquipAbility(rope, 0);  // powers work only from their slots
  HumanoidStatusNPC* found = StandFacingAPasserBy(8);
  ASSERT_TRUE(found) << "a passer-by on open pavement";
  Ref<HumanoidStatusNPC> victim(found);
  TargetManager* targets = TargetManager::Instance();
  ASSERT_TRUE(targets);
  bool aimed = false;
  for (int attempt = 0; attempt < 4 && !aimed && victim; ++attempt) {
    play::AimAt(*driver, victim->GetTransform().Position() + Vec3(0, 1.2f, 0));
    aimed = driver->WaitUntil([&] { return targets->CrosshairImage->color == TargetManager::kTargetColor; }, 0.5f);
  }
  ASSERT_TRUE(aimed) << "the crosshair is on him";
  const Vec3 stood = victim->GetTransform().Position();
  play::Press(*driver, Key::Q);
  driver->Wait(0.3f);

  EXPECT_TRUE(victim && victim->Owner().ActiveInHierarchy()) << "nothing happens to him before the pull";
  // After the pull his ragdoll flies towards the hero.
  float towards = 0;
  for (int frame = 0; frame < 60 && towards < 3; ++frame) {
    driver->Step(1);
    for (RagdollStatus* body : SceneObject::FindAllOfType<RagdollStatus>()) {
      if (!body->Owner().ActiveInHierarchy() || Distance(body->GetTransform().Position(), stood) > 4) continue;
      Rigidbody* part = body->Owner().GetInChildren<Rigidbody>();
      if (!part) continue;
      const Vec3 to = Normalize(Hero()->transform.Position() - part->Owner().transform.Position());
      towards = std::max(towards, Dot(part->Velocity(), to));
    }
  }
  EXPECT_GT(towards, 3) << "his body is drawn in";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayCombat, ThreeKnifeKillsInAChainShowTheMeterAndSharpenTheKnifeUntilHeGetsIntoACar) {
  BootWith(1, content::item_ids::kKnife);
  WeaponController& weapons = *Weapons();
  auto* knife = dynamic_cast<MeleeWeapon*>(weapons.WeaponSet.Slots[1].WeaponInstance.Get());
  ASSERT_TRUE(knife) << "the loadout's knife is in the melee slot";
  ASSERT_TRUE(PickOnTheWheel(*driver, 1));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == knife; }, 1));
  const float sharp = knife->Damage;
  ComboManager* combos = ComboManager::Instance();
  ASSERT_TRUE(combos && combos->ComboPanel && combos->ComboMeterText);
  EXPECT_FALSE(combos->ComboPanel->ActiveInHierarchy()) << "no chain, no meter";

  float lastKill = 0;
  for (int kill = 1; kill <= 3; ++kill) {
    // One who has not seen the last killing: the witnesses flee.
    HumanoidStatusNPC* victim = StandBehindAPasserBy(0.8f, Hero()->transform.Position(), 30);
    ASSERT_TRUE(victim);
    ASSERT_TRUE(StrikeDown(victim, 8)) << "kill " << kill;
    if (kill > 1) {
      ASSERT_LT(Time::Now() - lastKill, 30) << "inside the chain's window";
    }
    lastKill = Time::Now();
    ASSERT_TRUE(combos->ComboPanel->ActiveInHierarchy());
    EXPECT_EQ(combos->ComboMeterText->text, fmt::format("X{} COMBO with Knife", kill));
  }
  DamageBurstCombo* burst = knife->Owner().GetInChildren<DamageBurstCombo>(true);
  if (!burst) {
    for (DamageBurstCombo* b : SceneObject::FindAllOfType<DamageBurstCombo>())
      if (b->linkedWeapon.Get() == knife) burst = b;
  }
  ASSERT_TRUE(burst);
  EXPECT_TRUE(burst->IsActive()) << "the chain's buff runs";
  EXPECT_GT(knife->Damage, sharp) << "the chain sharpens the knife";
  EXPECT_GT(LiveParticles("KnifeGlow"), 0) << "and sets it glowing";
  Picture("knife_combo");

  // Getting into a car ends every buff of the chain, though the meter stays for the rest of the window. The car is
  // the nearest parked, empty civilian one: traffic moves on, and the police who came for the kills keep theirs.
  SceneObject* car = nullptr;
  float nearest = 1e9f;
  for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>()) {
    SceneObject& o = c->Owner();
    if (!o.ActiveInHierarchy() || o.name.find("Police") != std::string::npos) continue;
    // Parked and empty: a car with somebody at the wheel may drive off as the hero reaches its door.
    const VehicleProbe probe = ProbeVehicle(*c);
    if (probe.trafficDriven || probe.currentDriver || probe.hasDummyDriver || BodySpeed(o) > 0.5f) continue;
    if (float d = Length(o.transform.Position() - Hero()->transform.Position()); d < nearest) nearest = d, car = &o;
  }
  ASSERT_TRUE(car) << "a standing car";
  Vec3 door = car->transform.Position() - car->transform.Right() * 2.6f + car->transform.Forward() * 1.5f;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(door, Hero()->transform.Rotation());
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetInVehicle"); }, 3)) << "the get-in button is offered";
  // Pressed again while he is still getting up from a knock-down, as a player would.
  for (int press = 0; press < 8 && !PlayerInteractionsManager::Instance()->inVehicle; ++press) {
    driver->SetKey(Key::F, true);
    driver->Step(1);
    driver->SetKey(Key::F, false);
    driver->WaitUntil([] { return PlayerInteractionsManager::Instance()->inVehicle; }, 1);
  }
  ASSERT_TRUE(PlayerInteractionsManager::Instance()->inVehicle) << car->name;
  driver->Step(2);
  EXPECT_FALSE(burst->IsActive()) << "getting in ends the buff";
  EXPECT_FLOAT_EQ(knife->Damage, sharp) << "and the knife is as it was";
  ASSERT_LT(Time::Now() - lastKill, 29);
  EXPECT_TRUE(combos->ComboPanel->ActiveInHierarchy());
  ASSERT_TRUE(driver->WaitUntil([&] { return !combos->ComboPanel->ActiveInHierarchy(); }, 32));
  EXPECT_NEAR(Time::Now() - lastKill, 30, 0.5f) << "the meter goes when the window runs out";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Rockets: one bursting on the pavement a few metres from a passer-by throws him, and he gets up again; one at a
// parked car lifts and spins it.
TEST_F(PlayCombat, ARocketThrowsAPasserByWhoGetsUpAndAnotherLiftsAndSpinsAParkedCar) {
  BootWith(4, content::item_ids::kLauncher);
  WeaponController& weapons = *Weapons();
  auto* launcher = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[4].WeaponInstance.Get());
  ASSERT_TRUE(launcher) << "the loadout's launcher is in the heavy slot";
  ASSERT_TRUE(PickOnTheWheel(*driver, 4));
  auto loaded = [&] { return weapons.CurrentWeapon() == launcher && launcher->AmmoInCartridgeCount() > 0; };
  ASSERT_TRUE(driver->WaitUntil(loaded, 3));
  // The angle between the tube and the view while firing (degrees): shouldered, the tube runs along it.
  float tubeOffView = 0;
  auto fire = [&](const Vec3& at) {
    play::TurnViewTowards(*driver, at - Hero()->transform.Position());
    play::AimAt(*driver, at);
    const int before = launcher->AmmoInCartridgeCount();
    driver->SetKey(Key::X, true);
    const bool gone = driver->WaitUntil([&] { return launcher->AmmoInCartridgeCount() < before; }, 3);
    driver->Step(12);  // the shooting pose settles
    const Vec3 tube = launcher->Owner().transform.Forward();
    const Vec3 view = SceneObject::FindWithTag("MainCamera")->transform.Forward();
    tubeOffView = std::acos(std::clamp(Dot(tube, view), -1.0f, 1.0f)) * 180 / kPi;
    driver->SetKey(Key::X, false);
    return gone;
  };

  // The passer-by, 16 m off; the rocket bursts on the ground 5 m short of him, clear of the blast's 8 m reach of
  // the hero.
  HumanoidStatusNPC* found = StandFacingAPasserBy(16);
  ASSERT_TRUE(found);
  Ref<HumanoidStatusNPC> walker(found);
  const float health = walker->Health.Current;
  const Vec3 him = walker->GetTransform().Position();
  // Aimed at the pavement's own surface there: a point under it would have the shot, which leaves lower than the
  // view, graze the pavement nearer the hero.
  Vec3 burst = him + Normalize(Hero()->transform.Position() - him) * 5.0f;
  if (RaycastHit ground; Physics::Raycast(burst + Vec3(0, 2, 0), kVec3Down, &ground, 3, layers::kObstacleMask))
    burst = ground.point + Vec3(0, 0.05f, 0);
  ASSERT_TRUE(fire(burst)) << "the rocket goes";
  EXPECT_LT(tubeOffView, 15) << "the launcher is held level along the view, not upright";
  bool thrown = false;
  for (int frame = 0; frame < 2 * 60 && !thrown; ++frame) {
    driver->Step(1);
    thrown = !walker || !walker->Owner().ActiveInHierarchy() || walker->Dead;
  }
  Picture("rocket_blast");
  ASSERT_TRUE(thrown) << "the blast throws him";
  ASSERT_TRUE(walker);
  if (!walker->Dead) {
    EXPECT_TRUE(driver->WaitUntil([&] { return walker && walker->Owner().ActiveInHierarchy(); }, 15))
        << "he gets up again";
    EXPECT_LT(walker->Health.Current, health) << "hurt";
  }

  // A parked, empty car in clear view; traffic may take one back into its pool meanwhile, so the shot waits for
  // one still where it was.
  // A touch of fire on the empty tube starts the reload.
  driver->SetKey(Key::X, true);
  driver->Step(3);
  driver->SetKey(Key::X, false);
  ASSERT_TRUE(driver->WaitUntil(loaded, launcher->RechargeDelay + 2)) << "reloaded";
  const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
  DrivableCar* car = nullptr;
  for (int tries = 0; tries < 10 && !car; ++tries) {
    for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>()) {
      const VehicleProbe probe = ProbeVehicle(*c);
      SceneObject& o = c->Owner();
      if (!o.ActiveInHierarchy() || probe.trafficDriven || probe.currentDriver || probe.hasDummyDriver ||
          o.name.find("Police") != std::string::npos || BodySpeed(o) > 0.2f)
        continue;
      const Vec3 aim = o.transform.Position() + Vec3(0, 0.6f, 0);
      for (int k = 0; k < 16 && !car; ++k) {
        const float a = static_cast<float>(k) / 16 * 2 * kPi;
        const Vec3 d(std::sin(a), 0, std::cos(a)), at = aim - d * 14.0f;
        if (Physics::Linecast(aim - d * 3.0f, at + Vec3(0, 1, 0) - d * 4.0f, nullptr, blockers)) continue;
        RaycastHit ground;
        if (!Physics::Raycast(at + Vec3(0, 3, 0), kVec3Down, &ground, 5, blockers)) continue;
        PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(ground.point, LookRotation(d, kVec3Up));
        driver->Step(3);
        car = c;
      }
      if (car) break;
    }
    if (!car) driver->Wait(1);
  }
  ASSERT_TRUE(car) << "a parked car in the open";
  Rigidbody* body = car->MainRigidbody();
  ASSERT_TRUE(body);
  const float groundY = body->Owner().transform.Position().y;
  ASSERT_TRUE(fire(car->Owner().transform.Position() + Vec3(0, 1.0f, 0)));
  float lift = 0, spin = 0;
  for (int frame = 0; frame < 2 * 60; ++frame) {
    driver->Step(1);
    lift = std::max(lift, body->Owner().transform.Position().y - groundY);
    spin = std::max(spin, Length(body->AngularVelocity()));
    if (frame == 20) Picture("rocket_car");
  }
  EXPECT_GT(lift, 0.3f) << "the blast lifts the car";
  EXPECT_GT(spin, 1.0f) << "and spins it";
  EXPECT_LE(spin, body->MaxAngularVelocity() + 0.01f) << "no faster than bodies may turn";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayCombat, AGasShellLeavesACloudThatHurtsOnceASecondAndThenClears) {
  BootWith(4, content::item_ids::kGasLauncher);
  WeaponController& weapons = *Weapons();
  auto* launcher = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[4].WeaponInstance.Get());
  ASSERT_TRUE(launcher) << "the loadout's gas launcher is in the heavy slot";
  ASSERT_TRUE(PickOnTheWheel(*driver, 4));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == launcher; }, 1));
  driver->Step(10);
  HumanoidStatusNPC* found = StandFacingAPasserBy(7);
  ASSERT_TRUE(found);
  TurnViewTowards(*driver, found->GetTransform().Position() - Hero()->transform.Position());

  const int loaded = launcher->AmmoInCartridgeCount();
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return launcher->AmmoInCartridgeCount() < loaded; }, 3)) << "one shell goes";
  driver->SetKey(Key::X, false);
  DamageOverTimeArea* cloud = nullptr;
  ASSERT_TRUE(driver->WaitUntil(
      [&] {
        for (DamageOverTimeArea* a : SceneObject::FindAllOfType<DamageOverTimeArea>())
          if (a->Owner().ActiveInHierarchy() && a->IsActive()) cloud = a;
        return cloud != nullptr;
      },
      4))
      << "the shell bursts into a cloud";
  const float opened = Time::Now();
  // Struck by the shell, the passer-by runs from the cloud; the hero walks into it himself.
  const Vec3 centre = cloud->GetTransform().Position();
  SceneObject& heroObject = *Hero();
  driver->Wait(0.4f);
  {
    std::vector<ParticleSystem*> fumes;
    cloud->Owner().GetAllInChildren(fumes, true);
    int shown = 0;
    for (ParticleSystem* p : fumes) shown += p->ParticleCount();
    EXPECT_GT(shown, 0) << "the cloud's fumes show from the burst on";
  }
  Picture("gas_cloud");

  // Everyone it holds loses health in steps a second apart.
  struct Track {
    Ref<HitEntity> who;
    float health;
    std::vector<float> hurtAt;
  };
  std::vector<Track> inside;
  int frame = 0;
  while (cloud->IsActive() && Time::Now() - opened < cloud->EffectDuration + 2) {
    for (const Ref<HitEntity>& e : cloud->affectedHitEntities) {
      if (!e || e->Dead) continue;
      bool known = false;
      for (Track& t : inside) known = known || t.who.Get() == e.Get();
      if (!known) inside.push_back({e, e->Health.Current, {}});
    }
    play::WalkTo(*driver, heroObject, [&] { return centre; }, [] { return false; }, 1.0f / 60, 0.5f);
    if (++frame == 90) Picture("gas_cloud_grown");
    for (Track& t : inside)
      if (t.who && t.who->Health.Current < t.health) {
        t.hurtAt.push_back(Time::Now());
        t.health = t.who->Health.Current;
      }
  }
  EXPECT_FALSE(cloud->IsActive()) << "the cloud ends";
  EXPECT_NEAR(Time::Now() - opened, cloud->EffectDuration, 0.5f);
  int hurt = 0;
  for (const Track& t : inside) {
    if (t.hurtAt.size() >= 2) ++hurt;
    for (size_t i = 1; i < t.hurtAt.size(); ++i)
      EXPECT_NEAR(t.hurtAt[i] - t.hurtAt[i - 1], cloud->TicPeriod, 0.1f) << "once a second";
  }
  EXPECT_GE(hurt, 1) << "somebody breathed it for more than a second; in it: " << inside.size();
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}


TEST_F(PlayCombat, TheLaserDrawsAJaggedBeamOnStaminaAndTheMinigunFiresOnceSpunUp) {
  BootWithLoadout({{2, content::item_ids::kLaserGun}, {4, content::item_ids::kMinigun}});
  WeaponController& weapons = *Weapons();
  auto* laser = dynamic_cast<EnergyAmmoRangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  auto* minigun = dynamic_cast<MinigunRangedWeapon*>(weapons.WeaponSet.Slots[4].WeaponInstance.Get());
  ASSERT_TRUE(laser && minigun) << "both guns of the loadout are in their slots";
  Player* hero = Hero()->Get<Player>();
  ASSERT_TRUE(hero);

  ASSERT_TRUE(PickOnTheWheel(*driver, 2));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == laser; }, 1));
  driver->Step(5);
  const float stamina = hero->Stamina.Current;
  ASSERT_GE(stamina, laser->EnergyPerShot * 2);
  EXPECT_EQ(weapons.AmmoText ? weapons.AmmoText->text : "", std::to_string(laser->AmmoInCartridgeCount()))
      << "the HUD counts shots the stamina pays for";
  auto* tracer = laser->Get<LaserTracer>();
  ASSERT_TRUE(tracer);
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return tracer->CurrentLaser() && tracer->CurrentLaser()->positions.size() >= 2; }, 3))
      << "a shot lays the beam";
  driver->SetKey(Key::X, false);
  const LineRenderer& beam = *tracer->CurrentLaser();
  const Vec3 muzzle = laser->MuzzleTransform()->Position();
  EXPECT_LT(Length(beam.positions.front() - muzzle), 0.5f) << "the beam starts at the muzzle";
  if (beam.positions.size() > 2) {
    // Between its ends the beam zigzags off the straight line of the shot.
    Vec3 a = beam.positions.front(), b = beam.positions.back(), p = beam.positions[1];
    Vec3 along = Normalize(b - a);
    EXPECT_GT(Length((p - a) - along * Dot(p - a, along)), 0.001f);
  }
  EXPECT_LE(hero->Stamina.Current, stamina - laser->EnergyPerShot + 0.5f) << "each shot spends stamina";
  Picture("laser_beam");
  driver->Wait(0.8f);
  EXPECT_TRUE(beam.positions.empty()) << "the beam is gone half a second after the last shot";
  // The count follows the stamina as it refills, with no shot fired to refresh it.
  const int afterFiring = laser->AmmoInCartridgeCount();
  ASSERT_TRUE(driver->WaitUntil([&] { return laser->AmmoInCartridgeCount() > afterFiring; }, 6)) << "stamina refills";
  EXPECT_EQ(weapons.AmmoText ? weapons.AmmoText->text : "", std::to_string(laser->AmmoInCartridgeCount()))
      << "the HUD counts the shots the refilled stamina pays for";

  ASSERT_TRUE(PickOnTheWheel(*driver, 4));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == minigun; }, 1));
  driver->Step(5);
  const int rounds = minigun->AmmoInCartridgeCount();
  ASSERT_GT(rounds, 0);
  driver->SetKey(Key::X, true);
  driver->Wait(0.4f);
  EXPECT_EQ(minigun->AmmoInCartridgeCount(), rounds) << "no round leaves while the barrels spin up";
  EXPECT_GT(minigun->CurrentRotateSpeed(), 0) << "the barrels are turning";
  ASSERT_TRUE(driver->WaitUntil([&] { return minigun->AmmoInCartridgeCount() < rounds - 3; }, 3))
      << "once spun up it fires a stream";
  Picture("minigun_firing");
  driver->SetKey(Key::X, false);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The fire eyes: picked on the wheel, fire spends stamina and lays one beam from each of the hero's eyes to where the
// shot landed; both are gone a moment after the last shot.
TEST_F(PlayCombat, TheFireEyesLayABeamFromEachEyeOfTheHero) {
  BootWithLoadout({{4, content::item_ids::kFireEyes}});
  WeaponController& weapons = *Weapons();
  auto* eyes = dynamic_cast<FireEyes*>(weapons.WeaponSet.Slots[4].WeaponInstance.Get());
  ASSERT_TRUE(eyes) << "the fire eyes fill the heavy slot";
  auto* tracer = eyes->Get<FireEyesTracer>();
  ASSERT_TRUE(tracer && eyes->SecondMuzzle);
  ASSERT_TRUE(PickOnTheWheel(*driver, 4));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == eyes; }, 1));
  driver->Step(5);
  Player* hero = Hero()->Get<Player>();
  const float stamina = hero->Stamina.Current;
  driver->SetKey(Key::X, true);
  auto laid = [](const LineRenderer* line) { return line && line->positions.size() >= 2; };
  ASSERT_TRUE(driver->WaitUntil([&] { return laid(tracer->CurrentLaser()) && laid(tracer->SecondLaser()); }, 3))
      << "a shot lays both beams";
  driver->SetKey(Key::X, false);
  EXPECT_LE(hero->Stamina.Current, stamina - eyes->EnergyCost + 0.5f) << "each shot spends stamina";
  const Transform* head = FindBone(Hero()->transform, "head");
  ASSERT_TRUE(head);
  const Vec3 right = tracer->CurrentLaser()->positions.front(), left = tracer->SecondLaser()->positions.front();
  EXPECT_LT(Length(right - head->Position()), 0.25f) << "the first beam leaves the head";
  EXPECT_LT(Length(left - head->Position()), 0.25f) << "so does the second";
  EXPECT_NEAR(Length(right - left), 0.072f, 0.02f) << "one from each eye";
  EXPECT_GT(Length(tracer->CurrentLaser()->positions.back() - right), 1) << "and they reach out into the street";
  Picture("fire_eyes");
  driver->Wait(0.5f);
  EXPECT_TRUE(tracer->CurrentLaser()->positions.empty() && tracer->SecondLaser()->positions.empty())
      << "the beams fade soon after the last shot";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayCombat, AGunStandStopsTimeAndItsGunTakenForAVideoStaysOpenOnTheWheel) {
  BootWithLoadout({});
  WeaponController& weapons = *Weapons();
  SceneObject* stand = SceneObject::Find("GunStandPark");
  ASSERT_TRUE(stand);
  auto* offer = stand->Get<ActivateGun>();
  ASSERT_TRUE(offer);
  driver->Step(2);  // the stand has picked its model
  const int slot = offer->OfferedSlot();
  ASSERT_NE(std::find(std::begin(hero::kLoanSlots), std::end(hero::kLoanSlots), slot), std::end(hero::kLoanSlots))
      << "the stand offers one of the loaned guns, slot " << slot;
  Weapon* gun = weapons.WeaponSet.Slots[static_cast<size_t>(slot)].WeaponInstance.Get();
  ASSERT_TRUE(gun);
  int shown = 0;
  for (auto& model : offer->guns) shown += model && model->ActiveSelf();
  EXPECT_EQ(shown, 1) << "one model on show";
  EXPECT_TRUE(offer->guns[static_cast<size_t>(offer->activateGun)]->ActiveSelf()) << "the one of the offered slot";

  // From a few steps along the sidewalk, the hero walks into it.
  const Vec3 at = stand->transform.Position();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at - Vec3(4, 0, 0), LookRotation(kVec3Right, kVec3Up));
  driver->Step(3);
  Picture("gun_stand");
  play::WalkTo(*driver, *Hero(), [&] { return at; }, [] { return Time::Scale() == 0; }, 6);
  ASSERT_EQ(Time::Scale(), 0) << "walking in stops the game";
  ASSERT_TRUE(Shows("TakeGunButton")) << "and the offer is up";
  Picture("gun_stand_offer");
  std::string why;
  ASSERT_TRUE(driver->Tap("TakeGunButton", &why)) << why;
  // The video, where one is available, plays to its end.
  ASSERT_TRUE(driver->WaitUntil([&] { return !Shows("FullScreenAd") && weapons.CurrentWeapon() == gun; }, 10));
  driver->Step(3);
  EXPECT_EQ(weapons.CurrentWeapon(), gun) << "the stand's gun is in hand";
  EXPECT_FALSE(stand->ActiveSelf()) << "the stand is gone";
  EXPECT_FALSE(Shows("TakeGunButton"));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  // After a restart its wheel slot needs no video.
  driver.reset();
  Boot(profile);
  ASSERT_TRUE(PickOnTheWheel(*driver, slot, &why)) << why;
  Weapon* again = Weapons()->WeaponSet.Slots[static_cast<size_t>(slot)].WeaponInstance.Get();
  ASSERT_TRUE(driver->WaitUntil([&] { return Weapons()->CurrentWeapon() == again; }, 1));
  EXPECT_FALSE(Shows("FullScreenAd"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayCombat, TheSpareWheelSlotIsBoughtWithGemsAndTheShopPutsAGunInIt) {
  BootWithLoadout({});
  WeaponController& weapons = *Weapons();
  const int spare = hero::kGemSlot;
  ASSERT_TRUE(weapons.WeaponSet.SlotLocked(spare));
  std::string why;
  auto askFromTheWheel = [&] {
    ASSERT_TRUE(PickOnTheWheel(*driver, spare, &why)) << why;
    ASSERT_TRUE(driver->WaitUntil([] { return UniversalYesNoPanel::Instance()->IsOpen(); }, 1));
  };
  askFromTheWheel();
  UniversalYesNoPanel& ask = *UniversalYesNoPanel::Instance();
  EXPECT_EQ(ask.Header(), "Buy slot?");
  EXPECT_NE(ask.Message().find("Do you realy want to buy "), std::string::npos);
  EXPECT_FALSE(ask.YesInteractable()) << "no gems, no purchase";
  Picture("wheel_buy_slot");
  ASSERT_TRUE(driver->Tap("NoButton", &why)) << why;
  driver->Step(2);
  EXPECT_TRUE(weapons.WeaponSet.SlotLocked(spare));

  PlayerInfoManager::SetGems(40);  // what the daily rewards have paid by now
  askFromTheWheel();
  ASSERT_TRUE(ask.YesInteractable());
  ASSERT_TRUE(driver->Tap("YesButton", &why)) << why;
  driver->Step(2);
  EXPECT_FALSE(weapons.WeaponSet.SlotLocked(spare)) << "bought";
  GameItem* slotItem = weapons.WeaponSet.Slots[static_cast<size_t>(spare)].BuyToUnlock.Get();
  ASSERT_TRUE(slotItem);
  EXPECT_EQ(PlayerInfoManager::Gems(), 40 - ShopManager::ChargedPrice(*slotItem));
  if (Shows("CloseWheel")) {
    ASSERT_TRUE(driver->Tap("CloseWheel", &why)) << why;
  }
  driver->Step(2);

  // In the shop, a bought pistol may now go into the spare slot.
  PlayerInfoManager::SetMoney(1000);
  for (const char* tap : {"ShopButton", "Weapons", "Pistol", "BuyButton"}) {
    ASSERT_TRUE(driver->Tap(tap, &why)) << tap << ": " << why;
    driver->Step(2);
  }
  ASSERT_TRUE(Shows("Slot5")) << "a bought gun asks for its slot";
  ASSERT_TRUE(driver->Tap("Slot5", &why)) << why;
  driver->Step(2);
  GameItem* pistol = ItemsManager::GetItem(content::item_ids::kPistol);
  ASSERT_TRUE(pistol);
  EXPECT_EQ(weapons.WeaponSet.Slots[static_cast<size_t>(spare)].ItemId, pistol->ID);
  EXPECT_TRUE(weapons.WeaponSet.Slots[static_cast<size_t>(spare)].WeaponInstance) << "the pistol hangs in it";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}


TEST_F(PlayCombat, ADialledCodeDeliversItsCarAheadAndAWrongNumberShowsTheCodeList) {
  Boot();
  GameManager& hub = *GameManager::Instance();
  const auto& taxiRow = hub.cheatManager[static_cast<size_t>(PhoneCallCheatsManager::SpawnVehicleType::Taxi)];
  ASSERT_FALSE(taxiRow.vehicleCode.empty()) << "the taxi has a number";
  std::string why;
  auto tap = [&](const std::string& what) {
    ASSERT_TRUE(driver->Tap(what, &why)) << what << ": " << why;
    driver->Step(2);
  };
  auto dial = [&](const std::string& number) {
    tap("PhoneButton");
    ASSERT_TRUE(hub.phoneCallState);
    tap("KeypadApp");
    for (char d : number) tap(std::string("Key") + d);
    tap("CallButton");
  };

  const Vec3 from = Hero()->transform.Position(), ahead = Hero()->transform.Forward();
  dial(taxiRow.vehicleCode);
  Picture("phone_calling");
  driver->Wait(2.5f);
  EXPECT_TRUE(hub.phoneCallState) << "the call lasts three seconds";
  ASSERT_TRUE(driver->WaitUntil([&] { return Shows("CheatActivatedScreen"); }, 2));
  Text* banner = hub.CheatActivatedScreen->GetInChildren<Text>();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->text, taxiRow.vehicleName + " Generated");
  Picture("phone_delivered");
  ASSERT_TRUE(driver->WaitUntil([&] { return !hub.phoneCallState; }, 2)) << "the phone closes";
  DrivableVehicle* delivered = nullptr;
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
    if (Length(v->GetTransform().Position() - (from + ahead * 5.0f)) < 2.5f) delivered = v;
  ASSERT_TRUE(delivered) << "a car stands five metres ahead";
  EXPECT_NE(delivered->Owner().name.find("Taxi"), std::string::npos) << delivered->Owner().name;
  driver->Wait(3);
  EXPECT_FALSE(Shows("CheatActivatedScreen")) << "the banner goes by itself";

  dial(taxiRow.vehicleCode + "9");  // a code with a digit too many is no code
  driver->Wait(3.1f);
  EXPECT_TRUE(Shows("WrongCodePanel"));
  EXPECT_FALSE(Shows("CheatCodePanel"));
  driver->Wait(1.6f);
  EXPECT_FALSE(Shows("WrongCodePanel"));
  EXPECT_TRUE(Shows("CloseCheatCodes")) << "then the list of codes";
  // Every row of the list reads whole: the close button stands below the last one.
  Ui::Current()->UpdateLayout();
  const Rect button = SceneObject::Find("CloseCheatCodes")->Get<RectTransform>()->ScreenRect();
  int rows = 0;
  SceneObject* list = SceneObject::Find("CheatCodes");
  for (int i = 0; i < list->ChildCount(); ++i) {
    SceneObject* row = list->Child(i);
    if (!row->ActiveInHierarchy()) continue;
    ++rows;
    const Rect r = row->Get<RectTransform>()->ScreenRect();
    const bool apart = r.y + r.height <= button.y || button.y + button.height <= r.y;
    EXPECT_TRUE(apart) << "the close button covers the row of " << row->GetInChildren<Text>()->text;
  }
  EXPECT_GT(rows, 5);
  Picture("phone_code_list");
  tap("CloseCheatCodes");
  EXPECT_FALSE(Shows("CloseCheatCodes"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}


TEST_F(PlayCombat, APhoneCallMidReloadLeavesTheGunWorkingAndADryGunOffersAStackOfRounds) {
  BootWithThePistol();
  WeaponController& weapons = *Weapons();
  auto* pistol = dynamic_cast<RangedWeapon*>(weapons.WeaponSet.Slots[2].WeaponInstance.Get());
  ASSERT_TRUE(pistol);
  ASSERT_TRUE(PickOnTheWheel(*driver, 2));
  ASSERT_TRUE(driver->WaitUntil([&] { return weapons.CurrentWeapon() == pistol; }, 1));
  JointAmmoContainer* reserve = pistol->AmmoContainer.Get();
  ASSERT_TRUE(reserve);
  reserve->Amount = pistol->AmmoCartridgeCapacity;  // one cartridge left in the pouch
  std::string why;

  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->IsRecharging; }, 10)) << "emptied, it reloads";
  driver->SetKey(Key::X, false);
  ASSERT_TRUE(driver->Tap("PhoneButton", &why)) << why;
  driver->Step(3);
  ASSERT_TRUE(driver->Tap("ClosePhone", &why)) << why;
  driver->Step(3);
  EXPECT_FALSE(pistol->IsRecharging) << "the reload cut short by the phone is finished";
  EXPECT_EQ(pistol->AmmoInCartridgeCount(), pistol->AmmoCartridgeCapacity);
  EXPECT_EQ(pistol->Reserve(), 0);

  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoInCartridgeCount() < pistol->AmmoCartridgeCapacity; }, 3))
      << "the gun still fires";
  ASSERT_TRUE(driver->WaitUntil([] { return UniversalYesNoPanel::Instance()->IsOpen(); }, 10))
      << "fired dry, the rounds offer comes up";
  driver->SetKey(Key::X, false);
  Picture("ammo_offer");
  ASSERT_TRUE(driver->Tap("YesButton", &why)) << why;
  const int stack = reserve->Item ? reserve->Item->ShopVariables.PerStackAmount : 0;
  ASSERT_GT(stack, 0);
  ASSERT_TRUE(driver->WaitUntil([&] { return !Shows("FullScreenAd") && pistol->AmmoCount() > 0; }, 12));
  driver->Step(3);
  EXPECT_EQ(pistol->AmmoCount(), stack) << "one stack more";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}


TEST_F(PlayCombat, InTheLabZombiesChaseAndBiteTheHeroWhoSeesRedAndTheDummyCountsHisPunches) {
  RegisterScenes();
  DriverOptions o;
  o.scene = kCombatLabScene;
  driver = std::make_unique<GameDriver>(o);
  ASSERT_TRUE(driver->Boot());
  ASSERT_TRUE(driver->WaitUntil([&] { return Hero() && Weapons() && Weapons()->CurrentWeapon(); }, 5));
  Player* hero = Hero()->Get<Player>();
  ASSERT_TRUE(hero);
  hero->Immortal = true;  // bitten again and again while the test looks on
  std::vector<Zombie*> zombies = SceneObject::FindAllOfType<Zombie>();
  ASSERT_EQ(zombies.size(), 2u);
  auto nearest = [&] {
    float best = 1e9f;
    for (Zombie* z : SceneObject::FindAllOfType<Zombie>())
      best = std::min(best, Length(z->GetTransform().Position() - Hero()->transform.Position()));
    return best;
  };
  const float start = nearest();
  ASSERT_TRUE(driver->WaitUntil([&] { return nearest() < start - 3; }, 10)) << "they come for him";
  Picture("lab_zombies");

  // The dummy a few steps ahead takes his punches without falling.
  auto* dummy = SceneObject::FindOfType<DPSMeter>();
  ASSERT_TRUE(dummy);
  play::WalkTo(*driver, *Hero(), [&] { return dummy->GetTransform().Position(); },
               [&] { return Length(dummy->GetTransform().Position() - Hero()->transform.Position()) < 1.1f; }, 4);
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return dummy->TimerStarted; }, 4)) << "a punch lands on the dummy";
  driver->SetKey(Key::X, false);
  EXPECT_GT(dummy->curDmg, 0);
  EXPECT_FALSE(dummy->Dead);

  // A bite shows on screen and in the bar.
  auto* splash = BloodScreenSplash::Instance();
  ASSERT_TRUE(splash);
  int hits = 0;
  constexpr int kTag = 5138;
  hero->DamageEvent.Add(hero, kTag, [&](float, HitEntity* by) { hits += dynamic_cast<EnemyAI*>(by) != nullptr; });
  hero->Immortal = false;
  hero->Health.Set(hero->Health.Max);
  ASSERT_TRUE(driver->WaitUntil([&] { return hits > 0; }, 15)) << "a zombie bites";
  driver->Step(1);
  EXPECT_GT(splash->bloodTexture->color.w, 0.05f) << "the screen goes red";
  Picture("lab_bitten");
  std::string why;
  ASSERT_TRUE(driver->Tap("CheatHealth", &why)) << why;
  driver->Step(2);
  EXPECT_GE(hero->Health.Current, 999999.0f) << "the cheat panel is up in the lab";
  ASSERT_TRUE(driver->Tap("CheatSketch", &why)) << why;
  driver->Step(3);
  EXPECT_GT(Camera::Main()->filter.hatchWidth, 0) << "the sketch look";
  Picture("lab_sketch");
  EXPECT_FALSE(SceneObject::Find("FpsText")->Get<Text>()->text.empty()) << "the frame rate shows";
  hero->DamageEvent.Remove(hero, kTag);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

/// Crime and punishment on the city's streets, played through the same hands as the fights.
class PlayPopulationCrime : public PlayCombat {
 protected:
  /// A passer-by with eight clear metres ahead of him, away from mission starts; the hero is put `distance` behind
  /// him, facing the way he walks, so a fright sends him straight on.
  HumanoidStatusNPC* StandBehindAPasserByWithRoomAhead(float distance) {
    const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
    for (int tries = 0; tries < 40; ++tries) {
      for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
        if (!npc->Owner().ActiveInHierarchy() || npc->Dead || npc->faction != Faction::Civilian) continue;
        const Vec3 v = npc->GetTransform().Position();
        if (NearAMissionStart(v)) continue;
        Vec3 f = npc->GetTransform().Forward();
        f = Normalize(Vec3(f.x, 0, f.z));
        bool clear = true;
        for (float h : {0.3f, 0.9f, 1.5f})
          clear = clear && !Physics::Raycast(v + Vec3(0, h, 0) - f * (distance + 0.5f), f, nullptr, distance + 8.5f,
                                             blockers);
        if (!clear) continue;
        PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(v - f * distance, LookRotation(f, kVec3Up));
        driver->Step(1);
        return npc;
      }
      driver->Wait(0.5f);
    }
    return nullptr;
  }
};

// A punch on a passer-by costs one point with the police and no star, and he turns to run. Nothing changes for 20 s
// after the crime, then the standing warms by half a point a second back to 0. Killing another costs a point for
// the first blow and one for the death: one star, and he drops money. A ride on the metro then leaves no star, and
// the people of the streets he left go home.
TEST_F(PlayPopulationCrime, APunchAQuietSpellAKillAndTheMetroWipeTheStar) {
  Boot();
  HitEntity* hero = Hero()->Get<HitEntity>();
  ASSERT_TRUE(hero);
  hero->Immortal = true;  // the police who come meanwhile must not end the watch by killing him
  FactionsManager& factions = FactionsManager::Instance();
  HumanoidStatusNPC* found = StandBehindAPasserByWithRoomAhead(0.8f);
  ASSERT_TRUE(found);
  Ref<HumanoidStatusNPC> victim(found);
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return !victim || victim->Health.Current < victim->Health.Max; }, 6));
  driver->SetKey(Key::X, false);
  ASSERT_TRUE(victim && !victim->Dead) << "one punch does not kill";
  driver->Step(2);
  EXPECT_FLOAT_EQ(PoliceValue(), -1);
  EXPECT_EQ(FactionsManager::WantedStars(PoliceValue()), 0);
  EXPECT_FLOAT_EQ(factions.CopRelationSlider.Value, 0) << "no star shows";
  auto* npc = victim->Owner().Get<BaseNPC>();
  ASSERT_TRUE(npc);
  EXPECT_EQ(npc->CurrentControllerType(), NPCControllerType::Smart) << "the blow wakes his fighting brain";
  driver->Wait(1);
  auto* brain = dynamic_cast<SmartHumanoidController*>(npc->CurrentController());
  ASSERT_TRUE(brain);
  EXPECT_EQ(brain->currentActionState, ActionState::RunOut) << "a coward runs from the hero";
  EXPECT_EQ(brain->enemyTarget.Get(), hero);

  // The quiet spell: unchanged until 20 s after the crime, then half a point a second.
  const double last = factions.LastCrimeTime();
  ASSERT_TRUE(driver->WaitUntil(
      [&] {
        play::TapAwayWhatHoldsTheGame(*driver);
        return PoliceValue() > -1;
      },
      25));
  EXPECT_GE(Time::Now() - last, FactionsManager::PolliceAttentionTime);
  EXPECT_LT(Time::Now() - last, FactionsManager::PolliceAttentionTime + 1.5);
  EXPECT_FLOAT_EQ(PoliceValue(), -0.5f);
  const double warming = Time::Now();
  ASSERT_TRUE(driver->WaitUntil([&] { return PoliceValue() >= 0; }, 4));
  EXPECT_NEAR(Time::Now() - warming, 1, 0.3) << "the next half point a second later";
  driver->Wait(2);
  EXPECT_FLOAT_EQ(PoliceValue(), 0) << "it stops at 0";

  // Another passer-by, beaten until he dies, the hero pressing on after him along the view.
  found = StandBehindAPasserBy(0.8f, victim->GetTransform().Position(), 10);
  ASSERT_TRUE(found);
  Ref<HumanoidStatusNPC> second(found);
  const size_t drops = PickUpManager::Instance().DroppedPickups().size();
  // Struck, he runs: the hero keeps after him, striking whenever he is within reach.
  float afterTheFirstBlow = 1;
  StrikeDown(found, 20, 1.1f, [&] {
    if (afterTheFirstBlow > 0 && second && second->Health.Current < second->Health.Max) afterTheFirstBlow = PoliceValue();
  });
  ASSERT_TRUE(second && second->Dead) << "never put him down";
  driver->Step(2);
  EXPECT_FLOAT_EQ(afterTheFirstBlow, -1);
  EXPECT_FLOAT_EQ(PoliceValue(), -2);
  EXPECT_EQ(FactionsManager::WantedStars(PoliceValue()), 1);
  EXPECT_FLOAT_EQ(factions.CopRelationSlider.Value, 1);
  EXPECT_GT(PickUpManager::Instance().DroppedPickups().size(), drops) << "he drops money";

  // At two points the hero takes the metro: no star is left, and none shows.
  MetroManager& metro = MetroManager::Instance();
  ASSERT_FALSE(metro.Metros.empty());
  Metro& station = *metro.Metros[0].Get();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(station.EnterPoint->transform.Position(),
                                                                  Hero()->transform.Rotation());
  ASSERT_TRUE(driver->WaitUntil([] { return Shows("MetroButton"); }, 3)) << "no way down offered";
  std::vector<Ref<BaseNPC>> walkers;
  for (const auto& npc : TrafficManager::Instance().spawnedNpcs)
    if (npc && npc->Owner().ActiveInHierarchy()) walkers.push_back(npc);
  ASSERT_FALSE(walkers.empty());
  ASSERT_TRUE(driver->Tap("MetroButton"));
  ASSERT_TRUE(driver->WaitUntil([] { return Shows("MetroMap"); }, 10));
  // Two raises of two points take -2 past 0; the empty star display then calls the police off at 0.
  EXPECT_GE(PoliceValue(), 0);
  EXPECT_EQ(FactionsManager::WantedStars(PoliceValue()), 0);
  EXPECT_FLOAT_EQ(factions.CopRelationSlider.Value, 0) << "a positive standing shows no star";
  EXPECT_FLOAT_EQ(factions.CopRelationSubSlider.Value, 0) << "and an empty bar under the stars";

  // He rides to another station. Each street person goes home on a once-a-second check while he is below; the map
  // stops the game, so the check may come only after the ride, and by the time he is up they are gone.
  ASSERT_GT(metro.Metros.size(), 1u);
  Metro& to = *metro.Metros[1].Get();
  const std::string mark = "MetroMark" + to.Owner().name.substr(5);
  ASSERT_TRUE(driver->Tap(mark));
  driver->Step(30);
  ASSERT_TRUE(driver->Tap(mark));
  ASSERT_TRUE(driver->WaitUntil([&] { return !metro.InMetro; }, 15));
  size_t left = 0;
  for (const auto& npc : walkers) left += npc && npc->Owner().ActiveInHierarchy();
  EXPECT_LT(left, walkers.size()) << "the streets he left are emptied while he is below";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay
