#pragma once

#include <functional>
#include <string>

#include "platform/core/component.h"

namespace bay {

/// The modal yes/no panel. Only the offer logic exists so far: it pauses the game unless paused already, and an
/// answer resumes it and runs the chosen callback; the look comes with the HUD.
class UniversalYesNoPanel : public Component {
 public:
  static UniversalYesNoPanel* Instance() { return instance.Get(); }

  void DisplayOffer(const std::string& header, const std::string& message, std::function<void()> onYesAction,
                    std::function<void()> onNoAction, bool disableYesBitton);
  /// The player's answer (a button, or a key the panel binds).
  void Answer(bool yes);
  bool IsOpen() const { return open; }
  const std::string& Header() const { return header; }
  const std::string& Message() const { return message; }
  bool YesInteractable() const { return yesInteractable; }

  void OnCreate();
  void OnDestroy();

 private:
  bool open = false;
  bool pausedByPanel = false;
  bool yesInteractable = true;
  std::string header, message;
  std::function<void()> onYes, onNo;
  static inline Ref<UniversalYesNoPanel> instance;
};

}  // namespace bay
