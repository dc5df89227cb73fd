#pragma once
/// The hero's animator controller: locomotion by root motion (idle, walk, run, sprint, crouch, strafe, swim), jump,
/// fall, landing, glide, vaults with their clip events, death and the vehicle get-in and get-out.

#include <memory>

#include "platform/animation/animator_controller.h"

namespace bay {

/// "Forward" thresholds of the locomotion blend: a walk (half stick), a run (full stick without sprint gives 0.8)
/// and a sprint.
inline constexpr float kHeroWalkForward = 0.4f;
inline constexpr float kHeroRunForward = 0.8f;
inline constexpr float kHeroSprintForward = 1.0f;
/// Landing faster than this (m/s, as the "Jump" parameter's last value) plays the landing clip.
inline constexpr float kHeroHardLandingSpeed = 6;

std::shared_ptr<AnimatorController> BuildHeroAnimator();

}  // namespace bay
