/*
 * Wires the local services to one scheduler and registers them under their SDK interfaces. Install
 * loads the settings first, since the ad delays come from them, then readies the scheduler and
 * fills the registry. FetchRemoteValuesNow needs that setup and drains the queue to get its answer
 * at once. Uninstall undoes the wiring but keeps the scheduler object for the next Install.
 */
#include "services/offline/offline_services.h"

#include <filesystem>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/sdk/remote_values.h"
#include "platform/sdk/sdk_registry.h"
#include "services/ads/ad_controller.h"
#include "services/analytics/ad_constants.h"
#include "services/device/reachability.h"
#include "services/device/services_settings.h"
#include "services/offline/file_remote_config.h"
#include "services/offline/local_analytics.h"
#include "services/offline/offline_ads_mediation.h"
#include "services/offline/offline_ads_network.h"
#include "services/offline/offline_messaging.h"
#include "services/offline/offline_prompts.h"
#include "services/offline/offline_scheduler.h"
#include "services/offline/overlay_dialogs.h"
#include "services/remote/quorv_remote_config.h"

namespace bay {

namespace {
// Empty until the first Install. The scheduler then stays for the rest of the process, so the
// references that services hold to it remain valid across installs.
std::unique_ptr<OfflineScheduler>& SchedulerSlot() {
  static std::unique_ptr<OfflineScheduler> s;
  return s;
}
// A borrowed pointer: the caller of Install owns the client and must keep it alive until
// Uninstall.
HttpClient*& HttpSlot() {
  static HttpClient* h = nullptr;
  return h;
}
}  // namespace

HttpClient* OfflineServices::Http() { return HttpSlot(); }

void OfflineServices::Install(Engine& engine, const OfflineServicesSetup& setup) {
  namespace fs = std::filesystem;
  // Resetting before loading keeps values of an earlier install from showing through where the
  // file sets none.
  ServicesSettings::Reset();
  ServicesSettings::Load((fs::path(setup.dataFolder) / kSettingsFile).string());
  const ServicesSettings& s = ServicesSettings::Current();
  Reachability::SetFromInt(s.reachability);
  if (!SchedulerSlot()) SchedulerSlot() = std::make_unique<OfflineScheduler>();
  OfflineScheduler& scheduler = *SchedulerSlot();
  // Answers left from an earlier install capture raw pointers to its services, so they go before
  // the engine can pump the queue again.
  scheduler.Clear();
  engine.AddModule(&scheduler);
  HttpSlot() = setup.http;
  SdkRegistry::Install<AdsMediation>(
      std::make_shared<OfflineAdsMediation>(scheduler, s.adLoadSeconds, s.fullScreenSeconds, s.rewardedSeconds));
  SdkRegistry::Install<AdsNetwork>(
      std::make_shared<OfflineAdsNetwork>(scheduler, s.adLoadSeconds, s.fullScreenSeconds));
  SdkRegistry::Install<Analytics>(std::make_shared<LocalAnalytics>(setup.profileFolder));
  SdkRegistry::Install<RemoteValues>(
      std::make_shared<FileRemoteConfig>(scheduler, (fs::path(setup.dataFolder) / kRemoteFile).string()));
  SdkRegistry::Install<NativeDialogs>(std::make_shared<OverlayDialogs>(scheduler));
  SdkRegistry::Install<StoreReview>(std::make_shared<OfflineStoreReview>(scheduler));
  SdkRegistry::Install<NotificationPermission>(std::make_shared<OfflineNotificationPermission>(scheduler));
  SdkRegistry::Install<InstallAttribution>(std::make_shared<OfflineAttribution>());
  SdkRegistry::Install<CloudMessaging>(std::make_shared<OfflineMessaging>(scheduler));
  SdkRegistry::Install<CrashReporting>(std::make_shared<OfflineCrashReporting>());
}

void OfflineServices::ResetForLaunch() {
  AdConstants::Reset();
  QuorvRemoteConfig::Reset();
  AdController::ResetStatics();
}

void OfflineServices::FetchRemoteValuesNow() {
  RemoteValues* remote = SdkRegistry::Get<RemoteValues>();
  if (!remote || !SchedulerSlot()) return;
  remote->Fetch(nullptr);
  // This runs the whole queue, not just the fetch: answers other services have waiting, such as an
  // ads start-up delay, arrive now too.
  SchedulerSlot()->RunAllNow();
  // Activate is tried only after a successful fetch; if either fails, the method returns before
  // copying anything into the game's fields.
  if (remote->Info().lastFetchStatus != FetchStatus::Success || !remote->Activate()) {
    Log::Info("remote values not fetched; the defaults serve");
    return;
  }
  // The values only: a start past the splash is a developer's, and keeps the full log it began with.
  const LogLevel filter = Log::Filter();
  try {
    QuorvRemoteConfig::FetchRemoteVariables();
  } catch (const std::exception& e) {
    Log::Warning("{}", e.what());
  }
  // Reached after a caught exception as well, so the caller's filter comes back either way.
  Log::SetFilter(filter);
}

void OfflineServices::Uninstall(Engine& engine) {
  if (SchedulerSlot()) {
    engine.RemoveModule(SchedulerSlot().get());
    // The queue is emptied before the registry is cleared, because its actions point at the
    // registered services without owning them.
    SchedulerSlot()->Clear();
  }
  HttpSlot() = nullptr;
  SdkRegistry::Clear();
}

}  // namespace bay
