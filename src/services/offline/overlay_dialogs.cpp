/*
 * Keeps open dialogs as a stack, with the newest answered first, and a single toast that expires
 * by comparing real time when it is read. Button answers go through the scheduler, so a callback
 * may open another dialog freely.
 */
#include "services/offline/overlay_dialogs.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "services/offline/offline_scheduler.h"

namespace bay {

void OverlayDialogs::ShowDialog(const DialogRequest& request, std::function<void(int, const std::string&)> chosen) {
  ++shown;
  open.push_back({request, std::move(chosen)});
}

void OverlayDialogs::ShowToast(const std::string& text, bool longer) {
  toast = {text, Time::RealNow() + (longer ? kLongToastSeconds : kShortToastSeconds)};
  Log::Info("toast: {}", text);
}

const std::string* OverlayDialogs::CurrentToast() const {
  return Time::RealNow() < toast.until ? &toast.text : nullptr;
}

bool OverlayDialogs::Press(int index, const std::string& text) {
  if (open.empty() || index < 0 || index >= static_cast<int>(open.back().request.buttons.size())) return false;
  // The callback and text are taken out before pop_back destroys the entry. With two buttons,
  // indexes 0 and 1 pass the check above and 2 does not.
  auto chosen = std::move(open.back().chosen);
  std::string answer = open.back().request.textField ? text : std::string();
  open.pop_back();
  if (chosen) scheduler.After(0, [chosen, index, answer] { chosen(index, answer); });
  return true;
}

bool OverlayDialogs::Cancel() {
  // A dialog that may not be cancelled stays up, and the false result tells the caller that
  // nothing closed.
  if (open.empty() || !open.back().request.cancelable) return false;
  open.pop_back();
  return true;
}

}  // namespace bay
