#pragma once
/// A value between a minimum and a maximum, dragged along the widget. Setting it from code raises the change
/// event only when the clamped value changed; `SetValueWithoutNotify` raises none.

#include "platform/core/event.h"
#include "platform/ui/selectable.h"

namespace bay {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  Ref<RectTransform> fillRect;    ///< Stretched from the start to the value.
  Ref<RectTransform> handleRect;  ///< Placed at the value.
  SliderDirection direction = SliderDirection::LeftToRight;
  Event<float> onValueChanged;

  float MinValue() const { return minValue; }
  float MaxValue() const { return maxValue; }
  void SetRange(float minimum, float maximum);  ///< Minimum may equal maximum. Re-clamps the value, with notice.
  void SetRangeWithoutNotify(float minimum, float maximum);  ///< The same, re-clamped without notice.
  void SetWholeNumbers(bool on);
  float Value() const { return value; }
  void SetValue(float v);
  void SetValueWithoutNotify(float v);
  /// 0..1 along the range (0 when the range is empty).
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  uint32_t PointerEvents() const override {
    return Selectable::PointerEvents() | kPointerBeginDrag | kPointerDrag | kPointerEndDrag;
  }
  void OnPointerDown(PointerEvent& e) override;
  void OnDrag(PointerEvent& e) override;
  void OnEnable() { UpdateVisuals(); }

  void UpdateVisuals();

 private:
  float Clamped(float v) const;
  void Set(float v, bool notify);
  void SetRange(float minimum, float maximum, bool notify);
  void SetFromPointer(Vec2 screen);
  float minValue = 0, maxValue = 1, value = 0;
  bool wholeNumbers = false;
};

}  // namespace bay
