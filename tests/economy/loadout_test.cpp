/*
 * Checks how the loadout record is written to preferences and read back, including damaged text.
 * CurrentLoadout is the copy in memory; SaveLoadout writes it out, LoadLoadout replaces it from
 * storage, and ClearLoadout removes only the stored text. Weapon keys appear as slots are set,
 * whereas the skin keys are present from the start.
 */
#include "economy_fixture.h"

namespace bay {
namespace {

using LoadoutStore = EconomyFixture;

// Follows the loadout's own key order, because the stored text is compared character by character.
std::string SkinZeros() {
  std::string s;
  for (const auto& [key, slot] : Loadout::SkinKeysInOrder()) {
    if (!s.empty()) s += ',';
    s += fmt::format("\"{}\":0", key);
  }
  return s;
}

TEST_F(LoadoutStore, IsStoredAsTheTaggedRecord) {
  PlayerStoreProfile::CurrentLoadout().Weapons.Set(Loadout::KeyFromWeaponSlot(1), 12);
  PlayerStoreProfile::SaveLoadout();
  EXPECT_EQ(Preferences::GetString("Loadout", ""),
            R"({"Weapons":{"WeaponSlot1":12},"Skin":{)" + SkinZeros() +
                R"(},"ActiveSuperpowers":[0,0,0],"PasiveSuperpowers":[0,0,0,0,0],"$type":"Game.Shop.Loadout"})");
  PlayerStoreProfile::LoadLoadout();
  EXPECT_EQ(*PlayerStoreProfile::CurrentLoadout().Weapons.Find("WeaponSlot1"), 12);
}

TEST_F(LoadoutStore, AFreshRecordHasNoWeaponKeysAndIsNotStoredUntilSaved) {
  const std::string warning = "Cant find saved loadout. Creating new one.";
  // Counted as a difference, since the fixture's setup already loads a loadout and can log the
  // same warning.
  int before = CountLogged(LogLevel::Warning, warning);
  PlayerStoreProfile::LoadLoadout();
  EXPECT_EQ(CountLogged(LogLevel::Warning, warning), before + 1);
  EXPECT_FALSE(Preferences::HasKey("Loadout"));
  const Loadout& l = PlayerStoreProfile::CurrentLoadout();
  EXPECT_TRUE(l.Weapons.empty());
  EXPECT_EQ(l.Skin.size(), 23u);
  EXPECT_EQ(l.Skin.At(6).first, "UpperLegsID");
}

TEST_F(LoadoutStore, DamagedRecordsLoadWhatIsSoundAndFillTheRestWithZeros) {
  struct Case {
    const char* text;
    int weaponSlots, hat, active2, passive4;
    int warnings;  ///< Each member or entry that cannot be read is told, as is a record that cannot be.
  };
  // Short arrays are padded with zeros and extra entries dropped: [1] gives 0 at index 2, and six
  // passive values still give 9 at index 4. In the second case the unknown keys vanish silently,
  // and only the text stored under HatID is warned about.
  const Case cases[] = {
      {R"({"Weapons":{"WeaponSlot2":5},"Skin":{"HatID":7},"ActiveSuperpowers":[1],"$type":"Game.Shop.Loadout"})", 1, 7,
       0, 0, 0},
      {R"({"Weapons":{"WeaponSlotX":5,"Bad":3},"Skin":{"NoSuchID":4,"HatID":"x"},"ActiveSuperpowers":[1,2,3,4],)"
       R"("PasiveSuperpowers":[0,0,0,0,9,9],"$type":"Game.Shop.Loadout"})",
       0, 0, 3, 9, 1},
      // Whole members of another kind keep their fallbacks, as missing ones do, but are told.
      {R"({"Weapons":[5],"Skin":"HatID","ActiveSuperpowers":{"2":4},"PasiveSuperpowers":9,"$type":"Game.Shop.Loadout"})",
       0, 0, 0, 0, 4},
      {"not json", 0, 0, 0, 0, 2},
      {R"({"$content":3,"$type":"System.Int32"})", 0, 0, 0, 0, 2},
  };
  for (const Case& c : cases) {
    Preferences::SetString("Loadout", c.text);
    // Warnings pile up over the cases, so each one is judged by its own increase.
    const int before = CountLevel(LogLevel::Warning);
    PlayerStoreProfile::LoadLoadout();
    EXPECT_EQ(CountLevel(LogLevel::Warning) - before, c.warnings) << c.text;
    const Loadout& l = PlayerStoreProfile::CurrentLoadout();
    EXPECT_EQ(static_cast<int>(l.Weapons.size()), c.weaponSlots) << c.text;
    EXPECT_EQ(l.Skin.size(), 23u) << c.text;
    EXPECT_EQ(*l.Skin.Find("HatID"), c.hat) << c.text;
    EXPECT_EQ(l.ActiveSuperpowers[2], c.active2) << c.text;
    EXPECT_EQ(l.PasiveSuperpowers[4], c.passive4) << c.text;
  }
}

TEST_F(LoadoutStore, WeaponSlotKeysRoundTrip) {
  struct Case {
    std::string key;
    int slot;
  };
  // A key yields -1 when its number is missing, followed by a letter or negative.
  const Case cases[] = {{Loadout::KeyFromWeaponSlot(12), 12},
                        {Loadout::KeyFromWeaponSlot(0), 0},
                        {"WeaponSlot", -1},
                        {"WeaponSlot1a", -1},
                        {"WeaponSlot-3", -1}};
  for (const Case& c : cases) EXPECT_EQ(Loadout::WeaponSlotFromKey(c.key), c.slot) << c.key;
}

TEST_F(LoadoutStore, ClearingKeepsTheRecordInMemoryForTheNextSave) {
  PlayerStoreProfile::CurrentLoadout().Skin.Set("HatID", 3);
  PlayerStoreProfile::SaveLoadout();
  PlayerStoreProfile::ClearLoadout();
  EXPECT_FALSE(Preferences::HasKey("Loadout"));
  EXPECT_EQ(*PlayerStoreProfile::CurrentLoadout().Skin.Find("HatID"), 3);
  // Storage is empty here, so the 3 read back after the reload can only have come from the copy
  // kept in memory.
  PlayerStoreProfile::SaveLoadout();
  PlayerStoreProfile::LoadLoadout();
  EXPECT_EQ(*PlayerStoreProfile::CurrentLoadout().Skin.Find("HatID"), 3);
}

}  // namespace
}  // namespace bay
