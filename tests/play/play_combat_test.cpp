// Fists and blades in the real gameplay scene: the hero is placed next to a passer-by and from then on only keys
// act.

#include <gtest/gtest.h>

#include "combat/areas/effect_area.h"
#include "combat/combo/combo_effects.h"
#include "combat/combo/combo_manager.h"
#include "combat/debug/debug_tools.h"
#include "combat/demo/demo_enemies.h"
#include "combat/effects/laser_tracer.h"
#include "combat/effects/screen_effects.h"
#include "combat/fx/base_fx.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/weapon_wheel.h"
#include "content/player/hero_template.h"
#include "content/scenes/combat_lab.h"
#include "content/weapons/arsenal.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "hud/values/wanted_stars_display.h"
#include "platform/animation/skeleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "play/combat_fixture.h"
#include "play/vehicle_probe.h"
#include "player/aiming/target_manager.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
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
#include "vehicles/drivable/drivable_car.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

using namespace play;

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
  // Struck, he runs: the hero goes after him, and a passer-by's bolt is short enough for the next punch to follow.
  const float struck = Time::Now(), firstHealth = ref ? ref->Health.Current : 0;
  float nextPunch = -1;
  const int before = PlayerInfoManager::Money();
  const bool dead = !ref || ref->Dead || StrikeDown(ref.Get(), 15, 1.1f, [&] {
                      look();
                      if (nextPunch < 0 && (!ref || ref->Dead || ref->Health.Current < firstHealth))
                        nextPunch = Time::Now() - struck;
                    });
  // A held key may land the second blow before he bolts.
  if (nextPunch < 0 && (!ref || ref->Dead)) nextPunch = Time::Now() - struck;
  ASSERT_TRUE(dead) << "two or three punches put him down";
  EXPECT_GE(nextPunch, 0) << "a second punch lands";
  EXPECT_LT(nextPunch, 2.5f) << "the hero on his heels lands it soon, before the bolting passer-by draws away";
  EXPECT_TRUE(sound) << "a punch is heard";
  EXPECT_TRUE(blood) << "and draws blood";
  EXPECT_GE(FactionsManager::WantedStars(PoliceValue()), 1) << "hurting and killing a passer-by: a wanted star";

  // A hero on his heels may stand where the note falls and take it at once; else he walks over it.
  const auto& dropped = PickUpManager::Instance().DroppedPickups();
  Ref<PickUp> money = dropped.empty() ? Ref<PickUp>() : dropped.back();
  ASSERT_TRUE(money || PlayerInfoManager::Money() > before) << "he drops money";
  if (money) {
    Vec3 at = money->Owner().transform.Position();
    EXPECT_TRUE(WalkTo(*driver, *Hero(), [&] { return at; }, [&] { return PlayerInfoManager::Money() > before; }, 8))
        << "walking over the note takes it";
  }
  EXPECT_GE(PlayerInfoManager::Money() - before, PickUpManager::MinMoney);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A struck passer-by bolts and then runs, and a player who only holds the walk key after him (no sprint) comes up
