#pragma once
/// Scrolls a content rectangle inside a viewport by dragging or the wheel, with inertia, and keeps it within
/// bounds (clamped or elastic).

#include <array>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/ref.h"
#include "platform/ui/pointer.h"
#include "platform/ui/rect.h"

namespace bay {

class RectTransform;

enum class MovementType { Unrestricted, Elastic, Clamped };

class ScrollRect : public Component, public PointerHandler {
 public:
  ScrollRect() = default;
  /// A copy starts at rest.
  ScrollRect(const ScrollRect& other);
  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  ///< Defaults to the scroll rect's own rectangle.
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  ///< Seconds to spring back.
  bool inertia = true;
  float decelerationRate = 0.135f;  ///< Speed kept after one second.
  /// Share of the view's height (its width for a sideways list) that one wheel notch moves: a step that suits the
  /// list's own size, so a long list is crossed in a few notches whatever its rows measure.
  float scrollSensitivity = 0.25f;
  Event<Vec2> onValueChanged;

  Vec2 Velocity() const { return velocity; }
  /// 0..1 per axis: 0 is the left and the bottom.
  Vec2 NormalizedPosition() const;
  void SetNormalizedPosition(Vec2 n);
  bool Dragging() const { return dragging; }

  uint32_t PointerEvents() const override {
    return kPointerBeginDrag | kPointerDrag | kPointerEndDrag | kPointerScroll;
  }
  void OnBeginDrag(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEndDrag(PointerEvent& e) override;
  void OnScroll(PointerEvent& e, Vec2 wheel) override;
  void OnLateFrame();
  void OnDisable() { dragging = false, velocity = Vec2{0}, settled = false; }

 private:
  RectTransform* View() const;
  /// How far the content must move to be in bounds (layout units of the content's parent).
  Vec2 Overshoot(Vec2 extraMove) const;
  Vec2 ScreenToParentDelta(Vec2 screenDelta) const;
  void MoveContent(Vec2 delta);
  Vec2 velocity{0};
  Vec2 dragStartPosition{0};
  Vec2 dragPointerStart{0};
  bool dragging = false;
  Vec2 lastPosition{0};
  /// True while the layout around the list looks as it did at the last frame's end.
  bool LayoutSettled();
  bool settled = false;
  Rect lastView{};
  std::array<Vec2, 4> lastViewCorners{};
  Vec2 lastContentSize{0};
};

}  // namespace bay
