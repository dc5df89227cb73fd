/*
 * Keeps a shared list of the enabled screens and turns it into the screen rectangles of their
 * active direct children, leaving out each screen's veil.
 */
#include "content/ui/over_play_screen.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace bay {

void OverPlayScreen::OnEnable() {
  // Dropping this screen's own entry before adding it keeps it listed once, and dead references go
  // in the same sweep.
  std::erase_if(shown, [this](const Ref<OverPlayScreen>& s) { return !s.Get() || s.Get() == this; });
  shown.emplace_back(*this);
}

void OverPlayScreen::OnDisable() {
  std::erase_if(shown, [this](const Ref<OverPlayScreen>& s) { return !s.Get() || s.Get() == this; });
}

std::vector<Rect> OverPlayScreen::CardsOnShow() {
  std::vector<Rect> cards;
  for (const Ref<OverPlayScreen>& s : shown) {
    OverPlayScreen* screen = s.Get();
    if (!screen || !screen->Owner().ActiveInHierarchy()) continue;
    for (Transform* child : screen->Owner().transform.Children()) {
      SceneObject& part = child->Owner();
      if (&part == screen->veil.Get() || !part.ActiveInHierarchy()) continue;
      if (RectTransform* r = part.Get<RectTransform>()) cards.push_back(r->ScreenRect());
    }
  }
  return cards;
}

}  // namespace bay
