/*
 * Counts real seconds in one routine and, at each milestone whose switch is on, sends the event,
 * updates currentMinutes and raises the callbacks, in that order. The name, event and switch
 * tables and kMinutes all share one index, so a new milestone must go into the same position in
 * each.
 */
#include "services/analytics/quorv_session_analytics_manager.h"

#include "platform/core/time.h"
#include "services/analytics/quorv_analysis_manager.h"

namespace bay {

const char* QuorvSessionAnalyticsManager::EventName(SessionThreshold t) {
  static const char* const kNames[] = {
      "Session_1_Minutes",  "Session_2_Minutes",  "Session_3_Minutes",  "Session_4_Minutes",  "Session_5_Minutes",
      "Session_10_Minutes", "Session_15_Minutes", "Session_20_Minutes", "Session_25_Minutes", "Session_30_Minutes",
      "Session_35_Minutes", "Session_40_Minutes", "Session_45_Minutes", "Session_50_Minutes"};
  int i = static_cast<int>(t);
  return i >= 0 && i < kMilestoneCount ? kNames[i] : "";
}

Event<>& QuorvSessionAnalyticsManager::MilestoneEvent(int i) {
  // There is no bounds test, so i must be 0 to 13. The table can be static because the lists it
  // points to are static members.
  static Event<>* const kEvents[] = {
      &on1minuteMethod.Listeners(),  &on2minuteMethod.Listeners(),  &on3minuteMethod.Listeners(),
      &on4minuteMethod.Listeners(),  &on5minuteMethod.Listeners(),  &on10minuteMethod.Listeners(),
      &on15minuteMethod.Listeners(), &on20minuteMethod.Listeners(), &on25minuteMethod.Listeners(),
      &on30minuteMethod.Listeners(), &on35minuteMethod.Listeners(), &on40minuteMethod.Listeners(),
      &on45minuteMethod.Listeners(), &on50minuteMethod.Listeners()};
  return *kEvents[i];
}

bool QuorvSessionAnalyticsManager::Enabled(int i) const {
  // Points at this object's own switches, so the table must not be made static like the others.
  const bool* const flags[] = {&for1minutes,  &for2minutes, &for3minutes, &for4minutes, &for5minutes,
                               &for10minutes, &for15inutes, &for20inutes, &for25inutes, &for30inutes,
                               &for35inutes,  &for40inutes, &for45inutes, &for50inutes};
  return *flags[i];
}

void QuorvSessionAnalyticsManager::SetAll(bool on) {
  for1minutes = for2minutes = for3minutes = for4minutes = for5minutes = for10minutes = for15inutes = for20inutes =
      for25inutes = for30inutes = for35inutes = for40inutes = for45inutes = for50inutes = on;
}

void QuorvSessionAnalyticsManager::SendAnalytics(const char* eventName) {
  QuorvAnalysisManager* a = QuorvAnalysisManager::instance();
  // Only the event depends on sendAnalytics; Count still raises the callbacks when it is off.
  if (a && a->sendAnalytics) a->CustomEvent(eventName);
}

Routine QuorvSessionAnalyticsManager::Count(QuorvSessionAnalyticsManager* self) {
  const double started = Time::RealNow();
  co_await RealSeconds(kStartDelay);
  self->currentMinutes = 0;
  // Without an analysis manager at this moment the count ends for good, callbacks included.
  if (!QuorvAnalysisManager::instance()) co_return;
  // Advances one second per pass, so a long stall delays a milestone but does not skip it.
  for (int i = 0; i <= kLastSecond; ++i) {
    // Each second is counted to its mark from the start: a wait resumes on the first frame past its end, and
    // three thousand such late resumes would put the last milestone minutes late on a slow device.
    const double mark = started + kStartDelay + (i + 1);
    co_await RealSeconds(static_cast<float>(mark - Time::RealNow()));
    for (int m = 0; m < kMilestoneCount; ++m) {
      // The switch is read when its minute comes. Minute 1 matches at i = 60, whose mark lies 0.5
      // + 61 = 61.5 s after the start; minute 50 matches at 3000, the last pass.
      if (i != kMinutes[m] * 60 || !self->Enabled(m)) continue;
      self->SendAnalytics(EventName(static_cast<SessionThreshold>(m)));
      self->currentMinutes = kMinutes[m];
      MilestoneEvent(m).Raise();
    }
  }
}

}  // namespace bay
