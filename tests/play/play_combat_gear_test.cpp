// Getting guns and rounds in the real gameplay scene: gun stands, the spare wheel slot, the phone's codes and the
// rounds offer, reached by keys and taps only.

#include <gtest/gtest.h>

#include "combat/ammo/activate_gun.h"
#include "combat/combo/combo_effects.h"
#include "combat/combo/combo_manager.h"
#include "combat/debug/debug_tools.h"
#include "combat/demo/demo_enemies.h"
#include "combat/effects/laser_tracer.h"
#include "combat/effects/screen_effects.h"
#include "combat/phone/phone_call_cheats_manager.h"
#include "play/city_spots.h"
#include "combat/weapons/special_ranged_weapons.h"
#include "combat/weapons/weapon_wheel.h"
#include "content/player/hero_template.h"
#include "content/weapons/arsenal.h"
#include "economy/items/game_item_ammo.h"
#include "economy/items/items_manager.h"
#include "economy/loadout/stuff_manager.h"
#include "economy/pickups/pick_up_manager.h"
#include "economy/shop/shop_manager.h"
#include "hud/panels/universal_yes_no_panel.h"
#include "hud/values/wanted_stars_display.h"
#include "platform/animation/skeleton.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/core/time.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"
#include "play/combat_fixture.h"
#include "play/vehicle_probe.h"
#include "player/aiming/target_manager.h"
#include "player/character/player.h"
#include "player/motor/animation_controller.h"
#include "player/stats/world_stat_bar.h"
#include "population/smart/smart_humanoid_weapon_controller.h"
#include "population/traffic/traffic_manager.h"
#include "population/traffic_probe.h"
#include "runtime/hub/game_manager.h"
#include "runtime/metro/metro_manager.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/pools/pool_manager.h"
#include "runtime/sound/point_sound_manager.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

using namespace play;

