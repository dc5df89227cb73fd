/*
 * Applies items to the hero: weapons go to the weapon controller, skins into the loadout and onto
 * the models, abilities into their slots, and other kinds to the ammo, shop, player value or
 * garage code. EquipItem() dispatches by item type, and for several kinds a second call takes the
 * item off again. Skin changes are written to the loadout first; Redraw() then dresses the hero
 * and the ragdoll from it. Skins and abilities can pull each other on and off, and the bool
 * arguments passed between them keep that from running in circles.
 */
#include "economy/loadout/stuff_manager.h"

#include <algorithm>

#include "combat/ammo/ammo_manager.h"
#include "combat/weapons/weapon_controller.h"
#include "economy/items/game_item_ability.h"
#include "economy/items/game_item_ammo.h"
#include "economy/items/game_item_pack.h"
#include "economy/items/game_item_power_up.h"
#include "economy/items/game_item_skin.h"
#include "economy/items/game_item_vehicle.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/player_ability_manager.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/loadout/stuff_helper.h"
#include "economy/outfits/outfits.h"
#include "economy/shop/shop_manager.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "player/managers/player_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "runtime/utils/extension_methods.h"
#include "vehicles/garage/garage_manager.h"

namespace bay {
namespace {

GameItem* Lookup(int id) {
  ItemsManager* registry = ItemsManager::Instance();
  // Id 0 marks an empty slot, so it is never looked up.
  return registry && id != 0 ? registry->GetItem(id) : nullptr;
}

WeaponController* DefaultWeapons() {
  PlayerManager* pm = PlayerManager::Instance();
  return pm ? pm->DefaultWeaponController.Get() : nullptr;
}

void RefreshShopInfo() {
  if (ShopManager* shop = ShopManager::Instance()) shop->UpdateInfo();
}

}  // namespace

StuffManager* StuffManager::Instance() {
  if (StuffManager* m = instance.Get()) return m;
  // The found object is remembered, so the scene is searched again only when the reference is
  // empty.
  instance = SceneObject::FindOfType<StuffManager>();
  return instance.Get();
}

void StuffManager::OnDestroy() {
  ActivePowerUps.clear();
  if (instance.Get() == this) instance = nullptr;
}

StuffHelper* StuffManager::CurrentHelper() {
  PlayerManager* pm = PlayerManager::Instance();
  return pm ? pm->DefaultStuffHelper.Get() : nullptr;
}

StuffHelper* StuffManager::CurrentHelperRagdoll() {
  PlayerManager* pm = PlayerManager::Instance();
  if (!pm) return nullptr;
  // The ragdoll is made on first use, and the player manager dresses it as it makes it.
  if (!pm->DefaultRagdollStuffHelper) pm->PlayerRagdoll();
  return pm->DefaultRagdollStuffHelper.Get();
}

void StuffManager::DressHeroRagdoll(SceneObject& ragdoll) {
  PlayerManager* pm = PlayerManager::Instance();
  StuffHelper* made = ragdoll.Get<StuffHelper>();
  if (!pm || !made) return;
  // From here on CurrentHelperRagdoll() returns this helper without asking for a ragdoll again.
  pm->DefaultRagdollStuffHelper = made;
  StuffHelper* hero = pm->DefaultStuffHelper.Get();
  // A ragdoll without default clothes borrows the hero's, so both show the same garments where
  // nothing is equipped.
  if (hero && made->DefaultClotheses.empty()) made->DefaultClotheses = hero->DefaultClotheses;
  UpdateAllAccesories(made, nullptr);
  UpdateClothes(made, nullptr);
}

void StuffManager::Init() {
  instance = this;
  // Replaces any loadout already in memory, so EquipAll() works from the stored state.
  PlayerStoreProfile::LoadLoadout();
  EquipAll();
}

void StuffManager::EquipAll() {
  // Equipping writes the loadout, so walk copies. Weapons go to the weapon holder; only the outfits need the
  // dressing helper.
  auto weapons = PlayerStoreProfile::CurrentLoadout().Weapons;
  for (const auto& [key, id] : weapons) {
    int slot = Loadout::WeaponSlotFromKey(key);
    // A key that names no weapon slot gives a negative index and is passed over.
    if (slot < 0) continue;
    // These weapons are in the loadout already. Without equipOnly, EquipWeapon() would find each
    // one equipped in the chosen slot and take it off.
    if (auto* weapon = dynamic_cast<GameItemWeapon*>(Lookup(id))) EquipWeapon(weapon, slot, true);
  }
  if (!CurrentHelper()) return;
  // A garment that fills several slots is stored under each of them, so its id can come up more
  // than once. equipOnly makes each repeat dress it again, where a toggle would take it off.
  std::vector<int> skins = PlayerStoreProfile::CurrentLoadout().Skin.Values();
  for (int id : skins)
    if (auto* skin = dynamic_cast<GameItemSkin*>(Lookup(id))) EquipItem(skin, true);
}

// The class is checked against Type with a cast, and an item whose class does not match is only
// logged. Skins and abilities are saved where they change, so they skip the save at the end, as
// weapons do; the other kinds, even an unknown type, reach it.
void StuffManager::EquipItem(GameItem* item, bool equipOnly) {
  if (!item) return;
  bool save = true;
  switch (item->Type) {
    case ItemsTypes::Weapon:
      save = false;
      if (dynamic_cast<GameItemWeapon*>(item))
        ProceedWeapon(*item, equipOnly);
      else
        Log::Warning("Trying to proceed unknown item as weapon.");
      break;
    case ItemsTypes::PatronContainer:
      if (auto* ammo = dynamic_cast<GameItemAmmo*>(item)) {
        if (AmmoManager* manager = AmmoManager::Instance()) manager->UpdateAmmo(ammo->AmmoType);
      } else {
        Log::Warning("Trying to proceed unknown item as ammo.");
      }
      break;
    case ItemsTypes::Clothes:
    case ItemsTypes::Accessory:
      save = false;
      if (dynamic_cast<GameItemSkin*>(item))
        ProceedSkin(*item, equipOnly);
      else
        Log::Warning("Trying to proceed unknown item as skin.");
      break;
    case ItemsTypes::Ability:
      save = false;
      if (dynamic_cast<GameItemAbility*>(item))
        ProceedAbility(*item);
      else
        Log::Warning("Trying to proceed unknown item as ability.");
      break;
    case ItemsTypes::Pack:
      if (auto* pack = dynamic_cast<GameItemPack*>(item)) {
        ShopManager* shop = ShopManager::Instance();
        // The loop runs over its own copy, so it does not depend on the pack's list staying
        // unchanged while Give() runs.
        std::vector<Ref<GameItem>> packed = pack->PackedItems;
        for (const Ref<GameItem>& p : packed)
          if (shop && p) shop->Give(p.Get(), false);
      } else {
        Log::Warning("Trying to proceed unknown item as ItemPack.");
      }
      break;
    case ItemsTypes::Bonus:
      if (auto* bonus = dynamic_cast<GameItemBonus*>(item)) {
        if (bonus->BonusType == BonusTypes::Money) {
          // Added in 64 bits and clamped to the int range: 2147483000 plus a bonus of 1000 is
          // stored as 2147483647 and does not overflow.
          int64_t sum = int64_t{PlayerInfoManager::Money()} + bonus->BonusValue;
          PlayerInfoManager::SetMoney(static_cast<int>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX)));
        } else if (bonus->BonusType == BonusTypes::VIP && bonus->BonusValue > PlayerInfoManager::VipLevel()) {
          // A VIP bonus sets the level and does not add to it: at level 3 a bonus of 2 changes
          // nothing, and a bonus of 5 gives level 5.
          PlayerInfoManager::SetVipLevel(bonus->BonusValue);
        }
      } else {
        Log::Warning("Trying to proceed unknown item as bonus.");
      }
      break;
    case ItemsTypes::PowerUp:
      if (auto* powerUp = dynamic_cast<GameItemPowerUp*>(item)) {
        // Works as a toggle whatever equipOnly says: a running power-up is switched off.
        if (powerUp->IsActive())
          powerUp->Deactivate();
        else
          powerUp->Activate();
      } else {
        Log::Warning("Trying to proceed unknown item as PowerUp.");
      }
      break;
    case ItemsTypes::Vehicle:
      if (auto* vehicle = dynamic_cast<GameItemVehicle*>(item)) {
        if (GarageManager* garage = GarageManager::Instance()) garage->SetVehicle(*vehicle);
      } else {
        Log::Warning("Trying to proceed unknown item as vehicle.");
      }
      break;
    default:
      Log::Error("Unknown item type");
      break;
  }
  if (save) PlayerStoreProfile::SaveLoadout();
}

