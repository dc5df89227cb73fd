/*
 * Checks how typed values become JSON text under string keys and what typed reads give back. A
 * value goes through CorsavaSerializier into text tagged with its kind, BaseProfile keeps that
 * text in Preferences, and the tests look at both ends: the raw text through Entry() and the value
 * through BaseProfile's reads. The reads differ in how they treat a missing or damaged entry, and
 * much of the code feeds them broken text to pin that down. The fixture owns the preference store
 * for the length of one test, so entries must be stored before they are read within the same test.
 * Warnings are observed through log listeners, which a test adds and must remove again itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>

#include <fmt/format.h>

#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "missions/achievements/achievement.h"
#include "platform/storage/preferences.h"
#include "runtime/benchmark/performance_detecting.h"
#include "runtime/player_values/player_info_manager.h"
#include "runtime/profile/base_profile.h"
#include "runtime/profile/json_helper.h"
#include "runtime/quality/quality_manager.h"
#include "runtime/sound/sound_manager.h"
#include "test_preferences.h"

namespace bay {
namespace {

// A record is tied to its stored text by kProfileType, which ends up as the "$type" member after
// the record's own members. The name is the same one the game's own achievement record is written
// with, so both produce the same text for equal values.
struct SaveLoadAchievmentStruct {
  static constexpr std::string_view kProfileType = "Achievement+SaveLoadAchievmentStruct";
  bool isDone = false;
  int achiveCounter = 0;
  int achiveTarget = 0;
  // The order of the Add calls is the order of the members in the stored text, which the tests
  // compare byte for byte; swapping two lines here breaks them.
  void WriteMembers(JsonValue& o) const {
    o.Add("isDone", CorsavaSerializier::ToJson(isDone));
    o.Add("achiveCounter", CorsavaSerializier::ToJson(achiveCounter));
    o.Add("achiveTarget", CorsavaSerializier::ToJson(achiveTarget));
  }
  void ReadMembers(const JsonValue& o) {
    // A member missing from the text leaves its field untouched. One that is present but unusable
    // keeps the current isDone, while the two counters below fall to 0 instead.
    if (auto* v = o.Find("isDone")) isDone = CorsavaSerializier::FromJson<bool>(*v).value_or(isDone);
    if (auto* v = o.Find("achiveCounter")) achiveCounter = CorsavaSerializier::FromJson<int>(*v).value_or(0);
    if (auto* v = o.Find("achiveTarget")) achiveTarget = CorsavaSerializier::FromJson<int>(*v).value_or(0);
  }
};

// A second record kind with another kProfileType, stored where the achievement record is then
// asked for, to provoke a kind mismatch.
struct OtherRecord {
  static constexpr std::string_view kProfileType = "Game.Other";
  int a = 0;
  void WriteMembers(JsonValue& o) const { o.Add("a", CorsavaSerializier::ToJson(a)); }
  void ReadMembers(const JsonValue& o) {
    if (auto* v = o.Find("a")) a = CorsavaSerializier::FromJson<int>(*v).value_or(0);
  }
};

// The values are separate bits, so a combination is a sum: 5 is Wheels and Roof, 6 is Doors and
// Roof.
enum class Parts { None = 0, Wheels = 1, Doors = 2, Roof = 4 };
}  // namespace

// An explicit specialization must stand in a namespace that encloses the template, so the
// anonymous namespace is closed before it and opened again after it.
template <>
struct ProfileEnum<Parts> {
  static constexpr std::string_view kTypeName = "Game.Vehicle.Parts";
  // Marks the enum as a combination of bits: the value 5 is written as "Wheels,Roof", joined by a
  // comma without a blank, where a plain enum is written as one name.
  static constexpr bool kFlags = true;
  static const std::array<std::pair<Parts, std::string_view>, 4>& Members() {
    static const std::array<std::pair<Parts, std::string_view>, 4> members{
        {{Parts::None, "None"}, {Parts::Wheels, "Wheels"}, {Parts::Doors, "Doors"}, {Parts::Roof, "Roof"}}};
    return members;
  }
};

namespace {

// Gives each test its own TestPreferences object, which the static Preferences and BaseProfile
// calls then work on.
class Profile : public ::testing::Test {
 protected:
  void SetUp() override {
    prefs = std::make_unique<TestPreferences>();
    // Several tests cause warnings on purpose, so the echo is off while they run; listeners still
    // receive the messages. The setting is global and outlives the fixture, so TearDown has to
    // switch it back on.
    Log::SetEcho(false);
  }
  void TearDown() override {
    prefs.reset();
    Log::SetEcho(true);
  }
  std::unique_ptr<TestPreferences> prefs;
  // Returns the raw text without parsing it. The marker for a missing key is not valid JSON, so an
  // absent entry cannot be confused with an empty or a stored one.
  static std::string Entry(std::string_view key) { return Preferences::GetString(key, "<absent>"); }
};

// The stored texts, byte for byte.
TEST_F(Profile, ValuesAreWrittenInTheStoredFormat) {
  using S = CorsavaSerializier;
  // The kind of a map spells out the full .NET names of its key and value types, so this text is
  // part of the format and has to match to the last character.
  const std::string dict =
      "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, "
      "Culture=neutral, PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, "
      "Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089]]";
  const std::pair<std::string, std::string> cases[] = {
      {S::JSONSerialize(2500), R"({"$content":2500,"$type":"System.Int32"})"},
      {S::JSONSerialize(-3), R"({"$content":-3,"$type":"System.Int32"})"},
      {S::JSONSerialize(true), R"({"$content":true,"$type":"System.Boolean"})"},
      {S::JSONSerialize(0.5f), R"({"$content":0.5,"$type":"System.Single"})"},
      {S::JSONSerialize(1.0f), R"({"$content":1.0,"$type":"System.Single"})"},
      {S::JSONSerialize(0.3f), R"({"$content":0.3,"$type":"System.Single"})"},
      {S::JSONSerialize(2.5f), R"({"$content":2.5,"$type":"System.Single"})"},
      {S::JSONSerialize(1.0), R"({"$content":1.0,"$type":"System.Double"})"},
      {S::JSONSerialize(100.0), R"({"$content":100.0,"$type":"System.Double"})"},
      {S::JSONSerialize(static_cast<double>(0.3f)), R"({"$content":0.300000011920929,"$type":"System.Double"})"},
      {S::JSONSerialize(1e15), R"({"$content":1E+15,"$type":"System.Double"})"},
      {S::JSONSerialize(123456789012345.0), R"({"$content":123456789012345.0,"$type":"System.Double"})"},
      {S::JSONSerialize(1e-5), R"({"$content":1E-05,"$type":"System.Double"})"},
      {S::JSONSerialize(0.0001), R"({"$content":0.0001,"$type":"System.Double"})"},
      {S::JSONSerialize(-2.25), R"({"$content":-2.25,"$type":"System.Double"})"},
      {S::JSONSerialize(std::numeric_limits<double>::quiet_NaN()), R"({"$content":NaN,"$type":"System.Double"})"},
      {S::JSONSerialize(std::numeric_limits<float>::infinity()), R"({"$content":Infinity,"$type":"System.Single"})"},
      {S::JSONSerialize(-std::numeric_limits<double>::infinity()), R"({"$content":-Infinity,"$type":"System.Double"})"},
      {S::JSONSerialize(std::numeric_limits<float>::max()),
       R"({"$content":3.40282346638529E+38,"$type":"System.Single"})"},
      {S::JSONSerialize(int64_t{5}), R"({"$content":5,"$type":"System.Int64"})"},
      {S::JSONSerialize(int64_t{-9000000000}), R"({"$content":-9000000000,"$type":"System.Int64"})"},
      {S::JSONSerialize(std::string("abc")), R"({"$content":"abc","$type":"System.String"})"},
      {S::JSONSerialize(std::string("a\"b\\c\xC3\xA9")), R"({"$content":"a\"b\\c\u00e9","$type":"System.String"})"},
      {S::JSONSerialize(std::string("\0\a\b\t\n\f\r\x01/", 9)),
       "{\"$content\":\"\\0\\a\\b\\t\\n\\f\\r\x01/\",\"$type\":\"System.String\"}"},
      {S::JSONSerialize(std::string("\xF0\x9F\x98\x80\xD0\xA1")),
       R"({"$content":"\ud83d\ude00\u0421","$type":"System.String"})"},
      {S::JSONSerialize(PlayerInfoType::Money), R"({"$content":"Money","$type":"Game.Character.PlayerInfoType"})"},
      {S::JSONSerialize(static_cast<Parts>(5)), R"({"$content":"Wheels,Roof","$type":"Game.Vehicle.Parts"})"},
      {S::JSONSerialize(SaveLoadAchievmentStruct{false, 3, 10}),
       R"({"isDone":false,"achiveCounter":3,"achiveTarget":10,"$type":"Achievement+SaveLoadAchievmentStruct"})"},
      {S::JSONSerialize(std::map<int, int>{{3, 1}}), R"({"$content":[{"Key":3,"Value":1}],"$type":")" + dict + "\"}"},
      // Text keys make an object, which carries its kind without a "$content" wrapper.
      {S::JSONSerialize(std::map<std::string, bool>{{"Glock", true}}),
       R"({"Glock":true,"$type":"System.Collections.Generic.Dictionary`2[[System.String, mscorlib, Version=4.0.0.0, )"
       R"(Culture=neutral, PublicKeyToken=b77a5c561934e089],[System.Boolean, mscorlib, Version=4.0.0.0, )"
       R"(Culture=neutral, PublicKeyToken=b77a5c561934e089]]"})"},
  };
  for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

// The entries the game's own owners write, read back from the disk after the store is opened again, as the next
// launch sees them.
TEST_F(Profile, TheGamesOwnEntriesReachTheDiskAsTheStoredFormatSays) {
  // The manager is shared by the whole process, so it is reset first to start from this test's
  // store and not from values an earlier test left in it.
  SoundManager::Reset();
  // The two volumes are stored as different kinds: the sound volume is widened to a double, hence
  // 0.300000011920929 in the table below, and the music volume stays a single.
  SoundManager::Instance().SetSoundValue(0.3f);
  SoundManager::Instance().SetMusicValue(1);
  // These three reads are also writes: nothing is stored under their keys yet, so each read stores
  // its default, and the table below expects those entries on the disk.
  EXPECT_EQ(QualityManager::QualityLevel(), 7);
  EXPECT_EQ(QualityManager::FarClipPlane(), 50);
  EXPECT_FALSE(PerformanceDetecting::PerformanceDetected());
  BaseProfile::StoreValue(2500, "MoneyPlayerInfo");
  BaseProfile::StoreValue(PlayerInfoType::Money, "LastInfo");
  BaseProfile::StoreValue(Achievement::SaveLoadAchievmentStruct(false, 3, 10), "Killer");
  BaseProfile::StoreValue(std::map<int, int>{{3, 1}}, "Upgrades");
  // An array is spread over several keys: this call writes KLength with 2, then K0 with 7 and K1
  // with 9.
  BaseProfile::StoreArray(std::vector<int>{7, 9}, "K");
  PlayerStoreProfile::LoadLoadout();  // none stored: a fresh one
  PlayerStoreProfile::SaveLoadout();

  // Builds the inner text of the "Skin" object, each key with 0, from the loadout's own key list,
  // so the expected text follows that list and its order. The comma goes before every key but the
  // first.
  std::string skin;
  for (const auto& [key, slot] : Loadout::SkinKeysInOrder())
    skin += fmt::format("{}\"{}\":0", skin.empty() ? "" : ",", key);
  const std::string intToInt =
      "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
      "PublicKeyToken=b77a5c561934e089],[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
      "PublicKeyToken=b77a5c561934e089]]";
  const std::pair<const char*, std::string> entries[] = {
      {"SoundVolume", R"({"$content":0.300000011920929,"$type":"System.Double"})"},
      {"MusicVolume", R"({"$content":1.0,"$type":"System.Single"})"},
      {"QualityLevel", R"({"$content":7,"$type":"System.Int32"})"},
      {"FarClipPlane", R"({"$content":50,"$type":"System.Int32"})"},
      {"PerformanceDetected", R"({"$content":false,"$type":"System.Boolean"})"},
      {"MoneyPlayerInfo", R"({"$content":2500,"$type":"System.Int32"})"},
      {"LastInfo", R"({"$content":"Money","$type":"Game.Character.PlayerInfoType"})"},
      {"Killer",
       R"({"isDone":false,"achiveCounter":3,"achiveTarget":10,"$type":"Achievement+SaveLoadAchievmentStruct"})"},
      {"Upgrades", R"({"$content":[{"Key":3,"Value":1}],"$type":")" + intToInt + "\"}"},
      {"KLength", R"({"$content":2,"$type":"System.Int32"})"},
      {"K0", R"({"$content":7,"$type":"System.Int32"})"},
      {"K1", R"({"$content":9,"$type":"System.Int32"})"},
      {"Loadout", R"({"Weapons":{},"Skin":{)" + skin +
                      R"(},"ActiveSuperpowers":[0,0,0],"PasiveSuperpowers":[0,0,0,0,0],"$type":"Game.Shop.Loadout"})"},
  };
  prefs->Reopen();
  for (const auto& [key, text] : entries) EXPECT_EQ(Entry(key), text) << key;
  // Without this reset the manager could answer from memory. After it, the value has to come from
  // the reopened store, where the double 0.300000011920929 narrows back to exactly 0.3f.
  SoundManager::Reset();
  EXPECT_EQ(SoundManager::Instance().GetSoundValue(), 0.3f) << "the next launch hears what was set";
}

TEST_F(Profile, ValuesReadBackAsStored) {
  // Beyond the range of a 32-bit int, so a detour through int anywhere on the way would show.
  BaseProfile::StoreValue(int64_t{-9000000000}, "long");
  // The length is given because the text starts with a zero byte, where a C string would end. The
  // literal has ten written bytes, so 11 takes in its terminator too, and the zero byte at the end
  // must survive as well.
  BaseProfile::StoreValue(std::string("\0\a\"\\\xC3\xA9\xF0\x9F\x98\x80", 11), "text");
  BaseProfile::StoreValue(std::numeric_limits<double>::quiet_NaN(), "nan");
  BaseProfile::StoreValue(-std::numeric_limits<float>::infinity(), "inf");
  BaseProfile::StoreValue(PlayerInfoType::TotalSpentMoney, "enum");
  BaseProfile::StoreValue(SaveLoadAchievmentStruct{true, 4, 9}, "record");
  BaseProfile::StoreValue(std::map<int, int>{{3, 1}, {-2, 7}}, "dict");
  BaseProfile::StoreValue(std::map<std::string, bool>{{"b", true}, {"a", false}}, "names");
  // A name with a quote or a backslash in it would end the member early: it is escaped; others stay as named.
  const std::map<std::string, bool> awkward{{"a\"b", true}, {"c\\", false}, {"\xC3\xA9", true}};
  BaseProfile::StoreValue(awkward, "awkward");
  EXPECT_NE(Entry("awkward").find("\xC3\xA9"), std::string::npos);
  EXPECT_EQ(BaseProfile::GetValue<int64_t>("long"), -9000000000);
  EXPECT_EQ(BaseProfile::GetValue<std::string>("text"), std::string("\0\a\"\\\xC3\xA9\xF0\x9F\x98\x80", 11));
  // NaN is unequal to itself, so an equality check could not pass here.
  EXPECT_TRUE(std::isnan(BaseProfile::GetValue<double>("nan")));
  EXPECT_EQ(BaseProfile::GetValue<float>("inf"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(BaseProfile::GetValue<PlayerInfoType>("enum"), PlayerInfoType::TotalSpentMoney);
  BaseProfile::StoreValue(static_cast<Parts>(6), "flags");
  // 6 is Doors and Roof: the read has to split the stored names and join their bits again.
  EXPECT_EQ(BaseProfile::GetValue<Parts>("flags"), static_cast<Parts>(6));
  auto record = BaseProfile::GetValue<SaveLoadAchievmentStruct>("record");
  EXPECT_TRUE(record.isDone);
  EXPECT_EQ(record.achiveCounter, 4);
  EXPECT_EQ(record.achiveTarget, 9);
  // The extra parentheses keep the comma in the template arguments from splitting the macro's
  // arguments.
  EXPECT_EQ((BaseProfile::GetValue<std::map<int, int>>("dict")), (std::map<int, int>{{3, 1}, {-2, 7}}));
  EXPECT_EQ((BaseProfile::GetValue<std::map<std::string, bool>>("names")),
            (std::map<std::string, bool>{{"b", true}, {"a", false}}));
  EXPECT_EQ((BaseProfile::GetValue<std::map<std::string, bool>>("awkward")), awkward);
  // Readers of other formats see the same numbers: blanks and upper-case escapes are accepted.
  Preferences::SetString("lenient", R"( { "$content" : "\u00C9" , "$type" : "System.String" } )");
  // U+00C9 is the two bytes C3 89 in UTF-8. The blanks around the names, colons and braces and the
  // upper-case hex digits are forms the writer does not produce.
  EXPECT_EQ(BaseProfile::GetValue<std::string>("lenient"), "\xC3\x89");
}

TEST_F(Profile, FirstReadsStoreTheirDefaultsAndConversionsFollowTheGeneralRules) {
  // The key is absent, so the read returns 7 and stores it. The later read with the default 9
  // finds that entry and still gives 7.
  EXPECT_EQ(BaseProfile::ResolveValue<int>("count", 7), 7);
  EXPECT_EQ(Entry("count"), R"({"$content":7,"$type":"System.Int32"})");
  EXPECT_EQ(BaseProfile::ResolveValue<int>("count", 9), 7);

  BaseProfile::SetSoundVolume(0.3f);
  EXPECT_EQ(Entry("SoundVolume"), R"({"$content":0.300000011920929,"$type":"System.Double"})");
  EXPECT_EQ(BaseProfile::SoundVolume(), 0.3f);
  // Nothing has set the music volume, so this read returns the default and stores it as a single.
  EXPECT_EQ(BaseProfile::MusicVolume(), 1.0f);
  EXPECT_EQ(Entry("MusicVolume"), R"({"$content":1.0,"$type":"System.Single"})");

  BaseProfile::StoreValue(2.5, "half");
  EXPECT_EQ(BaseProfile::GetValue<int>("half"), 2);  // halves round to even
  BaseProfile::StoreValue(3.5f, "half");
  // Together with the 2.5 above this rules out other roundings: truncation would give 3 here, and
  // rounding halves up would give 3 for 2.5.
  EXPECT_EQ(BaseProfile::GetValue<int>("half"), 4);
  BaseProfile::StoreValue(true, "flag");
  EXPECT_EQ(BaseProfile::GetValue<int>("flag"), 1);
  BaseProfile::StoreValue(std::string("42"), "digits");
  // Text converts to a number if it spells one; text that does not makes the conversion fail.
  EXPECT_EQ(BaseProfile::GetValue<int>("digits"), 42);
  // 5000000000 is above the largest int, 2147483647. It must not be cut down to some other number,
  // so the read falls back.
  BaseProfile::StoreValue(int64_t{5000000000}, "big");
  EXPECT_EQ(BaseProfile::ResolveValue<int>("big", -1), -1);  // out of range: the default replaces it
  EXPECT_EQ(Entry("big"), R"({"$content":-1,"$type":"System.Int32"})");
}

// How each damaged entry falls back, for each kind of read; no other entry is touched.
TEST_F(Profile, DamagedEntriesFallBackByTheReadAndCostNoOtherEntry) {
  struct Case {
    const char* text;  ///< nullptr: the key is absent.
    // The outcomes of the three reads of an int: ResolveValue with a default,
    // ResolveValueWitoutDefault, and GetValue. Empty means the kind's empty value, 0 for an int.
    enum { Default, Empty, Throws } resolve, without, strict;
    bool toldWithout;  ///< The read without a default says in the log that the entry gave no value.
  };
  // The two rows with "twelve" differ in where the fault lies. Under System.Int32 the entry
  // contradicts its own kind, which counts as damage: 0 and a warning. Under System.String the
  // entry is sound and just cannot become an int, so the read without a default throws and logs
  // nothing. The text "null" is a proper empty value, which is why it gives 0 without a warning.
  const Case cases[] = {
      {nullptr, Case::Default, Case::Empty, Case::Throws, true},
      {"", Case::Default, Case::Empty, Case::Throws, true},
      {"{\"$content\":12,\"$ty", Case::Default, Case::Empty, Case::Throws, true},
      {"null", Case::Default, Case::Empty, Case::Throws, false},
      {R"({"$content":12,"$type":"Game.Unknown"})", Case::Default, Case::Empty, Case::Throws, true},
      {R"({"$content":"twelve","$type":"System.Int32"})", Case::Default, Case::Empty, Case::Throws, true},
      {R"({"$content":1e39,"$type":"System.Int32"})", Case::Default, Case::Empty, Case::Throws, true},
      {R"({"$contnt":12,"$type":"System.Int32"})", Case::Default, Case::Empty, Case::Throws, true},
      {R"({"$content":"twelve","$type":"System.String"})", Case::Default, Case::Throws, Case::Throws, false},
  };
  std::vector<std::string> warnings;
  // The listener holds a reference to the local vector, so it has to be removed before the vector
  // goes out of scope.
  int listener = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text ? c.text : "(absent)");
    // Puts the damage back before the next kind of read, because the read with a default repairs
    // the entry and would hide it. A null text leaves the key absent, whereas "" stores an empty
    // entry.
    auto reset = [&] {
      Preferences::DeleteAll();
      Preferences::SetString("neighbour", CorsavaSerializier::JSONSerialize(5));
      if (c.text) Preferences::SetString("k", c.text);
    };
    reset();
    EXPECT_EQ(BaseProfile::ResolveValue<int>("k", 3), 3);
    EXPECT_EQ(Entry("k"), R"({"$content":3,"$type":"System.Int32"})");
    reset();
    // Drops what the repairing read logged, so that the count below covers one read alone.
    warnings.clear();
    if (c.without == Case::Throws) {
      EXPECT_THROW(BaseProfile::ResolveValueWitoutDefault<int>("k"), ProfileConversionError);
    } else {
      EXPECT_EQ(BaseProfile::ResolveValueWitoutDefault<int>("k"), 0);
    }
    EXPECT_EQ(warnings.size(), c.toldWithout ? 1u : 0u);
    // There is no reset before this read on purpose: it still throws, so the read without a
    // default has written nothing over the damaged or absent entry.
    EXPECT_THROW(BaseProfile::GetValue<int>("k"), std::exception);
    EXPECT_EQ(BaseProfile::GetValue<int>("neighbour"), 5);
  }
  // A record of another kind is the error of a caller that reads a record, and nothing is written over it.
  BaseProfile::StoreValue(OtherRecord{4}, "rec");
  std::string before = Entry("rec");
  EXPECT_THROW(BaseProfile::ResolveValue<SaveLoadAchievmentStruct>("rec", {}), ProfileTypeMismatch);
  EXPECT_EQ(Entry("rec"), before);
  // Under a key of a single value a record is damage: it is told, and the default takes its place.
  warnings.clear();
  EXPECT_EQ(BaseProfile::ResolveValue<int>("rec", 1), 1);
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_EQ(Entry("rec"), R"({"$content":1,"$type":"System.Int32"})");
  Log::RemoveListener(listener);
  Preferences::SetString("strict", "");
  // The loop accepts whatever exception the strict read throws; this pins the exact type for an
  // entry that exists but is empty.
  EXPECT_THROW(BaseProfile::GetValue<int>("strict"), BaseProfile::NullValueStoredExeption);
}

// A record that starts from values other than its kind's empty ones, so a member's fallback can be told from 0.
struct Tuning {
  static constexpr std::string_view kProfileType = "Game.Tuning";
  float grip = 2.5f;
  int laps = 3;
  void WriteMembers(JsonValue& o) const {
    o.Add("grip", CorsavaSerializier::ToJson(grip));
    o.Add("laps", CorsavaSerializier::ToJson(laps));
  }
  void ReadMembers(const JsonValue& o) {
    // ReadMember gets the field itself and leaves it as it is when the stored value does not fit.
    // The member's name and the record's kind are passed for the log, which then says "member =
    // grip of Game.Tuning".
    CorsavaSerializier::ReadMember(o, "grip", grip, kProfileType);
    CorsavaSerializier::ReadMember(o, "laps", laps, kProfileType);
  }
};

// A member whose stored value does not fit its field keeps its fallback and says so; its neighbours still read.
TEST_F(Profile, RecordMembersThatDoNotFitKeepTheirFallbackAndAreLogged) {
  std::vector<std::string> warnings;
  int listener = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) warnings.emplace_back(m);
  });
  struct Case {
    const char* members;
    float grip;
    int laps;
    std::vector<std::string> told;  ///< The members named in the log.
  };
  // A missing member is normal and not logged; one that does not fit is. 4294967296 is 2^32, which
  // a plain cast to int would turn into 0, but laps keeps 3. A member is also stricter than a
  // single value: 2.5 does not fit laps, while an entry holding 2.5 reads as the int 2.
  const Case cases[] = {
      {R"("grip":0.75,"laps":9)", 0.75f, 9, {}},
      {R"("laps":9)", 2.5f, 9, {}},
      {R"("grip":1e39,"laps":9)", 2.5f, 9, {"grip"}},
      {R"("grip":-1e300,"laps":4294967296)", 2.5f, 3, {"grip", "laps"}},
      {R"("grip":"fast","laps":1e12)", 2.5f, 3, {"grip", "laps"}},
      {R"("grip":0.5,"laps":2.5)", 0.5f, 3, {"laps"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.members);
    warnings.clear();
    // In the format text "{{" and "}}" stand for single braces, and the "{}" between them takes
    // the members.
    Preferences::SetString("tuning", fmt::format(R"({{{},"$type":"Game.Tuning"}})", c.members));
    Tuning t = BaseProfile::GetValue<Tuning>("tuning");
    EXPECT_EQ(t.grip, c.grip);
    EXPECT_EQ(t.laps, c.laps);
    // Stops the test on a wrong count, since the loop below indexes warnings by the positions in
    // told. Warnings come in the order ReadMembers reads, grip before laps.
    ASSERT_EQ(warnings.size(), c.told.size());
    for (size_t i = 0; i < c.told.size(); ++i) {
      EXPECT_NE(warnings[i].find("member = " + c.told[i] + " of Game.Tuning"), std::string::npos) << warnings[i];
    }
  }
  // The game's own records: an achievement's counter beyond an int, and loadout ids that are no ids.
  warnings.clear();
  Preferences::SetString("ach", R"({"isDone":true,"achiveCounter":3000000000,"achiveTarget":10,)"
                                R"("$type":"Achievement+SaveLoadAchievmentStruct"})");
  // 3000000000 is beyond an int, so the counter becomes 0 and not the 5 of the default record: the
  // default replaces a whole unusable entry and does not fill in single members.
  auto progress = BaseProfile::ResolveValue<Achievement::SaveLoadAchievmentStruct>("ach", {false, 5, 5});
  EXPECT_TRUE(progress.isDone);
  EXPECT_EQ(progress.achiveCounter, 0);
  EXPECT_EQ(progress.achiveTarget, 10);
  // Parsed directly, without an entry or a "$type". Misfits end differently by place: a weapon
  // slot is left out, a skin id becomes 0, and a bad superpower becomes 0 in its position, so that
  // the 6 behind it does not move up.
  Loadout loadout = *CorsavaSerializier::FromJson<Loadout>(json::Parse(
      R"({"Weapons":{"WeaponSlot1":7,"WeaponSlot2":1e40},"Skin":{"HeadID":1e12},"ActiveSuperpowers":[4,"x",6]})"));
  EXPECT_EQ(*loadout.Weapons.Find("WeaponSlot1"), 7);
  EXPECT_FALSE(loadout.Weapons.Contains("WeaponSlot2"));
  EXPECT_EQ(*loadout.Skin.Find("HeadID"), 0);
  EXPECT_EQ(loadout.ActiveSuperpowers, (std::array<int, 3>{4, 0, 6}));
  // One warning for each misfit: the achievement's counter, WeaponSlot2, HeadID and the "x" among
  // the superpowers.
  EXPECT_EQ(warnings.size(), 4u);
  // A single beyond a float's range does not fit the kind at the top level either: the default serves.
  Preferences::SetString("grip", R"({"$content":1e39,"$type":"System.Single"})");
  EXPECT_EQ(BaseProfile::ResolveValue<float>("grip", 1.5f), 1.5f);
  Log::RemoveListener(listener);
}

TEST_F(Profile, ArraysKeepALengthEntryAndOneEntryPerElement) {
  // Reading an array that was never stored gives no value, yet it leaves a length entry of 0
  // behind.
  EXPECT_FALSE(BaseProfile::ResolveArray<int>("A").has_value());
  EXPECT_EQ(Entry("ALength"), R"({"$content":0,"$type":"System.Int32"})");

  // A longer array first and a shorter one over it: the third element stays under A2, and the
  // length entry alone decides that the array ends after two.
  BaseProfile::StoreArray(std::vector<int>{7, 9, 11}, "A");
  BaseProfile::StoreArray(std::vector<int>{7, 9}, "A");
  EXPECT_EQ(Entry("ALength"), R"({"$content":2,"$type":"System.Int32"})");
  EXPECT_EQ(Entry("A0"), R"({"$content":7,"$type":"System.Int32"})");
  EXPECT_EQ(Entry("A2"), R"({"$content":11,"$type":"System.Int32"})");  // left in place, ignored
  EXPECT_EQ(BaseProfile::ResolveArray<int>("A"), (std::vector<int>{7, 9}));

  BaseProfile::ClearArray<int>("A");
  EXPECT_FALSE(BaseProfile::HasKey("A0"));
  EXPECT_FALSE(BaseProfile::ResolveArray<int>("A").has_value());

  // Appending to an array that does not exist yet starts it at index 0 and sets its length to 1.
  BaseProfile::StoreLastElementOfArray(std::string("x"), "T");
  EXPECT_EQ(Entry("TLength"), R"({"$content":1,"$type":"System.Int32"})");
  EXPECT_EQ(Entry("T0"), R"({"$content":"x","$type":"System.String"})");

  // A damaged element reads as the kind's empty value and the others as stored.
  BaseProfile::StoreArray(std::vector<int>{1, 2, 3}, "D");
  Preferences::SetString("D1", "{oops");
  // Elements are converted like single values, so the text "3" reads as 3 in an array of ints.
  Preferences::SetString("D2", R"({"$content":"3","$type":"System.String"})");
  EXPECT_EQ(BaseProfile::ResolveArray<int>("D"), (std::vector<int>{1, 0, 3}));
  // Text that is no number becomes 0 here, where a single read without a default would throw; one
  // bad element must not cost the whole array.
  Preferences::SetString("D2", R"({"$content":"three","$type":"System.String"})");
  EXPECT_EQ(BaseProfile::ResolveArray<int>("D"), (std::vector<int>{1, 0, 0}));
  // This length fits an int but not the three elements stored, and it gives no value rather than a
  // vector of two billion zeros.
  BaseProfile::StoreValue(2000000000, "DLength");
  EXPECT_FALSE(BaseProfile::ResolveArray<int>("D").has_value());
}

// A length entry beyond what the store ever writes is damage: an append starts the array again instead of wrapping
// around or writing under a nonsense index, and a clear neither walks billions of keys nor keeps the damage.
TEST_F(Profile, ADamagedArrayLengthNeitherWrapsNorHangs) {
  // A negative length, the first one past the limit, and the largest int, where adding one for an
  // append would overflow.
  for (int32_t length : {-5, BaseProfile::kMaxArrayLength + 1, std::numeric_limits<int32_t>::max()}) {
    SCOPED_TRACE(length);
    // The old element shows whether the append starts again at index 0: the array must come out as
    // "x" alone, with "old" overwritten.
    BaseProfile::StoreValue(std::string("old"), "T0");
    BaseProfile::StoreValue(length, "TLength");
    BaseProfile::StoreLastElementOfArray(std::string("x"), "T");
    EXPECT_EQ(BaseProfile::ResolveArray<std::string>("T"), (std::vector<std::string>{"x"}));

    // The append has just repaired the length, so the damage is stored again for the clear.
    BaseProfile::StoreValue(length, "TLength");
    BaseProfile::ClearArray<std::string>("T");
    EXPECT_EQ(Entry("TLength"), R"({"$content":0,"$type":"System.Int32"})");
    // T0 has to go although a damaged length such as -5 does not cover index 0; otherwise the old
    // element would stay behind the new length of 0.
    EXPECT_FALSE(BaseProfile::HasKey("T0"));
  }
}

TEST_F(Profile, ProgressResetKeepsSystemSettingsAndPlainKeys) {
  BaseProfile::SetSoundVolume(0.3f);
  BaseProfile::SetMusicVolume(0.7f);
  BaseProfile::StoreValue(7, "QualityLevel");
  // Written straight through Preferences as bare text, without the JSON wrapper the other entries
  // have.
  Preferences::SetString("VersionKey", "v2");
  BaseProfile::StoreValue(3, "Health");
  BaseProfile::StoreValue(3, "CarHealth");
  BaseProfile::StoreValue(true, "Glock");
  BaseProfile::StoreValue(1, "QwestStatus");
  BaseProfile::SetSkipTraining(true);
  // An array lies under several keys, so the reset has to remove its element keys too;
  // BoughtItemsKeys0 is checked below.
  BaseProfile::StoreArray(std::vector<int>{4, 5}, "BoughtItemsKeys");
  BaseProfile::StoreValue(std::string("{}"), "Loadout");
  BaseProfile::StoreValue(900, "MoneyPlayerInfo");
  BaseProfile::StoreValue(12, "AllReceivedGemsPlayerInfo");

  BaseProfile::ClearBaseProfileWithoutSystemSettings();

  for (const char* gone : {"Health", "CarHealth", "Glock", "QwestStatus", "UewbxMljdgiu", "BoughtItemsKeys0", "Loadout",
                           "MoneyPlayerInfo"})
    EXPECT_FALSE(BaseProfile::HasKey(gone)) << gone;
  EXPECT_EQ(BaseProfile::SoundVolume(), 0.3f);
  EXPECT_EQ(BaseProfile::MusicVolume(), 0.7f);
  EXPECT_EQ(BaseProfile::ResolveValue<int>("QualityLevel", 0), 7);
  EXPECT_EQ(Preferences::GetString("VersionKey"), "v2");
  // The test never stores GemsPlayerInfo itself: the reset carries over the 12 from
  // AllReceivedGemsPlayerInfo. GetValue has no default, so the entry must really be there.
  EXPECT_EQ(BaseProfile::GetValue<int>("GemsPlayerInfo"), 12);

  // Every system setting, whatever it holds, outlives the reset.
  for (SystemSettingsList setting : kSystemSettings) BaseProfile::StoreValue(1, SystemSettingName(setting));
  BaseProfile::ClearBaseProfileWithoutSystemSettings();
  for (SystemSettingsList setting : kSystemSettings)
    EXPECT_TRUE(BaseProfile::HasKey(SystemSettingName(setting))) << SystemSettingName(setting);
}

// Damaged texts of every shape: a read with a default always repairs the entry, and nothing else breaks.
TEST_F(Profile, MangledTextsAreRepairedByAReadWithADefault) {
  // The order matters: seed i % 4 is read back by the case of the same number below, as an int, a
  // text, a record and a map.
  const std::string seeds[] = {
      CorsavaSerializier::JSONSerialize(2500),
      CorsavaSerializier::JSONSerialize(std::string("a\"b\\c\xC3\xA9\xF0\x9F\x98\x80")),
      CorsavaSerializier::JSONSerialize(SaveLoadAchievmentStruct{true, 3, 10}),
      CorsavaSerializier::JSONSerialize(std::map<int, int>{{3, 1}}),
  };
  // A fixed start makes each run mangle the texts in the same way, so a failure can be repeated.
  // The unsigned arithmetic wraps modulo 2^32, which is well defined.
  uint32_t state = 12345;
  auto next = [&] { return state = state * 1664525u + 1013904223u; };
  for (int i = 0; i < 4000; ++i) {
    std::string text = seeds[i % 4];
    int edits = 1 + static_cast<int>(next() % 4);
    // An edit can leave the text empty, for example by cutting it at position 0. The loop must
    // stop then, as the remainder by a size of 0 is undefined.
    for (int e = 0; e < edits && !text.empty(); ++e) {
      size_t at = next() % text.size();
      switch (next() % 3) {
        case 0: text[at] = static_cast<char>(next() % 256); break;
        // Takes out one to three bytes; near the end erase() removes just what is left.
        case 1: text.erase(at, 1 + next() % 3); break;
        default: text.resize(at); break;
      }
    }
    Preferences::SetString("m", text);
    // Whatever the read gives back is what the entry now holds.
    switch (i % 4) {
      case 0: {
        int value = BaseProfile::ResolveValue<int>("m", 7);
        // GetValue throws on a damaged entry, so this comparison also shows that the read above
        // has left a sound one.
        EXPECT_EQ(BaseProfile::GetValue<int>("m"), value) << text;
        break;
      }
      case 1: {
        std::string value = BaseProfile::ResolveValue<std::string>("m", "x");
        EXPECT_EQ(BaseProfile::GetValue<std::string>("m"), value) << text;
        break;
      }
      case 2: {
        auto value = BaseProfile::ResolveValue<SaveLoadAchievmentStruct>("m", {});
        // The record has no equality operator, so one member is compared for the whole.
        EXPECT_EQ(BaseProfile::GetValue<SaveLoadAchievmentStruct>("m").achiveTarget, value.achiveTarget) << text;
        break;
      }
      default: {
        auto value = BaseProfile::ResolveValue<std::map<int, int>>("m", {});
        EXPECT_EQ((BaseProfile::GetValue<std::map<int, int>>("m")), value) << text;
      }
    }
  }
}

TEST_F(Profile, JsonArraysOfRecordsAndValuesAreRead) {
  // The elements carry no "$type". The unknown member is skipped, and the bare 7, which is no
  // record, still yields a record with its starting values, so that positions in the result match
  // those in the text.
  auto records = JsonHelper::FromJson<SaveLoadAchievmentStruct>(
      R"([{"isDone":true,"achiveCounter":2},{"achiveTarget":5,"unknown":1},7])");
  ASSERT_EQ(records.size(), 3u);
  EXPECT_TRUE(records[0].isDone);
  EXPECT_EQ(records[0].achiveCounter, 2);
  EXPECT_EQ(records[1].achiveTarget, 5);
  EXPECT_EQ(records[2].achiveTarget, 0);
  EXPECT_EQ(JsonHelper::FromJson<int>("[1, 2, 3]"), (std::vector<int>{1, 2, 3}));
  // An array that is cut off throws as a whole; the two elements already read are not handed back.
  EXPECT_THROW(JsonHelper::FromJson<int>("[1, 2"), JsonParseError);
}

}  // namespace
}  // namespace bay
