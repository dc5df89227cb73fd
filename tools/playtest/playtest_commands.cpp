#include "playtest_commands.h"

#include <algorithm>
#include "content/shop/shop_catalogue.h"
#include "economy/items/items_manager.h"
#include "hud/values/ui_descriptor.h"
#include "hud/game/ui_game.h"
#include "hud/highlights/ui_highlights_manager.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/flow/m_application.h"

#include "app/player_hands.h"
#include "camera_input/config/config.h"
#include "camera_input/rig/camera_manager.h"
#include "vehicles/mech/drivable_mech.h"
#include "economy/items/game_item_power_up.h"
#include "economy/shop/shop_manager.h"
#include "content/scenes/scenes.h"
#include "platform/ui/ui.h"
#include "hud/log/in_game_log_manager.h"
#include "hud/values/danger_indicator.h"
#include "combat/combo/combo_manager.h"
#include "population/factions/factions_manager.h"
#include "missions/daily_bonus/daily_bonuses_manager.h"
#include "missions/training/training_manager.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/profile/base_profile.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "runtime/player_values/player_info_manager.h"
#include "platform/storage/preferences.h"
#include "platform/input/input.h"
#include "player/character/player.h"
#include "player/managers/player_manager.h"
#include "services/ads/ads_manager.h"
#include "services/ads/ad_controller.h"
#include "services/ads/in_game_ad.h"
#include "services/device/reachability.h"
#include "services/prompts/internet_check.h"
#include "services/prompts/firebase_manager.h"
#include "platform/core/time.h"
#include "combat/weapons/weapon_controller.h"
#include "content/player/hero_template.h"
#include "runtime/hub/game_manager.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include "population/npc/base_npc.h"
#include "population/npc/base_status_npc.h"
#include "platform/physics/physics.h"
#include "content/layers.h"
#include "population/traffic/traffic_driver.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/garage/garage_manager.h"
#include "population/traffic/traffic_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "content/city/city_plan.h"
#include "content/scenes/city_scene.h"
#include "player/motor/animation_controller.h"
#include "population/sharks/shark_attack_manager.h"
#include "vehicles/drivable/drivable_car.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "vehicles/kinds/vehicle_kinds.h"
#include "vehicles/transformer/transformer.h"
#include "services/remote/quorv_remote_config.h"
#include "platform/physics/rigidbody.h"

namespace bay {

namespace {
bool Shows(const char* name);
}  // namespace

bool PlaytestRunner::RunScript(std::istream& in, const std::string& name) {
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.resize(hash);
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
    if (!RunCommand(line)) {
      std::fprintf(stderr, "%s:%d: failed: %s\n", name.c_str(), number, line.c_str());
      return false;
    }
  }
  return true;
}

bool PlaytestRunner::RunCommand(const std::string& line) {
  std::istringstream words(line);
  std::string verb;
  words >> verb;
  if (verb == "wait") {
    float seconds = 0;
    if (!(words >> seconds) || seconds < 0) return false;
    driver.Wait(seconds);
    return true;
  }
  if (verb == "live") {
    float seconds = 0;
    if (!(words >> seconds) || seconds < 0) return false;
    driver.Live(seconds);
    return true;
  }
  if (verb == "state") {
    std::printf("%s\n", driver.StateJson().c_str());
    return true;
  }
  if (verb == "money") {
    // A wallet for what the script means to buy, as a player would have earned it.
    int amount = 0;
    if (!(words >> amount) || amount < 0) return false;
    PlayerInfoManager::SetMoney(amount);
    return true;
  }
  if (verb == "clear") {
    // Answers what holds the game (an ad, the timed break, a rating card) as a player would; "clear break" first
    // lets the timed break come, so that the next one is a while off.
    std::string what;
    words >> what;
    if (what == "break")
      driver.WaitUntil([] { return Shows("AdLoadingPanel") || Shows("AdBreakPanel"); },
                       float(QuorvRemoteConfig::Inter_timer_ad) + 5);
    AnswerWhatCameUp(driver);
    return true;
  }
  if (verb == "tap") return Tap(words);
  if (verb == "go") return Go(words);
  if (verb == "shot") {
    std::string path;
    return static_cast<bool>(words >> path) && driver.Shot(path);
  }
  if (verb == "key") return KeyCommand(words);
  if (verb == "touch") return TouchCommand(words);
  std::fprintf(stderr, "unknown command \"%s\"; known: wait, live, state, money, clear, tap, go, shot, key, touch\n", verb.c_str());
  return false;
}

bool PlaytestRunner::Tap(std::istream& words) {
  std::string target;
  std::getline(words >> std::ws, target);
  while (!target.empty() && (target.back() == ' ' || target.back() == '\t' || target.back() == '\r')) target.pop_back();
  if (target.empty()) return false;
  std::string why;
  if (driver.Tap(target, &why)) return true;
  std::fprintf(stderr, "tap: %s\n", why.c_str());
  return false;
}

bool PlaytestRunner::KeyCommand(std::istream& words) {
  std::string name, action;
  if (!(words >> name >> action)) return false;
  Key key = Input::KeyFromName(name);
  if (key == Key::None) {
    std::fprintf(stderr, "key: unknown key \"%s\"\n", name.c_str());
    return false;
  }
  if (action == "down" || action == "up") {
    driver.SetKey(key, action == "down");
    driver.Step();
    return true;
  }
  if (action == "press") {
    float seconds = 0;
    words >> seconds;
    driver.SetKey(key, true);
    seconds > 0 ? driver.Wait(seconds) : driver.Step();
    driver.SetKey(key, false);
    driver.Step();
    return true;
  }
  std::fprintf(stderr, "key: say down, up or press [seconds]\n");
  return false;
}

bool PlaytestRunner::TouchCommand(std::istream& words) {
  int finger = 0;
  std::string action;
  Vec2 at{0};
  if (!(words >> finger >> action >> at.x >> at.y)) return false;
  InputEvent::Kind kind = action == "down"   ? InputEvent::Kind::FingerDown
                          : action == "move" ? InputEvent::Kind::FingerMove
                          : action == "up"   ? InputEvent::Kind::FingerUp
                                             : InputEvent::Kind::Quit;
  if (kind == InputEvent::Kind::Quit) {
    std::fprintf(stderr, "touch: say FINGER down|move|up X Y (pixels from the bottom left)\n");
    return false;
  }
  driver.Touch(finger, kind, at);
  driver.Step();
  return true;
}

namespace {

bool Shows(const char* name) {
  SceneObject* o = SceneObject::Find(name);
  return o && o->ActiveInHierarchy();
}

SceneObject* MainCamera() { return SceneObject::FindWithTag("MainCamera"); }

bool Look(const Viewpoint& view) {
  SceneObject* camera = MainCamera();
  if (!camera) return false;
  camera->transform.SetPosition(view.position);
  camera->transform.LookAt(view.target);
  return true;
}

}  // namespace

void AnswerWhatCameUp(GameDriver& driver, float patience) {
  // Each holder with the button that answers it; "" for what goes by itself.
  const std::pair<const char*, const char*> holders[] = {
      {"FullScreenAd", "Close"},          {"AdBreakNotice", ""},           {"AdLoadingPanel", ""},
      {"AdBreakPanel", "ContinueButton"}, {"ThankYouPanel", "CloseButton"}, {"RateUsBG", "LaterButton"},
      {"YesNoContent", "NoButton"}};
  for (float waited = 0; waited < patience;) {
    const std::pair<const char*, const char*>* up = nullptr;
    for (const auto& h : holders)
      if (!up && Shows(h.first)) up = &h;
    if (!up) return;
    if (*up->second && driver.Tap(up->second)) {
      driver.Step(2);
      waited += 0.05f;
      continue;
    }
    driver.Wait(0.25f);  // a notice or a panel on its way in
    waited += 0.25f;
  }
  std::fprintf(stderr, "tour: the screen stayed held for %.0f s\n", patience);
}