bool StuffManager::CanEquipInstantly(const GameItem& item, bool onBuy) {
  switch (item.Type) {
    case ItemsTypes::Weapon: {
      auto* weapon = dynamic_cast<const GameItemWeapon*>(&item);
      // On a purchase the answer is true without a look at the slots. Otherwise the weapon needs a
      // free slot of its target type, and an item that is no weapon gets false.
      if (!weapon || onBuy) return onBuy;
      PlayerManager* pm = PlayerManager::Instance();
      WeaponController* controller = pm ? pm->GetWeaponController() : nullptr;
      if (!controller || !weapon->Weapon) return false;
      return controller->WeaponSet.GetEmptySlotOfTypeInt(WeaponController::GetTargetSlot(*weapon->Weapon)) != -1;
    }
    case ItemsTypes::Clothes:
    case ItemsTypes::Accessory:
    case ItemsTypes::Vehicle:
      return true;
    default:
      return false;
  }
}

bool StuffManager::AlredyEquiped(const GameItem& item) {
  std::string key;
  return AlredyEquiped(item, key);
}

bool StuffManager::AlredyEquiped(const GameItem& item, std::string& key) {
  // The key is filled only for weapons and skins. For power-ups, vehicles and abilities it stays
  // empty even when the answer is true. A garment stored under several keys reports the first one
  // met.
  key.clear();
  if (auto* powerUp = dynamic_cast<const GameItemPowerUp*>(&item)) return powerUp->IsActive();
  if (auto* vehicle = dynamic_cast<const GameItemVehicle*>(&item)) {
    GarageManager* garage = GarageManager::Instance();
    ObjectRespawner* main = garage ? garage->MainRespawner.Get() : nullptr;
    // The test for an empty prefab keeps a respawner with nothing set from matching a vehicle that
    // has no prefab either.
    return main && main->ObjectPrefab.Get() && main->ObjectPrefab == vehicle->VehiclePrefab;
  }
  if (auto* ability = dynamic_cast<const GameItemAbility*>(&item))
    return PlayerAbilityManager::IsAbilityAdded(*ability);
  const Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
  for (const auto& [k, id] : loadout.Weapons)
    if (id == item.ID) {
      key = k;
      return true;
    }
  for (const auto& [k, id] : loadout.Skin)
    if (id == item.ID) {
      key = k;
      return true;
    }
  return false;
}

