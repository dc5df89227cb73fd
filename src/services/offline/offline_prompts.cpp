/*
 * Answers the review and permission requests through the scheduler with the result set when the
 * request was made.
 */
#include "services/offline/offline_prompts.h"

#include "services/offline/offline_scheduler.h"

namespace bay {

void OfflineStoreReview::RequestReview(std::function<void(bool)> done) {
  ++requests;
  bool shown = answer;
  scheduler.After(0, [done, shown] {
    if (done) done(shown);
  });
}

void OfflineNotificationPermission::Request(std::function<void(bool)> done) {
  ++requests;
  bool granted = grant;
  scheduler.After(0, [this, done, granted] {
    // Status changes with the answer, even without a callback; until then Status() gives the old
    // value.
    status = granted ? PermissionStatus::Granted : PermissionStatus::Denied;
    if (done) done(granted);
  });
}

}  // namespace bay
