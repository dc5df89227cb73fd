/*
 * Turns game state into HUD offers, and the player's answers to those offers back into game state.
 * Button handlers and ad rewards mostly just set static flags. Once a frame OnLateFrame reads the
 * hero's bars and the wanted level, lets the threshold methods adjust the flags, then shows or
 * hides the matching objects. Rewards arrive later through callbacks, so the non-static ones look
 * their hub up again before acting. The flags are static and outlive a scene, so the first hub to
 * register must reset them before play begins.
 */
#include "runtime/hub/game_manager.h"

#include <algorithm>

#include <fmt/format.h>

#include "camera_input/rig/camera_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "platform/storage/preferences.h"
#include "combat/entities/entity_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/render/camera.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/character/player.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "population/factions/factions_manager.h"
#include "services/ads/ads_manager.h"
#include "services/device/reachability.h"
#include "services/remote/quorv_remote_config.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {

namespace {
constexpr std::string_view kReviveMrec = "revive_mrec";
constexpr std::string_view kReviveRewardedEvent = "Player_Health_Revived_Rewarded_Video";

// Looked up afresh at each use rather than kept. Null when there is no manager or no player, so
// callers have to test it.
Player* CurrentPlayer() {
  PlayerManager* manager = PlayerManager::Instance();
  return manager ? manager->Player.Get() : nullptr;
}

// Calls SetActive only when the state really changes, which lets OnLateFrame pass the same objects
// through here every frame. An unset reference is ignored.
void Show(const Ref<SceneObject>& object, bool on) {
  if (SceneObject* o = object.Get(); o && o->ActiveSelf() != on) o->SetActive(on);
}
}  // namespace

// Only the first living hub registers itself and resets the shared flags; the camera target and
// the ad marks below are set for a later one too.
void GameManager::OnCreate() {
  if (!instance) {
    instance = this;
    // A game left with the revive offer up (or mid-death) must not start the next one with it.
    ResetScene();
  }
  if (CameraManager* rig = CM.Get()) rig->SetCameraTarget(Characters.Get());
  AdsManager::SendFirebaseEevents("Game_Play");
  // The mark follows the same remote flag that gates the interstitial, here the one in
  // OnPauseSettingsBack and on the next line the one in GunPickUpNo. Change the flag in both
  // places, or the mark will announce an ad that does not come.
  Show(settingAdText, QuorvRemoteConfig::Inter_setting);
  Show(GunpickupnoAdText, QuorvRemoteConfig::Inter_weapon_pnlclos);
  Show(HomeAdText, QuorvRemoteConfig::Inter_gamply_home);
}

void GameManager::OnDestroy() {
  // A hub that never registered must not clear the reference of the one that did.
  if (instance.Get() == this) instance = nullptr;
}

void GameManager::OnStart() {
  // Each row of the code list shows its table entry: the vehicle's name, then the number to dial.
  if (SceneObject* list = cheatCodes.Get()) {
    // Bounded by both the rows and the table: with 10 rows and 7 entries, rows 7 to 9 keep their
    // authored texts.
    for (int i = 0; i < list->ChildCount() && i < static_cast<int>(cheatManager.size()); ++i) {
      SceneObject* row = list->Child(i);
      Text* name = row->ChildCount() > 0 ? row->Child(0)->Get<Text>() : nullptr;
      Text* code = row->ChildCount() > 1 ? row->Child(1)->Get<Text>() : nullptr;
      // A row without two text children is skipped, and the index still moves on, so later rows
      // stay matched to their entries.
      if (!name || !code) continue;
      name->SetText(cheatManager[static_cast<size_t>(i)].vehicleName);
      code->SetText(cheatManager[static_cast<size_t>(i)].vehicleCode);
    }
  }
  AdsManager::HideMrec();
  AdsManager::ShowBanner();
  // The refill and police offers wait for their bars to call for them.
  watchVideoHealthBtn = watchVideoStaminaBtn = watchVideoPoliceBtn = false;
}

