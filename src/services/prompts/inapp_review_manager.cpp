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

Routine InappReviewManager::requireRate(InappReviewManager*) {
  co_await RealSeconds(kStartDelay);
  StoreReview* store = SdkRegistry::Get<StoreReview>();
  if (!store) {
    Log::Info("{}", AdConstants::Colorize("NoReviewService", "orange", false));
    co_return;
  }
  auto finished = std::make_shared<int>(-1);
  store->RequestReview([finished](bool shown) { *finished = shown ? 1 : 0; });
  co_await Until([finished] { return *finished >= 0; });
  if (*finished == 1)
    Log::Info("{}", AdConstants::Colorize("Rate Us operation successfull", "green", false));
  else
    Log::Info("{}", AdConstants::Colorize("ReviewDeclined", "orange", false));
}

}  // namespace bay
