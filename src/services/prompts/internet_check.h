#pragma once
/// `InternetCheck` watches the network every frame and, while offline, holds an alert up that asks the player to
/// reconnect. `Quorv_NotificationPermission` asks for the notification permission at the first start and then at
/// every fifth, on systems that need it (API level above 32).

#include "platform/core/component.h"

namespace bay {

class InternetCheck : public Component {
 public:
  static constexpr const char* kTitle = "No Internet Connection";
  static constexpr const char* kMessage = "Check Your Internet Connection And Try Again.";
  static constexpr const char* kButton = "Try Again";

  void OnStart();
  void Internet();
  void CheckConnection();
  void ShowNativeAlert();
  void Retry_Btn_Clicked();
};

class Quorv_NotificationPermission : public Component {
 public:
  static constexpr const char* kCountKey = "PremissionCount";
  static constexpr int kFirstAskingLevel = 33;
  static constexpr int kEvery = 5;

  static int PremissionCount();
  static void SetPremissionCount(int v);
  static int AndroidVersion();

  void OnStart();
  void RequestNotificationPermission();
};

}  // namespace bay
