// The island's fighting jobs played by input: the yard sweep with its lent bat, the brawl, the hot streak and the
// gang's phones.

#include <gtest/gtest.h>

#include <algorithm>

#include "combat/weapons/ranged_weapon.h"
#include "economy/pickups/quest_pick_up.h"
#include "hud/log/in_game_log_manager.h"
#include "missions/achievements/achievement.h"
#include "missions/achievements/achievement_kinds.h"
#include "missions/engine/qwest_giver.h"
#include "missions/tasks/massacre_task.h"
#include "platform/core/time.h"
#include "play/missions_meta_fixture.h"
#include "population/factions/factions_manager.h"
#include "population/npc/base_npc.h"
#include "population/smart/smart_humanoid_controller.h"
#include "runtime/respawn/object_respawner.h"

namespace bay {
namespace {

using play::OnScreen;

TEST_F(PlayMissionsMeta, TheYardSweepLendsALockedBatKeepsTheHeroOutOfCarsAndGivesUpBackToHisOwnWeapon) {
  BootWithDone({missions::kFirstWheels, missions::kGangPhones});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* sweep = events->FindQwest(missions::kYardSweep);
  ASSERT_NE(sweep, nullptr);
  PlayerManager* players = PlayerManager::Instance();
  ASSERT_TRUE(players && players->DefaultWeaponController);
  WeaponController& weapons = *players->DefaultWeaponController.Get();
  const int meleeSlot = weapons.WeaponSet.FirstSlotOfType(WeaponSlotTypes::Melee);
  ASSERT_GE(meleeSlot, 0);
  const int ownMelee = weapons.WeaponSet.Slots[meleeSlot].ItemId;

  StartMission(*sweep);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{sweep});
  EXPECT_TRUE(events->MassacreTaskActive);
  EXPECT_TRUE(weapons.Locked()) << "the weapon is his only one for the sweep";
  EXPECT_EQ(weapons.WeaponSet.Slots[meleeSlot].ItemId, content::item_ids::kBat);
  EXPECT_EQ(weapons.currentSlotIndex, meleeSlot);

  // Its marks point at the gang's men and their boss, never at a passer-by.
  const UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);
  auto markedFactions = [marks] {
    std::vector<Faction> factions;
    for (const auto& mark : marks->DynamicMarks()) {
      const SceneObject* target = mark ? mark->target.Get() : nullptr;
      const HitEntity* entity = target ? target->Get<HitEntity>() : nullptr;
      if (entity) factions.push_back(entity->faction);
    }
    return factions;
  };
  ASSERT_TRUE(driver->WaitUntil([&] { return !markedFactions().empty(); }, 3)) << "nobody is marked";
  for (Faction faction : markedFactions()) EXPECT_TRUE(faction == Faction::Gang || faction == Faction::Boss);

  // Beside a car, no way in is offered.
  SceneObject* car = NearestCar(Hero()->Owner().transform.Position());
  ASSERT_NE(car, nullptr);
  Vec3 door = car->transform.Position() - car->transform.Right() * 2.6f;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(door, Hero()->Owner().transform.Rotation());
  driver->Wait(2);
  EXPECT_FALSE(play::Shows("GetInVehicle"));
  driver->SetKey(Key::F, true);
  driver->Step(2);
  driver->SetKey(Key::F, false);
  driver->Wait(1);
  EXPECT_FALSE(PlayerInteractionsManager::Instance()->inVehicle);

