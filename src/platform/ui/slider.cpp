/*
 * Keeps a value inside a range and maps it to anchors for the fill and handle, and maps pointer
 * positions back to values. Changes from code and pointer both end in Set, which clamps, stores,
 * redraws and then raises the event.
 */
#include "platform/ui/slider.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/ui/rect_transform.h"

namespace bay {

float Slider::Clamped(float v) const {
  if (!std::isfinite(v)) v = minValue;
  // Sorting the ends lets a range given as 10 to 0 clamp to 0..10.
  v = Clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
  if (wholeNumbers) v = std::round(v);
  return v;
}

void Slider::Set(float v, bool notify) {
  float c = Clamped(v);
  // An unchanged value skips the redraw too, so callers that may have moved the range redraw
  // themselves: 5 sits at 0.5 in 0..10 but at 0.25 in 0..20.
  if (c == value) return;
  value = c;
  UpdateVisuals();
  if (notify) onValueChanged.Raise(value);
}

void Slider::SetValue(float v) { Set(v, true); }

void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
  UpdateVisuals();
}

void Slider::SetRange(float minimum, float maximum) { SetRange(minimum, maximum, true); }

void Slider::SetRangeWithoutNotify(float minimum, float maximum) { SetRange(minimum, maximum, false); }

void Slider::SetRange(float minimum, float maximum, bool notify) {
  minValue = minimum;
  maxValue = maximum;
  // Both ends are stored by now, so the value is clamped once, against the whole new range.
  Set(value, notify);
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  wholeNumbers = on;
  Set(value, true);
}

float Slider::NormalizedValue() const {
  if (minValue == maxValue) return 0;
  return InverseLerp(minValue, maxValue, value);
}

void Slider::SetNormalizedValue(float n) { SetValue(LerpUnclamped(minValue, maxValue, Clamp01(n))); }

void Slider::UpdateVisuals() {
  float n = NormalizedValue();
  bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  if (RectTransform* fill = fillRect.Get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    // At n = 0.25 the fill spans 0..0.25 of its parent, or 0.75..1 when reversed.
    if (reverse)
      lo[axis] = 1 - n;
    else
      hi[axis] = n;
    fill->SetAnchors(lo, hi);
  }
  if (RectTransform* handle = handleRect.Get()) {
    Vec2 lo{0, 0}, hi{1, 1};
    lo[axis] = hi[axis] = reverse ? 1 - n : n;
    handle->SetAnchors(lo, hi);
  }
}

void Slider::SetFromPointer(Vec2 screen) {
  // Measured over the handle's travel (its parent) when there is one, else over the slider itself.
  RectTransform* area = nullptr;
  if (RectTransform* h = handleRect.Get()) area = h->ParentRect();
  if (!area) area = fillRect ? fillRect->ParentRect() : nullptr;
  if (!area) area = Owner().Get<RectTransform>();
  if (!area) return;
  Rect r = area->LocalRect();
  Vec2 local = area->ScreenToLocal(screen);
  int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
  float span = axis == 0 ? r.width : r.height;
  if (span <= 0) return;
  // With a left edge at -100 and a span of 200, a local x of 50 gives 0.75, or 0.25 when reversed.
  float n = Clamp01((local[axis] - r.Min()[axis]) / span);
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEvent& e) {
  // The press is counted even when not interactable, so the release that follows balances it.
  Selectable::OnPointerDown(e);
  if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnDrag(PointerEvent& e) {
  if (IsInteractable()) SetFromPointer(e.position);
}

}  // namespace bay