std::function<void(const char*)> PlaytestRunner::ShotsInto(const std::string& dir, std::string prefix, bool& ok) {
  return [this, dir, prefix = std::move(prefix), &ok](const char* name) {
    std::string path = (std::filesystem::path(dir) / (prefix + name + ".png")).string();
    if (driver.Shot(path))
      std::printf("%s\n", path.c_str());
    else
      ok = false;
  };
}

Player* PlaytestRunner::EnterGame() {
  SceneManager::Load("Game");
  driver.Wait(1.5f);
  // A full-screen ad placeholder shown on coming back closes with Escape, as a player closes it.
  if (Ui* ui = Ui::Current(); ui && ui->FindWidget("PauseButton") && !ui->FindWidget("PauseButton")->reachable) {
    Press(driver, Key::Escape);
    driver.Wait(0.5f);
  }
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  Player* hero = interactions ? interactions->CurrentPlayer() : nullptr;
  if (!hero) std::fprintf(stderr, "tour: the game has no hero\n");
  return hero;
}

bool PlaytestRunner::Go(std::istringstream& words) {
  std::string name;
  if (!(words >> name)) return false;
  for (const Viewpoint& view : CityViewpoints()) {
    if (view.name != name) continue;
    if (SceneObject* player = SceneObject::FindWithTag("Player")) {
      player->transform.SetPosition(view.target);
      return true;
    }
    return Look(view);
  }
  // Else beside a named object of the city (a vehicle's spot, say), once its sector has come in.
  SceneObject* player = SceneObject::FindWithTag("Player");
  if (SceneObject* target = player ? SceneObject::Find(name, true) : nullptr) {
    std::string where;
    words >> where;
    // Beside the spot rather than on it: a respawner puts nothing out where someone stands.
    player->transform.SetPosition(target->transform.Position() + Vec3(where == "door" ? -7.0f : 0.0f, 0.3f, 0));
    driver.Wait(1.5f);
    // "door": at the driver's door of the vehicle standing there (the spot's own, once its sector is in).
    if (where == "door") {
      DrivableVehicle* vehicle = nullptr;
      for (float waited = 0; !vehicle && waited < 8; waited += 0.5f) {
        float nearest = 6;
        for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>()) {
          float d = Distance(v->GetTransform().Position(), target->transform.Position());
          if (v->Owner().ActiveInHierarchy() && d < nearest && !v->VehiclePoints.EnterFromPositions.empty()) {
            nearest = d;
            vehicle = v;
          }
        }
        if (!vehicle) driver.Wait(0.5f);
      }
      SceneObject* door = vehicle ? vehicle->VehiclePoints.EnterFromPositions.front().Get() : nullptr;
      if (!door) {
        std::fprintf(stderr, "go: no vehicle with a door at \"%s\"\n", name.c_str());
        return false;
      }
      player->transform.SetPosition(door->transform.Position() + Vec3(0, 0.3f, 0));
      return true;
    }
    float side = where.empty() ? 3 : std::strtof(where.c_str(), nullptr);
    player->transform.SetPosition(target->transform.Position() + Vec3(side, 0.3f, 0));
    return true;
  }
  std::string known;
  for (const Viewpoint& view : CityViewpoints()) known += " " + view.name;
  std::fprintf(stderr, "unknown place \"%s\"; known:%s\n", name.c_str(), known.c_str());
  return false;
}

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
  auto tap = [&](const char* what) {
    closeAd();
    std::string why;
    if (driver.Tap(what, &why)) return true;
    std::fprintf(stderr, "tour: cannot tap %s: %s\n", what, why.c_str());
    ok = false;
    return false;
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
    driver.WaitUntil([] { return SceneObject::Find("RemoveAdsButton") != nullptr; }, 12);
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
  // The start hint that shows a new player where the money is, over the small map; the tour plays with the hints
  // turned off, so it is brought up by hand and put away again.
  if (TrainingManager* hints = TrainingManager::Instance()) {
    SceneObject* jobs = SceneObject::Find("JobsTraining");
    if (!jobs) {
      for (const Ref<TrainingBase>& t : hints->StartTrainings)
        if (t && t->TrainingName == "JobsTraining") jobs = &t->Owner();
    }
    if (TrainingBase* hint = jobs ? jobs->Get<TrainingBase>() : nullptr) {
      hints->SetTrainingStatus(true);
      hints->StartTraining(*hint);
      driver.Step(3);
      shot("hint_jobs");
      hints->CompleteThisTraining();
      hints->SetTrainingStatus(false);
      driver.Step(2);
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
  // Everything the HUD can show at once: a wanted hero high up in a kill chain, picking up money.
  if (ComboManager* combos = ComboManager::Instance(); combos && DangerIndicator::Instance()) {
    FactionsManager::Instance().CopRelationSlider.Value = 3;
    combos->UpdateComboMeter(3, "Knife", false);
    DangerIndicator::Instance()->Activate("You are too hight. \u0421ome down!");
    for (const char* amount : {"250", "120", "75"}) {
      InGameLogManager::Instance().RegisterNewMessage(MessageType::Money, amount);
      driver.Wait(0.6f);
    }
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
  if (UIGame* hud = UIGame::Instance()) {
    hud->Complete(true, 2);
    driver.Step(3);
    shot("level_complete");
  }
  // The ads' debug scene: the harness's buttons, with the MREC it shows.
  SceneManager::Load("AdsTest");
  driver.Wait(2);
  if (tap("Show MREC")) {
    driver.Wait(1);
    shot("ads_test");
    tap("Hide MREC");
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
    // An interstitial waits out the capping after the rewarded ad (a minute with the shipped values), undrawn.
    driver.App().SetDrawing(false);
    driver.WaitUntil(
        [] {
          AdController* ads = AdController::InstanceIfAny();
          return !ads || (ads->IsInterTimeComplete() && ads->IsInterstitialAdAvailable());
        },
        90);
    driver.App().SetDrawing(true);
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

bool PlaytestRunner::RunTour(const std::string& dir, const std::string& section) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) {
    std::fprintf(stderr, "cannot create %s: %s\n", dir.c_str(), ec.message().c_str());
    return false;
  }
  auto city = [&](const std::string& d) {
    // The city's pictures show the city: the ad spaces that the screens left up are put away.
    AdsManager::HideBanner();
    AdsManager::HideMrec();
    SceneManager::Load("CityTour");
    driver.Step(2);
    bool fine = true;
    for (const Viewpoint& view : CityViewpoints()) {
      if (!Look(view)) return false;
      driver.Step(2);
      std::string path = (std::filesystem::path(d) / ("city_" + view.name + ".png")).string();
      if (!driver.Shot(path)) {
        fine = false;
        continue;
      }
      std::printf("%s\n", path.c_str());
    }
    return fine;
  };
  const std::pair<const char*, std::function<bool(const std::string&)>> sections[] = {
      {"screens", [&](const std::string& d) { return RunScreens(d); }},
      {"shop", [&](const std::string& d) { return RunShop(d); }},
      {"city", city},
      {"lineups", [&](const std::string& d) { return RunLineUps(d); }},
      {"combat", [&](const std::string& d) { return RunCombat(d); }},
      {"population", [&](const std::string& d) { return RunPopulation(d); }},
      {"streets", [&](const std::string& d) { return RunStreets(d); }},
      {"vehicles", [&](const std::string& d) { return RunVehicles(d); }},
      {"player", [&](const std::string& d) { return RunPlayer(d); }},
      {"missions", [&](const std::string& d) { return RunMissions(d); }},
      {"camera_city", [&](const std::string& d) { return RunCameraCity(d); }},
      {"camera_demo", [&](const std::string& d) { return RunCameraDemo(d); }},
  };
  bool ok = true, known = section.empty();
  for (const auto& [name, run] : sections) {
    if (!section.empty() && section != name) continue;
    known = true;
    ok = run(dir) && ok;
  }
  if (!known) std::fprintf(stderr, "no tour section \"%s\"\n", section.c_str());
  return ok && known;
}

bool PlaytestRunner::RunCombat(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "combat_", ok);
  auto tap = [&](const std::string& what) {
    std::string why;
    if (driver.Tap(what, &why)) return true;
    std::fprintf(stderr, "tour: cannot tap %s: %s\n", what.c_str(), why.c_str());
    ok = false;
    return false;
  };
  SceneManager::Load("Game");
  driver.Wait(2);
  SceneObject* hero = SceneObject::Find("Hero");
  WeaponController* weapons = hero ? hero->Get<WeaponController>() : nullptr;
  if (!weapons) {
    std::fprintf(stderr, "tour: the game has no hero\n");
    return false;
  }
  auto pick = [&](int slot) {
    // A placeholder ad left over from the start-up road closes with Escape.
    if (Ui* ui = Ui::Current(); ui && ui->FindWidget("FullScreenAd") && ui->FindWidget("FullScreenAd")->reachable) {
      Press(driver, Key::Escape);
      driver.Wait(0.5f);
    }
    Weapon* wanted = weapons->WeaponSet.Slots[static_cast<size_t>(slot)].WeaponInstance.Get();
    auto alert = [] {
      Ui* ui = Ui::Current();
      auto w = ui ? ui->FindWidget("OK") : std::nullopt;
      return w && w->reachable;
    };
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (!tap("WeaponButton")) return false;
      driver.Step(3);
      if (slot == hero::kLoanSlots[0] && attempt == 0) shot("wheel");
      if (!tap("WeaponSlot" + std::to_string(slot))) return false;
      // A loaned gun plays its video first; when none has loaded yet, the player closes the notice and tries again.
      auto held = [&] { return wanted && weapons->CurrentWeapon() == wanted && Time::Scale() > 0; };
      if (driver.WaitUntil([&] { return held() || alert(); }, 12) && held()) return true;
      if (!alert() || !driver.Tap("OK")) return false;
      driver.Wait(3);
      if (Ui* ui = Ui::Current(); ui && ui->FindWidget("CloseWheel") && ui->FindWidget("CloseWheel")->reachable) {
        driver.Tap("CloseWheel");
        driver.Step(3);
      }
    }
    return false;
  };
  // The thumb on the fire button, held.
  Vec2 fireAt{0};
  auto fire = [&](float seconds) {
    Ui* ui = Ui::Current();
    auto w = ui ? ui->FindWidget("Fire") : std::nullopt;
    if (!w || !w->reachable) return;
    fireAt = w->center;
    driver.Touch(0, InputEvent::Kind::FingerDown, fireAt);
    driver.Wait(seconds);
  };
  auto release = [&] {
    if (fireAt == Vec2(0)) return;
    driver.Touch(0, InputEvent::Kind::FingerUp, fireAt);
    driver.Step(2);
  };
  // The minigun from its loan slot (one video), held up and, where the fire button can be reached, spun and fired.
  if (pick(hero::kLoanSlots[0])) {
    fire(2.2f);
    shot("minigun");
    release();
  }
  driver.Wait(1);
  // The phone's delivery.
  if (tap("PhoneButton")) {
    driver.Step(2);
    shot("phone");
    // The phone in his hand, seen from the front: he turns to face the view for a moment.
    if (SceneObject* cam = SceneObject::FindWithTag("MainCamera")) {
      Quat facing = hero->transform.Rotation();
      Vec3 toView = cam->transform.Position() - hero->transform.Position();
      toView.y = 0;
      if (Length(toView) > 0.1f) {
        hero->transform.SetRotation(LookRotation(Normalize(toView)));
        driver.Wait(0.5f);
        shot("phone_in_hand");
        hero->transform.SetRotation(facing);
        driver.Step(2);
      }
    }
    GameManager* hub = GameManager::Instance();
    const std::string code = hub && hub->cheatManager.size() > 10 ? hub->cheatManager[10].vehicleCode : "";
    if (tap("KeypadApp") && !code.empty()) {
      for (char d : code) {
        tap(std::string("Key") + d);
        driver.Step(1);
      }
      tap("CallButton");
      driver.Wait(3.4f);
      shot("phone_delivery");
    }
  }
  driver.Wait(1);
  // A gun stand, and its offer once the hero walks in.
  if (SceneObject* stand = SceneObject::Find("GunStandPark"); stand && stand->ActiveSelf()) {
    Vec3 at = stand->transform.Position();
    if (auto* interactions = PlayerInteractionsManager::Instance())
      // A little off the stand's line, so the hero does not hide it.
      interactions->TeleportPlayerToPosition(at - Vec3(4, 0, 1.2f), LookRotation(Normalize(Vec3(4, 0, 1.2f)), kVec3Up));
    driver.Wait(1.5f);
    shot("gun_stand");
    WalkTo(
        driver, *hero, [&] { return at; }, [] { return Time::Scale() == 0; }, 5);
    driver.Step(2);
    shot("gun_stand_offer");
    tap("LeaveGunButton");
  }
  // A rocket at a parked car: the launcher goes into the heavy slot as a purchase leaves it, then the game is
  // entered again with it.
  PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(4), content::item_ids::kLauncher);
  PlayerStoreProfile::SaveLoadout();
  SceneManager::Load("Game");
  driver.Wait(2);
  hero = SceneObject::Find("Hero");
  weapons = hero ? hero->Get<WeaponController>() : nullptr;
  DrivableCar* parked = nullptr;
  for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>())
    if (!parked && c->Owner().ActiveInHierarchy() && !c->CurrentDriver && !c->Owner().GetInChildren<TrafficDriver>() &&
        c->Owner().name.find("Police") == std::string::npos)
      parked = c;
  auto* interactions = PlayerInteractionsManager::Instance();
  if (!weapons || !parked || !interactions || !pick(4)) {
    std::fprintf(stderr, "tour: no launcher or no parked car\n");
    return false;
  }
  // Fourteen metres off the car along the street (clear of the blast), facing it: the view's line drops onto the
  // road short of it, so a finger on the look pad lifts it a little onto the car, where a shouldered launcher's
  // round goes.
  const Transform& car = parked->Owner().transform;
  const Vec3 at = car.Position() - car.Forward() * 14.0f;
  interactions->TeleportPlayerToPosition(at, LookRotation(car.Forward(), kVec3Up));
  driver.Wait(1.5f);
  const Vec2 pad(900, 420);
  driver.Touch(1, InputEvent::Kind::FingerDown, pad);
  driver.Step();
  for (int i = 1; i <= 6; ++i) {
    driver.Touch(1, InputEvent::Kind::FingerMove, pad + Vec2(0, 3.0f * float(i)));
    driver.Step();
  }
  driver.Touch(1, InputEvent::Kind::FingerUp, pad + Vec2(0, 18));
  driver.Wait(0.3f);
  shot("rocket_aim");
  fire(0.4f);
  release();
  driver.Wait(0.3f);
  shot("rocket_blast");
  driver.Wait(0.5f);
  shot("rocket_after");
  return ok;
}

