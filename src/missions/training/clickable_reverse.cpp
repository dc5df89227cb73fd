#include "missions/training/clickable_reverse.h"

#include <algorithm>

#include "platform/core/scene_object.h"
#include "platform/ui/ui.h"

namespace bay {

std::vector<Ref<SceneObject>> ClickableReverse::TargetsUnder(const PointerEvent& e, uint32_t kind) {
  std::vector<Ref<SceneObject>> out;
  Ui* ui = Ui::Current();
  if (!ui) return out;
  for (SceneObject* hit : ui->RaycastAll(e.position)) {
    if (hit == &Owner()) continue;
    SceneObject* target = FindPointerTarget(hit, kind);
    // A child of the overlay that takes the event (its skip control) is on top and takes it itself.
    if (!target || target == &Owner()) continue;
    if (std::none_of(out.begin(), out.end(), [target](const Ref<SceneObject>& o) { return o.Get() == target; }))
      out.emplace_back(target);
  }
  return out;
}

void ClickableReverse::OnPointerDown(PointerEvent& e) {
  for (Ref<SceneObject>& o : TargetsUnder(e, kPointerDown)) {
    SendPointer(o.Get(), kPointerDown, e);
    downPressedComponents.push_back(o);
  }
  downEventData = &e;
}

void ClickableReverse::OnPointerUp(PointerEvent& e) {
  for (Ref<SceneObject>& o : TargetsUnder(e, kPointerUp)) SendPointer(o.Get(), kPointerUp, e);
  downPressedComponents.clear();
  downEventData = nullptr;
}

void ClickableReverse::OnPointerClick(PointerEvent& e) {
  for (Ref<SceneObject>& o : TargetsUnder(e, kPointerClick)) SendPointer(o.Get(), kPointerClick, e);
}

void ClickableReverse::OnPointerExit(PointerEvent&) { FinishPress(); }

void ClickableReverse::OnBeginDrag(PointerEvent& e) {
  for (Ref<SceneObject>& o : TargetsUnder(e, kPointerBeginDrag)) SendPointer(o.Get(), kPointerBeginDrag, e);
}

void ClickableReverse::OnDrag(PointerEvent& e) {
  for (Ref<SceneObject>& o : TargetsUnder(e, kPointerDrag)) {
    SendPointer(o.Get(), kPointerDrag, e);
    if (std::none_of(dragedComponents.begin(), dragedComponents.end(),
                     [&o](const Ref<SceneObject>& d) { return d.Get() == o.Get(); }))
      dragedComponents.push_back(o);
  }
  dragEventData = &e;
}

void ClickableReverse::OnEndDrag(PointerEvent&) { FinishDrag(); }

void ClickableReverse::OnDisable() {
  // A finger still down as the overlay goes stays on the control beneath it: a hint that ends while the finger is
  // on the stick it asked for must not stop the walk it started.
  std::vector<SceneObject*> kept;
  if (Ui* ui = Ui::Current()) kept = ui->HandOverPointers(Owner());
  FinishPress(kept);
  FinishDrag(kept);
}

namespace {
bool Kept(const std::vector<SceneObject*>& kept, const Ref<SceneObject>& o) {
  return std::find(kept.begin(), kept.end(), o.Get()) != kept.end();
}
}  // namespace

void ClickableReverse::FinishPress(const std::vector<SceneObject*>& kept) {
  // A press that leaves the overlay, or outlives it, is let go where it was taken.
  std::vector<Ref<SceneObject>> pressed = std::move(downPressedComponents);
  downPressedComponents.clear();
  PointerEvent* e = downEventData;
  downEventData = nullptr;
  if (!e) return;
  for (Ref<SceneObject>& o : pressed)
    if (o && !Kept(kept, o)) SendPointer(o.Get(), kPointerUp, *e);
}

void ClickableReverse::FinishDrag(const std::vector<SceneObject*>& kept) {
  std::vector<Ref<SceneObject>> dragged = std::move(dragedComponents);
  dragedComponents.clear();
  PointerEvent* e = dragEventData;
  dragEventData = nullptr;
  if (!e) return;
  for (Ref<SceneObject>& o : dragged)
    if (o && !Kept(kept, o)) SendPointer(o.Get(), kPointerEndDrag, *e);
}

}  // namespace bay