void GameManager::OnLateFrame() {
  // The hero's bars and the wanted level, handed on as their displays' change notices.
  if (Player* p = CurrentPlayer(); p && !p->Dead && !playerDeathRewardedPanel) {
    // A bar without a maximum counts as full, which avoids dividing by zero and raises no refill
    // offer.
    float health = p->Health.Max > 0 ? p->Health.Current / p->Health.Max : 1;
    float stamina = p->Stamina.Max > 0 ? p->Stamina.Current / p->Stamina.Max : 1;
    // The remembered ratio starts at -1, so the first reading of 0 or more always gives notice.
    // After that an unchanged bar gives none, and a flag changed elsewhere stands until the bar
    // next moves.
    if (health != shownHealth) ShowHealthBtnOnLowHealth(shownHealth = health);
    if (stamina != shownStamina) ShowStaminaBtnOnLowStamina(shownStamina = stamina);
  }
  if (FactionsManager* factions = FactionsManager::TryInstance()) {
    float stars = static_cast<float>(FactionsManager::WantedStars(factions->GetPlayerRelationsValue(Faction::Police)));
    // The display takes its first reading without notice, as a slider set at load does: only a change notifies,
    // so a load does not calm (and send home) the police about the hero.
    if (stars != shownStars) {
      if (shownStars >= 0) ShowPoliceBtnOnTwoStars(stars);
      shownStars = stars;
    }
  }
  // Shown after the notices above, so a flag they change reaches its button in the same frame.
  Show(revivePanel, playerDeathRewardedPanel);
  UpdateFadeInCover();
  Show(healthButton, watchVideoHealthBtn);
  Show(staminaButton, watchVideoStaminaBtn);
  Show(policeButton, watchVideoPoliceBtn);
}

// The image's own alpha is the state carried from frame to frame. It rises while the hero is dead
// and the flag is set, stands still while the hold runs out, then falls to zero.
void GameManager::UpdateFadeInCover() {
  Image* cover = fadeInImage.Get();
  if (!cover) return;
  const Player* p = CurrentPlayer();
  const bool dark = fadeinImg && p && p->Dead;
  float alpha = cover->color.w;
  // Unscaled, so the cover keeps its pace when the time scale is 0, as it is during the revive
  // offer.
  const float dt = Time::UnscaledDelta();
  // Black a moment longer once he is back, while the view settles on him at the respawn point.
  if (dark) {
    // A step of 0.1 s adds 0.1 / 0.5 = 0.2, so a clear cover is black after five such steps. The
    // hold is refilled on each dark frame and so starts counting only after the last one.
    alpha = std::min(1.0f, alpha + dt / kFadeInCoverRise);
    fadeInCoverHold = kFadeInCoverHold;
  } else if (fadeInCoverHold > 0) {
    fadeInCoverHold -= dt;
  } else {
    alpha = std::max(0.0f, alpha - dt / kFadeInCoverFall);
  }
  cover->color = Vec4(0, 0, 0, alpha);
  // At zero alpha the object is switched off altogether, so an invisible full-screen image is not
  // left active.
  Show(Ref<SceneObject>(cover->Owner()), alpha > 0);
}

// Sets only what is seen: panel, open button, arm pose and what the hand holds. The callers keep
// phoneCallState in step with it.
void GameManager::ShowPhone(bool open) {
  Show(phoneCallPanel, open);
  Show(phoneCallButtonOpen, !open);
  SceneObject* hero = Characters.Get();
  if (Animator* a = hero ? hero->Get<Animator>() : nullptr) {
    a->SetLayerWeight(2, open ? 1.0f : 0.0f);
    if (a->HasParameter("PhoneState")) a->SetInt("PhoneState", open ? 1 : 0);
  }
  if (WeaponController* weapons = hero ? hero->Get<WeaponController>() : nullptr) {
    // The weapon holder and the phone swap places, so the hero never shows both at once.
    if (SceneObject* holder = weapons->weaponHolder.Get()) holder->SetActive(!open);
    if (SceneObject* phone = weapons->phone.Get()) phone->SetActive(open);
  }
}