bool PlaytestRunner::RunVehicles(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "vehicles_", ok);
  SceneManager::Load("Game");
  driver.Wait(1.5f);
  SceneObject* hero = SceneObject::Find("Hero");
  SceneObject* spot = SceneObject::Find("MechBigfootSpot", true);
  if (hero && spot) {
    // The mechs come out with the yard's sector.
    hero->transform.SetPosition(spot->transform.Position() + Vec3(20, 0.3f, 5));
    driver.Wait(1);
  }
  SceneObject* bigfoot = nullptr;
  for (DrivableMech* m : SceneObject::FindAllOfType<DrivableMech>())
    if (m->carName == "MechBigfoot" && m->Owner().ActiveInHierarchy()) bigfoot = &m->Owner();
  if (!hero || !bigfoot) {
    std::fprintf(stderr, "tour: no hero or no mech in the game\n");
    return false;
  }
  // Off a vehicle and on foot again before he is taken anywhere else.
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  auto getOff = [&] {
    auto off = [&] { return interactions && !interactions->inVehicle && !hero->transform.Parent(); };
    // A mech still on the move may not let its rider off at the first press: he asks again once it stands.
    for (int attempt = 0; attempt < 3 && !off(); ++attempt) {
      Press(driver, Key::F);
      driver.WaitUntil(off, 4);
    }
    if (!off()) std::fprintf(stderr, "tour: the hero cannot get off\n");
    driver.Wait(1);
  };
  // Looking back west at the row of mechs from the yard's east side.
  Vec3 yard = bigfoot->transform.Position();
  hero->transform.SetPositionAndRotation(yard + Vec3(20, 0.3f, 5), QuatFromEuler(Vec3(0, -100, 0)));
  driver.Wait(1);
  // Swing the view round to face the row, as a finger on the look pad would.
  Vec2 from(900, 420);
  driver.Touch(1, InputEvent::Kind::FingerDown, from);
  driver.Step();
  for (int i = 1; i <= 20; ++i) {
    driver.Touch(1, InputEvent::Kind::FingerMove, from + Vec2(-26.0f * float(i), 0));
    driver.Step();
  }
  driver.Touch(1, InputEvent::Kind::FingerUp, from + Vec2(-520, 0));
  driver.Wait(0.5f);
  shot("mech_yard");
  // Aboard the Bigfoot, a few steps on.
  hero->transform.SetPositionAndRotation(yard - bigfoot->transform.Forward() * -3.2f + bigfoot->transform.Right() * 2.0f +
                                             Vec3(0, 0.2f, 0),
                                         QuatFromEuler(Vec3(0, 90, 0)));
  driver.Wait(0.5f);
  Press(driver, Key::F);
  driver.Wait(2.5f);
  Hold(driver, Key::W, 2);
  shot("mech_walk");
  getOff();
  // The rail train, seen from the platform, then from its cab.
  if (SceneObject* train = SceneObject::Find("RailTrain", true)) {
    Transform& t = train->transform;
    hero->transform.SetPosition(t.Position() - t.Right() * 3.4f - t.Forward() * 4.7f + Vec3(0, 0.3f, 0));
    driver.Wait(1.5f);
    shot("train_offer");
    Press(driver, Key::F);
    driver.Wait(2);
    Press(driver, Key::W);
    driver.Wait(4);
    shot("train_ride");
    getOff();
  }
  // The park's motorbike with its rider's hands on the grips, seen from the side, then the tank smoking.
  auto parked = [](const char* spotName, VehicleType kind) -> SceneObject* {
    SceneObject* spot = SceneObject::Find(spotName, true);
    SceneObject* best = nullptr;
    float nearest = 8;
    for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>()) {
      if (!spot || v->GetVehicleType() != kind || !v->Owner().ActiveInHierarchy()) continue;
      float d = Distance(v->GetTransform().Position(), spot->transform.Position());
      if (d < nearest) nearest = d, best = &v->Owner();
    }
    return best;
  };
  auto board = [&](const char* spotName, VehicleType kind, float side) -> SceneObject* {
    if (SceneObject* spot = SceneObject::Find(spotName, true)) {
      hero->transform.SetPosition(spot->transform.Position() + Vec3(0, 0.3f, 0));
      driver.Wait(1.5f);  // the park's sector comes in
    }
    SceneObject* v = parked(spotName, kind);
    if (!v) return nullptr;
    hero->transform.SetPosition(v->transform.Position() - v->transform.Right() * side - Vec3(0, 0.2f, 0));
    driver.Wait(0.5f);  // the offer moves on from a vehicle standing beside it
    driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3);
    Press(driver, Key::F);
    if (!driver.WaitUntil([&] { return interactions && interactions->inVehicle; }, 4))
      std::fprintf(stderr, "tour: the hero did not board at %s\n", spotName);
    driver.Wait(2.5f);
    return v;
  };
  auto swingView = [&](float pixels) {
    Vec2 from(900, 420);
    driver.Touch(1, InputEvent::Kind::FingerDown, from);
    driver.Step();
    for (int i = 1; i <= 10; ++i) {
      driver.Touch(1, InputEvent::Kind::FingerMove, from + Vec2(pixels * float(i) / 10, 0));
      driver.Step();
    }
    driver.Touch(1, InputEvent::Kind::FingerUp, from + Vec2(pixels, 0));
    driver.Wait(0.5f);
  };
  if (board("MotorbikeSpot", VehicleType::Motorbike, 1.6f)) {
    Hold(driver, Key::W, 1.2f);
    Hold(driver, Key::S, 1.2f);
    swingView(-260);
    shot("moto_rider");
    driver.Wait(1);
    getOff();
  }
  if (board("TankSpot", VehicleType::Tank, 2.8f)) {
    Hold(driver, Key::W, 1.5f);
    driver.Wait(1);
    shot("tank_smoke");
    driver.Wait(1);
    getOff();
  }
  // The helicopter's cabin door swinging open as the pilot climbs in.
  if (SceneObject* pad = SceneObject::Find("HelicopterSpot", true)) {
    hero->transform.SetPosition(pad->transform.Position() + Vec3(-7, 0.3f, 0));
    driver.Wait(1.5f);  // the park's sector comes in
    if (SceneObject* heli = parked("HelicopterSpot", VehicleType::Copter)) {
      Transform& h = heli->transform;
      hero->transform.SetPosition(h.Position() - h.Right() * 2.4f + h.Forward() * 0.6f + Vec3(0, 0.1f, 0));
      driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3);
      Press(driver, Key::F);
      driver.Wait(0.5f);
      shot("heli_cabin_door");
      driver.Wait(5.5f);
      getOff();
      driver.Wait(2.5f);
    }
  }
  // The bus, called up by phone at the bus shelter, where it stands along the road beside the stop; then driven
  // off up the avenue.
  if (GameManager* hub = GameManager::Instance()) {
    const auto& row = hub->cheatManager[static_cast<size_t>(PhoneCallCheatsManager::SpawnVehicleType::Bus)];
    if (interactions && !row.vehicleCode.empty()) {
      // The timed break is let come first, undrawn, and answered, so that it falls on no call.
      driver.App().SetDrawing(false);
      driver.WaitUntil([] { return Shows("AdLoadingPanel") || Shows("AdBreakPanel"); },
                       float(QuorvRemoteConfig::Inter_timer_ad) + 5);
      AnswerWhatCameUp(driver);
      driver.App().SetDrawing(true);
      // In the road before the stop, facing up the avenue: the bus comes out ahead of him, clear of its roof.
      Vec3 stand(55, hero->transform.Position().y, -30);
      if (SceneObject* stop = SceneObject::Find("BusShelter"))
        stand = Vec3(stop->transform.Position().x + 4.5f, hero->transform.Position().y, stop->transform.Position().z - 9);
      interactions->TeleportPlayerToPosition(stand, LookRotation(Vec3(0, 0, 1)));
      driver.Wait(1);
      std::vector<std::string> taps = {"PhoneButton", "KeypadApp"};
      for (char d : row.vehicleCode) taps.push_back(std::string("Key") + d);
      taps.push_back("CallButton");
      for (const std::string& t : taps) {
        driver.Tap(t);
        driver.Step(2);
      }
      driver.Wait(4.5f);
      shot("bus_called");
      if (driver.WaitUntil([] { return Shows("GetInVehicle"); }, 3)) {
        Press(driver, Key::F);
        driver.WaitUntil([&] { return interactions->sitInVehicle; }, 12);
        driver.Wait(1);
        Hold(driver, Key::W, 3);
        shot("bus_driven");
        driver.SetKey(Key::S, true);
        driver.Wait(3);
        driver.SetKey(Key::S, false);
        getOff();
      } else {
        std::fprintf(stderr, "tour: the bus was not offered\n");
      }
    }
  }
  // In the robot suit from the shop, on the park's open lawn: standing, halfway through the fold, driven as a car and
  // standing again. The timed ad break is let come first and answered as a player would, so that the next one falls
  // after these pictures; the minute goes by undrawn.
  for (GameItemPlayerChanger* suit : SceneObject::FindAllOfType<GameItemPlayerChanger>()) {
    if (suit->ID != content::item_ids::kRobotSuit) continue;
    driver.App().SetDrawing(false);
    driver.WaitUntil([] { return Shows("AdLoadingPanel") || Shows("AdBreakPanel"); },
                     float(QuorvRemoteConfig::Inter_timer_ad) + 5);
    AnswerWhatCameUp(driver);
    driver.App().SetDrawing(true);
    // East of the helicopter's pad, clear of the tank and the motorbike, looking on east over the lawn.
    if (SceneObject* pad = SceneObject::Find("HelicopterSpot", true))
      hero->transform.SetPositionAndRotation(pad->transform.Position() + Vec3(12, 0.3f, -6),
                                             QuatFromEuler(Vec3(0, 90, 0)));
    ShopManager::Give(suit, true);
    ShopManager::Equip(suit, false);
    driver.Wait(1.5f);
    AnswerWhatCameUp(driver);
    Player* robot = PlayerManager::Instance() ? PlayerManager::Instance()->GetPlayer() : nullptr;
    Transformer* transformer = robot ? robot->Owner().Get<Transformer>() : nullptr;
    if (!transformer) {
      std::fprintf(stderr, "tour: the robot suit did not make the hero the robot\n");
      return false;
    }
    // The look pad turns the view a little at a time until it looks east, away from the pad and its board.
    auto eastward = [] {
      SceneObject* camera = MainCamera();
      if (!camera) return 1.0f;
      Vec3 f = camera->transform.Forward();
      f.y = 0;
      return Length(f) > 1e-3f ? Normalize(f).x : 1.0f;
    };
    for (int tries = 0, step = 60; tries < 30 && eastward() < 0.97f; ++tries) {
      const float before = eastward();
      swingView(float(step));
      if (eastward() < before) step = -step;
    }
    Hold(driver, Key::W, 1.2f);  // a few steps away from the view
    driver.Wait(0.8f);
    shot("robot_suit");
    Press(driver, Key::T);
    driver.Wait(transformer->timeToTPose + transformer->timeToTransformation * 0.5f);
    shot("robot_folding");
    driver.WaitUntil([&] { return interactions && interactions->inVehicle && !transformer->transformating; }, 5);
    Hold(driver, Key::W, 2.5f);
    shot("robot_car");
    driver.SetKey(Key::S, true);
    driver.WaitUntil([&] {
      DrivableVehicle* car = transformer->car ? transformer->car->Get<DrivableVehicle>() : nullptr;
      return !car || !car->MainRigidbody() || Length(car->MainRigidbody()->Velocity()) < 1;
    }, 4);
    driver.SetKey(Key::S, false);
    driver.Wait(1.2f);
    Press(driver, Key::T);
    driver.Wait(transformer->timeToTransformation * 0.5f);
    shot("robot_unfolding");
    driver.WaitUntil([&] { return !transformer->transformating; }, 5);
    Hold(driver, Key::W, 1.2f);
    driver.Wait(0.5f);
    shot("robot_stands");
    break;
  }
  return ok;
}

