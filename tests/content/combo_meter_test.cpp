/*
 * Boots the "Game" scene through a driver in three tests and checks what the combo meter writes.
 * The first test feeds names straight into UpdateComboMeter and measures the laid-out line. The
 * other two raise PlayerKillEvent with a bare HitEntity as victim and read the chosen name back
 * from MeterWeapon. The managers are singletons, so they are fetched only after Boot has
 * succeeded, and ResetAllCombos runs before each raised kill so that a name comes from that kill
 * alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "app/game_driver.h"
#include "combat/combo/combo_manager.h"
#include "combat/entities/entity_manager.h"
#include "combat/weapons/weapon.h"
#include "combat/weapons/weapon_controller.h"
#include "combat/weapons/weapon_name_list.h"
#include "content/population/city_traffic.h"
#include "content/scenes/scenes.h"
#include "economy/items/game_item_weapon.h"
#include "economy/items/items_manager.h"
#include "player/damage/hit_entity.h"
#include "player/interaction/player_interactions_manager.h"
#include "runtime/respawn/object_respawner.h"
#include "vehicles/drivable/drivable_vehicle.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace bay {
namespace {

// The kill-chain line names every weapon, power and vehicle on one readable line above its time bar: a long name
// never wraps onto a second line that runs into the bar.
TEST(ComboMeter, EveryNameItShowsFitsOnOneLineAboveTheBar) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  ComboManager* combos = ComboManager::Instance();
  ASSERT_TRUE(combos && combos->ComboMeterText);
  Text& line = *combos->ComboMeterText;
  std::vector<std::string> names;
  for (const auto& [value, name] : kWeaponNameListNames) names.emplace_back(name);
  for (const char* vehicle : {"Helicopter", "Spider Mech", "Bigfoot Mech", "Water Scooter", "Police Car", "Vehicle"})
    names.emplace_back(vehicle);
  // The item map holds more than weapons, so the cast picks out the entries whose shop name can
  // appear on the meter.
  for (const auto& [id, item] : ItemsManager::Instance()->Items)
    if (dynamic_cast<GameItemWeapon*>(item.Get())) names.push_back(item->ShopVariables.Name);
  names.emplace_back("Super Kick");
  for (const std::string& name : names) {
    // A zero count with an empty name goes in first, so every name starts from the same state. The
    // driver then steps once before the text and its size are read.
    combos->UpdateComboMeter(0, "", true);
    combos->UpdateComboMeter(12, name, false);
    driver.Step(1);
    // The whole string must match, as in "X12 COMBO with Police Car". A mismatch ends the test,
    // because the measurements below would be of some other line.
    ASSERT_EQ(line.text, "X12 COMBO with " + name);
    const Vec2 box = line.GetRectTransform().LocalRect().Size();
    const float size = line.DrawnSize();
    // Only a wrapping text is laid out within the box's width, where a long name shows up as a
    // second entry in lineWidths. Otherwise 0 is passed and the width check has to catch it.
    const TextLayout laid = line.Layout(line.horizontalOverflow == HorizontalOverflow::Wrap ? box.x : 0, size);
    EXPECT_EQ(laid.lineWidths.size(), 1u) << name;
    EXPECT_LE(laid.size.x, box.x + 0.5f) << name;
    EXPECT_LE(laid.size.y, box.y + 0.5f) << name;
    // Fitting by shrinking the letters is not enough, so the drawn size has a floor of its own.
    EXPECT_GE(size, 24) << name << ": too small to read at a glance";
  }
  combos->UpdateComboMeter(0, "", true);
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A kill names the weapon in the hero's hand, or the power that made it, as the shop sells it: never by the name
// the weapon list knows it by ("Glock", "RPG", "SuperKick").
TEST(ComboMeter, AKillNamesTheWeaponInHandOrThePowerAsTheShopSellsIt) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  ComboManager* combos = ComboManager::Instance();
  SceneObject* hero = SceneObject::FindWithTag("Player");
  WeaponController* weapons = hero ? hero->Get<WeaponController>() : nullptr;
  ASSERT_TRUE(combos && weapons);
  SceneObject& victimObject = SceneObject::Create("Victim");
  auto& victim = victimObject.Add<HitEntity>();
  // One victim serves for every kill: its mark is overwritten on each call, and nothing is really
  // killed, only the event is raised. The reset comes first so the returned name cannot be left
  // from the call before.
  auto killWith = [&](WeaponNameList power) {
    combos->ResetAllCombos();
    victim.KilledByAbillity = power;
    EntityManager::Instance().PlayerKillEvent.Raise(&victim);
    return combos->MeterWeapon();
  };

  int guns = 0;
  for (const auto& [id, ref] : ItemsManager::Instance()->Items) {
    auto* item = dynamic_cast<GameItemWeapon*>(ref.Get());
    if (!item || !item->Weapon) continue;
    // The item gives a slot type, which is then turned into an index in the hero's set. A negative
    // index stops the test before it is used to equip.
    const int slot = weapons->WeaponSet.FirstSlotOfType(weapons->GetTargetSlot(*item));
    ASSERT_GE(slot, 0) << item->ShopVariables.Name;
    weapons->EquipWeapon(*item, slot, true);
    weapons->ChooseSlot(slot);
    driver.Step(1);
    ASSERT_TRUE(weapons->CurrentWeapon()) << item->ShopVariables.Name;
    // Proves that the weapon in hand is this item's before the names are compared; otherwise a
    // failed switch would look like a wrong name.
    ASSERT_EQ(weapons->CurrentWeapon()->WeaponNameInList, item->Weapon->WeaponNameInList);
    EXPECT_EQ(killWith(WeaponNameList::None), item->ShopVariables.Name);
    ++guns;
  }
  // Items that are skipped above are not counted, so this keeps the loop from passing with little
  // or nothing tested.
  EXPECT_GE(guns, 10) << "every weapon the shop sells";
  // No gun is put away after the loop, so these two also show that a power's mark wins over the
  // weapon in hand.
  EXPECT_EQ(killWith(WeaponNameList::SuperKick), "Super Kick");
  EXPECT_EQ(killWith(WeaponNameList::Ability), "Super Kick") << "the kick's mark on a townsperson";
  combos->ResetAllCombos();
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

// A kill made from a vehicle names it as the player knows it, never by its template's name ("PoliceCar",
// "MechSpider"): every vehicle parked about the city and every car of the traffic.
TEST(ComboMeter, AKillFromAVehicleNamesItAsThePlayerReadsIt) {
  RegisterScenes();
  GameDriver driver({.scene = "Game"});
  ASSERT_TRUE(driver.Boot());
  driver.Step(3);
  ComboManager* combos = ComboManager::Instance();
  PlayerInteractionsManager* interactions = PlayerInteractionsManager::Instance();
  ASSERT_TRUE(combos && interactions);
  // Gathered from three sources. A vehicle found twice does no harm, since it is merely named
  // again.
  std::vector<DrivableVehicle*> vehicles = SceneObject::FindAllOfType<DrivableVehicle>(true);
  for (SceneObject* car : population::CityCarTemplates())
    if (auto* vehicle = car ? car->Get<DrivableVehicle>() : nullptr) vehicles.push_back(vehicle);
  // The templates of the vehicles parked about the city, the mechs on their yard among them.
  for (ObjectRespawner* spot : SceneObject::FindAllOfType<ObjectRespawner>(true))
    if (SceneObject* parked = spot->ObjectPrefab.Get())
      if (auto* vehicle = parked->GetInChildren<DrivableVehicle>(true)) vehicles.push_back(vehicle);
  SceneObject& victimObject = SceneObject::Create("Victim");
  auto& victim = victimObject.Add<HitEntity>();
  std::vector<std::string> shown;
  for (DrivableVehicle* vehicle : vehicles) {
    combos->ResetAllCombos();
    // The ride is set by hand on the interactions manager instead of having the hero climb in,
    // which lets templates that are not in play be tested too.
    interactions->LastDrivableVehicle = vehicle;
    interactions->inVehicle = true;
    EntityManager::Instance().PlayerKillEvent.Raise(&victim);
    const std::string name = combos->MeterWeapon();
    shown.push_back(name);
    // Looks for a small letter directly followed by a capital: "PoliceCar" fails at "eC", while
    // the space in "Police Car" parts the two. The index starts at 1 because it looks back one
    // letter, and the casts are needed because the cctype functions are undefined for negative
    // char values.
    for (size_t i = 1; i < name.size(); ++i)
      EXPECT_FALSE(std::islower(static_cast<unsigned char>(name[i - 1])) &&
                   std::isupper(static_cast<unsigned char>(name[i])))
          << vehicle->carName << " is shown as " << name;
  }
  // Takes the hero out of the last vehicle before the combos are reset, so the hand-made state
  // does not outlast the loop.
  interactions->inVehicle = false;
  interactions->LastDrivableVehicle = nullptr;
  combos->ResetAllCombos();
  // The spelling check alone would pass on an empty list; these names prove that the cars and the
  // mechs were really among those shown.
  for (const char* expected : {"Police Car", "Spider Mech", "Bigfoot Mech", "Tank"})
    EXPECT_NE(std::find(shown.begin(), shown.end(), expected), shown.end()) << expected;
  EXPECT_EQ(driver.Errors(), 0) << driver.LastError();
}

}  // namespace
}  // namespace bay
