/*
 * Runs the weapon wheel: the panel pauses the game while open, and each slot button draws its slot
 * and handles a pick. A click on an unlocked button marks its frame, waits briefly and goes on to
 * OnClick, which offers a locked slot for sale or equips and chooses the weapon. A button still
 * closed by a video asks for the ad first, and GrantReward then saves the unlock and chooses the
 * slot directly. Two separate locks apply: the weapon set's SlotLocked, which leads to a purchase,
 * and rewardedWeaponUnlocked, backed by one preference per slot index.
 */
#include "combat/weapons/weapon_wheel.h"

#include <fmt/format.h>

#include "combat/controller/weapon_manager.h"
#include "combat/weapons/ranged_weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "combat/weapons/weapon_dialog_panel.h"
#include "economy/items/game_item.h"
#include "economy/items/game_item_weapon.h"
#include "economy/loadout/stuff_manager.h"
#include "combat/weapons/weapon_name_list.h"
#include "combat/weapons/weapon_hud.h"
#include "hud/game/ui_game.h"
#include "runtime/hub/game_manager.h"
#include "platform/animation/animator.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/storage/preferences.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_manager.h"
#include "services/ads/ads_manager.h"

namespace bay {

namespace {

WeaponController* PlayerWeapons() {
  PlayerManager* pm = PlayerManager::Instance();
  return pm ? pm->GetWeaponController() : nullptr;
}

// Index 2 gives "Slot2", which holds 1 once the video was granted. The key follows the index, so
// renumbering the buttons would move saved unlocks to other slots.
std::string SlotKey(int index) { return fmt::format("Slot{}", index); }

void ShowPicture(Image* image, const std::shared_ptr<ImageData>& picture) { ShowWeaponIcon(Ref<Image>(image), picture); }

/// A gun chosen through a granted video never runs dry, and its cartridge is the size it was made with.
void MakeHeldGunInfinite(WeaponController& weapons) {
  // Acts on the weapon in hand, so callers choose the slot first; a weapon that is not ranged is
  // left as it is.
  if (auto* gun = dynamic_cast<RangedWeapon*>(weapons.CurrentWeapon())) {
    gun->IsFiniteAmmo = false;
    gun->AmmoCartridgeCapacity = gun->actualAmmoCount;
  }
}

}  // namespace

// ---- The panel ----

void ChooseWeaponPanel::OnStart() {
  Animator* a = animator.Get();
  // The flag is written on the first start even if no animator is set, so later starts take the
  // other branch and switch the intro off.
  if (Preferences::GetInt(kAnimPlayedKey) == 0) {
    Preferences::SetInt(kAnimPlayedKey, 1);
    if (a) a->SetEnabled(true);
  } else if (a) {
    a->SetEnabled(false);
  }
}

void ChooseWeaponPanel::OpenPanel() {
  // Refused before anything changes, so the game is not paused for a wheel that does not open.
  if (PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
      interactions && interactions->inVehicle)
    return;
  Owner().SetActive(true);
  if (UIGame* game = UIGame::Instance()) game->Pause();
  AdsManager::HideMrec();
  AdsManager::SendFirebaseEevents("Choose_Weapon_Wheel_Open");
}

void ChooseWeaponPanel::ClosePanel() {
  Owner().SetActive(false);
  if (UIGame* game = UIGame::Instance()) game->Resume();
  AdsManager::SendFirebaseEevents("Choose_Weapon_Wheel_Close");
}

void ChooseWeaponPanel::HandleAnimator() {
  if (Animator* a = animator.Get()) a->SetEnabled(false);
}

// ---- A slot button ----

void UIWeaponHelper::ReadSavedUnlock() {
  // This only ever opens the slot: without a stored 1 the flag keeps its present value.
  if (Preferences::GetInt(SlotKey(RelatedSlotIndex)) != 1) return;
  rewardedWeaponUnlocked = true;
  if (Text* t = adText.Get()) t->Owner().SetActive(false);
  if (SceneObject* tag = adTag.Get()) tag->SetActive(false);
}

void UIWeaponHelper::OnCreate() { ReadSavedUnlock(); }

void UIWeaponHelper::OnEnable() {
  UpdateImage();
  ReadSavedUnlock();
}

void UIWeaponHelper::OnStart() {
  if (!Button) Button = Get<bay::Button>();
  if (!ButtonIcon) ButtonIcon = Get<Image>();
  if (bay::Button* b = Button.Get()) {
    Ref<UIWeaponHelper> self(this);
    // The handler keeps a Ref and does nothing once the button is gone. testGuns is read at each
    // click and leads straight to SelectWeapon, past the video, the delay and this class's lock
    // check.
    b->authoredClick.Add(this, 0, [self] {
      if (UIWeaponHelper* h = self.Get()) h->testGuns ? h->SelectWeapon() : h->Clicked();
    });
  }
  UpdateImage();
}

bool UIWeaponHelper::SlotIsLocked() const {
  WeaponController* weapons = PlayerWeapons();
  // Without a controller, or with an index outside the set, the answer is "not locked", so
  // UpdateImage does not draw the lock.
  if (!weapons || RelatedSlotIndex < 0 || RelatedSlotIndex >= static_cast<int>(weapons->WeaponSet.Slots.size()))
    return false;
  return weapons->WeaponSet.SlotLocked(RelatedSlotIndex);
}

void UIWeaponHelper::UpdateImage() {
  WeaponController* weapons = PlayerWeapons();
  // Falls back to the object's own button while Button is unset, so drawing does not depend on
  // OnStart having filled it.
  bay::Button* b = Button ? Button.Get() : Get<bay::Button>();
  SceneObject* weapon = weapons ? weapons->WeaponSet.WeaponInSlot(RelatedSlotIndex) : nullptr;
  // A slot of type None that holds an instance counts as filled even when WeaponInSlot returns
  // nothing for it.
  const bool fists = weapons && RelatedSlotIndex >= 0 &&
                     RelatedSlotIndex < static_cast<int>(weapons->WeaponSet.Slots.size()) &&
                     weapons->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)].WeaponInstance &&
                     weapons->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)].WeaponSlotType ==
                         WeaponSlotTypes::None;
  if (!weapon && !fists) {
    bool locked = SlotIsLocked();
    // An owned weapon in no slot (its slot question was put away) shows in an empty slot that takes it.
    const GameItemWeapon* waiting = locked ? nullptr : StuffManager::WeaponWaitingForSlot(RelatedSlotIndex);
    // A locked slot stays clickable because the click leads to its purchase; an empty one is
    // clickable only while a weapon waits for it.
    if (b) b->interactable = locked || waiting;
    const Weapon* offered = waiting ? waiting->Weapon.Get() : nullptr;
    ShowPicture(WeaponIcon.Get(), offered ? offered->image : locked ? LockedSlotIcon : EmptySlotIcon);
    if (SceneObject* mark = WaterMark.Get()) mark->SetActive(!waiting);
    return;
  }
  if (b) b->interactable = true;
  // The controller cannot be null here, since both weapon and fists depend on it.
  Weapon* held = weapons->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)].WeaponInstance.Get();
  ShowPicture(WeaponIcon.Get(), held ? held->image : nullptr);
  if (SceneObject* mark = WaterMark.Get()) mark->SetActive(false);
}

void UIWeaponHelper::Clicked() {
  if (GameManager* hub = GameManager::Instance()) hub->currentWeapon = RelatedSlotIndex;
  if (Preferences::GetInt(SlotKey(RelatedSlotIndex)) != 0 || rewardedWeaponUnlocked) {
    HandleSprites();
    StartRoutine(EquipSequence());
    return;
  }
  WeaponController* weapons = PlayerWeapons();
  Weapon* w = weapons && RelatedSlotIndex < static_cast<int>(weapons->WeaponSet.Slots.size())
                  ? weapons->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)].WeaponInstance.Get()
                  : nullptr;
  Ref<UIWeaponHelper> self(this);
  AdsManager::ShowRewardedAd(fmt::format("Weapon_Selected_{}", w ? EnumName(w->WeaponNameInList) : "None"), [self] {
    if (UIWeaponHelper* h = self.Get()) h->GrantReward();
  });
}

Routine UIWeaponHelper::EquipSequence() {
  // Counted in real seconds, because the game is paused while the wheel is open.
  co_await RealSeconds(kSelectDelay);
  OnClick();
}

void UIWeaponHelper::OnClick() {
  // A locked slot goes no further than the offer: the wheel is not closed here, and the button is
  // redrawn after a purchase. The index is known to be in range once SlotIsLocked answers true.
  if (SlotIsLocked()) {
    WeaponController* weapons = PlayerWeapons();
    GameItem* unlock = weapons ? weapons->WeaponSet.Slots[static_cast<size_t>(RelatedSlotIndex)].BuyToUnlock.Get()
                               : nullptr;
    Ref<UIWeaponHelper> self(this);
    WeaponDialogPanel::BuyWeaponSlot(unlock, [self] {
      if (UIWeaponHelper* h = self.Get()) h->UpdateImage();
    });
    return;
  }
  if (!rewardedWeaponUnlocked) return;
  // The owned weapon this empty slot offers goes into it, and so into his hand.
  if (GameItemWeapon* waiting = StuffManager::WeaponWaitingForSlot(RelatedSlotIndex))
    if (StuffManager* stuff = StuffManager::Instance()) stuff->EquipWeapon(waiting, RelatedSlotIndex, false);
  // Comes after the equip, so that a weapon just put into the slot is there to be chosen.
  if (WeaponController* weapons = PlayerWeapons()) weapons->ChooseSlot(RelatedSlotIndex);
  if (WeaponManager* wm = WeaponManager::Instance()) wm->CloseWeaponPanel();
}

void UIWeaponHelper::HandleSprites() {
  SceneObject* parent = Owner().Parent();
  if (!parent) return;
  // The frames are the hero's weapon holder's; a button's own frame stands in without one.
  GameManager* hub = GameManager::Instance();
  SceneObject* hero = hub ? hub->Characters.Get() : nullptr;
  WeaponController* weapons = hero ? hero->Get<WeaponController>() : nullptr;
  const std::shared_ptr<ImageData> chosen = weapons && weapons->select ? weapons->select : SelectedFrame;
  const std::shared_ptr<ImageData> other = weapons ? weapons->unSelect : nullptr;
  // Goes through all the buttons under the same parent, so the earlier pick loses its frame.
  // Without a holder the other buttons get a null picture, which clears them.
  for (Transform* child : parent->transform.Children())
    if (UIWeaponHelper* button = child->Owner().Get<UIWeaponHelper>())
      ShowPicture(button->ButtonIcon ? button->ButtonIcon.Get() : button->Get<Image>(), button == this ? chosen : other);
}

void UIWeaponHelper::GrantReward() {
  Log::Info("Reward granted");
  WeaponController* weapons = PlayerWeapons();
  rewardedWeaponUnlocked = true;
  Preferences::SetInt(SlotKey(RelatedSlotIndex), 1);
  Preferences::Save();  // the slot was paid for with a video: a game closed at once must not lose it
  if (Text* t = adText.Get()) t->Owner().SetActive(false);
  if (SceneObject* tag = adTag.Get()) tag->SetActive(false);
  HandleSprites();
  if (weapons) {
    // Must precede the ammo change, which applies to whatever weapon is then in hand.
    weapons->ChooseSlot(RelatedSlotIndex);
    MakeHeldGunInfinite(*weapons);
  }
  if (WeaponManager* wm = WeaponManager::Instance()) wm->CloseWeaponPanel();
}

void UIWeaponHelper::SelectWeapon() {
  WeaponController* weapons = PlayerWeapons();
  if (weapons) {
    weapons->ChooseSlot(RelatedSlotIndex);
    MakeHeldGunInfinite(*weapons);
  }
  if (WeaponManager* wm = WeaponManager::Instance()) wm->CloseWeaponPanel();
}

}  // namespace bay