void GameManager::PhoneCallToggle() {
  Player* p = CurrentPlayer();
  if (p && p->IsSwiming) return;
  phoneCallState = !phoneCallState;
  ShowPhone(phoneCallState);
  if (phoneCallState) {
    AdsManager::SendFirebaseEevents("Phone_feature_on");
    return;
  }
  // Reached only when the phone is put away; taking it out has already returned above.
  if (QuorvRemoteConfig::Inter_mobile_leave) AdsManager::ShowInterstitilAd("Inter_mobile_leave", true);
  AdsManager::SendFirebaseEevents("Phone_feature_off");
}

void GameManager::OffMobileWhileSwimming() {
  ShowPhone(false);
  // Without this the next tap on the phone button would count as putting away a phone that is
  // already gone.
  phoneCallState = false;
}

void GameManager::GunPickUpNo() {
  Show(pickupGunPanel, false);
  Time::SetScale(1);
  if (QuorvRemoteConfig::Inter_weapon_pnlclos) AdsManager::ShowInterstitilAd("Inter_weapon_pnlclos", true);
  AdsManager::HideMrec();
  AdsManager::SendFirebaseEevents("Gun_Pickup_Panel_Deactvate");
}

void GameManager::RewardedVideoGunPickUp() {
  // The reward comes back later, so the callback holds a Ref and checks it again instead of
  // keeping a bare `this`. If the hub is gone by then, nothing is given.
  Ref<GameManager> self(this);
  AdsManager::ShowRewardedAd("Env_Weapons", [self] {
    if (GameManager* g = self.Get()) g->GiveRewardGunPickUp();
  });
  AdsManager::HideMrec();
}

void GameManager::GiveRewardGunPickUp() {
  AdsManager::SendFirebaseEevents("Pickup_Gun_Rewarded_Video");
  Time::SetScale(1);
  Show(pickupGunPanel, false);
  // Stays empty when the slot is out of range or holds no weapon; the last event then carries its
  // prefix alone.
  std::string weaponName;
  PlayerManager* players = PlayerManager::Instance();
  if (WeaponController* weapons = players ? players->GetWeaponController() : nullptr) {
    weapons->ChooseSlot(lastPickUpGun);
    const auto& slots = weapons->WeaponSet.Slots;
    if (lastPickUpGun >= 0 && lastPickUpGun < static_cast<int>(slots.size()))
      if (Weapon* w = slots[static_cast<size_t>(lastPickUpGun)].WeaponInstance.Get())
        weaponName = std::string(EnumName(w->WeaponNameInList));
  }
  // The key is built from the slot number, so slot 3 is stored as "Slot3". Changing the format
  // would lose the unlocks already saved.
  Preferences::SetInt(fmt::format("Slot{}", lastPickUpGun), 1);
  Preferences::Save();  // the slot was paid for with a video: a game closed at once must not lose it
  if (SceneObject* stand = activeWeaponPicker.Get()) stand->SetActive(false);
  activeWeaponPicker = nullptr;
  gunPickUpBool = true;
  AdsManager::SendFirebaseEevents("Pickup_Weapon_Rewarded_" + weaponName);
}

// Only raises the flag; OnLateFrame shows the panel from it and sends no bar notices while it is
// set. The stored position later serves as the centre for calming the police if no player can be
// found.
void GameManager::OpenReviveOffer(const Vec3& playerPosition, bool withMrec) {
  Time::SetScale(0);
  playerDeathRewardedPanel = true;
  if (withMrec) AdsManager::ShowMrec(kReviveMrec);
  playerPos = playerPosition;
}

