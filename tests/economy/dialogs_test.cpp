#include "economy/shop/shop_dialog_panel.h"
#include "economy_fixture.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/garage/drivable_vehicle.h"
#include "vehicles/garage/garage_manager.h"

namespace bay {
namespace {

class Dialogs : public EconomyFixture {
 protected:
  template <class T>
  T& Dialog(const std::string& name, std::vector<ItemsTypes> types) {
    SceneObject& o = SceneObject::Create(name);
    T& d = o.Add<T>();
    d.DialogPanelTypes = std::move(types);
    o.SetActive(false);
    return d;
  }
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
  Host({&Dialog<SkinDialogPanel>("SkinDialog", {ItemsTypes::Clothes}), &weaponsDialog});
  shop->Buy(&heavy);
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
  Host({});
  SceneObject& gems = SceneObject::Create("GemsPanel");
  ShopDialogPanel& gemsDialog = gems.Add<ShopDialogPanel>();
  gems.SetActive(false);
  shop->BuyGemsPanel = &gems;
  ShopItem& entry = SceneObject::Create("Entry").Add<ShopItem>();
  entry.GameItem = &crate;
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
  carTemplate.Add<VehicleStatus>().Health.Max = 1500;
  GameItemVehicle& car = Item<GameItemVehicle>("CarItem", 1, 1000);
  car.VehiclePrefab = &carTemplate;
  car.StatAttributes = {{StatsList::DrivingMaxSpeed, 0}, {StatsList::CarHealth, 0}, {StatsList::None, 7}};
  GameItemVehicle& bare = Item<GameItemVehicle>("Bare", 2, 1000);
  bare.VehiclePrefab = &SceneObject::CreateTemplate("Prop");
  bare.StatAttributes = {{StatsList::CarHealth, 5}};
  SceneObject& garageObject = SceneObject::Create("Garage");
  ObjectRespawner& main = SceneObject::Create("MainSpot", &garageObject).Add<ObjectRespawner>();
  garageObject.Add<GarageManager>().MainRespawner = &main;
  StartShop();
  EXPECT_EQ(car.StatAttributes[0].value, 180);
  EXPECT_EQ(car.StatAttributes[1].value, 1500);
  EXPECT_EQ(car.StatAttributes[2].value, 7);
  EXPECT_EQ(bare.StatAttributes[0].value, 5) << "a template without a vehicle keeps the authored stats";
  EXPECT_EQ(GameItemVehicle::maxSpeed, 180);
  EXPECT_FALSE(StuffManager::AlredyEquiped(car));
  shop->Give(&car, false);
  EXPECT_EQ(main.ObjectPrefab.Get(), &carTemplate);
  EXPECT_TRUE(StuffManager::AlredyEquiped(car));
}

}  // namespace
}  // namespace bay
