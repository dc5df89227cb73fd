// Kill chains: the window, the overall and the per-weapon chain, what is not counted, and what ends a chain.

#include <memory>
#include <vector>

#include "../runtime/test_preferences.h"
#include "combat/combo/combo_effects.h"
#include "combat/combo/combo_manager.h"
#include "combat/entities/entity_manager.h"
#include "combat/weapons/melee_weapon.h"
#include "combat_fixture.h"
#include "player/interaction/player_interactions_manager.h"
#include "player/managers/player_die_manager.h"
#include "vehicles/damage/vehicle_status.h"
#include "vehicles/drivable/drivable_vehicle.h"

namespace bay {
namespace {

// Kills are raised straight on the EntityManager's event instead of being fought out, so each test
// decides exactly who dies, when and by which weapon. The combo manager's two events are recorded
// as well as its current state, which lets a test tell a chain that stood still from one that was
// announced again.
class ComboChains : public CombatFixture {
 protected:
  void SetUp() override {
    // Made before the base scene so that the managers created below find the preferences in place.
    prefs = std::make_unique<TestPreferences>();  // the default pedestrian cap of 3: a window of 30 s
    CombatFixture::SetUp();
    interactions = &SceneObject::Create("Interactions").Add<PlayerInteractionsManager>();
    deaths = &SceneObject::Create("Deaths").Add<PlayerDieManager>();
    combos = &SceneObject::Create("Combos").Add<ComboManager>();
    // The info arrives by reference and is copied into the vector, so an entry keeps the length it
    // was raised with even after the chain has moved on.
    combos->OverallComboEvent.Add(combos, 1, [this](const ComboManager::ComboInfo& c) { overall.push_back(c); });
    combos->WeaponComboEvent.Add(combos, 2, [this](const ComboManager::ComboInfo& c) { perWeapon.push_back(c); });
    Steps(1);
  }
  // The reverse of SetUp: the engine is shut down while the preferences still exist, and only then
  // are they released.
  void TearDown() override {
    CombatFixture::TearDown();
    prefs.reset();
  }
  // The added half rounds to the nearest whole step. A plain cast would drop a step whenever the
  // division lands just below a whole number; at a step of 0.02 s, 29 s must give 1450 steps.
  void Wait(float seconds) { Steps(static_cast<int>(seconds / Time::FixedDelta() + 0.5f)); }
  /// A death credited to the player, dealt with `by`.
  void Kill(WeaponNameList by) {
    // Each kill needs a fresh victim, and the counter sets them 3 m apart (x = 0, 3, 6 and so on),
    // so their 0.6 m boxes never overlap.
    HitEntity& victim = Target("Victim", Vec3(static_cast<float>(victims++) * 3, 0, 10));
    // Set before the event is raised, because the chains are updated within Raise: the tests read
    // them right after it without a step in between.
    victim.KilledByAbillity = by;
    EntityManager::Instance().PlayerKillEvent.Raise(&victim);
  }
  // The weapon is compared with the per-weapon chain only. An ended chain reads as length 0 with
  // the weapon None.
  void ExpectChains(int overallLength, int weaponLength, WeaponNameList weapon) {
    EXPECT_EQ(combos->OverallComboInfo().ComboMultiplier, overallLength);
    EXPECT_EQ(combos->WeaponComboInfo().ComboMultiplier, weaponLength);
    EXPECT_EQ(combos->WeaponComboInfo().WeaponNameInList, weapon);
  }

  std::unique_ptr<TestPreferences> prefs;
  PlayerInteractionsManager* interactions = nullptr;
  PlayerDieManager* deaths = nullptr;
  ComboManager* combos = nullptr;
  std::vector<ComboManager::ComboInfo> overall, perWeapon;
  int victims = 0;
};

// The window runs from the latest kill, not from the first: 29 s keeps the chain and the next 31 s
// end it. Three events for three kills also show that the expiry itself raises none.
TEST_F(ComboChains, AKillInsideTheWindowExtendsTheChainsAndOneAfterItStartsThemAgain) {
  ASSERT_FLOAT_EQ(combos->Window(), 30) << "90 s over the pedestrian cap of 3";
  Kill(WeaponNameList::Glock);
  ExpectChains(1, 1, WeaponNameList::Glock);
  Wait(29);
  Kill(WeaponNameList::Glock);
  ExpectChains(2, 2, WeaponNameList::Glock);
  Wait(31);
  ExpectChains(0, 0, WeaponNameList::None);
  Kill(WeaponNameList::Glock);
  ExpectChains(1, 1, WeaponNameList::Glock);
  EXPECT_EQ(overall.size(), 3u);
  EXPECT_EQ(perWeapon.size(), 3u);
}

TEST_F(ComboChains, EveryKillCountsOverallWhileOnlyARunWithOneWeaponCountsForIt) {
  for (int i = 0; i < 3; ++i) Kill(WeaponNameList::Glock);
  Kill(WeaponNameList::Knife);
  ExpectChains(4, 1, WeaponNameList::Knife);
  Kill(WeaponNameList::Knife);
  ExpectChains(5, 2, WeaponNameList::Knife);
  // Checked with ASSERT because the entries are indexed next. The five kills raise the lengths 1,
  // 2, 3, 1, 2, so index 2 is the last Glock kill and index 3 the first with the knife.
  ASSERT_EQ(perWeapon.size(), 5u);
  EXPECT_EQ(perWeapon[2].ComboMultiplier, 3);
  EXPECT_EQ(perWeapon[3].ComboMultiplier, 1);
}

TEST_F(ComboChains, AWreckedCarIsNoKillAndAKillFromACarRaisesOnlyTheOverallChain) {
  Kill(WeaponNameList::Glock);
  SceneObject& car = SceneObject::Create("Wreck");
  auto& wreck = car.Add<VehicleStatus>();
  // The wreck goes through the same event as a person. It must neither lengthen the chains nor
  // break them.
  EntityManager::Instance().PlayerKillEvent.Raise(&wreck);
  ExpectChains(1, 1, WeaponNameList::Glock);
  EXPECT_EQ(overall.size(), 1u) << "no event for a car";

  interactions->inVehicle = true;
  Kill(WeaponNameList::Glock);
  EXPECT_EQ(overall.size(), 2u);
  EXPECT_EQ(overall.back().ComboMultiplier, 2);
  EXPECT_EQ(perWeapon.size(), 1u) << "the per-weapon chain is heard on foot only";
}

TEST_F(ComboChains, AKillMadeWithAVehicleIsCreditedToTheVehicleNotToTheWeaponInHand) {
  auto& tank = SceneObject::Create("Tank").Add<DrivableVehicle>();
  tank.carName = "Tank";
  auto& meter = SceneObject::Create("Meter").Add<SpecialWeaponComboController>();
  // Set before the step below, so the controller already has the value on its first frame.
  meter.WeaponDependent = false;
  Steps(1);
  Kill(WeaponNameList::Glock);
  // Assigned only after the first Glock kill, which therefore counts as one made on foot.
  interactions->LastDrivableVehicle = &tank;
  // Aboard a tank the hero never settles into a seat: he is in the vehicle, and never "sits" in it.
  interactions->inVehicle = true;
  Kill(WeaponNameList::None);
  EXPECT_EQ(combos->MeterWeapon(), "Tank");
  EXPECT_EQ(overall.back().ComboMultiplier, 2) << "the kill counts in the overall chain";
  EXPECT_EQ(overall.back().WeaponNameInList, WeaponNameList::None);
  Kill(WeaponNameList::Glock);
  EXPECT_EQ(combos->MeterWeapon(), "Glock") << "a power used from the seat keeps its own name";
  interactions->inVehicle = false;
  Kill(WeaponNameList::Glock);
  // Three of the four kills here are by Glock, yet the length is 2: the run is not carried
  // unbroken through the time in the tank.
  EXPECT_EQ(perWeapon.back().ComboMultiplier, 2) << "on foot again, the chain goes on from the last kill with it";
}

TEST_F(ComboChains, TheHerosDeathEndsBothChains) {
  for (int i = 0; i < 3; ++i) Kill(WeaponNameList::Bat);
  // No step follows, so the chains have to be cleared within the event itself and not on the next
  // frame.
  deaths->PlayerDiedEvent.Raise(static_cast<float>(Time::Now()));
  ExpectChains(0, 0, WeaponNameList::None);
  Kill(WeaponNameList::Bat);
  ExpectChains(1, 1, WeaponNameList::Bat);
}


// A weapon's buffs answer its own chain only; a finisher ends the others and holds the weapon's buffs back for as
// long as it lasts, after which the weapon's chain starts again.
TEST_F(ComboChains, AFinisherEndsTheOtherBuffsAndHoldsTheWeaponBackForItsDuration) {
  SceneObject& bat = SceneObject::Create("Bat");
  auto& weapon = bat.Add<MeleeWeapon>();
  weapon.WeaponNameInList = WeaponNameList::Bat;
  auto& controller = bat.Add<SpecialWeaponComboController>();
  auto& rage = bat.Add<EnrageCombo>();
  rage.EffectDuration = 0;
  auto& finisher = bat.Add<EnrageCombo>();
  finisher.IsFinisher = true;
  finisher.EffectDuration = 4;
  // The number in each entry is the length of the Bat chain that sets off its effects: the first
  // Bat kill starts rage, the third the finisher. The Glock kill below comes first to show that it
  // adds nothing to that count.
  controller.comboEffectTriggers = {{1, {&rage}}, {3, {&finisher}}};
  Steps(1);

  Kill(WeaponNameList::Glock);
  EXPECT_FALSE(rage.IsActive()) << "another weapon's kill starts nothing";
  EXPECT_FALSE(combos->MeterShown());
  Kill(WeaponNameList::Bat);
  Kill(WeaponNameList::Bat);
  EXPECT_TRUE(rage.IsActive());
  EXPECT_TRUE(combos->MeterShown());
  Kill(WeaponNameList::Bat);
  EXPECT_TRUE(finisher.IsActive());
  EXPECT_FALSE(rage.IsActive()) << "the finisher ends the buffs before it";
  EXPECT_FALSE(controller.comboAllowed);
  Kill(WeaponNameList::Bat);
  EXPECT_FALSE(rage.IsActive()) << "a held-back weapon starts nothing";
  EXPECT_FALSE(combos->MeterShown());
  // Just past the finisher's 4 s and far inside the 30 s window, so the chain length of 0 checked
  // below comes from the finisher ending and not from the window running out.
  Wait(4.1f);
  EXPECT_FALSE(finisher.IsActive());
  EXPECT_TRUE(controller.comboAllowed);
  EXPECT_EQ(combos->WeaponComboInfo().ComboMultiplier, 0) << "the weapon's chain starts again";
  Kill(WeaponNameList::Bat);
  EXPECT_EQ(combos->WeaponComboInfo().ComboMultiplier, 1);
  EXPECT_TRUE(rage.IsActive());
}

}  // namespace
}  // namespace bay