// A weapon already in the loadout is taken off unless equipOnly is set. Otherwise an open shop
// shows its dialog, and a closed one lets the weapon go straight into a free slot of its type.
// With the shop closed and no such slot, nothing happens.
void StuffManager::ProceedWeapon(GameItem& item, bool equipOnly) {
  auto& weapon = static_cast<GameItemWeapon&>(item);
  std::string key;
  if (!AlredyEquiped(weapon, key)) {
    if (CanEquipInstantly(weapon, false) && !ShopManager::IsOpen()) {
      WeaponController* controller = DefaultWeapons();
      if (!controller || !weapon.Weapon) return;
      // CanEquipInstantly() looked at the controller from GetWeaponController(), which need not be
      // this one, so the slot is searched again here and -1 ends the attempt.
      int slot = controller->WeaponSet.GetEmptySlotOfTypeInt(WeaponController::GetTargetSlot(*weapon.Weapon));
      if (slot != -1 && !AlredyEquiped(weapon)) controller->EquipWeapon(weapon, slot, false);
    } else if (ShopManager::IsOpen()) {
      if (ShopManager* shop = ShopManager::Instance()) shop->OpenDialogPanel(&weapon);
    }
  } else if (!equipOnly) {
    UnequipWeapon(key);
  }
}

void StuffManager::ProceedSkin(GameItem& item, bool equipOnly) {
  auto* skin = static_cast<GameItemSkin*>(&item);
  // equipOnly sends a skin that is already worn through EquipSkin() again, which is how loading
  // draws the stored outfit. Taking a skin off by hand also removes the abilities related to it.
  if (!AlredyEquiped(*skin) || equipOnly)
    EquipSkin(skin, false);
  else
    UnequipSkin(skin, true, false);
}

