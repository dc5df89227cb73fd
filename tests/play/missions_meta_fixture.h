#pragma once
/// The fixture of the job and meta playthroughs: a game booted on its own profile, jobs started from their lights and
/// run to as a player runs, passers-by punched down, and the probes that read the feed, the panels and the hints.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include <fmt/format.h>

#include "app/game_driver.h"
#include "camera_input/rig/camera_manager.h"
#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "content/missions/island_missions.h"
#include "content/scenes/flow_scenes.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/items_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "hud/marks/ui_mark_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "missions/collections/collection_pick_ups_manager.h"
#include "missions/cutscenes/cutscene_manager.h"
#include "missions/daily_bonus/daily_bonuses_manager.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "missions/engine/qwest_start.h"
#include "missions/engine/qwest_timer_manager.h"
#include "missions/events/game_event_manager.h"
#include "missions/panel/direction_arrow.h"
#include "missions/qwest/qwest_profile.h"
#include "runtime/hub/game_manager.h"
#include "missions/training/training_manager.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "play/play_support.h"
#include "play/vehicle_probe.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "population/npc/base_status_npc.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/sound/background_music.h"
#include "runtime/sound/point_sound_manager.h"
#include "services/prompts/firebase_manager.h"
#include "support/scratch_folder.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

/// Boots the gameplay scene on a profile of its own and plays the island's jobs by input.
class PlayMissionsMeta : public ::testing::Test {
 protected:
  static constexpr float kOutrunGap = 25;  ///< A runner this far ahead of the hero has got away (m).
  void TearDown() override {
    driver.reset();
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
    play::TapOrFail(*driver, what);
  }
  void Shot(const char* name) {
    play::ShotIfAsked(*driver, name);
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
  /// Kills the hero, declines the revive offer and waits until he stands again where he comes round.
  void DieAndComeRound() {
    Hero()->Die();
    ASSERT_TRUE(driver->WaitUntil([] { return Time::Scale() == 0; }, 3)) << "the revive offer";
    GameManager::ShowPlayerHealthInterstatialVideo();  // the decline button
    ASSERT_TRUE(driver->WaitUntil([] { return !Hero()->Dead; }, 8)) << "back on his feet";
    driver->Wait(1);
  }
  /// The people the hero has put down in this run, as the game counts them.
  static int HeroKills() {
    GameManager* hub = GameManager::Instance();
    return hub ? hub->npDeath : 0;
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
              // The gang's own are taken nearest first, so that the hero keeps to their yard rather than being
              // sent across the town after one who walks the streets.
              const bool nearer = !victim || faction == Faction::Civilian ||
                                  Distance(at, home) < Distance(victim->GetTransform().Position(), home);
              if (npc->Owner().ActiveInHierarchy() && !npc->Dead && npc->faction == faction &&
                  (apart <= 0 || Distance(at, lastKill) > apart) && !nearAStart && nearer)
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
      const int killsBefore = HeroKills();
      // Struck, he runs: the hero goes after him, tapping away a timed ad break on the way. One who outruns him,
      // through the gardens or past a police car that stops him, is let go for another.
      play::StrikeDown(*driver, hero, victim, 40, 1.1f, {}, kOutrunGap);
      driver->Step(2);
      // Knocked down at the water's edge or against a wall, one may end of the fall or the sea rather than of the
      // bat: the job counts only those the hero himself puts down, and so does he. A swing at the one he runs
      // after may put down another in his way, who counts as well.
      const bool his = !ref || (ref->Dead && ref->LastHitOwner.Get() == Hero());
      const int felledNow = std::max(HeroKills() - killsBefore, his ? 1 : 0);
      if (felledNow == 0) continue;  // he got away: another one
      lastKill = hero.transform.Position();
      for (int k = 0; k < felledNow && (k == 0 || !done()); ++k) felled(++downed);
      if (done()) break;
      play::TapAwayWhatHoldsTheGame(*driver);
    }
    return downed;
  }
  /// Boots as a player who has been paid for a job before: the rate card, which waits for the first pay, may come.
  void BootPaidBefore(bool trainings = false) {
    Boot(false, trainings);
    QwestProfile::SetQwestStatus({{std::string(missions::kYardBrawl), true}});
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
  ScratchFolder profile{"bayline-meta"};  ///< The profile folder, of this test alone.
  std::unique_ptr<GameDriver> driver;
};

}  // namespace bay