  // Giving it up hands his own weapon back.
  Tap("MissionsButton");
  driver->Step(2);
  Shot("missions_panel");
  // Its status, the task's two lines and the count, stays inside its record.
  SceneObject* record = SceneObject::Find("QwestRecord1", true);
  Text* status = record ? record->GetInChildren<Text>() : nullptr;
  ASSERT_NE(status, nullptr);
  EXPECT_NE(status->text.find("Killed  0/4"), std::string::npos) << status->text;
  const Vec2 box = status->GetRectTransform().Size();
  EXPECT_LE(status->Layout(box.x, status->DrawnSize()).size.y, box.y) << "the status runs out of its record";
  Tap("Give up");
  driver->Step(2);
  Tap("Back");
  driver->Step(2);
  EXPECT_TRUE(events->ActiveQwests.empty());
  EXPECT_FALSE(events->MassacreTaskActive);
  EXPECT_FALSE(weapons.Locked());
  EXPECT_EQ(weapons.WeaponSet.Slots[meleeSlot].ItemId, ownMelee);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Killed in the yard, the hero comes round at the hospital: the sweep is failed, not left on with no car allowed
// for the walk back, and its light waits for him again.
TEST_F(PlayMissionsMeta, DyingInTheYardSweepFailsItAndOffersItAgainAtItsLight) {
  BootWithDone({missions::kFirstWheels, missions::kGangPhones});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* sweep = events->FindQwest(missions::kYardSweep);
  ASSERT_NE(sweep, nullptr);
  StartMission(*sweep);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{sweep});
  ASSERT_NO_FATAL_FAILURE(DieAndComeRound());
  EXPECT_TRUE(events->ActiveQwests.empty());
  EXPECT_FALSE(events->MassacreTaskActive) << "cars are his again";
  EXPECT_FALSE(PlayerManager::Instance()->DefaultWeaponController->Locked());
  EXPECT_TRUE(std::ranges::find(events->AvailableQwests(), sweep) != events->AvailableQwests().end());
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// A timed job hears the death alone, yet the brawl fought beside it is failed all the same: left on, it would
// keep the hero out of cars at the hospital while the parcel's clock runs.
TEST_F(PlayMissionsMeta, DyingDuringATimedJobFailsTheBrawlBesideIt) {
  BootWithDone({missions::kFirstWheels});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* brawl = events->FindQwest(missions::kYardBrawl);
  Qwest* parcel = events->FindQwest(missions::kParkParcel);
  ASSERT_NE(brawl, nullptr);
  ASSERT_NE(parcel, nullptr);
  StartMission(*brawl);
  StartMission(*parcel);
  ASSERT_EQ(events->ActiveQwests, (std::vector<Qwest*>{brawl, parcel}));
  ASSERT_EQ(events->CurrentTimeQwest, parcel);
  ASSERT_NO_FATAL_FAILURE(DieAndComeRound());
  EXPECT_FALSE(Active(brawl));
  EXPECT_FALSE(events->MassacreTaskActive) << "cars are his again";
  EXPECT_TRUE(Offered(brawl)) << "its light waits for him again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The brawl by the gangs' yard fought with fists: each marked one punched down counts for the mission and for the
// kill achievement, three end the brawl, and the count is kept across a relaunch.
TEST_F(PlayMissionsMeta, ThreeMarkedPeoplePunchedDownWinTheBrawlAndCountForTheStreetFighter) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  auto fighter = [&events]() -> KillAchievement* {
    for (Achievement* a : events->allAchievements)
      if (auto* k = dynamic_cast<KillAchievement*>(a)) return k;
    return nullptr;
  };
  ASSERT_NE(fighter(), nullptr);
  const int counted = fighter()->achiveParams.achiveCounter;
  Qwest* brawl = events->FindQwest(missions::kYardBrawl);
  ASSERT_NE(brawl, nullptr);
  // Its light has no lines to tap through: walking into it starts the brawl.
  SceneObject& hero = Hero()->Owner();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(missions::YardBrawlStart() + Vec3(4, 0, 0),
                                                                  kQuatIdentity);
  driver->Step(3);
  ASSERT_TRUE(WalkTo(*driver, hero, [] { return missions::YardBrawlStart(); },
                     [&] { return !events->ActiveQwests.empty(); }, 15));
  play::TapAwayWhatHoldsTheGame(*driver);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{brawl});
  // Its giver, who stood by the light behind him, steps off once his lines are spoken.
  SceneObject* giver = SceneObject::Find("Dex", true);
  SceneObject* dex = giver && giver->Get<QwestGiver>() ? giver->Get<QwestGiver>()->Figure.Get() : nullptr;
  ASSERT_NE(dex, nullptr);
  EXPECT_TRUE(driver->WaitUntil([&] { return !dex->ActiveSelf(); }, 2 * QwestGiver::kCheckInterval));
  Shot("brawl_start");
  UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);

  ASSERT_TRUE(driver->WaitUntil([&] { return !marks->DynamicMarks().empty(); }, 6)) << "the nearest people are marked";

  // The yard's walls stand between him and its people, so he takes on passers-by.
  const int downed = PunchDownPassersBy(6, [&] { return events->ActiveQwests.empty(); }, [&](int n) {
    if (n != 1) return;
    // Two punches fell a man, so a swing into a knot of people may fell a second marked one in the same round.
    const std::string status = brawl->GetQwestStatus();
    EXPECT_TRUE(status.find("Killed  1/3") != std::string::npos || status.find("Killed  2/3") != std::string::npos) << status;
    Shot("brawl_fight");
  });
  EXPECT_GE(downed, 2) << "three end it";
  EXPECT_LE(downed, 3) << "three end it";
  EXPECT_TRUE(events->ActiveQwests.empty());
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kYardBrawl)));
  EXPECT_TRUE(OnScreen("Mission complete"));
  Shot("brawl_won");
  EXPECT_EQ(fighter()->achiveParams.achiveCounter, counted + 3) << "every kill of his counts";
  EXPECT_FALSE(fighter()->IsDone());
  play::TapAwayWhatHoldsTheGame(*driver);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  Boot(false);
  events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  ASSERT_NE(fighter(), nullptr);
  EXPECT_EQ(fighter()->achiveParams.achiveCounter, counted + 3) << "the count is kept";
}

