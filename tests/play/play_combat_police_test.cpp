// Crime and the police in the real gameplay scene: what a blow or a kill costs with them, and the officer who comes.

#include <gtest/gtest.h>

#include "combat/combo/combo_manager.h"
#include "combat/demo/demo_enemies.h"
#include "combat/effects/laser_tracer.h"
#include "combat/effects/screen_effects.h"
#include "combat/weapons/special_ranged_weapons.h"
#include "content/player/hero_template.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "hud/values/wanted_stars_display.h"
#include "platform/animation/skeleton.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/ui.h"
#include "play/combat_fixture.h"
#include "play/vehicle_probe.h"
#include "player/aiming/target_manager.h"
#include "player/stats/world_stat_bar.h"
#include "population/npc/base_npc.h"
#include "population/ragdoll/ragdoll_status.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "runtime/hub/game_manager.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

using namespace play;

/// The ends of the road edge of the city plan nearest to `at`, on the ground; false when the plan has none.
bool NearestStreet(const Vec3& at, Vec3* from, Vec3* to) {
  const CityPlan& plan = SharedCityPlan();
  const Vec2 p(at.x, at.z);
  float nearest = 1e30f;
  for (const RoadEdge& e : plan.edges) {
    if (e.a < 0 || e.b < 0 || e.a >= static_cast<int>(plan.nodes.size()) || e.b >= static_cast<int>(plan.nodes.size()))
      continue;
    const Vec2 a = plan.nodes[e.a].position, b = plan.nodes[e.b].position;
    if (glm::distance(a, b) <= 0) continue;
    if (float d = glm::distance(p, ClosestOnSegment(p, a, b)); d < nearest) {
      nearest = d;
      *from = Vec3(a.x, 0, a.y);
      *to = Vec3(b.x, 0, b.y);
    }
  }
  return nearest < 1e30f;
}

/// The way along the road nearest to `at` that lies closer to `heading`: a run that way keeps to the street, where
/// a car can come up to him.
Vec3 DownTheNearestStreet(const Vec3& at, const Vec3& heading) {
  Vec3 from, to;
  if (!NearestStreet(at, &from, &to)) return Normalize(Vec3(heading.x, 0, heading.z));
  const Vec3 along = Normalize(to - from);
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

constexpr float kMeetThePoliceBeyond = 60;  ///< A police car farther off than this is brought nearer (m).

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
  // The car may come out anywhere in the city's waking part, a hundred metres and more away round several corners,
  // and his one star cools within half a minute of the kill: a car that far off is set down at the crossing at the
  // end of his street, facing him, as if it had just come round the corner, and comes on from there.
  for (const PoliceProbe& p : ProbePolice()) {
    const Vec3 at = Hero()->transform.Position();
    if (Distance(p.position, at) < kMeetThePoliceBeyond) break;
    auto* car = const_cast<DrivableVehicle*>(static_cast<const DrivableVehicle*>(p.id));
    Rigidbody* body = car->MainRigidbody();
    Vec3 from, to;
    if (!body || !NearestStreet(at, &from, &to)) break;
    const Vec3 abreast = ClosestOnSegment(Vec3(at.x, 0, at.z), from, to);  // on the road, level with him
    const Vec3 crossing = Distance(abreast, from) > Distance(abreast, to) ? from : to;  // the farther one
    body->Teleport(crossing + Vec3(0, 0.6f, 0), LookRotation(Normalize(abreast - crossing), kVec3Up), true);
    break;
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
  play::ShotIfAsked(*driver, "police_gunfight");
  EXPECT_TRUE(driver->WaitUntil([&] { return hero->Health.Current < health; }, 8)) << "and his shots land";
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
        if (play::StandsAtABench(*npc)) continue;  // he has no way he walks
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
  // The first, still running from him, is not the other one.
  found = StandBehindAPasserBy(0.8f, victim->GetTransform().Position(), 10, victim.Get());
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
  // The station's streets may be out of people just then: the traffic brings some within a few seconds.
  std::vector<Ref<BaseNPC>> walkers;
  ASSERT_TRUE(driver->WaitUntil(
      [&] {
        walkers.clear();
        for (const auto& npc : TrafficManager::Instance().spawnedNpcs)
          if (npc && npc->Owner().ActiveInHierarchy()) walkers.push_back(npc);
        return !walkers.empty();
      },
      10))
      << "nobody about the station";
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
