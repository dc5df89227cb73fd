/*
 * Runs each review request as a routine: it waits a moment, asks the store, and then sleeps until
 * the store's callback has written `answer`, the field the two share. Without a review service the
 * routine logs that and ends.
 */
#include "services/prompts/inapp_review_manager.h"

#include <memory>

#include "platform/core/log.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/sdk/store_review.h"
#include "services/analytics/ad_constants.h"

namespace bay {

void InappReviewManager::showRateMenu() {
  ++started;
  StartRoutine(requireRate(this));
}

Routine InappReviewManager::requireRate(InappReviewManager* self) {
  co_await RealSeconds(kStartDelay);
  StoreReview* store = SdkRegistry::Get<StoreReview>();
  if (!store) {
    Log::Info("{}", AdConstants::Colorize("NoReviewService", "orange", false));
    co_return;
  }
  // An answer left from an earlier run would end the wait below at once.
  self->answer = -1;
  Ref<InappReviewManager> ref(self);
  store->RequestReview([ref](bool shown) {
    if (InappReviewManager* m = ref.Get()) m->answer = shown ? 1 : 0;
  });
  // The condition captures only a plain pointer: the routine ends with its owner.
  co_await Until([self] { return self->answer >= 0; });
  if (self->answer == 1)
    Log::Info("{}", AdConstants::Colorize("Rate Us operation successfull", "green", false));
  else
    Log::Info("{}", AdConstants::Colorize("ReviewDeclined", "orange", false));
}

}  // namespace bay