TEST_F(PlayMissionsMeta, AStreakOfThreeKnockDownsInARowEndsTheHotStreak) {
  BootWithDone({missions::kFirstWheels, missions::kGangPhones, missions::kYardSweep});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* streak = events->FindQwest(missions::kHotStreak);
  ASSERT_NE(streak, nullptr);
  StartMission(*streak);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{streak});
  const int downed = PunchDownPassersBy(6, [&] { return events->ActiveQwests.empty(); }, [&](int n) {
    if (n < 3) {
      EXPECT_EQ(events->ActiveQwests, std::vector<Qwest*>{streak}) << "a chain of " << n << " goes on";
    }
  });
  EXPECT_EQ(downed, 3) << "the third in the chain ends it";
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kHotStreak)));
  EXPECT_TRUE(OnScreen("Mission complete"));
  EXPECT_TRUE(ShopManager::BoughtAlredy(ItemsManager::GetItem(content::item_ids::kPistol))) << "Marco's pistol is his";
  Shot("hot_streak_won");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Beside the lights of the jobs by the yard, where a player stops for the giver's lines, none of the yard's armed men
// goes for him. Inside the yard a few metres from a guard, a light had him shot from the moment he came up to it.
TEST_F(PlayMissionsMeta, NoneOfTheYardsMenGoesForTheHeroBesideTheLightsOfItsJobs) {
  Boot(false);
  Player* hero = Hero();
  ASSERT_NE(hero, nullptr);
  auto goesForHim = [hero] {
    for (BaseNPC* npc : SceneObject::FindAllOfType<BaseNPC>()) {
      const auto* brain = dynamic_cast<const SmartHumanoidController*>(npc->CurrentController());
      if (brain && npc->Owner().ActiveInHierarchy() && brain->enemyTarget.Get() == hero) return true;
    }
    return false;
  };
  for (const auto& [job, light] : {std::pair{"brawl", missions::YardBrawlStart()}, {"streak", missions::HotStreakStart()},
                                  {"sweep", missions::YardSweepStart()}}) {
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(light + Vec3(-3, 0.3f, 0), kQuatIdentity);
    for (const char* name : {"GuardPost1", "GuardPost2"}) {
      SceneObject* post = SceneObject::Find(name, true);
      ASSERT_TRUE(post && post->Get<ObjectRespawner>()) << name;
      ASSERT_TRUE(driver->WaitUntil([post] { return post->Get<ObjectRespawner>()->ControlledObject() != nullptr; }, 8))
          << "the man of " << name << " is out";
    }
    const float health = hero->Health.Current;
    EXPECT_FALSE(driver->WaitUntil(goesForHim, 10)) << "someone goes for him by the " << job << "'s light";
    EXPECT_FLOAT_EQ(hero->Health.Current, health) << job;
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The brawl marks the townsfolk standing about its light, and only the street's unarmed people, for a new player to
// take on with his fists. It marked the nearest of anyone, and about the light, where nobody else stood, those were
// the yard's three armed men: walking up to the yard's lane, he was pointed at its guards.
TEST_F(PlayMissionsMeta, TheBrawlMarksTheTownsfolkByItsLightAndNoneWhoCarriesAGun) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* brawl = events->FindQwest(missions::kYardBrawl);
  ASSERT_NE(brawl, nullptr);
  SceneObject& hero = Hero()->Owner();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(missions::YardBrawlStart() + Vec3(4, 0, 0),
                                                                  kQuatIdentity);
  for (const char* name : {"GuardPost1", "GuardPost2", "ManiacPost3"}) {
    SceneObject* post = SceneObject::Find(name, true);
    ASSERT_TRUE(post && post->Get<ObjectRespawner>()) << name;
    ASSERT_TRUE(driver->WaitUntil([post] { return post->Get<ObjectRespawner>()->ControlledObject() != nullptr; }, 8))
        << "the man of " << name << " is out";
  }
  ASSERT_TRUE(WalkTo(*driver, hero, [] { return missions::YardBrawlStart(); },
                     [&] { return !events->ActiveQwests.empty(); }, 15));
  play::TapAwayWhatHoldsTheGame(*driver);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{brawl});
  const UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);
  const Vec3 light = missions::YardBrawlStart();
  auto byTheLight = [&] {
    int n = 0;
    for (const auto& mark : marks->DynamicMarks())
      n += mark && mark->target && Distance(mark->target->transform.Position(), light) < 12;
    return n;
  };
  EXPECT_TRUE(driver->WaitUntil([&] { return byTheLight() == 3; }, 2)) << byTheLight() << " marked by the light";
  int marked = 0;
  std::string armed;
  auto look = [&] {
    for (const auto& mark : marks->DynamicMarks()) {
      SceneObject* target = mark ? mark->target.Get() : nullptr;
      if (!target) continue;
      ++marked;
      const auto* links = target->Get<SpecificNPCLinks>();
      const SceneObject* weapons = links ? links->UsingWeapons.Get() : nullptr;
      if (weapons && weapons->GetInChildren<RangedWeapon>(true)) armed = target->Path();
    }
    return armed.empty();
  };
  // Across the street and up to the mouth of the yard's lane, where its guards stand nearer than anyone else.
  const Vec3 guard = SceneObject::Find("GuardPost1", true)->transform.Position();
  const Vec3 lane(guard.x, CityPlan::kKerbHeight, light.z + (guard.z > light.z ? 12.0f : -12.0f));
  WalkTo(*driver, hero, [&] { return lane; }, [&] { return Distance(hero.transform.Position(), lane) < 1; }, 10, 0.15f,
         look);
  for (int frame = 0; frame < 120 && look(); ++frame) driver->Step();
  EXPECT_EQ(armed, "") << "a man with a gun is marked";
  EXPECT_GT(marked, 0) << "nobody is marked";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, EachGangsterPunchedDownDropsAPhoneAndThreeTakenEndGangPhones) {
  BootWithDone({missions::kFirstWheels});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* phones = events->FindQwest(missions::kGangPhones);
  ASSERT_NE(phones, nullptr);
  StartMission(*phones);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{phones});
  SceneObject& hero = Hero()->Owner();
  // From the hospital a light leads to the yard, where the gang's men come out and are marked. None are near the
  // hospital, and with no point to go to he was shown neither who nor where.
  SceneObject* way = phones->GetQwestTarget();
  ASSERT_NE(way, nullptr) << "the job shows where to go";
  const Vec3 point = way->transform.Position();
  EXPECT_LT(Distance(point, missions::YardBrawlStart()), 20) << "by the yard";
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(point + Vec3(-6, 0, 0), kQuatIdentity);
  driver->Step(3);
  auto marked = [] {
    int n = 0;
    for (const auto& m : UIMarkManager::Instance()->DynamicMarks()) n += m->target ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(WalkTo(*driver, hero, [point] { return point; },
                     [&] { return phones->GetQwestTarget() == nullptr && marked() > 0; }, 12))
      << "at the yard its men are marked: " << phones->GetQwestStatus();
  // Into the yard, where its people hang about.
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(missions::YardBrawlStart() + Vec3(0, 0, 14),
                                                                  kQuatIdentity);
  driver->Wait(2);
  const int downed = PunchDownPassersBy(
      8, [&] { return events->ActiveQwests.empty(); },
      [&](int n) {
        // The phone he dropped lies by him: he stands on it or walks over to it.
        const std::string collected = fmt::format("Item collected {}/3", n);
        auto counted = [&] {
          return events->ActiveQwests.empty() || phones->GetQwestStatus().find(collected) != std::string::npos;
        };
        if (!driver->WaitUntil(counted, 1)) {
          QuestPickUp* phone = nullptr;
          for (QuestPickUp* p : SceneObject::FindAllOfType<QuestPickUp>())
            if (!phone || Distance(p->Owner().transform.Position(), hero.transform.Position()) <
                              Distance(phone->Owner().transform.Position(), hero.transform.Position()))
              phone = p;
          ASSERT_NE(phone, nullptr) << "a phone drops";
          Ref<SceneObject> item(phone->Owner());
          Vec3 at = item->transform.Position();
          ASSERT_TRUE(WalkTo(*driver, hero, [at] { return at; }, counted, 8)) << "taking phone " << n;
        }
        EXPECT_TRUE(counted()) << phones->GetQwestStatus();
        if (n == 1) Shot("gang_phones_taken");
      },
      Faction::Gang, 0);
  EXPECT_EQ(downed, 3) << "one phone from each";
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kGangPhones)));
  EXPECT_TRUE(OnScreen("Mission complete"));
  EXPECT_TRUE(Offered(events->FindQwest(missions::kYardSweep))) << "the yard sweep follows at once";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The yard sweep won with the lent bat: five knocked down end it, it pays, hands the hero's own weapon back and
