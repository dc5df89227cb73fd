#pragma once
/// The weapon holder of a humanoid character: its slots, the current weapon, the queued attack, and the handlers
/// that turn a weapon's attack into sound and flash and its hits into damage on the victim.

#include <memory>
#include <string>
#include <vector>

#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_types.h"
#include "platform/audio/audio_source.h"
#include "platform/core/component.h"

namespace bay {

class AudioSource;
class GameItem;
class Image;
class Player;
class Text;
struct ImageData;
class GameItemWeapon;
class RangedWeapon;

struct WeaponSlot {
  WeaponSlotTypes WeaponSlotType = WeaponSlotTypes::None;
  int ItemId = 0;                 ///< The loadout's weapon item in the slot; 0 for none.
  Ref<SceneObject> WeaponPrefab;  ///< Template equipped in the slot; none when empty.
  Ref<Weapon> WeaponInstance;     ///< The pooled copy made from the template.
  Ref<SceneObject> Placeholder;   ///< Where the instance hangs.
  Ref<GameItem> BuyToUnlock;      ///< The slot is usable only once this item is owned; none: always.

  /// Its unlocking item, if it has one, is bought.
  bool Available() const;
};

struct WeaponSet {
  using Slot = WeaponSlot;
  std::vector<WeaponSlot> Slots;
  bool Locked = false;

  SceneObject* WeaponInSlot(int slotIndex) const;
  /// No template and no item: an index outside the array counts as empty.
  bool SlotIsEmpty(int slotIndex) const;
  int FirstSlotOfType(WeaponSlotTypes wantedType) const;
  /// The slot's unlocking item is not bought yet.
  bool SlotLocked(int slotIndex) const;
  int GetEmptySlotOfTypeInt(WeaponSlotTypes wantedType) const;
};

class WeaponController : public Component {
 public:
  static inline Ref<WeaponController> instance;
  /// What the ammunition text reads while the gun reloads: the count alone would read as a gun out of rounds.
  static constexpr const char* ReloadingText = "Reloading";

  Ref<SceneObject> weaponHolder;
  Ref<SceneObject> phone;  ///< The phone model shown in the holder's place while the phone is out.
  bool DebugLog = false;
  Ref<bay::AudioSource> AudioSource;
  Ref<HitEntity> Owner;
  Ref<Text> AmmoText;       ///< The HUD's ammunition text of the current gun (player only).
  Ref<Image> WeaponImage;   ///< The HUD's icon of the current weapon.
  std::shared_ptr<ImageData> unSelect;  ///< The weapon wheel's frame of a slot not chosen (none: no frame).
  std::shared_ptr<ImageData> select;    ///< The weapon wheel's frame of the chosen slot.
  bay::WeaponSet WeaponSet;
  int currentSlotIndex = 0;
  AttackTargetParameters attackTargetParameters;
  float meleeWeaponDamageMultipler = 0;  ///< Player melee only; 0 until the stats are read.
  bool isPlayer = false;                 ///< The holder is the player's hero (melee uses the stat multiplier).

  void OnCreate() { instance = this; }
  void Initialization();
  /// Puts the current weapon away: a gun's cartridge goes back into the stored reserve.
  void Deinitialization();
  /// The way to the menu: the player's own controller puts its weapon away first.
  void OnExitToMenu();
  void OnQuit() { Deinitialization(); }
  void OnDestroy();
  /// Drowned or killed by the police: the weapon in hand is gone and the fists take over.
  void LostCurrentWeapon();

  Weapon* CurrentWeapon() const { return currentWeapon.Get(); }
  void Attack();
  void Attack(HitEntity* entity);
  void Attack(const Vec3& direction);
  void AttackWithWeapon();
  void InvokedAttack();
  void Aim() {}
  void Hold() {}
  /// The melee state's behaviour starts the swing of that state id.
  void MeleeWeaponAttack(int attackState);

  void PerformAttackEvent(Weapon* weapon);
  void InflictDamageEvent(Weapon* weapon, HitEntity* owner, HitEntity* victim, Vec3 hitPos, Vec3 hitVector,
                          float defenceReduction);
  void RechargeStarted(Weapon* weapon);
  void AmmoChanged(Weapon* weapon);
  /// The gun's count, or `ReloadingText` while it reloads or a reload is due; a dry gun with nothing to load
  /// shows its count.
  void UpdateAmmoText(RangedWeapon& rangedWeapon);
  void UpdateAmmoText();
  /// The player's melee multiplier and the fists' attack speed from the player's stats.
  void UpdatePlayerStats();

  void ChooseSlot(int slotIndex);
  /// Makes the fists current; while the set is locked it only brings a HUD that shows another weapon back to the
  /// current one.
  void ActivateFists();
  void HideWeapon();
  void ShowWeapon();
  void CheckReloadOnWakeUp();
  bool CheckIsThisWeaponControllerWeapon(const Weapon* weapon) const { return weapon && weapon == CurrentWeapon(); }
  static WeaponSlotTypes GetTargetSlot(const Weapon& incWeapon);
  /// The item's slot kind: by its weapon template when it has one, else as the item states.
  WeaponSlotTypes GetTargetSlot(const GameItemWeapon& weaponItem) const;
  /// The item id that the slot held before (0 for none), or -1 and no change while locked or for a missing slot.
  int EquipWeapon(const GameItemWeapon& weaponItem, int slotIndex, bool temporary);
  /// Refills a slot with a pooled copy of the template, left inactive; the slot must then be chosen.
  bool FillSlot(int slotIndex, SceneObject& weaponTemplate, bool temporary);
  void UnEquipWeapon(int slotIndex);
  bool WeaponSlotIsEmpty(int targetSlotIndex) const { return WeaponSet.SlotIsEmpty(targetSlotIndex); }
  bool Locked() const { return WeaponSet.Locked; }
  void LockWeponSet() { WeaponSet.Locked = true; }
  void UnlockWeponSet() { WeaponSet.Locked = false; }

 private:
  void InitWeapon();
  void DeInitWeapon(Weapon* weapon);
  void MakeShotFlash(Transform* muzzle, ShotSFXType type);
  void MakeShotFireKick(float kickPower);
  Ref<Weapon> currentWeapon;
  Ref<bay::Player> player;
};

}  // namespace bay
