// Every reader of text from outside the program takes truncated, mutated, huge and deeply nested input without a
// crash or a hang: it refuses what it cannot read, says so in the log and keeps its fallback.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>

#include "camera_input/config/config_sets.h"
#include "camera_input/touch/mobile_controls.h"
#include "economy/loadout/loadout.h"
#include "economy/loadout/player_store_profile.h"
#include "economy/menu_profile/save_data.h"
#include "missions/achievements/achievement.h"
#include "missions/dialogs/dialog_manager.h"
#include "missions/engine/qwest.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/sdk/remote_values.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/storage/preferences.h"
#include "population/roads/road_map_text.h"
#include "runtime/profile/base_profile.h"
#include "runtime/profile/corsava_serializier.h"
#include "runtime/profile/json_helper.h"
#include "runtime/profile/json_value.h"
#include "services/ads/device_settings_manager.h"
#include "services/analytics/quorv_analysis_manager.h"
#include "services/device/services_settings.h"
#include "services/offline/file_remote_config.h"
#include "support/log_guard.h"

namespace bay {
namespace {

namespace fs = std::filesystem;

struct Reader {
  const char* name;
  std::string sample;  ///< A text the reader accepts.
  /// Reads a text; true when it was accepted. Must never crash, hang or throw.
  std::function<bool(const std::string&)> read;
  /// The reader tells of a refusal in the log itself. The plain codecs leave that to the readers above them.
  bool logsRefusals = true;
};

/// A remote service that holds one text under one key.
struct OneRemoteText : RemoteValues {
  static constexpr const char* kKey = "outside_list";
  std::string text;
  void Fetch(std::function<void(FetchEnd)> done) override { done(FetchEnd::Completed); }
  bool Activate() override { return false; }
  FetchInfo Info() const override { return {}; }
  bool Has(const std::string& key) const override { return key == kKey; }
  std::vector<std::string> Keys() const override { return {kKey}; }
  bool GetBool(const std::string&, bool fallback) const override { return fallback; }
  double GetDouble(const std::string&, double fallback) const override { return fallback; }
  std::string GetString(const std::string& key, const std::string& fallback) const override {
    return key == kKey ? text : fallback;
  }
};

RoadMap TwoPoints() {
  RoadMap map;
  RoadPoint& a = map.Add();
  RoadPoint& b = map.Add();
  b.Point = {10, 0, 0};
  a.LineCount = b.LineCount = 1;
  a.RoadLinks.push_back({&b, 0});
  b.RoadLinks.push_back({&a, 0});
  return map;
}

/// Cuts, flips, drops, doubles and splices bytes, as a damaged file or a careless hand does, and puts numbers
/// beyond the ranges of the fields they land in.
std::string Mutate(const std::string& text, std::mt19937& random) {
  static constexpr const char* kExtremes[] = {"1e39", "-1e39", "1e308", "2147483648", "99999999999", "-2147483649"};
  std::string out = text;
  const int edits = std::uniform_int_distribution<int>(1, 4)(random);
  for (int e = 0; e < edits && !out.empty(); ++e) {
    const size_t at = std::uniform_int_distribution<size_t>(0, out.size() - 1)(random);
    switch (std::uniform_int_distribution<int>(0, 5)(random)) {
      case 0: out[at] = static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random)); break;
      case 1: out.erase(at, std::uniform_int_distribution<size_t>(1, 8)(random)); break;
      case 2: out.insert(at, out.substr(at, std::uniform_int_distribution<size_t>(1, 40)(random))); break;
      case 3: out.insert(at, 1, "{}[]\",:\\0-eE."[std::uniform_int_distribution<int>(0, 13)(random)]); break;
      case 4: {
        const size_t digits = out.find_first_of("0123456789", at);
        if (digits == std::string::npos) break;
        const size_t end = out.find_first_not_of("0123456789.eE+-", digits);
        out.replace(digits, end == std::string::npos ? std::string::npos : end - digits,
                    kExtremes[std::uniform_int_distribution<int>(0, 5)(random)]);
        break;
      }
      default: out.resize(at); break;
    }
  }
  return out;
}

