// The meta side of the game met by input: the daily bonus screen of a fresh profile, and the metro's way down and
// up, where the hero walks by himself under a fixed camera and a fade.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

#include "app/game_driver.h"
#include "platform/input/input.h"
#include "camera_input/modes/look_at_camera_mode.h"
#include "camera_input/rig/camera_manager.h"
#include "content/scenes/flow_scenes.h"
#include "missions/cutscenes/cutscene_manager.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "missions/daily_bonus/daily_bonuses_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "services/prompts/firebase_manager.h"
#include "missions/engine/qwest.h"
#include "missions/tasks/massacre_task.h"
#include "missions/engine/qwest_start.h"
#include "missions/qwest/qwest_profile.h"
#include "missions/engine/qwest_timer_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "runtime/sound/background_music.h"
#include "runtime/sound/point_sound_manager.h"
#include "missions/panel/direction_arrow.h"
#include "missions/engine/qwest_vehicle_spot.h"
#include "platform/ui/text.h"
#include "content/missions/island_missions.h"
#include "content/layers.h"
#include "platform/physics/physics.h"
#include "missions/engine/qwest_giver.h"
#include "content/shop/shop_catalogue.h"
#include "economy/shop/shop_manager.h"
#include "economy/items/items_manager.h"
#include "combat/ammo/ammo_manager.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "player/managers/player_manager.h"
#include "play/vehicle_probe.h"
#include "missions/events/game_event_manager.h"
#include "missions/achievements/achievement.h"
#include "missions/achievements/achievement_kinds.h"
#include "economy/pickups/quest_pick_up.h"
#include "hud/marks/ui_mark_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/respawn/object_respawner.h"
#include "missions/training/training_manager.h"
#include "platform/ui/toggle.h"
#include "runtime/profile/base_profile.h"
#include "play/drive_support.h"
#include "play/play_support.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

/// On screen, for texts that take no pointer.
bool OnScreen(std::string_view nameOrText) {
  Ui* ui = Ui::Current();
  return ui && ui->FindWidget(nameOrText).has_value();
}

class PlayMissionsMeta : public ::testing::Test {
 protected:
  static constexpr float kOutrunGap = 25;  ///< A runner this far ahead of the hero has got away (m).
  void SetUp() override {
    profile = (std::filesystem::temp_directory_path() / fmt::format("bayline-meta-{}", ::getpid())).string();
    std::filesystem::remove_all(profile);
  }
  void TearDown() override {
    driver.reset();
    std::filesystem::remove_all(profile);
  }
  void Boot(bool dailyBonus, bool trainings = false) {
    driver.reset();
    DriverOptions o = play::At(kGameScene, profile);
    o.dailyBonus = dailyBonus;
    o.trainings = trainings;
    driver = std::make_unique<GameDriver>(o);
    ASSERT_TRUE(driver->Boot());
    driver->Step(3);
  }
  void Tap(std::string_view what) {
    std::string why;
    ASSERT_TRUE(driver->Tap(what, &why)) << what << ": " << why;
  }
  void Shot(const char* name) {
    if (const char* dir = std::getenv("BAYLINE_SHOTS")) driver->Shot(fmt::format("{}/{}.png", dir, name));
  }
  static Player* Hero() {
    PlayerInteractionsManager* p = PlayerInteractionsManager::Instance();
    return p ? p->CurrentPlayer() : nullptr;
  }
  /// Walks into the start light of a mission standing a few steps away, and taps its dialog through.
  void StartMission(Qwest& qwest) {
    QwestStart* start = nullptr;
    for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
      if (s->Qwest == &qwest && s->Owner().ActiveInHierarchy()) start = s;
    ASSERT_NE(start, nullptr) << qwest.Name << " is offered";
    Vec3 at = start->GetTransform().Position();
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at + Vec3(-5, 0, 0), kQuatIdentity);
    driver->Step(3);
    // A job with lines stops for them; one without starts at once.
    const Qwest* wanted = &qwest;
    ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [at] { return at; },
                       [wanted] { return DialogManager::Instance().Playing() || Active(wanted); }, 12));
    for (int taps = 0; taps < 20 && DialogManager::Instance().Playing(); ++taps) {
      Tap("DialogPanel");
      driver->Step();
    }
    driver->Step(2);
  }
  /// Punches passers-by down with the fists until `done` or `most` tries: each time one walking well away from the
  /// last to go down (who saw nothing, so does not run), come on from behind and struck until he falls. `felled`
  /// hears the running count after each. Returns how many went down.
  int PunchDownPassersBy(int most, const std::function<bool()>& done, const std::function<void(int)>& felled,
                         Faction faction = Faction::Civilian, float apart = 30) {
    SceneObject& hero = Hero()->Owner();
    // A mission's light stops the game for its lines: passers-by are taken well clear of them, the gang's people
    // (who keep to their yard) just outside.
    const float clearOfStarts = apart > 0 ? 12 : 5;
    int downed = 0;
    Vec3 lastKill = hero.transform.Position();
    const Vec3 home = hero.transform.Position();
    for (int round = 0; round < most && !done(); ++round) {
      // The gang keeps to its yard: after a chase away from it, the hero walks back.
      if (faction != Faction::Civilian && Distance(hero.transform.Position(), home) > 20)
        WalkTo(*driver, hero, [&] { return home; }, [&] { return Distance(hero.transform.Position(), home) < 3; }, 20);
      HumanoidStatusNPC* victim = nullptr;
      // One who ran from an earlier blow may have gone home: the yard's posts bring their people back within a
      // minute.
      driver->WaitUntil(
          [&] {
            play::TapAwayWhatHoldsTheGame(*driver);
            for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
              Vec3 at = npc->GetTransform().Position();
              bool nearAStart = false;
              for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>())
                nearAStart |= start->Owner().ActiveInHierarchy() && Distance(start->GetTransform().Position(), at) < clearOfStarts;
              if (npc->Owner().ActiveInHierarchy() && !npc->Dead && npc->faction == faction &&
                  (apart <= 0 || Distance(at, lastKill) > apart) && !nearAStart)
                victim = npc;
            }
            return victim != nullptr;
          },
          70);
      if (!victim) break;
      Vec3 f = ViewForward();
      f.y = 0;
      f = Normalize(f);
      PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(victim->GetTransform().Position() - f * 0.8f,
                                                                      LookRotation(f, kVec3Up));
      driver->Step(1);
      Ref<HumanoidStatusNPC> ref(victim);
      // Struck, he runs: the hero goes after him, tapping away a timed ad break on the way. One who outruns him,
      // through the gardens or past a police car that stops him, is let go for another.
      play::StrikeDown(*driver, hero, victim, 40, 1.1f, {}, kOutrunGap);
      driver->Step(2);
      if (ref && !ref->Dead) continue;  // he got away: another one
      // Knocked down at the water's edge or against a wall, one may end of the fall or the sea rather than of the
      // bat: the job counts only those the hero himself puts down, and so does he.
      if (ref && ref->LastHitOwner.Get() != Hero()) continue;
      lastKill = hero.transform.Position();
      felled(++downed);
      if (done()) break;
      play::TapAwayWhatHoldsTheGame(*driver);
    }
    return downed;
  }
  /// Boots on a profile where these jobs are done, so the ones that follow them are offered.
  void BootWithDone(const std::vector<std::string_view>& done) {
    Boot(false);
    std::map<std::string, bool> status;
    for (std::string_view name : done) status[std::string(name)] = true;
    QwestProfile::SetQwestStatus(status);
    Boot(false);
  }
  static bool Active(const Qwest* qwest) {
    GameEventManager* events = GameEventManager::TryInstance();
    return events && std::ranges::find(events->ActiveQwests, qwest) != events->ActiveQwests.end();
  }
  static bool Offered(const Qwest* qwest) {
    GameEventManager* events = GameEventManager::TryInstance();
    return events && std::ranges::find(events->AvailableQwests(), qwest) != events->AvailableQwests().end();
  }
  static QwestStart* LightOf(const Qwest* qwest) {
    for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
      if (s->Qwest == qwest && s->Owner().ActiveInHierarchy()) return s;
    return nullptr;
  }
  /// Runs through `via` and on to the mission's current target until `done` holds, as a player does: the stick
  /// pushed ahead at a run and the view kept on a spot a few steps further along the stretch.
  bool RunVia(Qwest& qwest, const std::vector<Vec2>& via, const std::function<bool()>& done, float seconds) {
    SceneObject& hero = Hero()->Owner();
    return RunVia([&qwest, &hero] {
      SceneObject* t = qwest.GetQwestTarget();
      return t ? t->transform.Position() : hero.transform.Position();
    }, via, done, seconds);
  }
  bool RunVia(const std::function<Vec3()>& target, const std::vector<Vec2>& via, const std::function<bool()>& done,
              float seconds) {
    SceneObject& hero = Hero()->Owner();
    auto flat = [](Vec3 v) { return Vec3(v.x, 0, v.z); };
    std::vector<Vec3> legs;
    for (Vec2 p : via) legs.emplace_back(p.x, 0, p.y);
    Vec3 from = flat(hero.transform.Position());
    driver->SetKey(Key::LeftShift, true);
    driver->SetKey(Key::W, true);
    bool ok = false;
    size_t leg = 0;
    for (int frame = 0; frame < static_cast<int>(seconds * 60) && !(ok = done()); frame += 10) {
      const bool last = leg == legs.size();
      const Vec3 goal = last ? flat(target()) : legs[leg];
      const Vec3 at = flat(hero.transform.Position());
      // A leg ends near its end or once he is past it: a turn of the view can take him by it between two looks.
      const Vec3 legWay = goal - from;
      if (!last && (Length(goal - at) < 3 || Dot(at - from, legWay) >= Dot(legWay, legWay))) {
        from = goal;
        ++leg;
        continue;
      }
      // The spot to look at: a few steps on from the nearest point of the stretch, or the goal itself when near.
      Vec3 along = goal - from;
      float length = Length(along);
      Vec3 carrot = goal;
      if (length > 1) {
        along /= length;
        float s = std::clamp(Dot(at - from, along), 0.0f, length) + 6;
        if (s < length) carrot = from + along * s;
      }
      play::TurnViewTowards(*driver, carrot - at);
      driver->Step(10);
      // What the run's end brings up (the job's card) is the caller's to see, even when it comes up while a break
      // that held the game is being tapped away.
      if (frame % 60 == 0 && !done()) play::TapAwayWhatHoldsTheGame(*driver, false);
    }
    driver->SetKey(Key::W, false);
    driver->SetKey(Key::LeftShift, false);
    return ok;
  }
  /// A line of the message feed with that text is up.
  static bool FeedShows(const std::string& line) {
    SceneObject* feed = SceneObject::Find("InGameLogPanel");
    std::vector<Text*> lines;
    if (feed) feed->GetAllInChildren<Text>(lines, false);
    return std::any_of(lines.begin(), lines.end(), [&](Text* t) { return t->text == line; });
  }
  static std::string Training() {
    TrainingManager* m = TrainingManager::Instance();
    TrainingBase* t = m ? m->CurrentTraining() : nullptr;
    return t ? t->TrainingName : "";
  }
  std::string profile;
  std::unique_ptr<GameDriver> driver;
};