void StuffManager::ProceedAbility(GameItem& item) {
  auto* ability = static_cast<GameItemAbility*>(&item);
  if (AlredyEquiped(*ability)) {
    UnequipAbility(ability, true);
  } else if (ShopManager* shop = ShopManager::Instance()) {
    // Adding an ability needs a slot number, which this call does not have, so it opens the dialog
    // and slots nothing itself.
    shop->OpenDialogPanel(ability);
  }
}

// Clears the needed slots, writes the skin's id under each of them, then adds its related
// accessories. Nested calls pass withoutUpdate, so the models are redrawn once, by the outermost
// call, when the loadout is complete.
void StuffManager::EquipSkin(GameItemSkin* skin, bool withoutUpdate) {
  if (!skin) return;
  // Dressing again from the loadout at every load puts nothing new on.
  const bool putOn = !AlredyEquiped(*skin);
  Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
  std::vector<SkinSlot> slots = skin->OccupiedSlots;
  // Everything in the way comes off before any id is written. Taking a garment off also zeroes the
  // slots of its related accessories, which could wipe an id written a moment earlier. It frees
  // all its slots too: replacing a piece on Body and Arms with one on Body alone leaves Arms at 0.
  for (SkinSlot slot : slots) {
    auto* worn = dynamic_cast<GameItemSkin*>(ItemInSkinSlot(slot));
    if (worn && worn != skin) UnequipSkin(worn, true, true);
  }
  for (SkinSlot slot : slots) loadout.Skin.Set(Loadout::KeyFromSkinSlot().at(slot), skin->ID);
  if (auto* clothes = dynamic_cast<GameItemClothes*>(skin)) {
    std::vector<Ref<GameItemAccessory>> related = clothes->RelatedAccesories;
    for (const Ref<GameItemAccessory>& a : related) EquipSkin(a.Get(), true);
  }
  // `putOn` had to be settled before the ids were written; asked here, the skin would be found
  // through its own new entry.
  if (putOn) TakeOffWardrobePiecesIn(*skin);
  if (!withoutUpdate) Redraw();
  PlayerStoreProfile::SaveLoadout();
}

void StuffManager::TakeOffWardrobePiecesIn(const GameItemSkin& skin) {
  // The ragdoll's pieces follow the stored choice when it next falls; the hero's change now.
  StuffHelper* hero = CurrentHelper();
  if (PlayerDressManager* dress = hero ? hero->Get<PlayerDressManager>() : nullptr)
    dress->TakeOffPiecesIn(skin.OccupiedSlots);
}

// Zeroes the skin's slots and takes its related accessories along. Those nested calls always
// remove the accessories' abilities too, whatever withAbility says for the garment itself.
void StuffManager::UnequipSkin(GameItemSkin* skin, bool withAbility, bool withoutUpdate) {
  if (!skin) return;
  Loadout& loadout = PlayerStoreProfile::CurrentLoadout();
  for (SkinSlot slot : skin->OccupiedSlots) loadout.Skin.Set(Loadout::KeyFromSkinSlot().at(slot), 0);
  if (auto* clothes = dynamic_cast<GameItemClothes*>(skin)) {
    std::vector<Ref<GameItemAccessory>> related = clothes->RelatedAccesories;
    for (const Ref<GameItemAccessory>& a : related) UnequipSkin(a.Get(), true, true);
  }
  if (!withoutUpdate) Redraw();
  if (withAbility) {
    std::vector<Ref<GameItemAbility>> abilities = skin->RelatedAbilitys;
    // Passing false stops UnequipAbility() from coming back for the skins. In the other direction
    // it calls UnequipSkin() with withAbility false, so neither path loops.
    for (const Ref<GameItemAbility>& a : abilities) UnequipAbility(a.Get(), false);
  }
  PlayerStoreProfile::SaveLoadout();
}

