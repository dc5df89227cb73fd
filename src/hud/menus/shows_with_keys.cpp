/*
 * Polls the control scheme on enable and every late frame, so no change event is needed: one
 * component fades its object through a canvas group, the other rewrites its object's text.
 */
#include "hud/menus/shows_with_keys.h"

#include "platform/core/scene_object.h"
#include "platform/input/input.h"
#include "platform/ui/canvas.h"
#include "platform/ui/text.h"

namespace bay {

namespace {
bool PlaysByKeys() { return Input::CurrentScheme() == ControlScheme::Keys; }
}  // namespace

void ShowsWithKeys::OnEnable() { OnLateFrame(); }

void ShowsWithKeys::OnLateFrame() {
  const bool keys = PlaysByKeys();
  // hidden is the opposite of shown, so equal values mean the last state no longer fits the
  // scheme.
  if (keys == hidden) Show(keys);
}

void ShowsWithKeys::OnDisable() {
  if (hidden) Show(true);
}

void ShowsWithKeys::Show(bool shown) {
  CanvasGroup* group = Owner().Get<CanvasGroup>();
  if (!group) group = &Owner().Add<CanvasGroup>();
  group->alpha = shown ? 1.0f : 0.0f;
  hidden = !shown;
}

// Returns one of its arguments by reference, so both must outlive the result.
const std::string& WordedForKeys::For(const std::string& touch, const std::string& keys) {
  return PlaysByKeys() && !keys.empty() ? keys : touch;
}

void WordedForKeys::Write() {
  Text* text = Owner().Get<Text>();
  if (!text) return;
  const std::string& wording = For(Touch, Keys);
  if (text->text != wording) text->text = wording;
}

}  // namespace bay