TEST_F(PlayMissionsMeta, AFreshProfileClaimsDayOneOnceAndTheScreenStaysAwayThatDay) {
  Boot(true);
  ASSERT_TRUE(OnScreen("Daily bonus")) << "a new day opens the screen by itself";
  EXPECT_EQ(Time::Scale(), 0) << "the world waits behind it";
  EXPECT_FALSE(Input::Current()->CursorCaptured()) << "the mouse that looks round is free for the claim";
  DailyBonusesManager* bonus = DailyBonusesManager::Instance();
  ASSERT_NE(bonus, nullptr);
  ASSERT_NE(bonus->CurrentSelected(), nullptr);
  EXPECT_EQ(bonus->CurrentSelected()->BonusID, 0);
  EXPECT_TRUE(OnScreen("Day 7"));
  EXPECT_TRUE(OnScreen("Money: 250"));
  BonusInfoPanelManager* lines = BonusInfoPanelManager::Instance();
  ASSERT_NE(lines, nullptr) << "the older reward-line panel sits on the card";
  EXPECT_EQ(lines->ContentContainer.Get(), bonus->ContentContainer.Get());
  Shot("daily_bonus");

  // Looking at another day shows its reward; the claim still pays today's.
  Tap("Day 2");
  driver->Step(2);
  EXPECT_TRUE(OnScreen("Gems: 5"));
  EXPECT_FALSE(OnScreen("Money: 250"));
  int money = PlayerInfoManager::Money(), gems = PlayerInfoManager::Gems();
  Tap("Claim");
  driver->Step(2);
  EXPECT_FALSE(OnScreen("Daily bonus"));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 250);
  EXPECT_EQ(PlayerInfoManager::Gems(), gems);
  EXPECT_EQ(Time::Scale(), 1) << "the game runs on after the claim";
  EXPECT_TRUE(Input::Current()->CursorCaptured()) << "and the mouse looks round again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  Boot(true);
  driver->Step(10);
  EXPECT_FALSE(OnScreen("Daily bonus")) << "one claim a day";
  EXPECT_EQ(PlayerInfoManager::Money(), money + 250);
  EXPECT_GT(Time::Scale(), 0);
}

// The first rate popup falls due at a minute of play, about when a new player reaches Marco's light. Due while his
// lines hold the game, it never comes over them: it waits until they are tapped through, and then comes at once.
TEST_F(PlayMissionsMeta, ARatePopupDueDuringTheGiversLinesComesOnlyAfterThem) {
  Boot(false);
  auto* popup = SceneObject::FindOfType<RateUsPopup>();
  ASSERT_TRUE(popup && popup->rateUsBG);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  QwestStart* start = nullptr;
  for (QwestStart* s : SceneObject::FindAllOfType<QwestStart>())
    if (s->Qwest == first && s->Owner().ActiveInHierarchy()) start = s;
  ASSERT_NE(start, nullptr);
  const Vec3 light = start->GetTransform().Position();
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(light + Vec3(-5, 0, 0), kQuatIdentity);
  driver->Step(3);
  ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [light] { return light; },
                     [] { return DialogManager::Instance().Playing(); }, 12));
  // A hair short of due as his lines begin.
  popup->timerCount = RateUsPopup::kFirstShowSeconds - 0.01f;
  driver->Wait(3);
  EXPECT_TRUE(DialogManager::Instance().Playing());
  EXPECT_FALSE(popup->rateUsBG->ActiveSelf()) << "not over the lines";
  for (int taps = 0; taps < 20 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  ASSERT_FALSE(DialogManager::Instance().Playing());
  EXPECT_TRUE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 2)) << "after them, at once";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The one whose lines the first job speaks stands by its light, facing the hero as he comes up, moves on to the
