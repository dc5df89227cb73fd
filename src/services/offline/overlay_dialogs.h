#pragma once
/// Dialogs and toasts drawn by the game over every scene: a modal dialog never blocks the loop and works at time
/// scale 0; the UI (or a test) presses a button or cancels, and the answer arrives in a later frame.

#include <functional>
#include <string>
#include <vector>

#include "platform/sdk/native_dialogs.h"

namespace bay {

class OfflineScheduler;

class OverlayDialogs : public NativeDialogs {
 public:
  static constexpr float kShortToastSeconds = 2;  ///< Real time a short toast stays up (s).
  static constexpr float kLongToastSeconds = 4;   ///< Real time a long toast stays up (s).

  explicit OverlayDialogs(OfflineScheduler& scheduler) : scheduler(scheduler) {}
  void ShowDialog(const DialogRequest& request,
                  std::function<void(int, const std::string&)> chosen) override;
  void ShowToast(const std::string& text, bool longer) override;

  /// The dialog on top, or null.
  const DialogRequest* Current() const { return open.empty() ? nullptr : &open.back().request; }
  /// Presses a button of the dialog on top, answering `text` for its text entry; false when there is none or the
  /// index is out of range.
  bool Press(int index, const std::string& text = "");
  /// The back key: closes a cancelable dialog without an answer.
  bool Cancel();
  int Shown() const { return shown; }
  /// The toast on show (the newest one replaces an earlier), or null once its time is up.
  const std::string* CurrentToast() const;

 private:
  struct Open {
    DialogRequest request;
    std::function<void(int, const std::string&)> chosen;
  };
  OfflineScheduler& scheduler;
  std::vector<Open> open;
  struct Toast {
    std::string text;
    double until = 0;  ///< Real time it goes (s).
  };
  Toast toast;
  int shown = 0;
};

}  // namespace bay
