/*
 * Raises the token and pushed messages through the scheduler, so listeners are called from its
 * pump and not from inside these methods.
 */
#include "services/offline/offline_messaging.h"

#include "platform/system/system_info.h"
#include "services/offline/offline_scheduler.h"

namespace bay {

Event<const std::string&>& OfflineMessaging::TokenReceived() {
  // The flag keeps later calls from queuing the token again.
  if (!tokenAsked) {
    tokenAsked = true;
    scheduler.After(kTokenSeconds, [this] { tokenReceived.Raise("local-" + SystemInfo::DeviceId()); });
  }
  return tokenReceived;
}

void OfflineMessaging::Deliver(CloudMessage message) {
  scheduler.After(0, [this, message = std::move(message)] { messageReceived.Raise(message); });
}

}  // namespace bay