void GameManager::ShowPlayerHealthRewardedVideo() {
  // The reward is static and captures nothing, so it works whether or not this hub still exists.
  AdsManager::ShowRewardedAd(std::string(kReviveRewardedEvent), [] { GiveRewardPlayerHealth(); });
  AdsManager::HideMrec();
}

void GameManager::GiveRewardPlayerHealth() {
  AdsManager::HideMrec();
  Time::SetScale(1);
  // Has to be cleared along with the time scale: left set, the panel would stay up over a running
  // game and the bars would send no notices.
  playerDeathRewardedPanel = false;
  watchVideoHealthBtn = false;
  if (Player* p = CurrentPlayer()) {
    p->AddHealth(QuorvRemoteConfig::player_max_health);
    // His breath comes back with his health: revived in deep water with none left, he would drown again at once.
    p->Stamina.Setup();
    // Downed while he lay loose (thrown off a bike, knocked flat), nothing else would stand him up again: the offer
    // gets him back up on the spot, where the body lies.
    if (p->CurrentRagdoll() && !p->IsDead()) p->ResetRagdoll();
  }
  AdsManager::SendFirebaseEevents(kReviveRewardedEvent);
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  // Being revived in a vehicle restores that too, by exactly what it lacks: a maximum of 1000 with
  // -20 left asks for 1020. Otherwise he would come back inside a wreck.
  if (interactions && interactions->inVehicle)
    if (DrivableVehicle* v = interactions->LastDrivableVehicle.Get())
      if (VehicleStatus* status = v->GetVehicleStatus()) status->Repair(status->Health.Max - status->Health.Current);
}

void GameManager::ShowPlayerHealthInterstatialVideo() {
  Time::SetScale(1);
  playerDeathRewardedPanel = false;
  // Declined inside his burning car: the car blows up and the hero dies beside it.
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  DrivableVehicle* vehicle = interactions && interactions->inVehicle ? interactions->LastDrivableVehicle.Get() : nullptr;
  VehicleStatus* status = vehicle ? vehicle->GetVehicleStatus() : nullptr;
  // Exactly one death path runs. A vehicle with no health left takes the hero with it; on foot, or
  // in a vehicle that still has health, he dies by his own action.
  if (status && status->Health.Current <= 0) {
    status->PlayerInVehicleDead();
  } else if (Player* p = CurrentPlayer()) {
    p->OnDieAction(false);
  }
  AdsManager::HideMrec();
}

// Two thresholds keep the button from flickering. At 30 of 200 (0.15) it appears, at 100 of 200
// (0.5) it stays, and at 192 of 200 (0.96) it goes.
void GameManager::ShowHealthBtnOnLowHealth(float value) {
  if (value < 0.2f) watchVideoHealthBtn = true;
  if (value > 0.95f) watchVideoHealthBtn = false;
}

void GameManager::ShowStaminaBtnOnLowStamina(float value) {
  if (value < 0.2f) watchVideoStaminaBtn = true;
  if (value > 0.95f) watchVideoStaminaBtn = false;
}

void GameManager::WatchVideoHealthPOpup() {
  Show(healthVideoPopup, true);
  AdsManager::ShowMrec("Health_popup");
  // The button makes way while the popup is open.
  watchVideoHealthBtn = false;
}

void GameManager::WatchVideoHealthPOpupClose() {
  // Raised by hand, because a bar that has not moved since would send no notice to bring the
  // button back.
  watchVideoHealthBtn = true;
  Show(healthVideoPopup, false);
  AdsManager::HideMrec();
}

void GameManager::ShowRewardedHealth() {
  Ref<GameManager> self(this);
  AdsManager::ShowRewardedAd("Player_Health_Refill_Rewarded", [self] {
    if (GameManager* g = self.Get()) g->GiveRewardHealth();
  });
  AdsManager::HideMrec();
}

void GameManager::GiveRewardHealth() {
  Show(healthVideoPopup, false);
  watchVideoHealthBtn = false;
  Time::SetScale(1);
  playerDeathRewardedPanel = false;
  if (Player* p = CurrentPlayer()) p->AddHealth(QuorvRemoteConfig::player_max_health);
}