bool PlaytestRunner::RunShop(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "shop_", ok);
  auto tap = [&](const char* what) {
    std::string why;
    if (driver.Tap(what, &why)) {
      driver.Step(2);
      return true;
    }
    std::fprintf(stderr, "tour: cannot tap %s: %s\n", what, why.c_str());
    ok = false;
    return false;
  };
  // The menu's wardrobe first (consent was given on an earlier launch).
  Preferences::SetInt("POLICY_ACCEPTED", 1);
  SceneManager::Load("Menu");
  driver.Step(3);
  if (Ui* ui = Ui::Current(); ui && ui->FindWidget("WardrobeButton") && !ui->FindWidget("WardrobeButton")->reachable) {
    Press(driver, Key::Escape);
    driver.Wait(0.5f);
  }
  if (tap("WardrobeButton")) {
    driver.Wait(0.5f);
    shot("wardrobe");
    tap("WearShirt");
    tap("NextPiece");
    tap("NextPiece");
    driver.Wait(0.3f);
    shot("wardrobe_shirt");
    tap("OutfitOverview");
    tap("WardrobeDone");
  }
  if (tap("CoinsStoreButton")) {
    tap("GetCoins2");
    shot("coins_store");
    tap("CloseCoinsStore");
  }
  SceneManager::Load("Game");
  driver.Step(3);
  PlayerInfoManager::SetMoney(5000);  // a good while of street fights
  // A full-screen ad placeholder of the start-up road closes with Escape.
  if (Ui* ui = Ui::Current(); ui && ui->FindWidget("ShopButton") && !ui->FindWidget("ShopButton")->reachable) {
    Press(driver, Key::Escape);
    driver.Wait(0.5f);
  }
  if (!tap("ShopButton")) return false;
  driver.Wait(1);
  // Every tab in turn; a tab opens on its first entry.
  tap("Weapons");
  tap("Pistol");
  driver.Wait(1.5f);
  shot("weapons");
  tap("Ammo");
  driver.Wait(1.5f);
  shot("ammo");
  tap("Money");
  driver.Wait(1.5f);
  shot("money");
  tap("Packs");
  driver.Wait(1.5f);
  shot("packs");
  // The jacket and the cap go on the dummy, then on the hero.
  tap("Clothes");
  driver.Wait(1.5f);
  shot("clothes");
  tap("BuyButton");
  tap("Hats");
  tap("Beanie");
  driver.Wait(1.5f);
  shot("hats");
  tap("Powers");
  driver.Wait(1.5f);
  shot("powers");
  tap("BuyButton");
  tap("EquipButton");
  driver.Wait(0.5f);
  shot("power_slots");
  tap("ActiveSlot1");
  tap("Cars");
  tap("Taxi");
  driver.Wait(2);
  shot("cars");
  tap("OutfitButton");
  driver.Wait(0.5f);
  shot("outfit");
  tap("CloseOutfitDialog");
  tap("Boosts");
  driver.Wait(1.5f);
  shot("boosts");
  // A minute as a soldier; the robot's two minutes would still hold at the booth.
  tap("Soldier Suit");
  tap("BuyButton");
  tap("EquipButton");
  tap("CloseShopButton");
  driver.Wait(2.5f);
  shot("power_up_hud");
  // The stand-in's minute is over when the hero is back: then his outfit buttons from the pause card. The minute
  // goes by undrawn.
  driver.App().SetDrawing(false);
  driver.Wait(62);
  driver.App().SetDrawing(true);
  // A rate prompt, an ad break or an offer may have come up meanwhile: answer it as a player would.
  AnswerWhatCameUp(driver);
  if (tap("PauseButton") && tap("PauseOutfitButton")) {
    tap("NextCap");
    tap("NextBag");
    shot("outfit_buttons");
    tap("OutfitBack");
    tap("ResumeButton");
  }
  // Across the street to the weapon booth.
  SceneObject* hero = SceneObject::FindWithTag("Player");
  SceneObject* booth = SceneObject::Find("BoothFront");
  if (hero && booth) {
    Vec3 spot = booth->transform.Position();
    Ui* ui = Ui::Current();
    auto offered = [ui] { return ui && ui->FindWidget("BoothBuy") && ui->FindWidget("BoothBuy")->reachable; };
    if (WalkTo(
            driver, *hero, [spot] { return spot; }, offered, 20)) {
      driver.Wait(2);
      shot("weapon_booth");
      tap("BoothLeave");
    } else {
      std::fprintf(stderr, "tour: the hero did not reach the weapon booth\n");
      ok = false;
    }
  }
  return ok;
}

