#pragma once
/// Local stand-ins for cloud messaging and crash reporting. Messaging hands out the device's token a moment after
/// the game first listens for it, and delivers the messages that tests send; crash reporting keeps its switch and
/// breadcrumbs in memory and sends nothing.

#include <string>
#include <vector>

#include "platform/sdk/cloud_messaging.h"
#include "platform/sdk/crash_reporting.h"

namespace bay {

class OfflineScheduler;

class OfflineMessaging : public CloudMessaging {
 public:
  static constexpr float kTokenSeconds = 0.5f;  ///< Real time from the first token listener to the token (s).

  explicit OfflineMessaging(OfflineScheduler& s) : scheduler(s) {}
  /// The first call asks for the token, which arrives in a later frame.
  Event<const std::string&>& TokenReceived() override;
  Event<const CloudMessage&>& MessageReceived() override { return messageReceived; }
  void Subscribe(const std::string& topic) override { topics.push_back(topic); }

  /// Delivers `message` in a later frame, as a push from the server would arrive.
  void Deliver(CloudMessage message);
  std::vector<std::string> topics;

 private:
  OfflineScheduler& scheduler;
  Event<const std::string&> tokenReceived;
  Event<const CloudMessage&> messageReceived;
  bool tokenAsked = false;
};

class OfflineCrashReporting : public CrashReporting {
 public:
  void SetCollectionEnabled(bool on) override { collectionEnabled = on; }
  void Log(std::string_view message) override { breadcrumbs.emplace_back(message); }
  bool collectionEnabled = false;
  std::vector<std::string> breadcrumbs;
};

}  // namespace bay