// offers the hot streak.
TEST_F(PlayMissionsMeta, TheYardSweepWonWithTheLentBatPaysGivesTheOldWeaponBackAndOffersTheHotStreak) {
  BootWithDone({missions::kFirstWheels, missions::kGangPhones});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* sweep = events->FindQwest(missions::kYardSweep);
  Qwest* streak = events->FindQwest(missions::kHotStreak);
  ASSERT_TRUE(sweep && streak);
  EXPECT_FALSE(Offered(streak));
  PlayerManager* players = PlayerManager::Instance();
  ASSERT_TRUE(players && players->DefaultWeaponController);
  WeaponController& weapons = *players->DefaultWeaponController.Get();
  const int meleeSlot = weapons.WeaponSet.FirstSlotOfType(WeaponSlotTypes::Melee);
  ASSERT_GE(meleeSlot, 0);
  const int ownMelee = weapons.WeaponSet.Slots[meleeSlot].ItemId;
  FactionsManager* factions = FactionsManager::TryInstance();
  ASSERT_NE(factions, nullptr);
  const float gangStanding = factions->GetPlayerRelationsValue(Faction::Gang);
  StartMission(*sweep);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Active(sweep));
  ASSERT_EQ(weapons.WeaponSet.Slots[meleeSlot].ItemId, content::item_ids::kBat);
  int money = PlayerInfoManager::Money();
  // The job's own count, read while it runs: a swing of the bat may fell a second one beside the one he went for,
  // and the job counts him too.
  auto* massacre = dynamic_cast<MassacreTask*>(sweep->GetCurrentTask());
  ASSERT_NE(massacre, nullptr);
  // The yard's own people win it: its three men, then the boss, who comes out once it is under way. Nobody else
  // comes to the yard while the hero stays in it, and it asked for five.
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(missions::YardBrawlStart() + Vec3(0, 0, 14),
                                                                  kQuatIdentity);
  driver->Wait(1);
  // The boss is marked as his men are.
  const UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);
  auto bossMarked = [marks] {
    return std::ranges::any_of(marks->DynamicMarks(), [](const auto& mark) {
      const SceneObject* target = mark ? mark->target.Get() : nullptr;
      const HitEntity* entity = target ? target->Get<HitEntity>() : nullptr;
      return entity && entity->faction == Faction::Boss;
    });
  };
  // The count a knock-down posts reads clear of the kill-chain meter that comes up with it.
  auto countLineClearOfTheMeter = [&] {
    const std::string count = fmt::format(": {}/4", massacre->VictimsCount());
    SceneObject* meter = SceneObject::Find("ComboPanel");
    ASSERT_TRUE(meter && Ui::Current()->IsVisible(*meter));
    const Rect at = meter->Get<RectTransform>()->ScreenRect();
    const Text* line = nullptr;
    driver->WaitUntil([&] {
      for (const Ref<SceneObject>& shown : InGameLogManager::Instance().ShownMessages())
        if (const Text* t = shown ? shown->Get<Text>() : nullptr; t && t->text.find(count) != std::string::npos)
          line = t;
      return line != nullptr;
    }, 3);
    ASSERT_NE(line, nullptr) << "no line" << count;
    // A line rises through the feed's height as it stays: it runs under the meter if its words reach across it.
    SceneObject* feed = SceneObject::Find("InGameLogPanel");
    ASSERT_NE(feed, nullptr);
    Rect path = feed->Get<RectTransform>()->ScreenRect();
    const Rect words = line->WordsScreenRect();
    path.x = words.x;
    path.width = words.width;
    EXPECT_TRUE(path.Intersect(at).Empty()) << line->PlainText() << " runs under the meter";
  };
  int downed = 0;
  for (Faction faction : {Faction::Gang, Faction::Boss}) {
    if (faction == Faction::Boss && Active(sweep)) {
      EXPECT_TRUE(driver->WaitUntil(bossMarked, 3)) << "the boss is marked";
    }
    auto enough = [&] { return !Active(sweep) || (faction == Faction::Gang && massacre->VictimsCount() >= 3); };
    downed += PunchDownPassersBy(6, enough, [&](int felled) {
      if (Active(sweep)) {
        EXPECT_LT(massacre->VictimsCount(), 4) << "it runs until four are down";
        countLineClearOfTheMeter();
      }
      if (downed + felled == 1) Shot("yard_sweep_fight");
    }, faction, 0);
  }
  EXPECT_FALSE(Active(sweep)) << "four end it";
  EXPECT_LE(downed, 4);
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kYardSweep)));
  EXPECT_TRUE(OnScreen("Mission complete"));
  EXPECT_GE(PlayerInfoManager::Money(), money + 900);
  EXPECT_TRUE(OnScreen("-Gang respect"));
  // Whoever of the gang he felled on the way took their own share already.
  EXPECT_LE(factions->GetPlayerRelationsValue(Faction::Gang), gangStanding - 2) << "the yard remembers him";
  play::TapAwayWhatHoldsTheGame(*driver);
  driver->Step(2);
  EXPECT_FALSE(events->MassacreTaskActive);
  EXPECT_FALSE(weapons.Locked());
  EXPECT_EQ(weapons.WeaponSet.Slots[meleeSlot].ItemId, ownMelee) << "his own weapon is back";
  EXPECT_TRUE(Offered(streak)) << "the streak is offered at once";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The sweep's light stands where the phones were taken, so a player takes it at once: the yard's men he has just