bool PlaytestRunner::RunCameraDemo(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "camera_", ok);
  auto tap = [&](const char* what) {
    std::string why;
    if (driver.Tap(what, &why)) return true;
    std::fprintf(stderr, "tour: cannot tap %s: %s\n", what, why.c_str());
    ok = false;
    return false;
  };
  // The camera demo: its menus, the swipe inset and each kind of view.
  SceneManager::Load("CameraDemo");
  driver.Wait(1.5f);
  // A full-screen ad placeholder left over from the start-up road closes with Escape.
  if (Ui* ui = Ui::Current(); ui && ui->FindWidget("ModeRTS") && !ui->FindWidget("ModeRTS")->reachable) {
    Press(driver, Key::Escape);
    driver.Wait(0.5f);
  }
  shot("demo");
  // The debug windows carry the tuning window of the view in use.
  Press(driver, Key::F1);
  driver.Wait(0.3f);
  shot("demo_tuning");
  Press(driver, Key::F1);
  // The views' debug aids: the look-at marker, and the dead zone's ring once one is set.
  if (tap("DebugMarks")) {
    CameraManager* rig = CameraManager::Instance();
    Config* set = rig ? rig->GetCameraModeByType(Modes::Type::ThirdPerson).Configuration() : nullptr;
    if (set) set->SetVector2("Default", "DeadZone", Vec2(1.5f, 1));
    driver.Wait(0.5f);
    shot("demo_marks");
    if (set) set->SetVector2("Default", "DeadZone", Vec2(0));
    tap("DebugMarks");
  }
  for (const char* mode : {"RTS", "Orbit", "FPS", "Dead"}) {
    if (!tap((std::string("Mode") + mode).c_str())) continue;
    driver.Wait(1.5f);
    std::string name = std::string("demo_") + mode;
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    shot(name.c_str());
  }
  // Standing in the square's camera volume, the view eases out to its wider distance.
  tap("ModeThirdPerson");
  SceneObject* hero = SceneObject::Find("Hero");
  SceneObject* volume = SceneObject::Find("WideViewSquare");
  if (hero && volume) {
    Vec3 v = volume->transform.Position();
    hero->transform.SetPosition({v.x, 0.05f, v.z});
    driver.Wait(2);
    shot("volume_square");
  } else {
    std::fprintf(stderr, "tour: the demo has no hero or no square volume\n");
    ok = false;
  }
  return ok;
}