void StuffManager::Redraw() {
  StuffHelper* hero = CurrentHelper();
  // The first call may create the ragdoll. If there is still no helper for it, the hero stands in
  // and is simply dressed a second time.
  StuffHelper* ragdoll = CurrentHelperRagdoll() ? CurrentHelperRagdoll() : hero;
  UpdateAllAccesories(hero, nullptr);
  UpdateAllAccesories(ragdoll, nullptr);
  UpdateClothes(hero, nullptr);
  UpdateClothes(ragdoll, nullptr);
}

namespace {

void PutOn(BodyPartSkin* renderer, const GameItemClothes& clothes) {
  if (!renderer) return;
  // Wear() on a disabled part only remembers the piece, and an earlier garment may have switched
  // this part off, so it is enabled as well.
  renderer->SetEnabled(true);
  renderer->Wear(clothes.SkinMesh, clothes.SkinMaterials);
}

void TurnOff(BodyPartSkin* renderer) {
  if (renderer) renderer->SetEnabled(false);
}

}  // namespace

// Dresses a model in two passes, equipped clothes first and then default garments where the slots
// are free. A null helper or loadout stands for the hero's own. In both passes a garment is drawn
// by the renderer of its first slot, and the renderers of its other slots are switched off.
void StuffManager::UpdateClothes(StuffHelper* customHelper, const Loadout* customLoadout) {
  StuffHelper* helper = customHelper ? customHelper : CurrentHelper();
  const Loadout& loadout = customLoadout ? *customLoadout : PlayerStoreProfile::CurrentLoadout();
  if (!helper) return;
  const SlotRenderer& r = helper->SlotRenderers;
  for (const auto& [key, id] : loadout.Skin) {
    // Empty slots and accessories fail this cast and are passed over; accessories are handled by
    // UpdateAllAccesories().
    auto* clothes = dynamic_cast<GameItemClothes*>(Lookup(id));
    if (!clothes) continue;
    // A piece listing Body and then Arms puts its mesh on the Body renderer and turns the Arms
    // renderer off. It is stored under both keys, so the same result is simply applied twice.
    for (size_t i = 0; i < clothes->OccupiedSlots.size(); ++i) {
      BodyPartSkin* renderer = r.GetRenderer(clothes->OccupiedSlots[i]);
      if (i == 0)
        PutOn(renderer, *clothes);
      else
        ClearSkinSlot(clothes->OccupiedSlots[i], helper);
    }
  }
  for (const Ref<GameItemClothes>& ref : helper->DefaultClotheses) {
    GameItemClothes* def = ref.Get();
    if (!def || def->OccupiedSlots.empty()) continue;
    // A default garment needs all its slots free. One that lists Thighs and Shins is left out as
    // soon as either holds an equipped id, since it would draw over the equipped piece or switch
    // it off.
    bool free = std::all_of(def->OccupiedSlots.begin(), def->OccupiedSlots.end(), [&](SkinSlot s) {
      const int* id = loadout.Skin.Find(Loadout::KeyFromSkinSlot().at(s));
      return !id || *id == 0;
    });
    if (!free) continue;
    for (size_t i = 0; i < def->OccupiedSlots.size(); ++i) {
      BodyPartSkin* renderer = r.GetRenderer(def->OccupiedSlots[i]);
      // With HideByDefault set, the first slot's renderer is switched off like the others, and the
      // garment is not drawn.
      if (i == 0 && !def->HideByDefault)
        PutOn(renderer, *def);
      else
        ClearSkinSlot(def->OccupiedSlots[i], helper);
    }
  }
}

