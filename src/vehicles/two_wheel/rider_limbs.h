#pragma once
/// The limbs a rider astride reaches with: the arms for the grips and the legs for the pedals or footrests, by the
/// names their solvers carry, and the rider's bones each one binds, from the limb's root to its end.

#include <array>
#include <string_view>

namespace bay {

struct RiderLimb {
  const char* name;
  std::array<const char*, 3> bones;
};

inline constexpr std::array<RiderLimb, 4> kRiderLimbs{{
    {"LeftArm", {"upper_arm.L", "forearm.L", "hand.L"}},
    {"RightArm", {"upper_arm.R", "forearm.R", "hand.R"}},
    {"LeftLeg", {"thigh.L", "shin.L", "foot.L"}},
    {"RightLeg", {"thigh.R", "shin.R", "foot.R"}},
}};

/// The limb named `name`, else nullptr.
constexpr const RiderLimb* FindRiderLimb(std::string_view name) {
  for (const RiderLimb& limb : kRiderLimbs)
    if (name == limb.name) return &limb;
  return nullptr;
}

}  // namespace bay