void GameManager::ShowRewardedStamina() {
  // Needs no hub reference: the flag is static and the player is looked up when the reward
  // arrives.
  AdsManager::ShowRewardedAd("Player_Stamina_Refill_Rewarded", [] {
    watchVideoStaminaBtn = false;
    if (Player* p = CurrentPlayer()) p->Stamina.Change(10000);
  });
}

// One star changes nothing: a button raised at two stars stays while the level drops to one, and
// goes at none.
void GameManager::ShowPoliceBtnOnTwoStars(float stars) {
  if (stars >= 2) watchVideoPoliceBtn = true;
  if (stars == 0) PoliceRewardedBtnWatched();
}

void GameManager::ShowRewardedPolice() {
  Ref<GameManager> self(this);
  AdsManager::ShowRewardedAd("Police_Two_Stars_Rewarded_Video", [self] {
    if (GameManager* g = self.Get()) g->PoliceRewardedBtnWatched();
    AdsManager::SendFirebaseEevents("Police_Two_Stars_Rewarded_Video");
  });
}

// Runs for the watched video and for a level that falls to zero. If the video's neutral relation
// itself brings the stars to zero, the next OnLateFrame runs this a second time, so each step must
// bear repeating.
void GameManager::PoliceRewardedBtnWatched() {
  watchVideoPoliceBtn = false;
  if (FactionsManager* factions = FactionsManager::TryInstance()) {
    factions->ChangePlayerRelations(Faction::Police, Relations::Neutral);
    factions->ChangeFriendlyFactionsRelation(Faction::Police, Relations::Neutral);
  }
  // The police around the player leave with the stars; a downed hero is no entity of the walk, so he stays down.
  Vec3 around = playerPos;
  if (Player* p = CurrentPlayer()) around = p->Owner().transform.Position();
  EntityManager::Instance().ReturnToPoolAllPoliceEnemiesAroundPoint(around, kPoliceCalmRadius);
}

// Both branches end alike, with the mark hidden and getIn called if it is set. Only the wait for
// the reward differs.
void GameManager::GetInSpecialVehicle(std::function<void()> getIn) {
  if (Reachability::Get() != NetworkReachability::NotReachable) {
    Log::Info("Internet avaiable");
    // The callback copies the mark and getIn instead of the hub, so boarding does not depend on
    // the hub still being there.
    Ref<SceneObject> mark = getInBtnAdText;
    AdsManager::ShowRewardedAd("Env_vehicles", [mark, getIn] {
      Show(mark, false);
      if (getIn) getIn();
    });
  } else {
    Log::Info("Internet not avaiable");
    Show(getInBtnAdText, false);
    if (getIn) getIn();
  }
}

void GameManager::opencheatpanel() {
  // The flag belongs to the hub object, so it lasts through closing and reopening the panel, and a
  // new hub asks for the video again.
  if (isShownCheatAd) {
    Show(cheatPanel, true);
    AdsManager::ShowMrec("mrec");
    return;
  }
  Ref<GameManager> self(this);
  AdsManager::ShowRewardedAd("OpenCheatsPanl", [self] {
    GameManager* g = self.Get();
    if (!g) return;
    g->isShownCheatAd = true;
    if (Text* mark = g->adtext.Get()) mark->Owner().SetActive(false);
    Show(g->cheatPanel, true);
    AdsManager::ShowMrec("mrec");
  });
}

void GameManager::CloaseCheatCodePanle() {
  if (QuorvRemoteConfig::Intr_cheat_cls) AdsManager::ShowInterstitilAd("Intr_cheat_cls", true);
  AdsManager::HideMrec();
  Show(cheatPanel, false);
}

