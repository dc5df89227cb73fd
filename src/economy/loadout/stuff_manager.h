#pragma once

#include <string>
#include <vector>

#include "economy/loadout/loadout.h"
#include "platform/core/component.h"

namespace bay {

class GameItem;
class GameItemSkin;
class GameItemAccessory;
class GameItemWeapon;
class GameItemAbility;
class GameItemPowerUp;
class SceneObject;
class StuffHelper;

/// Puts items on the hero and takes them off, by kind, and keeps the loadout in step.
class StuffManager : public Component {
 public:
  static constexpr int kExecutionOrder = -400;

  /// The power-ups now active; emptied when a manager is destroyed.
  static inline std::vector<Ref<GameItemPowerUp>> ActivePowerUps;

  /// The registered manager, else the scene's one; may be none.
  static StuffManager* Instance();
  static StuffHelper* CurrentHelper();
  static StuffHelper* CurrentHelperRagdoll();
  /// Puts what the loadout holds on the hero's newly made ragdoll and makes it the one `Redraw` dresses: the hero
  /// may have been dressed, as he is at every load, before his ragdoll was made.
  static void DressHeroRagdoll(SceneObject& ragdoll);

  void Init();
  void EquipAll();
  /// Equips by kind; with `equipOnly` false an equipped item is taken off instead.
  void EquipItem(GameItem* item, bool equipOnly);
  static bool CanEquipInstantly(const GameItem& item, bool onBuy);
  static bool AlredyEquiped(const GameItem& item);
  static bool AlredyEquiped(const GameItem& item, std::string& key);

  void EquipSkin(GameItemSkin* skin, bool withoutUpdate);
  void UnequipSkin(GameItemSkin* skin, bool withAbility, bool withoutUpdate);
  /// Missing arguments mean the hero's helper and the loadout in use.
  static void UpdateClothes(StuffHelper* customHelper = nullptr, const Loadout* customLoadout = nullptr);
  static void UpdateAllAccesories(StuffHelper* customHelper = nullptr, const Loadout* customLoadout = nullptr);
  static void UpdateOneAccesory(StuffHelper* targetHelper, const Loadout* targetLoadout, const std::string& key);
  static void ClotheAnAccessory(const GameItemAccessory* accessory, SceneObject* placeholder);
  static void ClearPlaceholder(SceneObject* placeholder);
  static void ClearSkinSlot(SkinSlot slot, StuffHelper* helper);

  static bool SkinSlotIsEmpty(SkinSlot slot) { return IDInSkinSlot(slot) == 0; }
  static int IDInSkinSlot(SkinSlot slot);
  static GameItem* ItemInSkinSlot(SkinSlot slot);
  static std::vector<GameItem*> GetSkinConflicts(const GameItem& item);

  void EquipWeapon(GameItemWeapon* weaponItem, int slotIndex, bool equipOnly);
  void UnequipWeapon(const std::string& slotKey);
  static bool WeaponSlotIsEmpty(int slotIndex);
  /// An owned weapon that sits in no slot and that the default weapon set's slot `slotIndex` takes (a slot of its
  /// kind, or a universal one), when that slot is empty and open; none otherwise. A weapon whose slot question was
  /// put away without an answer is owned and in no slot: the weapon wheel offers it in such a slot.
  static GameItemWeapon* WeaponWaitingForSlot(int slotIndex);

  void EquipAbility(GameItemAbility* abilityItem, int slotIndex);
  void UnequipAbility(GameItemAbility* abilityItem, bool withSkin);

  void OnCreate() { instance = this; }
  void OnDestroy();

 private:
  void ProceedWeapon(GameItem& item, bool equipOnly);
  void ProceedSkin(GameItem& item, bool equipOnly);
  void ProceedAbility(GameItem& item);
  void Redraw();
  /// A skin just put on takes off the wardrobe's pieces worn in place of its slots on the hero, so it shows.
  static void TakeOffWardrobePiecesIn(const GameItemSkin& skin);

  static inline Ref<StuffManager> instance;
};

}  // namespace bay
