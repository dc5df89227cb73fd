/*
 * Equips powers through the same manager the shop uses and checks what follows in three places:
 * the flags on the player's animation, the ability slots and the saved loadout. Powers come in two
 * kinds, active and passive, each with its own row of slots numbered from 0, so the same number
 * can mean two different slots. Items are made before StartShop in these tests, and an item added
 * later needs the registry assembled again before a load by id.
 */
#include "combat/weapons/dialog_superpower_slot_helper.h"
#include "economy/shop/shop_dialog_panel.h"
#include "economy_fixture.h"

namespace bay {
namespace {

class Abilities : public EconomyFixture {
 protected:
  template <class T>
  T& Power(const std::string& name, int id, bool active) {
    T& a = Item<T>(name, id);
    a.IsActive = active;
    // The icon is derived from the name, so "Rope" gets "RopeIcon", which the dialog test later
    // expects to see in the chosen slot.
    a.ShopVariables.ItemIcon = name + "Icon";
    return a;
  }
};

TEST_F(Abilities, AnOccupiedSlotSwitchesTheOldPowerOffAndStoresTheNewOne) {
  GameItemFly& fly = Power<GameItemFly>("Fly", 1, true);
  fly.FlyButton = &SceneObject::Create("FlyButton");
  // Hidden at the start, so that finding it shown after equipping proves that the power did it.
  fly.FlyButton->SetActive(false);
  GameItemWallClimb& climb = Power<GameItemWallClimb>("Climb", 2, true);
  StartShop();
  stuffManager->EquipAbility(&fly, 0);
  EXPECT_TRUE(animation->UseSuperFly);
  EXPECT_TRUE(fly.FlyButton->ActiveSelf());
  // Same slot and same kind, so Fly has to be switched off, its button hidden again, before Climb
  // takes over.
  stuffManager->EquipAbility(&climb, 0);
  EXPECT_FALSE(animation->UseSuperFly);
  EXPECT_FALSE(fly.FlyButton->ActiveSelf());
  EXPECT_TRUE(animation->EnableClimbWalls);
  // Reads the loadout back from storage, so the check below sees what equipping saved and not just
  // what is in memory.
  PlayerStoreProfile::LoadLoadout();
  EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().ActiveSuperpowers[0], 2);
}

TEST_F(Abilities, SlotsOfOneKindNeverHoldTheOtherKind) {
  GameItemRope& rope = Power<GameItemRope>("Rope", 1, false);
  GameItemSuperKick& kick = Power<GameItemSuperKick>("Kick", 2, true);
  StartShop();
  // A passive power goes into slot 4, an index past the three active slots.
  stuffManager->EquipAbility(&rope, 4);
  EXPECT_TRUE(PlayerAbilityManager::IsAbilityAdded(rope));
  EXPECT_EQ(PlayerAbilityManager::GetSlotIndex(rope), 4);
  EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(kick));
  PlayerAbilityManager::ActiveAbilities[1] = &kick;
  PlayerAbilityManager::SaveAbilities();
  // A stored passive id in an active slot, and a weapon id, must not enter the slots.
  Loadout& l = PlayerStoreProfile::CurrentLoadout();
  // Id 1 is the passive rope, 2 the active kick and 3 the gun, so only the middle entry may come
  // back.
  l.ActiveSuperpowers = {1, 2, 3};
  // Empties the live slots, so that whatever stands in them afterwards was put there by the load.
  PlayerAbilityManager::ActiveAbilities = {};
  Item<GameItemWeapon>("Gun", 3);
  // The gun was made after the shop started. Assembling again lets id 3 resolve to a real weapon,
  // so the slot stays empty because of the item's kind and not because the id is unknown.
  registry->AssembleGameitems();
  PlayerAbilityManager::LoadAbilities();
  EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[0].Get(), nullptr);
  EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[1].Get(), &kick);
  EXPECT_EQ(PlayerAbilityManager::ActiveAbilities[2].Get(), nullptr);
}

