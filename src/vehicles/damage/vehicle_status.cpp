#include "vehicles/damage/vehicle_status.h"

namespace bay {

VehicleStatus::SmokeState VehicleStatus::GetSmokeState() const {
  float fraction = Health.Max > 0 ? Health.Current / Health.Max : 0;
  if (fraction <= kCriticalSmokeFraction) return SmokeState::Critical;
  if (fraction <= kMediumSmokeFraction) return SmokeState::Medium;
  if (fraction <= kLowSmokeFraction) return SmokeState::Low;
  return SmokeState::None;
}

}  // namespace bay