bool PlaytestRunner::RunCameraCity(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "camera_city_", ok);
  Player* hero = EnterGame();
  if (!hero) return false;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  const CityPlan& plan = SharedCityPlan();
  const Vec3 start = hero->GetTransform().Position();
  auto standAt = [&](Vec2 at, float yaw) {
    interactions->TeleportPlayerToPosition(Vec3(at.x, CityPlan::kKerbHeight + 0.2f, at.y),
                                           QuatFromEuler(Vec3(0, yaw, 0)));
    driver.Wait(2.5f);
  };
  auto nearest = [&](auto&& candidates) {
    std::optional<Vec2> best;
    for (Vec2 c : candidates)
      if (!best || glm::length(c - Vec2(start.x, start.z)) < glm::length(*best - Vec2(start.x, start.z))) best = c;
    return best;
  };
  // Back to a façade: the view closes in over his shoulder.
  std::vector<Vec2> walls, passages, trees;
  for (const Lot& lot : plan.lots) {
    if (lot.height >= 6 && lot.area.Size().y >= 10) walls.push_back({lot.area.max.x + 1.2f, lot.area.Center().y});
    // A passage: two buildings side by side with a gap of a few metres between them.
    for (const Lot& other : plan.lots) {
      float gap = other.area.min.x - lot.area.max.x;
      float low = std::max(lot.area.min.y, other.area.min.y), high = std::min(lot.area.max.y, other.area.max.y);
      if (gap > 2.5f && gap < 7 && high - low > 12 && lot.height >= 6 && other.height >= 6)
        passages.push_back({lot.area.max.x + gap * 0.5f, (low + high) * 0.5f - 2});
    }
  }
  // Where the view stands from the hero, on the ground: the tree goes on that line, two metres behind him.
  Vec2 back{-1, 0};
  if (SceneObject* cam = SceneObject::FindWithTag("MainCamera")) {
    Vec3 rel = cam->transform.Position() - start;
    if (glm::length(Vec2(rel.x, rel.z)) > 0.5f) back = glm::normalize(Vec2(rel.x, rel.z));
  }
  for (const Prop& p : plan.props)
    if (p.kind == PropKind::Tree) trees.push_back(p.position - back * 2.0f);
  if (auto at = nearest(walls)) {
    standAt(*at, 90);
    shot("wall");
  }
  if (auto at = nearest(passages)) {
    standAt(*at, 0);
    driver.SetKey(Key::W, true);
    driver.Wait(0.5f);
    driver.SetKey(Key::W, false);
    driver.Wait(0.5f);
    shot("passage");
  } else {
    std::fprintf(stderr, "tour: no passage between buildings\n");
  }
  if (auto at = nearest(trees)) {
    standAt(*at, 90);
    shot("tree");
  }
  // Walking at the view once the player has turned it: he faces the camera, which holds its heading meanwhile.
  standAt(Vec2(start.x, start.z), 90);
  for (int i = 0; i < 10; ++i) {
    InputEvent look;
    look.kind = InputEvent::Kind::MouseMove;
    look.delta = Vec2(-8, 0);
    driver.App().GetInput()->Inject(look);
    driver.Step();
  }
  driver.SetKey(Key::S, true);
  driver.Wait(2.5f);
  shot("walking_at_the_view");
  driver.SetKey(Key::S, false);
  // At the wheel of the nearest parked car, pulling away.
  standAt(Vec2(start.x, start.z), 90);
  DrivableCar* car = nullptr;
  for (DrivableCar* c : SceneObject::FindAllOfType<DrivableCar>())
    if (!car || Distance(c->GetTransform().Position(), start) < Distance(car->GetTransform().Position(), start))
      car = c;
  bool drove = false;
  if (car) {
    Transform& c = car->GetTransform();
    Vec3 door = c.Position() - c.Right() * 2.6f + c.Forward() * 1.5f;
    interactions->TeleportPlayerToPosition(Vec3(door.x, CityPlan::kKerbHeight + 0.2f, door.z), c.Rotation());
    if (driver.WaitUntil([] { return Shows("GetInVehicle"); }, 4)) {
      Press(driver, Key::F);
      drove = driver.WaitUntil([&] { return interactions->sitInVehicle; }, 10);
    }
  }
  if (drove) {
    driver.SetKey(Key::W, true);
    driver.Wait(2.5f);
    driver.SetKey(Key::W, false);
    shot("car");
    driver.SetKey(Key::S, true);
    driver.Wait(1.5f);
    driver.SetKey(Key::S, false);
    driver.WaitUntil([] { return Shows("GetOutVehicle"); }, 6);
    Press(driver, Key::F);
    driver.WaitUntil([&] { return !interactions->inVehicle; }, 4);
  } else {
    std::fprintf(stderr, "tour: no car to drive near the spawn\n");
  }
  // In flight over the street, on the flight controls.
  if (AnimationController* motor = hero->Owner().Get<AnimationController>()) {
    motor->UseSuperFly = true;
    for (Ref<SceneObject>& b : motor->FlyInputs)
      if (SceneObject* o = b.Get()) o->SetActive(true);
    driver.Wait(1.5f);
    if (driver.Tap("Fly") && driver.WaitUntil([&] { return motor->IsSuperFlying; }, 2)) {
      driver.SetKey(Key::W, true);
      driver.Wait(2);
      driver.SetKey(Key::W, false);
      shot("flight");
      driver.Wait(1.2f);
      driver.Tap("Fly");
      driver.Wait(2);
    } else {
      std::fprintf(stderr, "tour: the hero did not take off\n");
    }
  }
  // Knocked down by a hard landing from a low roof: the view follows the tumbling body, not the hidden hero.
  standAt(Vec2(start.x, start.z), 90);
  hero->GetTransform().SetPosition(hero->GetTransform().Position() + Vec3(0, 7, 0));
  if (driver.WaitUntil([&] { return hero->CurrentRagdoll() != nullptr; }, 4)) {
    driver.Wait(0.6f);
    shot("knocked_down");
    driver.WaitUntil([&] { return hero->CurrentRagdoll() == nullptr; }, 15);
    driver.Wait(1);
  } else {
    std::fprintf(stderr, "tour: the hero was not knocked down by the landing\n");
  }
  return ok;
}

