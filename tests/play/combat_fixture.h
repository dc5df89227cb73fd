#pragma once
/// The fight playthroughs' fixture: the gameplay scene booted on a loadout, the hero stood by a passer-by, and the
/// probes the fights read (live particles, the police's standing).

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "content/city/city_plan.h"
#include "content/layers.h"
#include "content/scenes/flow_scenes.h"
#include "content/scenes/scenes.h"
#include "content/shop/shop_catalogue.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "missions/engine/qwest_start.h"
#include "platform/core/scene_object.h"
#include "platform/physics/physics.h"
#include "platform/render/line_renderer.h"
#include "platform/render/particle_system.h"
#include "play/play_support.h"
#include "player/interaction/player_interactions_manager.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_status_npc.h"

namespace bay {

/// Boots the gameplay scene and puts the hero where a fight can start; from then on only keys act.
class PlayCombat : public ::testing::Test {
 protected:
  void Boot(const std::string& profile = {}, uint64_t seed = 1) {
    RegisterScenes();
    DriverOptions o;
    o.seed = seed;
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
  static bool NearAMissionStart(const Vec3& at) { return play::NearAMissionStart(at); }
  /// A walking passer-by, with the hero put `distance` behind it along the view, facing the way the view looks.
  /// With `awayFrom`, only one at least `farther` metres from that point; never `notHim`.
  HumanoidStatusNPC* StandBehindAPasserBy(float distance, Vec3 awayFrom = Vec3(0), float farther = 0,
                                          const HumanoidStatusNPC* notHim = nullptr) {
    HumanoidStatusNPC* victim = nullptr;
    driver->WaitUntil(
        [&] {
          for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>())
            if (npc != notHim && npc->Owner().ActiveInHierarchy() && !npc->Dead && npc->faction == Faction::Civilian &&
                !play::StandsAtABench(*npc) && (farther <= 0 || Length(npc->GetTransform().Position() - awayFrom) >= farther) &&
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

  /// Where `StandFacingAPasserBy` may put the hero.
  struct FacingSpot {
    float sightHeight = 1.4f;  ///< Of the lines that must be clear, above the ground (m).
    float roomBehindHim = 0;   ///< Clear pavement behind the passer-by, for a run (m); 0 asks for none.
    bool awayFromJobs = false;  ///< Only a passer-by clear of the jobs' start lights.
  };
  /// A passer-by with open ground around him: the hero is put `distance` away on a spot from which the shot is
  /// clear and the view behind him has room, facing him. Returns the passer-by.
  HumanoidStatusNPC* StandFacingAPasserBy(float distance) { return StandFacingAPasserBy(distance, FacingSpot()); }
  HumanoidStatusNPC* StandFacingAPasserBy(float distance, const FacingSpot& spot) {
    const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
    for (int tries = 0; tries < 40; ++tries) {
      for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
        // A passer-by on his walk, not one of the gang's guards at their yard nor one standing by a bench.
        if (!npc->Owner().ActiveInHierarchy() || npc->Dead || npc->faction != Faction::Civilian) continue;
        if (play::StandsAtABench(*npc)) continue;
        if (spot.awayFromJobs && NearAMissionStart(npc->GetTransform().Position())) continue;
        Vec3 v = npc->GetTransform().Position();
        for (int k = 0; k < 16; ++k) {
          float a = static_cast<float>(k) / 16 * 2 * kPi;
          Vec3 d(std::sin(a), 0, std::cos(a));
          Vec3 at = v - d * distance, up(0, spot.sightHeight, 0);
          if (spot.roomBehindHim > 0 &&
              Physics::Linecast(v + up + d * 0.5f, v + up + d * spot.roomBehindHim, nullptr, blockers))
            continue;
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
  void BootWith(int slot, int item) { BootWithLoadout({{slot, item}}); }
  void BootWithThePistol() { BootWith(2, content::item_ids::kPistol); }
  /// As BootWith, for several slots at once.
  void BootWithLoadout(std::initializer_list<std::pair<int, int>> slotItems) {
    profile = (std::filesystem::temp_directory_path() / fmt::format("bayline-combat-{}", ::getpid())).string();
    std::filesystem::remove_all(profile);
    Boot(profile);
    for (auto [slot, item] : slotItems)
      PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(slot), item);
    PlayerStoreProfile::SaveLoadout();
    driver.reset();
    Boot(profile);
  }
  /// Boots with the pistol in wheel slot 2 and picks it on the wheel as a player does: the pistol once it is in
  /// his hand, else none.
  RangedWeapon* DrawThePistol() {
    BootWithThePistol();
    WeaponController* weapons = HasFatalFailure() ? nullptr : Weapons();
    auto* pistol = weapons ? dynamic_cast<RangedWeapon*>(weapons->WeaponSet.Slots[2].WeaponInstance.Get()) : nullptr;
    if (!pistol) {
      ADD_FAILURE() << "no pistol in wheel slot 2";
      return nullptr;
    }
    if (!play::PickOnTheWheel(*driver, 2) ||
        !driver->WaitUntil([&] { return weapons->CurrentWeapon() == pistol; }, 1)) {
      ADD_FAILURE() << "the pistol is not drawn from the wheel";
      return nullptr;
    }
    return pistol;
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
    play::ShotIfAsked(*driver, name);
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

}  // namespace bay