// light of his next job once it is done, and is gone once none of his is left.
TEST_F(PlayMissionsMeta, MarcoStandsByTheLightOfHisNextJobUntilAllAreDone) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  ASSERT_NE(first, nullptr);
  SceneObject* marco = SceneObject::Find("MarcoFigure");
  ASSERT_NE(marco, nullptr);
  driver->Step(3);
  ASSERT_TRUE(marco->ActiveInHierarchy()) << "he waits while the job may be played";
  const Vec3 light = missions::FirstWheelsStart();
  Vec3 apart = marco->transform.Position() - light;
  apart.y = 0;
  EXPECT_GT(Length(apart), missions::kStartRadius) << "outside the ring, clear of the step into it";
  EXPECT_LT(Length(apart), missions::kStartRadius + 2) << "but by it";
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(light + Vec3(-8, 0, 0), kQuatIdentity);
  driver->Wait(3);
  const Vec3 toHero = Hero()->Owner().transform.Position() - marco->transform.Position();
  EXPECT_GT(Dot(marco->transform.Forward(), Normalize(Vec3(toHero.x, 0, toHero.z))), 0.9f) << "he faces the hero";
  ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [light] { return light; },
                     [] { return DialogManager::Instance().Playing(); }, 12));
  driver->Wait(1.5f);
  Shot("giver_lines");
  EXPECT_TRUE(marco->ActiveSelf()) << "he stays while his lines are spoken and the job runs";
  for (int taps = 0; taps < 20 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  driver->Wait(1.5f);
  EXPECT_TRUE(marco->ActiveSelf());
  // Done, he waits by the hospital as his last line says, by the light of his next job; with all his jobs done he
  // is gone.
  events->QwestResolved(first);
  Qwest* parcel = events->FindQwest(missions::kParkParcel);
  ASSERT_NE(parcel, nullptr);
  EXPECT_TRUE(driver->WaitUntil(
      [&] { return Length(marco->transform.Position() - parcel->StartPosition) < missions::kStartRadius + 2; }, 2));
  EXPECT_TRUE(marco->ActiveSelf());
  for (std::string_view next :
       {missions::kParkParcel, missions::kGangPhones, missions::kYardSweep, missions::kHotStreak}) {
    Qwest* q = events->FindQwest(next);
    events->StartQwest(q);
    events->QwestResolved(q);
  }
  EXPECT_TRUE(driver->WaitUntil([marco] { return !marco->ActiveSelf(); }, 2)) << "with his jobs done he goes";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Each giver's place by each of his lights stands on open ground: no wall or post in him, no kerb under half of him.
// Cars are left out: one driving by would stand in him for a moment.
TEST_F(PlayMissionsMeta, EveryGiversPlaceIsOpenGround) {
  Boot(false);
  const auto givers = SceneObject::FindAllOfType<QwestGiver>(true);
  ASSERT_GE(givers.size(), 2u);
  const int32_t walls =
      static_cast<int32_t>(layers::Mask({layers::kDefault, layers::kSimpleStaticObject, layers::kDetail}));
  const int32_t ground =
      static_cast<int32_t>(layers::Mask({layers::kDefault, layers::kTerrain, layers::kSimpleStaticObject}));
  for (QwestGiver* giver : givers) {
    ASSERT_FALSE(giver->Stands.empty());
    for (const QwestGiver::Stand& stand : giver->Stands) {
      SCOPED_TRACE(stand.QwestName);
      // Near enough for the sector's buildings and props to be in, and looking his way.
      PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(stand.Position + Vec3(-12, 0.3f, 0),
                                                                      QuatFromEuler(Vec3(0, 90, 0)));
      driver->Wait(1.5f);
      Shot(("giver_" + stand.QwestName).c_str());
      const Vec3 feet = stand.Position;
      EXPECT_FALSE(Physics::CheckCapsule(feet + Vec3(0, 0.45f, 0), feet + Vec3(0, 1.5f, 0), 0.3f, walls,
                                         TriggerQuery::Ignore))
          << "something stands in him";
      for (Vec3 side : {Vec3(0.25f, 0, 0), Vec3(-0.25f, 0, 0), Vec3(0, 0, 0.25f), Vec3(0, 0, -0.25f)}) {
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(feet + side + Vec3(0, 1, 0), Vec3(0, -1, 0), &hit, 3, ground,
                                     TriggerQuery::Ignore));
        EXPECT_NEAR(hit.distance, 1, 0.06f) << "the ground meets his feet";
      }
    }
  }
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Due while the hero walks, the popup would take the key held down: it waits until the walk stops.
TEST_F(PlayMissionsMeta, ARatePopupDueDuringAWalkComesWhenTheKeysRest) {
  Boot(false);
  auto* popup = SceneObject::FindOfType<RateUsPopup>();
  ASSERT_TRUE(popup && popup->rateUsBG);
  driver->Step(3);
  driver->SetKey(Key::W, true);
  driver->Step(5);
  popup->timerCount = RateUsPopup::kFirstShowSeconds - 0.01f;
  driver->Wait(2);
  EXPECT_FALSE(popup->rateUsBG->ActiveSelf()) << "not in the middle of a walk";
  driver->SetKey(Key::W, false);
  EXPECT_TRUE(driver->WaitUntil([&] { return popup->rateUsBG->ActiveSelf(); }, 2)) << "once the key is let go";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, TheHeroWalksIntoTheMetroUnderAFixedCameraAndOutAtTheOtherEnd) {
  Boot(false);
  ASSERT_TRUE(MetroManager::InstanceExists());
  MetroManager& metro = MetroManager::Instance();
  ASSERT_GE(metro.Metros.size(), 2u);
  Metro& from = *metro.Metros[0].Get();
  Metro& to = *metro.Metros[1].Get();
  Player* hero = Hero();
  ASSERT_NE(hero, nullptr);
  CameraManager* rig = CameraManager::Instance();
  ASSERT_NE(rig, nullptr);
  CameraMode* onFoot = rig->GetCurrentCameraMode();

  // A few steps out from the stairs, within reach of the station's button.
  Vec3 out = from.Owner().transform.TransformPoint(Vec3(0, 0, 5.5f));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(out, from.Owner().transform.Rotation());
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroButton"); }, 5));
  Vec3 stairs = from.Owner().transform.TransformPoint(Vec3(0, 0, 2.0f));
  float before = Distance(hero->Owner().transform.Position(), stairs);
  Tap("MetroButton");
  driver->Step(3);

  SceneObject* panel = SceneObject::Find("CutscenePanel");
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->ActiveInHierarchy()) << "the cutscene panel stands in for the HUD";
  EXPECT_FALSE(hero->Enabled()) << "the player's own control is off while he walks";
  CameraMode* cutsceneMode = rig->GetCurrentCameraMode();
  ASSERT_NE(cutsceneMode, nullptr);
  EXPECT_NE(cutsceneMode, onFoot);
  EXPECT_NE(dynamic_cast<LookAtCameraMode*>(cutsceneMode), nullptr);
  Vec3 fixed = rig->Camera().transform.Position();
  driver->Wait(1);
  EXPECT_LT(Distance(rig->Camera().transform.Position(), fixed), 0.01f) << "the camera stands still";
  float during = Distance(hero->Owner().transform.Position(), stairs);
  EXPECT_LT(during, before - 0.5f) << "he walks to the stairs by himself";
  Shot("metro_cutscene");

  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroMap"); }, 10)) << "the map opens down below";
  EXPECT_LT(Distance(hero->Owner().transform.Position(), stairs), 0.8f);
  EXPECT_TRUE(hero->Enabled());
  EXPECT_EQ(rig->GetCurrentCameraMode(), onFoot) << "the start-up camera is back";
  EXPECT_FALSE(panel->ActiveInHierarchy());

  std::string mark = "MetroMark" + to.Owner().name.substr(5);
  Tap(mark);
  driver->Step(2);
  Tap(mark);
  driver->Step(3);
  EXPECT_TRUE(panel->ActiveInHierarchy()) << "he comes up out of the dark";
  EXPECT_TRUE(metro.InMetro);
  ASSERT_TRUE(driver->WaitUntil([&] { return !metro.InMetro; }, 10));
  SceneObject* pavement = to.Owner().FindDeep("PavementPoint");
  ASSERT_NE(pavement, nullptr);
  EXPECT_LT(Distance(hero->Owner().transform.Position(), pavement->transform.Position()), 0.8f)
      << "a few steps along the pavement";
  EXPECT_TRUE(hero->Enabled());
  EXPECT_EQ(rig->GetCurrentCameraMode(), onFoot);
  EXPECT_FALSE(panel->ActiveInHierarchy());
  // Control is his again: the keys walk him.
  Vec3 standing = hero->Owner().transform.Position();
  driver->SetKey(Key::W, true);
  driver->Wait(1);
  driver->SetKey(Key::W, false);
  EXPECT_GT(Distance(hero->Owner().transform.Position(), standing), 1.0f);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, TheSettingsSwitchTurnsTheHintsBackOnAndOpeningItChangesNothing) {
  Boot(false);  // a profile with the hints turned off
  ASSERT_TRUE(BaseProfile::SkipTraining());
  Tap("PauseButton");
  driver->Step(2);
  Tap("PauseSettingsButton");
  driver->Step(2);
  SceneObject* row = SceneObject::Find("TrainingsToggle");
  ASSERT_NE(row, nullptr);
  Toggle* toggle = row->Get<Toggle>();
  ASSERT_NE(toggle, nullptr);
  EXPECT_FALSE(toggle->IsOn()) << "the switch shows the stored setting";
  EXPECT_TRUE(BaseProfile::SkipTraining()) << "showing the setting does not change it";
  Shot("settings_trainings");

  Tap("TrainingsToggle");
  driver->Step(2);
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_FALSE(BaseProfile::SkipTraining());
  ASSERT_NE(TrainingManager::Instance(), nullptr);
  EXPECT_FALSE(TrainingManager::Instance()->Skipped());
  Tap("SettingsBackButton");
  driver->Step(2);
  Tap("ResumeButton");
  // The hints queued at the start come up now.
  EXPECT_TRUE(driver->WaitUntil([] { return Training() == "JobsTraining"; }, 8));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, TheMetroMapHintIsWatchedFromTheFirstWayDownAndShowsOverTheMap) {
  Boot(false, true);
  // A player who has seen the street hints already.
  for (const char* done : {"MoveTraining", "ShopTraining", "JobsTraining", "GetInTraining"})
    BaseProfile::StoreLastElementOfArray<std::string>(done, TrainingManager::CompletedTrainingsArrayName);
  Boot(false, true);
  MetroManager& metro = MetroManager::Instance();
  Metro& from = *metro.Metros[0].Get();
  driver->Wait(3);
  EXPECT_EQ(Training(), "") << "nothing is shown before the metro";
  Vec3 out = from.Owner().transform.TransformPoint(Vec3(0, 0, 4.5f));
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(out, from.Owner().transform.Rotation());
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroButton"); }, 5));
  Tap("MetroButton");
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("MetroMap"); }, 10));
  ASSERT_TRUE(driver->WaitUntil([] { return Training() == "MetroMapTraining"; }, 8));
  EXPECT_EQ(Time::Scale(), 0);
  Shot("training_metro_map");
  Tap("TrainingPanel");
  driver->Step(3);
  EXPECT_EQ(Training(), "");
  EXPECT_TRUE(play::Shows("MetroMap"));
  EXPECT_EQ(Time::Scale(), 0) << "the map's own pause stays";
  EXPECT_TRUE(TrainingManager::IsCompleted("MetroMapTraining"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, ADumbbellSetPaysEachItemAndItsAchievementOnceAndStaysTakenAfterARelaunch) {
  using Set = CollectionPickUpsManager::CollectionTypes;
  Boot(false);
  CollectionPickUpsManager* collections = CollectionPickUpsManager::Instance();
  ASSERT_NE(collections, nullptr);
  ASSERT_TRUE(collections->Initialized());
  EXPECT_EQ(collections->TotalAmount(Set::Biceps), 3);
  EXPECT_EQ(collections->TotalAmount(Set::Rope), 3);
  EXPECT_EQ(collections->TotalAmount(Set::Hook), 3);
  SceneObject& hero = Hero()->Owner();
  int money = PlayerInfoManager::Money();
  for (int i = 1; i <= 3; ++i) {
    SCOPED_TRACE(i);
    // The spots of far parts of the city rest until the hero comes near.
    SceneObject* spot = SceneObject::Find(fmt::format("BicepsSpot{}", i).c_str(), true);
    ASSERT_NE(spot, nullptr);
    ObjectRespawner* respawner = spot->Get<ObjectRespawner>();
    Vec3 at = spot->transform.Position();
    PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at + Vec3(-4, 0, 0), kQuatIdentity);
    ASSERT_TRUE(driver->WaitUntil([respawner] { return respawner->ControlledObject() != nullptr; }, 6))
        << "the item lies at its spot";
    ASSERT_TRUE(WalkTo(*driver, hero, [at] { return at; }, [respawner] { return respawner->isTaken; }, 10));
    driver->Step(2);
    EXPECT_EQ(collections->TakenAmount(Set::Biceps), i);
    if (i < 3) {
      EXPECT_EQ(PlayerInfoManager::Money(), money + 300 * i);
    }
    if (i == 2) Shot("collection_item");
  }
  // The last of the set: the item's money and the achievement's reward, shown once.
  EXPECT_TRUE(OnScreen("Achievment unlocked"));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 900 + 900);
  SceneObject* popup = SceneObject::Find("AchievementPopup");
  ASSERT_NE(popup, nullptr) << "the popup names what was earned";
  EXPECT_TRUE(OnScreen("Iron will"));
  Shot("collection_achievement");
  Tap("CompleteOkButton");
  driver->Step(3);
  EXPECT_TRUE(popup->ActiveInHierarchy()) << "it waits out the paused game";
  Shot("achievement_popup");
  driver->Wait(4);
  EXPECT_FALSE(popup->ActiveInHierarchy()) << "it closes by itself";
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  auto active = [&events](const char* name) {
    for (const Achievement* a : events->activeAchievements)
      if (a && a->achievementName == name) return true;
    return false;
  };
  EXPECT_FALSE(active("Iron will"));
  EXPECT_TRUE(active("Knot master"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  Boot(false);
  collections = CollectionPickUpsManager::Instance();
  ASSERT_NE(collections, nullptr);
  EXPECT_EQ(collections->TakenAmount(Set::Biceps), 3) << "the taken items stay taken";
  SceneObject* first = SceneObject::Find("BicepsSpot1", true);
  ASSERT_NE(first, nullptr);
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(first->transform.Position() + Vec3(-4, 0, 0),
                                                                  kQuatIdentity);
  driver->Wait(4);
  for (int i = 1; i <= 3; ++i) {
    SceneObject* spot = SceneObject::Find(fmt::format("BicepsSpot{}", i).c_str(), true);
    EXPECT_TRUE(spot->ActiveInHierarchy()) << "the hero stands by spot " << i;
    EXPECT_EQ(spot->Get<ObjectRespawner>()->ControlledObject(), nullptr) << "nothing lies at spot " << i;
  }
  events = GameEventManager::TryInstance();
  EXPECT_FALSE(active("Iron will")) << "a done achievement stays done";
  EXPECT_EQ(PlayerInfoManager::Money(), money + 1800);
}

TEST_F(PlayMissionsMeta, GearUpBuysRoundsOnTheGrantLiftsTheHeroAndParkLapsRunThreeTimes) {
  Boot(false);
  QwestProfile::SetQwestStatus({{std::string(missions::kFirstWheels), true}, {std::string(missions::kParkParcel), true}});
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* gear = events->FindQwest(missions::kGearUp);
  ASSERT_NE(gear, nullptr);
  int money = PlayerInfoManager::Money();
  StartMission(*gear);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{gear});
  EXPECT_EQ(PlayerInfoManager::Money(), money + 60) << "the police pay for the rounds";

  // Highlights lead to the shop, the ammunition and the rounds; the exit lights up once they are bought, and the
  // lift follows the purchase.
  UIHighlightsManager* highlights = UIHighlightsManager::Instance();
  ASSERT_NE(highlights, nullptr);
  auto lit = [](const Ref<SceneObject>& o) { return o && o->ActiveInHierarchy(); };
  ASSERT_FALSE(highlights->m_ShopButtons.empty());
  EXPECT_TRUE(lit(highlights->m_ShopButtons.front())) << "the shop button is highlighted";
  Tap("ShopButton");
  driver->Step(3);
  Shot("gear_up_shop");
  Tap("Ammo");
  Tap("9mm Rounds");
  int rounds = AmmoManager::Instance()->Reserve(AmmoTypes::mm9);
  Tap("BuyButton");
  driver->Step(2);
  EXPECT_GT(AmmoManager::Instance()->Reserve(AmmoTypes::mm9), rounds);
  EXPECT_TRUE(lit(highlights->m_ExitShopButton)) << "the way out is highlighted";
  EXPECT_FALSE(lit(highlights->m_ShopButtons.front()));
  Tap("CloseShopButton");
  driver->Step(2);
  EXPECT_FALSE(lit(highlights->m_ExitShopButton)) << "leaving clears the exit's highlight";
  driver->Step(5);
  SceneObject* gate = SceneObject::Find("ParkNorthGate");
  ASSERT_NE(gate, nullptr);
  ASSERT_TRUE(driver->WaitUntil([&] { return Distance(Hero()->Owner().transform.Position(), gate->transform.Position()) < 1.5f; }, 5))
      << "the hero is taken to the park";
  SceneObject* target = gear->GetQwestTarget();
  ASSERT_NE(target, nullptr);
  Vec3 centre = target->transform.Position();
  ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [centre] { return centre; }, [&] { return events->ActiveQwests.empty(); },
                     15, 0.15f, [this] { return play::TapAwayWhatHoldsTheGame(*driver), true; }));
  driver->Step(3);
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kGearUp)));
  if (play::Shows("CompleteOkButton")) Tap("CompleteOkButton");
  driver->Step(3);

  // Laps: north, south, three times, then done.
  Qwest* laps = events->FindQwest(missions::kParkLaps);
  ASSERT_NE(laps, nullptr);
  StartMission(*laps);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{laps});
  int reached = 0;
  driver->SetKey(Key::LeftShift, true);  // at a run
  while (!events->ActiveQwests.empty() && reached < 8) {
    SceneObject* point = laps->GetQwestTarget();
    ASSERT_NE(point, nullptr);
    Vec3 p = point->transform.Position();
    // A sprint always runs ahead of the view, so at each end he turns the view round to the other, as a player does:
    // steered round by the keys alone, with the view swinging after him, he runs a loop off the path.
    play::TurnViewTowards(*driver, p - Hero()->Owner().transform.Position());
    bool ok = WalkTo(*driver, Hero()->Owner(), [p] { return p; },
                     [&] { return laps->GetQwestTarget() != point || events->ActiveQwests.empty(); }, 20, 0.15f,
                     [this] { return play::TapAwayWhatHoldsTheGame(*driver), true; });
    ASSERT_TRUE(ok) << "gate " << reached;
    ++reached;
    driver->Step(2);
  }
  driver->SetKey(Key::LeftShift, false);
  EXPECT_EQ(reached, 6) << "both ends three times over";
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kParkLaps)));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, AnExtraHalfMinuteIsWatchedForOnceAndTheParcelRunFailsAtZeroWhenTheNextOfferIsDeclined) {
  Boot(false);
  QwestProfile::SetQwestStatus({{std::string(missions::kFirstWheels), true}});  // its follow-up is open
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  Qwest* parcel = events ? events->FindQwest(missions::kParkParcel) : nullptr;
  ASSERT_NE(parcel, nullptr);
  StartMission(*parcel);
  if (HasFatalFailure()) return;
  QwestTimerManager& timer = QwestTimerManager::Instance();
  auto shown = [&] {
    SceneObject* plate = timer.TimerText.Get();
    Text* t = plate && plate->ActiveInHierarchy() ? plate->GetInChildren<Text>() : nullptr;
    return t ? t->text : std::string("<hidden>");
  };
  EXPECT_TRUE(shown() == "02:00" || shown() == "01:59") << shown();
  auto* music = SceneObject::FindOfType<BackgroundMusic>();
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->TimeQuestClipPlaying()) << "the run has music of its own";

  // He waits; below five seconds a video for more time is offered. Watched out, it adds a quarter of the two
  // minutes.
  auto offered = [] {
    UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
    return panel && panel->IsOpen() && panel->Message() == "Watch a video to get more time?";
  };
  auto waitForTheOffer = [&] {
    for (int frame = 0; frame < 60 * 130 && !offered(); ++frame) {
      driver->Step();
      if (frame % 30 == 0) play::TapAwayWhatHoldsTheGame(*driver);
    }
    return offered();
  };
  ASSERT_TRUE(waitForTheOffer());
  EXPECT_LT(timer.CurrentTimerValue(), 5.0f);
  float before = timer.CurrentTimerValue();
  Tap("Yes");
  // Booted straight into the city there is no ad service, and the reward comes at once; with one, the placeholder
  // video is watched to its end.
  if (driver->WaitUntil([] { return play::Shows("FullScreenAd"); }, 1)) {
    ASSERT_TRUE(driver->WaitUntil([] { return !play::Shows("FullScreenAd"); }, 8)) << "watched to its end, it closes";
  }
  driver->Step(2);
  EXPECT_NEAR(timer.CurrentTimerValue(), before + 30, 1.5f);
  SceneObject* feed = SceneObject::Find("InGameLogPanel");
  auto feedShows = [feed](const std::string& line) {
    std::vector<Text*> lines;
    if (feed) feed->GetAllInChildren<Text>(lines, false);
    return std::any_of(lines.begin(), lines.end(), [&](Text* t) { return t->text == line; });
  };
  EXPECT_TRUE(driver->WaitUntil([&] { return feedShows("+30 seconds"); }, 3));

  // The next offer is declined: the run fails at zero, with its music gone, and its light comes back.
  ASSERT_TRUE(waitForTheOffer());
  Tap("No");
  auto active = [&] {
    return std::find(events->ActiveQwests.begin(), events->ActiveQwests.end(), parcel) != events->ActiveQwests.end();
  };
  ASSERT_TRUE(driver->WaitUntil([&] { return !active(); }, 8));
  EXPECT_TRUE(driver->WaitUntil([&] { return feedShows("'Park parcel' failed!"); }, 3));
  EXPECT_FALSE(music->TimeQuestClipPlaying());
  EXPECT_EQ(shown(), "<hidden>");
  // He stood by its light all along; it comes back once he walks clear, and he starts it again.
  driver->SetKey(Key::S, true);
  driver->Wait(1.5f);
  driver->SetKey(Key::S, false);
  driver->Step(2);
  StartMission(*parcel);
  EXPECT_TRUE(active()) << "it can be started again";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, OfTwoJobsThePanelMarksTheOneTheArrowPointsAtAndAJobGivenUpFailsWithItsSound) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* first = events->FindQwest(missions::kFirstWheels);
  Qwest* coast = events->FindQwest(missions::kCoastCruise);
  ASSERT_TRUE(first && coast);
  StartMission(*first);
  StartMission(*coast);
  if (HasFatalFailure()) return;
  ASSERT_EQ(events->ActiveQwests.size(), 2u);
  EXPECT_EQ(events->MarkedQwest, coast) << "the job taken last is the one followed";
  // Both begin with taking a car: in the first job's pickup each has a place to drive to, for the arrow.
  SceneObject* pickup = nullptr;
  for (QwestVehicleSpot* spot : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (spot->QwestName == missions::kFirstWheels) pickup = spot->Vehicle();
  ASSERT_NE(pickup, nullptr);
  Transform& car = pickup->transform;
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(car.Position() - car.Right() * 5.0f, kQuatIdentity);
  driver->Step(3);
  ASSERT_TRUE(WalkTo(*driver, Hero()->Owner(), [&] { return car.Position() - car.Right() * 2.2f; },
                     [&] { return play::Shows("GetInVehicle") && OfferedVehicle() == pickup; }, 10));
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return PlayerInteractionsManager::Instance()->sitInVehicle; }, 10));
  driver->Step(3);
  ASSERT_TRUE(first->GetQwestTarget() && coast->GetQwestTarget());
  auto arrows = SceneObject::FindAllOfType<DirectionArrow>(true);
  ASSERT_EQ(arrows.size(), 1u);
  SceneObject* arrow = &arrows.front()->Owner();
  auto pointsAt = [arrow](Qwest* q) {
    SceneObject* target = q->GetQwestTarget();
    if (!target || !arrow->ActiveInHierarchy()) return false;
    Vec3 to = target->transform.Position() - arrow->transform.Position();
    return Dot(Normalize(to), arrow->transform.Forward()) > 0.98f;
  };
  driver->Wait(0.5f);
  EXPECT_TRUE(pointsAt(coast));

  // In the panel he marks the other job: the arrow turns to it.
  Tap("MissionsButton");
  Tap("First wheels: Drive to the hospital");
  EXPECT_EQ(events->MarkedQwest, first);
  // The arrow is switched off and on again from the panel.
  Tap("QwestArrowToggle");
  Tap("Back");
  driver->Wait(0.5f);
  EXPECT_FALSE(arrow->ActiveInHierarchy());
  Tap("MissionsButton");
  Tap("QwestArrowToggle");
  Tap("Back");
  driver->Wait(0.5f);
  EXPECT_TRUE(pointsAt(first));

  // He gives the marked one up: it fails with the failure sound, and the arrow goes over to the other.
  Tap("MissionsButton");
  PointSoundManager* sounds = PointSoundManager::Instance();
  ASSERT_NE(sounds, nullptr);
  size_t heard = sounds->PlayedSounds().size();
  Tap("Give up");
  driver->Step(2);
  ASSERT_EQ(events->ActiveQwests.size(), 1u);
  Qwest* left = events->ActiveQwests.front();
  EXPECT_EQ(events->MarkedQwest, left);
  ASSERT_GT(sounds->PlayedSounds().size(), heard);
  EXPECT_EQ(sounds->PlayedSounds().back().clip, "QwestFailed");
  Tap("Back");
  driver->Wait(0.5f);
  EXPECT_TRUE(pointsAt(left));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, TheTenthPurchaseUnlocksRegularCustomerOnceAndItsCountIsKeptAfterARelaunch) {
  Boot(false);
  PlayerInfoManager::SetMoney(2000);
  auto achievement = [](const char* name) -> Achievement* {
    for (Achievement* a : SceneObject::FindAllOfType<Achievement>(true))
      if (a->achievementName == name) return a;
    return nullptr;
  };
  ASSERT_NE(achievement("Regular customer"), nullptr);
  Press(*driver, Key::B);
  driver->Step(2);
  ASSERT_TRUE(ShopManager::IsOpen());
  Tap("Ammo");
  Tap("9mm Rounds");
  int price = ShopManager::ChargedPrice(*ShopManager::SelectedShopItem());
  for (int i = 1; i <= 9; ++i) {
    Tap("BuyButton");
    driver->Step(2);
  }
  EXPECT_EQ(achievement("Regular customer")->achiveParams.achiveCounter, 9);
  EXPECT_FALSE(OnScreen("Achievment unlocked"));
  Tap("BuyButton");
  driver->Step(2);
  EXPECT_TRUE(driver->WaitUntil([] { return OnScreen("Achievment unlocked"); }, 2)) << "shown over the shop";
  EXPECT_EQ(PlayerInfoManager::Money(), 2000 - 10 * price + 750);
  Tap("CompleteOkButton");
  driver->Step(2);
  // An eleventh pays nothing more.
  Tap("BuyButton");
  driver->Step(2);
  EXPECT_EQ(PlayerInfoManager::Money(), 2000 - 11 * price + 750);
  EXPECT_TRUE(achievement("Regular customer")->IsDone());
  Tap("CloseShopButton");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  Boot(false);
  ASSERT_NE(achievement("Regular customer"), nullptr);
  EXPECT_TRUE(achievement("Regular customer")->IsDone()) << "a done achievement stays done";
  EXPECT_EQ(PlayerInfoManager::Money(), 2000 - 11 * price + 750);
}

