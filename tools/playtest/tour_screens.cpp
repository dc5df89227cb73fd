// The screens of the picture tour: the start-up road, the menu and its panels, the HUD and pause, and the ads and
// prompts over play.

#include "playtest_commands.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "app/player_hands.h"
#include "combat/combo/combo_manager.h"
#include "content/city/city_plan.h"
#include "content/player/hero_template.h"
#include "content/scenes/city_scene.h"
#include "content/shop/shop_catalogue.h"
#include "economy/items/items_manager.h"
#include "hud/game/ui_game.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "hud/log/in_game_log_manager.h"
#include "hud/values/danger_indicator.h"
#include "hud/values/ui_descriptor.h"
#include "missions/daily_bonus/daily_bonuses_manager.h"
#include "missions/events/game_event_manager.h"
#include "missions/training/training_manager.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/level/level_manager.h"
#include "player/managers/player_manager.h"
#include "player/motor/animation_controller.h"
#include "population/factions/factions_manager.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/flow/m_application.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "services/ads/ad_controller.h"
#include "services/ads/in_game_ad.h"
#include "services/device/reachability.h"
#include "services/prompts/firebase_manager.h"
#include "services/prompts/internet_check.h"
#include "tour_support.h"

namespace bay {

bool PlaytestRunner::RunScreens(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "screen_", ok);
  // A full-screen ad placeholder that came up meanwhile closes with Escape, as a player closes it.
  auto closeAd = [&] {
    if (Ui* ui = Ui::Current()) {
      auto ad = ui->FindWidget("FullScreenAd");
      if (ad && ad->reachable) {
        Press(driver, Key::Escape);
        driver.Wait(0.5f);
      }
    }
  };
  auto tapNoting = TapsNoting(ok);
  auto tap = [&](const char* what) {
    closeAd();
    return tapNoting(what);
  };
  // A full-screen ad that a step of the road asks for (after its ad-break notice) closes with Escape.
  auto settle = [&](float within) {
    driver.WaitUntil([] { return Shows("FullScreenAd"); }, within);
    for (int i = 0; i < 3 && Shows("FullScreenAd"); ++i) {
      Press(driver, Key::Escape);
      driver.Wait(0.3f);
    }
  };
  // Each screen of the start-up road in the order a player meets it.
  SceneManager::Load("Splash");
  driver.Wait(1.5f);
  shot("splash");
  if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, 3)) {
    driver.Wait(0.5f);
    shot("app_open_ad");
  }
  settle(0.1f);
  // The road goes past the first-run benchmark, as for a device measured before.
  BaseProfile::StoreValue(true, PerformanceDetecting::kPerformanceDetectedKey);
  SceneManager::Load("Menu");
  driver.Step(3);
  settle(0.5f);
  // A first launch asks for consent, then for the profile, before the menu.
  shot("consent");
  if (tap("I agree")) {
    settle(2.5f);
    driver.WaitUntil([] { return SceneObject::Find("ConfirmAvatarButton") != nullptr; }, 12);
    driver.Wait(1.5f);
    shot("profile");
    tap("ConfirmAvatarButton");
    settle(2.5f);
    driver.WaitUntil([] { return SceneObject::Find("SaveProfileButton") != nullptr; }, 12);
    driver.Wait(0.5f);
    // The player types a name: the menu's card and badge show it from then on.
    if (tap("NameField") && Input::Current()) {
      driver.Step();
      Input::Current()->InjectText("Alex");
      driver.Step(2);
    }
    shot("profile_form");
    tap("SaveProfileButton");
    settle(2.5f);
    driver.WaitUntil([] { return Shows("PlayButton"); }, 12);
    driver.Step(2);
  }
  shot("menu");
  // The rate button's star dialog, before and after a good rating is picked.
  if (tap("RateUsButton")) {
    driver.Step(2);
    shot("rate_dialog");
    tap("3");
    driver.Wait(0.4f);  // the Rate button fades from its disabled look
    shot("rate_dialog_stars");
    tap("RateLaterButton");
    driver.Step(2);
  }
  if (tap("LevelsButton")) {
    driver.Step(2);
    shot("levels");
    tap("LevelsBackButton");
    driver.Step(2);
  }
  if (tap("PlayerBadge")) {
    driver.Wait(0.5f);
    shot("player_picker");
    tap("ConfirmPickButton");
    driver.WaitUntil([] { return SceneObject::Find("SavePlayerFormButton") != nullptr; }, 12);
    driver.Wait(0.5f);
    shot("player_form");
    tap("SavePlayerFormButton");
    driver.WaitUntil([] { return SceneObject::Find("PlayerFormPanel") == nullptr; }, 12);
    driver.Step(2);
  }
  if (tap("Settings")) {
    driver.Step();
    shot("settings");
    tap("Back");
    settle(2.5f);
  }
  if (tap("Quit")) {
    driver.Step();
    shot("quit_question");
    tap("No");
  }
  if (tap("Play")) {
    driver.Wait(1.5f);
    shot("play_loading");
  }
  settle(2.5f);
  // The first start of a day brings the daily bonus up over the game.
  BaseProfile::StoreValue(int64_t{0}, DailyBonusesManager::bonusReceivingTimeKey);
  SceneManager::Load("Game");
  driver.Step(3);
  settle(0.5f);
  shot("daily_bonus");
  tap("Claim");
  driver.Step(2);
  if (InGameLogManager::Exists()) {
    InGameLogManager::Instance().RegisterNewMessage(MessageType::Money, "250");
    InGameLogManager::Instance().RegisterNewMessage(MessageType::QuestStart, "Harbour run");
  }
  driver.Wait(0.8f);
  shot("hud");
  if (tap("MiniMapFrame")) {
    driver.Wait(0.5f);
    shot("full_map");
    tap("CloseMapButton");
    driver.Step(2);
  }
  // The weapon wheel, and the upgrades with the MREC that their pause brings up.
  if (tap("WeaponButton")) {
    driver.Wait(0.5f);
    shot("weapon_wheel");
    tap("CloseWheel");
    driver.Step(2);
  }
  if (tap("UpgradesButton")) {
    driver.Wait(0.5f);
    shot("upgrades");
    tap("CloseButton");
    driver.Step(2);
  }
  // A level reached, as a job's pay or a fight brings it: the banner, the sparks round the hero and the point on the
  // upgrade button; then the point spent on the melee tab.
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->AddExperience(std::max(levels->ExpForNextLevel - PlayerInfoManager::Experience(), 1), false);
    driver.Wait(0.4f);
    shot("level_up");
    if (tap("UpgradesButton")) {
      driver.Wait(0.3f);
      tap("TabMelee");
      driver.Wait(0.3f);
      shot("upgrades_melee");
      tap("CloseButton");
      driver.Step(2);
    }
    // The banner and the sparks count play time, which stood still under the upgrades: they are put away before the
    // next pictures, as their few seconds would have put them away.
    for (const char* name : {"LevelUpBanner", "LevelUpEffect"})
      if (SceneObject* o = SceneObject::Find(name)) o->SetActive(false);
  }
  // The start hint that shows a new player where the jobs are, over the small map, the one on the punch button that
  // says where the first money comes from, and the car's hint, the longest of them; the tour plays with the hints
  // turned off, so each is brought up by hand and put away again.
  if (TrainingManager* hints = TrainingManager::Instance()) {
    const std::pair<const char*, const char*> pictures[] = {
        {"JobsTraining", "hint_jobs"}, {"FightTraining", "hint_fight"}, {"GetInTraining", "hint_car"}};
    for (const auto& [name, picture] : pictures) {
      SceneObject* found = SceneObject::Find(name, true);
      if (!found) {
        for (const Ref<TrainingBase>& t : hints->StartTrainings)
          if (t && t->TrainingName == name) found = &t->Owner();
      }
      if (TrainingBase* hint = found ? found->Get<TrainingBase>() : nullptr) {
        // The control it points at shows for the picture: the car's button, say, shows only beside a car.
        SceneObject* control = hint->ObjectForActive ? &hint->ObjectForActive->Owner() : nullptr;
        const bool hidden = control && !control->ActiveSelf();
        if (hidden) control->SetActive(true);
        hints->SetTrainingStatus(true);
        hints->StartTraining(*hint);
        driver.Step(3);
        shot(picture);
        hints->CompleteThisTraining();
        hints->SetTrainingStatus(false);
        if (hidden) control->SetActive(false);
        driver.Step(2);
      } else {
        std::fprintf(stderr, "tour: no hint %s\n", name);
        ok = false;
      }
    }
  }
  if (tap("LevelBadge")) {
    driver.Step(2);
    shot("hud_tooltip");
    // The tip goes by itself; the busy HUD below is taken without it over the wanted stars.
    driver.WaitUntil(
        [] {
          UIDescriptor* tip = SceneObject::FindOfType<UIDescriptor>();
          return !tip || !tip->Showing();
        },
        8);
  }
  // Everything the HUD can show at once: a wanted hero in a kill chain, who picked up money and then flew too high.
  // Lines wait while the warning shows, so the money comes up first.
  if (ComboManager* combos = ComboManager::Instance(); combos && DangerIndicator::Instance()) {
    FactionsManager::Instance().CopRelationSlider.Value = 3;
    combos->UpdateComboMeter(3, "Knife", false);
    for (const char* amount : {"250", "120", "75"}) {
      InGameLogManager::Instance().RegisterNewMessage(MessageType::Money, amount);
      driver.Wait(0.6f);
    }
    DangerIndicator::Instance()->Activate("You are too hight. \u0421ome down!");
    driver.Step(2);
    shot("hud_busy");
    DangerIndicator::Instance()->Deactivate();
    combos->UpdateComboMeter(0, "", true);
    FactionsManager::Instance().CopRelationSlider.Value = 0;
    driver.Wait(2.5f);
  }
  // The shop as a buying job shows it: the way to the bat rung.
  if (UIHighlightsManager* guide = UIHighlightsManager::Instance()) {
    guide->SetTargetItem(ItemsManager::GetItem(content::item_ids::kBat));
    guide->ActivateShopButtonsHighlights(true);
    driver.Step(2);
    shot("hud_shop_ringed");
    if (tap("ShopButton")) {
      driver.Wait(1);
      shot("shop_guide");
      tap("CloseShopButton");
      driver.Step(2);
    }
    guide->ActivateShopButtonsHighlights(false);
    guide->SetTargetItem(nullptr);
  }
  RunServiceScreens(shot, tap);
  // The way down into the metro: the hero walks to the stairs under a fixed camera, then the map.
  if (MetroManager::InstanceExists() && !MetroManager::Instance().Metros.empty())
    if (Metro* station = MetroManager::Instance().Metros.front().Get())
      if (PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance()) {
        Vec3 out = station->Owner().transform.TransformPoint(Vec3(0, 0, 5.5f));
        hands->TeleportPlayerToPosition(out, station->Owner().transform.Rotation());
        driver.WaitUntil([] { return Ui::Current() && Ui::Current()->FindWidget("MetroButton"); }, 5);
        if (tap("MetroButton")) {
          driver.Wait(1.2f);
          shot("metro_cutscene");
          driver.WaitUntil([] { return Ui::Current() && Ui::Current()->FindWidget("MetroMap"); }, 10);
          driver.Step(2);
          shot("metro_map");
          tap("Leave");
          driver.Wait(0.6f);
          shot("metro_way_up");
          driver.Wait(4);
          // Back to the open street, so the pause and its panels have the city behind them, not a shelter's wall.
          if (const Landmark* spawn = SharedCityPlan().FindLandmark("PlayerSpawn")) {
            hands->TeleportPlayerToPosition(Vec3(spawn->position.x, CityPlan::kKerbHeight, spawn->position.y),
                                            QuatFromEuler(Vec3(0, 90, 0)));
            driver.Wait(1.5f);
          }
        }
      }
  if (tap("PauseButton")) {
    driver.Step();
    shot("pause");
    // The settings of play, with the screen row that only the city has.
    if (tap("PauseSettingsButton")) {
      driver.Step(2);
      shot("pause_settings");
      tap("SettingsBackButton");
      driver.Step(2);
    }
    // The delivery numbers come after a rewarded video, watched to its end.
    if (tap("PauseCheatsButton") && driver.WaitUntil([] { return Shows("CloseCheatCodes"); }, 15)) {
      shot("delivery_numbers");
      driver.WaitUntil([] { return !Shows("FullScreenAd"); }, 10);
      tap("CloseCheatCodes");
      settle(2.5f);
    }
    if (tap("Main menu")) {
      driver.Wait(2);
      shot("home_loading");
    }
  }
  // A level from the list: its clock on the HUD, then its result card.
  SceneManager::Load("Menu");
  driver.Step(3);
  if (tap("LevelsButton")) {
    driver.Step(2);
    shot("levels");
  }
  MApplication::SetCurrentLevel(1);
  MApplication::RequestLevelRun(true);
  SceneManager::Load("Game");
  driver.Wait(1.5f);
  settle(0.5f);
  shot("hud_level_run");
  // The run's first mission done: the win card with the stars and the time that the run earned.
  GameEventManager::OnQwestEnded.Raise(true);
  if (driver.WaitUntil([] { return Shows("WinLevelsButton"); }, 2)) {
    driver.Step(3);
    shot("level_complete");
  } else {
    std::printf("tour: no win card after the level's mission\n");
    ok = false;
  }
  // The ads' debug scene: the harness's buttons, with the MREC it shows.
  SceneManager::Load("AdsTest");
  driver.Wait(2);
  if (tap("Show MREC")) {
    driver.Wait(1);
    shot("ads_test");
    tap("Hide MREC");
  }
  // A house ad once its cross has come up, over the house banner.
  if (tap("House banner") && tap("House ad")) {
    driver.Wait(5.5f);
    shot("ads_test_house_ad");
    tap("HouseAdClose");
  }
  return ok;
}

