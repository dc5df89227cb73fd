/*
 * Runs rewarded-help offers one at a time, from the request through the yes/no question and the ad
 * to the caller's answer. OfferAssistance either shows an offer at once or queues it; the panel
 * then leads to Decline, or to Accept, which starts the ad and leaves its outcome to Resolve. The
 * flags panelOpen and adRunning together mark the manager as busy, and Decline and Resolve must
 * clear theirs before calling ShowNextPending, or the queue would stand still. Outcomes travel in
 * a shared Request, so a late report still refers to the offer it belongs to.
 */
#include "services/ads/helpfull_ads_manager.h"

#include <stdexcept>

#include "hud/panels/universal_yes_no_panel.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "runtime/threading/main_thread_executer.h"
#include "services/ads/ad_controller.h"
#include "services/ads/ads_manager.h"
#include "services/ads/in_game_ad.h"
#include "services/analytics/ad_constants.h"

namespace bay {

/// One accepted offer: its own help and callback, answered once.
struct HelpfullAdsManager::Request {
  HelpfullAdsType type;
  HelpfulAds* help;
  // Tested before the raw pointer is used, because the help object may be gone by the time the ad
  // ends.
  Ref<HelpfulAds> helpRef;
  std::function<void(bool)> callback;
  bool answered = false;
};

namespace {
bool Repeats(HelpfullAdsType t) {
  return t == HelpfullAdsType::Time || t == HelpfullAdsType::Stamina || t == HelpfullAdsType::Ammo;
}
constexpr int kNoAdTag = 1, kCancelTag = 2;
/// A video is on screen, the notice that comes before an interstitial, the timed break or a question that another
/// feature asks: an offer must not come up with any of them, and never takes the place of a question being read.
bool InTheWay() {
  UniversalYesNoPanel* question = UniversalYesNoPanel::Instance();
  return AdConstants::resumeFromAds || AdsManager::AdBreakShowing() || InGameAd::AnyBreakUp() ||
         (question && question->IsOpen());
}
}  // namespace

HelpfullAdsManager* HelpfullAdsManager::Instance() {
  if (!instance) Log::Warning("HelpfullAdsManager is not initialized");
  return instance.Get();
}

void HelpfullAdsManager::OnCreate() {
  instance = this;
  helps.clear();
  Owner().GetAllInChildren<HelpfulAds>(helps, true);
  lastHelpTime = Time::Now() - HelpTimerLength;
}

// The two hooks are static and outlive this component, so its entries are taken out here.
void HelpfullAdsManager::OnDestroy() {
  AdController::noRewardedVideoMethod.RemoveAll(this);
  AdController::cancelRewardedAdMethod.RemoveAll(this);
  if (instance.Get() == this) instance = nullptr;
}

HelpfulAds* HelpfullAdsManager::GetAdsByType(HelpfullAdsType helpType) const {
  for (HelpfulAds* h : helps)
    if (h && h->HelpType() == helpType) return h;
  return nullptr;
}

double HelpfullAdsManager::QuietUntil(HelpfullAdsType type) const {
  int i = static_cast<int>(type);
  // The bound matches the size of quietUntil; a kind outside it reads as 0 and so is never held
  // back.
  return i >= 0 && i < 9 ? quietUntil[i] : 0;
}

// With the default 60, an offer declined at game time 100 is held back until 160; at exactly 160
// it passes, since the test is a strict less-than.
void HelpfullAdsManager::Quiet(HelpfullAdsType type) {
  int i = static_cast<int>(type);
  if (Repeats(type) && i >= 0 && i < 9) quietUntil[i] = Time::Now() + HelpTimerLength;
}

void HelpfullAdsManager::OfferAssistance(HelpfullAdsType helpType, std::function<void(bool)> helpCallback) {
  ++offers;
  lastType = helpType;
  if (!IsReady) {
    if (helpCallback) helpCallback(false);
    return;
  }
  HelpfulAds* help = GetAdsByType(helpType);
  if (!help)
    throw std::runtime_error(std::string("HelpfullAds for ") + HelpfullAdsTypeName(helpType) + " type not found!");
  if (Repeats(helpType) && Time::Now() < QuietUntil(helpType)) return;
  if (!Free()) {
    // Offers that wait for an answer are shown once the current one is resolved, or once the video or question that
    // another caller put up has gone; the others come again by themselves.
    if (!helpCallback) return;
    pending.push_back({helpType, std::move(helpCallback)});
    // While busy, the answer to the current offer drains the queue itself; only an obstacle from
    // elsewhere needs the waiting routine.
    if (!Busy()) WaitTillClear();
    return;
  }
  Show(helpType, help, std::move(helpCallback));
}

void HelpfullAdsManager::Show(HelpfullAdsType helpType, HelpfulAds* help, std::function<void(bool)> callback) {
  lastHelpfulAds = help;
  lastCallback = callback;
  UniversalYesNoPanel* panel = UniversalYesNoPanel::Instance();
  if (!panel) {
    Log::Warning("no yes/no panel: the {} offer is answered no", HelpfullAdsTypeName(helpType));
    // Going through Decline gives the caller an answer and moves the queue on, one entry per call,
    // even with no panel.
    Decline(helpType, std::move(callback));
    return;
  }
  // Set before the panel is called, so an answer given during that call is not overwritten
  // afterwards.
  panelOpen = true;
  Ref<HelpfullAdsManager> self(this);
  panel->DisplayOffer(
      "", help->Message,
      [self, helpType, help, callback] {
        if (HelpfullAdsManager* m = self.Get()) m->Accept(helpType, help, callback);
      },
      [self, helpType, callback] {
        if (HelpfullAdsManager* m = self.Get()) m->Decline(helpType, callback);
      },
      false);
}

void HelpfullAdsManager::Decline(HelpfullAdsType helpType, std::function<void(bool)> callback) {
  // Cleared before the callback runs, so an offer made inside it can open directly;
  // ShowNextPending then finds the manager busy and leaves the queue alone.
  panelOpen = false;
  lastHelpTime = Time::Now();
  Quiet(helpType);
  if (callback) callback(false);
  ShowNextPending();
}

void HelpfullAdsManager::Accept(HelpfullAdsType helpType, HelpfulAds* help, std::function<void(bool)> callback) {
  panelOpen = false;
  // Takes over from panelOpen within the same call, leaving no gap in which another offer could
  // slip in.
  adRunning = true;
  lastHelpTime = Time::Now();
  auto request = std::make_shared<Request>(Request{helpType, help, Ref<HelpfulAds>(help), std::move(callback)});
  running = request;
  Ref<HelpfullAdsManager> self(this);
  // The facade only reports an earned reward; the controller's hooks tell a failed or skipped ad.
  AdController::noRewardedVideoMethod.Add(this, kNoAdTag, [self, request] {
    if (HelpfullAdsManager* m = self.Get()) m->Resolve(request, AdsResult::Failed);
  });
  AdController::cancelRewardedAdMethod.Add(this, kCancelTag, [self, request] {
    if (HelpfullAdsManager* m = self.Get()) m->Resolve(request, AdsResult::Skipped);
  });
  AdsManager::ShowRewardedAd(std::string(kPlacementPrefix) + HelpfullAdsTypeName(helpType), [self, request] {
    if (HelpfullAdsManager* m = self.Get()) m->Resolve(request, AdsResult::Finished);
  });
}

void HelpfullAdsManager::Resolve(const std::shared_ptr<Request>& request, AdsResult result) {
  // The first of the three outcomes wins; a skip reported after a finish, for example, is ignored.
  if (request->answered) return;
  request->answered = true;
  // Removed at once, so that a later ad's failure does not reach this request.
  AdController::noRewardedVideoMethod.Remove(this, kNoAdTag);
  AdController::cancelRewardedAdMethod.Remove(this, kCancelTag);
  lastHelpfulAds = request->help;
  lastCallback = request->callback;
  if (result != AdsResult::Finished) Quiet(request->type);
  Ref<HelpfullAdsManager> self(this);
  auto finish = [self, request, result] {
    HelpfullAdsManager* m = self.Get();
    if (!m) return;
    if (result == AdsResult::Finished && request->helpRef) request->help->HelpAccepted();
    // Runs while adRunning is still set: a new offer with a callback made here is queued and gets
    // its turn from ShowNextPending below.
    if (request->callback) request->callback(result == AdsResult::Finished);
    if (m->running == request) m->running = nullptr;
    m->adRunning = false;
    m->ShowNextPending();
  };
  if (MainThreadExecuter* q = MainThreadExecuter::Instance())
    q->Run(finish);
  else
    finish();
}

void HelpfullAdsManager::Callback(AdsResult result) {
  Ref<HelpfullAdsManager> self(this);
  auto resolve = [self, result] {
    if (HelpfullAdsManager* m = self.Get()) m->CallbackResolver(result);
  };
  if (MainThreadExecuter* q = MainThreadExecuter::Instance())
    q->Run(resolve);
  else
    resolve();
}

// Answers the last recorded offer rather than a Request, and leaves the busy flags and the queue
// untouched.
void HelpfullAdsManager::CallbackResolver(AdsResult result) {
  if (result == AdsResult::Finished) {
    if (lastHelpfulAds) lastHelpfulAds->HelpAccepted();
    if (lastCallback) lastCallback(true);
  } else if (lastCallback) {
    lastCallback(false);
  }
}

void HelpfullAdsManager::SelectionChoosed(bool accepted) {
  lastHelpTime = Time::Now();
  if (!accepted && lastCallback) lastCallback(false);
}

bool HelpfullAdsManager::Free() const { return !Busy() && !InTheWay(); }

void HelpfullAdsManager::WaitTillClear() {
  // One wait serves the whole queue, however many offers arrive meanwhile.
  if (!clearWait.IsRunning()) clearWait = StartRoutine(AfterItClears(this));
}

Routine HelpfullAdsManager::AfterItClears(HelpfullAdsManager* self) {
  co_await Until([] { return !InTheWay(); });
  self->ShowNextPending();
}

void HelpfullAdsManager::ShowNextPending() {
  while (!pending.empty() && !Busy()) {
    if (InTheWay()) {
      WaitTillClear();
      return;
    }
    Pending p = std::move(pending.front());
    pending.pop_front();
    // A kind can go quiet while its offer is queued: with two Ammo offers, declining the first
    // answers the second no without a question, and the loop goes on to the next entry.
    if (Repeats(p.type) && Time::Now() < QuietUntil(p.type)) {
      if (p.callback) p.callback(false);
      continue;
    }
    if (HelpfulAds* help = GetAdsByType(p.type)) {
      Show(p.type, help, std::move(p.callback));
      return;
    }
  }
}

}  // namespace bay
