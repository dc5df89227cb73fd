/*
 * While the panel shows, each late frame looks for active elements whose screen rectangles overlap
 * it and fades them through their canvas groups. The earlier state of each is kept in one list,
 * which the panel's disabling plays back and empties. An element once put away stays so until
 * then, even if the overlap ends.
 */
#include "hud/menus/hides_covered_controls.h"

#include <algorithm>

#include "hud/menus/hides_touch_controls.h"
#include "platform/core/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui.h"

namespace bay {

namespace {

bool Overlap(const Rect& a, const Rect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap: x 0 with
  // width 10 against x 10 fails on 10 < 10.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

}  // namespace

void HidesCoveredControls::OnLateFrame() {
  RectTransform* own = Owner().Get<RectTransform>();
  if (!own) return;
  const Rect panel = own->ScreenRect();
  auto hideCovered = [&](SceneObject& o, bool keepsKey) {
    RectTransform* r = o.ActiveInHierarchy() ? o.Get<RectTransform>() : nullptr;
    if (r && Overlap(r->ScreenRect(), panel)) Hide(o, keepsKey);
  };
  for (SceneObject* o : HidesTouchControls::DrawnControls()) hideCovered(*o, true);
  // The HUD's own elements open screens of their own (the round map its full map), which stay shut while it shows.
  for (const Ref<SceneObject>& o : alsoHides)
    if (o.Get()) hideCovered(*o.Get(), false);
}

void HidesCoveredControls::Hide(SceneObject& o, bool keepsKey) {
  // An element is recorded once. A second record would save the zero alpha written below, and
  // restoring it would leave the element invisible.
  if (std::any_of(hidden.begin(), hidden.end(), [&](const Hidden& h) { return h.object.Get() == &o; })) return;
  CanvasGroup* group = o.Get<CanvasGroup>();
  if (!group) group = &o.Add<CanvasGroup>();
  Hidden& h = hidden.emplace_back(Hidden{Ref<SceneObject>(o), Ref<CanvasGroup>(*group), group->alpha,
                                          group->interactable, group->blocksRaycasts});
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  // The key's own setting is saved before it is forced on, so a key that already acted while faded
  // still does afterwards.
  if (KeyShortcut* key = keepsKey ? o.Get<KeyShortcut>() : nullptr) {
    h.key = Ref<KeyShortcut>(*key);
    h.keyActedWhileFaded = key->actsWhileFaded;
    key->actsWhileFaded = true;
  }
}

void HidesCoveredControls::OnDisable() {
  for (const Hidden& h : hidden) {
    if (CanvasGroup* group = h.group.Get()) {
      group->alpha = h.alpha;
      group->interactable = h.interactable;
      group->blocksRaycasts = h.blocksRaycasts;
    }
    if (KeyShortcut* key = h.key.Get()) key->actsWhileFaded = h.keyActedWhileFaded;
  }
  hidden.clear();
}

}  // namespace bay
