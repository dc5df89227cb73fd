/*
 * Imitates banner and app-open ads by changing state flags and queuing the matching events on the
 * shared scheduler, so callers hear the result after their call has returned. One counter for
 * banners and one for app-open shows let a queued answer notice that its ad has since been
 * replaced or closed. An app-open ad also pauses the application from its opening answer to its
 * closing one.
 */
#include "services/offline/offline_ads_network.h"

#include "platform/core/time.h"
#include "platform/system/application.h"
#include "platform/system/system_info.h"
#include "services/offline/offline_scheduler.h"

namespace bay {

namespace {
constexpr float kAdaptiveBannerHeight = 50;  ///< Pixels at density 1.
constexpr int kNoFill = 3;
/// Real time the service takes to start (s): longer than a local remote fetch, as the game expects.
constexpr float kInitSeconds = 0.5f;
}  // namespace

OfflineAdsNetwork::OfflineAdsNetwork(OfflineScheduler& s, float load, float fullScreen)
    : scheduler(s), loadSeconds(load), fullScreenSeconds(fullScreen) {}

void OfflineAdsNetwork::Initialize() {
  ++initializeCalls;
  scheduler.After(kInitSeconds, [this] { initialized.Raise(); });
}

void OfflineAdsNetwork::CreateBanner(const std::string& unit, BannerSize s, AdPosition) {
  bannerCreated = true;
  bannerVisible = false;
  bannerUnit = unit;
  size = s;
  ++bannerGeneration;
}

void OfflineAdsNetwork::LoadBanner() {
  if (!bannerCreated) return;
  // The answer compares this copy with the live counter: a load begun at generation 1 raises
  // nothing if the banner was destroyed meanwhile, which makes it 2.
  uint64_t generation = bannerGeneration;
  bool fail = failBannerLoads > 0 || bannerUnit.empty();
  // Failure is settled at the call, not at the answer: a count of 2 fails the next two loads and
  // lets the third through.
  if (failBannerLoads > 0) --failBannerLoads;
  scheduler.After(loadSeconds, [this, generation, fail] {
    if (generation != bannerGeneration || !bannerCreated) return;
    if (fail) {
      bannerEvents.loadFailed.Raise(AdError{kNoFill, "No fill."});
      return;
    }
    bannerVisible = true;
    bannerEvents.loaded.Raise();
    bannerEvents.impression.Raise();
  });
}

void OfflineAdsNetwork::ShowBanner() {
  if (bannerCreated) bannerVisible = true;
}
void OfflineAdsNetwork::HideBanner() {
  if (bannerCreated) bannerVisible = false;
}
void OfflineAdsNetwork::DestroyBanner() {
  bannerCreated = bannerVisible = false;
  ++bannerGeneration;
}

float OfflineAdsNetwork::BannerHeight() const {
  if (!bannerCreated) return 0;
  // An adaptive size gives 50, and so does a height of 0; a fixed height of 90 gives 90.
  return size.adaptive || size.height <= 0 ? kAdaptiveBannerHeight : static_cast<float>(size.height);
}

void OfflineAdsNetwork::LoadAppOpen(const std::string& unit) {
  appOpenReady = false;
  bool fail = failAppOpenLoads > 0 || unit.empty();
  if (failAppOpenLoads > 0) --failAppOpenLoads;
  scheduler.After(loadSeconds, [this, fail] {
    if (fail) {
      appOpenEvents.loadFailed.Raise(AdError{kNoFill, "No fill."});
      return;
    }
    appOpenReady = true;
    appOpenEvents.loaded.Raise();
  });
}

void OfflineAdsNetwork::ShowAppOpen() {
  if (!appOpenReady || appOpenShowing || failAppOpenShow) {
    scheduler.After(0, [this] { appOpenEvents.showFailed.Raise(AdError{kNoFill, "The ad is not ready."}); });
    return;
  }
  // One load serves one show; the next show needs another LoadAppOpen.
  appOpenReady = false;
  appOpenShowing = true;
  appOpenShownAt = Time::RealNow();
  uint64_t id = ++showSequence;
  scheduler.After(0, [this] {
    Application::SetPaused(true);
    appOpenEvents.opened.Raise();
    appOpenEvents.impression.Raise();
  });
  if (fullScreenSeconds > 0)
    scheduler.After(fullScreenSeconds, [this, id] {
      // Show 1 closed by hand moves the counter to 2 and the next show is 3, so the first show's
      // timer cannot close the second ad.
      if (id == showSequence) CloseAppOpen();
    });
}

void OfflineAdsNetwork::CloseAppOpen() {
  if (!appOpenShowing) return;
  appOpenShowing = false;
  ++showSequence;
  // Queued after the opening answer and due no earlier, so `closed` follows `opened` even when
  // both calls come in one frame.
  scheduler.After(0, [this] {
    Application::SetPaused(false);
    appOpenEvents.closed.Raise();
  });
}

}  // namespace bay
