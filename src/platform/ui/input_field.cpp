/*
 * Keeps an edited string and mirrors it into a text and a placeholder. Characters come in through
 * the setters or, while focused, from the keys read in OnFrame, and both ways pass Accepts one by
 * one. Activation claims the keyboard and the UI selection; deactivation gives the keyboard back
 * and raises onEndEdit. Show also runs from OnFrame without a change, which keeps the caret
 * blinking.
 */
#include "platform/ui/input_field.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/time.h"
#include "platform/input/input.h"
#include "platform/ui/font_library.h"
#include "platform/ui/text.h"
#include "platform/ui/ui.h"

namespace bay {

// `focused` isn't copied and starts false, since the keyboard was claimed for the source field
// alone.
InputField::InputField(const InputField& o)
    : Selectable(o),
      textComponent(o.textComponent),
      placeholder(o.placeholder),
      contentType(o.contentType),
      characterLimit(o.characterLimit),
      caretBlinkRate(o.caretBlinkRate),
      onValueChanged(o.onValueChanged),
      onEndEdit(o.onEndEdit),
      text(o.text) {}

bool InputField::Accepts(char32_t c, const std::u32string& current) const {
  if (c < 0x20 || c == 0x7f) return false;
  switch (contentType) {
    case ContentType::IntegerNumber:
      // A minus passes only as the first character kept: "-5" stays whole, "5-" becomes "5".
      return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty());
    case ContentType::DecimalNumber:
      return (c >= U'0' && c <= U'9') || (c == U'-' && current.empty()) ||
             (c == U'.' && current.find(U'.') == std::u32string::npos);
    case ContentType::Alphanumeric:
      return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    default:
      return true;
  }
}

std::string InputField::Filtered(std::string_view t) const {
  std::u32string out;
  for (char32_t c : DecodeUtf8(t)) {
    // The limit counts kept characters, so refused ones use up no room: with limit 2 an integer
    // field turns "a1b23" into "12".
    if (characterLimit > 0 && static_cast<int>(out.size()) >= characterLimit) break;
    if (Accepts(c, out)) out.push_back(c);
  }
  return EncodeUtf8(out);
}

void InputField::SetText(std::string t) {
  std::string f = Filtered(t);
  // Compared after filtering, so setting "12x" over "12" in an integer field raises no event.
  if (f == text) return;
  text = std::move(f);
  Show();
  onValueChanged.Raise(text);
}

void InputField::SetTextWithoutNotify(std::string t) {
  text = Filtered(t);
  Show();
}

void InputField::ActivateInputField() {
  if (focused || !IsInteractable()) return;
  focused = true;
  if (Input* in = Input::Current()) in->SetTextFocus(true);
  if (Ui* ui = Ui::Current()) ui->SetSelected(&Owner());
  Show();
}

void InputField::DeactivateInputField() {
  if (!focused) return;
  // Cleared before the event, so a handler that deactivates the field again returns at the check
  // above and onEndEdit isn't raised twice.
  focused = false;
  if (Input* in = Input::Current()) in->SetTextFocus(false);
  Show();
  onEndEdit.Raise(text);
}

void InputField::OnPointerClick(PointerEvent&) { ActivateInputField(); }

void InputField::OnDeselect() { DeactivateInputField(); }

void InputField::OnDisable() {
  Selectable::OnDisable();
  DeactivateInputField();
}

void InputField::OnFrame() {
  if (!focused) {
    Show();
    return;
  }
  Input* in = Input::Current();
  if (in) {
    // Edited as code points, so Backspace takes off a whole one and not a single byte of it.
    std::u32string current = DecodeUtf8(text);
    bool changed = false;
    for (char32_t c : DecodeUtf8(in->TypedText())) {
      if (characterLimit > 0 && static_cast<int>(current.size()) >= characterLimit) break;
      if (Accepts(c, current)) current.push_back(c), changed = true;
    }
    if (in->RawKeyRepeat(Key::Backspace) && !current.empty()) current.pop_back(), changed = true;
    if (changed) {
      text = EncodeUtf8(current);
      onValueChanged.Raise(text);
    }
    if (in->RawKeyDown(Key::Enter) || in->RawKeyDown(Key::KeypadEnter) || in->RawKeyDown(Key::Escape)) {
      // Escape ends the typing only; the card the field lies on stays.
      if (in->RawKeyDown(Key::Escape)) in->TakeBackPress();
      DeactivateInputField();
      return;
    }
  }
  Show();
}

void InputField::Show() {
  if (Text* t = textComponent.Get()) {
    t->richText = false;
    std::string shown = text;
    if (contentType == ContentType::Password) shown = std::string(Utf8Length(text), '*');
    // At the default rate of 0.85 a cycle lasts about 1.18 seconds, and the caret shows for the
    // first half of it.
    double phase = std::fmod(Time::RealNow() * caretBlinkRate, 1.0);
    if (focused && phase < 0.5) shown += "|";
    t->text = shown;
  }
  // A field that takes the keyboard as it opens still says what it wants until the first key.
  if (Text* p = placeholder.Get()) p->Owner().SetActive(text.empty());
}

}  // namespace bay
