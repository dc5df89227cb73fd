/*
 * Drives the shop's dialogs on live scene objects: picking a weapon slot, showing worn skins,
 * offering gems, and sending a vehicle to the garage. Items are created before StartShop; dialogs
 * are built afterwards and, where the shop has to find them by item type, handed over through
 * Host. From there Buy, Give or a slot click moves the state, and the checks read it back from the
 * panels, the wallet, the weapon set and the garage.
 */
#include "economy/shop/shop_dialog_panel.h"
#include "economy_fixture.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "vehicles/garage/garage_manager.h"

namespace bay {
namespace {

class Dialogs : public EconomyFixture {
 protected:
  // Leaves the dialog's object inactive, so a later true ActiveSelf means the shop opened it. The
  // types are the item kinds the dialog answers for.
  template <class T>
  T& Dialog(const std::string& name, std::vector<ItemsTypes> types) {
    SceneObject& o = SceneObject::Create(name);
    T& d = o.Add<T>();
    d.DialogPanelTypes = std::move(types);
    o.SetActive(false);
    return d;
  }
  // Must follow StartShop, which sets the shop pointer. The backdrop object starts active, so
  // finding it inactive after a close shows that the shop switched it off.
  void Host(std::vector<Ref<ShopDialogPanel>> dialogs) {
    shop->Links.DialogPanelPrefabs = std::move(dialogs);
    shop->Links.DialogPanelPlaceholder = &SceneObject::Create("Backdrop");
    shop->Links.Categories = &SceneObject::Create("Categories");
  }
};

TEST_F(Dialogs, InTheShopAWeaponWithoutAFreeSlotAsksForOne) {
  GameItemWeapon& heavy = Item<GameItemWeapon>("Minigun", 1);
  heavy.Weapon = &WeaponTemplate(WeaponTypes::Heavy);
  StartShop();
  ShopDialogPanel& weaponsDialog = Dialog<ShopDialogPanel>("WeaponDialog", {ItemsTypes::Weapon});
  // The skin dialog comes first in the list, so the weapon dialog opening shows that the match is
  // made on item type and not on position.
  Host({&Dialog<SkinDialogPanel>("SkinDialog", {ItemsTypes::Clothes}), &weaponsDialog});
  // Items cost 100 unless told otherwise, so this is exactly enough for the purchase.
  PlayerInfoManager::SetMoney(100);
  ASSERT_TRUE(shop->Buy(&heavy));
  EXPECT_TRUE(weaponsDialog.Owner().ActiveSelf());
  EXPECT_EQ(weaponsDialog.currItem.Get(), &heavy);
  shop->CloseDialogPanel();
  EXPECT_FALSE(weaponsDialog.Owner().ActiveSelf());
  EXPECT_FALSE(shop->Links.DialogPanelPlaceholder->ActiveSelf());
}

TEST_F(Dialogs, TheSkinDialogShowsWhatIsWornAndOffersNothing) {
  GameItemClothes& shirt = Item<GameItemClothes>("Shirt", 1);
  shirt.OccupiedSlots = {SkinSlot::Body};
  shirt.ShopVariables.ItemIcon = "ShirtIcon";
  StartShop();
  SkinDialogPanel& dialog = Dialog<SkinDialogPanel>("SkinDialog", {ItemsTypes::Clothes});
  auto slot = [&](SkinSlot s) {
    auto& h = SceneObject::Create("Slot", &dialog.Owner()).Add<DialogSkinSlotHelper>();
    h.SlotType = s;
    dialog.DialogHelpers.push_back(&h);
    return &h;
  };
  DialogSkinSlotHelper* body = slot(SkinSlot::Body);
  DialogSkinSlotHelper* hat = slot(SkinSlot::Hat);
  // The shirt has to be on before UpdatePanel runs: the refresh then finds the body slot filled
  // and the hat slot empty, and the two icons differ accordingly.
  stuffManager->EquipItem(&shirt, true);
  dialog.UpdatePanel(&shirt);
  EXPECT_FALSE(body->ButtonInteractable);
  EXPECT_FALSE(hat->ButtonInteractable);
  EXPECT_EQ(body->ItemIcon, "ShirtIcon");
  EXPECT_TRUE(body->ItemIconShown);
  EXPECT_FALSE(hat->ItemIconShown);
}

TEST_F(Dialogs, MissingGemsOpenTheGemsDialogForTheSelectedItem) {
  GameItem& crate = Item<GameItem>("Crate", 1, 50);
  crate.ShopVariables.gemPrice = true;
  StartShop();
  // The gems dialog is not in the hosted list; the shop reaches it through BuyGemsPanel instead.
  Host({});
  SceneObject& gems = SceneObject::Create("GemsPanel");
  ShopDialogPanel& gemsDialog = gems.Add<ShopDialogPanel>();
  gems.SetActive(false);
  shop->BuyGemsPanel = &gems;
  ShopItem& entry = SceneObject::Create("Entry").Add<ShopItem>();
  entry.GameItem = &crate;
  // OpenExchangePanel takes no argument: the item reaches the dialog through the selected entry,
  // from currentItem to its GameItem.
  shop->currentItem = &entry;
  shop->OpenExchangePanel();
  EXPECT_TRUE(gems.ActiveSelf());
  EXPECT_EQ(gemsDialog.currItem.Get(), &crate);
  shop->CloseGemsPanel();
  EXPECT_FALSE(gems.ActiveSelf());
}

TEST_F(Dialogs, AVehicleIsMeasuredAtRegistrationAndSentToTheGarage) {
  SceneObject& carTemplate = SceneObject::CreateTemplate("Car");
  DrivableVehicle& drivable = carTemplate.Add<DrivableVehicle>();
  drivable.MaxSpeed = 180;
  drivable.Acceleration = 12;
  drivable.VehicleControllerPrefab = &SceneObject::CreateTemplate("Controller");  // the garage spawns it
  carTemplate.Add<VehicleStatus>().Health.Max = 1500;
  GameItemVehicle& car = Item<GameItemVehicle>("CarItem", 1, 1000);
  car.VehiclePrefab = &carTemplate;
  // The zeros are to be replaced by the template's own figures, 180 for speed and 1500 for health.
  // None has no figure to measure, so its 7 must survive.
  car.StatAttributes = {{StatsList::DrivingMaxSpeed, 0}, {StatsList::CarHealth, 0}, {StatsList::None, 7}};
  GameItemVehicle& bare = Item<GameItemVehicle>("Bare", 2, 1000);
  bare.VehiclePrefab = &SceneObject::CreateTemplate("Prop");
  bare.StatAttributes = {{StatsList::CarHealth, 5}};
  SceneObject& garageObject = SceneObject::Create("Garage");
  ControlableObjectRespawner& main = SceneObject::Create("MainSpot", &garageObject).Add<ControlableObjectRespawner>();
  garageObject.Add<GarageManager>().MainRespawner = &main;
  StartShop();
  EXPECT_EQ(car.StatAttributes[0].value, 180);
  EXPECT_EQ(car.StatAttributes[1].value, 1500);
  EXPECT_EQ(car.StatAttributes[2].value, 7);
  EXPECT_EQ(bare.StatAttributes[0].value, 5) << "a template without a vehicle keeps the authored stats";
  // The fixture resets this shared maximum to 0 before each test, so the 180 comes from this car.
  EXPECT_EQ(GameItemVehicle::maxSpeed, 180);
  // Checked before and after Give, so that the change to equipped is tied to the template landing
  // on the garage's main spot.
  EXPECT_FALSE(StuffManager::AlredyEquiped(car));
  shop->Give(&car, false);
  EXPECT_EQ(main.ObjectPrefab.Get(), &carTemplate);
  EXPECT_TRUE(StuffManager::AlredyEquiped(car));
}

}  // namespace
}  // namespace bay

