/*
 * Plays the part of an ad service by answering requests through a scheduler and raising the
 * callbacks of the format concerned. Banner and mrec views are created, load themselves and are
 * then shown or hidden by a flag. Full-screen ads must be loaded first; a show uses up that load,
 * pauses the application and ends by a timer or an explicit close. One full-screen ad can be up at
 * a time, held in `current`, and a sequence number ties each delayed step to the show that
 * scheduled it.
 */
#include "services/offline/offline_ads_mediation.h"

#include "platform/core/time.h"
#include "platform/system/application.h"
#include "services/offline/offline_scheduler.h"

namespace bay {

namespace {
constexpr double kPlaceholderRevenue = 0.0001;  ///< US dollars per local impression.
constexpr float kShowAnswerSeconds = 0.05f;
constexpr int kErrorNoFill = 204;
constexpr int kErrorDisplay = -23;
constexpr int kErrorNoUnit = -1;
constexpr float kBannerHeight = 50;  ///< The standard banner, density-independent units.
constexpr float kMrecHeight = 250;
const char* FormatName(AdFormat f) {
  switch (f) {
    case AdFormat::Banner:
      return "banner";
    case AdFormat::Mrec:
      return "mrec";
    case AdFormat::Interstitial:
      return "interstitial";
    case AdFormat::Rewarded:
      return "rewarded";
    case AdFormat::AppOpen:
      return "app_open";
  }
  return "";
}
bool FullScreenFormat(AdFormat f) {
  return f == AdFormat::Interstitial || f == AdFormat::Rewarded || f == AdFormat::AppOpen;
}
}  // namespace

OfflineAdsMediation::OfflineAdsMediation(OfflineScheduler& s, float load, float fullScreen, float rewarded)
    : scheduler(s), loadSeconds(load), fullScreenSeconds(fullScreen), rewardedSeconds(rewarded) {}

void OfflineAdsMediation::Answer(std::function<void()> action, float delay) {
  scheduler.After(delay, std::move(action));
}

AdInfo OfflineAdsMediation::InfoFor(AdFormat format, const std::string& unit, const std::string& placement) const {
  return AdInfo{unit, "Local", placement, kPlaceholderRevenue, "estimated", FormatName(format)};
}

void OfflineAdsMediation::Initialize() {
  ++initializeCalls;
  // A second call while the first is still pending adds no answer of its own, so that start raises
  // the event once.
  if (initialized || initializing) {
    // A ready service reports ready again to a second start, as the real one does.
    if (initialized) Answer([this] { initializedEvent.Raise(); });
    return;
  }
  initializing = true;
  Answer([this] {
    initialized = true;
    initializing = false;
    initializedEvent.Raise();
  });
}

void OfflineAdsMediation::CreateView(AdFormat format, const std::string& unit, AdPosition position) {
  View& v = views[static_cast<int>(format)];
  v.created = true;
  // A view stays hidden until `Show`, even after its load has answered.
  v.visible = false;
  v.adUnitId = unit;
  v.position = position;
  // Views load themselves once created.
  Load(format, unit);
}

// The point is set after `CreateView` because that call fills in the shared fields; `atPoint` then
// marks x and y as the ones that count over the corner passed here.
void OfflineAdsMediation::CreateViewAt(AdFormat format, const std::string& unit, float x, float y) {
  CreateView(format, unit, AdPosition::TopLeft);
  View& v = views[static_cast<int>(format)];
  v.atPoint = true;
  v.x = x;
  v.y = y;
}

float OfflineAdsMediation::ViewHeight(AdFormat format, const std::string&) const {
  if (!views[static_cast<int>(format)].created) return 0;
  return format == AdFormat::Mrec ? kMrecHeight : kBannerHeight;
}

void OfflineAdsMediation::SetViewPlacement(AdFormat format, const std::string&, const std::string& placement) {
  if (View& v = ViewFor(format); v.created) v.placement = placement;
}

void OfflineAdsMediation::SetViewExtraParameter(AdFormat format, const std::string&, const std::string& key,
                                                const std::string& value) {
  if (View& v = ViewFor(format); v.created) v.extras[key] = value;
}

void OfflineAdsMediation::SetViewBackground(AdFormat format, const std::string&, float r, float g, float b, float a) {
  View& v = ViewFor(format);
  if (!v.created) return;
  v.background[0] = r;
  v.background[1] = g;
  v.background[2] = b;
  v.background[3] = a;
}

void OfflineAdsMediation::Load(AdFormat format, const std::string& unit) {
  int f = static_cast<int>(format);
  ++loadRequests[f];
  Script& s = scripts[f];
  // A silent format still counts the request but uses up none of its scripted failures.
  if (s.silent) return;
  if (unit.empty() || s.failLoads > 0) {
    // An empty unit fails on its own account and leaves the scripted count alone. With `failLoads`
    // at 2, two loads of a named unit fail and the third succeeds.
    if (!unit.empty()) --s.failLoads;
    Answer(
        [this, f, unit] {
          callbacks[f].loadFailed.Raise(
              unit, AdError{unit.empty() ? kErrorNoUnit : kErrorNoFill, unit.empty() ? "NO_AD_UNIT" : "NO_FILL"});
        },
        loadSeconds);
    return;
  }
  Answer(
      [this, f, format, unit] {
        ready[{f, unit}] = true;
        callbacks[f].loaded.Raise(InfoFor(format, unit, ""));
        // Views report revenue at load, whereas full-screen ads report it once displayed. The
        // placement is read when the answer runs, so one set after the request is still picked up.
        if (!FullScreenFormat(format)) callbacks[f].revenuePaid.Raise(InfoFor(format, unit, views[f].placement));
      },
      loadSeconds);
}

bool OfflineAdsMediation::IsReady(AdFormat format, const std::string& unit) const {
  auto it = ready.find({static_cast<int>(format), unit});
  return it != ready.end() && it->second;
}

void OfflineAdsMediation::Show(AdFormat format, const std::string& unit, const std::string& placement) {
  int f = static_cast<int>(format);
  // Views need no finished load here: showing only sets the flag and the placement, and no display
  // callback is raised.
  if (!FullScreenFormat(format)) {
    View& v = views[f];
    if (!v.created) return;
    v.visible = true;
    v.placement = placement;
    return;
  }
  AdInfo info = InfoFor(format, unit, placement);
  // A refused show changes neither the ad on screen nor the ready mark, so a loaded ad can be
  // shown later. `failDisplay` is not used up and refuses each show until it is cleared.
  if (current.showing || !IsReady(format, unit) || scripts[f].failDisplay) {
    Answer([this, f, info] { callbacks[f].displayFailed.Raise(info, AdError{kErrorDisplay, "DISPLAY_FAILED"}); });
    return;
  }
  // A load is good for one show; the unit must be loaded again before the next.
  ready[{f, unit}] = false;
  // Timers are not cancelled when an ad closes, so each carries its show's number. If show 1 is
  // closed after 1 s and show 2 starts, the 3.5 s timer of show 1 finds the number 2 and does
  // nothing.
  uint64_t id = ++showSequence;
  current = FullScreen{true, format, unit, placement, Time::RealNow(), false};
  Answer(
      [this, f, info, id] {
        // An ad closed before it was up never puts the game in the background.
        if (!current.showing || id != showSequence) return;
        Application::SetPaused(true);
        callbacks[f].displayed.Raise(info);
        callbacks[f].revenuePaid.Raise(info);
      },
      kShowAnswerSeconds);
  // The order of reward and close rests on the two delays: with 3 s and 3.5 s the reward comes
  // first, but a close time shorter than the reward time means no reward.
  if (format == AdFormat::Rewarded) Answer([this, id] { EarnReward(id); }, rewardedSeconds);
  if (fullScreenSeconds > 0) Answer([this, id] { Finish(id); }, fullScreenSeconds);
}

// The reward is raised while the ad is still up, so listeners hear of it before `hidden`. An ad
// closed earlier no longer matches and earns nothing.
void OfflineAdsMediation::EarnReward(uint64_t id) {
  if (!current.showing || id != showSequence) return;
  current.rewarded = true;
  int f = static_cast<int>(current.format);
  callbacks[f].rewardReceived.Raise(InfoFor(current.format, current.adUnitId, current.placement), AdReward{"coins", 1});
}

void OfflineAdsMediation::Finish(uint64_t id) {
  if (!current.showing || id != showSequence) return;
  // The details are copied and `current` is cleared before `hidden` is raised, so a listener can
  // already show another loaded ad from its handler. The application is resumed before that too.
  FullScreen closed = current;
  current = FullScreen{};
  Application::SetPaused(false);
  callbacks[static_cast<int>(closed.format)].hidden.Raise(InfoFor(closed.format, closed.adUnitId, closed.placement));
}

// The number is taken now, so an answer that arrives late cannot close a newer ad. Closing twice
// is harmless, as the second `Finish` finds nothing showing.
void OfflineAdsMediation::CloseFullScreen() {
  if (!current.showing) return;
  uint64_t id = showSequence;
  Answer([this, id] { Finish(id); });
}

void OfflineAdsMediation::Hide(AdFormat format, const std::string&) {
  View& v = views[static_cast<int>(format)];
  if (v.created) v.visible = false;
}

}  // namespace bay