void StuffManager::UpdateAllAccesories(StuffHelper* customHelper, const Loadout* customLoadout) {
  // Each key has to be known to SkinSlotFromKey(), because UpdateOneAccesory() looks it up with
  // at() and has no fallback.
  static const char* const kKeys[] = {"HatID",           "MaskID",       "GlassID",       "LeftBraceletID",
                                      "RightBraceletID", "LeftHuckleID", "RightHuckleID", "LeftPalmID",
                                      "RightPalmID",     "LeftToeID",    "RightToeID"};
  StuffHelper* helper = customHelper ? customHelper : CurrentHelper();
  const Loadout* loadout = customLoadout ? customLoadout : &PlayerStoreProfile::CurrentLoadout();
  for (const char* key : kKeys) UpdateOneAccesory(helper, loadout, key);
}

void StuffManager::UpdateOneAccesory(StuffHelper* targetHelper, const Loadout* targetLoadout, const std::string& key) {
  if (!targetHelper || !targetLoadout) return;
  SkinSlot slot = Loadout::SkinSlotFromKey().at(key);
  SceneObject* placeholder = targetHelper->GetPlaceholder(slot);
  // Cleared before the lookup, so a slot that has become empty ends up bare and a redraw does not
  // stack a second model on the first.
  ClearPlaceholder(placeholder);
  const int* id = targetLoadout->Skin.Find(key);
  auto* accessory = dynamic_cast<GameItemAccessory*>(Lookup(id ? *id : 0));
  // An accessory that fills several slots is stored under each but gets one model, at its first
  // slot. One listing LeftPalm and then RightPalm appears on the left, and the right placeholder
  // stays cleared.
  if (accessory && !accessory->OccupiedSlots.empty() && accessory->OccupiedSlots.front() == slot)
    ClotheAnAccessory(accessory, placeholder);
}

void StuffManager::ClotheAnAccessory(const GameItemAccessory* accessory, SceneObject* placeholder) {
  if (!accessory || !placeholder) return;
  if (!accessory->ModelPrefab) {
    Log::Error("Accesorry model doesn't exist.");
    return;
  }
  SceneObject& model = Instantiate(*accessory->ModelPrefab, placeholder, false);
  // Overrides the pose and scale the prefab brings along, so the model sits exactly on the
  // placeholder.
  model.transform.SetLocalPose(kVec3Zero, kQuatIdentity);
  model.transform.SetLocalScale(Vec3(1));
}

void StuffManager::ClearPlaceholder(SceneObject* placeholder) {
  if (placeholder) ExtensionMethods::DestroyChildrens(placeholder->transform);
}

void StuffManager::ClearSkinSlot(SkinSlot slot, StuffHelper* helper) {
  if (helper) TurnOff(helper->SlotRenderers.GetRenderer(slot));
}

int StuffManager::IDInSkinSlot(SkinSlot slot) {
  const int* id = PlayerStoreProfile::CurrentLoadout().Skin.Find(Loadout::KeyFromSkinSlot().at(slot));
  // A slot with no entry reads the same as an empty one.
  return id ? *id : 0;
}

GameItem* StuffManager::ItemInSkinSlot(SkinSlot slot) { return Lookup(IDInSkinSlot(slot)); }

std::vector<GameItem*> StuffManager::GetSkinConflicts(const GameItem& item) {
  std::vector<GameItem*> conflicts;
  auto* skin = dynamic_cast<const GameItemSkin*>(&item);
  if (!skin) {
    Log::Warning("Trying to proceed unknown item as skin or accessory.");
    return conflicts;
  }
  // Starts at the second slot, because whatever holds the first is the piece being replaced. A
  // worn piece with the same first slot is left out for the same reason. For a skin on Body and
  // Arms, a worn piece whose first slot is Arms is a conflict, while one on Body and Arms is not.
  for (size_t i = 1; i < skin->OccupiedSlots.size(); ++i) {
    auto* other = dynamic_cast<GameItemSkin*>(ItemInSkinSlot(skin->OccupiedSlots[i]));
    if (other && !other->OccupiedSlots.empty() && other->OccupiedSlots.front() != skin->OccupiedSlots.front())
      conflicts.push_back(other);
  }
  return conflicts;
}