bool PlaytestRunner::RunPopulation(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "population_", ok);
  Player* hero = EnterGame();
  if (!hero) return false;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // The horse by the park, ridden at a gallop; it comes out into its paddock once the hero is near.
  DrivableAnimal* horse = nullptr;
  if (SceneObject* stall = SceneObject::Find("HorseSpot", true)) {
    hero->GetTransform().SetPosition(stall->transform.Position() + Vec3(-8, 0.3f, 0));
    driver.WaitUntil([] { return !SceneObject::FindAllOfType<DrivableAnimal>().empty(); }, 3);
  }
  for (DrivableAnimal* a : SceneObject::FindAllOfType<DrivableAnimal>()) horse = a;
  if (!horse) {
    std::fprintf(stderr, "tour: no horse by the park\n");
    return false;
  }
  Transform& h = horse->GetTransform();
  hero->GetTransform().SetPosition(h.Position() - h.Right() * 1.6f + Vec3(0, 0.3f, 0));
  driver.Wait(1.5f);
  Press(driver, Key::F);
  if (!driver.WaitUntil([&] { return interactions->inVehicle; }, 8)) {
    std::fprintf(stderr, "tour: the hero never got on the horse\n");
    return false;
  }
  // Round the tree ahead and away across the lawn.
  driver.SetKey(Key::W, true);
  Hold(driver, Key::A, 1.2f);
  driver.Wait(1.5f);
  driver.SetKey(Key::W, false);
  shot("horse");
  // Off again by the ride button, then down to the beach.
  driver.SetKey(Key::S, true);
  driver.Wait(2);
  driver.SetKey(Key::S, false);
  if (!driver.WaitUntil([] { return Ui::Current() && Ui::Current()->FindWidget("AnimalRideButton"); }, 4) ||
      !driver.Tap("AnimalRideButton") || !driver.WaitUntil([&] { return !interactions->inVehicle; }, 4)) {
    std::fprintf(stderr, "tour: the hero never got off the horse\n");
    return false;
  }
  driver.Wait(1.5f);
  // The beach shark, seen from the side as it comes for the hero and bites.
  SceneObject* spot = SceneObject::Find("BeachSharkSpot", true);
  if (spot) {
    hero->GetTransform().SetPosition(spot->transform.Position() + Vec3(30, 0.5f, 0));
    auto live = [] {
      for (SharkAttackManager* s : SceneObject::FindAllOfType<SharkAttackManager>())
        if (s->Owner().ActiveInHierarchy()) return s;
      return static_cast<SharkAttackManager*>(nullptr);
    };
    if (driver.WaitUntil([&] { return live() != nullptr; }, 10)) {
      SharkAttackManager* shark = live();
      const Vec3 view = ViewForward();
      const Vec3 side = Normalize(Vec3(view.z, 0, -view.x));
      hero->GetTransform().SetPosition(shark->GetTransform().Position() - side * 9.0f + Vec3(0, 0.5f, 0));
      driver.WaitUntil([&] { return shark->isDead; }, 10);
      driver.Wait(0.3f);
      shot("shark");
    } else {
      std::fprintf(stderr, "tour: no shark by the beach\n");
      ok = false;
    }
  }
  return ok;
}

bool PlaytestRunner::RunStreets(const std::string& dir) {
  bool ok = true;
  auto shot = ShotsInto(dir, "population_", ok);
  Player* hero = EnterGame();
  if (!hero) return false;
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // The streets once they have filled: the hero on the sidewalk behind a traffic car, looking down its road.
  TrafficManager* traffic = TrafficManager::TryInstance();
  auto trafficCar = [&]() -> DrivableVehicle* {
    if (traffic)
      for (const auto& v : traffic->spawnedVehicle)
        if (DrivableVehicle* car = v.Get(); car && car->Owner().GetInChildren<TrafficDriver>()) return car;
    return nullptr;
  };
  if (traffic && driver.WaitUntil([&] { return traffic->currentVehicleCount >= 3 && trafficCar(); }, 25)) {
    const Transform& car = trafficCar()->GetTransform();
    Vec3 ahead = car.Forward();
    ahead = Normalize(Vec3(ahead.x, 0, ahead.z));
    const Vec3 right(ahead.z, 0, -ahead.x);
    interactions->TeleportPlayerToPosition(car.Position() - ahead * 14.0f + right * 6.5f + Vec3(0, 0.3f, 0),
                                           LookRotation(ahead, kVec3Up));
    driver.Wait(1.5f);
    shot("streets");
  } else {
    std::fprintf(stderr, "tour: the streets never filled with cars\n");
    ok = false;
  }
  // The home car at the kerb of its narrow street: traffic goes round it over the centre line.
  GarageManager* garage = GarageManager::Instance();
  SceneObject* homeCar = garage && garage->MainRespawner ? garage->MainRespawner->GetControlledObject() : nullptr;
  if (traffic && homeCar) {
    const Vec3 bay = homeCar->transform.Position();
    interactions->TeleportPlayerToPosition(bay + Vec3(-11, 0.3f, 3), LookRotation(Normalize(Vec3(1, 0, -0.3f)), kVec3Up));
    auto goingRound = [&] {
      for (const auto& v : traffic->spawnedVehicle)
        if (DrivableVehicle* car = v.Get())
          if (TrafficDriver* d = car->Owner().GetInChildren<TrafficDriver>();
              d && d->line == TrafficDriver::kOverTheCentreLine && Distance(car->MainRigidbodyPosition(), bay) < 4)
            return true;
      return false;
    };
    if (driver.WaitUntil(goingRound, 120)) {
      shot("round_the_home_car");
    } else {
      std::fprintf(stderr, "tour: no car came round the home car\n");
      ok = false;
    }
  }
  if (!StreetFight(*hero, shot)) ok = false;
  if (!GangMemberRuns(*hero, shot)) ok = false;
  return ok;
}