void GameManager::OnCheatPanelOpened() { AdsManager::SendFirebaseEevents("Pause_CheatPanel_Opened"); }
void GameManager::OnCheatPanelClosed() { AdsManager::SendFirebaseEevents("Pause_CheatPanel_Closed"); }
void GameManager::OnPauseCheat() {
  AdsManager::SendFirebaseEevents("Pause_Cheat_Btn");
  AdsManager::ShowMrec("Cheat_Panel");
}

void GameManager::OnPausePanelOpened() {
  AdsManager::SendFirebaseEevents("Pause_Btn_Pressed");
  AdsManager::ShowMrec("");
}
void GameManager::OnPausePanelClosed() { AdsManager::SendFirebaseEevents("PausePanel_Closed"); }
void GameManager::OnSettingsPanelOpened() { AdsManager::SendFirebaseEevents("Pause_SettingsPanel_Opened"); }
void GameManager::OnSettingsPanelClosed() { AdsManager::SendFirebaseEevents("Pause_SettingsPanel_Closed"); }
void GameManager::OnPauseResume() {
  AdsManager::SendFirebaseEevents("Pause_Resume_Btn");
  AdsManager::HideMrec();
}
void GameManager::OnPauseSettings() {
  AdsManager::SendFirebaseEevents("Pause_Settings_Btn");
  AdsManager::ShowMrec("setting_mrec");
}
void GameManager::OnPauseSettingsBack() {
  if (QuorvRemoteConfig::Inter_setting) AdsManager::ShowInterstitilAd("Inter_setting", true);
}
void GameManager::OnPauseHome() {
  AdsManager::SendFirebaseEevents("Pause_Home_Btn");
  AdsManager::ShowMrec("mrec_loading");
}
void GameManager::ShowMRec() { AdsManager::ShowMrec(""); }
void GameManager::HideMRec() { AdsManager::HideMrec(); }

// The detail goes only into the log, so the event names stay few. A fifth kill of a "Gang" logs
// "Total_NPC_Killed_Gang5" but sends "Total_NPC_Killed_5". Events go out at 1, 5, 10, 15, 20, 25
// and 30.
void GameManager::CountKill(int& counter, std::string_view prefix, std::string_view detail) {
  // Tested before counting, so the counter stops at 30 and the thirtieth kill still sends its
  // event.
  if (counter >= kKillCounterLimit) {
    Log::Info("Limit exceeded");
    return;
  }
  ++counter;
  Log::Info("{}{}{}", prefix, detail, counter);
  if (counter == 1 || counter % 5 == 0) AdsManager::SendFirebaseEevents(fmt::format("{}{}", prefix, counter));
}

void GameManager::NPCDeathByPlayer(std::string_view factionName) {
  CountKill(npDeath, "Total_NPC_Killed_", factionName);
}
void GameManager::CarExplosedByPlayer(std::string_view vehicleName) {
  CountKill(carExplosed, "Total_Vehicle_Destroyed_", vehicleName);
}
void GameManager::DinoKilledByPlayer(std::string_view animalName) {
  CountKill(dinoKilled, "Total_Dino_Destroyed_", animalName);
}
void GameManager::SharkKilledByPlayer(std::string_view sharkName) {
  CountKill(sharkKilled, "Total_Shark_Destroyed_", sharkName);
}

void GameManager::SetGrayscale(bool on) {
  Camera* camera = nullptr;
  if (CameraManager* rig = CameraManager::Instance()) camera = rig->Camera().Get<bay::Camera>();
  // Falls back to the main camera when there is no rig or the rig has no camera; with neither, the
  // call does nothing.
  if (!camera) camera = Camera::Main();
  if (camera) camera->filter.grayscale = on ? 1.0f : 0.0f;
}

void GameManager::ResetScene() {
  playerPos = Vec3(0);
  playerDeathRewardedPanel = fadeinImg = false;
  // Matches the flags' initial values, not a hidden state: the three buttons count as wanted until
  // OnStart clears them.
  watchVideoHealthBtn = watchVideoStaminaBtn = watchVideoPoliceBtn = true;
}

}  // namespace bay