TEST_F(Abilities, ASkinSharedByTwoPowersStaysUntilTheLastGoes) {
  GameItemClothes& cape = Item<GameItemClothes>("Cape", 9);
  cape.OccupiedSlots = {SkinSlot::ExternalBody};
  GameItemFly& fly = Power<GameItemFly>("Fly", 1, true);
  GameItemSuperLanding& landing = Power<GameItemSuperLanding>("Landing", 2, false);
  fly.RelatedSkins = {&cape};
  landing.RelatedSkins = {&cape};
  StartShop();
  stuffManager->EquipAbility(&fly, 0);
  // Also slot 0, but in the passive row, so Landing does not push Fly out and both powers wear the
  // cape at once.
  stuffManager->EquipAbility(&landing, 0);
  EXPECT_TRUE(animation->useSuperheroLandings);
  stuffManager->EquipItem(&fly, false);
  EXPECT_FALSE(PlayerAbilityManager::IsAbilityAdded(fly));
  EXPECT_EQ(StuffManager::IDInSkinSlot(SkinSlot::ExternalBody), 9);
  stuffManager->EquipItem(&landing, false);
  // An id of 0 means that nothing is worn there. The cape's id 9 survives the first removal and
  // goes with the second.
  EXPECT_EQ(StuffManager::IDInSkinSlot(SkinSlot::ExternalBody), 0);
  EXPECT_FALSE(animation->useSuperheroLandings);
}

TEST_F(Abilities, FlightProtectionsSwitchOnlyTheirFlag) {
  GameItemFly& shield = Power<GameItemFly>("Shield", 1, false);
  shield.ExplosionInvulnerInFly = true;
  StartShop();
  shield.Enable();
  EXPECT_TRUE(animation->RDExpInvulOnFly);
  // The item is a GameItemFly, yet with only the explosion protection set it must not grant flight
  // itself.
  EXPECT_FALSE(animation->UseSuperFly);
  shield.Disable();
  EXPECT_FALSE(animation->RDExpInvulOnFly);
}

TEST_F(Abilities, TheSlotDialogOffersOnlySlotsOfThePowersKind) {
  GameItemRope& rope = Power<GameItemRope>("Rope", 1, false);
  StartShop();
  SceneObject& backdrop = SceneObject::Create("Backdrop");
  SceneObject& dialogObject = SceneObject::Create("AbilityDialog");
  SuperPowerDialogPanel& dialog = dialogObject.Add<SuperPowerDialogPanel>();
  dialog.DialogPanelTypes = {ItemsTypes::Ability};
  std::vector<DialogSuperpowerSlotHelper*> slots;
  // Helpers 0 to 2 are active slots 0 to 2, and helpers 3 to 7 are passive slots 0 to 4. Helper 5
  // therefore stands for passive slot 2, the one checked after the click.
  for (int i = 0; i < 8; ++i) {
    auto& s = SceneObject::Create("Slot", &dialogObject).Add<DialogSuperpowerSlotHelper>();
    s.Active = i < 3;
    s.SlotIndex = i < 3 ? i : i - 3;
    s.DialogPanel = &dialog;
    dialog.DialogHelpers.push_back(&s);
    slots.push_back(&s);
  }
  shop->Links.DialogPanelPrefabs = {&dialog};
  shop->Links.DialogPanelPlaceholder = &backdrop;
  dialogObject.SetActive(false);
  backdrop.SetActive(false);

  // No slot is named here, so the shop has to ask: the dialog and its backdrop open, and the rope
  // is equipped only when a slot is clicked.
  stuffManager->EquipItem(&rope, true);
  ASSERT_TRUE(dialogObject.ActiveSelf());
  EXPECT_TRUE(backdrop.ActiveSelf());
  for (auto* s : slots) {
    // The rope is passive, so exactly the helpers not marked active can be pressed.
    EXPECT_EQ(s->ButtonInteractable, !s->Active);
    EXPECT_EQ(s->ButtonIconColor, s->Active ? s->NotAvailavleColor : s->AvailavleColor);
  }
  slots[5]->OnClick();
  EXPECT_EQ(PlayerAbilityManager::PasiveAbilities[2].Get(), &rope);
  EXPECT_FALSE(dialogObject.ActiveSelf());
  EXPECT_FALSE(backdrop.ActiveSelf());
  shop->UpdateDialogPanel();
  EXPECT_TRUE(slots[5]->ItemIconShown);
  EXPECT_EQ(slots[5]->ItemIcon, "RopeIcon");

  GameItemVehicle& car = Item<GameItemVehicle>("Car", 2);
  shop->OpenDialogPanel(&car);
  EXPECT_FALSE(dialogObject.ActiveSelf()) << "no dialog serves vehicles";
}

TEST_F(Abilities, NoPowerCanBeEquippedWhileAReplacementIsInControl) {
  GameItemFly& fly = Power<GameItemFly>("Fly", 1, true);
  StartShop();
  EXPECT_TRUE(fly.CanBeEquiped());
  // The same item passed the check a moment ago; only the player in control has changed.
  playerManager->SwitchPlayer(SceneObject::CreateTemplate("Robot"));
  EXPECT_FALSE(fly.CanBeEquiped());
}

}  // namespace
}  // namespace bay
