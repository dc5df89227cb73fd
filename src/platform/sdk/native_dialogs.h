#pragma once
/// Dialogs and toasts in the style of the device, as the game calls them. They never block the frame loop and work
/// at time scale 0; a cancelled dialog delivers nothing.

#include <functional>
#include <string>
#include <vector>

namespace bay {

struct DialogRequest {
  std::string title;
  std::string message;
  std::vector<std::string> buttons;  ///< In screen order; at least one.
  bool cancelable = true;            ///< The back key closes it without an answer.
  bool textField = false;            ///< A one-line text entry under the message, for the answer's text.
  std::string hint;                  ///< Shown in the empty text entry.
};

class NativeDialogs {
 public:
  virtual ~NativeDialogs() = default;
  /// Shows a modal dialog; `chosen` gets the pressed button's index and the text entry's text (empty without one)
  /// on the main thread.
  virtual void ShowDialog(const DialogRequest& request,
                          std::function<void(int index, const std::string& text)> chosen) = 0;
  /// A short message that fades by itself; `longer` keeps it up about twice as long.
  virtual void ShowToast(const std::string& text, bool longer = false) = 0;
};

}  // namespace bay
