/*
 * Keeps the stored record of an achievement and carries out what happens when it is earned. The
 * record is read and written through BaseProfile under achievementName, and a record that cannot
 * be read is replaced by a fresh one. Kinds change achiveParams in their event handlers and call
 * AchievComplite at the target, which marks, saves, announces and rewards. OnDestroy saves once
 * more and takes the object out of the event manager's lists.
 */
#include "missions/achievements/achievement.h"

#include "missions/achievements/achievment_panel.h"

#include <algorithm>

#include "hud/game/hud_text.h"
#include "hud/game/ui_game.h"
#include "missions/engine/qwest_complete_panel.h"
#include "missions/events/game_event_manager.h"
#include "platform/core/log.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/sound/point_sound_manager.h"

namespace bay {

void Achievement::SaveLoadAchievmentStruct::WriteMembers(JsonValue& o) const {
  o.Add("isDone", CorsavaSerializier::ToJson(isDone));
  o.Add("achiveCounter", CorsavaSerializier::ToJson(achiveCounter));
  o.Add("achiveTarget", CorsavaSerializier::ToJson(achiveTarget));
}

void Achievement::SaveLoadAchievmentStruct::ReadMembers(const JsonValue& o) {
  CorsavaSerializier::ReadMember(o, "isDone", isDone, kProfileType);
  CorsavaSerializier::ReadMember(o, "achiveCounter", achiveCounter, kProfileType);
  CorsavaSerializier::ReadMember(o, "achiveTarget", achiveTarget, kProfileType);
}

void Achievement::OnDestroy() {
  if (GameEventManager* events = GameEventManager::TryInstance()) {
    // The scene goes (a reload, the way to the menu): progress since the last save is kept.
    auto& all = events->allAchievements;
    // Before the achievements are loaded, the record may still hold starting values, and saving
    // those would replace the stored progress.
    if (events->AchievementsLoaded() && std::find(all.begin(), all.end(), this) != all.end()) SaveAchiev();
    std::erase(events->activeAchievements, this);
    std::erase(events->allAchievements, this);
  }
}

void Achievement::Init() { achiveParams = {false, 0, 0}; }

void Achievement::SaveAchiev() { BaseProfile::StoreValue(achiveParams, achievementName); }

bool Achievement::ReadOrStartAgain(bool logFailure) {
  try {
    achiveParams = BaseProfile::ResolveValue(achievementName, achiveParams);
    return true;
  } catch (const std::exception& e) {
    Log::Warning("Achievement {}: its stored progress cannot be read ({}); it starts again", achievementName, e.what());
  }
  if (logFailure) Log::Info("Oops achiveParams");
  // Both calls are virtual, so a kind restarts with its own target and also rewrites whatever
  // extra data it stores.
  Init();
  SaveAchiev();
  return false;
}

void Achievement::LoadAchiev() { ReadOrStartAgain(false); }

void Achievement::AchievComplite() {
  // The done mark and the reward land in one save: a game killed in between would otherwise keep the achievement
  // done with its reward never paid.
  BaseProfile::SaveTogether oneSave;
  // Set before SaveAchiev, which writes the record as it stands at that moment.
  achiveParams.isDone = true;
  // Leaves only the active list; it stays in allAchievements, so the panel still shows a row for
  // it and OnDestroy still saves it.
  if (GameEventManager* events = GameEventManager::TryInstance()) std::erase(events->activeAchievements, this);
  SaveAchiev();
  if (UIGame* hud = UIGame::Instance()) {
    if (SceneObject* popup = hud->achievmentUI.Get()) {
      popup->SetActive(true);
      if (SceneObject* picture = popup->FindChild("Picture")) {
        if (achievementPicture.empty()) {
          picture->SetActive(false);
        } else if (auto* image = picture->Get<HudText>()) {
          image->picture = achievementPicture;
        }
      }
      if (SceneObject* name = popup->FindChild("AchevmentNameText"))
        if (auto* text = name->Get<HudText>()) text->text = achievementName;
      // A popup drawn by the UI shows the name and the picture through its row view.
      if (auto* view = popup->Get<AchievementPanelItem>()) view->Init(*this);
    }
  }
  if (PointSoundManager* sounds = PointSoundManager::Instance()) {
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
    sounds->PlaySoundAtPoint(interactions ? interactions->GetPlayerPosition() : Vec3(0), TypeOfSound::GetAchievment);
  }
  // Paid while oneSave is still in scope, which is what ties the reward to the done mark saved
  // above.
  Rewards.GiveReward();
  QwestCompletePanel::Instance().ShowCompletedQwestInfo("Achievment unlocked", Rewards, achievementName);
}

}  // namespace bay