void PlaytestRunner::RunServiceScreens(const std::function<void(const char*)>& shot,
                                       const std::function<bool(const char*)>& tap) {
  // The ad board on the beach: blank from afar, its ad once the hero comes near.
  SceneObject* board = SceneObject::Find("AdBoardBeach");
  Player* player = PlayerManager::Instance() ? PlayerManager::Instance()->GetPlayer() : nullptr;
  Transform* hero = player ? &player->GetTransform() : nullptr;
  SceneObject* camera = MainCamera();
  if (board && hero && camera && board->ActiveInHierarchy()) {
    // Staged for the picture: the board is turned to face the view, and the hero stands before it.
    Vec3 view = camera->transform.Forward();
    view.y = 0;
    view = Normalize(view);
    Transform& b = board->transform;
    b.SetRotation(LookRotation(-view));
    PlayerInteractionsManager* hands = PlayerInteractionsManager::Instance();
    for (float distance : {16.0f, 7.0f}) {
      // Set down standing, as a teleport does: a bare move from afar reads as a fall and floors him.
      const Vec3 spot = b.Position() + b.Forward() * distance + Vec3(0, 0.1f, 0);
      if (!hands || !hands->TeleportPlayerToPosition(spot, LookRotation(view))) {
        hero->SetPosition(spot);
        hero->SetRotation(LookRotation(view));
      }
      driver.Wait(2.5f);
      shot(distance > 10 ? "ad_board_far" : "ad_board_near");
    }
  }
  // A free-money offer watched to its end: the question, the rewarded placeholder, the feed.
  if (tap("FreeMoneyButton")) {
    driver.Step(2);
    shot("free_money_offer");
    tap("YesButton");
    driver.Wait(1);
    shot("rewarded_ad");
    driver.WaitUntil([] { return !Shows("FullScreenAd"); }, 6);
    driver.Wait(0.5f);
    shot("free_money_paid");
  }
  // The timed break and the rate popup come after minutes of play; the tour calls them up at once.
  if (InGameAd* adBreak = InGameAd::Instance()) {
    // An interstitial waits out the capping after the rewarded ad (a minute with the shipped values).
    driver.WaitUntil(
        [] {
          AdController* ads = AdController::InstanceIfAny();
          return !ads || (ads->IsInterTimeComplete() && ads->IsInterstitialAdAvailable());
        },
        90);
    // The rate popup comes up by itself after a minute of play; it is answered first, so the break shows alone.
    AnswerWhatCameUp(driver, 5);
    adBreak->ActiveAdBreakPanel();
    driver.Step(2);
    shot("ad_break");
    tap("ContinueButton");
    driver.Wait(0.3f);
    shot("ad_break_notice");
    if (driver.WaitUntil([] { return Shows("FullScreenAd"); }, 3)) {
      driver.Wait(0.5f);
      shot("interstitial");
      Press(driver, Key::Escape);
      driver.Wait(0.5f);
    }
  }
  if (RateUsPopup* popup = SceneObject::FindOfType<RateUsPopup>()) {
    popup->Show();
    driver.Step(2);
    shot("rate_popup");
    tap("StarButton1");
    driver.Wait(0.7f);
    shot("rate_thanks");
    tap("CloseButton");
    driver.Step(2);
  }
  // Out of breath after a long run: the stamina offer in the yes/no panel, declined.
  if (Player* hero = PlayerManager::Instance() ? PlayerManager::Instance()->GetPlayer() : nullptr) {
    hero->Stamina.Set(hero->StaminaPerJump - 1);
    if (driver.WaitUntil([] { return Shows("YesNoContent"); }, 2)) {
      driver.Wait(0.5f);  // the veil fades in
      shot("stamina_offer");
      tap("NoButton");
      driver.Step(2);
    }
  }
  // The connection drops: the alert holds the game until "Try Again" finds it back.
  Reachability::Set(NetworkReachability::NotReachable);
  if (driver.WaitUntil([] { return Ui::Current() && Ui::Current()->FindWidget(InternetCheck::kButton); }, 3)) {
    driver.Wait(0.5f);
    shot("offline_alert");
  }
  Reachability::Set(NetworkReachability::ViaLocalAreaNetwork);
  if (Ui::Current() && Ui::Current()->FindWidget(InternetCheck::kButton)) tap(InternetCheck::kButton);
  driver.Step(2);
}

}  // namespace bay