bool PlaytestRunner::GangMemberRuns(Player& hero, const std::function<void(const char*)>& shot) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  auto walking = []() -> HumanoidStatusNPC* {
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
      const BaseNPC* shell = npc->Shell.Get();
      if (npc->Owner().ActiveInHierarchy() && !npc->Dead && npc->faction == Faction::Gang && shell &&
          shell->CurrentControllerType() == NPCControllerType::Pedestrian)
        return npc;
    }
    return nullptr;
  };
  // What would hold the game meanwhile is closed or tapped away, as a player would.
  auto clearHolds = [&] {
    if (Shows("FullScreenAd")) {
      Press(driver, Key::Escape);
      return;
    }
    for (const char* h : {"ContinueButton", "CompleteOkButton", "DialogPanel", "LaterButton"})
      if (Shows(h)) {
        driver.Tap(h);
        return;
      }
  };
  // Street corner after street corner across the island until a gang member walks by.
  const std::vector<RoadNode>& nodes = SharedCityPlan().nodes;
  HumanoidStatusNPC* found = nullptr;
  for (size_t k = 0; k < nodes.size() && !found; k += 5) {
    if (nodes[k].links.size() < 3) continue;
    interactions->TeleportPlayerToPosition(
        Vec3(nodes[k].position.x + 9, CityPlan::kKerbHeight + 0.2f, nodes[k].position.y + 9), kQuatIdentity);
    driver.WaitUntil([&] {
      clearHolds();
      return (found = walking()) != nullptr;
    }, 6);
  }
  if (!found) {
    std::fprintf(stderr, "tour: no gang member walks the streets\n");
    return false;
  }
  Ref<HumanoidStatusNPC> member(found);
  std::fprintf(stderr, "tour: a gang member walks at (%.0f, %.0f)\n", member->GetTransform().Position().x,
               member->GetTransform().Position().z);
  const float badly = 0.3f * member->Health.Max;
  hero.Immortal = true;
  // The hero put a few steps behind him.
  const Transform& him = member->GetTransform();
  interactions->TeleportPlayerToPosition(him.Position() - him.Forward() * 2.5f + Vec3(0, 0.2f, 0), him.Rotation());
  driver.Step(3);
  // Up to him and punching, the view on him, until he is badly hurt.
  bool punching = false;
  const double giveUp = Time::Now() + 40;
  for (int i = 0; Time::Now() < giveUp && member && !member->Dead && member->Health.Current > badly; ++i) {
    clearHolds();
    Vec3 d = member->GetTransform().Position() - hero.GetTransform().Position();
    d.y = 0;
    const bool close = Length(d) < 1.1f;
    if (close != punching) driver.SetKey(Key::X, punching = close);
    if (close) {
      if (i % 10 == 0) TurnView(driver, d);
      driver.Step();
      continue;
    }
    const Vec3 goal = member->GetTransform().Position();
    WalkTo(driver, hero.Owner(), [&] { return goal; },
           [&] { return !member || Distance(member->GetTransform().Position(), hero.GetTransform().Position()) < 0.9f; },
           0.25f, 0.3f);
  }
  driver.SetKey(Key::X, false);
  hero.Immortal = false;
  if (!member || member->Dead || member->Health.Current > badly) {
    std::fprintf(stderr, "tour: the gang member was never left badly hurt\n");
    return false;
  }
  const Vec3 spot = hero.GetTransform().Position();
  driver.Wait(1.5f);
  if (member) TurnView(driver, member->GetTransform().Position() - spot);
  shot("gang_member_runs");
  const float off = member ? Distance(member->GetTransform().Position(), spot) : -1.0f;
  std::fprintf(stderr, "tour: badly hurt, the gang member ran %.1f m off in 1.5 s\n", off);
  return off > 4;
}

bool PlaytestRunner::StreetFight(Player& hero, const std::function<void(const char*)>& shot) {
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  auto calm = [](const HumanoidStatusNPC& npc) {
    const BaseNPC* shell = npc.Shell.Get();
    return npc.Owner().ActiveInHierarchy() && !npc.Dead && npc.faction == Faction::Civilian && shell &&
           shell->CurrentControllerType() != NPCControllerType::Smart;
  };
  // A calm passer-by with the pavement clear ahead of him, and the hero three steps behind him.
  const int32_t blockers = static_cast<int32_t>(layers::kObstacleMask);
  const Vec3 up(0, 1.2f, 0);
  HumanoidStatusNPC* found = nullptr;
  for (int tries = 0; tries < 40 && !found; ++tries) {
    for (HumanoidStatusNPC* npc : SceneObject::FindAllOfType<HumanoidStatusNPC>()) {
      if (found || !calm(*npc)) continue;
      const Vec3 v = npc->GetTransform().Position();
      for (int k = 0; k < 16 && !found; ++k) {
        const float a = static_cast<float>(k) / 16 * 2 * kPi;
        const Vec3 d(std::sin(a), 0, std::cos(a)), at = v - d * 3.0f;
        if (Physics::Linecast(v + up + d * 0.5f, v + up + d * 12.0f, nullptr, blockers)) continue;
        if (Physics::Linecast(v + up - d * 0.5f, at + up - d * 4.0f, nullptr, blockers)) continue;
        RaycastHit ground;
        if (!Physics::Raycast(at + Vec3(0, 2, 0), kVec3Down, &ground, 3, blockers)) continue;
        if (ground.point.y < CityPlan::kKerbHeight - 0.02f) continue;
        interactions->TeleportPlayerToPosition(ground.point, LookRotation(d, kVec3Up));
        found = npc;
      }
    }
    if (!found) driver.Wait(0.5f);
  }
  if (!found) {
    std::fprintf(stderr, "tour: no passer-by with room to run\n");
    return false;
  }
  Ref<HumanoidStatusNPC> bystander(found);
  driver.Wait(0.2f);
  const Vec3 spot = hero.GetTransform().Position();
  auto apart = [&] { return bystander ? Distance(bystander->GetTransform().Position(), spot) : -1.0f; };
  // A swing of the fists behind him: he takes to his heels.
  Press(driver, Key::X);
  driver.Wait(1.2f);
  const float soon = apart();
  // The hero looks round after him, as a player would.
  if (bystander) TurnView(driver, bystander->GetTransform().Position() - spot);
  shot("coward_runs");
  driver.Wait(4);
  const float later = apart();
  std::fprintf(stderr, "tour: the passer-by ran %.1f m off in 1.2 s, %.1f m some 5 s later\n", soon, later);
  return later > 10;
}

}  // namespace bay
