/*
 * Turns counted pointer events, the interactable flag and the canvas groups above into one of four
 * states, and shows it on a graphic by tint or sprite. The handlers only change a counter and call
 * RefreshState, which compares State() with what it showed last. A changed flag or group therefore
 * reaches the graphic at the next RefreshState call.
 */
#include "platform/ui/selectable.h"

#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"

namespace bay {

// The counters, the shown state and baseSprite keep their defaults, so the copy's first refresh
// applies without a fade.
Selectable::Selectable(const Selectable& o)
    : Component(o),
      PointerHandler(o),
      interactable(o.interactable),
      transition(o.transition),
      colors(o.colors),
      sprites(o.sprites),
      targetGraphic(o.targetGraphic) {}

bool Selectable::IsInteractable() const {
  if (!interactable) return false;
  for (SceneObject* o = &Owner(); o; o = o->Parent()) {
    if (auto* g = o->Get<CanvasGroup>(); g && g->Enabled()) {
      if (!g->interactable) return false;
      // Such a group still applies its own flag, but those above it have no say.
      if (g->ignoreParentGroups) break;
    }
  }
  return true;
}

SelectionState Selectable::State() const {
  if (!IsInteractable()) return SelectionState::Disabled;
  if (pressCount > 0) return SelectionState::Pressed;
  if (hoverCount > 0) return SelectionState::Highlighted;
  return SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEvent&) {
  ++pressCount;
  RefreshState();
}

void Selectable::OnPointerUp(PointerEvent&) {
  // OnDisable zeroes the counts, so a late release must not push them below zero and swallow the
  // next press.
  pressCount = pressCount > 0 ? pressCount - 1 : 0;
  RefreshState();
}

void Selectable::OnPointerEnter(PointerEvent&) {
  ++hoverCount;
  RefreshState();
}

void Selectable::OnPointerExit(PointerEvent&) {
  hoverCount = hoverCount > 0 ? hoverCount - 1 : 0;
  RefreshState();
}

void Selectable::OnDisable() {
  pressCount = hoverCount = 0;
  RefreshState(true);
}

void Selectable::RefreshState(bool instant) {
  SelectionState s = State();
  if (everShown && s == shown && colors.colorMultiplier == shownMultiplier) return;
  Graphic* g = targetGraphic.Get();
  if (!g) g = Owner().Get<Graphic>();
  // Leaves the shown fields untouched, so a later call tries again.
  if (!g) return;
  bool first = !everShown;
  everShown = true;
  shown = s;
  shownMultiplier = colors.colorMultiplier;
  if (transition == Transition::ColorTint) {
    Vec4 c = s == SelectionState::Pressed       ? colors.pressed
             : s == SelectionState::Highlighted ? colors.highlighted
             : s == SelectionState::Disabled    ? colors.disabled
                                                : colors.normal;
    g->CrossFadeTint(c * colors.colorMultiplier, instant || first ? 0 : colors.fadeDuration, true);
  } else if (transition == Transition::SpriteSwap) {
    auto* image = dynamic_cast<Image*>(g);
    if (!image) return;
    // Taken before the first swap, while the image still holds its own sprite.
    if (first) baseSprite = image->sprite;
    std::shared_ptr<const Sprite> pick = s == SelectionState::Pressed       ? sprites.pressed
                                         : s == SelectionState::Highlighted ? sprites.highlighted
                                         : s == SelectionState::Disabled    ? sprites.disabled
                                                                            : nullptr;
    image->sprite = pick ? pick : baseSprite;
  }
}

}  // namespace bay
