#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "camera_input/config/config_sets.h"
#include "camera_input/utils/camera_math.h"
#include "camera_input/utils/interpolation.h"
#include "camera_input/utils/gui_utils.h"
#include "camera_input/utils/io.h"
#include "camera_input/utils/text_faults.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/system/application.h"
#include "runtime/profile/json_value.h"

namespace bay {
namespace {

TEST(CameraUtilities, CurvesAndDirections) {
  EXPECT_FLOAT_EQ(Interpolation::LerpS3(0.0f, 7.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(Interpolation::LerpS3(0.0f, 7.0f, 0.0f), 7.0f);
  EXPECT_FLOAT_EQ(Interpolation::LerpS2(7.0f, 0.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(Interpolation::LerpS2(0.0f, 1.0f, 0.5f), 0.625f);
  EXPECT_FLOAT_EQ(Interpolation::Lerp(0.0f, 1.0f, 1.5f), 1.5f);  // not clamped, unlike the host's lerp

  struct Case {
    Vec3 dir;
    float yaw, pitch;
  } cases[] = {{{0, 0, 1}, 0, 0}, {{1, 0, 0}, kPi / 2, 0}, {{0, 0, -1}, kPi, 0}, {{0, 1, 0}, 0, kPi / 2}};
  for (const Case& c : cases) {
    float yaw, pitch;
    Math::ToSpherical(c.dir, yaw, pitch);
    EXPECT_NEAR(yaw, c.yaw, 1e-5f);
    EXPECT_NEAR(pitch, c.pitch, 1e-5f);
    Vec3 back;
    Math::ToCartesian(yaw, pitch, back);
    EXPECT_NEAR(Distance(back, c.dir), 0, 1e-5f);
  }
  EXPECT_EQ(Math::VectorXZ({0, 3, 0}), kVec3Zero);
  EXPECT_NEAR(Math::WrapPi(3 * kPi / 2), -kPi / 2, 1e-5f);
  EXPECT_NEAR(Math::WrapPi(-kPi), kPi, 1e-5f);
  EXPECT_FALSE(IO::ReadTextFile("/nonexistent/none.json").has_value());
  // A vector component typed in the tuning window: what does not read as a finite number keeps the value.
  struct Typed {
    const char* text;
    float got;
  } typed[] = {{"1.5", 1.5f}, {" -2", -2}, {"3e1", 30}, {"", 7}, {"abc", 7}, {"-", 7}, {"nan", 7}, {"inf", 7}};
  for (const Typed& t : typed) {
    float v = 7;
    EXPECT_EQ(GUIUtils::ParseComponent(t.text, v), t.got != 7) << t.text;
    EXPECT_FLOAT_EQ(v, t.got) << t.text;
  }
}

class CameraConfig : public ::testing::Test {
 protected:
  void SetUp() override {
    Time::Reset();
    dir = std::filesystem::temp_directory_path() / ("bay_cfg_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    Application::SetDataPath(dir.string());  // no trailing separator, as the host gives it
    TextAssets::SetRoot((dir / "packaged").string());
  }
  void TearDown() override {
    engine.Shutdown();
    Application::Reset();
    TextAssets::SetRoot("data");
    std::filesystem::remove_all(dir);
  }
  template <class T>
  T& Make() {
    return SceneObject::Create("mode").Add<T>();
  }
  void Frame(float dt) { engine.Frame(dt); }
  Engine engine;
  std::filesystem::path dir;
};

TEST_F(CameraConfig, BuiltInSetsBlendWithEasedFraction) {
  auto& c = Make<ThirdPersonConfig>();
  c.SetEnabled(false);  // step by hand only
  EXPECT_FLOAT_EQ(c.GetFloat("FOV"), 60);
  EXPECT_FALSE(c.SetCameraMode("Default"));
  EXPECT_FALSE(c.SetCameraMode("Nope"));
  ASSERT_TRUE(c.SetCameraMode("Aim"));
  Time::BeginFrame(0.125f);
  c.StepTransition();
  EXPECT_NEAR(c.GetFloat("FOV"), 60 - 20 * 0.625f, 1e-4f);
  EXPECT_NEAR(c.GetFloat("FollowCoef"), 1 - 0.625f, 1e-4f);
  // A switch in the middle starts from the shown values.
  ASSERT_TRUE(c.SetCameraMode("Default"));
  Time::BeginFrame(0.25f);
  c.StepTransition();
  EXPECT_FLOAT_EQ(c.GetFloat("FOV"), 60);
  // Sets own their parameters.
  c.SetFloat("Crouch", "Distance", 99);
  EXPECT_FLOAT_EQ(c.GetFloat("Default", "Distance"), 2);
  EXPECT_FLOAT_EQ(c.GetFloat("Crouch", "Distance"), 99);  // stored unclamped
}

TEST_F(CameraConfig, SetsDifferAsTabled) {
  struct Case {
    const char* set;
    const char* key;
    float value;
  };
  auto& car = Make<CarConfig>();
  for (Case c : {Case{"Default", "FOV", 65},
                 {"Bike", "FOV", 67},
                 {"Tank", "FOV", 69},
                 {"Helicopter", "FOV", 71},
                 {"Bus", "FOV", 71},
                 {"Bus", "AutoTurnAcceleration", 1.1f}})
    EXPECT_FLOAT_EQ(car.GetFloat(c.set, c.key), c.value) << c.set << " " << c.key;
  auto& tp = Make<ThirdPersonConfig>();
  for (Case c : {Case{"MeleeAim", "FOV", 40},
                 {"Sprint", "FollowCoef", 1},
                 {"SuperFly", "FollowCoef", 0},
                 {"SuperFlyNearWalls", "RotationYMin", -50},
                 {"Crouch", "FOV", 60}})
    EXPECT_FLOAT_EQ(tp.GetFloat(c.set, c.key), c.value) << c.set << " " << c.key;
  // Beside the tabled changes every set is a copy of "Default": a vehicle's or a mech's own view distance and
  // height come from the shipped file alone, so no built-in value hides under it.
  auto changed = [](const Config& config, const std::string& name) {
    const Config::ParamSet& first = config.Sets().front().second;
    std::vector<std::string> keys;
    for (const auto& [setName, set] : config.Sets()) {
      if (setName != name) continue;
      for (const auto& [key, p] : set) {
        auto same = std::find_if(first.begin(), first.end(), [&](const auto& d) {
          return d.first == key && json::Write(d.second.Serialize()) == json::Write(p.Serialize());
        });
        if (same == first.end()) keys.push_back(key);
      }
    }
    return keys;
  };
  using Keys = std::vector<std::string>;
  struct Differs {
    const Config* config;
    const char* set;
    Keys keys;
  };
  for (const Differs& d : {Differs{&car, "Tank", {"FOV"}},
                           {&car, "Train", {}},
                           {&car, "Animal", {"FOV"}},
                           {&tp, "Crouch", {}},
                           {&tp, "Aim", {"FOV", "FollowCoef"}},
                           {&tp, "BigFoot", {"FollowCoef"}},
                           {&tp, "MechSpider", {"FollowCoef"}},
                           {&tp, "SuperFlyNearWalls", {"RotationYMax", "RotationYMin", "FollowCoef"}}})
    EXPECT_EQ(changed(*d.config, d.set), d.keys) << d.set;
  auto& col = Make<CollisionConfig>();
  EXPECT_EQ(col.GetSelection("CollisionAlgorithm"), "Simple");
  EXPECT_EQ(col.GetString("IgnoreCollisionTag"), "Player");
  EXPECT_FALSE(Make<FlyConfig>().IsFloat("DefaultYRotation"));
}

// Started without its data folder the game reads the parameter files built into it: every set then holds what
// the shipped files give, so the view stands where it does with the data folder (not at the hero's feet).
TEST_F(CameraConfig, BuiltInCopiesOfTheShippedFilesGiveTheSameSets) {
  auto loaded = [&](auto tag, const std::string& root) {
    using T = decltype(tag);
    TextAssets::SetRoot(root);
    auto& c = Make<T>();
    c.SetEnabled(false);
    return std::pair(c.SerializeText(), c.GetVector3("TargetOffset"));
  };
  auto check = [&](auto tag, const char* name) {
    auto shipped = loaded(tag, "data");
    auto builtIn = loaded(tag, "");
    EXPECT_EQ(builtIn.first, shipped.first) << name;
    EXPECT_EQ(builtIn.second, shipped.second) << name;
    EXPECT_EQ(TextAssets::Load(std::string("Config/") + name), IO::ReadTextFile(std::string("data/Config/") + name + ".json"))
        << name;
  };
  check(ThirdPersonConfig{}, "ThirdPersonConfig");
  check(ThirdPersonConfigBIG{}, "ThirdPersonConfigBIG");
  check(CarConfig{}, "CarConfig");
  check(FlyConfig{}, "FlyConfig");
  check(DeadConfig{}, "DeadConfig");
  check(FPSConfig{}, "FPSConfig");
  // The shipped on-foot view looks over the shoulder from head height.
  EXPECT_GT(loaded(ThirdPersonConfig{}, "").second.y, 1.0f);
  EXPECT_FALSE(TextAssets::Load("Config/NoSuchConfig"));
}

TEST_F(CameraConfig, FileMergesOverDefaultsFromTheResourceFolder) {
  IO::WriteTextFile((dir / "Resources" / "ThirdPersonConfig.json").string(),
                    R"({"Aim":{"FOV":["Range",40,20,100]},"Extra":{"Distance":["Range",9,0,10]},)"
                    R"("Transitions":{"Extra":0}})");
  auto& c = Make<ThirdPersonConfig>();
  c.SetEnabled(false);
  EXPECT_FLOAT_EQ(c.GetFloat("Aim", "FOV"), 40);
  EXPECT_FLOAT_EQ(c.GetFloat("Aim", "Distance"), 2);
  ASSERT_TRUE(c.SetCameraMode("Extra"));
  Time::BeginFrame(0);  // a zero transition at frame time 0 lands at once instead of dividing 0 by 0
  c.StepTransition();
  EXPECT_FLOAT_EQ(c.GetFloat("Distance"), 9);
  EXPECT_FLOAT_EQ(c.GetFloat("FOV"), 60);  // the file's set lacks it: left as it stands
}

TEST_F(CameraConfig, WrappedTextsAndRoundTripsRead) {
  auto& a = Make<DeadConfig>();
  a.SetFloat("Default", "Angle", 33);
  IO::WriteTextFile((dir / "packaged" / "Config" / "DeadConfig.json").string(), a.SerializeText());
  auto& b = Make<DeadConfig>();
  EXPECT_FLOAT_EQ(b.GetFloat("Angle"), 33);
  // An empty file in the resource folder is no text: the packaged one still serves.
  IO::WriteTextFile((dir / "Resources" / "DeadConfig.json").string(), "");
  EXPECT_FLOAT_EQ(Make<DeadConfig>().GetFloat("Angle"), 33);
  auto& w = Make<LookAtConfig>();
  w.DeserializeText(R"({"$content":{"Default":{"$content":{"FOV":{"$content":["Range",45,20,100],"$type":"x"}},)"
                    R"("$type":"y"}},"$type":"z"})",
                    "wrapped");
  EXPECT_FLOAT_EQ(w.GetFloat("Default", "FOV"), 45);
}

TEST_F(CameraConfig, MalformedFilesAreLoggedByNameAndDefaultsServe) {
  std::vector<std::string> lines;
  int h = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) lines.emplace_back(m);
  });
  auto& c = Make<CarConfig>();
  struct Case {
    const char* text;
    float fov;
  } cases[] = {{"{not json", 65},
               {"[1,2]", 65},
               {R"({"Default":{"FOV":["Range","x",1,2]}})", 65},
               {R"({"Default":{"FOV":["Nope",1]}})", 65},
               {R"({"Default":{"FOV":["Range",1]}})", 65},
               {R"({"Default":{"FOV":["Range",NaN,1,2]}})", 65},
               {R"({"Default":{"FOV":["Range",1e39,1,2]}})", 65},  // beyond the float range
               {R"({"Default":{"FOV":["Range",70,-1e39,2]}})", 65},
               {R"({"Default":{"FOV":["String","wide"]}})", 65},  // a kind the views cannot read
               {R"({"Bike":{"FOV":["Bool",true]}})", 65},
               {R"({"Default":{"FOV":["Range",70,1,2],"Distance":"bad"}})", 70}};
  for (const Case& k : cases) {
    lines.clear();
    c.DeserializeText(k.text, "Config/CarConfig");
    EXPECT_FLOAT_EQ(c.GetFloat("Default", "FOV"), k.fov) << k.text;
    ASSERT_FALSE(lines.empty()) << k.text;
    EXPECT_NE(lines.back().find("Config/CarConfig"), std::string::npos);
    EXPECT_FLOAT_EQ(c.GetFloat("Default", "Distance"), 2);
  }
  EXPECT_FLOAT_EQ(c.GetFloat("Bike", "FOV"), 67) << "a set's parameter keeps its kind too";
  Log::RemoveListener(h);
}

// A file swollen with thousands of parameters, sets or faults adds no more than a camera holds, so the blend of
// every frame stays as quick as ever, and tells a few of its faults and the count of the rest. One too large to be
// a parameter file is not read: the packaged values serve.
TEST_F(CameraConfig, SwollenOrOversizedFilesAreCutDownAndToldInAFewLines) {
  std::vector<std::string> lines;
  int h = Log::AddListener([&](LogLevel level, std::string_view m) {
    if (level == LogLevel::Warning) lines.emplace_back(m);
  });
  /// Five thousand entries of the form, each given its comma and its number.
  auto many = [](const char* format) {
    std::string text;
    for (int i = 0; i < 5000; ++i) text += fmt::format(fmt::runtime(format), i ? "," : "", i);
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"parameters", fmt::format(R"({{"Default":{{"FOV":["Range",70,20,100],{}}}}})", many(R"({}"p{}":["Range",1,0,1])"))},
      {"sets", fmt::format("{{{}}}", many(R"({}"s{}":{{"FOV":["Range",1,0,1]}})"))},
      {"faults", fmt::format(R"({{"Default":{{{}}}}})", many(R"({}"p{}":["Range","x",0,1])"))},
  };
  for (const Case& k : cases) {
    lines.clear();
    auto& c = Make<DeadConfig>();
    c.DeserializeText(k.text, "Config/DeadConfig");
    EXPECT_LE(c.Sets().size(), Config::kMaxSets) << k.name;
    for (const auto& [name, set] : c.Sets()) EXPECT_LE(set.size(), Config::kMaxSetParams) << k.name;
    EXPECT_LE(lines.size(), TextFaults::kToldInFull + 1u) << k.name;
    ASSERT_FALSE(lines.empty()) << k.name;
    EXPECT_NE(lines.back().find("Config/DeadConfig"), std::string::npos) << lines.back();
  }
  EXPECT_FLOAT_EQ(Make<DeadConfig>().GetFloat("Default", "FOV"), 60);
  // The parameters' file kept its first values.
  auto& kept = Make<DeadConfig>();
  kept.DeserializeText(cases[0].text, "Config/DeadConfig");
  EXPECT_FLOAT_EQ(kept.GetFloat("Default", "FOV"), 70);

  IO::WriteTextFile((dir / "packaged" / "Config" / "DeadConfig.json").string(), R"({"Default":{"Angle":["Range",33,0,80]}})");
  IO::WriteTextFile((dir / "Resources" / "DeadConfig.json").string(),
                    fmt::format(R"({{"Default":{{"Angle":["Range",44,0,80],"Pad":["String","{}"]}}}})",
                                std::string(IO::kMaxSettingText, 'x')));
  lines.clear();
  EXPECT_FLOAT_EQ(Make<DeadConfig>().GetFloat("Angle"), 33);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("DeadConfig.json"), std::string::npos) << lines[0];
  Log::RemoveListener(h);
}

}  // namespace
}  // namespace bay