// with him again: the passer-by's run is slower than the hero's, so holding on to him takes no more than keeping him
// ahead. At the hero's own pace he stayed the same four metres ahead for as long as the hero ran.
TEST_F(PlayCombat, AStruckPasserByIsCaughtAgainByTheHeroRunningWithoutASprint) {
  Boot();
  HumanoidStatusNPC* victim = StandBehindAPasserBy(0.8f);
  ASSERT_TRUE(victim);
  Ref<HumanoidStatusNPC> ref(victim);
  driver->SetKey(Key::X, true);
  const bool struck =
      driver->WaitUntil([&] { return !ref || ref->Dead || ref->Health.Current < ref->Health.Max; }, 6);
  driver->SetKey(Key::X, false);
  ASSERT_TRUE(struck) << "a punch lands";
  ASSERT_TRUE(ref && !ref->Dead);
  const float blow = Time::Now();
  // Past his bolt and a little of his run: at the same pace as the hero's he was still four metres ahead by then.
  constexpr float kCatchUp = 4.5f;  ///< s.
  auto apart = [&] {
    const Vec3 at = Hero()->transform.Position(), him = ref ? ref->GetTransform().Position() : at;
    return Length(Vec3(him.x - at.x, 0, him.z - at.z));
  };
  float widest = 0;
  const bool caught = WalkTo(
      *driver, *Hero(), [&] { return ref ? ref->GetTransform().Position() : Hero()->transform.Position(); },
      [&] { return Time::Now() - blow > 1.5f && apart() < 1.2f; }, kCatchUp, 0.15f, [&] {
        widest = std::max(widest, apart());
        return ref && !ref->Dead;
      });
  EXPECT_GT(widest, 1.5f) << "struck, he ran off";
  EXPECT_TRUE(caught) << "the hero running after him came up with him again; " << apart() << " m apart after "
                      << Time::Now() - blow << " s";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A player after a walking passer-by: a few metres behind him, he keeps the man ahead with a finger on the look pad
// and holds only the walk key; he taps the punch key once the man is close, or holds it down all along. His fists up
// leave him his walk and run, so he comes up with the man and keeps in reach between blows; once the man is down,
// the note he drops is taken by walking over it. With the fists up the hero used to stand rooted, or slide on at the
// speed he had, and the man walked away from him.
TEST_F(PlayCombat, FollowingAPasserByWithTheWalkKeyWhilePunchingHeKeepsInReachPutsHimDownAndTakesHisMoney) {
  struct Hands {
    const char* how;
    int tapEvery;   ///< Frames from one tap to the next; 0: the key is held down from the start.
    int tapFrames;  ///< Frames a tap holds the key down: a finger's tap lasts a few.
  };
  const Hands players[] = {{"taps the punch key", 15, 7}, {"holds the punch key down", 0, 0}};
  constexpr float kClose = 1.6f;      ///< m apart from which he punches.
  constexpr float kGiveUp = 20;       ///< s.
  constexpr float kTurnGain = 0.25f;  ///< Of the view's error taken up by the finger in each frame.
  constexpr int kFinger = 7;
  Boot();
  const IVec2 screen = Camera::ScreenSize();
  const float pixelsPerRadian = static_cast<float>(std::max(screen.x, screen.y)) / 8;
  const Vec2 padHome{screen.x * 0.75f, screen.y * 0.5f};
  for (const Hands& hands : players) {
    SCOPED_TRACE(hands.how);
    HumanoidStatusNPC* found = StandBehindAPasserBy(5);
    ASSERT_TRUE(found);
    Ref<HumanoidStatusNPC> victim(found);
    auto apart = [&] {
      const Vec3 d = victim->GetTransform().Position() - Hero()->transform.Position();
      return Length(Vec3(d.x, 0, d.z));
    };
    const int purse = PlayerInfoManager::Money();
    Vec2 finger = padHome;
    driver->Touch(kFinger, InputEvent::Kind::FingerDown, finger);
    driver->SetKey(Key::W, true);
    int frame = 0, taps = 0, blows = 0, tapStart = -1000;
    float health = victim->Health.Current;
    for (; frame < kGiveUp * 60 && victim && !victim->Dead; ++frame) {
      TapAwayWhatHoldsTheGame(*driver);
      const Vec3 d = victim->GetTransform().Position() - Hero()->transform.Position(), f = ViewForward();
      finger.x += Math::WrapPi(std::atan2(d.x, d.z) - std::atan2(f.x, f.z)) * pixelsPerRadian * kTurnGain;
      if (std::fabs(finger.x - padHome.x) > screen.x * 0.2f) {  // at the pad's edge: lift the finger, put it back
        driver->Touch(kFinger, InputEvent::Kind::FingerUp, finger);
        driver->Step(1);
        finger = padHome;
        driver->Touch(kFinger, InputEvent::Kind::FingerDown, finger);
      } else {
        driver->Touch(kFinger, InputEvent::Kind::FingerMove, finger);
      }
      const bool close = apart() < kClose;
      if (hands.tapEvery > 0 && close && frame - tapStart >= hands.tapEvery) tapStart = frame, ++taps;
      driver->SetKey(Key::X, hands.tapEvery == 0 || (taps > 0 && frame - tapStart < hands.tapFrames));
      driver->Step(1);
      if (!victim) break;
      blows += victim->Health.Current < health;
      health = victim->Health.Current;
    }
    driver->SetKey(Key::X, false);
    driver->SetKey(Key::W, false);
    driver->Touch(kFinger, InputEvent::Kind::FingerUp, finger);
    driver->Step(2);
    ASSERT_TRUE(!victim || victim->Dead) << "down within " << kGiveUp << " s; " << blows << " blows, "
                                         << (victim ? apart() : 0) << " m apart at the end";
    EXPECT_GE(blows, 2) << "it takes more than one blow";

    const auto& dropped = PickUpManager::Instance().DroppedPickups();
    Ref<PickUp> money = dropped.empty() ? Ref<PickUp>() : dropped.back();
    ASSERT_TRUE(money || PlayerInfoManager::Money() > purse) << "he drops money";
    if (money) {
      const Vec3 at = money->Owner().transform.Position();
      EXPECT_TRUE(WalkTo(*driver, *Hero(), [&] { return at; }, [&] { return PlayerInfoManager::Money() > purse; }, 8))
          << "walking over the note takes it";
    }
    EXPECT_GE(PlayerInfoManager::Money() - purse, PickUpManager::MinMoney) << "the wallet rises";
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Where a punch lands: a passer-by set down before the hero, facing him, and one press of the punch key. Straight
// ahead, at arm's length, and a little to one side as a player lines him up by eye, the fist finds him; out to the
// side past the shoulder it does not.
TEST_F(PlayCombat, APunchLandsOnAPasserByAheadOrALittleToOneSideButNotBesideHim) {
  constexpr float kClearReach = 1.2f;  // m round where the passer-by is set down
  Boot();
  struct Spot {
    float ahead, aside;  ///< From the hero's feet, along his facing and to his right (m).
    bool lands;
  };
  const Spot spots[] = {{0.8f, 0, true}, {1.2f, 0, true}, {1.0f, 0.55f, true}, {1.0f, -0.55f, true},
                        {0.3f, 1.3f, false}};
  for (const Spot& s : spots) {
    SCOPED_TRACE(fmt::format("{} m ahead, {} m aside", s.ahead, s.aside));
    // Where someone else stands at his shoulder, or a stairwell's wall, the fist meets that first: the spot is taken
    // where nothing but the ground is within reach of it, with another passer-by if need be.
    const Transform& hero = Hero()->transform;
    HumanoidStatusNPC* found = nullptr;
    Vec3 at(0);
    auto clear = [&](const HumanoidStatusNPC& him) {
      const BaseNPC* his = him.Shell.Get();
      for (Collider* c : Physics::OverlapSphere(at + Vec3(0, 1, 0), kClearReach, LayerMask::kAll, TriggerQuery::Ignore)) {
        const Transform& t = c->GetTransform();
        if (c->Owner().layer == layers::kTerrain || t.IsChildOf(hero) || t.IsChildOf(him.GetTransform()) ||
            (his && t.IsChildOf(his->GetTransform())))
          continue;
        return false;
      }
      return true;
    };
    for (int tries = 0; tries < 8; ++tries) {
      found = StandBehindAPasserBy(3, Vec3(0), 0, found);
      ASSERT_TRUE(found);
      at = hero.Position() + hero.Forward() * s.ahead + hero.Right() * s.aside;
      if (clear(*found)) break;
    }
    Ref<HumanoidStatusNPC> victim(found);
    BaseNPC* shell = found->Shell.Get();
    Rigidbody* body = shell ? shell->NPCRigidbody.Get() : nullptr;
    ASSERT_TRUE(body);
    const Vec3 f = hero.Forward();
    body->Teleport(at, LookRotation(-f, kVec3Up), true);
    driver->Step(2);
    const float health = found->Health.Current;
    Press(*driver, Key::X);
    const bool hit = driver->WaitUntil([&] { return !victim || victim->Health.Current < health; }, 1);
    EXPECT_EQ(hit, s.lands);
    driver->Wait(1);  // the next swing is due, and whoever was struck has fled
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A player walks along the pavement up to a man standing by a bench, turns the view onto him and, once the sights
// are red on him, presses the punch key as long as a finger does (0.4 s). From behind the hero a man two and a half
// metres ahead, or one a little to the side, looks close enough to strike: the fist swung straight ahead at air.
TEST_F(PlayCombat, APunchPressedWhileTheSightsAreRedOnABenchManLandsOnHim) {
  Boot();
  struct Spot {
    float ahead, aside;  ///< From the hero's feet to the man's, along the way he came and to his right (m).
  };
  const Spot spots[] = {{2.4f, 0.7f}, {1.0f, 0.8f}};
  std::vector<const HumanoidStatusNPC*> used;
  for (const Spot& s : spots) {
    SCOPED_TRACE(fmt::format("{} m ahead, {} m aside", s.ahead, s.aside));
    HumanoidStatusNPC* man = nullptr;
    // The nearest: the posts far off put their men out too as the city wakes, until their sectors send them home.
    const Vec3 hero = Hero()->transform.Position();
    auto nearer = [&](const HumanoidStatusNPC& npc) {
      return !man || Distance(npc.GetTransform().Position(), hero) < Distance(man->GetTransform().Position(), hero);
    };
    driver->WaitUntil(
        [&] {
          for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>())
            if (npc->Owner().ActiveInHierarchy() && !npc->Dead && play::StandsAtABench(*npc) &&
                std::find(used.begin(), used.end(), npc) == used.end() &&
                !NearAMissionStart(npc->GetTransform().Position()) && nearer(*npc))
              man = npc;
          return man != nullptr;
        },
        5);
    ASSERT_TRUE(man) << "a man stands by a bench near the spawn";
    used.push_back(man);
    Ref<HumanoidStatusNPC> victim(man);
    // He came along the pavement from the man's right, the bench on the man's far side.
    const Transform& t = man->GetTransform();
    const Vec3 along = -t.Right(), right = Cross(kVec3Up, along);
    const Vec3 at = t.Position() - along * s.ahead - right * s.aside;
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at, LookRotation(along, kVec3Up));
    driver->Step(3);
    AimAt(*driver, [&] { return victim ? victim->GetTransform().Position() + Vec3(0, 1.3f, 0) : at; });
    const bool red = driver->WaitUntil(
        [&] {
          TargetManager* aim = TargetManager::Instance();
          return victim && aim && aim->AutoAimTarget.Get() == &victim->Owner();
        },
        1);
    ASSERT_TRUE(red) << "the sights are red on him";
    const float health = man->Health.Current;
    driver->SetKey(Key::X, true);
    driver->Wait(0.4f);
    driver->SetKey(Key::X, false);
    EXPECT_TRUE(driver->WaitUntil([&] { return !victim || victim->Health.Current < health; }, 1)) << "the blow lands";
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Catching up with a walking passer-by from behind, the hero's own body hides him from the sights, right ahead or
// just beside the view's line; a press of the punch key still lands, as it does when the sights are red on him.
TEST_F(PlayCombat, APunchPressedJustBehindAWalkingPasserByLandsOnHim) {
  Boot();
  struct Spot {
    float behind, aside;  ///< From the hero's feet to the man's, along the view and to its right (m).
  };
  const Spot spots[] = {{2.0f, 0}, {1.2f, 0.75f}};
  const HumanoidStatusNPC* last = nullptr;
  for (const Spot& s : spots) {
    SCOPED_TRACE(fmt::format("{} m behind, {} m aside", s.behind, s.aside));
    HumanoidStatusNPC* found = StandBehindAPasserBy(s.behind, Vec3(0), 0, last);
    ASSERT_TRUE(found);
    last = found;
    Ref<HumanoidStatusNPC> victim(found);
    if (s.aside != 0) {
      const Vec3 f = CamForward(), r = Cross(kVec3Up, f);
      PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(
          found->GetTransform().Position() - f * s.behind - r * s.aside, LookRotation(f, kVec3Up));
      driver->Step(1);
    }
    const float health = found->Health.Current;
    driver->SetKey(Key::X, true);
    driver->Wait(0.4f);
    driver->SetKey(Key::X, false);
    EXPECT_TRUE(driver->WaitUntil([&] { return !victim || victim->Health.Current < health; }, 1)) << "the blow lands";
    driver->Wait(1);  // the next swing is due, and whoever was struck has fled
  }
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
  auto listen = [&] {
    sound = sound || (weapons.AudioSource && weapons.AudioSource->IsPlaying());
    if (PointSoundManager* placed = PointSoundManager::Instance())
      for (const PointSoundManager::Played& p : placed->PlayedSounds()) hitHeard |= p.clip == bat->SoundHit->Name();
    blood = blood || LiveParticles("BloodHitEffect") > 0;
    if (victim && !victim->Dead) fell = victim->GetTransform().Position();
  };
  StrikeDown(found, 15, 1.3f, listen);
  listen();  // the felling blow's own sound and blood, heard and seen just after it
  ASSERT_TRUE(victim && victim->Dead) << "the bat brings him down; swings " << swings << ", blows " << blows;
  EXPECT_EQ(blows, 1) << "one blow of the bat fells a passer-by";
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

// A swing of the fists alarms the cowards near it: a passer-by three metres off, in sight, takes to his heels. He
// runs on until he is out of the city's waking part and goes home, and new walkers fill the streets again.
TEST_F(PlayCombat, ASwingOfTheFistsSendsAPasserByInSightRunning) {
  Boot();
  // A passer-by with the pavement clear behind him, so he has somewhere to run; the hero three metres off.
  HumanoidStatusNPC* found = StandFacingAPasserBy(3, {.sightHeight = 1.2f, .roomBehindHim = 8, .awayFromJobs = true});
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
  // He runs on out of the waking part of the city and goes home; the street is not left empty for good. The
  // minute's break that comes meanwhile is answered as a player would, or it holds the game and him with it.
  EXPECT_TRUE(driver->WaitUntil(
      [&] {
        TapAwayWhatHoldsTheGame(*driver);
        return !stirred();
      },
      120))
      << "he never stops running";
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
  EXPECT_TRUE(driver->WaitUntil(
      [&] {
        TapAwayWhatHoldsTheGame(*driver);
        return calmWalkers() >= traffic.MaxCountPedestrians;
      },
      150))
      << "the streets stay short of walkers: " << calmWalkers() << " of " << traffic.MaxCountPedestrians;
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
    // One who has not seen the last killing: the witnesses flee. One who gets away round a bench is let go for
    // another, as a player would, still inside the chain's window.
    bool down = false;
    for (int tries = 0; tries < 2 && !down; ++tries) {
      HumanoidStatusNPC* victim = StandBehindAPasserBy(0.8f, Hero()->transform.Position(), 30);
      ASSERT_TRUE(victim);
      down = StrikeDown(victim, 8);
    }
    ASSERT_TRUE(down) << "kill " << kill;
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

}  // namespace
}  // namespace bay