// knocked down come back for it, and its boss comes out where the hero fights, by the yard's gate.
TEST_F(PlayMissionsMeta, StraightAfterTheGangPhonesTheYardSweepFindsTheYardsMenBackAndItsBossOut) {
  BootWithDone({missions::kFirstWheels});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* phones = events->FindQwest(missions::kGangPhones);
  Qwest* sweep = events->FindQwest(missions::kYardSweep);
  ASSERT_TRUE(phones && sweep);
  StartMission(*phones);
  SceneObject& hero = Hero()->Owner();
  SceneObject* way = phones->GetQwestTarget();
  ASSERT_NE(way, nullptr);
  const Vec3 point = way->transform.Position();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(point + Vec3(-6, 0, 0), kQuatIdentity);
  driver->Step(3);
  ASSERT_TRUE(WalkTo(*driver, hero, [point] { return point; }, [&] { return phones->GetQwestTarget() == nullptr; }, 12));
  const Vec3 byTheGate = missions::YardBrawlStart() + Vec3(0, 0, 14);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(byTheGate, kQuatIdentity);
  driver->Wait(2);
  PunchDownPassersBy(8, [&] { return !Active(phones); }, [&](int n) {
    auto counted = [&] {
      return !Active(phones) || phones->GetQwestStatus().find(fmt::format("Item collected {}/3", n)) != std::string::npos;
    };
    if (driver->WaitUntil(counted, 1)) return;
    QuestPickUp* phone = nullptr;
    for (QuestPickUp* p : SceneObject::FindAllOfType<QuestPickUp>())
      if (!phone || Distance(p->Owner().transform.Position(), hero.transform.Position()) <
                        Distance(phone->Owner().transform.Position(), hero.transform.Position()))
        phone = p;
    ASSERT_NE(phone, nullptr);
    const Vec3 at = phone->Owner().transform.Position();
    WalkTo(*driver, hero, [at] { return at; }, counted, 8);
  }, Faction::Gang, 0);
  ASSERT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kGangPhones)));
  play::TapAwayWhatHoldsTheGame(*driver);
  driver->Step(3);

  StartMission(*sweep);
  ASSERT_TRUE(Active(sweep));
  auto* massacre = dynamic_cast<MassacreTask*>(sweep->GetCurrentTask());
  ASSERT_NE(massacre, nullptr);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(byTheGate, kQuatIdentity);
  driver->Wait(1);
  int downed = 0;
  for (Faction faction : {Faction::Gang, Faction::Boss}) {
    auto enough = [&] { return !Active(sweep) || (faction == Faction::Gang && massacre->VictimsCount() >= 3); };
    downed += PunchDownPassersBy(6, enough, [](int) {}, faction, 0);
  }
  EXPECT_FALSE(Active(sweep)) << "the yard's three men and its boss end it; " << downed << " knocked down";
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kYardSweep)));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay

