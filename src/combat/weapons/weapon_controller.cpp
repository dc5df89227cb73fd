/*
 * Moves weapons between slots, hand and pool, and routes what the weapon in hand reports to sound,
 * effects, HUD and victims. Equipping fills a slot with an inactive pooled copy; choosing the slot
 * puts the old weapon away, then activates the new one and subscribes to its events. An attack
 * takes two steps: an Attack overload records the target, and AttackWithWeapon queues the call
 * that reads it. The slot index, the current weapon and the lock are shared by nearly all of this,
 * and a locked set refuses slot changes.
 */
#include "combat/weapons/weapon_controller.h"

#include "economy/items/game_item_weapon.h"

#include <algorithm>

#include <fmt/format.h>

#include "camera_input/effects/camera_effects.h"
#include "combat/controller/weapon_manager.h"
#include "combat/weapons/melee_weapon.h"
#include "combat/weapons/ranged_weapon.h"
#include "economy/items/game_item.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/shop/shop_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "combat/weapons/weapon_hud.h"
#include "player/character/player.h"
#include "player/damage/hit_entity.h"
#include "player/stats/stats_manager.h"
#include "hud/game/ui_game.h"
#include "player/managers/player_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/base_sound_controller.h"
#include "services/ads/ads_manager.h"

namespace bay {

namespace {
constexpr int kExitToMenuTag = 1;
}  // namespace

// Yields the template, not the pooled copy that is held in the hand; null for an index outside the
// array.
SceneObject* WeaponSet::WeaponInSlot(int slotIndex) const {
  if (slotIndex < 0 || slotIndex >= static_cast<int>(Slots.size())) return nullptr;
  return Slots[static_cast<size_t>(slotIndex)].WeaponPrefab.Get();
}

bool WeaponSet::SlotIsEmpty(int slotIndex) const {
  if (slotIndex < 0 || slotIndex >= static_cast<int>(Slots.size())) return true;
  const WeaponSlot& s = Slots[static_cast<size_t>(slotIndex)];
  // An item id alone makes the slot count as taken, even when it has no template.
  return !s.WeaponPrefab && s.ItemId == 0;
}

bool WeaponSlot::Available() const { return !BuyToUnlock || ShopManager::BoughtAlredy(BuyToUnlock.Get()); }

bool WeaponSet::SlotLocked(int slotIndex) const {
  // A missing slot reports as not locked, so a false result does not prove that the slot exists.
  if (slotIndex < 0 || slotIndex >= static_cast<int>(Slots.size())) return false;
  return !Slots[static_cast<size_t>(slotIndex)].Available();
}

// Matches the exact type: Universal slots are passed over, and whether the slot is unlocked plays
// no part.
int WeaponSet::FirstSlotOfType(WeaponSlotTypes wantedType) const {
  for (size_t i = 0; i < Slots.size(); ++i)
    if (Slots[i].WeaponSlotType == wantedType) return static_cast<int>(i);
  return -1;
}

int WeaponSet::GetEmptySlotOfTypeInt(WeaponSlotTypes wantedType) const {
  for (size_t i = 0; i < Slots.size(); ++i) {
    const WeaponSlot& s = Slots[i];
    // Array order decides, not the closeness of the match: with free slots Universal, Main and a
    // wanted Main, the Universal one at index 0 is returned.
    bool typeFits = s.WeaponSlotType == wantedType || s.WeaponSlotType == WeaponSlotTypes::Universal;
    if (typeFits && s.Available() && !s.WeaponPrefab) return static_cast<int>(i);
  }
  return -1;
}

void WeaponController::Initialization() {
  // The member Owner hides the base class function of the same name, hence the qualified call here
  // and below.
  player = Component::Owner().Get<bay::Player>();
  isPlayer = bool(player);
  ActivateFists();
  Owner = Component::Owner().Get<HitEntity>();
  if (!Owner) Log::Error("Can't find owner!");
  if (dynamic_cast<bay::Player*>(Owner.Get()) && !HudElementSet(AmmoText)) Log::Warning("AmmoText is not set");
  // Shots, reloads and swings are sounds of play: they follow the sound volume and fall silent while the hero lies
  // dead, like the rest of the world's sounds.
  if (auto* sound = Component::Owner().Get<BaseSoundController>()) sound->SetInGameSound(true);
  // Until an Attack overload records a request, a queued attack ends in the error branch of
  // InvokedAttack.
  attackTargetParameters.attackMethod = AttackMethod::None;
  UIGame::OnExitInMenu.Add(this, kExitToMenuTag, [this] { OnExitToMenu(); });
  // A slot authored with a template gets its copy now that the pools run.
  for (size_t i = 0; i < WeaponSet.Slots.size(); ++i)
    if (WeaponSlot& s = WeaponSet.Slots[i]; s.WeaponPrefab && !s.WeaponInstance && PoolManager::TryInstance())
      FillSlot(static_cast<int>(i), *s.WeaponPrefab, false);
  // Runs after the slots are filled, because the attack speed is written into the weapon instance
  // itself.
  UpdatePlayerStats();
}

void WeaponController::UpdatePlayerStats() {
  bay::Player* p = player.Get();
  if (!p || p->IsTransformer) return;
  StatsManager* stats = StatsManager::Instance();
  // Without the stats service the player hits as the weapon says.
  meleeWeaponDamageMultipler = stats ? stats->GetPlayerStat(StatsList::MeleeWeaponDamage) : 1.0f;
  // The attack speed goes to whatever melee weapon sits in slot 0; with another kind of weapon
  // there, or no stats service, nothing is written.
  if (!WeaponSet.Slots.empty())
    if (auto* fists = dynamic_cast<MeleeWeapon*>(WeaponSet.Slots[0].WeaponInstance.Get()); fists && stats)
      fists->UpdateStats(stats->GetPlayerStat(StatsList::MeleeWeaponAttackSpeed));
}

void WeaponController::MeleeWeaponAttack(int attackState) {
  if (auto* melee = dynamic_cast<MeleeWeapon*>(CurrentWeapon()))
    melee->MeleeAttack(static_cast<MeleeAttackState>(attackState));
}

void WeaponController::AmmoChanged(Weapon* weapon) {
  if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) UpdateAmmoText(*ranged);
}

void WeaponController::UpdateAmmoText(RangedWeapon& rangedWeapon) {
  // Other characters run the same handlers, so this check keeps their guns from writing to the
  // player's HUD.
  if (!dynamic_cast<bay::Player*>(Owner.Get())) return;
  // From the last round on: the cooldown before the reload starts would otherwise read as a gun out of rounds.
  const bool reloading = rangedWeapon.IsRecharging || rangedWeapon.ReloadDue();
  ShowAmmoText(AmmoText, reloading ? ReloadingText : rangedWeapon.AmmoCountText());
}

void WeaponController::UpdateAmmoText() {
  if (auto* ranged = dynamic_cast<RangedWeapon*>(CurrentWeapon())) UpdateAmmoText(*ranged);
}

void WeaponController::MakeShotFireKick(float kickPower) {
  // The kick moves the player's view, so shots by other holders end here.
  if (!dynamic_cast<bay::Player*>(Owner.Get())) return;
  EffectManager* effects = EffectManager::Instance();
  if (!effects) return;
  FireKick& kick = effects->Create<FireKick>();
  kick.KickAngle = kickPower;
  kick.Play();
}

// Lighter than DeInitWeapon: the weapon stays current, active and subscribed, and just its own
// DeInit runs.
void WeaponController::Deinitialization() {
  if (Weapon* w = CurrentWeapon()) w->DeInit();
}

void WeaponController::OnExitToMenu() {
  PlayerManager* players = PlayerManager::Instance();
  // The menu event reaches every subscribed controller, so each one compares itself with the
  // player's default controller before acting.
  if (players && players->DefaultWeaponController.Get() == this) Deinitialization();
}

// The subscribed callback captures this object, so it has to be removed before the controller is
// gone.
void WeaponController::OnDestroy() { UIGame::OnExitInMenu.RemoveAll(this); }

// The slot keeps its weapon and item; just the hand changes, and in a locked set not even that.
void WeaponController::LostCurrentWeapon() {
  Log::Info("LostCurrentWeapon LostCurrentWeapon");
  ActivateFists();
}

void WeaponController::Attack() {
  // Without a weapon in hand the earlier request is left untouched. This holds for all three
  // overloads.
  if (!CurrentWeapon()) return;
  attackTargetParameters.attackMethod = AttackMethod::Attack;
}

void WeaponController::Attack(HitEntity* entity) {
  if (!CurrentWeapon()) return;
  attackTargetParameters.attackMethod = AttackMethod::AttackEntity;
  attackTargetParameters.Victim = entity;
}

void WeaponController::Attack(const Vec3& direction) {
  if (!CurrentWeapon()) return;
  attackTargetParameters.attackMethod = AttackMethod::AttackByDirection;
  attackTargetParameters.Direction = direction;
}

// The target is read when the queued call runs, so an Attack made in between replaces the one that
// was set at this point.
void WeaponController::AttackWithWeapon() {
  Invoke("InvokedAttack", 0, [this] { InvokedAttack(); });
}

void WeaponController::InvokedAttack() {
  // The weapon is looked up afresh, since the hand may have changed after queueing. The recorded
  // method is not reset afterwards, so a further AttackWithWeapon without a new Attack repeats the
  // same request.
  Weapon* w = CurrentWeapon();
  if (!w) return;
  switch (attackTargetParameters.attackMethod) {
    case AttackMethod::Attack:
      w->Attack(Owner.Get());
      break;
    case AttackMethod::AttackByDirection:
      w->Attack(Owner.Get(), attackTargetParameters.Direction);
      break;
    case AttackMethod::AttackEntity:
      w->Attack(Owner.Get(), attackTargetParameters.Victim.Get());
      break;
    default:
      Log::Error("Unsupported attack method!");
      break;
  }
}

void WeaponController::PerformAttackEvent(Weapon* weapon) {
  Weapon::PlaySound(AudioSource.Get(), weapon->SoundAttack);
  if (auto* ranged = dynamic_cast<RangedWeapon*>(weapon)) {
    MakeShotFlash(ranged->MuzzleTransform(), ranged->ShotSfx);
    MakeShotFireKick(ranged->FireKickPower);
  }
}

void WeaponController::InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vec3 hitPos,
                                          Vec3 hitVector, float defenceReduction) {
  if (!victim) return;
  // The player's melee stat scales melee hits alone: damage 10 with a multiplier of 1.5 lands as
  // 15, while a gun, or another character's melee weapon, still deals 10.
  float multiplier = isPlayer && weapon->Archetype == WeaponArchetype::Melee ? meleeWeaponDamageMultipler : 1.0f;
  victim->OnHit(weapon->WeaponDamageType, owner, multiplier * weapon->Damage, hitPos, hitVector, defenceReduction);
}

void WeaponController::RechargeStarted(Weapon* weapon) {
  auto* ranged = dynamic_cast<RangedWeapon*>(weapon);
  if (!ranged) return;
  ranged->PlayRechargeSound(AudioSource.Get());
  UpdateAmmoText(*ranged);
}

void WeaponController::MakeShotFlash(Transform* muzzle, ShotSFXType type) {
  if (WeaponManager* wm = WeaponManager::Instance(); wm && muzzle) wm->StartShootSFX(*muzzle, type);
}

void WeaponController::InitWeapon() {
  Weapon* w = CurrentWeapon();
  if (!w) return;
  ShowWeaponIcon(WeaponImage, w->image);
  w->Owner().SetActive(true);
  w->Init();
  // Clearing before adding keeps a weapon that is initialised again from holding the handler
  // twice, which would double its sounds and, for the event below, its damage. It also drops
  // listeners added by others.
  w->PerformAttackEvent.Clear();
  w->PerformAttackEvent.Add(this, &WeaponController::PerformAttackEvent);
  w->InflictDamageEvent.Clear();
  w->InflictDamageEvent.Add(this, &WeaponController::InflictDamageEvent);
  auto* ranged = dynamic_cast<RangedWeapon*>(w);
  // Guns with an EnergyCost get neither the ammunition handlers nor the text; they share the
  // branch of the melee weapons.
  if (ranged && ranged->EnergyCost == 0) {
    ranged->AmmoChangedEvent.Clear();
    ranged->AmmoChangedEvent.Add(this, &WeaponController::AmmoChanged);
    ranged->RechargeStartedEvent.Clear();
    ranged->RechargeStartedEvent.Add(this, &WeaponController::RechargeStarted);
    SetHudElementShown(AmmoText, true);
    UpdateAmmoText(*ranged);
  } else {
    SetHudElementShown(AmmoText, false);
  }
}

// Handlers go first, so an attack or hit raised during DeInit no longer reaches this controller.
// currentWeapon is not changed here; the callers replace it right after.
void WeaponController::DeInitWeapon(Weapon* weapon) {
  if (!weapon) return;
  weapon->PerformAttackEvent.Clear();
  weapon->InflictDamageEvent.Clear();
  weapon->DeInit();
  SetHudElementShown(AmmoText, false);
  weapon->Owner().SetActive(false);
}

void WeaponController::ChooseSlot(int slotIndex) {
  if (WeaponSet.Locked || slotIndex < 0 || slotIndex >= static_cast<int>(WeaponSet.Slots.size())) return;
  // A slot the player emptied (a stand may still offer it) has no instance and changes nothing.
  Weapon* next = WeaponSet.Slots[static_cast<size_t>(slotIndex)].WeaponInstance.Get();
  if (!next) return;
  // The checks above come first, so a refused choice leaves the old weapon in hand. Choosing the
  // current slot again puts the same weapon away and takes it out anew.
  DeInitWeapon(CurrentWeapon());
  currentWeapon = next;
  InitWeapon();
  currentSlotIndex = slotIndex;
  AdsManager::SendFirebaseEevents(fmt::format("Weapon_Selected_{}", EnumName(next->WeaponNameInList)));
  AdsManager::SendFirebaseEevents("Choose_Weapon_Wheel_Close");
}

void WeaponController::ActivateFists() {
  if (WeaponSet.Locked) {
    // The weapon stays, but a HUD that shows another one is brought back to it.
    if (Weapon* w = CurrentWeapon(); w && WeaponIconStale(WeaponImage, w->image)) InitWeapon();
    return;
  }
  // Without a slot of type None the hand ends up empty, and InitWeapon then does nothing.
  // currentSlotIndex is left alone, so it still names the last chosen slot rather than that of the
  // fists.
  int fists = WeaponSet.FirstSlotOfType(WeaponSlotTypes::None);
  DeInitWeapon(CurrentWeapon());
  currentWeapon = fists >= 0 ? WeaponSet.Slots[static_cast<size_t>(fists)].WeaponInstance : Ref<Weapon>();
  InitWeapon();
}

// Toggles visibility alone: handlers and weapon state stay, so ShowWeapon can bring it back
// without InitWeapon.
void WeaponController::HideWeapon() {
  if (Weapon* w = CurrentWeapon()) w->Owner().SetActive(false);
}

void WeaponController::ShowWeapon() {
  if (Weapon* w = CurrentWeapon()) w->Owner().SetActive(true);
}

void WeaponController::CheckReloadOnWakeUp() {
  if (auto* r = dynamic_cast<RangedWeapon*>(CurrentWeapon()); r && r->IsCartridgeEmpty()) r->RechargeFinish();
}

// Several types share a slot kind: rifles and shotguns go to Main, pistols and SMGs to Additional.
// A value outside the enumeration drops through to Universal.
WeaponSlotTypes WeaponController::GetTargetSlot(const Weapon& incWeapon) {
  switch (incWeapon.Type) {
    case WeaponTypes::None:
      return WeaponSlotTypes::None;
    case WeaponTypes::Melee:
      return WeaponSlotTypes::Melee;
    case WeaponTypes::Pistol:
      return WeaponSlotTypes::Additional;
    case WeaponTypes::Rifle:
      return WeaponSlotTypes::Main;
    case WeaponTypes::Heavy:
      return WeaponSlotTypes::Heavy;
    case WeaponTypes::Shotgun:
      return WeaponSlotTypes::Main;
    case WeaponTypes::SMG:
      return WeaponSlotTypes::Additional;
  }
  return WeaponSlotTypes::Universal;
}

WeaponSlotTypes WeaponController::GetTargetSlot(const GameItemWeapon& weaponItem) const {
  if (const Weapon* w = weaponItem.Weapon.Get()) return GetTargetSlot(*w);
  return weaponItem.TargetSlot;
}

int WeaponController::EquipWeapon(const GameItemWeapon& weaponItem, int slotIndex, bool temporary) {
  if (WeaponSet.Locked || slotIndex < 0 || slotIndex >= static_cast<int>(WeaponSet.Slots.size())) return -1;
  WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
  // Read before the slot is overwritten: equipping item 30 over item 12 returns 12 and stores 30.
  int previous = slot.ItemId;
  if (Weapon* w = weaponItem.Weapon.Get(); w && PoolManager::TryInstance())
    FillSlot(slotIndex, w->Owner(), temporary);
  else if (slotIndex == currentSlotIndex)
    ActivateFists();
  slot.ItemId = weaponItem.ID;
  // The loadout keeps what each slot holds, so the equipment comes back on the next start.
  PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(slotIndex), weaponItem.ID);
  // A temporary weapon changes the loadout in memory, but this call does not save it.
  if (!temporary) PlayerStoreProfile::SaveLoadout();
  return previous;
}

bool WeaponController::FillSlot(int slotIndex, SceneObject& weaponTemplate, bool temporary) {
  if (WeaponSet.Locked || slotIndex < 0 || slotIndex >= static_cast<int>(WeaponSet.Slots.size())) return false;
  // The weapon in hand must be put away, with its handlers cleared, before its instance goes back
  // to the pool below.
  if (slotIndex == currentSlotIndex) ActivateFists();
  WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
  slot.WeaponPrefab = &weaponTemplate;
  PoolManager& pool = PoolManager::Instance();
  if (Weapon* old = slot.WeaponInstance.Get()) pool.ReturnToPool(old);
  SceneObject* copy = pool.GetFromPool(weaponTemplate);
  if (!copy) return false;
  if (SceneObject* holder = slot.Placeholder.Get()) copy->SetParent(holder, false);
  // A pooled copy may still carry an earlier pose, so it is reset to sit exactly on the
  // placeholder.
  copy->transform.SetLocalPosition(kVec3Zero);
  copy->transform.SetLocalRotation(kQuatIdentity);
  copy->transform.SetLocalScale(Vec3(1));
  slot.WeaponInstance = copy->Get<Weapon>();
  copy->SetActive(false);
  // Set on each fill, because a reused copy may hold the value of its last use. A temporary gun
  // gets false, a lasting one true.
  if (auto* r = dynamic_cast<RangedWeapon*>(slot.WeaponInstance.Get())) r->IsFiniteAmmo = !temporary;
  // Attack speed lives in the instance, so a fresh melee copy needs the player's stats applied
  // again.
  if (dynamic_cast<MeleeWeapon*>(slot.WeaponInstance.Get())) UpdatePlayerStats();
  return true;
}

void WeaponController::UnEquipWeapon(int slotIndex) {
  if (WeaponSet.Locked || slotIndex < 0 || slotIndex >= static_cast<int>(WeaponSet.Slots.size())) return;
  // As in FillSlot, the hand lets go of the weapon before the pool takes it back.
  if (slotIndex == currentSlotIndex) ActivateFists();
  WeaponSlot& slot = WeaponSet.Slots[static_cast<size_t>(slotIndex)];
  slot.WeaponPrefab = Ref<SceneObject>();
  slot.ItemId = 0;
  if (Weapon* old = slot.WeaponInstance.Get()) PoolManager::Instance().ReturnToPool(old);
  // With the reference cleared, ChooseSlot finds no instance here and leaves the hand as it is.
  slot.WeaponInstance = Ref<Weapon>();
  PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(slotIndex), 0);
  PlayerStoreProfile::SaveLoadout();
}

}  // namespace bay
