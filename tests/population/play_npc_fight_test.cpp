#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <functional>
#include <string>

#include "app/game_driver.h"
#include "app/player_hands.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon.h"
#include "content/population/combat_npcs.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "content/scenes/scenes.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "player/character/player.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "population/npc/body_part_damage_reciever.h"
#include "population/smart/smart_humanoid_controller.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/traffic_probe.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "play/combat_fixture.h"
#include "play/drive_support.h"
#include "play/play_support.h"
#include "player/managers/player_manager.h"
#include "population/traffic/traffic_driver.h"
#include "vehicles/drivable/drivable_car.h"

namespace bay {
namespace {

/// The first police NPC on foot whose combat brain runs.
SmartHumanoidController* OfficerBrain() {
  for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>()) {
    if (!npc->StatusNpc || npc->StatusNpc->faction != Faction::Police) continue;
    if (auto* smart = dynamic_cast<SmartHumanoidController*>(npc->CurrentController())) return smart;
  }
  return nullptr;
}

/// His combat brain while it runs him, else nullptr.
SmartHumanoidController* CombatBrainOf(const Ref<SceneObject>& man) {
  BaseNPC* npc = man ? man->Get<BaseNPC>() : nullptr;
  return npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
}

/// Whether the flat segment from `a` to `b` (in a car's own frame) passes through the box of half-width `halfX` and
/// half-length `halfZ` about its centre.
bool CrossesBox(const Vec3& a, const Vec3& b, float halfX, float halfZ) {
  float t0 = 0, t1 = 1;
  const float d[2] = {b.x - a.x, b.z - a.z}, p[2] = {a.x, a.z}, h[2] = {halfX, halfZ};
  for (int k = 0; k < 2; ++k) {
    if (std::fabs(d[k]) < 1e-6f) {
      if (std::fabs(p[k]) > h[k]) return false;
      continue;
    }
    float lo = (-h[k] - p[k]) / d[k], hi = (h[k] - p[k]) / d[k];
    if (lo > hi) std::swap(lo, hi);
    t0 = std::max(t0, lo);
    t1 = std::min(t1, hi);
  }
  return t0 <= t1;
}

/// The hero walks right up to `body`; within reach the fighter that `brain` finds puts his gun away for his fists.
void WalkUpAndSeeHimTakeToHisFists(GameDriver& driver, Player& hero, const Ref<SceneObject>& body,
                                   const std::function<SmartHumanoidController*()>& brain) {
  auto gap = [&] { return body ? Distance(body->transform.Position(), hero.GetTransform().Position()) : 1e9f; };
  // A police car parked in the way (two pulled up side by side, say) is walked round, corner by corner, the shorter
  // way to the corner nearest him, as a player would.
  for (const PoliceProbe& probe : ProbePolice()) {
    if (!body) break;
    const Transform& c = static_cast<const DrivableVehicle*>(probe.id)->GetTransform();
    const Vec3 from = c.InverseTransformPoint(hero.GetTransform().Position());
    const Vec3 to = c.InverseTransformPoint(body->transform.Position());
    if (!CrossesBox(from, to, 1.2f, 2.8f)) continue;
    const std::array<Vec3, 4> corners{Vec3(2, 0, 3.8f), Vec3(2, 0, -3.8f), Vec3(-2, 0, -3.8f), Vec3(-2, 0, 3.8f)};
    auto nearest = [&](const Vec3& p) {
      size_t best = 0;
      for (size_t i = 1; i < corners.size(); ++i)
        if (Distance(corners[i], p) < Distance(corners[best], p)) best = i;
      return best;
    };
    size_t i = nearest(from);
    const size_t last = nearest(to);
    const size_t forward = (last + 4 - i) % 4;
    const size_t step = forward <= 2 ? 1 : 3;
    for (;; i = (i + step) % 4) {
      const Vec3 point = c.TransformPoint(corners[i]);
      WalkTo(driver, hero.Owner(), [&] { return point; }, [&] {
        const Vec3 at = hero.GetTransform().Position();
        return std::hypot(at.x - point.x, at.z - point.z) < 0.8f;
      }, 4);
      if (i == last) break;
    }
    break;
  }
  ASSERT_TRUE(WalkTo(driver, hero.Owner(), [&] { return body ? body->transform.Position() : Vec3(0); },
                     [&] { return gap() < 1.3f; }, 10))
      << "never reached him";
  EXPECT_TRUE(driver.WaitUntil(
      [&] {
        SmartHumanoidController* b = brain();
        return b && b->WeaponController->HoldsMelee();
      },
      3))
      << "up close he never took to his fists";
}

/// Two wanted stars and the hero standing still until the police car has dropped an officer who takes him for his
/// target; the officer, or nullptr.
SmartHumanoidController* WaitForAnOfficerAfterHim(GameDriver& driver, Player& hero) {
  // Two wanted stars: the standing warms back by half a point a tick, so one star alone would be gone at once.
  FactionsManager::Instance().ChangePlayerRelations(Faction::Police, -4.0f);
  if (!driver.WaitUntil([] { return PoliceOnFoot() > 0; }, 30)) return nullptr;
  if (!driver.WaitUntil([] { return OfficerBrain() != nullptr; }, 3)) return nullptr;
  SmartHumanoidController* officer = OfficerBrain();
  if (!officer->WeaponController || !officer->WeaponController->CurrentWeapon()) return nullptr;
  EXPECT_TRUE(officer->WeaponController->HoldsRanged()) << "an officer draws his pistol first";
  if (!driver.WaitUntil([&] { return OfficerBrain() && OfficerBrain()->enemyTarget.Get() == &hero; }, 8))
    return nullptr;
  return OfficerBrain();
}

// A wanted hero standing still: the police car drops its officer, who draws his pistol, picks the hero as his
// target and goes for him. The car may knock the hero down as it pulls up; the officer keeps him in mind while he
// lies there and takes him on once he is up.
TEST(PlayPopulation, AnOfficerOutOfHisCarGoesForTheWantedHero) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_NE(hero, nullptr);
  ASSERT_TRUE(WaitForAnOfficerAfterHim(driver, *hero)) << "no officer got out and took him on";
  // He goes for the hero: engaged, and on the move towards him or, within pistol range, shooting.
  ASSERT_TRUE(driver.WaitUntil([&] {
    SmartHumanoidController* o = OfficerBrain();
    return o && o->currentActionState == ActionState::Enemy && (o->moveToDestination || o->attackEnemy);
  }, 3));
  driver.Wait(1);
  play::ShotIfAsked(driver, "police_engages");
  // The hero walks right up to him: within reach the officer puts the pistol away and fights with his fists.
  Ref<SceneObject> body(&OfficerBrain()->CurrentControlledNpc->Owner());
  ASSERT_NO_FATAL_FAILURE(WalkUpAndSeeHimTakeToHisFists(driver, *hero, body, [&] { return CombatBrainOf(body); }));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// Fighting the officer with his fists, the hero leaps away and stays up, out of a punch's reach, just beyond
// pistol range on the ground (as he does swinging or flying off): the officer draws his pistol again and fires up
// at him. He stood with his fists up, neither closing in nor shooting, until the hero came down.
TEST(PlayPopulation, AnOfficerAtHisFistsDrawsHisPistolOnAHeroWhoLeapsOutOfReach) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_NE(hero, nullptr);
  hero->Immortal = true;
  ASSERT_TRUE(WaitForAnOfficerAfterHim(driver, *hero)) << "no officer got out and took him on";
  Ref<SceneObject> body(&OfficerBrain()->CurrentControlledNpc->Owner());
  const Vec3 cameFrom = hero->GetTransform().Position();
  ASSERT_NO_FATAL_FAILURE(WalkUpAndSeeHimTakeToHisFists(driver, *hero, body, [&] { return CombatBrainOf(body); }));
  // Back towards where he came from (not round the police car he may have walked round), up in the air over the
  // street.
  const Vec3 officerAt = body->transform.Position();
  Vec3 back = cameFrom - officerAt;
  back = Normalize(Vec3(back.x, 0, back.z));
  const Vec3 up = officerAt + back * (population::kPoliceFireDistance + 1.5f) + Vec3(0, 4, 0);
  bool fired = false;
  for (int frame = 0; frame < 60 * 5 && !fired; ++frame) {
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(up, hero->GetTransform().Rotation());
    SmartHumanoidController* officer = CombatBrainOf(body);
    const auto* gun = officer ? dynamic_cast<const RangedWeapon*>(officer->WeaponController->CurrentWeapon()) : nullptr;
    const int rounds = gun ? gun->AmmoInCartridgeCount() : -1;
    driver.Step();
    fired = gun && gun->AmmoInCartridgeCount() < rounds;
  }
  EXPECT_TRUE(fired) << "he stood by with his fists up";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

/// Puts the hero `offset` from the yard's post `postName` and waits for the man it keeps to come out.
void MeetThePostsMan(GameDriver& driver, const char* postName, Vec3 offset, Ref<SceneObject>& man) {
  SceneObject* postObject = SceneObject::Find(postName, true);
  ASSERT_NE(postObject, nullptr);
  ObjectRespawner* post = postObject->Get<ObjectRespawner>();
  ASSERT_TRUE(post);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(postObject->transform.Position() + offset,
                                                                  kQuatIdentity);
  ASSERT_TRUE(driver.WaitUntil([&] { return post->ControlledObject() && post->ControlledObject()->ActiveInHierarchy(); },
                               8))
      << "the man of " << postName << " comes out";
  man = post->ControlledObject();
}

// The gang's yard: a guard at his post attacks whoever is not his friend. From within pistol range he opens fire
// on the hero, and once the hero is right up against him he puts the gun away for his fists.
TEST(PlayPopulation, AYardGuardShootsAtRangeAndFightsWithHisFistsUpClose) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_TRUE(hero);
  // Put down 12 m from the post, down the lane towards the street.
  Ref<SceneObject> guard;
  ASSERT_NO_FATAL_FAILURE(MeetThePostsMan(driver, "GuardPost1", Vec3(0, 0.2f, -12), guard));
  auto brain = [&] { return CombatBrainOf(guard); };
  const float before = hero->Health.Current;
  bool shooting = false;
  ASSERT_TRUE(driver.WaitUntil(
      [&] {
        SmartHumanoidController* b = brain();
        shooting = shooting || (b && b->enemyTarget.Get() == hero && b->WeaponController &&
                                b->WeaponController->HoldsRanged() && hero->Health.Current < before);
        return shooting;
      },
      15))
      << "no shot hit him from the post";
  EXPECT_LT(Distance(guard->transform.Position(), hero->GetTransform().Position()), 16) << "shot from afar";
  ASSERT_NO_FATAL_FAILURE(WalkUpAndSeeHimTakeToHisFists(driver, *hero, guard, brain));
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The yard's maniac, unlike its guards, is no combat brain from the start: his post sets him on his quiet brain with
// word to attack on sight. He stood at his post as a quiet walker while the hero came right up to him, and fought
// only once struck; he opens fire unprovoked, and goes on doing so.
TEST(PlayPopulation, TheYardsManiacAttacksTheHeroOnSight) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_TRUE(hero);
  hero->Immortal = true;  // the hits still register what they would have done
  hero->LastDamage = 0;
  // Put down 8 m inside the yard from the post on its east edge.
  Ref<SceneObject> maniac;
  ASSERT_NO_FATAL_FAILURE(MeetThePostsMan(driver, "ManiacPost3", Vec3(-8, 0.2f, 0), maniac));
  auto brain = [&] { return CombatBrainOf(maniac); };
  const HitEntity* maniacStatus = maniac->Get<HitEntity>();
  ASSERT_NE(maniacStatus, nullptr);
  ASSERT_TRUE(driver.WaitUntil([&] { return brain() && brain()->enemyTarget.Get() == hero && hero->LastDamage > 0; },
                               12))
      << "he never went for the hero";
  EXPECT_TRUE(brain()->IsManiac);
  EXPECT_FLOAT_EQ(maniacStatus->Health.Current, maniacStatus->Health.Max) << "the hero struck him first";
  // Fifteen seconds on he is still at him.
  driver.Wait(15);
  EXPECT_TRUE(brain() && brain()->enemyTarget.Get() == hero) << "he gave up on the hero";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// The maniac keeps to the lane into the yard, beyond sight of the avenue's pavement beside it: a walker going by is
// let be. Posted at the yard's edge, he set on everyone walking there and followed them down it, shooting them in
// the back.
TEST(PlayPopulation, TheYardsManiacLetsTheAvenuesWalkersBe) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_TRUE(hero);
  const CityPlan& plan = SharedCityPlan();
  const Landmark* yard = plan.FindLandmark("GangYard");
  ASSERT_NE(yard, nullptr);
  const auto block = std::ranges::find_if(plan.blocks, [&](const GroundRect& b) { return b.Contains(yard->position); });
  ASSERT_NE(block, plan.blocks.end());
  SceneObject* postObject = SceneObject::Find("ManiacPost3", true);
  ASSERT_NE(postObject, nullptr);
  // On the middle of the pavement outside the yard's east edge, abreast of his post.
  const float pavement = block->max.x + CityPlan::kSidewalkWidth * 0.5f;
  Ref<SceneObject> maniac;
  ASSERT_NO_FATAL_FAILURE(
      MeetThePostsMan(driver, "ManiacPost3", Vec3(pavement - postObject->transform.Position().x, 0.2f, 0), maniac));
  EXPECT_FALSE(driver.WaitUntil([&] { return CombatBrainOf(maniac) && CombatBrainOf(maniac)->enemyTarget.Get() == hero; },
                                10))
      << "he went for a walker on the pavement";
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

using PlayYard = PlayCombat;

// The yard's guards keep up the lane in from the street, beyond their sight's reach of its pavement: a hero walking
// it from one corner of the yard to the other, pistol in hand, goes by unharmed and neither guard goes for him.
// Posted at the yard's front edge, both set on him and shot him as he went by. Shot at from that pavement, a guard
// comes for him.
TEST_F(PlayYard, ItsGuardsLetAWalkerOnThePavementGoByAndComeForHimOnceHeShootsOne) {
  ASSERT_TRUE(DrawThePistol());
  Player* hero = Hero()->Get<Player>();
  ASSERT_NE(hero, nullptr);
  const CityPlan& plan = SharedCityPlan();
  const Landmark* yard = plan.FindLandmark("GangYard");
  ASSERT_NE(yard, nullptr);
  const auto block = std::ranges::find_if(plan.blocks, [&](const GroundRect& b) { return b.Contains(yard->position); });
  ASSERT_NE(block, plan.blocks.end());
  // The middle of the pavement along the yard's front, on the guards' side, from beyond one corner to the other.
  const float pavement = block->min.y - CityPlan::kSidewalkWidth * 0.5f;
  const Vec3 from(block->min.x - 2, CityPlan::kKerbHeight, pavement);
  const Vec3 to(block->max.x + 2, CityPlan::kKerbHeight, pavement);
  std::vector<Ref<SceneObject>> guards;
  for (const char* name : {"GuardPost1", "GuardPost2"}) {
    Ref<SceneObject> guard;
    ASSERT_NO_FATAL_FAILURE(MeetThePostsMan(*driver, name, from - SceneObject::Find(name, true)->transform.Position(),
                                            guard));
    guards.push_back(guard);
  }
  auto goesForHim = [&] {
    for (const Ref<SceneObject>& guard : guards)
      if (SmartHumanoidController* b = CombatBrainOf(guard); b && b->enemyTarget.Get() == hero) return true;
    return false;
  };
  const float health = hero->Health.Current;
  bool set = false;
  const bool past = WalkTo(*driver, hero->Owner(), [&] { return to; },
                           [&] { return Distance(hero->GetTransform().Position(), to) < 1.5f; }, 60, 0.15f,
                           [&] { return !(set = goesForHim()); });
  ASSERT_FALSE(set) << "a guard went for a walker on the pavement";
  ASSERT_TRUE(past) << "he never got past the yard";
  EXPECT_FLOAT_EQ(hero->Health.Current, health);

  // Back abreast of the lane, a round at the nearer guard: he comes for the hero.
  const Vec3 lane(guards[0]->transform.Position().x, CityPlan::kKerbHeight, pavement);
  ASSERT_TRUE(WalkTo(*driver, hero->Owner(), [&] { return lane; },
                     [&] { return Distance(hero->GetTransform().Position(), lane) < 1; }, 30));
  Ref<HitEntity> struck(guards[0]->Get<HitEntity>());
  ASSERT_TRUE(struck);
  for (int attempt = 0; attempt < 4 && struck && struck->Health.Current == struck->Health.Max; ++attempt) {
    play::AimAt(*driver, [&] { return struck ? struck->GetTransform().Position() + Vec3(0, 1.2f, 0) : lane; });
    driver->SetKey(Key::X, true);
    driver->WaitUntil([&] { return !struck || struck->Health.Current < struck->Health.Max; }, 1);
    driver->SetKey(Key::X, false);
  }
  ASSERT_TRUE(struck && struck->Health.Current < struck->Health.Max) << "the rounds never struck him";
  EXPECT_TRUE(driver->WaitUntil([&] {
    SmartHumanoidController* b = CombatBrainOf(guards[0]);
    return b && b->enemyTarget.Get() == hero;
  }, 5)) << "the guard let a hero who shot him be";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

/// A gang member walking calm among the passers-by, or none.
HumanoidStatusNPC* WalkingGangMember() {
  for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
    if (!npc->Owner().ActiveInHierarchy() || npc->Dead || npc->faction != Faction::Gang) continue;
    const BaseNPC* shell = npc->Shell.Get();
    if (shell && shell->CurrentControllerType() == NPCControllerType::Pedestrian) return npc;
  }
  return nullptr;
}

// A gang member out on the street is neither coward nor die-hard: punched, he fights back while he is fit, and
// once the hero's fists have him down to 30% of his health he runs for it.
TEST(PlayPopulation, AStreetGangMemberFightsBackUntilBadlyHurtThenRuns) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  Player* hero = SceneObject::FindWithTag("Player")->Get<Player>();
  ASSERT_NE(hero, nullptr);
  hero->Immortal = true;
  // Stand at one street corner after another across the island until one walks by.
  const std::vector<RoadNode>& nodes = SharedCityPlan().nodes;
  HumanoidStatusNPC* found = nullptr;
  for (size_t k = 0; k < nodes.size() && !found; k += 5) {
    if (nodes[k].links.size() < 3) continue;
    const Vec3 corner(nodes[k].position.x + 9, CityPlan::kKerbHeight + 0.2f, nodes[k].position.y + 9);
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(corner, kQuatIdentity);
    driver.WaitUntil([&] {
      play::TapAwayWhatHoldsTheGame(driver);
      return (found = WalkingGangMember()) != nullptr;
    }, 8);
  }
  ASSERT_NE(found, nullptr) << "no gang member walks the streets";
  Ref<HumanoidStatusNPC> member(found);
  const float maxHealth = member->Health.Max;
  auto brain = [&]() -> SmartHumanoidController* {
    const BaseNPC* shell = member ? member->Shell.Get() : nullptr;
    return shell ? dynamic_cast<SmartHumanoidController*>(shell->CurrentController()) : nullptr;
  };
  auto apart = [&] {
    Vec3 d = member->GetTransform().Position() - hero->GetTransform().Position();
    d.y = 0;
    return Length(d);
  };
  // The hero put a few steps behind him.
  const Transform& him = member->GetTransform();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
      him.Position() - him.Forward() * 2.5f + Vec3(0, 0.2f, 0), him.Rotation());
  driver.Step(3);
  auto badlyHurt = [&] { return !member || member->Dead || member->Health.Current <= 0.3f * maxHealth; };
  // Up to him and punching, the view kept on him (the fists strike where the hero looks), until he is badly hurt;
  // while he is fit he takes the hero on.
  bool foughtBack = false, punching = false;
  const double giveUp = Time::Now() + 40;
  for (int i = 0; Time::Now() < giveUp && !badlyHurt(); ++i) {
    play::TapAwayWhatHoldsTheGame(driver);
    const SmartHumanoidController* b = brain();
    foughtBack = foughtBack || (b && member->Health.Current < maxHealth && b->enemyTarget.Get() == hero &&
                                b->currentActionState == ActionState::Enemy);
    Vec3 d = member->GetTransform().Position() - hero->GetTransform().Position();
    d.y = 0;
    const bool close = Length(d) < 1.1f;
    if (close != punching) driver.SetKey(Key::X, punching = close);
    if (close) {
      if (i % 10 == 0) play::TurnViewTowards(driver, d);
      driver.Step();
      continue;
    }
    const Vec3 goal = member->GetTransform().Position();
    WalkTo(driver, hero->Owner(), [&] { return goal; }, [&] { return !member || apart() < 0.9f; }, 0.25f, 0.3f);
  }
  driver.SetKey(Key::X, false);
  ASSERT_TRUE(member && !member->Dead) << "killed before he could run";
  ASSERT_LE(member->Health.Current, 0.3f * maxHealth) << "never hurt him badly: " << member->Health.Current;
  EXPECT_TRUE(foughtBack) << "while fit he never took the hero on";
  // Badly hurt, he turns and runs from the hero.
  EXPECT_TRUE(driver.WaitUntil([&] { return brain() && brain()->currentActionState == ActionState::RunOut; }, 2))
      << "badly hurt, he does not flee";
  EXPECT_TRUE(driver.WaitUntil([&] { return member && apart() > 10; }, 6)) << "and he does not get away";
  if (member) play::TurnViewTowards(driver, member->GetTransform().Position() - hero->GetTransform().Position());
  play::ShotIfAsked(driver, "gang_member_runs");
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay

namespace bay {
namespace {

/// Crossings of the city plan from the one nearest `from` to the one nearest `to`, fewest first (breadth first).
std::vector<Vec3> CrossingsBetween(const Vec3& from, const Vec3& to) {
  const CityPlan& plan = SharedCityPlan();
  auto nearest = [&](const Vec3& p) {
    int best = 0;
    for (int k = 0; k < static_cast<int>(plan.nodes.size()); ++k)
      if (glm::distance(plan.nodes[k].position, Vec2(p.x, p.z)) <
          glm::distance(plan.nodes[best].position, Vec2(p.x, p.z)))
        best = k;
    return best;
  };
  const int start = nearest(from), goal = nearest(to);
  std::vector<int> cameFrom(plan.nodes.size(), -1);
  std::deque<int> open{start};
  cameFrom[start] = start;
  while (!open.empty() && cameFrom[goal] < 0) {
    const int at = open.front();
    open.pop_front();
    for (int next : plan.nodes[at].links)
      if (cameFrom[next] < 0) cameFrom[next] = at, open.push_back(next);
  }
  std::vector<Vec3> route;
  for (int at = goal; cameFrom[at] >= 0; at = cameFrom[at]) {
    route.insert(route.begin(), Vec3(plan.nodes[at].position.x, 0, plan.nodes[at].position.y));
    if (at == start) break;
  }
  return route;
}

// The gang's yard: a guard who has the hero in his sights keeps at him when the hero gets into a car. He drives into
// the yard in a car taken from the kerb, gets out within pistol range and is shot at; back at the wheel, the guard
// turns his gun on the seated hero and his shots keep coming.
TEST(PlayPopulation, AYardGuardKeepsAttackingTheHeroWhenHeGetsIntoACar) {
  RegisterScenes();
  GameDriver driver({.scene = "Game", .width = 960, .height = 540});
  ASSERT_TRUE(driver.Boot());
  driver.Wait(1);
  SceneObject* postObject = SceneObject::Find("GuardPost1", true);
  ASSERT_NE(postObject, nullptr);
  ObjectRespawner* post = postObject->Get<ObjectRespawner>();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions->CurrentPlayer();
  ASSERT_TRUE(post && hero);
  hero->Immortal = true;
  const Vec3 spot = postObject->transform.Position();
  // The parked car nearest the yard, his own from the garage near it, taken as a player takes one: up to its door
  // and in by the button.
  ASSERT_NE(play::ComeHomeToTheGarage(driver), nullptr);
  SceneObject* car = nullptr;
  for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>()) {
    if (!c->Owner().ActiveInHierarchy() || c->Owner().GetInChildren<TrafficDriver>()) continue;
    if (!car || Distance(c->GetTransform().Position(), spot) < Distance(car->transform.Position(), spot))
      car = &c->Owner();
  }
  ASSERT_NE(car, nullptr);
  Transform& c = car->transform;
  interactions->TeleportPlayerToPosition(c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f, c.Rotation());
  ASSERT_TRUE(driver.WaitUntil([] { return play::Shows("GetInVehicle"); }, 3)) << "the car is offered";
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "at the wheel";
  // By road to the street beside the yard, level with the post, and in off it towards him.
  std::vector<Vec3> route = CrossingsBetween(car->transform.Position(), spot);
  Vec3 stop = route.back();
  float best = 1e9f;
  const CityPlan& plan = SharedCityPlan();
  for (const RoadEdge& e : plan.edges) {
    const Vec2 p(spot.x, spot.z), q = ClosestOnSegment(p, plan.nodes[e.a].position, plan.nodes[e.b].position);
    if (glm::distance(q, p) < best) best = glm::distance(q, p), stop = Vec3(q.x, 0, q.y);
  }
  if (Distance(route.back(), stop) > 3) route.push_back(stop);
  route.push_back(spot + Normalize(stop - spot) * 12.0f);
  play::DriveAlong(driver, *car, route, 90);
  ASSERT_LT(Distance(car->transform.Position(), spot), 16) << "never got to the yard";
  ASSERT_TRUE(driver.WaitUntil([&] { return post->ControlledObject() && post->ControlledObject()->ActiveInHierarchy(); },
                               8))
      << "the guard comes out";
  Ref<SceneObject> guard(post->ControlledObject());
  auto brain = [&]() -> SmartHumanoidController* {
    BaseNPC* npc = guard ? guard->Get<BaseNPC>() : nullptr;
    return npc ? dynamic_cast<SmartHumanoidController*>(npc->CurrentController()) : nullptr;
  };
  // Out of the car and a few steps out from its side, so that the car does not stand between them: the guard opens
  // fire on him.
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return !interactions->inVehicle && !interactions->sitInVehicle; }, 6));
  const Vec3 clear = car->transform.Position() - car->transform.Right() * 4.0f;
  WalkTo(driver, hero->Owner(), [&] { return clear; },
         [&] { return Distance(hero->GetTransform().Position(), clear) < 1; }, 3);
  HitEntity* aimedAt = nullptr;
  int hits = 0;
  constexpr int kTag = 7134;
  Ref<Weapon> gun;
  auto countHits = [&] {
    SmartHumanoidController* b = brain();
    Weapon* w = b && b->WeaponController ? b->WeaponController->CurrentWeapon() : nullptr;
    if (w == gun.Get()) return;
    if (gun) gun->InflictDamageEvent.Remove(gun.Get(), kTag);
    gun = w;
    if (w) w->InflictDamageEvent.Add(w, kTag, [&](Weapon*, HitEntity*, HitEntity* hit, Vec3, Vec3, float) {
      // A shot that strikes one of his body parts hurts him through it.
      const auto* part = dynamic_cast<BodyPartDamageReciever*>(hit);
      hits += hit && (hit == aimedAt || (part && part->RerouteEntity.Get() == aimedAt));
    });
  };
  aimedAt = hero;
  ASSERT_TRUE(driver.WaitUntil([&] {
    countHits();
    return brain() && brain()->enemyTarget.Get() == hero && hits > 0;
  }, 15)) << "no shot hit him on foot";
  // Back in: the guard keeps at him, now through the car's driver.
  const Vec3 door = car->transform.Position() - car->transform.Right() * 2.2f + car->transform.Forward() * 1.2f;
  ASSERT_TRUE(WalkTo(driver, hero->Owner(), [&] { return door; }, [] { return play::Shows("GetInVehicle"); }, 10))
      << "the car is offered again: he stands " << Distance(hero->GetTransform().Position(), car->transform.Position())
      << " m from it";
  Press(driver, Key::F);
  ASSERT_TRUE(driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10)) << "back at the wheel";
  HitEntity* seated = PlayerManager::Instance()->PlayerAsTarget();
  ASSERT_NE(seated, hero) << "seated, enemies aim at the car's driver";
  aimedAt = seated;
  hits = 0;
  EXPECT_TRUE(driver.WaitUntil([&] {
    countHits();
    return brain() && brain()->enemyTarget.Get() == seated && hits > 0;
  }, 10)) << "the guard let him be once he sat in the car: target "
          << (brain() && brain()->enemyTarget ? brain()->enemyTarget->Owner().Path() : std::string("none"));
  if (gun) gun->InflictDamageEvent.Remove(gun.Get(), kTag);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay

