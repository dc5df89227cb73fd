#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../runtime/test_preferences.h"
#include "economy/menu_profile/remove_ads_panel.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/core/wall_clock.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/system/application.h"
#include "platform/system/system_info.h"
#include "services/ads/ad_controller.h"
#include "services/ads/offline_ads_fullscreen.h"
#include "services/analytics/ad_constants.h"
#include "services/device/reachability.h"
#include "services/device/services_settings.h"
#include "services/help/helpful_ads.h"
#include "services/offline/local_analytics.h"
#include "services/offline/offline_ads_mediation.h"
#include "services/offline/offline_ads_network.h"
#include "services/offline/offline_prompts.h"
#include "services/offline/offline_scheduler.h"
#include "services/offline/offline_services.h"
#include "services/offline/overlay_dialogs.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

/// An engine with a splash scene at build index 0, the local service stand-ins installed from a data folder of the
/// test's own, a frozen wall clock that moves with the frames, and a record of the log.
class ServicesFixture : public ::testing::Test {
 public:
  void SetUp() override {
    Time::Reset();
    SystemInfo::Reset();
    SystemInfo::SetDeviceId("device-under-test");
    Application::Reset();
    WallClock::Set(1'800'000'000'000);
    AdConstants::Reset();
    QuorvRemoteConfig::Reset();
    AdController::ResetStatics();
    RemoveAdsPanel::removeAds = false;
    AdsPrefabController::created = false;
    HelpTargets::Reset();
    Reachability::Reset();
    Log::SetFilter(LogLevel::Info);
    data = std::filesystem::path(::testing::TempDir()) /
           ("bayline_services_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "_" +
            std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    logHandle = Log::AddListener([this](LogLevel level, std::string_view m) {
      logged.push_back({level, std::string(m)});
    });
    Log::SetEcho(false);
  }
  void TearDown() override {
    engine.Shutdown();
    OfflineServices::Uninstall(engine);
    Log::RemoveListener(logHandle);
    Log::SetEcho(true);
    Log::SetFilter(LogLevel::Info);
    WallClock::Set(-1);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
  }
  /// Installs the stand-ins and loads an empty scene at build index `index` (0 is the splash).
  void Boot(int index = 0, const std::string& settings = "{}") {
    WriteFile("services.json", settings);
    OfflineServices::Install(engine, {.dataFolder = data.string(), .profileFolder = "", .http = nullptr});
    // Build indices follow registration order across the whole test run, so the scene at `index` is taken over.
    for (int i = SceneManager::Count(); i <= index; ++i)
      SceneManager::Register("Scene" + std::to_string(i), [](Scene&) {});
    std::string name = SceneManager::NameAt(index);
    SceneManager::Register(name, [](Scene&) {});
    engine.LoadSceneNow(name, false);
  }
  void WriteFile(const std::string& name, const std::string& text) { std::ofstream(data / name) << text; }
  /// Runs frames of `step` real seconds for `seconds`; the wall clock follows.
  void Real(float seconds, float step = 0.02f) {
    int frames = static_cast<int>(seconds / step + 0.5f);
    for (int i = 0; i < frames; ++i) {
      WallClock::Advance(static_cast<int64_t>(step * 1000));
      engine.Frame(step);
    }
  }
  int Count(std::string_view text) const {
    int n = 0;
    for (auto& [l, m] : logged)
      if (m == text) ++n;
    return n;
  }
  bool Logged(std::string_view text) const { return Count(text) > 0; }
  OfflineAdsMediation& Mediation() { return static_cast<OfflineAdsMediation&>(*SdkRegistry::Get<AdsMediation>()); }
  OfflineAdsNetwork& Network() { return static_cast<OfflineAdsNetwork&>(*SdkRegistry::Get<AdsNetwork>()); }
  LocalAnalytics& Sink() { return static_cast<LocalAnalytics&>(*SdkRegistry::Get<Analytics>()); }
  OverlayDialogs& Dialogs() { return static_cast<OverlayDialogs&>(*SdkRegistry::Get<NativeDialogs>()); }

  TestPreferences prefs;
  Engine engine;
  std::filesystem::path data;
  std::vector<std::pair<LogLevel, std::string>> logged;
  int logHandle = 0;
};

}  // namespace bay
