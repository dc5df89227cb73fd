#pragma once
/// The settings screen's traffic density slider: it shows the stored pedestrian cap and, when moved, stores its
/// value as both caps through the quality service, which clamps each to its own range.

#include "platform/core/component.h"
#include "platform/core/ref.h"

namespace bay {

class Slider;

class TrafficSlider : public Component {
 public:
  static constexpr float kMinValue = 2, kMaxValue = 4;

  /// Finds the slider among its own object and children and keeps it where `UpdteValue` finds it.
  void OnCreate();
  void OnStart();

  /// The remembered slider shows the stored pedestrian cap, without raising its change event.
  static void UpdteValue();
  /// Bound to the slider: the value, truncated, becomes the pedestrian cap and the vehicle cap.
  static void ChangeDensity(float density);

 private:
  static inline Ref<Slider> slider;
};

}  // namespace bay
