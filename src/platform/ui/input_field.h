#pragma once
/// A one-line text entry. Tapping it takes the keyboard (game keys go quiet); Enter, a tap elsewhere or Escape
/// ends the edit and raises `onEndEdit`.

#include <string>

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bay {

class Text;

enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, Password };

class InputField : public Selectable {
 public:
  InputField() = default;
  /// A copy keeps the text but not the keyboard.
  InputField(const InputField& other);
  Ref<Text> textComponent;
  Ref<Text> placeholder;  ///< Shown while the text is empty, also while the caret waits there for the first key.
  ContentType contentType = ContentType::Standard;
  int characterLimit = 0;        ///< Characters, 0 for none.
  float caretBlinkRate = 0.85f;  ///< Blinks per second.
  Event<std::string> onValueChanged;
  Event<std::string> onEndEdit;

  const std::string& GetText() const { return text; }
  /// Sets the text (filtered by the content type and limit), raising the change event on a change.
  void SetText(std::string t);
  void SetTextWithoutNotify(std::string t);
  bool IsFocused() const { return focused; }
  void ActivateInputField();
  void DeactivateInputField();

  uint32_t PointerEvents() const override { return Selectable::PointerEvents() | kPointerClick; }
  void OnPointerClick(PointerEvent& e) override;
  void OnDeselect() override;
  void OnFrame();
  void OnDisable();

 private:
  std::string Filtered(std::string_view t) const;
  bool Accepts(char32_t c, const std::u32string& current) const;
  void Show();
  std::string text;
  bool focused = false;
};

}  // namespace bay