TEST_F(PlayMissionsMeta, TheYardSweepLendsALockedBatKeepsTheHeroOutOfCarsAndGivesUpBackToHisOwnWeapon) {
  Boot(false);
  QwestProfile::SetQwestStatus({{std::string(missions::kFirstWheels), true}, {std::string(missions::kGangPhones), true}});
  Boot(false);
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
  UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);

  ASSERT_TRUE(driver->WaitUntil([&] { return !marks->DynamicMarks().empty(); }, 6)) << "the nearest people are marked";

  // The yard's walls stand between him and its people, so he takes on passers-by.
  const int downed = PunchDownPassersBy(6, [&] { return events->ActiveQwests.empty(); }, [&](int n) {
    if (n != 1) return;
    EXPECT_NE(brawl->GetQwestStatus().find("Killed  1/3"), std::string::npos) << brawl->GetQwestStatus();
    Shot("brawl_fight");
  });
  EXPECT_EQ(downed, 3) << "three end it";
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
  Boot(false);
  QwestProfile::SetQwestStatus({{std::string(missions::kFirstWheels), true},
                                {std::string(missions::kGangPhones), true},
                                {std::string(missions::kYardSweep), true}});
  Boot(false);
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
  Shot("hot_streak_won");
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayMissionsMeta, EachGangsterPunchedDownDropsAPhoneAndThreeTakenEndGangPhones) {
  Boot(false);
  QwestProfile::SetQwestStatus({{std::string(missions::kFirstWheels), true}});
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* phones = events->FindQwest(missions::kGangPhones);
  ASSERT_NE(phones, nullptr);
  StartMission(*phones);
  ASSERT_EQ(events->ActiveQwests, std::vector<Qwest*>{phones});
  SceneObject& hero = Hero()->Owner();
  // Off to the gangs' yard, where its people hang about.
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

}  // namespace
}  // namespace bay