void StuffManager::EquipWeapon(GameItemWeapon* weaponItem, int slotIndex, bool equipOnly) {
  if (!weaponItem) return;
  WeaponController* controller = DefaultWeapons();
  if (!controller) return;
  std::string key;
  // Picking the slot a weapon already sits in takes it off, and picking another moves it. A weapon
  // in slot 2 leaves it empty when 2 is chosen; when 4 is chosen, slot 2 is emptied first and slot
  // 4 is filled below.
  if (AlredyEquiped(*weaponItem, key) && !equipOnly) {
    int old = Loadout::WeaponSlotFromKey(key);
    controller->UnEquipWeapon(old);
    if (old == slotIndex) {
      RefreshShopInfo();
      return;
    }
  }
  controller->EquipWeapon(*weaponItem, slotIndex, false);
  // With equipOnly the stored loadout is only being applied, so this function neither saves it nor
  // refreshes the shop.
  if (!equipOnly) {
    PlayerStoreProfile::SaveLoadout();
    RefreshShopInfo();
  }
}

void StuffManager::UnequipWeapon(const std::string& slotKey) {
  if (WeaponController* controller = DefaultWeapons()) controller->UnEquipWeapon(Loadout::WeaponSlotFromKey(slotKey));
  RefreshShopInfo();
  PlayerStoreProfile::SaveLoadout();
}

bool StuffManager::WeaponSlotIsEmpty(int slotIndex) {
  WeaponController* controller = DefaultWeapons();
  // Without a controller every slot counts as empty.
  return !controller || controller->WeaponSet.SlotIsEmpty(slotIndex);
}

// Looks for a bought weapon that is not equipped and would fit the given slot. The slot itself has
// to exist, be unlocked and be empty; otherwise the answer is null.
GameItemWeapon* StuffManager::WeaponWaitingForSlot(int slotIndex) {
  WeaponController* controller = DefaultWeapons();
  ItemsManager* registry = ItemsManager::Instance();
  if (!controller || !registry || slotIndex < 0 || slotIndex >= static_cast<int>(controller->WeaponSet.Slots.size()))
    return nullptr;
  const WeaponSlot& slot = controller->WeaponSet.Slots[static_cast<size_t>(slotIndex)];
  // The fists' slot holds nothing bought; a locked slot is bought before it holds anything.
  if (slot.WeaponSlotType == WeaponSlotTypes::None || !controller->WeaponSet.SlotIsEmpty(slotIndex) ||
      controller->WeaponSet.SlotLocked(slotIndex))
    return nullptr;
  // The first match in the registry's order wins; candidates are not compared with each other.
  for (const auto& [id, item] : registry->Items) {
    auto* weapon = dynamic_cast<GameItemWeapon*>(item.Get());
    if (!weapon || !weapon->Weapon || !ShopManager::BoughtAlredy(*weapon) || AlredyEquiped(*weapon)) continue;
    // A Universal slot takes a weapon of any type; other slots need the weapon's target type to be
    // the same.
    if (slot.WeaponSlotType == WeaponSlotTypes::Universal ||
        slot.WeaponSlotType == WeaponController::GetTargetSlot(*weapon->Weapon))
      return weapon;
  }
  return nullptr;
}

void StuffManager::EquipAbility(GameItemAbility* abilityItem, int slotIndex) {
  if (!abilityItem) return;
  // The ability is slotted before its skins go on. Each EquipSkin() call may take off a worn skin
  // and, with it, the abilities related to that skin.
  PlayerAbilityManager::AddAbility(*abilityItem, slotIndex);
  std::vector<Ref<GameItemSkin>> skins = abilityItem->RelatedSkins;
  for (const Ref<GameItemSkin>& s : skins) EquipSkin(s.Get(), false);
}

void StuffManager::UnequipAbility(GameItemAbility* abilityItem, bool withSkin) {
  if (!abilityItem) return;
  PlayerAbilityManager::RemoveAbility(*abilityItem);
  if (!withSkin) return;
  std::vector<Ref<GameItemSkin>> skins = abilityItem->RelatedSkins;
  // A skin that another slotted ability also lists stays on. Those taken off go without their
  // abilities, since this one has already been removed.
  for (const Ref<GameItemSkin>& s : skins)
    if (s && PlayerAbilityManager::SkinCanBeRemoved(*s, *abilityItem)) UnequipSkin(s.Get(), false, false);
}

}  // namespace bay
