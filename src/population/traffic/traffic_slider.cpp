/*
 * Keeps one settings slider in step with the stored traffic caps, through a static reference that
 * OnCreate fills and UpdteValue reads.
 */
#include "population/traffic/traffic_slider.h"

#include "platform/core/scene_object.h"
#include "platform/ui/slider.h"
#include "runtime/quality/quality_manager.h"

namespace bay {

void TrafficSlider::OnCreate() {
  Slider* own = Get<Slider>();
  if (!own) own = GetInChildren<Slider>(true);
  slider = own;
  // With no slider found the reference stays empty, and UpdteValue then does nothing.
  if (own) {
    own->SetWholeNumbers(true);
    own->SetRange(kMinValue, kMaxValue);
    own->SetValueWithoutNotify(static_cast<float>(QualityManager::CountPedestrians()));
  }
}

void TrafficSlider::OnStart() { UpdteValue(); }

void TrafficSlider::UpdteValue() {
  if (Slider* s = slider.Get()) s->SetValueWithoutNotify(static_cast<float>(QualityManager::CountPedestrians()));
}

void TrafficSlider::ChangeDensity(float density) {
  // Drops the fraction, so 3.9 is stored as 3.
  const int value = static_cast<int>(density);
  QualityManager::SetCountPedestrians(value);
  QualityManager::SetCountVehicles(value);
}

}  // namespace bay