namespace bay {
namespace {

/// How far a route keeps from a job's start light to pass it by: its trigger's reach and a walker's width (m).
constexpr float kStartLightClearance = 2.3f;

/// Each job the island offers on foot, with the jobs that must be done before it is offered.
struct AuthoredJob {
  std::string_view name;
  const char* title;
  std::vector<std::string_view> before;
};

const std::vector<AuthoredJob>& AuthoredJobs() {
  using namespace missions;
  static const std::vector<AuthoredJob> jobs = {
      {kFirstWheels, "First wheels", {}},
      {kCoastCruise, "Coast cruise", {}},
      {kYardBrawl, "Yard brawl", {}},
      {kParkParcel, "Park parcel", {kFirstWheels}},
      {kGangPhones, "Gang phones", {kFirstWheels}},
      {kBatRun, "A bat for the yard", {kCoastCruise}},
      {kYardSweep, "Yard sweep", {kFirstWheels, kGangPhones}},
      {kHotStreak, "Hot streak", {kFirstWheels, kGangPhones, kYardSweep}},
      {kGearUp, "Gear up", {kFirstWheels, kParkParcel}},
      {kParkLaps, "Park laps", {kFirstWheels, kParkParcel, kGearUp}},
  };
  return jobs;
}

// Every job on foot, one by one: offered once what comes before it is done, started by walking into its light,
// given up from the panel (it fails, with its line in the feed and the failure sound, and pays nothing), and
// started again from the light that comes back once the hero walks clear.
TEST_F(PlayMissionsMeta, EveryJobIsOfferedAfterItsForerunnersGivenUpAsAFailureAndStartedAgain) {
  for (const AuthoredJob& job : AuthoredJobs()) {
    SCOPED_TRACE(job.title);
    BootWithDone(job.before);
    GameEventManager* events = GameEventManager::TryInstance();
    ASSERT_NE(events, nullptr);
    Qwest* qwest = events->FindQwest(job.name);
    ASSERT_NE(qwest, nullptr);
    EXPECT_EQ(qwest->QwestTitle, job.title);
    ASSERT_TRUE(Offered(qwest));
    StartMission(*qwest);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(Active(qwest)) << "walking into its light starts it";
    play::TapAwayWhatHoldsTheGame(*driver);
    int money = PlayerInfoManager::Money();

    PointSoundManager* sounds = PointSoundManager::Instance();
    ASSERT_NE(sounds, nullptr);
    size_t heard = sounds->PlayedSounds().size();
    Tap("MissionsButton");
    Tap("Give up");
    Tap("Back");
    driver->Step(2);
    EXPECT_FALSE(Active(qwest));
    EXPECT_TRUE(driver->WaitUntil([&] { return FeedShows(fmt::format("'{}' failed!", job.title)); }, 3));
    ASSERT_GT(sounds->PlayedSounds().size(), heard);
    EXPECT_EQ(sounds->PlayedSounds().back().clip, "QwestFailed");
    EXPECT_FALSE(QwestProfile::QwestStatus().contains(std::string(job.name)));
    EXPECT_EQ(PlayerInfoManager::Money(), money) << "a failure pays nothing";

    // He steps back out of its reach; the light is there again and starts it once more.
    driver->SetKey(Key::S, true);
    driver->Wait(1.5f);
    driver->SetKey(Key::S, false);
    ASSERT_TRUE(driver->WaitUntil([&] { return LightOf(qwest) != nullptr; }, 3)) << "offered again";
    StartMission(*qwest);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(Active(qwest)) << "started again";
    EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
  }
}

// The parcel run finished inside its two minutes: a run along the avenue's sidewalk to the downtown metro, then
// west along it and into the park. It pays, its countdown and music stop, and the job that follows is offered.
TEST_F(PlayMissionsMeta, TheParcelRunFinishedInTimePaysStopsItsCountdownAndOffersGearUp) {
  BootWithDone({missions::kFirstWheels});
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* parcel = events->FindQwest(missions::kParkParcel);
  Qwest* gear = events->FindQwest(missions::kGearUp);
  ASSERT_TRUE(parcel && gear);
  EXPECT_FALSE(Offered(gear));
  StartMission(*parcel);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Active(parcel));
  int money = PlayerInfoManager::Money();
  auto task = [parcel] { return parcel->GetCurrentTask() ? parcel->GetCurrentTask()->TaskText : std::string(); };
  EXPECT_EQ(task(), "Pick up the parcel at the metro");
  auto where = [parcel] {
    Vec3 h = Hero()->Owner().transform.Position();
    SceneObject* t = parcel->GetQwestTarget();
    Vec3 p = t ? t->transform.Position() : Vec3(0);
    return fmt::format("hero at ({:.1f}, {:.1f}, {:.1f}), target at ({:.1f}, {:.1f}, {:.1f}), {:.0f} s left", h.x, h.y,
                       h.z, p.x, p.y, p.z, QwestTimerManager::Instance().CurrentTimerValue());
  };
  // Along the middle of the sidewalk, clear of the hydrants and lamps at its kerb and of the alleys between the
  // buildings.
  const Vec3 start = Hero()->Owner().transform.Position();
  const Vec3 metro = parcel->GetQwestTarget() ? parcel->GetQwestTarget()->transform.Position() : Vec3(0);
  const float walkway = metro.z + 1.5f;
  bool atMetro = RunVia(*parcel, {{start.x, walkway}, {metro.x + 4, walkway}},
                        [&] { return task() == "Bring the parcel to the park"; }, 60);
  Shot("parcel_metro_run");
  ASSERT_TRUE(atMetro) << where();
  Shot("parcel_at_metro");
  // West along the sidewalk of the park's row, across the avenue, and in through the lawn.
  SceneObject* target = parcel->GetQwestTarget();
  ASSERT_NE(target, nullptr);
  const Vec3 park = target->transform.Position();
  ASSERT_TRUE(RunVia(*parcel, {{park.x + 60, walkway}, {park.x + 36, walkway + 4}}, [&] { return !Active(parcel); }, 90))
      << where();
  driver->Step(3);
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kParkParcel)));
  // Its pay, and whatever he ran over on the way (the park's lawn has a collectible on it).
  EXPECT_TRUE(OnScreen("+300 $!"));
  EXPECT_GE(PlayerInfoManager::Money(), money + 300);
  EXPECT_TRUE(OnScreen("Mission complete"));
  Shot("parcel_delivered");
  auto* music = SceneObject::FindOfType<BackgroundMusic>();
  ASSERT_NE(music, nullptr);
  EXPECT_FALSE(music->TimeQuestClipPlaying());
  SceneObject* plate = QwestTimerManager::Instance().TimerText.Get();
  EXPECT_TRUE(!plate || !plate->ActiveInHierarchy()) << "the countdown is gone";
  play::TapAwayWhatHoldsTheGame(*driver);
  EXPECT_TRUE(Offered(gear)) << "its follow-up is offered at once";
  EXPECT_NE(LightOf(gear), nullptr);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The coast cruise by input: one of the cars it marks taken, driven by the keys down the east avenue and along the