#include "combat/weapons/weapon_dialog_panel.h"
#include "economy/shop/shop_element.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"

namespace bay {
namespace {

TEST_F(Dialogs, TheWeaponDialogSellsALockedSlotThenFillsIt) {
  GameItemWeapon& pistol = Item<GameItemWeapon>("Pistol", 1);
  pistol.Weapon = &WeaponTemplate(WeaponTypes::Pistol);
  pistol.ShopVariables.ItemIcon = "PistolIcon";
  GameItemBonus& slotKey = Item<GameItemBonus>("ExtraSlot", 2, 5);
  slotKey.BonusType = BonusTypes::WeaponSlot;
  slotKey.ShopVariables.gemPrice = true;
  // BuildHero made slots 0 to 2 (melee, additional, main), so this one gets index 3. With slot 1
  // locked as well, the pistol has nowhere to go without asking; an open slot for it would be
  // filled at once and the dialog would stay closed.
  weapons->WeaponSet.Slots.push_back(Slot(WeaponSlotTypes::Universal, &slotKey));
  GameItemBonus& pistolSlotKey = Item<GameItemBonus>("PistolSlot", 3, 5);
  weapons->WeaponSet.Slots[1].BuyToUnlock = &pistolSlotKey;  // the pistol's own slot is not bought yet
  StartShop();
  shop->ShopIcons.LockedSlotSprite = "Lock";
  WeaponDialogPanel& dialog = Dialog<WeaponDialogPanel>("WeaponDialog", {ItemsTypes::Weapon});
  std::vector<DialogWeaponSlotHelper*> slots;
  for (int i = 0; i < 4; ++i) {
    auto& s = SceneObject::Create("Slot", &dialog.Owner()).Add<DialogWeaponSlotHelper>();
    s.SlotIndex = i;
    s.DialogPanel = &dialog;
    dialog.DialogHelpers.push_back(&s);
    slots.push_back(&s);
  }
  // The spare slot's button as the screen draws it: its body is the button's graphic.
  Image& body = slots[3]->Owner().Add<Image>();
  Button& button = slots[3]->Owner().Add<Button>();
  button.colors.disabled = {0.5f, 0.5f, 0.5f, 0.5f};
  DialogSlotView& view = slots[3]->Owner().Add<DialogSlotView>();
  view.Slot = slots[3];
  view.Button = button;
  // Runs by hand what a frame would do: the view passes the slot's state to the button, then the
  // button recolours its graphic. Call it again after each change, since the tint it returns is
  // only as fresh as the last call.
  auto drawn = [&] {
    view.OnLateFrame();
    button.RefreshState(true);
    return body.Tint();
  };
  Host({&dialog});
  // Equal to the price of the spare slot's key, so buying it must leave 0 gems.
  PlayerInfoManager::SetGems(5);
  shop->Give(&pistol, true);
  ASSERT_TRUE(dialog.Owner().ActiveSelf()) << "no free slot: the player is asked";
  EXPECT_FALSE(slots[0]->ButtonInteractable) << "melee slot";
  EXPECT_TRUE(slots[3]->BuyFirst);
  EXPECT_EQ(slots[3]->ItemIcon, "Lock");
  EXPECT_TRUE(slots[3]->ButtonInteractable) << "a tap offers the locked slot for sale";
  EXPECT_EQ(drawn(), button.colors.disabled) << "a locked slot looks as dim as one that cannot take the weapon";
  // The same click does three things depending on the slot's state: here it buys the locked slot,
  // next it puts the pistol in and closes the dialog, and last it takes the pistol out again.
  slots[3]->OnClick();
  EXPECT_EQ(PlayerInfoManager::Gems(), 0);
  EXPECT_TRUE(ShopManager::BoughtAlredy(slotKey));
  EXPECT_FALSE(slots[3]->BuyFirst) << "the dialog refreshed";
  EXPECT_EQ(drawn(), button.colors.normal) << "once bought it is bright";
  slots[3]->OnClick();
  EXPECT_EQ(weapons->WeaponSet.Slots[3].WeaponPrefab.Get(), &pistol.Weapon->Owner());
  EXPECT_FALSE(dialog.Owner().ActiveSelf());
  // The dialog is closed by now, so it is refreshed by hand to make the slot show the pistol
  // before the third click.
  shop->UpdateDialogPanel();
  EXPECT_EQ(slots[3]->ItemIcon, "PistolIcon");
  slots[3]->OnClick();
  EXPECT_TRUE(weapons->WeaponSet.SlotIsEmpty(3)) << "choosing the slot it sits in takes it off";
}

}  // namespace
}  // namespace bay
