#pragma once
/// Local stand-ins for the store's review prompt, the notification permission and the install attribution service:
/// each records the calls and gives a set answer in a later frame.

#include <string>
#include <vector>

#include "platform/sdk/install_attribution.h"
#include "platform/sdk/notification_permission.h"
#include "platform/sdk/store_review.h"

namespace bay {

class OfflineScheduler;

class OfflineStoreReview : public StoreReview {
 public:
  explicit OfflineStoreReview(OfflineScheduler& s) : scheduler(s) {}
  void RequestReview(std::function<void(bool)> done) override;
  int requests = 0;
  bool answer = true;  ///< Whether the store "shows" its prompt.

 private:
  OfflineScheduler& scheduler;
};

class OfflineNotificationPermission : public NotificationPermission {
 public:
  explicit OfflineNotificationPermission(OfflineScheduler& s) : scheduler(s) {}
  PermissionStatus Status() const override { return status; }
  void Request(std::function<void(bool)> done) override;
  PermissionStatus status = PermissionStatus::NotAsked;
  bool grant = true;  ///< The player's set answer.
  int requests = 0;

 private:
  OfflineScheduler& scheduler;
};

class OfflineAttribution : public InstallAttribution {
 public:
  void SetApiKey(std::string_view key) override {
    apiKey = key;
    calls.emplace_back("SetApiKey");
  }
  void Start() override {
    ++starts;
    calls.emplace_back("Start");
  }
  void LogEvent(std::string_view name, std::span<const AnalyticsParameter>) override { events.emplace_back(name); }
  void SetAppStore(std::string_view store) override {
    appStore = store;
    calls.emplace_back("SetAppStore");
  }
  void SubscribeAdImpressions(std::string_view source, std::string_view adUnitId) override {
    subscriptions.push_back(std::string(source) + ":" + std::string(adUnitId));
    calls.emplace_back("SubscribeAdImpressions");
  }
  int starts = 0;
  std::string userId, appStore;
  std::string apiKey;  ///< Held in memory only, as the service's client would; never written or logged.
  std::vector<std::string> events, subscriptions;
  std::vector<std::string> calls;  ///< Names of the calls in the order they came.

 private:
  Event<const std::map<std::string, std::string>&> conversion;
};

}  // namespace bay