// south coast road to the beach, and left there. It pays, the car is taken away, and the
// shop job that follows is offered.
TEST_F(PlayMissionsMeta, TheCoastCruiseTakesAMarkedCarToTheBeachPaysAndOffersTheBatRun) {
  Boot(false);
  GameEventManager* events = GameEventManager::TryInstance();
  ASSERT_NE(events, nullptr);
  Qwest* coast = events->FindQwest(missions::kCoastCruise);
  Qwest* bat = events->FindQwest(missions::kBatRun);
  ASSERT_TRUE(coast && bat);
  EXPECT_FALSE(Offered(bat));
  StartMission(*coast);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Active(coast));
  auto task = [coast] { return coast->GetCurrentTask() ? coast->GetCurrentTask()->TaskText : std::string(); };
  EXPECT_EQ(task(), "Take a car");
  int money = PlayerInfoManager::Money();

  // Of the cars marked, the pickup waiting up the spawn's street lies straight along the sidewalk.
  UIMarkManager* marks = UIMarkManager::Instance();
  ASSERT_NE(marks, nullptr);
  SceneObject& hero = Hero()->Owner();
  QwestVehicleSpot* spot = nullptr;
  for (QwestVehicleSpot* s : SceneObject::FindAllOfType<QwestVehicleSpot>())
    if (s->QwestName == missions::kFirstWheels) spot = s;
  ASSERT_NE(spot, nullptr);
  SceneObject* car = spot->Vehicle();
  ASSERT_NE(car, nullptr);
  ASSERT_TRUE(driver->WaitUntil([&] {
    for (auto& mark : marks->DynamicMarks())
      if (mark->target.Get() == car) return true;
    return false;
  }, 5)) << "the waiting pickup is among the marked cars";
  // Far from the hero, the waiting pickup goes back to the pools with the rest of the distant traffic, and its spot
  // parks one from the pools again before he comes near: he makes for whatever stands there, and meanwhile for the
  // spot itself.
  const Transform& parked = spot->GetTransform();
  auto door = [&] {
    SceneObject* waiting = spot->Vehicle();
    const Transform& t = waiting ? waiting->transform : parked;
    return t.Position() - t.Right() * 2.2f;
  };
  // Along the sidewalk past the avenue, then over the street to its door, clear of Marco's light behind it. A start
  // light that stands on the sidewalk's line on the way is passed on its house side: walking into it would ask about
  // its own job.
  const float walkway = hero.transform.Position().z;
  const Vec3 pickupAt = parked.Position();
  std::vector<Vec2> way;
  for (QwestStart* start : SceneObject::FindAllOfType<QwestStart>()) {
    Vec3 s = start->Owner().transform.Position();
    if (start->Owner().transform.Position().x > hero.transform.Position().x && s.x < pickupAt.x - 12 &&
        std::fabs(s.z - walkway) < kStartLightClearance) {
      way.push_back({s.x - 8, s.z + kStartLightClearance});
      way.push_back({s.x + 8, s.z + kStartLightClearance});
    }
  }
  way.push_back({pickupAt.x - 12, walkway});
  way.push_back({pickupAt.x - 2, walkway + 0.7f});
  ASSERT_TRUE(RunVia(door, way, [&] { return play::Shows("GetInVehicle") && spot->Vehicle() &&
                                             OfferedVehicle() == spot->Vehicle(); }, 40))
      << "walked to the pickup at " << door().x << ", " << door().z << ", stopped at "
      << hero.transform.Position().x << ", " << hero.transform.Position().z;
  car = spot->Vehicle();
  Ref<SceneObject> taken(*car);
  Transform& body = car->transform;
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return PlayerInteractionsManager::Instance()->sitInVehicle; }, 10));
  ASSERT_TRUE(driver->WaitUntil([&] { return task() == "Drive to the beach"; }, 3));
  SceneObject* goal = coast->GetQwestTarget();
  ASSERT_NE(goal, nullptr);
  const Vec3 beach = goal->transform.Position();

  // On up the street, right down the next avenue to the south coast road, and west along it to the beach.
  const Vec3 at = body.Position();
  const float avenue = play::NextCrossingEast({at.x, at.z}).x, coastRoad = beach.z, lane = play::kFirstLane;
  std::vector<Vec3> route = {{avenue - 10, 0, at.z},          {avenue - lane, 0, at.z - 10},
                             {avenue - lane, 0, coastRoad + 12}, {avenue - 12, 0, coastRoad + lane},
                             {beach.x + 12, 0, coastRoad + lane}, {beach.x, 0, beach.z}};
  bool reached = play::DriveAlong(*driver, *car, route, 90);
  Shot("coast_cruise_beach");
  ASSERT_TRUE(reached) << "stopped at " << body.Position().x << ", " << body.Position().z;
  ASSERT_TRUE(driver->WaitUntil([&] { return task() == "Leave the car by the beach"; }, 3));
  ASSERT_TRUE(driver->WaitUntil([] { return play::Shows("GetOutVehicle"); }, 6));
  Press(*driver, Key::F);
  ASSERT_TRUE(driver->WaitUntil([] { return !PlayerInteractionsManager::Instance()->inVehicle; }, 5));
  ASSERT_TRUE(driver->WaitUntil([&] { return !Active(coast); }, 3));
  for (int taps = 0; taps < 12 && DialogManager::Instance().Playing(); ++taps) {
    Tap("DialogPanel");
    driver->Step();
  }
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kCoastCruise)));
  EXPECT_EQ(PlayerInfoManager::Money(), money + 400);
  EXPECT_TRUE(OnScreen("Mission complete"));
  Shot("coast_cruise_paid");
  play::TapAwayWhatHoldsTheGame(*driver);
  driver->Step(3);
  // The pickup's spot may park the same pooled car again for the job it still waits for: gone from the beach is
  // what counts.
  EXPECT_TRUE(!taken || !taken->ActiveInHierarchy() || Distance(taken->transform.Position(), beach) > 50)
      << "the car left at the beach is taken away";
  EXPECT_TRUE(Offered(bat)) << "the shop job is offered at once";
  EXPECT_NE(LightOf(bat), nullptr);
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
  StartMission(*sweep);
  if (HasFatalFailure()) return;
  ASSERT_TRUE(Active(sweep));
  ASSERT_EQ(weapons.WeaponSet.Slots[meleeSlot].ItemId, content::item_ids::kBat);
  int money = PlayerInfoManager::Money();
  // The job's own count, read while it runs: a swing of the bat may fell a second passer-by beside the one he
  // went for, and the job counts him too.
  auto* massacre = dynamic_cast<MassacreTask*>(sweep->GetCurrentTask());
  ASSERT_NE(massacre, nullptr);
  const int downed = PunchDownPassersBy(9, [&] { return !Active(sweep); }, [&](int n) {
    if (Active(sweep)) {
      EXPECT_GE(massacre->VictimsCount(), n) << "each one he fells counts";
      EXPECT_LT(massacre->VictimsCount(), 5) << "it runs until five are down";
    }
    if (n == 2) Shot("yard_sweep_fight");
  });
  EXPECT_FALSE(Active(sweep)) << "five end it";
  EXPECT_LE(downed, 5);
  EXPECT_TRUE(QwestProfile::QwestStatus().contains(std::string(missions::kYardSweep)));
  EXPECT_TRUE(OnScreen("Mission complete"));
  EXPECT_GE(PlayerInfoManager::Money(), money + 900);
  play::TapAwayWhatHoldsTheGame(*driver);
  driver->Step(2);
  EXPECT_FALSE(events->MassacreTaskActive);
  EXPECT_FALSE(weapons.Locked());
  EXPECT_EQ(weapons.WeaponSet.Slots[meleeSlot].ItemId, ownMelee) << "his own weapon is back";
  EXPECT_TRUE(Offered(streak)) << "the streak is offered at once";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay
