/*
 * Two independent prompts. The network watch is a chain of zero-delay invokes that goes on while
 * the network is reachable; when it is not, the chain stops at an alert whose button runs the
 * check again. The permission prompt keeps a saved count of starts and asks on a schedule taken
 * from it.
 */
#include "services/prompts/internet_check.h"

#include "platform/core/log.h"
#include "platform/sdk/notification_permission.h"
#include "platform/sdk/sdk_registry.h"
#include "platform/storage/preferences.h"
#include "platform/system/system_info.h"
#include "services/analytics/ad_constants.h"
#include "services/device/reachability.h"
#include "services/prompts/native_popups.h"

namespace bay {

void InternetCheck::OnStart() {
  Invoke("Internet", 0, [this] { Internet(); });
}

void InternetCheck::Internet() { CheckConnection(); }

void InternetCheck::CheckConnection() {
  // Only the reachable branch schedules another check, so the loop does not stack a second alert
  // while one waits for its button.
  if (Reachability::Get() != NetworkReachability::NotReachable) {
    Invoke("Internet", 0, [this] { Internet(); });
    return;
  }
  Log::Info("No internet connection");
  ShowNativeAlert();
}

void InternetCheck::ShowNativeAlert() {
  Ref<InternetCheck> self(this);
  NativePopups::ShowAlert(kTitle, kMessage, kButton, [self] {
    if (InternetCheck* c = self.Get()) c->Retry_Btn_Clicked();
  });
}

void InternetCheck::Retry_Btn_Clicked() { CheckConnection(); }

int Quorv_NotificationPermission::PremissionCount() { return Preferences::GetInt(kCountKey, 0); }

void Quorv_NotificationPermission::SetPremissionCount(int v) {
  Preferences::SetInt(kCountKey, v);
  Preferences::Save();
}

int Quorv_NotificationPermission::AndroidVersion() { return SystemInfo::ApiLevel(); }

void Quorv_NotificationPermission::OnStart() {
  if (AndroidVersion() < kFirstAskingLevel) return;
  int count = PremissionCount();
  SetPremissionCount(count + 1);
  // The test uses the count from before this start: 0, 5 and 10 ask, 1 to 4 do not.
  if (count != 0 && count % kEvery != 0) return;
  RequestNotificationPermission();
}

void Quorv_NotificationPermission::RequestNotificationPermission() {
  NotificationPermission* p = SdkRegistry::Get<NotificationPermission>();
  if (!p || p->Status() == PermissionStatus::Granted) return;
  AdConstants::IsAdWasShowing = true;
  p->Request(nullptr);
}

}  // namespace bay