// Plays one stand from offer to gun in hand, then drops the driver and boots again from `profile`,
// so the last part passes only if the loan outlives the scene it was made in.
TEST_F(PlayCombat, AGunStandStopsTimeAndItsGunTakenForAVideoStaysOpenOnTheWheel) {
  BootWithLoadout({});
  WeaponController& weapons = *Weapons();
  SceneObject* stand = SceneObject::Find("GunStandPark");
  ASSERT_TRUE(stand);
  auto* offer = stand->Get<ActivateGun>();
  ASSERT_TRUE(offer);
  driver->Step(2);  // the stand has picked its model
  const int slot = offer->OfferedSlot();
  ASSERT_NE(std::find(std::begin(hero::kLoanSlots), std::end(hero::kLoanSlots), slot), std::end(hero::kLoanSlots))
      << "the stand offers one of the loaned guns, slot " << slot;
  // The offered slot's weapon instance is kept to compare by pointer further down: the gun in hand
  // must be this very object, not merely one of the same kind.
  Weapon* gun = weapons.WeaponSet.Slots[static_cast<size_t>(slot)].WeaponInstance.Get();
  ASSERT_TRUE(gun);
  int shown = 0;
  // Each model adds 0 or 1, and an empty entry adds 0 because the null test comes first. The count
  // alone would accept a wrong model and the check on the offered one would accept extras, so both
  // are needed.
  for (auto& model : offer->guns) shown += model && model->ActiveSelf();
  EXPECT_EQ(shown, 1) << "one model on show";
  EXPECT_TRUE(offer->guns[static_cast<size_t>(offer->activateGun)]->ActiveSelf()) << "the one of the offered slot";

  // From a few steps along the sidewalk, the hero walks into it.
  const Vec3 at = stand->transform.Position();
  // Starts him four metres to the west, facing east towards the stand, so that he reaches it on
  // foot.
  PlayerInteractionsManager::Instance()->TeleportPlayerToPosition(at - Vec3(4, 0, 0), LookRotation(kVec3Right, kVec3Up));
  driver->Step(3);
  Picture("gun_stand");
  // The walk ends when time stops or when its limit of 6 runs out, and its outcome is not looked
  // at here; the assertion on the time scale after it tells the two apart.
  play::WalkTo(*driver, *Hero(), [&] { return at; }, [] { return Time::Scale() == 0; }, 6);
  ASSERT_EQ(Time::Scale(), 0) << "walking in stops the game";
  ASSERT_TRUE(Shows("TakeGunButton")) << "and the offer is up";
  Picture("gun_stand_offer");
  std::string why;
  ASSERT_TRUE(driver->Tap("TakeGunButton", &why)) << why;
  // The video, where one is available, plays to its end.
  ASSERT_TRUE(driver->WaitUntil([&] { return !Shows("FullScreenAd") && weapons.CurrentWeapon() == gun; }, 10));
  driver->Step(3);
  // Asked again three steps after the wait, so a gun that came to hand for a moment and was put
  // away fails.
  EXPECT_EQ(weapons.CurrentWeapon(), gun) << "the stand's gun is in hand";
  EXPECT_FALSE(stand->ActiveSelf()) << "the stand is gone";
  EXPECT_FALSE(Shows("TakeGunButton"));
  EXPECT_EQ(Time::Scale(), 1);
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();

  // After a restart its wheel slot needs no video.
  driver.reset();
  Boot(profile);
  ASSERT_TRUE(PickOnTheWheel(*driver, slot, &why)) << why;
  // Looked up afresh through Weapons(), since `gun` and `weapons` were taken from the scene before
  // the restart.
  Weapon* again = Weapons()->WeaponSet.Slots[static_cast<size_t>(slot)].WeaponInstance.Get();
  ASSERT_TRUE(driver->WaitUntil([&] { return Weapons()->CurrentWeapon() == again; }, 1));
  EXPECT_FALSE(Shows("FullScreenAd"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// Opens the same purchase question twice, without gems and then with 40, so that the refusal and
// the sale differ only in the purse. The shop part relies on the sale, as the slot must be
// unlocked before a gun can go into it.
TEST_F(PlayCombat, TheSpareWheelSlotIsBoughtWithGemsAndTheShopPutsAGunInIt) {
  BootWithLoadout({});
  WeaponController& weapons = *Weapons();
  const int spare = hero::kGemSlot;
  ASSERT_TRUE(weapons.WeaponSet.SlotLocked(spare));
  std::string why;
  // Returns nothing, as ASSERT_TRUE requires of the function it stands in. A failure in here
  // leaves only the lambda: the test is marked failed but runs on from the call.
  auto askFromTheWheel = [&] {
    ASSERT_TRUE(PickOnTheWheel(*driver, spare, &why)) << why;
    ASSERT_TRUE(driver->WaitUntil([] { return UniversalYesNoPanel::Instance()->IsOpen(); }, 1));
  };
  askFromTheWheel();
  UniversalYesNoPanel& ask = *UniversalYesNoPanel::Instance();
  EXPECT_EQ(ask.Header(), "Buy slot?");
  // Matched letter for letter, spelling included, so this must change together with the panel's
  // text. Only the opening words are compared.
  EXPECT_NE(ask.Message().find("Do you realy want to buy "), std::string::npos);
  EXPECT_FALSE(ask.YesInteractable()) << "no gems, no purchase";
  Picture("wheel_buy_slot");
  ASSERT_TRUE(driver->Tap("NoButton", &why)) << why;
  driver->Step(2);
  EXPECT_TRUE(weapons.WeaponSet.SlotLocked(spare));

  PlayerInfoManager::SetGems(40);  // what the daily rewards have paid by now
  askFromTheWheel();
  ASSERT_TRUE(ask.YesInteractable());
  ASSERT_TRUE(driver->Tap("YesButton", &why)) << why;
  driver->Step(2);
  EXPECT_FALSE(weapons.WeaponSet.SlotLocked(spare)) << "bought";
  GameItem* slotItem = weapons.WeaponSet.Slots[static_cast<size_t>(spare)].BuyToUnlock.Get();
  ASSERT_TRUE(slotItem);
  // The price is asked of the shop, not written out, so a new price keeps the test valid while it
  // stays within the 40 gems. At a price of 25, for example, 15 must be left.
  EXPECT_EQ(PlayerInfoManager::Gems(), 40 - ShopManager::ChargedPrice(*slotItem));
  // The wheel may or may not still be up after the purchase; tapping a button that is not shown
  // would fail the test.
  if (Shows("CloseWheel")) {
    ASSERT_TRUE(driver->Tap("CloseWheel", &why)) << why;
  }
  driver->Step(2);

  // In the shop, a bought pistol may now go into the spare slot.
  PlayerInfoManager::SetMoney(1000);
  // The order matters: each tap opens what holds the next button, and the two steps after it let
  // that come up.
  for (const char* tap : {"ShopButton", "Weapons", "Pistol", "BuyButton"}) {
    ASSERT_TRUE(driver->Tap(tap, &why)) << tap << ": " << why;
    driver->Step(2);
  }
  // The button's name is written out while the checks below use `spare`, so kGemSlot and this name
  // must go on meaning the same slot.
  ASSERT_TRUE(Shows("Slot5")) << "a bought gun asks for its slot";
  ASSERT_TRUE(driver->Tap("Slot5", &why)) << why;
  driver->Step(2);
  GameItem* pistol = ItemsManager::GetItem(content::item_ids::kPistol);
  ASSERT_TRUE(pistol);
  EXPECT_EQ(weapons.WeaponSet.Slots[static_cast<size_t>(spare)].ItemId, pistol->ID);
  EXPECT_TRUE(weapons.WeaponSet.Slots[static_cast<size_t>(spare)].WeaponInstance) << "the pistol hangs in it";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

TEST_F(PlayCombat, ADialledCodeDeliversItsCarAheadAndAWrongNumberShowsTheCodeList) {
  Boot();
  GameManager& hub = *GameManager::Instance();
  // The table of codes is indexed by the vehicle type's enum value, so its rows must keep the
  // enum's order.
  const auto& taxiRow = hub.cheatManager[static_cast<size_t>(PhoneCallCheatsManager::SpawnVehicleType::Taxi)];
  ASSERT_FALSE(taxiRow.vehicleCode.empty()) << "the taxi has a number";
  std::string why;
  auto tap = [&](const std::string& what) {
    ASSERT_TRUE(driver->Tap(what, &why)) << what << ": " << why;
    driver->Step(2);
  };
  // Dials one key per character, so "12" taps Key1 and then Key2. The phone must be closed
  // beforehand, since each call opens it anew.
  auto dial = [&](const std::string& number) {
    tap("PhoneButton");
    ASSERT_TRUE(hub.phoneCallState);
    tap("KeypadApp");
    for (char d : number) tap(std::string("Key") + d);
    tap("CallButton");
  };

  // Taken before dialling, so the delivery is measured from where he stood and faced when he made
  // the call.
  const Vec3 from = Hero()->transform.Position(), ahead = Hero()->transform.Forward();
  dial(taxiRow.vehicleCode);
  Picture("phone_calling");
  driver->Wait(2.5f);
  EXPECT_TRUE(hub.phoneCallState) << "the call lasts three seconds";
  ASSERT_TRUE(driver->WaitUntil([&] { return Shows("CheatActivatedScreen"); }, 2));
  Text* banner = hub.CheatActivatedScreen->GetInChildren<Text>();
  ASSERT_TRUE(banner);
  EXPECT_EQ(banner->text, taxiRow.vehicleName + " Generated");
  Picture("phone_delivered");
  ASSERT_TRUE(driver->WaitUntil([&] { return !hub.phoneCallState; }, 2)) << "the phone closes";
  DrivableVehicle* delivered = nullptr;
  // Other taxis may be about, so the name alone is not enough. The 15 m leave room for the car
  // being set in the road and not exactly on the point ahead; if several match, the last one found
  // is kept.
  for (DrivableVehicle* v : SceneObject::FindAllOfType<DrivableVehicle>())
    if (v->Owner().name.starts_with("Taxi") && Length(v->GetTransform().Position() - (from + ahead * 5.0f)) < 15)
      delivered = v;
  ASSERT_TRUE(delivered) << "a taxi stands near the point five metres ahead";
  EXPECT_EQ(play::BeyondTheRoad(delivered->GetTransform().Position()), 0) << "in the road by the kerb";
  driver->Wait(3);
  EXPECT_FALSE(Shows("CheatActivatedScreen")) << "the banner goes by itself";

  dial(taxiRow.vehicleCode + "9");  // a code with a digit too many is no code
  // Just past the three seconds of the call. The wrong-number panel must be up by now, and the 1.6
  // s that follow must see it give way to the list.
  driver->Wait(3.1f);
  EXPECT_TRUE(Shows("WrongCodePanel"));
  EXPECT_FALSE(Shows("CheatCodePanel"));
  driver->Wait(1.6f);
  EXPECT_FALSE(Shows("WrongCodePanel"));
  EXPECT_TRUE(Shows("CloseCheatCodes")) << "then the list of codes";
  // Every row of the list reads whole: the close button stands below the last one.
  Ui::Current()->UpdateLayout();
  const Rect button = SceneObject::Find("CloseCheatCodes")->Get<RectTransform>()->ScreenRect();
  int rows = 0;
  SceneObject* list = SceneObject::Find("CheatCodes");
  for (int i = 0; i < list->ChildCount(); ++i) {
    SceneObject* row = list->Child(i);
    if (!row->ActiveInHierarchy()) continue;
    ++rows;
    const Rect r = row->Get<RectTransform>()->ScreenRect();
    // Only heights are compared, and touching edges count as apart: a row from 100 to 140 passes
    // with the button starting at 140 and fails with it starting at 139.
    const bool apart = r.y + r.height <= button.y || button.y + button.height <= r.y;
    EXPECT_TRUE(apart) << "the close button covers the row of " << row->GetInChildren<Text>()->text;
  }
  // Without this an empty or hidden list would pass, as the loop would have compared nothing.
  EXPECT_GT(rows, 5);
  Picture("phone_code_list");
  tap("CloseCheatCodes");
  EXPECT_FALSE(Shows("CloseCheatCodes"));
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

// The reserve is cut to a single cartridge so that one reload uses it up. With a capacity of 10,
// the interrupted reload must end at 10 loaded and 0 in reserve, and firing those leaves the gun
// dry for the offer.
TEST_F(PlayCombat, APhoneCallMidReloadLeavesTheGunWorkingAndADryGunOffersAStackOfRounds) {
  RangedWeapon* pistol = DrawThePistol();
  ASSERT_TRUE(pistol);
  JointAmmoContainer* reserve = pistol->AmmoContainer.Get();
  ASSERT_TRUE(reserve);
  reserve->Amount = pistol->AmmoCartridgeCapacity;  // one cartridge left in the pouch
  std::string why;

  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->IsRecharging; }, 10)) << "emptied, it reloads";
  // Fire is let go before the phone opens; still held, it could spend a round after the phone
  // closes and spoil the check for a full cartridge.
  driver->SetKey(Key::X, false);
  ASSERT_TRUE(driver->Tap("PhoneButton", &why)) << why;
  driver->Step(3);
  ASSERT_TRUE(driver->Tap("ClosePhone", &why)) << why;
  driver->Step(3);
  EXPECT_FALSE(pistol->IsRecharging) << "the reload cut short by the phone is finished";
  EXPECT_EQ(pistol->AmmoInCartridgeCount(), pistol->AmmoCartridgeCapacity);
  EXPECT_EQ(pistol->Reserve(), 0);

  // Held through both waits: the first shows that the gun fires after the interruption, the second
  // needs it to go on until nothing is left.
  driver->SetKey(Key::X, true);
  ASSERT_TRUE(driver->WaitUntil([&] { return pistol->AmmoInCartridgeCount() < pistol->AmmoCartridgeCapacity; }, 3))
      << "the gun still fires";
  ASSERT_TRUE(driver->WaitUntil([] { return UniversalYesNoPanel::Instance()->IsOpen(); }, 10))
      << "fired dry, the rounds offer comes up";
  driver->SetKey(Key::X, false);
  Picture("ammo_offer");
  ASSERT_TRUE(driver->Tap("YesButton", &why)) << why;
  // Falls to 0 when the reserve has no item, and the assertion after it then stops the test before
  // a count is compared with a meaningless stack.
  const int stack = reserve->Item ? reserve->Item->ShopVariables.PerStackAmount : 0;
  ASSERT_GT(stack, 0);
  ASSERT_TRUE(driver->WaitUntil([&] { return !Shows("FullScreenAd") && pistol->AmmoCount() > 0; }, 12));
  driver->Step(3);
  // Exact because the gun was dry when the offer came and fire has been released since: 0 and a
  // stack of 30 would make 30.
  EXPECT_EQ(pistol->AmmoCount(), stack) << "one stack more";
  EXPECT_EQ(driver->Errors(), 0) << driver->LastError();
}

}  // namespace
}  // namespace bay
