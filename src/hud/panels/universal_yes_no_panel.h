#pragma once
/// The modal question with an optional header, a message and Yes and No buttons. It stops time while it shows,
/// unless time already stood, and resumes exactly what it stopped.

#include <functional>
#include <string>

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Button;
class Text;

class UniversalYesNoPanel : public Component {
 public:
  using Action = std::function<void()>;

  static UniversalYesNoPanel* Instance() { return instance.Get(); }

  Ref<SceneObject> Content;        ///< The dialog's root; active while asking.
  Ref<SceneObject> HeaderContent;  ///< Shown only with a header.
  Ref<Text> HeaderText;
  Ref<Text> MessageText;
  Ref<Button> YesButton;

  void OnCreate();
  void OnDestroy();

  /// Shows the question; a null header hides the header line and leaves its old text.
  void DisplayOffer(const char* header, const std::string& message, Action onYesAction, Action onNoAction,
                    bool disableYesBitton);
  /// The same; an empty header hides the header line.
  void DisplayOffer(const std::string& header, const std::string& message, Action onYesAction, Action onNoAction,
                    bool disableYesBitton) {
    DisplayOffer(header.empty() ? nullptr : header.c_str(), message, std::move(onYesAction), std::move(onNoAction),
                 disableYesBitton);
  }
  void DisplayOffer(const std::string& message, Action onYesAction) {
    DisplayOffer(nullptr, message, std::move(onYesAction), nullptr, false);
  }
  /// The player's answer from code (a key, a test): Yes is refused while it is greyed out.
  void Answer(bool yes);
  bool IsOpen() const { return open; }
  const std::string& Header() const { return header; }
  const std::string& Message() const { return message; }
  bool YesInteractable() const { return yesInteractable; }
  void YesClick();
  void NoClick();
  void HidePanel();
  bool Asking() const;

 private:
  Action currentYesAction, currentNoAction;
  bool timeWasFrozen = false;
  bool open = false;
  bool yesInteractable = true;
  std::string header, message;
  static inline Ref<UniversalYesNoPanel> instance;
};

}  // namespace bay