class OutsideText : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::SetEcho(false);
    listener = Log::AddListener([this](LogLevel level, std::string_view m) {
      if (level >= LogLevel::Warning) logged.emplace_back(m);
    });
    folder = fs::temp_directory_path() / ("bay-outside-text-" + std::to_string(::getpid()));
    fs::create_directories(folder / "Config/MobileLayouts");
    Preferences::Open((folder / "profile").string());
    TextAssets::SetRoot(folder.string());
  }
  void TearDown() override {
    TextAssets::SetRoot("data");
    Preferences::Close();
    fs::remove_all(folder);
    Log::RemoveListener(listener);
    Log::SetEcho(true);
    engine.Shutdown();
  }

  /// A reader that passes exceptions as refusals: the codecs throw by design, their callers catch.
  template <class Read>
  static std::function<bool(const std::string&)> Catching(Read read) {
    return [read](const std::string& t) {
      try {
        return read(t);
      } catch (const JsonParseError&) {
        return false;
      } catch (const std::invalid_argument&) {
        return false;
      }
    };
  }

  std::string TouchLayoutSample() {
    auto& controls = SceneObject::Create("LayoutSample").Add<MobileControls>();
    controls.CreateButton("Jump");
    controls.CreateMasterControl("Horizontal", "Vertical", ControlType::Stick, ControlSide::Left);
    return json::Write(controls.Serialize());
  }

  static std::string LoadoutSample() {
    Loadout loadout;
    loadout.Weapons.Set(Loadout::KeyFromWeaponSlot(0), 17);
    loadout.Weapons.Set(Loadout::KeyFromWeaponSlot(2), 4);
    loadout.ActiveSuperpowers[1] = 9;
    BaseProfile::StoreValue(loadout, PlayerStoreProfile::loadoutSavingKey);
    return Preferences::GetString(PlayerStoreProfile::loadoutSavingKey);
  }

  static std::string AchievementSample() {
    return CorsavaSerializier::JSONSerialize(Achievement::SaveLoadAchievmentStruct(false, 3, 10));
  }

  static std::string MapSample() {
    BaseProfile::StoreValue(std::map<std::string, bool>{{"FirstRide", true}, {"HarbourAtNight", false}}, "OutsideMap");
    return Preferences::GetString("OutsideMap");
  }

  std::vector<Reader> Readers() {
    auto& camera = SceneObject::Create("mode").Add<CarConfig>();
    auto& touch = SceneObject::Create("MobileControls").Add<MobileControls>();
    SceneObject::Create("Dialogs").Add<DialogManager>();
    auto& devices = SceneObject::Create("DeviceSettings").Add<DeviceSettingsManager>();
    auto& achievement = SceneObject::Create("Achievement").Add<Achievement>();
    achievement.achievementName = "OutsideAchievement";
    const std::string profileSample = CorsavaSerializier::JSONSerialize(std::string("caf\xc3\xa9 \"9mm\" \\ 1"));
    // Whatever a reader refused or had nothing to read, it tells of in its own line.
    auto quietly = [this](const std::function<void()>& read) {
      const size_t before = logged.size();
      read();
      return logged.size() == before;
    };
    return {
        {"profile value codec", profileSample,
         Catching([](const std::string& t) { return CorsavaSerializier::JSONDeserialize(t).has_value(); }), false},
        {"profile JSON", R"({"a":[1,2.5,-3E+20,NaN,Infinity],"b":{"c":"\u0041\n\0"},"d":null,"e":false})",
         Catching([](const std::string& t) { return json::Parse(t), true; }), false},
        {"profile values", profileSample,
         [](const std::string& t) {
           Preferences::SetString("OutsideText", t);
           const std::string value = BaseProfile::ResolveValue<std::string>("OutsideText", "fallback");
           // Whatever was read or put back in its place reads again.
           EXPECT_EQ(BaseProfile::GetValue<std::string>("OutsideText"), value);
           // An empty entry is a missing one, and its default is no refusal.
           return t.empty() || value != "fallback";
         }},
        {"stored loadout", LoadoutSample(),
         [quietly](const std::string& t) {
           Preferences::SetString(PlayerStoreProfile::loadoutSavingKey, t);
           const bool read = quietly([] { PlayerStoreProfile::LoadLoadout(); });
           // What is refused gives way to a new record, what is sound is kept; either way every skin slot is there.
           EXPECT_EQ(PlayerStoreProfile::CurrentLoadout().Skin.Keys().size(), Loadout().Skin.Keys().size());
           return read;
         }},
        {"stored maps", MapSample(),
         [quietly](const std::string& t) {
           Preferences::SetString("OutsideMap", t);
           std::map<std::string, bool> map;
           const bool read =
               quietly([&] { map = BaseProfile::ResolveValue<std::map<std::string, bool>>("OutsideMap", {}); });
           if (!read) {
             EXPECT_TRUE(map.empty());
           }
           return read;
         }},
        {"stored number lists", R"({"list":[3,1,2]})",
         [quietly](const std::string& t) {
           Preferences::SetString("OutsideList", t);
           return quietly([] { SaveData::LoadIntList("OutsideList"); });
         }},
        {"low-end model list", R"({"Devices":["Model A","Tab 7"]})",
         [quietly, &devices](const std::string& t) { return quietly([&] { devices.ApplyDeviceModelSettings(t); }); }},
        {"touch layouts", TouchLayoutSample(),
         [this, &touch](const std::string& t) {
           std::ofstream(folder / "Config/MobileLayouts/ThirdPersonLayout.json", std::ios::binary) << t;
           return touch.LoadLayout(MobileControls::Layout::ThirdPerson);
         }},
        {"dialogs", R"({"DialogName":"Outside","Replics":[{"Actor":"Kai","Replica":"Caf\u00e9 at nine."}]})",
         [this](const std::string& t) {
           const size_t before = logged.size();
           Qwest::StartDialogText(t);
           return logged.size() == before;
         }},
        {"services settings", R"({"interstitialAdUnitId":"unit","reachability":1,"adLoadSeconds":0.5})",
         [](const std::string& t) { return ServicesSettings::LoadText(t); }},
        {"remote arrays", "[1,2,3]",
         Catching([](const std::string& t) { return !JsonHelper::FromJson<int>(t).empty(); }), false},
        {"road map", RoadMapText::Write(TwoPoints()),
         [](const std::string& t) {
           RoadMap map;
           std::string error;
           const bool ok = RoadMapText::Read(t, map, error);
           // The error goes into the map's owner's log line.
           EXPECT_TRUE(ok || (map.Empty() && !error.empty()));
           return ok;
         },
         false},
        {"remote text lists", R"(["night","rain"])",
         [quietly](const std::string& t) {
           auto remote = std::make_shared<OneRemoteText>();
           remote->text = t;
           SdkRegistry::Install<RemoteValues>(remote);
           const std::vector<std::string> current = {"kept"};
           std::vector<std::string> fetched;
           const bool read = quietly([&] { fetched = QuorvAnalysisManager::FetchValue(OneRemoteText::kKey, current); });
           SdkRegistry::Clear();
           if (!read) {
             EXPECT_EQ(fetched, current);
           }
           return read;
         }},
        {"remote numbers", "90",
         [quietly](const std::string& t) {
           auto remote = std::make_shared<OneRemoteText>();
           remote->text = t;
           SdkRegistry::Install<RemoteValues>(remote);
           int fetched = 0;
           const bool read = quietly([&] { fetched = QuorvAnalysisManager::FetchValue(OneRemoteText::kKey, 45); });
           SdkRegistry::Clear();
           if (!read) {
             EXPECT_EQ(fetched, 45);
           }
           return read;
         }},
        {"remote switches", "True",
         [quietly](const std::string& t) {
           auto remote = std::make_shared<OneRemoteText>();
           remote->text = t;
           SdkRegistry::Install<RemoteValues>(remote);
           bool fetched = false;
           const bool read = quietly([&] { fetched = QuorvAnalysisManager::FetchValue(OneRemoteText::kKey, true); });
           SdkRegistry::Clear();
           if (!read) {
             EXPECT_TRUE(fetched);
           }
           return read;
         }},
        {"stored achievements", AchievementSample(),
         [&achievement](const std::string& t) {
           Preferences::SetString(achievement.achievementName, t);
           achievement.LoadAchiev();
           // Whatever was read or put back in its place reads again as a record of its kind.
           EXPECT_NO_THROW(BaseProfile::GetValue<Achievement::SaveLoadAchievmentStruct>(achievement.achievementName));
           // A refused entry is replaced by a fresh record; an empty one is a missing one, and its default is no
           // refusal.
           return t.empty() || Preferences::GetString(achievement.achievementName) == t;
         }},
        {"remote values", R"({"ads_interval":"90","show_rate_us":"true","weights":"[1,2,3]"})",
         [](const std::string& t) {
           std::map<std::string, std::string> out;
           return FileRemoteConfig::ParseValues(t, out);
         }},
        {"device settings",
         R"({"platform": 0, "androidSettings": [{"os": 8, "deviceHardware": {"threshold_SystemMemory": 1500,)"
         R"( "onLowMemorySettings": {"lowEndDevice": true}}}], "allDevicesSettings": {"banner": true, "AdDelay": 4}})",
         [](const std::string& t) { return DeviceSettingsManager::Parse(t).has_value(); }},
        {"camera sets",
         R"({"Default":{"FOV":["Range",70,1,2],"Distance":["Range",4,1,10]},"Aim":{"FOV":["Range",40,1,2]}})",
         [this, &camera](const std::string& t) {
           const size_t before = logged.size();
           camera.DeserializeText(t, "Config/CarConfig");
           EXPECT_TRUE(std::isfinite(camera.GetFloat("Default", "FOV")));
           // Refused is told in a line that names the file.
           for (size_t i = before; i < logged.size(); ++i)
             EXPECT_NE(logged[i].find("Config/CarConfig"), std::string::npos);
           return logged.size() == before;
         }},
    };
  }

  Engine engine;
  std::vector<std::string> logged;
  int listener = 0;
  fs::path folder;
};

TEST_F(OutsideText, EveryReaderTakesDamagedHugeAndDeepTextsAndRefusesWhatItCannotRead) {
  AllowLoggedErrors damagedTextsAreLogged;
  std::mt19937 random(7);
  for (const Reader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    ASSERT_TRUE(reader.read(reader.sample)) << "the sample reads";
    // A refusal is told in the log, so a damaged file never just quietly turns into defaults.
    auto readAndTell = [&](const std::string& text) {
      const size_t before = logged.size();
      const bool accepted = reader.read(text);
      if (!accepted && reader.logsRefusals) {
        EXPECT_GT(logged.size(), before) << "refused without a word: " << text.substr(0, 200);
      }
      return accepted;
    };

    for (size_t cut = 0; cut < reader.sample.size(); ++cut) readAndTell(reader.sample.substr(0, cut));
    for (int i = 0; i < 3000; ++i) readAndTell(Mutate(reader.sample, random));

    std::string huge = "[";
    while (huge.size() < (8u << 20)) huge += reader.sample + ",";
    huge.back() = ']';
    readAndTell(huge);
    readAndTell(std::string(8u << 20, '7'));
    readAndTell(std::string(8u << 20, '"'));

    std::string arrays = std::string(200000, '[') + std::string(200000, ']');
    std::string objects;
    for (int i = 0; i < 200000; ++i) objects += "{\"a\":";
    EXPECT_FALSE(readAndTell(arrays + "x"));
    readAndTell(arrays);
    readAndTell(objects);
    readAndTell(std::string(reader.sample) + std::string(200000, '['));

    EXPECT_TRUE(reader.read(reader.sample)) << "and reads again after all that";
  }
}

// An entry holding a record of another kind (a hand-edited profile, a key reused by an older layout) is no
// achievement: it is told, and a fresh record takes its place so the next launch reads it.
TEST_F(OutsideText, ARecordOfAnotherKindUnderAnAchievementIsToldAndReplaced) {
  auto& achievement = SceneObject::Create("Achievement").Add<Achievement>();
  achievement.achievementName = "OutsideAchievement";
  BaseProfile::StoreValue(Loadout(), achievement.achievementName);
  achievement.LoadAchiev();
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("OutsideAchievement"), std::string::npos) << logged[0];
  EXPECT_EQ(achievement.achiveParams.achiveCounter, 0);
  EXPECT_EQ(BaseProfile::GetValue<Achievement::SaveLoadAchievmentStruct>("OutsideAchievement").achiveCounter, 0);
}

// A text of millions of tiny values ("[[],[],...") would take some hundred bytes of memory for each of its bytes: a
// 50 MB file held gigabytes. Past a hundred thousand values the reading stops and the text is refused as malformed.
TEST(OutsideTextSize, ATextOfTooManyValuesIsRefusedAndOneOfAFewThousandIsRead) {
  auto repeated = [](const char* open, const std::string& item, int n, const char* close) {
    std::string t = open;
    for (int i = 0; i < n; ++i) t += (i ? "," : "") + (item.empty() ? "\"k" + std::to_string(i) + "\":0" : item);
    return t + close;
  };
  struct Case {
    const char* what;
    std::string text;
    bool read;
  } cases[] = {
      {"empty arrays", repeated("[", "[]", 120000, "]"), false},
      {"numbers", repeated("[", "7", 120000, "]"), false},
      {"members", repeated("{", "", 120000, "}"), false},
      {"arrays of pairs", repeated("[", "[1,2]", 40000, "]"), false},
      {"a few thousand", repeated("[", "[1,2]", 3000, "]"), true},
      {"a long text is one value", "[\"" + std::string(20u << 20, 'y') + "\"]", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.read) {
      EXPECT_NO_THROW(json::Parse(c.text));
    } else {
      try {
        json::Parse(c.text);
        ADD_FAILURE() << "read";
      } catch (const JsonParseError& e) {
        EXPECT_NE(std::string(e.what()).find("too many values"), std::string::npos) << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace bay
