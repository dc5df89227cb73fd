#pragma once
/// Lets pointer input through a full-screen overlay: the overlay still takes the pointer (its own tap handler
/// runs), and every control under the pointer gets the same press, release, click and drag, so a hint that asks
/// the player to use a control does not hide that control from the finger.

#include <vector>

#include "platform/core/component.h"
#include "platform/ui/pointer.h"

namespace bay {

class ClickableReverse : public Component, public PointerHandler {
 public:
  uint32_t PointerEvents() const override {
    // Enter is taken only so that the overlay hears the exit that ends a press.
    return kPointerDown | kPointerUp | kPointerClick | kPointerEnter | kPointerExit | kPointerBeginDrag |
           kPointerDrag | kPointerEndDrag;
  }
  void OnPointerDown(PointerEvent& e) override;
  void OnPointerUp(PointerEvent& e) override;
  void OnPointerClick(PointerEvent& e) override;
  void OnPointerExit(PointerEvent& e) override;
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;
  void OnDisable();

 private:
  /// The nearest taker of `kind` for every object under the pointer other than the overlay, each once.
  std::vector<Ref<SceneObject>> TargetsUnder(const PointerEvent& e, uint32_t kind);
  /// Lets go of what the overlay passed a press or a drag to, all but `kept`.
  void FinishPress(const std::vector<SceneObject*>& kept = {});
  void FinishDrag(const std::vector<SceneObject*>& kept = {});

  std::vector<Ref<SceneObject>> downPressedComponents;
  PointerEvent* downEventData = nullptr;
  std::vector<Ref<SceneObject>> dragedComponents;
  PointerEvent* dragEventData = nullptr;
};

}  // namespace bay
