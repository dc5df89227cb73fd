#pragma once
/// Shows the device-style toasts and dialogs (alert, confirm, text prompt) and routes a button press back to its
/// callback by request id, at most once and always on the main thread.

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "platform/core/component.h"

namespace bay {

class NativePopups : public Component {
 public:
  static constexpr const char* BridgeGoName = "NativePopupsBridgeGO";

  struct Req {
    std::function<void()> onOk;
    std::function<void(bool)> onBool;
    std::function<void(bool, const std::string&)> onBoolString;
  };

  static void ShowToast(const std::string& message, bool longDuration);
  static void ShowAlert(const std::string& title, const std::string& message, const std::string& okText,
                        std::function<void()> onOk);
  static void ShowConfirm(const std::string& title, const std::string& message, const std::string& okText,
                          const std::string& cancelText, std::function<void(bool)> onResult);
  /// The positive button answers the text entry's text (empty when nothing was typed), the negative one no text.
  static void ShowPrompt(const std::string& title, const std::string& hint, const std::string& okText,
                         const std::string& cancelText, std::function<void(bool, const std::string&)> onResult);

  static std::string NewRequest(std::function<void()> onOk, std::function<void(bool)> onBool,
                                std::function<void(bool, const std::string&)> onBoolString);
  static std::optional<Req> Take(const std::string& id);
  static void InvokeOk(const std::string& id);
  static void InvokeBool(const std::string& id, bool value);
  static void InvokeBoolString(const std::string& id, bool ok, const std::string& text);
  static std::pair<std::string, std::string> SplitPayload(const std::string& payload);

  void OnAlertOk(const std::string& payload);
  void OnConfirmResult(const std::string& payload);
  void OnPromptResult(const std::string& payload);

  void OnCreate();
  void OnDestroy();
  static void Bootstrap();

 private:
  /// Hands an answer to the main-thread queue, or runs it now when there is none.
  static void Deliver(std::function<void()> call);
  static std::mutex& Lock();
  static std::map<std::string, Req>& Requests();
  bool registered = false;
  static inline Ref<NativePopups> _instance;
};

}  // namespace bay
